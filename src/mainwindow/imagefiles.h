// Image-file utilities of the main window on top of FreeImage: loading a
// file into a bitmap, the program's IPTC tags, turning a bitmap by its EXIF
// orientation, a plain 8-bit JPEG writer and two loaders that scale a file
// to a given size. Loader and job threads call the first four at the same
// time, so they touch no widget and no shared buffer of the core.
#pragma once

#include <FreeImage.h>

#include <QString>

namespace kfimg {

// Decodes a file (JPEG accurately and upright). A JPEG comes back already
// upright and without its orientation tag, so that no later step turns it a
// second time. Null when the file cannot be read; the caller owns the
// bitmap.
FIBITMAP* LoadImageToFiBitmap(const QString& path);

// The program name and version as IPTC text tags ("OriginatingProgram",
// "ProgramVersion"), in UTF-8.
void AddProgramTags(FIBITMAP* bitmap);
// One ASCII-typed text tag of the model, the value with its terminating zero.
void SetStringTag(FREE_IMAGE_MDMODEL model, FIBITMAP* bitmap, const char* key, const char* value);

// Turns the bitmap upright by its EXIF orientation when enabled (the four
// unmirrored orientations). Returns the bitmap to use: the given one, or a
// rotated replacement (the given one is then unloaded).
FIBITMAP* RotateByExifOrientation(FIBITMAP* bitmap, bool enabled);

// Writes a 16-bit RGB buffer (rows top down) as an 8-bit JPEG with the
// FreeImage save flags (1..100 is the quality), only for paths ending in
// ".jpg" (any case); anything else, a null buffer or a failed allocation
// writes nothing.
void SaveRGB48AsJpeg(const QString& path, const unsigned short* rgb, int flags, int width, int height);

// Load a file and scale it to width x height (Catmull-Rom) into a 16-bit
// RGB buffer (3 samples a pixel) or a 16-bit grey buffer (1 sample a pixel,
// the mean of red, green and blue). The RGB loader reports the file's own
// size where pointers are given. Results: 0 done, -2 no output buffer, -7 no
// positive size, -8 no path (checked in this order, before the file is
// touched), -1 the file could not be loaded or scaled. With a progress
// window; GUI thread only.
int LoadImageScaledRGB(const QString& path, int width, int height, unsigned short* rgb, int* fileWidth,
                       int* fileHeight);
int LoadImageScaledGrey(const QString& path, int width, int height, unsigned short* grey);

}  // namespace kfimg
