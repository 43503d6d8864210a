// CPU against OpenCL (the installed runtime's CPU device, calc mode 2) for the
// HD luminance denoise and the median on a 24-megapixel image. The OpenCL
// time is shown three ways: whole run with upload and read-back, the kernel
// alone on a device-resident image, and upload plus read-back alone.
#include <benchmark/benchmark.h>

#include "bench_common.h"
#include "bench_opencl_cpu.h"

#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "runtime/opencl_manager.h"

namespace {

constexpr unsigned kW = bench::kFull.w, kH = bench::kFull.h;  // 24 MP

// The runs may write into their source: each program run gets its own copy.
std::vector<uint16_t>& image() {
    static std::vector<uint16_t> img = bench::image24();
    return img;
}

MP_Params paramsFor(const char* name) {
    MP_Params p;
    MP_InitParams(&p);
    const float curve[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
    if (std::string(name).find("Median") != std::string::npos) {
        p.p[0][0] = 1.0f;
        for (int i = 0; i < 12; ++i) p.p[1][i] = curve[i];
        p.p[2][1] = 100.0f;
    } else {
        p.p[0][0] = 0.6f;
        p.p[1][0] = 0.3f;
        for (int i = 0; i < 12; ++i) p.p[2][i] = curve[i];
        p.p[3][1] = 100.0f;
    }
    return p;
}

void run(const char* name, std::vector<uint16_t>& dst, bool upload, bool download) {
    MP_Params p = paramsFor(name);
    OpenCLManager::getInstance()->executeKernel(name, kW, kH, image().data(), dst.data(), 6, 6, &p, -1, 0, 0, upload,
                                                download);
}

void BM_CPU(benchmark::State& state, const char* name) {
    std::vector<uint16_t> dst(image().size());
    bench::forceCalcMode(state, MP_CALCMODE_CPU);
    for (auto _ : state) run(name, dst, true, true);
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
}

void BM_OpenCL(benchmark::State& state, const char* name) {
    if (!bench::forceCalcMode(state, MP_CALCMODE_OPENCL_CPU)) return;
    std::vector<uint16_t> dst(image().size());
    for (auto _ : state) run(name, dst, true, true);
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
}

// Kernel only: the image stays on the device between the runs.
void BM_OpenCLKernelOnly(benchmark::State& state, const char* name) {
    if (!bench::forceCalcMode(state, MP_CALCMODE_OPENCL_CPU)) return;
    std::vector<uint16_t> dst(image().size());
    run(name, dst, true, false);
    for (auto _ : state) run(name, dst, false, false);
    OpenCLManager::getInstance()->releaseBufferSlots();
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
}

// Upload and read-back alone: the same bytes through the bound entry points.
void BM_OpenCLUploadReadBack(benchmark::State& state) {
    if (!bench::openclCpu().available) {
        state.SkipWithError("no OpenCL CPU device");
        return;
    }
    OpenCLManager* m = OpenCLManager::getInstance();
    const size_t bytes = image().size() * sizeof(uint16_t);
    std::vector<uint16_t> back(image().size());
    cl_int err = 0;
    cl_mem buf = m->m_clCreateBuffer(m->m_cpuContext, CL_MEM_READ_WRITE, bytes, nullptr, &err);
    if (err != CL_SUCCESS) {
        state.SkipWithError("buffer");
        return;
    }
    for (auto _ : state) {
        m->m_clEnqueueWriteBuffer(m->m_cpuQueue, buf, CL_TRUE, 0, bytes, image().data(), 0, nullptr, nullptr);
        m->m_clEnqueueReadBuffer(m->m_cpuQueue, buf, CL_TRUE, 0, bytes, back.data(), 0, nullptr, nullptr);
    }
    m->m_clReleaseMemObject(buf);
}

}  // namespace

BENCHMARK_CAPTURE(BM_CPU, DeNoiseLumHD, "MP_calcPixelDeNoiseLumHD")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenCL, DeNoiseLumHD, "MP_calcPixelDeNoiseLumHD")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenCLKernelOnly, DeNoiseLumHD, "MP_calcPixelDeNoiseLumHD")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CPU, DeNoiseMedian, "MP_calcPixelDeNoiseMedian")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenCL, DeNoiseMedian, "MP_calcPixelDeNoiseMedian")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenCLKernelOnly, DeNoiseMedian, "MP_calcPixelDeNoiseMedian")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenCLUploadReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, bench::startOpenCLCpu, bench::stopOpenCL);
}
