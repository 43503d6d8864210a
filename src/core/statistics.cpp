/*
 * Reduces pictures, packed 16-bit RGB except for the 32-bit border sampling, to a few numbers,
 * either in one loop on the calling thread or in row bands on the task pool. Jobs that add floats
 * write only their own slot of a partials array, which the caller sums in job order after the
 * wait; range and histogram bands join under a mutex instead. Luminance measurements read the
 * shared weights once at their start, and the automatic weighting replaces them, so it has to run
 * before measurements meant to use its result. A requested stop leaves bands out of a pass.
 */
#include "core/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include "core/log.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/progress_hook.h"

namespace {

constexpr float kInv65535 = 1.0f / 65535.0f;

struct Weights {
    float r, g, b;
};

// Called once per measurement, before any band starts, so that all rows of a pass use the same
// weights even if the setting changes meanwhile.
Weights luminanceWeights() {
    Weights w{0.0f, 0.0f, 0.0f};
    MP_UI_GetLuminanceWeights(&w.r, &w.g, &w.b);
    return w;
}

// Starts job i = 0..n-1 over rows prev end .. min(trunc((i + 1) * h / n), h)
// with its job index set, then waits. Empty bands are started only when
// asked (their workers then leave zero partials).
void runIndexedBands(MP_TaskFunc worker, void* args, int h, int n, bool startEmpty) {
    // One template serves all bands because MP_MT_StartTask copies it into the job; changing it
    // for the next band does not disturb those already started.
    TaskFuncParams tmpl;
    tmpl.args = args;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        // With h = 10 and n = 4 the ends are 2, 5, 7 and 10. The maximum with start keeps a band
        // from running backwards, so an empty one has y0 == y1.
        const int end = std::max(start, MP_MT_BandEnd(i + 1, n, h));
        if (end > start || startEmpty) {
            tmpl.y0 = start;
            tmpl.y1 = end;
            tmpl.jobIndex = i;
            MP_MT_StartTask(worker, &tmpl);
        }
        start = end;
    }
    // The wait must come before returning: the jobs point into argument blocks and vectors that
    // live in the caller's frame. An exception thrown by a worker comes out here.
    MP_MT_WaitAllTasks();
}

// Weighted sum of one row in 16-bit units (without the 1/65535 scale);
// narrow rows sum the channels in integers first.
float rowLuminanceSum(const uint16_t* row, int width, const Weights& w, bool narrow) {
    // Below 30000 pixels a channel sum is at most 29999 * 65535 = 1965984465, which fits in 32
    // bits, so the row is summed exactly and rounded only in the final weighting.
    if (narrow) {
        uint32_t sr = 0, sg = 0, sb = 0;
        for (int x = 0; x < width; ++x, row += 3) {
            sr += row[0];
            sg += row[1];
            sb += row[2];
        }
        return float(sr) * w.r + float(sg) * w.g + float(sb) * w.b;
    }
    float t = 0.0f;
    for (int x = 0; x < width; ++x, row += 3) t += w.r * float(row[0]) + w.g * float(row[1]) + w.b * float(row[2]);
    return t;
}

// Shared by all jobs of a pass and only read by them; partials needs one slot per job index, as no
// lock guards it.
struct MeanArgs {
    int width = 0;
    const uint16_t* image = nullptr;
    Weights w{};
    float* partials = nullptr;
};

void meanWorker(TaskFuncParams job) {
    const auto* a = static_cast<const MeanArgs*>(job.args);
    const bool narrow = a->width < 30000;
    float sum = 0.0f;
    // Rows are added up locally and stored once at the end, so the job touches the shared array a
    // single time.
    for (int y = job.y0; y < job.y1; ++y)
        sum += rowLuminanceSum(a->image + size_t(y) * size_t(a->width) * 3, a->width, a->w, narrow);
    a->partials[job.jobIndex] = sum;
}

struct NoiseArgs {
    int width = 0, height = 0, step = 1;
    const uint16_t* image = nullptr;
    float* partials = nullptr;
};

