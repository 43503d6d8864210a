// The program's side of a decoder session, against a stand-in decoder that
// crashes, hangs, eats memory, lies about the picture or leaves early: each
// is a refusal of the file as damaged, with a log line saying what happened,
// and the program goes on; nothing the stand-in sends is taken unchecked.
// A stop ends the decoder at once and refuses nothing; a hung decoder is
// ended at its time bound, a stalled one after the stall bound, a busy one
// at its processor-time bound; a decoder program that is missing or cannot
// start is told as such. And with the real decoder: one decoder process per
// load, and no temporary file on the way.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <array>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

#include "common/core_fixture.h"
#include "core/mp_settings.h"
#include "dng_fixtures.h"
#include "model/exposure_series.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "model/model_services.h"
#include "model/photo_reader.h"
#include "model_fixtures.h"

namespace decoder_process_test {

namespace {

struct RecordingSink : kfmodel::IProgressSink {
    QStringList errors;
    void error(int, const QString& text) override { errors << text; }
};

// The descriptors this process holds open.
int openDescriptors() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size()); }

// Whether the process has ended (gone, or a zombie not reaped yet).
bool processEnded(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z" || line.mid(close + 2, 1) == "X";
}

// Whether the process ends within a hang guard's time.
bool endsSoon(pid_t pid) {
    for (int i = 0; i < 1000 && !processEnded(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return processEnded(pid);
}

// Waits until the decoder kept waiting has been started again (the
// descriptors stop changing), a hang guard's time at most.
void settled() {
    int last = -1, same = 0;
    for (int i = 0; i < 400 && same < 10; ++i) {
        const int now = openDescriptors();
        same = now == last ? same + 1 : 0;
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class DecoderProcess : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        kfmodel::SetProgressSink(&sink);
        // The stand-in that eats memory stops at its bound: 384 MB and this.
        kfload::SetAvailableMemoryBytes(qint64(64) << 20);
        // One file for the whole program: a stand-in kept waiting was
        // started with the environment of its time.
        static QTemporaryDir pidsFolder;
        pids = pidsFolder.filePath(QStringLiteral("pids.txt"));
        qputenv("KF_STAND_IN_PIDS", QFile::encodeName(pids));
        pidsBefore = allStandIns().size();
        kfload::SetDecodeProgram(QStringLiteral(KF_STAND_IN_DECODER));
    }
    void TearDown() override {
        kfload::SetDecodeProgram(QStringLiteral(KF_DECODE_PROGRAM));
        kfload::SetAvailableMemoryBytes(-1);
        kfload::SetHeaderBoundMs(60000);
        CImageLoader::SetTimeBounds(120000, 600000);
        kfload::SetDecoderStallBoundMs(kfload::kDecoderStallBoundMs);
        kfload::SetDecoderProcessorSeconds(0);
        kfmodel::SetProgressSink(nullptr);
        MP_UI_SetAbort(0);
        CoreTest::TearDown();
    }
    // A real 64 x 48 PNG named for the stand-in's behaviour.
    QString photo(const char* mode) {
        const QString path = dir.filePath(QString::fromLatin1(mode) + QStringLiteral(".png"));
        FIBITMAP* b = FreeImage_Allocate(64, 48, 24);
        const bool ok = FreeImage_Save(FIF_PNG, b, QFile::encodeName(path).constData(), 0);
        FreeImage_Unload(b);
        EXPECT_TRUE(ok);
        return path;
    }
    // The process ids of the stand-ins that began a session in this test
    // (or since the last look, `since`).
    QList<pid_t> allStandIns() const {
        QFile f(pids);
        QList<pid_t> out;
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty()) out << pid_t(line.toInt());
        return out;
    }
    QList<pid_t> standIns() const { return allStandIns().mid(pidsBefore); }

    QTemporaryDir dir;
    RecordingSink sink;
    QString pids;
    qsizetype pidsBefore = 0;
};

}  // namespace

