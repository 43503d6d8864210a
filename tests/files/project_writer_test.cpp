// Projects on disk: the project file with the series' part, the data folder
// with the undo levels and "timeline.ini", a failed re-save that leaves the
// old project as it was, and the recursive folder operations.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <unistd.h>

#include "common/core_fixture.h"
#include "core/progress_hook.h"
#include "files/project/project_writer.h"
#include "files/series_fixture.h"

using namespace kf::files;

namespace {

// Records the progress log while installed.
class LogRecorder final : public kf::core::IProgressHook {
public:
    LogRecorder() : m_previous(&kf::core::progressHook()) { kf::core::setProgressHook(this); }
    ~LogRecorder() override { kf::core::setProgressHook(m_previous); }
    void message(int step, const QString& text, int type, float) override {
        if (type == 2) errors << text;
        steps << step;
    }
    void setProgressTitle(const QString& title) override { titles << title; }
    QStringList errors, titles;
    QList<int> steps;

private:
    kf::core::IProgressHook* m_previous;
};

// A folder nobody may write into while the object lives (as root the
// immutable attribute does what the permissions cannot).
class LockedFolder {
public:
    explicit LockedFolder(const QString& path) : m_path(path) {
        if (geteuid() == 0)
            m_locked = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        else
            m_locked = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~LockedFolder() {
        if (geteuid() == 0) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        else QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool locked() const { return m_locked; }

private:
    QString m_path;
    bool m_locked = false;
};

void writeTestFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readTestFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ProjectWriterTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        user = m_root.path() + "/Keenframe standard/";
        fotos = m_root.path() + "/Fotos";
        QDir().mkpath(fotos);
    }
    // Undo level n in the user folder as the undo writer leaves it: a
    // project file, its data folder and two small files.
    void makeUndoLevel(int n) {
        const QString level = user + QStringLiteral("temp%1").arg(n);
        writeTestFile(level + "/undo.keenframeProject", "[General]\nVersion=200\n");
        writeTestFile(level + "/undo.keenframedata/pixels.dat", QByteArray(64, char('a' + n)));
        writeTestFile(level + "/datetime.ini", "[General]\ndatetime=now\n");
    }
    SProjectWriteRequest request(const QString& path, int undoLevel, bool undoSave) const {
        SProjectWriteRequest r;
        r.projectPath = path;
        r.userFolder = user;
        r.postProcessing = true;
        r.undoLevel = undoLevel;
        r.undoSave = undoSave;
        return r;
    }

