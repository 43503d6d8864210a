/*
 * Draws three kinds of ARGB32 picture from 16-bit three-channel images: a perspective look into a
 * panorama, a weighted blend of two exposures and a two-image comparison. Each renderer checks its
 * input, fills a file-static argument block and hands row bands to a worker through the task pool.
 * The workers read the shared block and write just their own rows, so bands need no locking. A
 * renderer must wait for its bands before it returns, because the blocks point at caller buffers
 * and, for the panorama, at a camera on the stack.
 */
#include "core/views_panorama.h"

#include <algorithm>
#include <cmath>

#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_types.h"
#include "core/optables.h"
#include "core/samplers.h"

namespace {

constexpr float kTwoPi = 2.0f * 3.1415927f;
constexpr float kPi = 3.1415927f;

// The view's camera: sines and cosines of yaw and pitch, zoom and sizes.
struct Camera {
    float sa, ca, sb, cb, z;
    int W, H, Ws, Hs;

    Camera(float yaw, float pitch, float zoom, int w, int h, int ws, int hs)
        : sa(std::sin(yaw)), ca(std::cos(yaw)), sb(std::sin(pitch)), cb(std::cos(pitch)), z(zoom), W(w), H(h),
          Ws(ws), Hs(hs) {}

    // Builds a ray through the view pixel, turns it by pitch and yaw, and converts its direction
    // to longitude (u) and latitude (v). With yaw and pitch 0 the view centre gives the ray (0, 0,
    // 0.7), so atan2 is a quarter turn and the result is u = Ws / 4, v = Hs / 2. Columns and rows
    // outside the view are valid too; the block worker relies on that.
    void project(float column, float row, float* u, float* v) const {
        // The image plane spans 1 / z in height and 2 / z in width at distance 0.7, whatever the
        // shape of the view, so a larger zoom narrows the visible angle.
        const float a = -0.5f / z + (row / float(H)) / z;
        const float b = -1.0f / z + 2.0f * (column / float(W)) / z;
        const float x = sa * sb * a + ca * b - 0.7f * sa * cb;
        const float y = -cb * a - 0.7f * sb;
        const float zz = sa * b - ca * sb * a + 0.7f * ca * cb;
        *u = (0.5f - std::atan2(zz, x) / kTwoPi) * float(Ws);
        const float len = std::sqrt(x * x + y * y + zz * zz);
        // Rounding can push the ratio slightly past 1, where asin returns NaN. A ray of length
        // zero falls back to the middle row.
        const float s = len > 0.0f ? std::clamp(y / len, -1.0f, 1.0f) : 0.0f;
        *v = (0.5f - std::asin(s) / kPi) * float(Hs);
    }
};

struct PanoramaArgs {
    const Camera* cam = nullptr;
    const uint16_t* source = nullptr;
    uint32_t* view = nullptr;
    int stride = 0;
    int block = 16;
};
// Shared by all bands of one pass; its camera pointer is valid only while renderPanorama is
// running.
PanoramaArgs g_pano;

inline uint32_t exactPixel(const Camera& cam, const uint16_t* src, int column, int row) {
    float u, v, r, g, b;
    cam.project(float(column), float(row), &u, &v);
    MP_GetPixel16Wrapped(u, v, cam.Ws, cam.Hs, src, &r, &g, &b);
    // Keeps the high byte of each 16-bit channel: masked red moves up 8 bits, masked green is
    // already in place and blue moves down 8. The fields don't overlap, so adding them can't
    // carry.
    return 0xFF000000u + ((uint32_t(int(r * 65535.0f)) & 0xFF00u) << 8) + (uint32_t(int(g * 65535.0f)) & 0xFF00u) +
           (uint32_t(int(b * 65535.0f)) >> 8);
}

void panoramaExactWorker(TaskFuncParams job) {
    const PanoramaArgs& a = *static_cast<const PanoramaArgs*>(job.args);
    const Camera& cam = *a.cam;
    for (int row = job.y0; row < job.y1; ++row) {
        uint32_t* out = a.view + size_t(row) * size_t(a.stride);
        for (int col = 0; col < cam.W; ++col) out[col] = exactPixel(cam, a.source, col, row);
    }
}

// Projects just the four corners of each block and steps linearly between them, which saves the
// trigonometry per pixel. Blocks where a linear map would be wrong go through exactPixel instead.
void panoramaBlockWorker(TaskFuncParams job) {
    const PanoramaArgs& a = *static_cast<const PanoramaArgs*>(job.args);
    const Camera& cam = *a.cam;
    const int B = a.block;
    const float fB = float(B);
    const float halfWs = float(cam.Ws) / 2.0f;
    const float vLo = 0.05f * float(cam.Hs), vHi = 0.95f * float(cam.Hs);
    // Blocks are counted from the band's first row, so bands must start on a multiple of the block
    // size; otherwise the block grid, and with it the picture, would depend on the thread count.
    for (int by = job.y0; by < job.y1; by += B) {
        // Clipping limits only the pixels written. The corners below are still projected a full
        // block apart, so the slopes stay right in partial blocks.
        const int rows = std::min(B, job.y1 - by);
        for (int bx = 0; bx < cam.W; bx += B) {
            const int cols = std::min(B, cam.W - bx);
            float u[4], v[4];
            cam.project(float(bx), float(by), &u[0], &v[0]);
            cam.project(float(bx + B), float(by), &u[1], &v[1]);
            cam.project(float(bx), float(by + B), &u[2], &v[2]);
            cam.project(float(bx + B), float(by + B), &u[3], &v[3]);
            const float uMin = std::min({u[0], u[1], u[2], u[3]});
            const float uMax = std::max({u[0], u[1], u[2], u[3]});
            // Across the seam u jumps by almost the whole source width. With Ws = 4096, corners at
            // 4090 and 6 are 4084 apart, more than 2048, so the block is computed exactly.
            bool fast = uMax - uMin < halfWs;
            // Near the poles u changes too fast for a linear step. With Hs = 2048 every corner
            // must lie between 102.4 and 1945.6.
            for (int k = 0; k < 4 && fast; ++k) fast = v[k] > vLo && v[k] < vHi;
            if (fast) {
                // Three corners define the affine map; the fourth takes part only in the tests
                // above.
                const float duRow = u[2] - u[0], duCol = u[1] - u[0];
                const float dvRow = v[2] - v[0], dvCol = v[1] - v[0];
                for (int i = 0; i < rows; ++i) {
                    uint32_t* out = a.view + size_t(by + i) * size_t(a.stride) + size_t(bx);
                    const float fi = float(i) / fB;
                    const float uRow = u[0] + fi * duRow;
                    const float vRow = v[0] + fi * dvRow;
                    for (int j = 0; j < cols; ++j) {
                        const float fj = float(j) / fB;
                        const float uu = uRow + fj * duCol;
                        const float vv = vRow + fj * dvCol;
                        // The affine map can overshoot the corners' range by
                        // a fraction of a block: wrap u, clamp v.
                        int su = int(uu);
                        if (su >= cam.Ws) su -= cam.Ws;
                        if (su < 0) su += cam.Ws;
                        // Last guard for the index, should a single wrap not bring u back into the
                        // image.
                        su = std::clamp(su, 0, cam.Ws - 1);
                        const int sv = std::clamp(int(vv), 0, cam.Hs - 1);
                        const uint16_t* p = a.source + (size_t(sv) * size_t(cam.Ws) + size_t(su)) * 3;
                        out[j] = 0xFF000000u | (uint32_t(p[0] >> 8) << 16) | (uint32_t(p[1] >> 8) << 8) |
                                 uint32_t(p[2] >> 8);
                    }
                }
            } else {
                for (int i = 0; i < rows; ++i) {
                    uint32_t* out = a.view + size_t(by + i) * size_t(a.stride);
                    for (int j = 0; j < cols; ++j) out[bx + j] = exactPixel(cam, a.source, bx + j, by + i);
                }
            }
        }
    }
}

bool panoramaArgsOk(float zoom, int W, int H, int stride, int Ws, int Hs, const uint16_t* src, uint32_t* view) {
    // Zoom is a divisor in the projection, and a stride below W would make rows overwrite each
    // other.
    return src && view && W > 0 && H > 0 && stride >= W && Ws > 0 && Hs > 0 && zoom != 0.0f && std::isfinite(zoom);
}

// Sequence player arguments.
struct SequenceArgs {
    int Ws = 0, Hs = 0, W = 0, H = 0;
    const uint16_t* img1 = nullptr;
    const uint16_t* w1 = nullptr;
    const int16_t* c1 = nullptr;
    const uint16_t* img2 = nullptr;
    const uint16_t* w2 = nullptr;
    const int16_t* c2 = nullptr;
    uint32_t* view = nullptr;
    // Weights in 1/256: g for the second image and t for the first, h for the weighted look and u
    // for the plain image. Each pair adds up to 256.
    int g = 0, t = 256, h = 0, u = 256;
    int mode = 0;
    int bgLight[3] = {0, 0, 0};
    int bgDark[3] = {0, 0, 0};
};
SequenceArgs g_seq;

void sequenceWorker(TaskFuncParams job) {
    const SequenceArgs& a = *static_cast<const SequenceArgs*>(job.args);
    const float colStep = float(a.Ws) / float(a.W);
    const int16_t* S = MP_SignedPowerTable;
    for (int r = job.y0; r < job.y1; ++r) {
        const int sy = std::min(int(float(r) / float(a.H) * float(a.Hs)), a.Hs - 1);
        uint32_t* out = a.view + size_t(r) * size_t(a.W);
        for (int j = 0; j < a.W; ++j) {
            const int sx = std::min(int(float(j) * colStep), a.Ws - 1);
            const size_t idx = size_t(a.Ws) * size_t(sy) + size_t(sx);
            const uint16_t* p1 = a.img1 + idx * 3;
            const uint16_t* p2 = a.img2 + idx * 3;
            // The signed correction -32768..32767 is shifted to table index 0..65535. A strongly
            // negative correction stops at weight 0.
            const int wA = std::max(int(a.w1[idx]) + 2 * int(S[int(a.c1[idx]) + 32768]), 0);
            const int wB = std::max(int(a.w2[idx]) + 2 * int(S[int(a.c2[idx]) + 32768]), 0);
            // Blends the two 16-bit weights and scales down to about 0..255; corrections can lift
            // the result above that.
            const int wsum = (wB * a.g + wA * a.t) >> 16;
            // Every mode other than 1 and 2 shows the opacity style over the whole width.
            const bool styleB = a.mode == 1 || (a.mode == 2 && j >= a.W / 2);
            // Bit 3 of column and row changes every 8 pixels, which gives squares of 8 x 8.
            const bool light = ((j & 8) != 0) == ((r & 8) != 0);
            int ch[3];
            for (int c = 0; c < 3; ++c) {
                const int C = (a.g * int(p2[c]) + a.t * int(p1[c])) >> 8;
                int o;
                if (!styleB) {
                    const int k = wsum;
                    const int bg = light ? a.bgLight[c] : a.bgDark[c];
                    // The factor 256 lifts the 8-bit background to the 16-bit scale of C. With C =
                    // 40000, k = 128 and bg = 200 the result is 45600, halfway between 40000 and
                    // 51200.
                    const int K = (C * k + 256 * bg * (256 - k)) >> 8;
                    o = (a.h * K + a.u * C) >> 16;
                } else {
                    // Brightness uses one and a half times the weight, so full weight brightens:
                    // wsum = 255 gives k = 382, and C = 40000 with h = 255 comes out as 232
                    // instead of 156.
                    const int k = (wsum * 3) >> 1;
                    const int64_t sum = int64_t(a.u) * C + int64_t(a.h) * ((int64_t(C) * k) >> 8);
                    o = sum > 0xFFFFFF ? 255 : int(sum >> 16);
                }
                // Corrections can push the weight beyond full opacity.
                ch[c] = std::clamp(o, 0, 255);
            }
            out[j] = 0xFF000000u | (uint32_t(ch[0]) << 16) | (uint32_t(ch[1]) << 8) | uint32_t(ch[2]);
        }
    }
}

struct ZoomArgs {
    const MP_ZoomCompareRecord* rec = nullptr;
};
ZoomArgs g_zoom;

// Takes x and y as fractions of the image. Smooth sampling moves back half a pixel so that pixel
// centres match, and stops at 0 because the sampler would read the last column or row for
// coordinates of -1 and below.
inline void sampleSecond(const MP_ZoomCompareRecord& z, float x, float y, int* r, int* g, int* b) {
    if (z.smooth)
        MP_GetPixel16BilinearU(std::max(float(z.secondWidth) * x - 0.5f, 0.0f),
                               std::max(float(z.secondHeight) * y - 0.5f, 0.0f), z.secondWidth, z.secondHeight,
                               z.secondImage, r, g, b);
    else
        MP_GetPixel16NearestU(float(z.secondWidth) * x, float(z.secondHeight) * y, z.secondWidth, z.secondHeight,
                              z.secondImage, r, g, b);
}

inline void sampleFirst(const MP_ZoomCompareRecord& z, float x, float y, int* r, int* g, int* b) {
    if (z.smooth) {
        uint16_t R, G, B;
        MP_GetPixel16BilinearShort(std::max(float(z.firstWidth) * x - 0.5f, 0.0f),
                                   std::max(float(z.firstHeight) * y - 0.5f, 0.0f), z.firstWidth, z.firstHeight,
                                   z.firstImage, &R, &G, &B);
        *r = R;
        *g = G;
        *b = B;
    } else {
        // Clamps to the nearest edge pixel, unlike the nearest sampler used for the second image,
        // which reads the last column or row for coordinates of -1 and below.
        const float fx = std::clamp(float(z.firstWidth) * x, 0.0f, float(z.firstWidth - 1));
        const float fy = std::clamp(float(z.firstHeight) * y, 0.0f, float(z.firstHeight - 1));
        const uint16_t* p = z.firstImage + (size_t(int(fy)) * size_t(z.firstWidth) + size_t(int(fx))) * 3;
        *r = p[0];
        *g = p[1];
        *b = p[2];
    }
}

void zoomWorker(TaskFuncParams job) {
    const MP_ZoomCompareRecord& z = *static_cast<const ZoomArgs*>(job.args)->rec;
    const int W = z.viewWidth, H = z.viewHeight, s = z.split;
    const float dx = (z.x1 - z.x0) / float(W);
    const float dy = (z.y1 - z.y0) / float(H);
    for (int j = job.y0; j < job.y1; ++j) {
        const float y = z.y0 + float(j) * dy;
        uint32_t* out = z.view + size_t(j) * size_t(W);
        for (int k = 0; k < W; ++k) {
            const float x = z.x0 + float(k) * dx;
            // With W = 800, split 400 and the full width visible, column 600 has x = 0.75 but xs =
            // 0.25. The step is the same, so both halves keep one magnification.
            const float xs = z.x0 + float(k - s) * dx;  // halves that start at the left edge
            int r, g, b;
            // Modes 0 and 1 keep both images in place and only reveal one or the other at the
            // split; modes 2 and 3 restart the right-hand image at the split, for a side-by-side
            // view.
            switch (z.mode) {
                case 1:
                    if (k >= s) sampleSecond(z, x, y, &r, &g, &b);
                    else sampleFirst(z, x, y, &r, &g, &b);
                    break;
                case 2:
                    if (k < s) sampleSecond(z, x, y, &r, &g, &b);
                    else sampleFirst(z, xs, y, &r, &g, &b);
                    break;
                case 3:
                    if (k >= s) sampleSecond(z, xs, y, &r, &g, &b);
                    else sampleFirst(z, x, y, &r, &g, &b);
                    break;
                default:
                    if (k < s) sampleSecond(z, x, y, &r, &g, &b);
                    else sampleFirst(z, x, y, &r, &g, &b);
                    break;
            }
            out[k] = 0xFF000000u | (uint32_t(r >> 8) << 16) | (uint32_t(g >> 8) << 8) | uint32_t(b >> 8);
        }
    }
}

// Index rule of the "U" samplers: in range compared as unsigned, else the last.
inline int boundU(float v, int n) {
    const float c = std::clamp(v, -2.0f, float(n) + 1.0f);  // keep the conversion defined
    const int i = int(c);
    // A negative index becomes a huge unsigned number and so fails the same test as one past the
    // end. For n = 100, -0.5 truncates to 0, while -3 and 100 both give 99.
    return unsigned(i) < unsigned(n) ? i : n - 1;
}

}  // namespace

