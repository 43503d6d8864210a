// Decoders forked by the fork server: each photo still has a process of its
// own, a child of the program, confined, holding nothing of the program's
// but its session; a decoder's crash, the server's death or its stop costs
// no later photo.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/core_fixture.h"
#include "decoder/confinement.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "model/photo_reader.h"
#include "model_fixtures.h"

namespace decoder_fork_server_test {

namespace {

class DecoderForkServer : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        const uint16_t first[3] = {1000, 20000, 40000};
        png = kfmodeltest::SaveAndUnload(kfmodeltest::MakePattern(FIT_BITMAP, 300, 200, first), FIF_PNG,
                                         dir.filePath(QStringLiteral("a.png")));
    }
    void TearDown() override {
        kfload::SetDecodeProgram(QStringLiteral(KF_DECODE_PROGRAM));
        kfload::SetDecoderForkServer(true);
        CoreTest::TearDown();
    }
    // A load of the pattern, whole.
    void expectLoads() {
        FIBITMAP* bmp = kfload::LoadImageToFiBitmap(png);
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(bmp), 300u);
        EXPECT_EQ(FreeImage_GetHeight(bmp), 200u);
        FreeImage_Unload(bmp);
    }
    // The fork server, started by a load when there was none.
    pid_t server() {
        if (kfload::DecoderForkServer() <= 0) expectLoads();
        return pid_t(kfload::DecoderForkServer());
    }
    QTemporaryDir dir;
    QString png;
};

}  // namespace

// The decoder reading a photo is forked by the server, yet it is the
// program's child, under its own filter on top of the server's and with its
// own descriptor bound (both set by its own confinement, not the server's),
// and it holds its session socket, its log and an empty standard input only.
TEST_F(DecoderForkServer, AForkedDecoderIsTheProgramsChildConfinedAndHoldsOnlyItsSession) {
    const pid_t forkServer = server();
    ASSERT_GT(forkServer, 0);
    kfload::CPhotoReader reader(png);
    kfload::SHeaderInfo info;
    ASSERT_EQ(kfload::InspectPhoto(reader, &info, 20000), kfload::EHeader::Ok);
    const pid_t pid = pid_t(reader.decoderProcess());
    ASSERT_GT(pid, 0);
    EXPECT_NE(pid, forkServer);
    EXPECT_EQ(kfmodeltest::ProcStatusValue(pid, "PPid").toInt(), int(::getpid()));
    EXPECT_EQ(kfmodeltest::ProcStatusValue(pid, "Seccomp"), "2");
    EXPECT_EQ(kfmodeltest::ProcStatusValue(pid, "NoNewPrivs"), "1");
    EXPECT_EQ(kfmodeltest::ProcStatusValue(pid, "CapEff"), "0000000000000000");
    // The server's filter and the decoder's own (kernels that count them).
    const QByteArray filters = kfmodeltest::ProcStatusValue(pid, "Seccomp_filters");
    if (!filters.isEmpty()) {
        EXPECT_EQ(filters.toInt(), kfmodeltest::ProcStatusValue(forkServer, "Seccomp_filters").toInt() + 1);
    }
    rlimit files{};
    ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, nullptr, &files), 0);
    EXPECT_EQ(files.rlim_cur, rlim_t(kfdec::kConfinedDescriptors));
    const QStringList fds = QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::Files | QDir::System);
    EXPECT_EQ(fds, (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    const QString fd = QStringLiteral("/proc/%1/fd/").arg(pid);
    EXPECT_EQ(kfmodeltest::ProcLinkText(fd + "0"), "/dev/null");
    EXPECT_TRUE(kfmodeltest::ProcLinkText(fd + "1").startsWith("pipe:"));
    EXPECT_EQ(kfmodeltest::ProcLinkText(fd + "2"), kfmodeltest::ProcLinkText(fd + "1"));
    EXPECT_TRUE(kfmodeltest::ProcLinkText(fd + "3").startsWith("socket:"));
    // Its session end is a socket of its own, none of the program's (the
    // program holds the other end, and its log's reading end).
    const QDir own(QStringLiteral("/proc/self/fd"));
    for (const QString& mine : own.entryList(QDir::Files | QDir::System))
        EXPECT_NE(kfmodeltest::ProcLinkText(own.filePath(mine)), kfmodeltest::ProcLinkText(fd + "3")) << mine.toStdString();
    kfload::EDecoderAnswer answer = kfload::EDecoderAnswer::Failed;
    FIBITMAP* bmp = reader.pixels(kfdec::EPurpose::Photo, 20000, kfload::MaxPicturePixels(), &answer, nullptr);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(bmp), 300u);
    FreeImage_Unload(bmp);
    EXPECT_EQ(kfload::DecoderForkServer(), forkServer);
}