// Applies the 3 x 3 kernel 1 -2 1 / -2 4 -2 / 1 -2 1 to sampled pixels and adds up the absolute
// responses. The kernel is a second difference in both directions, so flat areas, even ramps and
// straight horizontal or vertical edges give 0, while isolated pixel differences remain.
void noiseWorker(TaskFuncParams job) {
    const auto* a = static_cast<const NoiseArgs*>(job.args);
    const int w = a->width, s = a->step;
    const size_t rowLen = size_t(w) * 3;
    float sum = 0.0f;
    // The kernel reads one row above and one below, so the first and last picture rows are left
    // out whichever band holds them. Reading a neighbouring band's rows is fine because the image
    // is not written.
    const int yEnd = std::min(job.y1, a->height - 1);
    for (int y = std::max(job.y0, 1); y < yEnd; y += s) {
        const uint16_t* up = a->image + size_t(y - 1) * rowLen;
        const uint16_t* mid = up + rowLen;
        const uint16_t* down = mid + rowLen;
        for (int x = 1; x < w - 1; x += s) {
            const size_t c = size_t(x) * 3;
            int t = 0;
            for (int ch = 0; ch < 3; ++ch) {
                const size_t l = c - 3 + ch, m = c + ch, r = c + 3 + ch;
                t += 4 * int(mid[m]) - 2 * (int(mid[l]) + int(mid[r]) + int(up[m]) + int(down[m])) + int(up[l]) +
                     int(up[r]) + int(down[l]) + int(down[r]);
            }
            // The absolute value is taken after the three channels are added, so opposite
            // deviations in two channels cancel. The largest sum, 3 * 8 * 65535, is far inside
            // int.
            sum += float(t < 0 ? -t : t);
        }
    }
    a->partials[job.jobIndex] = sum;
}

struct AutoWeightArgs {
    int width = 0;
    const uint16_t* image = nullptr;
    float* partials = nullptr;  // four per job: H, SR, SG, SB
};

// Adds up the colour of sampled pixels weighted by h, plus the weights themselves for the later
// division. Sampling starts at y0, so the rows visited depend on where the bands begin.
void accumulateAutoWeights(const uint16_t* image, int width, int y0, int y1, int step, float* out) {
    float H = 0, SR = 0, SG = 0, SB = 0;
    for (int y = y0; y < y1; y += step) {
        const uint16_t* row = image + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; x += step) {
            const uint16_t* p = row + size_t(x) * 3;
            const float r = float(p[0]) * kInv65535, g = float(p[1]) * kInv65535, b = float(p[2]) * kInv65535;
            // A tent over r + g + b: 0 at black and white, 1.5 in the middle. Sums of 0.6 and 2.4
            // both give 0.6, so very dark and very bright pixels hardly affect the result.
            const float h = 1.5f - std::fabs(r + g + b - 1.5f);
            H += h;
            SR += h * r;
            SG += h * g;
            SB += h * b;
        }
    }
    out[0] = H;
    out[1] = SR;
    out[2] = SG;
    out[3] = SB;
}

void autoWeightWorker(TaskFuncParams job) {
    const auto* a = static_cast<const AutoWeightArgs*>(job.args);
    accumulateAutoWeights(a->image, a->width, job.y0, job.y1, 2, a->partials + size_t(job.jobIndex) * 4);
}

struct AccumulateArgs {
    int width = 0;
    const uint16_t* frame = nullptr;
    uint32_t* sums = nullptr;
};

// Adds to what sums already holds, without a lock since bands share no rows. A 32-bit cell has
// room for 65537 full-scale frames, as 65537 * 65535 = 4294967295; one more could wrap.
void accumulateWorker(TaskFuncParams job) {
    const auto* a = static_cast<const AccumulateArgs*>(job.args);
    const size_t rowLen = size_t(a->width) * 3;
    const uint16_t* s = a->frame + size_t(job.y0) * rowLen;
    uint32_t* d = a->sums + size_t(job.y0) * rowLen;
    const size_t n = size_t(job.y1 - job.y0) * rowLen;
    for (size_t k = 0; k < n; ++k) d[k] += s[k];
}

}  // namespace

