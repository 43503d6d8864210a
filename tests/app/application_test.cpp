// The application object in this process: the busy filter, which locks out
// user input only, and the crash handler.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <new>
#include <stdexcept>

#include "app/application.h"
#include "core/mp_settings.h"
#include "gui/dialog_service.h"
#include "gui_support.h"

namespace {

// The cast holds because main() creates an HDRApplication as the application object.
HDRApplication* app() { return static_cast<HDRApplication*>(QCoreApplication::instance()); }

// Gives each test a shown window with a button whose clicks are counted and a text field. The busy
// state is switched through the core's own flags, which belong to the process and outlive the
// fixture.
class BusyFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&m_window);
        m_pButton = new QPushButton(QStringLiteral("Rechnen"), &m_window);
        m_pEdit = new QLineEdit(&m_window);
        layout->addWidget(m_pButton);
        layout->addWidget(m_pEdit);
        QObject::connect(m_pButton, &QPushButton::clicked, [this] { ++m_clicks; });
        kftest::ShowAndWait(&m_window);
        MP_UI_SetEscapePressed(0);
    }
    void TearDown() override {
        // Runs after a failed ASSERT too. A flag left set would keep the filter active and make
        // the following tests fail.
        MP_UI_SetPreviewGenerationMode(0);
        MP_UI_SetSliderSweep(0);
        MP_UI_SetEscapePressed(0);
    }

    QWidget m_window;
    QPushButton* m_pButton = nullptr;
    QLineEdit* m_pEdit = nullptr;
    int m_clicks = 0;
};

// Sends the same click and key while busy and again afterwards; the second round shows that the
// widgets do respond and that only the filter held the input back.
TEST_F(BusyFilterTest, WhileBusyOnlyUserInputIsSwallowedAndEscapeRequestsAStop) {
    ASSERT_TRUE(app());
    MP_UI_SetPreviewGenerationMode(1);
    ASSERT_TRUE(HDRApplication::IsCoreBusy());

    QTest::mouseClick(m_pButton, Qt::LeftButton);
    EXPECT_EQ(m_clicks, 0);

    m_pEdit->setFocus();
    QTest::keyClick(m_pEdit, Qt::Key_A);
    EXPECT_EQ(m_pEdit->text(), QString());
    // An ordinary key is swallowed without asking the calculation to stop.
    EXPECT_EQ(MP_UI_GetEscapePressed(), 0);

    // Escape reaches nobody but sets the stop request.
    QTest::keyPress(m_pEdit, Qt::Key_Escape);
    EXPECT_EQ(MP_UI_GetEscapePressed(), 1);
    // Cleared between press and release, so the next check shows that the release alone does not
    // set the request again.
    MP_UI_SetEscapePressed(0);
    QTest::keyRelease(m_pEdit, Qt::Key_Escape);
    EXPECT_EQ(MP_UI_GetEscapePressed(), 0);

    // The calculation's own machinery keeps running: queued calls and timers.
    bool queued = false, timer = false;
    QMetaObject::invokeMethod(&m_window, [&] { queued = true; }, Qt::QueuedConnection);
    QTimer::singleShot(0, &m_window, [&] { timer = true; });
    // Two rounds, so that both the queued call and the zero timer get their chance to be
    // delivered.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(queued);
    EXPECT_TRUE(timer);

    MP_UI_SetPreviewGenerationMode(0);
    QTest::mouseClick(m_pButton, Qt::LeftButton);
    // Exactly one click, and below a single "a": input swallowed while busy is dropped, not
    // delivered late.
    EXPECT_EQ(m_clicks, 1);
    QTest::keyClick(m_pEdit, Qt::Key_A);
    EXPECT_EQ(m_pEdit->text(), QStringLiteral("a"));
}

// A text field as Linux desktops set them up: it claims Ctrl+E (end of
// line) and Ctrl+K (delete to it) before any shortcut sees them.
class LinuxKeysEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // Qt sends ShortcutOverride before it looks for a matching shortcut; accepting it turns the
    // key into an ordinary key press for this field. The modifiers must be Ctrl alone, so
    // Ctrl+Shift+E goes on to QLineEdit.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->modifiers() == Qt::ControlModifier && (k->key() == Qt::Key_E || k->key() == Qt::Key_K)) {
                e->accept();
                return true;
            }
        }
        return QLineEdit::event(e);
    }
};

