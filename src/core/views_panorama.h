// Viewer renderers into ARGB32 view buffers: the perspective view into a
// 360-degree equirectangular panorama, the sequence player's frame (two
// exposures blended with their weight maps) and the zoom compare view, with
// the three samplers only these views use. They run their jobs on the task
// pool and wait for them; one renderer at a time (file-static arguments).
#pragma once

#include <cstdint>

// Perspective view (yaw, pitch, zoom) of a Ws x Hs equirectangular source
// into a W x H view with a row stride in pixels. Blocks of 16 pixels (32 for
// views of 1600 pixels and wider) are interpolated from their corners unless
// they straddle the seam or come near a pole. Sizes that are not multiples of
// the block size are clipped at the view edge.
void MP_UI_RenderPanoramaView(float yaw, float pitch, float zoom, int viewWidth, int viewHeight, int viewStride,
                              int sourceWidth, int sourceHeight, const uint16_t* source, uint32_t* view);

// The same view with every pixel projected exactly and sampled wrapped: the
// reference for the block interpolation (tests and benchmarks).
void MP_UI_RenderPanoramaViewExact(float yaw, float pitch, float zoom, int viewWidth, int viewHeight,
                                   int viewStride, int sourceWidth, int sourceHeight, const uint16_t* source,
                                   uint32_t* view);

// Source point (u, v) in source pixels of view pixel (column, row).
void MP_PanoramaProject(float yaw, float pitch, float zoom, int viewWidth, int viewHeight, int sourceWidth,
                        int sourceHeight, float column, float row, float* u, float* v);

// Sequence player frame. Weight maps are unsigned 16-bit, corrections signed
// 16-bit read through MP_SignedPowerTable as last built. Mode 0: weight as
// opacity over a checkerboard; 1: weight as brightness; 2: left half 0,
// right half 1. Returns 0, or MP_ZEROPOINTER when a buffer is null
// (MP_RESULT_INVALID for a size not positive).
int MP_UI_RenderSequenceView(int sourceWidth, int sourceHeight, const uint16_t* firstImage,
                             const uint16_t* firstWeight, const int16_t* firstCorrection,
                             const uint16_t* secondImage, const uint16_t* secondWeight,
                             const int16_t* secondCorrection, int viewWidth, int viewHeight, uint32_t* view,
                             float imageBlend, float weightBlend, int mode, int continuousBlend);

// The zoom compare window's record.
struct MP_ZoomCompareRecord {
    const uint16_t* firstImage = nullptr;
    int firstWidth = 0;
    int firstHeight = 0;
    const uint16_t* secondImage = nullptr;
    int secondWidth = 0;
    int secondHeight = 0;
    uint32_t* view = nullptr;
    int viewWidth = 0;
    int viewHeight = 0;
    int split = 0;  // split column
    // Visible rectangle as fractions of the image.
    float y0 = 0.0f;
    float x0 = 0.0f;
    float y1 = 1.0f;
    float x1 = 1.0f;
    int mode = 0;    // 0..3
    int smooth = 0;  // bilinear sampling
};

// Two images side by side or split at a column. Returns 0, or MP_ZEROPOINTER
// when the record, the view or an image is null (MP_RESULT_INVALID for a
// size not positive).
int MP_UI_RenderZoomCompareView(const MP_ZoomCompareRecord* record);

// Samplers of these views.
// Nearest pixel, coordinates wrapped into the image; channels as value / 65535.
void MP_GetPixel16Wrapped(float x, float y, int width, int height, const uint16_t* image, float* red,
                          float* green, float* blue);
// Nearest pixel; a coordinate outside the image (negative ones included)
// reads the last column or row.
void MP_GetPixel16NearestU(float x, float y, int width, int height, const uint16_t* image, int* red, int* green,
                           int* blue);
// Bilinear in 14-bit fixed point with the edge rule of MP_GetPixel16NearestU.
void MP_GetPixel16BilinearU(float x, float y, int width, int height, const uint16_t* image, int* red, int* green,
                            int* blue);
