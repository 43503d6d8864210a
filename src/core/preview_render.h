// Single-threaded renderers of the main preview: 16-bit images into ARGB32
// view pixels, the weight-map view, the magnifier inset and the brush stamp.
#pragma once

#include <cstdint>

void MP_UI_RenderPreview(int viewWidth, int viewHeight, int viewStride, float srcWidth, float x0,
                         float y0, float x1, float y1, const uint16_t* src, uint32_t* view,
                         int gamma);
// The benchmark window's record: its first member is the RGB16 source.
struct MP_BenchmarkViewData {
    const uint16_t* image = nullptr;
};
void MP_UI_RenderBenchmarkView(int viewWidth, int viewHeight, int viewStride, float srcWidth,
                               float srcHeight, float x0, float y0, float x1, float y1,
                               const MP_BenchmarkViewData* data, uint32_t* view);
void MP_UI_RenderWeightMapView(int viewWidth, int viewHeight, int viewStride, float srcWidth,
                               float srcHeight, float x0, float y0, float x1, float y1,
                               const uint16_t* weight, const int16_t* correction, uint32_t* view);
void MP_UI_RenderMagnifier(int viewWidth, int viewHeight, int patchWidth, int patchHeight,
                           const uint32_t* patch, uint32_t* view);
// Builds the brush stamp into the process-wide cache unless it already holds
// a stamp with this key.
void MP_UI_RenderBrushStamp(int width, int height, int red, int green, int blue, float strength);
// The cached stamp (width x height ARGB32, alpha = strength), or null.
const uint32_t* MP_UI_GetBrushStamp();
// Number of stamp blocks built so far (for diagnostics).
int MP_UI_GetBrushStampBuildCount();
// Frees the cached stamp; called by core exit.
void MP_UI_FreeBrushStamp();
// The shared gamma table of the gamma renderings (65536 entries).
extern int32_t MP_GammaTable[65536];
// Rebuilds MP_GammaTable for the current output gamma.
void MP_UI_BuildGammaTable();
