// Output stage and small helpers shared by the sharpening sources.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/mp_timing.h"
#include "core/mp_types.h"
#include "runtime/dispatcher.h"
#include "runtime/geometry.h"
#include "runtime/mp_params.h"

namespace kf_sharpen {

// Where a pixel's result goes: the fast stage writes the result rounded,
// clamped to 0..65535 (a result equal to the source writes the source back
// exactly); the full stage runs geometry, layer blend and opacity of the
// frame.
struct Output {
    const MP_Params* params = nullptr;
    int width = 0;
    int height = 0;
    int geometryRow = 0;
    MP_LayerSettings layer;
    bool full = false;
    bool geometry = false;

    void set(const MP_Params* p, int w, int h, int layerRow, int geomRow) {
        params = p;
        width = w;
        height = h;
        geometryRow = geomRow;
        layer = MP_GetLayerSettings(p, layerRow);
        full = MP_UseFullWorker(p, layerRow);
        geometry = full && p->geometry_needed != 0;
    }

    // c: the source pixel; r: the result in 0..1 units (unclamped).
    inline void write(int x, int y, const uint16_t* c, float r0, float r1, float r2, uint16_t* out) const {
        if (!full) {
            out[0] = uint16_t(std::clamp(std::floor(r0 * 65535.0f + 0.5f), 0.0f, 65535.0f));
            out[1] = uint16_t(std::clamp(std::floor(r1 * 65535.0f + 0.5f), 0.0f, 65535.0f));
            out[2] = uint16_t(std::clamp(std::floor(r2 * 65535.0f + 0.5f), 0.0f, 65535.0f));
            return;
        }
        float g = 1.0f;
        if (geometry) g = MP_calcGeometryMethodOpacity(x, y, width, height, geometryRow, params);
        const MP_Float3 o{float(c[0]) * MP_SAMPLE_TO_FLOAT, float(c[1]) * MP_SAMPLE_TO_FLOAT,
                          float(c[2]) * MP_SAMPLE_TO_FLOAT};
        MP_FinalLayerStep(o, MP_Float3{r0, r1, r2}, g, layer.blendtype, layer.opacity, out);
    }
};

// A heap copy of a parameter block (the block is too large for the stack).
inline std::unique_ptr<MP_Params> copyParams(const MP_Params* p) {
    std::unique_ptr<MP_Params> c(new (std::nothrow) MP_Params);
    if (c) *c = *p;
    return c;
}

// Six-point spline row flat at y.
inline void flatRow(MP_Params* p, int row, float y) {
    for (int k = 0; k < 6; ++k) {
        p->p[row][2 * k] = 0.2f * float(k);
        p->p[row][2 * k + 1] = y;
    }
}

// Clears a geometry row (no shapes) and a layer row (no blend, 100 %).
inline void neutralLayer(MP_Params* p, int layerRow, int geometryRow) {
    if (layerRow >= 0) {
        p->p[layerRow][0] = 0.0f;
        p->p[layerRow][1] = 100.0f;
    }
    if (geometryRow >= 0)
        for (int i = 0; i < MP_MAX_PARAMETERSETS; ++i) p->p[geometryRow][i] = 0.0f;
    p->geometry_needed = 0;
}

// Gradation table index of a 0..1 luminance.
inline int gradIndex(float l) {
    const float v = l * 65535.0f;
    if (!(v > 0.0f)) return 0;
    return v >= 65535.0f ? 65535 : int(v);
}

inline int edgeCol(int x, int w, bool wrap) {
    if (wrap) {
        x %= w;
        return x < 0 ? x + w : x;
    }
    return x < 0 ? 0 : (x >= w ? w - 1 : x);
}

// Narrows the dispatcher's progress range to [a, b] of the current one for a
// stage; the destructor restores it.
struct ProgressStage {
    float start, range;
    ProgressStage(float a, float b) : start(MP_ProgressStart), range(MP_ProgressRange) {
        MP_ProgressStart = start + a * range;
        MP_ProgressRange = (b - a) * range;
    }
    ~ProgressStage() {
        MP_ProgressStart = start;
        MP_ProgressRange = range;
    }
};

// malloc'd block freed on scope exit.
struct HeapBlock {
    void* p = nullptr;
    explicit HeapBlock(size_t bytes) : p(std::malloc(bytes)) {}
    ~HeapBlock() { std::free(p); }
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    template <typename T>
    T* as() const {
        return static_cast<T*>(p);
    }
};

// Gradation table of a spline row on all cores (table pass).
void fillGradation(const MP_Params* params, int row);

}  // namespace kf_sharpen
