// Add-on packages in the main window: the add-on menu's import, information
// and removal with their boxes, and the two start-up steps. What happens to
// the files is done by the files library (files/addons).
#include <QCoreApplication>
#include <QDir>

#include "app/options_window.h"
#include "files/addons/addon_import.h"
#include "files/addons/installed_addons.h"
#include "gui/dialog_service.h"
#include "gui/window_bases.h"
#include "mainwindow/mainwindow.h"

namespace addonpkg = kf::files::addons;
using addonpkg::SAddonInfo;

namespace {

const char* const kButtonStyle = "QPushButton{min-width:50px; min-height: 20px}";

// The two source texts act as translation keys; without a translation Qt shows the key itself.
QString displayName() {
    return QStringLiteral("%1 %2").arg(QCoreApplication::translate("Program", "VERSION_NAME keenframe"),
                                       QCoreApplication::translate("Program", "keenframe VERSION_NORMAL"));
}

// Gives bare file names without the folder, sorted by name and including hidden files; a folder
// that doesn't exist gives an empty list.
QStringList filesIn(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
}

// Why a file of a package was left out, as the import box names it.
QString leftOutReasonText(addonpkg::LeftOutReason reason) {
    using R = addonpkg::LeftOutReason;
    // There is no default branch, so a compiler can warn when a new reason has no text here. A
    // value outside the list gets an empty text.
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

// An index outside the table counts as inactive, so callers may pass one without checking it
// first.
bool HDRMainWindow::IsAddonActive(int index) const {
    return index >= 0 && index < addonpkg::kMaxAddons && m_aAddons[index].active;
}

// Tests only the index, not whether the add-on is active: a deactivated record still gives its
// stored value. Callers for whom that matters ask IsAddonActive too.
QString HDRMainWindow::GetAddonPPXml(int index) const {
    return index >= 0 && index < addonpkg::kMaxAddons ? m_aAddons[index].ppxml : QString();
}

QString HDRMainWindow::GetAddonPresets(int index) const {
    return index >= 0 && index < addonpkg::kMaxAddons ? m_aAddons[index].presets : QString();
}

// ---- start-up ----

void HDRMainWindow::RemoveUnusedAddonFiles() {
    // The folder name is appended without a separator, here and in the other methods, so
    // m_strUserFolder has to end with a slash.
    addonpkg::RemoveUnusedAddonFiles(m_strUserFolder + QStringLiteral("Addons/"));
}

// Fills the table that the information and removal methods read. Import and removal don't update
// it; they note their changes in the activated and deactivated name lists, which the information
// box shows as pending until the restart.
void HDRMainWindow::LoadAddons() {
    addonpkg::LoadInstalledAddons(m_strUserFolder + QStringLiteral("Addons/"), m_aAddons);
}

// ---- import ----

void HDRMainWindow::importAddonClicked() {
    const QString filter = QStringLiteral("Lumora Addon (*") + QLatin1String(addonpkg::kDescriptorEnding) +
                           QLatin1Char(')');
    QString start = m_pOptionsWindow ? m_pOptionsWindow->getPresetsPath() : QString();
    // The presets folder from the options window comes first; without that window, or with no path
    // set there, the general start folder is used.
    if (start.isEmpty()) start = DialogStartFolder();
    QString selected = filter;
    const QString path = GUI::Dialogs().OpenFile(this, tr("Addon importieren"), start, filter, &selected);
    // An empty path, as from a cancelled file box, is passed on as well; ImportAddon returns on it
    // at once.
    ImportAddon(path);
}

void HDRMainWindow::ImportAddon(QString path) {
    if (path.isEmpty()) return;
    // The steps below look for the last forward slash to find the package's folder, so backslashes
    // have to go first.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const addonpkg::SImportResult result =
        addonpkg::ImportAddonPackage(path, m_strUserFolder + QStringLiteral("Addons/"));
    const SAddonInfo& info = result.info;
    // The empty yes text makes this a notice with a single Ok button.
    auto warn = [this](const QString& text) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), text, QString(), tr("Ok"));
        box.setStyleSheet(QLatin1String(kButtonStyle));
        GUI::Dialogs().RunMessageBox(box);
    };
    // Each refusal shows its reason and returns, so neither the restart notice nor the list of
    // activated add-ons is reached. The first two share one text, as the user can do nothing
    // different about them.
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
    // Either shortfall alone, a left-out file or an unwritten file list, turns the success text
    // into a warning. The import itself still counts as done.
    const bool complete = result.leftOut.isEmpty() && result.fileListWritten;
    QString text;
    if (complete) {
        text = tr("Das Addon wurde erfolgtreich importiert.") + QStringLiteral("\r\n\r\n\r\n") + restart;
    } else {
        // What the package brought but the import did not take, named so
        // that the user can ask its maker; at most a screenful.
        constexpr int kShown = 12;
        // Keeps the trailing slash, so cutting this prefix leaves a relative name: for a package
        // in "D:/packs/", the file "D:/packs/presets/a.xml" is shown as "presets/a.xml". A path
        // without any slash gives an empty folder, and the names then stay whole.
        const QString folder = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (!result.leftOut.isEmpty()) {
            text = tr("Das Addon wurde importiert, aber diese Dateien wurden nicht übernommen:");
            for (int i = 0; i < result.leftOut.size() && i < kShown; ++i) {
                const addonpkg::SLeftOutFile& f = result.leftOut[i];
                const QString name = f.path.startsWith(folder) ? f.path.mid(folder.size()) : f.path;
                text += QStringLiteral("\r\n\u2022 ") + name + QStringLiteral(" - ") + leftOutReasonText(f.reason);
            }
            // With 15 left-out files the box names 12 and adds one line for the other 3; with
            // exactly 12 there is no extra line.
            if (result.leftOut.size() > kShown)
                text += QStringLiteral("\r\n\u2022 ") + tr("und %1 weitere").arg(result.leftOut.size() - kShown);
        }
        if (!result.fileListWritten) {
            // The blank line separates this from the list above; when only the file list failed,
            // there is nothing to separate.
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
    // Removing the name first keeps it in the list once, at the end, however often the same add-on
    // is imported in one run. This also happens after an incomplete import.
    m_lstAddonsActivated.removeAll(result.descriptorName);
    m_lstAddonsActivated.append(result.descriptorName);
}

// ---- information ----

QString HDRMainWindow::AddonInformationText() const {
    // A table entry counts as used when it is active or has a state other than 0; entries with
    // neither are empty places and are skipped here and in the loop below.
    int listed = 0;
    for (const SAddonInfo& r : m_aAddons)
        if (r.active || r.state != 0) ++listed;
    // Pending changes alone are enough for a report, so an add-on imported in this run shows up
    // although the table doesn't know it yet.
    if (listed == 0 && m_lstAddonsActivated.isEmpty() && m_lstAddonsDeactivated.isEmpty())
        return tr("Es konnten keine importierten Addons gefunden werden.");
    // The text goes in unescaped, so callers escape names from add-ons themselves. It is appended
    // after arg has run, so a "%1" inside a name isn't taken for a placeholder.
    auto font = [](const char* colour, const QString& text) {
        return QStringLiteral("<font color=\"%1\">").arg(QLatin1String(colour)) + text + QStringLiteral("</font>");
    };
    QString html;
    for (const SAddonInfo& r : m_aAddons) {
        if (!r.active && r.state == 0) continue;
        QString line = tr("Addon") + QStringLiteral(" -> ") + r.name.toHtmlEscaped() + QStringLiteral(" - ");
        // State 0 stands for a working add-on, 1 for one that needs another program version, and
        // any other value for one whose files have changed.
        if (r.state == 0)
            line += QLatin1Char(' ') + tr("aktiv");
        else if (r.state == 1)
            line += QLatin1Char(' ') + tr("deaktiviert") + QStringLiteral(" - ") + tr("erfordert") +
                    QLatin1Char(' ') + displayName() + QLatin1Char(' ') + QLatin1String(addonpkg::kProgramVersionText);
        else
            line += QLatin1Char(' ') + tr("deaktiviert") + QStringLiteral(" - ") +
                    tr("veränderte Dateien wurden festgestellt.");
        // Green needs both the active flag and state 0, so a record with a problem is red even if
        // its flag is set.
        html += font(r.active && r.state == 0 ? "#5fbf5f" : "#bf5f5f", line) + QStringLiteral("<br/><br/>");
    }
    // The names in these two lists take effect only at the next start, so they follow under a
    // restart heading instead of being mixed with the table's entries.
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
    // The report is HTML when there is something to list and a plain sentence otherwise; the
    // message box tells the two apart by itself.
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
    // Uses the same test for a used entry as the information text, so deactivated add-ons can be
    // removed too.
    for (const SAddonInfo& r : m_aAddons)
        if (r.active || r.state != 0) any = true;
    // Both sources have to agree: a used entry in the table from program start, and a descriptor
    // file still on disk. If the last descriptor was removed earlier in this run, the table is
    // still filled but the notice appears.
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
    // Only the name after the last slash is kept. The removal below works in the user's Addons
    // folder with this name, even if the file was picked in another folder.
    const QString F = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    HDRMessageBox question(this, QMessageBox::Question, tr("Addon entfernen"),
                           F + QStringLiteral("\r\n\r\n") + tr("Wollen Sie das Addon wirklich entfernen?"), tr("Ja"),
                           tr("Nein"));
    question.setStyleSheet(QLatin1String(kButtonStyle));
    // Anything but a yes ends here, with the files and both lists unchanged.
    if (!GUI::Dialogs().RunMessageBox(question)) return;
    // A name that isn't a plain file name ends the removal without a message, before
    // RemoveAddonFiles gets it together with the folder.
    if (!addonpkg::IsPlainFileName(F)) return;
    addonpkg::RemoveAddonFiles(addons, F);
    HDRMessageBox box(this, QMessageBox::Information, tr("Addon entfernt"),
                      tr("Das Addon wurde erfolgtreich entfernt.") + QStringLiteral("\r\n\r\n\r\n") +
                          tr("NEUSTART erforderlich:") + QStringLiteral("\r\n\r\n") +
                          tr("Diese Erweiterung wird mit dem nächsten Start der Hauptanwendung wirksam."),
                      QString(), tr("Ok"));
    box.setStyleSheet(QLatin1String(kButtonStyle));
    GUI::Dialogs().RunMessageBox(box);
    // As with the import, the name is kept once and moves to the end. The table entry stays as it
    // is, so the information box shows the add-on in its old state and also as a pending
    // deactivation.
    m_lstAddonsDeactivated.removeAll(F);
    m_lstAddonsDeactivated.append(F);
}
