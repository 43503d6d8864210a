#include "app/command_line.h"

#include <QDir>
#include <QFileInfo>

namespace kfapp {

const QStringList& KnownSwitches() {
    static const QStringList known = {QStringLiteral("-InitializeAndExit"), QStringLiteral("-Lang_DE"),
                                      QStringLiteral("-Lang_EN"), QStringLiteral("-Lang_FR")};
    return known;
}

SCommandLine SplitCommandLine(const QStringList& arguments) {
    SCommandLine line;
    for (const QString& a : arguments) {
        if (a.isEmpty()) {
            ++line.emptyArguments;
        } else if (KnownSwitches().contains(a)) {
            line.switches << a;
        } else if (a.startsWith(QLatin1Char('-')) && !QFileInfo::exists(a)) {
            line.unknownSwitches << a;
        } else {
            line.files << a;
        }
    }
    return line;
}

QStringList AbsoluteFileArguments(const QStringList& arguments, const QString& folder) {
    QStringList out;
    const QDir base(folder);
    for (const QString& a : arguments) {
        const bool file = !a.isEmpty() && !KnownSwitches().contains(a) &&
                          !(a.startsWith(QLatin1Char('-')) && !base.exists(a));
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

}  // namespace kfapp