void MP_PanoramaProject(float yaw, float pitch, float zoom, int W, int H, int Ws, int Hs, float column, float row,
                        float* u, float* v) {
    // Nothing is checked here: zoom, W and H must not be zero, since the projection divides by
    // them.
    const Camera cam(yaw, pitch, zoom, W, H, Ws, Hs);
    cam.project(column, row, u, v);
}

namespace {

// Both panorama renderers: the camera and the argument block around a pass
// that runs the worker over the view rows (runBands(tmpl), tmpl.args set).
template <class RunBands>
void renderPanorama(float yaw, float pitch, float zoom, int W, int H, int stride, int Ws, int Hs,
                    const uint16_t* source, uint32_t* view, RunBands runBands) {
    // Bad arguments end the call silently and leave the view as it was.
    if (!panoramaArgsOk(zoom, W, H, stride, Ws, Hs, source, view)) return;
    const Camera cam(yaw, pitch, zoom, W, H, Ws, Hs);
    PanoramaArgs& a = g_pano;
    // The camera lives on this stack frame, so runBands must not return before every task has
    // finished.
    a.cam = &cam;
    a.source = source;
    a.view = view;
    a.stride = stride;
    // Both sizes divide 32, the band alignment used by MP_UI_RenderPanoramaView.
    a.block = W < 1600 ? 16 : 32;
    TaskFuncParams tmpl;
    tmpl.args = &a;
    runBands(tmpl);
    a.cam = nullptr;
}

}  // namespace

