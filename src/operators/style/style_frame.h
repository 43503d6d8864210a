// What the operators of the style family share on top of the operator frame
// (runtime/dispatcher.h, operators/common): the family's argument record,
// the reading of sliders that come from preset and project files, the
// luminance weights of the pre-pass, and the worker choice.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/safe_convert.h"
#include "operators/common/table_workers.h"
#include "runtime/dispatcher.h"

namespace kf::style {

// Argument record of one run of a style operator: the frame's common fields
// (MP_EffectArgs) and the shared table scalars (MP_TableArgs), then what the
// family's workers read besides. Filled on the entry's stack; the workers
// get it through job.args.
struct StyleArgs : MP_TableArgs {
    // Tone curves.
    float* gain = nullptr;            // gain table(s), 65,536 floats each
    const uint16_t* base = nullptr;   // pre-pass weights, or null: lumr/lumg/lumb
    float lum[3] = {0.0f, 0.0f, 0.0f};
    float knots[3][12] = {};          // curve knots as the table workers read them
    // Colour palette.
    float anchorWeight[8] = {};
    // Fractal.
    int iterations = 16;
    float zoom = 1.0f, phase = 0.0f, centreX = 0.0f, centreY = 0.0f;
    float colour[3] = {0.0f, 0.0f, 0.0f};
    // Adaptive sharpening.
    const uint16_t* lumPlane = nullptr;  // luminance of the source
    const uint16_t* dirPlane = nullptr;  // the strongly blurred luminance
    uint16_t* result = nullptr;          // output block (copied to the destination at the end)
    int kernelSize = 1, halfWidth = 1;
    float strength = 0.0f, artefacts = 0.0f, noise = 0.0f, colourFix = 0.0f;
};

// Slider value p[row][set] limited to its range [lo, hi]. Presets and project
// files can hold any value; an operator reads its sliders only through this,
// so an out-of-range value acts as the nearest end of the range (NaN as lo).
float slider(const MP_Params* params, int row, int set, float lo = 0.0f, float hi = 1.0f);

// Preview scale of the block, used only when above 0 (else full size, 1).
float previewScale(const MP_Params* params);

// True when the running stack's pre-pass gives luminance weights: flags
// above 0 with at least one of the weight bits 0x100 .. 0x800. Flags without
// a weight bit define no weights, so the operators keep lumr, lumg, lumb.
bool prePassWeightsUsed();

// The frame's worker choice (MP_UseFullWorker) for layer row `layerRow`,
// after the geometry preparation. Tests can force the full worker to compare
// it with the fast one at neutral settings.
bool useFullWorker(const MP_Params* params, int layerRow);
void forceFullWorkerForTests(bool on);

// The frame's MP_FastResultStep, inline for the family's per-pixel loops:
// trunc(max(c, 0) * 65535) per channel, formed as the frame forms it.
inline void storeFast(MP_Float3 r, uint16_t* out) {
    out[0] = uint16_t((r.x > 0.0f ? r.x : 0.0f) / MP_SAMPLE_TO_FLOAT);
    out[1] = uint16_t((r.y > 0.0f ? r.y : 0.0f) / MP_SAMPLE_TO_FLOAT);
    out[2] = uint16_t((r.z > 0.0f ? r.z : 0.0f) / MP_SAMPLE_TO_FLOAT);
}

// Index of a luminance 0..65535 (and above, for weights summing above 1) into
// a 65,536-entry table: the integer part modulo 65,536.
inline int tableIndex(float l) { return int(uint32_t(MP_TruncToRange(l, 0, 0x7FFFFFFF)) & 0xFFFFu); }

// Full worker over the job's rows: source colour, geometry weight of
// `geometryRow`, effect(c, px, s) of the raw samples c, the pixel index px
// and the source colour s (skipped where the weight is 0), then the frame's
// final layer step.
template <class Effect>
void fullPixels(const TaskFuncParams& job, int geometryRow, Effect&& effect) {
    const StyleArgs& a = *static_cast<const StyleArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a.sizex, h = a.sizey;
    const bool geometry = params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t px = size_t(y) * size_t(w) + size_t(x);
            const uint16_t* c = a.source + px * 3;
            const MP_Float3 s{float(c[0]) * k, float(c[1]) * k, float(c[2]) * k};
            const float m = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, geometryRow, params) : 1.0f;
            MP_Float3 e = s;
            if (m > 0.0f) e = effect(c, px, s);
            MP_FinalLayerStep(s, e, m, a.blendtype, a.opacity, a.dest + px * 3);
        }
}

}  // namespace kf::style
