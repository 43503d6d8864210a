// Motion blurs: the mean of the source along a straight segment through
// each pixel, in the direction of a drawn line (with a glow term, and a
// tone curve deciding per luminance how much blur a pixel takes), the
// deblur along the same segment, and a spin blur along arcs about the image
// centre. Samples are nearest pixels with integer sums.
#include <algorithm>
#include <cmath>

#include "core/mp_init.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/splines.h"
#include "operators/style/geometry_entries.h"
#include "operators/style/geometry_frame.h"
#include "operators/style/geometry_shared.h"

using kf::style::slider;

namespace {

struct BlurArgs : MP_EffectArgs {
    // Drawn line in pixels, and the glow or sharpening strength.
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f, amount = 0.0f;
    float preview = 1.0f;
    float lum[3] = {0.0f, 0.0f, 0.0f};
    // Spin blur: sample count and angle step in 1/2670136 radian.
    int samples = 0;
    int32_t angleStep = 0;
};

const BlurArgs& argsOfMotionBlur(const TaskFuncParams& job) { return *static_cast<const BlurArgs*>(job.args); }

// The segment through a pixel: a quarter of the drawn line centred on it,
// sampled every `step`-th of n positions.
struct Segment {
    float startX = 0.0f, startY = 0.0f;  // offset of the first sample
    float incX = 0.0f, incY = 0.0f;      // offset between samples
    int n = 1, step = 1;
    float mean = 0.0f;  // weight of one sample: step / n / 65535
};

Segment segmentOf(const BlurArgs& a) {
    Segment s;
    const float dx = a.x1 - a.x0, dy = a.y1 - a.y0;
    const float ux = dx / 4.0f, uy = dy / 4.0f;
    const int len = MP_TruncToInt(std::sqrt(ux * ux + uy * uy));
    s.step = std::max(1, MP_TruncToInt(std::pow(std::fmax(float(len) - 1000.0f, 0.0f), 0.125f)));
    s.n = std::max(1, std::min(len, MP_TruncToInt(a.preview * KF_ST_DIRBLUR_MAX_SAMPLES)));
    s.startX = -dx / 8.0f;
    s.startY = -dy / 8.0f;
    s.incX = ux * float(s.step) / float(s.n);
    s.incY = uy * float(s.step) / float(s.n);
    s.mean = (float(s.step) / float(s.n)) * (1.0f / 65535.0f);
    return s;
}

// Mean colour along the segment through (x, y): columns clamped to the image,
// or wrapped once in panorama mode; rows clamped. Can exceed 1 slightly when
// step does not divide n (each sample weighs step / n).
inline MP_Float3 segmentMean(const BlurArgs& a, const Segment& s, int x, int y, bool panorama) {
    float px = float(x) + s.startX, py = float(y) + s.startY;
    int64_t r = 0, g = 0, b = 0;
    const int w = a.sizex, h = a.sizey;
    for (int k = 0; k < s.n; k += s.step) {
        int ix = MP_TruncToInt(px), iy = MP_TruncToInt(py);
        if (panorama) {
            if (ix < 0) ix += w;
            if (ix >= w) ix -= w;
        }
        ix = std::clamp(ix, 0, w - 1);
        iy = std::clamp(iy, 0, h - 1);
        const uint16_t* c = a.source + (size_t(iy) * size_t(w) + size_t(ix)) * 3;
        r += c[0];
        g += c[1];
        b += c[2];
        px += s.incX;
        py += s.incY;
    }
    return MP_Float3{float(r) * s.mean, float(g) * s.mean, float(b) * s.mean};
}

inline float curveWeight(const BlurArgs& a, MP_Float3 o) {
    const float l = o.y * a.lum[1] + o.x * a.lum[0] + o.z * a.lum[2];
    return MP_CurveTable[kf::style::tableIndex(l * 65535.0f)];
}

void fillCurve(int first, int end, const MP_Params* params) {
    const float* s = params->p[KF_ST_DIRBLUR_CURVE_ROW];
    MP_cubicSplineTable(first, end, MP_CurveTable, s[0], s[2], s[4], s[6], s[8], s[10], s[1], s[3], s[5], s[7], s[9],
                        s[11]);
}

}  // namespace