void MP_UI_RenderPanoramaView(float yaw, float pitch, float zoom, int W, int H, int stride, int Ws, int Hs,
                              const uint16_t* source, uint32_t* view) {
    renderPanorama(yaw, pitch, zoom, W, H, stride, Ws, Hs, source, view, [H](TaskFuncParams tmpl) {
        // Bands of whole block rows: band ends rounded down to multiples of 32.
        const int n = std::max(1, MP_UI_GetThreadCount());
        int start = 0;
        for (int i = 0; i < n; ++i) {
            int end = std::min(int(float(i + 1) * float(H) / float(n)), H);
            // The last band takes the remaining rows. H = 1080 on 4 threads gives the ends 256,
            // 512, 800 and 1080.
            end = i == n - 1 ? H : (end / 32) * 32;
            // In low views several ends round to the same value; such empty bands are skipped and
            // start stays put, so no row is lost.
            if (end > start) {
                tmpl.y0 = start;
                tmpl.y1 = end;
                MP_MT_StartTask(panoramaBlockWorker, &tmpl);
                start = end;
            }
        }
        MP_MT_WaitAllTasks();
    });
}

void MP_UI_RenderPanoramaViewExact(float yaw, float pitch, float zoom, int W, int H, int stride, int Ws, int Hs,
                                   const uint16_t* source, uint32_t* view) {
    renderPanorama(yaw, pitch, zoom, W, H, stride, Ws, Hs, source, view,
                   [H](const TaskFuncParams& tmpl) { MP_MT_RunRowBands(panoramaExactWorker, tmpl, H); });
}

