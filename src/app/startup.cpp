#include "app/startup.h"

#include <FreeImage.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDesktopServices>
#include <QMessageBox>
#include <QTranslator>
#include <QLocale>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSplashScreen>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QAbstractButton>
#include <QBuffer>
#include <QUrl>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/application.h"
#include "app/command_line.h"
#include "app/file_type_registration.h"
#include "app/program_settings.h"
#include "app/progress_service.h"
#include "app/single_instance.h"
#include "app/version.h"
#include "core/image_library_log.h"
#include "core/mp_core.h"
#include "core/mp_timing.h"
#include "files/color_profiles.h"
#include "files/handoff.h"
#include "gui/dialog_service.h"
#include "gui/global_state.h"
#include "gui/helper.h"
#include "merge/import_corrections.h"
#include "merge/merge_engine.h"
#include "merge/pixel_files.h"
#include "merge/raw_adjust_chain.h"
#include "model/image_loader.h"
#include "operators/families.h"
#include "platform/file_names.h"
#include "platform/folder_lock.h"
#include "platform/os_info.h"
#include "platform/process_starter.h"
#include "platform/safe_file.h"
#include "platform/user_paths.h"
#include "runtime/opencl_check.h"
#include "runtime/opencl_manager.h"

namespace kfapp {
namespace {

MainWindowFactory g_factory;
constexpr int kShowWindowDelayMs = 2500;
// How long the files a program still owes wait for its successor to listen.
constexpr int kSuccessorStartMs = 60000;
int g_savedStdout = -1;

const char* const kUnderscores = "_____________________________________________________________";

void logLine(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString versionText() {
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionBuild);
}

// Numbers as a default-formatted stream writes them: six significant digits.
QString number(double value) { return QString::number(value, 'g', 6); }

// A settings file of the start, through the safe writer; a refusal (a link
// or a non-regular file in its place) is logged naming the file.
bool updateStartupIni(const QString& path, const std::function<void(QSettings&)>& change) {
    const kf::platform::FileWrite r = kf::platform::updateUserIni(path, change);
    if (r != kf::platform::FileWrite::Ok) logLine(kf::platform::describe(r, path));
    return r == kf::platform::FileWrite::Ok;
}

void writeLanguage(const QString& userFolder, const QString& locale) {
    QDir().mkpath(userFolder);
    updateStartupIni(userFolder + QStringLiteral("language.ini"),
                     [&](QSettings& ini) { ini.setValue(QStringLiteral("locale"), locale); });
}

// The plug-in of the photo-management program that an installation ships is
// copied into that program's module folder when both exist.
void copyLightroomModule(const QString& programFolder) {
    const QString source = programFolder + QStringLiteral("/LightroomPlugin");
    const QString target = Helper::GetAppDataPath() + QStringLiteral("/Adobe/Lightroom");
    if (QFileInfo(source).isDir() && QFileInfo(target).isDir())
        (void)Helper::CopyRecursive(source, target + QStringLiteral("/Modules"), true);
}

// Check program, library, device limits and initialisation; 0 when OpenCL
// is usable, -1 otherwise.
int startOpenCL() {
    const int checkCode = MP_RunOpenCLCheckCode(MP_OpenCLCheckProgramPath(), 60000);
    logLine(QStringLiteral("OpenCLCheck.exe = %1").arg(checkCode));
    int flag = -1;
    OpenCLManager* cl = OpenCLManager::getInstance();
    if (checkCode == 0 && cl->loadLibrary()) {
        const int error = cl->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU);
        logLine(QStringLiteral("g_OpenCLManager.setMaxMemAllocSize finished, error: %1").arg(error));
        if (error == 0) {
            logLine(QStringLiteral("call MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU)"));
            MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
            logLine(QStringLiteral("OpenCL GPU -> possible maximum picture size: %1 Megapixel")
                        .arg(number(MP_UI_GetMaxPictureMegapixel(MP_CALCMODE_OPENCL_GPU))));
            logLine(QStringLiteral("call MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU,0.0)"));
            MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
            logLine(QStringLiteral("call g_OpenCLManager.init(MP_CALCMODE_OPENCL_GPU)"));
            if (cl->init(MP_CALCMODE_OPENCL_GPU) == 0) flag = 0;
        }
    }
    logLine(QStringLiteral("siErrorFlag: %1").arg(flag));
    if (flag != 0) {
        logLine(QStringLiteral("OpenCL init failed"));
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        logLine(QStringLiteral("call MP_UI_SetCalcForceMode(MP_CALCMODE_CPU)"));
        MP_UI_SetCalcMode(MP_CALCMODE_CPU);
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    } else {
        logLine(QStringLiteral("OpenCL init successful"));
        logLine(QStringLiteral("call MP_UI_SetCalcForceMode(MP_CALCMODE_NONE)"));
        MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    }
    logLine(QLatin1String(kUnderscores));
    logLine(QStringLiteral("OpenCL initialisation finished"));
    return flag;
}

// Whether a local X server listens at the socket path: the file, or the
// abstract name of the same path (which a private /tmp does not show).
bool localDisplayListens(const QString& path) {
    if (QFileInfo::exists(path)) return true;
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (size_t(name.size()) + 1 > sizeof(address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));  // leading NUL: abstract
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    const bool reached = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return reached;
}

// The journal of temporary files of the per-user folder, for the process
// that holds the folder: what writes a kill or a crash interrupted left goes
// (with a log line), and every later write is recorded.
void useTemporaryFileJournal(const QString& userFolder) {
    kf::platform::setTemporaryFileJournal(userFolder + QStringLiteral("temporary-files.journal"));
    if (const int leftovers = kf::platform::removeJournalledLeftovers())
        logLine(QStringLiteral("Removed %1 temporary files of interrupted writes").arg(leftovers));
}

// The installation run needs no window and no display: a console
// application object writes its files. When no program holds the per-user
// folder it holds it while it writes, as every start does, and cleans up
// after interrupted writes first. Beside a program that holds it (an
// installer run while the user has the program open) it writes its files
// all the same, touching nothing that program owns: its writes are
// recorded in a journal of its own, and nothing is handed over.
int runInstallation(int& argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString userFolder = StartupUserFolder();
    const QStringList args = QCoreApplication::arguments().mid(1);
    kf::platform::CFolderLock folder(userFolder);
    const bool holds = folder.tryLock();
    if (holds) {
        useTemporaryFileJournal(userFolder);
    } else {
        if (!folder.usable()) logLine(folder.why());
        else logLine(QStringLiteral("The program runs for this user: the installation writes its files beside it"));
        QDir().mkpath(userFolder);
        kf::platform::useOwnTemporaryFileJournal(userFolder);
    }
    WriteFamilyRegistration(programFolder);
    WritePluginIni(programFolder);
    copyLightroomModule(programFolder);
    if (args.size() >= 2) {
        const QString& lang = args.at(1);
        if (lang == QLatin1String("-Lang_DE")) writeLanguage(userFolder, QStringLiteral("de_DE"));
        else if (lang == QLatin1String("-Lang_EN")) writeLanguage(userFolder, QStringLiteral("en_GB"));
        else if (lang == QLatin1String("-Lang_FR")) writeLanguage(userFolder, QStringLiteral("fr_FR"));
    }
    if (holds) kf::platform::setTemporaryFileJournal(QString());
    else kf::platform::endOwnTemporaryFileJournal();
    return 0;
}

void fillFamilyRegistration(QSettings& ini, const QString& programFolder) {
    ini.setValue(QStringLiteral("Path"), programFolder);
    // Programs of the folder: executable files other than the OpenCL check,
    // uninstallers and helper programs; the last in name order stands.
    const QFileInfoList files = QDir(programFolder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        if (!info.isExecutable()) continue;
        const QString name = info.fileName();
        // The helper programs beside the program ("kf_" names: OpenCL
        // check, isolated decoder, plug-in host, theme pictures) are no
        // program the sibling programs could hand a picture to.
        if (name.contains(QLatin1String("OpenCL"), Qt::CaseInsensitive) ||
            name.contains(QLatin1String("unins"), Qt::CaseInsensitive) || name.startsWith(QLatin1String("kf_")))
            continue;
        ini.setValue(QStringLiteral("Display_Name"), name);
        ini.setValue(QStringLiteral("Application"), programFolder + QLatin1Char('/') + name);
    }
    ini.setValue(QStringLiteral("Version_Family"), 11);
    ini.setValue(QStringLiteral("Version_Version"), 2);
    ini.setValue(QStringLiteral("Version_Major"), kVersionMajor);
    ini.setValue(QStringLiteral("Version_Minor"), kVersionMinor);
    ini.setValue(QStringLiteral("Version_Build"), kVersionBuild);
}

}  // namespace

