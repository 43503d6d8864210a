// Import, export, gallery and variants browser of the presets dock.
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <QTime>
#include <QUrl>
#include <cstdio>
#include <vector>

#include "core/mp_settings.h"
#include "files/ini_file.h"
#include "gui/dialog_service.h"
#include "gui/window_bases.h"
#include "pipeline/post_processing.h"
#include "platform/safe_file.h"
#include "presets/preset_group_box.h"
#include "presets/presets_dock.h"
#include "presets/presets_host.h"

namespace {

// The program's own preset version: family 11, 1.19.2658.
constexpr qint64 kOwnVersion = 1ll * 10000000 + 19ll * 100000 + 2658;
constexpr int kOwnFamily = 11;
// Tiles past this number, in dock order, are left out of the variants browser. Each tile that is
// taken keeps an uncompressed RGB copy in memory until the browser returns.
constexpr int kBrowserLimit = 512;
const QString kSmallButtons = QStringLiteral("QPushButton{min-width:50px; min-height: 20px}");

// File names, preset names and camera texts end up in rich text or in the gallery page, so a name
// containing < or & has to be shown as text and not read as markup.
QString html(const QString& text) { return text.toHtmlEscaped(); }

// A relative reference for href and src: every path segment percent-encoded.
QString href(const QString& relative) {
    // Splitting first keeps the slashes as separators, because toPercentEncoding would turn them
    // into %2F. "images/a b#1.jpg" becomes "images/a%20b%231.jpg"; a raw # would end the path
    // there.
    QStringList parts = relative.split(QLatin1Char('/'));
    for (QString& p : parts) p = QString::fromLatin1(QUrl::toPercentEncoding(p));
    return parts.join(QLatin1Char('/'));
}

}  // namespace

// Replaces the characters a file name can't hold, then strips leading dots, then shortens. The
// result is never empty, so callers can append an extension or use it as a folder name directly.
QString HDRPresetsDockWidget::SafeFileName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // One underscore for each unwanted character, so "Film/Warm: 2" becomes "Film_Warm_ 2".
        // Slashes are covered too, so the result stays a single path segment.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c)) out += QLatin1Char('_');
        else out += c;
    }
    while (out.startsWith(QLatin1Char('.'))) out.remove(0, 1);
    // Trimming comes after the cut, so a name cut right behind a space doesn't end in that space.
    out = out.left(100).trimmed();
    // Reached for names made up of dots or blanks, such as "...", as well as for an empty name.
    if (out.isEmpty()) out = QStringLiteral("preset");
    return out;
}

// The presets folder has priority; the folder of the last dialog is the fallback when the host has
// none set.
QString HDRPresetsDockWidget::fileChooserStart() const {
    const kfpresets::IPresetsHost& host = kfpresets::PresetsHost();
    const QString presets = host.PresetsPath();
    if (!presets.isEmpty()) return presets;
    return host.GetLastUsedValue(QStringLiteral("lastDialogPath"));
}

