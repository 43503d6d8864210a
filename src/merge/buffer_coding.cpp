#include "merge/buffer_coding.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/heap_block.h"
#include "core/mp_params.h"
#include "core/mp_types.h"

namespace kf::merge {
namespace {

std::atomic<CodingAlloc> g_alloc{nullptr};
std::atomic<CodingFree> g_free{nullptr};

// The working buffer of one coding call, from the replaceable allocator.
class WorkBuffer {
public:
    explicit WorkBuffer(size_t bytes) {
        CodingAlloc a = g_alloc.load();
        m_free = g_free.load();
        if (!a || !m_free) {
            a = &std::malloc;
            m_free = &std::free;
        }
        m_data = static_cast<uint16_t*>(a(bytes));
    }
    ~WorkBuffer() {
        if (m_data) m_free(m_data);
    }
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;
    uint16_t* get() const { return m_data; }

private:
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

void forwardBlock(const uint16_t* src, uint16_t* dst, size_t stride, const CosineTables& t) {
    int32_t s[8][8];  // [y][u]
    for (int y = 0; y < 8; ++y) {
        const uint16_t* row = src + size_t(y) * stride;
        int32_t p[8];
        for (int x = 0; x < 8; ++x) p[x] = row[x];
        for (int u = 0; u < 8; ++u) {
            const int32_t* f = t.fwdInt[u];
            s[y][u] = f[0] * p[0] + f[1] * p[1] + f[2] * p[2] + f[3] * p[3] + f[4] * p[4] + f[5] * p[5] +
                      f[6] * p[6] + f[7] * p[7];
        }
    }
    for (int v = 0; v < 8; ++v) {
        const float* f = t.fwdCol[v];
        const float cv = v == 0 ? kC0 : 1.0f;
        uint16_t* out = dst + size_t(v) * stride;
        for (int u = 0; u < 8; ++u) {
            float sum = 0.0f;
            for (int y = 0; y < 8; ++y) sum += float(s[y][u]) * f[y];
            const float cu = u == 0 ? kC0 : 1.0f;
            out[u] = storeCoefficient(cu * cv * sum / 524288.0f);
        }
    }
}

void inverseBlock(const uint16_t* src, uint16_t* dst, size_t stride, const CosineTables& t) {
    float tv[8][8];  // [v][x]
    for (int v = 0; v < 8; ++v) {
        const uint16_t* row = src + size_t(v) * stride;
        int32_t F[8];
        for (int u = 0; u < 8; ++u) F[u] = int32_t(row[u]) - 32767;
        for (int x = 0; x < 8; ++x) {
            int32_t acc = 0;
            for (int u = 1; u < 8; ++u) acc += t.fwdInt[u][x] * F[u];
            tv[v][x] = 2048.0f * kC0 * float(F[0]) + float(acc);
        }
    }
    for (int y = 0; y < 8; ++y) {
        const float* f = t.invCol[y];
        uint16_t* out = dst + size_t(y) * stride;
        for (int x = 0; x < 8; ++x) {
            float p = 0.0f;
            for (int v = 0; v < 8; ++v) p += f[v] * tv[v][x];
            p = p * 16.0f / 2048.0f;
            out[x] = uint16_t(std::clamp(p, 0.0f, 65535.0f));
        }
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

// Interleaved RGB <-> three channel planes.
void splitPlanes(const uint16_t* rgb, uint16_t* planes, size_t n) {
    uint16_t* r = planes;
    uint16_t* g = planes + n;
    uint16_t* b = planes + 2 * n;
    for (size_t i = 0; i < n; ++i) {
        r[i] = rgb[3 * i];
        g[i] = rgb[3 * i + 1];
        b[i] = rgb[3 * i + 2];
    }
}
void joinPlanes(const uint16_t* planes, uint16_t* rgb, size_t n) {
    const uint16_t* r = planes;
    const uint16_t* g = planes + n;
    const uint16_t* b = planes + 2 * n;
    for (size_t i = 0; i < n; ++i) {
        rgb[3 * i] = r[i];
        rgb[3 * i + 1] = g[i];
        rgb[3 * i + 2] = b[i];
    }
}

// Plane in block order <-> grouped order: 64 coefficient groups of all full
// blocks in raster order, the right strip of rows 0..H8 - 1, then the
// bottom rows.
template <bool Group>
void regroupPlane(uint16_t* blocked, uint16_t* grouped, int width, int height) {
    const int w8 = width / 8 * 8, h8 = height / 8 * 8;
    const size_t stride = size_t(width);
    size_t k = 0;
    auto move = [&](size_t at) {
        if constexpr (Group)
            grouped[k++] = blocked[at];
        else
            blocked[at] = grouped[k++];
    };
    if (w8 >= 8 && h8 >= 8)
        for (int z = 0; z < 64; ++z) {
            const int row = kZigzag[z] / 8, col = kZigzag[z] % 8;
            for (int by = 0; by < h8; by += 8)
                for (int bx = 0; bx < w8; bx += 8) move(size_t(by + row) * stride + size_t(bx + col));
        }
    const int stripStart = (w8 >= 8 && h8 >= 8) ? w8 : 0;
    const int blockRows = (w8 >= 8 && h8 >= 8) ? h8 : 0;
    for (int y = 0; y < blockRows; ++y)
        for (int x = stripStart; x < width; ++x) move(size_t(y) * stride + size_t(x));
    for (int y = blockRows; y < height; ++y)
        for (int x = 0; x < width; ++x) move(size_t(y) * stride + size_t(x));
}

void encodeRowDeltas(uint16_t* image, int width, int height) {
    for (int y = 0; y < height; ++y) {
        uint16_t* row = image + size_t(y) * size_t(width) * 3;
        for (int c = 0; c < 3; ++c) {
            uint16_t prev = row[c];
            for (int x = 1; x < width; ++x) {
                const uint16_t v = row[size_t(x) * 3 + size_t(c)];
                row[size_t(x) * 3 + size_t(c)] = uint16_t((v >> 1) - (prev >> 1) + 32768);
                prev = v;
            }
        }
    }
}
void decodeRowDeltas(uint16_t* image, int width, int height) {
    for (int y = 0; y < height; ++y) {
        uint16_t* row = image + size_t(y) * size_t(width) * 3;
        for (int c = 0; c < 3; ++c) {
            uint16_t cur = row[c];
            for (int x = 1; x < width; ++x) {
                uint16_t& s = row[size_t(x) * 3 + size_t(c)];
                cur = uint16_t(cur + 2 * s);
                s = cur;
            }
        }
    }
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
    if (const int rc = checkArgs(image, width, height); rc != MP_SUCCESS) return rc;
    if ((flags & (kCodeRowDeltas | kCodeBytePlanes | kCodeDct | kCodeDctZigzag)) == 0) return MP_SUCCESS;
    const size_t n = size_t(width) * size_t(height);
    WorkBuffer work(n * 3 * sizeof(uint16_t));
    uint16_t* w = work.get();
    if (!w) return MP_OUTOFMEMORY;
    if (flags & kCodeRowDeltas) encodeRowDeltas(image, width, height);
    if (flags & kCodeBytePlanes) toBytePlanes(image, w, n);
    if (flags & kCodeDct) {
        splitPlanes(image, w, n);
        for (int c = 0; c < 3; ++c) MP_DCT8x8Forward(w + size_t(c) * n, w + size_t(c) * n, width, height);
        std::memcpy(image, w, n * 3 * sizeof(uint16_t));
    }
    if (flags & kCodeDctZigzag) {
        splitPlanes(image, w, n);
        for (int c = 0; c < 3; ++c) {
            uint16_t* plane = w + size_t(c) * n;
            MP_DCT8x8Forward(plane, plane, width, height);
            regroupPlane<true>(plane, image + size_t(c) * n, width, height);
        }
    }
    return MP_SUCCESS;
}

int MP_UI_DecodeBuffer(uint16_t* image, int width, int height, int flags) {
    if (const int rc = checkArgs(image, width, height); rc != MP_SUCCESS) return rc;
    if ((flags & (kCodeRowDeltas | kCodeBytePlanes | kCodeDct | kCodeDctZigzag)) == 0) return MP_SUCCESS;
    const size_t n = size_t(width) * size_t(height);
    WorkBuffer work(n * 3 * sizeof(uint16_t));
    uint16_t* w = work.get();
    if (!w) return MP_OUTOFMEMORY;
    if (flags & kCodeDctZigzag) {
        for (int c = 0; c < 3; ++c) {
            uint16_t* plane = w + size_t(c) * n;
            regroupPlane<false>(plane, image + size_t(c) * n, width, height);
            MP_DCT8x8Inverse(plane, plane, width, height);
        }
        joinPlanes(w, image, n);
    }
    if (flags & kCodeDct) {
        std::memcpy(w, image, n * 3 * sizeof(uint16_t));
        for (int c = 0; c < 3; ++c) MP_DCT8x8Inverse(w + size_t(c) * n, w + size_t(c) * n, width, height);
        joinPlanes(w, image, n);
    }
    if (flags & kCodeBytePlanes) fromBytePlanes(image, w, n);
    if (flags & kCodeRowDeltas) decodeRowDeltas(image, width, height);
    return MP_SUCCESS;
}
