/*
 * Sorts each argument into one of four kinds with a single classifier, so that splitting a command
 * line and making its file names absolute agree on what a file is. The two callers differ in the
 * folder that relative names are checked in: the current directory for the split, the given folder
 * for the other. The split result then feeds both the log lines and the one text passed to the
 * window.
 */
#include "app/command_line.h"

#include <QDir>
#include <QFileInfo>

#include "files/handoff.h"
#include "platform/file_names.h"

namespace kfapp {
namespace {

enum class ArgumentKind { Empty, Switch, UnknownSwitch, File };

// Relative names are looked up in `base`.
ArgumentKind kindOf(const QString& a, const QDir& base) {
    if (a.isEmpty()) return ArgumentKind::Empty;
    // A known switch wins even over a file of the same name, because the disk is asked only about
    // other names beginning with "-".
    if (KnownSwitches().contains(a)) return ArgumentKind::Switch;
    // Looked for by the bytes: a Latin-1 name beginning with "-" is a file too.
    if (a.startsWith(QLatin1Char('-')) && !kf::platform::pathExists(base.absoluteFilePath(a)))
        return ArgumentKind::UnknownSwitch;
    // A name without a leading "-" counts as a file whether or not it exists, so a missing image
    // still reaches the window.
    return ArgumentKind::File;
}

}  // namespace

const QStringList& KnownSwitches() {
    static const QStringList known = {QStringLiteral("-InitializeAndExit"), QStringLiteral("-Lang_DE"),
                                      QStringLiteral("-Lang_EN"), QStringLiteral("-Lang_FR"),
                                      QLatin1String(kf::files::kRawDevelopmentSwitch)};
    return known;
}

SCommandLine SplitCommandLine(const QStringList& arguments) {
    SCommandLine line;
    const QDir here;
    for (const QString& a : arguments) {
        switch (kindOf(a, here)) {
            case ArgumentKind::Empty: ++line.emptyArguments; break;
            case ArgumentKind::Switch: line.switches << a; break;
            case ArgumentKind::UnknownSwitch: line.unknownSwitches << a; break;
            case ArgumentKind::File: line.files << a; break;
        }
    }
    return line;
}

QStringList AbsoluteFileArguments(const QStringList& arguments, const QString& folder) {
    QStringList out;
    const QDir base(folder);
    for (const QString& a : arguments) {
        const bool file = kindOf(a, base) == ArgumentKind::File;
        // With the folder /home/u, "a/../b.jpg" becomes "/home/u/b.jpg".
        out << (file && QFileInfo(a).isRelative() ? QDir::cleanPath(base.absoluteFilePath(a)) : a);
    }
    return out;
}

QStringList DescribeCommandLine(const SCommandLine& line) {
    QStringList out;
    for (const QString& f : line.files) out << QStringLiteral("File to open: ") + f;
    for (const QString& s : line.unknownSwitches) out << QStringLiteral("Unknown switch ignored: ") + s;
    if (line.emptyArguments > 0)
        out << QStringLiteral("Empty arguments ignored: %1").arg(line.emptyArguments);
    return out;
}

QString MessageText(const SCommandLine& line) {
    return kf::files::MessageOfFiles(line.files, line.switches.contains(QLatin1String(kf::files::kRawDevelopmentSwitch)));
}

}  // namespace kfapp
