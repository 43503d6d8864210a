// Sharpening: Sharpen, HDLumSharpen and KernelSharpen on a 24 MP image and
// at preview size (1 MP), all cores; and HDLumSharpen through the kernel
// dispatcher on the CPU against OpenCL (the installed runtime's CPU device,
// calc mode 2), both sizes.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/mp_core.h"
#include "operators/sharpen/sharpen.h"
#include "runtime/mp_params.h"
#include "runtime/opencl_manager.h"

namespace {

using Entry = int (*)(unsigned, unsigned, uint16_t*, uint16_t*, int, int, MP_Params*);

std::vector<uint16_t> image(int w, int h) {
    std::vector<uint16_t> v(size_t(w) * size_t(h) * 3);
    uint32_t s = 0x12345678u;
    for (size_t i = 0; i < v.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        const size_t px = i / 3;
        const int x = int(px % size_t(w)), y = int(px / size_t(w));
        v[i] = uint16_t(((x / 40 + y / 40) % 2 ? 40000 : 20000) + int(s >> 22));
    }
    return v;
}

void flatRow(MP_Params& p, int row) {
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * float(k);
        p.p[row][2 * k + 1] = 1.0f;
    }
}

// range(0): 0 = 24 MP (6000 x 4000), 1 = preview 1 MP (1224 x 816).
bool isPreview(const benchmark::State& st) { return st.range(0) != 0; }
int widthOf(const benchmark::State& st) { return isPreview(st) ? 1224 : 6000; }
int heightOf(const benchmark::State& st) { return isPreview(st) ? 816 : 4000; }

// Rows of one operator: 0 Sharpen, 1 HDLumSharpen (assistant default
// quality), 2 KernelSharpen (benchmark-window stage 1 rows).
MP_Params paramsFor(int which, bool preview) {
    MP_Params p;
    MP_InitParams(&p, preview ? 0.204f : 1.0f);
    if (which == 0) {
        p.p[0][0] = 0.5f;
        flatRow(p, 1);
        p.p[2][1] = 100;
    } else if (which == 1) {
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.112f;
        flatRow(p, 2);
        p.p[3][1] = 100;
    } else {
        p.p[0][0] = 0.25f;
        p.p[2][0] = 1.0f;
        p.p[3][0] = 0.25f;
        p.p[4][0] = 0.5f;
        p.p[5][0] = 0.75f;
        p.p[6][0] = 0.5f;
        p.p[7][1] = 100;
    }
    return p;
}

void setCounters(benchmark::State& st, int w, int h) {
    st.counters["MP/s"] = benchmark::Counter(double(st.iterations()) * w * h * 1e-6, benchmark::Counter::kIsRate);
    st.counters["threads"] = double(MP_UI_GetThreadCount());
}

void run(benchmark::State& st, Entry e, int which) {
    const int w = widthOf(st), h = heightOf(st);
    std::vector<uint16_t> src = image(w, h), dst(src.size());
    for (auto _ : st) {
        MP_Params p = paramsFor(which, isPreview(st));
        e(unsigned(w), unsigned(h), src.data(), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    setCounters(st, w, h);
}

bool g_haveOpenCL = false;
double g_limit = 0.0;

// HDLumSharpen through OpenCLManager::executeKernel, forced to the CPU
// (range(1) = 1) or to the OpenCL CPU device (range(1) = 2), upload and
// read-back included.
void BM_HDLumSharpenDispatch(benchmark::State& st) {
    const int mode = int(st.range(1));
    if (mode == MP_CALCMODE_OPENCL_CPU && !g_haveOpenCL) {
        st.SkipWithError("no OpenCL CPU device");
        return;
    }
    const int w = widthOf(st), h = heightOf(st);
    std::vector<uint16_t> src = image(w, h), dst(src.size());
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, g_limit);
    MP_UI_SetCalcForceMode(mode);
    for (auto _ : st) {
        MP_Params p = paramsFor(1, isPreview(st));
        OpenCLManager::getInstance()->executeKernel("MP_calcPixelHDLumSharpen", unsigned(w), unsigned(h), src.data(),
                                                    dst.data(), 6, 6, &p, -1, 0, 0);
        benchmark::ClobberMemory();
    }
    const int ran = MP_UI_GetCalcMode();
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    if (ran != mode) st.SkipWithError("the run fell back to another calc mode");
    setCounters(st, w, h);
}

void BM_Sharpen(benchmark::State& st) { run(st, MP_calcPixelSharpen, 0); }
void BM_HDLumSharpen(benchmark::State& st) { run(st, MP_calcPixelHDLumSharpen, 1); }
void BM_KernelSharpen(benchmark::State& st) { run(st, MP_calcPixelKernelSharpen, 2); }

BENCHMARK(BM_Sharpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HDLumSharpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KernelSharpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HDLumSharpenDispatch)
    ->ArgNames({"preview", "mode"})
    ->ArgsProduct({{0, 1}, {MP_CALCMODE_CPU, MP_CALCMODE_OPENCL_CPU}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", QThread::idealThreadCount());
    MP_UI_SetVerbose(0);
    OpenCLManager* m = OpenCLManager::getInstance();
    if (m->loadLibrary() && m->setMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) == 0) {
        g_limit = MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU);
        g_haveOpenCL = m->init(MP_CALCMODE_OPENCL_CPU) == 0 && m->m_cpuProgram;
        m->calcPixelPerKernelPack();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    OpenCLManager::deleteInstance();
    MP_UI_Exit();
    return 0;
}