// Averages a frame of up to 10 pixels along the four edges, taking every fourth pixel along each
// line. The corners belong to both the row and the column pass and can count twice.
void MP_UI_GetBorderColor(int width, int height, const uint32_t* pixels, uint8_t* red, uint8_t* green,
                          uint8_t* blue) {
    uint32_t sr = 0, sg = 0, sb = 0, count = 0;
    auto add = [&](int x, int y) {
        const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
        sr += (p >> 16) & 0xFF;
        sg += (p >> 8) & 0xFF;
        sb += p & 0xFF;
        ++count;
    };
    if (pixels && width > 0 && height > 0) {
        // The band is 1/25 of the size, at most 10: a height of 100 gives 4 rows at the top and 4
        // at the bottom, 1080 gives 10, and below 25 there are none.
        const int bh = std::clamp(height / 25, 0, 10);
        const int bw = std::clamp(width / 25, 0, 10);
        for (int k = 0; k < bh; ++k) {
            const int rows[2] = {k, height - 1 - k};
            for (int y : rows) {
                if (y < 0 || y >= height) continue;
                for (int x = 0; x < width; x += 4) add(x, y);
            }
        }
        for (int k = 0; k < bw; ++k) {
            const int cols[2] = {k, width - 1 - k};
            for (int x : cols) {
                if (x < 0 || x >= width) continue;
                for (int y = 0; y < height; y += 4) add(x, y);
            }
        }
    }
    // A view too small for a border band yields black.
    const uint32_t n = count ? count : 1;
    if (red) *red = uint8_t(sr / n);
    if (green) *green = uint8_t(sg / n);
    if (blue) *blue = uint8_t(sb / n);
}

// Quick estimate from every fourth pixel of every fourth row, on the calling thread.
float MP_UI_GetAverageLuminance(float width, float height, const uint16_t* image) {
    const int w = int(width), h = int(height);
    if (!image || w <= 0 || h <= 0) return 0.0f;
    const Weights wt = luminanceWeights();
    // Weights become 8-bit fixed point, cut down: 0.3 gives 76. The shift by 8 after weighting
    // brings a sample back to 16-bit units, so a row can be summed in integers.
    const int iR = int(wt.r * 256.0f), iG = int(wt.g * 256.0f), iB = int(wt.b * 256.0f);
    float total = 0.0f;
    int rows = 0, perRow = 0;
    for (int y = 0; y < h; y += 4, ++rows) {
        const uint16_t* row = image + size_t(y) * size_t(w) * 3;
        uint32_t sum = 0;
        perRow = 0;
        for (int x = 0; x < w; x += 4, ++perRow) {
            const uint16_t* p = row + size_t(x) * 3;
            sum += uint32_t(iR * int(p[0]) + iG * int(p[1]) + iB * int(p[2])) >> 8;
        }
        total += float(sum) * (1.0f / 65536.0f);
    }
    // The divisor counts whole 4 x 4 cells; images below 4 pixels in a
    // direction have none, and are divided by their samples instead.
    float divisor = float(h / 4) * float(w / 4);
    if (divisor <= 0.0f) divisor = float(rows) * float(perRow);
    return std::clamp(total / divisor, 0.0f, 1.0f);
}

// Visits every pixel, on the calling thread. Rows under 30000 pixels are summed exactly per
// channel and scaled row by row; wider ones go through the float path and are scaled once at the
// end.
float MP_UI_GetAverageLuminanceFull(float width, float height, const uint16_t* image) {
    const int w = int(width), h = int(height);
    if (!image || w <= 0 || h <= 0) return 0.0f;
    const Weights wt = luminanceWeights();
    float total = 0.0f;
    if (w < 30000) {
        for (int y = 0; y < h; ++y) {
            const uint16_t* row = image + size_t(y) * size_t(w) * 3;
            uint32_t sr = 0, sg = 0, sb = 0;
            for (int x = 0; x < w; ++x, row += 3) {
                sr += row[0];
                sg += row[1];
                sb += row[2];
            }
            total += float(sr) * kInv65535 * wt.r + float(sg) * kInv65535 * wt.g + float(sb) * kInv65535 * wt.b;
        }
    } else {
        for (int y = 0; y < h; ++y) total += rowLuminanceSum(image + size_t(y) * size_t(w) * 3, w, wt, false);
        total *= kInv65535;
    }
    return std::clamp(total / (float(w) * float(h)), 0.0f, 1.0f);
}

