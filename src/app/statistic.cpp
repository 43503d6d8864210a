/*
 * Keeps a table of integer counters in memory and mirrors it to an ini file: the constructor reads
 * the file, and each count() changes the entry of its key and writes the whole file again before
 * it returns. The key table ties the parts together, since a counter's position there is its index
 * in m_iCounters and its text is the name used by callers, file and report. One non-recursive
 * mutex guards the counters, the foreign keys and the report text, so a method that holds it must
 * not call another that locks. A separate atomic pointer gives the rest of the program its shared
 * instance.
 */
#include "app/statistic.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <atomic>

#include "app/ordered_ini.h"
#include "app/version.h"
#include "gui/log.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace {

// The position of a text is the index of its counter, and the order is the order of the lines in
// the file. Changing a text cuts a counter off from its stored value: load() then treats the old
// key as foreign and keeps it, while the counter under the new text starts at 0. The size comes
// from kCounterCount, so a new key needs that constant raised too; entries left out would be null
// pointers at the end.
constexpr std::array<const char*, HDRStatistic::kCounterCount> kKeys = {
    "m_iProgramStarted",         "m_iSCPImports",
    "m_iSCPImagesLoaded",        "m_iImagesSaved",
    "m_iExposureSeriesLoaded",   "m_iSingleImagesLoaded",
    "m_iLIFImports",             "m_iLIFImagesLoaded",
    "m_iProjectsLoaded",         "m_iProjectsSaved",
    "m_iUndoLoaded",             "m_iUndoSaved",
    "m_iImagesExported",         "m_iExposureSeriesExported",
    "m_iPanoramaViewerOpened",   "m_iHDRPainterOpened",
    "m_iImageBrowserOpened",     "m_iBatchProcessingOpened",
    "m_iDragDropLoadProject",    "m_iDragDropLoadImage",
    "m_iDragDropLoadSeries",     "m_iDragDropLoadFolder",
    "m_iImagesFromPlugin",       "m_iBenchmarkOpened",
    "m_iHomepageOpened",         "m_iHelpOpened",
    "m_iUpdatepageOpened",       "m_iAboutOpened",
    "m_iOptionsOpened",          "m_iWindowsResetted",
    "m_iHMirrorClicked",         "m_iVMirrorClicked",
    "m_iRotateLeftClicked",      "m_iRotateRightClicked",
    "m_iAlignScrollClicked",     "m_iAlignRotateClicked",
    "m_iAlignZoomClicked",       "m_iAlignDetailClicked",
    "m_iAlignMikroDetailClicked", "m_iPresetCombinerOpened",
    "m_iPresetCreated",          "m_iPresetDeleted",
    "m_iPresetsImported",        "m_iPresetsExported",
    "m_iExifViewed",             "m_iBorderPixelViewed",
    "m_iLuminanceMapViewed",     "m_iLargestImageLoaded",
    "m_iExposureSeriesImagesLoaded", "m_iSeriesHighestImageAmount",
    "m_iAnimModeUsed",           "m_iHDRDynamicHighUsed",
    "m_iHDRDynamicOptimalUsed",  "m_iHDRDynamicCompressedUsed",
    "m_iHighestPPCalcTime",      "m_iPresetRenamed",
    "m_iPresetResorted",         "m_iRawDevMotiv0",
    "m_iRawDevMotiv1",           "m_iRawDevMotiv2",
    "m_iRawDevMotiv3",           "m_iRawDevMotiv4",
    "m_iRawDevMotiv5",           "m_iRawDevMotiv6",
    "m_iRawDevMotiv7",           "m_iRawDevMotiv8",
    "m_iRawDevMotiv9",           "m_iWebAnimCreated",
    "m_iVideoCreated",           "m_iVrmlCreated",
    "m_iRawWindowOpened",        "m_iStencilWindowOpened",
    "m_iSelectivePaintWindowOpened", "m_iHistoryBrowserOpened",
    "m_iOriginalImageCropOpened",
};

// Null until SetProgram() is called. It does not own the object: nothing here deletes through it.
std::atomic<HDRStatistic*> g_program{nullptr};

// The context "Statistic" must match the one in the QT_TRANSLATE_NOOP marks below, or the lookup
// finds no entry and returns the German source text.
QString trS(const char* text) { return QCoreApplication::translate("Statistic", text); }

}  // namespace

