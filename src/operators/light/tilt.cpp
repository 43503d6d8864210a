// Tilt-shift blur and the tilt graduations: a sharp line through two points
// the user places, with an effect that grows with the distance from it. The
// blur averages a stepped window of the source (so it computes into the
// scratch buffer); fog, colour and gamma read only the pixel they write and
// write the destination directly.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/optables.h"
#include "operators/common/table_workers.h"
#include "operators/light/light_entries.h"
#include "operators/light/lens_effects.h"
#include "operators/light/light_internal.h"
#include "operators/light/texture_frame.h"

// Projects the pixel onto the infinite line through p1 and p2 and measures the gap to that foot
// point. lambda isn't clamped, so the line runs on past both points. Everything is in image
// fractions, not pixels: with the line at y = 0.5, the top row is 0.5 away at any image height.
float MP_calcTiltLineDistance(int x, int y, int width, int height, MP_TiltPoint p1, MP_TiltPoint p2) {
    const float u = float(x) / float(width), v = float(y) / float(height);
    const float dx = p2.x - p1.x, dy = p2.y - p1.y;
    float m = dx * dx + dy * dy;
    // Coinciding points give m = 0. The substitute keeps the division finite, and since dx and dy
    // are 0 too, the foot point is p1 and the result becomes the distance to that point.
    if (!(m > 0.0f)) m = 0.001f;
    const float lambda = ((u - p1.x) * dx + (v - p1.y) * dy) / m;
    const float fx = p1.x + lambda * dx, fy = p1.y + lambda * dy;
    return std::sqrt((u - fx) * (u - fx) + (v - fy) * (v - fy));
}

