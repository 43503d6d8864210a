// Glow, light border, firework and fault exposure: an 8-bit light texture,
// widened to 16 bits and turned, is placed on a glow layer and added to the
// image in two or three passes, the layer blurred between them, so the light
// gets a sharp core and soft halos. Each pass recolours the light and adds it
// like a screen plus a highlight that grows with the base value; glow, light
// border and fault exposure weight it by a luminance response curve.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/blur.h"
#include "core/image_ops.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"
#include "core/samplers.h"
#include "operators/common/heap_block.h"
#include "operators/common/table_workers.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/light_structures.h"
#include "operators/light/texture_frame.h"

namespace kf::light {

// Each texel gets three words: an x offset, a y offset and a constant, with 16384 as the value for
// no displacement. The generator is seeded from a constant first, so the map follows from the size
// and j and not from earlier draws.
void fireworkJitterMap(int tw, int th, int j, uint16_t* map) {
    j = std::clamp(j, 0, 1000);
    MP_UI_SetRandomSeed(305419896);
    // Every step reseeds from two draws of the step before, so another j gives another pattern and
    // not only a larger one. With j = 0 the loop is skipped and all offsets below come out as
    // zero.
    for (int i = 0; i < j; ++i) {
        const uint32_t a = uint32_t(MP_UI_Random()), b = uint32_t(MP_UI_Random());
        MP_UI_SetRandomSeed(int((a << 15) + b));
    }
    const size_t n = size_t(tw) * size_t(th);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 2; ++c) {
            // The offset grows with j: a draw of 16383 at j = 500 gives 8191, so the word ends at
            // 8193 or 24575. At j = 1000 the words span 1 to 32767, which still fits 16 bits
            // without wrapping.
            int q = ((MP_UI_Random() & 0x3FFF) * j) / 1000;
            if (MP_UI_Random() & 1) q = -q;
            map[i * 3 + size_t(c)] = static_cast<uint16_t>(16384 + q);
        }
    for (size_t i = 0; i < n; ++i) map[i * 3 + 2] = 16384;
}

