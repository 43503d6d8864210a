// Analog grain: film grain stamped from a small grain texture. Seven layers
// of grain, each a jittered grid of stamps of its own size, are summed into
// one signed grain value per pixel, tinted per channel and added with the
// luminance weighting of the grain step. The stamp layers run as seven jobs
// whatever the thread count, one seeded generator each, so the grain is the
// same on every machine.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/safe_convert.h"
#include "operators/common/heap_block.h"
#include "operators/common/texture_content.h"
#include "operators/painterly/analog_grain.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "runtime/dispatcher.h"

namespace kf::painterly {

namespace {

// Row numbers index the operator's parameters: the tone curve, the layer settings and the geometry
// mask each have their own row.
constexpr int kSplineRow = 4;
constexpr int kLayerRow = 6;
constexpr int kGeometryRow = 7;
constexpr int kLayers = 7;
constexpr int kPlaneStart = 32639;  // every plane byte 0x7F
// Sum of seven untouched planes, 7 * 32639 = 228473, which grainAt subtracts so that a pixel
// without grain reads 0.
constexpr int kGrainZero = kLayers * kPlaneStart;

// The negated comparison sends NaN to lo as well, so the result always lies in lo..hi.
inline float slider(float v, float lo = 0.0f, float hi = 1.0f) {
    if (!(v >= lo)) return lo;
    return v > hi ? hi : v;
}

struct AnalogArgs {
    int W = 0, H = 0;
    const uint16_t* source = nullptr;
    uint16_t* dest = nullptr;
    uint16_t* planes = nullptr;     // 7 interleaved per pixel
    const uint16_t* texture = nullptr;  // green of the grain texture
    int tw = 0, th = 0;
    float G = 1.0f;
    float strength = 0.0f;  // S
    uint32_t seeds[kLayers] = {};
    float tint[3] = {1, 1, 1};
    int blendtype = 0;
    float opacity = 1.0f;
};

// Advances the caller's seed and returns 15 bits of it, 0..32767; unsigned arithmetic makes the
// overflow a defined wrap.
inline int lcgStep(uint32_t& seed) {
    seed = seed * 214013u + 2531011u;
    return int((seed >> 16) & 0x7FFFu);
}

// The % operator keeps the sign of v, so a negative remainder is moved up by n: -3 with n = 10
// gives 7.
inline int wrapInto(int64_t v, int n) {
    int64_t r = v % n;
    if (r < 0) r += n;
    return int(r);
}

// Stamps one grain layer. Job j writes only element j of each pixel's group of seven, so the jobs
// share the plane buffer without touching each other's samples.
void stampWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const AnalogArgs*>(job.args);
    const int j = job.jobIndex;
    const int stride = job.extra;  // the plane interleave
    uint32_t seed = a.seeds[j];
    float g = a.G;
    // Each step takes a tenth off the distance of g from 1, so later layers have smaller stamps: G
    // = 11 gives g = 10 for layer 0 and 9.1 for layer 1. As G is at least 1, g never drops below 1
    // beyond rounding.
    for (int i = 0; i <= j; ++i) g = 0.9f * g + 0.1f;
    // Texels per image pixel: the stamp is 2 g pixels wide and spans the whole texture, so g = 2
    // with a 512 texel side gives 128.
    const float sx = (1.0f / g) * (float(a.tw) * 0.5f);
    const float sy = (1.0f / g) * (float(a.th) * 0.5f);
    // Scales a centred 15-bit draw to about -g..g, so a stamp moves by up to half the grid step of
    // 2 g.
    const float q = g * (1.0f / 16384.0f);
    const float A = (a.strength / 7.0f) * MP_SAMPLE_TO_FLOAT * 32639.0f;
    // Column tables of one stamp, sized for the stamp (its span is at most
    // 2 g + 2 columns).
    const size_t span = size_t(2.0f * g + 4.0f);
    std::vector<int> columns(span), texColumns(span);
    // The grid begins one radius outside the image and runs past the far edge; what falls outside
    // is wrapped back in below.
    for (float ty = -g; ty < float(a.H) + g; ty += 2.0f * g) {
        for (float tx = -g; tx < float(a.W) + g; tx += 2.0f * g) {
            // Three draws per stamp, in this order: column jitter, row jitter, amplitude. Changing
            // their number or order changes every later stamp of the layer.
            const int z1 = lcgStep(seed), z2 = lcgStep(seed), z3 = lcgStep(seed);
            const float cx = float(z1 - 16383) * q + tx;
            const float cy = float(z2 - 16383) * q + ty;
            // The amplitude is signed, so a stamp either brightens or darkens its plane.
            const int m = int(float(z3 - 16383) * A);
            const int x0 = int(cx - g), x1 = int(cx + g);
            const int y0 = int(cy - g), y1 = int(cy + g);
            size_t n = 0;
            // Texture position for column x0. It falls as x grows, so the stamp is laid down
            // mirrored: with g = 2 and 512 texels it goes from about 512 at the left edge to 0 at
            // the right, and the clamp brings 512 to 511.
            float u = (cx - float(x0)) * sx + float(a.tw) * 0.5f;
            for (int x = x0; x <= x1 && n < span; ++x, ++n) {
                columns[n] = wrapInto(x, a.W);
                texColumns[n] = std::clamp(int(u), 0, a.tw - 1);
                u -= sx;
            }
            float v = (cy - float(y0)) * sy + float(a.th) * 0.5f;
            for (int y = y0; y <= y1; ++y, v -= sy) {
                // Rows and columns wrap, so a stamp crossing one border continues at the opposite
                // one.
                const int row = wrapInto(y, a.H);
                const int tv = std::clamp(int(v), 0, a.th - 1);
                const uint16_t* texRow = a.texture + size_t(tv) * size_t(a.tw);
                uint16_t* planeRow = a.planes + size_t(row) * size_t(a.W) * size_t(stride) + size_t(j);
                for (size_t k = 0; k < n; ++k) {
                    // The addition is modulo 65536, which lets a negative contribution subtract.
                    // Texel 32768 with m = -100 gives -200, stored as 65336, and 32639 + 65336
                    // wraps to 32439.
                    uint16_t* p = planeRow + size_t(columns[k]) * size_t(stride);
                    *p = uint16_t(*p + uint16_t((int32_t(texRow[texColumns[k]]) * m) >> 14));
                }
            }
        }
    }
}

// Luminance weights in fixed point, scaled by 16383 and brought back by the shift of 14 in
// lumIndex.
struct LumWeights {
    int32_t r, g, b;
};
inline LumWeights weights(const MP_Params* p) {
    return {MP_TruncToInt(p->lumr * 16383.0f), MP_TruncToInt(p->lumg * 16383.0f), MP_TruncToInt(p->lumb * 16383.0f)};
}
// The mask keeps the index in 0..65535 whatever the weights. With weights adding up to 16383, full
// white gives 65531.
inline int lumIndex(const LumWeights& w, const uint16_t* c) {
    return int(uint32_t(w.r * int32_t(c[0]) + w.g * int32_t(c[1]) + w.b * int32_t(c[2])) >> 14) & 0xFFFF;
}
inline int32_t grainAt(const AnalogArgs& a, size_t pixel) {
    const uint16_t* p = a.planes + pixel * kLayers;
    int32_t sum = 0;
    for (int j = 0; j < kLayers; ++j) sum += p[j];
    return sum - kGrainZero;
}

// Full blends in float through MP_FinalLayerStep with mask, blend type and opacity; the other
// variant does the tone weighting in integers and writes the samples directly.
template <bool Full>
void grainWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const AnalogArgs*>(job.args);
    const MP_Params* params = job.params;
    const LumWeights lw = weights(params);
    const bool geometry = Full && params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.W; ++x) {
            const size_t p = size_t(y) * size_t(a.W) + size_t(x);
            const uint16_t* c = a.source + p * 3;
            uint16_t* o = a.dest + p * 3;
            float m = 1.0f;
            if constexpr (Full) {
                if (geometry) m = MP_calcGeometryMethodOpacity(x, y, a.W, a.H, kGeometryRow, params);
                // Outside the mask (NaN included) the pixel is passed as both input and effect,
                // which skips the grain but still writes the output.
                if (!(m > 0.0f)) {
                    const MP_Float3 in{float(c[0]) * k, float(c[1]) * k, float(c[2]) * k};
                    MP_FinalLayerStep(in, in, m, a.blendtype, a.opacity, o);
                    continue;
                }
            }
            // One grain value serves all three channels; only the tint makes them differ.
            const int32_t D = grainAt(a, p);
            // The index comes from the source colour before grain, so the weighting doesn't depend
            // on the noise itself.
            const int I = lumIndex(lw, c);
            int32_t grained[3];
            // The grained value is limited to the sample range before the weighting, so the blend
            // below mixes two valid samples.
            for (int ch = 0; ch < 3; ++ch)
                grained[ch] = std::clamp<int32_t>(int32_t(c[ch]) + analogGrainTinted(a.tint[ch], D), 0, 65535);
            if constexpr (Full) {
                const float w = MP_CurveTable[I];
                float e[3];
                for (int ch = 0; ch < 3; ++ch) e[ch] = float(grained[ch]) * w * k + (1.0f - w) * (float(c[ch]) * k);
                const MP_Float3 in{float(c[0]) * k, float(c[1]) * k, float(c[2]) * k};
                MP_FinalLayerStep(in, MP_Float3{e[0], e[1], e[2]}, m, a.blendtype, a.opacity, o);
            } else {
                // Share of the grained value in 1/16384 units: source 1000, grained 1400 and T =
                // 8192 give 1200.
                const int64_t T = g_grainCurveFixed[I];
                uint16_t out[3];
                for (int ch = 0; ch < 3; ++ch)
                    out[ch] = uint16_t(
                        std::clamp<int64_t>((int64_t(grained[ch]) * T + int64_t(c[ch]) * (16384 - T)) >> 14, 0, 65535));
                o[0] = out[0];
                o[1] = out[1];
                o[2] = out[2];
            }
        }
}

}  // namespace