// Works in stages: required keys, then version, then add-on, then duplicates. The last two run
// only while the code is still 0, so the folders are not read for a file that is already rejected.
int HDRPresetsDockWidget::CheckImportPreset(const QString& path) const {
    const kf::platform::CBoundedSettings file(path);
    const QSettings& s = file.settings();
    int code = 0;
    // Only the first missing key in this order counts: a file without any of the three yields 3,
    // not 1.
    if (!s.contains(QStringLiteral("Category"))) code = 3;
    else if (!s.contains(QStringLiteral("DisplayName"))) code = 2;
    else if (!s.contains(QStringLiteral("TimeStamp"))) code = 1;
    const QString keys[] = {QStringLiteral("VersionFamily"), QStringLiteral("VersionMajor"),
                            QStringLiteral("VersionMinor"), QStringLiteral("VersionBuild")};
    // The version is judged only if all four keys exist. A file lacking one of them skips the
    // check and is not rejected for its version.
    bool versioned = true;
    for (const QString& k : keys) versioned = versioned && s.contains(k);
    if (versioned) {
        // Packs the version into one number so that a single comparison orders it: 1.19.2659 gives
        // 10000000 + 1900000 + 2659 = 11902659, one above kOwnVersion, and is refused. The order
        // holds as long as the minor number stays below 100 and the build below 100000.
        const qint64 v = s.value(keys[1]).toLongLong() * 10000000 + s.value(keys[2]).toLongLong() * 100000 +
                         s.value(keys[3]).toLongLong();
        // Overrides a code of 1 to 3 set above, so an incomplete file from a newer program is
        // reported as incompatible and not as faulty. Another family is refused whatever its
        // version.
        if (v > kOwnVersion || s.value(keys[0]).toInt() != kOwnFamily) code = 4;
    }
    // Add-on presets are recognised by this text in the path, not by their contents.
    if (code == 0 && path.contains(QLatin1String("pp_va_"))) code = 6;
    if (code == 0) {
        // A duplicate must agree in stamp, name and category together. A preset that shares its
        // name with an existing one but has another stamp stays importable.
        const QString stamp = s.value(QStringLiteral("TimeStamp")).toString();
        const QString name = s.value(QStringLiteral("DisplayName")).toString();
        const QString category = s.value(QStringLiteral("Category")).toString();
        // The program folder's presets may be links of the installation; the
        // user's own are read through a link the user made to a regular file.
        auto same = [&](const QString& presetPath, kf::platform::Links links) {
            const kf::platform::CBoundedSettings preset(presetPath, kf::platform::kMaxSettingsFileBytes, links);
            const QSettings& o = preset.settings();
            return o.value(QStringLiteral("TimeStamp")).toString() == stamp &&
                   o.value(QStringLiteral("DisplayName")).toString() == name &&
                   o.value(QStringLiteral("Category")).toString() == category;
        };
        // The placeholder gives the pattern keenframepp_v2_*.ini. presetFiles returns names
        // relative to the folder and they are appended without a separator, so both folder strings
        // must end with one.
        for (const QString& f : presetFiles(SystemFolder(), {QStringLiteral("keenframepp_v%1_*.ini").arg(2)}))
            if (same(SystemFolder() + f, kf::platform::Links::Follow)) code = 5;
        for (const QString& f : presetFiles(UserFolder(), {QStringLiteral("keenframepp_vu_*.ini")}))
            if (same(UserFolder() + f, kf::platform::Links::FollowOwn)) code = 5;
    }
    return code;
}

// Sorts each chosen file by its CheckImportPreset code into one of five report sections, copies
// the importable ones into new user presets and finally shows the report, which is also kept for
// LastImportReport.
void HDRPresetsDockWidget::importButtonClicked() {
    QString filter = QStringLiteral("ini (*.ini)");
    const QStringList chosen =
        GUI::Dialogs().OpenFiles(this, tr("Presets importieren"), fileChooserStart(), filter, &filter);
    // Cancelling leaves the report of the previous import in place.
    if (chosen.isEmpty()) return;
    // One block of the report: the opening font tag, the heading to which file entries are
    // appended, and a flag that keeps a block without entries out of the report.
    struct SSection {
        QString opening;
        QString text;
        bool used = false;
    };
    const QString green = QStringLiteral("<font color=\"#5fbf5f\">");
    const QString red = QStringLiteral("<font color=\"#bf5f5f\">");
    SSection imported{green, tr("Importierte Presets:")};
    SSection present{red, tr("Bereits vorhandene Presets:")};
    SSection incompatible{red, tr("Inkompatible Presets:")};
    SSection faulty{red, tr("Fehlerhafte Presets:")};
    SSection addon{red, tr("Zu Addons gehörende Presets:")};
    for (QString path : chosen) {
        // With a single kind of separator the name can be cut at the last slash. A path without
        // any slash gives lastIndexOf -1, so mid starts at 0 and takes the whole string.
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        SSection* target = nullptr;
        QString entry = QStringLiteral("<br/> - ") + html(name);
        switch (CheckImportPreset(path)) {
            case 1:
            case 2:
            case 3: target = &faulty; break;
            case 4:
                target = &incompatible;
                entry = QStringLiteral("<br/> -  ") + html(name);
                break;
            case 5: target = &present; break;
            case 6: target = &addon; break;
            default: {
                kfpresets::PresetsHost().Count(QStringLiteral("m_iPresetsImported"), 1);
                const QString target_path = createNewPresetFilePath();
                // The imported preset gets a stamp of its own, so that it is
                // told apart from its source and from other imports.
                CPostProcessing p;
                p.SetFilePath(path);
                p.LoadPreset();
                p.m_iTimeStamp = NewTimeStamp();
                // A copy with the new stamp, written once through the safe
                // writer; only a regular file is taken as the source.
                QByteArray content;
                // The raw bytes are the basis of the copy, not the values held by p, so the new
                // preset does not depend on which settings LoadPreset understands.
                if (kf::platform::readRegularFile(path, kf::platform::kMaxSettingsFileBytes, &content) !=
                    kf::platform::FileRead::Ok)
                    break;
                const auto stamp = p.m_iTimeStamp;
                // Replaces just the stamp in the copied content. The stamp is captured by value,
                // and the tile is created only after this call has succeeded.
                if (!kf::files::UpdateIniFile(
                        target_path, [stamp](QSettings& ini) { ini.setValue(QStringLiteral("TimeStamp"), stamp); },
                        &content))
                    break;
                showNewUserPreset(target_path);
                target = &imported;
            }
        }
        // The target is still null when the source could not be read or the copy could not be
        // written; such a file gets no entry.
        if (!target) continue;
        target->text += entry;
        target->used = true;
    }
    QString report;
    // The order of this list is the order of the report, whatever order the files were chosen in.
    // The break before a section is added only if one precedes it.
    for (SSection* s : {&imported, &present, &incompatible, &faulty, &addon}) {
        if (!s->used) continue;
        if (!report.isEmpty()) report += QStringLiteral("<br/><br/>");
        report += s->opening + s->text + QStringLiteral("</font>");
    }
    // Stored before the dialog runs, so the report can already be read while the message box is
    // open.
    m_strLastImportReport = report;
    HDRMessageBox box(this, QMessageBox::Information, tr("Preset Import Messagetitle"), report, QString(), tr("Ok"));
    GUI::Dialogs().RunMessageBox(box);
}

