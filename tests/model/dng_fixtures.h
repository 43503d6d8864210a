// Camera RAW files for the tests, written with libtiff as DNG: a Bayer
// mosaic (RGGB) or a linear RGB picture of a scene given in sRGB (or in
// another RGB of the test's choice), with the camera's inverse white
// balance applied, 14-bit samples over a black level, a colour matrix that
// maps the scene back exactly, and the camera, ISO, capture time and
// orientation in their tags.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace kfdngtest {

// XYZ (D65, white Y = 1) to linear sRGB.
constexpr std::array<double, 9> kXyzToSrgb = {3.2404542, -1.5371385, -0.4985314, -0.9692660, 1.8760108,
                                              0.0415560, 0.0556434,  -0.2040259, 1.0572252};

struct SDngSpec {
    int width = 640, height = 520;   // stored (unturned) size
    bool mosaic = true;              // CFA RGGB; false: LinearRaw RGB
    // The scene as values 0..1 at a stored pixel, encoded with the sRGB
    // transfer curve, in the RGB that xyzToScene leads to from XYZ (by
    // default sRGB itself). The camera records that RGB's linear values: a
    // scene RGB wider than sRGB holds colours no sRGB picture can.
    std::function<std::array<double, 3>(int x, int y)> scene;
    std::array<double, 9> xyzToScene = kXyzToSrgb;
    // What the camera records of white light per channel (AsShotNeutral).
    std::array<double, 3> neutral{0.5, 1.0, 0.6};
    int black = 512, white = 16383;
    QString make = "Canon", model = "Canon EOS 5D Mark III";
    int iso = 400;                           // ExifIFD ISOSpeedRatings; none when <= 0
    QString dateTime = "2026:05:17 10:11:12";  // IFD0 DateTime and ExifIFD DateTimeOriginal; none when empty
    int orientation = 1;
};

// Writes the DNG; false when libtiff refuses.
bool WriteDng(const QString& path, const SDngSpec& spec);

// sRGB transfer curve and its inverse, 0..1.
double SrgbToLinear(double v);
double LinearToSrgb(double v);

}  // namespace kfdngtest