namespace kf::light {

namespace {

// Tilt-shift rows: blend row 4, geometry row 5.
constexpr int kShiftLayerRow = 4;
constexpr int kShiftGeometryRow = 5;
// The kernel width table covers row offsets -500..500 around its centre.
constexpr int kMaxRadius = 500;
// Row offset ky is read at lx[500 + ky], so offsets -500..500 need entries 0..1000. A radius above
// kMaxRadius would index outside them.
constexpr int kLxCentre = 500;

// The pixel forms receive a TextureArgs reference and cast it down to this type, so a pass running
// one of them must be given a TiltArgs.
struct TiltArgs : TextureArgs {
    MP_TiltPoint p1, p2;
    // Must stay at least 1: it is the increment of the window loops and a divisor in firstOffset.
    int step = 1;
    float exponent = 1.0f;  // colour curve exponent k of the tilt-shift
    const int16_t* lx = nullptr;
};

// `set` is the column of the x coordinate and y is the next one, so sets 0 and 2 read two points
// from one row.
MP_TiltPoint pointOf(const MP_Params* params, int row, int set) {
    return MP_TiltPoint{boundedScalar(params->p[row][set]), boundedScalar(params->p[row][set + 1])};
}

// ---- tilt-shift ----

// MP_GradationTable: the blur weight curve (i/65535)^s; MP_CurveTable: the
// colour-intensity curve ln(1 + i/65535)^k / ln(2)^k.
void tiltShiftTableWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const TiltArgs*>(job.args);
    const float s = a.power, k = a.exponent;
    // Dividing by ln(2)^k pins the last entry to 1 for every k. With k = 1, entry 32768 is about
    // ln(1.5) / ln(2) = 0.585.
    const float norm = std::pow(std::log(2.0f), k);
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    for (int i = first; i < end; ++i) {
        const float v = float(i) * (1.0f / 65535.0f);
        MP_GradationTable[i] = std::pow(v, s);
        MP_CurveTable[i] = std::pow(std::log(1.0f + v), k) / norm;
    }
}

// First offset of a window side: `from` raised by whole steps until pos +
// offset lies in the image.
inline int firstOffset(int from, int pos, int step) {
    // Moving by whole steps keeps the sampling grid in phase. With from = -7, pos = 3 and step =
    // 3, missing is 4, rounded up to 6, so the result is -1, which is on the grid -7, -4, -1.
    if (pos + from >= 0) return from;
    const int missing = -(pos + from);
    return from + (missing + step - 1) / step * step;
}

// The window mean of the source around (x, y) into a (0..1 units); false
// when the window holds no sample.
bool windowMean(const TiltArgs& a, int x, int y, MP_Float3* mean) {
    const int r = a.radius, step = a.step, W = a.sizex, H = a.sizey;
    int64_t sr = 0, sg = 0, sb = 0, count = 0;
    const int lastY = y + r < H - 1 ? r : H - 1 - y;
    for (int ky = firstOffset(-r, y, step); ky <= lastY; ky += step) {
        // lx holds the half width of each window row. A half width of 0 still samples the centre
        // column.
        const int h = std::clamp<int>(a.lx[kLxCentre + ky], 0, kMaxRadius);
        const int lastX = x + h < W - 1 ? h : W - 1 - x;
        const uint16_t* row = a.source + size_t(y + ky) * size_t(W) * 3;
        for (int kx = firstOffset(-h, x, step); kx <= lastX; kx += step) {
            const uint16_t* s = row + size_t(x + kx) * 3;
            // The sums need 64 bits: a full window at step 1 can approach 1001 x 1001 samples of
            // 65535, about 6.6e10.
            sr += s[0];
            sg += s[1];
            sb += s[2];
            ++count;
        }
    }
    // Clipping can skip every sample. With radius 1 and step 4 at y = 0, the first offset moves
    // from -1 to 3, past the last allowed offset 1.
    if (count == 0) return false;
    const float n = float(count);
    *mean = MP_Float3{float(sr) / 65535.0f / n, float(sg) / 65535.0f / n, float(sb) / 65535.0f / n};
    return true;
}

// Blurs first, then applies the colour curve to the blurred value. MP_GradationTable and
// MP_CurveTable must already be filled by tiltShiftTableWorker.
MP_Float3 tiltShiftEffect(const TiltArgs& a, int x, int y, const uint16_t* s) {
    MP_Float3 c = sourcePixel(s);
    const float d = MP_calcTiltLineDistance(x, y, a.sizex, a.sizey, a.p1, a.p2);
    // The effect reaches full strength half an image fraction from the line.
    const float t = std::min(2.0f * d, 1.0f);
    const float w = MP_GradationTable[MP_TruncToRange(t * 65535.0f, 0, 65535)];
    MP_Float3 m;
    // Weights up to 0.025 skip the costly window, which keeps a band around the line unblurred. m
    // is set only when windowMean returns true, so the order of the two conditions matters.
    if (w > 0.025f && windowMean(a, x, y, &m)) {
        // Mixing three times towards the same mean leaves (1 - w)^3 of the source: at w = 0.5 that
        // is 12.5 %, against 50 % for a single mix.
        for (int i = 0; i < 3; ++i) {
            c.x = (1.0f - w) * c.x + w * m.x;
            c.y = (1.0f - w) * c.y + w * m.y;
            c.z = (1.0f - w) * c.z + w * m.z;
        }
    }
    // The mask keeps the index inside the 65536 table entries.
    const auto curve = [](float v) { return MP_CurveTable[MP_TruncToInt(v * 65535.0f) & 0xFFFF]; };
    const float tr = curve(c.x), tg = curve(c.y), tb = curve(c.z);
    const float S = tr + tg + tb;
    // q restores the channel sum that the curve changed, so the curve shifts colour ratios and not
    // the total, until the cap. With k = 2, (0.5, 0.25, 0.25) curves to about (0.342, 0.104,
    // 0.104) and q = 1.82 gives (0.623, 0.189, 0.189). Black has S = 0 and keeps q = 1.
    const float q = S > 0.0f ? (c.x + c.y + c.z) / S : 1.0f;
    // Curves of extreme exponents hold infinities; their products count as
    // black rather than as an undefined colour.
    const auto cap = [](float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; };
    return MP_Float3{cap(tr * q), cap(tg * q), cap(tb * q)};
}

struct TiltShiftForm {
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t* s) {
        return tiltShiftEffect(static_cast<const TiltArgs&>(a), x, y, s);
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        MP_FastResultStep(effect(a, x, y, s), o);
    }
};

