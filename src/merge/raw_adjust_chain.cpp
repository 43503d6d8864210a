#include "merge/raw_adjust_chain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/log.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "model/raw_data.h"
#include "operators/style/composite.h"
#include "runtime/opencl_manager.h"
#include "runtime/operator_registry.h"
#include "runtime/operator_table.h"

namespace kf::merge {

namespace {

constexpr int kSlotCount = 77;
constexpr int kAutofitSlot = 67;
constexpr int kPanoramaSlot = 76;

// Normalised defaults of the controls, by slot. A control's value is
// (position - minimum) / (maximum - minimum); its default position gives
// the neutral value below.
constexpr float kNeutral[kSlotCount] = {
    0.3481481f,                                                    // 0 temperature 5700 K of 1000..14500
    1.0f, 1.0f, 1.0f,                                              // 1-3 white balance levels 255 of 0..255
    0.2222222f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,                // 4-10 denoise: quality 3 of 1..10, amounts 0
    0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,  // 11-21 colour balance
    0.0f,                                                          // 22 brilliance
    0.5f, 0.5f, 0.5f, 0.5f, 0.5f,                                  // 23-27 brightness .. highlights
    0.0f, 1.0f,                                                    // 28-29 black and white point
    0.25f, 0.5f, 0.5f, 0.5f,                                       // 30-33 clarity and its tones
    0.25f, 0.5f, 0.5f, 0.5f,                                       // 34-37 micro detail and its tones
    0.5f, 0.5f, 0.5f,                                              // 38-40 chromatic shifts
    0.0f,                                                          // 41 aberration
    0.5f, 0.5f, 0.5f, 0.5f,                                        // 42-45 colour
    0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,                // 46-53 palette
    0.5f,                                                          // 54 vignette
    0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,  // 55-66 geometry
    -1.0f,                                                         // 67 automatic fit (switch)
    0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f,                // 68-75 effects
    -1.0f,                                                         // 76 panorama mode (switch)
};

// The slots of a RAW block read by position: 67 floats, the automatic fit
// switch, 8 floats, the panorama switch.
class Slots {
public:
    explicit Slots(const void* values77) { std::memcpy(m_raw, values77, sizeof(m_raw)); }
    float value(int slot) const {
        float v = 0.0f;
        std::memcpy(&v, m_raw + slot * 4, 4);
        return RawClamp01(v);
    }
    int32_t integer(int slot) const {
        int32_t v = 0;
        std::memcpy(&v, m_raw + slot * 4, 4);
        return v;
    }
    bool changed(int slot) const { return std::fabs(value(slot) - kNeutral[slot]) >= kRawValueEpsilon; }
    bool anyChanged(int first, int last) const {
        for (int s = first; s <= last; ++s)
            if (changed(s)) return true;
        return false;
    }

private:
    unsigned char m_raw[kSlotCount * 4];
};

// Gradations of the steps: flat, and the one that spares pure black and
// pure white (hot-pixel removal).
constexpr float kFlat[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kSpareEnds[6] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};

// A step's run state: the buffer, the progress slice of one operator call
// and the operators the step calls.
struct Runner {
    int width = 0;
    int height = 0;
    uint16_t* buffer = nullptr;
    int progressStep = -1;
    float progressStart = 0.0f;
    float slice = 0.0f;
    std::vector<const char*>* ran = nullptr;

    std::unique_ptr<MP_Params> block() const {
        auto p = std::make_unique<MP_Params>();
        MP_InitParams(p.get(), MP_UI_CalcPreviewScalingFactor(width, height, width, height));
        return p;
    }

