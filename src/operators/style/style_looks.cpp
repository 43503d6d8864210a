// The style looks: a complete look in one step, each a fixed chain of other
// operators (style_looks.h) composed with the source by the look's own
// layer row and geometry row.
#include "operators/style/style_looks.h"

#include <algorithm>
#include <cstring>

#include "core/geometry.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/common/compose.h"
#include "operators/style/style_entries.h"

namespace kf::style {

// ---- the frame ----

LookFrame::LookFrame(unsigned width, unsigned height, const uint16_t* source, uint16_t* destination,
                     MP_Params* caller, int stageCount, int layerRow)
    : w_(int(width)),
      h_(int(height)),
      source_(source),
      destination_(destination),
      caller_(caller),
      geometryRow_(layerRow + 1),
      own_(MP_GetLayerSettings(caller, layerRow)),
      work_(int(width), int(height)),
      local_(*caller),
      start_(MP_ProgressStart),
      range_(MP_ProgressRange),
      share_(MP_ProgressRange / float(std::max(stageCount, 1))) {
    if (!work_) return;
    // A first stage that cannot obtain its own memory writes nothing: the
    // work buffer then holds the source, never stale memory.
    work_.fillFrom(source);
    MP_ProgressRange = share_;
}

LookFrame::~LookFrame() {
    MP_ProgressStart = start_;
    MP_ProgressRange = range_;
}

void LookFrame::runStage(const char* entryName, int clearedRow, int kernelRadius) {
    if (kernelRadius > 0) {
        const float r = local_.previewscalingfactor * float(kernelRadius) * local_.unit_kernel_multiplier;
        MP_calcKernelWidthTable(MP_TruncToRange(r, 0, 1 << 20), &local_);
    }
    if (clearedRow >= 0 && clearedRow < MP_MAX_PARAMETER)
        std::memset(local_.p[clearedRow], 0, sizeof(local_.p[clearedRow]));
    // Stage status is not looked at: a stage that cannot run leaves the work
    // buffer as it was, and the look goes on.
    const uint16_t* from = first_ ? source_ : work_.get();
    if (const MP_OperatorEntry entry = tableEntry(entryName))
        entry(unsigned(w_), unsigned(h_), const_cast<uint16_t*>(from), work_.get(), 6, 6, &local_);
    first_ = false;
    MP_ProgressStart += share_;
}

void LookFrame::dynamicStage(float dynamic) {
    stage("MP_calcPixelDynamicLuminance", 2, 3, 0, [dynamic](MP_Params& p) {
        p.p[0][0] = dynamic;
        p.p[1][0] = 0.0f;
    });
}

void LookFrame::grainStage(float grain) {
    stage("MP_calcPixelAddGrain", 3, 4, 0, [grain](MP_Params& p) {
        p.p[0][0] = grain;
        p.p[1][0] = 0.1f;
        lookCurve(p, 2, kLookBell);
    });
}

int LookFrame::finish(MP_TaskFunc compose) {
    MP_ProgressStart = start_;
    MP_ProgressRange = range_;
    finishComposite(caller_, w_, h_, geometryRow_, own_, compose, source_, work_.get(), destination_);
    return MP_SUCCESS;
}

void lookCurve(MP_Params& p, int row, const float (&y)[6]) {
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * float(k);
        p.p[row][2 * k + 1] = y[k];
    }
    p.p[row][10] = 1.0f;
}

float lookSlider(const MP_Params* params, int row, int set, float fallback) {
    const float v = params->p[row][set];
    return v == v ? std::clamp(v, 0.0f, 1.0f) : fallback;
}

}  // namespace kf::style

using kf::style::kLookBell;
using kf::style::kLookFlat;
using kf::style::lookCurve;
using kf::style::LookFrame;
using kf::style::lookSlider;

