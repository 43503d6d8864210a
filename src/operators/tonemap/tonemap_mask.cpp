// The mask operators: each derives a 16-bit selection mask from one feature
// of the image, shapes it (exponent, softening blur, stretch, inversion) and
// intersects it with the core's global mask; the post-processing run then
// confines the following operators to that mask. MaskRemove ends a masked
// section by freeing the global buffers.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/blur.h"
#include "core/heap_block.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame.h"
#include "operators/tonemap/tonemap_mask.h"
#include "runtime/mask_workers.h"

namespace kf::operators::tonemap {

namespace {

// runMask drives every feature mask: it builds a luminance plane, fills the work mask from the
// chosen feature, stretches, blurs, stretches again and optionally inverts it, then takes the
// minimum with the global mask and stretches that too. Both masks live in the core's global
// buffers, which must already exist in the size of the image. Each step runs in parallel row bands
// that get their data through one argument struct. The image itself is written only by the
// optional preview, which paints the mask over the destination.
constexpr float kToUnit = 1.5259022e-05f;  // 1/65535 as the masks form it
// Size of the per-job result arrays, so normalize may not start more jobs than this.
constexpr int kMaxStripes = 32;

enum class Feature { Detail, Luminance, Saturation, Color, Highlights, Shadows, ChannelR, ChannelG, ChannelB, MinMax };

// Lives on the stack of runMask and is shared by all its jobs. Workers read it, except
// rangeWorker, which writes its own stripe slots.
struct MaskArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    uint16_t* dest = nullptr;
    const uint16_t* plane = nullptr;
    uint16_t* work = nullptr;    // mask of this operator
    uint16_t* global = nullptr;  // combined mask
    uint16_t* target = nullptr;  // mask a range, stretch or invert pass works on
    Feature feature = Feature::Luminance;
    float gamma = 1.0f;
    float floor = 0.0f;
    float strength = 0.0f;  // luminance admixture s
    float colour[3] = {0.0f, 0.0f, 0.0f};
    float lower = 0.0f;
    float upper = 1.0f;
    int opacity = 0;
    int stripeMin[kMaxStripes] = {};
    int stripeMax[kMaxStripes] = {};
};

const MaskArgs& argsOf(const TaskFuncParams& job) { return *static_cast<const MaskArgs*>(job.args); }

float signum(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// The admixture term: a positive strength adds the upper half of the
// luminance range, a negative one the lower half; never negative.
int admixture(float s, int L) {
    // With s = 1, a luminance of 49152 adds 32768, and anything up to 32768 adds nothing.
    if (s > 0.0f) return MP_TruncToInt(s * 2.0f * float(std::max(0, L - 32768)));
    // Both factors are negative or zero, so the product is not negative: s = -0.5 and L = 16384
    // give -0.5 * -32766 = 16383. From 32767 upwards the term is 0.
    if (s < 0.0f) return MP_TruncToInt(s * float(2 * std::min(32767, L) - 65534));
    return 0;
}

float featureOf(const MaskArgs& a, int L, const uint16_t* px) {
    const float r = float(px[0]) * kToUnit, g = float(px[1]) * kToUnit, b = float(px[2]) * kToUnit;
    const float l = float(L) * kToUnit;
    switch (a.feature) {
        case Feature::Luminance: return l;
        case Feature::Saturation: {
            const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
            float d = mx - mn;
            // A grey pixel gets a tiny spread instead of none, so its saturation is small but not
            // zero: 0.002 at a brightness of 0.5. Pure black is caught in the next line before the
            // division.
            if (d <= 0.0f) d = 0.001f;
            return mx == 0.0f ? 0.0f : std::clamp(d / mx, 0.0f, 1.0f);
        }
        case Feature::Color: {
            const float dr = 1.0f - std::fabs(a.colour[0] - r), dg = 1.0f - std::fabs(a.colour[1] - g),
                        db = 1.0f - std::fabs(a.colour[2] - b);
            // The mean of the squared closeness per channel, 1 for an exact match. The fourth
            // power narrows the selection: a pixel that is off by 0.5 in each channel has S = 0.25
            // and ends near 0.004.
            const float S = (dr * dr + dg * dg + db * db) / 3.0f;
            return (S * S) * (S * S);
        }
        // Zero up to mid grey, then rising to 1 at white, so 0.75 gives 0.5. Shadows mirror this,
        // where 0.25 gives 0.5.
        case Feature::Highlights: return std::max(0.0f, 2.0f * l - 1.0f);
        case Feature::Shadows: return std::max(0.0f, 2.0f * (1.0f - l) - 1.0f);
        case Feature::ChannelR:
        case Feature::ChannelG:
        case Feature::ChannelB: {
            const int c = a.feature == Feature::ChannelR ? 0 : (a.feature == Feature::ChannelG ? 1 : 2);
            // The share of one channel in the pixel's sum. The added 1 avoids dividing by zero on
            // black, and squaring favours dominant channels: a neutral pixel gives about 0.11.
            const float q = float(px[c]) / (float(px[0]) + float(px[1]) + float(px[2]) + 1.0f);
            return q * q;
        }
        // Detail arrives here when the image is a single column wide, and its feature is then 0
        // everywhere.
        default: return 0.0f;
    }
}

void featureWorker(TaskFuncParams job) {
    const MaskArgs& a = argsOf(job);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            const int L = a.plane[row + x];
            const int t = admixture(a.strength, L);
            int64_t value;
            if (a.feature == Feature::MinMax) {
                const float l = float(L) * kToUnit;
                // Both ends of the window are included. Inside it the mask is already full, so the
                // admixture can only raise pixels outside.
                value = (l >= a.lower && l <= a.upper ? 65535 : 0) + int64_t(t);
            } else {
                const float F = featureOf(a, L, a.source + (row + x) * 3);
                // The floor lifts the feature just above zero before the power is taken, and F = 1
                // still gives exactly 1. The sum with the admixture can pass 65535, hence the
                // wider type and the clamp below.
                value = MP_TruncToInt(65535.0f * std::pow(F * (1.0f - a.floor) + a.floor, a.gamma)) + int64_t(t);
            }
            a.work[row + x] = uint16_t(std::clamp<int64_t>(value, 0, 65535));
        }
    }
}

