// Program start-up: the real program offscreen in temporary home folders
// (installation run, full start, forwarding), and the start-up services in
// process: family registration, the installation page, downloads and the
// project file type.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSplashScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>

#include "app/command_line.h"
#include "app/file_downloader.h"
#include "app/file_type_registration.h"
#include "app/image_file_types.h"
#include "app/ordered_ini.h"
#include "app/program_settings.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "files/handoff.h"
#include "files/history/history_store.h"
#include "files/ini_file.h"
#include "files/undo/undo_levels.h"
#include "gui/dialog_service.h"
#include "gui/info_windows.h"
#include "gui/raw/raw_module_profiles.h"
#include "gui/window_bases.h"
#include "common/child_run.h"
#include "gui_support.h"
#include "model/photo_reader.h"
#include "platform/file_names.h"
#include "platform/process_starter.h"
#include "platform/safe_file.h"

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// A fresh home and XDG folders for one run of the real program.
struct ProgramRun {
    QTemporaryDir home;
    QString stdoutText;
    int exitCode = -1;
    // Further variables of the run.
    QList<QPair<QString, QString>> extra;
    // The folder the program starts in (the test's own when empty).
    QString workingFolder;
    // No display at all: neither display variable nor a platform choice.
    bool noDisplay = false;
    QString stderrText;

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        // The single-instance channel lives in the temporary folder: a
        // program started elsewhere on the machine is not this run's.
        env.insert(QStringLiteral("TMPDIR"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A full start closes its window once it has shown.
        env.insert(QStringLiteral("KEENFRAME_CLOSE_AFTER_MS"), QStringLiteral("0"));
        for (const auto& [name, value] : extra) env.insert(name, value);
        if (noDisplay)
            for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QLatin1String(name));
        return env;
    }
    QString user(const QString& name) const { return home.path() + QStringLiteral("/Keenframe standard/") + name; }

    void run(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(environment());
        if (!workingFolder.isEmpty()) p.setWorkingDirectory(workingFolder);
        p.start(program, args);
        ASSERT_TRUE(p.waitForStarted(10000));
        ASSERT_TRUE(p.waitForFinished(120000));
        stdoutText = QString::fromUtf8(p.readAllStandardOutput());
        stderrText = QString::fromUtf8(p.readAllStandardError());
        exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

// Runs the program as ProgramRun::run does, by fork and exec and waited on
// with wait4, for its peak resident memory in KiB (what QProcess cannot
// tell); -1 when it had not ended within boundMs (it is killed then).
long runMeasured(ProgramRun& run, const QString& program, const QStringList& args, int boundMs) {
    const QString out = run.home.filePath(QStringLiteral("program-output.txt"));
    std::vector<QByteArray> argBytes{QFile::encodeName(program)}, envBytes;
    for (const QString& a : args) argBytes.push_back(QFile::encodeName(a));
    for (const QString& e : run.environment().toStringList()) envBytes.push_back(e.toUtf8());
    std::vector<char*> argv, envp;
    for (QByteArray& a : argBytes) argv.push_back(a.data());
    for (QByteArray& e : envBytes) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const QByteArray outName = QFile::encodeName(out);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(outName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) ::dup2(fd, STDOUT_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    struct rusage usage {};
    QElapsedTimer clock;
    clock.start();
    pid_t done = 0;
    while ((done = ::wait4(pid, &status, WNOHANG, &usage)) == 0 && clock.elapsed() < boundMs)
        ::usleep(20000);
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::wait4(pid, &status, 0, &usage);
        return -1;
    }
    run.stdoutText = QString::fromUtf8(readFile(out));
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return usage.ru_maxrss;
}

// A w x h photograph-like JPEG (gradients and a few hard edges).
bool writePhoto(const QString& path, int w, int h, FREE_IMAGE_FORMAT format = FIF_JPEG) {
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    if (!b) return false;
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const bool block = (x / 250 + y / 250) % 2 == 0;
            row[x * 3 + FI_RGBA_RED] = BYTE(40 + (x * 160) / w + (block ? 30 : 0));
            row[x * 3 + FI_RGBA_GREEN] = BYTE(50 + (y * 150) / h);
            row[x * 3 + FI_RGBA_BLUE] = BYTE(block ? 140 : 70);
        }
    }
    const bool ok = FreeImage_Save(format, b, QFile::encodeName(path).constData(), format == FIF_JPEG ? 90 : 0);
    FreeImage_Unload(b);
    return ok;
}

// The program copied into a folder of its own, optionally with the check
// program beside it.
QString copyProgram(const QTemporaryDir& dir, bool withCheck) {
    const QString program = dir.filePath(QStringLiteral("keenframe"));
    QFile::copy(QStringLiteral(KF_PROGRAM), program);
    // The shipped presets belong to the program folder: a full start needs them.
    const QDir settings(QFileInfo(QStringLiteral(KF_PROGRAM)).absolutePath() + QStringLiteral("/settings"));
    QDir(dir.path()).mkpath(QStringLiteral("settings"));
    for (const QString& f : settings.entryList({QStringLiteral("keenframepp_v2_*.ini")}, QDir::Files))
        QFile::copy(settings.filePath(f), dir.filePath(QStringLiteral("settings/") + f));
    if (withCheck) QFile::copy(QStringLiteral(KF_CLCHECK), dir.filePath(QStringLiteral("kf_clcheck")));
    // Photos are read by the decoder program beside it.
    QFile::copy(QStringLiteral(KF_DECODE_PROGRAM), dir.filePath(QStringLiteral("kf_decode")));
    return program;
}

TEST(StartupProcess, InstallationRunWritesItsFilesOnly) {
    ProgramRun run;
    run.run(QStringLiteral(KF_PROGRAM), {QStringLiteral("-InitializeAndExit"), QStringLiteral("-Lang_FR")});
    EXPECT_EQ(run.exitCode, 0);
    const QByteArray plugin = readFile(run.user(QStringLiteral("plugin.ini")));
    EXPECT_TRUE(plugin.contains("\r\nApplicationPath=" + QFileInfo(QStringLiteral(KF_PROGRAM)).absolutePath().toUtf8() +
                                "\r\n"))
        << plugin.toStdString();
    EXPECT_TRUE(plugin.contains("MaxImages=1\r\n"));
    EXPECT_EQ(QSettings(run.user(QStringLiteral("language.ini")), QSettings::IniFormat)
                  .value(QStringLiteral("locale"))
                  .toString(),
              QStringLiteral("fr_FR"));
    const QString family = run.home.path() + QStringLiteral("/Lumora Series/Keenframe standard.ini");
    QSettings fam(family, QSettings::IniFormat);
    EXPECT_EQ(fam.value(QStringLiteral("Version_Build")).toInt(), 2658);
    EXPECT_EQ(fam.value(QStringLiteral("Path")).toString(), QFileInfo(QStringLiteral(KF_PROGRAM)).absolutePath());
    EXPECT_FALSE(QFile::exists(run.user(QStringLiteral("startup.log"))));

    ProgramRun lower;
    lower.run(QStringLiteral(KF_PROGRAM), {QStringLiteral("-InitializeAndExit"), QStringLiteral("-lang_fr")});
    EXPECT_EQ(lower.exitCode, 0);
    EXPECT_FALSE(QFile::exists(lower.user(QStringLiteral("language.ini"))));
    EXPECT_TRUE(QFile::exists(lower.user(QStringLiteral("plugin.ini"))));
}

// The temporary files of safe writes in a folder.
QStringList temporariesIn(const QString& folder) {
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (kf::platform::isTemporaryFileName(name)) found << name;
    return found;
}

// The own journals of processes that wrote beside a running program.
QStringList ownJournalsIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("temporary-files.??????.journal")}, QDir::Files | QDir::Hidden);
}

