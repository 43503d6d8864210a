// Add-on packages: start-up cleaning and loading of the installed
// descriptors, import, information and removal from the add-on menu.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>

#include "app/options_window.h"
#include "app/ordered_ini.h"
#include "gui/dialog_service.h"
#include "gui/window_bases.h"
#include "mainwindow/addons/addon_info.h"
#include "mainwindow/mainwindow.h"
#include "platform/safe_file.h"

using kfaddons::SAddonInfo;

namespace {

const char* const kSeparator = "_____________________________________________________________";
const char* const kButtonStyle = "QPushButton{min-width:50px; min-height: 20px}";

void logLine(const QString& text) {
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

QString displayName() {
    return QStringLiteral("%1 %2").arg(QCoreApplication::translate("Program", "VERSION_NAME keenframe"),
                                       QCoreApplication::translate("Program", "keenframe VERSION_NORMAL"));
}

QStringList filesIn(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
}

// The size of a file, 0 when it cannot be opened for reading.
qint64 readableSize(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.size();
}

// Largest file an add-on package may bring along.
constexpr qint64 kMaxAddonFileBytes = 512ll * 1024 * 1024;

// Copies source to destination through a temporary file beside the
// destination, so a failed copy never costs the installed file. Only a
// regular file lying inside the package is copied: a link out of the
// package would copy whatever it points at. A link in the destination's
// place is refused, never written through. A source that is the
// destination itself is left alone.
bool installFile(const QString& source, const QString& package, const QString& destination) {
    const QFileInfo info(source);
    const QString a = info.canonicalFilePath();
    if (!a.isEmpty() && a == QFileInfo(destination).canonicalFilePath()) return true;
    const QString root = QFileInfo(package).canonicalFilePath();
    if (info.isSymLink() || !info.isFile() || root.isEmpty() || !a.startsWith(root + QLatin1Char('/'))) {
        logLine(QStringLiteral(" Addon import: refused (no regular file inside the package): ") + source);
        return false;
    }
    QByteArray content;
    if (kf::platform::readRegularFile(source, kMaxAddonFileBytes, &content) != kf::platform::FileRead::Ok) {
        logLine(QStringLiteral(" Addon import: could not copy ") + source);
        return false;
    }
    const kf::platform::FileWrite written = kf::platform::writeFileSafely(destination, content);
    if (written != kf::platform::FileWrite::Ok) {
        logLine(QStringLiteral(" Addon import: ") + kf::platform::describe(written, destination));
        return false;
    }
    return true;
}

}  // namespace

// ---- the table ----

void HDRMainWindow::ReadAddonInfo(const QString& path, SAddonInfo& record) const {
    kfaddons::ReadAddonInfo(path, record);
}

bool HDRMainWindow::IsAddonActive(int index) const {
    return index >= 0 && index < kfaddons::kMaxAddons && m_aAddons[index].active;
}

QString HDRMainWindow::GetAddonPPXml(int index) const {
    return index >= 0 && index < kfaddons::kMaxAddons ? m_aAddons[index].ppxml : QString();
}

QString HDRMainWindow::GetAddonPresets(int index) const {
    return index >= 0 && index < kfaddons::kMaxAddons ? m_aAddons[index].presets : QString();
}

// ---- start-up ----

void HDRMainWindow::RemoveUnusedAddonFiles() {
    const QString addons = m_strUserFolder + QStringLiteral("Addons/");
    QStringList candidates;
    for (const char* sub : {"textures/", "settings/"}) {
        const QString folder = addons + QLatin1String(sub);
        for (const QString& f : filesIn(folder, QStringLiteral("*.*"))) candidates << folder + f;
    }
    logLine(QStringLiteral("Removing unused Addon files..."));
    for (const QString& list : filesIn(addons, QStringLiteral("*.ini"))) {
        QSettings ini(addons + list, QSettings::IniFormat);
        if (!ini.contains(QStringLiteral("Amount"))) continue;
        const int amount = ini.value(QStringLiteral("Amount")).toInt();
        for (int i = 0; i < amount; ++i) {
            const QString name = ini.value(QStringLiteral("name%1").arg(i)).toString();
            if (!name.isEmpty()) candidates.removeAll(name);
        }
    }
    for (const QString& path : candidates) {
        logLine(QStringLiteral(" Removing: ") + path);
        QFile::remove(path);
    }
    logLine(QStringLiteral("Removing unused Addon directories..."));
    for (const char* sub : {"textures/", "settings/", "xml/", ""}) {
        const QString folder = addons + QLatin1String(sub);
        if (!QDir(folder).exists() || !filesIn(folder, QStringLiteral("*.*")).isEmpty()) continue;
        if (QDir().rmdir(folder)) logLine(folder);
    }
    logLine(QLatin1String(kSeparator));
}

void HDRMainWindow::LoadAddons() {
    logLine(QStringLiteral("Loading Addons..."));
    for (SAddonInfo& r : m_aAddons) r = SAddonInfo();
    const QString addons = m_strUserFolder + QStringLiteral("Addons/");
    const QStringList descriptors =
        filesIn(addons, QStringLiteral("*") + QLatin1String(kfaddons::kDescriptorEnding));
    for (int i = 0; i < descriptors.size() && i < kfaddons::kMaxAddons; ++i) {
        SAddonInfo& r = m_aAddons[i];
        const QString path = addons + descriptors[i];
        ReadAddonInfo(path, r);
        if (!kfaddons::AddonAcceptableAtStart(r)) {
            r.state = 1;
        } else {
            QSettings list(kfaddons::FileListPath(path), QSettings::IniFormat);
            const int amount = list.value(QStringLiteral("Amount"), 0).toInt();
            if (list.contains(QStringLiteral("Amount")) && amount >= 1) {
                r.active = true;
                r.state = 0;
                for (int n = 0; n < amount; ++n) {
                    if (!list.value(QStringLiteral("checksize%1").arg(n), false).toBool()) continue;
                    const QString file = list.value(QStringLiteral("name%1").arg(n)).toString();
                    const QString sizeKey = QStringLiteral("size%1").arg(n);
                    const qint64 actual = file.isEmpty() ? 0 : readableSize(file);
                    // A checked entry without its size cannot match.
                    const bool hasSize = list.contains(sizeKey);
                    const qint64 expected = hasSize ? list.value(sizeKey).toLongLong() : -1;
                    if (!hasSize || expected != actual) {
                        r.active = false;
                        r.state = 2;
                        logLine(QStringLiteral(" Addon File %1 -> wrong size: %2/%3")
                                    .arg(file, hasSize ? QString::number(expected) : QStringLiteral("-"))
                                    .arg(actual));
                        break;
                    }
                }
            }
        }
        logLine(QStringLiteral(" Addon '") + r.name + (r.active ? QStringLiteral("' accepted") : QStringLiteral("' rejected")));
    }
    logLine(QLatin1String(kSeparator));
}

// ---- import ----

void HDRMainWindow::importAddonClicked() {
    const QString filter = QStringLiteral("Lumora Addon (*") + QLatin1String(kfaddons::kDescriptorEnding) +
                           QLatin1Char(')');
    QString start = m_pOptionsWindow ? m_pOptionsWindow->getPresetsPath() : QString();
    if (start.isEmpty()) start = GetLastUsedValue(QStringLiteral("lastDialogPath"));
    QString selected = filter;
    const QString path = GUI::Dialogs().OpenFile(this, tr("Addon importieren"), start, filter, &selected);
    ImportAddon(path);
}

void HDRMainWindow::ImportAddon(QString path) {
    if (path.isEmpty()) return;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    SAddonInfo info;
    ReadAddonInfo(path, info);
    auto warn = [this](const QString& text) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), text, QString(), tr("Ok"));
        box.setStyleSheet(QLatin1String(kButtonStyle));
        GUI::Dialogs().RunMessageBox(box);
    };
    const QString notCompatible = tr("Dieses Addon ist nicht kompatibel zu") + QLatin1Char(' ') + displayName();
    if (info.family != kfaddons::kProgramFamily || info.hash != kfaddons::kAddonIdentifier) {
        warn(notCompatible);
        return;
    }
    if (!kfaddons::AddonVersionAcceptable(info)) {
        warn(tr("Dieses Addon benötigt mindestens die Programmversion") + QStringLiteral(" V") +
             QStringLiteral("%1.%2.%3").arg(info.majorversion).arg(info.minorversion).arg(info.buildversion) +
             QStringLiteral("\r\n\r\n") + tr("Ihre Programmversion ist") + QLatin1Char(' ') +
             QLatin1String(kfaddons::kProgramVersionText));
        return;
    }
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    const QString D = path.left(cut + 1);
    const QString F = path.mid(cut + 1);
    // Every name the package gives becomes part of a path below "Addons/":
    // only plain file names and sub-folders inside the package are taken.
    if (!kfaddons::IsPlainFileName(F) || !kfaddons::IsPlainFileName(info.ppxml) ||
        !kfaddons::IsPackageSubFolder(info.xml) || !kfaddons::IsPackageSubFolder(info.settings) ||
        !kfaddons::IsPackageSubFolder(info.textures)) {
        logLine(QStringLiteral(" Addon import refused: a file or folder name leads outside its folder: ") + path);
        warn(notCompatible);
        return;
    }
    const QString addons = m_strUserFolder + QStringLiteral("Addons/");
    auto sourceFolder = [&D](const QString& sub) {
        return sub.isEmpty() ? D : D + sub + QLatin1Char('/');
    };
    QDir().mkpath(addons + QStringLiteral("xml/"));
    QStringList installed;
    int presetsFirst = -1, presetsEnd = -1;
    auto install = [&](const QString& source, const QString& folder, const QString& name) {
        const QString destination = folder + name;
        if (!kfaddons::IsPlainFileName(name) || !kfaddons::LiesInside(destination, addons)) {
            logLine(QStringLiteral(" Addon import: refused destination ") + destination);
            return;
        }
        installFile(source, D, destination);
        installed << destination;
    };
    install(D + F, addons, F);
    install(sourceFolder(info.xml) + info.ppxml, addons + QStringLiteral("xml/"), info.ppxml);
    const QStringList presets = filesIn(sourceFolder(info.settings), QStringLiteral("*.ini"));
    QDir().mkpath(addons + QStringLiteral("settings/"));
    presetsFirst = int(installed.size());
    for (const QString& f : presets) install(sourceFolder(info.settings) + f, addons + QStringLiteral("settings/"), f);
    presetsEnd = int(installed.size());
    const QStringList textures = filesIn(sourceFolder(info.textures), QStringLiteral("*.dat"));
    QDir().mkpath(addons + QStringLiteral("textures/"));
    for (const QString& f : textures)
        install(sourceFolder(info.textures) + f, addons + QStringLiteral("textures/"), f);

    kfapp::COrderedIniWriter list;
    list.set(QStringLiteral("Amount"), int(installed.size()));
    for (int n = 0; n < installed.size(); ++n) {
        list.set(QStringLiteral("name%1").arg(n), installed[n]);
        list.set(QStringLiteral("size%1").arg(n), readableSize(installed[n]));
        list.set(QStringLiteral("remove%1").arg(n), n < 2);
        list.set(QStringLiteral("checksize%1").arg(n), !(n >= presetsFirst && n < presetsEnd));
    }
    if (!list.write(kfaddons::FileListPath(addons + F)))
        logLine(QStringLiteral(" Addon import: could not write the file list of ") + F);

    HDRMessageBox box(this, QMessageBox::Information, tr("Addon importiert"),
                      tr("Das Addon wurde erfolgtreich importiert.") + QStringLiteral("\r\n\r\n\r\n") +
                          tr("NEUSTART erforderlich:") + QStringLiteral("\r\n\r\n") +
                          tr("Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut."),
                      QString(), tr("Ok"));
    box.setStyleSheet(QLatin1String(kButtonStyle));
    GUI::Dialogs().RunMessageBox(box);
    m_lstAddonsActivated.removeAll(F);
    m_lstAddonsActivated.append(F);
}

