// The program's command line: switches and the files to open.
#pragma once

#include <QStringList>

namespace kfapp {

struct SCommandLine {
    QStringList files;            // names of images and projects to open, in order
    QStringList switches;         // the known switches given
    QStringList unknownSwitches;  // arguments that look like switches but are none
    int emptyArguments = 0;       // "" arguments, which name nothing
};

// The switches the program knows.
const QStringList& KnownSwitches();

// Splits the arguments after the program name. An argument beginning with
// "-" is a switch unless a file of that name exists; an unknown switch is
// never taken for a file name.
SCommandLine SplitCommandLine(const QStringList& arguments);

// The arguments with every file name made whole against `folder` (the
// folder the program was started in); switches, empty arguments and whole
// paths stay as they are.
QStringList AbsoluteFileArguments(const QStringList& arguments, const QString& folder);

// The lines the program logs about its command line: one per file to open
// and one per argument it ignores, with the reason.
QStringList DescribeCommandLine(const SCommandLine& line);

// The one text the window interprets, in this process or in the running
// instance it is forwarded to (kf::files::MessageOfFiles): one file as its
// name, several as a list that keeps each name whole, after the
// RAW-development switch when that was given. Empty when no file is named,
// so that a start with switches alone is a start without files.
QString MessageText(const SCommandLine& line);

}  // namespace kfapp
