// The application object in this process: the busy filter, which locks out
// user input only, and the crash handler.
#include <gtest/gtest.h>

#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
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

HDRApplication* app() { return static_cast<HDRApplication*>(QCoreApplication::instance()); }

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
        MP_UI_SetPreviewGenerationMode(0);
        MP_UI_SetSliderSweep(0);
        MP_UI_SetEscapePressed(0);
    }

    QWidget m_window;
    QPushButton* m_pButton = nullptr;
    QLineEdit* m_pEdit = nullptr;
    int m_clicks = 0;
};

TEST_F(BusyFilterTest, WhileBusyOnlyUserInputIsSwallowedAndEscapeRequestsAStop) {
    ASSERT_TRUE(app());
    MP_UI_SetPreviewGenerationMode(1);
    ASSERT_TRUE(HDRApplication::IsCoreBusy());

    QTest::mouseClick(m_pButton, Qt::LeftButton);
    EXPECT_EQ(m_clicks, 0);

    m_pEdit->setFocus();
    QTest::keyClick(m_pEdit, Qt::Key_A);
    EXPECT_EQ(m_pEdit->text(), QString());
    EXPECT_EQ(MP_UI_GetEscapePressed(), 0);

    // Escape reaches nobody but sets the stop request.
    QTest::keyPress(m_pEdit, Qt::Key_Escape);
    EXPECT_EQ(MP_UI_GetEscapePressed(), 1);
    MP_UI_SetEscapePressed(0);
    QTest::keyRelease(m_pEdit, Qt::Key_Escape);
    EXPECT_EQ(MP_UI_GetEscapePressed(), 0);

    // The calculation's own machinery keeps running: queued calls and timers.
    bool queued = false, timer = false;
    QMetaObject::invokeMethod(&m_window, [&] { queued = true; }, Qt::QueuedConnection);
    QTimer::singleShot(0, &m_window, [&] { timer = true; });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(queued);
    EXPECT_TRUE(timer);

    MP_UI_SetPreviewGenerationMode(0);
    QTest::mouseClick(m_pButton, Qt::LeftButton);
    EXPECT_EQ(m_clicks, 1);
    QTest::keyClick(m_pEdit, Qt::Key_A);
    EXPECT_EQ(m_pEdit->text(), QStringLiteral("a"));
}

TEST_F(BusyFilterTest, EveryBusyStateLocksAndAMarkedWindowStaysReachable) {
    QWidget progress;
    auto* cont = new QPushButton(QStringLiteral("Fortfahren"), &progress);
    int continued = 0;
    QObject::connect(cont, &QPushButton::clicked, [&] { ++continued; });
    kftest::ShowAndWait(&progress);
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

TEST(ApplicationObject, FileOpenEventIsKept) {
    QFileOpenEvent e(QStringLiteral("/tmp/Bild.tif"));
    QCoreApplication::sendEvent(app(), &e);
    EXPECT_EQ(app()->fileOpenPath(), QStringLiteral("/tmp/Bild.tif"));
    EXPECT_TRUE(app()->operatingSystemText().startsWith(QStringLiteral("Betriebssystem: ")));
    EXPECT_FALSE(app()->isRunning());
    EXPECT_FALSE(app()->sendMessage(QStringLiteral("x")));
}

// A main window whose project can be saved.
class RecoveringHost : public kftest::FakeFrameHost {
public:
    bool HasMainWindow() const override { return hasMainWindow; }
    QString getUserFolder() const override { return QStringLiteral("/home/nutzer/Keenframe standard/"); }
    bool saveProjectToPath(const QString& path) override {
        savedPaths << path;
        return true;
    }
    bool hasMainWindow = true;
    QStringList savedPaths;
};

class CrashHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { GUI::SetDialogService(&m_dialogs); }
    void TearDown() override { GUI::SetDialogService(nullptr); }
    GUI::CAnsweringDialogService m_dialogs;
};

TEST_F(CrashHandlerTest, OutOfMemoryInASlotSavesARecoveryProjectReportsAndEndsWithOne) {
    RecoveringHost host;
    m_dialogs.AnswerNo();
    QObject target;
    target.setObjectName(QStringLiteral("Zielobjekt"));
    QTimer::singleShot(0, &target, [] { throw std::bad_alloc(); });
    const int rc = QCoreApplication::exec();
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(host.savedPaths, QStringList{QStringLiteral("/home/nutzer/Keenframe standard/Recover.keenframeProject")});
    ASSERT_EQ(m_dialogs.Requests().size(), 1);
    const QString report = m_dialogs.Requests().at(0).text;
    EXPECT_TRUE(report.startsWith(QStringLiteral("Client Version: V1.19.02658 (64-Bit)\r\nBetriebssystem: "))) << qPrintable(report);
    EXPECT_TRUE(report.contains(QStringLiteral("Ein schwerwiegender Speicherfehler ist aufgetreten\r\n\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Eine Projektdatei wurde gespeichert")));
    const int errorLine = report.lastIndexOf(QStringLiteral("\r\n")) + 2;
    EXPECT_TRUE(report.mid(errorLine).startsWith(QStringLiteral("Error std::bad_alloc sending event ")))
        << qPrintable(report.mid(errorLine));
    EXPECT_TRUE(report.endsWith(QStringLiteral(" to object Zielobjekt (QObject)"))) << qPrintable(report);

    // The program goes on normally afterwards.
    bool ran = false;
    QTimer::singleShot(0, &target, [&] {
        ran = true;
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(ran);
}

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
    EXPECT_TRUE(report.endsWith(QStringLiteral("\r\n\r\nEin schwerwiegender Fehler ist aufgetreten"))) << qPrintable(report);
    EXPECT_FALSE(report.contains(QStringLiteral("Projektdatei")));
}

}  // namespace