// Crashes, a memory overrun, lies about the picture, its block and the walk
// of the file, and a decoder that leaves: every one a refusal as damaged ("its picture cannot
// be read"), with a log line naming what happened; no descriptor of the
// sessions stays open. A decoder that behaves gives its picture, also when
// it sends more blocks than one (the others are closed).
TEST_F(DecoderProcess, CrashesLiesAndEarlyEndsAreRefusalsAndTheProgramGoesOn) {
    const struct {
        const char* mode;
        const char* log;  // in the log line "Decoder: <mode>.png: ..."
    } cases[] = {
        {"abort", "the decoder was ended by signal 6"},
        {"segfault", "the decoder was ended by signal 11"},
        {"header-abort", "the decoder was ended by signal 6"},
        {"allocate", "the decoder reached its memory bound"},
        {"close-early", "the decoder ended with exit code 3"},
        {"leave", "ended the session without an answer"},
        {"huge-width", "the picture refused: a picture of 1048576 x 48 pixels"},
        {"small-pitch", "the picture refused: rows 188 bytes apart"},
        {"small-block", "the picture refused: a memory block of 9215 bytes for 9216"},
        {"far-offset", "the picture refused: a memory block of 9216 bytes for 18432"},
        {"no-seals", "the picture refused: a memory block that is not sealed against shrinking"},
        {"palette", "the picture refused: a palette of 16 colours"},
        {"no-block", "a picture without its pixels refused"},
        {"wrong-type", "a type not known refused (999)"},
        {"lying-walk", "an inspection refused (verdict 17, size 1: 64 x 48)"},
        {"sizeless-walk", "an inspection refused (verdict 0, size 0: 64 x 48)"},
        {"giant-walk", "an inspection refused (verdict 0, size 1: 1099511627776 x 48)"},
    };
    // One load first: from then on a decoder is kept waiting (its socket one
    // of the descriptors).
    FIBITMAP* warm = kfload::LoadImageToFiBitmap(photo("good"));
    ASSERT_NE(warm, nullptr);
    FreeImage_Unload(warm);
    settled();
    const int descriptors = openDescriptors();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString file = photo(c.mode);
        testing::internal::CaptureStdout();
        kfload::EHeader state = kfload::EHeader::Ok;
        kfload::SHeaderInfo info;
        FIBITMAP* bmp = kfload::LoadImageToFiBitmap(file, nullptr, &state, &info);
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(bmp, nullptr);
        if (bmp) FreeImage_Unload(bmp);
        EXPECT_EQ(state, kfload::EHeader::Damaged);
        EXPECT_EQ(info.damage, kfload::EDamage::Undecodable);
        EXPECT_EQ(kfload::RefusalMessage(file, state, info),
                  QString::fromUtf8("%1.png: Datei ist beschädigt oder abgeschnitten: ihr Bild lässt sich nicht lesen.")
                      .arg(QLatin1String(c.mode)));
        EXPECT_TRUE(out.contains(QStringLiteral("Decoder: %1.png: %2").arg(QLatin1String(c.mode), QLatin1String(c.log))))
            << out.toStdString();
    }
    for (const char* mode : {"good", "many-blocks"}) {
        SCOPED_TRACE(mode);
        FIBITMAP* bmp = kfload::LoadImageToFiBitmap(photo(mode));
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(bmp), 64u);
        EXPECT_EQ(FreeImage_GetHeight(bmp), 48u);
        EXPECT_EQ(FreeImage_GetScanLine(bmp, 47)[63 * 3 + 2], 0x80);
        FreeImage_Unload(bmp);
    }
    settled();
    EXPECT_EQ(openDescriptors(), descriptors);
    // Every stand-in that had a session has ended.
    for (const pid_t pid : standIns()) EXPECT_TRUE(endsSoon(pid)) << pid;
}

