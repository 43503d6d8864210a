// Rotation and zoom alignment, their sampled congruences, the zoom's row
// samplers and the content rectangles of both moves.
#include <cmath>
#include <cstring>

#include "core/mp_align_settings.h"
#include "core/mp_init.h"
#include "core/samplers.h"
#include "merge/align.h"
#include "merge/align_common.h"

using namespace kf::merge::align;

namespace {

constexpr float kPi = 3.14159265358979f;
// Slack for rounding when a rectangle edge falls on a whole pixel.
constexpr float kEdgeSlack = 1e-3f;

struct Point {
    float x, y;
};

// Where output position (x, y) reads the image under a turn by angle about
// (cx, cy) (y grows downward).
Point turnedSource(float x, float y, float angle, float cx, float cy) {
    const float dx = x - cx, dy = y - cy;
    // Goes through distance and direction: the distance is kept and the angle added. With centre
    // (0, 0) and a quarter turn, (1, 0) reads from (0, 1). At the centre itself d is 0, so the
    // point maps to itself.
    const float d = std::sqrt(dx * dx + dy * dy);
    const float phi = std::atan2(dy, dx);
    return {cx + d * std::cos(phi + angle), cy + d * std::sin(phi + angle)};
}

// Sources of the corners (0, 0), (w, 0), (0, h), (w, h).
struct CornerSources {
    Point tl, tr, bl, br;
};
// Uses width and height rather than the last pixel, so an edge difference divided by the width is
// the source step of one output pixel. A turn keeps straight lines straight and evenly spaced,
// which lets callers interpolate between these corners instead of using trigonometry per pixel.
CornerSources turnedCorners(int width, int height, float angle, float cx, float cy) {
    const float w = float(width), h = float(height);
    return {turnedSource(0, 0, angle, cx, cy), turnedSource(w, 0, angle, cx, cy), turnedSource(0, h, angle, cx, cy),
            turnedSource(w, h, angle, cx, cy)};
}

// Gets coordinates already truncated by int(), so a source between -1 and 0 has become 0 and
// counts as inside.
inline bool insideAlignRotateZoom(int x, int y, int width, int height) { return x >= 0 && y >= 0 && x < width && y < height; }

// The slack keeps float noise from costing a pixel: 100.0005 gives 100, while 100.2 gives 101.
int ceilEdge(float v) { return int(std::ceil(v - kEdgeSlack)); }
// Mirror case for upper bounds: 99.9995 gives 100, while 99.8 gives 99.
int floorEdge(float v) { return int(std::floor(v + kEdgeSlack)); }

// Sets the rectangle to [ax0, ax1) x [ay0, ay1) given as continuous bounds
// (lower bounds rounded up, upper ones down), within the image; with
// `intersect` it is only narrowed to them.
void setBounds(int width, int height, float ax0, float ay0, float ax1, float ay1, bool intersect, int* x0, int* y0,
               int* x1, int* y1) {
    // Null pointers are skipped, so a caller may ask for some edges only. While intersecting, a
    // lower bound can only rise and an upper one only fall. The two ends are set independently of
    // each other.
    auto lower = [intersect](int* v, int bound) {
        if (v && (!intersect || *v < bound)) *v = bound;
    };
    auto upper = [intersect](int* v, int bound) {
        if (v && (!intersect || *v > bound)) *v = bound;
    };
    lower(x0, ceilEdge(ax0 > 0 ? ax0 : 0));
    lower(y0, ceilEdge(ay0 > 0 ? ay0 : 0));
    upper(x1, floorEdge(ax1 < float(width) ? ax1 : float(width)));
    upper(y1, floorEdge(ay1 < float(height) ? ay1 : float(height)));
}

// The incoming rectangle clamped to the image, as floats.
struct Box {
    float x0, y0, x1, y1;
};
Box clampedBox(int width, int height, const int* x0, const int* y0, const int* x1, const int* y1) {
    // A null edge stands for the edge of the whole image.
    auto cl = [](const int* v, int fallback, int hi) {
        const int t = v ? *v : fallback;
        return float(t < 0 ? 0 : (t > hi ? hi : t));
    };
    return {cl(x0, 0, width), cl(y0, 0, height), cl(x1, width, width), cl(y1, height, height)};
}

// One bilinear pixel from MP_ZoomTable weights with the taps given.
inline void zoomTablePixel(const uint16_t* image, int width, int c0, int c1, int fx, int r0, int r1, int fy,
                           uint16_t* out) {
    using namespace mp_sampler_detail;
    // The caller has already limited all four taps to the image; on the last row or column both
    // taps are the same.
    const Corners c = corners(Taps{c0, c1, fx}, Taps{r0, r1, fy}, width);
    out[0] = uint16_t(interp<14>(image, c, 0));
    out[1] = uint16_t(interp<14>(image, c, 1));
    out[2] = uint16_t(interp<14>(image, c, 2));
}

// Maps the fraction of v to a table index: 2.5 gives int(0.5 * 65535) = 32767. The mask keeps the
// index within 0..65535 for negative v too, where the fraction is negative.
inline int tableWeight(float v) { return MP_ZoomTable[int((v - float(int(v))) * 65535.0f) & 0xffff]; }

// With Inside, output pixels whose source column lies outside the image are left untouched, so
// outRow must already hold what should show there. Without it, the column is clamped to the edge
// and every pixel is written. The row is clamped in both forms.
template <bool Inside>
void sampleRow(float start, float step, float y, int width, int height, const uint16_t* image, uint16_t* outRow) {
    int r0 = int(y);
    r0 = r0 < 0 ? 0 : (r0 >= height ? height - 1 : r0);
    const int r1 = r0 + 1 < height ? r0 + 1 : height - 1;
    const int fy = tableWeight(y);
    for (int i = 0; i < width; ++i) {
        // Computed from the index rather than by adding up steps, so rounding errors do not grow
        // along the row.
        const float x = start + float(i) * step;
        int c0 = int(x);
        if (Inside) {
            if (c0 < 0 || c0 >= width) continue;
        } else {
            c0 = c0 < 0 ? 0 : (c0 >= width ? width - 1 : c0);
        }
        const int c1 = c0 + 1 < width ? c0 + 1 : width - 1;
        zoomTablePixel(image, width, c0, c1, tableWeight(x), r0, r1, fy, outRow + size_t(i) * 3);
    }
}

// Stride of the coarse angle search in AlignRotate, growing with the number of angle steps: 20
// steps are first tried in strides of 3.
int strideFor(int n) { return n < 4 ? 1 : (n <= 15 ? 2 : (n <= 48 ? 3 : (n <= 120 ? 4 : 5))); }

struct Best {
    // Also handed to the congruence functions as their threshold, so a candidate that cannot beat
    // it ends early.
    float score;
    float value;  // angle or scale
    float cx, cy;
};

}  // namespace

