// Camera profiles of the RAW adjust window: one stored adjustment block per
// camera in "Lumora Series/Camera Profiles" of the home folder, each file
// tied to its name by a hash, and the section that lists, applies, resets
// and saves them and creates the profile of the current camera.
#pragma once

#include <QList>
#include <QString>

#include "gui/controls.h"
#include "model/raw_data.h"

class QLabel;
class QPushButton;

struct SRawModuleProfile {
    SRawModuleProfile() { m_Data.Clear(); }
    SRawModuleProfile(const QString& fileName, const SRawModuleData& data) : m_strFileName(fileName), m_Data(data) {}
    // Writes the block into the profile folder under the file name (through a
    // temporary file renamed over the old one). False, with a log line, when
    // the file could not be written; true also when there is nothing to write.
    bool WriteToFile() const;

    QString m_strFileName = QLatin1String(kRawEmptyMarker);
    SRawModuleData m_Data;
};

// The profile folder, ending in "/".
QString GetCameraProfileFolder();

class CRawModuleProfileControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CRawModuleProfileControls(QWidget* parent);

    void UpdateProfiles();
    void UpdateButtons();
    void SaveProfileQuestion();
    static QString GetProfileHash(const QString& fileName);
    int FindProfile(const QString& name) const;
    bool SaveProfile();

    const SRawModuleProfile& SelectedProfile() const { return m_Selected; }
    const QList<SRawModuleProfile>& Profiles() const { return m_Profiles; }
    int AutoProfileIndex() const { return m_iAutoProfile; }
    GUI::CComboBox* ComboBox() const { return m_pComboBox; }
    QLabel* CountLabel() const { return m_pLabel; }
    QPushButton* ResetButton() const { return m_pResetButton; }
    QPushButton* SaveButton() const { return m_pSaveButton; }
    QPushButton* AutoButton() const { return m_pAutoButton; }

signals:
    void SigProfileDataSet(bool bOpenModifiedGroups, bool bUpdateImages);

public slots:
    void OnSetAutoProfile();
    void OnProfileSelected(int iCBIdx);
    void OnResetToProfile();
    void OnSaveProfile();

private:
    bool Ask(const QString& title, const QString& text, const char* suppressedLine);

    int m_iAutoProfile = -1;
    QLabel* m_pLabel = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    QPushButton* m_pAutoButton = nullptr;
    GUI::CComboBox* m_pComboBox = nullptr;
    SRawModuleProfile m_Selected;
    QList<SRawModuleProfile> m_Profiles;
};