class LinuxKeysSpinBox : public QSpinBox {
public:
    // The spin box takes ownership of the field it is given.
    explicit LinuxKeysSpinBox(QWidget* parent) : QSpinBox(parent) { setLineEdit(new LinuxKeysEdit(this)); }
};

// A command's shortcut works from a value box just typed into: the field's
// claim on Ctrl+E left "save result" dead while the focus was in a slider's
// value. The field keeps its clipboard keys, and keys no command has.
TEST_F(BusyFilterTest, ACommandKeyReachesItsCommandFromATextField) {
    // The field claims Ctrl+E for itself, so the save action can fire only if the application
    // steps in ahead of that claim.
    auto* edit = new LinuxKeysEdit(&m_window);
    m_window.layout()->addWidget(edit);
    auto* save = new QAction(QStringLiteral("Ergebnis speichern"), &m_window);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    auto* copy = new QAction(QStringLiteral("Kopieren"), &m_window);
    copy->setShortcut(QKeySequence::Copy);
    m_window.addAction(save);
    m_window.addAction(copy);
    int saved = 0, copied = 0;
    QObject::connect(save, &QAction::triggered, [&] { ++saved; });
    QObject::connect(copy, &QAction::triggered, [&] { ++copied; });
    edit->setFocus();
    // Typing first puts the field into the state of a value being entered, the case in which the
    // command has to work.
    QTest::keyClicks(edit, QStringLiteral("42"));
    QTest::keyClick(edit, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(saved, 1);
    // With text selected, Ctrl+C has something to copy in the field. The counter staying at 0
    // shows that the window's copy action did not take the key away from it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copied, 0);
    QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier);  // no command has it
    EXPECT_EQ(saved, 1);
    // A spin box (a slider's value box) passes the key on to its own field.
    auto* box = new LinuxKeysSpinBox(&m_window);
    m_window.layout()->addWidget(box);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(saved, 2);
    // While the core is busy the key goes nowhere.
    MP_UI_SetPreviewGenerationMode(1);
    QTest::keyClick(edit, Qt::Key_E, Qt::ControlModifier);
    MP_UI_SetPreviewGenerationMode(0);
    EXPECT_EQ(saved, 2);
}

// The slider sweep is a busy state of its own beside the preview mode of the first test. Both
// buttons are clicked in the same state, so the mark on the second window is what makes the
// difference.
TEST_F(BusyFilterTest, EveryBusyStateLocksAndAMarkedWindowStaysReachable) {
    QWidget progress;
    auto* cont = new QPushButton(QStringLiteral("Fortfahren"), &progress);
    int continued = 0;
    QObject::connect(cont, &QPushButton::clicked, [&] { ++continued; });
    kftest::ShowAndWait(&progress);
    // The mark is set on the window while the click goes to its button, so it has to cover the
    // child widgets too.
    HDRApplication::MarkPassesBusyFilter(&progress);

    MP_UI_SetSliderSweep(1);
    EXPECT_TRUE(HDRApplication::IsCoreBusy());
    QTest::mouseClick(m_pButton, Qt::LeftButton);
    QTest::mouseClick(cont, Qt::LeftButton);
    EXPECT_EQ(m_clicks, 0);
    EXPECT_EQ(continued, 1);
    MP_UI_SetSliderSweep(0);
    EXPECT_FALSE(HDRApplication::IsCoreBusy());
}

// The event goes to the application object itself, which keeps the path to be asked for later.
TEST(ApplicationObject, FileOpenEventIsKept) {
    QFileOpenEvent e(QStringLiteral("/tmp/Bild.tif"));
    QCoreApplication::sendEvent(app(), &e);
    EXPECT_EQ(app()->fileOpenPath(), QStringLiteral("/tmp/Bild.tif"));
    EXPECT_TRUE(app()->operatingSystemText().startsWith(QStringLiteral("Betriebssystem: ")));
    EXPECT_FALSE(app()->isRunning());
}

