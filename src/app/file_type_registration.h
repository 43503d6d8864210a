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
    // application. A failed write shows one warning and stops; false then.
    // description is the untranslated text (context "WindowsRegistryHelper"):
    // the package describes the type in every shipped language.
    bool registerFileAssociation(const QString& mimeType, const QString& description, const QString& extension);

    // The folders used ($XDG_DATA_HOME and $XDG_CONFIG_HOME or their defaults).
    static QString dataHome();
    static QString configHome();

private:
    bool writeFile(const QString& path, const QByteArray& content);
    bool setDefaultApplication(const QString& mimeType);
    void fail(const QString& path, const QString& reason = QString());
};

// The start-up step: registers the project type, described in every
// shipped language.
void registerProjectFileType();

}  // namespace kfapp
