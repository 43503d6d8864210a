/*
 * Keeps the undo levels, numbered folders temp0, temp1 and so on below a user folder, together
 * with their preview pictures and dates. The canvas functions fit an image onto a coloured
 * background and reduce it to a thumbnail of fixed size, which is stored as bare bytes. The disk
 * functions count and measure the levels and work out how many have to go, and the removal
 * functions delete folders and rename the rest. The rule behind them is that the numbers on disk
 * have no gaps, because counting stops at the first missing folder.
 */
#include "files/undo/undo_levels.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cmath>
#include <cstdio>
#include <new>

#include "core/image_ops.h"
#include "core/log.h"
#include "files/ini_file.h"
#include "files/project/project_writer.h"
#include "platform/safe_file.h"

namespace kf::files {

const char* const kUndoProjectBase = "undo";
const char* const kUndoPicture = "undo.png";
const char* const kUndoPictureJpeg = "undo.jpg";
const char* const kUndoThumbFile = "undo.dat";
const char* const kUndoDateFile = "datetime.ini";

namespace {

// The name is appended to userFolder directly, so userFolder has to end with a separator; "/data/"
// gives "/data/temp0", while "/data" would give "/datatemp0".
QString levelName(int level) { return QStringLiteral("temp%1").arg(level); }

// Counts files in subfolders and hidden files, but not symbolic links, whose targets lie
// elsewhere. A missing folder adds up to 0.
qint64 folderBytes(const QString& folder) {
    qint64 sum = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        sum += it.fileInfo().size();
    }
    return sum;
}

// Moves level `from` to `to`; the target must not exist (a left-over
// target would make rename(2) fail on a non-empty folder, which is then
// reported rather than merged).
bool moveLevel(const QString& userFolder, int from, int to, QString* failedPath) {
    const QString source = userFolder + levelName(from);
    if (!QFileInfo(source).isDir()) return true;  // nothing to move
    if (QDir().rename(source, userFolder + levelName(to))) return true;
    if (failedPath) *failedPath = source;
    kf::log::write("undo level %s could not be renamed to %s\n", qPrintable(source), qPrintable(levelName(to)));
    return false;
}

}  // namespace

QString UndoLevelFolder(const QString& userFolder, int level) { return userFolder + levelName(level) + QLatin1Char('/'); }

QString UndoProjectPath(const QString& userFolder, int level) {
    return WithProjectEnding(UndoLevelFolder(userFolder, level) + QLatin1String(kUndoProjectBase));
}

// A level needs both the project file and its data folder; with only one of them, as after an
// interrupted save, it does not count as complete.
bool IsUndoLevelComplete(const QString& userFolder, int level) {
    if (level < 0) return false;
    const QString project = UndoProjectPath(userFolder, level);
    return QFileInfo(project).isFile() && QFileInfo(ProjectDataFolder(project)).isDir();
}

// With temp0, temp1 and temp3 on disk the result is 2, since temp2 ends the count.
// kMaxStaleUndoLevel bounds the search, so the result is at most one more than that.
int CountUndoLevelsOnDisk(const QString& userFolder) {
    int n = 0;
    while (n <= kMaxStaleUndoLevel && QFileInfo(userFolder + levelName(n)).isDir()) ++n;
    return n;
}

// A third of the screen width in the proportion 4:3, rounded down: 1920 gives 640 x 480. A
// negative width gives 0 x 0, which UndoScaledSize then refuses.
void UndoCanvasSize(int screenWidth, int* width, int* height) {
    const int w = std::max(0, screenWidth) / 3;
    if (width) *width = w;
    if (height) *height = w * 3 / 4;
}

// Only shrinks: an image that already fits keeps its size. 6000 x 4000 on 640 x 480 jumps to about
// 640.3 x 426.9, takes about five small steps and is rounded to 640 x 427. On success neither side
// exceeds the canvas, which BuildUndoCanvas relies on when it copies rows.
bool UndoScaledSize(int imageWidth, int imageHeight, int canvasWidth, int canvasHeight, int* scaledWidth,
                    int* scaledHeight) {
    if (scaledWidth) *scaledWidth = 0;
    if (scaledHeight) *scaledHeight = 0;
    // A zero side would never shrink below the canvas: nothing to scale.
    if (imageWidth < 1 || imageHeight < 1 || canvasWidth < 1 || canvasHeight < 1) return false;
    float w = float(imageWidth), h = float(imageHeight);
    // Small steps keep the rounding of the classic thumbnails; a jump to
    // near the target first keeps huge images from taking long.
    const float fit = std::min(float(canvasWidth) / w, float(canvasHeight) / h);
    if (fit < 0.999f) {
        w *= fit * 1.0005f;
        h *= fit * 1.0005f;
    }
    while (w > float(canvasWidth) || h > float(canvasHeight)) {
        w *= 0.9999f;
        h *= 0.9999f;
    }
    const int sw = int(std::floor(w + 0.5f)), sh = int(std::floor(h + 0.5f));
    // A very thin image can lose a side: 10000 x 1 on 640 x 480 leaves a height of about 0.06,
    // which rounds to 0. Both outputs then keep the 0 set at the start.
    if (sw < 1 || sh < 1) return false;
    if (scaledWidth) *scaledWidth = sw;
    if (scaledHeight) *scaledHeight = sh;
    return true;
}