// A write left unfinished by a process that ends (as a kill would leave
// it), recorded in the program's journal or, with own, in a journal of the
// process's own.
void leaveUnfinishedWrite(const QString& userFolder, const QString& target, bool own) {
    // The child allocates: no fork while the decoder pool's thread may.
    kfload::WaitForIdleDecoderPool();
    const pid_t child = ::fork();
    if (child == 0) {
        if (own) kf::platform::useOwnTemporaryFileJournal(userFolder);
        else kf::platform::setTemporaryFileJournal(userFolder + QStringLiteral("temporary-files.journal"));
        auto* unfinished = new kf::platform::CSafeFileWriter(target);
        ::_exit(unfinished->open() && unfinished->write("[General]\n", 10) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// An installation run beside a program that holds the per-user folder (an
// installer run while the user has the program open) writes its files all
// the same and ends with 0, handing nothing over and touching nothing the
// program owns: its journal (and the temporary file a killed write left
// that it names), its undo levels. Its own writes are recorded in a journal
// of its own, which goes when they are done; what an installation killed
// beside the program left goes at the next run. Once the program has
// ended, a run holds the folder and cleans up after the program's journal.
TEST(StartupProcess, AnInstallationRunWritesItsFilesBesideARunningProgram) {
    ProgramRun run;
    QProcess owner;
    owner.setProcessEnvironment(run.environment());
    owner.start(QStringLiteral(KF_SINGLE_INSTANCE_HOST), {QStringLiteral("--messages"), QStringLiteral("1")});
    ASSERT_TRUE(owner.waitForStarted(10000));
    ASSERT_TRUE(owner.waitForReadyRead(20000));
    ASSERT_TRUE(owner.readAllStandardOutput().contains("Instance owner ready"));

    const QString user = run.user(QString());
    ASSERT_TRUE(QDir().mkpath(user + QStringLiteral("temp0")));
    writeFile(user + QStringLiteral("temp0/undo.png"), "png");
    leaveUnfinishedWrite(user, run.user(QStringLiteral("options.ini")), false);
    const QString journal = run.user(QStringLiteral("temporary-files.journal"));
    const QByteArray journalBefore = readFile(journal);
    ASSERT_FALSE(journalBefore.isEmpty());
    const QStringList programsTemporary = temporariesIn(user);
    ASSERT_EQ(programsTemporary.size(), 1);
    // An installation killed beside the program.
    leaveUnfinishedWrite(user, run.user(QStringLiteral("plugin.ini")), true);
    ASSERT_EQ(ownJournalsIn(user).size(), 1);
    ASSERT_EQ(temporariesIn(user).size(), 2);

    run.run(QStringLiteral(KF_PROGRAM), {QStringLiteral("-InitializeAndExit"), QStringLiteral("-Lang_FR")});
    EXPECT_EQ(run.exitCode, 0) << run.stdoutText.toStdString() << run.stderrText.toStdString();
    EXPECT_TRUE(run.stderrText.isEmpty()) << run.stderrText.toStdString();
    EXPECT_TRUE(run.stdoutText.contains(QStringLiteral("Removed 1 temporary files of interrupted writes")))
        << run.stdoutText.toStdString();
    const QByteArray plugin = readFile(run.user(QStringLiteral("plugin.ini")));
    EXPECT_EQ(plugin, "[General]\r\nApplicationPath=" + QFileInfo(QStringLiteral(KF_PROGRAM)).absolutePath().toUtf8() +
                          "\r\nMaxImages=1\r\n");
    EXPECT_EQ(QSettings(run.user(QStringLiteral("language.ini")), QSettings::IniFormat).value(QStringLiteral("locale")).toString(),
              QStringLiteral("fr_FR"));
    EXPECT_EQ(QSettings(run.home.path() + QStringLiteral("/Lumora Series/Keenframe standard.ini"), QSettings::IniFormat)
                  .value(QStringLiteral("Version_Build"))
                  .toInt(),
              2658);
    // The program's own: untouched.
    EXPECT_EQ(readFile(journal), journalBefore);
    EXPECT_EQ(temporariesIn(user), programsTemporary);
    EXPECT_EQ(readFile(user + QStringLiteral("temp0/undo.png")), QByteArray("png"));
    EXPECT_TRUE(ownJournalsIn(user).isEmpty()) << ownJournalsIn(user).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(temporariesIn(run.home.path() + QStringLiteral("/Lumora Series")).isEmpty());

    // Nothing was handed over: the program still waits for its one text,
    // and takes it.
    QProcess forward;
    forward.setProcessEnvironment(run.environment());
    forward.start(QStringLiteral(KF_SINGLE_INSTANCE_HOST), {QStringLiteral("last.tif")});
    ASSERT_TRUE(forward.waitForFinished(60000));
    EXPECT_EQ(forward.exitCode(), 0);
    ASSERT_TRUE(owner.waitForFinished(30000));
    EXPECT_EQ(owner.exitCode(), 0);
    const QByteArray received = owner.readAllStandardOutput();
    EXPECT_EQ(received.count("Message received: "), 1) << received.constData();
    EXPECT_TRUE(received.contains("Message received: last.tif\n")) << received.constData();

    // The program has ended: a run holds the folder, and the temporary file
    // the program's journal names goes first.
    run.run(QStringLiteral(KF_PROGRAM), {QStringLiteral("-InitializeAndExit"), QStringLiteral("-Lang_FR")});
    EXPECT_EQ(run.exitCode, 0) << run.stderrText.toStdString();
    EXPECT_TRUE(run.stdoutText.contains(QStringLiteral("Removed 1 temporary files of interrupted writes")))
        << run.stdoutText.toStdString();
    EXPECT_TRUE(temporariesIn(user).isEmpty()) << temporariesIn(user).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QSettings(run.user(QStringLiteral("language.ini")), QSettings::IniFormat).value(QStringLiteral("locale")).toString(),
              QStringLiteral("fr_FR"));
    // Every write of the run was recorded and done with.
    const QByteArray records = readFile(journal);
    EXPECT_GT(records.count("\n+ "), 0) << records.constData();
    EXPECT_EQ(records.count("\n+ ") + records.startsWith("+ "), records.count("\n- ")) << records.constData();
}

TEST(StartupProcess, FullStartWithoutCheckProgramFallsBackToCpu) {
    QTemporaryDir folder;
    const QString program = copyProgram(folder, false);
    ProgramRun run;
    run.run(program, {});
    EXPECT_EQ(run.exitCode, 0);
    const QString log = QString::fromUtf8(readFile(run.user(QStringLiteral("startup.log"))));
    for (const char* line : {"Programm-ID: KEENFRAME_1_2_FCDF957E\n", "Programm-Version: 1.19.2658\n",
                             "OpenCLCheck.exe = -2\n", "siErrorFlag: -1\n", "OpenCL init failed\n",
                             "call MP_UI_SetCalcForceMode(MP_CALCMODE_CPU)\n", "Setting IdealThreadCount: ",
                             "QSysInfo::WindowsVersion: 0\n", "Argc: 1 Argv: \n", " ms - LoadAllLumoraSeriesIniInformation\n",
                             " ms - MainWindow Init\n"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line << "\n" << log.toStdString();
    // The main window's construction steps, one timing line each, in order.
    const QStringList lines = log.split(QLatin1Char('\n'));
    QStringList steps;
    const QRegularExpression timing(QStringLiteral("^\\d+ ms - (.*)$"));
    for (const QString& line : lines)
        if (const auto m = timing.match(line); m.hasMatch()) steps << m.captured(1);
    ASSERT_GE(steps.size(), 2);
    EXPECT_EQ(steps.first(), QStringLiteral("LoadAllLumoraSeriesIniInformation"));
    EXPECT_EQ(steps.last(), QStringLiteral("MainWindow Init"));
    // The window was shown and closed: its state is kept.
    EXPECT_TRUE(QFile::exists(run.user(QStringLiteral("window.ini"))));
    EXPECT_TRUE(log.endsWith(QStringLiteral("_____________________________________________________________\nStarting...\n")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Startup-Time")));
    EXPECT_TRUE(run.stdoutText.contains(QStringLiteral("Startup-Time: "))) << run.stdoutText.toStdString();
    // Started without arguments: the plug-in file and the file type are written.
    EXPECT_TRUE(QFile::exists(run.user(QStringLiteral("plugin.ini"))));
    EXPECT_TRUE(QFile::exists(run.home.path() + QStringLiteral("/.local/share/mime/packages/application-x-keenframe-project.xml")));
}

TEST(StartupProcess, FullStartWithCheckProgramUsesOpenCL) {
    QTemporaryDir folder;
    const QString program = copyProgram(folder, true);
    // The relative path names a picture in the folder the program starts in.
    QTemporaryDir pictures;
    ASSERT_TRUE(writePhoto(pictures.filePath(QStringLiteral("a.tif")), 600, 500, FIF_TIFF));
    ProgramRun run;
    run.workingFolder = pictures.path();
    run.run(program, {QStringLiteral("a.tif")});
    EXPECT_EQ(run.exitCode, 0);
    const QString log = QString::fromUtf8(readFile(run.user(QStringLiteral("startup.log"))));
    EXPECT_TRUE(log.contains(QStringLiteral("OpenCLCheck.exe = 0\n"))) << log.toStdString();
    // The start tries the GPU mode only: past the check the device query
    // runs, and the mode is taken when the machine has a GPU device.
    EXPECT_TRUE(log.contains(QStringLiteral("g_OpenCLManager.setMaxMemAllocSize finished, error: ")))
        << log.toStdString();
    const bool success = log.contains(QStringLiteral("OpenCL init successful\n"));
    EXPECT_NE(success, log.contains(QStringLiteral("OpenCL init failed\n")));
    EXPECT_EQ(success, log.contains(QStringLiteral("siErrorFlag: 0\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("Argc: 2 Argv: ") + pictures.filePath(QStringLiteral("a.tif")) +
                             QLatin1Char('\n')))
        << log.toStdString();
}

TEST(StartupProcess, RelativeNamesOpenFromTheStartingFolder) {
    // The start moves the current folder to the program's; a name relative
    // to the folder the user started in still finds its picture.
    QTemporaryDir pictures;
    QDir(pictures.path()).mkpath(QStringLiteral("in"));
    ASSERT_TRUE(writePhoto(pictures.filePath(QStringLiteral("in/astro.jpg")), 800, 600));
    ProgramRun run;
    run.workingFolder = pictures.path();
    run.run(QStringLiteral(KF_PROGRAM), {QStringLiteral("in/astro.jpg")});
    EXPECT_EQ(run.exitCode, 0);
    const QString log = QString::fromUtf8(readFile(run.user(QStringLiteral("startup.log"))));
    EXPECT_TRUE(log.contains(QStringLiteral("Command Line Load:") + pictures.filePath(QStringLiteral("in/astro.jpg"))))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Series loaded: 1 exposure(s)\n"))) << log.toStdString();
}

TEST(StartupProcess, ConsoleRequestsAnswerWithoutAWindowOrDisplay) {
    const struct {
        const char* argument;
        const char* text;
    } cases[] = {{"--help", "Usage: keenframe [FILE...]"}, {"-h", "--version"}, {"--version", "keenframe 1.19.2658\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        ProgramRun run;
        run.noDisplay = true;
        run.run(QStringLiteral(KF_PROGRAM), {QString::fromLatin1(c.argument)});
        EXPECT_EQ(run.exitCode, 0) << run.stderrText.toStdString();
        EXPECT_TRUE(run.stdoutText.contains(QLatin1String(c.text))) << run.stdoutText.toStdString();
        EXPECT_TRUE(run.stderrText.isEmpty()) << run.stderrText.toStdString();
        // Nothing of a start happened.
        EXPECT_FALSE(QFile::exists(run.user(QStringLiteral("startup.log"))));
        EXPECT_FALSE(QFile::exists(run.home.path() + QStringLiteral("/Lumora Series")));
    }
    // The installation run needs no display either.
    ProgramRun install;
    install.noDisplay = true;
    install.run(QStringLiteral(KF_PROGRAM), {QStringLiteral("-InitializeAndExit")});
    EXPECT_EQ(install.exitCode, 0) << install.stderrText.toStdString();
    EXPECT_TRUE(QFile::exists(install.user(QStringLiteral("plugin.ini"))));
    // A start that needs a window says in one line why it cannot, and ends
    // with its own code, not an abort.
    ProgramRun window;
    window.noDisplay = true;
    window.run(QStringLiteral(KF_PROGRAM), {});
    EXPECT_EQ(window.exitCode, kfapp::kNoDisplayExitCode);
    EXPECT_TRUE(window.stderrText.startsWith(QStringLiteral("keenframe: no display"))) << window.stderrText.toStdString();
    EXPECT_EQ(window.stderrText.count(QLatin1Char('\n')), 1) << window.stderrText.toStdString();
}

TEST(StartupProcess, AnImageOnTheCommandLineOpensInTheWorkingView) {
    QTemporaryDir pictures;
    const QString photo = pictures.filePath(QStringLiteral("Foto am See.jpg"));
    ASSERT_TRUE(writePhoto(photo, 2000, 1500));
    const QString shot = kftest::TestOutputFolder() + QStringLiteral("/startup_image_working_view.png");
    QFile::remove(shot);
    ProgramRun run;
    run.extra << qMakePair(QStringLiteral("KEENFRAME_SCREENSHOT"), shot);
    // A switch the program does not know and an empty argument are noted
    // and left out: the picture still opens.
    run.run(QStringLiteral(KF_PROGRAM), {QStringLiteral("--frobnicate"), photo, QString()});
    EXPECT_EQ(run.exitCode, 0);
    const QString log = QString::fromUtf8(readFile(run.user(QStringLiteral("startup.log"))));
    for (const QString& line : {QStringLiteral("File to open: ") + photo, QStringLiteral("Unknown switch ignored: --frobnicate"),
                                QStringLiteral("Empty arguments ignored: 1")})
        EXPECT_TRUE(log.contains(line + QLatin1Char('\n'))) << line.toStdString() << "\n" << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Command Line Load:") + photo + QLatin1Char('\n'))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Series loaded: 1 exposure(s)\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("InterpretReceivedMessage: "))) << log.toStdString();
    // The window showed the picture in the working view.
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 600);
    const QSettings statistic(run.user(QStringLiteral("statistic.ini")), QSettings::IniFormat);
    EXPECT_EQ(statistic.value(QStringLiteral("m_iSingleImagesLoaded")).toInt(), 1);
}

// The real program with something other than a regular file in the place of
// each file it keeps per user (a pipe, a link to a pipe, to a device or to
// nothing, a file beyond the readers' bound) and a journal of temporary
// files of 2 GB (sparse): it comes up, opens the photo on its command line
// (which reads the history), ends when its window is closed, all within a
// bound, and names each refused file and the journal in its log. A reader
// that opened a pipe by name would wait for a writer forever; one that read
// the journal whole would take gigabytes. The kind comes from KF_PLACED.
TEST(StartupProcessChild, DISABLED_OneKindAtThePerUserFiles) {
    const int kind = qEnvironmentVariableIntValue("KF_PLACED");
    const struct {
        const char* what;
        const char* refusal;
    } kinds[] = {
        {"a pipe", ": is not a regular file (a pipe, a device or a folder), not read"},
        {"a link to a pipe", ": is not a regular file (a pipe, a device or a folder), not read"},
        {"a link to a device", ": is not a regular file (a pipe, a device or a folder), not read"},
        {"a link to nothing", ": is a symbolic link to nothing, not read"},
        {"a file beyond the bound", ": is too large, not read"},
    };
    ASSERT_TRUE(kind >= 0 && kind < int(std::size(kinds)));
    SCOPED_TRACE(kinds[kind].what);
    QTemporaryDir pictures;
    const QString photo = pictures.filePath(QStringLiteral("Hafen.jpg"));
    ASSERT_TRUE(writePhoto(photo, 1200, 900));
    ProgramRun run;
    const QString elsewhere = pictures.filePath(QStringLiteral("elsewhere/"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // An older history entry (number 2 of 2) is refused: the load's
    // duplicate check and listing read every entry.
    writeFile(run.user(QStringLiteral("History/index.ini")), "[General]\nIndex=2\n");
    const QStringList readAtStart = {QStringLiteral("window.ini"),         QStringLiteral("stylecode.ini"),
                                     QStringLiteral("statistic.ini"),      QStringLiteral("welcome.ini"),
                                     QStringLiteral("selectedexternal.ini"), QStringLiteral("options.ini"),
                                     QStringLiteral("language.ini"),       QStringLiteral("rawdev.ini"),
                                     QStringLiteral("collapsibles.ini"),   QStringLiteral("History/hist_000000002.ini")};
    // Read later (a save, the OpenCL start) or not at all in this run: no
    // line is asked for, but none may hold the program either.
    const QStringList readLater = {QStringLiteral("lastsaveformat.ini"), QStringLiteral("kernel.ini"),
                                   QStringLiteral("panorama.ini")};
    for (const QString& name : readAtStart + readLater) {
        const QByteArray at = QFile::encodeName(run.user(name));
        const QByteArray pointee = QFile::encodeName(elsewhere + QString(name).replace(QLatin1Char('/'), QLatin1Char('_')));
        QDir().mkpath(QFileInfo(run.user(name)).absolutePath());
        switch (kind) {
            case 0: ASSERT_EQ(::mkfifo(at.constData(), 0600), 0) << name.toStdString(); break;
            case 1:
                ASSERT_EQ(::mkfifo(pointee.constData(), 0600), 0);
                ASSERT_EQ(::symlink(pointee.constData(), at.constData()), 0);
                break;
            case 2: ASSERT_EQ(::symlink("/dev/zero", at.constData()), 0); break;
            case 3: ASSERT_EQ(::symlink(pointee.constData(), at.constData()), 0); break;
            case 4:
                writeFile(run.user(name), "[General]\n");
                ASSERT_EQ(::truncate(at.constData(), kf::platform::kMaxSettingsFileBytes + 1), 0);
                break;
        }
    }
    const QString journal = run.user(QStringLiteral("temporary-files.journal"));
    writeFile(journal, "");
    ASSERT_EQ(::truncate(QFile::encodeName(journal).constData(), off_t(2) << 30), 0);
    const QString shot = kftest::TestOutputFolder() + QStringLiteral("/startup_refused_in_place_%1.png").arg(kind);
    QFile::remove(shot);
    run.extra << qMakePair(QStringLiteral("KEENFRAME_SCREENSHOT"), shot);
    QElapsedTimer clock;
    clock.start();
    // The window closes itself once it has shown, as a user would close it.
    const long peakKiB = runMeasured(run, QStringLiteral(KF_PROGRAM), {photo}, 240000);
    std::printf("start, load and close with %s in place: %lld ms, peak %ld KiB\n", kinds[kind].what,
                (long long)clock.elapsed(), peakKiB);
    ASSERT_GT(peakKiB, 0) << "the program did not end";
    EXPECT_EQ(run.exitCode, 0);
    // Far below what reading the journal whole would take.
    if (!kftest::UnderAddressSanitizer()) { EXPECT_LT(peakKiB, 1536L * 1024); }
    const QString startLog = QString::fromUtf8(readFile(run.user(QStringLiteral("startup.log"))));
    EXPECT_TRUE(startLog.endsWith(QStringLiteral("\nStarting...\n"))) << startLog.toStdString();
    const QString log = startLog + run.stdoutText;
    EXPECT_TRUE(log.contains(QStringLiteral("Series loaded: 1 exposure(s)\n"))) << log.toStdString();
    for (const QString& name : readAtStart)
        EXPECT_TRUE(log.contains(run.user(name) + QLatin1String(kinds[kind].refusal)))
            << name.toStdString() << "\n" << log.toStdString();
    EXPECT_TRUE(log.contains(journal + QStringLiteral(": is too large (2147483648 bytes) for a journal of temporary files")))
        << log.toStdString();
    EXPECT_LT(QFileInfo(journal).size(), 64 * 1024);
    // The window showed the photo in its default layout.
    const QImage picture(shot);
    EXPECT_GT(picture.width(), 600);
    // What was there is left where it was (a file beyond the bound that is
    // written whole at the close may be replaced by a sane one), and nothing
    // was made where the links lead.
    for (const QString& name : readAtStart + readLater) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(run.user(name)).constData(), &st), 0);
        if (kind == 0) { EXPECT_TRUE(S_ISFIFO(st.st_mode)) << name.toStdString(); }
        else if (kind == 4) { EXPECT_TRUE(S_ISREG(st.st_mode)) << name.toStdString(); }
        else { EXPECT_TRUE(S_ISLNK(st.st_mode)) << name.toStdString(); }
    }
    if (kind == 3) { EXPECT_TRUE(QDir(elsewhere).isEmpty()); }
}

TEST(StartupProcess, RefusedFilesAndAHugeJournalHoldNeitherTheStartNorTheLoad) {
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kind);
        const QString child = QStringLiteral("StartupProcessChild.DISABLED_OneKindAtThePerUserFiles");
        const kftest::SChildResult r = kftest::RunChildTest(child, {QStringLiteral("KF_PLACED=%1").arg(kind)}, 300000);
        EXPECT_TRUE(kftest::PassedAlone(r, child)) << r.output.toStdString();
    }
}

// A link the user made to a regular file of theirs at each per-user file the
// start reads and the close writes (a dotfile manager's): the program reads
// through them, names none as refused, writes the settings of the close into
// the files they lead to, and the links stay.
TEST(StartupProcess, LinksTheUserMadeAreReadAndWrittenThrough) {
    ProgramRun first;
    first.run(QStringLiteral(KF_PROGRAM), {});
    ASSERT_EQ(first.exitCode, 0);
    ProgramRun run;
    QTemporaryDir dotfiles;
    ASSERT_TRUE(QDir().mkpath(run.user(QString())));
    const QStringList names = {QStringLiteral("window.ini"), QStringLiteral("statistic.ini"),
                               QStringLiteral("options.ini"), QStringLiteral("language.ini")};
    for (const QString& name : names) {
        const QByteArray content = readFile(first.user(name));
        ASSERT_FALSE(content.isEmpty()) << name.toStdString();
        writeFile(dotfiles.filePath(name), content);
        ASSERT_TRUE(QFile::link(dotfiles.filePath(name), run.user(name)));
    }
    const int startsBefore =
        QSettings(dotfiles.filePath(QStringLiteral("statistic.ini")), QSettings::IniFormat).value(QStringLiteral("m_iProgramStarted")).toInt();
    run.run(QStringLiteral(KF_PROGRAM), {});
    EXPECT_EQ(run.exitCode, 0);
    const QString log = QString::fromUtf8(readFile(run.user(QStringLiteral("startup.log")))) + run.stdoutText;
    for (const QString& name : names) {
        EXPECT_FALSE(log.contains(run.user(name) + QStringLiteral(": "))) << name.toStdString() << "\n" << log.toStdString();
        EXPECT_EQ(QFile::symLinkTarget(run.user(name)), dotfiles.filePath(name)) << name.toStdString();
    }
    // The start was counted in the file the link leads to.
    EXPECT_EQ(QSettings(dotfiles.filePath(QStringLiteral("statistic.ini")), QSettings::IniFormat)
                  .value(QStringLiteral("m_iProgramStarted")).toInt(), startsBefore + 1);
    for (const QString& folder : {dotfiles.path(), run.user(QString())})
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_FALSE(kf::platform::isTemporaryFileName(name)) << name.toStdString();
}

TEST(StartupProcess, SecondStartForwardsItsArguments) {
    ProgramRun run;
    QProcess owner;
    owner.setProcessEnvironment(run.environment());
    owner.start(QStringLiteral(KF_SINGLE_INSTANCE_HOST), {});
    ASSERT_TRUE(owner.waitForStarted(10000));
    ASSERT_TRUE(owner.waitForReadyRead(20000));
    ASSERT_TRUE(owner.readAllStandardOutput().contains("Instance owner ready"));

    // Relative names reach the running instance, whose current folder is
    // its own, as whole paths.
    QTemporaryDir here;
    run.workingFolder = here.path();
    // A switch it does not know stays with the second start: the running
    // instance would take it for part of a file name.
    run.run(QStringLiteral(KF_PROGRAM),
            {QStringLiteral("a.tif"), QStringLiteral("--frobnicate"), QStringLiteral("Ölfarbe b.tif")});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_TRUE(owner.waitForFinished(20000));
    const QString a = here.filePath(QStringLiteral("a.tif"));
    const QString b = here.filePath(QStringLiteral("Ölfarbe b.tif"));
    // The names arrive apart (the host shows the list's separator as
    // "\0"): "Ölfarbe b.tif" stays one name.
    const QString received = QString::fromUtf8(owner.readAllStandardOutput());
    EXPECT_TRUE(received.contains(QStringLiteral("Message received: ") + a + QStringLiteral("\\0") + b + QLatin1Char('\n')))
        << received.toStdString();
    const QString sent = a + QLatin1Char(' ') + b;
    // The second start says what it did on its own output: the per-user
    // folder is the running program's, and it leaves nothing there (its
    // own journal went with its one write). That write is the family
    // registration, which every start makes.
    const QString expected = QStringLiteral("Programm-ID: KEENFRAME_1_2_FCDF957E\nProgramm-Version: 1.19.2658\n") +
                             QStringLiteral("File to open: ") + a + QStringLiteral("\nFile to open: ") + b +
                             QStringLiteral("\nUnknown switch ignored: --frobnicate\n"
                                            "Application already running: handing the files over\nSendMessage: ") +
                             sent + QStringLiteral("\nThe running instance took them: terminating\n");
    EXPECT_EQ(run.stdoutText.toStdString(), expected.toStdString());
    QStringList written = QDir(run.user(QString())).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QSettings(run.home.path() + QStringLiteral("/Lumora Series/Keenframe standard.ini"), QSettings::IniFormat)
                  .value(QStringLiteral("Path"))
                  .toString(),
              QFileInfo(QStringLiteral(KF_PROGRAM)).absolutePath());
}

// A second start while the running program closes waits until that program
// has ended, and then opens its files as the program: never a second
// program beside the first, never a file lost.
TEST(StartupProcess, ASecondStartDuringACloseOpensItsFilesOnceTheProgramHasEnded) {
    ProgramRun run;
    QProcess owner;
    owner.setProcessEnvironment(run.environment());
    owner.start(QStringLiteral(KF_SINGLE_INSTANCE_HOST),
                {QStringLiteral("--closing-after"), QStringLiteral("0"), QStringLiteral("--closing-for"),
                 QStringLiteral("4000")});
    ASSERT_TRUE(owner.waitForStarted(10000));
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    while (!said.contains("Instance is closing") && clock.elapsed() < 20000) {
        owner.waitForReadyRead(100);
        said += owner.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("Instance is closing")) << said.constData();
    QTemporaryDir here;
    const QString photo = here.filePath(QStringLiteral("hafen.jpg"));
    ASSERT_TRUE(writePhoto(photo, 640, 512));
    QProcess second;
    second.setProcessEnvironment(run.environment());
    second.start(QStringLiteral(KF_PROGRAM), {photo});
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(owner.waitForFinished(30000));
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(second.exitCode(), 0);
    const QString out = QString::fromUtf8(second.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("SendMessage: ") + photo)) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("The running instance has ended: this start is the program now")))
        << out.toStdString();
    EXPECT_FALSE(out.contains(QLatin1String("terminating"))) << out.toStdString();
    // It opened the photo as the program (while its window was built, so in
    // the start-up log, which tells of the wait as well).
    const QString log = QString::fromUtf8(readFile(run.user(QStringLiteral("startup.log"))));
    EXPECT_TRUE(log.contains(QLatin1String("The running instance has ended"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("Series loaded: 1 exposure"))) << log.toStdString();
}

// ---- services in process ----

TEST(Startup, FamilyRegistrationTakesTheLastProgram) {
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("Keenframe")), "x", true);
    writeFile(folder.filePath(QStringLiteral("OpenCLCheck")), "x", true);
    writeFile(folder.filePath(QStringLiteral("unins000")), "x", true);
    writeFile(folder.filePath(QStringLiteral("readme.txt")), "x", false);
    const QString file = QDir::homePath() + QStringLiteral("/Lumora Series/Keenframe standard.ini");
    QFile::remove(file);
    kfapp::WriteFamilyRegistration(folder.path());
    {
        QSettings ini(file, QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("Display_Name")).toString(), QStringLiteral("Keenframe"));
        EXPECT_EQ(ini.value(QStringLiteral("Application")).toString(), folder.path() + QStringLiteral("/Keenframe"));
        EXPECT_EQ(ini.value(QStringLiteral("Version_Family")).toInt(), 11);
        EXPECT_EQ(ini.value(QStringLiteral("Version_Minor")).toInt(), 19);
    }
    writeFile(folder.filePath(QStringLiteral("Zoom")), "x", true);
    // The helper programs beside it sort last but name no program.
    for (const char* helper : {"kf_clcheck", "kf_decode", "kf_plugin_host", "kf_themeimagegen"})
        writeFile(folder.filePath(QLatin1String(helper)), "x", true);
    kfapp::WriteFamilyRegistration(folder.path());
    QSettings ini(file, QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Display_Name")).toString(), QStringLiteral("Zoom"));
    EXPECT_EQ(ini.value(QStringLiteral("Application")).toString(), folder.path() + QStringLiteral("/Zoom"));
}