// ---- tilt fog ----

enum { kFogBand, kFogDensity, kFogProtect, kFogR, kFogG, kFogB, kLumRTilt, kLumGTilt, kLumBTilt };

// Reads the weights that readLuminance stored, so that must run first. The result is in the units
// of c.
float luminanceOf(const TextureArgs& a, MP_Float3 c) { return c.x * a.v[kLumRTilt] + c.y * a.v[kLumGTilt] + c.z * a.v[kLumBTilt]; }

// Fog is densest on the line and falls off as 1 - q^2. With a band value of 2, d = 0.125 gives q =
// 0.5 and a factor of 0.75, and fog ends at d = 0.25. The protect value thins it on bright pixels,
// and the texture sample modulates the rest.
float fogWeight(const TiltArgs& a, int x, int y, MP_Float3 c) {
    const float d = MP_calcTiltLineDistance(x, y, a.sizex, a.sizey, a.p1, a.p2);
    const float q = std::min(2.0f * d * a.v[kFogBand], 1.0f);
    // The texture is stretched once over the whole image, whatever the two sizes are.
    const float tx = wrapCoord(float(x) * float(a.tw) / float(a.sizex), a.tw);
    const float ty = wrapCoord(float(y) * float(a.th) / float(a.sizey), a.th);
    const float t = MP_GetPixel8BilinearWrappedG(tx, ty, a.tw, a.th, a.tex);
    return boundedScalar((1.0f - q * q) * a.v[kFogDensity] * (1.0f - luminanceOf(a, c) * a.v[kFogProtect]) * t);
}

struct TiltFogForm {
    static MP_Float3 effect(const TextureArgs& ta, int x, int y, const uint16_t* s) {
        const auto& a = static_cast<const TiltArgs&>(ta);
        const MP_Float3 c = sourcePixel(s);
        const float f = fogWeight(a, x, y, c);
        return MP_Float3{(1.0f - f) * c.x + f * a.v[kFogR], (1.0f - f) * c.y + f * a.v[kFogG],
                         (1.0f - f) * c.z + f * a.v[kFogB]};
    }
    static void fast(const TextureArgs& ta, int x, int y, const uint16_t* s, uint16_t* o) {
        const auto& a = static_cast<const TiltArgs&>(ta);
        // The weight is taken from the 0..1 pixel even though the mix below runs in 0..65535,
        // because the protect term expects a 0..1 luminance.
        const float f = fogWeight(a, x, y, sourcePixel(s));
        // All three samples are read before the first write, so the mix stays right when o and s
        // are the same pixel.
        const float v0 = s[0], v1 = s[1], v2 = s[2];
        o[0] = MP_TruncToSample((1.0f - f) * v0 + a.v[kFogR] * 65535.0f * f);
        o[1] = MP_TruncToSample((1.0f - f) * v1 + a.v[kFogG] * 65535.0f * f);
        o[2] = MP_TruncToSample((1.0f - f) * v2 + a.v[kFogB] * 65535.0f * f);
    }
};

// ---- tilt colour ----

enum { kColorScale = kLumBTilt + 1, kColorKeep, kTintR, kTintG, kTintB };

