// Structure tone: a small colour-gradient texture, turned and stretched over
// the image, colours each pixel at the pixel's own luminance; the result's
// shadows and highlights are pulled towards middle grey and a gradation
// curve over the source luminance decides how much toning each pixel gets.
#include <algorithm>
#include <cmath>

#include "core/image_ops.h"
#include "core/optables.h"
#include "core/samplers.h"
#include "core/splines.h"
#include "operators/common/heap_block.h"
#include "operators/common/hsv.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/light_structures.h"
#include "operators/light/texture_frame.h"

namespace kf::light {

// Gives the share of the turned texture that is stretched over the image. It repeats every quarter
// turn: turn 0 gives 0.95, while 0.125 gives q = 0.125 and 0.95 - 0.5 * 0.85 = 0.525, the
// narrowest window.
float toneZoom(float turn) {
    const float q = std::fmod(std::fabs(0.5f - turn), 0.25f);
    if (!(q == q)) return 0.95f;  // NaN or infinite turn: the unturned window
    return 0.95f - (0.5f - std::fabs(0.5f - 4.0f * q)) * 0.85f;
}

namespace {

constexpr int kLayerRowStructureTone = 8;
constexpr int kGeometryRowStructureTone = 9;

// Indices into TextureArgs::v, filled by the entry and read by ToneForm.
enum { kF, kHueStructureTone, kSatStructureTone, kAs, kAh, kM, kLumRStructureTone, kLumGStructureTone, kLumBStructureTone };

// Fills this job's part of MP_GradationTable from the twelve numbers in p[7], handing the spline
// the six even entries first and then the six odd ones. An empty range returns early.
void toneTableWorker(TaskFuncParams job) {
    const float* r = job.params->p[7];
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    if (end <= first) return;
    MP_cubicSplineTable(first, end, MP_GradationTable, r[0], r[2], r[4], r[6], r[8], r[10], r[1], r[3], r[5], r[7],
                        r[9], r[11]);
}

struct ToneForm {
    // Weighted with the luminance factors from the parameters, so source, texture and result are
    // all measured on the same scale.
    static float lum(const TextureArgs& a, MP_Float3 c) {
        return c.x * a.v[kLumRStructureTone] + c.y * a.v[kLumGStructureTone] + c.z * a.v[kLumBStructureTone];
    }
    static MP_Float3 tone(const TextureArgs& a, int x, int y, MP_Float3 c) {
        const float m = a.v[kM];
        float t[3];
        // Centres the window of size m on the texture: with m = 0.95 the image spans 0.025 to
        // 0.975 of its width and height.
        MP_GetPixel16Bilinear((float(x) / float(a.sizex) * m + 0.5f * (1.0f - m)) * float(a.tw),
                              (float(y) / float(a.sizey) * m + 0.5f * (1.0f - m)) * float(a.th), a.tw, a.th,
                              reinterpret_cast<const uint16_t*>(a.tex), t);
        const float J = lum(a, c);
        float H = 0.0f, S = 0.0f, V = 0.0f;
        MP_calcRGBToHSV(t[0], t[1], t[2], &H, &S, &V);
        S += a.v[kSatStructureTone];
        if (S > 1.0f) S = 1.0f;
        // Keeps a little saturation after the shift; the negated test also turns NaN into 0.001.
        if (!(S >= 0.001f)) S = 0.001f;
        H += a.v[kHueStructureTone];
        // One step of 360 is enough for a hue in 0..360 because the entry limits the shift to
        // +-360; 300 + 120 comes back as 60.
        if (H < 0.0f) H += 360.0f;
        if (H >= 360.0f) H -= 360.0f;
        MP_Float3 tp{t[0], t[1], t[2]};
        if (!MP_calcHSVToRGB(H, S, V, &tp.x, &tp.y, &tp.z)) tp = MP_Float3{t[0], t[1], t[2]};
        const MP_Float3 t2{tp.x * J, tp.y * J, tp.z * J};
        const float N = lum(a, t2);
        const float f = a.v[kF];
        // Rescales the tinted colour to the source luminance J. With J = 0.4 and a tint of
        // luminance 0.5, N is 0.2 and k is 2f, so mixing by f changes colour but not luminance. A
        // black tint would divide by zero and uses f alone.
        const float k = N <= 0.0f ? f : J / N * f;
        MP_Float3 P{(1.0f - f) * c.x + k * t2.x, (1.0f - f) * c.y + k * t2.y, (1.0f - f) * c.z + k * t2.z};
        // The 0.001 keeps the division below away from zero for black pixels.
        const float SP = lum(a, P) + 0.001f;
        const float as = SP < 0.5f ? a.v[kAs] : a.v[kAh];
        // Moves the luminance SP towards 0.5 by the share as. For SP = 0.2 and as = 0.5 the target
        // is 0.35 * 0.999, a factor of about 1.75 for all three channels, so shadows rise and
        // highlights sink.
        const float factor = ((1.0f - as) * SP + as * 0.5f) * 0.999f / SP;
        P = MP_Float3{(P.x + 0.001f) * factor, (P.y + 0.001f) * factor, (P.z + 0.001f) * factor};
        // Looked up by the source luminance, not the toned one: 0 leaves the source pixel and 1
        // takes the full toning.
        const float U = MP_GradationTable[MP_TruncToInt(J * 65535.0f) & 0xFFFF];
        return MP_Float3{U * P.x + (1.0f - U) * c.x, U * P.y + (1.0f - U) * c.y, U * P.z + (1.0f - U) * c.z};
    }
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t* s) {
        const MP_Float3 e = tone(a, x, y, sourcePixel(s));
        return MP_Float3{std::min(e.x, 1.0f), std::min(e.y, 1.0f), std::min(e.z, 1.0f)};
    }
    // Needs no cap of its own, since writeClamped limits both ends.
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(tone(a, x, y, sourcePixel(s)), o);
    }
};

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelStructureTone) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureRef t;
    // 6 bytes per texel, that is three 16-bit channels, which the casts to uint16_t here and in
    // tone() rely on.
    if (!pickTexture(params->p[0][0], kToneFirst, kToneCount, 6, &t)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    // Receives the turned copy, so the slot's own texels are not written. a.tex points into it, so
    // it must live until the pixel pass is over.
    kf::operators::HeapBlock turned(size_t(t.width) * size_t(t.height) * 6);
    if (!turned) return MP_OUTOFMEMORY;
    const float turn = boundedScalar(params->p[2][0]);
    if (MP_MT_PolarTwist(t.width, t.height, reinterpret_cast<const uint16_t*>(t.data), turned.as<uint16_t>(),
                         turnValue(1.0f - turn), 0.5f, 0.0f, 0.5f, 0.5f, 0) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    const int W = int(width), H = int(height);
    MP_calcGeometryPrepare(W, H, kGeometryRowStructureTone, params);
    TextureArgs a;
    a.tex = turned.as<uint8_t>();
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = kGeometryRowStructureTone;
    a.v[kF] = boundedScalar(params->p[1][0]);
    // 0.5 means no shift; 0 and 1 give -180 and +180 degrees.
    a.v[kHueStructureTone] = std::clamp(boundedScalar((params->p[3][0] - 0.5f) * 360.0f), -360.0f, 360.0f);
    a.v[kSatStructureTone] = boundedScalar(2.0f * params->p[4][0] - 1.0f);
    a.v[kAs] = boundedScalar(params->p[5][0]);
    a.v[kAh] = boundedScalar(params->p[6][0]);
    // Must get the same turn as the twist above, or the window would not match the texture's
    // angle.
    a.v[kM] = toneZoom(turn);
    a.v[kLumRStructureTone] = boundedScalar(params->lumr, 1.0e3f);
    a.v[kLumGStructureTone] = boundedScalar(params->lumg, 1.0e3f);
    a.v[kLumBStructureTone] = boundedScalar(params->lumb, 1.0e3f);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    // The pixel pass reads the gradation table, so it has to be filled first.
    MP_MT_RunTablePass(toneTableWorker, tmpl);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, kLayerRowStructureTone);
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = destination;  // each pixel reads only itself
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    MP_RunBlockPass(MP_UseFullWorker(params, kLayerRowStructureTone) ? texturePixelWorker<ToneForm, true>
                                                         : texturePixelWorker<ToneForm, false>,
                    tmpl, W, H, 4);
    return MP_SUCCESS;
}
