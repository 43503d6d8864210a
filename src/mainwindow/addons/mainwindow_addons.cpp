// Add-on packages: start-up cleaning and loading of the installed
// descriptors, import, information and removal from the add-on menu.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>

#include "app/options_window.h"
#include "files/addons/addon_import.h"
#include "gui/dialog_service.h"
#include "gui/window_bases.h"
#include "mainwindow/mainwindow.h"
#include "platform/safe_file.h"

namespace addonpkg = kf::files::addons;
using addonpkg::SAddonInfo;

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

// Why a file of a package was left out, as the import box names it.
QString leftOutReasonText(addonpkg::LeftOutReason reason) {
    using R = addonpkg::LeftOutReason;
    switch (reason) {
        case R::Missing: return HDRMainWindow::tr("fehlt im Addon-Paket");
        case R::NotRegular: return HDRMainWindow::tr("keine gewöhnliche Datei (Verknüpfung, Pipe oder Gerät)");
        case R::OutsidePackage: return HDRMainWindow::tr("liegt außerhalb des Addon-Pakets");
        case R::TooLarge: return HDRMainWindow::tr("zu groß");
        case R::XmlOutOfBounds: return HDRMainWindow::tr("XML zu tief verschachtelt oder zu umfangreich");
        case R::DestinationRefused:
            return HDRMainWindow::tr("am Zielort steht eine Verknüpfung oder keine gewöhnliche Datei");
        case R::CopyFailed: return HDRMainWindow::tr("konnte nicht kopiert werden");
    }
    return QString();
}

}  // namespace

// ---- the table ----

void HDRMainWindow::ReadAddonInfo(const QString& path, SAddonInfo& record) const {
    addonpkg::ReadAddonInfo(path, record);
}

bool HDRMainWindow::IsAddonActive(int index) const {
    return index >= 0 && index < addonpkg::kMaxAddons && m_aAddons[index].active;
}

QString HDRMainWindow::GetAddonPPXml(int index) const {
    return index >= 0 && index < addonpkg::kMaxAddons ? m_aAddons[index].ppxml : QString();
}

