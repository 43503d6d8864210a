// Conversions between FreeImage bitmaps (rows bottom-up, with a pitch) and
// the core's top-down interleaved RGB16 buffers, and the float merge of an
// exposure for the image writer.
#pragma once

#include <cstdint>

#include <FreeImage.h>

// FIT_RGB16 bitmap -> RGB16 (rows turned over).
void MP_MT_RGB16BitmapToRGB16(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* dst);
// 24- or 32-bit FIT_BITMAP (B, G, R[, A]) -> RGB16, each byte into the high byte.
void MP_MT_Bitmap8ToRGB16(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* dst);
// FIT_RGBF -> RGB16, normalised by the image's range and the output gamma.
// Writes negative and non-finite components of the bitmap back as 0.
void MP_MT_RGBFToRGB16(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* dst);
// RGB16 -> FIT_RGBF, every value (c / 65535) ^ gamma.
void MP_MT_CopyRowsGamma(int width, int height, FIBITMAP* bitmap, const uint16_t* src);

// Merge record filled by the image writer.
struct MP_MergeBitmapData {
    int width = 0;
    int height = 0;
    const uint16_t* image = nullptr;  // exposure, RGB16
    const uint16_t* weight = nullptr; // weight map, one value per pixel
    const int16_t* ghost = nullptr;   // weight correction, one signed value per pixel
    FIBITMAP* bitmap = nullptr;       // FIT_RGBF, width x height, to fill
};

// Fills the record's float bitmap for rows first..end-1 and reports progress
// under the given step. Returns 0, MP_ZEROPOINTER without a record or bitmap,
// or MP_OUTOFMEMORY when the work memory cannot be allocated (the bitmap is
// then left untouched).
int MP_UI_MergeExposuresToBitmap(MP_MergeBitmapData* data, int firstRow, int endRow, int progressStep);