void MP_MT_CalcCurveTable2(TaskFuncParams job) {
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    if (job.params && end > first) fillCurve(first, end, job.params);
}

void MP_MT_CalcDirSharpenTables(TaskFuncParams job) {
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    if (!job.params || end <= first) return;
    fillCurve(first, end, job.params);
    for (int i = first; i < end; ++i) MP_GradationTable[i] = std::pow(float(i) / 65535.0f, 0.65f);
}

void MP_MT_ComposeDirBlur(TaskFuncParams job) {
    const BlurArgs& a = argsOfMotionBlur(job);
    const Segment s = segmentOf(a);
    const bool panorama = MP_UI_GetPanoramaMode() != 0;
    const float glow = a.amount;
    kf::style::geo::effectRows<true>(job, KF_ST_DIRBLUR_GEOMETRY_ROW, [&](int x, int y, MP_Float3 o) {
        const float v = curveWeight(a, o);
        const MP_Float3 m = segmentMean(a, s, x, y, panorama);
        const float mean[3] = {m.x, m.y, m.z}, own[3] = {o.x, o.y, o.z};
        float e[3];
        for (int c = 0; c < 3; ++c) {
            const float g = std::min(1.0f, (mean[c] * mean[c] + own[c] * own[c]) * KF_ST_GLOW_FACTOR);
            e[c] = (1.0f - v) * own[c] + v * ((1.0f - glow) * mean[c] + glow * g);
        }
        return MP_Float3{e[0], e[1], e[2]};
    });
}

void MP_MT_ComposeDirSharpen(TaskFuncParams job) {
    const BlurArgs& a = argsOfMotionBlur(job);
    const Segment s = segmentOf(a);
    const bool panorama = MP_UI_GetPanoramaMode() != 0;
    const float strength = a.amount;
    kf::style::geo::effectRows<true>(job, KF_ST_DIRBLUR_GEOMETRY_ROW, [&](int x, int y, MP_Float3 o) {
        const float v = curveWeight(a, o);
        const MP_Float3 m = segmentMean(a, s, x, y, panorama);
        const float mean[3] = {m.x, m.y, m.z}, own[3] = {o.x, o.y, o.z};
        float e[3];
        for (int c = 0; c < 3; ++c) {
            // The mean can exceed 1 a little (see segmentMean), so the
            // difference is limited to the table's last entry.
            const int k = MP_TruncToRange(std::fabs(mean[c] - own[c]) * 65535.0f, 0, 65535);
            const float sharp = mean[c] >= own[c] ? own[c] - MP_GradationTable[k] : own[c] + MP_GradationTable[k];
            e[c] = (1.0f - v) * own[c] + v * ((1.0f - strength) * own[c] + strength * sharp);
        }
        return MP_Float3{e[0], e[1], e[2]};
    });
}

