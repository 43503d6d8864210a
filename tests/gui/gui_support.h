// Shared pieces of the widget tests: a frame host that records what the
// widgets ask of the main window and the information dock, screenshots into
// the test-output folder, captured log lines and mouse and key helpers.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QList>
#include <QObject>
#include <QWidget>

#include "gui/dialog_service.h"
#include "gui/frame_host.h"

namespace kftest {

// Records the calls of the widgets and answers with fixed dark theme colours.
class FakeFrameHost : public GUI::IFrameHost {
public:
    FakeFrameHost() { GUI::SetFrameHost(this); }
    ~FakeFrameHost() override { GUI::SetFrameHost(nullptr); }

    QString ReplaceStyleTags(const QString& text, int) const override {
        ++replaceCalls;
        return GUI::ReplaceStyleTagsWith(text, GUI::DefaultDarkStyleTags());
    }
    void SetShowInfo(bool on) override {
        calls << QStringLiteral("SetShowInfo(%1)").arg(on);
        showInfoChecked = on;
        infoDockVisible = on;
    }
    void showInfoClickedExternal(bool on) override {
        calls << QStringLiteral("showInfoClickedExternal(%1)").arg(on);
        showInfoChecked = on;
    }
    bool IsShowInfoChecked() const override { return showInfoChecked; }
    QRect MainWindowGeometry() const override { return mainGeometry; }
    bool HasInfoDock() const override { return true; }
    void SetInfoText(const QString& html) override {
        calls << QStringLiteral("SetInfoText");
        infoText = html;
    }
    QString InfoText() const override { return infoText; }
    QString getInfoHtml() const override { return QStringLiteral("<html><body>") + infoText + QStringLiteral("</body></html>"); }
    void SetInfoDockVisible(bool visible) override {
        calls << QStringLiteral("SetInfoDockVisible(%1)").arg(visible);
        infoDockVisible = visible;
    }
    void SetRadiusName(const QString& name) override { radiusNames << name; }

    QStringList calls;
    QStringList radiusNames;
    QString infoText;
    bool showInfoChecked = false;
    bool infoDockVisible = true;
    QRect mainGeometry = QRect(100, 50, 1280, 800);
    mutable int replaceCalls = 0;
};

// Saves the widget's picture as <test-output>/gui/<name>.png and returns it.
// Fails the test unless the picture shows the whole widget, drawn and in
// more than one colour.
QImage Screenshot(QWidget* widget, const QString& name);
// The texts a user reads in the shown widgets under `root` (and root's own
// title): labels (rich text as plain), buttons and check boxes (without the
// shortcut mark), group-box titles, the current entries of combo boxes, line
// edits and spin boxes, dock titles and the visible entries of menus.
QStringList VisibleTexts(QWidget* root);
// Fails the test for every text of `expected` that VisibleTexts(root) lacks.
void ExpectShows(QWidget* root, const QStringList& expected);
// The folder the screenshots go to (created when missing).
QString TestOutputFolder();

// Standard output written while the object lives.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    // Stops capturing (once) and returns what was written.
    QString Text();

private:
    bool m_active = true;
    QString m_text;
};

// Records the URLs opened through the desktop services (http, https and
// file) while it lives, instead of starting a browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// Answers from a queue like its base and saves a picture of each message
// box it is asked while names are left (shown first, so the box lays out
// and wraps its text as on screen).
class ShootingDialogs : public GUI::CAnsweringDialogService {
public:
    QStringList shots;  // names to use, in order
    bool RunMessageBox(HDRMessageBox& box) override;
};

// Mouse helpers on a widget (positions in its coordinates).
void Press(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton);
void Move(QWidget* w, QPoint pos, Qt::MouseButtons held = Qt::LeftButton);
void Release(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton);
void Click(QWidget* w, QPoint pos);
void DoubleClick(QWidget* w, QPoint pos);
void Wheel(QWidget* w, int delta);
void Key(QWidget* w, int key, bool autoRepeat = false);
// Shows the window (offscreen) and waits until it is exposed.
void ShowAndWait(QWidget* w);

// The texts of the shown labels, buttons, check boxes, group-box titles and
// combo boxes under `root` that do not fit their widget (word-wrapped and
// rich-text labels excepted), one line each: class, text, width needed and
// width given. Translations longer than the German texts show up here.
QStringList ClippedTexts(QWidget* root);

}  // namespace kftest
