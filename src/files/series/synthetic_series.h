// The synthetic exposure series: differently exposed versions of one image
// made by power curves, and the numbered file names of a series.
#pragma once

#include <QString>
#include <cstdint>

namespace kf::files {

// One choice of the series question: its button text (translation context
// "CExposureSeries"), the number of images and the exponent of image k,
// start * factor^k (2 to the power of minus its EV value).
struct SSeriesChoice {
    const char* text;
    int count;
    float start;
    float factor;
};
constexpr int kSeriesChoiceCount = 3;
// The three choices in the order of the buttons.
const SSeriesChoice& SeriesChoice(int index);
float SeriesExponent(const SSeriesChoice& choice, int k);

// The curve of an exponent, 65536 entries: entry i is
// int((i * 1.5259022e-05) ^ exponent * 65535) in single precision,
// truncated; 0 stays 0 and 65535 stays 65535.
constexpr int kCurveEntries = 65536;
void BuildExposureCurve(float exponent, uint16_t* table);

// Maps every value of a width x height RGB image through the curve, in row
// bands on the core's task pool or (banded false) in one loop; both give the
// same result.
void MapThroughCurve(const uint16_t* source, uint16_t* target, int width, int height, const uint16_t* table,
                     bool banded = true);

// Name of file k (0-based) of a series at path: "<path without ending>_<k +
// 1, two digits>.<ending>" ("/Fotos/Hafen.tif" -> "/Fotos/Hafen_01.tif"). A
// file name without ending gets none.
QString SeriesFileName(const QString& path, int k);

}  // namespace kf::files
