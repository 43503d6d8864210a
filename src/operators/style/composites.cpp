// Composite corrections: each runs a fixed chain of other operators on a
// local copy of its block into one work buffer and merges the result with
// the source through its own layer row and geometry row (composite.h).
// Season look, polarising-filter look, median-following black-and-white
// correction, haze reduction, flattening of flat areas near a key
// luminance, tone calibration around a target colour and automatic
// per-channel levels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/blur.h"
#include "core/geometry.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "core/splines.h"
#include "core/statistics.h"
#include "operators/color/color_entries.h"  // the flatten workers (no entry is called through it)
#include "operators/common/compose.h"
#include "operators/common/heap_block.h"
#include "operators/style/composite.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"
#include "operators/style/style_shared.h"

using kf::style::clearRow;
using kf::style::clearRows;
using kf::style::curveRow;
using kf::style::knotRow;
using kf::style::layerRow;
using kf::style::reportSlice;
using kf::style::runTableStage;
using kf::style::slider;
using kf::style::WorkBuffer;

namespace {

// Heights for curveRow that give the same value 1 at each knot.
constexpr float kFlat[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

void copyRow(MP_Params& p, int row, const float (&values)[MP_MAX_PARAMETERSETS]) {
    std::memcpy(p.p[row], values, sizeof(p.p[row]));
}

// ---- season look ----
// Keyframes K0..K4 of the stage values (K4 = K0: the year closes).
constexpr float kSeason[10][5] = {
    {0.25f, 0.5f, 0.5f, 0.95f, 0.25f},  {0.28f, 0.55f, 0.57f, 0.92f, 0.28f}, {0.3f, 0.8f, 0.62f, 0.8f, 0.3f},
    {0.4f, 0.85f, 0.58f, 0.65f, 0.4f},  {0.5f, 0.55f, 0.5f, 0.43f, 0.5f},    {0.5f, 0.5f, 0.5f, 0.42f, 0.5f},
    {0.46f, 0.5f, 0.5f, 0.47f, 0.46f},  {0.4f, 0.5f, 0.5f, 0.5f, 0.4f},      {0.28f, 0.4f, 0.5f, 0.39f, 0.28f},
    {0.1f, 0.45f, 0.5f, 0.25f, 0.1f},
};

// ---- black-and-white correction curves ----
void highlightCurve(MP_Params& p, int row, float s, float m) {
    // m is the median position from -1 to just under 1 and slides the inner knots, which stay in
    // ascending order over that range. The lift d grows towards the bright end: with s = 1 and m =
    // 0 the knot at 0.5 rises to 0.55 and the one at 0.8 to 0.95. A negative s lowers them, and
    // the end knots stay fixed.
    const float x[4] = {0.2f + 0.05f * m, 0.5f + 0.12f * m, 0.65f + 0.09f * m, 0.8f + 0.04f * m};
    const float d[4] = {0.02f, 0.05f, 0.1f, 0.15f};
    knotRow(p, row, {0.0f, 0.0f, x[0], x[0] + d[0] * s, x[1], x[1] + d[1] * s, x[2], x[2] + d[2] * s, x[3],
                     x[3] + d[3] * s, 1.0f, 1.0f});
}
// Counterpart of highlightCurve: the lift is largest at the darkest inner knot, and a brighter
// median moves the knots left instead of right.
void shadowCurve(MP_Params& p, int row, float s, float m) {
    const float x[4] = {0.2f - 0.04f * m, 0.35f - 0.09f * m, 0.5f - 0.12f * m, 0.8f - 0.05f * m};
    const float d[4] = {0.15f, 0.1f, 0.05f, 0.02f};
    knotRow(p, row, {0.0f, 0.0f, x[0], x[0] + d[0] * s, x[1], x[1] + d[1] * s, x[2], x[2] + d[2] * s, x[3],
                     x[3] + d[3] * s, 1.0f, 1.0f});
}
// A neutral slider of 0.5 becomes strength 0, so its stage is skipped; the small tolerance absorbs
// rounding.
inline bool strengthSet(float s) { return std::fabs(s) > 0.001f; }

// ---- tone calibration ----
struct Curve {
    // x and y alternate, the order that knotRow and the spline calls expect.
    float xy[12];
};
// Bends the identity line around the level t by strength b, from -1 to 1. For t = 0.6, b = 0.5 and
// spread = 0.25 the inner x values are 0.324, 0.54, 0.64 and 0.784, h is 0.6, and the weights are
// 0.075 outside and 0.15 inside. The heights become about 0.375, 0.609, 0.694 and 0.800.
Curve targetCurve(float t, float b, float spread) {
    const float x[6] = {0.0f, 0.54f * t, 0.9f * t, t + 0.1f * (1.0f - t), t + 0.46f * (1.0f - t), 1.0f};
    // Exactly at 0.5 the weight is full on both sides (so the curve bends
    // twice as far as just beside it).
    float h = b > 0.0f ? t : (b < 0.0f ? 1.0f - t : 1.0f);
    if (t == 0.5f || b == 0.0f) h = 1.0f;
    const float outer = spread * b * h, inner = 0.5f * b * h;
    const float w[6] = {0.0f, outer, inner, inner, outer, 0.0f};
    Curve c{};
    for (int k = 0; k < 6; ++k) {
        c.xy[2 * k] = x[k];
        // A positive weight covers that share of the remaining distance to 1, a negative one
        // scales the height towards 0. Weights stay within half a unit, so neither branch can
        // leave 0..1.
        c.xy[2 * k + 1] = b >= 0.0f ? x[k] + w[k] * (1.0f - x[k]) : x[k] * (1.0f + w[k]);
    }
    c.xy[1] = 0.0f;
    c.xy[11] = 1.0f;
    return c;
}
void putCurve(MP_Params& p, int row, const Curve& c) { knotRow(p, row, {c.xy[0], c.xy[1], c.xy[2], c.xy[3], c.xy[4], c.xy[5], c.xy[6], c.xy[7], c.xy[8], c.xy[9], c.xy[10], c.xy[11]}); }

// Expects room for four tables of 65536 floats in `tables`, one per curve, and a picture of at
// least 3 x 3 pixels.
void drawCalibrationGraph(uint16_t* image, int w, int h, const Curve (&curves)[4], float* tables) {
    for (int t = 0; t < 4; ++t) {
        const float* q = curves[t].xy;
        MP_cubicSplineTable(0, 65536, tables + size_t(t) * 65536, q[0], q[2], q[4], q[6], q[8], q[10], q[1], q[3],
                            q[5], q[7], q[9], q[11]);
    }
    // Keeps a mark's centre within 1 .. n - 2, so that its four neighbours stay inside the
    // picture. For n = 100, 0 becomes 1 and 99 becomes 98; below n = 3 there is no such position.
    auto clampInner = [](int v, int n) {
        v = std::max(v, 1);
        return v >= n - 1 ? n - 2 : v;
    };
    for (int i = 0; i < 65536; ++i) {
        const float f = float(i) / 65536.0f;
        // The marks brighten along the curve, from 32767 at the left to nearly full level at the
        // right.
        const uint16_t v = uint16_t((f * 0.5f + 0.5f) * 65535.0f);
        const int x = clampInner(MP_TruncToInt(float(w) * f), w);
        for (int t = 0; t < 4; ++t) {
            // Row 0 is the top of the picture, so the height is flipped: for h = 100 a curve value
            // of 0.25 lands in row 74.
            const int y = clampInner(h - MP_TruncToInt(float(h) * tables[size_t(t) * 65536 + size_t(i)]) - 1, h);
            const int marks[5][2] = {{x, y}, {x, y - 1}, {x - 1, y}, {x + 1, y}, {x, y + 1}};
            for (const auto& m : marks) {
                uint16_t* px = image + (size_t(m[1]) * size_t(w) + size_t(m[0])) * 3;
                // A channel curve replaces one sample and leaves the pixel's other two, while the
                // fourth curve writes all three alike and shows as grey.
                if (t < 3)
                    px[t] = v;
                else
                    px[0] = px[1] = px[2] = v;
            }
        }
    }
}

// ---- automatic per-channel levels ----
// Cumulative histograms of the channels of every `step`-th pixel of every
// `step`-th row.
void cumulativeHistograms(const uint16_t* image, int w, int h, int step, uint32_t* const (&hist)[3]) {
    // The caller reuses the same histograms for several pictures, so old counts must go first.
    for (int c = 0; c < 3; ++c) std::fill(hist[c], hist[c] + 65536, 0u);
    for (int y = 0; y < h; y += step) {
        const uint16_t* row = image + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; x += step)
            for (int c = 0; c < 3; ++c) ++hist[c][row[size_t(x) * 3 + size_t(c)]];
    }
    // Turns counts into running sums: 2, 0, 3 becomes 2, 2, 5. The last entry is then the number
    // of sampled pixels, which firstLevel relies on.
    for (int c = 0; c < 3; ++c)
        for (int i = 1; i < 65536; ++i) hist[c][i] += hist[c][i - 1];
}
// First level whose cumulative count reaches `count`; 65536 when none.
int firstLevel(const uint32_t* cumulative, uint64_t count) {
    // A count of 0 is met at once and returns level 0.
    for (int i = 0; i < 65536; ++i)
        if (cumulative[i] >= count) return i;
    return 65536;
}

}  // namespace