// What a decoder answers about the metadata is outside input like its
// picture: a block larger than allowed, one in memory not sealed against
// change or smaller than told, one that is no metadata block, and a decoder
// that crashes over them. Each time the photo loads without metadata, with
// a log line; only the decoder that died is followed by a second one, for
// the pixels of the same open file.
TEST_F(DecoderProcess, MetadataNotAsToldAreLeftOutAndThePhotoStillLoads) {
    const struct {
        const char* mode;
        const char* log;
        int decoders;
    } cases[] = {
        {"metadata-abort", "Decoder: metadata-abort.png: the decoder was ended by signal 6", 2},
        {"metadata-huge", "Decoder: metadata-huge.png: the metadata refused: a block of 25165825 and", 1},
        {"metadata-unsealed", "Decoder: metadata-unsealed.png: the metadata refused: a memory block that is not sealed", 1},
        {"metadata-short",
         "Decoder: metadata-short.png: the metadata refused: a memory block of another size than told", 1},
        {"metadata-junk", "Metadata of metadata-junk.png: the decoder's block refused", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        pidsBefore = allStandIns().size();
        testing::internal::CaptureStdout();
        CImageLoader loader;
        loader.AddFile(photo(c.mode), true);
        loader.Load();
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        const CImageLoader::Result& r = loader.GetResult(0);
        ASSERT_TRUE(r.ok) << out.toStdString();
        EXPECT_EQ(FreeImage_GetWidth(r.bitmap), 64u);
        ASSERT_NE(r.metadata, nullptr);
        EXPECT_TRUE(r.metadata->exv.isEmpty());
        EXPECT_TRUE(r.metadata->icc.isEmpty());
        EXPECT_TRUE(out.contains(QLatin1String(c.log))) << out.toStdString();
        EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(standIns().size(), c.decoders);
        for (const pid_t pid : standIns()) EXPECT_TRUE(endsSoon(pid)) << pid;
    }
}

// A decoder that never answers is ended at its time bound, header or
// pixels, and the file refused as damaged; the loader's own give-up (a
// second later) is not needed.
TEST_F(DecoderProcess, AHungDecoderIsEndedAtItsBound) {
    kfload::SetHeaderBoundMs(700);
    CImageLoader::SetTimeBounds(700, 700);
    for (const char* mode : {"header-hang", "loop"}) {
        SCOPED_TRACE(mode);
        sink.errors.clear();
        testing::internal::CaptureStdout();
        CImageLoader loader;
        loader.AddFile(photo(mode), true);
        loader.Load();
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_FALSE(loader.GetResult(0).ok);
        EXPECT_FALSE(loader.GetResult(0).abandoned);
        EXPECT_EQ(loader.GetResult(0).state, kfload::EHeader::Damaged);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Decoder: %1\\.png: no answer within \\d+ ms, ended").arg(QLatin1String(mode)))
                        .match(out)
                        .hasMatch())
            << out.toStdString();
        EXPECT_FALSE(out.contains(QLatin1String("given up"))) << out.toStdString();
    }
    ASSERT_EQ(standIns().size(), 2);
    for (const pid_t pid : standIns()) EXPECT_TRUE(endsSoon(pid)) << pid;
}