// Compares a grid of reference positions with their turned positions in the image map. Samples
// whose source falls outside still count in the divisor, so a turn that pushes content out scores
// lower. A scan that ends early returns its partial count, which lies below the threshold.
float MP_UI_CalcRotateCongruence(const uint8_t* referenceMap, const uint8_t* imageMap, int width, int height,
                                 float angle, float cx, float cy, float threshold) {
    if (!referenceMap || !imageMap || width <= 0 || height <= 0) return 0.0f;
    const CornerSources c = turnedCorners(width, height, angle, cx, cy);
    const int rate = MP_align_rotate_abtastrate > 0 ? MP_align_rotate_abtastrate : 1;
    const int xs = width / rate > 1 ? width / rate : 1;
    const int ys = height / rate > 1 ? height / rate : 1;
    // The rate is roughly the number of samples per side. Rate 100 on 1050 x 700 gives steps 10
    // and 7, so n = 105 * 700 / 7 = 10500 and k = 105.
    const int64_t n = int64_t(width / xs) * height / ys;
    const int64_t t = threshold > 0.0f ? int64_t(float(n) * threshold) : 0;
    const int64_t k = (width + xs - 1) / xs;
    const float stepX = float(xs) * (c.tr.x - c.tl.x) / float(width);
    const float stepY = float(xs) * (c.tr.y - c.tl.y) / float(width);
    const size_t w = size_t(width);
    // An upper estimate of the matches still possible, with two rows of slack for the rounding in
    // n.
    int64_t count = 0, budget = n + 2 * k;
    for (int y = 0; y < height; y += ys) {
        const float f = float(y) / float(height);
        // Row starts move along the turned left edge from its top corner to its bottom corner; the
        // steps above then follow the turned top edge.
        const float sx0 = c.tl.x + (c.bl.x - c.tl.x) * f;
        const float sy0 = c.tl.y + (c.bl.y - c.tl.y) * f;
        const uint8_t* r = referenceMap + size_t(y) * w;
        int i = 0;
        for (int x = 0; x < width; x += xs, ++i) {
            const int ix = int(sx0 + float(i) * stepX), iy = int(sy0 + float(i) * stepY);
            if (insideAlignRotateZoom(ix, iy, width, height)) count += r[x] == imageMap[size_t(iy) * w + size_t(ix)];
        }
        budget -= k;
        // Stops once even a full match of the remaining rows could not reach t. With n = 10500, k
        // = 105 and t = 8400, the budget starts at 10710; without one match it is 8295 after 23
        // rows, and the scan ends.
        if (budget + count < t) break;
    }
    return float(count) / float(n > 1 ? n : 1);
}