void MP_MT_ComposeRadialBlur(TaskFuncParams job) {
    const BlurArgs& a = argsOfMotionBlur(job);
    const int w = a.sizex, h = a.sizey;
    const float cx = float(w) * 0.5f, cy = float(h) * 0.5f;
    const uint32_t J = uint32_t(a.angleStep);
    kf::style::geo::effectRows<true>(job, KF_ST_RADIALBLUR_GEOMETRY_ROW, [&](int x, int y, MP_Float3 o) {
        const float dx = float(x) - cx, dy = float(y) - cy;
        const float d = std::sqrt(dx * dx + dy * dy);
        const uint32_t G = uint32_t(MP_TruncToInt((std::atan2(dy, dx) - 1.57079637f) * 2670136.0f));
        int64_t r = 0, g = 0, b = 0;
        int count = 0;
        for (int k = 0; k < a.samples; ++k) {
            // Angles wrap: the sums are formed modulo 2^32 and only bits 8..23
            // index the table.
            const uint32_t i = ((G + uint32_t(k) * J) >> 8) & 0xFFFFu;
            const int xs = MP_TruncToInt(cx - d * MP_CurveTable[i]);
            const int ys = MP_TruncToInt(d * MP_CurveTable[(i + 0x4000u) & 0xFFFFu] + cy);
            if (xs < 0 || xs >= w || ys < 0 || ys >= h) continue;
            const uint16_t* c = a.source + (size_t(ys) * size_t(w) + size_t(xs)) * 3;
            r += c[0];
            g += c[1];
            b += c[2];
            ++count;
        }
        if (count == 0) return o;
        const float m = (1.0f / 65535.0f) / float(count);
        return MP_Float3{float(r) * m, float(g) * m, float(b) * m};
    });
}

namespace {

int runLineBlur(BlurArgs& a, MP_Params* params, unsigned width, unsigned height, uint16_t* source,
                uint16_t* destination, MP_TaskFunc worker, kf::style::geo::TableFill tables) {
    const float W = float(width), H = float(height);
    a.amount = slider(params, 0, 0);
    a.x0 = W * slider(params, 1, 0);
    a.y0 = H * slider(params, 1, 1);
    a.x1 = W * slider(params, 1, 2);
    a.y1 = H * slider(params, 1, 3);
    a.preview = std::min(kf::style::previewScale(params), 1.0f);
    a.lum[0] = params->lumr;
    a.lum[1] = params->lumg;
    a.lum[2] = params->lumb;
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_DIRBLUR_LAYER_ROW,
                                     KF_ST_DIRBLUR_GEOMETRY_ROW, 1, worker, worker, tables);
}

}  // namespace

// p[0][0] glow, p[1][0..3] the drawn line (start x, y, end x, y as shares of
// the size), row 2 the tone curve over luminance.
KF_OPERATOR_ENTRY(MP_calcPixelDirBlur) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    BlurArgs a;
    return runLineBlur(a, params, width, height, source, destination, MP_MT_ComposeDirBlur,
                       [](TaskFuncParams t) { MP_MT_RunTablePass(MP_MT_CalcCurveTable2, t); });
}

// As the directional blur, with the sharpening strength in p[0][0].
KF_OPERATOR_ENTRY(MP_calcPixelDirSharpen) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    BlurArgs a;
    return runLineBlur(a, params, width, height, source, destination, MP_MT_ComposeDirSharpen,
                       [](TaskFuncParams t) { MP_MT_RunTablePass(MP_MT_CalcDirSharpenTables, t); });
}

// p[0][0] amount (sample count), p[1][0] arc angle (0.5 none). The arc
// spans about the same angle at every preview scale.
KF_OPERATOR_ENTRY(MP_calcPixelRadialBlur) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    BlurArgs a;
    // A preview is never larger than the image: scales above 1 count as 1,
    // which also bounds the work per pixel.
    const float s = std::min(kf::style::previewScale(params), 1.0f);
    a.samples = MP_TruncToRange(slider(params, 0, 0) * KF_ST_RADIALBLUR_MAX_SAMPLES * s, 0,
                                int(KF_ST_RADIALBLUR_MAX_SAMPLES));
    const float A = ((1.0f - slider(params, 1, 0)) - 0.5f) * 2.0f * 3.14159274f;
    a.angleStep = MP_TruncToInt((1.0f / s) * 0.002f * A * 2670136.0f);
    return kf::style::geo::runMapped(a, params, width, height, source, destination, KF_ST_RADIALBLUR_LAYER_ROW,
                                     KF_ST_RADIALBLUR_GEOMETRY_ROW, 1, MP_MT_ComposeRadialBlur,
                                     MP_MT_ComposeRadialBlur, kf::style::geo::sineTable);
}