namespace {

// Six knots (x, y) at x = 0, 0.2, ..., 1.
void curveXY(MP_Params& p, int row, float y1, float y2, float y3, float y4) {
    const float y[6] = {0.0f, y1, y2, y3, y4, 1.0f};
    lookCurve(p, row, y);
}

struct Centre {
    float x, y;
};
Centre centreOf(const MP_Params* params, int row) {
    return {lookSlider(params, row, 0, 0.5f), lookSlider(params, row, 1, 0.5f)};
}

struct Colour {
    float r, g, b;
};
Colour colourOf(const MP_Params* params, int row) {
    return {lookSlider(params, row, 2, 1.0f), lookSlider(params, row, 3, 1.0f), lookSlider(params, row, 4, 1.0f)};
}

// The three sliders most looks share: intensity, dynamic (neutral at 0.5)
// and grain.
struct CommonSliders {
    float i, dynamic, grain;
};
CommonSliders commonSliders(const MP_Params* params) {
    return {lookSlider(params, 0, 0), lookSlider(params, 1, 0, 0.5f), lookSlider(params, 2, 0)};
}

bool badCall(const uint16_t* source, const uint16_t* destination, const MP_Params* params) {
    return !source || !destination || !params;
}

// The stage rows of the looks' stage operators, as the operators read them.
void lightShadow(LookFrame& f, float shadow, float light) {
    f.stage("MP_calcPixelLightShadow", 4, 5, 0, [=](MP_Params& p) {
        p.p[0][0] = 1.0f;
        p.p[1][0] = 0.0f;
        p.p[2][0] = shadow;
        p.p[3][0] = light;
    });
}
void localContrast(LookFrame& f, int k, float radius, float strength, const float (&curve)[6]) {
    f.stage("MP_calcPixelLocalContrast", 3, 4, k, [=, &curve](MP_Params& p) {
        p.p[0][0] = radius;
        p.p[1][0] = strength;
        lookCurve(p, 2, curve);
    });
}
void basicTools(LookFrame& f, float brightness, float contrast, float gamma, const float (&curve)[6]) {
    f.stage("MP_calcPixelBasicTools", 4, 5, 0, [=, &curve](MP_Params& p) {
        p.p[0][0] = brightness;
        p.p[1][0] = contrast;
        p.p[2][0] = gamma;
        lookCurve(p, 3, curve);
    });
}
void focus(LookFrame& f, float radius, Centre c, float opacity) {
    f.stage("MP_calcPixelFocus", 3, 4, 0, [=](MP_Params& p) {
        p.p[0][0] = radius;
        p.p[1][0] = 0.7f;
        p.p[2][0] = c.x;
        p.p[2][1] = c.y;
        p.p[3][0] = 6.0f;
        p.p[3][1] = opacity;
    });
}
void centreLight(LookFrame& f, float centre, float edge, Centre c) {
    f.stage("MP_calcPixelCenterLight", 4, 5, 0, [=](MP_Params& p) {
        p.p[0][0] = centre;
        p.p[1][0] = edge;
        p.p[2][0] = 1.0f;
        p.p[3][0] = c.x;
        p.p[3][1] = c.y;
    });
}
void gradation(LookFrame& f, float y1, float y2, float y3, float y4) {
    f.stage("MP_calcPixelGradationLagrange", 1, 2, 0, [=](MP_Params& p) { curveXY(p, 0, y1, y2, y3, y4); });
}
void imageBloom(LookFrame& f, int k, float radius, float strength, float colour, const float (&curve)[6]) {
    f.stage("MP_calcPixelImageBloom", 4, 5, k, [=, &curve](MP_Params& p) {
        p.p[0][0] = radius;
        p.p[1][0] = strength;
        p.p[2][0] = colour;
        lookCurve(p, 3, curve);
    });
}
void colourIntensity(LookFrame& f, float intensity) {
    f.stage("MP_calcPixelColorIntensity", 2, 3, 0, [=](MP_Params& p) {
        p.p[0][0] = intensity;
        lookCurve(p, 1, kLookFlat);
    });
}
void weighedBW(LookFrame& f) {
    f.stage("MP_calcPixelWeighedBW", 1, 2, 0, [](MP_Params& p) { p.p[0][0] = 0.0f; });
}

constexpr float kHighlightRamp[6] = {0.0f, 0.1f, 0.25f, 0.65f, 1.0f, 0.0f};
constexpr float kShadowRamp[6] = {0.0f, 1.0f, 0.35f, 0.1f, 0.05f, 0.0f};

// High key and low key share their chain; only the ramp, the tone curve's
// direction and the closing tint differ.
int keyLook(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params,
            bool high) {
    const float i = lookSlider(params, 0, 0), l = lookSlider(params, 1, 0), colour = lookSlider(params, 2, 0);
    const float fine = lookSlider(params, 3, 0);
    const float tint = high ? lookSlider(params, 4, 0) : 0.0f;
    const int layerRow = high ? KF_ST_HIGHKEY_LAYER_ROW : KF_ST_LOWKEY_LAYER_ROW;
    LookFrame f(width, height, source, destination, params, high ? 11 : 10, layerRow);
    if (!f) return MP_OUTOFMEMORY;
    const float(&ramp)[6] = high ? kHighlightRamp : kShadowRamp;
    const float s = high ? 1.0f : -1.0f;
    const float g[4] = {0.2f + s * (high ? 0.08f : 0.13f) * i, 0.4f + s * (high ? 0.24f : 0.22f) * i,
                        0.6f + s * (high ? 0.22f : 0.24f) * i, 0.8f + s * (high ? 0.13f : 0.08f) * i};
    colourIntensity(f, 0.5f * colour);
    localContrast(f, 25, 0.05f, 0.25f - 0.2f * fine, kLookFlat);
    localContrast(f, 50, 0.1f, 0.25f + 0.5f * l, ramp);
    gradation(f, g[0], g[1], g[2], g[3]);
    localContrast(f, 100, 0.2f, 0.25f + 0.5f * l, ramp);
    gradation(f, g[0], g[1], g[2], g[3]);
    localContrast(f, 150, 0.3f, 0.25f + 0.5f * l, ramp);
    gradation(f, g[0], g[1], g[2], g[3]);
    localContrast(f, 50, 0.1f, 0.25f - 0.2f * fine, kLookFlat);
    weighedBW(f);
    if (high)
        f.stage("MP_calcPixelColorTint", 2, 3, 0, [tint](MP_Params& p) {
            p.p[0][0] = 0.5f * tint;
            lookCurve(p, 1, kLookFlat);
        });
    return f.finish(high ? MP_MT_FinalComposeRow6 : MP_MT_FinalComposeRow5);
}

}  // namespace

