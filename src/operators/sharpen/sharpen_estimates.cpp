// The blur estimate and the noise level of a plane, kept per picture.
//
// Every run of a sharpener measures the picture it sharpens: while a slider
// of the sharpening is moved, that picture is the same from run to run, and
// so are the measures. A fingerprint of the plane's contents finds them again
// (a hash over blocks of a fixed size, so it does not depend on the thread
// count); the few last pictures are kept, enough for the preview, its preset
// tiles and the estimate the dock shows.
#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/progress_hook.h"
#include "operators/sharpen/sharpen.h"
#include "operators/sharpen/sharpen_internal.h"

namespace {

constexpr size_t kBlockFloats = size_t(1) << 15;

inline uint64_t rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

constexpr uint64_t kP1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t kP2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t kP3 = 0x165667B19E3779F9ULL;

inline uint64_t round64(uint64_t acc, uint64_t v) { return rotl(acc + v * kP2, 31) * kP1; }

inline uint64_t avalanche(uint64_t h) {
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

// A 64-bit hash of n bytes (four interleaved lanes of 8 bytes).
uint64_t hashBytes(const unsigned char* p, size_t n, uint64_t seed) {
    uint64_t a[4] = {seed + kP1 + kP2, seed + kP2, seed, seed - kP1};
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t v;
            std::memcpy(&v, p + i + 8 * size_t(k), sizeof v);
            a[k] = round64(a[k], v);
        }
    uint64_t h = rotl(a[0], 1) + rotl(a[1], 7) + rotl(a[2], 12) + rotl(a[3], 18) + uint64_t(n);
    for (; i < n; ++i) h = rotl(h ^ (uint64_t(p[i]) * kP3), 11) * kP1;
    return avalanche(h);
}

enum class Measure { Blur, Noise };

struct Entry {
    bool used = false;
    Measure measure = Measure::Blur;
    uint64_t print = 0;
    int width = 0, height = 0;
    uint32_t psfBits = 0;
    float value = 0.0f;
};

std::mutex g_mutex;
std::array<Entry, 8> g_entries;
size_t g_next = 0;

uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

template <class Compute>
float kept(Measure measure, uint64_t print, int w, int h, float psf, Compute&& compute) {
    const uint32_t psfBits = measure == Measure::Blur ? bitsOf(psf) : 0u;
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        for (const Entry& e : g_entries)
            if (e.used && e.measure == measure && e.print == print && e.width == w && e.height == h &&
                e.psfBits == psfBits)
                return e.value;
    }
    const float value = compute();
    // A measurement a stop cut short is made of parts the pool left out: it
    // serves the stopped run, and the next run measures again.
    if (MP_UI_GetAbort()) return value;
    const std::lock_guard<std::mutex> lock(g_mutex);
    Entry& e = g_entries[g_next];
    g_next = (g_next + 1) % g_entries.size();
    e = Entry{true, measure, print, w, h, psfBits, value};
    return value;
}

}  // namespace

namespace kf_sharpen {

uint64_t planeFingerprint(const float* plane, int width, int height) {
    if (!plane || width <= 0 || height <= 0) return 0;
    const size_t n = size_t(width) * size_t(height);
    const size_t blocks = (n + kBlockFloats - 1) / kBlockFloats;
    std::vector<uint64_t> prints(blocks);
    MP_MT_ForRowBands(0, int(blocks), [&](int b0, int b1) {
        for (int b = b0; b < b1; ++b) {
            // One band per thread: a stop ends it early (the print of a
            // stopped run is never kept, see kept()).
            if (kf::core::stopRequestedAtRow(b - b0)) return;
            const size_t first = size_t(b) * kBlockFloats;
            const size_t count = std::min(kBlockFloats, n - first);
            prints[size_t(b)] = hashBytes(reinterpret_cast<const unsigned char*>(plane + first),
                                          count * sizeof(float), uint64_t(b));
        }
    });
    const uint64_t size = (uint64_t(uint32_t(width)) << 32) | uint32_t(height);
    return hashBytes(reinterpret_cast<const unsigned char*>(prints.data()), prints.size() * sizeof(uint64_t), size);
}

float keptBlurEstimate(uint64_t print, const float* lumPlane, int width, int height, float psf) {
    return kept(Measure::Blur, print, width, height, psf,
                [&] { return blurEstimate(lumPlane, width, height, psf); });
}

float keptNoiseEstimate(uint64_t print, const float* plane, int width, int height) {
    return kept(Measure::Noise, print, width, height, 0.0f, [&] { return estimateNoise(plane, width, height); });
}

void forgetKeptEstimates() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_entries.fill(Entry{});
    g_next = 0;
}

PlaneMeasures measurePlane(const float* lum, int width, int height, float psf, float share,
                           float previewScalingFactor) {
    const uint64_t print = planeFingerprint(lum, width, height);
    PlaneMeasures m;
    m.noise = keptNoiseEstimate(print, lum, width, height);
    const float measured = keptBlurEstimate(print, lum, width, height, psf) * 100.0f * psf;
    // A sharp picture (0) is worked at the narrowest blur.
    m.sigma = measured >= 0.0f
                  ? std::clamp(share * measured, kMinMeasuredSigma, std::max(kMinMeasuredSigma, 8.0f * psf))
                  : MP_SharpenHDSigma(previewScalingFactor);
    return m;
}

}  // namespace kf_sharpen
