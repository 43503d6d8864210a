/*
 * Draws previews into 32-bit ARGB buffers: two images on either side of a split line, a luminance
 * ramp, a crop frame, shapes blended over an image, and a texture slot. The image renderers check
 * their input, fit the picture with fitRect, paint the background, fill g_args through beginView
 * and run a worker over the rectangle's rows. Workers take no locks and rely on separate row
 * bands. Because g_args and g_markerTable are shared, two renderers must not overlap. Render
 * functions return 0 for rejected input or a failed allocation, and 1 when there is simply nothing
 * to draw.
 */
#include "core/views_compare.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_types.h"
#include "core/preview_render.h"
#include "core/samplers.h"

namespace {

// Integer fit of a w x h image into a W x H view.
struct ViewRect {
    // View pixels; right and bottom are exclusive, so equal edges mean an empty rectangle.
    int left = 0, top = 0, right = 0, bottom = 0;
    int iw() const { return right - left; }
    int ih() const { return bottom - top; }
};

// Keeps the aspect ratio and centres the image. An 800 x 600 view of a 1920 x 1080 image gives wi
// = 1066, wider than the view, so hi = 450 and the rows run from 75 to 525. Sizes must be positive
// because h and w are divisors. An extreme aspect ratio can truncate a side to 0, which is why
// renderers test iw and ih before starting workers.
ViewRect fitRect(int W, int H, int w, int h) {
    ViewRect r;
    const int wi = int(float(H) * float(w) / float(h));
    if (W < wi) {
        const int hi = int(float(W) * float(h) / float(w));
        r.top = (H - hi) / 2;
        r.bottom = r.top + hi;
        r.left = 0;
        r.right = W;
    } else {
        const int pad = (W - wi) / 2;
        r.left = pad;
        r.right = wi + pad;
        r.top = 0;
        r.bottom = H;
    }
    r.top = std::clamp(r.top, 0, H);
    r.bottom = std::clamp(r.bottom, 0, H);
    r.left = std::clamp(r.left, 0, W);
    r.right = std::clamp(r.right, 0, W);
    return r;
}

// Forces alpha to opaque and keeps the low 24 bits of the setting.
uint32_t backgroundArgb() { return 0xFF000000u | (uint32_t(MP_UI_GetBackgroundColor()) & 0xFFFFFFu); }

// Fills every view pixel outside the rectangle with the background.
void fillAround(uint32_t* view, int W, int H, const ViewRect& r, uint32_t bg) {
    for (int y = 0; y < H; ++y) {
        uint32_t* row = view + size_t(y) * size_t(W);
        if (y < r.top || y >= r.bottom) {
            std::fill(row, row + W, bg);
        } else {
            std::fill(row, row + r.left, bg);
            std::fill(row + r.right, row + W, bg);
        }
    }
}

// Channels must already lie in 0..255: nothing is masked, so a larger value would spill into the
// neighbouring channel.
inline uint32_t argb(int r, int g, int b) {
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// Luminance marker flags: all 65536 used by the compare view, the first 256
// by the luminance scale.
int32_t g_markerTable[65536];

// One argument block for all renderers of this unit (one renderer at a time).
struct ViewArgs {
    // The pointers are borrowed. The split, parameter and tap arrays belong to the render function
    // that set them and are freed when it returns, so workers must have finished by then.
    uint32_t* view = nullptr;
    int W = 0, H = 0;
    ViewRect rect;
    int w = 0, h = 0;
    const uint16_t* image = nullptr;
    const uint16_t* leftImage = nullptr;
    const uint16_t* rightImage = nullptr;
    int leftGamma = 0, rightGamma = 0;
    // One view column per rectangle row, indexed from rect.top; pixels left of it show leftImage.
    const int* split = nullptr;
    int colour = 0;
    // crop frame
    int L = 0, T = 0, R = 0, B = 0;
    // geometry
    const MP_Params* params = nullptr;
    const mp_sampler_detail::Taps* columnTaps = nullptr;  // the bilinear taps of every view column
    int withShapes = 0;
    // Weight of the shapes from 0 to 256, where 256 hides the image completely.
    int opacityWeight = 0;
    // texture slot
    const uint8_t* texture = nullptr;
    int bytesPerPixel = 0;
    int tag = 0;
};
ViewArgs g_args;

// The unit's argument block, reset, with the fields every renderer sets.
ViewArgs& beginView(uint32_t* view, int W, int H, const ViewRect& rect, int w, int h) {
    // The reset stops fields of the previous renderer from leaking into this one, so
    // renderer-specific fields have to be set after this call and before the workers start.
    ViewArgs& a = g_args;
    a = ViewArgs();
    a.view = view;
    a.W = W;
    a.H = H;
    a.rect = rect;
    a.w = w;
    a.h = h;
    return a;
}

// Runs a renderer's worker over the given rows of the argument block.
void runViewRows(MP_TaskFunc worker, int rows) {
    // Rows count from the top of the rectangle, not of the view; the workers add rect.top
    // themselves.
    TaskFuncParams tmpl;
    tmpl.args = &g_args;
    MP_MT_RunRowBands(worker, tmpl, rows);
}

// Nearest-row lookup that truncates: row 225 of a 450-row rectangle over 1080 image rows gives
// 540. The min guards against float rounding reaching a.h.
inline int imageRow(int r, const ViewArgs& a) {
    const int y = int(float(r - a.rect.top) / float(a.rect.ih()) * float(a.h));
    return std::min(y, a.h - 1);
}

void compareWorker(TaskFuncParams job) {
    const ViewArgs& a = *static_cast<const ViewArgs*>(job.args);
    const int32_t* T = MP_GammaTable;
    for (int r = a.rect.top + job.y0; r < a.rect.top + job.y1; ++r) {
        const size_t srcRow = size_t(imageRow(r, a)) * size_t(a.w);
        // The split may lie outside the rectangle. After the clamp a split at the left edge shows
        // no left image, while one at the far right still leaves the last column to the right
        // image.
        const int s = std::clamp(a.split[r - a.rect.top], a.rect.left, a.rect.right - 1);
        uint32_t* out = a.view + size_t(r) * size_t(a.W);
        for (int c = a.rect.left; c < a.rect.right; ++c) {
            const bool leftSide = c < s;
            const uint16_t* img = leftSide ? a.leftImage : a.rightImage;
            const int gamma = leftSide ? a.leftGamma : a.rightGamma;
            const int x = std::min(int(float(c - a.rect.left) * float(a.w) / float(a.rect.iw())), a.w - 1);
            const uint16_t* p = img + (srcRow + size_t(x)) * 3;
            const int R = p[0], G = p[1], Bl = p[2];
            int r8, g8, b8;
            // The table is indexed by the full 16-bit value and yields 16 bits, so both branches
            // end with the same shift.
            if (gamma) {
                r8 = T[R] >> 8;
                g8 = T[G] >> 8;
                b8 = T[Bl] >> 8;
            } else {
                r8 = R >> 8;
                g8 = G >> 8;
                b8 = Bl >> 8;
            }
            // The marker test uses the stored values before gamma. Weights 1, 2, 1 sum to 4, so
            // the index peaks at 65535, the table's last entry. The two conditions draw crossing
            // diagonals with period 4: row 0 inverts columns 0 and 2 of each four, row 1 just
            // column 1.
            if (g_markerTable[(R + 2 * G + Bl) >> 2] && ((c % 4 == r % 4) || ((r + c) % 4 == 2))) {
                r8 = 255 - r8;
                g8 = 255 - g8;
                b8 = 255 - b8;
            }
            if (a.colour) {
                out[c] = argb(r8, g8, b8);
            } else {
                const int grey = (r8 + g8 + b8) / 3;
                out[c] = argb(grey, grey, grey);
            }
        }
    }
}

void cropWorker(TaskFuncParams job) {
    const ViewArgs& a = *static_cast<const ViewArgs*>(job.args);
    for (int r = a.rect.top + job.y0; r < a.rect.top + job.y1; ++r) {
        const size_t srcRow = size_t(imageRow(r, a)) * size_t(a.w);
        // The comparisons are strict, so the frame's own rows and columns are drawn dimmed.
        const bool rowInside = a.T < r && r < a.B;
        uint32_t* out = a.view + size_t(r) * size_t(a.W);
        for (int c = a.rect.left; c < a.rect.right; ++c) {
            const int x = std::min(int(float(c - a.rect.left) / float(a.rect.iw()) * float(a.w)), a.w - 1);
            const uint16_t* p = a.image + (srcRow + size_t(x)) * 3;
            const int r8 = p[0] >> 8, g8 = p[1] >> 8, b8 = p[2] >> 8;
            if (rowInside && a.L < c && c < a.R) {
                out[c] = argb(r8, g8, b8);
            } else {
                // Averages the luminance with 32, which greys and flattens the cropped-away part:
                // white 255 becomes 143 and black becomes 16.
                const int grey = (((r8 + b8 + 2 * g8) >> 2) + 32) >> 1;
                out[c] = argb(grey, grey, grey);
            }
        }
    }
}

// The geometry view samples the image bilinearly at the same columns in
// every row: the column taps come from a table made once per frame, the
// row taps once per row; the samples are those of MP_GetPixel16BilinearInt.
void geometryWorker(TaskFuncParams job) {
    using namespace mp_sampler_detail;
    const ViewArgs& a = *static_cast<const ViewArgs*>(job.args);
    const int iw = a.rect.iw(), ih = a.rect.ih();
    const int v = a.opacityWeight;
    // With shapes supplied but geometry_needed zero, the last branch below blends as if the mask
    // were 0, so the image still darkens with the opacity.
    const bool shapes = a.withShapes && a.params->geometry_needed != 0;
    const size_t limit = size_t(a.w) * size_t(a.h) * 3;
    for (int y = job.y0; y < job.y1; ++y) {
        uint32_t* out = a.view + size_t(a.rect.top + y) * size_t(a.W) + size_t(a.rect.left);
        // Dividing by ih + 1 keeps the last row's sample position below a.h. The column taps are
        // built with the same iw + 1 divisor; change both together.
        const float sy = float(y) / float(ih + 1) * float(a.h);
        const Taps ty = clampedTaps(sy, a.h);
        for (int x = 0; x < iw; ++x) {
            int rgb[3];
            interp3(a.image, corners(a.columnTaps[x], ty, a.w), limit, rgb);
            const int R = rgb[0], G = rgb[1], B = rgb[2];
            if (!a.withShapes) {
                out[x] = argb(R >> 8, G >> 8, B >> 8);
            } else if (shapes) {
                // The mask is scaled to 16 bits to match the image. The weights sum to 256, so a
                // shift by 16 would give full brightness; 17 halves it, and white at zero opacity
                // comes out as 127.
                const int m = int(MP_calcGeometryMethodOpacity(x, y, iw, ih, 0, a.params) * 65535.0f);
                out[x] = argb(((256 - v) * R + v * m) >> 17, ((256 - v) * G + v * m) >> 17,
                              ((256 - v) * B + v * m) >> 17);
            } else {
                out[x] = argb(((256 - v) * R) >> 17, ((256 - v) * G) >> 17, ((256 - v) * B) >> 17);
            }
        }
    }
}

void textureWorker(TaskFuncParams job) {
    const ViewArgs& a = *static_cast<const ViewArgs*>(job.args);
    const int iw = a.rect.iw(), ih = a.rect.ih();
    // Other depths are read as 16-bit, so the caller must have limited bytesPerPixel to 3 or 6.
    const bool eightBit = a.bytesPerPixel == 3;
    const uint16_t* img16 = reinterpret_cast<const uint16_t*>(a.texture);
    for (int y = job.y0; y < job.y1; ++y) {
        const int viewRow = a.rect.top + y;
        uint32_t* out = a.view + size_t(viewRow) * size_t(a.W) + size_t(a.rect.left);
        const float sy = float(y) / float(ih + 1) * float(a.h);
        for (int x = 0; x < iw; ++x) {
            const float sx = float(x) * float(a.w) / float(iw + 1);
            // Tag 0 shows the green channel as grey and is interpolated; the other tags take the
            // nearest texel, which keeps the exact colour test of tag 1 meaningful.
            if (a.tag == 0) {
                const int g = eightBit ? MP_GetPixel8BilinearG(sx, sy, a.w, a.h, a.texture)
                                       : MP_GetPixel16BilinearGInt(sx, sy, a.w, a.h, img16);
                out[x] = argb(g >> 8, g >> 8, g >> 8);
                continue;
            }
            int R, G, B;
            if (eightBit)
                MP_GetPixel8Clamped(sx, sy, a.w, a.h, a.texture, &R, &G, &B);
            else
                MP_GetPixel16Clamped(sx, sy, a.w, a.h, img16, &R, &G, &B);
            switch (a.tag) {
                case 1:
                    // Full red and blue with zero green is replaced by a checkerboard. The
                    // threshold 65280 is 255 << 8, the largest value an 8-bit texel reaches after
                    // widening. The 8-pixel squares follow view coordinates, so their size does
                    // not depend on the texture's scale.
                    if (R >= 65280 && G == 0 && B >= 65280) {
                        const int viewCol = a.rect.left + x;
                        const bool one = ((viewCol & 8) != 0) != ((viewRow & 8) != 0);
                        const int grey = one ? 0x4F : 0x2F;
                        out[x] = argb(grey, grey, grey);
                    } else {
                        out[x] = argb(R >> 8, G >> 8, B >> 8);
                    }
                    break;
                case 2:
                    // Compresses the range around mid-grey: 0 becomes 63 and 65535 becomes 191.
                    out[x] = argb((R + 32767) >> 9, (G + 32767) >> 9, (B + 32767) >> 9);
                    break;
                case 3: {
                    // The shift by 9 both halves the sum and reduces it to 8 bits, giving the mean
                    // of red and green.
                    const int grey = (R + G) >> 9;
                    out[x] = argb(grey, grey, grey);
                    break;
                }
                default:  // a tag the loader did not define: plain colour
                    out[x] = argb(R >> 8, G >> 8, B >> 8);
                    break;
            }
        }
    }
}

// A plain int conversion truncates towards zero; adding half with the sign of x makes 2.5 become 3
// and -2.5 become -3.
inline int roundHalfAway(float x) { return x >= 0.0f ? int(x + 0.5f) : int(x - 0.5f); }

}  // namespace

// Returns the edges as fractions of the view, from the same fitRect as the renderer, so they match
// the drawn pixels. Null outputs are skipped, and on bad sizes the outputs stay unchanged.
int MP_UI_CalcCompareViewRect(int W, int H, int w, int h, float* left, float* top, float* right, float* bottom) {
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return 0;
    const ViewRect r = fitRect(W, H, w, h);
    if (left) *left = float(r.left) / float(W);
    if (top) *top = float(r.top) / float(H);
    if (right) *right = float(r.right) / float(W);
    if (bottom) *bottom = float(r.bottom) / float(H);
    return 1;
}

int MP_UI_RenderCompareView(int W, int H, uint32_t* view, int w, int h, const uint16_t* first,
                            const uint16_t* second, int gammaFirst, int gammaSecond, float x1, float y1, float x2,
                            float y2, int swap, float t1, float t2, int markerMode, int colour) {
    if (!view || !first || !second) return 0;
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return 0;
    // Orders the end points so that the first is the upper one; the row arithmetic below depends
    // on y1 <= y2.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const ViewRect rect = fitRect(W, H, w, h);
    fillAround(view, W, H, rect, backgroundArgb());
    const int iw = rect.iw(), ih = rect.ih();
    if (iw <= 0 || ih <= 0) return 1;

    std::unique_ptr<int[]> split(new (std::nothrow) int[size_t(ih)]);
    if (!split) return 0;
    const int A = int(float(ih - 1) * y1);
    const int Bw = iw - 1;
    // A nearly horizontal line has no usable column per row, so whole rows are assigned instead:
    // those above A go to the left image, the rest to the right. Testing this first also catches
    // two coinciding points.
    if (std::abs(y2 - y1) <= 0.01f) {
        for (int n = 0; n < ih; ++n) split[n] = n < A ? rect.right : rect.left;
    } else if (std::abs(x2 - x1) <= 0.01f) {
        // A nearly vertical line uses the same column in each row, taken from x1 alone.
        const int s = rect.left + int(float(Bw) * x1);
        for (int n = 0; n < ih; ++n) split[n] = s;
    } else {
        // The line passes through P at row A and Q at row A + D and continues beyond both. With ih
        // = 101, y1 = 0.25 and y2 = 0.75, A is 25 and D is 49, so Q is reached at row 74. In a low
        // rectangle D can drop to 0 or below, hence the fallback for k.
        const int D = int(float(ih - 1) * y2) - A - 1;
        const float k = D > 0 ? 1.0f / float(D) : 1.0f;
        const float P = float(rect.left + int(float(Bw) * x1));
        const float Q = float(rect.left + int(float(Bw) * x2));
        for (int n = 0; n < ih; ++n) {
            const float t = float(n - A) * k;
            // Far outside the rectangle the line is clamped anyway; keep the
            // conversion to int in range.
            const float s = std::clamp((1.0f - t) * P + t * Q, -1.0f, float(W) + 1.0f);
            split[n] = int(s);
        }
    }

    // Marker table over 16-bit luminance.
    std::memset(g_markerTable, 0, sizeof(g_markerTable));
    if (markerMode == 1) {
        // Mode 1 marks a band of half-width 1/22 around both thresholds. For t1 = 0.5 the limits
        // are 29788 and 35746, both exclusive.
        const float d = 1.0f / 22.0f;
        const int lo1 = int((t1 - d) * 65535.0f), hi1 = int((t1 + d) * 65535.0f);
        const int lo2 = int((t2 - d) * 65535.0f), hi2 = int((t2 + d) * 65535.0f);
        for (int v = 0; v < 65536; ++v) g_markerTable[v] = (lo1 < v && v < hi1) || (lo2 < v && v < hi2);
    } else if (markerMode == 2) {
        // Mode 2 marks the range between the thresholds, both ends included; mode 3 marks the
        // values at or beyond them.
        const int lo = int(t1 * 65535.0f), hi = int(t2 * 65535.0f);
        for (int v = 0; v < 65536; ++v) g_markerTable[v] = lo <= v && v <= hi;
    } else if (markerMode == 3) {
        const int lo = int(t1 * 65535.0f), hi = int(t2 * 65535.0f);
        for (int v = 0; v < 65536; ++v) g_markerTable[v] = v <= lo || v >= hi;
    }
    // Has to happen before the workers start, since they read MP_GammaTable directly.
    if (gammaFirst || gammaSecond) MP_UI_BuildGammaTable();

    ViewArgs& a = beginView(view, W, H, rect, w, h);
    // Swapping exchanges the gamma flags together with the images, so each image keeps its own
    // conversion.
    a.leftImage = swap ? second : first;
    a.rightImage = swap ? first : second;
    a.leftGamma = swap ? gammaSecond : gammaFirst;
    a.rightGamma = swap ? gammaFirst : gammaSecond;
    a.split = split.get();
    a.colour = colour;
    runViewRows(compareWorker, ih);
    return 1;
}

// Draws a dark-to-light ramp with the marked tones cross-hatched. Two colours are worked out per
// column first, and the row loop then just chooses between them. It overwrites the first 256
// entries of the table that the compare view uses, which is harmless because that view rebuilds
// the table on each drawing.
int MP_UI_RenderLuminanceView(int W, int H, uint32_t* view, float t1, float t2, int mode, int phase) {
    if (!view || W <= 0 || H <= 0) return 0;
    int32_t* marks = g_markerTable;
    const float d = 1.0f / 22.0f;
    for (int v = 0; v < 256; ++v) {
        int m = 0;
        if (mode == 1) {
            // The same band as in the compare view, on a 0..255 scale: t1 = 0.5 marks 116 to 138.
            m = (int((t1 - d) * 255.0f) < v && v < int((t1 + d) * 255.0f)) ||
                (int((t2 - d) * 255.0f) < v && v < int((t2 + d) * 255.0f));
        } else if (mode == 2) {
            m = int(t1 * 255.0f) < v && v <= int(t2 * 255.0f);
        } else if (mode == 3) {
            m = v < int(t1 * 255.0f) || v >= int(t2 * 255.0f);
        }
        marks[v] = m;
    }
    // Per column: plain colour f and hatch colour.
    std::unique_ptr<int[]> plain(new (std::nothrow) int[size_t(W) * 2]);
    if (!plain) return 0;
    int* hatch = plain.get() + W;
    for (int i = 0; i < W; ++i) {
        // The 64-bit product avoids overflow for wide views. Since i stays below W, c ends at 254
        // at most.
        const int c = int(int64_t(i) * 255 / W);
        // Without a marker mode the ramp is squeezed into a dull 63 to 126.
        const int e = mode != 0 ? c : c / 4 + 63;
        int f = e;
        if (i != 0 && i != W - 1) {
            for (int k = 1; k <= 10; ++k) {
                // Ten tick columns divide the width into eleven parts. Their colour runs against
                // the ramp, from 151 at the dark end to 24 at the light end; the outer columns are
                // left out.
                if (i == int(float(k) * (float(W) / 11.0f))) {
                    f = (303 - c) >> 1;
                    break;
                }
            }
        }
        plain[i] = f;
        // In marked columns the hatch mixes in the inverse tone with weights 176 and 80, which sum
        // to 256: c = f = 200 gives 154. In unmarked columns it is the bare ramp colour, so hatch
        // lines there show up just where they cross a tick.
        hatch[i] = marks[c] ? (f * 176 + (255 - c) * 80) >> 8 : e;
    }
    for (int j = 0; j < H; ++j) {
        // The second modulo makes a negative phase valid: phase -1 at row 0 gives 5. Raising phase
        // by one moves the pattern up one row.
        const int l = ((phase + j) % 6 + 6) % 6;
        uint32_t* out = view + size_t(j) * size_t(W);
        for (int i = 0; i < W; ++i) {
            // The two tests are diagonals of opposite slope with period 6. For l = 0 they hit
            // columns 0 and 4 of each six; for l = 2 they meet in column 2.
            const int g = (i % 6 == l || 5 - ((i + 1) % 6) == l) ? hatch[i] : plain[i];
            out[i] = argb(g, g, g);
        }
    }
    return 1;
}

int MP_UI_RenderCropView(int W, int H, uint32_t* view, int w, int h, const uint16_t* image, float cl, float ct,
                         float cr, float cb, float* left, float* top, float* right, float* bottom) {
    // Failure is also reported through the outputs: -1 cannot be a real edge, which lies in 0..1.
    if (!view || !image || W <= 0 || H <= 0 || w <= 0 || h <= 0) {
        if (left) *left = -1.0f;
        if (top) *top = -1.0f;
        if (right) *right = -1.0f;
        if (bottom) *bottom = -1.0f;
        return 0;
    }
    const ViewRect rect = fitRect(W, H, w, h);
    const int iw = rect.iw(), ih = rect.ih();
    // With left, top and right all supplied the call is a pure query and the view's pixels stay
    // untouched; leaving one of them null requests the drawing.
    if (!left || !top || !right) {
        ViewArgs& a = beginView(view, W, H, rect, w, h);
        a.image = image;
        // Turns the crop fractions into frame positions that cropWorker treats as exclusive. The
        // extra pixel moves L and T outwards from 0.5 up, and R and B outwards up to 0.5. With
        // rect.left = 0, iw = 101, cl = 0.25 and cr = 0.75, L is 25 and R is 75, so columns 26 to
        // 74 keep their colour.
        a.L = rect.left + roundHalfAway(float(iw - 1) * cl) - (cl >= 0.5f ? 1 : 0);
        a.T = rect.top + roundHalfAway(float(ih - 1) * ct) - (ct >= 0.5f ? 1 : 0);
        a.R = rect.left + roundHalfAway(float(iw - 1) * cr) + (cr <= 0.5f ? 1 : 0);
        a.B = rect.top + roundHalfAway(float(ih - 1) * cb) + (cb <= 0.5f ? 1 : 0);
        std::fill(view, view + size_t(W) * size_t(H), backgroundArgb());
        if (iw > 0 && ih > 0) runViewRows(cropWorker, ih);
    }
    if (left) *left = float(rect.left) / float(W);
    if (top) *top = float(rect.top) / float(H);
    if (right) *right = float(rect.right) / float(W);
    if (bottom) *bottom = float(rect.bottom) / float(H);
    return 1;
}

// Does the fit in floats without rounding to whole pixels, so it can differ slightly from the
// rectangle the renderer draws. A 3 x 2 image in a 100 x 100 view gives top = 0.1667 here, while
// fitRect starts at row 17.
int MP_UI_CalcGeometryViewRect(int W, int H, int w, int h, float* left, float* top, float* right, float* bottom) {
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return 0;
    const float fW = float(W), fH = float(H);
    const float l = float(w) * fH / float(h);
    float L, T, R, B;
    if (fW >= l) {
        L = std::max((fW - l) / 2.0f, 0.0f);
        R = L + l;
        T = 0.0f;
        B = fH;
    } else {
        const float ih = fW * float(h) / float(w);
        T = (fH - ih) / 2.0f;
        B = T + ih;
        L = 0.0f;
        R = fW;
    }
    R = std::max(R, 0.0f);
    T = std::max(T, 0.0f);
    B = std::max(B, 0.0f);
    if (left) *left = std::min(L, fW) / fW;
    if (top) *top = std::min(T, fH) / fH;
    if (right) *right = std::min(R, fW) / fW;
    if (bottom) *bottom = std::min(B, fH) / fH;
    return 1;
}

int MP_UI_RenderGeometryView(int W, int H, uint32_t* view, int w, int h, const uint16_t* image,
                             const float* shapes, int shapeCount, float opacity) {
    // Refuses to draw while a calculation is running and leaves the view as it was.
    if (MP_UI_GetCalculationRunning()) return 0;
    if (!view || !image || W <= 0 || H <= 0 || w <= 0 || h <= 0) return 0;
    const ViewRect rect = fitRect(W, H, w, h);
    fillAround(view, W, H, rect, backgroundArgb());
    const int iw = rect.iw(), ih = rect.ih();
    if (iw <= 0 || ih <= 0) return 1;

    std::unique_ptr<MP_Params> params(new (std::nothrow) MP_Params);
    if (!params) return 0;
    // Entries beyond the copied values have to read as zero, and without shapes the whole block
    // stays zero.
    std::memset(params.get(), 0, sizeof(MP_Params));
    if (shapes) {
        // shapeCount counts floats, not shapes; the clamp keeps the copy within the parameter set.
        const int n = std::clamp(shapeCount, 0, MP_MAX_PARAMETERSETS);
        std::memcpy(params->p[0], shapes, size_t(n) * sizeof(float));
        // Prepared for the rectangle's size because the worker asks for opacity in rectangle
        // pixels with the same iw and ih. It must run before the first task starts.
        MP_calcGeometryPrepare(iw, ih, 0, params.get());
    }
    const float o = std::clamp(opacity, 0.0f, 1.0f);
    std::unique_ptr<mp_sampler_detail::Taps[]> columnTaps(new (std::nothrow) mp_sampler_detail::Taps[size_t(iw)]);
    if (!columnTaps) return 0;
    for (int x = 0; x < iw; ++x)
        columnTaps[size_t(x)] = mp_sampler_detail::clampedTaps(float(x) * float(w) / float(iw + 1), w);

    ViewArgs& a = beginView(view, W, H, rect, w, h);
    a.image = image;
    a.params = params.get();
    a.withShapes = shapes != nullptr;
    a.opacityWeight = int(o * 256.0f);
    a.columnTaps = columnTaps.get();
    // Rows under many shapes cost more than the others: small row blocks
    // that the pool hands out as its threads come free keep every core busy
    // to the end of the frame.
    const int threads = std::max(1, MP_UI_GetThreadCount());
    // Aims at about four blocks per thread but at least 8 rows each: 1080 rows on 8 threads give
    // blocks of 33.
    const int block = std::max(8, ih / (4 * threads));
    TaskFuncParams tmpl;
    tmpl.args = &g_args;
    for (int y0 = 0; y0 < ih; y0 += block) {
        tmpl.y0 = y0;
        tmpl.y1 = std::min(y0 + block, ih);
        MP_MT_StartTask(geometryWorker, &tmpl);
    }
    // The parameters and column taps are freed on return, so the tasks reading them must be
    // finished here.
    MP_MT_WaitAllTasks();
    return 1;
}

int MP_UI_RenderTextureSlotPreview(int W, int H, uint32_t* view, int slot) {
    if (!view || slot < 0 || slot > 1023 || W <= 0 || H <= 0) return 0;
    // The texels are read in place by the workers, so the slot's data has to stay loaded until the
    // rows are done.
    const unsigned char* data = MP_UI_GetTextureSlotData(slot);
    const int tw = MP_UI_GetTextureSlotWidth(slot);
    const int th = MP_UI_GetTextureSlotHeight(slot);
    const int bpp = MP_UI_GetTextureSlotBytesPerPixel(slot);
    if (!data || tw <= 0 || th <= 0) return 0;
    // Only 8-bit and 16-bit RGB rows are known layouts; anything else would
    // be read past the block.
    if (bpp != 3 && bpp != 6) return 0;
    const ViewRect rect = fitRect(W, H, tw, th);
    fillAround(view, W, H, rect, backgroundArgb());
    if (rect.iw() <= 0 || rect.ih() <= 0) return 1;

    ViewArgs& a = beginView(view, W, H, rect, tw, th);
    a.texture = data;
    a.bytesPerPixel = bpp;
    a.tag = MP_UI_GetTextureSlotTag(slot);
    runViewRows(textureWorker, rect.ih());
    return 1;
}

void MP_GetPixel8Clamped(float x, float y, int width, int height, const uint8_t* image, int* red, int* green,
                         int* blue) {
    // The inner clamp brings far-off coordinates into int range before the conversion; the outer
    // one then selects a real column, so x = width reads the last one. Results are widened by 8
    // bits to share the 16-bit scale of MP_GetPixel16Clamped.
    const int c = std::clamp(int(std::clamp(x, -1.0f, float(width))), 0, width - 1);
    const int r = std::clamp(int(std::clamp(y, -1.0f, float(height))), 0, height - 1);
    const uint8_t* p = image + (size_t(r) * size_t(width) + size_t(c)) * 3;
    *red = p[0] << 8;
    *green = p[1] << 8;
    *blue = p[2] << 8;
}

void MP_GetPixel16Clamped(float x, float y, int width, int height, const uint16_t* image, int* red, int* green,
                          int* blue) {
    // Same clamping as the 8-bit reader, but the channels are returned unscaled.
    const int c = std::clamp(int(std::clamp(x, -1.0f, float(width))), 0, width - 1);
    const int r = std::clamp(int(std::clamp(y, -1.0f, float(height))), 0, height - 1);
    const uint16_t* p = image + (size_t(r) * size_t(width) + size_t(c)) * 3;
    *red = p[0];
    *green = p[1];
    *blue = p[2];
}