// The tinted colour in the units of c (0..1, or 0..65535 with `unit`
// 65535), before the cap.
MP_Float3 tintedColour(const TiltArgs& a, int x, int y, MP_Float3 c, float unit) {
    const float d = MP_calcTiltLineDistance(x, y, a.sizex, a.sizey, a.p1, a.p2);
    // M is 0 on the line, which leaves the pixel untinted, and reaches 1 at d = 1 / scale.
    const float M = std::min(a.v[kColorScale] * d, 1.0f);
    const float lum = luminanceOf(a, c);
    const MP_Float3 t{(1.0f - M) * c.x + M * lum * a.v[kTintR], (1.0f - M) * c.y + M * lum * a.v[kTintG],
                      (1.0f - M) * c.z + M * lum * a.v[kTintB]};
    // Both luminances are brought to 0..1 so that the 0.001 below weighs the same in both forms.
    const float lum2 = luminanceOf(a, t) / unit;
    const float h = a.v[kColorKeep];
    // Pulls the tinted colour back to its former luminance by the share h. For lum 0.4, lum2 0.2
    // and h = 0.5, F = 0.5 + 0.5 * 0.4 / 0.201, about 1.495. The 0.001 avoids dividing by zero on
    // black.
    const float F = boundedScalar(1.0f - h + h * (lum / unit) / (lum2 + 0.001f));
    return MP_Float3{t.x * F, t.y * F, t.z * F};
}

struct TiltColorForm {
    static MP_Float3 effect(const TextureArgs& ta, int x, int y, const uint16_t* s) {
        const MP_Float3 e = tintedColour(static_cast<const TiltArgs&>(ta), x, y, sourcePixel(s), 1.0f);
        return MP_Float3{std::min(e.x, 1.0f), std::min(e.y, 1.0f), std::min(e.z, 1.0f)};
    }
    static void fast(const TextureArgs& ta, int x, int y, const uint16_t* s, uint16_t* o) {
        const MP_Float3 c{float(s[0]), float(s[1]), float(s[2])};
        const MP_Float3 e = tintedColour(static_cast<const TiltArgs&>(ta), x, y, c, 65535.0f);
        o[0] = MP_TruncToSample(e.x);
        o[1] = MP_TruncToSample(e.y);
        o[2] = MP_TruncToSample(e.z);
    }
};

// ---- tilt gamma ----

enum { kGammaExponent = kTintB + 1 };

// (d^2)^(e/2) equals d^e: an exponent of 2 at d = 0.5 weighs 0.25, and full weight comes at d = 1.
float gammaWeight(const TiltArgs& a, int x, int y) {
    const float d = MP_calcTiltLineDistance(x, y, a.sizex, a.sizey, a.p1, a.p2);
    return std::min(std::pow(d * d, a.v[kGammaExponent] * 0.5f), 1.0f);
}

// MP_CurveTableFixed[i] = trunc((max(i, 1) / 65535)^power * 65535): the
// fast worker's integer gamma curve.
void gammaFixedTableWorker(TaskFuncParams job) {
    const float power = static_cast<const MP_EffectArgs*>(job.args)->power;
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    for (int i = first; i < end; ++i)
        MP_CurveTableFixed[i] =
            MP_TruncToRange(std::pow(float(std::max(i, 1)) / 65535.0f, power) * 65535.0f, 0, 65535);
}

struct TiltGammaForm {
    static MP_Float3 effect(const TextureArgs& ta, int x, int y, const uint16_t* s) {
        const float w = gammaWeight(static_cast<const TiltArgs&>(ta), x, y);
        const MP_Float3 c = sourcePixel(s);
        // A negative gamma puts an infinity at 0: kept finite so that the
        // mix stays a number.
        const auto g = [w](float v, uint16_t code) {
            return w * std::min(MP_CurveTable[code], 1.0e6f) + (1.0f - w) * v;
        };
        return MP_Float3{g(c.x, MP_TruncToSample(c.x * 65535.0f)), g(c.y, MP_TruncToSample(c.y * 65535.0f)),
                         g(c.z, MP_TruncToSample(c.z * 65535.0f))};
    }
    static void fast(const TextureArgs& ta, int x, int y, const uint16_t* s, uint16_t* o) {
        const float w = gammaWeight(static_cast<const TiltArgs&>(ta), x, y);
        // Weight in 14-bit fixed point, where 16384 stands for 1.
        const int k = MP_TruncToRange(w * 16384.0f, 0, 16384);
        for (int ch = 0; ch < 3; ++ch) {
            const int v = s[ch];
            // The two shares add up to 16384, so the sum is at most 65535 * 16384 and fits a
            // signed 32-bit int. With v = 10000, a table value of 20000 and k = 4096, the result
            // is 12500.
            o[ch] = uint16_t((MP_CurveTableFixed[v] * k + v * (16384 - k)) >> 14);
        }
    }
};

