// Names that are no UTF-8 (an old Latin-1 folder "pr\xf6j", a file
// "r\xe9sult.jpg"): the image save, the project save and the safe writer
// reach them by their bytes and never write into a look-alike folder named
// with U+FFFD, the only form Qt's file classes know for such bytes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QSettings>
#include <QTemporaryDir>
#include <vector>

#include "common/byte_names.h"
#include "common/core_fixture.h"
#include "files/image_writer.h"
#include "files/project/project_writer.h"
#include "files/series_fixture.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace {

QList<QByteArray> listing(const QByteArray& folder) { return kftest::ByteListing(folder); }

bool isRegular(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

class ByteFileNames : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        root = kf::platform::encodeFileName(m_root.path());
        folder = root + "/pr\xf6j";
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    }
    void TearDown() override {
        kftest::RemoveByteTree(folder);
        CoreTest::TearDown();
    }
    // The folder as the program holds it: the bytes that are no UTF-8 kept.
    QString name(const QByteArray& bytes) const { return kf::platform::decodeFileName(bytes); }
    QTemporaryDir m_root;
    QByteArray root, folder;
};

TEST_F(ByteFileNames, AnImageIsSavedUnderItsOwnBytes) {
    std::vector<uint16_t> rgb(size_t(16 * 12 * 3), 30000);
    kf::files::SImageWriteOptions options;
    for (const char* file : {"r\xe9sult.jpg", "r\xe9sult.png", "r\xe9sult.tif"}) {
        SCOPED_TRACE(file);
        const QByteArray path = folder + "/" + file;
        EXPECT_TRUE(kf::files::SaveImageFile(name(path), rgb.data(), 16, 12, options));
        EXPECT_TRUE(isRegular(path));
    }
    // Nothing else: no look-alike folder beside it, no temporary file left.
    EXPECT_EQ(listing(root), QList<QByteArray>{"pr\xf6j"});
    EXPECT_EQ(listing(folder), (QList<QByteArray>{"r\xe9sult.jpg", "r\xe9sult.png", "r\xe9sult.tif"}));
}

TEST_F(ByteFileNames, AProjectIsSavedUnderItsOwnBytesWithEveryPixelFile) {
    kftest::FixtureImages images(2, 24, 16);
    auto series = kftest::LoadSeries(images.paths());
    kf::files::SProjectWriteRequest r;
    r.projectPath = name(folder + "/Hafen \xe9t\xe9.keenframeProject");
    r.userFolder = m_root.path() + "/user/";
    ASSERT_TRUE(kf::files::WriteProjectFile(r));
    const QByteArray project = folder + "/Hafen \xe9t\xe9.keenframeProject";
    EXPECT_TRUE(isRegular(project));
    const QList<QByteArray> data = listing(folder + "/Hafen \xe9t\xe9.keenframedata");
    EXPECT_FALSE(data.isEmpty());
    for (const QByteArray& f : data) {
        EXPECT_FALSE(f.endsWith(".new")) << f.constData();  // every staged file settled
        EXPECT_FALSE(f.endsWith(".part")) << f.constData();
    }
    EXPECT_EQ(listing(root), QList<QByteArray>{"pr\xf6j"});
    EXPECT_EQ(listing(folder).size(), 2);
    // The project names its pixel files, and the save of a series with
    // them is whole.
    QByteArray text;
    ASSERT_EQ(kf::platform::readRegularFile(name(project), 1 << 20, &text), kf::platform::FileRead::Ok);
    EXPECT_TRUE(text.contains("PixelFiles=")) << text.constData();
    EXPECT_TRUE(text.contains("ExposureSeries")) << text.constData();
}

// Settings through a writer by name (QSettings) land in the right file too.
TEST_F(ByteFileNames, SettingsWrittenByNameReachTheFile) {
    const QByteArray path = folder + "/sch\xf6n.ini";
    ASSERT_EQ(kf::platform::writeFileSafely(name(path), "[General]\nkeep=1\n"), kf::platform::FileWrite::Ok);
    ASSERT_EQ(kf::platform::updateIniSafely(name(path), [](QSettings& ini) { ini.setValue("added", 2); }),
              kf::platform::FileWrite::Ok);
    QByteArray text;
    ASSERT_EQ(kf::platform::readRegularFile(name(path), 1 << 20, &text), kf::platform::FileRead::Ok);
    EXPECT_TRUE(text.contains("keep=1")) << text.constData();
    EXPECT_TRUE(text.contains("added=2")) << text.constData();
    EXPECT_EQ(listing(folder), QList<QByteArray>{"sch\xf6n.ini"});
    EXPECT_EQ(listing(root), QList<QByteArray>{"pr\xf6j"});
}

// A copy streams through the safe writer: larger than its chunk, byte for
// byte, refused at a link in the target's place and from what is no file.
TEST_F(ByteFileNames, AFileIsCopiedThroughTheSafeWriter) {
    QByteArray content(5 * 512 * 1024 + 7, Qt::Uninitialized);
    for (qsizetype i = 0; i < content.size(); ++i) content[i] = char((i * 131 + i / 4099) & 0xFF);
    const QByteArray source = folder + "/qu\xe9lle.dat";
    ASSERT_EQ(kf::platform::writeFileSafely(name(source), content), kf::platform::FileWrite::Ok);
    const QByteArray copy = folder + "/k\xf6pie.dat";
    ASSERT_EQ(kf::platform::copyFileSafely(name(source), name(copy)), kf::platform::FileWrite::Ok);
    QByteArray back;
    ASSERT_EQ(kf::platform::readRegularFile(name(copy), 1 << 30, &back), kf::platform::FileRead::Ok);
    EXPECT_TRUE(back == content);

    const QByteArray link = folder + "/l\xefnk.dat";
    ASSERT_EQ(::symlink(copy.constData(), link.constData()), 0);
    EXPECT_EQ(kf::platform::copyFileSafely(name(source), name(link)), kf::platform::FileWrite::TargetIsLink);
    const QByteArray fifo = folder + "/r\xf6" "hre";
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const QByteArray missing = folder + "/n\xef" "chts.dat";
    for (const QByteArray& from : {fifo, missing})
        EXPECT_EQ(kf::platform::copyFileSafely(name(from), name(copy)), kf::platform::FileWrite::SourceUnreadable);
    // The target kept its content; no temporary file was left.
    ASSERT_EQ(kf::platform::readRegularFile(name(copy), 1 << 30, &back), kf::platform::FileRead::Ok);
    EXPECT_TRUE(back == content);
    EXPECT_EQ(listing(folder), (QList<QByteArray>{"k\xf6pie.dat", "l\xefnk.dat", "qu\xe9lle.dat", "r\xf6hre"}));
}

}  // namespace
