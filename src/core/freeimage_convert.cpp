#include "core/freeimage_convert.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/log.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_types.h"
#include "core/optables.h"
#include "core/progress_hook.h"

namespace {

constexpr float kInv65535 = 1.0f / 65535.0f;

// Shared argument block of the converters; rows are addressed through the
// bitmap's bits and the pitch, bitmap row y holding the buffer's row
// height - 1 - y.
struct ConvertArgs {
    int width = 0;
    int height = 0;
    BYTE* bits = nullptr;
    size_t pitch = 0;
    int bytesPerPixel = 0;
    uint16_t* dst = nullptr;
    const uint16_t* src = nullptr;
    const float* table = nullptr;
    float minimum = 0, range = 1, exponent = 1, infValue = 0;
    // Output codes by bucket of the normalised value's bits (see
    // PowCodeTable); null when every value is computed directly.
    const struct PowCodeTable* codes = nullptr;
    // Min/max scan partials, one slot per job.
    float* jobMin = nullptr;
    float* jobMax = nullptr;
    int* jobInf = nullptr;
};

inline BYTE* bitmapRowForBufferRow(const ConvertArgs& a, int y) {
    return a.bits + size_t(a.height - 1 - y) * a.pitch;
}

// Usable sizes and row layout; false when there is nothing to convert.
bool prepare(ConvertArgs& a, int width, int height, FIBITMAP* bitmap, int pitch, FREE_IMAGE_TYPE type) {
    if (!bitmap || width <= 0 || height <= 0) return false;
    if (FreeImage_GetImageType(bitmap) != type) return false;
    BYTE* bits = FreeImage_GetBits(bitmap);
    if (!bits) return false;
    // Never reach beyond the bitmap, whatever sizes the caller passes.
    a.width = std::min(width, int(FreeImage_GetWidth(bitmap)));
    a.height = std::min(height, int(FreeImage_GetHeight(bitmap)));
    if (a.width <= 0 || a.height <= 0) return false;
    a.bits = bits;
    a.pitch = pitch > 0 ? size_t(pitch) : size_t(FreeImage_GetPitch(bitmap));
    return true;
}

void runBands(MP_TaskFunc worker, ConvertArgs& a) {
    TaskFuncParams tmpl;
    tmpl.args = &a;
    MP_MT_RunRowBands(worker, tmpl, a.height);
}

void rgb16Worker(TaskFuncParams job) {
    const auto* a = static_cast<const ConvertArgs*>(job.args);
    const size_t bytes = size_t(a->width) * 6;
    for (int y = job.y0; y < job.y1; ++y)
        std::memcpy(a->dst + size_t(y) * size_t(a->width) * 3, bitmapRowForBufferRow(*a, y), bytes);
}

void bitmap8Worker(TaskFuncParams job) {
    const auto* a = static_cast<const ConvertArgs*>(job.args);
    const int bpp = a->bytesPerPixel;
    for (int y = job.y0; y < job.y1; ++y) {
        const BYTE* s = bitmapRowForBufferRow(*a, y);
        uint16_t* d = a->dst + size_t(y) * size_t(a->width) * 3;
        for (int x = 0; x < a->width; ++x, s += bpp, d += 3) {
            d[0] = uint16_t(s[2] << 8);  // bytes B, G, R (, A)
            d[1] = uint16_t(s[1] << 8);
            d[2] = uint16_t(s[0] << 8);
        }
    }
}

// First pass of the float conversion: negative and non-finite components are
// written back as 0 (+Inf is remembered and resolved once the largest finite
// value is known); min and max over the finite values, per job.
void floatScanWorker(TaskFuncParams job) {
    const auto* a = static_cast<const ConvertArgs*>(job.args);
    float lo = 100000000.0f, hi = 0.0f;
    int inf = 0;
    for (int y = job.y0; y < job.y1; ++y) {
        float* p = reinterpret_cast<float*>(a->bits + size_t(y) * a->pitch);
        for (int k = 0; k < a->width * 3; ++k) {
            float v = p[k];
            if (v == INFINITY) {
                inf = 1;
                continue;
            }
            if (!(v >= 0.0f)) {  // negative, -Inf or NaN
                v = 0.0f;
                p[k] = v;
            }
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    a->jobMin[job.jobIndex] = lo;
    a->jobMax[job.jobIndex] = hi;
    a->jobInf[job.jobIndex] = inf;
}

// Output code of a normalised value q in 0..1: trunc(clamp(q^e * 65535)).
inline uint16_t powCode(float q, float e) {
    const float n = std::pow(q, e) * 65535.0f;
    return uint16_t(n > 0.0f ? (n < 65535.0f ? n : 65535.0f) : 0.0f);
}

inline uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
inline float bitsFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The code is a step function of q with 65,536 steps, while a 24 MP image
// has 72 million values: buckets of 2^kShift consecutive floats in 0..1 keep
// the code they share, or the one step inside them (its first float), so
// pow runs once per bucket end and step instead of once per value. Buckets
// with more steps (none for exponents near 1 / gamma) fall back to pow.
struct PowCodeTable {
    static constexpr int kShift = 10;
    static constexpr uint32_t kOneBits = 0x3F800000u;  // 1.0f
    static constexpr uint32_t kBuckets = (kOneBits >> kShift) + 1;
    static constexpr uint32_t kDirect = 0xFFFFFFFFu;
    float exponent = 1.0f;
    // Per bucket: the code of its first float in the low 16 bits; with bit
    // 16 set, codes from step[b] on are one higher; kDirect: compute.
    std::vector<uint32_t> entry, step;

    uint16_t code(float q) const {
        const uint32_t u = floatBits(q);
        if (u <= kOneBits) {
            const uint32_t b = u >> kShift;
            const uint32_t e = entry[b];
            if (e != kDirect) return uint16_t((e & 0xFFFFu) + ((e >> 16) & (u >= step[b] ? 1u : 0u)));
        }
        return powCode(q, exponent);
    }
};

void powCodeTableWorker(TaskFuncParams job) {
    auto* t = static_cast<PowCodeTable*>(job.args);
    const float e = t->exponent;
    for (uint32_t b = uint32_t(job.y0); b < uint32_t(job.y1); ++b) {
        const uint32_t first = b << PowCodeTable::kShift;
        const uint32_t last = std::min(first + ((1u << PowCodeTable::kShift) - 1), PowCodeTable::kOneBits);
        const uint16_t c0 = powCode(bitsFloat(first), e);
        const uint16_t c1 = powCode(bitsFloat(last), e);
        t->step[b] = 0;
        if (c0 == c1) {
            t->entry[b] = c0;
            continue;
        }
        // First float of the bucket with the last float's code.
        uint32_t lo = first, hi = last;
        while (hi - lo > 1) {
            const uint32_t mid = lo + (hi - lo) / 2;
            (powCode(bitsFloat(mid), e) == c1 ? hi : lo) = mid;
        }
        // One step only if everything below hi shares c0 and c1 = c0 + 1.
        if (c1 == c0 + 1 && powCode(bitsFloat(hi - 1), e) == c0) {
            t->entry[b] = c0 | (1u << 16);
            t->step[b] = hi;
        } else {
            t->entry[b] = PowCodeTable::kDirect;
        }
    }
}

void floatConvertWorker(TaskFuncParams job) {
    const auto* a = static_cast<const ConvertArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y) {
        float* s = reinterpret_cast<float*>(bitmapRowForBufferRow(*a, y));
        uint16_t* d = a->dst + size_t(y) * size_t(a->width) * 3;
        for (int k = 0; k < a->width * 3; ++k) {
            float v = s[k];
            if (v == INFINITY) {
                v = a->infValue;
                s[k] = v;
            }
            const float q = (v - a->minimum) / a->range;
            d[k] = a->codes ? a->codes->code(q) : powCode(q, a->exponent);
        }
    }
}

void gammaRowsWorker(TaskFuncParams job) {
    const auto* a = static_cast<const ConvertArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y) {
        float* d = reinterpret_cast<float*>(bitmapRowForBufferRow(*a, y));
        const uint16_t* s = a->src + size_t(y) * size_t(a->width) * 3;
        for (int k = 0; k < a->width * 3; ++k) d[k] = a->table[s[k]];
    }
}

}  // namespace

