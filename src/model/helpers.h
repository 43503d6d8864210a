// Picture and conversion helpers of the exposure model.
#pragma once

#include <FreeImage.h>
#include <QPixmap>
#include <cstdint>

namespace Helper {

// Replaces the box (*boxW x *boxH) by the largest size of the source's aspect
// ratio that fits into it. When the box is not valid (a side not above 0, the
// callers pass -1, -1) it becomes the source size. Returns whether a box was
// given.
bool FitSizeIntoBox(int* boxW, int* boxH, int srcW, int srcH);

// Renders a 16-bit RGB buffer (w x h) into a fresh 32-bit image of tw x th
// (with the display gamma when gamma is set) and returns it as a pixmap made
// by the installed pixmap factory, which shares the image's pixels. Border colour of the rendered
// view into *border (r, g, b) when border is given.
QPixmap PixmapFromRGB48(const unsigned short* rgb, int w, int h, int tw, int th);
QPixmap PixmapFromRGB48(const unsigned short* rgb, int w, int h, int tw, int th, bool gamma,
                        unsigned char border[3]);

// Weight map with its corrections as a grey picture of tw x th.
QPixmap PixmapFromWeightMap(const unsigned short* weight, const short* correction, int w, int h,
                            int tw, int th, unsigned char border[3]);

// Histogram of the buffer as a pw x ph pixmap.
QPixmap HistogramPixmapFromRGB48(const unsigned short* rgb, int w, int h, int pw, int ph, bool lum,
                                 bool r, bool g, bool b, bool cumulative);

// The same rendering into an image (no pixmap, any thread); null on failure.
QImage ImageFromRGB48(const unsigned short* rgb, int w, int h, int tw, int th, bool gamma);

}  // namespace Helper

// Converts any supported bitmap into top-down 16-bit RGB of width x height x 3
// samples. FIT_RGB16, 24/32-bit FIT_BITMAP and FIT_RGBF go directly through
// the core converters; other types are converted to one of them first (other
// FIT_BITMAP depths to 24 bits, FIT_UINT16 and FIT_RGBA16 to FIT_RGB16,
// FIT_FLOAT and FIT_RGBAF to FIT_RGBF). A float source is normalised in the
// bitmap itself. With setFloatSource the core's float-source setting becomes 1
// for a float bitmap and 0 otherwise. Returns false for an unsupported type or
// a failed conversion; dst is then untouched.
bool own_FreeImage_ConvertToRGB16(FIBITMAP* bmp, unsigned short* dst, bool setFloatSource = true);

namespace kfgeom {
// 90-degree turns and mirrors of interleaved 16-bit buffers with `channels`
// values per pixel (3 for images, 1 for maps), rows split over the task pool.
// Rotations write w x h into a new buffer of h x w.
void Rotate90(const uint16_t* src, uint16_t* dst, int w, int h, int channels, bool right);
void Mirror(uint16_t* buf, int w, int h, int channels);
void Flip(uint16_t* buf, int w, int h, int channels);
}  // namespace kfgeom
