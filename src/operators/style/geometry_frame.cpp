#include "operators/style/geometry_frame.h"

#include "core/mp_buffers.h"
#include "core/mp_init.h"

namespace kf::style::geo {

int runMapped(MP_EffectArgs& a, MP_Params* params, unsigned width, unsigned height, uint16_t* source,
              uint16_t* destination, int layerRow, int geometryRow, int reportEvery, MP_TaskFunc fast,
              MP_TaskFunc full, TableFill tables) {
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const size_t bytes = size_t(width) * size_t(height) * 6;
    // Every destination pixel reads the source elsewhere, so a run in place
    // builds its result in the scratch image and copies it at the end. With
    // two separate images the result goes straight into the destination:
    // the copy would be one more pass over the whole frame.
    const auto* s0 = reinterpret_cast<const uint8_t*>(source);
    const auto* d0 = reinterpret_cast<const uint8_t*>(destination);
    const bool overlap = d0 < s0 + bytes && s0 < d0 + bytes;
    uint16_t* scratch = overlap ? static_cast<uint16_t*>(MP_UI_GetBuffer(bytes)) : destination;
    if (!scratch) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(w, h, geometryRow, params);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    if (tables) tables(tmpl);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    a.sizex = w;
    a.sizey = h;
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    a.source = source;
    a.dest = scratch;
    const bool useFull = kf::style::useFullWorker(params, layerRow);
    MP_RunBlockPass(useFull ? full : fast, tmpl, w, h, reportEvery);
    if (overlap) MP_CopyFrameResult(destination, scratch, bytes);
    return MP_SUCCESS;
}

void sineTable(TaskFuncParams) { MP_MT_CalcSineTable(); }

}  // namespace kf::style::geo