// p[0][0]: position in the year (0..1); layer row 1, geometry row 2. The
// own shapes weight every stage and again the final merge.
KF_OPERATOR_ENTRY(MP_calcPixelYeartime) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    // Positions outside the year would read keyframes past the table.
    const float s = slider(params, 0, 0) * 4.0f * 0.9999f;
    // The factor 0.9999 keeps s below 4 at the end of the year, so i + 1 stays within the five
    // keyframes. A slider of 0.3 gives s = 1.19988, hence i = 1 and t = 0.19988; row 9 then blends
    // 0.45 and 0.5 into about 0.46.
    const int i = std::clamp(int(s), 0, 3);
    const float t = s - float(i);
    auto value = [i, t](int row) { return (1.0f - t) * kSeason[row][i] + t * kSeason[row][i + 1]; };
    const MP_LayerSettings own = MP_GetLayerSettings(params, KF_ST_YEARTIME_LAYER_ROW);
    WorkBuffer work(w, h, source, destination);
    if (!work) return MP_OUTOFMEMORY;
    // The status of the palette stage is not looked at, so the copy has to be in place before it
    // runs.
    work.fillFrom(source);
    // Taken before the geometry preparation, so whatever that writes into the caller's block does
    // not reach the stages.
    MP_Params local = *params;
    float shapes[MP_MAX_PARAMETERSETS];
    std::memcpy(shapes, params->p[KF_ST_YEARTIME_GEOMETRY_ROW], sizeof(shapes));
    // finishComposite is told not to prepare again, so the geometry_needed it tests is the one
    // left by this call. The stages receive the local block and copies of the same shapes.
    MP_calcGeometryPrepare(w, h, KF_ST_YEARTIME_GEOMETRY_ROW, params);

    // The first eight keyframe rows belong to the palette stage; rows 8 and 9 feed the temperature
    // and light-shadow stages.
    for (int r = 0; r < 8; ++r) local.p[r][0] = value(r);
    layerRow(local, 8);
    copyRow(local, 9, shapes);
    MP_calcPixelColorPalette(width, height, source, work.get(), 6, 6, &local);

    // The block is not cleared between stages, so each one must overwrite the rows it uses. The
    // layer and geometry rows move with the number of sliders: 8 and 9 before, 2 and 3 here, 4 and
    // 5 next.
    local.p[0][0] = value(8);
    curveRow(local, 1, kFlat);
    layerRow(local, 2);
    copyRow(local, 3, shapes);
    runTableStage("MP_calcPixelColorTemperature", w, h, work.get(), work.get(), &local);

    local.p[0][0] = 1.0f;
    local.p[1][0] = 0.0f;
    local.p[2][0] = value(9);
    local.p[3][0] = 0.5f;
    layerRow(local, 4);
    copyRow(local, 5, shapes);
    runTableStage("MP_calcPixelLightShadow", w, h, work.get(), work.get(), &local);

    kf::style::finishComposite(params, w, h, KF_ST_YEARTIME_GEOMETRY_ROW, own, MP_MT_FinalComposeRow2, source,
                               work.get(), destination, true);
    return MP_SUCCESS;
}

