// The image file writer through which images leave the program (results,
// batch output, history thumbnails, undo images, video frames, depth maps and
// masks), the float and RGBA exposure writers beside it, and the crop
// rectangles read from a crop-and-caption record.
//
// Plain functions: they read no widget and keep no state, so the GUI thread
// and the batch thread call them alike. The caller copies the options
// window's format settings into SImageFormatOptions on the GUI thread. Every
// step and its outcome is reported through the core's progress hook under
// step 4; the result tells the caller whether the file was written.
#pragma once

#include <FreeImage.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "model/metadata.h"

struct SCropData;
class QPainter;

namespace kf::files {

// The progress step every file write reports under.
constexpr int kWriteStep = 4;

// The format settings of the options window at the moment of saving.
struct SImageFormatOptions {
    // TIFF: 0 none, 1 PackBits, 2 Deflate, 3 LZW; any other the library default.
    int tifCompression = 3;
    // PNG: 0 none, 1 fastest, 2 normal, 3 best; any other the library default.
    int pngCompression = 2;
    bool pngInterlace = false;
    // JPEG quality 1..100, used when the call's own quality is outside 1..99.
    int jpegQuality = 95;
    bool jpegOptimize = false;
    bool jpegProgressive = false;
};

// The exposure whose merged float data the 32-bit formats write for the
// series' own result image (working size, 16-bit RGB, weight map, weight
// correction).
struct SMergeSource {
    int width = 0;
    int height = 0;
    const uint16_t* image = nullptr;
    const uint16_t* weight = nullptr;
    const int16_t* correction = nullptr;
    bool IsValid() const { return image && weight && correction && width > 0 && height > 0; }
};

struct SImageWriteOptions {
    // JPEG quality; used only within 1..99, otherwise format.jpegQuality.
    int quality = 100;
    // The buffer is the series' merged result: the 32-bit formats then write
    // the merged exposure data of `merge` instead (not with a crop record).
    bool seriesResult = false;
    // Image file whose metadata the output takes (empty for internal images),
    // and those metadata as its load read them (CExposure::m_FileMetadata):
    // they are what the output carries, whatever became of the file. Without
    // them, masterPath names a file no load read (a picture of the program's
    // own), whose metadata the decoder reads now.
    QString masterPath;
    kfmeta::PhotoMetadata masterMetadata;
    // The colour profile of the buffer's values when they are not in the
    // master file's colour (PictureProfile of files/color_profiles.h): it
    // goes into the file (the float formats name its primaries) instead of
    // the master's. Empty: the master's profile, if any.
    QByteArray colorProfile;
    // Resolution of the series' master exposure in dots per inch; 0 when
    // there is none (the output then takes the master file's own, else 300).
    int masterDpi = 0;
    // A link in the target's place: replaced by the picture (the link
    // itself, never what it points to) for a file the user named; refused
    // with a file error for names the program chose (batch output).
    bool replaceLinkAtTarget = true;
    // Crop rectangle, aspect ratio and caption to apply; null for none.
    const SCropData* crop = nullptr;
    SMergeSource merge;
    SImageFormatOptions format;
    // Called once the buffer's pixels are in the file's bitmap, before it is
    // encoded and written: a caller that handed its buffer over (the batch's
    // writer thread) frees it there instead of holding it through the write.
    std::function<void()> pixelsTaken;
    // Where given: the source's metadata blocks the file was written without
    // ("ICC", "EXIF", "IPTC", "XMP"), for a caller that tells the user
    // itself (the progress log holds them too, but a quick save never shows
    // its progress window).
    QStringList* leftOut = nullptr;
};

// Output formats by the lower-cased ending of the path.
enum class EImageEnding { eUnknown, eTif8, ePn8, eJpg, eTiff16, ePng16, eJp2, ePpm, eHdr, eExr, eTif32, ePfm };
EImageEnding ImageEndingOf(const QString& path);
// The path written: ".pn8" becomes ".png" and ".tif32" ".tif" (only the
// ending is replaced); other paths stay as they are.
QString OutputPathFor(const QString& path, EImageEnding ending);

// JPEG 2000 save flags: compression ratio 1, which the codec writes with
// its reversible wavelet, so the 16-bit samples read back exactly.
constexpr int kJp2Lossless = 1;

// FreeImage save flags of the options; JPEG at quality 90 and above keeps
// the colour at full resolution (4:4:4), below it halves it both ways (4:2:0).
int TiffSaveFlags(int compressionIndex);
int PngSaveFlags(int compressionIndex, bool interlace);
int JpegSaveFlags(int quality, const SImageFormatOptions& format);

// Pixel rectangle of the writer's output crop (x1, y1 inclusive, x2, y2
// exclusive) after the aspect correction; empty (w or h <= 0) when nothing
// is to be cropped.
struct SPixelRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int Width() const { return x2 - x1; }
    int Height() const { return y2 - y1; }
};
SPixelRect OutputCropRect(const SCropData& crop, int width, int height);

// Pixel rectangle of a series crop: the record's rectangle in a width x
// height series, aspect-corrected, at least 500 x 500 (widened around its
// centre). Returns 0, -9 when it had to be widened, -2 without a record or
// series size (then 0, 500, 0, 500). Null outputs are skipped.
constexpr int kMinCropSide = 500;
int CalcSeriesCropRect(const SCropData* crop, int width, int height, int* x1, int* x2, int* y1, int* y2);

// Writes a 16-bit RGB buffer (width x height x 3, rows top-down) as the
// path's ending says. False when nothing was written (unknown ending, no
// image, no memory, the library failed); the reason went to the progress
// log. Frees the core's scratch buffer only on the GUI thread, when no run
// holds it.
bool SaveImageFile(const QString& path, const uint16_t* buffer, int width, int height,
                   const SImageWriteOptions& options);

// Writes a float RGB bitmap (the caller keeps it) as ".hdr", ".exr", ".tif32"
// (LZW, named ".tif") or ".pfm"; the 32-bit TIFF with the master file's
// metadata and resolution (as SaveImageFile), the others without; ".exr" and
// ".hdr" name the primaries of the master's RGB colour profile in their
// header (as SaveImageFile). colorProfile and masterMetadata as
// SImageWriteOptions'. Leaves the
// core's scratch buffer alone (the batch thread calls it).
bool SaveHDRBitmapFile(const QString& path, FIBITMAP* bitmap, const QString& masterPath = QString(),
                       int masterDpi = 0, bool replaceLinkAtTarget = true,
                       const QByteArray& colorProfile = QByteArray(),
                       const kfmeta::PhotoMetadata& masterMetadata = kfmeta::PhotoMetadata());

// Writes an exposure as an RGBA TIFF: ".tif" 8 bits, ".tiff" 16 bits per
// channel; alpha opaque for alphaFlag 0, else the weight plus its
// correction. Uncompressed, with the master file's metadata (colorProfile
// and masterMetadata as SImageWriteOptions'). Leaves the core's scratch
// buffer alone.
bool SaveExposureImageFile(const QString& path, const uint16_t* image, const uint16_t* weight,
                           const int16_t* correction, unsigned width, unsigned height, int alphaFlag,
                           const QString& masterPath, int masterDpi, const QByteArray& colorProfile = QByteArray(),
                           const kfmeta::PhotoMetadata& masterMetadata = kfmeta::PhotoMetadata());

}  // namespace kf::files
