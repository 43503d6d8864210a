// A project save killed at every single step of its writes, and links or
// special files in the place of every file a save writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/core_fixture.h"
#include "core/mp_settings.h"
#include "core/progress_hook.h"
#include "files/project/project_writer.h"
#include "files/series_fixture.h"
#include "merge/pixel_files.h"
#include "model/model_services.h"
#include "model/photo_reader.h"
#include "platform/safe_file.h"

using namespace kf::files;

namespace {

class ErrorLog final : public kf::core::IProgressHook {
public:
    ErrorLog() : m_previous(&kf::core::progressHook()) { kf::core::setProgressHook(this); }
    ~ErrorLog() override { kf::core::setProgressHook(m_previous); }
    void message(int, const QString& text, int type, float) override {
        if (type == 2) errors << text;
    }
    QStringList errors;

private:
    kf::core::IProgressHook* m_previous;
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a project opens as: the weight and pixels of each exposure; empty
// when it does not open.
struct Opened {
    bool ok = false;
    std::vector<float> weights;
    std::vector<std::vector<uint16_t>> images;
    bool operator==(const Opened& o) const { return ok == o.ok && weights == o.weights && images == o.images; }
};

Opened openProject(const QString& path) {
    Opened result;
    if (!QFileInfo(path).isFile()) return result;
    QSettings ini(path, QSettings::IniFormat);
    if (!ini.contains("ExposureSeries/Count")) return result;
    CExposureSeries series;
    series.Load(&ini, ProjectDataFolder(path));
    if (series.LastLoadFailed() || series.GetExposureCount() == 0) return result;
    result.ok = true;
    for (CExposure* e : series.m_vExposures) {
        result.weights.push_back(e->m_fGlobalWeight);
        result.images.push_back(e->m_vImage);
    }
    return result;
}

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& info : QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (info.isDir()) copyTree(info.absoluteFilePath(), to + "/" + info.fileName());
        else ASSERT_TRUE(QFile::copy(info.absoluteFilePath(), to + "/" + info.fileName()));
    }
}

int g_killAt = 0;
int g_steps = 0;
void killAtStep(const char*) {
    if (++g_steps == g_killAt) ::raise(SIGKILL);
}
// Killed once the bytes are written, before they are flushed.
void killAtFlush(const char* step) {
    if (std::strcmp(step, "sync") == 0) ::raise(SIGKILL);
}

class ProjectSaveSafety : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        fotos = m_root.path() + "/Fotos";
        QDir().mkpath(fotos);
        // As in the program: the journal that lets a clean-up tell the
        // temporary files of killed writes from anyone else's.
        kf::platform::setTemporaryFileJournal(m_root.path() + "/temporary-files.journal");
    }
    void TearDown() override {
        kf::platform::setTemporaryFileJournal(QString());
        CoreTest::TearDown();
    }
    SProjectWriteRequest request(const QString& path, int undoLevel = -1, bool undoSave = false) const {
        SProjectWriteRequest r;
        r.projectPath = path;
        r.userFolder = m_root.path() + "/user/";
        r.undoLevel = undoLevel;
        r.undoSave = undoSave;
        return r;
    }
    QTemporaryDir m_root;
    QString fotos;
};

// Changes every exposure so that the new save differs from the old one in
// its keys and in every pixel file.
void changeSeries(CExposureSeries& series) {
    for (CExposure* e : series.m_vExposures) {
        e->m_fGlobalWeight = 0.25f;
        for (uint16_t& v : e->m_vImage) v = uint16_t(65535 - v);
        for (int16_t& v : e->m_vWeightCorrection) v = int16_t(v + 7);
    }
}