TEST(Startup, HelpNamesEverySwitchUnderstood) {
    const QString help = kfapp::UsageText(QStringLiteral("keenframe"));
    QStringList understood = kfapp::KnownSwitches();
    understood << QStringLiteral("-h") << QStringLiteral("--help") << QStringLiteral("--version");
    for (const QString& s : understood) EXPECT_TRUE(help.contains(s)) << s.toStdString() << "\n" << help.toStdString();
}

TEST(Startup, MissingDisplayIsToldBeforeAnyWindow) {
    const struct {
        const char* platform;
        const char* display;
        const char* wayland;
        QStringList args;
        bool missing;
    } cases[] = {
        {"", "", "", {}, true},
        {"offscreen", "", "", {}, false},
        {"", "", "", {QStringLiteral("-platform"), QStringLiteral("offscreen")}, false},
        {"", "", "wayland-0", {}, false},
        {"wayland", "", "", {}, true},
        {"xcb", "", "wayland-0", {}, true},
        {"", "remote:0", "", {}, false},
        {"", ":4711", "", {}, true},  // no socket for that local display
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << "|" << c.display << "|" << c.wayland);
        QProcessEnvironment env;
        if (*c.platform) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(c.platform));
        if (*c.display) env.insert(QStringLiteral("DISPLAY"), QLatin1String(c.display));
        if (*c.wayland) env.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(c.wayland));
        const QString text = kfapp::MissingDisplayText(env, c.args);
        EXPECT_EQ(!text.isEmpty(), c.missing) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    }
}

