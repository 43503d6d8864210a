/*
 * Wraps the image loading, tagging and writing of the lower layers for the main window and adds
 * two loaders that deliver a file at a requested size. Both scaled loaders check their arguments,
 * open a progress step and share one load, scale and convert path; the grey one then averages its
 * RGB result. Each bitmap made on that path is released on it, and the caller supplies the output
 * buffer.
 */
#include "mainwindow/imagefiles.h"

#include <QCoreApplication>
#include <QFile>
#include <cstring>
#include <vector>

#include "app/progress_service.h"
#include "app/version.h"
#include "core/mp_types.h"
#include "files/program_tags.h"
#include "merge/alignment_jobs.h"
#include "model/helpers.h"
#include "model/image_loader.h"

namespace kfimg {

FIBITMAP* LoadImageToFiBitmap(const QString& path) {
    FREE_IMAGE_FORMAT type = FIF_UNKNOWN;
    FIBITMAP* bitmap = kfload::LoadImageToFiBitmap(path, &type);
    // The JPEG decoder has turned the picture by its orientation already;
    // without the tag the orientation step leaves it alone.
    if (bitmap && type == FIF_JPEG) FreeImage_SetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", nullptr);
    return bitmap;
}

void SetStringTag(FREE_IMAGE_MDMODEL model, FIBITMAP* bitmap, const char* key, const char* value) {
    kf::files::SetStringTag(model, bitmap, key, value);
}

// The image writers below the windows add the same tags.
void AddProgramTags(FIBITMAP* bitmap) { kf::files::AddProgramTags(bitmap); }

// With the switch off, or without a bitmap, the argument comes back untouched.
FIBITMAP* RotateByExifOrientation(FIBITMAP* bitmap, bool enabled) {
    if (!enabled || !bitmap) return bitmap;
    return kfload::RotateByExifOrientation(bitmap);
}

// Mind the order: flags stand before the size here but after it in the writer.
void SaveRGB48AsJpeg(const QString& path, const unsigned short* rgb, int flags, int width, int height) {
    // The job pool's writer: it leaves the core's shared scratch buffer alone.
    MP_SaveRGB16AsJpeg(path, rgb, width, height, flags);
}

namespace {

// The first failed test decides the result: a null buffer with width 0 reports MP_ZEROPOINTER. It
// runs before the progress step opens, so a refused call shows no progress.
int checkArguments(const QString& path, int width, int height, const void* out) {
    if (!out) return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0) return MP_NORESOLUTION;
    if (path.isEmpty()) return MP_NOPATH;
    return MP_SUCCESS;
}

// Loads and scales into a 16-bit RGB buffer; -1 when that failed.
int loadScaled(const QString& path, int width, int height, unsigned short* rgb, int* fileWidth, int* fileHeight,
               float convertedProgress) {
    HDRProgressThread::stepProgress(1, 0.0f);
    FIBITMAP* loaded = LoadImageToFiBitmap(path);
    HDRProgressThread::stepProgress(1, 0.7f);
    if (!loaded) return -1;
    // Taken before scaling, as the scaled bitmap has the requested size. The values are set even
    // if a later step fails.
    if (fileWidth) *fileWidth = int(FreeImage_GetWidth(loaded));
    if (fileHeight) *fileHeight = int(FreeImage_GetHeight(loaded));
    FIBITMAP* scaled = FreeImage_Rescale(loaded, width, height, FILTER_CATMULLROM);
    int result = -1;
    if (scaled) {
        HDRProgressThread::stepProgress(1, 0.9f);
        if (own_FreeImage_ConvertToRGB16(scaled, rgb)) result = MP_SUCCESS;
        HDRProgressThread::stepProgress(1, convertedProgress);
        FreeImage_Unload(scaled);
    }
    FreeImage_Unload(loaded);
    return result;
}

// Ties the progress step to a scope, so that it is completed and finished on every return path,
// failures included.
struct ScopedLoadProgress {
    HDRProgressThread progress{1, 0};
    ScopedLoadProgress() {
        HDRProgressThread::beginStep(1, false);
        HDRProgressThread::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Bild einladen"));
    }
    ~ScopedLoadProgress() {
        HDRProgressThread::stepProgress(1, 1.0f);
        HDRProgressThread::finish(&progress);
    }
};

}  // namespace

int LoadImageScaledRGB(const QString& path, int width, int height, unsigned short* rgb, int* fileWidth,
                       int* fileHeight) {
    const int check = checkArguments(path, width, height, rgb);
    if (check != MP_SUCCESS) return check;
    ScopedLoadProgress progress;
    return loadScaled(path, width, height, rgb, fileWidth, fileHeight, 0.99f);
}

int LoadImageScaledGrey(const QString& path, int width, int height, unsigned short* grey) {
    const int check = checkArguments(path, width, height, grey);
    if (check != MP_SUCCESS) return check;
    std::vector<unsigned short> rgb;
    try {
        rgb.resize(size_t(width) * size_t(height) * 3);
    } catch (const std::bad_alloc&) {
        // Out of memory is reported like a failed load, and grey stays unwritten.
        return -1;
    }
    ScopedLoadProgress progress;
    // Stops at 0.97 instead of 0.99, leaving a last bit of progress for the averaging.
    const int result = loadScaled(path, width, height, rgb.data(), nullptr, nullptr, 0.97f);
    if (result != MP_SUCCESS) return result;
    const size_t n = size_t(width) * size_t(height);
    // The sum of three samples is at most 196605 and fits an unsigned; the division rounds down,
    // so 10, 20 and 21 give 17.
    for (size_t i = 0; i < n; ++i)
        grey[i] = (unsigned short)((unsigned(rgb[i * 3]) + rgb[i * 3 + 1] + rgb[i * 3 + 2]) / 3);
    HDRProgressThread::stepProgress(1, 0.99f);
    return MP_SUCCESS;
}

}  // namespace kfimg