// A main window whose project can be saved.
class RecoveringHost : public kftest::FakeFrameHost {
public:
    bool HasMainWindow() const override { return hasMainWindow; }
    // Ends with a slash; the recovery file name is appended directly to this folder in the path
    // expected below.
    QString getUserFolder() const override { return QStringLiteral("/home/nutzer/Keenframe standard/"); }
    // Only records the path and reports success, so the test writes no project to disk.
    bool saveProjectToPath(const QString& path) override {
        savedPaths << path;
        return true;
    }
    bool hasMainWindow = true;
    QStringList savedPaths;
};

class CrashHandlerTest : public ::testing::Test {
protected:
    // The replacement answers requests by itself and records them, so no message box waits for a
    // user.
    void SetUp() override { GUI::SetDialogService(&m_dialogs); }
    // The fixture owns the service, so it is deregistered before m_dialogs goes away; otherwise
    // the program would keep a dangling pointer.
    void TearDown() override { GUI::SetDialogService(nullptr); }
    GUI::CAnsweringDialogService m_dialogs;
};

TEST_F(CrashHandlerTest, OutOfMemoryInASlotSavesARecoveryProjectReportsAndEndsWithOne) {
    RecoveringHost host;
    m_dialogs.AnswerNo();
    QObject target;
    target.setObjectName(QStringLiteral("Zielobjekt"));
    // The timer fires only inside exec(), so the exception leaves the callback during event
    // delivery, where the application catches it. As the timer's context, target is the object the
    // report names.
    QTimer::singleShot(0, &target, [] { throw std::bad_alloc(); });
    const int rc = QCoreApplication::exec();
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(host.savedPaths, QStringList{QStringLiteral("/home/nutzer/Keenframe standard/Recover.keenframeProject")});
    // Has to be an ASSERT, since the next line reads the first request.
    ASSERT_EQ(m_dialogs.Requests().size(), 1);
    const QString report = m_dialogs.Requests().at(0).text;
    EXPECT_TRUE(report.startsWith(QStringLiteral("Client Version: V1.19.02658 (64-Bit)\r\nBetriebssystem: "))) << qPrintable(report);
    EXPECT_TRUE(report.contains(QStringLiteral("Ein schwerwiegender Speicherfehler ist aufgetreten\r\n\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Eine Projektdatei wurde gespeichert")));
    // Start of the report's last line: the position of the last line break plus its two
    // characters. In "a\r\nb" the break is at 1, so the line starts at 3.
    const int errorLine = report.lastIndexOf(QStringLiteral("\r\n")) + 2;
    EXPECT_TRUE(report.mid(errorLine).startsWith(QStringLiteral("Error std::bad_alloc sending event ")))
        << qPrintable(report.mid(errorLine));
    // Together with the check before it this fixes both ends of the line; the event between them
    // is left open.
    EXPECT_TRUE(report.endsWith(QStringLiteral(" to object Zielobjekt (QObject)"))) << qPrintable(report);

    // The program goes on normally afterwards.
    bool ran = false;
    // A second run of the event loop shows that the failure left it usable: the callback runs and
    // exit(0) supplies the return value.
    QTimer::singleShot(0, &target, [&] {
        ran = true;
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(ran);
}

// Differs from the test above in two ways: the exception is not a memory error, and there is no
// main window to save from. The loop still ends with 1 and one report.
TEST_F(CrashHandlerTest, OtherFaultsWithoutAMainWindowReportWithoutRecovery) {
    RecoveringHost host;
    host.hasMainWindow = false;
    m_dialogs.AnswerNo();
    QObject target;
    QTimer::singleShot(0, &target, [] { throw std::runtime_error("kaputt"); });
    EXPECT_EQ(QCoreApplication::exec(), 1);
    EXPECT_TRUE(host.savedPaths.isEmpty());
    ASSERT_EQ(m_dialogs.Requests().size(), 1);
    const QString report = m_dialogs.Requests().at(0).text;
    // The report stops after the general heading, so neither the exception's text nor a line about
    // event and object follows it.
    EXPECT_TRUE(report.endsWith(QStringLiteral("\r\n\r\nEin schwerwiegender Fehler ist aufgetreten"))) << qPrintable(report);
    EXPECT_FALSE(report.contains(QStringLiteral("Projektdatei")));
}

}  // namespace
