// The main window's small information dialogs: the shortcut help page, the
// welcome page and the about window. They have no information panel, are not
// re-centred when shown and report nothing when closed.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include "gui/window_bases.h"

class QCheckBox;
class QPushButton;
class QTextBrowser;
class CShortcutManager;

namespace GUI {
// Size of the default screen; tests set a fixed size (an empty size restores
// the screen's).
QSize DefaultScreenSize();
void SetScreenSizeForTests(const QSize& size);
// Size of an information page for a screen: 0.7 of its width and half as
// high, shrunk in steps of 0.05 of the width until it is lower than the screen.
QSize InfoPageSize(const QSize& screen);
// Replaces the file by the bytes and opens it with the desktop's program for
// it; false, with nothing opened and a log line naming the file, when it
// cannot be written or a link or a non-regular file stands in its place.
bool WritePageAndOpen(const QString& path, const QByteArray& bytes);
// "<name> <edition> - V1.19.02658" in the translated program name.
QString ProgramVersionLine();
}  // namespace GUI

class HDRShortcutWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    explicit HDRShortcutWindow(QWidget* parent = nullptr);

    // Builds the page from the shortcuts the manager handed out; with null
    // only the page is emptied.
    void buildHtml(CShortcutManager* manager);
    const QString& page() const { return m_sHtml; }
    QTextBrowser* browser() const { return m_pTextBrowser; }
    QSize pageSize() const { return QSize(m_iWidth, m_iHeight); }

    // The portable text of a sequence with the key names translated.
    static QString keyText(const QKeySequence& sequence);

public slots:
    // Writes the page into "shortcuts.html" of the per-user folder and opens it.
    void browserClicked();
    void confirmClicked();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rowHtml(const QString& category, const QString& name, const QString& title, CShortcutManager* manager);

    QPushButton* m_pBrowserButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QTextBrowser* m_pTextBrowser = nullptr;
    QString m_sHtml;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

class HDRWelcomeWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    // settingsFolder holds "welcome.ini" and ends in "/".
    HDRWelcomeWindow(const QString& page, const QString& settingsFolder, QWidget* parent = nullptr);

    QCheckBox* showAlwaysBox() const { return m_pShowAlways; }
    QTextBrowser* browser() const { return m_pTextBrowser; }
    // Checks the box and stores it (resetting the window state).
    void resetShowAlways();

public slots:
    void showAlwaysClicked();
    void confirmClicked();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadShowAlways();
    void saveShowAlways();

    QString m_sPage;
    QString m_sSettingsFolder;
    QCheckBox* m_pShowAlways = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QTextBrowser* m_pTextBrowser = nullptr;
};

class HDRAboutWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    // The homepage address replaces every "CODE_HOMEPAGEURL" of the notice.
    explicit HDRAboutWindow(const QString& homepageUrl, QWidget* parent = nullptr);

    QString versionText() const { return m_sVersionText; }

public slots:
    void confirmClicked();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* m_pOkButton = nullptr;
    QString m_sVersionText;
};
