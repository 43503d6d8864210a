/*
 * Takes an operator's argument record to a finished image: picks the target buffer, prepares
 * geometry and tables, runs one of two workers over the rows, then copies the result back.
 */
#include "operators/style/geometry_frame.h"

#include "core/mp_buffers.h"
#include "core/mp_init.h"

namespace kf::style::geo {

int runMapped(MP_EffectArgs& a, MP_Params* params, unsigned width, unsigned height, uint16_t* source,
              uint16_t* destination, int layerRow, int geometryRow, int reportEvery, MP_TaskFunc fast,
              MP_TaskFunc full, TableFill tables) {
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    // Three 16-bit channels make 6 bytes a pixel, so 100 x 50 needs 30000.
    const size_t bytes = size_t(width) * size_t(height) * 6;
    // A run in place builds its result in the scratch image and copies it at
    // the end; a separate destination takes the result directly.
    uint16_t* scratch = MP_FrameResultTarget(source, destination, bytes);
    if (!scratch) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(w, h, geometryRow, params);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    // Runs before the size, image and layer fields are set below, so a table filler must not read
    // them.
    if (tables) tables(tmpl);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    // The template holds a pointer to this record, so values set now still reach the workers.
    a.sizex = w;
    a.sizey = h;
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    a.source = source;
    a.dest = scratch;
    const bool useFull = kf::style::useFullWorker(params, layerRow);
    MP_RunBlockPass(useFull ? full : fast, tmpl, w, h, reportEvery);
    MP_CopyFrameResult(destination, scratch, bytes);
    return MP_SUCCESS;
}

void sineTable(TaskFuncParams) { MP_MT_CalcSineTable(); }

}  // namespace kf::style::geo