// p[0][0]: contrast; p[1][0]: darkening; p[2][0]: colour light and shadow;
// layer row 3, geometry row 4. The local-contrast stage uses the kernel
// widths of the block as the caller prepared them.
KF_OPERATOR_ENTRY(MP_calcPixelPolfilter) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    const float contrast = slider(params, 0, 0), dark = slider(params, 1, 0), colour = slider(params, 2, 0);
    const MP_LayerSettings own = MP_GetLayerSettings(params, KF_ST_POLFILTER_LAYER_ROW);
    // Heights for curveRow, zero at black and white and full over the middle.
    const float bell[6] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};
    WorkBuffer work(w, h, source, destination);
    if (!work) return MP_OUTOFMEMORY;
    MP_Params local = *params;
    uint16_t* buf = work.get();

    local.p[0][0] = 1.0f;
    local.p[1][0] = 0.25f + 0.75f * contrast;
    curveRow(local, 2, bell);
    layerRow(local, 3);
    // The stage's geometry row is zeroed, unlike in the season look; the caller's own shapes act
    // only in the final merge.
    clearRow(local, 4);
    kf::style::runFirstTableStage("MP_calcPixelLocalContrast", w, h, source, work, &local);

    local.p[0][0] = 1.0f;
    local.p[1][0] = 0.5f - 0.15f * contrast;
    curveRow(local, 2, bell);
    layerRow(local, 3);
    clearRow(local, 4);
    runTableStage("MP_calcPixelSoftContrast", w, h, source, buf, &local);

    local.p[0][0] = 1.0f;
    local.p[1][0] = 0.0f;
    local.p[2][0] = dark;
    local.p[3][0] = 0.5f;
    layerRow(local, 4);
    clearRow(local, 5);
    runTableStage("MP_calcPixelLightShadow", w, h, buf, buf, &local);

    local.p[0][0] = colour;
    local.p[1][0] = 0.5f;
    layerRow(local, 2);
    clearRow(local, 3);
    runTableStage("MP_calcPixelColorLightShadow", w, h, buf, buf, &local);

    // Darkening scales the inner knots and leaves white at 1. With dark = 0.5, k is 0.8 and the
    // heights are 0, 0.16, 0.32, 0.48, 0.64 and 1; with dark = 0 the line is the identity.
    const float k = 1.0f - 0.4f * dark;
    curveRow(local, 0, {0.0f, 0.2f * k, 0.4f * k, 0.6f * k, 0.8f * k, 1.0f});
    layerRow(local, 1);
    clearRow(local, 2);
    MP_calcPixelGradationLagrange(width, height, buf, buf, 6, 6, &local);

    // The luminance limits are measured after the previous stages and stored in the local block,
    // because the limits copied from the caller do not describe this picture. This must precede
    // the black and white point stage.
    MP_UI_GetMinMaxLuminance(float(w), float(h), buf, &local.lummin, &local.lummax);
    layerRow(local, 0);
    clearRow(local, 1);
    runTableStage("MP_calcPixelautomaticbwpoint", w, h, buf, buf, &local);

    kf::style::finishComposite(params, w, h, KF_ST_POLFILTER_GEOMETRY_ROW, own, MP_MT_FinalComposeRow4, source, buf,
                               destination);
    return MP_SUCCESS;
}