// Exports the selected tile through a modified copy of its settings. Without a selection, or when
// the file dialog is cancelled, nothing is written or counted.
void HDRPresetsDockWidget::exportButtonClicked() {
    HDRPresetGroupBox* tile = nullptr;
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
        if (t->IsSelected()) tile = t;
    if (!tile) return;
    CPostProcessing* p = tile->GetPostProcessing();
    // The combined category and name may contain characters such as slashes, so it passes through
    // SafeFileName before it is offered as the file name.
    QString name = p->GetCategoryAndName();
    if (name.isEmpty()) name = tr("MyPreset");
    QString filter = QStringLiteral("ini (*.ini)");
    const QString path = GUI::Dialogs().SaveFile(this, tr("Preset exportieren"),
                                                 fileChooserStart() + QLatin1Char('/') + SafeFileName(name), filter,
                                                 &filter);
    if (path.isEmpty()) return;
    kfpresets::PresetsHost().Count(QStringLiteral("m_iPresetsExported"), 1);
    // The exported file is a user preset of its own, with a fresh stamp also
    // when the source already is one.
    CPostProcessing copy(*p);
    // Category and stamp are changed on the copy; setting them on p would turn the tile's own
    // preset into a different one.
    copy.SetCategory(QStringLiteral("user"));
    copy.m_iTimeStamp = NewTimeStamp();
    copy.SavePresetAs(path, false);
}

// Makes a tile the current preset: old highlights are cleared first, so the new selection is not
// wiped, and scrolling comes last because it looks for the selected tile. Gallery and browser read
// the host's current image straight after this call, so the slot connected to the signal has to
// run directly and not queued.
void HDRPresetsDockWidget::applyTile(HDRPresetGroupBox* tile) {
    resetLabelHighlights();
    emit updatePostProcessing(tile->GetPostProcessing(), tile);
    tile->SetSelected(true);
    ScrollToSelectedPreset();
}