QString HDRMainWindow::GetAddonPresets(int index) const {
    return index >= 0 && index < addonpkg::kMaxAddons ? m_aAddons[index].presets : QString();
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
        kf::platform::CBoundedSettings bounded(addons + list);
        QSettings& ini = bounded.settings();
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
        filesIn(addons, QStringLiteral("*") + QLatin1String(addonpkg::kDescriptorEnding));
    for (int i = 0; i < descriptors.size() && i < addonpkg::kMaxAddons; ++i) {
        SAddonInfo& r = m_aAddons[i];
        const QString path = addons + descriptors[i];
        ReadAddonInfo(path, r);
        if (!addonpkg::AddonAcceptableAtStart(r)) {
            r.state = 1;
        } else {
            kf::platform::CBoundedSettings bounded(addonpkg::FileListPath(path));
            const QSettings& list = bounded.settings();
            const int amount = list.value(QStringLiteral("Amount"), 0).toInt();
            if (list.contains(QStringLiteral("Amount")) && amount >= 1) {
                r.active = true;
                r.state = 0;
                for (int n = 0; n < amount; ++n) {
                    if (!list.value(QStringLiteral("checksize%1").arg(n), false).toBool()) continue;
                    const QString file = list.value(QStringLiteral("name%1").arg(n)).toString();
                    const QString sizeKey = QStringLiteral("size%1").arg(n);
                    const qint64 actual = file.isEmpty() ? 0 : addonpkg::InstalledFileSize(file);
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
    const QString filter = QStringLiteral("Lumora Addon (*") + QLatin1String(addonpkg::kDescriptorEnding) +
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
    const addonpkg::SImportResult result =
        addonpkg::ImportAddonPackage(path, m_strUserFolder + QStringLiteral("Addons/"));
    const SAddonInfo& info = result.info;
    auto warn = [this](const QString& text) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), text, QString(), tr("Ok"));
        box.setStyleSheet(QLatin1String(kButtonStyle));
        GUI::Dialogs().RunMessageBox(box);
    };
    switch (result.outcome) {
        case addonpkg::ImportOutcome::NotCompatible:
        case addonpkg::ImportOutcome::NameLeadsOutside:
            warn(tr("Dieses Addon ist nicht kompatibel zu") + QLatin1Char(' ') + displayName());
            return;
        case addonpkg::ImportOutcome::NeedsNewerProgram:
            warn(tr("Dieses Addon benötigt mindestens die Programmversion") + QStringLiteral(" V") +
                 QStringLiteral("%1.%2.%3").arg(info.majorversion).arg(info.minorversion).arg(info.buildversion) +
                 QStringLiteral("\r\n\r\n") + tr("Ihre Programmversion ist") + QLatin1Char(' ') +
                 QLatin1String(addonpkg::kProgramVersionText));
            return;
        case addonpkg::ImportOutcome::Imported:
            break;
    }
    const QString restart = tr("NEUSTART erforderlich:") + QStringLiteral("\r\n\r\n") +
                            tr("Um das Addon nutzen zu können, schließen Sie bitte das Programm und starten es erneut.");
    const bool complete = result.leftOut.isEmpty() && result.fileListWritten;
    QString text;
    if (complete) {
        text = tr("Das Addon wurde erfolgtreich importiert.") + QStringLiteral("\r\n\r\n\r\n") + restart;
    } else {
        // What the package brought but the import did not take, named so
        // that the user can ask its maker; at most a screenful.
        constexpr int kShown = 12;
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (!result.leftOut.isEmpty()) {
            text = tr("Das Addon wurde importiert, aber diese Dateien wurden nicht übernommen:");
            for (int i = 0; i < result.leftOut.size() && i < kShown; ++i) {
                const addonpkg::SLeftOutFile& f = result.leftOut[i];
                const QString name = f.path.startsWith(folder) ? f.path.mid(folder.size()) : f.path;
                text += QStringLiteral("\r\n\u2022 ") + name + QStringLiteral(" - ") + leftOutReasonText(f.reason);
            }
            if (result.leftOut.size() > kShown)
                text += QStringLiteral("\r\n\u2022 ") + tr("und %1 weitere").arg(result.leftOut.size() - kShown);
        }
        if (!result.fileListWritten) {
            if (!text.isEmpty()) text += QStringLiteral("\r\n\r\n");
            text += tr("Die Dateiliste des Addons konnte nicht geschrieben werden; das Addon wird beim nächsten Start "
                       "nicht aktiviert.");
        }
        text += QStringLiteral("\r\n\r\n\r\n") + restart;
    }
    HDRMessageBox box(this, complete ? QMessageBox::Information : QMessageBox::Warning, tr("Addon importiert"), text,
                      QString(), tr("Ok"));
    box.setStyleSheet(QLatin1String(kButtonStyle));
    GUI::Dialogs().RunMessageBox(box);
    m_lstAddonsActivated.removeAll(result.descriptorName);
    m_lstAddonsActivated.append(result.descriptorName);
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
                    QLatin1Char(' ') + displayName() + QLatin1Char(' ') + QLatin1String(addonpkg::kProgramVersionText);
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
    const QString pattern = QStringLiteral("*") + QLatin1String(addonpkg::kDescriptorEnding);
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
    const QString filter = QStringLiteral("Lumora Addon (*") + QLatin1String(addonpkg::kDescriptorEnding) +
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
    if (!addonpkg::IsPlainFileName(F)) return;
    const QString listPath = addonpkg::FileListPath(addons + F);
    {
        kf::platform::CBoundedSettings bounded(listPath);
        const QSettings& list = bounded.settings();
        const int amount = list.value(QStringLiteral("Amount"), 0).toInt();
        if (list.contains(QStringLiteral("Amount")) && amount > 0) {
            for (int n = 0; n < amount; ++n) {
                if (!list.value(QStringLiteral("remove%1").arg(n), false).toBool()) continue;
                const QString file = list.value(QStringLiteral("name%1").arg(n)).toString();
                if (file.isEmpty()) continue;
                // A file list names only files it installed below "Addons/";
                // anything else is not the add-on's to delete.
                if (!addonpkg::LiesInside(file, addons)) {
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