// Rows 0..7: highlight tone, highlight balance (3), shadow tone, shadow
// balance (3), each 0.5 neutral; layer row 8, geometry row 9. The curve
// knots follow the median luminance of the source.
KF_OPERATOR_ENTRY(MP_calcPixelBWcorrection) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    float s[8];
    for (int r = 0; r < 8; ++r) {
        const float v = slider(params, r, 0);
        // Strengths run from -1.1 to 1.1. The tone rows rise with the slider and the balance rows
        // fall: 0.75 gives 0.55 in row 0 but -0.55 in row 1.
        s[r] = (r == 0 || r == 4 ? 2.0f * v - 1.0f : 2.0f * (1.0f - v) - 1.0f) * 1.1f;
    }
    const MP_LayerSettings own = MP_GetLayerSettings(params, KF_ST_BWCORRECTION_LAYER_ROW);
    // Bin 8192 maps to 0 and bin 0 to -1. The source is measured once before the stages, so the
    // four curve steps share the same shift.
    const float m = (float(kf::style::medianLuminanceBin(source, w, h, params)) / 16384.0f - 0.5f) * 2.0f;
    WorkBuffer work(w, h, source, destination);
    if (!work) {
        // The slice is reported as finished even when the run gives up.
        reportSlice(1.0f);
        return MP_OUTOFMEMORY;
    }
    work.fillFrom(source);
    uint16_t* buf = work.get();
    MP_Params local = *params;
    bool ran = false;
    // The first stage that runs reads the source and later ones read the work buffer; this depends
    // on each stage setting `ran` afterwards.
    auto input = [&] { return ran ? buf : source; };

    if (strengthSet(s[1]) || strengthSet(s[2]) || strengthSet(s[3])) {
        // Drops the caller's sliders and the previous stage's knots, and leaves the stage's
        // geometry row at zero.
        clearRows(local);
        // Each curve takes the mean of the other two balance strengths. With only the row 1 slider
        // raised to 0.75, s[1] is -0.55: curves 1 and 2 get -0.275 and curve 0 stays neutral,
        // which shifts the balance towards channel 0.
        highlightCurve(local, 0, (s[3] + s[2]) / 2.0f, m);
        highlightCurve(local, 1, (s[3] + s[1]) / 2.0f, m);
        highlightCurve(local, 2, (s[2] + s[1]) / 2.0f, m);
        layerRow(local, 3);
        MP_calcPixelColorGradation(width, height, input(), buf, 6, 6, &local);
        ran = true;
    }
    reportSlice(0.3f);
    if (strengthSet(s[0])) {
        clearRows(local);
        highlightCurve(local, 0, s[0], m);
        layerRow(local, 1);
        MP_calcPixelGradationLagrange(width, height, input(), buf, 6, 6, &local);
        ran = true;
    }
    reportSlice(0.5f);
    if (strengthSet(s[5]) || strengthSet(s[6]) || strengthSet(s[7])) {
        clearRows(local);
        shadowCurve(local, 0, (s[7] + s[6]) / 2.0f, m);
        shadowCurve(local, 1, (s[7] + s[5]) / 2.0f, m);
        shadowCurve(local, 2, (s[6] + s[5]) / 2.0f, m);
        layerRow(local, 3);
        MP_calcPixelColorGradation(width, height, input(), buf, 6, 6, &local);
        ran = true;
    }
    reportSlice(0.8f);
    if (strengthSet(s[4])) {
        clearRows(local);
        shadowCurve(local, 0, s[4], m);
        layerRow(local, 1);
        MP_calcPixelGradationLagrange(width, height, input(), buf, 6, 6, &local);
        ran = true;
    }
    reportSlice(0.9f);
    // With every strength neutral no stage has run, and the source itself is merged or copied.
    kf::style::finishComposite(params, w, h, KF_ST_BWCORRECTION_GEOMETRY_ROW, own, MP_MT_FinalComposeRow9, source,
                               ran ? buf : source, destination);
    reportSlice(1.0f);
    return MP_SUCCESS;
}