const std::array<const char*, HDRStatistic::kCounterCount>& HDRStatistic::Keys() { return kKeys; }

// Compares the key's text rather than fixed positions, so moving entries within kKeys cannot turn
// a sum into a maximum. An index outside the table gives false.
bool HDRStatistic::IsMaximumCounter(int index) {
    if (index < 0 || index >= kCounterCount) return false;
    const QLatin1String key(kKeys[size_t(index)]);
    return key == QLatin1String("m_iLargestImageLoaded") || key == QLatin1String("m_iSeriesHighestImageAmount") ||
           key == QLatin1String("m_iHighestPPCalcTime");
}

HDRStatistic* HDRStatistic::Program() { return g_program.load(); }
void HDRStatistic::SetProgram(HDRStatistic* statistic) { g_program.store(statistic); }

// Loading has to come before saving, or the zeros would replace the stored counts. The save that
// follows writes the current version headings and creates the file when there was none.
HDRStatistic::HDRStatistic(QString folder) : m_strFolder(std::move(folder)) {
    m_iCounters.fill(0);
    load();
    save();
}

HDRStatistic::~HDRStatistic() {
    // The exchange needs a variable to compare with, as it writes the found pointer back on a
    // mismatch. The shared pointer is cleared only while it still names this object, so destroying
    // a second instance leaves the published one in place.
    HDRStatistic* self = this;
    g_program.compare_exchange_strong(self, nullptr);
}

// Exact, case-sensitive search from the front; -1 when nothing matches. It reads only the constant
// table and takes no lock, which lets methods that already hold the mutex call it.
int HDRStatistic::indexOf(const QString& name) const {
    for (int i = 0; i < kCounterCount; ++i)
        if (name == QLatin1String(kKeys[size_t(i)])) return i;
    return -1;
}

int HDRStatistic::value(const QString& name) const {
    QMutexLocker lock(&m_Mutex);
    const int i = indexOf(name);
    return i < 0 ? 0 : m_iCounters[size_t(i)];
}

// With no file, counters and foreign keys stay as they are. A key missing from an existing file
// also leaves its counter unchanged, so the first load relies on the zeros the constructor filled
// in.
void HDRStatistic::load() {
    QMutexLocker lock(&m_Mutex);
    // A link to nothing counts: its reader names it in the log.
    if (!kf::platform::pathExists(filePath())) return;
    const kf::platform::CUserSettingsFile stored(filePath());
    const QSettings& ini = stored.settings();
    static const char* const headings[] = {"Title", "VERSION_FAMILY", "VERSION", "VERSION_MAJOR", "VERSION_MINOR",
                                           "VERSION_BUILD"};
    // Emptied first, so that loading a second time does not collect the same foreign keys twice.
    m_Foreign.clear();
    for (const QString& key : ini.allKeys()) {
        // The headings count as ours although they have no counter: saveLocked() writes them
        // fresh, and if they were kept as foreign, the old version values would be set again after
        // the new ones.
        bool ours = indexOf(key) >= 0;
        for (const char* h : headings) ours = ours || key == QLatin1String(h);
        if (!ours) m_Foreign.append({key, ini.value(key)});
    }
    for (int i = 0; i < kCounterCount; ++i) {
        const QString key = QLatin1String(kKeys[size_t(i)]);
        if (!ini.contains(key)) continue;
        bool ok = false;
        // Text that is no number, such as "12abc", clears ok; the counter becomes 0 and the next
        // save replaces the bad text in the file.
        const int v = ini.value(key).toInt(&ok);
        if (!ok) GUI::Log(QStringLiteral("HDRStatistic::load() -> Bad value for %1, using 0").arg(key));
        m_iCounters[size_t(i)] = ok ? v : 0;
    }
}

void HDRStatistic::save() {
    QMutexLocker lock(&m_Mutex);
    saveLocked();
}