    // Runs one operator by name in place; an operator without an
    // implementation yet is skipped with one log line.
    void call(const char* kernelName, MP_Params* p) {
        kf::runtime::ensureRegistry();
        const int row = MP_FindOperator(kernelName);
        if (row < 0 || !MP_OperatorNames[row].entry) {
            kf::log::write("RAW development: operator %s is not available - step skipped\n", kernelName);
            return;
        }
        OpenCLManager::getInstance()->executeKernel(kernelName, unsigned(width), unsigned(height), buffer, buffer, 6,
                                                    6, p, progressStep, progressStart, slice);
        progressStart += slice;
    }
};

float lerp3(float v, float neutralIn, float neutralOut) {
    // Two straight segments: 0 -> 0, the slot's neutral -> the operator's, 1 -> 1.
    if (v <= neutralIn) return neutralIn > 0.0f ? v / neutralIn * neutralOut : neutralOut;
    return neutralOut + (v - neutralIn) / (1.0f - neutralIn) * (1.0f - neutralOut);
}

// ---- the steps ----

using kf::style::curveRow;
using kf::style::layerRow;

// Temperature position of the colour temperature operator at which it
// leaves the picture as it is.
constexpr float kTemperatureOperatorNeutral = 0.35385185f;

struct StepDef {
    RawChainStep info;
    bool (*active)(const Slots&);
    void (*run)(const Slots&, Runner&);
    int calls = 1;  // operator calls at most, for the progress slices
};

bool whiteBalanceActive(const Slots& s) {
    const float r = s.value(eWHITEBALANCE_RED), g = s.value(eWHITEBALANCE_GREEN), b = s.value(eWHITEBALANCE_BLUE);
    return s.changed(eWHITEBALANCE_TEMPERATURE) || std::fabs(r - g) >= kRawValueEpsilon ||
           std::fabs(g - b) >= kRawValueEpsilon;
}
void whiteBalanceRun(const Slots& s, Runner& r) {
    if (s.changed(eWHITEBALANCE_TEMPERATURE)) {
        auto p = r.block();
        p->p[0][0] = lerp3(s.value(eWHITEBALANCE_TEMPERATURE), kNeutral[eWHITEBALANCE_TEMPERATURE],
                           kTemperatureOperatorNeutral);
        curveRow(*p, 1, kFlat);
        layerRow(*p, 2);
        r.call("MP_calcPixelColorTemperature", p.get());
    }
    const float lr = s.value(eWHITEBALANCE_RED), lg = s.value(eWHITEBALANCE_GREEN), lb = s.value(eWHITEBALANCE_BLUE);
    if (std::fabs(lr - lg) >= kRawValueEpsilon || std::fabs(lg - lb) >= kRawValueEpsilon) {
        // The levels scale their channels. The operator's gain of channel c
        // is (m + 1 - t_c)^2 for the colour t it neutralises (m its mean), so
        // t_c = m + 1 - 3 sqrt(l_c) / sum(sqrt(l)) gives gains proportional to
        // the levels, normalised so the picture keeps its brightness; m = 0.5
        // keeps t inside 0..1 for any levels.
        const float q[3] = {std::sqrt(lr), std::sqrt(lg), std::sqrt(lb)};
        const float sum = q[0] + q[1] + q[2];
        if (sum > 0.0f) {
            auto p = r.block();
            for (int c = 0; c < 3; ++c) p->p[0][2 + c] = 1.5f - 3.0f * q[c] / sum;
            layerRow(*p, 1);
            r.call("MP_calcPixelWhitebalance", p.get());
        }
    }
}

bool hotPixelActive(const Slots& s) { return s.changed(eDENOISE_HOTPIXEL); }
void hotPixelRun(const Slots& s, Runner& r) {
    auto p = r.block();
    p->p[0][0] = s.value(eDENOISE_HOTPIXEL);
    curveRow(*p, 1, kSpareEnds);
    layerRow(*p, 2);
    r.call("MP_calcPixelDeNoiseMedian", p.get());
}

bool bandingActive(const Slots& s) { return s.value(eDENOISE_BANDING) >= 0.001f; }
void bandingRun(const Slots& s, Runner& r) {
    auto p = r.block();
    p->p[0][0] = 1.0f;
    p->p[1][0] = s.value(eDENOISE_BANDING);
    curveRow(*p, 2, kFlat);
    layerRow(*p, 3);
    r.call("MP_calcPixelDeNoiseBanding", p.get());
}

bool denoiseActive(const Slots& s) { return s.changed(eDENOISE_NOISE); }
void denoiseRun(const Slots& s, Runner& r) {
    // Two passes: the second at a third of the strength and half the quality
    // removes what the first leaves in flat areas without softening detail.
    const float strength = s.value(eDENOISE_NOISE), quality = s.value(eDENOISE_QUALITY);
    for (int pass = 0; pass < 2; ++pass) {
        auto p = r.block();
        p->p[0][0] = pass == 0 ? strength : strength / 3.0f;
        p->p[1][0] = pass == 0 ? quality : quality * 0.5f;
        curveRow(*p, 2, kFlat);
        layerRow(*p, 3);
        r.call("MP_calcPixelDeNoiseLumHD", p.get());
    }
}

bool cloudsActive(const Slots& s) { return s.changed(eDENOISE_COLORCLOUDS); }
void cloudsRun(const Slots& s, Runner& r) {
    auto p = r.block();
    p->p[0][0] = 0.1f;  // reach: 50 pixels at full size
    p->p[1][0] = s.value(eDENOISE_COLORCLOUDS);
    curveRow(*p, 2, kFlat);
    layerRow(*p, 3);
    r.call("MP_calcPixelColorClouds", p.get());
}

bool smoothActive(const Slots& s) { return s.changed(eDENOISE_SMOOTH); }
void smoothRun(const Slots& s, Runner& r) {
    // Edge-preserving smoothing: the amount widens the radius (2 to 10
    // pixels at full size) and lowers the edge share kept of each pixel.
    const float v = s.value(eDENOISE_SMOOTH);
    auto p = r.block();
    p->p[0][0] = (2.0f + 8.0f * v) / 500.0f;
    p->p[1][0] = v;
    curveRow(*p, 2, kFlat);
    layerRow(*p, 3);
    r.call("MP_calcPixelImageSmooth", p.get());
}

bool colourBalanceActive(const Slots& s) { return s.anyChanged(eCOLORBALANCE_CR, eCOLORBALANCE_BLACK_YB); }
void colourBalanceRun(const Slots& s, Runner& r) {
    if (s.anyChanged(eCOLORBALANCE_CR, eCOLORBALANCE_YB)) {
        // Cyan-red, magenta-green and yellow-blue are the red, green and blue
        // balance of the operator (0.5 none).
        auto p = r.block();
        p->p[0][0] = s.value(eCOLORBALANCE_CR);
        p->p[1][0] = s.value(eCOLORBALANCE_MG);
        p->p[2][0] = s.value(eCOLORBALANCE_YB);
        layerRow(*p, 3);
        r.call("MP_calcPixelColorBalance", p.get());
    }
    if (s.anyChanged(eCOLORBALANCE_WHITE, eCOLORBALANCE_BLACK_YB)) {
        // The lights' tone and balance and the shadows' tone and balance are
        // the eight rows of the tone correction, in the slots' order.
        auto p = r.block();
        for (int row = 0; row < 8; ++row) p->p[row][0] = s.value(eCOLORBALANCE_WHITE + row);
        layerRow(*p, 8);
        r.call("MP_calcPixelBWcorrection", p.get());
    }
}

bool brillianceActive(const Slots& s) { return s.changed(eEXPOSE_BRILLIANCE); }
void brillianceRun(const Slots& s, Runner& r) {
    // Brilliance spreads the tones: first the black and white points move
    // to the histogram's ends (clipping more and weighing in more as the
    // value grows), then the histogram is evened out by the value.
    const float v = s.value(eEXPOSE_BRILLIANCE);
    auto p = r.block();
    p->p[0][0] = 0.25f * v;
    layerRow(*p, 1, 0.0f, 100.0f * std::sqrt(v));
    r.call("MP_calcPixelWeighedBW", p.get());
    auto q = r.block();
    q->p[0][0] = v;
    layerRow(*q, 1);
    r.call("MP_calcPixelHistogramEqualize", q.get());
}

bool toneActive(const Slots& s) { return s.changed(eEXPOSE_GAMMA) || s.changed(eEXPOSE_CONTRAST); }
void toneRun(const Slots& s, Runner& r) {
    auto p = r.block();
    p->p[0][0] = s.value(eEXPOSE_GAMMA);     // brightness, 0.5 none
    p->p[1][0] = s.value(eEXPOSE_CONTRAST);  // contrast, 0.5 none
    p->p[2][0] = 0.5f;                       // gamma 1
    curveRow(*p, 3, kFlat);
    layerRow(*p, 4);
    r.call("MP_calcPixelBasicTools", p.get());
}

bool dynamicActive(const Slots& s) { return s.changed(eEXPOSE_DYN_BRIGHTNESS); }
void dynamicRun(const Slots& s, Runner& r) {
    auto p = r.block();
    p->p[0][0] = s.value(eEXPOSE_DYN_BRIGHTNESS);  // tone shift, 0.5 none
    p->p[1][0] = 0.0f;
    layerRow(*p, 2);
    r.call("MP_calcPixelDynamicLuminance", p.get());
}

bool lightShadowActive(const Slots& s) { return s.changed(eEXPOSE_SHADOWS) || s.changed(eEXPOSE_LIGHTS); }
void lightShadowRun(const Slots& s, Runner& r) {
    auto p = r.block();
    p->p[0][0] = 1.0f;  // no highlight ceiling
    p->p[1][0] = 0.0f;  // no black floor
    p->p[2][0] = s.value(eEXPOSE_LIGHTS);
    p->p[3][0] = s.value(eEXPOSE_SHADOWS);
    layerRow(*p, 4);
    r.call("MP_calcPixelLightShadow", p.get());
}

bool bwPointActive(const Slots& s) { return s.changed(eEXPOSE_BLACKPOINT) || s.changed(eEXPOSE_WHITEPOINT); }
void bwPointRun(const Slots& s, Runner& r) {
    // The sliders' 0..50 % and 50..100 % are the operator's own scales.
    auto p = r.block();
    p->p[0][0] = s.value(eEXPOSE_BLACKPOINT);
    p->p[1][0] = s.value(eEXPOSE_WHITEPOINT);
    layerRow(*p, 2);
    r.call("MP_calcPixelmanualbwpoint", p.get());
}

// Local contrast at a radius (fraction of 500 pixels at full size), with
// the strength slot and the shadows/midtones/lights gradation after it.
void localContrast(const Slots& s, Runner& r, int strengthSlot, float radius) {
    auto p = r.block();
    p->p[0][0] = radius;
    p->p[1][0] = s.value(strengthSlot);
    const float sh = s.value(strengthSlot + 1), mid = s.value(strengthSlot + 2), li = s.value(strengthSlot + 3);
    // Tone weights 0..200 % are stored as 0..1; 100 % is a weight of 1.
    const float curve[6] = {2.0f * sh, 2.0f * sh, 2.0f * mid, 2.0f * mid, 2.0f * li, 2.0f * li};
    curveRow(*p, 2, curve);
    layerRow(*p, 3);
    r.call("MP_calcPixelLocalContrast", p.get());
}
bool clarityActive(const Slots& s) { return s.changed(eDETAIL_CLARITY); }
void clarityRun(const Slots& s, Runner& r) { localContrast(s, r, eDETAIL_CLARITY, 0.1f); }
bool microActive(const Slots& s) { return s.changed(eDETAIL_MICRODETAIL); }
void microRun(const Slots& s, Runner& r) { localContrast(s, r, eDETAIL_MICRODETAIL, 0.01f); }

bool sharpenActive(const Slots& s) { return s.changed(eDENOISE_SHARPEN); }
void sharpenRun(const Slots& s, Runner& r) {
    auto p = r.block();
    p->p[0][0] = s.value(eDENOISE_SHARPEN);
    p->p[1][0] = s.value(eDENOISE_QUALITY);
    curveRow(*p, 2, kFlat);
    layerRow(*p, 3);
    r.call("MP_calcPixelHDLumSharpen", p.get());
}

bool chromaticActive(const Slots& s) { return s.anyChanged(eCOLOR_CA_GREEN, eCOLOR_CA_RED); }
void chromaticRun(const Slots& s, Runner& r) {
    // Each channel is magnified by its own amount about the centre. The
    // lowest strength keeps the common magnification small (about 1 % at the
    // corners); a full slider moves a channel by about 0.3 % of the distance
    // to the corner against the others, a few pixels of a large photograph.
    auto p = r.block();
    p->p[0][0] = 0.0f;
    p->p[1][0] = 2.0f * (s.value(eCOLOR_CA_RED) - 0.5f);
    p->p[2][0] = 2.0f * (s.value(eCOLOR_CA_GREEN) - 0.5f);
    p->p[3][0] = 2.0f * (s.value(eCOLOR_CA_BLUE) - 0.5f);
    p->p[4][0] = 0.5f;
    p->p[4][1] = 0.5f;
    layerRow(*p, 5);
    r.call("MP_calcPixelChromaticMove", p.get());
}

bool aberrationActive(const Slots& s) { return s.changed(eCOLOR_ABERRATION); }
void aberrationRun(const Slots& s, Runner& r) {
    // Colour fringes are pulled to grey within 3 pixels at full size; the
    // value is the strength.
    auto p = r.block();
    p->p[0][0] = 0.1f;
    p->p[1][0] = s.value(eCOLOR_ABERRATION);
    layerRow(*p, 2);
    r.call("MP_calcPixelChromaticAberration", p.get());
}

bool colourActive(const Slots& s) { return s.anyChanged(eCOLOR_DYNAMIC, eCOLOR_LIGHTS); }
void colourRun(const Slots& s, Runner& r) {
    // Vibrance and intensity share their rows: p[0][0] with 0.5 as none.
    const auto amount = [&](const char* name, int slot) {
        auto p = r.block();
        p->p[0][0] = s.value(slot);
        curveRow(*p, 1, kFlat);
        layerRow(*p, 2);
        r.call(name, p.get());
    };
    if (s.changed(eCOLOR_DYNAMIC)) amount("MP_calcPixelColorVibrance", eCOLOR_DYNAMIC);
    if (s.changed(eCOLOR_INTENSITY)) amount("MP_calcPixelColorIntensity", eCOLOR_INTENSITY);
    if (s.changed(eCOLOR_SHADOWS) || s.changed(eCOLOR_LIGHTS)) {
        auto p = r.block();
        p->p[0][0] = s.value(eCOLOR_LIGHTS);
        p->p[1][0] = s.value(eCOLOR_SHADOWS);
        layerRow(*p, 2);
        r.call("MP_calcPixelColorLightShadow", p.get());
    }
}

bool paletteActive(const Slots& s) { return s.anyChanged(ePALETTE_RED, ePALETTE_MAGENTA); }
void paletteRun(const Slots& s, Runner& r) {
    // Eight hue ranges, red to magenta, each 0.5 for none.
    auto p = r.block();
    for (int k = 0; k < 8; ++k) p->p[k][0] = s.value(ePALETTE_RED + k);
    layerRow(*p, 8);
    r.call("MP_calcPixelColorPalette", p.get());
}

bool vignetteActive(const Slots& s) { return s.changed(eDISTORTION_VIGNETTE); }
void vignetteRun(const Slots& s, Runner& r) {
    auto p = r.block();
    // The slider's left side darkens the corners, its right side lightens
    // them, as the operator's strength does about 0.5.
    p->p[0][0] = s.value(eDISTORTION_VIGNETTE);
    p->p[1][0] = 0.0f;  // the softest falloff: a lens's light fall-off
    p->p[2][0] = 0.0f;  // round
    p->p[3][0] = 0.5f;  // centre
    p->p[3][1] = 0.5f;
    layerRow(*p, 5);
    r.call("MP_calcPixelVignette", p.get());
}

bool geometryActive(const Slots& s) { return s.anyChanged(eDISTORTION_LENS, eDISTORTION_SCROLLV); }
void geometryRun(const Slots& s, Runner& r) {
    auto p = r.block();
    p->p[0][0] = s.value(eDISTORTION_LENS);
    p->p[1][0] = s.value(eDISTORTION_VERTICAL);
    p->p[2][0] = s.value(eDISTORTION_HORIZONTAL);
    p->p[3][0] = s.value(eDISTORTION_ROTATE);
    p->p[4][0] = s.value(eDISTORTION_ZOOM) - 0.5f;  // an offset to the base zoom
    p->p[5][0] = s.value(eDISTORTION_ASPECT);
    p->p[6][0] = s.value(eDISTORTION_SCROLLH);
    p->p[6][1] = s.value(eDISTORTION_SCROLLV);
    p->p[7][0] = 0.5f;  // centre of distortion, perspective and rotation
    p->p[7][1] = 0.5f;
    p->p[8][0] = s.integer(kAutofitSlot) != 0 ? 1.0f : 0.0f;
    // Keystone and stretch are stored mirrored.
    p->p[9][0] = 1.0f - s.value(eDISTORTION_TRAPEZH);
    p->p[9][1] = 1.0f - s.value(eDISTORTION_TRAPEZV);
    p->p[9][2] = 1.0f - s.value(eDISTORTION_STRETCHV);
    p->p[9][3] = 1.0f - s.value(eDISTORTION_STRETCHH);
    r.call("MP_calcPixelRAWGeometry", p.get());
}

const StepDef kSteps[] = {
    {{"hot pixels", "MP_calcPixelDeNoiseMedian", 9, 9, 0}, hotPixelActive, hotPixelRun},
    {{"banding", "MP_calcPixelDeNoiseBanding", 7, 7, 500}, bandingActive, bandingRun},
    {{"noise", "MP_calcPixelDeNoiseLumHD", 4, 5, 10}, denoiseActive, denoiseRun, 2},
    {{"colour clouds", "MP_calcPixelColorClouds", 6, 6, 250}, cloudsActive, cloudsRun},
    {{"smoothing", "MP_calcPixelImageSmooth", 8, 8, 50}, smoothActive, smoothRun},
    {{"white balance", "MP_calcPixelColorTemperature,MP_calcPixelWhitebalance", 0, 3, 0}, whiteBalanceActive,
     whiteBalanceRun, 2},
    {{"colour balance", "MP_calcPixelColorBalance,MP_calcPixelBWcorrection", 11, 21, 0}, colourBalanceActive,
     colourBalanceRun, 2},
    {{"brilliance", "MP_calcPixelWeighedBW,MP_calcPixelHistogramEqualize", 22, 22, 0}, brillianceActive,
     brillianceRun, 2},
    {{"brightness and contrast", "MP_calcPixelBasicTools", 23, 25, 0}, toneActive, toneRun},
    {{"dynamic brightness", "MP_calcPixelDynamicLuminance", 24, 24, 0}, dynamicActive, dynamicRun},
    {{"shadows and lights", "MP_calcPixelLightShadow", 26, 27, 0}, lightShadowActive, lightShadowRun},
    {{"black and white point", "MP_calcPixelmanualbwpoint", 28, 29, 0}, bwPointActive, bwPointRun},
    {{"clarity", "MP_calcPixelLocalContrast", 30, 33, 500}, clarityActive, clarityRun},
    {{"micro detail", "MP_calcPixelLocalContrast", 34, 37, 50}, microActive, microRun},
    {{"sharpen", "MP_calcPixelHDLumSharpen", 10, 10, 10}, sharpenActive, sharpenRun},
    {{"chromatic shift", "MP_calcPixelChromaticMove", 38, 40, 0}, chromaticActive, chromaticRun},
    {{"aberration", "MP_calcPixelChromaticAberration", 41, 41, 30}, aberrationActive, aberrationRun},
    {{"colour", "MP_calcPixelColorVibrance,MP_calcPixelColorIntensity,MP_calcPixelColorLightShadow", 42, 45, 0},
     colourActive, colourRun, 3},
    {{"palette", "MP_calcPixelColorPalette", 46, 53, 0}, paletteActive, paletteRun},
    {{"vignette", "MP_calcPixelVignette", 54, 54, 0}, vignetteActive, vignetteRun},
    {{"geometry", "MP_calcPixelRAWGeometry", 55, 67, 0}, geometryActive, geometryRun},
    // The effects (slots 68-75) have no controls in this program: no step.
};

}  // namespace

const std::vector<RawChainStep>& RawChainSteps() {
    static const std::vector<RawChainStep> steps = [] {
        std::vector<RawChainStep> v;
        for (const StepDef& d : kSteps) v.push_back(d.info);
        return v;
    }();
    return steps;
}

float RawSlotNeutral(int slot) { return slot >= 0 && slot < kSlotCount ? kNeutral[slot] : -1.0f; }

std::vector<const char*> RunRawChain(const void* values77, int width, int height, unsigned short* dst,
                                     int progressStep, float progressStart, float progressShare) {
    std::vector<const char*> ran;
    if (!values77 || !dst || width <= 0 || height <= 0) return ran;
    const Slots values(values77);
    const int side = std::min(width, height);

    std::vector<const StepDef*> todo;
    for (const StepDef& d : kSteps)
        if ((d.info.minSide <= 0 || side >= d.info.minSide) && d.active(values)) todo.push_back(&d);
    if (todo.empty()) return ran;

    Runner r;
    r.width = width;
    r.height = height;
    r.buffer = dst;
    r.progressStep = progressStep;
    r.progressStart = progressStart;
    const float share = progressShare / float(todo.size());
    for (const StepDef* d : todo) {
        if (MP_UI_GetAbort()) break;
        const float end = r.progressStart + share;
        r.slice = share / float(std::max(d->calls, 1));
        d->run(values, r);
        r.progressStart = end;
        ran.push_back(d->info.label);
    }
    return ran;
}

void CRawAdjustChain::run(const void* values77, int width, int height, unsigned short* dst, int progressStep,
                          float progressStart, float progressShare, float divisor) {
    (void)divisor;  // the operators take their own loop steps
    RunRawChain(values77, width, height, dst, progressStep, progressStart, progressShare);
}

CRawAdjustChain& ProgramRawAdjustChain() {
    static CRawAdjustChain chain;
    return chain;
}

void InstallRawAdjustChain() { kfmodel::SetRawAdjustChain(&ProgramRawAdjustChain()); }

}  // namespace kf::merge