// A decoder that dies (a crash) or the server that is killed or stopped
// between two photos: the photo in flight is refused, or read, as without a
// server, and the next photo loads (by a new server where the old one is
// gone, the same one where it lives).
TEST_F(DecoderForkServer, ADecoderCrashTheServersDeathOrStopCostsNoLaterPhoto) {
    const struct {
        const char* what;
        bool decoder;  // the signal goes to the decoder in its session, else to the server
        int signal;
    } cases[] = {
        {"decoder crashes", true, SIGSEGV},
        {"server killed", false, SIGKILL},
        {"server crashes", false, SIGSEGV},
        {"server stopped", false, SIGSTOP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t forkServer = server();
        ASSERT_GT(forkServer, 0);
        kfload::CPhotoReader reader(png);
        kfload::SHeaderInfo info;
        ASSERT_EQ(kfload::InspectPhoto(reader, &info, 20000), kfload::EHeader::Ok);
        const pid_t decoder = pid_t(reader.decoderProcess());
        ASSERT_GT(decoder, 0);
        ASSERT_EQ(::kill(c.decoder ? decoder : forkServer, c.signal), 0);
        kfload::EDecoderAnswer answer = kfload::EDecoderAnswer::Ok;
        FIBITMAP* bmp = reader.pixels(kfdec::EPurpose::Photo, 20000, kfload::MaxPicturePixels(), &answer, nullptr);
        if (c.decoder) {
            EXPECT_EQ(bmp, nullptr);
            EXPECT_EQ(answer, kfload::EDecoderAnswer::Failed);
        } else {
            // The decoder in flight is no child of the server's.
            ASSERT_NE(bmp, nullptr);
            EXPECT_EQ(FreeImage_GetWidth(bmp), 300u);
        }
        if (bmp) FreeImage_Unload(bmp);
        // The decoder kept waiting may have been forked before the signal:
        // by the second load the server has been asked again.
        for (int load = 0; load < 2; ++load) expectLoads();
        if (c.decoder) EXPECT_EQ(kfload::DecoderForkServer(), forkServer);
        else EXPECT_NE(kfload::DecoderForkServer(), forkServer);
        EXPECT_GT(kfload::DecoderForkServer(), 0);
        // The old server is gone, not left stopped or unreaped.
        if (!c.decoder) {
            EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1").arg(forkServer)));
        }
    }
}

// A decoder program that cannot serve as a fork server (here a stand-in
// that knows sessions only): every photo starts the program, told once.
TEST_F(DecoderForkServer, WithoutAServerEachPhotoStartsTheDecoderProgram) {
    kfload::SetDecodeProgram(QStringLiteral(KF_STAND_IN_DECODER));
    const QString good = dir.filePath(QStringLiteral("good.png"));
    ASSERT_TRUE(QFile::copy(png, good));
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i) {
        FIBITMAP* bmp = kfload::LoadImageToFiBitmap(good);
        ASSERT_NE(bmp, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(bmp), 64u);
        FreeImage_Unload(bmp);
    }
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_EQ(out.count(QStringLiteral("no fork server of ")), 1) << out.toStdString();
    EXPECT_EQ(kfload::DecoderForkServer(), -1);
}

}  // namespace decoder_fork_server_test