// p[0][0] intensity, p[1][0] dynamic, p[2][0] grain, p[3][2..4] colour;
// layer row 4, geometry row 5. Soft light, a creamy colour and sepia in the
// shadows, gentler local contrast and lifted mid-tones.
KF_OPERATOR_ENTRY(MP_calcPixelStyleButtercream) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (badCall(source, destination, params)) return MP_ZEROPOINTER;
    const auto [i, dynamic, grain] = commonSliders(params);
    const Colour c = colourOf(params, 3);
    LookFrame f(width, height, source, destination, params, 7, KF_ST_BUTTERCREAM_LAYER_ROW);
    if (!f) return MP_OUTOFMEMORY;
    lightShadow(f, 0.5f - 0.25f * i, 0.5f + 0.25f * i);
    f.stage("MP_calcPixelColorMix", 2, 3, 0, [=](MP_Params& p) {
        p.p[0][0] = 0.8f * i;
        p.p[1][2] = c.r;
        p.p[1][3] = c.g;
        p.p[1][4] = c.b;
    });
    f.stage("MP_calcPixelSepia", 2, 3, 0, [=](MP_Params& p) {
        const float xy[12] = {0.0f, 1.0f, 0.2f, 0.8f, 0.4f, 0.2f, 0.6f, 0.04f, 0.8f, 0.02f, 1.0f, 0.0f};
        for (int s = 0; s < 12; ++s) p.p[0][s] = xy[s];
        p.p[1][2] = 0.1f;
        p.p[1][3] = 0.1f;
        p.p[1][4] = 0.8f;
        p.p[2][1] = 100.0f * i;
    });
    localContrast(f, 0, 0.1f, 0.25f - 0.25f * i, kLookBell);
    basicTools(f, 0.5f, 0.5f, 0.5f + 0.25f * i, kLookFlat);
    f.dynamicStage(dynamic);
    f.grainStage(grain);
    return f.finish(MP_MT_FinalComposeRow5);
}