// ---- information ----

QString HDRMainWindow::AddonInformationText() const {
    int listed = 0;
    for (const SAddonInfo& r : m_aAddons)
        if (r.active || r.state != 0) ++listed;
    if (listed == 0 && m_lstAddonsActivated.isEmpty() && m_lstAddonsDeactivated.isEmpty())
        return tr("Es konnten keine importierten Addons gefunden werden.");
    auto font = [](const char* colour, const QString& text) {
        return QStringLiteral("<font color=\"%1\">").arg(QLatin1String(colour)) + text + QStringLiteral("</font>");
    };
    QString html;
    for (const SAddonInfo& r : m_aAddons) {
        if (!r.active && r.state == 0) continue;
        QString line = tr("Addon") + QStringLiteral(" -> ") + r.name.toHtmlEscaped() + QStringLiteral(" - ");
        if (r.state == 0)
            line += QLatin1Char(' ') + tr("aktiv");
        else if (r.state == 1)
            line += QLatin1Char(' ') + tr("deaktiviert") + QStringLiteral(" - ") + tr("erfordert") +
                    QLatin1Char(' ') + displayName() + QLatin1Char(' ') + QLatin1String(kfaddons::kProgramVersionText);
        else
            line += QLatin1Char(' ') + tr("deaktiviert") + QStringLiteral(" - ") +
                    tr("veränderte Dateien wurden festgestellt.");
        html += font(r.active && r.state == 0 ? "#5fbf5f" : "#bf5f5f", line) + QStringLiteral("<br/><br/>");
    }
    if (!m_lstAddonsActivated.isEmpty() || !m_lstAddonsDeactivated.isEmpty()) {
        html += QStringLiteral("<br/>") + font("#bfbf5f", tr("NEUSTART erforderlich")) + QStringLiteral("<br/><br/>");
        for (const QString& n : m_lstAddonsActivated)
            html += font("#5fbf5f", n.toHtmlEscaped() + QStringLiteral(" - ") + tr("Aktivierung")) +
                    QStringLiteral("<br/><br/>");
        for (const QString& n : m_lstAddonsDeactivated)
            html += font("#bf5f5f", n.toHtmlEscaped() + QStringLiteral(" - ") + tr("Deaktivierung")) +
                    QStringLiteral("<br/><br/>");
    }
    return html;
}