// The caller must hold m_Mutex, as save() and count() do. The file is built anew each time:
// headings, counters in kKeys order, then the foreign keys. A failed write is only logged; the
// counts stay in memory and the next save writes them again.
void HDRStatistic::saveLocked() {
    kfapp::COrderedIniWriter out;
    // Rewritten at every count (each preset tile counts once): replaced in
    // one step, without waiting for the disk each time.
    out.setDurable(false);
    out.set(QStringLiteral("Title"), QStringLiteral("This values are generated for support and debug purposes."));
    out.set(QStringLiteral("VERSION_FAMILY"), QLatin1String(kfapp::kVersionFamily));
    out.set(QStringLiteral("VERSION"), kfapp::kVersionNumber);
    out.set(QStringLiteral("VERSION_MAJOR"), kfapp::kVersionMajor);
    out.set(QStringLiteral("VERSION_MINOR"), kfapp::kVersionMinor);
    out.set(QStringLiteral("VERSION_BUILD"), kfapp::kVersionBuild);
    for (int i = 0; i < kCounterCount; ++i) out.set(QLatin1String(kKeys[size_t(i)]), m_iCounters[size_t(i)]);
    // Keys of the file that are not ours stay as they were loaded.
    for (const auto& [key, value] : m_Foreign) out.set(key, value);
    if (!out.write(filePath())) GUI::Log(QStringLiteral("HDRStatistic::save() -> Could not write ") + filePath());
}

void HDRStatistic::count(QString name, int value) {
    QMutexLocker lock(&m_Mutex);
    for (int i = 0; i < kCounterCount; ++i) {
        if (name != QLatin1String(kKeys[size_t(i)])) continue;
        int& counter = m_iCounters[size_t(i)];
        if (IsMaximumCounter(i)) {
            // A record of 24 stays 24 when 18 comes in and becomes 30 when 30 does.
            if (counter < value) counter = value;
        } else {
            // Added as unsigned because signed overflow is undefined in C++: 2147483647 plus 1
            // becomes -2147483648. A negative value subtracts.
            counter = int(unsigned(counter) + unsigned(value));  // wraps like a 32-bit counter
        }
    }
    // Not save(), which would lock the mutex this method already holds and never return.
    saveLocked();
}