// The pixel pass of a tilt graduation: geometry prepared, layer settings
// set, rows in blocks with progress after every eighth block, straight
// into dst.
template <typename Form>
void runTiltPass(TiltArgs& a, MP_Params* params, uint16_t* src, uint16_t* dst, int W, int H, int layerRow,
                 bool full) {
    // Fills only the fields common to the graduations. The entry must have set points, geometry
    // row and v slots before.
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    a.sizex = W;
    a.sizey = H;
    a.source = src;
    a.dest = dst;
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(full ? texturePixelWorker<Form, true> : texturePixelWorker<Form, false>, tmpl, W, H, 8);
}

void readLuminance(TiltArgs& a, const MP_Params* params) {
    a.v[kLumRTilt] = boundedScalar(params->lumr);
    a.v[kLumGTilt] = boundedScalar(params->lumg);
    a.v[kLumBTilt] = boundedScalar(params->lumb);
}

}  // namespace

// Returns a radius that is a multiple of the step, so offsets counted from -r land on 0: radius 25
// with step 4 becomes 24. The exception is a radius smaller than the step, which would drop to 0
// and is raised to 1. step may be null.
int tiltShiftRadius(const MP_Params* params, int* step) {
    const float raw = params->p[0][0] * 500.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    // The kernel width table ends 500 rows from its centre, so a larger
    // radius (only a unit multiplier above 1 gives one) is capped there.
    int r = MP_TruncToRange(raw, 0, kMaxRadius);
    int s = MP_calcLoopstep(std::clamp(params->loopstep, 0, 1 << 20), r, params->cpu_loopstep_mulitplier);
    // The modulo below needs a step of at least 1.
    if (s < 1) s = 1;
    r -= r % s;
    if (r <= 0) r = 1;
    if (step) *step = s;
    return r;
}

}  // namespace kf::light

// Order matters here: radius and exponents, then the tables built from them, then the pixel pass
// that reads those tables, and last the copy to the destination.
KF_OPERATOR_ENTRY(MP_calcPixelTiltShift) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    // Three 16-bit samples make 6 bytes per pixel.
    const size_t bytes = size_t(W) * size_t(H) * 6;
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!scratch) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, kShiftGeometryRow, params);

    TiltArgs a;
    a.radius = tiltShiftRadius(params, &a.step);
    // Inputs 0..1 give exponents 0.001..3.991. Staying above 0 keeps the blur weight 0 on the line
    // itself.
    a.power = boundedScalar(params->p[1][0] * 3.99f + 0.001f, 1.0e4f);
    float c = boundedScalar(params->p[2][0], 1.0e4f);
    // Two slopes that meet at 0.5: below it k = 2.5 * c, above it k = 10 * c - 3.75. So 0.4 gives
    // 1, 0.5 gives 1.25 and 1 gives 6.25.
    if (c < 0.5f) c *= 0.25f;
    a.exponent = (c >= 0.5f ? c - 0.375f : c) * 10.0f;
    a.p1 = pointOf(params, 3, 0);
    a.p2 = pointOf(params, 3, 2);
    a.lx = params->lx;
    a.geometryRow = kShiftGeometryRow;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(tiltShiftTableWorker, tmpl);

    const MP_LayerSettings layer = MP_GetLayerSettings(params, kShiftLayerRow);
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = scratch;
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    MP_RunBlockPass(MP_UseFullWorker(params, kShiftLayerRow) ? texturePixelWorker<TiltShiftForm, true>
                                                              : texturePixelWorker<TiltShiftForm, false>,
                    tmpl, W, H, 1);
    MP_CopyFrameResult(destination, scratch, bytes);
    return MP_SUCCESS;
}

