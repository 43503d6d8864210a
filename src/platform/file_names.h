// File names as the system gives them: bytes, usually but not always UTF-8.
// A name with bytes that are no UTF-8 (an old Latin-1 name, say) must still
// reach the file: each such byte b is kept as the lone code unit U+DC00 + b,
// which no valid text contains, and turned back into b when the name is
// encoded for the system. Valid UTF-8 decodes and encodes as everywhere.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <atomic>

namespace kf::platform {

QString decodeFileName(const QByteArray& bytes);
QByteArray encodeFileName(const QString& name);
// The local file a file URL names (a dropped file's, say), its percent-coded
// bytes decoded as above: QUrl::toLocalFile turns a Latin-1 name into one
// with U+FFFD that reaches no file. Empty for a URL that names no local file.
QString fileNameFromUrl(const QUrl& url);
// A file name as a settings value (QSettings, whose INI text turns every
// byte that is no UTF-8 into U+FFFD): valid text as the text itself, as
// always; a name with such bytes as those bytes ("@ByteArray(...)" in the
// file). fileNameFromSetting reads both forms.
QVariant fileNameSetting(const QString& name);
QString fileNameFromSetting(const QVariant& value);

// Qt's own file classes (QFile, QFileInfo, QDir, QDirIterator) convert names
// with the locale's codec, which maps every byte that is no UTF-8 to U+FFFD:
// such a name can neither be listed nor reached through them. Where a name
// from the user or a folder listing is looked at, created or listed, these
// go by the bytes above instead.

// The process's current folder by its bytes (QDir::currentPath turns a
// folder name that is no UTF-8 into one with U+FFFD that reaches nothing).
QString currentFolder();

// Whether a folder (links followed) stands at path.
bool isFolder(const QString& path);
// Whether anything (a link too, even a dangling one) stands at path.
bool pathExists(const QString& path);
// Creates the folder and any missing folder above it; true when it exists.
bool makeFolders(const QString& path);
// What stands at a path, the link itself for a link (lstat).
enum class EntryKind { Missing, Folder, RegularFile, Link, Other };
EntryKind entryKind(const QString& path);
// The names in folder (no "." and ".."), unordered.
QStringList namesInFolder(const QString& folder);
// Removes a file or a link (never a folder); true when it is gone.
bool removeFile(const QString& path);
// Removes an empty folder; true when it is gone.
bool removeEmptyFolder(const QString& path);
// What a symbolic link points to, as it is written in the link (perhaps
// relative to the link's folder); empty when path is no link.
QString linkTarget(const QString& path);
// Creates a symbolic link at path pointing to target; false when anything
// stands at path already.
bool makeLink(const QString& target, const QString& path);

// The files (anything but folders, links followed) in folder, with their
// whole paths; with recursive, those of every folder below it too (links
// to folders are not followed). Unordered. cancel, when given and set,
// ends the listing early.
QStringList filesInFolder(const QString& folder, bool recursive, const std::atomic<bool>* cancel = nullptr);

}  // namespace kf::platform
