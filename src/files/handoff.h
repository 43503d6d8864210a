// What arrives from outside as one line of text: the program's command line,
// the command line of a second start, a dropped hand-off file. The reader of
// the plug-ins' hand-off description and the interpreter that turns the line
// into loads live here, free of any window: the window answers the
// interpreter through IMessageTarget.
#pragma once

#include <QString>
#include <QStringList>

namespace kf::files {

// The image endings the interpreter recognises, in the order it tests them
// (44, each once). The first two are the exchange formats of the export
// plug-in.
const QStringList& AcceptedImageEndings();

// Ending of a project file and of a hand-off description.
inline constexpr const char* kProjectEnding = ".keenframeProject";
inline constexpr const char* kHandOffEnding = ".lif";
// The command-line switch that asks for the image-preparation dialog; in a
// message it stands with one blank after it.
inline constexpr const char* kRawDevelopmentSwitch = "-rawdevelopment";

// The text of the files a start names, as the window interprets it here or
// in the running program a second start hands it to. One file travels as
// its name (after the switch and a blank when rawDevelopment), as it always
// has, so that a running program of an earlier version reads it. Several
// travel as a list: the switch and the names separated by
// kArgumentSeparator, a character no file name can hold, so that every
// name stays whole whatever its blanks and endings (the joined form cannot
// tell "a.jpg b.png" from two names). Empty without files.
inline constexpr char16_t kArgumentSeparator = u'\0';
QString MessageOfFiles(const QStringList& files, bool rawDevelopment);
// A message as the log shows it: a list's names separated by blanks.
QString ReadableMessage(const QString& message);

// The plain text of an HTML fragment: entities decoded, markup dropped,
// every run of white space one blank, no blank at either end.
QString HtmlFragmentToPlainText(const QString& html);

// Whether a name from a hand-off description may be used as a file name: no
// folder separators and no parent-folder step.
bool IsPlainFileName(const QString& name);

// A hand-off description as read.
struct SHandOff {
    QString sourceApplication;
    QString pluginType;
    QString sourcePath;   // empty, or a folder ending in "/"
    QString exportImage;  // file name of the result to write back
    QString importPath;
    QString exportPath;
    int imageCount = 1;   // as read; 1 until the element was met
    QStringList images;   // importPath + "/" + name, in document order
    bool invalidToken = false;
    QString readError;    // why the file could not be read; empty when read
};

// Bound of a hand-off description file: far above any real one.
inline constexpr qint64 kMaxHandOffBytes = 4 * 1024 * 1024;

// Reads a hand-off description file (XML, in the local 8-bit encoding): a
// regular file of at most kMaxHandOffBytes, else nothing but readError.
// Values read before a parse error are kept; names that are not plain file
// names are refused with a line in *log.
SHandOff ReadHandOffFile(const QString& path, QStringList* log = nullptr);
SHandOff ReadHandOffText(const QString& text, QStringList* log = nullptr);

// What the interpreter needs of the main window.
class IMessageTarget {
public:
    virtual ~IMessageTarget() = default;
    // A progress operation runs: the message is not interpreted now.
    virtual bool IsBusy() const = 0;
    // Keeps a message that came while busy, to be interpreted once the
    // operation has ended (the files are never dropped).
    virtual void DeferWhileBusy(const QString& message) = 0;
    virtual QString PluginType() const = 0;
    virtual void ShowFilterPluginModeMessage(int index) = 0;
    // The options' "show preparation on import" check box.
    virtual bool ShowPreparationOnImport() const = 0;
    // Group states of the image-preparation dialog.
    virtual void SaveGroupStates() = 0;
    virtual void RestoreGroupStates() = 0;
    virtual void ClearGroupStates() = 0;
    virtual void BringToFront() = 0;
    virtual void MarkWelcomeShown() = 0;
    virtual void Count(const char* counter, int amount) = 0;
    // The loads; true when they loaded something.
    virtual bool OpenProject(const QString& path) = 0;
    virtual bool LoadImage(const QString& path, bool forceNewProject) = 0;
    virtual bool LoadImageList(const QStringList& paths, bool forceNewProject) = 0;
    // Takes over the fields of an accepted hand-off (after its images were
    // handed to the load).
    virtual void ApplyHandOff(const SHandOff& handOff) = 0;
    // Whether a path names an existing regular file.
    virtual bool IsExistingFile(const QString& path) const = 0;
    // One line of the console log.
    virtual void Log(const QString& line) = 0;
    // Names that come after the one file that opens (a project or a
    // hand-off file named first): refused, as a series of one photo refuses
    // a second image.
    virtual void RefuseFurtherFiles(const QStringList& paths) = 0;
    // A hand-off file that is missing, unreadable or names no picture; the
    // open project stays.
    virtual void ShowBadHandOff(const QString& path, const QString& reason) {
        (void)path;
        (void)reason;
    }
};

// Interprets one line: a project file, a hand-off description, one image or
// several images (the switch "-rawdevelopment " asks for the preparation
// dialog), as joined text or as a list (MessageOfFiles). Of a list, the
// first name decides: a project or a hand-off file opens and the names after
// it are refused; an image goes with the names after it to the load, which
// opens the first and refuses the others. Returns true when something was
// loaded. At start-up no question
// about an unsaved project is asked; later messages (a second start, a drop)
// keep the question, so unsaved work is never dropped silently.
bool InterpretMessage(IMessageTarget& target, const QString& message, bool atStartup);

}  // namespace kf::files
