#include "core/mp_init.h"

#include <atomic>
#include <mutex>
#include <cmath>
#include <string>

#include "core/calculation_lock.h"
#include "core/geometry.h"
#include "core/illustrations.h"
#include "core/log.h"
#include "core/mp_align_settings.h"
#include "core/mp_params.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/preview_render.h"
#include "core/scratch_pool.h"
#include "core/selective_masks.h"

float MP_ExpTable[65536];
float MP_SqrtTable[65536];
float MP_Sqrt4Table[65536];
float MP_Log2Table[65536];
int16_t MP_ClampTable[131072];
int32_t MP_ZoomTable[65536];
int32_t MP_DirectionTable[32 * 32 * 32];
uint16_t MP_ColorWheelTable[80 * 80 * 3];
float MP_CurveTable[65536];

namespace {
// Kept as UTF-8 of any length (no fixed-size buffer).
std::string g_texturePath;

int runNothing(const char*, unsigned int, unsigned int, uint16_t*, uint16_t*, int, int, MP_Params*) {
    return MP_SUCCESS;
}
std::atomic<MP_StartupOperatorRunner> g_startupRunner{&runNothing};

uint16_t g_mandelbrotPicture[250 * 250 * 3];
// True once the picture holds the rendering of the current core start.
std::atomic<bool> g_mandelbrotRendered{false};
std::mutex g_mandelbrotMutex;
}  // namespace

void MP_UI_SetStartupOperatorRunner(MP_StartupOperatorRunner runner) {
    g_startupRunner.store(runner ? runner : &runNothing);
}

MP_MandelbrotPictureArray& MP_UI_MandelbrotPicture() {
    if (!g_mandelbrotRendered.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(g_mandelbrotMutex);
        // Before the operators are registered there is nothing to render
        // with: a later use tries again.
        if (!g_mandelbrotRendered.load(std::memory_order_relaxed) && g_startupRunner.load() != &runNothing) {
            MP_UI_RenderMandelbrotPicture();
            g_mandelbrotRendered.store(true, std::memory_order_release);
        }
    }
    return g_mandelbrotPicture;
}

int MP_UI_RenderMandelbrotPicture() {
    // An operator run like any other: it waits for a running calculation,
    // whose progress it leaves as it found it.
    const MP_CalculationLock oneAtATime;
    const float progress = MP_UI_GetProgress();
    // The block on the stack: every field zero but the fractal's sliders.
    MP_Params block;
    block.clear();
    block.p[0][0] = 0.0241f;  // 256 iterations
    block.p[2][0] = 0.25f;    // colour phase 0.5
    block.p[3][0] = 0.5f;     // centre -0.65 + 0i
    block.p[3][1] = 0.5f;
    block.p[4][2] = 0.5f;     // stripe colour
    block.p[4][3] = 0.7f;
    block.p[4][4] = 0.7f;
    block.p[5][1] = 100.0f;   // full opacity, no blend, no geometry: the plain rendering
    const int status = g_startupRunner.load()("MP_calcPixelMandelbrot", 250, 250, g_mandelbrotPicture,
                                              g_mandelbrotPicture, 6, 6, &block);
    // The operator reports its rounds as any run does; the core's progress
    // value only grows until it is reset, so it is put back to what it was.
    MP_UI_ResetProgress();
    if (progress > 0.0f) MP_UI_SetProgress(progress);
    return status;
}

const char* MP_UI_GetTexturePath() { return g_texturePath.c_str(); }

void MP_CalcDirectionTable() {
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            for (int k = 0; k < 32; ++k) {
                const float a = float(i) / 32.0f;
                const float b = float(j) / 32.0f;
                const float c = float(k) / 32.0f;
                const float e = 1.0f / (std::sqrt(a * a + b * b + c * c) + 0.001f);
                const int r = int(255.0f * a * e);
                const int g = int(255.0f * b * e);
                const int bl = int(255.0f * c * e);
                MP_DirectionTable[(i * 32 + j) * 32 + k] = (r << 16) + (g << 8) + bl;
            }
}

void MP_MT_SineTableWorker(TaskFuncParams job) {
    const float step = 1.0f / 65535.0f;
    const float twoPi = 2.0f * 3.1415927f;
    for (int i = job.y0; i < job.y1; ++i) MP_CurveTable[i] = std::sin(float(i) * step * twoPi);
}

void MP_MT_CalcSineTable() {
    TaskFuncParams tmpl;
    MP_MT_RunRowBands(MP_MT_SineTableWorker, tmpl, 65536);
}

int MP_UI_Init(const char* texturePath, int threadCount) {
    g_texturePath = texturePath ? texturePath : "";
    MP_UI_StartTimer();
    MP_UI_ApplyStartValues(threadCount);
    MP_UI_SetAlignQuality(1);
    MP_FreeGeometryTables();
    MP_UI_ResetTextureSlots();

    const double ln2 = std::log(2.0);
    for (int i = 0; i < 65536; ++i) {
        const float x = float(i) / 65535.0f;
        MP_ExpTable[i] = std::exp(-x);
        MP_SqrtTable[i] = std::sqrt(x);
        MP_Sqrt4Table[i] = std::sqrt(std::sqrt(x));
        const float l = float(std::log(double(x) + 1.0) / ln2);
        MP_Log2Table[i] = l > 0.0f ? l : 0.001f;
    }
    for (int v = -65536; v <= 65535; ++v)
        MP_ClampTable[v + 65536] = int16_t(v < -32767 ? -32767 : (v > 32767 ? 32767 : v));
    MP_CalcDirectionTable();
    for (int i = 0; i < 65536; ++i) MP_ZoomTable[i] = MP_ZoomTableValue(1, i);
    kf::log::verbose("MP_UI_CalcZoomTable: %d\r\n", 1);
    // Colour wheel table for the options window's illustrations.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            float c[3];
            MP_UI_ColorWheelToRGB(float(x) / 80.0f, float(y) / 80.0f, &c[0], &c[1], &c[2]);
            uint16_t* px = MP_ColorWheelTable + (size_t(y) * 80 + size_t(x)) * 3;
            for (int k = 0; k < 3; ++k) px[k] = uint16_t(c[k] * 65535.0f);
        }
    // The options window's fractal picture follows the new thread count on
    // its next use.
    g_mandelbrotRendered.store(false, std::memory_order_release);
    return MP_SUCCESS;
}

void MP_UI_Exit() {
    MP_UI_FreeBuffer();
    MP_UI_FreeScratchPool();
    MP_UI_FreeAllTextureSlots();
    MP_FreeGeometryTables();
    MP_UI_FreeBrushStamp();
    MP_UI_ReleaseCreateMaskBuffer();
    MP_UI_FreeGlobalBuffers();
}