// p[0][0] intensity, p[1][0] dynamic, p[2][0] grain, p[3][0..1] centre;
// layer row 4, geometry row 5. A toy camera: colour fringes, soft edges, a
// dark vignette.
KF_OPERATOR_ENTRY(MP_calcPixelStyleHolga) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (badCall(source, destination, params)) return MP_ZEROPOINTER;
    const auto [i, dynamic, grain] = commonSliders(params);
    const Centre c = centreOf(params, 3);
    LookFrame f(width, height, source, destination, params, 6, KF_ST_HOLGA_LAYER_ROW);
    if (!f) return MP_OUTOFMEMORY;
    f.stage("MP_calcPixelChromaticMove", 5, 6, 0, [=](MP_Params& p) {
        p.p[0][0] = 1.0f;
        p.p[1][0] = 1.0f;
        p.p[2][0] = 0.0f;
        p.p[3][0] = 0.0f;
        p.p[4][0] = c.x;
        p.p[4][1] = c.y;
        p.p[5][0] = 1.0f;
        p.p[5][1] = 100.0f * i;
    });
    focus(f, 0.16f, c, 100.0f * i);
    lightShadow(f, 0.5f - 0.3f * i, 0.5f + 0.25f * i);
    centreLight(f, 0.5f + 0.25f * i, 0.5f - 0.4f * i, c);
    f.dynamicStage(dynamic);
    f.grainStage(grain);
    return f.finish(MP_MT_FinalComposeRow5);
}

// p[0][0] intensity, p[1][0] dynamic, p[2][0] grain; layer row 3, geometry
// row 4. A dreamy glow: a smoothed copy laid over the picture, with strong
// local and channel contrast.
KF_OPERATOR_ENTRY(MP_calcPixelStyleOrton) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (badCall(source, destination, params)) return MP_ZEROPOINTER;
    const auto [i, dynamic, grain] = commonSliders(params);
    LookFrame f(width, height, source, destination, params, 6, KF_ST_ORTON_LAYER_ROW);
    if (!f) return MP_OUTOFMEMORY;
    basicTools(f, 0.5f, 0.5f, 0.5f + 0.1f * i, kLookBell);
    f.stage("MP_calcPixelImageSmooth", 3, 4, 0, [=](MP_Params& p) {
        p.p[0][0] = 0.2f;
        p.p[1][0] = 0.5f;
        lookCurve(p, 2, kLookBell);
        p.p[3][1] = 100.0f * i;
    });
    localContrast(f, 0, 0.2f, 0.25f + 0.5f * i, kLookBell);
    f.stage("MP_calcPixelSoftRGBContrast", 3, 4, 0, [=](MP_Params& p) {
        p.p[0][0] = 0.5f;
        p.p[1][0] = i;
        const float y[6] = {0.0f, 0.8f, 1.0f, 0.9f, 0.5f, 0.0f};
        lookCurve(p, 2, y);
    });
    f.dynamicStage(dynamic);
    f.grainStage(grain);
    return f.finish(MP_MT_FinalComposeRow4);
}

