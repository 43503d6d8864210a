/*
 * Ties the files on disk to the add-on table through the file lists, whose numbered entries hold
 * keys such as name0, size0, checksize0 and remove0. One pass uses the names to spare files from
 * deletion, another compares listed with actual sizes to accept or reject a descriptor, and a
 * third deletes the entries marked for removal. They all take their entry numbers from the same
 * helper, which ignores numbers at or above the list's Amount. Nothing is kept between calls
 * except what lies in the folder and the caller's table.
 */
#include "files/addons/installed_addons.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/log.h"
#include "platform/safe_file.h"

namespace kf::files::addons {

namespace {

const char* const kSeparator = "_____________________________________________________________";

// The text goes in as an argument, not as the format, so a percent sign in a file name is printed
// as it stands.
void logLineInstalledAddons(const QString& text) { kf::log::write("%s\n", qPrintable(text)); }

// Returns bare names, so callers put the folder back in front. The pattern "*.*" matches only
// names with a dot; hidden files are included.
QStringList filesIn(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
}

// The entry numbers below the list's "Amount" that have at least one key,
// in order. Walking 0 .. Amount - 1 instead would let one line
// "Amount=2000000000" hold every start for minutes.
std::vector<int> entryNumbers(const QSettings& list, int amount) {
    // At most ten digits, so the number fits 64 bits, and no leading zeros: "size7" counts,
    // "size07" does not.
    static const QRegularExpression key(QStringLiteral("^(name|size|checksize|remove)(0|[1-9]\\d{0,9})$"));
    std::vector<int> numbers;
    for (const QString& k : list.allKeys()) {
        const QRegularExpressionMatch m = key.match(k);
        if (!m.hasMatch()) continue;
        const qint64 n = m.captured(2).toLongLong();
        // Compared in 64 bits before the cast, so the int cannot overflow; a zero or negative
        // amount lets nothing through.
        if (n < amount) numbers.push_back(int(n));
    }
    // name3, size3 and remove3 each yield 3; unique drops only neighbours, so the sort has to come
    // first.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

}  // namespace

void RemoveUnusedAddonFiles(const QString& addons) {
    QStringList candidates;
    for (const char* sub : {"textures/", "settings/"}) {
        const QString folder = addons + QLatin1String(sub);
        for (const QString& f : filesIn(folder, QStringLiteral("*.*"))) candidates << folder + f;
    }
    logLineInstalledAddons(QStringLiteral("Removing unused Addon files..."));
    for (const QString& listName : filesIn(addons, QStringLiteral("*.ini"))) {
        const kf::platform::CUserSettingsFile bounded(addons + listName);
        const QSettings& list = bounded.settings();
        // A list without Amount claims nothing, so files named only there are deleted.
        if (!list.contains(QStringLiteral("Amount"))) continue;
        const int amount = list.value(QStringLiteral("Amount")).toInt();
        for (int n : entryNumbers(list, amount)) {
            const QString name = list.value(QStringLiteral("name%1").arg(n)).toString();
            // The match is on the exact path text: with the folder "Addons/", the file a.png is
            // spared by "Addons/textures/a.png" but not by another spelling of the same path.
            if (!name.isEmpty()) candidates.removeAll(name);
        }
    }
    // Deleting waits until all lists are read, since a later list may still claim a file.
    for (const QString& path : candidates) {
        logLineInstalledAddons(QStringLiteral(" Removing: ") + path);
        QFile::remove(path);
    }
    logLineInstalledAddons(QStringLiteral("Removing unused Addon directories..."));
    // Sub-folders come before the folder itself, because rmdir removes only empty directories. It
    // also fails on a folder that still holds a file the pattern misses, which then stays.
    for (const char* sub : {"textures/", "settings/", "xml/", ""}) {
        const QString folder = addons + QLatin1String(sub);
        if (!QDir(folder).exists() || !filesIn(folder, QStringLiteral("*.*")).isEmpty()) continue;
        if (QDir().rmdir(folder)) logLineInstalledAddons(folder);
    }
    logLineInstalledAddons(QLatin1String(kSeparator));
}

void LoadInstalledAddons(const QString& addons, SAddonInfo* table) {
    logLineInstalledAddons(QStringLiteral("Loading Addons..."));
    // Clearing the whole table first leaves the slots past the last descriptor inactive instead of
    // holding an earlier load's data.
    for (int i = 0; i < kMaxAddons; ++i) table[i] = SAddonInfo();
    const QStringList descriptors = filesIn(addons, QStringLiteral("*") + QLatin1String(kDescriptorEnding));
    for (int i = 0; i < descriptors.size() && i < kMaxAddons; ++i) {
        SAddonInfo& r = table[i];
        const QString path = addons + descriptors[i];
        ReadAddonInfo(path, r);
        if (!AddonAcceptableAtStart(r)) {
            r.state = 1;
        } else {
            const kf::platform::CUserSettingsFile bounded(FileListPath(path));
            const QSettings& list = bounded.settings();
            const int amount = list.value(QStringLiteral("Amount"), 0).toInt();
            // Without a positive Amount the record is not activated and no refusal state is set,
            // so state alone does not tell whether an add-on is in use.
            if (list.contains(QStringLiteral("Amount")) && amount >= 1) {
                // Accepted until a checked entry disagrees, so a list with no checksize entries
                // passes.
                r.active = true;
                r.state = 0;
                for (int n : entryNumbers(list, amount)) {
                    if (!list.value(QStringLiteral("checksize%1").arg(n), false).toBool()) continue;
                    const QString file = list.value(QStringLiteral("name%1").arg(n)).toString();
                    const QString sizeKey = QStringLiteral("size%1").arg(n);
                    // A listed size of 1200 for a file that is gone compares 1200 with 0 and
                    // rejects the add-on.
                    const qint64 actual = file.isEmpty() ? 0 : InstalledFileSize(file);
                    // A checked entry without its size cannot match.
                    const bool hasSize = list.contains(sizeKey);
                    const qint64 expected = hasSize ? list.value(sizeKey).toLongLong() : -1;
                    if (!hasSize || expected != actual) {
                        r.active = false;
                        r.state = 2;
                        logLineInstalledAddons(QStringLiteral(" Addon File %1 -> wrong size: %2/%3")
                                    .arg(file, hasSize ? QString::number(expected) : QStringLiteral("-"))
                                    .arg(actual));
                        // One mismatch settles the record, so the log names only the first changed
                        // file.
                        break;
                    }
                }
            }
        }
        logLineInstalledAddons(QStringLiteral(" Addon '") + r.name +
                (r.active ? QStringLiteral("' accepted") : QStringLiteral("' rejected")));
    }
    logLineInstalledAddons(QLatin1String(kSeparator));
}

bool RemoveAddonFiles(const QString& addons, const QString& descriptorName) {
    // A name with a folder part could point the list path, and the deletions that follow from it,
    // at another folder.
    if (!IsPlainFileName(descriptorName)) return false;
    const QString listPath = FileListPath(addons + descriptorName);
    const kf::platform::CUserSettingsFile bounded(listPath);
    const QSettings& list = bounded.settings();
    const int amount = list.value(QStringLiteral("Amount"), 0).toInt();
    if (!list.contains(QStringLiteral("Amount")) || amount <= 0) return false;
    for (int n : entryNumbers(list, amount)) {
        if (!list.value(QStringLiteral("remove%1").arg(n), false).toBool()) continue;
        const QString file = list.value(QStringLiteral("name%1").arg(n)).toString();
        if (file.isEmpty()) continue;
        // A file list names only files it installed below "Addons/";
        // anything else is not the add-on's to delete.
        if (!LiesInside(file, addons)) {
            logLineInstalledAddons(QStringLiteral(" Addon removal: left alone (outside the add-on folder): ") + file);
            continue;
        }
        QFile::remove(file);
    }
    // The list goes last: if the run stops midway, it still names what is left to remove. The
    // descriptor itself is not deleted here.
    QFile::remove(listPath);
    return true;
}

}  // namespace kf::files::addons
