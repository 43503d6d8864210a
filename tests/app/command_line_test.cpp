// The program's command line: files, known switches, and arguments that are
// neither, which are reported and never taken for image names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/command_line.h"
#include "platform/file_names.h"

TEST(CommandLine, UnknownSwitchesAreNamedNotOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file whose name begins with "-" is still a file.
    const QString dashed = dir.path() + "/-photo.jpg";
    QFile f(dashed);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString odd = "-" + dir.path() + "/-photo.jpg";  // no such file

    const kfapp::SCommandLine line =
        kfapp::SplitCommandLine({"a.tif", "-Lang_FR", "--frobnicate", "", "-lang_fr", dashed, odd, "b.keenframeProject"});
    EXPECT_EQ(line.files, QStringList({"a.tif", dashed, "b.keenframeProject"}));
    EXPECT_EQ(line.switches, QStringList({"-Lang_FR"}));
    EXPECT_EQ(line.unknownSwitches, QStringList({"--frobnicate", "-lang_fr", odd}));
    EXPECT_EQ(line.emptyArguments, 1);

    const QStringList said = kfapp::DescribeCommandLine(line);
    EXPECT_TRUE(said.contains("File to open: a.tif"));
    EXPECT_TRUE(said.contains("Unknown switch ignored: --frobnicate"));
    EXPECT_TRUE(said.contains("Empty arguments ignored: 1"));
    EXPECT_FALSE(said.contains("File to open: --frobnicate"));
    EXPECT_TRUE(kfapp::DescribeCommandLine(kfapp::SplitCommandLine({})).isEmpty());
}

TEST(CommandLine, RelativeFileNamesBecomeWholePathsOfTheStartingFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.path() + "/-dash.jpg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString base = dir.path();
    const QStringList in = {"in/astro.jpg", "./b.tif", "../up.png", "/abs/c.jpg", "-Lang_DE", "--help",
                            "",             "-dash.jpg", "missing.jpg", "Ölfarbe b.tif"};
    const QStringList expected = {base + "/in/astro.jpg", base + "/b.tif", QFileInfo(base).absolutePath() + "/up.png",
                                  "/abs/c.jpg",           "-Lang_DE",      "--help",
                                  "",                     base + "/-dash.jpg", base + "/missing.jpg",
                                  base + "/Ölfarbe b.tif"};
    EXPECT_EQ(kfapp::AbsoluteFileArguments(in, base), expected);
}

// Started in a folder whose name is no UTF-8 (an old Latin-1 name), a
// relative name becomes the whole path of the file there, by its bytes; a
// file of such a name that begins with "-" is a file, not a switch.
TEST(CommandLine, RelativeNamesReachTheirFilesInAFolderNamedByBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + "/Sommer \xe9t\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    for (const char* name : {"/b.tif", "/-caf\xe9.tif"})
        ASSERT_EQ(::close(::open((folder + name).constData(), O_CREAT | O_WRONLY, 0644)), 0);
    const QByteArray before = QFile::encodeName(QDir::currentPath());
    ASSERT_EQ(::chdir(folder.constData()), 0);
    const QStringList args = kfapp::AbsoluteFileArguments(
        {"b.tif", kf::platform::decodeFileName("-caf\xe9.tif"), "-Lang_DE", "-gibt-es-nicht.tif"},
        kf::platform::currentFolder());
    ASSERT_EQ(::chdir(before.constData()), 0);
    for (const char* name : {"/b.tif", "/-caf\xe9.tif"}) ::unlink((folder + name).constData());
    ::rmdir(folder.constData());
    ASSERT_EQ(args.size(), 4);
    EXPECT_EQ(kf::platform::encodeFileName(args[0]), folder + "/b.tif");
    EXPECT_EQ(kf::platform::encodeFileName(args[1]), folder + "/-caf\xe9.tif");
    EXPECT_EQ(args[2], QStringLiteral("-Lang_DE"));
    EXPECT_EQ(args[3], QStringLiteral("-gibt-es-nicht.tif"));  // no such file: a switch, reported
}

// The text the window interprets: only the files reach it, after the
// preparation switch wherever that was given; one file as its name (what a
// running program of an earlier version reads), several as a list that keeps
// each name whole ("|" below stands for the list's separator).
TEST(CommandLine, MessageHoldsTheFilesAfterThePreparationSwitch) {
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--frobnicate", "/p/a.jpg"}, "/p/a.jpg"},
        {{"/p/a.jpg", "-rawdevelopment"}, "-rawdevelopment /p/a.jpg"},
        {{"/p/Foto am See.jpg"}, "/p/Foto am See.jpg"},
        {{"-rawdevelopment", "/p/a.jpg", "/p/b.png"}, "-rawdevelopment|/p/a.jpg|/p/b.png"},
        {{"-Lang_DE", "/p/x.keenframeProject", ""}, "/p/x.keenframeProject"},
        {{"/p/Foto am See.jpg", "-x", "/p/c.JPG"}, "/p/Foto am See.jpg|/p/c.JPG"},
        {{"-rawdevelopment"}, ""},
        {{"--frobnicate", ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char('|')).toStdString());
        const QString expected = QString::fromUtf8(c.message).replace(QLatin1Char('|'), QChar(u'\0'));
        EXPECT_EQ(kfapp::MessageText(kfapp::SplitCommandLine(c.arguments)), expected);
    }
}