// A zoom keeps rows and columns straight, so the source columns are the same for every row and are
// worked out once into columnTable. Unlike the rotation score, this one divides only by the
// samples whose source lies inside, so an enlargement is not marked down for its margins.
float MP_UI_CalcZoomCongruence(int* columnTable, const uint8_t* referenceMap, const uint8_t* imageMap, int width,
                               int height, float scale, float cx, float cy, float threshold) {
    if (!columnTable || !referenceMap || !imageMap || width <= 0 || height <= 0) return 0.0f;
    const int rate = MP_align_zoom_abtastrate > 0 ? MP_align_zoom_abtastrate : 1;
    const int xs = width / rate > 1 ? width / rate : 1;
    const int ys = height / rate > 1 ? height / rate : 1;
    // Source positions of the output edges 0 and width. Width 1000, centre 500 and scale 1.25 give
    // -125 and 1125, a step of 1.25 source pixels per output pixel.
    const float left = cx - cx * scale, right = cx + (float(width) - cx) * scale;
    const float top = cy - cy * scale, bottom = cy + (float(height) - cy) * scale;
    const float stepX = (right - left) / float(width);
    const float stepY = (bottom - top) / float(height);
    const size_t w = size_t(width);
    int64_t matches = 0;
    // The table gets at most one entry per column, and AlignZoom allocates 30000 of them. Larger
    // images take the plain loop at the end, which uses neither table nor threshold.
    if (width < 30000 && height < 30000) {
        int x = 0;
        while (x < width && int(left + float(x) * stepX) < 0) x += xs;
        // Entry i of the table belongs to output column firstX + i * xs, which is why the
        // reference row pointer below starts at firstX.
        const int firstX = x;
        int k = 0;
        for (; x < width; x += xs) {
            const float sx = left + float(x) * stepX;
            // Sources only move right for a positive scale, so the first one past the edge ends
            // the table.
            if (!(sx < float(width))) break;
            columnTable[k++] = int(sx);
        }
        // The usable rows are counted beforehand because the limit on misses needs the final n
        // before the first comparison.
        int64_t rows = 0;
        for (int y = 0; y < height; y += ys) {
            const int sy = int(top + float(y) * stepY);
            rows += sy >= 0 && sy < height;
        }
        const int64_t n = int64_t(k) * rows;
        if (n == 0) return 0.0f;
        // A threshold of 0.75 with n = 10000 allows 2500 misses. With no threshold the limit is n,
        // which the misses cannot exceed, so the scan runs to its end.
        const int64_t allowed = threshold > 0.0f ? int64_t((1.0f - threshold) * float(n)) : n;
        int64_t misses = 0;
        for (int y = 0; y < height; y += ys) {
            const int sy = int(top + float(y) * stepY);
            if (sy < 0 || sy >= height) continue;
            const uint8_t* r = referenceMap + size_t(y) * w + size_t(firstX);
            const uint8_t* m = imageMap + size_t(sy) * w;
            int64_t rowMatches = 0;
            for (int i = 0; i < k; ++i) rowMatches += r[size_t(i) * size_t(xs)] == m[columnTable[i]];
            matches += rowMatches;
            misses += k - rowMatches;
            // The matches so far are still divided by the full n, so a scan stopped here stays
            // below the threshold and loses against the caller's best score.
            if (misses > allowed) break;
        }
        return float(matches) / float(n);
    }
    int64_t n = 0;
    for (int y = 0; y < height; y += ys) {
        const int sy = int(cy + (float(y) - cy) * scale);
        for (int x = 0; x < width; x += xs) {
            const int sx = int(cx + (float(x) - cx) * scale);
            if (!insideAlignRotateZoom(sx, sy, width, height)) continue;
            ++n;
            matches += referenceMap[size_t(y) * w + size_t(x)] == imageMap[size_t(sy) * w + size_t(sx)];
        }
    }
    return n ? float(matches) / float(n) : 0.0f;
}