// Applies each visible tile to the main image in turn, saves the results as JPEG files and writes
// an HTML page that links them. Selection and preview mode are put back before the page is built.
void HDRPresetsDockWidget::galleryButtonClicked() {
    kfpresets::IPresetsHost& host = kfpresets::PresetsHost();
    // The mode can only be toggled, so the starting state is remembered and compared on each way
    // out.
    const bool previewBefore = host.PreviewMode();
    if (host.SafetyQuestions() && !previewBefore) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Vorschaumodus?"),
                          tr("Soll die Gallerie in der Vorschaugröße erzeugt werden?"), tr("Ja"), tr("Nein"));
        box.setStyleSheet(kSmallButtons);
        // The mode is read again because events run while the box is open; if it was switched on
        // meanwhile, another toggle would switch it off.
        if (GUI::Dialogs().RunMessageBox(box) && !host.PreviewMode()) host.TogglePreviewMode();
    }
    const QString folder = GUI::Dialogs().ChooseFolder(this, tr("Speicherpfad auswählen"),
                                                       host.GetLastUsedValue(QStringLiteral("lastDialogPath")));
    if (folder.isEmpty()) {
        if (host.PreviewMode() != previewBefore) host.TogglePreviewMode();
        return;
    }
    const QDate today = QDate::currentDate();
    const QString program = QCoreApplication::translate("Program", "VERSION_NAME keenframe");
    // Date and time make a separate folder for each run: 5 March 2024, 14:25:30 gives a name
    // ending in "20240305_142530". The colons are removed from the time text.
    const QString gallery = SafeFileName(program + QStringLiteral(" Gallery ") +
                                         QString::asprintf("%04d%02d%02d", today.year(), today.month(), today.day()) +
                                         QStringLiteral("_") + QTime::currentTime().toString().remove(QLatin1Char(':')));
    QString label = GetCheckedFilterLabel();
    if (label.size() < 2) label = QStringLiteral("gallery");
    // Used both for the image folder and for the page's file name, which keeps the two matched.
    const QString F = SafeFileName(label);
    StopPreviewTimer();
    MP_UI_SetPreviewGenerationMode(2);
    // Clears an Escape pressed earlier, which would otherwise bring up the cancel question after
    // the first image.
    MP_UI_SetEscapePressed(0);

    HDRPresetGroupBox* before = nullptr;
    int total = 0;
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes) {
        if (t->IsSelected()) before = t;
        // Tiles hidden by the filter are not counted. Tiles that are merely scrolled out of view
        // still count as visible in Qt.
        if (t->isVisible()) ++total;
    }
    const QString base = folder + QLatin1Char('/') + gallery + QLatin1Char('/');
    const QString images = base + QStringLiteral("images/") + F + QLatin1Char('/');
    QDir().mkpath(images);
    QStringList names;
    int w = 0, h = 0;
    const unsigned short* master = host.GetMasterImage(w, h);
    const QString first = QStringLiteral("000_") + SafeFileName(tr("Originalbild")) + QStringLiteral(".jpg");
    if (master) host.SaveImageFile(images + first, master, 100, w, h);
    names << first;
    MP_UI_SetPreviewGenerationTime(0);
    QElapsedTimer clock;
    clock.start();
    // Time spent in the cancel question is collected here and subtracted, so the displayed
    // duration covers the calculation alone.
    qint64 inQuestions = 0;
    int done = 0;
    const QVector<HDRPresetGroupBox*> tiles = m_vPresetGroupBoxes;
    for (HDRPresetGroupBox* t : tiles) {
        if (!t->isVisible()) continue;
        // Taken before done is raised, so it shows finished work: four tiles report 0, 0.25, 0.5
        // and 0.75.
        MP_UI_SetPreviewGenerationProgress(total > 0 ? float(done) / float(total) : 0.0f);
        ++done;
        applyTile(t);
        // The number keeps file names distinct when two presets share a title, and keeps the files
        // in dock order. It starts at 001 because 000 belongs to the original image.
        const QString name = QString::asprintf("%03d_", done) +
                             SafeFileName(t->GetPostProcessing()->GetCategoryAndName()) + QStringLiteral(".jpg");
        const unsigned short* image = host.GetCurrentImage(w, h);
        if (image) host.SaveImageFile(images + name, image, 100, w, h);
        names << name;
        // The loop blocks the event loop, so without this call the Escape key would not be noticed
        // and the window would not repaint.
        QCoreApplication::processEvents();
        MP_UI_SetPreviewGenerationTime(float(clock.elapsed() - inQuestions));
        if (MP_UI_GetEscapePressed()) {
            MP_UI_SetPreviewGenerationMode(0);
            QElapsedTimer asked;
            asked.start();
            HDRMessageBox box(this, QMessageBox::Question, tr("Berechnung abbrechen?"),
                              tr("Soll die Berechnung der Galerie wirklich abgebrochen werden?"), tr("Ja"), tr("Nein"));
            box.setStyleSheet(kSmallButtons);
            // Yes leaves the tile loop only. The page is still written, with the images made so
            // far.
            if (GUI::Dialogs().RunMessageBox(box)) break;
            MP_UI_SetEscapePressed(0);
            MP_UI_SetPreviewGenerationMode(2);
            inQuestions += asked.elapsed();
        }
    }
    MP_UI_SetPreviewGenerationMode(0);
    // Events handled during the run may have removed the tile, so the pointer is looked up in the
    // list before it is used.
    if (before && m_vPresetGroupBoxes.contains(before)) applyTile(before);
    if (host.PreviewMode() != previewBefore) host.TogglePreviewMode();
    RecalculatePresets(1);

    const QString T = QStringLiteral("%1 %2").arg(program, QCoreApplication::translate("Program", "keenframe VERSION_NORMAL"));
    // Links are relative to the page, so the gallery folder can be moved or copied as a whole.
    const QString R = QStringLiteral("images/") + F + QLatin1Char('/');
    QString page;
    QTextStream out(&page);
    out << "<!DOCTYPE html>\n" << "    <html>\n" << "    <font face=\"Arial\">\n" << "    <head>\n";
    out << "        <title>" << html(T) << " - " << html(tr("Gallery")) << "</title>\n";
    out << "    </head>\n\n";
    out << "    <h1 align=\"center\">" << html(T) << " - " << html(tr("Gallery")) << " '" << html(label) << "'</h1>\n";
    out << "    <hr>\n\n";
    const QString model = host.CameraModel();
    const int iso = host.Iso();
    if (model.size() > 1 || iso > 0) {
        out << "    <p align=\"center\">" << html(tr("Kamera")) << ": ";
        if (model.size() > 1) out << html(model);
        if (model.size() > 1 && iso > 0) out << " - ";
        if (iso > 0) out << html(tr("ISO")) << QStringLiteral(" %1").arg(iso);
        out << "</p>\n\n";
    }
    out << "    <body bgcolor=\"#bebebe\">\n";
    // Puts four images into each table. With six names, tables open at 0 and 4 and close at 3 and
    // at 5, the last index; without the second condition an incomplete row would stay open.
    for (int b = 0; b < names.size(); ++b) {
        if (b % 4 == 0 && b != 0) out << "\n";
        if (b % 4 == 0)
            out << "        <table border=\"2\" bordercolor=\"#2e2e2e\" cellspacing=\"4\" align=\"center\">\n"
                << "            <tr>\n";
        const QString ref = href(R + names[b]);
        // Cuts the four characters of the number prefix and the four of ".jpg": "001_Warm.jpg" has
        // 12 characters, so mid(4, 4) leaves "Warm". This fits numbers of three digits.
        const QString caption = names[b].mid(4, names[b].size() - 8);
        out << "                <td align=\"center\"><a href=\"" << ref << "\"><img border=\"0\" src=\"" << ref
            << "\" alt=\"" << html(names[b]) << "\" width=\"400\"></a>\n";
        out << "                    <br/> <a href=\"" << ref << "\">" << html(caption) << "</a>\n";
        out << "                </td>\n";
        if (b % 4 == 3 || b == names.size() - 1) out << "            </tr>\n" << "        </table>\n";
    }
    out << "    </body>\n\n" << "    <hr>\n";
    out << "    <p align=\"center\">" << html(tr("created with")) << " <a href=\"https://www.keenframe.example/\">"
        << html(T) << " V1.19.02658 - " << QDate::currentDate().toString() << "</a></p>\n\n";
    out << "</font>\n" << "</html>\n";
    // The stream buffers its output; page is complete only after the flush.
    out.flush();
    m_strLastGalleryPage = page;
    const QString pagePath = base + F + QStringLiteral(".html");
    // The browser is opened only if the page was written.
    if (kf::files::WriteWholeFile(pagePath, page.toUtf8())) QDesktopServices::openUrl(QUrl::fromLocalFile(pagePath));
}

