// Malformed image files through the loader: a clear refusal for every file
// no decoder can make a picture of, no case that hangs (each is bounded by
// the loader's time bound), no picture beyond the size limit, and a series
// that a refusal leaves as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <sys/resource.h>
#include <unistd.h>

#include "bad_image_files.h"
#include "common/child_run.h"
#include "common/core_fixture.h"
#include "model/exposure_series.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "model/photo_reader.h"
#include "model/model_services.h"
#include "platform/file_names.h"
#include "model_fixtures.h"

using namespace kfmodeltest;
using namespace kftest;

namespace {

struct RecordingSink : kfmodel::IProgressSink {
    QStringList errors;
    void error(int, const QString& text) override { errors << text; }
};

class BadImageTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        kfmodel::SetProgressSink(&sink);
        // The program's CPU limit: 1 GiB, 89 megapixels.
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
        // A hanging decoder counts as a failure long before ctest's bound.
        CImageLoader::SetTimeBounds(30000, 30000);
    }
    void TearDown() override {
        kfmodel::SetProgressSink(nullptr);
        CImageLoader::SetTimeBounds(20000, 120000);
        CImageLoader::SetWorkerForTest(nullptr);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 0.0);
        CoreTest::TearDown();
    }
    QTemporaryDir dir;
    RecordingSink sink;
};

}  // namespace

TEST_F(BadImageTest, MalformedFilesAreRefusedWithoutHangingOrExhaustingMemory) {
    const std::vector<SBadFile> files = MakeBadImageFiles(dir.path());
    ASSERT_GT(files.size(), 100u);
    const qint64 limit = kfload::MaxPicturePixels();
    EXPECT_EQ(limit, 89478485);

    // Decode and check mode, every file at once as the program loads them.
    for (bool decode : {true, false}) {
        SCOPED_TRACE(decode ? "decode" : "check");
        sink.errors.clear();
        CImageLoader loader;
        for (const SBadFile& f : files) loader.AddFile(f.path, decode);
        QElapsedTimer clock;
        clock.start();
        loader.Load();
        int refused = 0;
        for (int i = 0; i < loader.Count(); ++i) {
            const SBadFile& f = files[(size_t)i];
            SCOPED_TRACE(f.name.toStdString());
            const CImageLoader::Result& r = loader.GetResult(i);
            EXPECT_FALSE(r.abandoned) << "no result within the bound";
            if (f.mustRefuse) {
                EXPECT_FALSE(r.ok);
                EXPECT_EQ(r.bitmap, nullptr);
                EXPECT_NE(r.state, kfload::EHeader::Ok);
            }
            if (r.bitmap) {
                const qint64 w = FreeImage_GetWidth(r.bitmap), h = FreeImage_GetHeight(r.bitmap);
                EXPECT_LE(w * h, limit);
            }
            refused += !r.ok;
        }
        // Check mode names every refused file once.
        if (!decode) {
            EXPECT_EQ(int(sink.errors.size()), refused);
        }
    }

    // Through the series: a refusal names the file and changes nothing.
    const uint16_t first[3] = {0, 0, 0};
    const QString good = SaveAndUnload(MakePattern(FIT_RGB16, 600, 600, first), FIF_TIFF, dir.path() + "/good.tif");
    for (const SBadFile& f : files) {
        if (!f.mustRefuse) continue;
        SCOPED_TRACE(f.name.toStdString());
        sink.errors.clear();
        CExposureSeries s;
        VecSExp one(1);
        one[0].path = f.path;
        EXPECT_EQ(s.LoadImages(one), 0);
        EXPECT_EQ(s.GetExposureCount(), 0);
        EXPECT_EQ(s.m_iWidth, 0);
        ASSERT_EQ(sink.errors.size(), 1);
        const QString& message = sink.errors[0];
        if (f.path.isEmpty()) {
            EXPECT_EQ(message, QString::fromUtf8("Kein Dateiname angegeben"));
        } else {
            EXPECT_TRUE(message.startsWith(kfload::DisplayName(f.path) + ": ")) << message.toStdString();
            EXPECT_FALSE(message.startsWith(": "));
        }
    }
}