void MP_AlignZoomSampleRow(float start, float step, float y, int width, int height, const uint16_t* image,
                           uint16_t* outRow) {
    sampleRow<false>(start, step, y, width, height, image, outRow);
}

void MP_AlignZoomSampleRowInside(float start, float step, float y, int width, int height, const uint16_t* image,
                                 uint16_t* outRow) {
    sampleRow<true>(start, step, y, width, height, image, outRow);
}

void MP_AlignRotateRect(int width, int height, float angle, float cx, float cy, int* x0, int* y0, int* x1,
                        int* y1) {
    // The output positions whose source lies in the incoming rectangle form
    // that rectangle turned back about the centre; its inner bounds hold
    // only such positions, whatever the centre.
    const Box b = clampedBox(width, height, x0, y0, x1, y1);
    // The opposite angle undoes turnedSource, taking each corner from the source back to the
    // output. The box was read before, since setBounds overwrites the integers it came from.
    const Point tl = turnedSource(b.x0, b.y0, -angle, cx, cy), tr = turnedSource(b.x1, b.y0, -angle, cx, cy);
    const Point bl = turnedSource(b.x0, b.y1, -angle, cx, cy), br = turnedSource(b.x1, b.y1, -angle, cx, cy);
    // Takes the inner one of each pair of corners: the further right of the two left ones, the
    // lower of the two upper ones, and so on. This relies on a turn small enough that left corners
    // stay left and upper ones stay above.
    setBounds(width, height, std::fmax(tl.x, bl.x), std::fmax(tl.y, tr.y), std::fmin(tr.x, br.x),
              std::fmin(bl.y, br.y), false, x0, y0, x1, y1);
}

void MP_AlignZoomRect(int width, int height, float scale, float cx, float cy, int* x0, int* y0, int* x1, int* y1) {
    // Written so that NaN is turned away as well as zero and negative scales; the rectangle then
    // stays as it came.
    if (!(scale > 0.0f)) return;
    const Box b = clampedBox(width, height, x0, y0, x1, y1);
    // Output x reads cx + (x - cx) z: back to output space by 1 / z.
    setBounds(width, height, cx + (b.x0 - cx) / scale, cy + (b.y0 - cy) / scale, cx + (b.x1 - cx) / scale,
              cy + (b.y1 - cy) / scale, false, x0, y0, x1, y1);
    if (scale > 1.0f) {
        // The established margins of an enlargement (a little wider than the
        // exact ones), so single steps keep their known rectangles.
        const float left = cx - cx * scale, right = cx + (float(width) - cx) * scale;
        const float top = cy - cy * scale, bottom = cy + (float(height) - cy) * scale;
        // Narrows the exact result. For width 1000, centre 500 and scale 1.25 the exact edges are
        // 100 and 900; the margins here are 125 on each side, leaving 125 and 875.
        setBounds(width, height, -left, -top, float(width) - (right - float(width)),
                  float(height) - (bottom - float(height)), true, x0, y0, x1, y1);
    }
}

