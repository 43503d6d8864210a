/*
 * Makes the images of an exposure series from one 16-bit image. A choice supplies a start exponent
 * and a factor, SeriesExponent turns the image number into an exponent, BuildExposureCurve turns
 * that into a lookup table, and MapThroughCurve sends the pixels through the table. SeriesFileName
 * numbers the files and is independent of the pixel work.
 */
#include "files/series/synthetic_series.h"

#include <QtGlobal>
#include <math.h>

#include <algorithm>

#include "core/mp_taskpool.h"

namespace kf::files {

namespace {
const SSeriesChoice kChoices[kSeriesChoiceCount] = {
    {QT_TRANSLATE_NOOP("CExposureSeries", "Drei (-2, 0 EV, +2)"), 3, 4.0f, 0.25f},
    {QT_TRANSLATE_NOOP("CExposureSeries", "Fünf (-2 .. 0 EV .. +2)"), 5, 4.0f, 0.5f},
    {QT_TRANSLATE_NOOP("CExposureSeries", "Neun (-4 .. 0 EV .. +4)"), 9, 16.0f, 0.5f},
};
}  // namespace

const SSeriesChoice& SeriesChoice(int index) { return kChoices[qBound(0, index, kSeriesChoiceCount - 1)]; }

// Exponents above 1 darken and those below 1 brighten: the first choice gives 4, 1 and 0.25 for k
// = 0, 1 and 2, so a series runs from dark to bright.
float SeriesExponent(const SSeriesChoice& choice, int k) {
    float e = choice.start;
    for (int i = 0; i < k; ++i) e *= choice.factor;
    return e;
}

void BuildExposureCurve(float exponent, uint16_t* table) {
    // Single precision throughout: the value of 1/65535 as a float, powf and
    // a float product. A double product would turn 32768 into 32767 at
    // exponent 1.
    const float step = 1.5259022e-05f;
    for (int i = 0; i < kCurveEntries; ++i) {
        const float v = powf(float(i) * step, exponent) * 65535.0f;
        table[i] = uint16_t(int(v));
    }
}

void MapThroughCurve(const uint16_t* source, uint16_t* target, int width, int height, const uint16_t* table,
                     bool banded) {
    if (!source || !target || !table || width <= 0 || height <= 0) return;
    const size_t rowValues = size_t(width) * 3;
    auto rows = [&](int y0, int y1) {
        const uint16_t* s = source + size_t(y0) * rowValues;
        uint16_t* t = target + size_t(y0) * rowValues;
        const size_t n = size_t(y1 - y0) * rowValues;
        // Any 16-bit value can be the index, so the table needs all kCurveEntries entries.
        for (size_t i = 0; i < n; ++i) t[i] = table[s[i]];
    };
    if (banded) MP_MT_ForRowBands(0, height, rows);
    else rows(0, height);
}

QString SeriesFileName(const QString& path, int k) {
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString number = QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0'));
    // Also taken when the last dot belongs to a folder: "/v1.2/Hafen" becomes "/v1.2/Hafen_01".
    if (dot <= slash) return path + QLatin1Char('_') + number;
    return QStringLiteral("%1_%2.%3").arg(path.left(dot), number, path.mid(dot + 1));
}

}  // namespace kf::files
