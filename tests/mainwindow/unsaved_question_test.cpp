// The question about the open photo's unsaved work when another photo is
// loaded over it: asked first of all (before the file dialog, the check and
// the decoding), once per load, whichever road the load comes by. Its cancel
// ends the load with nothing done; after its "No" the open photo still stays
// until the new one is complete, so a stop or a refusal leaves it as it was,
// unsaved work and all.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

#include "app/progress_service.h"
#include "app/progress_window.h"
#include "app/statistic.h"
#include "core/mp_settings.h"
#include "error_continuer.h"
#include "gui/dialog_service.h"
#include "mainwindow/mainwindow.h"
#include "model/exposure_series.h"
#include "model/image_header.h"
#include "model/image_loader.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace unsaved_question_test {

namespace {

QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }

QString writeJpeg(const QString& path, int w, int h, int seed) {
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < w; ++x) {
            row[x * 3 + FI_RGBA_RED] = BYTE(40 + (x * 180) / w + seed);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(30 + (y * 200) / h);
            row[x * 3 + FI_RGBA_BLUE] = BYTE((x + y + seed * 7) % 200);
        }
    }
    const bool ok = FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 90);
    FreeImage_Unload(b);
    return ok ? path : QString();
}

// The loader's work per file, as the program does it, counted.
std::atomic<int> g_work{0};
// Set: the decoding runs until the user stops it.
std::atomic<bool> g_decodeUntilStopped{false};
std::atomic<bool> g_decodeStarted{false};
void countedWork(const QString& path, bool decode, CImageLoader::Result* r) {
    ++g_work;
    if (!decode) {
        r->state = kfload::InspectImageFile(path, &r->header);
        r->ok = r->state == kfload::EHeader::Ok;
        r->type = r->ok ? r->header.type : FIF_UNKNOWN;
        return;
    }
    if (g_decodeUntilStopped) {
        g_decodeStarted = true;
        QElapsedTimer clock;
        clock.start();
        while (!MP_UI_GetAbort() && clock.elapsed() < 10000) QThread::msleep(2);
        return;
    }
    r->bitmap = kfload::LoadImageToFiBitmap(path, &r->type, &r->state, &r->header);
    r->ok = r->bitmap != nullptr;
}

class UnsavedQuestion : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::SetDialogService(&dialogs);
        QDir(userFolder()).removeRecursively();
        ask = MP_UI_GetAskToSaveProject();
        MP_UI_SetAskToSaveProject(1);
        w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        w->show();
        first = writeJpeg(dir.filePath(QStringLiteral("first.jpg")), 640, 512, 0);
        second = writeJpeg(dir.filePath(QStringLiteral("second.jpg")), 800, 600, 30);
        small = writeJpeg(dir.filePath(QStringLiteral("small.jpg")), 300, 200, 60);
        ASSERT_FALSE(first.isEmpty() || second.isEmpty() || small.isEmpty());
        CImageLoader::SetWorkerForTest(&countedWork);
        g_decodeUntilStopped = false;
    }
    void TearDown() override {
        CImageLoader::SetWorkerForTest(nullptr);
        g_decodeUntilStopped = false;
        w.reset();
        QDir(userFolder()).removeRecursively();
        GUI::SetDialogService(nullptr);
        MP_UI_SetAskToSaveProject(ask);
        MP_UI_SetAbort(0);
    }
    // The first photo open and changed by the user.
    void openChanged() {
        dialogs.Clear();
        ASSERT_TRUE(w->loadImage(first, true));
        w->saveProjectAct->setEnabled(true);
        dialogs.Clear();
    }
    // The question answered with one of its buttons; the work the loader had
    // done when it was asked is kept.
    void answer(const QString& button) {
        dialogs.AnswerDialog([this, button](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            EXPECT_EQ(box.informativeText(), QStringLiteral("Projekt nicht gespeichert. Speichern?"));
            workWhenAsked = g_work;
            for (QAbstractButton* b : box.buttons())
                if (b->text() == button) b->click();
        });
    }
    int questions() const {
        int n = 0;
        for (const GUI::SDialogRequest& r : dialogs.Requests()) n += r.kind == GUI::EDialogKind::eDialog ? 1 : 0;
        return n;
    }
    int counter(const char* name) const { return w->m_pHDRStatistic->value(QLatin1String(name)); }

    GUI::CAnsweringDialogService dialogs;
    std::unique_ptr<HDRMainWindow> w;
    QTemporaryDir dir;
    QString first, second, small;
    int ask = 0;
    int workWhenAsked = -1;
};

// Every road of a load over a changed photo.
struct SRoad {
    const char* name;
    bool dialog;  // the road asks for its file with a dialog
    std::function<bool(HDRMainWindow*, const QString&)> load;
};
const SRoad kRoads[] = {
    {"open-image action", true, [](HDRMainWindow* w, const QString&) { return w->loadImageFromAction(); }},
    {"image path", false, [](HDRMainWindow* w, const QString& f) { return w->loadImage(f, true); }},
    {"series dialog", true, [](HDRMainWindow* w, const QString&) { return w->loadExposureLatitudeFromAction(); }},
    {"list of paths", false, [](HDRMainWindow* w, const QString& f) { return w->loadExposureLatitude({f}, true); }},
    {"second start",
     false,
     [](HDRMainWindow* w, const QString& f) {
         w->receiveMessage(f);
         return w->Document().m_pSeries && w->Document().m_pSeries->m_iWidth == 800;
     }},
};