void HDRMainWindow::infoAddonClicked() {
    HDRMessageBox box(this, QMessageBox::Information, tr("Addon Information"), AddonInformationText(), QString(),
                      tr("Ok"));
    box.setStyleSheet(QLatin1String(kButtonStyle));
    GUI::Dialogs().RunMessageBox(box);
}

// ---- removal ----

void HDRMainWindow::removeAddonClicked() {
    const QString addons = m_strUserFolder + QStringLiteral("Addons/");
    const QString pattern = QStringLiteral("*") + QLatin1String(kfaddons::kDescriptorEnding);
    bool any = false;
    for (const SAddonInfo& r : m_aAddons)
        if (r.active || r.state != 0) any = true;
    if (!any || filesIn(addons, pattern).isEmpty()) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"),
                          tr("Es konnten keine importierten Addons gefunden werden."), QString(), tr("Ok"));
        box.setStyleSheet(QLatin1String(kButtonStyle));
        GUI::Dialogs().RunMessageBox(box);
        return;
    }
    const QString filter = QStringLiteral("Lumora Addon (*") + QLatin1String(kfaddons::kDescriptorEnding) +
                           QLatin1Char(')');
    QString selected = filter;
    QString path = GUI::Dialogs().OpenFile(this, tr("Addon entfernen"), addons, filter, &selected);
    if (path.isEmpty()) return;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString F = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    HDRMessageBox question(this, QMessageBox::Question, tr("Addon entfernen"),
                           F + QStringLiteral("\r\n\r\n") + tr("Wollen Sie das Addon wirklich entfernen?"), tr("Ja"),
                           tr("Nein"));
    question.setStyleSheet(QLatin1String(kButtonStyle));
    if (!GUI::Dialogs().RunMessageBox(question)) return;
    if (!kfaddons::IsPlainFileName(F)) return;
    const QString listPath = kfaddons::FileListPath(addons + F);
    {
        QSettings list(listPath, QSettings::IniFormat);
        const int amount = list.value(QStringLiteral("Amount"), 0).toInt();
        if (list.contains(QStringLiteral("Amount")) && amount > 0) {
            for (int n = 0; n < amount; ++n) {
                if (!list.value(QStringLiteral("remove%1").arg(n), false).toBool()) continue;
                const QString file = list.value(QStringLiteral("name%1").arg(n)).toString();
                if (file.isEmpty()) continue;
                // A file list names only files it installed below "Addons/";
                // anything else is not the add-on's to delete.
                if (!kfaddons::LiesInside(file, addons)) {
                    logLine(QStringLiteral(" Addon removal: left alone (outside the add-on folder): ") + file);
                    continue;
                }
                QFile::remove(file);
            }
            QFile::remove(listPath);
        }
    }
    HDRMessageBox box(this, QMessageBox::Information, tr("Addon entfernt"),
                      tr("Das Addon wurde erfolgtreich entfernt.") + QStringLiteral("\r\n\r\n\r\n") +
                          tr("NEUSTART erforderlich:") + QStringLiteral("\r\n\r\n") +
                          tr("Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam."),
                      QString(), tr("Ok"));
    box.setStyleSheet(QLatin1String(kButtonStyle));
    GUI::Dialogs().RunMessageBox(box);
    m_lstAddonsDeactivated.removeAll(F);
    m_lstAddonsDeactivated.append(F);
}
