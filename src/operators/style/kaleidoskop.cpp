// Kaleidoscope: an n-fold rotational symmetry about a chosen centre. Each
// pass lays a copy of the picture turned by 1/n of a full turn (with twist
// and zoom) over the previous result, keeping the brighter value per
// channel; n - 1 passes combine all n turns. The range is then stretched
// again by the weighted black and white points and the result composed with
// the source.
#include <algorithm>
#include <cmath>

#include "core/mp_init.h"
#include "core/samplers.h"
#include "operators/common/compose.h"
#include "operators/common/heap_block.h"
#include "operators/style/composite.h"
#include "operators/style/geometry_entries.h"
#include "operators/style/geometry_frame.h"
#include "operators/style/geometry_shared.h"
#include "operators/style/style_entries.h"

using kf::style::slider;

namespace {

struct KaleidoArgs : MP_EffectArgs {
    float startAngle = 0.0f, twist = 0.0f, radiusFactor = 1.0f, cx = 0.0f, cy = 0.0f;
};

}  // namespace

void MP_MT_KaleidoskopMirrorPass(TaskFuncParams job) {
    const KaleidoArgs& a = *static_cast<const KaleidoArgs*>(job.args);
    const int w = a.sizex, h = a.sizey;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = float(x) - a.cx, dy = float(y) - a.cy;
            const float r = std::sqrt(dx * dx + dy * dy) * a.radiusFactor;
            const float theta = std::atan2(dy, dx);
            const uint32_t i =
                kf::style::geo::angleIndex((theta + a.startAngle + r * a.twist) * kf::style::geo::kAngleToIndex);
            const float sx = a.cx - r * MP_CurveTable[i];
            const float sy = a.cy + r * MP_CurveTable[(i + 16384u) & 0xFFFFu];
            int v[3];
            MP_GetPixel16BilinearWrappedInt(sx, sy, w, h, a.source, &v[0], &v[1], &v[2]);
            const size_t px = (size_t(y) * size_t(w) + size_t(x)) * 3;
            for (int c = 0; c < 3; ++c) a.dest[px + c] = uint16_t(std::max(v[c], int(a.source[px + c])));
        }
}

// p[0][0] segments (3 .. 16), p[1][0] twist (0.5 none), p[2][0] zoom,
// p[3][0] clip amount of the closing range stretch, p[4][0..1] centre.
KF_OPERATOR_ENTRY(MP_calcPixelKaleidoskop) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const int n = std::clamp(int(slider(params, 0, 0) * 13.0f + 3.05f + 0.001f), 3, 16);
    KaleidoArgs a;
    a.twist = ((1.0f - slider(params, 1, 0)) - 0.5f) * 0.0007f / kf::style::previewScale(params);
    const float z = std::pow(slider(params, 2, 0), 1.8f) + 1.0f;
    a.radiusFactor = (1.0f / z) * 0.9995f;
    const float clip = slider(params, 3, 0) * 0.99f + 0.01f;
    a.cx = float(w) * slider(params, 4, 0);
    a.cy = float(h) * slider(params, 4, 1);
    a.startAngle = (1.0f - (0.5f / float(n) * 2.0f + 0.5f) - 0.75f) * 2.0f * 3.14159274f;
    a.sizex = w;
    a.sizey = h;
    MP_Params local = *params;

    const size_t bytes = size_t(width) * size_t(height) * 6;
    kf::operators::HeapBlock blockA(bytes), blockB(bytes);
    if (!blockA || !blockB) return MP_OUTOFMEMORY;
    uint16_t* A = blockA.as<uint16_t>();
    uint16_t* B = blockB.as<uint16_t>();
    MP_MT_CalcSineTable();

    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    uint16_t* last = source;
    for (int j = 0; j <= n - 2; ++j) {
        a.source = j == 0 ? source : (j % 2 == 1 ? B : A);
        a.dest = j % 2 == 0 ? B : A;
        MP_RunBlockPass(MP_MT_KaleidoskopMirrorPass, tmpl, w, h, 0);
        last = a.dest;
        kf::style::reportSlice(float(j + 1) * 0.8f / float(n));
    }
    kf::style::reportSlice(0.8f);

    // The range stretch on the local block: its clip amount, no blend, full
    // opacity, no geometry.
    local.p[0][0] = clip;
    local.p[1][0] = 0.0f;
    local.p[1][1] = 100.0f;
    kf::style::clearRow(local, 2);
    (void)MP_calcPixelWeighedBW(width, height, last, A, 6, 6, &local);
    kf::style::reportSlice(0.9f);

    kf::style::finishComposite(params, w, h, KF_ST_KALEIDO_GEOMETRY_ROW,
                               MP_GetLayerSettings(params, KF_ST_KALEIDO_LAYER_ROW), MP_MT_FinalComposeRow6, source,
                               A, destination);
    kf::style::reportSlice(1.0f);
    return MP_SUCCESS;
}