// A decoder that is stopped (SIGSTOP) while it works is ended once it has
// done nothing for the stall bound; one that works on without end only at
// its processor-time bound. Each is a refusal with its log line, long
// before the outer time bound, and the process is gone.
TEST_F(DecoderProcess, AStalledDecoderIsEndedSoonAndABusyOneAtItsProcessorBound) {
    kfload::SetDecoderStallBoundMs(1000);
    kfload::SetDecoderProcessorSeconds(2);
    kfload::SetHeaderBoundMs(120000);
    CImageLoader::SetTimeBounds(120000, 120000);
    const struct {
        bool stop;
        const char* log;
    } cases[] = {
        {true, "the decoder stopped answering"},
        {false, "the decoder used up its processor time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        pidsBefore = allStandIns().size();
        std::thread stopper([&] {
            if (!c.stop) return;
            // Stopped once it works on the pixels (its session began).
            for (int i = 0; i < 2000 && standIns().isEmpty(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (!standIns().isEmpty()) ::kill(standIns().first(), SIGSTOP);
        });
        testing::internal::CaptureStdout();
        CImageLoader loader;
        loader.AddFile(photo("work"), true);
        loader.Load();
        stopper.join();
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_FALSE(loader.GetResult(0).ok);
        EXPECT_FALSE(loader.GetResult(0).abandoned);
        EXPECT_EQ(loader.GetResult(0).state, kfload::EHeader::Damaged);
        EXPECT_TRUE(out.contains(QStringLiteral("Decoder: work.png: ") + QLatin1String(c.log))) << out.toStdString();
        EXPECT_FALSE(out.contains(QLatin1String("no answer within"))) << out.toStdString();
        ASSERT_EQ(standIns().size(), 1);
        EXPECT_TRUE(endsSoon(standIns().first()));
    }
}

// Without a decoder program that starts (none there, one that may not be
// run, one that ends before it answers) a photo is refused for that
// reason, not as damaged: the first refusal says in full what to do, later
// ones name the reason briefly, until a decoder answers again.
TEST_F(DecoderProcess, AMissingDecoderIsToldOnceAndNotTakenForDamage) {
    const QString missing = dir.filePath(QStringLiteral("no-decoder"));
    const QString notExecutable = dir.filePath(QStringLiteral("not-executable"));
    const QString endsAtOnce = dir.filePath(QStringLiteral("ends-at-once"));
    for (const QString& script : {notExecutable, endsAtOnce}) {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 127\n");
        f.close();
        f.setPermissions(script == endsAtOnce ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                              : QFile::ReadOwner | QFile::WriteOwner);
    }
    const struct {
        QString program;
        const char* log;
    } cases[] = {
        {missing, "no decoder process"},
        {notExecutable, "no decoder process"},
        {endsAtOnce, "the decoder program could not begin (exit code 127)"},
    };
    const QString brief = QStringLiteral(": Der Decoder des Programms (kf_decode) fehlt oder startet nicht");
    const QString full = brief + QStringLiteral("; bitte installieren Sie Keenframe neu.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        // A decoder that answers first: what follows is the first refusal.
        kfload::SetDecodeProgram(QStringLiteral(KF_STAND_IN_DECODER));
        FIBITMAP* bmp = kfload::LoadImageToFiBitmap(photo("good"));
        ASSERT_NE(bmp, nullptr);
        FreeImage_Unload(bmp);
        kfload::SetDecodeProgram(c.program);
        sink.errors.clear();
        testing::internal::CaptureStdout();
        CImageLoader checker;
        for (const char* name : {"one", "two", "three"}) checker.AddFile(photo(name), false);
        checker.Load();
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        for (int i = 0; i < checker.Count(); ++i) {
            EXPECT_FALSE(checker.GetResult(i).ok);
            EXPECT_EQ(checker.GetResult(i).state, kfload::EHeader::NoDecoder);
        }
        ASSERT_EQ(sink.errors.size(), 3) << sink.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sink.errors.filter(full).size(), 1) << sink.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sink.errors.filter(brief + QLatin1Char('.')).size(), 2) << sink.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(sink.errors.filter(QStringLiteral("beschädigt")).isEmpty());
        EXPECT_TRUE(out.contains(QLatin1String(c.log))) << out.toStdString();
    }
}

// The user's stop ends a decoder that works on at once, check or decode: no
// refusal, the file given up, and the decoder process gone by the time the
// load returns.
TEST_F(DecoderProcess, AStopEndsTheDecoderAtOnceAndRefusesNothing) {
    for (const bool decode : {false, true}) {
        SCOPED_TRACE(decode);
        sink.errors.clear();
        pidsBefore = allStandIns().size();
        CImageLoader loader;
        loader.AddFile(photo(decode ? "loop" : "header-hang"), decode);
        std::thread stopper([this] {
            // The decoder has its session when it wrote its process id.
            for (int i = 0; i < 2000 && standIns().isEmpty(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            MP_UI_SetAbort(1);
        });
        loader.Load();
        stopper.join();
        MP_UI_SetAbort(0);
        EXPECT_TRUE(loader.GetResult(0).abandoned);
        EXPECT_TRUE(sink.errors.isEmpty()) << sink.errors.join(QLatin1Char('\n')).toStdString();
        // The stand-in never ends on its own: only the stop ends it.
        ASSERT_EQ(standIns().size(), 1);
        EXPECT_TRUE(endsSoon(standIns().first()));
    }
}

// One decoder process per file from the check to the picture: the check's
// reader goes on to the pixels, and a load opens the file once.
TEST_F(DecoderProcess, OneDecoderProcessPerLoad) {
    kfload::SetDecodeProgram(QStringLiteral(KF_DECODE_PROGRAM));
    kfload::SetAvailableMemoryBytes(-1);
    // Large enough for a series.
    const int w = 600, h = 500;
    const QString jpeg = kfmodeltest::SaveAndUnload(FreeImage_Allocate(w, h, 24), FIF_JPEG, dir.filePath("a.jpg"));
    // SGI has no header reader: the check decodes. FreeImage writes none: a
    // plain uncompressed one by hand.
    const QString sgi = dir.filePath(QStringLiteral("b.sgi"));
    {
        QByteArray bytes(512, '\0');
        bytes[0] = char(0x01), bytes[1] = char(0xDA);  // magic
        bytes[3] = 1;                                  // a byte a sample
        bytes[5] = 3;                                  // three dimensions
        bytes[6] = char(w >> 8), bytes[7] = char(w & 0xFF);
        bytes[8] = char(h >> 8), bytes[9] = char(h & 0xFF);
        bytes[11] = 3;                                 // channels
        bytes[19] = char(0xFF);                        // largest value
        bytes.append(QByteArray(w * h * 3, '\x40'));
        QFile f(sgi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    for (const QString& file : {jpeg, sgi}) {
        SCOPED_TRACE(file.toStdString());
        quint64 before = kfload::DecoderSessionsBegun();
        FIBITMAP* bmp = kfload::LoadImageToFiBitmap(file);
        ASSERT_NE(bmp, nullptr);
        FreeImage_Unload(bmp);
        EXPECT_EQ(kfload::DecoderSessionsBegun() - before, 1u);
        // The check, then the decode with the check's reader.
        before = kfload::DecoderSessionsBegun();
        CImageLoader checker;
        checker.AddFile(file, false);
        checker.Load();
        ASSERT_TRUE(checker.GetResult(0).ok);
        CImageLoader decoder;
        decoder.AddFile(file, true, checker.TakeReader(0));
        decoder.Load();
        ASSERT_TRUE(decoder.GetResult(0).ok);
        EXPECT_EQ(FreeImage_GetWidth(decoder.GetResult(0).bitmap), unsigned(w));
        EXPECT_EQ(kfload::DecoderSessionsBegun() - before, 1u);
        // And a series: the file's type is not asked for again.
        before = kfload::DecoderSessionsBegun();
        CExposureSeries series;
        VecSExp one(1);
        one[0].path = file;
        EXPECT_EQ(series.LoadImages(one), 1);
        EXPECT_EQ(kfload::DecoderSessionsBegun() - before, 1u);
    }
}

// No file in the temporary folder on the way: the pixels come back in
// shared memory. Every format family the decoder reads, watched while it
// reads them.
TEST_F(DecoderProcess, NoTemporaryFileOnTheWay) {
    kfload::SetDecodeProgram(QStringLiteral(KF_DECODE_PROGRAM));
    kfload::SetAvailableMemoryBytes(-1);
    const uint16_t first[3] = {1000, 20000, 40000};
    QStringList files = {
        kfmodeltest::SaveAndUnload(kfmodeltest::MakePattern(FIT_BITMAP, 200, 150, first), FIF_JPEG, dir.filePath("a.jpg")),
        kfmodeltest::SaveAndUnload(kfmodeltest::MakePattern(FIT_BITMAP, 200, 150, first), FIF_PPMRAW, dir.filePath("a.ppm")),
        kfmodeltest::SaveAndUnload(kfmodeltest::MakePattern(FIT_RGB16, 200, 150, first), FIF_TIFF, dir.filePath("a.tif")),
        kfmodeltest::SaveAndUnload(kfmodeltest::MakePattern(FIT_RGBF, 200, 150, first), FIF_EXR, dir.filePath("a.exr")),
    };
    kfdngtest::SDngSpec dng;
    dng.scene = [](int, int) { return std::array<double, 3>{0.3, 0.4, 0.5}; };
    ASSERT_TRUE(kfdngtest::WriteDng(dir.filePath("a.dng"), dng));
    files << dir.filePath("a.dng");
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Opening the folder itself counts too: an unnamed temporary file
    // (O_TMPFILE) is made by opening its folder.
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(temporary.path()).constData(), IN_CREATE | IN_MOVED_TO | IN_OPEN),
              0);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        FIBITMAP* bmp = kfload::LoadImageToFiBitmap(file);
        EXPECT_NE(bmp, nullptr);
        if (bmp) FreeImage_Unload(bmp);
        kfload::SHeaderInfo info;
        EXPECT_EQ(kfload::InspectImageFile(file, &info), kfload::EHeader::Ok);
    }
    char events[4096];
    const ssize_t created = ::read(watch, events, sizeof events);
    ::close(watch);
    if (previous.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", previous);
    EXPECT_TRUE(created < 0 && errno == EAGAIN) << "a file was made in the temporary folder";
    EXPECT_TRUE(QDir(temporary.path()).isEmpty());
}

namespace {

// Mappings of this process whose name contains `name` (a memfd's name
// shows as "/memfd:<name> (deleted)").
int mappingsOf(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    int count = 0;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains(name)) ++count;
    return count;
}

}  // namespace

// A picture is handed over as the very pages the decoder wrote (mapped
// here, sealed against writing): it reads as the file's picture, the
// program may write to it without changing the next load of the file, and
// its pages go back with the bitmap wherever it is released, a clone and
// its original alike.
TEST_F(DecoderProcess, APictureOnTheDecodersPagesIsTheProgramsAndGoesWithItsBitmap) {
    kfload::SetDecodeProgram(QStringLiteral(KF_DECODE_PROGRAM));
    kfload::SetAvailableMemoryBytes(-1);
    const uint16_t first[3] = {1000, 20000, 40000};
    FIBITMAP* pattern = kfmodeltest::MakePattern(FIT_BITMAP, 1200, 900, first);
    FIBITMAP* expected = FreeImage_Clone(pattern);
    const QString png = kfmodeltest::SaveAndUnload(pattern, FIF_PNG, dir.filePath("a.png"));
    const int before = mappingsOf("kf block");
    ASSERT_EQ(before, 0);
    FIBITMAP* one = kfload::LoadImageToFiBitmap(png);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(mappingsOf("kf block"), 1);
    const unsigned pitch = FreeImage_GetPitch(one), line = FreeImage_GetLine(one);
    ASSERT_EQ(pitch, FreeImage_GetPitch(expected));
    for (unsigned y = 0; y < 900; ++y)
        ASSERT_EQ(std::memcmp(FreeImage_GetScanLine(one, int(y)), FreeImage_GetScanLine(expected, int(y)), line), 0) << y;
    // Written to: its own pages then; the file's next picture is as before.
    for (unsigned y = 0; y < 900; ++y) std::memset(FreeImage_GetScanLine(one, int(y)), 0x33, line);
    FIBITMAP* two = kfload::LoadImageToFiBitmap(png);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(two, 450), FreeImage_GetScanLine(expected, 450), line), 0);
    EXPECT_EQ(FreeImage_GetScanLine(one, 450)[7], 0x33);
    FIBITMAP* clone = FreeImage_Clone(two);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(mappingsOf("kf block"), 2);
    FreeImage_Unload(one);
    FreeImage_Unload(two);
    EXPECT_EQ(mappingsOf("kf block"), 0);
    EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(clone, 450), FreeImage_GetScanLine(expected, 450), line), 0);
    FreeImage_Unload(clone);
    // Many loads, released by the series and by FreeImage's own functions:
    // nothing stays mapped.
    for (int i = 0; i < 8; ++i) {
        FIBITMAP* b = kfload::LoadImageToFiBitmap(png);
        ASSERT_NE(b, nullptr);
        FIBITMAP* wide = FreeImage_ConvertToRGB16(b);
        FreeImage_Unload(b);
        FreeImage_Unload(wide);
    }
    CExposureSeries series;
    VecSExp list(1);
    list[0].path = png;
    EXPECT_EQ(series.LoadImages(list), 1);
    EXPECT_EQ(mappingsOf("kf block"), 0);
    FreeImage_Unload(expected);
}

