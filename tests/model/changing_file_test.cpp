// A photo file that shrinks, grows, is written to or is replaced under its
// name while the decoder reads it: the file is refused as changed while it
// was read (a decoder that a shrink ended with a signal included), never a
// signal in the program, and a file left alone loads.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "common/core_fixture.h"
#include "common/paused_decoder.h"
#include "model/image_header.h"
#include "model/image_loader.h"

namespace changing_file_test {

namespace {

// A 900 x 700 JPEG with detail (some hundred kilobytes, many pages), its
// time of last change put back a day: any change shows in that time.
QString writePhoto(const QString& path) {
    FIBITMAP* b = FreeImage_Allocate(900, 700, 24);
    uint32_t seed = 11;
    for (int y = 0; y < 700; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < 900 * 3; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = BYTE((x / 3 + y) / 7 + (seed >> 28));
        }
    }
    const bool ok = FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 90);
    FreeImage_Unload(b);
    const timespec dayAgo[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), dayAgo, 0);
    return ok ? path : QString();
}

qint64 sizeOf(const QString& path) { return QFile(path).size(); }

class ChangingFile : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    }
    void TearDown() override {
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 0.0);
        CoreTest::TearDown();
    }
    QTemporaryDir dir;
};

}  // namespace

// The open dialog's check of a file (the loader in check mode) and a load of
// the photo: the decoder stops as its walk begins, the file is changed, the
// decoder goes on. Every change is a refusal as changed, with a log line
// saying how it changed (and, for a cut, how the decoder ended); the
// program goes on, and the same file untouched loads.
TEST_F(ChangingFile, AFileChangedWhileItsWalkRunsIsRefusedAsChanged) {
    kftest::CPausingDecoders pausing(QStringLiteral(KF_DECODE_PROGRAM), dir.path());
    ASSERT_TRUE(pausing.ready());
    const QString other = dir.filePath(QStringLiteral("other.jpg"));
    const struct {
        const char* name;
        std::function<void(const QString&)> change;
        const char* log;    // in "Decoder: <name>: the file changed while it was read (...)"
        const char* ended;  // how the decoder ended, when the change ended it
    } cases[] = {
        {"cut.jpg", [](const QString& f) { ASSERT_EQ(::truncate(QFile::encodeName(f).constData(), sizeOf(f) / 3), 0); },
         "bytes where it had", "the decoder was ended by signal 7"},
        {"emptied.jpg", [](const QString& f) { ASSERT_EQ(::truncate(QFile::encodeName(f).constData(), 0), 0); },
         "0 bytes where it had", "the decoder was ended by signal 7"},
        {"grown.jpg",
         [](const QString& f) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write(QByteArray(5000, 'x'));
         },
         "bytes where it had", nullptr},
        {"written.jpg",
         [](const QString& f) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.seek(file.size() / 2));
             file.write(QByteArray(64, '\0'));
         },
         "written to", nullptr},
        {"replaced.jpg",
         [&other](const QString& f) { ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(f).constData()), 0); },
         "replaced by another file", nullptr},
    };
    for (const auto& c : cases) {
        for (const bool check : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (check ? " (check)" : " (load)"));
            const QString file = writePhoto(dir.filePath(QString::fromLatin1(c.name)));
            ASSERT_FALSE(file.isEmpty());
            ASSERT_FALSE(writePhoto(other).isEmpty());
            testing::internal::CaptureStdout();
            kfload::EHeader state = kfload::EHeader::Ok;
            kfload::SHeaderInfo info;
            bool changed = false;
            {
                kftest::CChangeAtWalk change([&] { c.change(file); });
                if (check) {
                    CImageLoader loader;
                    loader.AddFile(file, false);
                    loader.Load();
                    EXPECT_FALSE(loader.GetResult(0).ok);
                    state = loader.GetResult(0).state;
                    info = loader.GetResult(0).header;
                } else {
                    FIBITMAP* bmp = kfload::LoadImageToFiBitmap(file, nullptr, &state, &info);
                    EXPECT_EQ(bmp, nullptr);
                    if (bmp) FreeImage_Unload(bmp);
                }
                changed = change.done();
            }
            const std::string out = testing::internal::GetCapturedStdout();
            ASSERT_TRUE(changed) << "no decoder stopped at its walk";
            EXPECT_EQ(state, kfload::EHeader::Changed) << out;
            EXPECT_EQ(kfload::RefusalMessage(file, state, info),
                      QString::fromLatin1(c.name) + QString::fromUtf8(": Datei wurde verändert, während sie gelesen wurde."));
            const std::string line = std::string("Decoder: ") + c.name + ": the file changed while it was read (";
            EXPECT_NE(out.find(line), std::string::npos) << out;
            EXPECT_NE(out.find(c.log), std::string::npos) << out;
            if (c.ended) {
                EXPECT_NE(out.find(std::string("Decoder: ") + c.name + ": " + c.ended), std::string::npos) << out;
            }
        }
    }
    // Left alone, the same file loads with the pause.
    const QString file = writePhoto(dir.filePath(QStringLiteral("alone.jpg")));
    kftest::CChangeAtWalk nothing([] {});
    FIBITMAP* bmp = kfload::LoadImageToFiBitmap(file);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(bmp), 900u);
    FreeImage_Unload(bmp);
    EXPECT_TRUE(nothing.done());
}

}  // namespace changing_file_test