// p[0][0] intensity, p[1][0] dynamic, p[2][0] grain, p[3][0..1] centre;
// layer row 4, geometry row 5. A cheap compact camera: bright centre, dark
// corners, soft edges, warm shadows and more contrast.
KF_OPERATOR_ENTRY(MP_calcPixelStyleLomo) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (badCall(source, destination, params)) return MP_ZEROPOINTER;
    const auto [i, dynamic, grain] = commonSliders(params);
    const Centre c = centreOf(params, 3);
    LookFrame f(width, height, source, destination, params, 7, KF_ST_LOMO_LAYER_ROW);
    if (!f) return MP_OUTOFMEMORY;
    centreLight(f, 0.5f + 0.15f * i, 0.5f - 0.5f * i, c);
    basicTools(f, 0.5f - 0.05f * i, 0.5f + 0.25f * i, 0.5f, kLookBell);
    // The blur outside the centre fades with the intensity like the other
    // looks' blending stages: at intensity 0 it has no weight.
    focus(f, 0.2f, c, 100.0f * i);
    f.stage("MP_calcPixelGammaColor", 3, 4, 0, [=](MP_Params& p) {
        p.p[0][0] = 0.5f + 0.15f * i;
        p.p[1][0] = 0.5f + 0.1f * i;
        p.p[2][0] = 0.5f - 0.075f * i;
    });
    gradation(f, 0.2f + 0.04f * i, 0.4f + 0.03f * i, 0.6f, 0.8f);
    f.dynamicStage(dynamic);
    f.grainStage(grain);
    return f.finish(MP_MT_FinalComposeRow5);
}

// p[0][0] intensity, p[1][0] dynamic, p[2][0] enhance amount, p[3][0] bleach
// value; layer row 4, geometry row 5. Hard, detailed, desaturated portraits.
KF_OPERATOR_ENTRY(MP_calcPixelStyleDragan) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (badCall(source, destination, params)) return MP_ZEROPOINTER;
    const float i = lookSlider(params, 0, 0), dynamic = lookSlider(params, 1, 0, 0.5f), d = lookSlider(params, 2, 0),
                c = lookSlider(params, 3, 0);
    LookFrame f(width, height, source, destination, params, 9, KF_ST_DRAGAN_LAYER_ROW);
    if (!f) return MP_OUTOFMEMORY;
    f.stage("MP_calcPixelBleachBypass", 3, 4, 0, [=](MP_Params& p) {
        p.p[0][0] = 0.3f * i;
        p.p[1][0] = 1.0f - c;
        lookCurve(p, 2, kLookBell);
    });
    localContrast(f, 50, 0.1f, 0.25f - 0.125f * i, kLookFlat);
    // Only p[2][0] of row 2 is written: the rest of the row keeps the flat
    // curve of the stage before.
    f.stage("MP_calcPixelEnhance", 4, 5, 50, [=](MP_Params& p) {
        p.p[0][0] = 0.1f;
        p.p[1][0] = 0.1f * i + 0.5f * d;
        p.p[2][0] = i;
        lookCurve(p, 3, kLookFlat);
    });
    localContrast(f, 150, 0.3f, 0.25f + 0.5f * i, kLookBell);
    localContrast(f, 500, 1.0f, 0.25f + 0.5f * i, kLookBell);
    auto sharpen = [&f, i](const char* name) {
        f.stage(name, 2, 3, 0, [i](MP_Params& p) {
            p.p[0][0] = i;
            lookCurve(p, 1, kLookFlat);
        });
    };
    sharpen("MP_calcPixelSharpen");
    sharpen("MP_calcPixelDeNoiseAverage");
    sharpen("MP_calcPixelSharpen");
    f.dynamicStage(dynamic);
    return f.finish(MP_MT_FinalComposeRow5);
}

