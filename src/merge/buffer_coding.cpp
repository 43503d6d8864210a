#include "merge/buffer_coding.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/heap_block.h"
#include "core/scratch_pool.h"
#include "core/mp_params.h"
#include "core/mp_types.h"
#include "model/model_services.h"

static_assert(kCodeLossless == kfmodel::kLosslessCodingMode, "projects record the lossless coding by this value");

namespace kf::merge {
namespace {

std::atomic<CodingAlloc> g_alloc{nullptr};
std::atomic<CodingFree> g_free{nullptr};

// The working buffer of one coding call: from the core's scratch pool (an
// image-sized block already faulted in by an earlier call), or from the
// replaceable allocator when one is set.
class WorkBuffer {
public:
    explicit WorkBuffer(size_t bytes) {
        const CodingAlloc a = g_alloc.load();
        m_free = g_free.load();
        if (a && m_free) {
            m_data = static_cast<uint16_t*>(a(bytes));
        } else {
            m_pooled = kf::core::acquirePooled(bytes);
            m_data = m_pooled.as<uint16_t>();
        }
    }
    ~WorkBuffer() {
        if (m_data && !m_pooled) m_free(m_data);
    }
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;
    uint16_t* get() const { return m_data; }

private:
    kf::core::PooledBlock m_pooled;
    uint16_t* m_data = nullptr;
    CodingFree m_free = nullptr;
};

// Cosine factors c(n) = cos(n pi / 16) in single precision for n = 0..105
// and their integer form trunc(2048 c(n)).
struct CosineTables {
    float c[106];
    int32_t ci[106];
    // Row pass factors by (2x + 1) u, and column pass factors with C(v).
    int32_t fwdInt[8][8];   // [u][x]
    int32_t fwdIntT[8][8];  // [x][u]
    float fwdCol[8][8];     // [v][y] = c((2y + 1) v)
    float invCol[8][8];     // [y][v] = C(v) c((2y + 1) v) 16 / 2048
    CosineTables() {
        for (int n = 0; n < 106; ++n) {
            c[n] = std::cos(float(n) * 3.14159265358979f / 16.0f);
            ci[n] = int32_t(2048.0f * c[n]);
        }
        for (int u = 0; u < 8; ++u)
            for (int x = 0; x < 8; ++x) {
                fwdInt[u][x] = ci[(2 * x + 1) * u];
                fwdIntT[x][u] = ci[(2 * x + 1) * u];
                fwdCol[u][x] = c[(2 * x + 1) * u];
            }
        for (int y = 0; y < 8; ++y)
            for (int v = 0; v < 8; ++v)
                invCol[y][v] = (v == 0 ? 0.70710677f : 1.0f) * c[(2 * y + 1) * v];
    }
};

const CosineTables& cosines() {
    static const CosineTables t;
    return t;
}

constexpr float kC0 = 0.70710677f;

// Zigzag order of the JPEG standard: position k -> row * 8 + column.
constexpr uint8_t kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

inline uint16_t storeCoefficient(float f) {
    return uint16_t(std::clamp(f, -32767.0f, 32767.0f) + 32767.5f);
}

// Both passes run along rows of eight so that the compiler vectorises them;
// every sum keeps the order of the plain formula, so the results do not
// depend on it.
void forwardBlock(const uint16_t* src, uint16_t* dst, size_t stride, const CosineTables& t) {
    float s[8][8];  // [y][u]
    for (int y = 0; y < 8; ++y) {
        const uint16_t* row = src + size_t(y) * stride;
        int32_t acc[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        for (int x = 0; x < 8; ++x) {
            const int32_t p = row[x];
            for (int u = 0; u < 8; ++u) acc[u] += t.fwdIntT[x][u] * p;
        }
        for (int u = 0; u < 8; ++u) s[y][u] = float(acc[u]);
    }
    for (int v = 0; v < 8; ++v) {
        const float* f = t.fwdCol[v];
        float sum[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        for (int y = 0; y < 8; ++y)
            for (int u = 0; u < 8; ++u) sum[u] += s[y][u] * f[y];
        const float cv = v == 0 ? kC0 : 1.0f;
        uint16_t* out = dst + size_t(v) * stride;
        for (int u = 0; u < 8; ++u) {
            const float cu = u == 0 ? kC0 : 1.0f;
            out[u] = storeCoefficient(cu * cv * sum[u] / 524288.0f);
        }
    }
}

void inverseBlock(const uint16_t* src, uint16_t* dst, size_t stride, const CosineTables& t) {
    float tv[8][8];  // [v][x]
    for (int v = 0; v < 8; ++v) {
        const uint16_t* row = src + size_t(v) * stride;
        int32_t acc[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        for (int u = 1; u < 8; ++u) {
            const int32_t F = int32_t(row[u]) - 32767;
            for (int x = 0; x < 8; ++x) acc[x] += t.fwdInt[u][x] * F;
        }
        const float dc = 2048.0f * kC0 * float(int32_t(row[0]) - 32767);
        for (int x = 0; x < 8; ++x) tv[v][x] = dc + float(acc[x]);
    }
    for (int y = 0; y < 8; ++y) {
        const float* f = t.invCol[y];
        float p[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        for (int v = 0; v < 8; ++v)
            for (int x = 0; x < 8; ++x) p[x] += f[v] * tv[v][x];
        uint16_t* out = dst + size_t(y) * stride;
        for (int x = 0; x < 8; ++x) out[x] = uint16_t(std::clamp(p[x] * 16.0f / 2048.0f, 0.0f, 65535.0f));
    }
}

template <typename BlockFn>
void eachFullBlock(const uint16_t* src, uint16_t* dst, int width, int height, BlockFn fn) {
    if (width < 8 || height < 8) return;
    const CosineTables& t = cosines();
    const size_t stride = size_t(width);
    for (int by = 0; by + 8 <= height; by += 8)
        for (int bx = 0; bx + 8 <= width; bx += 8) {
            const size_t o = size_t(by) * stride + size_t(bx);
            fn(src + o, dst + o, stride, t);
        }
}

// Steps 4 and 8 in one pass per channel: the blocks are read from an
// interleaved copy and their coefficients written straight to their places
// in the channel's plane (4: the block's own place; 8: one group per zigzag
// position, blocks in raster order), and back. The right strip (rows above
// the last full block row) and then the bottom rows follow the groups in
// step 8 and keep their places in step 4.
struct PlaneLayout {
    int width, height, w8, h8, blocksX, blocks;
    bool grouped;
    PlaneLayout(int w, int h, bool zigzag) : width(w), height(h), grouped(zigzag) {
        const bool any = w >= 8 && h >= 8;
        w8 = any ? w / 8 * 8 : 0;
        h8 = any ? h / 8 * 8 : 0;
        blocksX = w8 / 8;
        blocks = blocksX * (h8 / 8);
    }
    // Index of coefficient (u, v) of block b in the plane.
    size_t coefficient(int b, int u, int v) const {
        if (grouped) return size_t(kZigzagRank[v * 8 + u]) * size_t(blocks) + size_t(b);
        const int bx = b % blocksX, by = b / blocksX;
        return size_t(by * 8 + v) * size_t(width) + size_t(bx * 8 + u);
    }
    // Calls fn(plane index, pixel index) for every sample outside the full
    // blocks, in the grouped order.
    template <typename Fn>
    void eachStripSample(Fn fn) const {
        size_t k = size_t(blocks) * 64;
        for (int y = 0; y < h8; ++y)
            for (int x = w8; x < width; ++x) {
                const size_t pixel = size_t(y) * size_t(width) + size_t(x);
                fn(grouped ? k++ : pixel, pixel);
            }
        for (int y = h8; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t pixel = size_t(y) * size_t(width) + size_t(x);
                fn(grouped ? k++ : pixel, pixel);
            }
    }
    static inline uint8_t kZigzagRank[64] = {};
};

void fillZigzagRank() {
    static const bool done = [] {
        for (int k = 0; k < 64; ++k) PlaneLayout::kZigzagRank[kZigzag[k]] = uint8_t(k);
        return true;
    }();
    (void)done;
}

// Interleaved pixels in work -> planes of transformed blocks in image (two
// different buffers).
void encodeTransform(uint16_t* image, const uint16_t* work, int width, int height, bool zigzag) {
    fillZigzagRank();
    const size_t n = size_t(width) * size_t(height);
    const PlaneLayout layout(width, height, zigzag);
    const CosineTables& t = cosines();
    const size_t stride = size_t(width) * 3;
    for (int c = 0; c < 3; ++c) {
        uint16_t* plane = image + size_t(c) * n;
        uint16_t block[64], coded[64];
        for (int b = 0; b < layout.blocks; ++b) {
            const int bx = b % layout.blocksX, by = b / layout.blocksX;
            const uint16_t* src = work + size_t(by * 8) * stride + size_t(bx * 8) * 3 + size_t(c);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) block[y * 8 + x] = src[size_t(y) * stride + size_t(x) * 3];
            forwardBlock(block, coded, 8, t);
            for (int v = 0; v < 8; ++v)
                for (int u = 0; u < 8; ++u) plane[layout.coefficient(b, u, v)] = coded[v * 8 + u];
        }
        layout.eachStripSample([&](size_t at, size_t pixel) { plane[at] = work[pixel * 3 + size_t(c)]; });
    }
}

// The reverse: planes in image -> interleaved pixels in image.
void decodeTransform(uint16_t* image, uint16_t* work, int width, int height, bool zigzag) {
    fillZigzagRank();
    const size_t n = size_t(width) * size_t(height);
    const PlaneLayout layout(width, height, zigzag);
    const CosineTables& t = cosines();
    const size_t stride = size_t(width) * 3;
    for (int c = 0; c < 3; ++c) {
        const uint16_t* plane = image + size_t(c) * n;
        uint16_t block[64], pixels[64];
        for (int b = 0; b < layout.blocks; ++b) {
            for (int v = 0; v < 8; ++v)
                for (int u = 0; u < 8; ++u) block[v * 8 + u] = plane[layout.coefficient(b, u, v)];
            inverseBlock(block, pixels, 8, t);
            const int bx = b % layout.blocksX, by = b / layout.blocksX;
            uint16_t* dst = work + size_t(by * 8) * stride + size_t(bx * 8) * 3 + size_t(c);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) dst[size_t(y) * stride + size_t(x) * 3] = pixels[y * 8 + x];
        }
        layout.eachStripSample([&](size_t at, size_t pixel) { work[pixel * 3 + size_t(c)] = plane[at]; });
    }
    std::memcpy(image, work, n * 3 * sizeof(uint16_t));
}

// Walks every channel of every row from its second sample on. The encoder
// gets each sample and its left neighbour as they were before the row was
// coded; the decoder gets each coded sample and the decoded neighbour.
template <typename Code>
void encodeRows(uint16_t* image, int width, int height, Code code) {
    for (int y = 0; y < height; ++y) {
        uint16_t* row = image + size_t(y) * size_t(width) * 3;
        for (int c = 0; c < 3; ++c) {
            uint16_t prev = row[c];
            for (int x = 1; x < width; ++x) {
                uint16_t& s = row[size_t(x) * 3 + size_t(c)];
                const uint16_t v = s;
                s = code(v, prev);
                prev = v;
            }
        }
    }
}
template <typename Decode>
void decodeRows(uint16_t* image, int width, int height, Decode decode) {
    for (int y = 0; y < height; ++y) {
        uint16_t* row = image + size_t(y) * size_t(width) * 3;
        for (int c = 0; c < 3; ++c) {
            uint16_t cur = row[c];
            for (int x = 1; x < width; ++x) {
                uint16_t& s = row[size_t(x) * 3 + size_t(c)];
                cur = decode(s, cur);
                s = cur;
            }
        }
    }
}

void encodeRowDeltas(uint16_t* image, int width, int height) {
    encodeRows(image, width, height,
               [](uint16_t v, uint16_t prev) { return uint16_t((v >> 1) - (prev >> 1) + 32768); });
}
void decodeRowDeltas(uint16_t* image, int width, int height) {
    decodeRows(image, width, height, [](uint16_t s, uint16_t cur) { return uint16_t(cur + 2 * s); });
}

// Exact deltas: each sample minus its left neighbour, modulo 65536; the sum
// back gives every bit.
void encodeExactRowDeltas(uint16_t* image, int width, int height) {
    encodeRows(image, width, height, [](uint16_t v, uint16_t prev) { return uint16_t(v - prev); });
}
void decodeExactRowDeltas(uint16_t* image, int width, int height) {
    decodeRows(image, width, height, [](uint16_t s, uint16_t cur) { return uint16_t(cur + s); });
}

void toBytePlanes(uint16_t* image, uint16_t* work, size_t n) {
    const size_t samples = n * 3;
    auto* out = reinterpret_cast<uint8_t*>(work);
    for (size_t i = 0; i < samples; ++i) {
        const uint16_t v = image[i];
        out[i] = uint8_t(v & 0xff);
        out[samples + i] = uint8_t(v >> 8);
    }
    std::memcpy(image, work, samples * 2);
}
void fromBytePlanes(uint16_t* image, uint16_t* work, size_t n) {
    const size_t samples = n * 3;
    const auto* in = reinterpret_cast<const uint8_t*>(image);
    for (size_t i = 0; i < samples; ++i) work[i] = uint16_t(in[i] | (unsigned(in[samples + i]) << 8));
    std::memcpy(image, work, samples * 2);
}

int checkArgs(const uint16_t* image, int width, int height) {
    if (!image) return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0) return MP_RESULT_INVALID;
    return MP_SUCCESS;
}

// Checks the arguments and has the working buffer of a coding call before
// its first step. *w stays null (with MP_SUCCESS) when no step is to run.
int prepare(const uint16_t* image, int width, int height, int flags, std::optional<WorkBuffer>& work, uint16_t** w) {
    if (const int rc = checkArgs(image, width, height); rc != MP_SUCCESS) return rc;
    if ((flags & kCodeAllSteps) == 0) return MP_SUCCESS;
    work.emplace(size_t(width) * size_t(height) * 3 * sizeof(uint16_t));
    *w = work->get();
    return *w ? MP_SUCCESS : MP_OUTOFMEMORY;
}

}  // namespace

void SetCodingAllocator(CodingAlloc alloc, CodingFree release) {
    g_alloc.store(alloc && release ? alloc : nullptr);
    g_free.store(alloc && release ? release : nullptr);
}

}  // namespace kf::merge

using namespace kf::merge;

int MP_UI_ApplyBrightnessCurve(int width, int height, const uint16_t* src, uint16_t* dst, int, int,
                               const MP_Params* params) {
    if (!src || !dst || !params) return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0) return MP_SUCCESS;
    auto table = kf::core::allocBlock<uint16_t>(65536);
    if (!table) return MP_OUTOFMEMORY;
    const float e = std::pow(1.5f - params->p[1][0], 1.3f) / std::pow(1.5f - params->p[0][0], 1.3f);
    uint16_t* T = table.get();
    for (int i = 0; i < 65536; ++i) T[i] = uint16_t(65535.0f * std::pow(float(i) / 65535.0f, e));
    const size_t n = size_t(width) * size_t(height) * 3;
    for (size_t i = 0; i < n; ++i) dst[i] = T[src[i]];
    return MP_SUCCESS;
}

