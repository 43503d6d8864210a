// Registers the project file type for the current user on every full start:
// a shared-MIME package, a desktop entry that opens the files with this
// program, an icon in the hicolor theme and, when no other program owns the
// type, this program as its default. Nothing needs administrator rights.
#pragma once

#include <QString>

namespace kfapp {

inline constexpr const char* kProjectMimeType = "application/x-keenframe-project";
inline constexpr const char* kProjectExtension = ".keenframeProject";
inline constexpr const char* kDesktopFileName = "keenframe.desktop";

class CFileTypeRegistration {
public:
    // Writes the files (only those whose content changed), runs the desktop's
    // database tools when they are installed and sets the default
    // application. Each file is one of the user's: a link the user made to a
    // regular file is followed (that file replaced, the link kept). Anything
    // else in a file's place (a pipe, a device, a folder, a link to one or to
    // nothing, a huge file) is left alone and stops the registration with a
    // log line, no box: it would stand there at every start. A write that
    // fails (a folder that cannot be made, a full disk) shows one warning in
    // the user's language and stops; false in both cases.
    // description is the untranslated text (context "WindowsRegistryHelper"):
    // the package describes the type in every shipped language.
    bool registerFileAssociation(const QString& mimeType, const QString& description, const QString& extension);

    // The folders used ($XDG_DATA_HOME and $XDG_CONFIG_HOME or their defaults).
    static QString dataHome();
    static QString configHome();

private:
    // Reads a file of the registration (empty when there is none); false,
    // with a log line, when something else stands in its place.
    bool readFile(const QString& path, QByteArray* content);
    bool writeFile(const QString& path, const QByteArray& content);
    bool setDefaultApplication(const QString& mimeType);
    void fail(const QString& path, const QString& reason = QString());
    void refused(const QString& reason);
};

// The start-up step: registers the project type, described in every
// shipped language.
void registerProjectFileType();

}  // namespace kfapp