// The 0.05 keeps a choice of k/17 on step k when float rounding leaves the product just short of
// it. A choice of 0.5 gives 8.55, hence slot 908.
int analogGrainSlot(float choice) {
    return kAnalogGrainFirstSlot + MP_TruncToRange(choice * 17.0f + 0.05f, 0, kAnalogGrainSlotCount - 1);
}

}  // namespace kf::painterly

using namespace kf::painterly;

KF_OPERATOR_ENTRY(MP_calcPixelAnalogGrain) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const int slot = analogGrainSlot(params->p[0][0]);
    const float S = std::sqrt(slider(params->p[1][0]));
    const float psf = slider(params->previewscalingfactor);
    // Largest stamp radius before the per-layer reduction, 1..11 pixels, scaled with the preview
    // so the grain keeps its relative size. A slider at 0.25 at full scale gives 2.25.
    const float G = std::pow(slider(params->p[2][0]), 1.5f) * 10.0f * psf + 1.0f;
    // Strength feeds the count too, so changing it can also change the grain pattern: slider 0.5
    // and S = 0.5 give 500 + 126 = 626.
    const int reseeds = MP_TruncToRange(slider(params->p[3][0]) * 1000.0f, 0, 1000) + int(253.0f * S);
    float tint[3] = {slider(params->p[5][2]), slider(params->p[5][3]), slider(params->p[5][4])};
    const float largest = std::max({tint[0], tint[1], tint[2]});
    // Scales the tint so its largest channel is 1: 0.2, 0.4, 0.1 become 0.5, 1, 0.25. An all-zero
    // tint becomes neutral instead of dividing by zero.
    for (float& t : tint) t = largest > 0.0f ? t / largest : 1.0f;

    const int tw = MP_UI_GetTextureSlotWidth(slot), th = MP_UI_GetTextureSlotHeight(slot);
    const unsigned char* texData = MP_UI_GetTextureSlotData(slot);
    const int W = int(width), H = int(height);
    // The green extraction below reads three 16-bit samples per texel, so any other texel size is
    // refused.
    if (!texData || tw <= 0 || th <= 0 || MP_UI_GetTextureSlotBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    kf::operators::HeapBlock texBlock(size_t(tw) * size_t(th) * sizeof(uint16_t));
    auto* planes = static_cast<uint16_t*>(MP_UI_GetBuffer(size_t(W) * size_t(H) * kLayers * 2));
    if (!texBlock || !planes) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, kGeometryRow, params);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.extra = kSplineRow;
    MP_MT_RunTablePass(grainCurveWorker, tmpl);

    auto* texture = texBlock.as<uint16_t>();
    const auto* texels = reinterpret_cast<const uint16_t*>(texData);
    for (size_t i = 0; i < size_t(tw) * size_t(th); ++i) texture[i] = texels[i * 3 + 1];

    AnalogArgs a;
    // A fixed start value makes the layer seeds depend only on the number of reseeds.
    MP_UI_SetRandomSeed(305419896);
    for (int j = 0; j < kLayers; ++j) {
        const int x = MP_UI_Random(), y = MP_UI_Random();
        a.seeds[j] = (uint32_t(x) << 16) + uint32_t(y);
        MP_UI_SetRandomSeedAt(j, int(a.seeds[j]));
        // Each round seeds generator j with two of its own draws, and only the last seed reaches
        // the stamp job. With no rounds the first seed stands.
        for (int r = 0; r < reseeds; ++r) {
            const int u = MP_UI_RandomAt(j), v = MP_UI_RandomAt(j);
            a.seeds[j] = (uint32_t(u) << 16) + uint32_t(v);
            MP_UI_SetRandomSeedAt(j, int(a.seeds[j]));
        }
    }
    // Must come before the stamp jobs, which add to what the planes hold; it sets the level that
    // kGrainZero takes off again.
    std::memset(planes, 0x7F, size_t(W) * size_t(H) * kLayers * 2);
    a.W = W;
    a.H = H;
    a.source = source;
    a.dest = destination;
    a.planes = planes;
    a.texture = texture;
    a.tw = tw;
    a.th = th;
    a.G = G;
    a.strength = S;
    std::copy(tint, tint + 3, a.tint);
    tmpl.args = &a;
    // Seven stamp jobs, one per grain layer, whatever the thread count.
    for (int j = 0; j < kLayers; ++j) {
        TaskFuncParams job = tmpl;
        job.jobIndex = j;
        // Replaces the spline row in the template by the plane interleave, which must match the
        // kLayers step in grainAt.
        job.extra = kLayers;
        MP_MT_StartTask(stampWorker, &job);
    }
    // grainAt sums all seven planes, so every layer has to be finished before the blend pass
    // starts. The wait also comes before the shared arguments are changed below.
    MP_MT_WaitAllTasks();

    const MP_LayerSettings layer = MP_GetLayerSettings(params, kLayerRow);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    MP_RunBlockPass(MP_UseFullWorker(params, kLayerRow) ? grainWorker<true> : grainWorker<false>, tmpl, W, H, 8);
    return MP_SUCCESS;
}

