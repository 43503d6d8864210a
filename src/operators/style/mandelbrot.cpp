// A view of the Mandelbrot set, coloured by escape time in stripes of one
// colour, composed over the image or written directly. Core start renders
// the options window's small picture with it.
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/mp_timing.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"
#include "operators/style/style_shared.h"
#include "operators/style/style_workers.h"

using kf::style::StyleArgs;

namespace {

struct View {
    MP_Float3 unit;  // stripe colour with its largest component at 1
    float x0, dx, y0, dy;
};

View viewOf(const StyleArgs& a) {
    View v;
    float m = MP_fmax(MP_fmax(a.colour[0], a.colour[1]), a.colour[2]);
    if (m <= 0.0f) m = 0.001f;
    v.unit = MP_Float3{a.colour[0] / m, a.colour[1] / m, a.colour[2] / m};
    // Always 3.3 / Z wide and 2.6 / Z high, whatever the image's aspect.
    v.y0 = a.centreY - 1.3f / a.zoom;
    v.dy = ((1.3f / a.zoom + a.centreY) - v.y0) / float(a.sizey);
    v.x0 = a.centreX - 1.65f / a.zoom;
    v.dx = ((1.65f / a.zoom + a.centreX) - v.x0) / float(a.sizex);
    return v;
}

// Brightness 0..1 of point (x, y): a triangle wave of period 512 over the
// escape count, 0 for points taken as inside the set.
float escapeBrightness(const StyleArgs& a, const View& v, int x, int y) {
    float ci = float(y) * v.dy + v.y0;
    if (std::fabs(ci) < v.dy * 0.5f) ci = 0.0f;  // the row nearest the axis lies on it
    const float cr = float(x) * v.dx + v.x0;
    const int n = a.iterations;
    float zr = 0.0f, zi = 0.0f, zr2 = 0.0f, zi2 = 0.0f;
    float sr = 1.0f, si = 1.0f;
    int window = 1, counter = 0, k = 0;
    while (k < n) {
        if (!(zr2 + zi2 < 4.0f)) break;
        zi = (zr * 2.0f) * zi + ci;
        zr = (zr2 - zi2) + cr;
        zr2 = zr * zr;
        zi2 = zi * zi;
        // A cycle of any period is caught once the window has grown past it.
        if (std::fabs(zr - sr) < 1e-8f && std::fabs(zi - si) < 1e-8f) {
            k = n + 1;
            break;
        }
        if (++counter == window) {
            counter = 0;
            sr = zr;
            si = zi;
            ++window;
        }
        ++k;
    }
    if (k >= n) return 0.0f;
    float t = std::fmod(float(k) * 0.00390625f + a.phase, 2.0f);
    if (t > 1.0f) t = 2.0f - t;
    return 1.0f - t;
}

template <bool Full>
void mandelbrotWorker(TaskFuncParams job) {
    const StyleArgs& a = *static_cast<const StyleArgs*>(job.args);
    const MP_Params* params = job.params;
    const View v = viewOf(a);
    const int w = a.sizex, h = a.sizey;
    const bool geometry = Full && params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t px = size_t(y) * size_t(w) + size_t(x);
            uint16_t* o = a.dest + px * 3;
            if constexpr (Full) {
                const uint16_t* c = a.source + px * 3;
                const MP_Float3 s{float(c[0]) * k, float(c[1]) * k, float(c[2]) * k};
                const float m =
                    geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, KF_ST_MANDELBROT_GEOMETRY_ROW, params) : 1.0f;
                MP_Float3 e = s;
                if (m > 0.0f) {
                    const float b = escapeBrightness(a, v, x, y);
                    e = MP_Float3{v.unit.x * b, v.unit.y * b, v.unit.z * b};
                }
                MP_FinalLayerStep(s, e, m, a.blendtype, a.opacity, o);
            } else {
                // The source is never read: in place and separate buffers
                // give the same picture.
                const float b = escapeBrightness(a, v, x, y);
                kf::style::storeFast(MP_Float3{v.unit.x * b, v.unit.y * b, v.unit.z * b}, o);
            }
        }
}

}  // namespace

void MP_MT_RenderMandelbrot(TaskFuncParams job) { mandelbrotWorker<false>(job); }
void MP_MT_ComposeMandelbrot(TaskFuncParams job) { mandelbrotWorker<true>(job); }

KF_OPERATOR_ENTRY(MP_calcPixelMandelbrot) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using kf::style::slider;
    const int w = int(width), h = int(height);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_ST_MANDELBROT_LAYER_ROW);
    StyleArgs a;
    // Sliders 0..1: iterations 16 .. 10000, zoom 1 .. 100 (never 0 or
    // negative), centre -2.3 .. 1.0 and -1.3 .. 1.3.
    a.iterations = int(slider(params, 0, 0) * 9984.0f + 16.0f);
    a.zoom = (slider(params, 1, 0) * 9900.0f + 100.0f) / 100.0f;
    a.phase = slider(params, 2, 0) * 2.0f;
    a.centreX = slider(params, 3, 0) * 3.3f - 2.3f;
    a.centreY = slider(params, 3, 1) * 2.6f - 1.3f;
    for (int c = 0; c < 3; ++c) a.colour[c] = slider(params, 4, 2 + c) + 0.001f;
    MP_calcGeometryPrepare(w, h, KF_ST_MANDELBROT_GEOMETRY_ROW, params);
    a.sizex = w;
    a.sizey = h;
    a.opacity = layer.opacity;
    a.blendtype = layer.blendtype;
    a.source = source;
    a.dest = destination;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    const bool full = kf::style::useFullWorker(params, KF_ST_MANDELBROT_LAYER_ROW);
    MP_RunBlockPass(full ? MP_MT_ComposeMandelbrot : MP_MT_RenderMandelbrot, tmpl, w, h, 1);
    return MP_SUCCESS;
}