TEST(Startup, InstallationPageOpensOnTheFirstTwoStarts) {
    QTemporaryDir program, user;
    writeFile(program.filePath(QStringLiteral("settings/link_keenframe.ini")),
              "[General]\nopenbrowserpage=https://www.keenframe.example/welcome\n");
    const QString userFolder = user.path() + QLatin1Char('/');
    kftest::UrlRecorder recorder;
    for (int i = 0; i < 3; ++i) kfapp::OpenInstallationPage(program.path(), userFolder);
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls.at(0).toString(), QStringLiteral("https://www.keenframe.example/welcome"));
    EXPECT_EQ(QSettings(userFolder + QStringLiteral("oem.ini"), QSettings::IniFormat)
                  .value(QStringLiteral("loaded"))
                  .toUInt(),
              3u);

    // An empty address touches nothing.
    QTemporaryDir program2, user2;
    writeFile(program2.filePath(QStringLiteral("settings/link_keenframe.ini")), "[General]\nopenbrowserpage=\n");
    kfapp::OpenInstallationPage(program2.path(), user2.path() + QLatin1Char('/'));
    EXPECT_FALSE(QFile::exists(user2.filePath(QStringLiteral("oem.ini"))));
    EXPECT_EQ(recorder.urls.size(), 2);
}

