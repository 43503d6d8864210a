// Conversion of a loaded image by the RAW development options: first into
// the colour space the options name, then hot pixels and noise, then one
// combined pre-pass for the colour of dark areas and the white balance.
//
// The options' colour space is the target: the picture's values end up in
// that space and the exposure says so (CExposure::m_iColorSpace), so that
// what is written of it carries the space's colour profile. A camera RAW
// file is developed by LibRaw straight into the spaces LibRaw has (Adobe
// RGB, Wide Gamut RGB, ProPhoto RGB), which keeps the colours outside sRGB;
// for the other spaces it is developed into ProPhoto RGB and converted from
// there, so that what fits the target survives too. Any other picture is
// converted from its file's colour profile (sRGB without one). sRGB, the
// first space, converts nothing.
#pragma once

#include <FreeImage.h>

#include "model/model_services.h"
#include "decoder/decode_protocol.h"

class CExposure;

namespace kfmodel {

// Converts the exposure's full image in place and renews its preview and
// mean luminance when anything ran. Returns the first operator status that is
// not success (the image then keeps the steps done so far), else 0. A colour
// conversion that could not run leaves the picture in its space (a log
// line) and the other steps run all the same.
int ConvertImport(CExposure* e, const SImportSettings& s);

// Number of colour spaces of the options dialog (index 0 is sRGB).
constexpr int kColorSpaceCount = 16;

// One colour space of the options dialog: CIE 1931 xy of its primaries and
// of its white, the exponent of its tone curve (a pure power, a multiple of
// 1/256 as a colour profile's curve stores it; sRGB has its own curve and
// ignores it), LibRaw's code for the space (0 where LibRaw has none), and
// the name its colour profile gives it.
struct SColorSpace {
    double rx, ry, gx, gy, bx, by;
    double wx, wy;
    double gamma;
    int libRawCode;
    const char* name;
};

// The space of an index of the dialog's list; null outside 0 .. 15.
const SColorSpace* ColorSpaceFacts(int index);

// The space the import brings pictures into: the dialog's index while the
// colour-space group is checked and names a space other than sRGB, else 0
// (the pictures stay as they are).
int TargetColorSpace(const SImportSettings& s);

// How the decoder develops a camera RAW file for a target space (the
// request's colour space and tone curve), and the space its picture is
// then in: the target itself where LibRaw has it, ProPhoto RGB (converted on
// import) for the other spaces, sRGB (LibRaw's default, with the sRGB
// curve) for 0 and any index outside the list.
struct SRawDevelopment {
    kfdec::SRawOptions options;
    int space = 0;
};
SRawDevelopment RawDevelopmentFor(int target);

// The colour space a decoded picture's values are in travels with its
// bitmap from the decoder to the exposure: a developed camera RAW file is
// marked with the space it was developed into; an unmarked picture gives
// -1 (the colour of its file).
void MarkColorSpace(FIBITMAP* bitmap, int space);
int MarkedColorSpace(FIBITMAP* bitmap);

// Channel gains (mean 1) that take the light of a colour temperature to
// neutral; below 0 the light is measured on the image (grey world).
void WhiteBalanceGains(float kelvin, int width, int height, const uint16_t* rgb, float gains[3]);

}  // namespace kfmodel
