// The colour family's entries with a block that has a visible effect, their
// layer and geometry rows, for the table tests of the frame.
#pragma once

#include "core/mp_params.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_shared.h"

namespace kftest::color {

// Supplies the table of colour operators that the frame tests loop over, each with a parameter
// block strong enough to change the picture visibly. A test takes an Op from kOps, has opParams
// build a fresh MP_Params for it, and hands that block to the entry. The two row numbers tell
// which tests apply: a negative one makes the loops skip the full worker or the geometry check.
// The set function fills the operator's own cells through small helpers for curves, windows and
// geometry, and it relies on MP_InitParams having run first.
struct Op {
    const char* name;
    MP_OperatorEntry entry;
    int layerRow;     // -1: no layer settings
    int geometryRow;  // -1: no geometry
    void (*set)(MP_Params&);
    // Blends into the image it is handed as the destination (the source is
    // the unprocessed original): its output depends on the destination.
    bool blendsIntoDestination = false;
};

// Six-point tone curve of `row` at the constant y (x spread over 0..1).
inline void flatCurve(MP_Params& p, int row, float y) {
    // Cells alternate x and y, so the curve takes up cells 0 to 11 of the row. With y = 0.8 the
    // points are (0, 0.8), (0.2, 0.8) and so on up to (1, 0.8). Cell 1 is overwritten too, so the
    // row must not be the operator's layer row, where opParams has put 100.
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = float(k) / 5.0f;
        p.p[row][2 * k + 1] = y;
    }
}

// Window operators read their radius with the kernel multiplier and the
// loop-step divisor the dispatcher sets: p[0][0] * 500 pixels, step 1 below
// a radius of 17.
inline void windowBlock(MP_Params& p, float radiusCell) {
    // The frame test calls the window operators' entries directly, so the values the dispatcher
    // would set have to be supplied here. A cell of 0.01 gives 0.01 * 500 = 5 pixels, which is
    // below 17 and so goes with step 1. That radius is as large as the whole width of the 5-pixel
    // images in the row-coverage test, so windows reach past the picture's edges there.
    p.p[0][0] = radiusCell;
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 17.5f;
    p.loopstep = 1;
}

// RAW geometry cells at their neutral values (zoom offset 0, auto-fit off).
inline void neutralGeometry(MP_Params& p) {
    // Row 4 gets 0.5 here as well and is put back to 0 by the next statement, so that statement
    // has to stay after the loop.
    for (int r = 0; r < 8; ++r) p.p[r][0] = 0.5f;
    p.p[4][0] = 0.0f;
    p.p[6][1] = p.p[7][1] = 0.5f;
    p.p[8][0] = 0.0f;
    for (int i = 0; i < 4; ++i) p.p[9][i] = 0.5f;
}

// Returns a new block by value on each call, so a run that changes its block cannot affect the
// next one. Tests that need a geometry shape write it into geometryRow afterwards, on top of what
// is built here.
inline MP_Params opParams(const Op& op) {
    MP_Params p;
    MP_InitParams(&p);
    // Without layer settings nothing is written; a row of -1 would index before the array.
    if (op.layerRow >= 0) p.p[op.layerRow][1] = 100.0f;
    // Runs last so that its values win over the defaults. For the same reason a set function that
    // writes cell 1 of the layer row would undo the 100 above.
    op.set(p);
    return p;
}