// p[0][0] intensity, p[1][0] dynamic, p[2][0] grain, p[3][2..4] tint colour;
// layer row 4, geometry row 5. A lith print: deep shadows, soft highlights,
// a toned glow.
KF_OPERATOR_ENTRY(MP_calcPixelStyleLithPrint) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (badCall(source, destination, params)) return MP_ZEROPOINTER;
    const auto [i, dynamic, grain] = commonSliders(params);
    // Read now: stage 2's blend row is row 3.
    const Colour c = colourOf(params, 3);
    LookFrame f(width, height, source, destination, params, 7, KF_ST_LITHPRINT_LAYER_ROW);
    if (!f) return MP_OUTOFMEMORY;
    gradation(f, 0.2f - 0.18f * i, 0.4f - 0.12f * i, 0.6f + 0.05f * i, 0.8f + 0.1f * i);
    localContrast(f, 50, 0.1f, 0.25f - 0.25f * i, kLookBell);
    localContrast(f, 500, 1.0f, 0.25f + 0.5f * i, kLookBell);
    f.stage("MP_calcPixelSepia", 2, 3, 0, [=](MP_Params& p) {
        lookCurve(p, 0, kLookFlat);
        p.p[1][2] = c.r;
        p.p[1][3] = c.g;
        p.p[1][4] = c.b;
    });
    const float bloomCurve[6] = {0.0f, 0.04f, 0.1f, 0.6f, 0.8f, 1.0f};
    imageBloom(f, 75, 0.15f, i, 0.3538519f, bloomCurve);
    f.dynamicStage(dynamic);
    f.grainStage(grain);
    return f.finish(MP_MT_FinalComposeRow5);
}

// p[0][0] intensity, p[1][0] dynamic, p[2][0] grain; layer row 3, geometry
// row 4. Infrared film: bright foliage, dark skies, a glow in the lights.
KF_OPERATOR_ENTRY(MP_calcPixelStyleInfrared) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (badCall(source, destination, params)) return MP_ZEROPOINTER;
    const auto [i, dynamic, grain] = commonSliders(params);
    LookFrame f(width, height, source, destination, params, 6, KF_ST_INFRARED_LAYER_ROW);
    if (!f) return MP_OUTOFMEMORY;
    localContrast(f, 50, 0.1f, 0.25f - 0.25f * i, kLookFlat);
    f.dynamicStage(dynamic);
    auto filter = [&f](float hue, float density, float value) {
        f.stage("MP_calcPixelColorFilter", 3, 4, 0, [=](MP_Params& p) {
            p.p[0][0] = hue;
            p.p[1][0] = density;
            p.p[2][0] = value;
        });
    };
    filter(0.0f, 0.5f * i, 0.0f);
    filter(0.291f, 0.95f * i, 1.0f);
    const float bloomCurve[6] = {0.0f, 0.6f, 1.0f, 1.0f, 0.6f, 0.0f};
    imageBloom(f, 50, 0.1f, 0.3f * i, 0.348148f, bloomCurve);
    f.grainStage(grain);
    return f.finish(MP_MT_FinalComposeRow4);
}

// p[0][0] brightening, p[1][0] local contrast, p[2][0] colour intensity,
// p[3][0] fine detail, p[4][0] tint; layer row 5, geometry row 6.
KF_OPERATOR_ENTRY(MP_calcPixelStyleHighKey) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (badCall(source, destination, params)) return MP_ZEROPOINTER;
    return keyLook(width, height, source, destination, params, true);
}

// p[0][0] darkening, p[1][0] local contrast, p[2][0] colour intensity,
// p[3][0] fine detail; layer row 4, geometry row 5.
KF_OPERATOR_ENTRY(MP_calcPixelStyleLowKey) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (badCall(source, destination, params)) return MP_ZEROPOINTER;
    return keyLook(width, height, source, destination, params, false);
}

