// Levels operators at 24 MP (6000 x 4000, a photo scaled up): re-exposure,
// black and white point and the automatic per-channel black point on 1 and 8
// threads, through the fast and (where the operator has one) the full
// worker; the black and white point kernel on the OpenCL CPU device next to
// its CPU entry. References: libvips' maplut with a 65,536-entry table on the
// same 16-bit image, and OpenCV's LUT on an 8-bit copy (it takes 8-bit input
// only). The references are built when their libraries are found.
#include <benchmark/benchmark.h>

#include "bench_common.h"
#include "bench_opencl_cpu.h"

#include <QImage>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/color/color_shared.h"
#include "runtime/opencl_manager.h"

#ifdef KF_BENCH_WITH_VIPS
// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <vips/vips.h>
#pragma pop_macro("signals")
#endif
#ifdef KF_BENCH_WITH_OPENCV
#include <opencv2/core.hpp>
#endif

namespace {

constexpr int kW = bench::kFull.w;
constexpr int kH = bench::kFull.h;

const std::vector<uint16_t>& photo24() { return bench::photo24(QStringLiteral("coffee.png")); }

using Entry = int (*)(unsigned, unsigned, uint16_t*, uint16_t*, int, int, MP_Params*);

struct Op {
    Entry entry;
    int layerRow;
    void (*set)(MP_Params&);
};

const Op kOps[] = {
    {MP_calcPixelReExposePicture, -1,
     [](MP_Params& p) {
         p.p[0][0] = 0.4f;
         p.p[1][0] = 0.7f;
     }},
    {MP_calcPixelbwpoint, -1,
     [](MP_Params& p) {
         p.lummin = 0.1f;
         p.lummax = 0.9f;
     }},
    {MP_calcPixelautomaticbwpoint, KF_CO_AUTOBW_LAYER_ROW,
     [](MP_Params& p) {
         p.lummin = 0.1f;
         p.lummax = 0.9f;
     }},
    {MP_calcPixelWeighedRGB, KF_CO_WEIGHEDRGB_LAYER_ROW,
     [](MP_Params& p) {
         p.p[0][0] = 0.5f;
         p.p[1][0] = 0.3f;
         p.p[2][0] = 0.7f;
     }},
};

// range(0): operator (0 ReExpose, 1 bwpoint, 2 automaticbwpoint, 3
// WeighedRGB); range(1): threads; range(2): 1 = full worker forced.
void BM_Levels(benchmark::State& st) {
    const Op& op = kOps[st.range(0)];
    const bool full = st.range(2) != 0;
    if (full && op.layerRow < 0) {
        st.SkipWithError("the operator has one worker only");
        return;
    }
    bench::ThreadScope threads(int(st.range(1)));
    const std::vector<uint16_t>& src = photo24();
    std::vector<uint16_t> dst(src.size());
    kf::color::setFullWorkerForced(full);
    for (auto _ : st) {
        MP_Params p;
        MP_InitParams(&p);
        if (op.layerRow >= 0) p.p[op.layerRow][1] = 100.0f;
        op.set(p);
        op.entry(kW, kH, const_cast<uint16_t*>(src.data()), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    kf::color::setFullWorkerForced(false);
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_Levels)
    ->ArgNames({"op", "threads", "full"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The black and white point kernel on the OpenCL CPU device: upload, run,
// read back, per iteration (the operator itself is classified whole-image,
// so the dispatcher keeps it on the CPU; this is the kernel's own time).
void BM_BwpointKernel(benchmark::State& st) {
    if (!bench::openclCpu().available) {
        st.SkipWithError("no OpenCL CPU device");
        return;
    }
    OpenCLManager* m = OpenCLManager::getInstance();
    const std::vector<uint16_t>& src = photo24();
    std::vector<uint16_t> dst(src.size());
    cl_int status = CL_SUCCESS;
    cl_kernel kernel = m->m_clCreateKernel(m->m_cpuProgram, "MP_calcPixelbwpoint", &status);
    const size_t bytes = src.size() * sizeof(uint16_t);
    cl_mem in = m->m_clCreateBuffer(m->m_cpuContext, CL_MEM_READ_ONLY, bytes, nullptr, &status);
    cl_mem out = m->m_clCreateBuffer(m->m_cpuContext, CL_MEM_WRITE_ONLY, bytes, nullptr, &status);
    MP_Params p;
    MP_InitParams(&p);
    p.lummin = 0.1f;
    p.lummax = 0.9f;
    cl_mem block = m->m_clCreateBuffer(m->m_cpuContext, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, sizeof(MP_Params),
                                       &p, &status);
    if (!kernel || !in || !out || !block) {
        st.SkipWithError("kernel or buffers not made");
        return;
    }
    const cl_int w = kW, h = kH;
    m->m_clSetKernelArg(kernel, 0, sizeof(cl_int), &w);
    m->m_clSetKernelArg(kernel, 1, sizeof(cl_int), &h);
    m->m_clSetKernelArg(kernel, 2, sizeof(cl_mem), &in);
    m->m_clSetKernelArg(kernel, 3, sizeof(cl_mem), &out);
    m->m_clSetKernelArg(kernel, 4, sizeof(cl_mem), &block);
    const size_t global[2] = {size_t(kW), size_t(kH)};
    for (auto _ : st) {
        m->m_clEnqueueWriteBuffer(m->m_cpuQueue, in, CL_FALSE, 0, bytes, src.data(), 0, nullptr, nullptr);
        m->m_clEnqueueNDRangeKernel(m->m_cpuQueue, kernel, 2, nullptr, global, nullptr, 0, nullptr, nullptr);
        m->m_clEnqueueReadBuffer(m->m_cpuQueue, out, CL_TRUE, 0, bytes, dst.data(), 0, nullptr, nullptr);
        m->m_clFinish(m->m_cpuQueue);
    }
    m->m_clReleaseMemObject(block);
    m->m_clReleaseMemObject(out);
    m->m_clReleaseMemObject(in);
    m->m_clReleaseKernel(kernel);
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_BwpointKernel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The levels table of the black and white point operator (0.1 .. 0.9).
std::vector<uint16_t> levelsTable() {
    std::vector<uint16_t> t(65536);
    for (int i = 0; i < 65536; ++i)
        t[size_t(i)] = uint16_t(std::clamp((float(i) / 65535.0f - 0.1f) / 0.8f, 0.0f, 1.0f) * 65535.0f);
    return t;
}

#ifdef KF_BENCH_WITH_VIPS
// vips maplut: the 16-bit photo through a 65,536-entry 16-bit table into
// memory (vips allocates the output per run), range(0) threads.
void BM_VipsMaplut(benchmark::State& st) {
    vips_concurrency_set(int(st.range(0)));
    const std::vector<uint16_t>& src = photo24();
    const std::vector<uint16_t> table = levelsTable();
    VipsImage* in = vips_image_new_from_memory(src.data(), src.size() * sizeof(uint16_t), kW, kH, 3,
                                               VIPS_FORMAT_USHORT);
    VipsImage* lut =
        vips_image_new_from_memory(table.data(), table.size() * sizeof(uint16_t), 65536, 1, 1, VIPS_FORMAT_USHORT);
    auto once = [&] {
        VipsImage* out = nullptr;
        if (vips_maplut(in, &out, lut, nullptr) != 0) return false;
        size_t size = 0;
        g_free(vips_image_write_to_memory(out, &size));
        g_object_unref(out);
        return true;
    };
    once();  // the library's start-up (thread pool, operation types) is not measured
    for (auto _ : st) {
        VipsImage* out = nullptr;
        if (vips_maplut(in, &out, lut, nullptr) != 0) {
            st.SkipWithError(vips_error_buffer());
            break;
        }
        size_t size = 0;
        void* pixels = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(pixels);
        g_free(pixels);
        g_object_unref(out);
    }
    g_object_unref(lut);
    g_object_unref(in);
    st.counters["threads"] = double(st.range(0));
    st.counters["MP/s"] = benchmark::Counter(double(st.iterations()) * kW * kH * 1e-6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VipsMaplut)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef KF_BENCH_WITH_OPENCV
// cv::LUT on an 8-bit copy of the photo (its input must be 8-bit), range(0)
// threads.
void BM_OpenCvLut8(benchmark::State& st) {
    cv::setNumThreads(int(st.range(0)));
    const std::vector<uint16_t>& src = photo24();
    cv::Mat in(kH, kW, CV_8UC3);
    for (size_t i = 0; i < src.size(); ++i) in.data[i] = uint8_t(src[i] >> 8);
    cv::Mat lut(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i) lut.at<uint8_t>(i) = uint8_t(std::clamp((i / 255.0f - 0.1f) / 0.8f, 0.0f, 1.0f) * 255);
    cv::Mat out;
    cv::LUT(in, lut, out);  // the library's start-up and the output's allocation are not measured
    for (auto _ : st) {
        cv::LUT(in, lut, out);
        benchmark::ClobberMemory();
    }
    st.counters["threads"] = double(st.range(0));
    st.counters["MP/s"] = benchmark::Counter(double(st.iterations()) * kW * kH * 1e-6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OpenCvLut8)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(
        argc, argv,
        [&] {
#ifdef KF_BENCH_WITH_VIPS
            if (VIPS_INIT(argv[0]) == 0) vips_cache_set_max(0);  // every run computes
#endif
            bench::startOpenCLCpu();
        },
        [] {
            bench::stopOpenCL();
#ifdef KF_BENCH_WITH_VIPS
            vips_shutdown();
#endif
        });
}