// Tests find some operators by comparing the name string, and the progress test passes such a name
// on to MP_calcPixelOnCPU, so a name must stay equal to its entry's. The lambdas capture nothing,
// which is what lets them convert to the plain function pointer in Op. For operators with a layer
// row the frame test demands a change of more than 100 levels, so weaker settings can make it
// fail.
inline const Op kOps[] = {
    {"MP_calcPixelSyntheticExposePicture", MP_calcPixelSyntheticExposePicture, -1, -1,
     [](MP_Params& p) { p.p[0][0] = 0.7f; }},
    {"MP_calcPixelReExposePicture", MP_calcPixelReExposePicture, -1, -1,
     [](MP_Params& p) {
         p.p[0][0] = 0.4f;
         p.p[1][0] = 0.7f;
     }},
    {"MP_calcPixelbwpoint", MP_calcPixelbwpoint, -1, -1,
     [](MP_Params& p) {
         // This operator takes its range from the named fields lummin and lummax, not from cells
         // of p.
         p.lummin = 0.1f;
         p.lummax = 0.85f;
     }},
    {"MP_calcPixelmanualbwpoint", MP_calcPixelmanualbwpoint, KF_CO_MANUALBW_LAYER_ROW, KF_CO_MANUALBW_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.3f;
         p.p[1][0] = 0.6f;
     }},
    {"MP_calcPixelautomaticbwpoint", MP_calcPixelautomaticbwpoint, KF_CO_AUTOBW_LAYER_ROW, KF_CO_AUTOBW_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.lummin = 0.1f;
         p.lummax = 0.9f;
     }},
    {"MP_calcPixelManualRGBpoint", MP_calcPixelManualRGBpoint, KF_CO_MANUALRGB_LAYER_ROW,
     KF_CO_MANUALRGB_GEOMETRY_ROW,
     [](MP_Params& p) {
         const float v[6] = {0.2f, 0.7f, 0.1f, 0.8f, 0.3f, 0.9f};
         // One value per row, in cell 0 of rows 0 to 5. Cell 0 never collides with the 100 that
         // opParams puts in cell 1.
         for (int r = 0; r < 6; ++r) p.p[r][0] = v[r];
     }},
    {"MP_calcPixelLightShadow", MP_calcPixelLightShadow, KF_CO_LIGHTSHADOW_LAYER_ROW, KF_CO_LIGHTSHADOW_GEOMETRY_ROW,
     [](MP_Params& p) {
         // The blurred-base test looks up this operator too and expects a change above 100 levels
         // even on an image one pixel wide, so these values serve both tests.
         p.p[0][0] = 0.8f;
         p.p[1][0] = 0.1f;
         p.p[2][0] = 0.3f;
         p.p[3][0] = 0.7f;
     }},
    {"MP_calcPixelColorLightShadow", MP_calcPixelColorLightShadow, KF_CO_COLORLS_LAYER_ROW,
     KF_CO_COLORLS_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.8f;
         p.p[1][0] = 0.2f;
     }},
    {"MP_calcPixelRGBTransform", MP_calcPixelRGBTransform, KF_CO_RGBTRANSFORM_LAYER_ROW,
     KF_CO_RGBTRANSFORM_GEOMETRY_ROW,
     [](MP_Params& p) {
         // Three triples that each rise, such as 0.1, 0.4, 0.9, spread over cell 0 of rows 0 to 8.
         const float v[9] = {0.1f, 0.4f, 0.9f, 0.05f, 0.5f, 0.95f, 0.2f, 0.6f, 0.8f};
         for (int r = 0; r < 9; ++r) p.p[r][0] = v[r];
     }},
    {"MP_calcPixelWeighedRGB", MP_calcPixelWeighedRGB, KF_CO_WEIGHEDRGB_LAYER_ROW, KF_CO_WEIGHEDRGB_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.5f;
         p.p[1][0] = 0.3f;
         p.p[2][0] = 0.7f;
     }},
    {"MP_calcPixelColorIntensity", MP_calcPixelColorIntensity, KF_CO_INTENSITY_LAYER_ROW,
     KF_CO_INTENSITY_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.9f;
         flatCurve(p, 1, 1.0f);
     }},
    {"MP_calcPixelColorVibrance", MP_calcPixelColorVibrance, KF_CO_INTENSITY_LAYER_ROW, KF_CO_INTENSITY_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.95f;
         flatCurve(p, 1, 1.0f);
     }},
    {"MP_calcPixelOriginalBlend", MP_calcPixelOriginalBlend, KF_CO_ORIGINALBLEND_LAYER_ROW,
     KF_CO_ORIGINALBLEND_GEOMETRY_ROW,
     [](MP_Params& p) {
         // The trailing true in this entry keeps it out of the tests that compare in-place runs or
         // differently filled destinations, because there the destination is an input and the
         // results would differ by design.
         p.p[0][0] = 0.9f;
         flatCurve(p, 1, 1.0f);
     },
     true},
    {"MP_calcPixelColorMix", MP_calcPixelColorMix, KF_CO_COLORMIX_LAYER_ROW, KF_CO_COLORMIX_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.7f;
         // Cells 2 to 4 carry the triple; cells 0 and 1 of the row stay as MP_InitParams left
         // them.
         p.p[1][2] = 1.0f;
         p.p[1][3] = 0.5f;
         p.p[1][4] = 0.2f;
     }},
    {"MP_calcPixelColorTemperature", MP_calcPixelColorTemperature, KF_CO_TEMPERATURE_LAYER_ROW,
     KF_CO_TEMPERATURE_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.9f;
         flatCurve(p, 1, 1.0f);
     }},
    {"MP_calcPixelDaytime", MP_calcPixelDaytime, KF_CO_TEMPERATURE_LAYER_ROW, KF_CO_TEMPERATURE_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.3f;
         flatCurve(p, 1, 1.0f);
     }},
    {"MP_calcPixelHueShift", MP_calcPixelHueShift, KF_CO_HUE_LAYER_ROW, KF_CO_HUE_GEOMETRY_ROW,
     [](MP_Params& p) {
         const float v[6] = {0.8f, 0.3f, 0.7f, 0.2f, 0.9f, 0.1f};
         for (int r = 0; r < 6; ++r) p.p[r][0] = v[r];
     }},
    {"MP_calcPixelHueExpose", MP_calcPixelHueExpose, KF_CO_HUE_LAYER_ROW, KF_CO_HUE_GEOMETRY_ROW,
     [](MP_Params& p) {
         // Rows 4 and 5 sit at 1.0 and 0.0, the ends of the 0 to 1 span the other values lie in.
         const float v[6] = {0.9f, 0.1f, 0.8f, 0.2f, 1.0f, 0.0f};
         for (int r = 0; r < 6; ++r) p.p[r][0] = v[r];
     }},
    {"MP_calcPixelGreyscale", MP_calcPixelGreyscale, KF_CO_GREYSCALE_LAYER_ROW, KF_CO_GREYSCALE_GEOMETRY_ROW,
     [](MP_Params& p) {
         const float v[6] = {0.9f, 0.2f, 0.7f, 0.3f, 0.8f, 0.1f};
         for (int r = 0; r < 6; ++r) p.p[r][0] = v[r];
     }},
    {"MP_calcPixelColorFilter", MP_calcPixelColorFilter, KF_CO_COLORFILTER_LAYER_ROW, KF_CO_COLORFILTER_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.3f;
         p.p[1][0] = 0.25f;
         p.p[2][0] = 0.3f;
     }},
    {"MP_calcPixelUnderWater", MP_calcPixelUnderWater, KF_CO_UNDERWATER_LAYER_ROW, KF_CO_UNDERWATER_GEOMETRY_ROW,
     [](MP_Params& p) { p.p[0][0] = 0.4f; }},
    {"MP_calcPixelColorSolarize", MP_calcPixelColorSolarize, KF_CO_UNDERWATER_LAYER_ROW,
     KF_CO_UNDERWATER_GEOMETRY_ROW, [](MP_Params& p) { p.p[0][0] = 0.5f; }},
    {"MP_calcPixelColorTint", MP_calcPixelColorTint, KF_CO_TINT_LAYER_ROW, KF_CO_TINT_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.5f;
         flatCurve(p, 1, 0.8f);
     }},
    {"MP_calcPixelRedEyes", MP_calcPixelRedEyes, KF_CO_REDEYES_LAYER_ROW, KF_CO_REDEYES_GEOMETRY_ROW,
     [](MP_Params& p) { p.p[0][0] = 0.9f; }},
    {"MP_calcPixelWhitebalance", MP_calcPixelWhitebalance, KF_CO_WHITEBALANCE_LAYER_ROW,
     KF_CO_WHITEBALANCE_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][2] = 0.6f;
         p.p[0][3] = 0.5f;
         p.p[0][4] = 0.4f;
     }},
    {"MP_calcPixelBleachBypass", MP_calcPixelBleachBypass, KF_CO_BLEACH_LAYER_ROW, KF_CO_BLEACH_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.8f;
         p.p[1][0] = 0.6f;
         flatCurve(p, 2, 1.0f);
     }},
    {"MP_calcPixelSinCity", MP_calcPixelSinCity, KF_CO_SINCITY_LAYER_ROW, KF_CO_SINCITY_GEOMETRY_ROW,
     [](MP_Params& p) {
         // Writes x and y alike, giving the straight line (0, 0), (0.2, 0.2) up to (1, 1), where
         // flatCurve would give a constant.
         for (int k = 0; k < 6; ++k) p.p[0][2 * k] = p.p[0][2 * k + 1] = float(k) / 5.0f;
         p.p[1][2] = 1.0f;
         p.p[1][3] = 0.3f;
         p.p[1][4] = 0.1f;
     }},
    {"MP_calcPixelInvSinCity", MP_calcPixelInvSinCity, KF_CO_SINCITY_LAYER_ROW, KF_CO_SINCITY_GEOMETRY_ROW,
     [](MP_Params& p) {
         for (int k = 0; k < 6; ++k) p.p[0][2 * k] = p.p[0][2 * k + 1] = float(k) / 5.0f;
         p.p[1][2] = 1.0f;
         p.p[1][3] = 0.3f;
         p.p[1][4] = 0.1f;
     }},
    {"MP_calcPixelLocalWhitebalance", MP_calcPixelLocalWhitebalance, KF_CO_LOCALWB_LAYER_ROW,
     KF_CO_LOCALWB_GEOMETRY_ROW,
     [](MP_Params& p) {
         // Uses p[0][0] for the radius, so the operator's own settings start at row 1.
         windowBlock(p, 0.01f);
         p.p[1][0] = 1.0f;
     }},
    {"MP_calcPixelEnhance", MP_calcPixelEnhance, KF_CO_ENHANCE_LAYER_ROW, KF_CO_ENHANCE_GEOMETRY_ROW,
     [](MP_Params& p) {
         windowBlock(p, 0.01f);
         p.p[1][0] = 1.0f;
         p.p[2][0] = 0.5f;
         flatCurve(p, 3, 1.0f);
     }},
    {"MP_calcPixelColorEnhance", MP_calcPixelColorEnhance, KF_CO_ENHANCE_LAYER_ROW, KF_CO_ENHANCE_GEOMETRY_ROW,
     [](MP_Params& p) {
         windowBlock(p, 0.01f);
         p.p[1][0] = 0.5f;
         p.p[2][0] = 0.5f;
         p.p[3][2] = p.p[3][3] = p.p[3][4] = 0.5f;
     }},
    {"MP_calcPixelArtworkEnhance", MP_calcPixelArtworkEnhance, KF_CO_ARTWORK_LAYER_ROW, KF_CO_ARTWORK_GEOMETRY_ROW,
     [](MP_Params& p) {
         windowBlock(p, 0.01f);
         p.p[1][0] = 0.5f;
     }},
    {"MP_calcPixelOilpaint", MP_calcPixelOilpaint, KF_CO_OILPAINT_LAYER_ROW, KF_CO_OILPAINT_GEOMETRY_ROW,
     [](MP_Params& p) { windowBlock(p, 0.01f); }},
    {"MP_calcPixelRAWGeometry", MP_calcPixelRAWGeometry, -1, -1,
     [](MP_Params& p) {
         // Has to come first: it sets row 3 to 0.5, which would wipe out the rotation written
         // next. Only that one cell then differs from neutral, by 0.1.
         neutralGeometry(p);
         p.p[3][0] = 0.6f;  // two degrees
     }},
    {"MP_calcPixelBorder", MP_calcPixelBorder, KF_CO_BORDER_LAYER_ROW, KF_CO_BORDER_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.5f;
         p.p[1][0] = 0.2f;
         // Cell 4 is not written and keeps its value from MP_InitParams.
         p.p[2][2] = 1.0f;
         p.p[2][3] = 0.5f;
     }},
    {"MP_calcPixelVignette", MP_calcPixelVignette, KF_CO_VIGNETTE_LAYER_ROW, KF_CO_VIGNETTE_GEOMETRY_ROW,
     [](MP_Params& p) {
         // Row 2 is left at its MP_InitParams value; the settings continue in rows 3 and 4.
         p.p[0][0] = 0.2f;
         p.p[1][0] = 0.3f;
         p.p[3][0] = 0.3f;
         p.p[3][1] = 0.4f;
         p.p[4][2] = 0.8f;
         p.p[4][3] = 0.5f;
         p.p[4][4] = 0.3f;
     }},
    {"MP_calcPixelCenterLight", MP_calcPixelCenterLight, KF_CO_CENTERLIGHT_LAYER_ROW, KF_CO_CENTERLIGHT_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.8f;
         p.p[1][0] = 0.3f;
         p.p[3][0] = 0.4f;
         p.p[3][1] = 0.6f;
     }},
    {"MP_calcPixelLensCorrection", MP_calcPixelLensCorrection, KF_CO_LENS_LAYER_ROW, KF_CO_LENS_GEOMETRY_ROW,
     [](MP_Params& p) {
         // A radial resampler leaves the image centre in place, so the geometry test looks for
         // this operator's effect in a patch around the middle, not at the middle pixel alone.
         p.p[0][0] = 0.7f;
         p.p[1][0] = 0.5f;
         p.p[1][1] = 0.5f;
     }},
    {"MP_calcPixelChromaticMove", MP_calcPixelChromaticMove, KF_CO_CHROMATIC_LAYER_ROW, KF_CO_CHROMATIC_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.5f;
         p.p[1][0] = 0.1f;
         p.p[2][0] = 0.5f;
         p.p[3][0] = 0.9f;
         p.p[4][0] = 0.5f;
         p.p[4][1] = 0.5f;
     }},
};

}  // namespace kftest::color
