// The little pictures that explain a setting beside its control and the
// colour wheel behind colour choices. ARGB32 illustrations take a row stride
// in pixels and write alpha 0xFF; the position picker draws into the core's
// 16-bit scratch surface with the primitives below and converts at the end.
// All of it runs on the GUI thread, single-threaded.
#pragma once

#include <cstdint>

// HSV wheel: red at the top, hue clockwise on screen, value falling toward
// the rim; black outside the circle, white at the centre. Outs 0..1.
void MP_UI_ColorWheelToRGB(float x, float y, float* red, float* green, float* blue);
// Position on the wheel whose colour is nearest (coarse 64 x 64 grid, then a
// fine search around the best point in steps of 1/256).
void MP_UI_RGBToColorWheel(float red, float green, float blue, float* x, float* y);

// Sigmoid curve of the merge operator's slider value 0..1. Returns 0, or
// MP_ZEROPOINTER for a null buffer. The caller that speaks of the
// "dynamics illustration" means this function.
int MP_UI_RenderSigmoidIllustration(uint32_t* argb, int width, int height, int stride, float value);
// Superellipse of exponent 2/value. Returns 0 or MP_ZEROPOINTER.
int MP_UI_RenderQualityIllustration(uint32_t* argb, int width, int height, int stride, float value);
// Filled power curve t^exponent with a grey ramp. Returns 0 or MP_ZEROPOINTER.
int MP_UI_RenderOptimizeIllustration(uint32_t* argb, int width, int height, int stride, float exponent);
// The colour wheel stretched over the picture. Returns 0 or MP_ZEROPOINTER.
int MP_UI_RenderLuminanceColorField(uint32_t* argb, int width, int height, int stride);
// The colour wheel as grey under the given channel weights. Returns 0 or
// MP_ZEROPOINTER.
int MP_UI_RenderLuminanceColorWheel(uint32_t* argb, int width, int height, int stride, float weightRed,
                                    float weightGreen, float weightBlue);
// Colour-temperature strip from lowest to highest with a marker at the
// position 0..1. Returns the temperature at the marker, or -2 for a null buffer.
float MP_UI_RenderWhiteBalanceIllustration(uint32_t* argb, int width, int height, int stride, float lowest,
                                           float highest, float position);
// Style colour field (hue across, darker and greyer downward) with a 7 x 7
// marker. Returns the field's colour under the marker as 0xRRGGBB, or
// 0x5F5F5F for a null buffer.
int MP_UI_RenderStyleColorField(uint32_t* argb, int width, int height, int stride, float markerX, float markerY,
                                int boost);
// Position (fractions) of the field colour nearest to colour 0xRRGGBB;
// 0.5, 0.5 for an empty field; nothing when an out is null.
void MP_UI_FindStyleColorPosition(int width, int height, int colour, int boost, float* x, float* y);
// The style window's name for the same search: the field position (x, y as
// fractions) of the colour 0xRRGGBB in the dark or bright field.
void MP_UI_RenderStylePreview(int width, int height, int colour, int bright, float* x, float* y);

// Position picker picture. Picker data: six points (x, y) as fractions in
// its first twelve values; in colour mode values 2, 3 and 4 hold the chosen
// red, green and blue. Returns 0, or MP_ZEROPOINTER when the target, the
// picker data or the scratch surface is missing.
int MP_UI_RenderPickerIllustration(int sourceWidth, int sourceHeight, const uint16_t* source, int width,
                                   int height, uint32_t* target, const float* picker, int fillRed, int fillGreen,
                                   int fillBlue, int fill, int image, int position, int line, int triangle,
                                   int curve, int colour, int positionKind, int curveKind, int diagonal);

// Drawing primitives on a 16-bit RGB surface (row = width pixels); every
// point is clipped to the surface.
int MP_UI_DrawLine16(uint16_t* surface, int width, int height, float x0, float y0, float x1, float y1, int red,
                     int green, int blue);
int MP_UI_DrawLineBlend16(uint16_t* surface, int width, int height, float x0, float y0, float x1, float y1,
                          int red, int green, int blue, float opacity);
int MP_UI_DrawThickLine16(uint16_t* surface, int width, int height, float x0, float y0, float x1, float y1,
                          int red, int green, int blue);
void MP_UI_DrawMarker16(int x, int y, int width, int height, int stride, int halfSize, uint16_t* surface);
void MP_UI_DrawMarkerBlend16(int x, int y, int width, int height, int stride, int halfSize, uint16_t* surface,
                             float opacity);
void MP_UI_DrawGrid16(uint16_t* surface, int width, int height, int stride, int divisions);
int MP_UI_DrawCurve16(uint16_t* surface, int width, int height, int stride, const float* picker, int curveKind);
