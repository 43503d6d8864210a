// The fixed chains every run applies besides the stack's own operators: the
// film type chosen on the post-processing dock and the dock's general and
// sharpening settings. The operators are called by name through the kernel
// runner, as the stack's own are.
#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "core/progress_hook.h"
#include "core/statistics.h"
#include "operators/sharpen/sharpen.h"
#include "operators/style/style_entries.h"  // the brightness curve
#include "pipeline/pipeline_services.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_state.h"

namespace {

using kfpipeline::SSharpenValues;

// Main runs hand this step number to the operators that report progress; other runs pass -1 and
// report nothing through the title and step calls below.
constexpr int kProgressStep = 5;

// The size comes from the row itself, so the whole row is cleared, columns no operator here writes
// included.
void zeroRow(MP_Params& b, int r) { std::memset(b.p[r], 0, sizeof(b.p[r])); }
void zeroRows(MP_Params& b) { std::memset(b.p, 0, sizeof(b.p)); }
// The row is cleared first, so any further cell in it has to be written after this call. Opacity
// is given in percent: 100 applies the operator's result in full.
void layerRow(MP_Params& b, int r, float mode, float opacity) {
    zeroRow(b, r);
    b.p[r][0] = mode;
    b.p[r][1] = opacity;
}
// Stores six curve points as x, y pairs in columns 0 to 11, with x at 0, 0.2, 0.4 and so on. The
// last x is then set outright, so the curve ends at exactly 1 however the product rounds. Columns
// from 12 on are left as they were.
void curveRow(MP_Params& b, int r, const float (&y)[6]) {
    for (int k = 0; k < 6; ++k) {
        b.p[r][2 * k] = 0.2f * (float)k;
        b.p[r][2 * k + 1] = y[k];
    }
    b.p[r][10] = 1.0f;
}
// A curve of constant 1 weights every input value alike, so the operator's strength is not varied
// along the curve.
void flatCurveRow(MP_Params& b, int r) { curveRow(b, r, {1, 1, 1, 1, 1, 1}); }

// A stopped run leaves out every step after the one the stop cut short.
void runFilmChains(const char* kernel, int w, int h, uint16_t* buffer, MP_Params& block, int step = -1, float start = 0.0f,
         float range = 0.0f) {
    // The stop flag is read again before each operator, so callers need no checks of their own
    // between steps.
    if (MP_UI_GetAbort() != 0) return;
    // Source and destination are the same buffer, with 6 bytes per pixel on both sides. Upload and
    // read-back are both on, so each step starts from what the previous one left in host memory;
    // the steps therefore depend on their order. The runner's return value is not passed on.
    kfpipeline::KernelRunner().Run(kernel, w, h, buffer, buffer, 6, 6, &block, step, start, range, true, true);
}

}  // namespace

// Without a dock the three members keep whatever values they had before, so ApplyFilmType goes on
// using those.
void CPostProcessing::ReadFilmTypeSettings(const kfpipeline::SRunInputs& inputs) {
    if (!inputs.fromDock) return;
    m_iFilmType = inputs.film.type;
    m_fFilmIntensity = inputs.film.intensity;
    m_fFilmGraining = inputs.film.graining;
}