QString UsageText(const QString& programName) {
    return QStringLiteral(
               "Usage: %1 [FILE...]\n"
               "       %1 -rawdevelopment FILE...\n"
               "       %1 -InitializeAndExit [-Lang_DE | -Lang_EN | -Lang_FR]\n"
               "Sharpens and finishes photographs.\n"
               "\n"
               "  FILE                 an image (camera RAW files included), a project file or a\n"
               "                       plug-in hand-off file (.lif) to open; relative names are\n"
               "                       taken from the current folder; the program holds one\n"
               "                       photo: of several images the first opens and the others\n"
               "                       are refused (\"Only one image can be loaded\")\n"
               "  -rawdevelopment      load the images given with the image preparation, as the\n"
               "                       option \"Show the image preparation on import\" does when\n"
               "                       it is on (its window shows first when \"Always show this\n"
               "                       window\" is ticked there)\n"
               "  -InitializeAndExit   write the files through which other programs find this one\n"
               "                       (and, with -Lang_DE, -Lang_EN or -Lang_FR right after it,\n"
               "                       the language), then end; needs no display\n"
               "  -h, --help           print this text and end\n"
               "  --version            print the version and end\n"
               "\n"
               "Qt's own options (such as -platform NAME) are taken as well. Any other argument\n"
               "beginning with \"-\" that names no file is noted in the start-up log and ignored.\n")
        .arg(programName);
}