// Builds the text in a member, so the returned reference outlives the call. The largest image is
// divided by 1000000, so 24160000 shows as 24.16; its format pads to six characters, and HTML
// folds the extra space.
const QString& HDRStatistic::reportHtml() {
    QMutexLocker lock(&m_Mutex);
    // Reads the array directly because value() would lock the mutex again. The -1 of indexOf() is
    // not tested, so each key passed in below must be spelled exactly as in kKeys.
    auto counter = [this](const char* key) { return m_iCounters[size_t(indexOf(QLatin1String(key)))]; };
    // Gives for example "Programmstarts: 12" and a line break when the label has no translation.
    auto line = [&](const char* label, const char* key) {
        return trS(label) + QStringLiteral(": %1").arg(counter(key)) + QStringLiteral("<br/>");
    };
    auto heading = [](const char* text) { return QStringLiteral("<b>") + trS(text) + QStringLiteral("</b><br/>"); };
    const QString br = QStringLiteral("<br/>");

    QString& r = m_strReport;
    r.clear();
    r += QStringLiteral("<center>") + QStringLiteral("<font size=\"5\">");
    r += QCoreApplication::translate("Program", "VERSION_NAME keenframe") + QLatin1Char(' ') +
         QCoreApplication::translate("Program", "keenframe VERSION_NORMAL") + QStringLiteral(" - ") +
         QLatin1String(kfapp::kVersionText) + QStringLiteral(" - ") + trS(QT_TRANSLATE_NOOP("Statistic", "Statistik")) +
         br + br;
    r += QStringLiteral("</font>") + QStringLiteral("<font size=\"4\">");
    // QT_TRANSLATE_NOOP returns its text unchanged and only marks it for the translation tools;
    // trS() does the lookup at run time. An added br leaves an empty line after the entry.
    r += line(QT_TRANSLATE_NOOP("Statistic", "Programmstarts"), "m_iProgramStarted") + br;
    // The sequence and grouping from here on are independent of kKeys, and not every counter
    // appears: m_iSCPImports, for one, is stored but not shown. A new counter needs its own line
    // here to be seen.
    r += heading(QT_TRANSLATE_NOOP("Statistic", "Laden & Speichern")) + br;
    r += line(QT_TRANSLATE_NOOP("Statistic", "Einzelbilder eingeladen"), "m_iSingleImagesLoaded");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Ergebnisbilder gespeichert"), "m_iImagesSaved") + br;
    r += line(QT_TRANSLATE_NOOP("Statistic", "Bestehende Projekte eingeladen"), "m_iProjectsLoaded");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Neue Projekte angelegt"), "m_iProjectsSaved") + br;
    // Number formats with a full stop whatever the locale.
    r += trS(QT_TRANSLATE_NOOP("Statistic", "Größte geladene Bilddatei (in Megapixel)")) +
         QString::asprintf(": %6.2f", double(float(counter("m_iLargestImageLoaded")) / 1000000.0f)) + br + br;
    r += line(QT_TRANSLATE_NOOP("Statistic", "An externe Programme übertragene Bilddateien"), "m_iImagesExported");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Vom Plugin importierte Bilddateien"), "m_iImagesFromPlugin") + br;
    r += line(QT_TRANSLATE_NOOP("Statistic", "Gesicherte Wiederherstellungspunkte"), "m_iUndoSaved");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Geladene Wiederherstellungspunkte"), "m_iUndoLoaded") + br;
    r += line(QT_TRANSLATE_NOOP("Statistic", "Einzelbilder per Drag & Drop geladen"), "m_iDragDropLoadImage");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Projekte per Drag & Drop geladen"), "m_iDragDropLoadProject");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Ordner per Drag & Drop geladen"), "m_iDragDropLoadFolder") + br + br;
    r += heading(QT_TRANSLATE_NOOP("Statistic", "Post-Processing & Voreinstellungen")) + br;
    // The counter holds milliseconds: 1530 is shown as 1.53.
    r += trS(QT_TRANSLATE_NOOP("Statistic", "Aufwendigste Berechnung (in Sekunden)")) +
         QString::asprintf(": %.2f", double(float(counter("m_iHighestPPCalcTime")) / 1000.0f)) + br + br;
    r += line(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen erzeugt"), "m_iPresetCreated");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen gelöscht"), "m_iPresetDeleted");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Voreinstellungen umbenannt"), "m_iPresetRenamed") + br + br + br;
    r += heading(QT_TRANSLATE_NOOP("Statistic", "Modulnutzung")) + br;
    r += line(QT_TRANSLATE_NOOP("Statistic", "Bilddaten-Browser geöffnet"), "m_iImageBrowserOpened");
    r += line(QT_TRANSLATE_NOOP("Statistic", "EXIF-Informationen geöffnet"), "m_iExifViewed");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Kratzer & Sensorfehlerkorrektur geöffnet"), "m_iStencilWindowOpened");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Verlaufs-Browser geöffnet"), "m_iHistoryBrowserOpened") + br;
    r += line(QT_TRANSLATE_NOOP("Statistic", "Grenzpixelanzeige angesehen"), "m_iBorderPixelViewed") + br;
    r += line(QT_TRANSLATE_NOOP("Statistic", "Einstellungen geöffnet"), "m_iOptionsOpened");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Benchmark geöffnet"), "m_iBenchmarkOpened");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Hilfe geöffnet"), "m_iHelpOpened");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Homepage aufgerufen"), "m_iHomepageOpened");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Updatepage aufgerufen"), "m_iUpdatepageOpened");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Info-Fenster angezeigt"), "m_iAboutOpened") + br;
    r += line(QT_TRANSLATE_NOOP("Statistic", "Fenster zurückgesetzt"), "m_iWindowsResetted") + br + br;
    r += heading(QT_TRANSLATE_NOOP("Statistic", "Zusatzfunktionen")) + br;
    r += line(QT_TRANSLATE_NOOP("Statistic", "Eingangsbilddaten zugeschnitten"), "m_iOriginalImageCropOpened") + br;
    r += line(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe horizontal gespiegelt"), "m_iHMirrorClicked");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe vertikal gespiegelt"), "m_iVMirrorClicked");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe nach links rotiert"), "m_iRotateLeftClicked");
    r += line(QT_TRANSLATE_NOOP("Statistic", "Belichtungsreihe nach rechts rotiert"), "m_iRotateRightClicked");
    // Closed in reverse order of opening; this font element has enclosed everything since the
    // title.
    r += QStringLiteral("</font>") + QStringLiteral("</center>");
    return m_strReport;
}