// Searches on the small-valued maps only, then turns the full image once with the winning angle
// and centre. The turned picture is built in areas.work and passed on through call.finish; the
// rectangle is updated only if that returns 0.
int AlignRotate(uint8_t* scratch, const uint16_t* referenceImage, uint16_t* image, int width, int height,
                int resampling, float* scoreBefore, float* scoreAfter, int* x0, int* y0, int* x1, int* y1,
                const uint8_t* referenceMap, MP_AlignFound* found) {
    if (nullImages(referenceImage, image, width, height)) return -2;
    Call call(scoreBefore, scoreAfter);
    int rc = call.start(scratch, image, width, height, referenceMap, false);
    if (rc == kGoOn) {
        Areas& areas = call.areas;
        const float hw = float(width) * 0.5f, hh = float(height) * 0.5f;
        // The score without a turn, scanned in full because its threshold is 0. It is the mark
        // every angle has to beat and the yardstick for giving up a direction.
        const float s0 = MP_UI_CalcRotateCongruence(referenceMap, areas.map, width, height, 0.0f, hw, hh, 0.0f);
        Best best{s0, 0.0f, hw, hh};
        const int n = MP_align_rotate_anglesteps > 0 ? MP_align_rotate_anglesteps : 1;
        const float maxAngle = MP_align_rotate_maxangle / 180.0f * kPi;
        const int stride = strideFor(n);
        const int c = MP_align_rotate_centersteps > 0 ? MP_align_rotate_centersteps : 0;
        auto angleOf = [&](int k, float dir) {
            // Squared spacing puts the angles close together near zero: with 10 steps and a
            // maximum of 1 degree, step 1 is 0.01, step 5 is 0.25 and step 10 is 1 degree.
            const float q = float(k) / float(n);
            return dir * q * q * maxAngle;
        };
        // Tries (2c + 1) x (2c + 1) centres, so c = 1 means 9 of them and c = 0 a single one.
        for (int g = 0; g <= 2 * c; ++g) {
            const float cy = gridCentre(g, c, height);
            for (int hI = 0; hI <= 2 * c; ++hI) {
                const float cx = gridCentre(hI, c, width);
                for (float dir : {-1.0f, 1.0f}) {
                    auto scoreAt = [&](int k) {
                        const float a = angleOf(k, dir);
                        const float r = MP_UI_CalcRotateCongruence(referenceMap, areas.map, width, height, a, cx, cy,
                                                                   best.score);
                        // Only a strictly higher score wins, so on a tie the earlier candidate
                        // stays, and with it the unturned image.
                        if (r > best.score) best = Best{r, a, cx, cy};
                        return r;
                    };
                    int o = 0, falls = 0;
                    float p = s0, previous = s0;
                    for (int k = stride; k <= n; k += stride) {
                        const float r = scoreAt(k);
                        if (r > p) {
                            // Set to the best score of the whole search, not to r. After the first
                            // gain in this direction, the peak o therefore moves on only for a new
                            // overall best.
                            p = best.score;
                            o = k;
                        }
                        falls = previous > r ? falls + 1 : 0;
                        previous = r;
                        // Larger angles are given up after three falls in a row, but only when the
                        // score is also below 95 % of the unturned one: 0.76 for a start of 0.8.
                        if (falls >= 3 && r < 0.95f * s0) break;
                    }
                    // Fills in the angles the coarse pass skipped on both sides of the peak.
                    // Stride 3 with a peak at 6 scores 4, 5, 7 and 8; without a gain o is 0 and
                    // steps 1 and 2 are tried.
                    const int kEnd = o + stride - 1 < n ? o + stride - 1 : n;
                    for (int k = o - stride + 1 > 1 ? o - stride + 1 : 1; k <= kEnd; ++k)
                        if (k % stride != 0) scoreAt(k);
                }
            }
        }
        if (found) {
            found->angle = best.value;
            found->cx = best.cx;
            found->cy = best.cy;
        }
        // A turn this small, in degrees, is treated as none: the image is not resampled and the
        // code is -5, though found has been filled.
        if (std::fabs(best.value / kPi * 180.0f) < 0.0001f) {
            rc = -5;
        } else {
            // Pixels without a source inside the image are skipped below and so keep this copy.
            // The turn also needs image unchanged as its source while it writes to work.
            std::memcpy(areas.work, image, size_t(width) * size_t(height) * 3 * sizeof(uint16_t));
            const CornerSources cs = turnedCorners(width, height, best.value, best.cx, best.cy);
            const float stepX = (cs.tr.x - cs.tl.x) / float(width), stepY = (cs.tr.y - cs.tl.y) / float(width);
            const size_t w = size_t(width);
            for (int y = 0; y < height; ++y) {
                const float f = float(y) / float(height);
                const float sx0 = cs.tl.x + (cs.bl.x - cs.tl.x) * f, sy0 = cs.tl.y + (cs.bl.y - cs.tl.y) * f;
                uint16_t* out = areas.work + size_t(y) * w * 3;
                for (int x = 0; x < width; ++x) {
                    const float sx = sx0 + float(x) * stepX, sy = sy0 + float(x) * stepY;
                    const int ix = int(sx), iy = int(sy);
                    if (!insideAlignRotateZoom(ix, iy, width, height)) continue;
                    // Below 1 the pixel at the truncated source position is copied as it is;
                    // otherwise four neighbours are blended.
                    if (resampling < 1)
                        std::memcpy(out + size_t(x) * 3, image + (size_t(iy) * w + size_t(ix)) * 3, 3 * sizeof(uint16_t));
                    else
                        MP_GetPixel16BilinearZoomTable(sx, sy, width, height, image, out + size_t(x) * 3);
                }
            }
            rc = call.finish(image, width, height, referenceMap);
            if (rc == 0) MP_AlignRotateRect(width, height, best.value, best.cx, best.cy, x0, y0, x1, y1);
        }
    }
    call.log("AlignRotate");
    return rc;
}