void MP_DCT8x8Forward(const uint16_t* src, uint16_t* dst, int width, int height) {
    if (!src || !dst) return;
    eachFullBlock(src, dst, width, height, forwardBlock);
}

void MP_DCT8x8Inverse(const uint16_t* src, uint16_t* dst, int width, int height) {
    if (!src || !dst) return;
    eachFullBlock(src, dst, width, height, inverseBlock);
}

int MP_UI_EncodeBuffer(uint16_t* image, int width, int height, int flags) {
    const size_t n = size_t(width) * size_t(height);
    uint16_t* w = nullptr;
    std::optional<WorkBuffer> work;
    if (const int rc = prepare(image, width, height, flags, work, &w); rc != MP_SUCCESS || !w) return rc;
    if (flags & kCodeRowDeltas) encodeRowDeltas(image, width, height);
    if (flags & kCodeExactRowDeltas) encodeExactRowDeltas(image, width, height);
    if (flags & kCodeBytePlanes) toBytePlanes(image, w, n);
    const size_t bytes = n * 3 * sizeof(uint16_t);
    if (flags & kCodeDct) {
        std::memcpy(w, image, bytes);
        encodeTransform(image, w, width, height, false);
    }
    if (flags & kCodeDctZigzag) {
        std::memcpy(w, image, bytes);
        encodeTransform(image, w, width, height, true);
    }
    return MP_SUCCESS;
}