// Renders the visible tiles in preview mode into memory, lets the user pick one in the variants
// browser and applies the pick, or the earlier selection if there is none.
void HDRPresetsDockWidget::presetBrowserButtonClicked() {
    kfpresets::IPresetsHost& host = kfpresets::PresetsHost();
    QVector<HDRPresetGroupBox*> shown;
    for (HDRPresetGroupBox* t : m_vPresetGroupBoxes)
        if (t->isVisible() && shown.size() < kBrowserLimit) shown.append(t);
    if (shown.isEmpty()) {
        HDRMessageBox box(this, QMessageBox::Information, tr("Leere Auswahl"),
                          tr("Aktuell sind keine Voreinstellungen ausgewählt"), QString(), tr("Ok"));
        box.setStyleSheet(kSmallButtons);
        GUI::Dialogs().RunMessageBox(box);
        return;
    }
    if (shown.size() > 100 && host.SafetyQuestions()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("Viele Bilder zur Berechnung"),
                          tr("Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese "
                             "wirklich berechnen lassen?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(kSmallButtons);
        if (!GUI::Dialogs().RunMessageBox(box)) return;
    }
    const bool previewBefore = host.PreviewMode();
    StopPreviewTimer();
    if (!previewBefore) host.TogglePreviewMode();
    int s = -1;
    for (int i = 0; i < m_vPresetGroupBoxes.size(); ++i)
        if (m_vPresetGroupBoxes[i]->IsSelected()) s = i;
    // Stays null when nothing was selected; the code at the end then applies a tile only if the
    // browser returned one.
    HDRPresetGroupBox* selectedTile = s >= 0 ? m_vPresetGroupBoxes[s] : nullptr;
    MP_UI_SetPreviewGenerationMode(1);
    MP_UI_SetPreviewGenerationTime(0);
    MP_UI_SetEscapePressed(0);
    bool stopped = false;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::vector<unsigned char>> buffers;
    std::vector<kfpresets::SBrowserImage> images;
    QStringList names;
    int start = 0;
    buffers.reserve(shown.size());
    for (int e = 0; e < shown.size(); ++e) {
        HDRPresetGroupBox* t = shown[e];
        applyTile(t);
        // Counted after the tile is applied, so the last tile reports 1.0.
        MP_UI_SetPreviewGenerationProgress(float(e + 1) / float(shown.size()));
        MP_UI_SetPreviewGenerationTime(float(clock.elapsed()));
        int w = 0, h = 0;
        const unsigned short* image = host.GetCurrentImage(w, h);
        std::vector<unsigned char> rgb;
        if (image && w > 0 && h > 0) {
            rgb.resize(size_t(w) * size_t(h) * 3);
            // Keeps the high byte of each 16-bit channel value: 65535 becomes 255, 32768 becomes
            // 128, and anything below 256 becomes 0.
            for (size_t k = 0; k < rgb.size(); ++k) rgb[k] = (unsigned char)(image[k] >> 8);
        }
        buffers.push_back(std::move(rgb));
        // The entry points into the buffer just stored, so buffers must stay untouched until the
        // browser has returned. A tile without an image still gets an entry with a null pointer,
        // which keeps images, names and shown on the same index.
        images.push_back({buffers.back().empty() ? nullptr : buffers.back().data(), w, h});
        names << t->GetPostProcessing()->GetCategoryAndName();
        // Lets the browser open at the selected preset. If that tile is not among those shown,
        // start stays 0.
        if (t == selectedTile) start = e;
        // Escape ends the renderings; the browser then does not open.
        QCoreApplication::processEvents();
        if (MP_UI_GetEscapePressed()) {
            stopped = true;
            break;
        }
    }
    MP_UI_SetPreviewGenerationMode(0);
    MP_UI_SetEscapePressed(0);
    StopPreviewTimer();
    std::printf("Create Images: %lld ms\n", (long long)clock.elapsed());
    std::fflush(stdout);
    // After Escape the value -1 stands in for a browser result, so the code below falls back to
    // the earlier selection.
    const int result = stopped ? -1 : host.RunVariantsBrowser(images, names, start);
    buffers.clear();
    if (result == -2) return;
    // The result is an index into shown, not into m_vPresetGroupBoxes; with a filter active the
    // two differ.
    HDRPresetGroupBox* apply = result >= 0 && result < shown.size() ? shown[result] : selectedTile;
    if (apply && m_vPresetGroupBoxes.contains(apply)) applyTile(apply);
    if (host.PreviewMode() != previewBefore) host.TogglePreviewMode();
    // Tile previews are restarted only while the dock can be seen.
    if (isVisible()) RecalculatePresets(1);
}
