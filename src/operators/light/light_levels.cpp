// Luminance levels of the light family: the percentile black, mid and white
// point (a two-part S-curve through three luminance percentiles of the
// whole image) and the adaptive black and white (each pixel pushed towards
// black or white by the chosen percentile of its surroundings).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/optables.h"
#include "core/splines.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/texture_frame.h"

namespace kf::light {

namespace {

// ---- percentile points ----

constexpr int kPercentLayerRow = 3;
constexpr int kPercentGeometryRow = 4;

enum { kBlack, kMid, kWhite, kLumR, kLumG, kLumB };

struct PercentForm {
    static MP_Float3 effect(const TextureArgs& a, int, int, const uint16_t* s) {
        const MP_Float3 c = sourcePixel(s);
        const float v = c.x * a.v[kLumR] + c.y * a.v[kLumG] + c.z * a.v[kLumB];
        const float black = a.v[kBlack], mid = a.v[kMid], white = a.v[kWhite];
        float t;
        if (v >= white) {
            t = 1.0f - 0.5f * (v - white) * (v - white);
        } else if (v >= mid) {
            const float q = 1.0f - (v - mid) / (white - mid + 0.001f);
            t = 0.5f + 0.5f * (1.0f - q * q);
        } else if (v >= black) {
            const float q = (v - black) / (mid - black + 0.001f);
            t = 0.5f * q * q;
        } else {
            t = 0.0f;
        }
        const float k = t / (v + 0.001f);
        return MP_Float3{c.x * k, c.y * k, c.z * k};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
};

// First bin whose cumulative count reaches `threshold` (the last bin when none does).
int pointBin(const std::vector<int64_t>& cumulative, int64_t threshold) {
    const auto it = std::lower_bound(cumulative.begin(), cumulative.end(), threshold);
    return it == cumulative.end() ? 65535 : int(it - cumulative.begin());
}

int64_t threshold(double n, float fraction) {
    const double t = n * double(fraction);
    if (!(t > 0.0)) return 0;  // also NaN
    return t > n + 1.0 ? int64_t(n) + 1 : int64_t(t);
}

// ---- adaptive black and white ----

constexpr int kBwLayerRow = 3;
constexpr int kBwGeometryRow = 4;

struct BwArgs : MP_EffectArgs {
    int R = 1;
    int S = 1;
    float f = 0.5f;
    int geometryRow = kBwGeometryRow;
    int wr = 0, wg = 0, wb = 0;  // 14-bit luminance weights of the plane
    float lumr = 0.0f, lumg = 0.0f, lumb = 0.0f;
};

void bwPlaneWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const BwArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* s = a.source + size_t(y) * size_t(a.sizex) * 3;
        uint16_t* l = a.luminance + size_t(y) * size_t(a.sizex);
        for (int x = 0; x < a.sizex; ++x, s += 3) {
            const int64_t v = (int64_t(a.wr) * s[0] + int64_t(a.wg) * s[1] + int64_t(a.wb) * s[2]) >> 14;
            l[x] = uint16_t((uint64_t(v) & 0xFFFF) >> 8);
        }
    }
}

// Threshold of a window histogram: the number of bins summed from 0 until
// the running sum exceeds trunc(n * f), as a fraction of 256.
inline float windowThreshold(const uint32_t* hist, int64_t n, float f) {
    const int64_t t = MP_TruncToInt(double(n) * double(f));
    int k = 0;
    if (t >= 0) {
        int64_t sum = 0;
        while (k < 256) {
            sum += hist[k];
            ++k;
            if (sum > t) break;
        }
    }
    return float(k) / 256.0f;
}

// The window of pixel x holds, in each row offset dy, the columns
// x - w + kS (w = lx[dy]) within x - w .. x + w (cut at the image's sides,
// or wrapped in panorama mode). Pixels S apart share all of them but one
// column per row at each end, so each row of the image is walked in S
// interleaved sequences x = r, r + S, ...: the first window of a sequence
// is counted whole, each later one by taking out the column that left and
// adding the one that came in.
template <bool Full>
void bwWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const BwArgs*>(job.args);
    const MP_Params* params = job.params;
    const int W = a.sizex, H = a.sizey, R = a.R, S = a.S;
    const bool panorama = params->panoramamode != 0;
    const bool geometry = Full && params->geometry_needed != 0;
    const int16_t* lx = params->lx + MP_MAX_KERNEL_HEIGHT;
    // Column index table for the panorama's wrap: i mod W for i = 0 .. 3W - 1
    // (a window wider than the image wraps by the remainder instead).
    std::vector<int> wrap;
    if (panorama) {
        wrap.resize(size_t(W) * 3);
        for (int i = 0; i < 3 * W; ++i) wrap[size_t(i)] = i % W;
    }
    auto wrapped = [&](int c) {
        const int i = c + W;
        return (i >= 0 && i < 3 * W) ? wrap[size_t(i)] : ((c % W) + W) % W;
    };
    uint32_t hist[256];
    // Per window row: its plane row, half-width and the step count across it.
    std::vector<const uint16_t*> rowPlane;
    std::vector<int> rowW, rowSpan;
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* src = a.source + size_t(y) * size_t(W) * 3;
        uint16_t* out = a.dest + size_t(y) * size_t(W) * 3;
        int dyBegin;
        if (panorama) {
            dyBegin = std::max(-R, -y);
        } else {
            dyBegin = -R;
            if (y + dyBegin < 0) dyBegin += ((-(y + dyBegin) + S - 1) / S) * S;
        }
        const int dyEnd = std::min(R, H - 1 - y);
        rowPlane.clear();
        rowW.clear();
        rowSpan.clear();
        for (int dy = dyBegin; dy <= dyEnd; dy += S) {
            rowPlane.push_back(a.luminance + size_t(y + dy) * size_t(W));
            rowW.push_back(lx[dy]);
            rowSpan.push_back(S * ((2 * int(lx[dy])) / S + 1));
        }
        const size_t rows = rowPlane.size();
        for (int r = 0; r < S && r < W; ++r) {
            int64_t n = 0;
            for (int x = r; x < W; x += S) {
                if (x == r) {
                    std::memset(hist, 0, sizeof hist);
                    for (size_t i = 0; i < rows; ++i) {
                        const uint16_t* plane = rowPlane[i];
                        const int w = rowW[i];
                        if (panorama) {
                            for (int dx = -w; dx <= w; dx += S) {
                                ++hist[plane[wrapped(x + dx)] & 0xFF];
                                ++n;
                            }
                        } else {
                            int dx = -w;
                            if (x + dx < 0) dx += ((-(x + dx) + S - 1) / S) * S;
                            const int dxEnd = std::min(w, W - 1 - x);
                            for (; dx <= dxEnd; dx += S) {
                                ++hist[plane[x + dx] & 0xFF];
                                ++n;
                            }
                        }
                    }
                } else {
                    const int xp = x - S;  // the window before
                    for (size_t i = 0; i < rows; ++i) {
                        const uint16_t* plane = rowPlane[i];
                        const int left = xp - rowW[i], right = left + rowSpan[i];
                        if (panorama) {
                            --hist[plane[wrapped(left)] & 0xFF];
                            ++hist[plane[wrapped(right)] & 0xFF];
                        } else {
                            if (left >= 0 && left < W) {
                                --hist[plane[left] & 0xFF];
                                --n;
                            }
                            if (right >= 0 && right < W) {
                                ++hist[plane[right] & 0xFF];
                                ++n;
                            }
                        }
                    }
                }
                const uint16_t* s = src + size_t(x) * 3;
                uint16_t* o = out + size_t(x) * 3;
                const MP_Float3 c = sourcePixel(s);
                float m = 1.0f;
                if constexpr (Full) {
                    m = geometry ? MP_calcGeometryMethodOpacity(x, y, W, H, a.geometryRow, params) : 1.0f;
                    if (m <= 0.0f) {
                        MP_FinalLayerStep(c, c, m, a.blendtype, a.opacity, o);
                        continue;
                    }
                }
                const float theta = windowThreshold(hist, n, a.f);
                const float L = a.lumg * c.y + a.lumr * c.x + a.lumb * c.z;
                const float b = L >= theta ? 1.0f : 0.0f;
                const float st = MP_GradationTable[MP_TruncToRange(L * 65535.0f, 0, 65535)];
                const MP_Float3 e{(1.0f - st) * c.x + st * b, (1.0f - st) * c.y + st * b, (1.0f - st) * c.z + st * b};
                if constexpr (Full)
                    MP_FinalLayerStep(c, e, m, a.blendtype, a.opacity, o);
                else
                    writeClamped(e, o);
            }
        }
    }
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelpercentbwpoint) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    MP_calcGeometryPrepare(W, H, kPercentGeometryRow, params);
    // Histogram of the 16-bit luminance with 14-bit weights; an index beyond
    // the table (weights summing above 1) counts in the last bin.
    const int64_t wr = MP_TruncToInt(params->lumr * 16383.0f), wg = MP_TruncToInt(params->lumg * 16383.0f),
                  wb = MP_TruncToInt(params->lumb * 16383.0f);
    std::vector<int64_t> counts(65536, 0);
    const size_t n = size_t(W) * size_t(H);
    const uint16_t* s = source;
    for (size_t i = 0; i < n; ++i, s += 3) {
        const int64_t bin = (s[0] * wr + s[1] * wg + s[2] * wb) >> 14;
        ++counts[size_t(std::clamp<int64_t>(bin, 0, 65535))];
    }
    for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
    const double fn = double(float(n));
    const float p0 = params->p[0][0], p1 = params->p[1][0], p2 = params->p[2][0];
    const float fb = 0.33f * p0 * p0 * p0 * p0;
    const float fm = 0.33f * (1.0f - p1) + 0.335f;
    const float fw = 0.33f * std::pow(p2, 0.25f) + 0.67f;
    TextureArgs a;
    a.v[kBlack] = float(pointBin(counts, threshold(fn, fb))) / 65536.0f;
    a.v[kMid] = float(pointBin(counts, threshold(fn, fm))) / 65536.0f;
    a.v[kWhite] = float(pointBin(counts, threshold(fn, fw))) / 65536.0f;
    a.v[kLumR] = boundedScalar(params->lumr, 1.0e3f);
    a.v[kLumG] = boundedScalar(params->lumg, 1.0e3f);
    a.v[kLumB] = boundedScalar(params->lumb, 1.0e3f);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, kPercentLayerRow);
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = destination;  // each pixel reads only itself
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    a.geometryRow = kPercentGeometryRow;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunStripePass(MP_UseFullWorker(params, kPercentLayerRow) ? texturePixelWorker<PercentForm, true>
                                                                    : texturePixelWorker<PercentForm, false>,
                        tmpl, H);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelBlackWhite) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    BwArgs a;
    // The window radius stays within the kernel tables (1 .. 500).
    int R = MP_TruncToRange(params->p[0][0] * 500.0f * params->previewscalingfactor * params->unit_kernel_multiplier,
                            1, MP_MAX_KERNEL_HEIGHT);
    const int divisor = std::max(1, MP_TruncToInt(params->cpu_loopstep_mulitplier));
    const int S = int(std::clamp<int64_t>(int64_t(params->loopstep) + R / divisor, 1, 2 * MP_MAX_KERNEL_HEIGHT + 1));
    if (R % S != 0) R -= R % S;
    R = std::max(R, 1);
    a.R = R;
    a.S = S;
    a.f = boundedScalar(params->p[1][0]);
    auto* plane = static_cast<uint16_t*>(MP_UI_GetBuffer(size_t(W) * size_t(H) * 4));
    if (!plane) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, kBwGeometryRow, params);
    MP_calcKernelWidthTable(R, params);
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = destination;
    a.luminance = plane;
    a.wr = MP_TruncToInt(params->lumr * 16384.0f);
    a.wg = MP_TruncToInt(params->lumg * 16384.0f);
    a.wb = MP_TruncToInt(params->lumb * 16384.0f);
    a.lumr = boundedScalar(params->lumr, 1.0e3f);
    a.lumg = boundedScalar(params->lumg, 1.0e3f);
    a.lumb = boundedScalar(params->lumb, 1.0e3f);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, kBwLayerRow);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunStripePass(bwPlaneWorker, tmpl, H);
    MP_MT_RunTablePass(MP_MT_CalcGradationTable2b, tmpl);
    MP_RunBlockPass(MP_UseFullWorker(params, kBwLayerRow) ? bwWorker<true> : bwWorker<false>, tmpl, W, H, 4);
    return MP_SUCCESS;
}
