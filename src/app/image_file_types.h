// The picture files the program opens, as the open dialog offers them and as
// the desktop learns of them: one table of endings and MIME types, so that
// every ending the dialog accepts has a type the program's desktop entry
// names.
#pragma once

#include <QString>
#include <QStringList>

namespace kfapp {

// The open dialog's filter for pictures: "<allFiles> (*.*)", then one group
// per kind of file.
QString ImageOpenFilter(const QString& allFiles);

// Every ending the filter's groups name, lower case, without the dot, each
// once.
QStringList ImageOpenEndings();

// A picture type of the desktop entry. `globs` (endings, space-separated)
// are declared in the program's own MIME package: for a type the desktop's
// database lacks (then with its descriptions), or as further endings of a
// type it has (descriptions empty). Types with no globs are the database's
// own, as they are.
struct SImageMimeType {
    const char* type;
    const char* globs;
    const char* english;
    const char* german;
};
const SImageMimeType* ImageMimeTypes(int* count);

}  // namespace kfapp
