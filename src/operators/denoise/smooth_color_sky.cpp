// Colour and sky smoothing: smooth the regions of one chosen colour (a blue
// sky, say) and leave everything else alone. Each pixel gets an
// edge-preserving mean of its neighbourhood (range weight 1 / (|dL| / 65535
// + 0.05), Gaussian spatial weight); the mean is mixed back towards the pixel
// by lambda, the weighted mean of |dL / 65535|^e (small differences smooth,
// large ones keep the pixel); and the correction applies only as far as the
// colour direction of the neighbourhood matches the target, through
// (1 - S / 3)^24 with S the L1 distance of the two unit directions.
//
// The two operators differ only in how their fast workers turn the match
// into a table index; both give the same full-path result.
#include <algorithm>
#include <cmath>

#include "core/safe_convert.h"
#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/optables.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/denoise/denoise_shared.h"
#include "operators/denoise/neighbourhood_walk.h"
#include "runtime/dispatcher.h"

// Two operator entries share runSmooth, which fills global lookup tables, derives a luminance
// plane from the source, runs one pixel worker over the image into a working buffer and copies
// that buffer to the destination. The pixel workers read both the tables and the plane, so those
// passes have to come before the pixel pass. The worker bodies are a single template, whose mode
// fixes the index formula and the way the result is written.
void MP_MT_CalcColorSmoothTables(TaskFuncParams job);
void MP_MT_ColorSmoothPixels(TaskFuncParams job);
void MP_MT_ColorSmoothPixelsFast(TaskFuncParams job);
void MP_MT_SkySmoothPixelsFast(TaskFuncParams job);

namespace {

constexpr int kLayerRow = KF_DN_SMOOTH_LAYER_ROW;
constexpr int kGeometryRow = KF_DN_SMOOTH_GEOMETRY_ROW;

enum class Mode { Full, ColorFast, SkyFast };

template <Mode mode>
void smoothWorker(TaskFuncParams job) {
    const MP_WalkArgs& a = *static_cast<const MP_WalkArgs*>(job.args);
    const MP_Params* params = job.params;
    // The offset keeps a black target from becoming a zero-length vector, which has no direction
    // to normalise.
    float tv[3] = {a.value[0] + 0.001f, a.value[1] + 0.001f, a.value[2] + 0.001f};
    const MP_Float3 t = MP_normalize3(tv);
    const uint16_t* src = a.source;
    const uint16_t* plane = a.plane;
    MP_WalkForEachPixel(job, src, [&](const MP_WalkPixel& px, const int* cols) {
        const int x = px.x, y = px.y;
        const uint16_t* sp = px.in;
        uint16_t* out = px.out;
        const MP_Float3 c0 = MP_WalkPixelFloat(sp);
        float g = 1.0f;
        // g is set here for the layer step below; the fast modes leave it at 1 and never use it.
        if (mode == Mode::Full && !MP_WalkFullPixelStart(a, params, px, &g)) return;
        const int L0 = plane[px.idx];
        float sw = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f, sl = 0.0f;
        MP_WalkNeighbourhood(a.walk, cols, x, y, [&](int kx, int ky, size_t n) {
            // The luminance difference can be negative, so the offset moves it into the table's
            // index range. By the formula above, an equal neighbour has range weight 1 / 0.05 = 20
            // and one a full range away 1 / 1.05, about 0.95.
            const int i = MP_SIGNED_TABLE_OFFSET + int(plane[n]) - L0;
            const float w = MP_SignedDivisorTable[i] * MP_WalkWeightRow(ky)[kx];
            const uint16_t* p = src + n * 3;
            sw += w;
            sr += w * float(p[0]);
            sg += w * float(p[1]);
            sb += w * float(p[2]);
            sl += w * MP_SignedCurveTable[i];
        });
        // Written as a negated test so that NaN is caught along with zero, before the divisions by
        // sw.
        if (!(sw > 0.0f)) {
            MP_WalkCopyPixel(sp, out);
            return;
        }
        const float lambda = sl / sw;
        // Joins two scalings: division by the weight sum and conversion from 16-bit samples to
        // 0..1.
        const float inv = 1.0f / sw * MP_SAMPLE_TO_FLOAT;
        const MP_Float3 b{(1.0f - lambda) * (sr * inv) + lambda * c0.x,
                          (1.0f - lambda) * (sg * inv) + lambda * c0.y,
                          (1.0f - lambda) * (sb * inv) + lambda * c0.z};
        // The raw sums will do, since dividing all three by sw would not change their direction.
        float mv[3] = {sr + 0.001f, sg + 0.001f, sb + 0.001f};
        const MP_Float3 m = MP_normalize3(mv);
        const float S = std::fabs(t.x - m.x) + std::fabs(t.y - m.y) + std::fabs(t.z - m.z);
        // For S = 0.3 both forms give index 58981, a match of 0.9, and the table then returns
        // 0.9^24, about 0.08.
        const float fi = mode == Mode::SkyFast ? (3.0f - S) * 21845.0f : (1.0f - S * 0.33333f) * 65535.0f;
        // A negative index value is raised to 0 before the cast, and the mask keeps the index
        // within 65536 entries.
        const float v = MP_GradationTable[unsigned(int(std::max(fi, 0.0f))) & 0xFFFFu];
        const MP_Float3 r{v * b.x + (1.0f - v) * c0.x, v * b.y + (1.0f - v) * c0.y,
                          v * b.z + (1.0f - v) * c0.z};
        // Only the full mode applies g, layer type and opacity; the fast modes write the corrected
        // colour directly.
        if (mode == Mode::Full) {
            MP_FinalLayerStep(c0, r, g, a.layerType, a.opacity, out);
        } else {
            out[0] = MP_TruncToSample(r.x * 65535.0f);
            out[1] = MP_TruncToSample(r.y * 65535.0f);
            out[2] = MP_TruncToSample(r.z * 65535.0f);
        }
    });
}

int runSmooth(unsigned int width, unsigned int height, uint16_t* source, uint16_t* destination,
              int bytesPerPixelOut, MP_Params* params, MP_TaskFunc fastWorker) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const MP_WalkRadius rad = MP_WalkRadiusLoopstep(params, 500.0f);