// p[0][0]: strength; layer row 1, geometry row 2. Its three stages report
// within thirds of the slice, which stays advanced afterwards.
KF_OPERATOR_ENTRY(MP_calcPixelReduceFog) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    const float s = slider(params, 0, 0);
    const MP_LayerSettings own = MP_GetLayerSettings(params, KF_ST_REDUCEFOG_LAYER_ROW);
    WorkBuffer work(w, h, source, destination);
    if (!work) return MP_OUTOFMEMORY;
    uint16_t* buf = work.get();
    MP_Params local = *params;
    // The progress globals are changed directly. A slice of 0.9 starting at 0 gives the stages
    // starts of 0, 0.3 and 0.6, and the start ends at 0.9.
    MP_ProgressRange /= 3.0f;

    // The first stage writes every pixel of the work buffer; only when it
    // fails does the buffer need the copy of the source.
    local.p[0][0] = 0.25f * s;
    // The square root makes the opacity rise faster than the strength: s = 0.25 gives 50 percent,
    // s = 0 gives none.
    layerRow(local, 1, 0.0f, 100.0f * std::sqrt(s));
    clearRow(local, 2);
    if (MP_calcPixelWeighedBW(width, height, source, buf, 6, 6, &local) != MP_SUCCESS) work.fillFrom(source);
    MP_ProgressStart += MP_ProgressRange;

    local.p[0][0] = 1.0f;
    local.p[1][0] = 0.0f;
    local.p[2][0] = 0.5f - 0.5f * s;
    local.p[3][0] = 0.5f;
    layerRow(local, 4);
    clearRow(local, 5);
    runTableStage("MP_calcPixelLightShadow", w, h, buf, buf, &local);
    MP_ProgressStart += MP_ProgressRange;

    // At negligible strength the local contrast is left out, but its third of the progress is
    // still consumed below.
    if (s >= 0.001f) {
        // The radius follows the preview scale, so a reduced picture gets a proportionally smaller
        // kernel: 0.5 x 250 x 1 gives 125. It is held to 0 .. 1000.
        const int radius =
            MP_TruncToRange(local.previewscalingfactor * 250.0f * local.unit_kernel_multiplier, 0, 1000);
        // Must come before the local contrast stage, which works with the kernel widths of the
        // block it is given.
        MP_calcKernelWidthTable(radius, &local);
        local.p[0][0] = 0.5f;
        local.p[1][0] = 0.25f + 0.5f * s;
        curveRow(local, 2, {0.0f, 0.5f, 0.8f, 0.8f, 0.5f, 0.0f});
        layerRow(local, 3);
        clearRow(local, 4);
        runTableStage("MP_calcPixelLocalContrast", w, h, buf, buf, &local);
    }
    MP_ProgressStart += MP_ProgressRange;

    kf::style::finishComposite(params, w, h, KF_ST_REDUCEFOG_GEOMETRY_ROW, own, MP_MT_FinalComposeRow2, source, buf,
                               destination);
    return MP_SUCCESS;
}