int MP_UI_RenderSequenceView(int Ws, int Hs, const uint16_t* img1, const uint16_t* w1, const int16_t* c1,
                             const uint16_t* img2, const uint16_t* w2, const int16_t* c2, int W, int H,
                             uint32_t* view, float imageBlend, float weightBlend, int mode, int continuousBlend) {
    if (!img1 || !w1 || !c1 || !img2 || !w2 || !c2 || !view) return MP_ZEROPOINTER;
    if (Ws <= 0 || Hs <= 0 || W <= 0 || H <= 0) return MP_RESULT_INVALID;
    // Without continuous blending just one exposure is shown; exactly 0.5 selects the second.
    if (continuousBlend != 1) imageBlend = imageBlend < 0.5f ? 0.0f : 1.0f;
    imageBlend = std::clamp(imageBlend, 0.0f, 1.0f);
    weightBlend = std::clamp(weightBlend, 0.0f, 1.0f);
    SequenceArgs& a = g_seq;
    a = SequenceArgs();
    a.Ws = Ws;
    a.Hs = Hs;
    a.W = W;
    a.H = H;
    a.img1 = img1;
    a.w1 = w1;
    a.c1 = c1;
    a.img2 = img2;
    a.w2 = w2;
    a.c2 = c2;
    a.view = view;
    a.g = int(imageBlend * 256.0f);
    a.t = 256 - a.g;
    // Scaled by 255, so h never reaches 256 and u keeps at least 1/256 of the plain image.
    a.h = int(weightBlend * 255.0f);
    a.u = 256 - a.h;
    a.mode = mode;
    const int bg = MP_UI_GetBackgroundColor();
    // Clearing the lowest bit makes the dark squares exactly half the light ones: 201 becomes 200
    // and 100.
    const int bgc[3] = {(bg >> 16) & 0xFE, (bg >> 8) & 0xFE, bg & 0xFE};
    for (int c = 0; c < 3; ++c) {
        a.bgLight[c] = bgc[c];
        a.bgDark[c] = bgc[c] >> 1;
    }
    TaskFuncParams tmpl;
    tmpl.args = &a;
    MP_MT_RunRowBands(sequenceWorker, tmpl, H);
    return 0;
}

