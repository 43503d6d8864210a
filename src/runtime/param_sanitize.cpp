/*
 * Repairs a parameter block in place and counts what it changed, so that an operator can index and
 * calculate with the result. One call first bounds the head fields, then the curve coefficients
 * and kernel widths, and last walks the table p cell by cell. The kernel name selects what a NaN
 * in p turns into and, through the classification, which row holds geometry shapes and which holds
 * curve points. The two small helpers write only when the value really differs, which is what the
 * returned count rests on.
 */
#include "runtime/param_sanitize.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "runtime/classification.h"

namespace {

// Values at which an operator has no effect, where that is not 0: row,
// column and value, from the operators' neutral settings.
struct Neutral {
    // Indices into the block's table, p[row][column]. The value replaces a NaN only in cells that
    // are treated neither as geometry nor as curve points.
    int row, column;
    float value;
};
struct NeutralRows {
    std::string_view name;
    std::initializer_list<Neutral> values;
};

// Matched by exact name. An operator without a row here, or a cell its row does not list, keeps
// the neutral value 0.
const NeutralRows kNeutral[] = {
    // Two colour matrices: identity.
    {"MP_calcPixelCombinedPrePass",
     {{3, 0, 1.0f}, {3, 4, 1.0f}, {3, 8, 1.0f}, {4, 0, 1.0f}, {4, 4, 1.0f}, {4, 8, 1.0f}}},
    // A matrix encoded around 0.5: all 0.5 is the identity.
    {"MP_calcPixelColorSpaceConversion",
     {{0, 0, 0.5f}, {0, 1, 0.5f}, {0, 2, 0.5f}, {0, 3, 0.5f}, {0, 4, 0.5f}, {0, 5, 0.5f}, {0, 6, 0.5f}, {0, 7, 0.5f},
      {0, 8, 0.5f}}},
    {"MP_calcPixelLightShadow", {{0, 0, 1.0f}, {2, 0, 0.5f}, {3, 0, 0.5f}}},
    {"MP_calcPixelmanualbwpoint", {{1, 0, 1.0f}}},
    {"MP_calcPixelColorBalance", {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}}},
    {"MP_calcPixelColorPalette",
     {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}, {3, 0, 0.5f}, {4, 0, 0.5f}, {5, 0, 0.5f}, {6, 0, 0.5f}, {7, 0, 0.5f}}},
    {"MP_calcPixelColorSpectrum",
     {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}, {3, 0, 0.5f}, {4, 0, 0.5f}, {5, 0, 0.5f}, {6, 0, 0.5f}, {7, 0, 0.5f}}},
    {"MP_calcPixelHSL", {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}}},
    {"MP_calcPixelBasicTools", {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}}},
    {"MP_calcPixelHueShift", {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}, {3, 0, 0.5f}, {4, 0, 0.5f}, {5, 0, 0.5f}}},
    {"MP_calcPixelHueExpose", {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}, {3, 0, 0.5f}, {4, 0, 0.5f}, {5, 0, 0.5f}}},
    {"MP_calcPixelColorLightShadow", {{0, 0, 0.5f}, {1, 0, 0.5f}}},
    {"MP_calcPixelRadialBlur", {{1, 0, 0.5f}}},
    {"MP_calcPixelColorTemperature", {{0, 0, 0.35385185f}}},
    {"MP_calcPixelBWcorrection",
     {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}, {3, 0, 0.5f}, {4, 0, 0.5f}, {5, 0, 0.5f}, {6, 0, 0.5f}, {7, 0, 0.5f}}},
    {"MP_calcPixelSoftContrast", {{1, 0, 0.5f}}},
    {"MP_calcPixelSoftDetail", {{1, 0, 0.5f}}},
    {"MP_calcPixelLocalContrast", {{1, 0, 0.25f}}},
    {"MP_calcPixelLocalContour", {{1, 0, 0.5f}}},
    {"MP_calcPixelColorContrast", {{1, 0, 0.25f}}},
    // Geometry and position operators: 0.5 is no distortion, no rotation,
    // no keystone or stretch, the centre in the middle.
    {"MP_calcPixelRAWGeometry",
     {{0, 0, 0.5f}, {1, 0, 0.5f}, {2, 0, 0.5f}, {3, 0, 0.5f}, {5, 0, 0.5f}, {6, 0, 0.5f}, {6, 1, 0.5f}, {7, 0, 0.5f},
      {7, 1, 0.5f}, {9, 0, 0.5f}, {9, 1, 0.5f}, {9, 2, 0.5f}, {9, 3, 0.5f}}},
    {"MP_calcPixelVignette", {{0, 0, 0.5f}, {3, 0, 0.5f}, {3, 1, 0.5f}}},
    {"MP_calcPixelCenterLight", {{0, 0, 0.5f}, {1, 0, 0.5f}, {3, 0, 0.5f}, {3, 1, 0.5f}}},
    {"MP_calcPixelLensCorrection", {{0, 0, 0.5f}, {1, 0, 0.5f}, {1, 1, 0.5f}}},
    {"MP_calcPixelChromaticMove", {{4, 0, 0.5f}, {4, 1, 0.5f}}},
};

