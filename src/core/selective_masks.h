// The selective painter's mask engine: 16-bit grey masks (0 = not selected,
// 65535 = fully selected) painted with an edge-aware brush, grown, shrunk
// and blurred as a whole, picked from the colour or the luminance under a
// click, and shown as a tinted ARGB32 overlay.
//
// The brush lives in one process-wide 1024 x 1024 window of weights whose
// cell (512, 512) lies on the image position it was built at; strokes read
// it at their own position. Its work grids, the tables and the cached
// create-mask buffer are process-wide and unguarded too: every function here
// is called from the GUI thread only, one call at a time (debug builds
// assert it). The heavy loops run in bands on the core's task pool and
// return when every band is done.
//
// Coordinates are image pixels (x columns, y rows). Images are interleaved
// 16-bit RGB of width x height pixels; masks width x height values.
#pragma once

#include <cstdint>

constexpr int MP_SP_BRUSH_SIZE = 1024;
constexpr int MP_SP_BRUSH_CENTRE = 512;

// Copies the mask rectangle [x0, x1) x [y0, y1) 1:1 to the top-left corner of
// an ARGB32 view of dstWidth pixels a row, each value through a 256-entry
// table: pow(v / 255, gamma) (gamma clamped to 0.001..1e9) as alpha and grey
// (alphaMode != 0) or as opaque grey, tinted by red, green, blue (0..255).
void MP_UI_RenderSPMaskOverlay(int srcWidth, int srcHeight, int x0, int y0, int x1, int y1, int dstWidth,
                               int dstHeight, const uint16_t* mask, uint32_t* argb, int alphaMode, float gamma,
                               int red, int green, int blue);

// Box blur of the whole mask in place: radius 21 in 3 passes when strong,
// else radius 6 in 2. Returns 0, MP_NORESOLUTION or MP_ZEROPOINTER.
int MP_UI_CalcSPGrey16Blur(int strong, int width, int height, uint16_t* mask);

// Weighted 3 x 3 erode (dilate): per pass each value moves toward its
// smaller (larger) neighbours, edge neighbours weighing 16, diagonal ones 8,
// the pixel itself 1. Returns 0, MP_NORESOLUTION, MP_ZEROPOINTER or
// MP_OUTOFMEMORY (no scratch; the mask is untouched).
int MP_MT_CalcSPGrey16Erode(int passes, int width, int height, uint16_t* mask);
int MP_MT_CalcSPGrey16Dilate(int passes, int width, int height, uint16_t* mask);

// The brush window (1024 x 1024 weights), kept between calls.
uint16_t* MP_UI_GetSPBrushBuffer();

// Brush radius in window cells for a size fraction: max(1, trunc(size * 510)).
int MP_UI_SPBrushRadius(float size);
// Edge threshold of the brush for an edge tolerance fraction; 65536 (no edge
// stops the brush) below 0.001.
int MP_UI_SPBrushEdgeThreshold(float edgeTolerance);

// Builds the brush at image position (x, y): mode 1 casts rays that lose
// strength across edges, mode 2 fills the disc without crossing edges above
// the threshold; any other mode keeps the last shape. size, strength,
// edgeTolerance and softness are fractions 0..1. rgb48 must hold the image.
void MP_UI_CreateSPBrush(int mode, int x, int y, int width, int height, const uint16_t* rgb48, float size,
                         float strength, float edgeTolerance, float softness);

// Applies the brush at (x, y): each mask value on the near side of target
// moves toward it by the brush weight, twice. direction +1 only raises values
// below the target, -1 only lowers values above it; others change nothing.
void MP_UI_SPStroke(int x, int y, int width, int height, uint16_t* mask, uint16_t target, int direction);
void MP_UI_SPStrokeAdd(int x, int y, int width, int height, uint16_t* mask);
void MP_UI_SPStrokeRemove(int x, int y, int width, int height, uint16_t* mask);
void MP_UI_SPStrokeAddToValue(int x, int y, int width, int height, uint16_t* mask, uint16_t value);
void MP_UI_SPStrokeRemoveToValue(int x, int y, int width, int height, uint16_t* mask, uint16_t value);
// Moves the mask under the brush toward its local mean (box radius 4 to 6 by
// image size).
void MP_UI_SPStrokeSmooth(int x, int y, int width, int height, uint16_t* mask);

// Mask from the colour (kind 1) or the luminance (kind 0) around (x, y):
// weight 65535 at the picked value falling to 0 at the tolerance. combine 1
// keeps the larger of old and new value, any other combine overwrites.
// Returns 0, MP_OUTOFMEMORY, MP_ZEROPOINTER or MP_RESULT_INVALID (unknown
// kind; nothing written).
int MP_UI_CreateMaskAtPos(int kind, int combine, int x, int y, int width, int height, uint16_t* mask,
                          const uint16_t* rgb48, float tolerance);
int MP_UI_CreateMaskAtPosFromColor(int replace, int x, int y, int width, int height, uint16_t* mask,
                                   const uint16_t* rgb48, float tolerance);
int MP_UI_CreateMaskAtPosFromLuminance(int replace, int x, int y, int width, int height, uint16_t* mask,
                                       const uint16_t* rgb48, float tolerance);

// The blurred image that picking compares against (mode 0 the image, mode 1
// its colour directions), cached. The cache is reused only for the same
// size, mode, image buffer and content generation, so a pick after the
// image's content changed never compares against an old result. Null when
// it cannot be allocated.
uint16_t* MP_UI_AllocCreateMaskBuffer(int width, int height, const uint16_t* rgb48, int mode);
// Frees the cached buffer (core exit does it too).
void MP_UI_ReleaseCreateMaskBuffer();
// Content generation of the images picking reads. Whoever changes the pixels
// of an image in place (the painter's result, MP_UI_CalcSPEffects) bumps it;
// the next pick then rebuilds its cached buffer.
void MP_UI_BumpSPContentGeneration();
uint64_t MP_UI_GetSPContentGeneration();
// Number of times the cached buffer was (re)built since start: lets callers
// and tests see whether a pick reused it.
uint64_t MP_UI_GetCreateMaskBufferBuilds();

// Mean of each channel over the (2 radius + 1)^2 pixels around (x, y), edges
// clamped; null outs are skipped, a null image gives 0.
void MP_CalcAverageRGB48At(int x, int y, int width, int height, const uint16_t* rgb48, int radius, int* mean0,
                           int* mean1, int* mean2);
