// JPEG XR pictures decoded with jxrlib, for the decoder process.
//
// What a file becomes (rows bottom-up, as FreeImage keeps them; the samples
// as the reference decoder delivers them, lossless and lossy alike):
//   8-bit RGB (24bppRGB, 24bppBGR, 32bppRGB, 32bppBGR)  -> FIT_BITMAP 24 bit
//   8-bit RGB with alpha (32bppRGBA, 32bppBGRA)          -> FIT_BITMAP 32 bit
//   5/6-bit RGB (16bppRGB555, 16bppRGB565)               -> FIT_BITMAP 16 bit with
//                                                           FreeImage's 555/565 masks
//   8-bit grey                                           -> FIT_BITMAP 8 bit, grey palette
//   black and white                                      -> FIT_BITMAP 8 bit, 0 or 255
//   16-bit RGB, RGB with alpha, grey                     -> FIT_RGB16, FIT_RGBA16, FIT_UINT16
//   10-bit RGB (32bppRGB101010)                          -> FIT_RGB16, 10 bits widened
//   half, fixed-point and float RGB, and 32bppRGBE       -> FIT_RGBF
//   the same with alpha                                  -> FIT_RGBAF
//   half, fixed-point and float grey                     -> FIT_FLOAT
// Fixed-point samples become their real value (16-bit: 13 fraction bits,
// 32-bit: 24), halves their float value, RGBE its three floats. Colour
// premultiplied by alpha (the P formats) stays premultiplied, as the
// reference decoder gives it: the colour over black, which is what the
// program shows, since it keeps the colour and leaves alpha aside.
// Dividing alpha out again would brighten every pixel whose alpha is below
// full (a lossy alpha plane's near-full values included) and magnify the
// coding noise where alpha is small. CMYK, n-channel and YCbCr pictures are
// refused: the program works in RGB and grey only.
//
// The picture comes as the file stores it. Its orientation entry (0 to 7:
// none, flip vertically, flip horizontally, both, a clockwise quarter turn
// and then each of those flips) is reported as the EXIF "Orientation" of
// the bitmap's FIMD_EXIF_MAIN metadata (1, 4, 2, 3, 6, 7, 5, 8), where the
// loader turns every other format upright from; a file without the entry
// carries no tag.
//
// The file's structure (header, first directory, the entries jxrlib reads,
// the picture's own header) is checked on its bytes before jxrlib sees them,
// since jxrlib stops the process by assertion on some damaged files; a file
// that claims a picture far larger than its data could code is refused
// before anything is allocated.
#pragma once

#include <FreeImage.h>

#include <cstddef>
#include <string>

namespace kfdec {

// Decodes a JPEG XR file held in memory into a FreeImage bitmap (FIT_BITMAP 24/32 bit for 8-bit files,
// FIT_RGB16/FIT_RGBA16 for 16-bit ones; rows bottom-up as FreeImage keeps them). headerOnly: a bitmap
// without pixels (FreeImage_AllocateHeaderT(FALSE, ...)) of the picture's type and size. Null when
// the file is not a JPEG XR picture this can read; *error then says why (bounded text).
FIBITMAP* DecodeJxr(const unsigned char* bytes, size_t size, bool headerOnly, std::string* error);

}  // namespace kfdec