// Files that could hold a picture beyond the limit are refused with its
// size; a tiny file claiming one is damaged, not too large.
TEST_F(BadImageTest, OversizedPicturesNameTheirSize) {
    // A blank one-bit picture of 90 megapixels in LZW: a few kilobytes.
    const QString huge = dir.path() + "/huge.tif";
    ASSERT_EQ(SaveAndUnload(FreeImage_Allocate(10000, 9000, 1), FIF_TIFF, huge, TIFF_LZW), huge);
    QFile f(dir.path() + "/tiny.tif");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TiffClaiming(65535, 65535));
    f.close();
    CExposureSeries s;
    VecSExp files(2);
    files[0].path = huge;
    files[1].path = f.fileName();
    EXPECT_EQ(s.LoadImages(files), 0);
    ASSERT_EQ(sink.errors.size(), 2);
    EXPECT_EQ(sink.errors[0],
              QString::fromUtf8("huge.tif: Bild ist zu groß (10000 × 9000 Pixel, höchstens 89 Megapixel)."));
    EXPECT_TRUE(sink.errors[1].startsWith(QString::fromUtf8("tiny.tif: Datei ist beschädigt oder abgeschnitten:")))
        << sink.errors[1].toStdString();

    // The limit follows the calculation mode's memory.
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 600.0 * 600.0 * 12.0 - 1.0);
    const uint16_t first[3] = {0, 0, 0};
    const QString exact = SaveAndUnload(MakePattern(FIT_RGB16, 600, 600, first), FIF_TIFF, dir.path() + "/600.tif");
    kfload::SHeaderInfo info;
    EXPECT_EQ(kfload::InspectImageFile(exact, &info), kfload::EHeader::TooLarge);
    EXPECT_EQ(info.width, 600);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 600.0 * 600.0 * 12.0);
    EXPECT_EQ(kfload::InspectImageFile(exact, &info), kfload::EHeader::Ok);
}

// A small file declaring a picture whose working buffers exceed the memory
// the machine can give is refused before anything is allocated, naming the
// size and the memory it needs.
TEST_F(BadImageTest, PicturesBeyondTheMachinesMemoryAreRefusedBeforeDecoding) {
    // A blank picture in LZW: 320 KB for 3000 x 2000 pixels, within the size
    // limit, 72 MB of working buffers.
    QFile f(dir.path() + "/claim.tif");
    ASSERT_EQ(SaveAndUnload(FreeImage_Allocate(3000, 2000, 24), FIF_TIFF, f.fileName(), TIFF_LZW), f.fileName());
    struct Restore {
        ~Restore() { kfload::SetAvailableMemoryBytes(-1); }
    } restore;
    kfload::SHeaderInfo info;
    for (const qint64 memory : {qint64(0), qint64(3000) * 2000 * 12 - 1}) {
        kfload::SetAvailableMemoryBytes(memory);
        EXPECT_EQ(kfload::InspectImageFile(f.fileName(), &info), kfload::EHeader::NotEnoughMemory) << memory;
    }
    kfload::SetAvailableMemoryBytes(qint64(1) << 30);  // 1 GiB
    EXPECT_EQ(kfload::WorkingBytes(3000, 2000), qint64(3000) * 2000 * 12);
    kfload::SetAvailableMemoryBytes(qint64(3000) * 2000 * 12 - 1);
    CExposureSeries s;
    VecSExp one(1);
    one[0].path = f.fileName();
    EXPECT_EQ(s.LoadImages(one), 0);
    ASSERT_EQ(sink.errors.size(), 1);
    EXPECT_EQ(sink.errors[0],
              QString::fromUtf8("claim.tif: Nicht genug Arbeitsspeicher für 3000 × 2000 Pixel (0.1 GB nötig, 0.1 GB "
                                "verfügbar)."));
}

