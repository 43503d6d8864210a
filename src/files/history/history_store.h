// The result history: every set of images loaded and every project saved,
// each as one small INI file and a thumbnail in the history folder of the
// user folder. A counter in "index.ini" names the entries; it only grows,
// so numbers are never reused and gaps appear where entries were removed.
//
// The store keeps no state in memory: every operation reads the folder
// anew. Unreadable or missing keys read as the readers' defaults. All INI
// files are written through QSettings, which replaces a file atomically
// (a temporary file renamed over the old one), so a crash never leaves a
// half-written entry or counter behind. GUI thread only.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>

class CExposureSeries;

namespace kf::files {

// This program's number in its family; entries of other numbers are foreign.
constexpr int kHistoryProductFamily = 11;
// Valid entries kept of each kind; older ones are removed.
constexpr int kHistoryProjectLimit = 100;
constexpr int kHistoryImageLimit = 250;
// Progress step of the list walk.
constexpr int kHistoryListStep = 27;
// Day number of an entry without one: larger than any real day, so such an
// entry passes every day filter.
constexpr qint64 kHistoryNoDay = 134217727;
// Pixels of a thumbnail (its aspect ratio is the result image's).
constexpr float kHistoryThumbnailPixels = 50000.0f;

// What a new entry records. The caller fills it on the GUI thread; the
// thumbnail source is the result picture at that moment (null for none).
struct SHistoryEntryData {
    bool isProject = false;
    QString projectPath;  // written for project entries only
    // From the current series; without a series no image keys and no
    // thumbnail are written.
    bool hasSeries = false;
    QStringList imagePaths;  // the non-synthetic exposures, in order
    bool hasMaster = false;
    QString cameraData;
    unsigned width = 0, height = 0;  // of the master exposure
    // 16-bit RGB result picture for the thumbnail.
    const uint16_t* thumbnailSource = nullptr;
    int sourceWidth = 0, sourceHeight = 0;
    // The moment and the locale whose long formats write Date and Time.
    QDateTime when;
    QLocale locale;
};

// The series' part of an entry: image paths of the real exposures, camera
// label and master size. A null series leaves hasSeries false.
void FillHistoryEntryFromSeries(SHistoryEntryData& data, const CExposureSeries* series);

// Thumbnail size for a source of sw x sh: about 50,000 pixels, same aspect.
void HistoryThumbnailSize(int sw, int sh, int* tw, int* th);

class CHistoryStore {
public:
    // folder: the history folder, with a final "/".
    explicit CHistoryStore(const QString& folder);

    const QString& Folder() const { return m_folder; }
    // Entry file and thumbnail of number n ("hist_%09d.ini", "image_%09d.png").
    QString EntryPath(quint64 n) const;
    QString ThumbnailPath(quint64 n) const;
    // The thumbnail beside an entry file path.
    static QString ThumbnailPathOf(const QString& entryPath);

    // Number of the last entry written; 0 when the key or the file is missing.
    quint64 GetIndex() const;
    // False, with a log line naming the file, when the counter's file could
    // not be written (a link or a non-regular file in its place is left).
    bool SetIndex(quint64 index) const;

    bool IsEntryProject(quint64 n) const;
    bool IsEntryValid(quint64 n) const;
    // The validity rule: IsProject present, ProductFamily 11, and the project
    // file, or every listed image, exists.
    static bool IsFileValid(const QString& entryPath);

    // Readers of an entry file, each with its default for a missing key.
    static QString DateTimeOf(const QString& entryPath);    // "Date, Time"
    static int ImageCountOf(const QString& entryPath);      // 1
    static qint64 NumberOfDayOf(const QString& entryPath);  // kHistoryNoDay
    static QString CameraDataOf(const QString& entryPath);  // empty
    static int WidthOf(const QString& entryPath);           // -1
    static int HeightOf(const QString& entryPath);          // -1
    static QString ProjectPathOf(const QString& entryPath);  // empty
    static QStringList ImagePathsOf(const QString& entryPath);  // empty list without Images

    // Writes a new entry with its thumbnail, then removes older entries of
    // the same content and trims to the limits. Nothing is recorded (0 is
    // returned) while the batch window is open or recording is off;
    // otherwise the new entry's number.
    quint64 AddEntry(const SHistoryEntryData& data) const;
    // Deletes the older entries with the same kind, project path and image
    // list as entry n, each with its thumbnail.
    void RemoveDuplicates(quint64 n) const;
    // Deletes the oldest valid entries above the limits, with their
    // thumbnails, and the thumbnails whose entry file is gone (an entry and
    // its thumbnail always go together).
    void Cleanup() const;
    // Appends the paths of all valid entries, oldest first. With progress it
    // reports into step 27 (the caller runs the progress service).
    void CreateLists(QStringList* projects, QStringList* images, bool collectProjects, bool collectImages,
                     bool progress) const;
    // Deletes every file of the folder, "index.ini" included; the folder stays.
    void Clear() const;

private:
    QString m_folder;
};

}  // namespace kf::files