QString VersionLine(const QString& programName) { return programName + QLatin1Char(' ') + versionText(); }

int AnswerConsoleRequest(const QStringList& args, const QString& programName, std::FILE* out) {
    for (const QString& a : args) {
        QString text;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) text = UsageText(programName);
        else if (a == QLatin1String("--version")) text = VersionLine(programName) + QLatin1Char('\n');
        else continue;
        std::fputs(text.toLocal8Bit().constData(), out);
        std::fflush(out);
        return 0;
    }
    return -1;
}

QString MissingDisplayText(const QProcessEnvironment& env, const QStringList& args) {
    QString platform = env.value(QStringLiteral("QT_QPA_PLATFORM"));
    const qsizetype flag = args.indexOf(QStringLiteral("-platform"));
    if (flag >= 0 && flag + 1 < args.size()) platform = args.at(flag + 1);
    platform = platform.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(';'), 0, 0).trimmed();
    const QString x11 = env.value(QStringLiteral("DISPLAY"));
    const QString wayland = env.value(QStringLiteral("WAYLAND_DISPLAY"));
    const bool wantsX = platform.isEmpty() || platform == QLatin1String("xcb");
    const bool wantsWayland = platform.startsWith(QLatin1String("wayland"));
    if (!wantsX && !wantsWayland) return {};  // offscreen, vnc, ...: no display server needed
    if (wantsWayland && !wayland.isEmpty()) return {};
    if (platform.isEmpty() && !wayland.isEmpty()) return {};
    if (wantsX && !x11.isEmpty()) {
        // A local display (":N" or ":N.M") has its socket; a remote one is
        // left to the connection.
        if (!x11.startsWith(QLatin1Char(':'))) return {};
        const QString number = x11.mid(1).section(QLatin1Char('.'), 0, 0);
        if (localDisplayListens(QStringLiteral("/tmp/.X11-unix/X") + number)) return {};
        return QStringLiteral("no display: the X display %1 cannot be reached; "
                              "start the program in a graphical session").arg(x11);
    }
    return QStringLiteral("no display: neither DISPLAY nor WAYLAND_DISPLAY is set; "
                          "start the program in a graphical session");
}

void SetMainWindowFactory(MainWindowFactory factory) { g_factory = std::move(factory); }

QString StartupUserFolder() { return kf::platform::userSettingsFolder(); }

QString InstanceKey() { return QString::fromLatin1(kInstanceKeyPattern).arg(1).arg(2); }

void WriteFamilyRegistration(const QString& programFolder) {
    const QString folder = QDir::homePath() + QStringLiteral("/Lumora Series");
    QDir().mkpath(folder);
    updateStartupIni(folder + QStringLiteral("/Keenframe standard.ini"),
                     [&](QSettings& ini) { fillFamilyRegistration(ini, programFolder); });
}