namespace kf::painterly {

namespace {

// Film grain in green (grey in all channels): white noise from a position
// hash, softened by a wrapping box blur whose radius grows from the first
// slot (fine) to the last (coarse), then brought to mean 32768 and a fixed
// spread, so every slot tiles and stamps without a bias.
void genGrain(int slot, const kf::textures::TextureFormat& f, unsigned char* data) {
    const int idx = std::clamp(slot - kAnalogGrainFirstSlot, 0, kAnalogGrainSlotCount - 1);
    const int W = f.width, H = f.height;
    const size_t n = size_t(W) * size_t(H);
    std::vector<float> a(n), b(n);
    // The seed depends only on the slot, so a slot's texture comes out the same each time.
    uint32_t seed = 0x5EED0000u + uint32_t(idx) * 7919u;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 214013u + 2531011u;
        // Two generator steps are joined into 24 bits, which the division maps to 0..1.
        const uint32_t hi = seed >> 16;
        seed = seed * 214013u + 2531011u;
        a[i] = float((hi << 8) ^ (seed >> 16)) / 16777215.0f;
    }
    const int radius = idx / 3;             // 0 .. 5
    // Radius rises every third slot, and the last of each three gets an extra pass: index 8 has
    // radius 2 with three passes, index 9 radius 3 with two. Indexes 0 to 2 have radius 0 and stay
    // unblurred.
    const int passes = idx % 3 == 2 ? 3 : 2;
    for (int p = 0; p < passes && radius > 0; ++p) {
        const float norm = 1.0f / float(2 * radius + 1);
        // Rows are blurred from a into b, then columns from b back into a, so the result is in a
        // after any number of passes.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                float s = 0.0f;
                for (int d = -radius; d <= radius; ++d) s += a[size_t(y) * size_t(W) + size_t(((x + d) % W + W) % W)];
                b[size_t(y) * size_t(W) + size_t(x)] = s * norm;
            }
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                float s = 0.0f;
                for (int d = -radius; d <= radius; ++d) s += b[size_t(((y + d) % H + H) % H) * size_t(W) + size_t(x)];
                a[size_t(y) * size_t(W) + size_t(x)] = s * norm;
            }
    }
    double mean = 0.0, sq = 0.0;
    for (float v : a) mean += v;
    mean /= double(n);
    for (float v : a) sq += (double(v) - mean) * (double(v) - mean);
    const double sd = std::sqrt(sq / double(n));
    // A flat image has no spread to scale; factor 0 then gives 32768 everywhere.
    const double scale = sd > 0.0 ? 9000.0 / sd : 0.0;
    auto* t = reinterpret_cast<uint16_t*>(data);
    for (size_t i = 0; i < n; ++i) {
        const double v = 32768.0 + (double(a[i]) - mean) * scale;
        // Values more than about 3.6 standard deviations from the mean leave the 16-bit range and
        // are clamped.
        const auto s = uint16_t(std::clamp(std::lround(v), 0L, 65535L));
        t[i * 3] = t[i * 3 + 1] = t[i * 3 + 2] = s;
    }
}

}  // namespace

void registerGrainTextures() {
    // The 6 bytes per pixel match the three 16-bit samples genGrain writes and the format check in
    // the operator.
    kf::textures::registerTextureFamily({kAnalogGrainFirstSlot,
                                         kAnalogGrainSlotCount,
                                         {kAnalogGrainTextureSide, kAnalogGrainTextureSide, 6},
                                         nullptr,
                                         "an_grain%02d.dat",
                                         genGrain});
}

}  // namespace kf::painterly