// Mixes the film record with neutral values by the intensity, then runs one operator for each
// setting that is noticeably off neutral, in place and in a fixed order. At intensity 0 the mixed
// settings all become neutral and are skipped; grain and the black and white points do not depend
// on the intensity and can still run.
void CPostProcessing::ApplyFilmType(const kfpipeline::SFilmTypeInput& film, int fullWidth, int fullHeight,
                                    unsigned short* buffer, int width, int height) {
    using namespace kfpipeline;
    // Nothing to apply, and no record to read, for film type 0, without a
    // dock or for a type beyond its table.
    if (m_iFilmType < 1 || !film.hasRecord || !buffer) return;
    const float* R = film.record;
    const float d = m_fFilmIntensity;
    const float g = m_fFilmGraining;

    // Settings whose neutral value is 0 are simply scaled by the intensity.
    const float gradation = d * R[eFilmGradation];
    // Settings with another neutral value are blended towards it. A record brightness of 0.8 at
    // intensity 0.5 gives 0.5 * 0.8 + 0.5 * 0.5 = 0.65. The neutral value used here must match the
    // one in the test that skips the step further down.
    const float brightness = d * R[eFilmBrightness] + (1.0f - d) * 0.5f;
    const float contrast = d * R[eFilmContrast] + (1.0f - d) * 0.5f;
    const float denoisesharp = d * R[eFilmDenoiseSharp];
    const float saturation = d * R[eFilmSaturation] + (1.0f - d) * 0.5f;
    // Temperature is neutral at 0.36, not at 0.5 like the other blended sliders.
    const float temperature = d * R[eFilmTemperature] + (1.0f - d) * 0.36f;
    const float infrared = d * R[eFilmInfrared];
    const float colorize = d * R[eFilmColorizeI];
    const float vignette = d * R[eFilmVignette];
    const float aura = d * R[eFilmAura];
    float palette[8];
    for (int k = 0; k < 8; ++k) {
        // The loop relies on the eight palette entries standing next to each other in EFilmValue,
        // from eFilmPalRed to eFilmPalMag. x is the blended value's distance from the neutral 0.5.
        const float x = d * R[eFilmPalRed + k] + (1.0f - d) * 0.5f - 0.5f;
        // The power of 0.75 enlarges small distances: x = 0.0625 becomes 0.125, so the slider
        // lands at 0.625. It is taken of the absolute value because a negative base with a
        // fractional exponent gives NaN; the sign is put back by the factor.
        palette[k] = MP_sign(x) * std::pow(std::fabs(x), 0.75f) + 0.5f;
    }

    MP_Params block;
    StandardBlock(&block, fullWidth, fullHeight, width, height);
    const int w = width, h = height;

    if (infrared > 0.005f) {
        zeroRows(block);
        // N is the share left at neutral: it falls from 0.5 to 0 as infrared rises to 1. With
        // infrared = 0.5, N is 0.25 and rows 0 to 5 become 0.25, 0.45, 0.75, 0.3, 0.25, 0.25. With
        // infrared = 1 they are 0, 0.4, 1, 0.1, 0, 0.
        const float N = (1.0f - infrared) * 0.5f;
        block.p[0][0] = N;
        block.p[1][0] = infrared * 0.4f + N;
        block.p[2][0] = N + infrared;
        block.p[3][0] = infrared * 0.1f + N;
        block.p[4][0] = N;
        block.p[5][0] = N;
        layerRow(block, 6, 0, 100);
        runFilmChains("MP_calcPixelHueExpose", w, h, buffer, block);
    }
    bool paletteActive = false;
    for (float v : palette)
        if (std::fabs(v - 0.5f) >= 0.001f) paletteActive = true;
    // One colour off neutral is enough to run the operator, and it then gets all eight values.
    if (paletteActive) {
        zeroRows(block);
        for (int k = 0; k < 8; ++k) block.p[k][0] = palette[k];
        layerRow(block, 8, 0, 100);
        runFilmChains("MP_calcPixelColorPalette", w, h, buffer, block);
    }
    if (std::fabs(colorize) >= 0.001f) {
        zeroRows(block);
        // Only the amount follows the intensity; the three colour values are taken from the record
        // unchanged.
        block.p[0][0] = colorize;
        block.p[1][2] = R[eFilmColorizeR];
        block.p[1][3] = R[eFilmColorizeG];
        block.p[1][4] = R[eFilmColorizeB];
        layerRow(block, 2, 0, 100);
        runFilmChains("MP_calcPixelColorMix", w, h, buffer, block);
    }
    if (std::fabs(vignette) >= 0.001f) {
        zeroRows(block);
        // Moves a signed strength around 0 to a slider around 0.5: 0.4 becomes 0.7 and -0.4
        // becomes 0.3.
        block.p[0][0] = vignette * 0.5f + 0.5f;
        block.p[1][0] = 0.1f;
        block.p[2][0] = 1.0f;
        block.p[3][0] = 0.5f;
        block.p[3][1] = 0.5f;
        block.p[4][2] = block.p[4][3] = block.p[4][4] = 1.0f;
        layerRow(block, 5, 0, 100);
        runFilmChains("MP_calcPixelVignette", w, h, buffer, block);
    }
    if (std::fabs(gradation) >= 0.001f) {
        zeroRows(block);
        // G bends the straight line into an S: the points at 0.2 and 0.4 drop by G and G/2, and
        // those at 0.6 and 0.8 rise by the same amounts. G = 0.1 gives 0, 0.1, 0.35, 0.65, 0.9, 1;
        // a negative G flattens the middle instead.
        const float G = gradation;
        curveRow(block, 0, {0.0f, 0.2f - G, 0.4f - G * 0.5f, 0.6f + G * 0.5f, 0.8f + G, 1.0f});
        layerRow(block, 1, 0, 100);
        runFilmChains("MP_calcPixelGradationLagrange", w, h, buffer, block);
    }
    // Both settings go to one operator, so either being off neutral runs it with both values.
    if (std::fabs(brightness - 0.5f) >= 0.001f || std::fabs(contrast - 0.5f) >= 0.001f) {
        zeroRows(block);
        block.p[0][0] = brightness;
        block.p[1][0] = contrast;
        block.p[2][0] = 0.5f;
        flatCurveRow(block, 3);
        layerRow(block, 4, 0, 100);
        runFilmChains("MP_calcPixelBasicTools", w, h, buffer, block);
    }
    zeroRows(block);
    // One signed value chooses between two operators: below zero it denoises with the magnitude,
    // above zero it sharpens. Within 0.001 of zero neither runs.
    if (std::fabs(denoisesharp) >= 0.001f && denoisesharp < 0.0f) {
        block.p[0][0] = -denoisesharp;
        flatCurveRow(block, 1);
        layerRow(block, 2, 0, 100);
        runFilmChains("MP_calcPixelDeNoiseAverage", w, h, buffer, block);
    } else if (denoisesharp >= 0.001f) {
        block.p[0][0] = denoisesharp;
        flatCurveRow(block, 1);
        layerRow(block, 2, 0, 100);
        runFilmChains("MP_calcPixelSharpen", w, h, buffer, block);
    }
    if (std::fabs(saturation - 0.5f) >= 0.001f) {
        zeroRows(block);
        block.p[0][0] = saturation;
        flatCurveRow(block, 1);
        layerRow(block, 2, 0, 100);
        runFilmChains("MP_calcPixelColorIntensity", w, h, buffer, block);
    }
    if (std::fabs(temperature - 0.36f) >= 0.001f) {
        zeroRows(block);
        block.p[0][0] = temperature;
        flatCurveRow(block, 1);
        layerRow(block, 2, 0, 100);
        runFilmChains("MP_calcPixelColorTemperature", w, h, buffer, block);
    }
    // The graining is used as read, without the film intensity, so grain can be added even at
    // intensity 0.
    if (std::fabs(g) >= 0.001f) {
        zeroRows(block);
        block.p[0][0] = g;
        block.p[1][0] = R[eFilmGrainSize];
        // The curve falls from 1 at the low end to 0.31 at the high end, so the grain's weight
        // shrinks along it.
        curveRow(block, 2, {1.0f, 0.8f, 0.65f, 0.52f, 0.41f, 0.31f});
        layerRow(block, 3, 0, 100);
        runFilmChains("MP_calcPixelAddGrain", w, h, buffer, block);
    }
    if (std::fabs(aura) >= 0.001f) {
        zeroRows(block);
        block.p[0][0] = 0.2f;
        block.p[1][0] = aura;
        block.p[2][0] = aura * 0.25f;
        layerRow(block, 3, 0, 100);
        runFilmChains("MP_calcPixelGaussAura", w, h, buffer, block);
    }
    // Black and white point come straight from the record at full strength, whatever the
    // intensity. Their neutral values are 0 and 1, and the step comes last, after grain and aura.
    if (std::fabs(R[eFilmBlackpoint]) >= 0.001f || std::fabs(R[eFilmWhitepoint] - 1.0f) >= 0.001f) {
        zeroRows(block);
        block.p[0][0] = R[eFilmBlackpoint];
        block.p[1][0] = R[eFilmWhitepoint];
        layerRow(block, 2, 0, 100);
        runFilmChains("MP_calcPixelmanualbwpoint", w, h, buffer, block);
    }
}