void answerFile(GUI::CAnsweringDialogService& dialogs, const SRoad& road, const QString& file) {
    if (!road.dialog) return;
    if (QLatin1String(road.name) == QLatin1String("series dialog"))
        dialogs.AnswerOpenFiles({file});
    else
        dialogs.AnswerOpenFile(file);
}

}  // namespace

// "Cancel": the load ends at the question, before its dialog and before the
// loader has looked at any file; the photo stays, changed as it was.
// "No": the question came before the dialog and any work, and is not asked a
// second time when the open project is closed for the new photo.
TEST_F(UnsavedQuestion, ComesFirstAndOnceAndItsCancelEndsTheLoadBeforeAnyWork) {
    for (const SRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        openChanged();
        const CExposureSeries* before = w->Document().m_pSeries;
        const QImage picture = w->LastViewPixmap().toImage();
        const int loaded = counter("m_iSingleImagesLoaded");
        g_work = 0;
        answer(QStringLiteral("Abbrechen"));
        EXPECT_FALSE(road.load(w.get(), second));
        EXPECT_EQ(dialogs.Requests().size(), 1);  // the question alone, no file dialog
        EXPECT_EQ(dialogs.Mismatches(), 0);
        EXPECT_EQ(g_work.load(), 0);
        EXPECT_EQ(w->Document().m_pSeries, before);
        EXPECT_EQ(w->LastViewPixmap().toImage(), picture);
        EXPECT_TRUE(w->saveProjectAct->isEnabled());
        EXPECT_EQ(counter("m_iSingleImagesLoaded"), loaded);

        dialogs.Clear();
        g_work = 0;
        workWhenAsked = -1;
        answer(QStringLiteral("Nein"));
        answerFile(dialogs, road, second);
        EXPECT_TRUE(road.load(w.get(), second));
        ASSERT_FALSE(dialogs.Requests().isEmpty());
        EXPECT_EQ(dialogs.Requests().first().kind, GUI::EDialogKind::eDialog);
        EXPECT_EQ(questions(), 1);
        EXPECT_EQ(dialogs.Requests().size(), road.dialog ? 2 : 1);
        EXPECT_EQ(dialogs.Mismatches(), 0);
        EXPECT_EQ(workWhenAsked, 0);
        EXPECT_GT(g_work.load(), 0);
        ASSERT_NE(w->Document().m_pSeries, nullptr);
        EXPECT_EQ(w->Document().m_pSeries->m_iWidth, 800);
        EXPECT_FALSE(w->saveProjectAct->isEnabled());
    }
}

// After "No", a load that is stopped, that is refused or whose dialog is
// cancelled leaves the open photo as it was, still marked changed, and asks
// nothing more; the next load asks again.
TEST_F(UnsavedQuestion, AfterItsNoAStopARefusalOrACancelledDialogKeepThePhoto) {
    openChanged();
    const CExposureSeries* before = w->Document().m_pSeries;
    const QImage picture = w->LastViewPixmap().toImage();
    const struct {
        const char* name;
        std::function<bool()> load;
    } cases[] = {
        {"stopped",
         [&] {
             g_decodeUntilStopped = true;
             g_decodeStarted = false;
             QTimer poll;
             poll.setInterval(10);
             QObject::connect(&poll, &QTimer::timeout, [&] {
                 if (g_decodeStarted && HDRProgressThread::stoppable()) HDRProgressThread::requestStop();
             });
             poll.start();
             kftest::ErrorContinuer cont;
             const bool ok = w->loadImage(second, true);
             g_decodeUntilStopped = false;
             EXPECT_TRUE(cont.log.isEmpty()) << cont.log.toStdString();
             return ok;
         }},
        {"too small",
         [&] {
             kftest::ErrorContinuer cont;
             const bool ok = w->loadImage(small, true);
             EXPECT_TRUE(cont.log.contains(QLatin1String("small.jpg"))) << cont.log.toStdString();
             return ok;
         }},
        {"dialog cancelled",
         [&] {
             dialogs.AnswerOpenFile(QString());
             return w->loadImageFromAction();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Clear();
        answer(QStringLiteral("Nein"));
        EXPECT_FALSE(c.load());
        EXPECT_EQ(questions(), 1);
        EXPECT_EQ(dialogs.Mismatches(), 0);
        EXPECT_EQ(w->Document().m_pSeries, before);
        EXPECT_EQ(w->LastViewPixmap().toImage(), picture);
        EXPECT_TRUE(w->saveProjectAct->isEnabled());
        EXPECT_EQ(MP_UI_GetAbort(), 0);
    }
}

}  // namespace unsaved_question_test