// One value: NaN to `neutral`, then into [lo, hi]. Counts changes.
inline void fix(float& v, float neutral, float lo, float hi, int* changed) {
    // NaN has to go before the clamp: std::clamp only tests with less-than, which is false for
    // NaN, and would hand it back unchanged. An infinity passes this step and ends at lo or hi,
    // not at neutral.
    float r = v;
    if (std::isnan(r)) r = neutral;
    r = std::clamp(r, lo, hi);
    if (!(r == v)) {  // NaN compares unequal: counted
        v = r;
        ++*changed;
    }
}

inline void fixInt(int32_t& v, int32_t lo, int32_t hi, int* changed) {
    const int32_t r = std::clamp(v, lo, hi);
    if (r != v) {
        v = r;
        ++*changed;
    }
}

}  // namespace

// A null block counts as nothing to change. A null name is treated as an empty one: the ranges
// still apply, but no row of kNeutral matches.
int MP_SanitizeParams(const char* kernelName, MP_Params* params) {
    if (!params) return 0;
    int changed = 0;
    const float L = MP_PARAM_MAGNITUDE_LIMIT;
    const std::string_view name = kernelName ? std::string_view(kernelName) : std::string_view();

    // Head of the block.
    fixInt(params->loopstep, 1, 4, &changed);
    {
        float r = 0.0f, g = 0.0f, b = 0.0f;
        MP_UI_GetLuminanceWeights(&r, &g, &b);
        // The three weights are judged and replaced together, so the block never mixes its own
        // weights with the core's. With (0.3, NaN, 0.1) all three come from the core and the count
        // rises by one. The sum need not be 1: (1, 1, 1) passes.
        const bool valid = std::isfinite(params->lumr) && std::isfinite(params->lumg) && std::isfinite(params->lumb) &&
                           params->lumr >= 0.0f && params->lumg >= 0.0f && params->lumb >= 0.0f &&
                           params->lumr <= 1.0f && params->lumg <= 1.0f && params->lumb <= 1.0f &&
                           params->lumr + params->lumg + params->lumb > 0.0f;
        if (!valid) {
            params->lumr = r;
            params->lumg = g;
            params->lumb = b;
            ++changed;
        }
    }
    fix(params->lummin, 0.0f, 0.0f, 1.0f, &changed);
    fix(params->lummax, 1.0f, 0.0f, 1.0f, &changed);
    fix(params->previewscalingfactor, 1.0f, 0.0f, 1.0f, &changed);
    // Zero or a negative exponent becomes 0.01, so the exponent stays positive.
    fix(params->kernel_exponent, 2.0f, 0.01f, 999.0f, &changed);
    fix(params->anim_count, 0.0f, -L, L, &changed);
    // Loop-step divisors: 0 (and anything below 1) means none.
    fix(params->gpu_loopstep_mulitplier, 0.0f, 0.0f, L, &changed);
    fix(params->cpu_loopstep_mulitplier, 0.0f, 0.0f, L, &changed);
    fix(params->unit_kernel_multiplier, 1.0f, 0.0f, 100.0f, &changed);
    fix(params->tmedgeprotectexp, 0.0f, -L, L, &changed);
    fix(params->tmedgeprotectmul, 0.0f, -L, L, &changed);
    // This is not a clamp to the nearest value: anything other than 0 and 1, negative numbers
    // included, becomes 1.
    if (params->panoramamode != 0 && params->panoramamode != 1) {
        params->panoramamode = 1;
        ++changed;
    }
    // The counts may reach MP_MAX_GEOMETRYSETS itself, while the indices below end one lower, at
    // the last set.
    fixInt(params->geometry_needed, 0, MP_MAX_GEOMETRYSETS, &changed);
    fixInt(params->geometry_addam, 0, MP_MAX_GEOMETRYSETS, &changed);
    fixInt(params->geometry_subam, 0, MP_MAX_GEOMETRYSETS, &changed);
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i) {
        fixInt(params->geometry_addidx[i], 0, MP_MAX_GEOMETRYSETS - 1, &changed);
        fixInt(params->geometry_subidx[i], 0, MP_MAX_GEOMETRYSETS - 1, &changed);
    }
    // The five values of each i are checked singly, and only NaN and infinities are reset; the
    // magnitude limit does not apply here.
    for (int i = 0; i < 7; ++i) {
        // Coefficients of close knots are large but finite.
        for (float* v : {&params->a[i], &params->b[i], &params->c[i], &params->d[i], &params->xp[i]})
            if (!std::isfinite(*v)) {
                *v = 0.0f;
                ++changed;
            }
    }
    // Kernel widths: half widths up to the largest kernel (odd, so 501).
    constexpr int16_t kMaxWidth = MP_MAX_KERNEL_HEIGHT + 1;
    int16_t widest = 0;
    for (int16_t& w : params->lx) {
        const int16_t r = std::clamp<int16_t>(w, 0, kMaxWidth);
        if (r != w) {
            w = r;
            ++changed;
        }
        // Taken after the clamp, so widest reflects the widths as they now stand in the block.
        widest = std::max(widest, w);
    }
    {
        // lx_max may not be smaller than any width in lx. It is raised to widest where needed but
        // not lowered to it: with widest 40, a 10 becomes 40 and a 60 stays.
        const int16_t r = std::clamp<int16_t>(std::max(params->lx_max, widest), 0, kMaxWidth);
        if (r != params->lx_max) {
            params->lx_max = r;
            ++changed;
        }
    }

    // The parameter table.
    float neutral[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS] = {};
    for (const NeutralRows& n : kNeutral)
        if (n.name == name)
            for (const Neutral& v : n.values) neutral[v.row][v.column] = v.value;
    // A result that is no index of p matches no r in the loop below, and the operator is then
    // treated as having no such row.
    const int g = MP_GetGeometryRow(kernelName ? kernelName : "");
    const int s = MP_GetSplineRow(kernelName ? kernelName : "");
    for (int r = 0; r < MP_MAX_PARAMETER; ++r) {
        float* row = params->p[r];
        for (int c = 0; c < MP_MAX_PARAMETERSETS; ++c) {
            // The geometry test comes first, so it wins if both lookups name the same row. Shapes
            // lie side by side in groups of eight columns: column 10 gives 10 % 8 = 2, a half size
            // of the second shape.
            if (r == g) {
                switch (c % 8) {
                    case 0:  // direction: off, additive or subtractive
                        // NaN fails all three comparisons and so becomes 0 too. Values in between
                        // are not rounded: 1.5 switches the shape off.
                        if (!(row[c] == 0.0f || row[c] == 1.0f || row[c] == 2.0f)) {
                            row[c] = 0.0f;
                            ++changed;
                        }
                        break;
                    case 1: case 2: fix(row[c], 0.0f, 0.0f, L, &changed); break;           // half sizes
                    case 3: case 4: case 5: fix(row[c], 0.0f, 0.0f, 1.0f, &changed); break;  // softness, shape, opacity
                    default: fix(row[c], 0.0f, -L, L, &changed); break;                    // centre
                }
            } else if (r == s && c < 12) {
                // Only the first twelve columns hold the curve; later columns of this row take the
                // general case below.
                fix(row[c], 0.0f, 0.0f, 1.0f, &changed);  // curve points
            } else {
                // The only use of the kNeutral values: a NaN at p[1][0] of
                // MP_calcPixelmanualbwpoint becomes 1.0 when it is handled here, while an infinity
                // becomes 65535 with its sign kept.
                fix(row[c], neutral[r][c], -L, L, &changed);
            }
        }
    }
    return changed;
}