TEST_F(ProjectSaveSafety, AKillAtAnyStepOfASaveLeavesTheOldOrTheNewProject) {
    kftest::FixtureImages images(2, 64, 48);
    auto series = kftest::LoadSeries(images.paths());
    for (CExposure* e : series->m_vExposures) e->m_vWeightCorrection.assign(size_t(64 * 48), int16_t(3));
    const QString pristine = m_root.path() + "/pristine";
    const QString pristineProject = pristine + "/Hafen.keenframeProject";
    QDir().mkpath(pristine);
    writeFile(m_root.path() + "/user/temp0/undo.dat", "level 0");
    ASSERT_TRUE(WriteProjectFile(request(pristineProject, 0, true)));
    const Opened before = openProject(pristineProject);
    ASSERT_TRUE(before.ok);

    // A save in a child process of the changed series, stopped at the
    // step given (0: never); the exit status.
    auto saveInChild = [&](const QString& path, int killAt) {
        // The loads before start the next decoder on a thread of their own:
        // a fork while it allocates leaves the child waiting on the
        // allocator's lock.
        kfload::WaitForIdleDecoderPool();
        const pid_t child = ::fork();
        if (child == 0) {
            g_killAt = killAt;
            g_steps = 0;
            // The scratch folders of writers by name (the settings library)
            // that a kill leaves behind stay within the test's folder.
            QDir().mkpath(m_root.path() + "/scratch");
            qputenv("TMPDIR", QFile::encodeName(m_root.path() + "/scratch"));
            kf::platform::setWriteStepHook(&killAtStep);
            changeSeries(*series);
            ::_exit(WriteProjectFile(request(path, 0, true)) ? 0 : 1);
        }
        int status = -1;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
        return status;
    };

    // The project as a save completed without interruption leaves it.
    const QString whole = m_root.path() + "/whole/Hafen.keenframeProject";
    copyTree(pristine, m_root.path() + "/whole");
    const int wholeStatus = saveInChild(whole, 0);
    ASSERT_TRUE(WIFEXITED(wholeStatus) && WEXITSTATUS(wholeStatus) == 0);
    const Opened after = openProject(whole);
    ASSERT_TRUE(after.ok);
    ASSERT_FALSE(before == after);

    int killedRuns = 0, oldSeen = 0, newSeen = 0;
    for (int step = 1; step < 400; ++step) {
        const QString folder = m_root.path() + QStringLiteral("/run%1").arg(step);
        copyTree(pristine, folder);
        const QString path = folder + "/Hafen.keenframeProject";
        const int status = saveInChild(path, step);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "step " << step;

        // The next start or open settles what the killed save left.
        RecoverProjectSave(path);
        const Opened opened = openProject(path);
        EXPECT_TRUE(opened == before || opened == after) << "killed at step " << step;
        oldSeen += opened == before;
        newSeen += opened == after;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden) +
                                       QDir(folder + "/Hafen.keenframedata").entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(!name.endsWith(".part") && !name.endsWith(".saving") && !name.endsWith(".new"))
                << name.toStdString() << " left after step " << step;
        if (!killed) {
            EXPECT_TRUE(opened == after);
            break;
        }
        ++killedRuns;
    }
    // Every step of a save was a kill point, and both outcomes occurred.
    EXPECT_GT(killedRuns, 20);
    std::printf("%d kill points\n", killedRuns);
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
}

TEST_F(ProjectSaveSafety, ALinkOrSpecialFileInThePlaceOfAnyWrittenFileIsRefused) {
    kftest::FixtureImages images(1, 32, 24);
    auto series = kftest::LoadSeries(images.paths());
    series->m_vExposures[0]->m_vWeightCorrection.assign(size_t(32 * 24), int16_t(1));
    const QString victim = m_root.path() + "/victim/notes.txt";
    writeFile(victim, "my notes");
    writeFile(m_root.path() + "/user/temp0/undo.dat", "level 0");

    const QStringList written = {"Hafen.keenframeProject", "Hafen.keenframedata/CMap0000.dat",
                                 "Hafen.keenframedata/MWMap0000.dat", "Hafen.keenframedata/timeline.ini",
                                 "Hafen.keenframedata"};
    for (const QString& entry : written)
        for (const char* kind : {"link", "dangling link", "fifo"}) {
            if (entry.endsWith("keenframedata") && QString(kind) == "fifo") continue;  // reported as not made
            const QString folder = m_root.path() + "/" + QString(entry).replace('/', '_') + "_" + kind;
            const QString path = folder + "/Hafen.keenframeProject";
            QDir().mkpath(folder);
            ASSERT_TRUE(WriteProjectFile(request(path, 0, true)));
            const QByteArray project = readFile(path);
            const QString target = folder + "/" + entry;
            if (entry.endsWith("keenframedata")) QProcess::execute("rm", {"-rf", target});
            else QFile::remove(target);
            const QString kindText = kind;
            if (kindText == "link") ASSERT_TRUE(QFile::link(victim, target));
            else if (kindText == "dangling link") ASSERT_TRUE(QFile::link(m_root.path() + "/nowhere", target));
            else ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);

            ErrorLog log;
            EXPECT_FALSE(WriteProjectFile(request(path, 0, true))) << target.toStdString() << " " << kind;
            ASSERT_EQ(log.errors.size(), 1) << target.toStdString() << " " << kind;
            EXPECT_TRUE(log.errors[0].contains(target)) << log.errors[0].toStdString();
            EXPECT_TRUE(log.errors[0].contains("Verknüpfung")) << log.errors[0].toStdString();
            EXPECT_EQ(readFile(victim), "my notes");
            EXPECT_FALSE(QFileInfo::exists(m_root.path() + "/nowhere"));
            if (!entry.endsWith(".keenframeProject")) {
                EXPECT_EQ(readFile(path), project) << kind;
            }
        }
}