// Returns an empty picture if there is no image, nothing can be scaled or memory runs out, so
// callers test IsEmpty().
SRgb16Picture BuildUndoCanvas(const uint16_t* image, int imageWidth, int imageHeight, int canvasWidth,
                              int canvasHeight, int backgroundRgb) {
    SRgb16Picture canvas;
    int sw = 0, sh = 0;
    if (!image || !UndoScaledSize(imageWidth, imageHeight, canvasWidth, canvasHeight, &sw, &sh)) return canvas;
    std::vector<uint16_t> scaled;
    try {
        scaled.resize(size_t(sw) * size_t(sh) * 3);
        canvas.pixels.resize(size_t(canvasWidth) * size_t(canvasHeight) * 3);
    } catch (const std::bad_alloc&) {
        return SRgb16Picture();
    }
    canvas.width = canvasWidth;
    canvas.height = canvasHeight;
    MP_MT_zoomPreviewPicture(float(sw), float(sh), float(sw), float(imageWidth), float(imageHeight), 0.0f, 0.0f,
                             float(imageWidth), float(imageHeight), image, scaled.data());
    // The background is 0xRRGGBB. Each 8-bit part is multiplied by 256, so 0x80 becomes 32768 and
    // 0xFF becomes 65280.
    const uint16_t r = uint16_t(((backgroundRgb >> 16) & 0xFF) * 256);
    const uint16_t g = uint16_t(((backgroundRgb >> 8) & 0xFF) * 256);
    const uint16_t b = uint16_t((backgroundRgb & 0xFF) * 256);
    for (size_t i = 0; i < canvas.pixels.size(); i += 3) {
        canvas.pixels[i] = r;
        canvas.pixels[i + 1] = g;
        canvas.pixels[i + 2] = b;
    }
    // Centred by integer division; an odd remainder goes to the right or the bottom. A height of
    // 427 on 480 leaves 26 rows above and 27 below.
    const int left = (canvasWidth - sw) / 2, top = (canvasHeight - sh) / 2;
    for (int y = 0; y < sh; ++y)
        std::copy_n(scaled.data() + size_t(y) * sw * 3, size_t(sw) * 3,
                    canvas.pixels.data() + (size_t(top + y) * canvasWidth + left) * 3);
    return canvas;
}

SRgb16Picture BuildUndoThumbnail(const SRgb16Picture& canvas) {
    SRgb16Picture thumb;
    if (canvas.IsEmpty()) return thumb;
    try {
        thumb.pixels.resize(size_t(kUndoThumbWidth) * kUndoThumbHeight * 3);
    } catch (const std::bad_alloc&) {
        return SRgb16Picture();
    }
    thumb.width = kUndoThumbWidth;
    thumb.height = kUndoThumbHeight;
    MP_MT_zoomPreviewPicture(float(kUndoThumbWidth), float(kUndoThumbHeight), float(kUndoThumbWidth),
                             float(canvas.width), float(canvas.height), 0.0f, 0.0f, float(canvas.width),
                             float(canvas.height), canvas.pixels.data(), thumb.pixels.data());
    return thumb;
}

// The file has no header, so the exact size is checked here and again on reading. The low byte
// comes first whatever the machine's byte order: 0x1234 is stored as 0x34, 0x12.
bool WriteUndoThumbnail(const QString& path, const SRgb16Picture& thumbnail) {
    if (thumbnail.width != kUndoThumbWidth || thumbnail.height != kUndoThumbHeight ||
        qint64(thumbnail.pixels.size()) * 2 != kUndoThumbBytes)
        return false;
    QByteArray bytes(int(kUndoThumbBytes), Qt::Uninitialized);
    for (size_t i = 0; i < thumbnail.pixels.size(); ++i) {
        bytes[int(2 * i)] = char(thumbnail.pixels[i] & 0xFF);
        bytes[int(2 * i + 1)] = char(thumbnail.pixels[i] >> 8);
    }
    return WriteWholeFile(path, bytes);
}