bool WritePluginIni(const QString& programFolder) {
    const QString folder = StartupUserFolder();
    if (!QDir().mkpath(folder)) return false;
    const QString path = folder + QStringLiteral("plugin.ini");
    const QByteArray text = "[General]\r\nApplicationPath=" + programFolder.toUtf8() + "\r\nMaxImages=1\r\n";
    const kf::platform::FileWrite r = kf::platform::writeUserFile(path, text);
    if (r != kf::platform::FileWrite::Ok) logLine(kf::platform::describe(r, path));
    return r == kf::platform::FileWrite::Ok;
}

bool CStartupLog::Redirect(const QString& path) {
    std::fflush(stdout);
    kf::platform::FileWrite why = kf::platform::FileWrite::Ok;
    const int fd = kf::platform::openLogFile(path, true, &why);
    if (fd < 0) {
        logLine(kf::platform::describe(why, path));
        return false;
    }
    if (g_savedStdout < 0) g_savedStdout = ::dup(STDOUT_FILENO);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
    return true;
}

void CStartupLog::Restore() {
    if (g_savedStdout < 0) return;
    std::fflush(stdout);
    ::dup2(g_savedStdout, STDOUT_FILENO);
    ::close(g_savedStdout);
    g_savedStdout = -1;
}

int CStartupLog::OriginalDescriptor() { return g_savedStdout >= 0 ? g_savedStdout : STDOUT_FILENO; }

void FreeImageMessage(int format, const char* message) {
    const int fd = CStartupLog::OriginalDescriptor();
    QByteArray text = "\n*** ";
    if (format != FIF_UNKNOWN) {
        const char* name = FreeImage_GetFormatFromFIF(static_cast<FREE_IMAGE_FORMAT>(format));
        text += QByteArray(name ? name : "") + " Format\n";
    }
    text += QByteArray(message ? message : "") + "\n ***\n";
    std::fflush(stdout);
    (void)!::write(fd, text.constData(), size_t(text.size()));
}

void OpenInstallationPage(const QString& programFolder, const QString& userFolder) {
    const QString linkPath = programFolder + QStringLiteral("/settings/link_keenframe.ini");
    if (!QFile::exists(linkPath)) return;
    const QString page =
        kf::platform::CBoundedSettings(linkPath).settings().value(QStringLiteral("openbrowserpage")).toString();
    if (page.isEmpty()) return;
    const QString oemPath = userFolder + QStringLiteral("oem.ini");
    const uint loaded =
        kf::platform::CUserSettingsFile(oemPath).settings().value(QStringLiteral("loaded"), 0u).toUInt() + 1;
    updateStartupIni(oemPath, [&](QSettings& oem) { oem.setValue(QStringLiteral("loaded"), loaded); });
    if (loaded <= 2) QDesktopServices::openUrl(QUrl(page));
}

std::unique_ptr<QSplashScreen> ShowSplash(const QString& programFolder) {
    auto splash =
        std::make_unique<QSplashScreen>(QPixmap(programFolder + QStringLiteral("/images/keenframestartup.png")));
    splash->show();
    splash->showMessage(QCoreApplication::translate("SplashScreen", "Initialisiere System") + QStringLiteral("\r\n"),
                        Qt::AlignBottom | Qt::AlignHCenter, QColor(240, 240, 240));
    return splash;
}

void TellRunningProgramDoesNotAnswer(const QString& userFolder, const QStringList& files) {
    // The user's language, read without writing anything into the folder
    // the other program holds.
    QString locale;
    const kf::platform::CUserSettingsFile ini(userFolder + QStringLiteral("language.ini"));
    if (ini.status() == kf::platform::FileRead::Ok) locale = ini.settings().value(QStringLiteral("locale")).toString();
    else locale = CProgramSettings::MapSystemLocale(QLocale::system().name());
    if (!CProgramSettings::SupportedLocales().contains(locale)) locale = QStringLiteral("en_GB");
    QTranslator translator;
    QTranslator qtTranslator;
    if (translator.load(CProgramSettings::translationFile(locale))) QCoreApplication::installTranslator(&translator);
    if (CProgramSettings::LoadQtTranslation(qtTranslator, locale)) QCoreApplication::installTranslator(&qtTranslator);

    QString text = HDRApplication::tr("Keenframe läuft bereits, reagiert aber nicht.");
    if (!files.isEmpty()) {
        text += QStringLiteral("\n\n") + HDRApplication::tr("Diese Dateien wurden nicht geöffnet:");
        for (const QString& file : files) text += QLatin1Char('\n') + QDir::toNativeSeparators(file);
    }
    text += QStringLiteral("\n\n") +
            HDRApplication::tr("Bitte warten Sie, bis Keenframe wieder reagiert, oder beenden Sie es, und "
                               "öffnen Sie die Dateien dann erneut.");
    GUI::Dialogs().Notice(nullptr, QStringLiteral("Keenframe"), text, HDRApplication::tr("OK"),
                          QMessageBox::Warning);
    QCoreApplication::removeTranslator(&qtTranslator);
    QCoreApplication::removeTranslator(&translator);
}