// Gives each band its own partial sum. Bands left out after a stop stay at 0 but their pixels
// still count in the divisor, so the value of a stopped run comes out too low to use.
float MP_MT_GetAverageLuminance(float width, float height, const uint16_t* image) {
    const int w = int(width), h = int(height);
    if (!image || w <= 0 || h <= 0) return 0.0f;
    const int n = std::max(1, MP_UI_GetThreadCount());
    std::vector<float> partials(size_t(n), 0.0f);
    MeanArgs a;
    a.width = w;
    a.image = image;
    a.w = luminanceWeights();
    a.partials = partials.data();
    runIndexedBands(meanWorker, &a, h, n, false);
    float total = 0.0f;
    // The fixed order makes the float rounding independent of which thread finishes first; another
    // thread count can still change the last digits, since the bands differ.
    for (float p : partials) total += p;  // in job order
    total *= kInv65535;
    return std::clamp(total / (float(w) * float(h)), 0.0f, 1.0f);
}

// Equals 256 x 256 pixels; the range and the percentile count both switch to the pool from this
// size on.
constexpr int64_t kSerialMinMaxPixels = 1 << 16;

// Finds the range in integer fixed point and converts only the two ends to float. Without a usable
// image the start values pass through, giving a minimum of about 2 and a maximum of 0.
void MP_UI_GetMinMaxLuminance(float width, float height, const uint16_t* image, float* minimum, float* maximum) {
    const int w = int(width), h = int(height);
    int64_t lo = 2147483647, hi = 0;
    if (image && w > 0 && h > 0) {
        const Weights wt = luminanceWeights();
        // 14-bit fixed point, so full scale is 65535 * 16384 = 1073725440. Cutting the weights
        // down can lose a little: three thirds become 5461 each, and white then measures 16383 /
        // 16384.
        const int64_t iR = int64_t(wt.r * 16384.0f), iG = int64_t(wt.g * 16384.0f), iB = int64_t(wt.b * 16384.0f);
        // Row bands on the task pool (a composite measures its whole frame
        // between two parallel stages); minimum and maximum do not depend
        // on the order the bands are joined in.
        // The pool starts no band after a stop: the range of a stopped
        // measurement is the whole range (the stopped run's result is thrown
        // away; measuring the whole picture on one thread would only hold
        // up its end).
        std::mutex join;
        // The scan uses local extremes and locks only to join them. The lock is released on
        // return, which lets the pool callback below take the same mutex for its row count.
        auto band = [&](int y0, int y1) {
            int64_t bandLo = 2147483647, bandHi = 0;
            const uint16_t* p = image + size_t(y0) * size_t(w) * 3;
            const size_t n = size_t(y1 - y0) * size_t(w);
            for (size_t k = 0; k < n; ++k, p += 3) {
                const int64_t m = iR * p[0] + iG * p[1] + iB * p[2];
                bandLo = std::min(bandLo, m);
                bandHi = std::max(bandHi, m);
            }
            std::lock_guard<std::mutex> lock(join);
            lo = std::min(lo, bandLo);
            hi = std::max(hi, bandHi);
        };
        // A small picture (a single row, say, measured from inside another
        // pass's job) is scanned at once: handing it to the pool costs more
        // than the scan and would nest one pass inside another.
        if (int64_t(w) * int64_t(h) < kSerialMinMaxPixels) {
            band(0, h);
        } else {
            int rowsDone = 0;
            MP_MT_ForRowBands(0, h, [&](int y0, int y1) {
                band(y0, y1);
                std::lock_guard<std::mutex> lock(join);
                rowsDone += y1 - y0;
            });
            // Missing rows mean that some band never ran. Without a stop the whole picture is
            // scanned again; bands already joined do no harm, as repeating a minimum or maximum
            // changes nothing.
            if (rowsDone != h) {
                if (MP_UI_GetAbort()) {
                    lo = 0;
                    hi = 1073725440;
                } else {
                    band(0, h);
                }
            }
        }
    }
    if (minimum) *minimum = float(lo) / 1073725440.0f;
    if (maximum) *maximum = float(hi) / 1073725440.0f;
}

// Mean of every fourth pixel in every fourth row, divided by the number of samples really taken.
// Without a usable image the result is black.
void MP_UI_GetAverageRGB(float width, float height, const uint16_t* image, float* red, float* green, float* blue) {
    const int w = int(width), h = int(height);
    float tr = 0, tg = 0, tb = 0;
    int samples = 0;
    if (image && w > 0 && h > 0) {
        for (int y = 0; y < h; y += 4) {
            const uint16_t* row = image + size_t(y) * size_t(w) * 3;
            uint32_t sr = 0, sg = 0, sb = 0;
            for (int x = 0; x < w; x += 4, ++samples) {
                const uint16_t* p = row + size_t(x) * 3;
                sr += p[0];
                sg += p[1];
                sb += p[2];
            }
            tr += float(sr);
            tg += float(sg);
            tb += float(sb);
        }
    }
    const float n = samples ? float(samples) : 1.0f;
    if (red) *red = tr * kInv65535 / n;
    if (green) *green = tg * kInv65535 / n;
    if (blue) *blue = tb * kInv65535 / n;
}

