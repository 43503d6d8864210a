// The check of the files before a load, stopped by the user (or by a newer
// file that replaces the load) at any moment: a stop says nothing about the
// files, so no good photo is ever refused for it. A file given up on or cut
// short by the stop has no result and is marked given up; a broken file and
// a file whose check never ends are still refused when nobody stops.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

#include "common/core_fixture.h"
#include "core/mp_settings.h"
#include "model/image_loader.h"
#include "model/model_services.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace stopped_check_test {

namespace {

struct RecordingSink : kfmodel::IProgressSink {
    QStringList errors;
    void error(int, const QString& text) override { errors << text; }
};

class StoppedCheck : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        kfmodel::SetProgressSink(&sink);
        MP_UI_SetAbort(0);
    }
    void TearDown() override {
        MP_UI_SetAbort(0);
        kfmodel::SetProgressSink(nullptr);
        CImageLoader::SetTimeBounds(20000, 120000);
        CImageLoader::SetWorkerForTest(nullptr);
        CoreTest::TearDown();
    }

    // Checks the files with the abort flag raised `stopAfterMs` after the
    // loader began (-1: before it began); every result must be a pass or a
    // file given up, and nothing may be reported to the user.
    void checkStoppedAt(const QStringList& files, int stopAfterMs, bool decode = false) {
        SCOPED_TRACE(stopAfterMs);
        sink.errors.clear();
        CImageLoader loader;
        for (const QString& f : files) loader.AddFile(f, decode);
        if (stopAfterMs < 0) MP_UI_SetAbort(1);
        std::thread stopper([stopAfterMs] {
            if (stopAfterMs < 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(stopAfterMs));
            MP_UI_SetAbort(1);
        });
        loader.Load();
        stopper.join();
        MP_UI_SetAbort(0);
        EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < loader.Count(); ++i) {
            const CImageLoader::Result& r = loader.GetResult(i);
            EXPECT_TRUE(r.ok || r.abandoned) << files.at(i).toStdString();
        }
    }

    QTemporaryDir dir;
    RecordingSink sink;
};

// The file's work as a decoder in a process of its own does it: the stop ends
// it at once, and what it leaves behind reads as a file that is no picture.
void endedByTheStop(const QString&, bool, CImageLoader::Result* r) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60) {
        if (MP_UI_GetAbort() != 0) {
            r->state = kfload::EHeader::NotAnImage;
            r->ok = false;
            return;
        }
        QThread::msleep(1);
    }
    r->state = kfload::EHeader::Ok;
    r->ok = true;
}

// A decoder that takes no notice of the stop: the loader gives it up.
std::atomic<bool> g_release{false};
void deafToTheStop(const QString&, bool, CImageLoader::Result* r) {
    QElapsedTimer clock;
    clock.start();
    while (!g_release && clock.elapsed() < 60) QThread::msleep(1);
    r->state = kfload::EHeader::Ok;
    r->ok = true;
}

// A w x h picture in the format of the path's ending (one FreeImage writes).
bool writePicture(const QString& path, FREE_IMAGE_FORMAT fif, int w, int h) {
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    if (!b) return false;
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < w; ++x) {
            row[x * 3 + FI_RGBA_RED] = BYTE(x * 7 + y);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(y * 3);
            row[x * 3 + FI_RGBA_BLUE] = BYTE((x ^ y) & 0xff);
        }
    }
    const bool ok = FreeImage_Save(fif, b, QFile::encodeName(path).constData(), 0);
    FreeImage_Unload(b);
    return ok;
}

// Stop moments from before the start to well after the work's end.
constexpr int kStopMoments[] = {-1, 0, 1, 2, 3, 5, 8, 12, 20, 30, 45, 70, 120};

}  // namespace

// Stand-in decoders that end on the stop and that ignore it, the stop coming
// at many moments: never a refusal, in check and in decode mode.
TEST_F(StoppedCheck, AStopAtAnyMomentRefusesNoFile) {
    QStringList files;
    // More files than threads: some are running, some waiting, some done.
    for (int i = 0; i < 2 * QThread::idealThreadCount() + 3; ++i) files << dir.filePath(QStringLiteral("p%1.jpg").arg(i));
    const struct {
        const char* name;
        CImageLoader::Worker worker;
    } workers[] = {{"ended by the stop", &endedByTheStop}, {"deaf to the stop", &deafToTheStop}};
    for (const auto& w : workers) {
        SCOPED_TRACE(w.name);
        g_release = false;
        CImageLoader::SetWorkerForTest(w.worker);
        for (const bool decode : {false, true})
            for (const int ms : kStopMoments) checkStoppedAt(files, ms, decode);
    }
    g_release = true;
}

// The real checks of real files (the formats checked in a process of their
// own among them, whose check the stop ends with its process), stopped at
// many moments: no refusal. Unstopped, every file passes.
TEST_F(StoppedCheck, RealFilesStoppedAtAnyMomentAreNotRefused) {
    QStringList files;
    const struct {
        const char* name;
        FREE_IMAGE_FORMAT fif;
    } formats[] = {{"a.ppm", FIF_PPM}, {"b.bmp", FIF_BMP}, {"c.png", FIF_PNG}, {"d.tif", FIF_TIFF},
                   {"e.jpg", FIF_JPEG}, {"f.tga", FIF_TARGA}, {"g.pcx", FIF_PCX}};
    for (const auto& f : formats) {
        const QString path = dir.filePath(QString::fromLatin1(f.name));
        if (FreeImage_FIFSupportsWriting(f.fif) && writePicture(path, f.fif, 900, 700)) files << path;
    }
    ASSERT_GE(files.size(), 5);
    {
        CImageLoader loader;
        for (const QString& f : files) loader.AddFile(f, false);
        loader.Load();
        for (int i = 0; i < loader.Count(); ++i) EXPECT_TRUE(loader.GetResult(i).ok) << files.at(i).toStdString();
        ASSERT_TRUE(sink.errors.isEmpty()) << sink.errors.join(QLatin1Char('\n')).toStdString();
    }
    for (int round = 0; round < 2; ++round)
        for (const int ms : kStopMoments) checkStoppedAt(files, ms);
}

// Unstopped, a broken file and a check that never ends are still refused,
// while the good file beside them passes.
TEST_F(StoppedCheck, WithoutAStopBrokenAndHangingFilesAreStillRefused) {
    g_release = false;
    CImageLoader::SetWorkerForTest([](const QString& path, bool, CImageLoader::Result* r) {
        if (path.endsWith(QLatin1String("hang.jpg")))
            while (!g_release) QThread::msleep(2);
        r->ok = path.endsWith(QLatin1String("good.jpg"));
        r->state = r->ok ? kfload::EHeader::Ok : kfload::EHeader::NotAnImage;
    });
    CImageLoader::SetTimeBounds(300, 300);
    CImageLoader loader;
    for (const char* name : {"good.jpg", "broken.jpg", "hang.jpg"}) loader.AddFile(dir.filePath(QLatin1String(name)), false);
    loader.Load();
    g_release = true;
    EXPECT_TRUE(loader.GetResult(0).ok);
    EXPECT_FALSE(loader.GetResult(1).ok);
    EXPECT_FALSE(loader.GetResult(1).abandoned);
    EXPECT_TRUE(loader.GetResult(2).abandoned);
    EXPECT_EQ(sink.errors, (QStringList{QStringLiteral("broken.jpg: Datei ist kein Bild"),
                                        QStringLiteral("hang.jpg: Datei ist kein Bild")}));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

}  // namespace stopped_check_test