// p[0..2][0] red, green and blue shift (0.5 none), p[3][0] dynamic, p[4][0]
// grain, p[5][0] border light; layer row 6, geometry row 7. Cross-processed
// film: channel curves bent against each other.
KF_OPERATOR_ENTRY(MP_calcPixelStyleCross) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (badCall(source, destination, params)) return MP_ZEROPOINTER;
    const float dR = (lookSlider(params, 0, 0, 0.5f) * 2.0f - 1.0f) * 0.5f;
    const float dG = (lookSlider(params, 1, 0, 0.5f) * 2.0f - 1.0f) * 0.5f;
    const float dB = (lookSlider(params, 2, 0, 0.5f) * 2.0f - 1.0f) * 0.5f;
    const float dynamic = lookSlider(params, 3, 0, 0.5f), grain = lookSlider(params, 4, 0),
                border = lookSlider(params, 5, 0);
    const float shift[3] = {dR - (dB + dG) * 0.25f, dG - (dB + dR) * 0.25f, dB - (dG + dR) * 0.25f};
    LookFrame f(width, height, source, destination, params, 4, KF_ST_CROSS_LAYER_ROW);
    if (!f) return MP_OUTOFMEMORY;
    f.stage("MP_calcPixelColorGradation", 3, 4, 0, [&shift](MP_Params& p) {
        for (int ch = 0; ch < 3; ++ch) {
            const float c = shift[ch];
            curveXY(p, ch, 0.2f + 0.195f * c, 0.4f + 0.095f * c, 0.6f - 0.095f * c, 0.8f - 0.195f * c);
        }
    });
    f.dynamicStage(dynamic);
    f.grainStage(grain);
    f.stage("MP_calcPixelSoftBorderlight", 7, 8, 0, [border](MP_Params& p) {
        p.p[0][0] = 0.75f;
        p.p[1][0] = 0.05f;
        for (int r = 2; r <= 5; ++r) p.p[r][0] = border;
        lookCurve(p, 6, kLookFlat);
    });
    return f.finish(MP_MT_FinalComposeRow7);
}

// p[0][0] intensity, p[1][0] dynamic, p[2][0] grain, p[3][0] warmth, p[4][0]
// foliage; layer row 5, geometry row 6. Autumn light: warmer light, greens
// giving way to yellow, orange and red, some local contrast and lifted
// mid-tones.
KF_OPERATOR_ENTRY(MP_calcPixelStyleIndianSummer) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (badCall(source, destination, params)) return MP_ZEROPOINTER;
    const float i = lookSlider(params, 0, 0), dynamic = lookSlider(params, 1, 0, 0.5f),
                grain = lookSlider(params, 2, 0), warmth = lookSlider(params, 3, 0, 0.5f),
                foliage = lookSlider(params, 4, 0, 0.5f);
    LookFrame f(width, height, source, destination, params, 6, KF_ST_INDIANSUMMER_LAYER_ROW);
    if (!f) return MP_OUTOFMEMORY;
    // Temperature 0.35385185 is the neutral daylight of the temperature
    // operator; the look warms from there.
    f.stage("MP_calcPixelColorTemperature", 2, 3, 0, [=](MP_Params& p) {
        p.p[0][0] = 0.35385185f + (0.1f + 0.2f * warmth) * i;
        lookCurve(p, 1, kLookFlat);
    });
    // Palette anchors: red, orange, yellow, green, cyan, blue, magenta, rose.
    f.stage("MP_calcPixelColorPalette", 8, 9, 0, [=](MP_Params& p) {
        const float up = 0.3f * i * (0.5f + foliage);
        const float palette[8] = {0.5f + 0.5f * up, 0.5f + up,  0.5f + 0.8f * up, 0.5f - 0.9f * up,
                                  0.5f - 0.3f * up, 0.5f,       0.5f,             0.5f};
        for (int r = 0; r < 8; ++r) p.p[r][0] = std::clamp(palette[r], 0.0f, 1.0f);
    });
    localContrast(f, 100, 0.2f, 0.25f + 0.3f * i, kLookBell);
    basicTools(f, 0.5f, 0.5f + 0.05f * i, 0.5f + 0.1f * i, kLookFlat);
    f.dynamicStage(dynamic);
    f.grainStage(grain);
    return f.finish(MP_MT_FinalComposeRow6);
}