namespace {

enum class Kind { Glow, Border, Firework, Fault };

// What differs between the four operators.
struct GlowFacts {
    Kind kind;
    int first, count;
    // The layer is blurred between passes only, so n passes mean n - 1 blurs.
    int passes;
    bool weighted;  // luminance response of row 7
};

constexpr int kLayerRowStructureGlow = 8;
constexpr int kGeometryRowStructureGlow = 9;

enum { kStrength, kHue, kSat, kLumR, kLumG, kLumB };

inline uint16_t* layerOf(const TextureArgs& a) { return a.effect; }

template <bool Weighted>
struct GlowForm {
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t* s) {
        const MP_Float3 o = sourcePixel(s);
        const uint16_t* gp = layerOf(a) + (size_t(y) * size_t(a.sizex) + size_t(x)) * 3;
        // Unlit pixels leave before the recolouring and the table lookups. The layer is cleared
        // before placement, so everything outside the light takes this way out.
        if ((gp[0] | gp[1] | gp[2]) == 0) return o;  // no light here
        MP_Float3 g = sourcePixel(gp);
        g = recolourLight(g, a.v[kHue], a.v[kSat], true);
        float w = 1.0f;
        // The mask keeps the index inside the 65536 entries whatever the luminance weights add up
        // to. The unweighted form keeps w = 1 and never reads this table.
        if constexpr (Weighted)
            w = MP_GradationTable[MP_TruncToInt((o.y * a.v[kLumG] + o.x * a.v[kLumR] + o.z * a.v[kLumB]) * 65535.0f) &
                                  0xFFFF];
        const float k = a.v[kStrength];
        auto mix = [&](float oc, float gc) {
            const float gs = gc * k;
            const float P = MP_CurveTable[MP_TruncToRange(oc * 65535.0f, 0, 65535)];
            // A screen would give oc + gs - gs * oc; the extra gs * P lifts bright bases further.
            // With w = 1, oc = 0.5, gs = 0.4 and P = 0.25 the sum is 0.1 + 0.3 + 0.4 = 0.8, where
            // a plain screen gives 0.7.
            return std::min((1.0f - w) * oc + w * (gs * P + (1.0f - gs) * oc + gs), 1.0f);
        };
        return MP_Float3{mix(o.x, g.x), mix(o.y, g.y), mix(o.z, g.z)};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
};

template <bool Weighted, bool Full>
void glowWorker(TaskFuncParams job) {
    texturePixelWorker<GlowForm<Weighted>, Full>(job);
}

// Placement of the widened, turned texture on the layer.
struct Placement {
    const uint16_t* tex = nullptr;
    // Null except for the firework; otherwise it has the same width and height as tex, since both
    // are sampled at the same position.
    const uint16_t* jitter = nullptr;
    int tw = 0, th = 0;
    int W = 0, H = 0;
    // This may reach beyond the image. The mapping uses these edges and not the clamped ones, so a
    // light hanging over the border is cropped instead of squeezed.
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // unclamped rectangle
    int X0 = 0, X1 = 0;                  // clamped columns
    uint16_t* layer = nullptr;
    bool testColumns = true;  // the fault exposure samples the edge columns too
};

// Texture column of image column x: divided in single precision, so a
// placement wider than the texture stretches it instead of reading column 0.
inline float placeX(const Placement& p, int x) {
    // With x0 = -100, x1 = 900 and a texture 500 wide, column 0 reads texture column 100 * 0.5 =
    // 50. The 64-bit differences keep extreme edges from overflowing int. The caller must make
    // sure that x1 > x0.
    return float(int64_t(x) - p.x0) * (float(p.tw) / float(int64_t(p.x1) - p.x0));
}
inline float placeY(const Placement& p, int y) {
    return float(int64_t(y) - p.y0) / float(int64_t(p.y1) - p.y0) * float(p.th);
}

// Writes only pixels whose texture position lies inside the texture; the others keep the zero of
// the cleared layer, which the blend takes as no light. Calls for separate row ranges touch
// separate memory.
void placeRows(const Placement& p, int yBegin, int yEnd) {
    const float tw1 = float(p.tw - 1), th1 = float(p.th - 1);
    for (int y = yBegin; y < yEnd; ++y) {
        float ty = placeY(p, y);
        if (!p.testColumns && !(ty > 0.0f && ty < th1)) continue;
        uint16_t* row = p.layer + size_t(y) * size_t(p.W) * 3;
        for (int x = p.X0; x < p.X1; ++x) {
            float tx = placeX(p, x);
            float ty2 = ty;
            if (p.testColumns) {
                // Written as a negated test so that a NaN position is rejected too.
                if (!(tx > 0.0f && tx < tw1 && ty > 0.0f && ty < th1)) continue;
                if (p.jitter) {
                    uint16_t c[3];
                    MP_GetPixel16BilinearShort(tx, ty, p.tw, p.th, p.jitter, &c[0], &c[1], &c[2]);
                    // Turns the stored word into texels: 16384 gives almost exactly 0, and 1 and
                    // 32767 give about -5 and +5. The map is itself read bilinearly, so
                    // neighbouring pixels move by similar amounts.
                    tx += float(c[0]) / 32767.0f * 10.0f - 5.0f;
                    ty2 += float(c[1]) / 32767.0f * 10.0f - 5.0f;
                    // The displacement can carry a position near the edge out of the texture,
                    // hence the second test.
                    if (!(tx > 0.0f && tx < tw1 && ty2 > 0.0f && ty2 < th1)) continue;
                }
            } else {
                tx = clampCoord(tx, p.tw);
            }
            uint16_t* o = row + size_t(x) * 3;
            MP_GetPixel16BilinearShort(tx, ty2, p.tw, p.th, p.tex, &o[0], &o[1], &o[2]);
        }
    }
}

void placementWorker(TaskFuncParams job) {
    const auto* p = static_cast<const Placement*>(job.args);
    placeRows(*p, job.y0, job.y1);
}

// The upper bound n is itself allowed, because the results serve as exclusive end columns and rows
// as well as starts.
int clampTo(int v, int n) { return v < 0 ? 0 : (v > n ? n : v); }

int runGlow(const GlowFacts& op, unsigned width, unsigned height, uint16_t* src, uint16_t* dst, MP_Params* params) {
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    TextureRef t;
    // The texture is picked before the size check, so a texture that cannot be had is reported
    // even for an empty image.
    if (!pickTexture(params->p[0][0], op.first, op.count, 3, &t)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t bytes = size_t(W) * size_t(H) * 6;
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    const size_t texels = size_t(t.width) * size_t(t.height);
    kf::operators::HeapBlock layer(bytes), copy(texels * 6), jitter;
    if (op.kind == Kind::Firework) jitter = kf::operators::HeapBlock(texels * 6);
    if (!scratch || !layer || !copy || (op.kind == Kind::Firework && !jitter)) return MP_OUTOFMEMORY;

    auto P = [params](int r, int s = 0) { return params->p[r][s]; };
    // The fault exposure shares the border's parameter slots and its placement over the whole
    // image; only its edge sampling and its threaded placement differ.
    const bool border = op.kind == Kind::Border || op.kind == Kind::Fault;
    const bool firework = op.kind == Kind::Firework;

    float shapes[MP_MAX_PARAMETERSETS];
    std::memcpy(shapes, params->p[kGeometryRowStructureGlow], sizeof shapes);

    // Widen and turn the texture.
    uint16_t* tex = copy.as<uint16_t>();
    // The byte moves to the high half, so 255 becomes 65280, slightly below full scale.
    for (size_t i = 0; i < texels * 3; ++i) tex[i] = uint16_t(t.data[i] << 8);
    const float turn = turnValue(border ? 1.0f - (P(2) + 0.5f) : 1.0f - P(2));
    MP_MT_PolarTwist(t.width, t.height, tex, tex, turn, 0.5f, 0.0f, 0.5f, 0.5f, 0);

    // Tables: after the turn, which keeps its sine table in MP_CurveTable.
    TextureArgs a;
    const float strength0 = boundedScalar(firework ? P(3) * 1.9f : P(3));
    // A stronger light gets a steeper highlight curve: strength 0.5 gives the power 1.6, which
    // takes a base of 0.5 to about 0.33. It must be set before the table pass below, which reads
    // it through tmpl.args.
    a.power = boundedScalar(1.0f + 1.2f * strength0, 1.0e4f);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(op.weighted ? MP_MT_CalcGradationTable7 : MP_MT_CalcPowerTable1b, tmpl);

    uint16_t* glow = layer.as<uint16_t>();
    std::memset(glow, 0, bytes);
    if (firework) fireworkJitterMap(t.width, t.height, MP_TruncToRange(P(6) * 1000.0f, 0, 1000), jitter.as<uint16_t>());

    // Placement rectangle.
    Placement pl;
    pl.tex = tex;
    pl.jitter = firework ? jitter.as<uint16_t>() : nullptr;
    pl.tw = t.width;
    pl.th = t.height;
    pl.W = W;
    pl.H = H;
    pl.layer = glow;
    pl.testColumns = op.kind != Kind::Fault;
    float hx, hy, cx, cy;
    if (border) {
        // The texture width cancels out, so the light takes the image's proportions. At P(1) = 1 z
        // is 1.5, and an image 1000 wide gets the columns -250 to 1250; at 0 the light fits
        // exactly.
        const float z = boundedScalar(P(1) * 0.5f + 1.0f);
        hx = float(t.width) * 0.5f * (float(W) * z / float(t.width));
        hy = float(t.height) * 0.5f * (float(H) * z / float(t.height));
        cx = float(W) * 0.5f;
        cy = float(H) * 0.5f;
    } else {
        // Here the texture keeps its own proportions and its width is a share k of the longer
        // image side. For P(1) from 0 to 1, k runs from 0.01 to 0.3 for the firework and from 0.01
        // to 2 for the glow.
        const float k = firework ? P(1) * 0.29f + 0.01f : P(1) * 1.99f + 0.01f;
        const float s = float(std::max(W, H)) * boundedScalar(k) / float(t.width);
        hx = float(t.width) * 0.5f * s;
        hy = float(t.height) * 0.5f * s;
        cx = float(W) * boundedScalar(firework ? P(7, 0) : P(6, 0));
        cy = float(H) * boundedScalar(firework ? P(7, 1) : P(6, 1));
    }
    pl.x0 = MP_TruncToInt(cx - hx);
    pl.x1 = MP_TruncToInt(hx + cx);
    pl.y0 = MP_TruncToInt(cy - hy);
    pl.y1 = MP_TruncToInt(hy + cy);
    pl.X0 = clampTo(pl.x0, W);
    pl.X1 = clampTo(pl.x1, W);
    const int Y0 = clampTo(pl.y0, H), Y1 = clampTo(pl.y1, H);
    // Besides skipping lights that lie outside the image, this keeps a zero width or height from
    // reaching the divisions in placeX and placeY. The passes still run, on an empty layer.
    if (pl.x1 > pl.x0 && pl.y1 > pl.y0 && Y1 > Y0 && pl.X1 > pl.X0) {
        if (op.kind == Kind::Fault) {
            // Contiguous row ranges, one job per thread.
            const int n = std::max(1, MP_UI_GetThreadCount());
            TaskFuncParams job;
            job.params = params;
            job.args = &pl;
            for (int j = 0; j < n; ++j) {
                // The end of one job and the start of the next come from the same expression, so
                // ranges meet without gap or overlap: 100 rows on 3 threads split into 0..33,
                // 33..66 and 66..100, ends exclusive.
                const int b = std::max(Y0, int(float(j) * float(Y1 - Y0) / float(n) + float(Y0)));
                const int e = std::min(Y1, int(float(j + 1) * float(Y1 - Y0) / float(n) + float(Y0)));
                if (e <= b) continue;
                job.y0 = b;
                job.y1 = e;
                job.jobIndex = j;
                MP_MT_StartTask(placementWorker, &job);
            }
            // The jobs read pl and write the layer, so all of them must finish before the passes
            // read it.
            MP_MT_WaitAllTasks();
        } else {
            placeRows(pl, Y0, Y1);
        }
    }
    MP_ReportFrameProgress(1, 4);

    // Passes.
    a.sizex = W;
    a.sizey = H;
    a.effect = glow;
    a.dest = scratch;
    a.geometryRow = kGeometryRowStructureGlow;
    a.v[kHue] = boundedScalar(((border ? P(5) : P(4)) - 0.5f) * 360.0f);
    a.v[kSat] = boundedScalar((border ? P(6) : P(5)) * 2.0f - 1.0f);
    a.v[kLumR] = boundedScalar(params->lumr, 1.0e3f);
    a.v[kLumG] = boundedScalar(params->lumg, 1.0e3f);
    a.v[kLumB] = boundedScalar(params->lumb, 1.0e3f);
    const MP_LayerSettings layer0 = MP_GetLayerSettings(params, kLayerRowStructureGlow);
    const float fmin = std::fmin(float(W), float(H));
    for (int k = 0; k < op.passes; ++k) {
        // Preparing the geometry rewrites this row, so each pass starts again from the saved
        // shapes; otherwise the second pass would prepare values already prepared.
        std::memcpy(params->p[kGeometryRowStructureGlow], shapes, sizeof shapes);
        MP_calcGeometryPrepare(W, H, kGeometryRowStructureGlow, params);
        const bool full = MP_UseFullWorker(params, kLayerRowStructureGlow);
        // Later passes read what the earlier ones left in scratch, so the light adds up. Source
        // and destination may be the same there because the effect reads no base pixel but its
        // own.
        a.source = k == 0 ? src : scratch;
        a.blendtype = k == 0 ? layer0.blendtype : 0;
        // The second pass of the border and the fault exposure runs at full opacity, while the
        // glow and the firework apply the layer opacity in every pass.
        a.opacity = k == 0 || !border ? layer0.opacity : 1.0f;
        a.v[kStrength] = border && k == 1 ? boundedScalar(P(4) * 3.0f) : strength0;
        MP_TaskFunc worker = op.weighted ? (full ? glowWorker<true, true> : glowWorker<true, false>)
                                           : (full ? glowWorker<false, true> : glowWorker<false, false>);
        MP_RunBlockPass(worker, tmpl, W, H, 0);
        if (k == op.passes - 1) break;
        // For a shorter side of 1000 the radii are about 20 and then 60 for the firework and 480
        // for the glow. The border follows its halo strength: P(4) = 0.5 gives 225.
        int radius = 0;
        if (firework)
            radius = MP_TruncToInt(fmin * (k == 0 ? 0.02f : 0.06f));
        else if (border)
            radius = MP_TruncToRange(fmin * 0.3f * 0.5f * (P(4) * 3.0f), 0, 1 << 20);
        else
            radius = MP_TruncToInt(fmin * 0.48f);
        if (firework) {
            // The blur works in place, so the second one widens a layer that is already soft.
            MP_MT_BoxBlurRGB16(radius, 4, W, H, glow, glow, 6, 6);
            MP_ReportFrameProgress(k + 2, 4);
        } else {
            MP_ReportFrameProgress(2, 4);
            MP_MT_BoxBlurRGB16(radius, 4, W, H, glow, glow, 6, 6);
            MP_ReportFrameProgress(3, 4);
        }
    }
    MP_ReportFrameProgress(4, 4);
    // The destination is written only here, after the last pass.
    MP_CopyFrameResult(dst, scratch, bytes);
    return MP_SUCCESS;
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelStructureGlow) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    return runGlow({Kind::Glow, kGlowFirst, kGlowCount, 2, true}, width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelLightBorder) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    return runGlow({Kind::Border, kBorderFirst, kBorderCount, 2, true}, width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelStructureFirework) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    // Three passes give one sharp core and two halos; without the weighting, the light is added at
    // full weight on dark and bright bases alike.
    return runGlow({Kind::Firework, kFireworkFirst, kFireworkCount, 3, false}, width, height, source, destination,
                   params);
}

KF_OPERATOR_ENTRY(MP_calcPixelFaultExposure) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    return runGlow({Kind::Fault, kLeakFirst, kLeakCount, 2, true}, width, height, source, destination, params);
}
