// Project persistence: every participant (docks, the exposure series) writes
// and reads its own part of a project. Participants register in a table of
// eight slots in construction order; saving and loading walk the table.
#pragma once

#include <QString>

class QSettings;

class IProject {
public:
    static constexpr int kSlots = 8;

    IProject();            // takes the first free slot; nothing when all are taken
    virtual ~IProject();   // clears the slot
    virtual void Save(QSettings* settings, const QString& dataFolder) = 0;
    virtual void Load(QSettings* settings, const QString& dataFolder) = 0;

    // dataFolder has no final "/".
    static void SaveAll(QSettings* settings, const QString& dataFolder);
    static void LoadAll(QSettings* settings, const QString& dataFolder);
    static bool IsSaving();
    static bool IsLoading();

    bool IsRegistered() const { return m_iSlot >= 0; }
    int Slot() const { return m_iSlot; }
    static int RegisteredCount();

private:
    int m_iSlot = -1;
};
