/*
 * Records opened projects and image series as numbered entry files in one folder, with a thumbnail
 * beside an entry where one could be made, and reads them back for a list. AddEntry drives the
 * writing: it raises the counter in the index file, writes the entry, renders the thumbnail, then
 * drops older duplicates and trims to the limits. Apart from the folder name, the state lives in
 * those files, and the readers open them anew on each call. CreateLists passes on just the entries
 * whose named files still exist. Numbers rise with time, so ascending order means oldest first,
 * which the trimming relies on.
 */
#include "files/history/history_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "core/image_ops.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "core/progress_hook.h"
#include "files/image_writer.h"
#include "files/ini_file.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace kf::files {
namespace {

// The key names are the format on disk: entries already recorded are found by them, so renaming
// one makes old entries read as if the key were missing.
const QString kIndexFile = QStringLiteral("index.ini");
const QString kIsProject = QStringLiteral("IsProject");
const QString kProjectPath = QStringLiteral("ProjectPath");
const QString kDate = QStringLiteral("Date");
const QString kTime = QStringLiteral("Time");
const QString kNumberOfDay = QStringLiteral("NumberOfDay");
const QString kProductFamily = QStringLiteral("ProductFamily");
const QString kImages = QStringLiteral("Images");
const QString kCameraData = QStringLiteral("CameraData");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");

// The index starts at 0 and is padded to five digits, so the third image stands under
// "ImagePath_00002". Writer and readers share this function and so agree on the form.
QString imageKey(int k) { return QString::asprintf("ImagePath_%05d", k); }

// A file of the history, read through the bounded reader: a link, pipe or
// device in its place reads as a file without keys (with a log line).
class CEntryFile {
public:
    explicit CEntryFile(const QString& path) : m_path(path), m_file(path) {}
    const QSettings& settings() const { return m_file.settings(); }
    const QString& path() const { return m_path; }
    // Something that is there but was refused by the reader still counts as existing here;
    // validEntry then turns it down because it has no keys.
    bool exists() const { return m_file.status() != kf::platform::FileRead::Missing; }

private:
    QString m_path;
    kf::platform::CUserSettingsFile m_file;
};

// An integer key; a value that is no number reads as the default, with a
// log line naming the file.
qint64 readInteger(const CEntryFile& f, const QString& key, qint64 fallback) {
    const QSettings& s = f.settings();
    // A missing key is normal and gives the fallback silently; only a key with an unreadable value
    // is worth a log line.
    if (!s.contains(key)) return fallback;
    bool ok = false;
    const qint64 v = s.value(key).toLongLong(&ok);
    if (ok) return v;
    kf::log::write("History: %s of %s is no number, read as %lld\n", qPrintable(key), qPrintable(f.path()),
                   (long long)fallback);
    return fallback;
}

bool readBool(const CEntryFile& f, const QString& key, bool fallback) {
    const QSettings& s = f.settings();
    if (!s.contains(key)) return fallback;
    const QVariant v = s.value(key);
    // Case and surrounding blanks do not matter: " True " and "1" both read as true. Other text,
    // such as "yes", gives the fallback and a log line.
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1")) return true;
    if (text == QLatin1String("false") || text == QLatin1String("0")) return false;
    kf::log::write("History: %s of %s is no switch, read as %s\n", qPrintable(key), qPrintable(f.path()),
                   fallback ? "true" : "false");
    return fallback;
}

// By the name's bytes: a photo or project whose name is no UTF-8 stays in the list.
bool isFileHistoryStore(const QString& path) {
    return !path.isEmpty() && kf::platform::checkRegularFile(path, INT64_MAX) == kf::platform::FileRead::Ok;
}

// The counterpart of the fileNameSetting call in AddEntry. Paths have to pass through this pair in
// both directions, or a name that is no UTF-8 would not come back as the same file.
QString pathValue(const CEntryFile& f, const QString& key) {
    return kf::platform::fileNameFromSetting(f.settings().value(key));
}

// The validity rule with the entry's kind; false for a missing file.
bool validEntry(const QString& path, bool* isProject) {
    const CEntryFile f(path);
    const QSettings& s = f.settings();
    if (!f.exists() || !s.contains(kIsProject)) return false;
    // Presence is tested apart from the value, so an entry without the key fails whatever number
    // the family has, instead of being judged by the fallback 0.
    if (!s.contains(kProductFamily) || readInteger(f, kProductFamily, 0) != kHistoryProductFamily) return false;
    const bool project = readBool(f, kIsProject, false);
    if (isProject) *isProject = project;
    // A project entry stands or falls with its project file alone; image paths stored beside it
    // are not checked.
    if (project) return s.contains(kProjectPath) && isFileHistoryStore(pathValue(f, kProjectPath));
    if (!s.contains(kImages)) return false;
    const qint64 count = readInteger(f, kImages, 0);
    // One missing photo makes the whole series invalid. With a count of 3, the keys 00000 to 00002
    // are tested, and a lost second photo ends the loop at k = 1. The test for the key also stops
    // a count that is larger than the stored list at its first gap.
    for (qint64 k = 0; k < count; ++k) {
        const QString key = imageKey(int(k));
        if (!s.contains(key) || !isFileHistoryStore(pathValue(f, key))) return false;
    }
    return true;
}

// Removes an entry file and its thumbnail: the two go together, whatever
// removes the entry.
void removeEntry(const QString& entryPath) {
    const QString thumbnail = CHistoryStore::ThumbnailPathOf(entryPath);
    kf::log::write("Remove: %s\n", qPrintable(entryPath));
    kf::log::write("Remove: %s\n", qPrintable(thumbnail));
    // The entry goes first: if the thumbnail then stays behind, Cleanup finds it as one without an
    // entry and removes it later.
    kf::platform::removeFile(entryPath);
    kf::platform::removeFile(thumbnail);
}

const char* const kRule = "---------------------------------------------------------------\n";

// The numbers first..last whose entry file exists, ascending. The counter is
// never compacted, so the folder is listed instead of testing every number
// ever given out: a number without its file reads as all keys missing,
// which neither lists it nor makes it a duplicate.
std::vector<quint64> existingEntries(const QString& folder, quint64 first, quint64 last) {
    std::vector<quint64> numbers;
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("hist_*.ini")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        bool ok = false;
        // Cuts the 5 characters of "hist_" and the 4 of ".ini": "hist_000000012.ini" has 18
        // characters, so 9 remain and give 12.
        const quint64 n = name.mid(5, name.size() - 9).toULongLong(&ok);
        // Only the name the store gives that number ("hist_1.ini" is not entry 1).
        if (!ok || n < first || n > last) continue;
        if (name != QString::asprintf("hist_%09llu.ini", (unsigned long long)n)) continue;
        numbers.push_back(n);
    }
    // Sorted as numbers, since names stop sorting by age once a number outgrows its nine digits:
    // "hist_1000000000.ini" comes before "hist_999999999.ini" as text.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

// Fills only the part that comes from the series; kind, project path, time and thumbnail source
// are left as the caller set them. Without a master the camera label and size keep their former
// values, so hasMaster must be asked before they are used, as AddEntry does.
void FillHistoryEntryFromSeries(SHistoryEntryData& data, const CExposureSeries* series) {
    data.hasSeries = series != nullptr;
    data.imagePaths.clear();
    data.hasMaster = false;
    if (!series) return;
    // Synthetic exposures are left out, so the list can be shorter than the series.
    for (const CExposure* e : series->m_vExposures)
        if (e && !e->m_bSynthetic) data.imagePaths << e->GetFilePath();
    if (const CExposure* master = series->m_pMaster) {
        data.hasMaster = true;
        data.cameraData = series->GetCameraLabel(0);
        // Clamped before the conversion, because -1 would turn into 4294967295 as an unsigned
        // width.
        data.width = unsigned(std::max(0, master->m_iWidth));
        data.height = unsigned(std::max(0, master->m_iHeight));
    }
}

void HistoryThumbnailSize(int sw, int sh, int* tw, int* th) {
    // Dividing both sides by the root of the area ratio keeps the proportions and brings the area
    // to about kHistoryThumbnailPixels. A source with four times that many pixels gives s = 2 and
    // is halved each way; a smaller source gives s below 1 and is enlarged. An empty source gives
    // 0 x 0, and a very narrow one can have a side cut down to 0, so callers must test both.
    const float s = std::sqrt(float(sw) * float(sh) / kHistoryThumbnailPixels);
    *tw = s > 0.0f ? int(float(sw) / s) : 0;
    *th = s > 0.0f ? int(float(sh) / s) : 0;
}

CHistoryStore::CHistoryStore(const QString& folder) : m_folder(folder) {
    // The other methods append names directly and need the slash. An empty folder stays empty,
    // since a lone slash would move the paths to the root of the file system.
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/'))) m_folder += QLatin1Char('/');
}

// The same pattern is spelled out in existingEntries, which skips names that differ from it; the
// two must change together.
QString CHistoryStore::EntryPath(quint64 n) const {
    return m_folder + QString::asprintf("hist_%09llu.ini", (unsigned long long)n);
}

QString CHistoryStore::ThumbnailPath(quint64 n) const {
    return m_folder + QString::asprintf("image_%09llu.png", (unsigned long long)n);
}

// Only the part after the last slash is rewritten, so a folder called "history" stays intact:
// "/a/history/hist_000000007.ini" becomes "/a/history/image_000000007.png". A name without a slash
// works too, because the position -1 yields an empty folder part.
QString CHistoryStore::ThumbnailPathOf(const QString& entryPath) {
    const int slash = entryPath.lastIndexOf(QLatin1Char('/'));
    QString name = entryPath.mid(slash + 1);
    name.replace(QLatin1String("hist"), QLatin1String("image"));
    if (name.endsWith(QLatin1String(".ini"))) name.chop(4);
    return entryPath.left(slash + 1) + name + QStringLiteral(".png");
}

quint64 CHistoryStore::GetIndex() const {
    // Read only when it is a regular file: a pipe in its place would hold
    // the read (and the write after it refuses the pipe by name).
    const CEntryFile file(m_folder + kIndexFile);
    const qint64 v = readInteger(file, QStringLiteral("Index"), 0);
    // A missing, unreadable or negative counter counts as 0, which means that no number has been
    // given out; the first entry is number 1.
    return v > 0 ? quint64(v) : 0;
}

bool CHistoryStore::SetIndex(quint64 index) const {
    return UpdateIniFile(m_folder + kIndexFile, [index](QSettings& s) { s.setValue(QStringLiteral("Index"), index); });
}

bool CHistoryStore::IsEntryProject(quint64 n) const { return readBool(CEntryFile(EntryPath(n)), kIsProject, false); }

bool CHistoryStore::IsEntryValid(quint64 n) const { return IsFileValid(EntryPath(n)); }

bool CHistoryStore::IsFileValid(const QString& entryPath) { return validEntry(entryPath, nullptr); }

// Joins the stored texts as they are, in the language of the time of recording. An entry with
// neither key gives just the comma and blank.
QString CHistoryStore::DateTimeOf(const QString& entryPath) {
    const CEntryFile f(entryPath);
    return f.settings().value(kDate).toString() + QStringLiteral(", ") + f.settings().value(kTime).toString();
}

// An entry without the key counts as one image here, while ImagePathsOf returns an empty list for
// it.
int CHistoryStore::ImageCountOf(const QString& entryPath) { return int(readInteger(CEntryFile(entryPath), kImages, 1)); }

qint64 CHistoryStore::NumberOfDayOf(const QString& entryPath) {
    return readInteger(CEntryFile(entryPath), kNumberOfDay, kHistoryNoDay);
}

QString CHistoryStore::CameraDataOf(const QString& entryPath) {
    return CEntryFile(entryPath).settings().value(kCameraData).toString();
}

// Gives -1 when no width was stored, as for an entry recorded without a master.
int CHistoryStore::WidthOf(const QString& entryPath) { return int(readInteger(CEntryFile(entryPath), kWidth, -1)); }

int CHistoryStore::HeightOf(const QString& entryPath) { return int(readInteger(CEntryFile(entryPath), kHeight, -1)); }

QString CHistoryStore::ProjectPathOf(const QString& entryPath) { return pathValue(CEntryFile(entryPath), kProjectPath); }

QStringList CHistoryStore::ImagePathsOf(const QString& entryPath) {
    const CEntryFile f(entryPath);
    QStringList paths;
    if (!f.settings().contains(kImages)) return paths;
    const qint64 count = readInteger(f, kImages, 0);
    for (qint64 k = 0; k < count; ++k) paths << pathValue(f, imageKey(int(k)));
    return paths;
}

// Returns the number of the new entry, or 0 when nothing was recorded; 0 is free for this because
// numbering starts at 1.
quint64 CHistoryStore::AddEntry(const SHistoryEntryData& data) const {
    if (MP_UI_GetBatchMode() != 0) return 0;
    if (MP_UI_GetHistoryRecording() != 1) return 0;
    QDir().mkpath(m_folder);
    // The counter is saved before the entry is written. If the entry then fails, its number is
    // merely skipped, and existingEntries copes with such gaps.
    const quint64 n = GetIndex() + 1;
    // Without its number or its file (a link or something else in their
    // place, a full disk) nothing is recorded: duplicate removal must not
    // compare against what a link leads to.
    if (!SetIndex(n)) return 0;
    const bool written = UpdateIniFile(EntryPath(n), [&](QSettings& s) {
        s.setValue(kIsProject, data.isProject);
        if (data.isProject) s.setValue(kProjectPath, kf::platform::fileNameSetting(data.projectPath));
        s.setValue(kDate, data.locale.toString(data.when.date(), QLocale::LongFormat));
        s.setValue(kTime, data.locale.toString(data.when.time(), QLocale::LongFormat));
        // The date and time above are text for display in the user's language; this day number is
        // independent of the locale and can be compared.
        s.setValue(kNumberOfDay, data.when.date().toJulianDay());
        s.setValue(kProductFamily, kHistoryProductFamily);
        if (data.hasSeries) {
            int k = 0;
            for (const QString& path : data.imagePaths) s.setValue(imageKey(k++), kf::platform::fileNameSetting(path));
            // Written after the loop, so the count matches the number of path keys. An entry that
            // is no project and has no series gets no such key, and validEntry rejects it.
            s.setValue(kImages, k);
            if (data.hasMaster) {
                s.setValue(kCameraData, data.cameraData);
                s.setValue(kWidth, data.width);
                s.setValue(kHeight, data.height);
            }
        }
    });
    if (!written) return 0;

    const int sw = data.sourceWidth, sh = data.sourceHeight;
    // The thumbnail is an extra: without pixels or a usable size the entry stands without one.
    if (data.hasSeries && data.thumbnailSource && sw > 0 && sh > 0) {
        int tw = 0, th = 0;
        HistoryThumbnailSize(sw, sh, &tw, &th);
        if (tw > 0 && th > 0) {
            std::vector<uint16_t> thumb;
            bool allocated = true;
            try {
                // Three 16-bit samples per pixel. The factors are widened first so that the
                // product is not computed as int.
                thumb.resize(size_t(tw) * size_t(th) * 3);
            } catch (const std::bad_alloc&) {
                // Running out of memory here costs only the picture; the entry is already on disk
                // and the clean-up below still runs.
                allocated = false;
            }
            if (allocated) {
                MP_MT_zoomPreviewPicture(float(tw), float(th), float(tw), float(sw), float(sh), 0.0f, 0.0f, float(sw),
                                         float(sh), data.thumbnailSource, thumb.data());
                SImageWriteOptions options;
                options.quality = 100;
                SaveImageFile(m_folder + QString::asprintf("image_%09llu.pn8", (unsigned long long)n), thumb.data(),
                              tw, th, options);
            }
        }
    }

    // Duplicates go before the limits are applied. Opening a known photo again with a full list
    // adds one entry and removes its older twin, so the count is back at the limit; trimming first
    // could push out an unrelated entry.
    RemoveDuplicates(GetIndex());
    Cleanup();
    return n;
}

// Keeps entry n and removes the others that describe the same work, so reopening something moves
// it to the newest place. Kind, image count, project path and each image path in order must agree;
// date, camera data and size are not compared. The same photos in another order are therefore a
// different entry.
void CHistoryStore::RemoveDuplicates(quint64 n) const {
    const QString newPath = EntryPath(n);
    bool isProject = false;
    qint64 images = 0;
    QString projectPath;
    QStringList paths;
    {
        const CEntryFile s(newPath);
        isProject = readBool(s, kIsProject, false);
        images = readInteger(s, kImages, 0);
        projectPath = pathValue(s, kProjectPath);
        for (qint64 k = 0; k < images; ++k) paths << pathValue(s, imageKey(int(k)));
    }
    // The numbers are collected before the loop, so removing files inside it does not disturb the
    // walk.
    for (const quint64 i : existingEntries(m_folder, 0, GetIndex())) {
        if (i == n) continue;
        const QString path = EntryPath(i);
        bool duplicate = false;
        {
            const CEntryFile s(path);
            duplicate = readBool(s, kIsProject, false) == isProject && readInteger(s, kImages, 0) == images &&
                        pathValue(s, kProjectPath) == projectPath;
            // Runs only if the counts were equal, which keeps the index within paths; the first
            // differing name ends it.
            for (qint64 k = 0; duplicate && k < images; ++k)
                duplicate = pathValue(s, imageKey(int(k))) == paths[int(k)];
        }
        if (duplicate) removeEntry(path);
    }
}

void CHistoryStore::Cleanup() const {
    kf::log::verbose("%s", kRule);
    kf::log::verbose("CleanupHistoryEntries\n");
    const double start = MP_UI_GetTimeStamp();
    QStringList projects, images;
    // Entries whose files are not there at the moment are in neither list, so they are neither
    // counted nor trimmed and can show up again when the files return.
    CreateLists(&projects, &images, true, true, false);
    kf::log::verbose("CreateHistoryLists: %g ms\n", MP_UI_GetElapsedMs(start));
    kf::log::write("Project entries found: %d - %d allowed\n", int(projects.size()), kHistoryProjectLimit);
    kf::log::write("Image entries found: %d - %d allowed\n", int(images.size()), kHistoryImageLimit);
    auto trim = [](const QStringList& list, int limit) {
        // The lists run from oldest to newest, so the front is dropped: 23 entries with a limit of
        // 20 lose the first three. Below the limit the bound is negative and nothing is removed.
        for (int i = 0; i < int(list.size()) - limit; ++i) removeEntry(list[i]);
    };
    trim(projects, kHistoryProjectLimit);
    trim(images, kHistoryImageLimit);
    // Thumbnails left without their entry (by an older version, which
    // removed duplicate entries without them): only the names the store
    // gives, of numbers it has given out.
    const quint64 last = GetIndex();
    for (const QString& name : kf::platform::namesInFolder(m_folder)) {
        static const QRegularExpression thumbnail(QStringLiteral("^image_([0-9]{9})\\.png$"));
        const QRegularExpressionMatch m = thumbnail.match(name);
        if (!m.hasMatch() || m.captured(1).toULongLong() > last) continue;
        const quint64 n = m.captured(1).toULongLong();
        // Anything at all in the entry's place keeps the thumbnail, even an entry that is no
        // longer valid.
        if (kf::platform::entryKind(EntryPath(n)) != kf::platform::EntryKind::Missing) continue;
        kf::log::write("Remove: %s (its entry is gone)\n", qPrintable(m_folder + name));
        kf::platform::removeFile(m_folder + name);
    }
    kf::log::verbose("%s", kRule);
}

// Appends to the caller's lists without clearing them, oldest first, an order that Cleanup depends
// on. A null list is skipped. Each entry is opened and its files looked up even if its kind is not
// collected, so the time grows with the whole history.
void CHistoryStore::CreateLists(QStringList* projects, QStringList* images, bool collectProjects, bool collectImages,
                                bool progress) const {
    const double start = MP_UI_GetTimeStamp();
    const quint64 count = GetIndex();
    if (progress) kf::core::beginStep(kHistoryListStep, false);
    const std::vector<quint64> numbers = existingEntries(m_folder, 1, count);
    const size_t total = numbers.size();
    for (size_t j = 0; j < total; ++j) {
        const quint64 i = numbers[j];
        bool isProject = false;
        const QString path = EntryPath(i);
        if (validEntry(path, &isProject)) {
            if (isProject) {
                if (collectProjects && projects) projects->append(path);
            } else if (collectImages && images) {
                images->append(path);
            }
        }
        // Reports every 64 entries and at the last one: 130 entries report after 64, 128 and 130.
        if (progress && (j + 1 == total || (j + 1) % 64 == 0))
            kf::core::stepProgress(kHistoryListStep, float(double(j + 1) / double(total)));
    }
    // With no entries the loop reports nothing, and this call still brings the step to its end.
    if (progress) kf::core::stepProgress(kHistoryListStep, 1.0f);
    kf::log::verbose("CreateHistoryLists: %g ms\n", MP_UI_GetElapsedMs(start));
}

// Deletes by a general pattern and not by the store's own names, so the folder must belong to the
// store alone; subfolders stay. The index file goes as well, which makes numbering start again at
// 1.
void CHistoryStore::Clear() const {
    QDir dir(m_folder);
    if (!dir.exists()) return;
    const QStringList files = dir.entryList({QStringLiteral("*.*")}, QDir::Files, QDir::Name);
    for (const QString& name : files) QFile::remove(dir.filePath(name));
}

}  // namespace kf::files