// Parameter rows: 0 texture, 1 band, 2 density, 3 highlight protection, 4 the two points, 5 fog
// colour, 6 blending, 7 geometry. The texture is picked before the size check, so an empty slot
// fails even for an empty image.
KF_OPERATOR_ENTRY(MP_calcPixelTiltFog) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureRef t;
    // An empty fog slot is a failure like every missing texture: dst is not
    // written, so a caller with two buffers never takes stale contents for
    // the result.
    if (!pickTexture(params->p[0][0], kFogFirst, kFogCount, 3, &t)) return MP_OUTOFMEMORY;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    MP_calcGeometryPrepare(W, H, 7, params);
    TiltArgs a;
    a.tex = t.data;
    a.tw = t.width;
    a.th = t.height;
    a.geometryRow = 7;
    a.p1 = pointOf(params, 4, 0);
    a.p2 = pointOf(params, 4, 2);
    readLuminance(a, params);
    // A larger setting widens the fog: 0.5 gives 2, and 1 gives 0, which makes q zero everywhere
    // and fogs the whole image.
    a.v[kFogBand] = boundedScalar(4.0f - 4.0f * params->p[1][0]);
    a.v[kFogDensity] = boundedScalar(params->p[2][0]);
    a.v[kFogProtect] = boundedScalar(params->p[3][0]);
    a.v[kFogR] = boundedScalar(params->p[5][0]);
    a.v[kFogG] = boundedScalar(params->p[5][1]);
    a.v[kFogB] = boundedScalar(params->p[5][2]);
    runTiltPass<TiltFogForm>(a, params, source, destination, W, H, 6, MP_UseFullWorker(params, 6));
    return MP_SUCCESS;
}

// Parameter rows: 0 tint falloff, 1 luminance keeping, 2 the two points, 3 tint colour in columns
// 2 to 4, 4 blending, 5 geometry.
KF_OPERATOR_ENTRY(MP_calcPixelTiltColor) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    MP_calcGeometryPrepare(W, H, 5, params);
    TiltArgs a;
    a.geometryRow = 5;
    a.p1 = pointOf(params, 2, 0);
    a.p2 = pointOf(params, 2, 2);
    readLuminance(a, params);
    a.v[kColorScale] = boundedScalar(4.0f * params->p[0][0]);
    a.v[kColorKeep] = boundedScalar(params->p[1][0]);
    a.v[kTintR] = boundedScalar(params->p[3][2]);
    a.v[kTintG] = boundedScalar(params->p[3][3]);
    a.v[kTintB] = boundedScalar(params->p[3][4]);
    runTiltPass<TiltColorForm>(a, params, source, destination, W, H, 4, MP_UseFullWorker(params, 4));
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelTiltGamma) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    MP_calcGeometryPrepare(W, H, 4, params);
    TiltArgs a;
    a.geometryRow = 4;
    a.p1 = pointOf(params, 2, 0);
    a.p2 = pointOf(params, 2, 2);
    float gamma = boundedScalar((1.0f - params->p[0][0]) * 1.8f + 0.1f, 1.0e4f);
    // Setting 0.5 gives the neutral gamma 1. Cubing stretches only the darkening side and joins
    // smoothly in value, as 1 cubed is 1: setting 0 gives 1.9, which becomes 6.859, while setting
    // 1 stays at 0.1.
    if (gamma > 1.0f) gamma = gamma * gamma * gamma;
    a.power = gamma;
    a.v[kGammaExponent] = boundedScalar(2.0f * params->p[1][0] + 1.0f, 1.0e4f);
    // One flag picks both the table worker and the pixel worker. They must agree, because effect
    // reads MP_CurveTable and fast reads MP_CurveTableFixed.
    const bool full = MP_UseFullWorker(params, 3);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(full ? MP_MT_CalcPowerTable1b : gammaFixedTableWorker, tmpl);
    runTiltPass<TiltGammaForm>(a, params, source, destination, W, H, 3, full);
    return MP_SUCCESS;
}
