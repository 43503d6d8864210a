#include "files/project/project_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryFile>
#include <cstdio>

#include "core/log.h"
#include "core/progress_hook.h"
#include "model/model_services.h"
#include "model/project.h"

namespace kf::files {

const char* const kProjectEnding = ".keenframeProject";
const char* const kDataFolderEnding = ".keenframedata";

namespace {

constexpr int kError = 2;

QString T(const char* text) { return QCoreApplication::translate("HDRMainWindow", text); }

void reportNotCreated(const QString& what) {
    kf::core::message(kProjectWriteStep,
                      T(QT_TRANSLATE_NOOP("HDRMainWindow", "Dateifehler:")) + QLatin1Char(' ') + what +
                          QLatin1Char(' ') + T(QT_TRANSLATE_NOOP("HDRMainWindow", "konnte nicht erstellt werden")),
                      kError, -1.0f);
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

// Renames over an existing file in one step (rename(2) replaces the target
// atomically; QFile::rename refuses an existing target).
bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void copyUndoLevels(const SProjectWriteRequest& r, const QString& dataFolder) {
    for (int i = 0; i <= r.undoLevel; ++i) {
        const QString destination = dataFolder + QLatin1Char('/') + undoFolderName(i);
        const QString source = r.userFolder + undoFolderName(i);
        kf::log::write("copyDir: %s -> %s\n", qPrintable(source), qPrintable(destination));
        RemoveDir(destination);
        // CopyDir makes no folder for the files at the top of a level.
        if (QFileInfo(source).isDir()) QDir().mkpath(destination);
        CopyDir(source, destination, true);
        kf::core::stepProgress(kProjectWriteStep, float(i + 1) / float(r.undoLevel + 1) * 0.25f + 0.75f);
    }
    // Levels above the current one are left from an earlier save.
    for (int i = std::max(0, r.undoLevel + 1); i < kMaxStaleUndoLevel; ++i) {
        const QString stale = dataFolder + QLatin1Char('/') + undoFolderName(i);
        if (!QFileInfo(stale).isDir()) break;
        kf::log::write("removeDir: %s\n", qPrintable(stale));
        RemoveDir(stale);
    }
    QSettings timeline(dataFolder + QStringLiteral("/timeline.ini"), QSettings::IniFormat);
    timeline.setValue(QStringLiteral("undolevel"), r.undoLevel);
    timeline.sync();
    if (timeline.status() != QSettings::NoError)
        kf::log::write("timeline.ini of %s could not be written\n", qPrintable(dataFolder));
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
    QDir().mkpath(folder);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    QTemporaryFile temporary(folder + QLatin1Char('/') + name + QStringLiteral(".XXXXXX.saving"));
    temporary.setAutoRemove(true);
    if (path.isEmpty() || name.isEmpty() || !temporary.open()) {
        reportNotCreated(path);
        return false;
    }
    temporary.close();
    const QString temporaryPath = temporary.fileName();
    // The new file keeps the permissions of the one it replaces.
    const QFileInfo old(path);
    temporary.setPermissions(old.exists() ? old.permissions()
                                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther);

    // The data folder before anything is written.
    const QString dataFolder = ProjectDataFolder(path);
    if (!QFileInfo(dataFolder).isDir()) {
        const QString dataName = dataFolder.mid(dataFolder.lastIndexOf(QLatin1Char('/')) + 1);
        if (!QDir(folder).mkdir(dataName)) {
            reportNotCreated(folder);
            return false;
        }
    }

    {
        QSettings settings(temporaryPath, QSettings::IniFormat);
        settings.clear();
        settings.setValue(QStringLiteral("Version"), 200);
        settings.setValue(QStringLiteral("PostProcessing"), r.postProcessing);
        settings.setValue(QStringLiteral("SaveMode"), r.saveMode);
        settings.setValue(QStringLiteral("IsActualProjectUndo"), r.isActualProjectUndo);
        IProject::SaveAll(&settings, dataFolder);
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            reportNotCreated(path);
            return false;
        }
    }
    if (!replaceFile(temporaryPath, path)) {
        reportNotCreated(path);
        return false;
    }
    temporary.setAutoRemove(false);  // it is the project file now

    if (r.undoSave) copyUndoLevels(r, dataFolder);
    kf::core::stepProgress(kProjectWriteStep, 1.0f);
    return true;
}

bool CopyDir(const QString& source, const QString& destination, bool overwrite) {
    const QDir dir(source);
    if (!dir.exists()) return false;
    bool ok = true;
    const QFileInfoList folders = dir.entryInfoList(QDir::AllDirs | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& info : folders) {
        const QString name = info.fileName();
        if (name == QLatin1String(".") || name == QLatin1String("..")) continue;
        const QString target = destination + QLatin1Char('/') + name;
        if (info.isSymLink()) {
            // Following a link could copy a whole tree from elsewhere or
            // never end (a link to a parent); the copy gets the same link.
            QDir().mkpath(destination);
            if (overwrite && QFileInfo(target).isSymLink()) QFile::remove(target);
            if (!QFile::link(info.symLinkTarget(), target)) ok = false;
            continue;
        }
        QDir().mkpath(target);
        if (!CopyDir(source + QLatin1Char('/') + name, target, overwrite)) ok = false;
    }
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& info : files) {
        const QString target = destination + QLatin1Char('/') + info.fileName();
        if (overwrite && (QFileInfo::exists(target) || QFileInfo(target).isSymLink())) QFile::remove(target);
        if (!QFile::copy(source + QLatin1Char('/') + info.fileName(), target)) ok = false;
    }
    return ok;
}

bool RemoveDir(const QString& folder) {
    const QFileInfo self(folder);
    // A link in the folder's place goes as a file; its target is not ours.
    if (self.isSymLink()) return QFile::remove(folder);
    QDir dir(folder);
    if (!dir.exists()) return true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::NoDotAndDotDot | QDir::System | QDir::Hidden | QDir::AllDirs | QDir::Files,
                          QDir::DirsFirst);
    for (const QFileInfo& info : entries) {
        const QString path = info.absoluteFilePath();
        const bool removed = (info.isDir() && !info.isSymLink()) ? RemoveDir(path) : QFile::remove(path);
        if (!removed) return false;
    }
    return dir.rmdir(dir.absolutePath());
}

bool IsUndoFolderName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^temp[0-9]+$"));
    return pattern.match(name).hasMatch();
}

int ClearUndoFolders(const QString& userFolder) {
    const QStringList names =
        QDir(userFolder).entryList(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    kf::core::beginStep(kClearUndoStep, false);
    kf::core::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Undo-Daten bereinigen"));
    int removed = 0;
    const int n = int(names.size());
    for (int i = 0; i < n; ++i) {
        if (IsUndoFolderName(names[i])) {
            const QString path = userFolder + names[i];
            if (RemoveDir(path)) ++removed;
            kf::log::write("removeDir: %s\n", qPrintable(path));
        }
        kf::core::stepProgress(kClearUndoStep, float(i + 1) / float(n));
    }
    return removed;
}

}  // namespace kf::files