void rangeWorker(TaskFuncParams job) {
    auto& a = *static_cast<MaskArgs*>(job.args);
    const size_t w = size_t(a.width);
    int mn = 65535, mx = 0;
    for (size_t i = size_t(job.y0) * w; i < size_t(job.y1) * w; ++i) {
        mn = std::min<int>(mn, a.target[i]);
        mx = std::max<int>(mx, a.target[i]);
    }
    // Each job writes only the slot of its own index, so no lock is needed. normalize merges the
    // slots after the wait.
    a.stripeMin[job.jobIndex] = mn;
    a.stripeMax[job.jobIndex] = mx;
}

void combineWorker(TaskFuncParams job) {
    const MaskArgs& a = argsOf(job);
    const size_t w = size_t(a.width);
    // The minimum acts as an intersection: a pixel stays selected only as far as both masks select
    // it, so successive mask operators narrow the selection.
    for (size_t i = size_t(job.y0) * w; i < size_t(job.y1) * w; ++i) a.global[i] = std::min(a.global[i], a.work[i]);
}

void previewWorker(TaskFuncParams job) {
    const MaskArgs& a = argsOf(job);
    const size_t w = size_t(a.width);
    // A 14-bit opacity: 16384 replaces the image with the grey mask, 8192 shows both by halves.
    const int32_t c = a.opacity;
    for (size_t i = size_t(job.y0) * w; i < size_t(job.y1) * w; ++i) {
        const int32_t M = a.global[i];
        for (int k = 0; k < 3; ++k) {
            uint16_t& d = a.dest[i * 3 + k];
            d = uint16_t(((16384 - c) * int32_t(d) + c * M) >> 14);
        }
    }
}

// The result only points to a, which must therefore outlive the tasks started from it.
TaskFuncParams templateOf(MaskArgs& a, MP_Params* params) {
    TaskFuncParams t;
    t.args = &a;
    t.params = params;
    return t;
}

// Stretches a mask's value range to 0..65532; a constant mask stays.
void normalize(MaskArgs& a, uint16_t* mask) {
    const int h = a.height;
    a.target = mask;
    const int k = std::min(MP_UI_GetThreadCount(), kMaxStripes);
    TaskFuncParams t = templateOf(a, nullptr);
    int start = 0;
    // With fewer rows than jobs some bands are empty. Their slots hold zeros or values from an
    // earlier call, which would distort the minimum and maximum, so only the used ones are merged.
    bool used[kMaxStripes] = {};
    for (int i = 1; i <= k; ++i) {
        const int end = MP_MT_BandEnd(i, k, h);
        if (end <= start) continue;
        t.y0 = start;
        t.y1 = end;
        t.jobIndex = i - 1;
        used[i - 1] = true;
        MP_MT_StartTask(rangeWorker, &t);
        start = end;
    }
    MP_MT_WaitAllTasks();
    int mn = 65535, mx = 0;
    for (int i = 0; i < k; ++i)
        if (used[i]) {
            mn = std::min(mn, a.stripeMin[i]);
            mx = std::max(mx, a.stripeMax[i]);
        }
    // Also keeps a range of zero width away from the stretch worker.
    if (mn >= mx) return;
    MP_MaskWorkerArgs stretch;
    stretch.width = a.width;
    stretch.height = h;
    stretch.mask = mask;
    stretch.normMin = mn;
    stretch.normMax = mx;
    TaskFuncParams st;
    st.args = &stretch;
    MP_MT_RunRowBands(MP_MT_NormalizePlane, st, h);
}

