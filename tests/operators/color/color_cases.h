// The colour family's entries with a block that has a visible effect, their
// layer and geometry rows, for the table tests of the frame.
#pragma once

#include "core/mp_params.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_shared.h"

namespace kftest::color {

struct Op {
    const char* name;
    MP_OperatorEntry entry;
    int layerRow;     // -1: no layer settings
    int geometryRow;  // -1: no geometry
    void (*set)(MP_Params&);
};

inline MP_Params opParams(const Op& op) {
    MP_Params p;
    MP_InitParams(&p);
    if (op.layerRow >= 0) p.p[op.layerRow][1] = 100.0f;
    op.set(p);
    return p;
}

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
         for (int r = 0; r < 6; ++r) p.p[r][0] = v[r];
     }},
    {"MP_calcPixelLightShadow", MP_calcPixelLightShadow, KF_CO_LIGHTSHADOW_LAYER_ROW, KF_CO_LIGHTSHADOW_GEOMETRY_ROW,
     [](MP_Params& p) {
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
         const float v[9] = {0.1f, 0.4f, 0.9f, 0.05f, 0.5f, 0.95f, 0.2f, 0.6f, 0.8f};
         for (int r = 0; r < 9; ++r) p.p[r][0] = v[r];
     }},
    {"MP_calcPixelWeighedRGB", MP_calcPixelWeighedRGB, KF_CO_WEIGHEDRGB_LAYER_ROW, KF_CO_WEIGHEDRGB_GEOMETRY_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.5f;
         p.p[1][0] = 0.3f;
         p.p[2][0] = 0.7f;
     }},
};

}  // namespace kftest::color
