// Measurements over whole images: means, extremes, colours, noise level,
// percentiles, automatic luminance weights, frame sums, colour temperature
// and the fitting of an image size to a megapixel budget.
#pragma once

#include <cstdint>

void MP_UI_GetBorderColor(int width, int height, const uint32_t* pixels, uint8_t* red,
                          uint8_t* green, uint8_t* blue);
float MP_UI_GetAverageLuminance(float width, float height, const uint16_t* image);
float MP_UI_GetAverageLuminanceFull(float width, float height, const uint16_t* image);
float MP_MT_GetAverageLuminance(float width, float height, const uint16_t* image);
void MP_UI_GetMinMaxLuminance(float width, float height, const uint16_t* image, float* minimum,
                              float* maximum);
void MP_UI_GetAverageRGB(float width, float height, const uint16_t* image, float* red,
                         float* green, float* blue);
void MP_UI_KelvinToRGB(float kelvin, float* red, float* green, float* blue);
void MP_GetWhiteValue(float kelvin, float width, float height, const uint16_t* image, float* red,
                      float* green, float* blue);
void MP_UI_FitMegapixel(float width, float height, float megapixel, float* outWidth,
                        float* outHeight, float* factor);
float MP_UI_EstimateDeNoise(int width, int height, const uint16_t* image, int step);
// The luminance levels below which the fractions of the pixels lie (bins of
// 1/16384). A count a stop cut short gives 0 for all three.
void MP_UI_GetLuminancePercentiles(const uint16_t* image, int width, int height, float fraction1,
                                   float fraction2, float fraction3, float* level1, float* level2,
                                   float* level3);
float MP_UI_CalcAutoLuminanceWeights(const uint16_t* image, int width, int height, int multiThreaded);
int MP_MT_AccumulateRGB16(int width, int height, const uint16_t* frame, uint32_t* sums);