    const size_t pixels = size_t(width) * size_t(height);
    MP_WalkBuffers buf;
    if (!buf.acquire(pixels, bytesPerPixelOut)) return MP_OUTOFMEMORY;

    MP_WalkArgs a{};
    a.strength = params->p[1][0];
    a.value[0] = params->p[2][2];
    a.value[1] = params->p[2][3];
    a.value[2] = params->p[2][4];
    // Exponent of the difference curve: p[1][0] = 0 gives 0.002, so nearly any difference keeps
    // the pixel, while 1 gives 2, so a difference of 0.1 counts only 0.01.
    a.value[3] = (params->p[1][0] * 0.999f + 0.001f) * 2.0f;
    MP_WalkSetup(&a, params, W, H, rad, kLayerRow, kGeometryRow, source, buf.result, buf.plane.get(), 2.0f);
    const TaskFuncParams tmpl = MP_WalkTemplate(&a, params);
    // Needs value[3] set already, because the table worker reads the exponent through the
    // template's args.
    MP_MT_RunRowBandsAll(MP_MT_CalcColorSmoothTables, tmpl, 65536);
    MP_MT_RunLuminancePlane(W, H, source, buf.plane.get(), params);

    const MP_TaskFunc worker = MP_UseFullWorker(params, kLayerRow) ? MP_MT_ColorSmoothPixels : fastWorker;
    MP_RunBlockPass(worker, tmpl, W, H, 1);

    // The destination is written only here, after the pixel pass has finished reading
    // neighbourhoods from the source.
    MP_CopyFrameResult(destination, buf.result, pixels * size_t(bytesPerPixelOut));
    return MP_SUCCESS;
}

}  // namespace

void MP_MT_CalcColorSmoothTables(TaskFuncParams job) {
    const auto* a = static_cast<const MP_WalkArgs*>(job.args);
    // Bands are cut to the table's 65536 entries.
    const int first = std::max(job.y0, 0);
    const int end = std::min(job.y1, 65536);
    MP_FillSignedDivisor(first, end, 0.05f);
    MP_FillSignedCurve(first, end, a->value[3]);
    // The high power makes the match selective: index 65535 gives 1, but the middle of the table
    // only about 6e-8.
    for (int i = first; i < end; ++i) MP_GradationTable[i] = std::pow(float(i) / 65535.0f, 24.0f);
}

void MP_MT_ColorSmoothPixels(TaskFuncParams job) { smoothWorker<Mode::Full>(job); }
void MP_MT_ColorSmoothPixelsFast(TaskFuncParams job) { smoothWorker<Mode::ColorFast>(job); }
void MP_MT_SkySmoothPixelsFast(TaskFuncParams job) { smoothWorker<Mode::SkyFast>(job); }

KF_OPERATOR_ENTRY(MP_calcPixelColorSmooth) {
    (void)bytesPerPixelIn;
    return runSmooth(width, height, source, destination, bytesPerPixelOut, params, MP_MT_ColorSmoothPixelsFast);
}

KF_OPERATOR_ENTRY(MP_calcPixelSkySmooth) {
    (void)bytesPerPixelIn;
    return runSmooth(width, height, source, destination, bytesPerPixelOut, params, MP_MT_SkySmoothPixelsFast);
}