// p[0][0]: strength; p[1][0]: width of the luminance band; p[2][0]: gamma;
// p[3][2..4]: key colour; layer row 4, geometry row 5.
KF_OPERATOR_ENTRY(MP_calcPixelFlattenLuminance) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    const float s = slider(params, 0, 0), c = slider(params, 1, 0), g = slider(params, 2, 0);
    // The key is the luminance of the key colour, formed with the block's own channel weights.
    const float key = params->lumr * slider(params, 3, 2) + params->lumg * slider(params, 3, 3) +
                      params->lumb * slider(params, 3, 4);
    // The exponent is 1 at g = 0.5 and runs from 1.95 down to 0.05, so it never reaches zero.
    const float q = (1.0f - g) * 1.9f + 0.05f;
    const MP_LayerSettings own = MP_GetLayerSettings(params, KF_ST_FLATTEN_LAYER_ROW);
    const size_t pixels = size_t(w) * size_t(h);
    WorkBuffer work(w, h, source, destination);
    // Two planes of one 16-bit value per pixel; the 2 extra bytes keep the request above zero.
    kf::operators::HeapBlock flatness(pixels * 2 + 2), mean(pixels * 2 + 2);
    if (!work || !flatness || !mean) return MP_OUTOFMEMORY;
    work.fillFrom(source);
    uint16_t* buf = work.get();
    MP_Params local = *params;
    // Only the two table stages take a share of the slice; the block passes below run with a
    // report interval of 0.
    MP_ProgressRange *= 0.5f;

    local.p[0][0] = 0.25f - 0.25f * s;
    curveRow(local, 1, kFlat);
    layerRow(local, 2);
    clearRow(local, 3);
    runTableStage("MP_calcPixelColorIntensity", w, h, source, buf, &local);
    MP_ProgressStart += MP_ProgressRange;

    local.p[0][0] = c;
    local.p[1][0] = 0.0f;
    curveRow(local, 2, kFlat);
    layerRow(local, 3);
    clearRow(local, 4);
    runTableStage("MP_calcPixelSoftDetail", w, h, buf, buf, &local);
    MP_ProgressStart += MP_ProgressRange;

    // One argument record serves both passes. The first measures the untouched source into the
    // flatness plane, and the second gets that plane as `effect` and writes into the work buffer.
    MP_FlattenArgs a;
    a.sizex = w;
    a.sizey = h;
    a.source = source;
    a.dest = flatness.as<uint16_t>();
    a.luminance = mean.as<uint16_t>();
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(MP_MT_FlattenLuminancePlane, tmpl, w, h, 0);
    // The plane is smoothed in place between the passes, and the luminance table is built from the
    // key before the pixel pass starts.
    MP_MT_BoxBlurGrey16(2, 2, w, h, flatness.as<uint16_t>(), flatness.as<uint16_t>(), 0, 2);
    MP_calcFlattenLuminanceTable(key, s, c);
    // tmpl holds a pointer to the record, so these changes reach the second pass without setting
    // up a new job.
    a.effect = flatness.as<uint16_t>();
    a.dest = buf;
    a.exponent = q;
    MP_RunBlockPass(MP_MT_FlattenLuminancePixels, tmpl, w, h, 0);

    kf::style::finishComposite(params, w, h, KF_ST_FLATTEN_GEOMETRY_ROW, own, MP_MT_FinalComposeRow5, source, buf,
                               destination);
    return MP_SUCCESS;
}

