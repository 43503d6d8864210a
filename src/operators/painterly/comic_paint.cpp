// Comic paint: each pixel takes the mean colour of a sparse neighbourhood
// (every second row and column of the footprint), optionally solarised by
// its own brightness, brightened on a logarithmic curve, pulled toward a line
// colour where the neighbourhood has strong luminance edges, and posterised
// into brightness steps. The result is built in the scratch buffer and
// copied to the destination, so the operator may run in place. It runs on
// the CPU only.
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/heap_block.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/common/effect_args.h"
#include "operators/painterly/paint_frame.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "operators/painterly/painterly_shared.h"
#include "runtime/dispatcher.h"

namespace kf::painterly {

// Recolours an image as flat, outlined comic shading, with the per-pixel curves looked up in
// tables of 65536 entries. The entry point builds a luminance plane, fills the tables from the
// parameters and then runs comicWorker over blocks of rows; the worker calls comicEffect for a
// pixel's colour. These stages share one ComicArgs and the global MP_SignedCurveTable, so plane
// and tables must be complete before the worker starts. comicSteps supplies the posterising step,
// from 0.302 at p = 0 down to 0.005 at p = 1.
float comicSteps(float p) { return (0.30f - p * 0.30f) * 0.99f + 0.005f; }

namespace {

// Holds plain pointers into buffers that the entry point must keep alive until the last pass ends.
// comicTables fills the tables through these pointers although it sees the struct as const.
struct ComicArgs : MP_EffectArgs {
    const Footprint* fp = nullptr;
    float edgePower = 0.0f;
    float solarise = 1.0f;  // s
    float steps = 0.302f;
    float line[3] = {0.0f, 0.0f, 0.0f};
    float* logTable = nullptr;        // L
    float* solariseTable = nullptr;   // T
    float* posterTable = nullptr;     // Q
};

void comicTables(TaskFuncParams job) {
    const auto& a = *static_cast<const ComicArgs*>(job.args);
    const float k = MP_SAMPLE_TO_FLOAT;
    const float ln2 = std::log(2.0f);
    for (int i = std::max(job.y0, 0); i < std::min(job.y1, 65536); ++i) {
        const float v = float(i) * k;
        MP_SetSignedEntry(MP_SignedCurveTable, i, std::pow(v, a.edgePower));
        a.logTable[i] = std::log(1.0f + v) / ln2;
        // Folds v * s into a triangle wave between 0 and 1: with s = 3, v = 0.5 gives t = 1.5 and
        // the entry 0.5.
        const float t = std::fmod(v * a.solarise, 2.0f);
        a.solariseTable[i] = t <= 1.0f ? t : 1.0f - (t - 1.0f);
        // Factor that lowers v to a whole multiple of the step: for 0.302, v = 0.5 gives 0.302 /
        // 0.5 = 0.604. The floors of 0.001 prevent 0 / 0, so v = 0 gives 1, while v = 0.2, below
        // the first step, gives 0.005.
        a.posterTable[i] = std::max(0.001f, v - std::fmod(v, a.steps)) / std::max(0.001f, v);
    }
}

// The limits keep colours outside 0..1 from indexing past the tables.
inline int tableIndex(float v) { return MP_TruncToRange(v * 65535.0f, 0, 65535); }

// Effect colour of pixel (x, y); lum0 is the float luminance (full worker)
// or the plane value times 1/65535 (fast worker), l0 its table index.
inline MP_Float3 comicEffect(const ComicArgs& a, int x, int y, float lum0, int l0) {
    const Footprint& fp = *a.fp;
    // With the centre shifted by l0, a tap indexes by its own luminance and reads the entry for
    // the difference, which may be negative.
    const float* edge = MP_SignedTableCentre(MP_SignedCurveTable) - l0;
    float D = 0.0f;
    // A 32-bit sum would overflow after 32768 samples of 65535.
    int64_t sum[3] = {0, 0, 0};
    int n = 0;
    const int dyEnd = std::min(fp.r, a.sizey - 1 - y);
    // Steps of two count from the clipped start, so r = 3 takes rows -3, -1, 1, 3 well inside the
    // image, without the pixel's own row, but -2, 0, 2 at y = 2.
    for (int dy = std::max(-fp.r, -y); dy <= dyEnd; dy += 2) {
        const int hw = fp.half[MP_MAX_KERNEL_HEIGHT + dy];
        const size_t row = size_t(y + dy) * size_t(a.sizex);
        auto tap = [&](int xx) {
            const size_t q = row + size_t(xx);
            D += edge[a.luminance[q]];
            const uint16_t* c = a.source + q * 3;
            sum[0] += c[0];
            sum[1] += c[1];
            sum[2] += c[2];
            ++n;
        };
        // Only columns wrap in panorama mode; rows are cut at the top and bottom either way.
        if (fp.panorama) {
            for (int dx = -hw; dx <= hw; dx += 2) tap(fp.column(x + dx));
        } else {
            const int dxEnd = std::min(hw, a.sizex - 1 - x);
            for (int dx = std::max(-hw, -x); dx <= dxEnd; dx += 2) tap(x + dx);
        }
    }
    n = std::max(n, 1);
    D /= float(n);
    const float k = MP_SAMPLE_TO_FLOAT;
    float m[3] = {float(sum[0]) / float(n) * k, float(sum[1]) / float(n) * k, float(sum[2]) / float(n) * k};
    const float sol = a.solariseTable[l0];
    // Keeps the hue of the mean but makes its largest channel equal sol: (0.2, 0.4, 0.1) with sol
    // = 0.6 becomes (0.3, 0.6, 0.15). Where sol is 0 the mean stays unscaled.
    if (sol > 0.0f && lum0 > 0.0f) {
        const MP_Float3 c = MP_normalize3(m);
        const float top = std::max({c.x, c.y, c.z});
        m[0] = c.x * sol / top;
        m[1] = c.y * sol / top;
        m[2] = c.z * sol / top;
    }
    // A mean edge value up to 0.5 draws no line; above it the fourth root makes the line set in
    // quickly. D = 0.53125 gives g = 0.5 and w = 0.25, so three quarters of the line colour.
    float g = (D - 0.5f) * 2.0f;
    g = g >= 0.0f ? std::sqrt(std::sqrt(g)) : 0.0f;
    const float w = (1.0f - g) * (1.0f - g);
    const float q = a.posterTable[l0];
    float e[3];
    // The posterising factor comes after the mix, so it darkens the line colour too.
    for (int c = 0; c < 3; ++c) e[c] = (w * a.logTable[tableIndex(m[c])] + (1.0f - w) * a.line[c]) * q;
    return MP_Float3{e[0], e[1], e[2]};
}

template <bool Full>
void comicWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const ComicArgs*>(job.args);
    const MP_Params* params = job.params;
    const bool geometry = Full && params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.sizex; ++x) {
            const size_t p = size_t(y) * size_t(a.sizex) + size_t(x);
            const uint16_t* s = a.source + p * 3;
            uint16_t* out = a.dest + p * 3;
            if constexpr (Full) {
                const MP_Float3 o{float(s[0]) * k, float(s[1]) * k, float(s[2]) * k};
                float m = 1.0f;
                if (geometry) {
                    m = MP_calcGeometryMethodOpacity(x, y, a.sizex, a.sizey, KF_PT_COMIC_GEOMETRY_ROW, params);
                    // Masked-out pixels skip the costly neighbourhood but must still be written,
                    // because the whole result buffer is copied out.
                    if (!(m > 0.0f)) {
                        MP_FinalLayerStep(o, o, m, a.blendtype, a.opacity, out);
                        continue;
                    }
                }
                const float lum0 = params->lumr * o.x + params->lumg * o.y + params->lumb * o.z;
                const MP_Float3 e = comicEffect(a, x, y, lum0, tableIndex(lum0));
                MP_FinalLayerStep(o, e, m, a.blendtype, a.opacity, out);
            } else {
                const int l0 = a.luminance[p];
                // comicEffect only compares lum0 with 0, so the unscaled plane value serves here.
                const MP_Float3 e = comicEffect(a, x, y, float(l0), l0);
                out[0] = MP_TruncToSample(e.x * 65535.0f);
                out[1] = MP_TruncToSample(e.y * 65535.0f);
                out[2] = MP_TruncToSample(e.z * 65535.0f);
            }
        }
}

}  // namespace

}  // namespace kf::painterly

