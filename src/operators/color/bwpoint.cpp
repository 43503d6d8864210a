// Black and white point operators: a 65,536-entry levels table stretches
// lummin .. lummax (or per-channel points) to the full range.
//   bwpoint          lummin / lummax of the caller; no layer settings or geometry
//   manualbwpoint    points from two sliders, written into lummin / lummax
//   automaticbwpoint lummin / lummax of the caller (as a rule the image's own
//                    darkest and brightest luminance), layer settings, geometry
//   ManualRGBpoint   a pair of sliders per channel, three tables
// The pixel pass is one batch of jobs over the whole height (no bands, no
// progress). The tables are the run's own heap block: the core's shared
// scratch buffer may hold the very image a composite passes in.
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/common/heap_block.h"

using namespace kf::color;

void MP_MT_CalcLevelsTable(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const float lo = job.params->lummin;
    const float d = job.params->lummax - lo;
    const float scale = d > 0.0f ? 1.0f / d : 1.0f;
    uint16_t* t = a->levels;
    for (int i = job.y0; i < job.y1; ++i) t[i] = toLevel((float(i) * KF_CO_LEVEL - lo) * scale);
}

namespace kf::color {

namespace {

constexpr size_t kTableBytes = 65536 * sizeof(uint16_t);

// Fast worker: every channel through its table (one table, or three one
// after the other when the record's `channel` is 3).
void levelsFastRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const uint16_t* tr = a->levels;
    const uint16_t* tg = a->channel == 3 ? tr + 65536 : tr;
    const uint16_t* tb = a->channel == 3 ? tr + 131072 : tr;
    levelTableRows(job, tr, tg, tb);
}

void levelsFullRows(TaskFuncParams job) {
    const auto* a = static_cast<const ColorArgs*>(job.args);
    const uint16_t* tr = a->levels;
    const uint16_t* tg = a->channel == 3 ? tr + 65536 : tr;
    const uint16_t* tb = a->channel == 3 ? tr + 131072 : tr;
    const float k = MP_SAMPLE_TO_FLOAT;
    fullRows(job, [&](MP_Float3, const uint16_t* px) {
        return MP_Float3{float(tr[px[0]]) * k, float(tg[px[1]]) * k, float(tb[px[2]]) * k};
    });
}

// One levels run: table(s) already filled into a.levels; picks the worker
// and runs the single pass.
void levelsPixelPass(ColorArgs& a, MP_Params* params, unsigned width, unsigned height, uint16_t* source,
                     uint16_t* destination, bool layered) {
    a.sizex = int(width);
    a.sizey = int(height);
    a.source = source;
    a.dest = destination;
    const bool full = layered && chooseFullWorker(params, a.layerRow);
    runSinglePass(full ? levelsFullRows : levelsFastRows, a, params, int(height));
}

// Entry of the operators with one table and layer settings: the black and
// white point are in lummin / lummax when the table pass starts.
int singleTableLevels(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params,
                      int layerRow, int geometryRow, float black, float white, bool setPoints) {
    kf::operators::HeapBlock table(kTableBytes);
    if (!table) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(int(width), int(height), geometryRow, params);
    if (setPoints) {
        params->lummin = black;
        params->lummax = white;
    }
    ColorArgs a;
    a.levels = table.as<uint16_t>();
    runTablePass(MP_MT_CalcLevelsTable, a, params);
    setLayer(a, params, layerRow);
    a.layerRow = layerRow;
    a.geometryRow = geometryRow;
    levelsPixelPass(a, params, width, height, source, destination, true);
    return MP_SUCCESS;
}

bool skip(unsigned width, unsigned height, const uint16_t* source, const uint16_t* destination,
          const MP_Params* params) {
    return !source || !destination || !params || width == 0 || height == 0;
}

}  // namespace

}  // namespace kf::color

// The caller's lummin / lummax on all channels. MP_OUTOFMEMORY when the
// table cannot be had.
KF_OPERATOR_ENTRY(MP_calcPixelbwpoint) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (skip(width, height, source, destination, params)) return MP_SUCCESS;
    kf::operators::HeapBlock table(kTableBytes);
    if (!table) return MP_OUTOFMEMORY;
    ColorArgs a;
    a.levels = table.as<uint16_t>();
    runTablePass(MP_MT_CalcLevelsTable, a, params);
    levelsPixelPass(a, params, width, height, source, destination, false);
    return MP_SUCCESS;
}

// p[0][0] black slider (times 0.499), p[1][0] white slider (times 0.499 plus
// 0.501), written into lummin / lummax; layer row 2, geometry row 3.
KF_OPERATOR_ENTRY(MP_calcPixelmanualbwpoint) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (skip(width, height, source, destination, params)) return MP_SUCCESS;
    const float black = params->p[0][0] * 0.499f;
    const float white = params->p[1][0] * 0.499f + 0.501f;
    return singleTableLevels(width, height, source, destination, params, KF_CO_MANUALBW_LAYER_ROW,
                             KF_CO_MANUALBW_GEOMETRY_ROW, black, white, true);
}

// The caller's lummin / lummax; layer row 0, geometry row 1.
KF_OPERATOR_ENTRY(MP_calcPixelautomaticbwpoint) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (skip(width, height, source, destination, params)) return MP_SUCCESS;
    return singleTableLevels(width, height, source, destination, params, KF_CO_AUTOBW_LAYER_ROW,
                             KF_CO_AUTOBW_GEOMETRY_ROW, 0.0f, 0.0f, false);
}

// Black / white sliders R p[0][0] / p[1][0], G p[2][0] / p[3][0], B p[4][0] /
// p[5][0]; layer row 6, geometry row 7. lummin / lummax keep the blue pair.
KF_OPERATOR_ENTRY(MP_calcPixelManualRGBpoint) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (skip(width, height, source, destination, params)) return MP_SUCCESS;
    kf::operators::HeapBlock tables(3 * kTableBytes);
    if (!tables) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(int(width), int(height), KF_CO_MANUALRGB_GEOMETRY_ROW, params);
    ColorArgs a;
    for (int c = 0; c < 3; ++c) {
        params->lummin = params->p[2 * c][0] * 0.499f;
        params->lummax = params->p[2 * c + 1][0] * 0.499f + 0.501f;
        a.levels = tables.as<uint16_t>() + size_t(c) * 65536;
        runTablePass(MP_MT_CalcLevelsTable, a, params);
    }
    a.levels = tables.as<uint16_t>();
    a.channel = 3;
    setLayer(a, params, KF_CO_MANUALRGB_LAYER_ROW);
    a.layerRow = KF_CO_MANUALRGB_LAYER_ROW;
    a.geometryRow = KF_CO_MANUALRGB_GEOMETRY_ROW;
    levelsPixelPass(a, params, width, height, source, destination, true);
    return MP_SUCCESS;
}