// p[0..3][0]: red, green, blue and luminance strength (0.5 neutral);
// p[4][0]: spread; p[5][0] >= 0.5 draws the four curves into the picture;
// p[6][2..4]: target colour; layer row 7, geometry row 8.
KF_OPERATOR_ENTRY(MP_calcPixelToneCalibrate) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    float b[4];
    for (int r = 0; r < 4; ++r) b[r] = 2.0f * slider(params, r, 0) - 1.0f;
    // Gives 0.05 to 0.25, the share of the strength that acts on the outer knots; the inner ones
    // take half the strength.
    const float spread = (0.4f * slider(params, 4, 0) + 0.1f) * 0.5f;
    const bool graph = slider(params, 5, 0) >= 0.5f;
    float target[4];
    // Keeping the target off 0 and 1 leaves the knots on both sides of it distinct; at exactly 0
    // the first three would coincide.
    for (int c = 0; c < 3; ++c) target[c] = slider(params, 6, 2 + c, 0.01f, 0.99f);
    // The fourth curve aims at the plain mean of the target's channels, not at its weighted
    // luminance.
    target[3] = (target[0] + target[1] + target[2]) / 3.0f;
    const MP_LayerSettings own = MP_GetLayerSettings(params, KF_ST_TONECAL_LAYER_ROW);
    WorkBuffer work(w, h, source, destination);
    // Four tables of 65536 floats, 1 MiB, requested even when no graph is drawn.
    kf::operators::HeapBlock tables(4 * 65536 * sizeof(float));
    if (!work || !tables) {
        reportSlice(1.0f);
        return MP_OUTOFMEMORY;
    }
    work.fillFrom(source);
    uint16_t* buf = work.get();
    Curve curves[4];
    for (int k = 0; k < 4; ++k) curves[k] = targetCurve(target[k], b[k], spread);

    MP_Params local = *params;
    clearRows(local);
    for (int k = 0; k < 3; ++k) putCurve(local, k, curves[k]);
    layerRow(local, 3);
    MP_calcPixelColorGradation(width, height, source, buf, 6, 6, &local);
    // The single curve works on the output of the three channel curves, so the rows are cleared
    // and refilled between the two steps.
    clearRows(local);
    putCurve(local, 0, curves[3]);
    layerRow(local, 1);
    MP_calcPixelGradationLagrange(width, height, buf, buf, 6, 6, &local);

    // The marks sit one pixel inside the border: a picture narrower or lower
    // than 3 pixels has no room for them.
    if (graph && w >= 3 && h >= 3) drawCalibrationGraph(buf, w, h, curves, tables.as<float>());
    reportSlice(0.9f);
    // A drawn graph is already part of the work buffer, so the own mode, opacity and geometry
    // apply to it too.
    kf::style::finishComposite(params, w, h, KF_ST_TONECAL_GEOMETRY_ROW, own, MP_MT_FinalComposeRow8, source, buf,
                               destination);
    reportSlice(1.0f);
    return MP_SUCCESS;
}

