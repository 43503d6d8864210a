// Building blocks of the flatten-luminance effect, which owns the entry, its
// buffers and its final composition: the flatness and brightness planes, the
// brightness band table and the pixel worker that pulls the effect image
// back towards the source where the area is flat and in the band.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"

namespace {
// 0 .. 16383 * strength per brightness level; rebuilt by every run of the
// effect before its pixel pass (one operator runs at a time).
int32_t g_flattenTable[65536];
}  // namespace

void MP_MT_FlattenLuminancePlane(TaskFuncParams job) {
    const auto* a = static_cast<const MP_FlattenArgs*>(job.args);
    const int w = a->sizex;
    const int h = a->sizey;
    const uint16_t* src = a->source;
    auto sum3 = [&](int x, int y) {
        const uint16_t* p = src + (size_t(y) * size_t(w) + size_t(x)) * 3;
        return int32_t(p[0]) + int32_t(p[1]) + int32_t(p[2]);
    };
    for (int y = job.y0; y < job.y1; ++y) {
        const int y0 = std::max(0, y - 3), y1 = std::min(h - 1, y + 3);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, x - 3), x1 = std::min(w - 1, x + 3);
            const int32_t s = sum3(x, y);
            int64_t sum = 0;
            for (int yy = y0; yy <= y1; ++yy)
                for (int xx = x0; xx <= x1; ++xx) sum += std::abs(sum3(xx, yy) - s);
            const int n = (y1 - y0 + 1) * (x1 - x0 + 1);
            const float d = float(sum / 3) / float(n);
            const float v = kf::color::clamp01((d * KF_CO_LEVEL - 0.025f) / 0.975f);
            const float flat = 1.0f - kf::color::clamp01(2.0f * std::sqrt(v));
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            a->dest[i] = uint16_t(flat * 65535.0f);
            a->luminance[i] = uint16_t(s / 3);
        }
    }
}

void MP_calcFlattenLuminanceTable(float target, float strength, float width) {
    const float d = width * 0.15f + 0.1f;
    for (int i = 0; i < 65536; ++i) {
        const float x = float(double(i) / 65535.0);
        const float t = std::clamp(std::fabs(target - x), 0.0f, d);
        g_flattenTable[i] = int32_t(kf::color::clamp01(std::sqrt(1.0f - t / d)) * 16383.0f * strength);
    }
}

const int32_t* MP_FlattenLuminanceTable() { return g_flattenTable; }

void MP_MT_FlattenLuminancePixels(TaskFuncParams job) {
    const auto* a = static_cast<const MP_FlattenArgs*>(job.args);
    const size_t w = size_t(a->sizex);
    const float k = a->exponent;
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t p = size_t(y) * w + x;
            const int32_t e = g_flattenTable[a->luminance[p]];
            const int32_t m = int32_t(a->effect[p]) >> 2;
            for (int c = 0; c < 3; ++c) {
                const int32_t s = a->source[p * 3 + size_t(c)];
                uint16_t& v = a->dest[p * 3 + size_t(c)];
                const int32_t curved = int32_t(std::pow(float(v) * KF_CO_LEVEL, k) * 65535.0f);
                const int32_t inner = int32_t((int64_t(16384 - e) * s + int64_t(e) * curved) >> 14);
                v = uint16_t((int64_t(m) * inner + int64_t(16384 - m) * s) >> 14);
            }
        }
}
