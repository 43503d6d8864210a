// Whole-pixel shift alignment.
#include <cstring>

#include "core/mp_align_settings.h"
#include "merge/align.h"
#include "merge/align_common.h"

using namespace kf::merge::align;

namespace {

// Carries the best shift found so far while score() is called once per candidate. The two maps
// hold one byte per pixel, both width x height, and are only read. xs and ys are the sample steps
// and must be at least 1, because score() divides by them. best is the share of equal samples; it
// starts at 0, so a candidate without a single match cannot win.
struct ShiftSearch {
    const uint8_t* ref;
    const uint8_t* map;
    int width, height, xs, ys;
    float best = 0.0f;
    int bestDx = 0, bestDy = 0;

    // Scores one candidate on the sample grid, giving up as soon as it can
    // no longer beat the best so far; a tie keeps the earlier candidate.
    void score(int dx, int dy) {
        // Limits the reference rows and columns to those whose partner at (x + dx, y + dy) lies
        // inside the map. With height 100, dy -5 gives rows 5 to 99 and dy 5 gives rows 0 to 94.
        const int ya = dy < 0 ? -dy : 0, yb = height - (dy > 0 ? dy : 0);
        const int xa = dx < 0 ? -dx : 0, xb = width - (dx > 0 ? dx : 0);
        if (yb <= ya || xb <= xa) return;
        const int64_t nr = (yb - ya + ys - 1) / ys, nc = (xb - xa + xs - 1) / xs;
        const int64_t n = nr * nc;
        // Rounding down keeps the early exit cautious. With n 100 and best 0.805, t is 80, so a
        // candidate that can still reach 80 goes on and fails only at the strict comparison at the
        // end.
        const int64_t t = int64_t(float(n) * best);
        int64_t count = 0, rowsLeft = nr;
        const size_t w = size_t(width);
        for (int y = ya; y < yb; y += ys) {
            const uint8_t* r = ref + size_t(y) * w;
            const uint8_t* m = map + size_t(y + dy) * w + dx;
            for (int x = xa; x < xb; x += xs) count += r[x] == m[x];
            --rowsLeft;
            if (count + rowsLeft * nc < t) return;
        }
        if (float(count) > float(n) * best) {
            best = float(count) / float(n);
            bestDx = dx;
            bestDy = dy;
        }
    }
};

// Output (x, y) = image (x + dx, y + dy), coordinates clamped to the image.
void shiftImage(const uint16_t* image, uint16_t* out, int width, int height, int dx, int dy) {
    const size_t w = size_t(width);
    // With width 10, dx 3 copies source columns 3..9 to 0..6 and repeats the last pixel in 7..9;
    // dx -3 copies 0..6 to 3..9 and repeats the first pixel in 0..2.
    int xa = -dx, xb = width - dx;  // output columns with a source inside
    if (xa < 0) xa = 0;
    if (xb > width) xb = width;
    for (int y = 0; y < height; ++y) {
        int sy = y + dy;
        sy = sy < 0 ? 0 : (sy >= height ? height - 1 : sy);
        const uint16_t* src = image + size_t(sy) * w * 3;
        uint16_t* dst = out + size_t(y) * w * 3;
        if (xb > xa) std::memcpy(dst + size_t(xa) * 3, src + size_t(xa + dx) * 3, size_t(xb - xa) * 3 * sizeof(uint16_t));
        const uint16_t* first = src;
        const uint16_t* last = src + (w - 1) * 3;
        // A shift of the full width or more leaves no overlap, so this loop fills the whole row
        // and the one after it does nothing.
        const int leftEnd = xb > xa ? xa : width;
        for (int x = 0; x < leftEnd; ++x) {
            const uint16_t* s = x + dx < 0 ? first : last;
            std::memcpy(dst + size_t(x) * 3, s, 3 * sizeof(uint16_t));
        }
        for (int x = xb > xa ? xb : width; x < width; ++x) std::memcpy(dst + size_t(x) * 3, last, 3 * sizeof(uint16_t));
    }
}

}  // namespace

int AlignScroll(uint8_t* scratch, const uint16_t* referenceImage, uint16_t* image, int width, int height,
                float radiusFactor, float* scoreBefore, float* scoreAfter, int* x0, int* y0, int* x1, int* y1,
                const uint8_t* referenceMap, MP_AlignFound* found) {
    // The mean side length scaled by the setting and the factor: 600 x 400 with 0.125 and 1 gives
    // 62.
    const int radius = int(float(width + height) * 0.5f * MP_align_scroll_radius * radiusFactor);
    if (nullImages(referenceImage, image, width, height)) return -2;
    Call call(scoreBefore, scoreAfter);
    int rc = call.start(scratch, image, width, height, referenceMap, true);
    if (rc == kGoOn) {
        // The rate is roughly the number of samples per axis, whatever the image size: 6000
        // columns at rate 100 test each 60th one.
        const int rate = MP_align_scroll_abtastrate > 0 ? MP_align_scroll_abtastrate : 1;
        ShiftSearch s{referenceMap, call.areas.map, width, height, width / rate > 1 ? width / rate : 1,
                      height / rate > 1 ? height / rate : 1};
        const float maxScore = MP_align_maxscore;
        // Rows without a gain are counted separately for each direction, so giving up on the
        // negative dy still lets the positive ones be tried.
        const int patience = MP_align_scroll_patience / 2;
        const int r = radius > 0 ? radius : 0;
        // Offsets of one pass: 0 alone, then -1 .. -r, then +1 .. +r.
        auto passOffset = [](int pass, int i) { return pass == 0 ? 0 : (pass == 1 ? -i : i); };
        auto passLength = [r](int pass) { return pass == 0 ? 1 : r; };
        bool done = false;
        for (int rowPass = 0; rowPass < 3 && !done; ++rowPass) {
            int unchanged = 0;
            for (int i = 1; i <= passLength(rowPass); ++i) {
                if (s.best >= maxScore) {
                    done = true;
                    break;
                }
                const int dy = passOffset(rowPass, i);
                const float before = s.best;
                bool full = false;
                for (int colPass = 0; colPass < 3 && !full; ++colPass)
                    for (int j = 1; j <= passLength(colPass); ++j) {
                        if (s.best >= maxScore) {
                            full = true;
                            break;
                        }
                        s.score(passOffset(colPass, j), dy);
                    }
                if (s.best != before) {
                    unchanged = 0;
                } else if (++unchanged >= patience) {
                    break;
                }
            }
        }
        // Filled in before finish() runs, so the return code must still be checked.
        if (found) {
            found->dx = s.bestDx;
            found->dy = s.bestDy;
        }
        if (s.bestDx == 0 && s.bestDy == 0) {
            rc = -5;
        } else {
            // Written to the work area because the row copies need source and output apart.
            shiftImage(image, call.areas.work, width, height, s.bestDx, s.bestDy);
            rc = call.finish(image, width, height, referenceMap);
            if (rc == 0) {
                // The content moves with the image; earlier steps' narrowing
                // is kept.
                if (x0) *x0 -= s.bestDx;
                if (x1) *x1 -= s.bestDx;
                if (y0) *y0 -= s.bestDy;
                if (y1) *y1 -= s.bestDy;
            }
        }
    }
    call.log("AlignScroll");
    return rc;
}