// The start's splash screen: the program folder's picture, shown whole, with
// the first step's message drawn at its foot and nowhere else.
TEST(Startup, SplashPicture) {
    const QString programFolder = QFileInfo(QStringLiteral(KF_PROGRAM)).absolutePath();
    const QImage picture(programFolder + QStringLiteral("/images/keenframestartup.png"));
    ASSERT_FALSE(picture.isNull());
    const std::unique_ptr<QSplashScreen> splash = kfapp::ShowSplash(programFolder);
    QCoreApplication::processEvents();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->message(), QStringLiteral("Initialisiere System\r\n"));
    EXPECT_EQ(splash->size(), picture.size());
    EXPECT_EQ(splash->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));
    const QImage shot =
        kftest::Screenshot(splash.get(), QStringLiteral("splash")).convertToFormat(QImage::Format_RGB32);
    const QImage plain = picture.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), plain.size());
    // Rows that differ from the picture: the message's, in the lowest fifth.
    int first = -1, last = -1;
    for (int y = 0; y < shot.height(); ++y)
        if (std::memcmp(shot.constScanLine(y), plain.constScanLine(y), size_t(shot.bytesPerLine())) != 0) {
            if (first < 0) first = y;
            last = y;
        }
    ASSERT_GE(first, 0) << "no message drawn";
    EXPECT_GT(first, shot.height() * 4 / 5);
    EXPECT_LT(last - first, 40);
}

// A local web server with one fixed answer per connection.
class TinyServer : public QTcpServer {
public:
    explicit TinyServer(QByteArray answer) : m_answer(std::move(answer)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    s->write(m_answer);
                    s->disconnectFromHost();
                });
            }
        });
        listen(QHostAddress::LocalHost);
    }

private:
    QByteArray m_answer;
};

QByteArray download(const QUrl& url, int* signals_) {
    FileDownloader d(url);
    QSignalSpy spy(&d, &FileDownloader::downloaded);
    EXPECT_TRUE(spy.wait(10000));
    QCoreApplication::processEvents();
    *signals_ = int(spy.count());
    return d.downloadedData();
}

TEST(FileDownloaderTest, BodyOnlyForSuccess) {
    TinyServer ok("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 12\r\nConnection: close\r\n\r\n<p>Hallo</p>");
    TinyServer missing("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
    int n = 0;
    EXPECT_EQ(download(QUrl(QStringLiteral("http://127.0.0.1:%1/welcome.html").arg(ok.serverPort())), &n),
              QByteArray("<p>Hallo</p>"));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(download(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(missing.serverPort())), &n).isEmpty());
    EXPECT_EQ(n, 1);
    quint16 closedPort;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closedPort = probe.serverPort();
    }
    EXPECT_TRUE(download(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort)), &n).isEmpty());
    EXPECT_EQ(n, 1);
}

// ---- the project file type ----

// The XDG folders of the test program, restored after a test moved them.
struct XdgGuard {
    QByteArray data = qgetenv("XDG_DATA_HOME"), config = qgetenv("XDG_CONFIG_HOME");
    ~XdgGuard() {
        qputenv("XDG_DATA_HOME", data);
        qputenv("XDG_CONFIG_HOME", config);
    }
};

struct RecordingStarter : kf::platform::IProcessStarter {
    QString findProgram(const QString& name) const override { return QStringLiteral("/usr/bin/") + name; }
    int execute(const QString& program, const QStringList& arguments, int) override {
        calls << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        return 0;
    }
    QStringList calls;
};

struct ScreenshotDialogs : GUI::CAnsweringDialogService {
    bool RunMessageBox(HDRMessageBox& box) override {
        kftest::ShowAndWait(&box);
        kftest::Screenshot(&box, QStringLiteral("filetype_warning"));
        box.hide();
        return CAnsweringDialogService::RunMessageBox(box);
    }
};