void invert(MaskArgs& a, uint16_t* mask) {
    MP_MaskWorkerArgs inv;
    inv.width = a.width;
    inv.height = a.height;
    inv.mask = mask;
    TaskFuncParams t;
    t.args = &inv;
    MP_MT_RunRowBands(MP_MT_InvertMask, t, a.height);
}

// Exponent of the feature members: 1 at P0 = 0.5, about 0.001 at 1, about 5 at 0.
float exponentOf(float p0) {
    if (p0 >= 0.5f) {
        // The factor 1.999 instead of 2 keeps d below 1, so the exponent stays above zero at p0 =
        // 1. At p0 = 0.75 it is about 0.75, and at 0.25 the other branch gives about 2.
        const float d = (p0 - 0.5f) * 1.999f;
        return 1.0f - d * d;
    }
    const float d = (0.5f - p0) * 1.999f;
    return 1.0f + 4.0f * (d * d);
}

bool invertFlag(float row) {
    // In effect a switch that turns on at about 0.6. Values of -1.4 and below count as on too.
    const float v = row + 0.4f;
    return v >= 1.0f || v <= -1.0f;  // trunc(row + 0.4) != 0
}

int previewOpacity(float row) {
    // The comparison sends negative values and NaN to 0, so only values that fit are converted to
    // int.
    const float v = row * 16384.0f;
    return v > 0.0f ? int(std::min(v, 16384.0f)) : 0;
}

MaskStepObserver g_observer = nullptr;

int runMask(Feature feature, unsigned width, unsigned height, const uint16_t* source, uint16_t* dest,
            int bytesIn, int bytesOut, MP_Params* params) {
    const int w = int(width), h = int(height);
    const bool minmax = feature == Feature::MinMax;
    // Rows move by one for MinMax, whose window takes the first two.
    const int softRow = minmax ? 2 : 1, admixRow = minmax ? 3 : 2, invertRow = minmax ? 4 : 3,
              previewRow = minmax ? 5 : 4;
    MaskArgs a;
    a.width = w;
    a.height = h;
    a.source = source;
    a.dest = dest;
    a.feature = feature;
    const float p0 = params->p[0][0];
    // For Detail the exponent falls from 0.8 at p0 = 0 to 0.001 at 1. Only featureWorker reads it;
    // the edge worker gets p0 itself through maskBase.
    a.gamma = feature == Feature::Detail ? 0.8f - 0.799f * std::sqrt(p0) : exponentOf(p0);
    // Between 0.000001 at p0 = 1 and 0.0001 at p0 = 0, so pow never sees a base of zero.
    a.floor = ((1.0f - p0) * 0.99f + 0.01f) * 0.0001f;
    const float adm = params->p[admixRow][0] - 0.5f;
    // The setting is neutral at 0.5 and squared with its sign kept, which gives fine control near
    // the middle: 0.75 yields 0.25, and 0.25 yields -0.25.
    a.strength = signum(adm) * ((2.0f * std::fabs(adm)) * (2.0f * std::fabs(adm)));
    const bool inverted = invertFlag(params->p[invertRow][0]);
    a.opacity = previewOpacity(params->p[previewRow][0]);
    // Up to 50 pixels at a scaling factor of 1, scaled along with a preview so that the softening
    // matches its size.
    const float radius = params->p[softRow][0] * 50.0f * params->previewscalingfactor;
    for (int c = 0; c < 3; ++c) a.colour[c] = params->p[5][2 + c];
    a.lower = params->p[0][0] * 0.999f;
    a.upper = params->p[1][0] * 0.999f + 0.001f;
    // Crossed limits would select nothing. Settings of 0.5 and 0.2 give 0.4995 and 0.2008, and the
    // window becomes 0.4995..0.5005.
    if (a.upper <= a.lower) a.upper = a.lower + 0.001f;

    a.work = MP_UI_GetGlobalWorkMaskBuffer();
    a.global = MP_UI_GetGlobalMaskBuffer();
    if (!a.work || !a.global || w <= 0 || h <= 0) return MP_ZEROPOINTER;
    // Buffers made for another image size would be written past their end.
    if (MP_UI_GetGlobalBufferWidth() != w || MP_UI_GetGlobalBufferHeight() != h) return MP_ZEROPOINTER;

    const size_t pixels = size_t(w) * size_t(h);
    kf::core::HeapBlock<uint16_t> plane(static_cast<uint16_t*>(frameAllocate(pixels * 2, false)));
    if (!plane) return MP_OUTOFMEMORY;
    kf::core::HeapBlock<uint16_t> base;
    // The pre-pass image is optional: if its allocation fails, the run goes on with a null prepass
    // instead of stopping.
    if (MP_UI_GetPrePassFlags() > 0) base.reset(static_cast<uint16_t*>(frameAllocate(pixels * 6, false)));
    if (base) MP_calcBlurredBase(p0, source, base.get(), w, h, bytesIn, bytesOut);
    a.plane = plane.get();

    MP_MaskWorkerArgs lum;
    lum.width = w;
    lum.height = h;
    lum.source = source;
    lum.luminance = plane.get();
    lum.mask = a.work;
    lum.prepass = base.get();
    lum.invertSign = 1.0f;
    lum.maskBase = p0;
    lum.brightnessWeight = a.strength;
    TaskFuncParams lt;
    lt.args = &lum;
    lt.params = params;
    // Fills the plane that featureWorker reads through a.plane, so it must finish before the
    // feature pass.
    MP_MT_RunRowBands(MP_MT_CalcMaskLuminance, lt, h);

    // The edge worker needs two columns; a single column has no detail.
    if (feature == Feature::Detail && w >= 2)
        MP_MT_RunRowBands(MP_MT_CalcEdgeMask, lt, h);
    else
        MP_MT_RunRowBands(featureWorker, templateOf(a, params), h);

    // The first stretch gives the blur a full-range mask to work on. Blurring flattens peaks and
    // narrows the range, so a second stretch follows.
    normalize(a, a.work);
    int passes = 0;
    // Below 1 there is no blur, at exactly 1 a single pass, and above that two.
    if (radius >= 1.0f) {
        passes = radius > 1.0f ? 2 : 1;
        // A panorama's seam is continuous: the blur wraps left to right.
        if (MP_UI_GetPanoramaMode() != 0)
            MP_MT_BoxBlurGrey16WrapH(MP_TruncToInt(radius), passes, w, h, a.work, a.work);
        else
            MP_MT_BoxBlurGrey16(MP_TruncToInt(radius), passes, w, h, a.work, a.work, 2, 2);
    }
    if (g_observer) g_observer(passes);
    normalize(a, a.work);
    // Inverting after the last stretch keeps the full range, and it must precede the intersection
    // so that masks from earlier operators are not inverted as well.
    if (inverted) invert(a, a.work);
    MP_MT_RunRowBands(combineWorker, templateOf(a, params), h);
    // The intersection may leave only low values, so the combined mask is stretched back to full
    // range for the next user.
    normalize(a, a.global);
    // Opacities below 3 of 16384 count as off, and the destination is then not touched.
    if (a.opacity >= 3) MP_MT_RunRowBands(previewWorker, templateOf(a, params), h);
    return MP_SUCCESS;
}

}  // namespace