void MP_MT_RGB16BitmapToRGB16(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* dst) {
    ConvertArgs a;
    if (!dst || !prepare(a, width, height, bitmap, pitch, FIT_RGB16)) return;
    a.dst = dst;
    runBands(rgb16Worker, a);
}

void MP_MT_Bitmap8ToRGB16(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* dst) {
    ConvertArgs a;
    if (!dst || !prepare(a, width, height, bitmap, pitch, FIT_BITMAP)) return;
    const unsigned fw = FreeImage_GetWidth(bitmap);
    a.bytesPerPixel = fw ? int(FreeImage_GetLine(bitmap) / fw) : 0;
    if (a.bytesPerPixel < 3) return;  // not an RGB bitmap: the loader converts those first
    a.dst = dst;
    runBands(bitmap8Worker, a);
}

void MP_MT_RGBFToRGB16(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* dst) {
    ConvertArgs a;
    const bool usable = dst && prepare(a, width, height, bitmap, pitch, FIT_RGBF);
    float lo = 100000000.0f, hi = 0.0f;
    bool anyInf = false;
    if (usable) {
        const int n = std::max(1, MP_UI_GetThreadCount());
        std::vector<float> mins(size_t(n), 100000000.0f), maxs(size_t(n), 0.0f);
        std::vector<int> infs(size_t(n), 0);
        a.jobMin = mins.data();
        a.jobMax = maxs.data();
        a.jobInf = infs.data();
        TaskFuncParams tmpl;
        tmpl.args = &a;
        int start = 0;
        for (int i = 0; i < n; ++i) {
            const int end = std::max(start, MP_MT_BandEnd(i + 1, n, a.height));
            tmpl.y0 = start;
            tmpl.y1 = end;
            tmpl.jobIndex = i;
            MP_MT_StartTask(floatScanWorker, &tmpl);
            start = end;
        }
        MP_MT_WaitAllTasks();
        for (int i = 0; i < n; ++i) {
            lo = std::min(lo, mins[size_t(i)]);
            hi = std::max(hi, maxs[size_t(i)]);
            anyInf = anyInf || infs[size_t(i)];
        }
    }
    // +Inf stands for the brightest finite value of the image.
    const float infValue = hi;
    if (anyInf) lo = std::min(lo, infValue);
    if (lo >= hi) hi = lo + 0.001f;
    const float diff = hi - lo;
    const float add = diff <= 1.0f ? 0.0f : std::log(std::log(diff) + 1.0f);
    kf::log::write("Min: %f | Max: %f -> add: %f\r\n", double(lo), double(hi), double(add));
    if (!usable) return;
    a.minimum = lo;
    a.range = hi - lo;
    a.exponent = 1.0f / (MP_UI_GetGamma() + add);
    a.infValue = infValue;
    a.dst = dst;
    // The bucket table costs about 1.2 million pow calls: worth it only for
    // images with several times as many values.
    PowCodeTable table;
    if (size_t(a.width) * size_t(a.height) * 3 >= size_t(8) << 20) {
        table.exponent = a.exponent;
        table.entry.resize(PowCodeTable::kBuckets);
        table.step.resize(PowCodeTable::kBuckets);
        TaskFuncParams tmpl;
        tmpl.args = &table;
        MP_MT_RunRowBands(powCodeTableWorker, tmpl, int(PowCodeTable::kBuckets));
        a.codes = &table;
    }
    runBands(floatConvertWorker, a);
}

