// Undo levels on disk: each level is a small project of its own in the
// folder "temp<n>/" of the per-user settings folder, with a picture of the
// result ("undo.png"), a 160 x 120 thumbnail ("undo.dat") and the moment it
// was taken ("datetime.ini"). Levels are numbered from 0 without gaps.
//
// Plain functions over buffers and folders: the main window and the
// timeline dock decide when to call them. GUI thread (they touch the files
// of the user folder).
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace kf::files {

// Thumbnail of an undo level: 160 x 120 RGB, 16 bits per sample.
constexpr int kUndoThumbWidth = 160;
constexpr int kUndoThumbHeight = 120;
// Size of "undo.dat": raw RGB16, little-endian, rows top-down, no header.
constexpr qint64 kUndoThumbBytes = qint64(kUndoThumbWidth) * kUndoThumbHeight * 3 * 2;

extern const char* const kUndoProjectBase;  // "undo"
extern const char* const kUndoPicture;       // "undo.png"
extern const char* const kUndoPictureJpeg;   // "undo.jpg" (older levels)
extern const char* const kUndoThumbFile;     // "undo.dat"
extern const char* const kUndoDateFile;      // "datetime.ini"

// userFolder ends in "/". The level folder ends in "/" as well.
QString UndoLevelFolder(const QString& userFolder, int level);
// The level's project file: folder + "undo.keenframeProject".
QString UndoProjectPath(const QString& userFolder, int level);
// True when the level's project file and its data folder are both there.
bool IsUndoLevelComplete(const QString& userFolder, int level);
// The number of level folders temp0, temp1, ... present without a gap.
int CountUndoLevelsOnDisk(const QString& userFolder);

// The preview canvas for a screen width: a third of it, 4:3.
void UndoCanvasSize(int screenWidth, int* width, int* height);
// The size an image keeps inside the canvas: shrunk in small steps until it
// fits, never enlarged, then rounded. False (and 0 x 0) for an empty image
// or canvas, which has nothing to scale.
bool UndoScaledSize(int imageWidth, int imageHeight, int canvasWidth, int canvasHeight, int* scaledWidth,
                    int* scaledHeight);

// A 16-bit RGB picture (rows top-down, 3 samples per pixel).
struct SRgb16Picture {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    bool IsEmpty() const { return width <= 0 || height <= 0 || pixels.empty(); }
};

// The canvas of a level: the image scaled into canvasWidth x canvasHeight,
// centred on the background colour 0xRRGGBB (each 8-bit channel in the high
// byte of its sample). Empty when the image is empty or memory ran out.
SRgb16Picture BuildUndoCanvas(const uint16_t* image, int imageWidth, int imageHeight, int canvasWidth,
                              int canvasHeight, int backgroundRgb);
// The 160 x 120 thumbnail of a canvas; empty when the canvas is.
SRgb16Picture BuildUndoThumbnail(const SRgb16Picture& canvas);

// Writes the thumbnail's 115,200 bytes (little-endian); false when the file
// cannot be written or the thumbnail has another size.
bool WriteUndoThumbnail(const QString& path, const SRgb16Picture& thumbnail);
// Reads a thumbnail; false unless the file holds exactly 115,200 bytes.
bool ReadUndoThumbnail(const QString& path, SRgb16Picture* thumbnail);

// Writes "datetime.ini" (key datetime) beside the level atomically.
bool WriteUndoDateTime(const QString& levelFolder, const QString& text);
QString ReadUndoDateTime(const QString& levelFolder);

// ---- pruning and renumbering ----

// Bytes of all files under the levels 0..highest, minus one byte, in GB
// (2^30); -1 byte in GB when there are no levels.
double UndoDiskUsageGB(const QString& userFolder, int highest);

// How many of the oldest levels to remove so that at most maxCount remain
// and the free space reaches the reserve; -1 when nothing is to be removed
// (usage or free space unknown or 0, limits met, or a single level).
int UndoPointsToRemove(int highest, double usageGB, double freeGB, int maxCount, double reserveGB);
// Whether one more level is to be removed under the same rule.
bool UndoRemovalNeeded(int highest, double usageGB, double freeGB, int maxCount, double reserveGB);

// Deletes level i and moves every later level down by one (highest is the
// newest level). Stops at the first folder that cannot be deleted or
// renamed; *failedPath names it. True when every step succeeded.
bool RemoveUndoLevel(const QString& userFolder, int level, int highest, QString* failedPath);
// Deletes the count oldest levels and moves the rest down in one pass;
// stops at the first failure like RemoveUndoLevel.
bool RemoveOldestUndoLevels(const QString& userFolder, int count, int highest, QString* failedPath);
// The bytes of all files under each level 0..highest.
std::vector<qint64> UndoLevelSizes(const QString& userFolder, int highest);

}  // namespace kf::files