// Evaluates fitted curves on a 0..255 scale, then clamps, scales to 0..1 and squares. At 6500 red
// is about 255.1, green 254.7 and blue 256.2, so the result is almost pure white; below about 1737
// blue is 0.
void MP_UI_KelvinToRGB(float kelvin, float* red, float* green, float* blue) {
    const float p = float(std::pow(double(kelvin), -1.5));
    const float L = std::log(kelvin);
    // Each channel picks a power law or a logarithm by its own limit: red changes at 800, green
    // just above 6500, and blue has a single curve.
    float r = kelvin >= 800.0f ? 56100000.0f * p + 148.0f : 36.09f * L - 2204.0f;
    float g = kelvin > 6500.0f ? 35200000.0f * p + 184.0f : 100.04f * L - 623.6f;
    float b = 194.18f * L - 1448.6f;
    auto finish = [](float v) {
        if (!(v > 0.0f)) v = 0.0f;  // also catches NaN from a non-positive temperature
        v = std::min(v, 255.0f) / 255.0f;
        return v * v;
    };
    if (red) *red = finish(r);
    if (green) *green = finish(g);
    if (blue) *blue = finish(b);
}

void MP_GetWhiteValue(float kelvin, float width, float height, const uint16_t* image, float* red, float* green,
                      float* blue) {
    if (!red || !green || !blue) return;
    // A negative temperature selects measuring the picture instead. The averages are squared
    // afterwards, matching the squared values the temperature path returns.
    if (kelvin >= 0.0f) {
        MP_UI_KelvinToRGB(kelvin, red, green, blue);
        return;
    }
    MP_UI_GetAverageRGB(width, height, image, red, green, blue);
    *red *= *red;
    *green *= *green;
    *blue *= *blue;
}

// Shrinks a size until its area fits the budget, keeping the proportions. Besides filling the
// outputs it stores the factor as the scaling setting, so a call made only to ask for a size
// changes that setting too; with outWidth or outHeight null it does nothing.
void MP_UI_FitMegapixel(float width, float height, float megapixel, float* outWidth, float* outHeight,
                        float* factor) {
    if (!outWidth || !outHeight) return;
    const float limit = megapixel * 1000000.0f;
    float cw = width, ch = height;
    if (width * height > limit) {
        // Tries factors in steps of 0.0001 from 1 downwards: 6000 x 4000 with a budget of 6 stops
        // at about 0.5, near 3000 x 2000. If even the last factor is too large, that size is used
        // anyway.
        for (float f = 1.0f; f >= 0.0002f; f -= 0.0001f) {
            cw = f * width;
            ch = f * height;
            if (cw * ch <= limit) break;
        }
    }
    *outWidth = std::trunc(cw);
    *outHeight = std::trunc(ch);
    // Taken from the size before truncation, so it is the factor tried in the loop and not the
    // ratio of the whole-pixel widths.
    const float fac = width > 0.0f ? cw / width : 1.0f;
    if (factor) *factor = fac;
    MP_UI_SetScalingFactor(std::clamp(fac, 0.0f, 1.0f));
}