TEST(SafeFile, WritesReplaceOnlyRegularFilesAndReadsBoundRegularFiles) {
    QTemporaryDir root;
    const QString file = root.path() + "/a.ini";
    EXPECT_EQ(kf::platform::writeFileSafely(file, "one"), kf::platform::FileWrite::Ok);
    EXPECT_EQ(readFile(file), "one");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(kf::platform::writeFileSafely(file, "two"), kf::platform::FileWrite::Ok);
    EXPECT_EQ(readFile(file), "two");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the replaced file's permissions
    // Only the file: no temporary file stays.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.ini"}));

    const QString link = root.path() + "/link.ini";
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_EQ(kf::platform::writeFileSafely(link, "three"), kf::platform::FileWrite::TargetIsLink);
    EXPECT_EQ(readFile(file), "two");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    const QString fifo = root.path() + "/fifo";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(kf::platform::writeFileSafely(fifo, "x"), kf::platform::FileWrite::TargetNotRegular);

    QByteArray content;
    EXPECT_EQ(kf::platform::readRegularFile(fifo, 100, &content), kf::platform::FileRead::NotRegular);
    EXPECT_EQ(kf::platform::readRegularFile("/dev/zero", 100, &content), kf::platform::FileRead::NotRegular);
    EXPECT_EQ(kf::platform::readRegularFile(root.path() + "/none", 100, &content), kf::platform::FileRead::Missing);
    EXPECT_EQ(kf::platform::readRegularFile(file, 2, &content), kf::platform::FileRead::TooLarge);
    EXPECT_EQ(kf::platform::readRegularFile(link, 100, &content), kf::platform::FileRead::Ok);
    EXPECT_EQ(content, "two");
}

TEST(SafeFile, TheNextStartRemovesTheTemporaryFilesOfAKilledWrite) {
    QTemporaryDir root;
    kf::platform::setTemporaryFileJournal(root.path() + "/journal");
    const QString target = root.path() + "/photos/bild.tif";
    QDir().mkpath(root.path() + "/photos");
    kfload::WaitForIdleDecoderPool();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        kf::platform::setWriteStepHook(&killAtFlush);
        kf::platform::writeFileSafely(target, "pixels");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = QDir(root.path() + "/photos").entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(kf::platform::isTemporaryFileName(left[0])) << left[0].toStdString();
    // A user's file listed in a damaged journal is never removed.
    writeFile(root.path() + "/photos/keep.tif", "mine");
    {
        QFile journal(root.path() + "/journal");
        ASSERT_TRUE(journal.open(QIODevice::Append));
        journal.write(QFile::encodeName(root.path() + "/photos/keep.tif") + "\n");
    }
    EXPECT_EQ(kf::platform::removeJournalledLeftovers(), 1);
    EXPECT_EQ(QDir(root.path() + "/photos").entryList(QDir::Files | QDir::Hidden), QStringList({"keep.tif"}));
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/journal"));
    kf::platform::setTemporaryFileJournal(QString());
}

}  // namespace

namespace {

struct SeriesErrors : kfmodel::IProgressSink {
    SeriesErrors() { kfmodel::SetProgressSink(this); }
    ~SeriesErrors() override { kfmodel::SetProgressSink(nullptr); }
    void error(int, const QString& text) override { errors << text; }
    QStringList errors;
};

// A project opens only as the picture it saved: a coding mode that is valid
// but not the one the files were written with (an edited or damaged
// SaveMode) decodes into another picture, which is refused by name. A
// project written before the picture's digest was kept opens as it did.
TEST_F(ProjectSaveSafety, APictureDecodedOtherwiseThanSavedIsRefused) {
    // Compressed files are coded: the coding mode decides how they decode.
    const int compression = MP_UI_GetCompression();
    MP_UI_SetCompression(1);
    struct Restore {
        int value;
        ~Restore() {
            MP_UI_SetCompression(value);
            kfmodel::SetProjectCodingMode(kfmodel::kLosslessCodingMode);
        }
    } restore{compression};
    // The program's coding of pixel files (the test program's default only
    // copies them).
    kf::merge::InstallPixelFileServices();
    struct Uninstall {
        ~Uninstall() {
            kfmodel::SetBufferCodec(nullptr);
            kfmodel::SetPixelFileJobs(nullptr);
        }
    } uninstall;
    kftest::FixtureImages images(2, 40, 30);
    auto series = kftest::LoadSeries(images.paths());
    const QString path = fotos + "/Hafen.keenframeProject";
    ASSERT_TRUE(WriteProjectFile(request(path)));
    const Opened saved = openProject(path);
    ASSERT_TRUE(saved.ok);
    EXPECT_TRUE(QSettings(path, QSettings::IniFormat).contains("Exposure0000/PictureDigest"));

    for (const int wrong : {8, 16, 19, 25}) {
        SCOPED_TRACE(wrong);
        kfmodel::SetProjectCodingMode(wrong);
        SeriesErrors log;
        EXPECT_FALSE(openProject(path).ok);
        ASSERT_FALSE(log.errors.isEmpty());
        EXPECT_TRUE(log.errors.last().contains("Projektdaten passen nicht zum gespeicherten Bild: CMap0000.dat"))
            << log.errors.last().toStdString();
    }
    kfmodel::SetProjectCodingMode(kfmodel::kLosslessCodingMode);
    EXPECT_EQ(openProject(path), saved);

    // Written before: no digest of the picture, opened as before.
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.remove("Exposure0000/PictureDigest");
        ini.remove("Exposure0001/PictureDigest");
    }
    EXPECT_EQ(openProject(path), saved);
}

}  // namespace