// The split is not range-checked: at 0 or below, or at the view width or beyond, one image fills
// the whole view.
int MP_UI_RenderZoomCompareView(const MP_ZoomCompareRecord* rec) {
    if (!rec || !rec->view || !rec->firstImage || !rec->secondImage) return MP_ZEROPOINTER;
    if (rec->viewWidth <= 0 || rec->viewHeight <= 0 || rec->firstWidth <= 0 || rec->firstHeight <= 0 ||
        rec->secondWidth <= 0 || rec->secondHeight <= 0)
        return MP_RESULT_INVALID;
    g_zoom.rec = rec;
    TaskFuncParams tmpl;
    tmpl.args = &g_zoom;
    MP_MT_RunRowBands(zoomWorker, tmpl, rec->viewHeight);
    g_zoom.rec = nullptr;
    return 0;
}

void MP_GetPixel16Wrapped(float x, float y, int width, int height, const uint16_t* image, float* red, float* green,
                          float* blue) {
    auto wrap = [](float v, int n) {
        // Beyond +-2^30 the conversion to int is undefined; such points are
        // meaningless anyway.
        const float c = std::isfinite(v) ? std::clamp(v, -1.0e9f, 1.0e9f) : 0.0f;
        // Truncation comes before the remainder, so for n = 100 the value -0.5 gives 0, -1 gives
        // 99 and 250 gives 50. The size must be positive.
        int i = int(c) % n;
        if (i < 0) i += n;
        return i;
    };
    const int c = wrap(x, width), r = wrap(y, height);
    const uint16_t* p = image + (size_t(r) * size_t(width) + size_t(c)) * 3;
    const float k = 1.0f / 65535.0f;
    *red = float(p[0]) * k;
    *green = float(p[1]) * k;
    *blue = float(p[2]) * k;
}

