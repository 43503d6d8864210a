#include "files/project/project_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QRandomGenerator>
#include <limits>

#include "core/log.h"
#include "core/progress_hook.h"
#include "model/model_services.h"
#include "model/project.h"
#include "platform/file_names.h"
#include "platform/folder_lock.h"
#include "platform/safe_file.h"

namespace kf::files {

const char* const kDataFolderEnding = ".keenframedata";

namespace {

constexpr int kErrorProjectWriter = 2;

QString TProjectWriter(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

void reportNotCreated(const QString& what) {
    kf::core::message(kProjectWriteStep,
                      TProjectWriter(QT_TRANSLATE_NOOP("HDRMainWindow", "Dateifehler:")) + QLatin1Char(' ') + what +
                          QLatin1Char(' ') + TProjectWriter(QT_TRANSLATE_NOOP("HDRMainWindow", "konnte nicht erstellt werden")),
                      kErrorProjectWriter, -1.0f);
}

QString undoFolderName(int level) { return QStringLiteral("temp%1").arg(level); }

// The folder of a path (text before the last "/"); the current folder for
// a bare file name.
QString folderOf(const QString& path) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QDir::currentPath();
    if (slash == 0) return QStringLiteral("/");
    return path.left(slash);
}

void copyUndoLevels(const SProjectWriteRequest& r, const QString& dataFolder) {
    for (int i = 0; i <= r.undoLevel; ++i) {
        const QString destination = dataFolder + QLatin1Char('/') + undoFolderName(i);
        const QString source = r.userFolder + undoFolderName(i);
        kf::log::write("copyDir: %s -> %s\n", qPrintable(source), qPrintable(destination));
        RemoveDir(destination);
        // CopyDir makes no folder for the files at the top of a level.
        if (kf::platform::isFolder(source)) kf::platform::makeFolders(destination);
        CopyDir(source, destination, true);
        kf::core::stepProgress(kProjectWriteStep, float(i + 1) / float(r.undoLevel + 1) * 0.25f + 0.75f);
    }
    // Levels above the current one are left from an earlier save.
    for (int i = std::max(0, r.undoLevel + 1); i < kMaxStaleUndoLevel; ++i) {
        const QString stale = dataFolder + QLatin1Char('/') + undoFolderName(i);
        if (!kf::platform::isFolder(stale)) break;
        kf::log::write("removeDir: %s\n", qPrintable(stale));
        RemoveDir(stale);
    }
    const kf::platform::FileWrite timeline =
        kf::platform::writeFileSafely(dataFolder + QStringLiteral("/timeline.ini"),
                                      QStringLiteral("[General]\nundolevel=%1\n").arg(r.undoLevel).toUtf8());
    if (timeline != kf::platform::FileWrite::Ok)
        kf::log::write("%s\n", qPrintable(kf::platform::describe(timeline, dataFolder + QStringLiteral("/timeline.ini"))));
}

}  // namespace

QString ProjectDataFolder(const QString& projectPath) {
    const int slash = projectPath.lastIndexOf(QLatin1Char('/'));
    const QString name = projectPath.mid(slash + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return projectPath.left(slash + 1) + (dot < 0 ? name : name.left(dot)) + QLatin1String(kDataFolderEnding);
}

QString WithProjectEnding(const QString& path) {
    if (path.endsWith(QLatin1String(kProjectEnding), Qt::CaseSensitive)) return path;
    return path + QLatin1String(kProjectEnding);
}

namespace {

const QRegularExpression& stagedName() {
    static const QRegularExpression pattern(QStringLiteral("^(.+)\\.([0-9a-f]{16})\\.new$"));
    return pattern;
}

// Staged pixel files of the save `id` are renamed into place (every one
// when keep), all other staged files removed.
int settleStagedFiles(const QString& dataFolder, const QString& id, bool keep) {
    // Temporary files of killed writes: only those the journal proves ours.
    int settled = kf::platform::removeAbandonedTemporaryFiles(dataFolder);
    // By the names' bytes, as everywhere in the save: Qt's folder classes
    // cannot reach a folder whose name is no UTF-8.
    QStringList names = kf::platform::namesInFolder(dataFolder);
    names.sort();
    for (const QString& name : names) {
        const QString path = dataFolder + QLatin1Char('/') + name;
        const kf::platform::EntryKind kind = kf::platform::entryKind(path);
        if (kind == kf::platform::EntryKind::Folder) continue;
        const QRegularExpressionMatch staged = stagedName().match(name);
        if (staged.hasMatch()) {
            if (keep && staged.captured(2) == id && kind != kf::platform::EntryKind::Link) {
                const kf::platform::FileWrite moved =
                    kf::platform::replaceSafely(path, dataFolder + QLatin1Char('/') + staged.captured(1));
                if (moved != kf::platform::FileWrite::Ok) {
                    kf::log::write("%s\n", qPrintable(kf::platform::describe(moved, staged.captured(1))));
                    continue;
                }
            } else if (!kf::platform::removeFile(path)) {
                continue;
            }
            ++settled;
        }
    }
    return settled;
}

// The first link or special file among the files of the data folder: the
// save would replace or remove it.
QString foreignEntry(const QString& dataFolder) {
    for (const QString& name : kf::platform::namesInFolder(dataFolder)) {
        const QString path = dataFolder + QLatin1Char('/') + name;
        switch (kf::platform::entryKind(path)) {
            case kf::platform::EntryKind::Link:
                // removed as a link, never followed
                if (kf::platform::isFolder(path) && IsUndoFolderName(name)) continue;
                return path;
            case kf::platform::EntryKind::Other: return path;
            default: break;
        }
    }
    return QString();
}

void reportRefused(const QString& path) {
    kf::core::message(kProjectWriteStep,
                      TProjectWriter(QT_TRANSLATE_NOOP("HDRMainWindow", "Dateifehler:")) + QLatin1Char(' ') + path +
                          QLatin1Char(' ') +
                          TProjectWriter(QT_TRANSLATE_NOOP("HDRMainWindow",
                                              "ist eine Verknüpfung oder keine gewöhnliche Datei und wird nicht "
                                              "überschrieben")),
                      kErrorProjectWriter, -1.0f);
}

// Clears the staging state of the series' save however the save ends.
struct StagingScope {
    explicit StagingScope(const QString& suffix) {
        kfmodel::SetPixelFileStaging(suffix);
        kfmodel::SetPixelFileSaveFailed(false);
    }
    ~StagingScope() { kfmodel::SetPixelFileStaging(QString()); }
};

}  // namespace

int RecoverProjectSave(const QString& projectPath) {
    const QString folder = folderOf(projectPath);
    const QString name = projectPath.mid(projectPath.lastIndexOf(QLatin1Char('/')) + 1);
    // Temporary files of killed writes beside the project file: only those
    // the journal of temporary files proves ours, never a file by its name.
    int settled = kf::platform::removeAbandonedTemporaryFiles(folder);

    const QString dataFolder = ProjectDataFolder(projectPath);
    if (kf::platform::entryKind(dataFolder) != kf::platform::EntryKind::Folder) return settled;
    QString id;
    bool keep = false;
    // Read by the name's bytes (Qt's settings class would not find a file in
    // a folder whose name is no UTF-8); the key is a line of its own.
    QByteArray text;
    if (kf::platform::readRegularFile(projectPath, kf::platform::kMaxSettingsFileBytes, &text) ==
        kf::platform::FileRead::Ok) {
        static const QRegularExpression line(QStringLiteral("^PixelFiles=([0-9a-f]{16})\\s*$"),
                                             QRegularExpression::MultilineOption);
        id = line.match(QString::fromUtf8(text)).captured(1);
        keep = !id.isEmpty();
    }
    settled += settleStagedFiles(dataFolder, id, keep);
    if (settled) kf::log::write("%s: %d files of an interrupted save settled\n", qPrintable(name), settled);
    return settled;
}

bool WriteProjectFile(const SProjectWriteRequest& r) {
    kfmodel::SetProjectCodingMode(r.saveMode);
    kf::core::beginStep(kProjectWriteStep, false);
    kf::core::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Projekt speichern"));
    kf::core::stepProgress(kProjectWriteStep, 0.001f);

    const QString path = r.projectPath;
    const QString folder = folderOf(path);
    // The project's folder with its missing parents (a new undo level's
    // folder is made here), then a temporary file beside the project file:
    // the test that the file can be written.
    kf::platform::makeFolders(folder);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (path.isEmpty() || name.isEmpty()) {
        reportNotCreated(path);
        return false;
    }
    // An earlier save that was interrupted is finished first, so its staged
    // files cannot be mistaken for this save's.
    RecoverProjectSave(path);
    kf::platform::CSafeFileWriter project(path);
    if (!project.open()) {
        kf::log::write("%s\n", qPrintable(project.errorText()));
        if (project.result() == kf::platform::FileWrite::TargetIsLink ||
            project.result() == kf::platform::FileWrite::TargetNotRegular)
            reportRefused(path);
        else
            reportNotCreated(path);
        return false;
    }

    // The data folder before anything is written; a link in its place would
    // lead every file elsewhere.
    const QString dataFolder = ProjectDataFolder(path);
    if (kf::platform::entryKind(dataFolder) == kf::platform::EntryKind::Link) {
        reportRefused(dataFolder);
        return false;
    }
    if (!kf::platform::isFolder(dataFolder)) {
        if (!kf::platform::makeFolders(dataFolder)) {
            reportNotCreated(folder);
            return false;
        }
    }
    const QString foreign = foreignEntry(dataFolder);
    if (!foreign.isEmpty()) {
        reportRefused(foreign);
        return false;
    }

    const QString id = QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    bool written = false;
    {
        const StagingScope staging(QLatin1Char('.') + id + QStringLiteral(".new"));
        QSettings settings(project.temporaryPath(), QSettings::IniFormat);
        settings.clear();
        settings.setValue(QStringLiteral("Version"), 200);
        settings.setValue(QStringLiteral("PostProcessing"), r.postProcessing);
        settings.setValue(QStringLiteral("SaveMode"), r.saveMode);
        settings.setValue(QStringLiteral("IsActualProjectUndo"), r.isActualProjectUndo);
        settings.setValue(QStringLiteral("PixelFiles"), id);
        IProject::SaveAll(&settings, dataFolder);
        settings.sync();
        written = settings.status() == QSettings::NoError && !kfmodel::PixelFileSaveFailed();
    }
    // The project file in place is the moment the save happens.
    if (!written || !project.commit()) {
        kf::log::write("%s\n", qPrintable(project.errorText()));
        settleStagedFiles(dataFolder, id, false);
        if (project.result() == kf::platform::FileWrite::TargetIsLink ||
            project.result() == kf::platform::FileWrite::TargetNotRegular)
            reportRefused(path);
        else
            reportNotCreated(path);
        return false;
    }
    settleStagedFiles(dataFolder, id, true);

    if (r.undoSave) copyUndoLevels(r, dataFolder);
    kf::core::stepProgress(kProjectWriteStep, 1.0f);
    return true;
}

bool CopyDir(const QString& source, const QString& destination, bool overwrite) {
    using kf::platform::EntryKind;
    // By the names' bytes: Qt's folder classes cannot reach a folder whose
    // name is no UTF-8, as a project's data folder may be.
    if (!kf::platform::isFolder(source)) return false;
    bool ok = true;
    const QStringList names = kf::platform::namesInFolder(source);
    for (const QString& name : names) {
        const QString from = source + QLatin1Char('/') + name;
        const QString target = destination + QLatin1Char('/') + name;
        const EntryKind kind = kf::platform::entryKind(from);
        if (kind == EntryKind::Link && kf::platform::isFolder(from)) {
            // Following a link could copy a whole tree from elsewhere or
            // never end (a link to a parent); the copy gets the same link.
            kf::platform::makeFolders(destination);
            if (overwrite && kf::platform::entryKind(target) == EntryKind::Link) kf::platform::removeFile(target);
            QString pointee = kf::platform::linkTarget(from);
            if (!pointee.startsWith(QLatin1Char('/'))) pointee = source + QLatin1Char('/') + pointee;
            if (!kf::platform::makeLink(pointee, target)) ok = false;
        } else if (kind == EntryKind::Folder) {
            kf::platform::makeFolders(target);
            if (!CopyDir(from, target, overwrite)) ok = false;
        }
    }
    for (const QString& name : names) {
        const QString from = source + QLatin1Char('/') + name;
        const QString target = destination + QLatin1Char('/') + name;
        // Files and links to files (their content is copied); a dangling
        // link, a pipe or a device is nothing to copy.
        if (kf::platform::isFolder(from) ||
            kf::platform::checkRegularFile(from, std::numeric_limits<int64_t>::max()) != kf::platform::FileRead::Ok)
            continue;
        const EntryKind existing = kf::platform::entryKind(target);
        if (existing != EntryKind::Missing && !overwrite) {
            ok = false;
            continue;
        }
        // A link or a special file in the target's place goes itself (never
        // followed); a regular file is replaced in one step by the copy.
        if (existing == EntryKind::Link || existing == EntryKind::Other) kf::platform::removeFile(target);
        const kf::platform::FileWrite copied = kf::platform::copyFileSafely(from, target);
        if (copied != kf::platform::FileWrite::Ok) {
            kf::log::write("%s\n", qPrintable(kf::platform::describe(copied, target)));
            ok = false;
        }
    }
    return ok;
}

bool RemoveDir(const QString& folder) {
    using kf::platform::EntryKind;
    const EntryKind self = kf::platform::entryKind(folder);
    // A link in the folder's place goes as a file; its target is not ours.
    if (self == EntryKind::Link) return kf::platform::removeFile(folder);
    if (self != EntryKind::Folder) return true;
    for (const QString& name : kf::platform::namesInFolder(folder)) {
        const QString path = folder + QLatin1Char('/') + name;
        const bool removed = kf::platform::entryKind(path) == EntryKind::Folder ? RemoveDir(path)
                                                                                  : kf::platform::removeFile(path);
        if (!removed) return false;
    }
    return kf::platform::removeEmptyFolder(folder);
}

bool IsUndoFolderName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^temp[0-9]+$"));
    return pattern.match(name).hasMatch();
}

int ClearUndoFolders(const QString& userFolder) {
    // The levels belong to the program that holds the folder: one that does
    // not (a start beside it, whatever the reason) leaves them alone.
    if (kf::platform::folderHeldElsewhere(userFolder)) {
        kf::log::write("Undo levels of %s left alone: another program holds the folder\n", qPrintable(userFolder));
        return 0;
    }
    // The levels and links to folders in their place (a link goes itself).
    QStringList names;
    for (const QString& name : kf::platform::namesInFolder(userFolder))
        if (IsUndoFolderName(name) && kf::platform::isFolder(userFolder + name)) names << name;
    kf::core::beginStep(kClearUndoStep, false);
    kf::core::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Undo-Daten bereinigen"));
    int removed = 0;
    const int n = int(names.size());
    for (int i = 0; i < n; ++i) {
        const QString path = userFolder + names[i];
        if (RemoveDir(path)) ++removed;
        kf::log::write("removeDir: %s\n", qPrintable(path));
        kf::core::stepProgress(kClearUndoStep, float(i + 1) / float(n));
    }
    return removed;
}

}  // namespace kf::files