    QTemporaryDir m_root;
    QString user, fotos;
};

TEST_F(ProjectWriterTest, SavesKeysSeriesAndUndoLevels) {
    kftest::FixtureImages images(1, 320, 240);
    auto series = kftest::LoadSeries(images.paths());
    makeUndoLevel(0);
    makeUndoLevel(1);
    const QString path = fotos + "/Hafen.keenframeProject";
    const QString data = fotos + "/Hafen.keenframedata";
    LogRecorder log;

    ASSERT_TRUE(WriteProjectFile(request(path, 1, true)));
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join('\n').toStdString();
    EXPECT_TRUE(log.titles.contains("Projekt speichern"));
    {
        const QSettings p(path, QSettings::IniFormat);
        EXPECT_EQ(p.value("Version").toInt(), 200);
        // The pixel files' lossless coding.
        EXPECT_EQ(p.value("SaveMode").toInt(), 17);
        EXPECT_EQ(p.value("IsActualProjectUndo").toString(), "false");
        EXPECT_EQ(p.value("PostProcessing").toString(), "true");
        // The series wrote its group into the same file.
        EXPECT_EQ(p.value("ExposureSeries/Width").toInt(), 320);
    }
    EXPECT_TRUE(QFileInfo(data).isDir());
    for (int n : {0, 1}) {
        const QString level = data + QStringLiteral("/temp%1").arg(n);
        EXPECT_EQ(readTestFile(level + "/undo.keenframedata/pixels.dat"), QByteArray(64, char('a' + n)));
        EXPECT_TRUE(QFileInfo::exists(level + "/undo.keenframeProject"));
        EXPECT_TRUE(QFileInfo::exists(level + "/datetime.ini"));
    }
    EXPECT_EQ(QSettings(data + "/timeline.ini", QSettings::IniFormat).value("undolevel").toInt(), 1);
    // No temporary file is left beside the project.
    EXPECT_EQ(QDir(fotos).entryList(QDir::Files), QStringList({"Hafen.keenframeProject"}));

    // Back at level 0: temp1 and the stale levels after it go up to the
    // first gap.
    QDir().mkpath(data + "/temp2");
    QDir().mkpath(data + "/temp4");
    ASSERT_TRUE(WriteProjectFile(request(path, 0, true)));
    EXPECT_TRUE(QFileInfo(data + "/temp0").isDir());
    EXPECT_FALSE(QFileInfo::exists(data + "/temp1"));
    EXPECT_FALSE(QFileInfo::exists(data + "/temp2"));
    EXPECT_TRUE(QFileInfo(data + "/temp4").isDir());
    EXPECT_EQ(QSettings(data + "/timeline.ini", QSettings::IniFormat).value("undolevel").toInt(), 0);

    // No undo level at all: every level from temp0 goes.
    ASSERT_TRUE(WriteProjectFile(request(path, -1, true)));
    EXPECT_FALSE(QFileInfo::exists(data + "/temp0"));
    EXPECT_EQ(QSettings(data + "/timeline.ini", QSettings::IniFormat).value("undolevel").toInt(), -1);
}

TEST_F(ProjectWriterTest, AnUndoLevelOfFilesOnlyIsCopiedToo) {
    writeTestFile(user + "temp0/undo.dat", "pixels");
    writeTestFile(user + "temp0/datetime.ini", "[General]\ndatetime=now\n");
    const QString data = fotos + "/Nur.keenframedata";
    LogRecorder log;
    ASSERT_TRUE(WriteProjectFile(request(fotos + "/Nur.keenframeProject", 0, true)));
    EXPECT_EQ(readTestFile(data + "/temp0/undo.dat"), QByteArray("pixels"));
    EXPECT_TRUE(QFileInfo::exists(data + "/temp0/datetime.ini"));
    EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join('\n').toStdString();
}

TEST_F(ProjectWriterTest, WithoutUndoSaveTheDataFolderKeepsWhatItHad) {
    makeUndoLevel(0);
    const QString path = fotos + "/Hafen.keenframeProject";
    const QString data = fotos + "/Hafen.keenframedata";
    ASSERT_TRUE(WriteProjectFile(request(path, 0, false)));
    EXPECT_FALSE(QFileInfo::exists(data + "/temp0"));
    EXPECT_FALSE(QFileInfo::exists(data + "/timeline.ini"));

    writeTestFile(data + "/timeline.ini", "[General]\nundolevel=5\n");
    QDir().mkpath(data + "/temp3");
    ASSERT_TRUE(WriteProjectFile(request(path, 0, false)));
    EXPECT_EQ(readTestFile(data + "/timeline.ini"), QByteArray("[General]\nundolevel=5\n"));
    EXPECT_TRUE(QFileInfo(data + "/temp3").isDir());
}

TEST_F(ProjectWriterTest, FailedResaveLeavesTheOldProjectIntact) {
    kftest::FixtureImages images(1, 320, 240);
    auto series = kftest::LoadSeries(images.paths());
    const QString path = fotos + "/Hafen.keenframeProject";
    ASSERT_TRUE(WriteProjectFile(request(path, -1, false)));
    const QByteArray before = readTestFile(path);
    ASSERT_FALSE(before.isEmpty());

    // The data folder cannot be made (a file stands in its place).
    const QString other = fotos + "/Mole.keenframeProject";
    writeTestFile(other, before);
    writeTestFile(fotos + "/Mole.keenframedata", "not a folder");
    {
        LogRecorder log;
        EXPECT_FALSE(WriteProjectFile(request(other, -1, false)));
        ASSERT_EQ(log.errors.size(), 1);
        EXPECT_EQ(log.errors[0], "Dateifehler: " + fotos + " konnte nicht erstellt werden");
    }
    EXPECT_EQ(readTestFile(other), before);

    // The folder became read-only: nothing can be written there.
    series->m_vExposures[0]->m_fGlobalWeight = 0.9f;  // the project changed
    LockedFolder lock(fotos);
    ASSERT_TRUE(lock.locked());
    {
        LogRecorder log;
        EXPECT_FALSE(WriteProjectFile(request(path, -1, false)));
        ASSERT_EQ(log.errors.size(), 1);
        EXPECT_EQ(log.errors[0], "Dateifehler: " + path + " konnte nicht erstellt werden");
    }
    EXPECT_EQ(readTestFile(path), before);
}

TEST_F(ProjectWriterTest, NamesFoldersAndEndings) {
    EXPECT_EQ(ProjectDataFolder("/Fotos/Hafen.keenframeProject"), "/Fotos/Hafen.keenframedata");
    EXPECT_EQ(ProjectDataFolder("/Fotos/Hafen.final.keenframeProject"), "/Fotos/Hafen.final.keenframedata");
    EXPECT_EQ(ProjectDataFolder("/Fotos/Hafen"), "/Fotos/Hafen.keenframedata");
    EXPECT_EQ(WithProjectEnding("/Fotos/Hafen"), "/Fotos/Hafen.keenframeProject");
    EXPECT_EQ(WithProjectEnding("/Fotos/Hafen.keenframeProject"), "/Fotos/Hafen.keenframeProject");
    EXPECT_EQ(WithProjectEnding("/Fotos/Hafen.KEENFRAMEPROJECT"), "/Fotos/Hafen.KEENFRAMEPROJECT.keenframeProject");

    // A project in folders that do not exist yet (as a new undo level's).
    const QString deep = user + "temp7/undo.keenframeProject";
    ASSERT_TRUE(WriteProjectFile(request(deep, -1, false)));
    EXPECT_EQ(QSettings(deep, QSettings::IniFormat).value("Version").toInt(), 200);
    EXPECT_TRUE(QFileInfo(user + "temp7/undo.keenframedata").isDir());
}

TEST_F(ProjectWriterTest, CopyDirCases) {
    const QString src = m_root.path() + "/src";
    const QString dst = m_root.path() + "/dst";
    writeTestFile(src + "/a.txt", "new a");
    writeTestFile(src + "/.hidden", "h");

    // Only files, missing destination: nothing can be copied.
    EXPECT_FALSE(CopyDir(src, dst, true));
    EXPECT_FALSE(QFileInfo::exists(dst));
    // With a sub-folder the destination comes with it.
    writeTestFile(src + "/sub/b.txt", "b");
    EXPECT_TRUE(CopyDir(src, dst, false));
    EXPECT_EQ(readTestFile(dst + "/a.txt"), "new a");
    EXPECT_EQ(readTestFile(dst + "/.hidden"), "h");
    EXPECT_EQ(readTestFile(dst + "/sub/b.txt"), "b");

    // An existing file: kept and reported without overwrite, replaced with it.
    writeTestFile(dst + "/a.txt", "old a");
    EXPECT_FALSE(CopyDir(src, dst, false));
    EXPECT_EQ(readTestFile(dst + "/a.txt"), "old a");
    EXPECT_TRUE(CopyDir(src, dst, true));
    EXPECT_EQ(readTestFile(dst + "/a.txt"), "new a");

    // A missing source creates nothing.
    EXPECT_FALSE(CopyDir(m_root.path() + "/nothing", m_root.path() + "/made", true));
    EXPECT_FALSE(QFileInfo::exists(m_root.path() + "/made"));

    // A link to a folder (here its own parent) is copied as a link, not walked.
    ASSERT_TRUE(QFile::link(src, src + "/sub/loop"));
    const QString dst2 = m_root.path() + "/dst2";
    EXPECT_TRUE(CopyDir(src, dst2, true));
    EXPECT_TRUE(QFileInfo(dst2 + "/sub/loop").isSymLink());
    EXPECT_EQ(QFileInfo(dst2 + "/sub/loop").symLinkTarget(), src);
}

TEST_F(ProjectWriterTest, RemoveDirCases) {
    EXPECT_TRUE(RemoveDir(m_root.path() + "/never"));

    const QString folder = m_root.path() + "/level";
    writeTestFile(folder + "/a/b/c.txt", "c");
    writeTestFile(folder + "/.h", "h");
    EXPECT_TRUE(RemoveDir(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));

    // Links into a folder outside: the links go, the folder and its files stay.
    const QString outside = m_root.path() + "/outside";
    writeTestFile(outside + "/keep.txt", "keep");
    writeTestFile(folder + "/x.txt", "x");
    ASSERT_TRUE(QFile::link(outside, folder + "/link"));
    ASSERT_TRUE(QFile::link(outside + "/keep.txt", folder + "/filelink"));
    ASSERT_TRUE(QFile::link(m_root.path() + "/gone", folder + "/dangling"));
    EXPECT_TRUE(RemoveDir(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(readTestFile(outside + "/keep.txt"), "keep");
    // The folder itself a link: only the link goes.
    ASSERT_TRUE(QFile::link(outside, m_root.path() + "/alias"));
    EXPECT_TRUE(RemoveDir(m_root.path() + "/alias"));
    EXPECT_FALSE(QFileInfo(m_root.path() + "/alias").isSymLink());
    EXPECT_EQ(readTestFile(outside + "/keep.txt"), "keep");

    // An entry that cannot be deleted: false, and the folder stays.
    writeTestFile(folder + "/locked/file.txt", "f");
    {
        LockedFolder lock(folder + "/locked");
        ASSERT_TRUE(lock.locked());
        EXPECT_FALSE(RemoveDir(folder));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_TRUE(QFileInfo::exists(folder + "/locked/file.txt"));
    }
    EXPECT_TRUE(RemoveDir(folder));
}

TEST_F(ProjectWriterTest, ClearUndoRemovesOnlyUndoLevels) {
    const QStringList levels = {"temp0", "temp1", "temp2", "temp3", "temp15"};
    const QStringList kept = {"Temp", "Attempt.keenframedata", "templates", "History", "temp", "temp1a", "mytemp2"};
    for (const QString& name : levels + kept) writeTestFile(user + name + "/f.txt", "x");
    // A level that is a link: the link goes, its target stays.
    const QString outside = m_root.path() + "/outside";
    writeTestFile(outside + "/keep.txt", "keep");
    ASSERT_TRUE(QFile::link(outside, user + "temp9"));

    EXPECT_EQ(ClearUndoFolders(user), 6);
    for (const QString& name : levels) EXPECT_FALSE(QFileInfo::exists(user + name)) << name.toStdString();
    for (const QString& name : kept) EXPECT_TRUE(QFileInfo::exists(user + name + "/f.txt")) << name.toStdString();
    EXPECT_FALSE(QFileInfo(user + "temp9").isSymLink());
    EXPECT_EQ(readTestFile(outside + "/keep.txt"), "keep");

    for (const char* name : {"temp0", "temp12", "temp49999"}) EXPECT_TRUE(IsUndoFolderName(name)) << name;
    for (const char* name : {"temp", "Temp1", "temp1a", "xtemp1", "templates", "temp-1", "temp 1"})
        EXPECT_FALSE(IsUndoFolderName(name)) << name;
}

}  // namespace