int MP_UI_EncodeBufferCopy(const uint16_t* src, uint16_t* dst, int width, int height, int flags) {
    if (!src) return MP_ZEROPOINTER;
    if (const int rc = checkArgs(dst, width, height); rc != MP_SUCCESS) return rc;
    const size_t n = size_t(width) * size_t(height);
    // A single transform step reads the pixels where they are and needs no
    // working buffer of its own (unless an allocator is set: it is asked
    // for the working buffer of every call).
    const int steps = flags & kCodeAllSteps;
    if ((steps == kCodeDct || steps == kCodeDctZigzag) && !g_alloc.load()) {
        encodeTransform(dst, src, width, height, steps == kCodeDctZigzag);
        return MP_SUCCESS;
    }
    std::memcpy(dst, src, n * 3 * sizeof(uint16_t));
    return MP_UI_EncodeBuffer(dst, width, height, flags);
}

int MP_UI_DecodeBuffer(uint16_t* image, int width, int height, int flags) {
    const size_t n = size_t(width) * size_t(height);
    uint16_t* w = nullptr;
    std::optional<WorkBuffer> work;
    if (const int rc = prepare(image, width, height, flags, work, &w); rc != MP_SUCCESS || !w) return rc;
    if (flags & kCodeDctZigzag) decodeTransform(image, w, width, height, true);
    if (flags & kCodeDct) decodeTransform(image, w, width, height, false);
    if (flags & kCodeBytePlanes) fromBytePlanes(image, w, n);
    if (flags & kCodeExactRowDeltas) decodeExactRowDeltas(image, width, height);
    if (flags & kCodeRowDeltas) decodeRowDeltas(image, width, height);
    return MP_SUCCESS;
}