// Fresh XDG folders, a recording program starter and an answering dialog
// service for one registration test; the previous ones come back after it.
struct RegistrationScene {
    RegistrationScene() {
        qputenv("XDG_DATA_HOME", xdg.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", xdg.filePath(QStringLiteral("config")).toUtf8());
        kf::platform::SetProcessStarter(&starter);
        GUI::SetDialogService(&dialogs);
    }
    ~RegistrationScene() {
        kf::platform::SetProcessStarter(nullptr);
        GUI::SetDialogService(nullptr);
    }
    XdgGuard guard;
    QTemporaryDir xdg;
    RecordingStarter starter;
    GUI::CAnsweringDialogService dialogs;
};

TEST(FileTypeRegistration, WritesOnceAndKeepsAnotherOwner) {
    RegistrationScene scene;
    const QTemporaryDir& xdg = scene.xdg;
    const RecordingStarter& starter = scene.starter;
    const GUI::CAnsweringDialogService& dialogs = scene.dialogs;

    kfapp::registerProjectFileType();
    const QString data = xdg.filePath(QStringLiteral("data"));
    const QString mime = data + QStringLiteral("/mime/packages/application-x-keenframe-project.xml");
    const QByteArray xml = readFile(mime);
    EXPECT_TRUE(xml.contains("<glob pattern=\"*.keenframeProject\"/>"));
    // English untagged, German and the other shipped languages tagged.
    EXPECT_TRUE(xml.contains("<comment>Keenframe project file</comment>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<comment xml:lang=\"de\">Keenframe Projektdatei</comment>"));
    EXPECT_TRUE(xml.contains("<comment xml:lang=\"fr\">Fichier de projet Keenframe</comment>"));
    // The project type, six RAW types and four other picture types of its own.
    EXPECT_EQ(xml.count("<comment>"), 1 + 6 + 4);
    const QByteArray desktop = readFile(data + QStringLiteral("/applications/keenframe.desktop"));
    // The project type first, then the picture types, offered but not made
    // the default; names in English and German.
    QByteArrayList mimeLine;
    for (const QByteArray& line : desktop.split('\n'))
        if (line.startsWith("MimeType=")) mimeLine << line;
    ASSERT_EQ(mimeLine.size(), 1);
    EXPECT_TRUE(mimeLine[0].startsWith("MimeType=application/x-keenframe-project;image/jpeg;image/tiff;image/png;"))
        << mimeLine[0].toStdString();
    EXPECT_TRUE(mimeLine[0].contains(";image/x-adobe-dng;"));
    EXPECT_TRUE(mimeLine[0].endsWith(';'));
    for (const char* line : {"\nName=Keenframe\n", "\nGenericName=Photo Sharpening\n", "\nGenericName[de]=Fotoschärfung\n",
                             "\nComment=Sharpen and finish photographs\n", "\nComment[de]="})
        EXPECT_TRUE(desktop.contains(line)) << line;
    EXPECT_TRUE(desktop.contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\" %f\n"));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/icons/hicolor/48x48/mimetypes/application-x-keenframe-project.png")));
    const QString list = xdg.filePath(QStringLiteral("config/mimeapps.list"));
    EXPECT_TRUE(readFile(list).contains("[Default Applications]\napplication/x-keenframe-project=keenframe.desktop\n"));
    ASSERT_EQ(starter.calls.size(), 1);
    EXPECT_TRUE(starter.calls.at(0).startsWith(QStringLiteral("/usr/bin/update-mime-database")));

    // A second registration changes nothing.
    const QDateTime stamp = QFileInfo(mime).lastModified();
    const QByteArray listBefore = readFile(list);
    kfapp::registerProjectFileType();
    EXPECT_EQ(QFileInfo(mime).lastModified(), stamp);
    EXPECT_EQ(readFile(list), listBefore);
    EXPECT_EQ(starter.calls.size(), 1);
    EXPECT_TRUE(dialogs.Requests().isEmpty());

    // Another program's default stays.
    writeFile(list, "[Default Applications]\napplication/x-keenframe-project=other.desktop\n");
    kfapp::registerProjectFileType();
    EXPECT_EQ(readFile(list), QByteArray("[Default Applications]\napplication/x-keenframe-project=other.desktop\n"));
}

namespace {

// A shared-MIME package: each type's globs (lower case) and the aliases it
// declares.
struct SMimePackage {
    QMap<QString, QStringList> globs;
    QMap<QString, QString> aliasOf;
};

SMimePackage readMimePackage(const QByteArray& xml) {
    SMimePackage p;
    QXmlStreamReader r(xml);
    QString type;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        const QString pattern = r.attributes().value(QLatin1String("pattern")).toString().toLower();
        if (r.name() == QLatin1String("mime-type")) {
            type = r.attributes().value(QLatin1String("type")).toString();
            p.globs[type];
        } else if (r.name() == QLatin1String("glob")) {
            p.globs[type] << pattern;
        } else if (r.name() == QLatin1String("alias")) {
            p.aliasOf[r.attributes().value(QLatin1String("type")).toString()] = type;
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return p;
}

}  // namespace

// Every ending the open dialog accepts is declared for the desktop: a type
// the program's desktop entry lists holds its glob, in the program's own
// package or in the desktop's database. Every type the entry lists exists in
// one of them, and the package is one the database tool takes.
TEST(FileTypeRegistration, EveryEndingTheOpenDialogAcceptsIsDeclared) {
    RegistrationScene scene;
    kfapp::registerProjectFileType();
    const QString data = scene.xdg.filePath(QStringLiteral("data"));
    const QByteArray own = readFile(data + QStringLiteral("/mime/packages/application-x-keenframe-project.xml"));
    const QByteArray system = readFile(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"));
    ASSERT_FALSE(system.isEmpty()) << "the desktop's MIME database (shared-mime-info) is missing";
    const SMimePackage ownPackage = readMimePackage(own), systemPackage = readMimePackage(system);
    auto globsOf = [&](QString type) {
        type = systemPackage.aliasOf.value(type, type);
        return ownPackage.globs.value(type) + systemPackage.globs.value(type);
    };
    QStringList listed;
    for (const QByteArray& line : readFile(data + QStringLiteral("/applications/keenframe.desktop")).split('\n'))
        if (line.startsWith("MimeType="))
            listed = QString::fromUtf8(line.mid(9)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    ASSERT_FALSE(listed.isEmpty());
    for (const QString& type : listed) {
        const QString canonical = systemPackage.aliasOf.value(type, type);
        EXPECT_TRUE(ownPackage.globs.contains(canonical) || systemPackage.globs.contains(canonical))
            << type.toStdString() << " is defined nowhere";
    }

    // The endings as the dialog's filter names them.
    const QString filter = kfapp::ImageOpenFilter(QStringLiteral("All"));
    QStringList endings;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).globalMatch(filter);
    while (it.hasNext()) endings << it.next().captured(1).toLower();
    endings.removeDuplicates();
    EXPECT_EQ(endings.size(), 50);
    EXPECT_EQ(endings, kfapp::ImageOpenEndings());
    QStringList undeclared;
    for (const QString& ending : endings) {
        bool declared = false;
        for (const QString& type : listed) declared = declared || globsOf(type).contains(QStringLiteral("*.") + ending);
        if (!declared) undeclared << ending;
    }
    EXPECT_TRUE(undeclared.isEmpty()) << undeclared.join(QLatin1Char(' ')).toStdString();
    // A file of each of them that a file manager or a second start hands
    // over is opened.
    QStringList notTaken;
    for (const QString& ending : endings)
        if (!kf::files::AcceptedImageEndings().contains(QLatin1Char('.') + ending)) notTaken << ending;
    EXPECT_TRUE(notTaken.isEmpty()) << notTaken.join(QLatin1Char(' ')).toStdString();

    // The database tool builds the user's database from the package: the
    // endings it adds are there afterwards.
    QProcess update;
    update.start(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")});
    ASSERT_TRUE(update.waitForFinished(60000));
    ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().constData();
    const QByteArray globs2 = readFile(data + QStringLiteral("/mime/globs2"));
    for (const char* line : {":image/vnd.radiance:*.hdr", ":image/x-portable-floatmap:*.pfm", ":image/jxr:*.wdp",
                             ":image/jpeg:*.jif", ":image/tiff:*.tif32", ":image/x-koala:*.koa", ":image/x-pict:*.pic"})
        EXPECT_TRUE(globs2.contains(line)) << line;
}

TEST(FileTypeRegistration, FailureWarnsOnceAndGoesOn) {
    XdgGuard guard;
    QTemporaryDir xdg;
    // A file where the data folder should be: nothing can be created.
    writeFile(xdg.filePath(QStringLiteral("blocked")), "x");
    qputenv("XDG_DATA_HOME", xdg.filePath(QStringLiteral("blocked")).toUtf8());
    qputenv("XDG_CONFIG_HOME", xdg.filePath(QStringLiteral("config")).toUtf8());
    RecordingStarter starter;
    kf::platform::SetProcessStarter(&starter);
    ScreenshotDialogs dialogs;
    GUI::SetDialogService(&dialogs);
    kfapp::CFileTypeRegistration helper;
    EXPECT_FALSE(helper.registerFileAssociation(QStringLiteral("application/x-keenframe-project"),
                                                QStringLiteral("Keenframe Projektdatei"),
                                                QStringLiteral(".keenframeProject")));
    // Told in the user's language (the tests run with the German texts).
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().at(0).title, QStringLiteral("Fehler beim Eintragen des Dateityps"));
    EXPECT_TRUE(dialogs.Requests().at(0).text.startsWith(
        QStringLiteral("Der Dateityp konnte nicht beim Desktop eingetragen werden: '") + xdg.filePath(QStringLiteral("blocked"))))
        << dialogs.Requests().at(0).text.toStdString();
    EXPECT_TRUE(starter.calls.isEmpty());
    EXPECT_FALSE(QFile::exists(xdg.filePath(QStringLiteral("config/mimeapps.list"))));
    kf::platform::SetProcessStarter(nullptr);
    GUI::SetDialogService(nullptr);
}

// ---- the start's own files in the place of links and pipes ----

// What the call wrote to standard output (where the log goes).
QString outputOf(const std::function<void()>& call) {
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("out.txt")));
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
    call();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    return QString::fromUtf8(readFile(QFile::decodeName(file)));
}

