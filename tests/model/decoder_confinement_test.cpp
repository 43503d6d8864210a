// The decoder process is confined before it reads a photo's first byte: a
// photo that took over a decoding library could not open or create a file,
// reach the network, start a program or process, or signal the program;
// each attempt ends the decoder and the photo is refused, with a log line
// naming its confinement. And the real decoder, confined so while it reads
// a photo, still decodes it.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/core_fixture.h"
#include "decoder/confinement.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "model/model_services.h"
#include "model/photo_reader.h"
#include "model_fixtures.h"

namespace decoder_confinement_test {

namespace {

// Whether a process of this user may make a user namespace here.
bool userNamespacesAllowed() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(::unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class DecoderConfinement : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        kfload::SetDecodeProgram(QStringLiteral(KF_DECODE_PROGRAM));
        CoreTest::TearDown();
    }
    QTemporaryDir dir;
};

}  // namespace

// Each thing a photo that took over the decoder would try ends the decoder
// at the attempt (SIGSYS): the photo is refused as damaged, the log names
// the confinement (and the call, where the kernel's log tells it), and no
// file was made.
TEST_F(DecoderConfinement, WhatATakenOverDecoderTriesEndsIt) {
    // One folder for the whole program: a stand-in kept waiting was started
    // with the environment of its time.
    static QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    qputenv("KF_CONFINED_FOLDER", QFile::encodeName(folder.path()));
    {
        QFile readable(folder.filePath(QStringLiteral("readable")));
        ASSERT_TRUE(readable.open(QIODevice::WriteOnly));
        readable.write("the user's file\n");
    }
    kfload::SetDecodeProgram(QStringLiteral(KF_CONFINED_STAND_IN));
    const struct {
        const char* mode;
        const char* call;
    } cases[] = {
        {"read", "openat"}, {"create", "openat"}, {"socket", "socket"},
        {"exec", "execve"}, {"fork", "clone"},    {"signal", "kill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString file = dir.filePath(QString::fromLatin1(c.mode) + QStringLiteral(".png"));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("\x89PNG\r\n\x1a\n");
        }
        testing::internal::CaptureStdout();
        kfload::EHeader state = kfload::EHeader::Ok;
        kfload::SHeaderInfo info;
        FIBITMAP* bmp = kfload::LoadImageToFiBitmap(file, nullptr, &state, &info);
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(bmp, nullptr);
        if (bmp) FreeImage_Unload(bmp);
        EXPECT_EQ(state, kfload::EHeader::Damaged);
        EXPECT_EQ(info.damage, kfload::EDamage::Undecodable);
        const QString line = QStringLiteral("Decoder: %1.png: the decoder was stopped by its confinement: ").arg(c.mode);
        ASSERT_TRUE(out.contains(line)) << out.toStdString();
        if (!out.contains(line + QStringLiteral("a system call it may not make"))) {
            EXPECT_TRUE(out.contains(line + QLatin1String(c.call) + QLatin1Char('\n'))) << out.toStdString();
        }
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("created"))));
    }
}

// A decoder with a photo in its session runs under its filter, without new
// privileges or capabilities, with few descriptors, and, where the system
// lets this user make namespaces, in a network and file system of its own
// (an empty one); and it decodes the photo.
TEST_F(DecoderConfinement, TheDecoderReadingAPhotoIsConfined) {
    const uint16_t first[3] = {1000, 20000, 40000};
    const QString png = kfmodeltest::SaveAndUnload(kfmodeltest::MakePattern(FIT_BITMAP, 300, 200, first), FIF_PNG,
                                                   dir.filePath(QStringLiteral("a.png")));
    kfload::CPhotoReader reader(png);
    kfload::SHeaderInfo info;
    ASSERT_EQ(kfload::InspectPhoto(reader, &info, 20000), kfload::EHeader::Ok);
    const pid_t pid = pid_t(reader.decoderProcess());
    ASSERT_GT(pid, 0);
    const bool namespaces = userNamespacesAllowed();
    const QByteArray ownNetwork = kfmodeltest::ProcLinkText(QStringLiteral("/proc/self/ns/net"));
    ASSERT_FALSE(ownNetwork.isEmpty());
    EXPECT_EQ(kfmodeltest::ProcStatusValue(pid, "Seccomp"), "2");
    EXPECT_EQ(kfmodeltest::ProcStatusValue(pid, "NoNewPrivs"), "1");
    EXPECT_EQ(kfmodeltest::ProcStatusValue(pid, "CapEff"), "0000000000000000");
    rlimit files{};
    ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, nullptr, &files), 0);
    EXPECT_LE(files.rlim_max, rlim_t(kfdec::kConfinedDescriptors));
    if (namespaces) {
        EXPECT_NE(kfmodeltest::ProcLinkText(QStringLiteral("/proc/%1/ns/net").arg(pid)), ownNetwork);
        // The sanitizer build's decoder keeps the file system: its reports
        // read the libraries.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        if (!maps.readAll().contains("libasan")) {
            const QDir root(QStringLiteral("/proc/%1/root").arg(pid));
            EXPECT_TRUE(root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty());
        }
    }
    kfload::EDecoderAnswer answer = kfload::EDecoderAnswer::Failed;
    FIBITMAP* bmp = reader.pixels(kfdec::EPurpose::Photo, 20000, kfload::MaxPicturePixels(), &answer, nullptr);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(bmp), 300u);
    FreeImage_Unload(bmp);
}

}  // namespace decoder_confinement_test