bool HandToSuccessor(const QString& key, const QString& userFolder, const QString& program,
                     const QStringList& texts) {
    logLine(QStringLiteral("Files handed over and not opened yet: %1; the program starts again for them")
                .arg(texts.size()));
    // The successor takes the folder (unless a start waiting for this
    // program's end was quicker) and the texts go to whichever holds it, as
    // a second start's would, in the order they came.
    if (!kf::platform::ProcessStarter().startDetached(program, {})) {
        QStringList readable;
        for (const QString& text : texts) readable << kf::files::ReadableMessage(text);
        logLine(QStringLiteral("The program could not be started again; not opened: ") + readable.join(QStringLiteral(" | ")));
        return false;
    }
    CSingleInstanceChannel sender(key, userFolder, CSingleInstanceChannel::ETake::Never);
    bool all = true;
    for (const QString& text : texts) {
        // This program's window is gone: nobody waits for it here, and a
        // busy machine may take a while to bring the new start up.
        if (sender.sendMessage(text, kSuccessorStartMs)) continue;
        logLine(QStringLiteral("Not handed to the successor: ") + kf::files::ReadableMessage(text));
        all = false;
    }
    return all;
}

int RunProgram(int& argc, char** argv) {
    // The log goes out a line at a time, also into a file or a pipe: a
    // program that is killed or crashes keeps every line it wrote, and
    // whoever reads the log sees each step when it happens.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Console requests and the installation run come first: they need no
    // window, so they work without a display.
    QStringList rawArgs;
    for (int i = 1; i < argc; ++i) rawArgs << QString::fromLocal8Bit(argv[i]);
    const QString programName = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QString();
    if (AnswerConsoleRequest(rawArgs, programName, stdout) == 0) return 0;
    if (!rawArgs.isEmpty() && rawArgs.first() == QLatin1String("-InitializeAndExit")) return runInstallation(argc, argv);
    // Without a display the window system library would abort the process.
    const QString noDisplay = MissingDisplayText(QProcessEnvironment::systemEnvironment(), rawArgs);
    if (!noDisplay.isEmpty()) {
        std::fputs((programName + QStringLiteral(": ") + noDisplay + QLatin1Char('\n')).toLocal8Bit().constData(),
                   stderr);
        return kNoDisplayExitCode;
    }

    MP_UI_StartTimer();
    const double start = MP_UI_GetTimeStamp();
    const QString key = InstanceKey();
    auto app = std::make_unique<HDRApplication>(argc, argv, key);
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString userFolder = StartupUserFolder();
    // The arguments as the system gave them (Qt's own options taken out by
    // the application): a file name that is no valid UTF-8 keeps its bytes.
    // Names relative to the folder the program was started in become whole
    // paths before the start moves the current folder (and before a running
    // instance, whose folder is its own, receives them).
    QStringList given;
    for (int i = 1; i < argc; ++i) given << kf::platform::decodeFileName(QByteArray(argv[i]));
    const QStringList args = AbsoluteFileArguments(given, kf::platform::currentFolder());

    // Only the files (and the switch that asks for the preparation dialog)
    // reach the window, here or in the running program: the interpreter
    // takes the whole text for file names.
    const SCommandLine line = SplitCommandLine(args);
    QStringList said = {QStringLiteral("Programm-ID: ") + key, QStringLiteral("Programm-Version: ") + versionText()};
    said << DescribeCommandLine(line);
    const QString joined = MessageText(line);
    if (app->isRunning()) {
        // A second start: another program holds the per-user folder, so
        // this one touches nothing of that program's; what it says goes to
        // its own output. The family registration is written on every
        // start, its write recorded in a journal of this start's own.
        said << QStringLiteral("Application already running: handing the files over")
             << QStringLiteral("SendMessage: ") + kf::files::ReadableMessage(joined);
        for (const QString& text : said) logLine(text);
        kf::platform::useOwnTemporaryFileJournal(userFolder);
        WriteFamilyRegistration(programFolder);
        kf::platform::endOwnTemporaryFileJournal();
        switch (app->handOver(joined)) {
            case EHandOver::Taken:
                logLine(QStringLiteral("The running instance took them: terminating"));
                app.reset();
                return 0;
            case EHandOver::NoAnswer:
                logLine(QStringLiteral("The running instance does not answer: nothing opened, terminating"));
                TellRunningProgramDoesNotAnswer(userFolder, line.files);
                app.reset();
                return kNoAnswerExitCode;
            case EHandOver::BecameOwner:
                // The running program has ended meanwhile (it was closing):
                // this start is the program now and opens its files itself.
                said << QStringLiteral("The running instance has ended: this start is the program now");
                logLine(said.last());
                break;
        }
    }

    QDir().mkpath(userFolder);
    CStartupLog::Redirect(userFolder + QStringLiteral("startup.log"));
    for (const QString& text : said) logLine(text);

    // Temporary files of writes a kill or a crash interrupted are listed in
    // a journal; this instance is the only one now, so they can go. Every
    // write from here on is recorded there.
    useTemporaryFileJournal(userFolder);

    WriteFamilyRegistration(programFolder);
    if (args.isEmpty()) {
        WritePluginIni(programFolder);
        copyLightroomModule(programFolder);
    }

    QDir::setCurrent(programFolder);
    OpenInstallationPage(QDir::currentPath(), userFolder);

    CProgramSettings::Instance()->Init();
    QCoreApplication::installTranslator(&CProgramSettings::Instance()->m_Translator);
    QCoreApplication::installTranslator(&CProgramSettings::Instance()->m_QtTranslator);
    logLine(QString());

    std::unique_ptr<QSplashScreen> splash = ShowSplash(QDir::currentPath());
    QCoreApplication::processEvents();

    const QString osText = kf::platform::osText();
    logLine(osText);
    logLine(QStringLiteral("QSysInfo::WindowsVersion: 0"));

    HDRProgressThread::install();
    // Every operator family's facts, before the core and OpenCL start ask
    // about operators by name.
    kf::operators::installAllFamilies();
    // The series' result is the merge of its active exposures.
    kf::merge::InstallMergeEngine();
    // Pixel files of projects: coded copies, written and read by the job pool.
    kf::merge::InstallPixelFileServices();
    // Alignment, brightness matching and de-ghosting of imported exposures.
    kf::merge::InstallImportCorrections();
    // Imports brought into the RAW development options' colour space.
    kf::files::InstallColorConversion();
    // RAW development runs its operator chain on the exposures' buffers.
    kf::merge::InstallRawAdjustChain();
    const QByteArray textures = (QDir::currentPath() + QStringLiteral("/textures/")).toUtf8();
    MP_UI_Init(textures.constData(), QThread::idealThreadCount());
    logLine(QStringLiteral("Setting IdealThreadCount: %1").arg(MP_UI_GetThreadCount()));
    // A decoder process started now waits for the first photo (a photo
    // named on the command line among them).
    kfload::KeepDecoderReady();

    logLine(QLatin1String(kUnderscores));
    logLine(QStringLiteral("Checking availability of calculation methods"));
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    logLine(QStringLiteral("CPU -> possible maximum picture size: %1 Megapixel")
                .arg(number(MP_UI_GetMaxPictureMegapixel(MP_CALCMODE_CPU))));
    const int flag = startOpenCL();

    FreeImage_SetOutputMessage([](FREE_IMAGE_FORMAT fif, const char* message) { FreeImageMessage(int(fif), message); });
    kf::core::RouteTiffMessagesToLog();

    if (flag == 0) {
        OpenCLManager* cl = OpenCLManager::getInstance();
        if (!cl->readKernelIni()) {
            cl->benchmarkKernels();
            cl->writeKernelIni();
        }
        cl->calcPixelPerKernelPack();
    }

    logLine(QStringLiteral("Argc: %1 Argv: %2").arg(argc).arg(kf::files::ReadableMessage(joined)));
    registerProjectFileType();

    std::unique_ptr<QWidget> mainWindow;
    if (g_factory) mainWindow.reset(g_factory(joined, osText));
    if (!mainWindow) {
        logLine(QStringLiteral("Main window: not built"));
        splash->close();
    } else {
        // The window shows, and the splash screen goes, once the start has
        // settled. Files of second starts wait in the queue until then: a
        // load's window closing while no other shows would end the program.
        QSplashScreen* splashScreen = splash.get();
        QWidget* window = mainWindow.get();
        HDRApplication* application = app.get();
        QTimer::singleShot(kShowWindowDelayMs, splashScreen, &QWidget::close);
        QTimer::singleShot(kShowWindowDelayMs, window, [window, application] {
            window->show();
            QObject::connect(application, SIGNAL(messageAvailable(QString)), window, SLOT(receiveMessage(QString)));
        });
        // Process tests of a plug-in hand-off press the finish-and-export
        // button after the window showed (milliseconds in
        // KEENFRAME_FINISH_AFTER_MS): the result goes back to the waiting
        // host, or the window stays open with the reason why it cannot.
        bool finishSet = false;
        const int finishAfter = qEnvironmentVariableIntValue("KEENFRAME_FINISH_AFTER_MS", &finishSet);
        if (finishSet && finishAfter >= 0)
            QTimer::singleShot(kShowWindowDelayMs + finishAfter, window, [window] {
                for (const char* name : {"m_pExportLRButton", "m_pExportPSButton", "m_pExportPSEButton"}) {
                    auto* button = window->findChild<QAbstractButton*>(QLatin1String(name));
                    if (button && !button->isHidden()) {
                        button->click();
                        return;
                    }
                }
                logLine(QStringLiteral("KEENFRAME_FINISH_AFTER_MS: no finish-and-export button shown"));
            });
        // Process tests end a full start by closing the window after it
        // showed (milliseconds in KEENFRAME_CLOSE_AFTER_MS).
        bool ok = false;
        const int closeAfter = qEnvironmentVariableIntValue("KEENFRAME_CLOSE_AFTER_MS", &ok);
        if (ok && closeAfter >= 0) {
            // ... and may keep a picture of it first (a PNG at KEENFRAME_SCREENSHOT).
            const QString picture = kf::platform::decodeFileName(qgetenv("KEENFRAME_SCREENSHOT"));
            QTimer::singleShot(kShowWindowDelayMs + closeAfter, window, [window, picture] {
                if (!picture.isEmpty()) {
                    // Encoded in memory (the format by the name's ending,
                    // PNG without one), written through the safe writer.
                    const QPixmap shot = window->grab();
                    QByteArray bytes;
                    QBuffer buffer(&bytes);
                    const QByteArray format = QFileInfo(picture).suffix().toLatin1();
                    const bool encoded = buffer.open(QIODevice::WriteOnly) &&
                                         shot.save(&buffer, format.isEmpty() ? "PNG" : format.constData());
                    const kf::platform::FileWrite written =
                        encoded ? kf::platform::writeFileSafely(picture, bytes) : kf::platform::FileWrite::WriteFailed;
                    if (written != kf::platform::FileWrite::Ok)
                        logLine(QStringLiteral("KEENFRAME_SCREENSHOT: ") + kf::platform::describe(written, picture));
                }
                // A timed close ends the run: nobody is there to answer the
                // unsaved-project question.
                MP_UI_SetAskToSaveProject(0);
                window->close();
            });
        }
    }

    logLine(QLatin1String(kUnderscores));
    logLine(QStringLiteral("Starting..."));
    CStartupLog::Restore();
    logLine(QStringLiteral("Startup-Time: %1 ms").arg(qint64(MP_UI_GetElapsedMs(start))));

    const int result = mainWindow ? app->exec() : 0;
    logLine(QStringLiteral("Event loop ended"));
    // Later starts wait for this program's end from now on; files handed
    // over that the window has not opened go to the program's successor.
    app->beginClosing();
    const QStringList owed = app->takeUndeliveredMessages();

    MP_UI_Exit();
    CProgramSettings::Release();
    OpenCLManager::deleteInstance();
    CGlobalState::Release();
    mainWindow.reset();
    splash.reset();
    // Everything of the per-user folder is written: it is let go.
    app->releaseFolder();
    if (!owed.isEmpty()) HandToSuccessor(key, userFolder, QCoreApplication::applicationFilePath(), owed);
    app.reset();
    // A decoder given up on (a stopped load) may still run in its thread:
    // the program ends without waiting for it and without tearing the
    // libraries down beneath it.
    if (CImageLoader::ThreadsRunning() > 0) {
        logLine(QStringLiteral("A decoder given up on still runs: ending without waiting for it"));
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}

}  // namespace kfapp