// Turns the mean kernel response into a noise level and returns it times 10. A step below 1 counts
// as 1, and larger steps sample fewer pixels in both directions.
float MP_UI_EstimateDeNoise(int width, int height, const uint16_t* image, int step) {
    const double t0 = MP_UI_GetTimeStamp();
    const int s = std::max(step, 1);
    // The estimate needs at least three sampled rows and columns of inner
    // pixels; smaller images give no estimate.
    const float cols = float((width - 2) / s - 2);
    const float rows = float((height - 2) / s - 2);
    if (!image || width < 3 || height < 3 || cols <= 0.0f || rows <= 0.0f) return 0.0f;
    const int n = std::clamp(MP_UI_GetThreadCount(), 1, 32);
    std::vector<float> partials(size_t(n), 0.0f);
    NoiseArgs a;
    a.width = width;
    a.height = height;
    a.step = s;
    a.image = image;
    a.partials = partials.data();
    runIndexedBands(noiseWorker, &a, height, n, true);
    float S = 0.0f;
    for (float p : partials) S += p;
    // For normally distributed noise the mean absolute value is sigma * sqrt(2 / pi), and the
    // kernel scales sigma by the root of its squared coefficients, sqrt(16 + 4 * 4 + 4 * 1) = 6.
    // Both are undone here; 0.33333 averages the three channels.
    const float sigma =
        std::sqrt(3.1415927f / 2.0f) * (S * 0.33333f * kInv65535) / (6.0f * cols * rows);
    if (kf::log::verboseOn() && MP_UI_GetSliderSweep() != 1)
        kf::log::write("%11.4f ms Estimate DeNoise - %f\r\n", MP_UI_GetElapsedMs(t0), double(sigma));
    return sigma * 10.0f;
}

// Builds a luminance histogram, then walks it once from dark to bright for all three fractions.
void MP_UI_GetLuminancePercentiles(const uint16_t* image, int width, int height, float fraction1,
                                   float fraction2, float fraction3, float* level1, float* level2, float* level3) {
    float levels[3] = {0.0f, 0.0f, 0.0f};
    if (image && width > 0 && height > 0) {
        constexpr int kBins = 16384;
        std::vector<uint32_t> hist(kBins, 0);
        const Weights wt = luminanceWeights();
        // A negative weight is raised to 0 first, because converting it to an unsigned type would
        // not give a usable number.
        const uint64_t iR = uint64_t(std::max(0.0f, wt.r * 16384.0f));
        const uint64_t iG = uint64_t(std::max(0.0f, wt.g * 16384.0f));
        const uint64_t iB = uint64_t(std::max(0.0f, wt.b * 16384.0f));
        auto count = [&](int y0, int y1, uint32_t* bins) {
            const uint16_t* p = image + size_t(y0) * size_t(width) * 3;
            const size_t n = size_t(y1 - y0) * size_t(width);
            for (size_t k = 0; k < n; ++k, p += 3) {
                // Weights summing above 1 would reach past the last bin.
                const uint64_t bin = (iR * p[0] + iG * p[1] + iB * p[2]) >> 16;
                ++bins[bin > 16383 ? 16383 : bin];
            }
        };
        // A full-size picture is counted in row bands on the task pool, each
        // into bins of its own; the counts are integers, so the joined bins
        // are the same whatever the bands and their order. A small picture
        // is counted at once (as the minimum and maximum are, and for the
        // same reasons). A band ends early when a stop is requested: the
        // levels of a stopped count are left at 0 (nothing was measured),
        // and a count a band left out for any other reason is made again.
        if (int64_t(width) * int64_t(height) < kSerialMinMaxPixels) {
            count(0, height, hist.data());
        } else {
            constexpr int kRowsPerCheck = 16;
            std::mutex join;
            int rowsDone = 0;
            MP_MT_ForRowBands(0, height, [&](int y0, int y1) {
                std::vector<uint32_t> bins(kBins, 0);
                for (int y = y0; y < y1; y += kRowsPerCheck) {
                    // Returning before the join keeps a half-counted band out of the histogram,
                    // and its missing rows show up in rowsDone.
                    if (kf::core::stopRequested()) return;
                    count(y, std::min(y + kRowsPerCheck, y1), bins.data());
                }
                std::lock_guard<std::mutex> lock(join);
                for (int k = 0; k < kBins; ++k) hist[size_t(k)] += bins[size_t(k)];
                rowsDone += y1 - y0;
            });
            if (rowsDone != height) {
                if (MP_UI_GetAbort()) {
                    if (level1) *level1 = 0.0f;
                    if (level2) *level2 = 0.0f;
                    if (level3) *level3 = 0.0f;
                    return;
                }
                // Bands that did finish are already in the histogram, and counting the whole
                // picture on top would count them twice.
                std::fill(hist.begin(), hist.end(), 0u);
                count(0, height, hist.data());
            }
        }
        const float fractions[3] = {fraction1, fraction2, fraction3};
        float targets[3];
        // Pixel counts to reach: 1000 x 1000 with a fraction of 0.5 gives 500000, and the level is
        // the first bin where the running count gets there.
        for (int t = 0; t < 3; ++t) targets[t] = std::trunc(float(width) * float(height) * fractions[t]);
        uint64_t running = 0;
        for (int k = 0; k < kBins; ++k) {
            running += hist[size_t(k)];
            // A level of 0 also means not found yet, so a target already met in bin 0 is set again
            // in bin 1 and reported as 1/16384. A target above the pixel count leaves 0.
            for (int t = 0; t < 3; ++t)
                if (levels[t] == 0.0f && float(running) >= targets[t]) levels[t] = float(k) / 16384.0f;
        }
    }
    if (level1) *level1 = levels[0];
    if (level2) *level2 = levels[1];
    if (level3) *level3 = levels[2];
}