KF_OPERATOR_ENTRY(MP_calcPixelComicPaint) {
    using namespace kf::painterly;
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    const int r = clampRadius(
        params->p[0][0] * KF_PT_MAX_PA_KERNELSIZE * params->previewscalingfactor * params->unit_kernel_multiplier, 1);
    auto plane = kf::core::allocBlock<uint16_t>(pixels);
    auto tables = kf::core::allocBlock<float>(size_t(3) * 65536);
    // The scratch buffer is requested only once both blocks exist, so one test covers all three
    // allocations.
    auto* result = plane && tables ? static_cast<uint16_t*>(scratchBuffer(pixels * 6)) : nullptr;
    if (!result) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, KF_PT_COMIC_GEOMETRY_ROW, params);
    MP_MT_RunLuminancePlane(W, H, source, plane.get(), params);

    Footprint fp;
    fp.init(W, H, r, params, MP_UI_GetPanoramaMode() != 0);
    ComicArgs a;
    a.sizex = W;
    a.sizey = H;
    a.radius = fp.r;
    a.source = source;
    a.luminance = plane.get();
    a.dest = result;
    a.fp = &fp;
    // The exponent falls from 0.18 to 0.10, plus the floor, as the parameter goes from 0 to 1; a
    // smaller one lifts faint differences closer to 1.
    a.edgePower = 1.0f - (params->p[1][0] * 0.08f + 0.82f) + KF_PT_POWER_FLOOR;
    a.solarise = params->p[2][0] * 2.0f + 1.0f;
    a.steps = comicSteps(params->p[3][0]);
    a.line[0] = params->p[4][2];
    a.line[1] = params->p[4][3];
    a.line[2] = params->p[4][4];
    a.logTable = tables.get();
    a.solariseTable = tables.get() + 65536;
    a.posterTable = tables.get() + 2 * 65536;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    // Needs the exponent, solarise factor, step and table pointers set above.
    MP_MT_RunTablePass(comicTables, tmpl);

    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_PT_COMIC_LAYER_ROW);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    const bool full = MP_UseFullWorker(params, KF_PT_COMIC_LAYER_ROW);
    MP_RunBlockPass(full ? comicWorker<true> : comicWorker<false>, tmpl, W, H, 1);
    // Copied only after the block pass, since source may be the destination and the taps need
    // unchanged neighbours.
    MP_CopyFrameResult(destination, result, pixels * 6);
    return MP_SUCCESS;
}
