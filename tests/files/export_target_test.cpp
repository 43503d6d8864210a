// The places a handed-on result is written: the private export folder, its
// clean-up, the names next to the source and the plug-in's target.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include "files/export/export_target.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

using namespace kf::files;

namespace {

void touch(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode;
}

// Sets an environment variable for the scope.
struct ScopedEnv {
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (m_had) qputenv(m_name, m_old);
        else qunsetenv(m_name);
    }
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

}  // namespace

TEST(ExportFolder, LiesInThePrivateRuntimeFolderOrCarriesTheUserId) {
    QTemporaryDir runtime;
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    {
        ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        EXPECT_EQ(PrivateExportFolder(), runtime.path() + QStringLiteral("/KeenframeExport/"));
    }
    // A runtime folder others can enter (or none) is not used.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0755), 0);
    const QString fallback = QDir::tempPath() + QStringLiteral("/KeenframeExport-%1/").arg(::getuid());
    {
        ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        EXPECT_EQ(PrivateExportFolder(), fallback);
    }
    {
        ScopedEnv env("XDG_RUNTIME_DIR", QByteArray());
        EXPECT_EQ(PrivateExportFolder(), fallback);
    }
}

TEST(ExportFolder, IsCreatedPrivateAndRefusedWhenItIsALinkOrAFile) {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("KeenframeExport/"));
    ASSERT_TRUE(PreparePrivateFolder(folder));
    EXPECT_TRUE(S_ISDIR(modeOf(tmp.filePath(QStringLiteral("KeenframeExport")))));
    EXPECT_EQ(modeOf(tmp.filePath(QStringLiteral("KeenframeExport"))) & 07777, mode_t(0700));

    // An existing folder that others could enter is closed again.
    const QString open = tmp.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    ASSERT_TRUE(PreparePrivateFolder(open + QLatin1Char('/')));
    EXPECT_EQ(modeOf(open) & 07777, mode_t(0700));

    // A planted link to another folder is not followed, nor is a file used.
    const QString elsewhere = tmp.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    const QString link = tmp.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(elsewhere, link));
    QString why;
    EXPECT_FALSE(PreparePrivateFolder(link + QLatin1Char('/'), &why));
    EXPECT_FALSE(why.isEmpty());
    const QString file = tmp.filePath(QStringLiteral("plain"));
    touch(file);
    EXPECT_FALSE(PreparePrivateFolder(file));
}

TEST(ExportFolder, CleaningRemovesOnlyTiffAndJpegFilesAndNeverFollowsALink) {
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QLatin1Char('/');
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim.tiff"));
    touch(victim, "keep me");
    for (const char* n : {"a.tif", "b.tiff", "c.jpg", "d.jpeg", "e.png", "f.txt", "g.TIF"}) touch(folder + QLatin1String(n));
    ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral("planted.tif")));
    ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral("sub.jpg")));
    // A result named after a photo whose name is no UTF-8 (an old Latin-1 name).
    const QString latin1 = kf::platform::decodeFileName(QFile::encodeName(folder) + "h\xe9.jpg");
    ASSERT_EQ(kf::platform::writeFileSafely(latin1, "x"), kf::platform::FileWrite::Ok);

    const QStringList removed = CleanExportFolder(folder);
    // The endings match in any letter case.
    EXPECT_EQ(removed, (QStringList{folder + "a.tif", folder + "b.tiff", folder + "c.jpg", folder + "d.jpeg",
                                    folder + "g.TIF", latin1}));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name),
              (QStringList{"e.png", "f.txt", "planted.tif", "sub.jpg"}));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("keep me"));
}

TEST(ExportNames, FolderAffixesAndPluginTarget) {
    EXPECT_EQ(FolderOfPath(QStringLiteral("C:\\Pics\\day\\img.cr2")), QStringLiteral("C:/Pics/day/"));
    EXPECT_EQ(FolderOfPath(QStringLiteral("/home/u/pics/")), QStringLiteral("/home/u/pics/"));
    EXPECT_EQ(FolderOfPath(QStringLiteral("nofolder.tif")), QString());

    EXPECT_EQ(ApplyExportAffixes("img", "pre", "suf"), QStringLiteral("pre_img_suf"));
    EXPECT_EQ(ApplyExportAffixes("img", "", "suf"), QStringLiteral("img_suf"));
    EXPECT_EQ(ApplyExportAffixes("img", "pre", ""), QStringLiteral("pre_img"));
    EXPECT_EQ(ApplyExportAffixes("img", "", ""), QStringLiteral("img"));

    const SExportTarget t = FilterPluginTarget(QStringLiteral("C:\\Temp\\out"), QStringLiteral("my.photo.tif32"));
    EXPECT_EQ(t.folder, QStringLiteral("C:/Temp/out/"));
    EXPECT_EQ(t.name, QStringLiteral("my.photo"));
    EXPECT_EQ(t.ending, QStringLiteral(".tif32"));
    const SExportTarget bare = FilterPluginTarget(QStringLiteral("/tmp"), QStringLiteral("result"));
    EXPECT_EQ(bare.path(), QStringLiteral("/tmp/result"));
    EXPECT_EQ(WrittenEnding(QStringLiteral(".tif32")), QStringLiteral(".tif"));
    EXPECT_EQ(WrittenEnding(QStringLiteral(".tiff")), QStringLiteral(".tiff"));
}

TEST(ExportNames, ATakenNameGetsTheTimeStampThenANumber) {
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QLatin1Char('/');
    const QDateTime now(QDate(2026, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(ExportTimeStamp(now), QStringLiteral("_20260307_090504"));
    EXPECT_EQ(UniqueExportPath(folder, "img", ".tiff", now), folder + "img.tiff");
    touch(folder + "img.tiff");
    EXPECT_EQ(UniqueExportPath(folder, "img", ".tiff", now), folder + "img_20260307_090504.tiff");
    touch(folder + "img_20260307_090504.tiff");
    EXPECT_EQ(UniqueExportPath(folder, "img", ".tiff", now), folder + "img_20260307_090504_2.tiff");
    touch(folder + "img_20260307_090504_2.tiff");
    EXPECT_EQ(UniqueExportPath(folder, "img", ".tiff", now), folder + "img_20260307_090504_3.tiff");
    // ".tif32" is written as ".tif", so that file decides; a dangling link
    // counts as taken (the writer would follow it).
    EXPECT_EQ(UniqueExportPath(folder, "f", ".tif32", now), folder + "f.tif32");
    ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("missing")), folder + "f.tif"));
    EXPECT_EQ(UniqueExportPath(folder, "f", ".tif32", now), folder + "f_20260307_090504.tif32");
    // A name after a photo whose name is no UTF-8 (an old Latin-1 name) is
    // found taken by its bytes: the earlier result is not replaced.
    const QString latin1 = kf::platform::decodeFileName("caf\xe9");
    ASSERT_EQ(kf::platform::writeFileSafely(folder + latin1 + ".jpg", "x"), kf::platform::FileWrite::Ok);
    EXPECT_EQ(UniqueExportPath(folder, latin1, ".jpg", now), folder + latin1 + "_20260307_090504.jpg");
    kf::platform::removeFile(folder + latin1 + ".jpg");  // Qt's temporary folder cannot remove it
}
