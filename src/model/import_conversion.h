// Conversion of a loaded image by the RAW development options: hot pixels
// and noise, then one combined pre-pass for the colour of dark areas, the
// white balance and the colour space.
#pragma once

#include "model/model_services.h"

class CExposure;

namespace kfmodel {

// Converts the exposure's full image in place and renews its preview and
// mean luminance when anything ran. Returns the first operator status that is
// not success (the image then keeps the steps done so far), else 0.
int ConvertImport(CExposure* e, const SImportSettings& s);

// Number of colour spaces of the options dialog (index 0 is sRGB).
constexpr int kColorSpaceCount = 16;
// Row-major matrix from linear RGB of the colour space to linear sRGB, both
// white points adapted to D65; the identity for sRGB and any index outside
// the table.
void ColorSpaceToSRGB(int index, float matrix[9]);
// Exponent of the colour space's tone curve (2.2 or 1.8).
float ColorSpaceGamma(int index);
// Channel gains (mean 1) that take the light of a colour temperature to
// neutral; below 0 the light is measured on the image (grey world).
void WhiteBalanceGains(float kelvin, int width, int height, const uint16_t* rgb, float gains[3]);

}  // namespace kfmodel