// Changes B in place: first the general settings, then the one selected sharpening category.
// Before that, an interactive main run measures the image as it arrives. Unlike ApplyFilmType, the
// parameter table is not cleared between steps, so each step writes the rows it uses and clears
// the row behind its layer row.
void CPostProcessing::ApplyAssistantChains(const kfpipeline::SRunInputs& inputs, int fullWidth, int fullHeight,
                                           unsigned short* B, int w, int h, bool mainRun,
                                           kfpipeline::SRunOutputs* outputs) {
    if (!B) return;
    // The run's one copy of the sharpening values.
    const SSharpenValues neutral = kfpipeline::NeutralSharpenValues();
    const SSharpenValues& v = inputs.fromDock ? inputs.sharpen : neutral;

    MP_Params block;
    StandardBlock(&block, fullWidth, fullHeight, w, h);

    // The measuring has to stay ahead of the operators below, since they change the very pixels it
    // reads. Batch runs, runs without a dock and runs already stopped skip it and leave the
    // outputs untouched.
    if (mainRun && MP_UI_GetBatchMode() == 0 && inputs.fromDock && outputs && MP_UI_GetAbort() == 0) {
        const double t0 = MP_UI_GetTimeStamp();
        block.p[0][0] = 0.5f;
        block.p[1][0] = 0.0f;
        block.p[2][0] = 0.5f;
        block.p[3][0] = 0.5f;
        block.p[4][0] = 0.5f;
        block.p[5][0] = 0.75f;
        block.p[6][0] = 0.5f;
        outputs->psfEstimate = MP_calcPSFKernel(w, h, B, nullptr, &block);
        if (MP_UI_GetAbort() == 0)
            MP_UI_GetLuminancePercentiles(B, w, h, 0.05f, 0.5f, 0.95f, &outputs->luminanceLevels[0],
                                          &outputs->luminanceLevels[1], &outputs->luminanceLevels[2]);
        // A measurement a stop cut short measured nothing: the dock keeps
        // what it shows.
        outputs->measured = MP_UI_GetAbort() == 0;
        if (MP_UI_GetVerbose() == 1) kf::log::write("%11.4f ms blur estimate and luminance levels\n", MP_UI_GetElapsedMs(t0));
    }

    const int c = v.iCategory;
    // The slider is squared, which keeps low positions gentle, then weighted by 0.5 to 1 with the
    // fineness and quartered. A denoise of 0.8 with fineness 0.5 gives 0.64 * 0.75 * 0.25 = 0.12.
    const float dn2 = v.fCat2DeNoise * v.fCat2DeNoise *
                      (v.fCat2Feinheit * 0.5f + 0.5f) * 0.25f;
    const float dn3 = v.fCat3DeNoise * 0.25f;
    // Tells whether the category branches at the end have work to do. The tests repeat the
    // thresholds used there and have to change together with them, or the progress split below no
    // longer fits.
    const bool sharpening =
        (c == 0 && (v.fCat1Intensity >= 0.001f || v.fCat1DeNoise >= 0.001f)) ||
        (c == 1 && (v.fCat2Intensity >= 0.001f || dn2 >= 0.001f)) ||
        (c == 2 && (v.fCat3Intensity >= 0.001f || dn3 >= 0.001f));
    // With sharpening the general settings fill the bar only up to 0.25. Without it their shares
    // are stretched fourfold, so the detail step runs from 0.4 over 0.6 to the full 1.0.
    const float H = sharpening ? 1.0f : 4.0f;
    const int step = mainRun ? kProgressStep : -1;
    // The parameter v hides the sharpening values of the same name inside this lambda.
    auto progress = [&](float v) { return mainRun ? v : 0.0f; };
    auto title = [mainRun](const char* text) {
        if (mainRun) kf::core::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", text));
    };
    title(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Bildeinstellungen"));

    // General settings.
    const float b = v.fBrillance;
    if (b >= 0.001f) {
        // The slider sets both the operator's amount and the opacity of the result. b = 0.4 gives
        // amount 0.1 at 40 percent opacity, followed by an equalisation of 0.2 at full opacity.
        block.p[0][0] = b * 0.25f;
        layerRow(block, 1, 0, b * 100.0f);
        zeroRow(block, 2);
        runFilmChains("MP_calcPixelWeighedBW", w, h, B, block);
        block.p[0][0] = b * 0.5f;
        layerRow(block, 1, 0, 100);
        zeroRow(block, 2);
        runFilmChains("MP_calcPixelHistogramEqualize", w, h, B, block);
    }
    const float f = v.fFog;
    if (f >= 0.001f) {
        block.p[0][0] = f * 0.25f;
        // The square root makes the opacity rise quickly at the start: f = 0.25 already gives 50
        // percent.
        layerRow(block, 1, 0, std::sqrt(f) * 100.0f);
        zeroRow(block, 2);
        runFilmChains("MP_calcPixelWeighedBW", w, h, B, block);
        block.p[0][0] = 1.0f;
        block.p[1][0] = 0.0f;
        // Falls from 0.5 to 0 as the fog slider goes from 0 to 1.
        block.p[2][0] = 0.5f - f * 0.5f;
        block.p[3][0] = 0.5f;
        layerRow(block, 4, 0, 100);
        zeroRow(block, 5);
        runFilmChains("MP_calcPixelLightShadow", w, h, B, block);
        block.p[0][0] = 0.5f;
        block.p[1][0] = f * 0.5f + 0.25f;
        // The curve is 0 at both ends and highest in the middle, so the operator's effect fades
        // out at the extremes of its input.
        curveRow(block, 2, {0.0f, 0.5f, 0.8f, 0.8f, 0.5f, 0.0f});
        layerRow(block, 3, 0, 100);
        zeroRow(block, 4);
        runFilmChains("MP_calcPixelLocalContrast", w, h, B, block, step, progress(H * 0.03f), progress(H * 0.02f));
    }
    {
        // The brightness curve is the tone operators' brightness curve
        // without range compression.
        float y[6];
        MP_DynamicLuminanceCurve(v.fBrightness, 0.0f, y);
        curveRow(block, 0, {y[0], y[1], y[2], y[3], y[4], y[5]});
        layerRow(block, 1, 0, 100);
        zeroRow(block, 2);
        // There is no threshold here: the step runs at a middle brightness too.
        runFilmChains("MP_calcPixelGradationLagrange", w, h, B, block);
    }
    // "Farbe" at 0.5 leaves the colours as they are: the operator's power
    // curve is not the identity there, so it runs only away from the
    // middle, as the film types' saturation does.
    const float color = v.fColor;
    block.p[0][0] = color;
    flatCurveRow(block, 1);
    layerRow(block, 2, 0, 100);
    zeroRow(block, 3);
    if (std::fabs(color - 0.5f) >= 0.001f) runFilmChains("MP_calcPixelColorIntensity", w, h, B, block);
    {
        const float detail = v.fDetail;
        block.p[0][0] = 0.5f;
        // Squaring gives finer control at low positions: the middle position 0.5 yields 0.25. The
        // step has no threshold and runs for every setting.
        block.p[1][0] = detail * detail;
        curveRow(block, 2, {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f});
        layerRow(block, 3, 0, 100);
        zeroRow(block, 4);
        runFilmChains("MP_calcPixelLocalContrast", w, h, B, block, step, progress(H * 0.1f), progress(H * 0.15f));
    }

    // The selected sharpening category: denoise first, then sharpen.
    auto denoise = [&](float amount, float start, float range) {
        // Shared by the three categories. It overwrites rows 0 to 4, so it has to run before the
        // caller fills in the rows of its own sharpening operator.
        title(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Entrauschen"));
        block.p[0][0] = amount;
        block.p[1][0] = 0.112f;
        flatCurveRow(block, 2);
        layerRow(block, 3, 0, 100);
        zeroRow(block, 4);
        runFilmChains("MP_calcPixelDeNoiseLumHD", w, h, B, block, step, progress(start), progress(range));
    };
    // Only the chosen category runs; the values of the other two are ignored, and a category
    // outside 0 to 2 sharpens nothing.
    if (c == 0) {
        const float dn1 = v.fCat1DeNoise;
        // The threshold is tested on the slider itself and the amount is quartered afterwards.
        // Denoising takes the bar from 0.25 to 0.6, where the luminance sharpening picks it up.
        if (dn1 >= 0.001f) denoise(dn1 * 0.25f, 0.25f, 0.35f);
        const float i1 = v.fCat1Intensity;
        if (i1 >= 0.001f) {
            title(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Schärfen"));
            block.p[0][0] = i1;
            block.p[1][0] = v.fCat1Quality;
            flatCurveRow(block, 2);
            layerRow(block, 3, 6, 100);
            zeroRow(block, 4);
            if (v.iCat1Typ == 0)
                runFilmChains("MP_calcPixelHDLumSharpen", w, h, B, block, step, progress(0.6f), progress(0.4f));
            else
                runFilmChains("MP_calcPixelHDSharpen", w, h, B, block, step, progress(0.25f), progress(1.0f));
        }
    } else if (c == 1) {
        if (dn2 >= 0.001f) denoise(dn2, 0.25f, 0.25f);
        const float i2 = v.fCat2Intensity;
        if (i2 >= 0.001f) {
            title(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Schärfen"));
            block.p[0][0] = v.fCat2Radius;
            // The hand mark and its anchor, in the units of rows 0 and 3.
            zeroRow(block, 1);
            block.p[1][0] = v.bCat2PsfByHand ? 1.0f : 0.0f;
            block.p[1][1] = v.fCat2PsfAnchorRadius;
            // The anchor needs the same factor as the current fineness in row 3; with different
            // factors an unmoved control would look moved.
            block.p[1][2] = v.fCat2PsfAnchorFeinheit * 0.667f;
            block.p[2][0] = i2;
            block.p[3][0] = v.fCat2Feinheit * 0.667f;
            block.p[4][0] = v.fCat2Quality * 0.667f;
            block.p[5][0] = 0.75f;
            // The denoise slider acts a second time here, beyond the separate pass above: 0 to 1
            // maps to 0.25 to 0.75, so the value never reaches 0.
            block.p[6][0] = v.fCat2DeNoise * 0.5f + 0.25f;
            layerRow(block, 7, 0, 100);
            zeroRow(block, 8);
            runFilmChains("MP_calcPixelKernelSharpen", w, h, B, block, step, progress(0.5f), progress(0.5f));
        }
    } else if (c == 2) {
        if (dn3 >= 0.001f) denoise(dn3, 0.25f, 0.25f);
        const float i3 = v.fCat3Intensity;
        if (i3 >= 0.001f) {
            title(QT_TRANSLATE_NOOP("ProgressWindowTitle", "Schärfen"));
            const float fe = v.fCat3Feinheit;
            // Higher fineness lowers this row from 0.6 to 0.2 while row 2 rises from 0.5 to 1. At
            // fe = 0.5 they are 0.4 and 0.75.
            block.p[0][0] = 0.6f - fe * 0.4f;
            block.p[1][0] = i3;
            block.p[2][0] = fe * 0.5f + 0.5f;
            block.p[3][0] = 0.75f;
            block.p[4][0] = v.fCat3DeNoise * 0.2f + 0.15f;
            block.p[5][0] = 0.5f;
            layerRow(block, 6, 0, 100);
            zeroRow(block, 7);
            runFilmChains("MP_calcPixelGradientSharpen", w, h, B, block, step, progress(0.5f), progress(0.5f));
        }
    }
    // Fills the bar at the end of a main run even when steps were skipped or the run was stopped.
    if (mainRun) kf::core::stepProgress(kProgressStep, 1.0f);
}