void MP_GetPixel16NearestU(float x, float y, int width, int height, const uint16_t* image, int* red, int* green,
                           int* blue) {
    const int c = boundU(x, width), r = boundU(y, height);
    const uint16_t* p = image + (size_t(r) * size_t(width) + size_t(c)) * 3;
    *red = p[0];
    *green = p[1];
    *blue = p[2];
}

void MP_GetPixel16BilinearU(float x, float y, int width, int height, const uint16_t* image, int* red, int* green,
                            int* blue) {
    const int x0 = boundU(x, width), y0 = boundU(y, height);
    // At the last column or row the neighbour is the pixel itself, so the fraction has no effect
    // there.
    const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    // A negative coordinate has no fraction toward a neighbour: weights
    // outside 0..1 would overflow the channel.
    const int fx = x >= 0.0f ? int((x - std::trunc(x)) * 16384.0f) : 0;
    const int fy = y >= 0.0f ? int((y - std::trunc(y)) * 16384.0f) : 0;
    const size_t w = size_t(width);
    // In these names the first digit is the column step and the second the row step.
    const uint16_t* p00 = image + (size_t(y0) * w + size_t(x0)) * 3;
    const uint16_t* p01 = image + (size_t(y1) * w + size_t(x0)) * 3;
    const uint16_t* p10 = image + (size_t(y0) * w + size_t(x1)) * 3;
    const uint16_t* p11 = image + (size_t(y1) * w + size_t(x1)) * 3;
    int out[3];
    for (int c = 0; c < 3; ++c) {
        // Weights add up to 16384, so the sum is at most 65535 * 16384 and fits a 32-bit int. In
        // the column blend below, left 1000 and right 3000 with fx = 4096 (a quarter) give 1500.
        const int left = (int(p00[c]) * (16384 - fy) + int(p01[c]) * fy) >> 14;
        const int right = (int(p10[c]) * (16384 - fy) + int(p11[c]) * fy) >> 14;
        out[c] = (left * (16384 - fx) + right * fx) >> 14;
    }
    *red = out[0];
    *green = out[1];
    *blue = out[2];
}