// What a test puts in the place of a per-user file (`at`), with a folder
// outside the user's (`elsewhere`) for what links lead to.
enum class EPlaced { LinkToFile, Pipe, LinkToPipe, LinkToNothing, LinkToDevice, Folder };
const char* placedName(EPlaced p) {
    switch (p) {
        case EPlaced::LinkToFile: return "a link to a file of the user's";
        case EPlaced::Pipe: return "a pipe";
        case EPlaced::LinkToPipe: return "a link to a pipe";
        case EPlaced::LinkToNothing: return "a link to nothing";
        case EPlaced::LinkToDevice: return "a link to a device";
        case EPlaced::Folder: return "a folder";
    }
    return "";
}
// What the file a link leads to holds before a write (a settings file as any).
const QByteArray kUntouched = "[Untouched]\nkept=1\n";
// Puts it there; the file a link leads to is elsewhere/<name>.
void place(EPlaced p, const QString& at, const QString& elsewhere) {
    // Whatever an earlier write left there goes first.
    QFile::remove(at);
    QDir().mkpath(QFileInfo(at).absolutePath());
    QDir().mkpath(elsewhere);
    const QString pointee = elsewhere + QLatin1Char('/') + QFileInfo(at).fileName();
    const QByteArray name = QFile::encodeName(at);
    switch (p) {
        case EPlaced::LinkToFile: writeFile(pointee, kUntouched); break;
        case EPlaced::Pipe: ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); return;
        case EPlaced::LinkToPipe: ASSERT_EQ(::mkfifo(QFile::encodeName(pointee).constData(), 0600), 0); break;
        case EPlaced::LinkToNothing: break;
        case EPlaced::LinkToDevice: ASSERT_EQ(::symlink("/dev/null", name.constData()), 0); return;
        case EPlaced::Folder: ASSERT_TRUE(QDir().mkpath(at)); return;
    }
    ASSERT_EQ(::symlink(QFile::encodeName(pointee).constData(), name.constData()), 0);
}
// Whether what was placed is still there as placed (a link still leading
// where it led).
bool stillPlaced(EPlaced p, const QString& at, const QString& elsewhere) {
    const QString pointee = elsewhere + QLatin1Char('/') + QFileInfo(at).fileName();
    struct stat st {};
    if (::lstat(QFile::encodeName(at).constData(), &st) != 0) return false;
    switch (p) {
        case EPlaced::Pipe: return S_ISFIFO(st.st_mode);
        case EPlaced::Folder: return S_ISDIR(st.st_mode);
        case EPlaced::LinkToDevice: return QFile::symLinkTarget(at) == QStringLiteral("/dev/null");
        default: return S_ISLNK(st.st_mode) && QFile::symLinkTarget(at) == pointee;
    }
}
void unplace(const QString& at, const QString& elsewhere) {
    if (!QFile::remove(at)) QDir(at).removeRecursively();
    QDir(elsewhere).removeRecursively();
}

// Every file the start writes for itself and the desktop's registration
// files: a link the user made to a regular file of theirs is written
// through (the file it leads to has the new content, the link stays); a
// pipe, a link to a pipe, to a device or to nothing, and a folder are
// neither waited on nor replaced, the refusal names the file in the log, and
// no question is asked (the registration runs at every start, and so would
// the box).
TEST(StartupFiles, LinksTheUserMadeAreWrittenThroughEverythingElseIsRefusedByName) {
    RegistrationScene scene;
    QTemporaryDir program;
    const QTemporaryDir& xdg = scene.xdg;
    const GUI::CAnsweringDialogService& dialogs = scene.dialogs;
    const QString user = kfapp::StartupUserFolder();
    const QString data = xdg.filePath(QStringLiteral("data"));
    const struct {
        QString path;
        std::function<void()> write;
        bool followsLinks = true;
    } cases[] = {
        {user + QStringLiteral("language.ini"), [] { CProgramSettings::Instance()->SaveLocale(QStringLiteral("de_DE")); }},
        {user + QStringLiteral("plugin.ini"), [&] { kfapp::WritePluginIni(program.path()); }},
        // The log is written only, never read: a link there is left alone.
        {user + QStringLiteral("startup.log"),
         [&] { EXPECT_FALSE(kfapp::CStartupLog::Redirect(user + QStringLiteral("startup.log"))); }, false},
        {QDir::homePath() + QStringLiteral("/Lumora Series/Keenframe standard.ini"),
         [&] { kfapp::WriteFamilyRegistration(program.path()); }},
        {data + QStringLiteral("/mime/packages/application-x-keenframe-project.xml"),
         [] { kfapp::registerProjectFileType(); }},
        {data + QStringLiteral("/applications/keenframe.desktop"), [] { kfapp::registerProjectFileType(); }},
        {xdg.filePath(QStringLiteral("config/mimeapps.list")), [] { kfapp::registerProjectFileType(); }},
    };
    const QString elsewhere = xdg.filePath(QStringLiteral("elsewhere"));
    for (const EPlaced placed : {EPlaced::LinkToFile, EPlaced::Pipe, EPlaced::LinkToPipe, EPlaced::LinkToNothing,
                                 EPlaced::LinkToDevice, EPlaced::Folder}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path.toStdString() + " (" + placedName(placed) + ")");
            place(placed, c.path, elsewhere);
            const QString pointee = elsewhere + QLatin1Char('/') + QFileInfo(c.path).fileName();
            const int before = int(dialogs.Requests().size());
            const QString out = outputOf(c.write);
            EXPECT_EQ(int(dialogs.Requests().size()), before);
            EXPECT_TRUE(stillPlaced(placed, c.path, elsewhere));
            if (placed == EPlaced::LinkToFile && c.followsLinks) {
                EXPECT_NE(readFile(pointee), kUntouched);
                EXPECT_FALSE(readFile(pointee).isEmpty());
                EXPECT_FALSE(out.contains(c.path)) << out.toStdString();
            } else {
                if (placed == EPlaced::LinkToFile) { EXPECT_EQ(readFile(pointee), kUntouched); }
                // Nothing was made where a link to nothing leads.
                if (placed == EPlaced::LinkToNothing) { EXPECT_FALSE(kf::platform::pathExists(pointee)); }
                EXPECT_TRUE(out.contains(c.path)) << out.toStdString();
            }
            for (const QString& folder : {QFileInfo(c.path).absolutePath(), elsewhere})
                for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                    EXPECT_FALSE(kf::platform::isTemporaryFileName(name)) << name.toStdString();
            unplace(c.path, elsewhere);
        }
    }
    // Without them every file is written.
    CProgramSettings::Instance()->SaveLocale(QStringLiteral("de_DE"));
    EXPECT_TRUE(kfapp::WritePluginIni(program.path()));
    kfapp::WriteFamilyRegistration(program.path());
    kfapp::registerProjectFileType();
    for (const auto& c : cases)
        if (!c.path.endsWith(QLatin1String("startup.log"))) { EXPECT_TRUE(QFileInfo(c.path).isFile()) << c.path.toStdString(); }
    EXPECT_EQ(QSettings(user + QStringLiteral("language.ini"), QSettings::IniFormat).value(QStringLiteral("locale")),
              QStringLiteral("de_DE"));
    EXPECT_TRUE(dialogs.Requests().isEmpty());
}

// Lets the first `n` safe writes from now rename their files into place and
// makes every later rename fail (a test's own write-step hook).
std::atomic<int> g_renamesToPass{0};
void failRenamesAfter(const char* step) {
    if (std::strcmp(step, "rename") == 0 && g_renamesToPass.fetch_sub(1) <= 0)
        kf::platform::setFailingWriteStep("rename");
}