// Every kind of picture comes on the decoder's pages, stored bottom row
// first at FreeImage's pitch as the program's bitmaps are: 8-bit, 16-bit
// and floating-point samples, and a developed camera RAW file, whose
// development LibRaw gives top row first. None is copied into memory of
// the program's own; its pages go with its bitmap.
TEST_F(DecoderProcess, EveryKindOfPictureComesOnTheDecodersPages) {
    kfload::SetDecodeProgram(QStringLiteral(KF_DECODE_PROGRAM));
    kfload::SetAvailableMemoryBytes(-1);
    const uint16_t first[3] = {1000, 20000, 40000};
    QStringList files = {
        kfmodeltest::SaveAndUnload(kfmodeltest::MakePattern(FIT_BITMAP, 300, 200, first), FIF_JPEG, dir.filePath("a.jpg")),
        kfmodeltest::SaveAndUnload(kfmodeltest::MakePattern(FIT_RGB16, 300, 200, first), FIF_TIFF, dir.filePath("a.tif")),
        kfmodeltest::SaveAndUnload(kfmodeltest::MakePattern(FIT_RGBF, 300, 200, first), FIF_EXR, dir.filePath("a.exr")),
    };
    kfdngtest::SDngSpec dng;
    dng.scene = [](int x, int) { return std::array<double, 3>{0.3, 0.4, x < 320 ? 0.2 : 0.8}; };
    ASSERT_TRUE(kfdngtest::WriteDng(dir.filePath("a.dng"), dng));
    files << dir.filePath("a.dng");
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        FIBITMAP* bmp = kfload::LoadImageToFiBitmap(file);
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(mappingsOf("/memfd:kf "), 1);
        FreeImage_Unload(bmp);
        EXPECT_EQ(mappingsOf("/memfd:kf "), 0);
    }
}

// A block the decoder did not seal against writing may be changed by a
// process that keeps it after the delivery: the program copies such a
// picture as soon as the session is over, so that its picture stays what
// was delivered.
TEST_F(DecoderProcess, AnUnsealedBlockIsCopiedBeforeAnyoneCanChangeIt) {
    FIBITMAP* bmp = kfload::LoadImageToFiBitmap(photo("write-later"));
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(mappingsOf("stand-in picture"), 0);
    // The stand-in's leftover process writes after 300 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    for (unsigned y = 0; y < 48; ++y)
        for (unsigned x = 0; x < 64 * 3; ++x) ASSERT_EQ(FreeImage_GetScanLine(bmp, int(y))[x], 0x80) << x << " " << y;
    FreeImage_Unload(bmp);
}

}  // namespace decoder_process_test
