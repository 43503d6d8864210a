// Keyboard shortcuts of the menus and windows, read from "shortcuts.ini" of
// the program folder's settings (a category is an INI section, a command a
// key in it). Every sequence handed out is recorded per category and command,
// so that the shortcut help page shows exactly the shortcuts in force.
#pragma once

#include <QKeySequence>
#include <QString>
#include <memory>
#include <vector>

#include "platform/safe_file.h"

class QSettings;
class QShortcut;
class QWidget;

struct SShortcutEntry {
    QString name;
    std::vector<QKeySequence> sequences;
};

struct SShortcutCategory {
    QString name;
    std::vector<std::unique_ptr<SShortcutEntry>> entries;
};

class CShortcutManager {
public:
    // A missing or unreadable file is no error: lookups then find nothing.
    explicit CShortcutManager(const QString& path);
    ~CShortcutManager();
    CShortcutManager(const CShortcutManager&) = delete;
    CShortcutManager& operator=(const CShortcutManager&) = delete;

    // The category of the following lookups.
    void SetCategory(const QString& category);
    const QString& Category() const { return m_sCategory; }

    // Kind 0 asks for the key as written, 1 for its Shift and 2 for its Ctrl
    // variant (other values act as 0). Empty: no shortcut.
    QKeySequence GetKeySequence(const QString& name, int kind = 0);
    // A window-wide shortcut owned by the parent, or null when there is none;
    // the caller connects activated().
    QShortcut* CreateShortcut(QWidget* parent, const QString& name, int kind = 0);

    int GetShortcutCount(const QString& category, const QString& name) const;
    QKeySequence GetRecordedKeySequence(const QString& category, const QString& name, int index) const;

    static int StandardKeyFromName(const QString& name);
    static int QtKeyFromName(const QString& name);

private:
    void RecordShortcut(const QString& name, const QKeySequence& sequence);
    SShortcutCategory* FindCategory(const QString& name) const;
    static SShortcutEntry* FindEntry(const SShortcutCategory* category, const QString& name);
    void Clear();

    std::unique_ptr<kf::platform::CBoundedSettings> m_pSettings;
    QString m_sCategory;
    std::vector<std::unique_ptr<SShortcutCategory>> m_Categories;
};
