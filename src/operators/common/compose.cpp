#include "operators/common/compose.h"

#include "runtime/dispatcher.h"
#include "core/geometry.h"
#include "core/mp_params.h"

void MP_FinalComposeRows(const TaskFuncParams& job, int geometryRow) {
    const auto* a = static_cast<const MP_EffectArgs*>(job.args);
    const MP_Params* params = job.params;
    if (!a || !params) return;
    const int w = a->sizex;
    const int h = a->sizey;
    const bool geometry = params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t row = size_t(y) * size_t(w) * 3;
        const uint16_t* src = a->source + row;
        const uint16_t* eff = a->effect + row;
        uint16_t* out = a->dest + row;
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(x) * 3;
            const MP_Float3 o{float(src[i]) * k, float(src[i + 1]) * k, float(src[i + 2]) * k};
            const float m = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, geometryRow, params) : 1.0f;
            MP_Float3 e = o;
            if (m > 0.0f) e = MP_Float3{float(eff[i]) * k, float(eff[i + 1]) * k, float(eff[i + 2]) * k};
            MP_FinalLayerStep(o, e, m, a->blendtype, a->opacity, out + i);
        }
    }
}

void MP_MT_FinalComposeRow5b(TaskFuncParams job) { MP_FinalComposeRows(job, MP_COMPOSE_GEOMETRY_ROW_5); }
void MP_MT_FinalComposeRow4b(TaskFuncParams job) { MP_FinalComposeRows(job, MP_COMPOSE_GEOMETRY_ROW_4); }
void MP_MT_FinalComposeRow6b(TaskFuncParams job) { MP_FinalComposeRows(job, MP_COMPOSE_GEOMETRY_ROW_6); }
void MP_MT_FinalComposeRow7b(TaskFuncParams job) { MP_FinalComposeRows(job, MP_COMPOSE_GEOMETRY_ROW_7); }

void MP_MT_FinalComposeRow5(TaskFuncParams job) { MP_FinalComposeRows(job, 5); }
void MP_MT_FinalComposeRow6(TaskFuncParams job) { MP_FinalComposeRows(job, 6); }
void MP_MT_FinalComposeRow7(TaskFuncParams job) { MP_FinalComposeRows(job, 7); }

namespace {
void composeAnyRow(TaskFuncParams job) { MP_FinalComposeRows(job, job.extra); }
}  // namespace

void MP_ComposeEffect(MP_Params* params, int width, int height, MP_LayerSettings layer, int geometryRow,
                      const uint16_t* source, const uint16_t* effect, uint16_t* dest) {
    MP_EffectArgs c;
    c.sizex = width;
    c.sizey = height;
    c.opacity = layer.opacity;
    c.blendtype = layer.blendtype;
    c.source = const_cast<uint16_t*>(source);
    c.effect = const_cast<uint16_t*>(effect);
    c.dest = dest;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &c;
    tmpl.extra = geometryRow;
    MP_RunBlockPass(composeAnyRow, tmpl, width, height, 0);
}