// Derives the luminance weights from the picture's own mean colour and stores them as the shared
// setting. The pooled path samples every second pixel and the single-threaded one every fourth, so
// the two may differ slightly. Returns the sum of the weights, close to 1, or one third when it
// fell back to equal weights.
float MP_UI_CalcAutoLuminanceWeights(const uint16_t* image, int width, int height, int multiThreaded) {
    float H = 0, SR = 0, SG = 0, SB = 0;
    if (image && width > 0 && height > 0) {
        if (multiThreaded) {
            const int n = std::clamp(MP_UI_GetThreadCount(), 1, 64);
            std::vector<float> partials(size_t(n) * 4, 0.0f);
            AutoWeightArgs a;
            a.width = width;
            a.image = image;
            a.partials = partials.data();
            runIndexedBands(autoWeightWorker, &a, height, n, true);
            for (int i = 0; i < n; ++i) {
                H += partials[size_t(i) * 4];
                SR += partials[size_t(i) * 4 + 1];
                SG += partials[size_t(i) * 4 + 2];
                SB += partials[size_t(i) * 4 + 3];
            }
        } else {
            float out[4];
            accumulateAutoWeights(image, width, 0, height, 4, out);
            H = out[0];
            SR = out[1];
            SG = out[2];
            SB = out[3];
        }
    }
    // H stays 0 for an all-black picture; the shares then remain 0 and the equal weights at the
    // end apply.
    if (H > 0.0f) {
        SR /= H;
        SG /= H;
        SB /= H;
    }
    auto normalise = [&]() {
        float sum = SR + SG + SB;
        // The floor avoids dividing by 0; shares that are all 0 stay 0.
        if (sum <= 0.001f) sum = 0.001f;
        SR /= sum;
        SG /= sum;
        SB /= sum;
    };
    normalise();
    // Raising to 1.01 and normalising widens the gaps between shares until the smallest is at or
    // below 0.2. Shares of 0.40, 0.35 and 0.25 end near 0.445, 0.355 and 0.20 after about 54
    // rounds. Equal shares never separate, so the limit of 100 rounds is needed.
    for (int round = 0; round < 100 && SR > 0.2f && SG > 0.2f && SB > 0.2f; ++round) {
        SR = std::pow(SR, 1.01f);
        SG = std::pow(SG, 1.01f);
        SB = std::pow(SB, 1.01f);
        normalise();
    }
    float sum = SR + SG + SB;
    // Rounding can leave the sum just above 1, which the range test below would refuse; one more
    // division brings it back.
    if (sum > 1.0f) {
        SR /= sum;
        SG /= sum;
        SB /= sum;
        sum = SR + SG + SB;
    }
    if (sum > 0.95f && sum <= 1.0f) {
        MP_UI_SetLuminanceWeights(SR / sum, SG / sum, SB / sum);
        return sum;
    }
    const float third = 0.33333334f;
    MP_UI_SetLuminanceWeights(third, third, third);
    return third;
}

// Adds one frame to running sums of width * height * 3 cells, which the caller clears before the
// first frame. Returns 0 for refused input as well, and rows left out after a stop lack this
// frame.
int MP_MT_AccumulateRGB16(int width, int height, const uint16_t* frame, uint32_t* sums) {
    if (!frame || !sums || width <= 0 || height <= 0) return 0;
    AccumulateArgs a{width, frame, sums};
    runIndexedBands(accumulateWorker, &a, height, std::max(1, MP_UI_GetThreadCount()), false);
    return 0;
}