// The files the windows keep for themselves (settings, history, undo levels,
// camera profiles, pages for the browser): a link the user made in a file's
// place to a regular file of theirs is written through (the link stays, what
// is written reads back through it); a link to a pipe or to nothing is
// neither written through nor replaced and the refusal names the file; what
// is written reads back as written; a write stopped before its rename leaves
// the old file as it was, although the write would have changed it.
TEST(SettingsFiles, LinksTheUserMadeAreWrittenThroughWritesReadBackAndStoppedWritesKeepTheOld) {
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    kftest::UrlRecorder browser;
    // Every writer writes other content in round 1 than in round 0.
    int round = 0;

    const kf::files::CHistoryStore history(root + QStringLiteral("History/"));
    kf::files::SHistoryEntryData entry;
    entry.when = QDateTime(QDate(2026, 12, 16), QTime(8, 30));
    entry.locale = QLocale(QLocale::German, QLocale::Germany);
    entry.hasSeries = true;
    auto entryPaths = [&] {
        return QStringList{root + QStringLiteral("bild %1.jpg").arg(2 * round + 1),
                           root + QStringLiteral("bild %1.jpg").arg(2 * round + 2)};
    };
    quint64 recorded = 0;

    kf::files::SRgb16Picture thumb;
    thumb.width = kf::files::kUndoThumbWidth;
    thumb.height = kf::files::kUndoThumbHeight;
    auto thumbPixels = [&] {
        std::vector<uint16_t> pixels(size_t(thumb.width) * size_t(thumb.height) * 3);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint16_t((i + size_t(round)) * 2654435761u >> 16);
        return pixels;
    };

    HDRWelcomeWindow welcome(QStringLiteral("<p>x</p>"), root);
    auto* showAlways = welcome.findChild<QCheckBox*>();
    ASSERT_NE(showAlways, nullptr);
    SRawModuleData camera;
    auto cameraName = [&] { return round == 0 ? QStringLiteral("Mein Profil") : QStringLiteral("Anderes Profil"); };
    const QString profile = GetCameraProfileFolder() + QStringLiteral("link test.prf");
    // A value the settings library encodes itself, beside one written as text.
    auto geometry = [&] { return QByteArray("\x01\x00=;\"x\\", 7) + QByteArray::number(round); };
    auto page = [&] {
        return QByteArray("<meta charset=\"utf-8\">\n<p>Tastenk\xc3\xbcrzel ") + QByteArray::number(round) + "</p>\n";
    };

    auto settingsValue = [](const QString& path, const QString& key) {
        return QSettings(path, QSettings::IniFormat).value(key);
    };
    const struct {
        QString path;
        std::function<void()> write;
        std::function<bool()> readsBack;
        // Safe writes of the call that go through before the one of `path`.
        int writesBefore = 0;
        std::function<void()> prepare = [] {};
    } cases[] = {
        {root + QStringLiteral("statistic.ini"),
         [&] {
             kfapp::COrderedIniWriter ini;
             ini.setDurable(false);
             ini.set(QStringLiteral("Window/geometry"), geometry());
             ini.set(QStringLiteral("count"), 3 + round);
             ini.write(root + QStringLiteral("statistic.ini"));
         },
         [&] {
             return settingsValue(root + QStringLiteral("statistic.ini"), QStringLiteral("Window/geometry")) ==
                        geometry() &&
                    settingsValue(root + QStringLiteral("statistic.ini"), QStringLiteral("count")) == 3 + round;
         }},
        {root + QStringLiteral("lastsaveformat.ini"),
         [&] {
             kf::files::WriteIniValuesAtomically(root + QStringLiteral("lastsaveformat.ini"),
                                                 {{QStringLiteral("lastSavedFormat"), 5 + round}});
         },
         [&] {
             return settingsValue(root + QStringLiteral("lastsaveformat.ini"), QStringLiteral("lastSavedFormat")) ==
                    5 + round;
         }},
        // The counter: each entry counts it on.
        {history.Folder() + QStringLiteral("index.ini"),
         [&] {
             entry.imagePaths = entryPaths();
             recorded = history.AddEntry(entry);
         },
         [&] {
             return recorded != 0 && history.GetIndex() == recorded &&
                    kf::files::CHistoryStore::ImagePathsOf(history.EntryPath(recorded)) == entry.imagePaths;
         }},
        // The entry itself: the counter set back first, so that the entry
        // goes to number 1 every time, its counter written before it.
        {history.EntryPath(1),
         [&] {
             entry.imagePaths = entryPaths();
             recorded = history.AddEntry(entry);
         },
         [&] {
             return recorded == 1 &&
                    kf::files::CHistoryStore::ImagePathsOf(history.EntryPath(recorded)) == entry.imagePaths;
         },
         1, [&] { ASSERT_TRUE(history.SetIndex(0)); }},
        {root + QStringLiteral("undo.dat"),
         [&] {
             thumb.pixels = thumbPixels();
             kf::files::WriteUndoThumbnail(root + QStringLiteral("undo.dat"), thumb);
         },
         [&] {
             kf::files::SRgb16Picture back;
             return kf::files::ReadUndoThumbnail(root + QStringLiteral("undo.dat"), &back) &&
                    back.pixels == thumbPixels();
         }},
        // Round 0 sets the box back to shown, round 1 clears it by a click.
        {root + QStringLiteral("welcome.ini"),
         [&] {
             if (round == 0) {
                 welcome.resetShowAlways();
             } else {
                 showAlways->setChecked(true);
                 showAlways->click();
             }
         },
         [&] {
             return settingsValue(root + QStringLiteral("welcome.ini"), QStringLiteral("ShowAlways")).toBool() ==
                    (round == 0);
         }},
        {profile,
         [&] {
             camera.strName = cameraName();
             SRawModuleProfile(QStringLiteral("link test.prf"), camera).WriteToFile();
         },
         [&] {
             QSettings ini(profile, QSettings::IniFormat);
             SRawModuleData back;
             back.Restore(ini, SRawModuleData());
             return back.strName == cameraName() && back.IsEqual(camera);
         }},
        {root + QStringLiteral("shortcuts.html"),
         [&] { GUI::WritePageAndOpen(root + QStringLiteral("shortcuts.html"), page()); },
         [&] { return readFile(root + QStringLiteral("shortcuts.html")) == page(); }},
    };
    QTemporaryDir elsewhere;
    for (const EPlaced placed : {EPlaced::LinkToFile, EPlaced::LinkToPipe, EPlaced::LinkToNothing}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.path.toStdString() + " (" + placedName(placed) + ")");
            c.prepare();
            place(placed, c.path, elsewhere.path());
            const QString pointee = elsewhere.filePath(QFileInfo(c.path).fileName());
            const int opened = int(browser.urls.size());
            const QString out = outputOf(c.write);
            EXPECT_TRUE(stillPlaced(placed, c.path, elsewhere.path()));
            if (placed == EPlaced::LinkToFile) {
                EXPECT_TRUE(c.readsBack());
                EXPECT_NE(readFile(pointee), kUntouched);
                EXPECT_FALSE(out.contains(c.path)) << out.toStdString();
            } else {
                EXPECT_TRUE(out.contains(c.path)) << out.toStdString();
                if (placed == EPlaced::LinkToNothing) { EXPECT_FALSE(kf::platform::pathExists(pointee)); }
                // A page that was not written is not shown.
                EXPECT_EQ(int(browser.urls.size()), opened);
            }
            for (const QString& folder : {QFileInfo(c.path).absolutePath(), elsewhere.path()})
                for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                    EXPECT_FALSE(kf::platform::isTemporaryFileName(name)) << name.toStdString();
            unplace(c.path, elsewhere.path());
        }
    }
    // The page written through the link was shown.
    EXPECT_EQ(browser.urls.size(), 1);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        c.prepare();
        outputOf(c.write);
        EXPECT_TRUE(c.readsBack());
    }
    EXPECT_EQ(browser.urls.size(), 2);

    // Every write of round 1 stopped where its new file would replace the
    // old one.
    round = 1;
    std::vector<QByteArray> kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        c.prepare();
        kept.push_back(readFile(c.path));
        EXPECT_FALSE(kept.back().isEmpty());
        g_renamesToPass = c.writesBefore;
        kf::platform::setWriteStepHook(&failRenamesAfter);
        outputOf(c.write);
        kf::platform::setWriteStepHook(nullptr);
        kf::platform::setFailingWriteStep(nullptr);
        EXPECT_EQ(readFile(c.path), kept.back());
        // Nothing but the written files is left beside them.
        for (const QString& name : QDir(QFileInfo(c.path).absolutePath()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(kf::platform::isTemporaryFileName(name)) << name.toStdString();
    }
    EXPECT_EQ(browser.urls.size(), 2);

    // Unstopped, the same writes do replace the old content.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.path.toStdString());
        c.prepare();
        outputOf(c.write);
        EXPECT_TRUE(c.readsBack());
        EXPECT_NE(readFile(c.path), kept[i]);
    }
    EXPECT_EQ(browser.urls.size(), 3);
}

}  // namespace