// The loader gives up on a decoder that does not come back, and the user can
// stop it sooner; the loader's caller goes on.
TEST_F(BadImageTest, AHangingDecoderIsGivenUpOn) {
    static std::atomic<bool> release{false};
    release = false;
    CImageLoader::SetWorkerForTest([](const QString& path, bool, CImageLoader::Result* r) {
        if (path.endsWith("hang.tif"))
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        r->ok = true;
    });
    CImageLoader::SetTimeBounds(300, 300);
    {
        CImageLoader loader;
        loader.AddFile(dir.path() + "/hang.tif", false);
        loader.AddFile(dir.path() + "/fine.tif", false);
        loader.Load();
        EXPECT_TRUE(loader.GetResult(0).abandoned);
        EXPECT_FALSE(loader.GetResult(0).ok);
        EXPECT_TRUE(loader.GetResult(1).ok);
        EXPECT_EQ(sink.errors, QStringList{"hang.tif: Datei ist kein Bild"});
    }
    // Stopping: the abort flag ends the wait at once, whatever the bound.
    CImageLoader::SetTimeBounds(600000, 600000);
    {
        CImageLoader loader;
        loader.AddFile(dir.path() + "/hang.tif", true);
        std::thread stopper([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            MP_UI_SetAbort(1);
        });
        loader.Load();
        stopper.join();
        MP_UI_SetAbort(0);
        EXPECT_TRUE(loader.GetResult(0).abandoned);
    }
    release = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// Ten thousand names at once (a message naming that many files): each is
// looked at once, on a few threads that take one file after the other, and
// the whole takes time in proportion to the number of files.
TEST_F(BadImageTest, TenThousandFilesTakeFewThreadsAndLinearTime) {
    static std::atomic<int> threads{0}, calls{0};
    threads = 0;
    calls = 0;
    CImageLoader::SetWorkerForTest([](const QString& path, bool, CImageLoader::Result* r) {
        thread_local bool counted = false;
        if (!counted) {
            counted = true;
            ++threads;
        }
        ++calls;
        r->ok = path.endsWith(QLatin1String("7.jpg"));
    });
    auto run = [&](int files) {
        sink.errors.clear();
        CImageLoader loader;
        for (int i = 0; i < files; ++i) loader.AddFile(dir.path() + QStringLiteral("/f%1.jpg").arg(i), false);
        QElapsedTimer clock;
        clock.start();
        loader.Load();
        const qint64 ms = clock.elapsed();
        int ok = 0;
        for (int i = 0; i < loader.Count(); ++i) ok += loader.GetResult(i).ok ? 1 : 0;
        EXPECT_EQ(ok, files / 10);
        EXPECT_EQ(int(sink.errors.size()), files - files / 10);
        return ms;
    };
    const qint64 ms = run(10000);
    EXPECT_EQ(calls.load(), 10000);
    EXPECT_LE(threads.load(), std::max(1, QThread::idealThreadCount()));
    // Far above the few hundred milliseconds it takes; the former rescans of
    // every started file made it grow with the square of the count.
    EXPECT_LT(ms, 20000);
    // And a stop leaves the files not taken yet unstarted.
    calls = 0;
    CImageLoader loader;
    for (int i = 0; i < 10000; ++i) loader.AddFile(dir.path() + QStringLiteral("/g%1.jpg").arg(i), false);
    MP_UI_SetAbort(1);
    loader.Load();
    MP_UI_SetAbort(0);
    EXPECT_LE(calls.load(), std::max(1, QThread::idealThreadCount()));
    EXPECT_TRUE(loader.GetResult(9999).abandoned);
}

// Every format is decoded in the decoder process; the picture that comes
// back is the one FreeImage gives (PFM's turned right side up).
TEST_F(BadImageTest, PicturesComeBackFromTheDecoderProcessUnchanged) {
    const uint16_t first[3] = {0x1234, 0x5678, 0x9ABC};
    struct Case {
        const char* name;
        FREE_IMAGE_FORMAT fif;
        FREE_IMAGE_TYPE type;
    } cases[] = {{"a.bmp", FIF_BMP, FIT_BITMAP}, {"a.tga", FIF_TARGA, FIT_BITMAP}, {"a.psd", FIF_PSD, FIT_BITMAP},
                 {"a.ppm", FIF_PPM, FIT_BITMAP}, {"a.pfm", FIF_PFM, FIT_RGBF},     {"a16.psd", FIF_PSD, FIT_RGB16},
                 {"a.png", FIF_PNG, FIT_BITMAP}, {"a16.png", FIF_PNG, FIT_RGB16},  {"a.tif", FIF_TIFF, FIT_RGB16},
                 {"a.exr", FIF_EXR, FIT_RGBF},   {"a.webp", FIF_WEBP, FIT_BITMAP}, {"a.j2k", FIF_J2K, FIT_BITMAP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = SaveAndUnload(MakePattern(c.type, 61, 37, first), c.fif, dir.path() + "/" + c.name,
                                           c.fif == FIF_WEBP ? WEBP_LOSSLESS : 0);
        if (file.isEmpty()) continue;  // no writer for this type
        FIBITMAP* direct = FreeImage_Load(c.fif, QFile::encodeName(file).constData(), 0);
        ASSERT_NE(direct, nullptr);
        if (c.fif == FIF_PFM) FreeImage_FlipVertical(direct);
        FIBITMAP* decoded = kfload::LoadImageToFiBitmap(file);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(FreeImage_GetImageType(decoded), FreeImage_GetImageType(direct));
        EXPECT_EQ(FreeImage_GetBPP(decoded), FreeImage_GetBPP(direct));
        ASSERT_EQ(FreeImage_GetWidth(decoded), 61u);
        ASSERT_EQ(FreeImage_GetHeight(decoded), 37u);
        for (int y = 0; y < 37; ++y)
            ASSERT_EQ(std::memcmp(FreeImage_GetScanLine(decoded, y), FreeImage_GetScanLine(direct, y),
                                  FreeImage_GetLine(direct)),
                      0)
                << "row " << y;
        FreeImage_Unload(direct);
        FreeImage_Unload(decoded);
        // More pixels than allowed: no picture.
        kfload::CPhotoReader reader(file);
        kfload::SHeaderInfo info;
        ASSERT_EQ(kfload::InspectPhoto(reader, &info, 30000), kfload::EHeader::Ok);
        kfload::EDecoderAnswer answer = kfload::EDecoderAnswer::Ok;
        EXPECT_EQ(reader.pixels(kfdec::EPurpose::Photo, 30000, 61 * 37 - 1, &answer, nullptr), nullptr);
        EXPECT_EQ(answer, kfload::EDecoderAnswer::TooLarge);
    }
    // A name that is no UTF-8 (an old Latin-1 name) is opened by its bytes,
    // for the pixels and for the header alike.
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xe9.bmp";
    ASSERT_EQ(::link(QFile::encodeName(dir.path() + "/a.bmp").constData(), latin1.constData()), 0);
    const QString name = kf::platform::decodeFileName(latin1);
    FIBITMAP* decoded = kfload::LoadImageToFiBitmap(name);
    EXPECT_NE(decoded, nullptr);
    if (decoded) {
        EXPECT_EQ(FreeImage_GetWidth(decoded), 61u);
        FreeImage_Unload(decoded);
    }
    kfload::SHeaderInfo info;
    EXPECT_EQ(kfload::InspectImageFile(name, &info), kfload::EHeader::Ok);
    EXPECT_EQ(info.width, 61);
    EXPECT_EQ(info.height, 37);
    ::unlink(latin1.constData());  // Qt's temporary folder cannot remove it
    // Without its decoder program nothing is decoded: the file is refused,
    // for want of the decoder.
    const QString program = kfload::DecodeProgram();
    kfload::SetDecodeProgram(dir.path() + "/no-such-program");
    kfload::EHeader state = kfload::EHeader::Ok;
    EXPECT_EQ(kfload::LoadImageToFiBitmap(dir.path() + "/a.bmp", nullptr, &state, &info), nullptr);
    EXPECT_EQ(state, kfload::EHeader::NoDecoder);
    kfload::SetDecodeProgram(program);
}

// Damaged Photoshop files make FreeImage's decoder write outside its
// buffers and crash; decoded in their own process they are refused, and the
// program goes on.
TEST_F(BadImageTest, DamagedPhotoshopFilesDoNotTakeTheProgramDown) {
    const uint16_t first[3] = {100, 30000, 60000};
    const QString base = SaveAndUnload(MakePattern(FIT_BITMAP, 520, 520, first), FIF_PSD, dir.path() + "/base.psd");
    ASSERT_FALSE(base.isEmpty());
    QFile f(base);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray valid = f.readAll();
    f.close();
    uint32_t seed = 4242;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    CImageLoader loader;
    for (int v = 0; v < 40; ++v) {
        QByteArray b = valid;
        // Flipped bytes in the run-length data of the picture.
        for (int k = 0; k < 8; ++k) {
            const int at = int(valid.size() / 4 + next() % uint32_t(valid.size() * 3 / 4));
            b[at] = char(next());
        }
        QFile out(dir.path() + QString("/damaged%1.psd").arg(v));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(b);
        out.close();
        loader.AddFile(out.fileName(), true);
    }
    loader.Load();
    int refused = 0;
    for (int i = 0; i < loader.Count(); ++i) {
        EXPECT_FALSE(loader.GetResult(i).abandoned);
        refused += !loader.GetResult(i).ok;
    }
    // Decoded inside the program, every one of them crashes it.
    EXPECT_GE(refused, 30);
    // And a series still loads the undamaged file.
    CExposureSeries s;
    VecSExp one(1);
    one[0].path = base;
    EXPECT_EQ(s.LoadImages(one), 1);
}

// Run in a child process by the test below: loads the file named in the
// environment into a series and expects a refusal.
TEST(BadImageChild, DISABLED_LoadMustBeRefused) {
    const char* file = std::getenv("KF_CHILD_IMAGE");
    ASSERT_TRUE(file);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    CExposureSeries s;
    VecSExp one(1);
    one[0].path = QString::fromLocal8Bit(file);
    EXPECT_EQ(s.LoadImages(one), 0);
    EXPECT_EQ(s.GetExposureCount(), 0);
}

// A 4 KiB TIFF claiming 65535 x 65535 and an OpenEXR file cut to 16 bytes
// are refused without decoding: the child's peak memory stays at what the
// program itself needs (12.9 GB would be allocated for the TIFF).
TEST_F(BadImageTest, SmallFilesClaimingHugePicturesCostNoMemory) {
    const QString tif = dir.path() + "/huge.tif", exr = dir.path() + "/cut16.exr";
    {
        QFile f(tif);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(TiffClaiming(65535, 65535)), 4096);
        QFile e(exr);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        ASSERT_EQ(e.write(SmallExr().left(16)), 16);
    }
    const long boundKiB = UnderAddressSanitizer() ? 500 * 1024 : 100 * 1024;
    for (const QString& file : {tif, exr}) {
        SCOPED_TRACE(file.toStdString());
        const QString child = QStringLiteral("BadImageChild.DISABLED_LoadMustBeRefused");
        const SChildResult r = RunChildTest(child, {"KF_CHILD_IMAGE=" + file}, 120000);
        ASSERT_TRUE(PassedAlone(r, child));
        EXPECT_LT(r.maxRssKiB, boundKiB);
        std::printf("%s: refused in a child process of %.0f ms, peak %ld KiB\n", qPrintable(file), r.ms, r.maxRssKiB);
    }
}

// A Photoshop file of 110 bytes claiming 15000 x 15000 RGB pixels: the
// header, empty colour, resource and layer sections, run-length coding
// announced and no data behind it.
QByteArray PsdClaiming(quint32 width, quint32 height) {
    QByteArray b("8BPS");
    auto be16 = [&](quint16 v) { b.append(char(v >> 8)).append(char(v & 0xFF)); };
    auto be32 = [&](quint32 v) { be16(quint16(v >> 16)); be16(quint16(v & 0xFFFF)); };
    be16(1);                     // version
    b.append(QByteArray(6, 0));  // reserved
    be16(3);                     // channels
    be32(height);
    be32(width);
    be16(8);  // bits per channel
    be16(3);  // RGB
    be32(0);  // colour mode data
    be32(0);  // image resources
    be32(0);  // layers and masks
    be16(1);  // run lengths
    b.append(QByteArray(110 - b.size(), 0));
    return b;
}

// Run in a child process by the test below, on a machine whose limits would
// let the claimed picture through: the pixel limit of a large memory
// setting and 64 GB said to be free. The file is refused as damaged (far too
// few bytes for the picture it claims), and neither this process nor the
// decode program grows on its account.
TEST(BadImageChild, DISABLED_BombMustBeRefusedAsDamaged) {
    const char* file = std::getenv("KF_CHILD_IMAGE");
    ASSERT_TRUE(file);
    if (!UnderAddressSanitizer()) {
        // Should the refusal fail, the load stops at this bound instead of
        // taking the machine's memory.
        const rlimit bound{rlim_t(6) << 30, rlim_t(6) << 30};
        setrlimit(RLIMIT_AS, &bound);
    }
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 16.0 * 1073741824.0);
    kfload::SetAvailableMemoryBytes(qint64(64) << 30);
    ASSERT_GE(kfload::MaxPicturePixels(), qint64(15000) * 15000);
    const QString path = QString::fromLocal8Bit(file);
    kfload::EHeader state = kfload::EHeader::Ok;
    kfload::SHeaderInfo info;
    FIBITMAP* bmp = kfload::LoadImageToFiBitmap(path, nullptr, &state, &info);
    EXPECT_EQ(bmp, nullptr);
    if (bmp) FreeImage_Unload(bmp);
    // Its row-length table alone would lie far beyond its 110 bytes: found
    // before any header reader runs.
    EXPECT_EQ(state, kfload::EHeader::Damaged);
    EXPECT_EQ(info.damage, kfload::EDamage::EndsEarly);
    EXPECT_TRUE(kfload::RefusalMessage(path, state, info)
                    .contains(QString::fromUtf8("Datei ist beschädigt oder abgeschnitten: sie endet vor dem Ende des Bildes")))
        << kfload::RefusalMessage(path, state, info).toStdString();
    // The decode program (the largest child) read the header only.
    rusage children {};
    getrusage(RUSAGE_CHILDREN, &children);
    EXPECT_LT(children.ru_maxrss, UnderAddressSanitizer() ? 600 * 1024 : 150 * 1024);
}

