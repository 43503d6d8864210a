// Program start-up and shutdown: an installation run that writes the files
// through which other programs find Keenframe, a forwarding run that hands
// its command line to the running instance, or a full start of the core and
// the calculation mode, followed by the main window and the event loop.
#pragma once

#include <QString>
#include <QProcessEnvironment>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <memory>

class QSplashScreen;
class QWidget;

namespace kfapp {

// The main window's registration point: given the command line's message
// text (MessageText of command_line.h) and the operating-system text,
// returns the (hidden) main window. The main window's library installs it
// before RunProgram; without it a full start ends after the start-up steps.
using MainWindowFactory = std::function<QWidget*(const QString& arguments, const QString& osText)>;
void SetMainWindowFactory(MainWindowFactory factory);

// The whole process: start-up, event loop, shutdown. The exit code: 0 for
// "--help", "-h" and "--version" (printed before anything else) and for the
// installation run, which needs no display (also beside a program that
// holds the per-user folder); kNoDisplayExitCode, after one line on
// standard error, when a window is needed and no display is there.
int RunProgram(int& argc, char** argv);
constexpr int kNoDisplayExitCode = 3;
// A second start whose files the running program did not answer for: the
// user is told, nothing is opened.
constexpr int kNoAnswerExitCode = 4;

// The usage text and the version line of the console.
QString UsageText(const QString& programName);
QString VersionLine(const QString& programName);
// Prints the usage or the version to `out` when an argument asks for one
// ("--help", "-h", "--version") and returns 0; -1 when none asks.
int AnswerConsoleRequest(const QStringList& arguments, const QString& programName, std::FILE* out);
// Why no window can open under this environment and these arguments (an
// empty text when one can): no display variable for the platform asked for,
// or a local X display without its socket.
QString MissingDisplayText(const QProcessEnvironment& environment, const QStringList& arguments);

// The per-user folder of the start-up files (ends in "/").
QString StartupUserFolder();
// The instance key of the single-instance channel.
QString InstanceKey();

// The family registration file in "~/Lumora Series/", read by the send-to
// code of the sibling programs.
void WriteFamilyRegistration(const QString& programFolder);
// "plugin.ini" in the per-user folder, written by hand with CR LF line ends
// because its reader needs them.
bool WritePluginIni(const QString& programFolder);

// Standard output (descriptor 1) redirected into a file, so that the core's
// C stdio lines land there too.
class CStartupLog {
public:
    // Truncates the file and points descriptor 1 at it; false when it could
    // not be opened (output then stays where it was).
    static bool Redirect(const QString& path);
    // Points descriptor 1 back at the original output and closes the file.
    static void Restore();
    // The original output's descriptor while redirected, otherwise 1.
    static int OriginalDescriptor();
};

// FreeImage's message hook: writes to the original output, never the log.
void FreeImageMessage(int format, const char* message);

// A second start found the per-user folder held by a program that does not
// answer: a message in the user's language (read from the folder without
// writing into it) names the files not opened.
void TellRunningProgramDoesNotAnswer(const QString& userFolder, const QStringList& files);
// The files handed over to a program that ended before its window opened
// them go to a new start of the program (started here, or whichever start
// holds the folder first), each as a second start's text; true when every
// one was taken. Called once this program has let the folder go.
bool HandToSuccessor(const QString& key, const QString& userFolder, const QString& program, const QStringList& texts);

// The splash screen of a full start, shown: the start-up picture of the
// program folder's "images/" with the first step's message at its foot.
std::unique_ptr<QSplashScreen> ShowSplash(const QString& programFolder);

// The optional web page of the installation: opened on the first two starts
// after the link file is installed, counted in "oem.ini".
void OpenInstallationPage(const QString& programFolder, const QString& userFolder);

}  // namespace kfapp