// Works like AlignRotate but with two passes over the scale: a coarse one for every centre, then a
// finer one around the winner with the centre held fixed.
int AlignZoom(uint8_t* scratch, const uint16_t* referenceImage, uint16_t* image, int width, int height,
              int resampling, float* scoreBefore, float* scoreAfter, int* x0, int* y0, int* x1, int* y1,
              const uint8_t* referenceMap, MP_AlignFound* found) {
    if (nullImages(referenceImage, image, width, height)) return -2;
    Call call(scoreBefore, scoreAfter);
    int rc = call.start(scratch, image, width, height, referenceMap, false);
    // The column table belongs to this call: parallel calls must not share it.
    auto columns = kf::core::allocBlock<int>(30000);
    // A failed start keeps its own code; the missing table is reported only when the work could
    // otherwise go on.
    if (rc == kGoOn && !columns) rc = -1;
    if (rc == kGoOn) {
        Areas& areas = call.areas;
        const float hw = float(width) * 0.5f, hh = float(height) * 0.5f;
        int* table = columns.get();
        Best best{MP_UI_CalcZoomCongruence(table, referenceMap, areas.map, width, height, 1.0f, hw, hh, 0.0f), 1.0f,
                  hw, hh};
        const int n = MP_align_zoom_steps > 0 ? MP_align_zoom_steps : 1;
        const float p = MP_align_zoom_percent;
        const int c = MP_align_zoom_centersteps > 0 ? MP_align_zoom_centersteps : 0;
        for (int g = 0; g <= 2 * c; ++g) {
            const float cy = gridCentre(g, c, height);
            for (int hI = 0; hI <= 2 * c; ++hI) {
                const float cx = gridCentre(hI, c, width);
                for (int k = 0; k <= 2 * n; ++k) {
                    // Offset 0 is scale 1, which has been scored above and gives the same sources
                    // for every centre.
                    if (searchOffset(k) == 0) continue;
                    // With 10 steps and a percent value of 0.05, offset 2 gives 1 - 2 * 0.05 / 10
                    // = 0.99.
                    const float z = 1.0f - float(searchOffset(k)) * p / float(n);
                    const float r =
                        MP_UI_CalcZoomCongruence(table, referenceMap, areas.map, width, height, z, cx, cy, best.score);
                    if (r > best.score) best = Best{r, z, cx, cy};
                }
            }
        }
        // Kept apart because best.value changes during the pass, while the fine offsets must all
        // refer to the same scale.
        const float coarse = best.value;
        for (int k = 0; k <= 2 * n - 2; ++k) {
            if (searchOffset(k) == 0) continue;
            // Steps are n times finer than before: from 0.99 with the numbers above, offset 3
            // gives 0.99 - 3 * 0.05 / 100 = 0.9885.
            const float z = coarse - float(searchOffset(k)) * p / float(n) / float(n);
            const float r =
                MP_UI_CalcZoomCongruence(table, referenceMap, areas.map, width, height, z, best.cx, best.cy, best.score);
            if (r > best.score) {
                best.score = r;
                best.value = z;
            }
        }
        if (found) {
            found->scale = best.value;
            found->cx = best.cx;
            found->cy = best.cy;
        }
        const float z = best.value;
        if (std::fabs(z - 1.0f) <= 0.0001f) {
            rc = -5;
        } else {
            const size_t w = size_t(width);
            const size_t rowBytes = w * 3 * sizeof(uint16_t);
            // The same source edges as in MP_UI_CalcZoomCongruence, so the image is moved just as
            // the winning score was measured.
            const float left = best.cx - best.cx * z, right = best.cx + (float(width) - best.cx) * z;
            const float top = best.cy - best.cy * z, bottom = best.cy + (float(height) - best.cy) * z;
            const float stepX = (right - left) / float(width);
            // True when some source column may fall outside the image. It decides both whether
            // work is filled beforehand and which row sampler may be used.
            const bool edges = int(left) < 0 || left + float(width) * stepX >= float(width);
            // Output pixels without a source keep the image's own pixel.
            if (z > 1.0f || edges) std::memcpy(areas.work, image, rowBytes * size_t(height));
            for (int y = 0; y < height; ++y) {
                const float sy = top + float(y) / float(height) * (bottom - top);
                const int iy = int(sy);
                uint16_t* out = areas.work + size_t(y) * w * 3;
                if (iy < 0 || iy >= height) {
                    // Rows without a source need their own copy when work was not filled above;
                    // otherwise they already hold the image's row.
                    if (!(z > 1.0f || edges)) std::memcpy(out, image + size_t(y) * w * 3, rowBytes);
                    continue;
                }
                if (resampling < 1) {
                    const uint16_t* src = image + size_t(iy) * w * 3;
                    for (int x = 0; x < width; ++x) {
                        const int ix = int(left + float(x) * stepX);
                        // The test leaves pixels without a source column at the content copied
                        // beforehand.
                        if (ix >= 0 && ix < width) std::memcpy(out + size_t(x) * 3, src + size_t(ix) * 3, 3 * sizeof(uint16_t));
                    }
                } else if (edges) {
                    // This form skips outside columns and so relies on the copy made above; the
                    // other one clamps and writes the whole row.
                    MP_AlignZoomSampleRowInside(left, stepX, sy, width, height, image, out);
                } else {
                    MP_AlignZoomSampleRow(left, stepX, sy, width, height, image, out);
                }
            }
            rc = call.finish(image, width, height, referenceMap);
            // The rectangle follows only a zoom that finish accepted, and with the same scale and
            // centre as the resampling.
            if (rc == 0) MP_AlignZoomRect(width, height, z, best.cx, best.cy, x0, y0, x1, y1);
        }
    }
    // Reached after a failed start or a rejected move too; only the null-image return at the top
    // goes without a log entry.
    call.log("AlignZoom  ");
    return rc;
}