TEST_F(BadImageTest, ATinyPhotoshopFileClaimingAGiantPictureIsRefusedAsDamaged) {
    const QString psd = dir.path() + "/bomb.psd";
    {
        QFile f(psd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(PsdClaiming(15000, 15000)), 110);
    }
    const QString child = QStringLiteral("BadImageChild.DISABLED_BombMustBeRefusedAsDamaged");
    const SChildResult r = RunChildTest(child, {"KF_CHILD_IMAGE=" + psd}, 120000);
    ASSERT_TRUE(PassedAlone(r, child));
    EXPECT_LT(r.maxRssKiB, UnderAddressSanitizer() ? 500 * 1024 : 100 * 1024);
    std::printf("bomb.psd: refused in a child process of %.0f ms, peak %ld KiB\n", r.ms, r.maxRssKiB);
}

// A longer soak for developers (run with --gtest_also_run_disabled_tests,
// KF_SOAK_FILES sets the count): random bytes flipped anywhere in valid files
// of every format, each decoded and checked, nothing may hang or crash.
TEST_F(BadImageTest, DISABLED_RandomFlipsSoak) {
    const char* env = std::getenv("KF_SOAK_FILES");
    const int count = env ? std::atoi(env) : 200;
    std::vector<QByteArray> valid;
    const uint16_t first[3] = {100, 30000, 60000};
    valid.push_back([&] {
        const QString p = SaveAndUnload(MakePattern(FIT_RGB16, 520, 520, first), FIF_TIFF, dir.path() + "/v.tif");
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
    valid.push_back(SmallExr());
    for (FREE_IMAGE_FORMAT fif : {FIF_PNG, FIF_JPEG, FIF_BMP, FIF_PSD, FIF_TARGA}) {
        const QString p = SaveAndUnload(MakePattern(FIT_BITMAP, 520, 520, first), fif, dir.path() + "/v.img");
        QFile f(p);
        if (f.open(QIODevice::ReadOnly)) valid.push_back(f.readAll());
    }
    uint32_t seed = 777;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const char* names[] = {"t.tif", "e.exr", "p.png", "j.jpg", "b.bmp", "s.psd", "g.tga"};
    CImageLoader loader;
    for (int i = 0; i < count; ++i) {
        const size_t k = next() % valid.size();
        QByteArray b = valid[k];
        const int flips = 1 + int(next() % 16);
        for (int f = 0; f < flips; ++f) {
            const int at = int(next() % uint32_t(b.size()));
            b[at] = char(next());
        }
        if (next() % 4 == 0) b.truncate(int(next() % uint32_t(b.size())));
        const QString path = dir.path() + QString("/soak%1-").arg(i) + names[k];
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        f.close();
        loader.AddFile(path, true);
    }
    loader.Load();
    for (int i = 0; i < loader.Count(); ++i) EXPECT_FALSE(loader.GetResult(i).abandoned) << i;
}

// A file whose name is no valid UTF-8 (an old Latin-1 name) is found by the
// name the system gave: every byte survives the way to the loader.
TEST_F(BadImageTest, NamesThatAreNoValidUtf8ReachTheLoaderAsTheirBytes) {
    const std::vector<QByteArray> names = {"plain.png", "Gr\xfc\xdf" "e.png", "\xff\xfe.png", "caf\xc3\xa9.png",
                                           "half\xe2\x82.png", "\xed\xa0\x80surrogate.png", "\xf0\x9f\x93\xb7\xdc.png"};
    for (const QByteArray& name : names) {
        const QString decoded = kf::platform::decodeFileName(name);
        EXPECT_EQ(kf::platform::encodeFileName(decoded), name) << name.toHex().constData();
    }
    // Valid UTF-8 reads as everywhere.
    EXPECT_EQ(kf::platform::decodeFileName("caf\xc3\xa9.png"), QString::fromUtf8("caf\xc3\xa9.png"));

    QImage img(520, 510, QImage::Format_RGB888);
    img.fill(QColor(90, 120, 150));
    const QString plain = dir.path() + "/plain.png";
    ASSERT_TRUE(img.save(plain));
    const QByteArray raw = QFile::encodeName(dir.path()) + "/Gr\xfc\xdf" "e.png";
    ASSERT_EQ(::rename(QFile::encodeName(plain).constData(), raw.constData()), 0);
    const QString path = kf::platform::decodeFileName(raw);
    CExposureSeries s;
    VecSExp one(1);
    one[0].path = path;
    EXPECT_EQ(s.LoadImages(one), 1) << sink.errors.join('\n').toStdString();
    EXPECT_EQ(s.m_iWidth, 520);
}
