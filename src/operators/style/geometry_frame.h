// What the geometric style operators share: the inverse-mapping frame (every
// destination pixel fetches its colour from a computed source position,
// black outside the image), the result built in the core's scratch image
// and copied at the end when source and destination are one buffer, and
// the small conversions of positions and angles.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/safe_convert.h"
#include "operators/style/style_frame.h"
#include "runtime/dispatcher.h"

namespace kf::style::geo {

// Inside when 0 <= sx < width and 0 <= sy < height; NaN is outside.
inline bool inside(float sx, float sy, int width, int height) {
    return sx >= 0.0f && sx < float(width) && sy >= 0.0f && sy < float(height);
}

// Index into a 65,536-entry angle table: the value truncated to a 32-bit
// integer (saturating, NaN as 0), its low 16 bits; negative values wrap.
inline uint32_t angleIndex(float v) { return uint32_t(MP_TruncToInt(v)) & 0xFFFFu; }

// Full worker over the job's rows for an effect given as 16-bit values:
// map(x, y, v) writes the effect colour 0..65535 into v. The fast worker
// stores v as it is; the full worker composes v / 65535 with the source
// colour (layer mode, opacity, geometry weight of `geometryRow`; a weight of
// 0 or less keeps the source and skips the mapping).
// The job's rows are walked in tiles of kMapTile columns: a turned or bent
// mapping reads the source along slanted lines, and a whole row would touch
// a different source row every few pixels, far more than the caches hold.
// A tile's source footprint stays small. Every pixel is mapped on its own,
// so the order does not change the result.
// `startRow(y, x0, x1)`, when given, runs before the pixels x0..x1-1 of row y
// are mapped, for a mapping that works out a tile row's positions at once.
constexpr int kMapTile = 64;
struct NoRowStart {
    void operator()(int, int, int) const {}
};
template <bool Full, class Map, class RowStart = NoRowStart>
void mapRows(const TaskFuncParams& job, int geometryRow, Map&& map, RowStart&& startRow = RowStart{}) {
    const auto& a = *static_cast<const MP_EffectArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a.sizex, h = a.sizey;
    const bool geometry = Full && params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int tx = 0; tx < w; tx += kMapTile) {
        const int xe = std::min(w, tx + kMapTile);
        for (int y = job.y0; y < job.y1; ++y) {
            startRow(y, tx, xe);
            for (int x = tx; x < xe; ++x) {
                const size_t px = (size_t(y) * size_t(w) + size_t(x)) * 3;
                uint16_t* o = a.dest + px;
                int v[3] = {0, 0, 0};
                if constexpr (!Full) {
                    map(x, y, v);
                    o[0] = uint16_t(v[0]);
                    o[1] = uint16_t(v[1]);
                    o[2] = uint16_t(v[2]);
                } else {
                    const uint16_t* c = a.source + px;
                    const MP_Float3 s{float(c[0]) * k, float(c[1]) * k, float(c[2]) * k};
                    const float m = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, geometryRow, params) : 1.0f;
                    MP_Float3 e = s;
                    if (m > 0.0f) {
                        map(x, y, v);
                        e = MP_Float3{float(v[0]) * k, float(v[1]) * k, float(v[2]) * k};
                    }
                    MP_FinalLayerStep(s, e, m, a.blendtype, a.opacity, o);
                }
            }
        }
    }
}

// The same for an effect computed in floats from the pixel's own colour:
// effect(x, y, s) returns the effect colour (0..1). The fast worker limits
// each channel to 0..1 and stores it.
template <bool Full, class Effect>
void effectRows(const TaskFuncParams& job, int geometryRow, Effect&& effect) {
    const auto& a = *static_cast<const MP_EffectArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a.sizex, h = a.sizey;
    const bool geometry = Full && params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t px = (size_t(y) * size_t(w) + size_t(x)) * 3;
            const uint16_t* c = a.source + px;
            uint16_t* o = a.dest + px;
            const MP_Float3 s{float(c[0]) * k, float(c[1]) * k, float(c[2]) * k};
            if constexpr (!Full) {
                MP_Float3 e = effect(x, y, s);
                e.x = e.x < 1.0f ? e.x : 1.0f;
                e.y = e.y < 1.0f ? e.y : 1.0f;
                e.z = e.z < 1.0f ? e.z : 1.0f;
                kf::style::storeFast(e, o);
            } else {
                const float m = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, geometryRow, params) : 1.0f;
                const MP_Float3 e = m > 0.0f ? effect(x, y, s) : s;
                MP_FinalLayerStep(s, e, m, a.blendtype, a.opacity, o);
            }
        }
}

// Runs one geometric operator: for a run in place takes the scratch image
// (MP_OUTOFMEMORY when it cannot be had, before anything else), prepares the
// geometry row, fills the tables (`tables`, may be null), runs the band
// schedule with the full or the fast worker (progress after every
// `reportEvery`-th round) into the scratch image, which it then copies to
// the destination, or straight into a separate destination. `a` is the
// operator's argument record; its size, images, layer mode and opacity are
// filled here.
using TableFill = void (*)(TaskFuncParams tmpl);
int runMapped(MP_EffectArgs& a, MP_Params* params, unsigned width, unsigned height, uint16_t* source,
              uint16_t* destination, int layerRow, int geometryRow, int reportEvery, MP_TaskFunc fast,
              MP_TaskFunc full, TableFill tables = nullptr);

// Fills MP_CurveTable with the core's sine table (entry i = sin(2 pi i /
// 65535)); a TableFill.
void sineTable(TaskFuncParams tmpl);

// 10430.378 = 65536 / (2 pi): radians to sine-table steps.
constexpr float kAngleToIndex = 10430.378f;

}  // namespace kf::style::geo