// p[0][0]: target median level; p[1][0]: precision (5 to 11 levels runs);
// layer row 2, geometry row 3. Its levels runs report within equal shares
// of the slice, which stays advanced afterwards.
KF_OPERATOR_ENTRY(MP_calcPixelAutoRGBTransform) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    const int target = MP_TruncToRange(slider(params, 0, 0) * 65536.0f, 0, 65536);
    // A precision of 0.5 gives -3 and hence 8 runs.
    const int runs = 5 - MP_TruncToRange(slider(params, 1, 0) * -6.0f, -6, 0);
    const MP_LayerSettings own = MP_GetLayerSettings(params, KF_ST_AUTORGB_LAYER_ROW);
    WorkBuffer work(w, h, source, destination);
    kf::operators::HeapBlock hr(65536 * 4), hg(65536 * 4), hb(65536 * 4);
    if (!work || !hr || !hg || !hb) return MP_OUTOFMEMORY;
    work.fillFrom(source);
    uint16_t* buf = work.get();
    uint32_t* const hist[3] = {hr.as<uint32_t>(), hg.as<uint32_t>(), hb.as<uint32_t>()};
    MP_Params local = *params;

    cumulativeHistograms(source, w, h, 1, hist);
    // Black is the level below which a quarter percent of the pixels lie, white the one that
    // covers 99.999 percent. A 1000 x 800 picture gives counts of 2000 and about 799992. In a 10 x
    // 10 picture the low count truncates to 0, so black is 0.
    const auto low = uint64_t(MP_TruncToRange(float(w) * 0.0025f * float(h), 0, 0x7FFFFFFF));
    const auto high = uint64_t(MP_TruncToRange(float(w) * 0.99999f * float(h), 0, 0x7FFFFFFF));
    float black[3], white[3], mid[3] = {0.5f, 0.5f, 0.5f}, step[3] = {0.25f, 0.25f, 0.25f};
    for (int c = 0; c < 3; ++c) {
        black[c] = float(firstLevel(hist[c], low)) / 65535.0f;
        white[c] = float(firstLevel(hist[c], high)) / 65535.0f;
    }
    MP_ProgressRange /= float(runs);
    // Must equal the number of pixels cumulativeHistograms visits with step 2, that is both sides
    // halved and rounded up: 5 x 3 pixels give 3 x 2 = 6. Otherwise the median count below would
    // be off.
    const uint64_t samples = uint64_t((h - 1) / 2 + 1) * uint64_t((w - 1) / 2 + 1);
    // Halving search for the middle value of each channel. Each run starts again from the source,
    // so the corrections do not pile up, and black and white stay fixed.
    for (int n = 0; n < runs; ++n) {
        for (int c = 0; c < 3; ++c) {
            local.p[3 * c][0] = black[c];
            local.p[3 * c + 1][0] = mid[c];
            local.p[3 * c + 2][0] = white[c];
        }
        layerRow(local, 9);
        clearRow(local, 10);
        runTableStage("MP_calcPixelRGBTransform", w, h, source, buf, &local);
        cumulativeHistograms(buf, w, h, 2, hist);
        for (int c = 0; c < 3; ++c) {
            const int median = firstLevel(hist[c], uint64_t(double(samples) * 0.5));
            // A median that is too bright lowers the middle value, otherwise it rises. Two bright
            // results in a row take it from 0.5 to 0.25 and then 0.125. The steps add up to less
            // than 0.5, which keeps it strictly between 0 and 1.
            mid[c] += median > target ? -step[c] : step[c];
            step[c] *= 0.5f;
        }
        MP_ProgressStart += MP_ProgressRange;
    }
    kf::style::finishComposite(params, w, h, KF_ST_AUTORGB_GEOMETRY_ROW, own, MP_MT_FinalComposeRow3, source, buf,
                               destination);
    return MP_SUCCESS;
}