void MP_MT_CopyRowsGamma(int width, int height, FIBITMAP* bitmap, const uint16_t* src) {
    ConvertArgs a;
    if (!src || !prepare(a, width, height, bitmap, 0, FIT_RGBF)) return;
    // Every 16-bit value maps through one table of (v / 65535) ^ gamma.
    std::vector<float> table(65536);
    const float gamma = MP_UI_GetGamma();
    for (int v = 0; v < 65536; ++v) table[size_t(v)] = std::pow(float(v) / 65535.0f, gamma);
    a.src = src;
    a.table = table.data();
    runBands(gammaRowsWorker, a);
}

int MP_UI_MergeExposuresToBitmap(MP_MergeBitmapData* data, int firstRow, int endRow, int progressStep) {
    if (!data || !data->bitmap) return MP_ZEROPOINTER;
    const int width = std::min(data->width, int(FreeImage_GetWidth(data->bitmap)));
    const int height = std::min(data->height, int(FreeImage_GetHeight(data->bitmap)));
    BYTE* bits = FreeImage_GetBits(data->bitmap);
    if (!bits || width <= 0 || height <= 0 || FreeImage_GetImageType(data->bitmap) != FIT_RGBF)
        return MP_RESULT_INVALID;
    const size_t pitch = FreeImage_GetPitch(data->bitmap);
    const int first = std::max(0, firstRow);
    const int end = std::min(height, endRow);
    const bool haveExposure = data->image && data->weight && data->ghost;

    // Work lines: the weight sums and three accumulators per pixel. Without
    // them the result cannot be computed; the writer reports the failure.
    float* sums = static_cast<float*>(std::malloc(size_t(width) * sizeof(float)));
    float* accum = static_cast<float*>(std::malloc(size_t(width) * 3 * sizeof(float)));
    if (!sums || !accum) {
        std::free(sums);
        std::free(accum);
        return MP_OUTOFMEMORY;
    }

    auto bitmapRow = [&](int row) { return reinterpret_cast<float*>(bits + size_t(height - 1 - row) * pitch); };
    const int16_t* T = MP_SignedPowerTable;
    float lo = 100000.0f, hi = 0.0f;
    for (int row = first; row < end; ++row) {
        if (row % 128 == 0) kf::core::reportProgress(progressStep, float(row) / float(height) * 0.4f);
        std::fill_n(sums, width, 0.0f);
        std::fill_n(accum, size_t(width) * 3, 0.0f);
        if (haveExposure) {
            const size_t o = size_t(row) * size_t(width);
            for (int x = 0; x < width; ++x) {
                // The signed correction indexes the table at its offset 32768.
                const int corrected = int(data->weight[o + x]) + 2 * int(T[int(data->ghost[o + x]) + 32768]);
                sums[x] += std::max(0.0f, float(corrected) / 65535.0f);
            }
            for (int x = 0; x < width; ++x)
                if (sums[x] > 0.0f) sums[x] = 1.0f / sums[x];
            for (int x = 0; x < width; ++x) {
                const int corrected = int(data->weight[o + x]) + 2 * int(T[int(data->ghost[o + x]) + 32768]);
                const float w = std::max(0.0f, float(corrected) / 65535.0f);
                const uint16_t* p = data->image + (o + size_t(x)) * 3;
                for (int c = 0; c < 3; ++c) accum[size_t(x) * 3 + c] += float(p[c]) * kInv65535 * w * sums[x];
            }
        }
        float* d = bitmapRow(row);
        for (int x = 0; x < width; ++x) {
            const float* v = accum + size_t(x) * 3;
            d[size_t(x) * 3] = v[0];  // FIRGBF: red, green, blue
            d[size_t(x) * 3 + 1] = v[1];
            d[size_t(x) * 3 + 2] = v[2];
            const float mean = (v[0] + v[1] + v[2]) / 3.0f;
            lo = std::min(lo, mean);
            hi = std::max(hi, mean);
        }
    }
    std::free(sums);
    std::free(accum);
    kf::core::reportProgress(progressStep, 0.25f);

    const float gamma = MP_UI_GetGamma();
    const bool flat = !(hi > lo);  // every mean equal, for example all black: 0
    for (int row = first; row < end; ++row) {
        if (row % 128 == 0)
            kf::core::reportProgress(progressStep, float(row) / float(height) * 0.4f + 0.4f);
        float* d = bitmapRow(row);
        for (int k = 0; k < width * 3; ++k)
            d[k] = flat ? 0.0f : std::pow(std::max(0.0f, (d[k] - lo) / (hi - lo)), gamma);
    }
    kf::core::reportProgress(progressStep, 0.8f);
    return MP_SUCCESS;
}
