// Choices remembered between runs in small INI files of the user folder
// (the last dialog folder, the last open filter, the chosen family
// application) and the main window's image and curve file dialogs, which
// start from them.
#include "mainwindow/remembered_choices.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include "app/options_window.h"
#include "core/log.h"
#include "files/ini_file.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "mainwindow/mainwindow.h"
#include "platform/safe_file.h"

namespace kfmain {

QString WithFilterSuffix(const QString& path, const QString& selectedFilter) {
    // Only the last path component is searched, so a dot in a folder name does not count. Any dot
    // in the file name does: "Kurve 1.5" is returned unchanged.
    if (path.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.'))) return path;
    // Captures from the dot after "(*" up to the next blank or ")": "(*.jpg *.jpeg)" yields
    // ".jpg". A filter such as "(*)" does not match and leaves the path as it is.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*(\\.[^\\s\\)]+)"));
    const auto m = pattern.match(selectedFilter);
    return m.hasMatch() ? path + m.captured(1) : path;
}

QString RememberedFolder(QString value) {
    value.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "C:\Bilder\a.tif" becomes "C:/Bilder". A folder given without a closing "/" loses its own
    // last part, so this expects a file's path.
    const int slash = value.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? value.left(slash) : value;
}

}  // namespace kfmain

namespace {

// These names are appended directly to m_strUserFolder, which therefore has to end with a
// separator.
const char* const kLastSaveFormat = "lastsaveformat.ini";
const char* const kLastFileFilter = "lastfilefilter.ini";
const char* const kSelectedExternal = "selectedexternal.ini";

// A key's text; a missing file or key reads as empty, and so does a value
// that is not a plain text (with a log line).
QString readText(const QString& file, const QString& key) {
    if (!QFileInfo::exists(file)) return QString();
    const kf::platform::CUserSettingsFile settings(file);
    const QVariant v = settings.settings().value(key);
    if (!v.isValid()) return QString();
    // QSettings reads an INI value with unquoted commas as a string list, for example; such a
    // value is dropped here instead of being passed on in part.
    if (v.typeId() != QMetaType::QString) {
        kf::log::write("%s: the value of %s is not a text, using none\n", QFileInfo(file).fileName().toUtf8().constData(),
                       key.toUtf8().constData());
        return QString();
    }
    return v.toString();
}

void writeText(const QString& file, const QString& key, const QString& value) {
    kf::files::WriteIniValuesAtomically(file, {{key, value}});
}

}  // namespace

// All keys share one file and differ only by name. Without folderOnly the value is stored whole,
// with just its backslashes turned.
void HDRMainWindow::SetLastUsedValue(QString value, const QString& key, bool folderOnly) {
    value.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folderOnly) value = kfmain::RememberedFolder(value);
    writeText(m_strUserFolder + QLatin1String(kLastSaveFormat), key, value);
}

QString HDRMainWindow::GetLastUsedValue(const QString& key) const {
    return readText(m_strUserFolder + QLatin1String(kLastSaveFormat), key);
}

// Tries the remembered folder, the folder of the series' master photo, the pictures folder and
// finally the home folder. The first three must exist on disk, so a remembered folder that was
// deleted or unplugged falls through to the next.
QString HDRMainWindow::DialogStartFolder() const {
    const QString remembered = GetLastUsedValue(QStringLiteral("lastDialogPath"));
    if (!remembered.isEmpty() && QDir(remembered).exists()) return remembered;
    // The document's own series takes precedence; the current series is asked only when the
    // document has none.
    const CExposureSeries* series = m_Document.m_pSeries ? m_Document.m_pSeries : CExposureSeries::GetCurrent();
    if (series && series->m_pMaster) {
        const QFileInfo photo(series->m_pMaster->GetFilePath());
        if (photo.absoluteDir().exists()) return photo.absolutePath();
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
    return QDir::homePath();
}

void HDRMainWindow::SetLastFileFilter(const QString& filter) {
    writeText(m_strUserFolder + QLatin1String(kLastFileFilter), QStringLiteral("FileFilter"), filter);
}

QString HDRMainWindow::GetLastFileFilter() const {
    return readText(m_strUserFolder + QLatin1String(kLastFileFilter), QStringLiteral("FileFilter"));
}

QString HDRMainWindow::GetOpenImageFileName() {
    // Later assignments win: the source path beats the folder from the options, which beats the
    // remembered one.
    QString start = DialogStartFolder();
    const QString optionsPath = m_pOptionsWindow ? m_pOptionsWindow->getSingleImagesPath() : QString();
    if (!optionsPath.isEmpty()) start = optionsPath;
    if (!m_strSourcePath.isEmpty()) start = m_strSourcePath;
    const QString path = GUI::Dialogs().OpenFile(this, tr("Bild einladen"), start, m_strImageOpenFilter, nullptr);
    // A folder set in the options is fixed by the user, so the choice is remembered only without
    // one. A cancelled dialog leaves the old value in place.
    if (!path.isEmpty() && optionsPath.isEmpty()) SetLastUsedValue(path, QStringLiteral("lastDialogPath"), true);
    return path;
}

namespace {

// Hands the options' folder back through optionsPath, because the callers need it after the dialog
// to decide whether to remember the choice. Unlike DialogStartFolder, it takes the remembered
// folder without checking that it exists.
QString curveStartFolder(HDRMainWindow* w, QString* optionsPath) {
    QString start = w->GetLastUsedValue(QStringLiteral("lastDialogPath"));
    *optionsPath = w->m_pOptionsWindow ? w->m_pOptionsWindow->getPresetsPath() : QString();
    if (!optionsPath->isEmpty()) start = *optionsPath;
    // Curves are kept with the user's own files.
    if (start.isEmpty()) start = w->getUserFolder();
    return start;
}

}  // namespace

QString HDRMainWindow::GetOpenCurveFileName() {
    QString optionsPath;
    const QString start = curveStartFolder(this, &optionsPath);
    const QString path = GUI::Dialogs().OpenFile(this, tr("Kurvendatei einladen"), start,
                                                 tr("Kuvendatei") + QStringLiteral(" (*.ini)"), nullptr);
    if (!path.isEmpty() && optionsPath.isEmpty()) SetLastUsedValue(path, QStringLiteral("lastDialogPath"), true);
    return path;
}

QString HDRMainWindow::GetSaveCurveFileName() {
    QString optionsPath;
    const QString start = curveStartFolder(this, &optionsPath);
    const QString filter = tr("Kuvendatei") + QStringLiteral(" (*.ini)");
    // Passed by pointer so that the dialog can report the chosen filter; it starts out as the only
    // one offered.
    QString selected = filter;
    QString path = GUI::Dialogs().SaveFile(this, tr("Kurvendatei speichern"), start, filter, &selected);
    if (!path.isEmpty() && optionsPath.isEmpty()) SetLastUsedValue(path, QStringLiteral("lastDialogPath"), true);
    // "kurve" becomes "kurve.ini" here. A cancelled dialog's empty path stays empty, which also
    // skips the question below.
    const QString completed = kfmain::WithFilterSuffix(path, selected);
    // Completing the name can make it point to a different, existing file than the one typed, so
    // both names go to the check. A refusal returns the same empty text as a cancelled dialog,
    // though the folder has already been remembered by then.
    if (!completed.isEmpty() &&
        !confirmCompletedName(path, completed, tr("Kurvendatei überschreiben?"),
                              tr("Die Datei %1 existiert bereits. Wollen Sie sie ersetzen?")))
        return QString();
    return completed;
}