bool ReadUndoThumbnail(const QString& path, SRgb16Picture* thumbnail) {
    QByteArray bytes;
    // All checks come before the first assignment, so the caller's picture is unchanged when this
    // returns false.
    if (!thumbnail || kf::platform::readUserFile(path, kUndoThumbBytes, &bytes) != kf::platform::FileRead::Ok ||
        bytes.size() != kUndoThumbBytes)
        return false;
    thumbnail->width = kUndoThumbWidth;
    thumbnail->height = kUndoThumbHeight;
    thumbnail->pixels.resize(size_t(kUndoThumbBytes / 2));
    // Read as unsigned char: a signed byte of 0x80 or more would be extended with ones and spoil
    // the upper byte when combined.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (size_t i = 0; i < thumbnail->pixels.size(); ++i)
        thumbnail->pixels[i] = uint16_t(p[2 * i] | (p[2 * i + 1] << 8));
    return true;
}

bool WriteUndoDateTime(const QString& levelFolder, const QString& text) {
    QString folder = levelFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return WriteIniValuesAtomically(folder + QLatin1String(kUndoDateFile), {{QStringLiteral("datetime"), text}});
}

QString ReadUndoDateTime(const QString& levelFolder) {
    QString folder = levelFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const kf::platform::CUserSettingsFile ini(folder + QLatin1String(kUndoDateFile));
    return ini.settings().value(QStringLiteral("datetime")).toString();
}

// Entry i is the size of level i. A highest of -1 gives an empty list.
std::vector<qint64> UndoLevelSizes(const QString& userFolder, int highest) {
    std::vector<qint64> sizes;
    for (int i = 0; i <= highest; ++i) sizes.push_back(folderBytes(userFolder + levelName(i)));
    return sizes;
}

double UndoDiskUsageGB(const QString& userFolder, int highest) {
    // Starts at -1 so that empty or absent levels give a value below zero. UndoRemovalNeeded
    // requires more than 0 and then asks for no removal.
    qint64 bytes = -1;
    for (qint64 s : UndoLevelSizes(userFolder, highest)) bytes += s;
    return double(bytes) / 1073741824.0;
}

// Removal needs a reason, too little free space or too many levels, and at least two levels, so a
// single one is never up for removal. Values of 0 or less for usage or free space block it.
bool UndoRemovalNeeded(int highest, double usageGB, double freeGB, int maxCount, double reserveGB) {
    return usageGB > 0.0 && freeGB > 0.0 && (reserveGB > freeGB || highest >= maxCount) && highest >= 1;
}

int UndoPointsToRemove(int highest, double usageGB, double freeGB, int maxCount, double reserveGB) {
    if (!UndoRemovalNeeded(highest, usageGB, freeGB, maxCount, reserveGB)) return -1;
    const int n = highest + 1;
    const int byCount = highest >= maxCount ? n - maxCount : 0;
    // The shortage divided by the average size of a level, rounded down: with 5 GB reserved, 3 GB
    // free and 8 levels using 4 GB, it is 2 / 0.5 = 4. The result can exceed the number of levels;
    // RemoveOldestUndoLevels limits it.
    const int bySpace = reserveGB > freeGB ? int((reserveGB - freeGB) / (usageGB / n)) : 0;
    return std::max(byCount, bySpace);
}

bool RemoveUndoLevel(const QString& userFolder, int level, int highest, QString* failedPath) {
    const QString folder = userFolder + levelName(level);
    if (!RemoveDir(folder)) {
        if (failedPath) *failedPath = folder;
        kf::log::write("undo level %s could not be deleted\n", qPrintable(folder));
        return false;
    }
    // Goes upwards so that each target has just become free: after deleting level 2 of 0 to 4, 3
    // moves to 2 and then 4 to 3. It stops at the first failure, since the next move would find
    // its target still occupied.
    for (int j = level; j < highest; ++j)
        if (!moveLevel(userFolder, j + 1, j, failedPath)) return false;
    return true;
}

// Deletes the lowest numbers and moves the others down: with levels 0 to 4 and a count of 2,
// levels 2, 3 and 4 become 0, 1 and 2. count must not be negative, so the -1 from
// UndoPointsToRemove has to be caught by the caller.
bool RemoveOldestUndoLevels(const QString& userFolder, int count, int highest, QString* failedPath) {
    count = std::min(count, highest + 1);
    for (int i = 0; i < count; ++i) {
        const QString folder = userFolder + levelName(i);
        if (!RemoveDir(folder)) {
            if (failedPath) *failedPath = folder;
            kf::log::write("undo level %s could not be deleted\n", qPrintable(folder));
            // The levels already gone leave a gap: close it so that the
            // numbers on disk stay dense.
            for (int j = i, to = 0; j <= highest; ++j, ++to)
                if (j != to && !moveLevel(userFolder, j, to, nullptr)) break;
            return false;
        }
    }
    for (int j = count; j <= highest; ++j)
        if (!moveLevel(userFolder, j, j - count, failedPath)) return false;
    return true;
}

}  // namespace kf::files