void setMaskStepObserver(MaskStepObserver observer) { g_observer = observer; }

}  // namespace kf::operators::tonemap

using kf::operators::tonemap::Feature;

KF_OPERATOR_ENTRY(MP_calcPixelMaskRemove) {
    (void)width, (void)height, (void)source, (void)destination, (void)bytesPerPixelIn, (void)bytesPerPixelOut,
        (void)params;
    MP_UI_FreeGlobalBuffers();
    return MP_SUCCESS;
}

// The entries differ only in the feature they pass on. MinMax also shifts the parameter rows
// inside runMask.
#define KF_MASK_ENTRY(name, feature)                                                                          \
    KF_OPERATOR_ENTRY(name) {                                                                                 \
        return kf::operators::tonemap::runMask(feature, width, height, source, destination, bytesPerPixelIn, \
                                               bytesPerPixelOut, params);                                     \
    }

KF_MASK_ENTRY(MP_calcPixelMaskDetail, Feature::Detail)
KF_MASK_ENTRY(MP_calcPixelMaskLuminance, Feature::Luminance)
KF_MASK_ENTRY(MP_calcPixelMaskSaturation, Feature::Saturation)
KF_MASK_ENTRY(MP_calcPixelMaskColor, Feature::Color)
KF_MASK_ENTRY(MP_calcPixelMaskHighlights, Feature::Highlights)
KF_MASK_ENTRY(MP_calcPixelMaskShadows, Feature::Shadows)
KF_MASK_ENTRY(MP_calcPixelMaskChannelR, Feature::ChannelR)
KF_MASK_ENTRY(MP_calcPixelMaskChannelG, Feature::ChannelG)
KF_MASK_ENTRY(MP_calcPixelMaskChannelB, Feature::ChannelB)
KF_MASK_ENTRY(MP_calcPixelMaskMinMax, Feature::MinMax)
