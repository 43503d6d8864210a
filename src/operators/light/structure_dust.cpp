// Structure dust: particles cut from a dust texture (a 4 x 4 grid of tiles)
// scattered with a fixed seed; each darkens or lightens the image under its
// dusty texels. Every row band walks all particles and writes only its own
// rows, so the result does not depend on the band split.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/safe_convert.h"
#include "core/samplers.h"
#include "operators/common/compose.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/scatter.h"
#include "runtime/dispatcher.h"

namespace kf::light {

namespace {

using scatter::slider;
using scatter::kDustTile;

constexpr int kLayerRowStructureDust = 6;
constexpr int kGeometryRowStructureDust = 7;

// Shared by all bands, which write only through target. The pointers refer to locals of the entry,
// so the pass must finish before it returns.
struct DustArgs {
    int W = 0, H = 0;
    uint16_t* target = nullptr;
    const uint16_t* tex = nullptr;
    int tw = 0, th = 0;
    int n = 0;        // drawn edge
    float tone = 0.0f;
    int count = 0;
    const int* px = nullptr;
    const int* py = nullptr;
    const uint8_t* occupied = nullptr;  // 16 tiles x 128 rows
};

// Each band draws the particles in the same order, so overlapping dust builds up identically
// wherever the bands are cut.
void dustWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const DustArgs*>(job.args);
    const int n = a.n;
    // n divides below, so an edge of zero must leave here.
    if (n <= 0) return;
    const int half = n >> 1;
    const bool dark = a.tone >= 0.0f;
    // Strength in fixed point, with 1024 standing for 1. A tone of 0 takes the dark branch with m
    // = 0, which changes nothing.
    const int m = dark ? MP_TruncToInt(a.tone * 1024.0f) : MP_TruncToInt(-a.tone * 1024.0f);
    for (int i = 0; i < a.count; ++i) {
        // Particles go through the 16 tiles in turn: particle 22 uses tile 6, which is column 2 of
        // row 1 in the grid.
        const int t = i % 16;
        const int64_t left = int64_t(a.px[i]) - half, top = int64_t(a.py[i]) - half;
        const float tileX = float((t % 4) * kDustTile), tileY = float((t / 4) * kDustTile);
        // Cuts the particle to the band in its own row numbers: top = 90, n = 20 and a band from
        // 100 to 150 leave rows 10 to 19.
        const int64_t j0 = std::max<int64_t>(0, job.y0 - top), j1 = std::min<int64_t>(n, job.y1 - top);
        for (int64_t j = j0; j < j1; ++j) {
            const int64_t row = top + j;
            // Texture positions in single precision: an integer 128 / n is 0
            // as soon as particles are drawn larger than 128 pixels.
            const int occRow = std::min(int(scatter::dustStep(int(j), n)), kDustTile - 1);
            // Skips a row without dust before any texel is sampled; this changes speed, not the
            // picture.
            if (!a.occupied[t * kDustTile + occRow]) continue;
            const float ty = float(j) / float(n) * 128.0f + tileY;
            uint16_t* line = a.target + size_t(row) * size_t(a.W) * 3;
            // Particles are cut off at the left and right edges and do not wrap: left = -5 starts
            // at k = 5.
            const int64_t k0 = std::max<int64_t>(0, -left), k1 = std::min<int64_t>(n, int64_t(a.W) - left);
            for (int64_t k = k0; k < k1; ++k) {
                const float tx = scatter::dustStep(int(k), n) + tileX;
                const int v = MP_GetPixel16BilinearGInt(tx, ty, a.tw, a.th, a.tex);
                if (v >= scatter::kDustEmpty) continue;
                uint16_t* p = line + size_t(left + k) * 3;
                if (dark) {
                    // The factor runs from 1024 - m at v = 0 up to almost 1024 for bright texels.
                    // With m = 512 and v = 32768 it is 768, so the pixel keeps three quarters.
                    const int64_t factor = ((int64_t(m) * v) >> 16) - m + 1024;
                    for (int c = 0; c < 3; ++c) p[c] = uint16_t(std::clamp<int64_t>((int64_t(p[c]) * factor) >> 10, 0, 65535));
                } else {
                    // Darker texels add more light: in effect C * m / 1024 is added. With m = 512,
                    // C = 10000 and a channel of 20000 the result is 25000.
                    const int64_t C = scatter::kDustEmpty - v;
                    for (int c = 0; c < 3; ++c) {
                        const int64_t cc = p[c];
                        p[c] = uint16_t(std::clamp<int64_t>((((cc + C) * m) >> 10) + (((1024 - m) * cc) >> 10), 0, 65535));
                    }
                }
            }
        }
    }
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelStructureDust) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    using kf::light::scatter::slider;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const int slot = textureSlotIndex(params->p[0][0], scatter::kDustFirst, scatter::kDustCount);
    const unsigned char* texData = MP_UI_GetTextureSlotData(slot);
    const int tw = MP_UI_GetTextureSlotWidth(slot), th = MP_UI_GetTextureSlotHeight(slot);
    // The tile grid needs 512 x 512 texels of 16 bits.
    if (!texData || tw < scatter::kDustSide || th < scatter::kDustSide || MP_UI_GetTextureSlotBytesPerPixel(slot) != 6)
        return MP_OUTOFMEMORY;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    const size_t bytes = size_t(W) * size_t(H) * 6;
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!scratch) return MP_OUTOFMEMORY;
    const auto* tex = reinterpret_cast<const uint16_t*>(texData);
    MP_calcGeometryPrepare(W, H, kGeometryRowStructureDust, params);
    // dustWorker changes its target in place, so the scratch must start as a copy of the source.
    std::memcpy(scratch, source, bytes);

    MP_UI_SetRandomSeed(305419896);
    const int variations = MP_TruncToRange(slider(params->p[4][0]) * 1000.0f, 0, 1000);
    // Each variation reseeds the generator from two of its own draws, so a slider value leads to
    // the same seed every time, at the cost of walking the chain from the start.
    for (int i = 0; i < variations; ++i) {
        const int a = MP_UI_Random(), b = MP_UI_Random();
        MP_UI_SetRandomSeed(int((uint32_t(a & 0x7FFF) << 16) + uint32_t(b & 0x7FFF)));
    }
    uint8_t occupied[16 * kf::light::scatter::kDustTile];
    // Looks for dust in channel 1 of one row of one tile.
    auto rowHasDust = [&](int t, int j) {
        const size_t y = size_t((t / 4) * scatter::kDustTile + j);
        const size_t x0 = size_t((t % 4) * scatter::kDustTile);
        for (size_t x = x0; x < x0 + scatter::kDustTile; ++x)
            if (tex[(y * size_t(tw) + x) * 3 + 1] < scatter::kDustEmpty) return true;
        return false;
    };
    // A bilinear sample between two texel rows reads both, so a row counts as occupied if the next
    // one has dust. The last row does not look on into the neighbouring tile.
    for (int t = 0; t < 16; ++t)
        for (int j = 0; j < scatter::kDustTile; ++j)
            occupied[t * scatter::kDustTile + j] =
                rowHasDust(t, j) || (j < scatter::kDustTile - 1 && rowHasDust(t, j + 1)) ? 1 : 0;

    // The particle table is sized for the count the slider gives.
    const int count = MP_TruncToRange(slider(params->p[1][0]) * 127.0f + 1.0f, 1, 128);
    std::vector<int> px(static_cast<size_t>(count)), py(static_cast<size_t>(count));
    // Moves the whole pattern, with positions past the edge brought back by one image size: for W
    // = 1000, 800 plus a shift of 500 becomes 300.
    const float shiftX = float(W) * slider(params->p[5][0]), shiftY = float(H) * slider(params->p[5][1]);
    // Two draws per particle, x then y, so a higher count adds particles without moving the
    // earlier ones.
    for (int i = 0; i < count; ++i) {
        int x = int(float(MP_UI_Random() & 0x7FFF) / 32767.0f * float(W) + shiftX);
        if (x >= W) x -= W;
        int y = int(float(MP_UI_Random() & 0x7FFF) / 32767.0f * float(H) + shiftY);
        if (y >= H) y -= H;
        px[size_t(i)] = x;
        py[size_t(i)] = y;
    }

    const bool full = MP_UseFullWorker(params, kLayerRowStructureDust);
    // Fast mode draws on the destination; with two buffers it first holds
    // the source, so the caller's image is never written.
    if (!full && destination != source) std::memcpy(destination, source, bytes);
    DustArgs a;
    a.W = W;
    a.H = H;
    // Full mode draws on the scratch, which leaves the source intact for the blend at the end.
    a.target = full ? scratch : destination;
    a.tex = tex;
    a.tw = tw;
    a.th = th;
    a.n = scatter::dustEdge(W, H, slider(params->p[2][0]));
    // The slider's middle is neutral: 0.5 gives 0, larger values darken and smaller ones lighten.
    a.tone = slider(params->p[3][0]) * 2.0f - 1.0f;
    a.count = count;
    a.px = px.data();
    a.py = py.data();
    a.occupied = occupied;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(dustWorker, tmpl, W, H, 0);
    // Runs after all bands are done, because it combines the finished scratch with the source into
    // the destination.
    if (full)
        scatter::composeDrawn(MP_MT_FinalComposeRow7b, params, W, H, kLayerRowStructureDust, source, scratch, destination, 0);
    return MP_SUCCESS;
}
