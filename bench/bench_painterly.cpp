// Painterly operators on 24 MP (6000 x 4000, coffee.png scaled up; the
// synthetic noisy gradient when the photograph is not installed), on 1 and 8
// threads (last argument):
//  - PencilPaint (radius 5 and 25) and ComicPaint (size 0.1 and 0.5) against
//    OpenCV's pencilSketch and stylization on an 8-bit copy;
//  - ChromaticAberration (size 0.1 and 0.3) against OpenCV's bilateral
//    filter on float RGB at the same diameter;
//  - the two kernels on the OpenCL CPU device beside their CPU times (mode
//    argument 0 CPU, 2 OpenCL CPU);
//  - Erode and Dilate, ten passes of 3 x 3 (after one untimed run that
//    sizes the scratch buffer), each against OpenCV's erode or dilate of
//    ten iterations on 16-bit RGB;
//  - the DitherFS sweep alone at 32 levels (one thread by nature), beside
//    ImageMagick's Floyd-Steinberg posterise when `convert` is installed.
#include <benchmark/benchmark.h>

#include "bench_common.h"
#include "bench_opencl_cpu.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "operators/painterly/painterly_entries.h"
#include "runtime/opencl_manager.h"

#ifdef KF_BENCH_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#endif

namespace {

const std::vector<uint16_t>& photo() { return bench::photo24(QStringLiteral("coffee.png")); }

constexpr int kW = bench::kFull.w;
constexpr int kH = bench::kFull.h;

// Runs the operator by name through the kernel dispatcher in calc mode
// `mode` (CPU or the OpenCL CPU device), or straight through its entry.
void run(benchmark::State& st, int threadCount, const char* name, MP_OperatorEntry entry, const MP_Params& tmpl,
         int mode = -1) {
    const bench::ThreadScope threads(threadCount);
    if (mode >= 0 && !bench::forceCalcMode(st, mode)) return;
    const auto& src = photo();
    std::vector<uint16_t> in = src, dst(src.size());
    for (auto _ : st) {
        MP_Params p = tmpl;
        if (mode >= 0)
            OpenCLManager::getInstance()->executeKernel(name, kW, kH, in.data(), dst.data(), 6, 6, &p, -1, 0, 0);
        else
            entry(kW, kH, in.data(), dst.data(), 6, 6, &p);
        benchmark::ClobberMemory();
    }
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    bench::setPixelCounters(st, kW, kH);
}

constexpr float kPencilScale[] = {0.2f, 1.0f};   // radius 5 and 25
constexpr float kComicSize[] = {0.1f, 0.5f};     // radius 5 and 25
constexpr float kChromaticSize[] = {0.1f, 0.3f}; // radius 3 and 9

MP_Params pencilParams(benchmark::State& st) {
    MP_Params p = bench::gradationParams(2, 3, kPencilScale[st.range(0)]);
    p.unit_kernel_multiplier = 1.0f;
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    return p;
}

void BM_PencilPaint(benchmark::State& st) {
    run(st, int(st.range(2)), "MP_calcPixelPencilPaint", MP_calcPixelPencilPaint, pencilParams(st), int(st.range(1)));
}

void BM_ComicPaint(benchmark::State& st) {
    MP_Params p = bench::gradationParams(2, 5);
    p.unit_kernel_multiplier = 1.0f;
    p.p[0][0] = kComicSize[st.range(0)];
    p.p[1][0] = 0.5f;
    p.p[3][0] = 0.5f;
    run(st, int(st.range(1)), "MP_calcPixelComicPaint", MP_calcPixelComicPaint, p);
}

void BM_ChromaticAberration(benchmark::State& st) {
    MP_Params p = bench::gradationParams(4, 2);
    p.unit_kernel_multiplier = 1.0f;
    p.p[0][0] = kChromaticSize[st.range(0)];
    p.p[1][0] = 0.5f;
    run(st, int(st.range(2)), "MP_calcPixelChromaticAberration", MP_calcPixelChromaticAberration, p,
        int(st.range(1)));
}

void kernelArgs(benchmark::internal::Benchmark* b) {
    for (int s : {0, 1})
        for (int mode : {int(MP_CALCMODE_CPU), int(MP_CALCMODE_OPENCL_CPU)})
            for (int threads : {1, 8}) {
                if (mode == MP_CALCMODE_OPENCL_CPU && threads == 1) continue;  // the device uses its own threads
                b->Args({s, mode, threads});
            }
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}
void cpuArgs(benchmark::internal::Benchmark* b) {
    for (int s : {0, 1})
        for (int threads : {1, 8}) b->Args({s, threads});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}
BENCHMARK(BM_PencilPaint)->Apply(kernelArgs);
BENCHMARK(BM_ChromaticAberration)->Apply(kernelArgs);
BENCHMARK(BM_ComicPaint)->Apply(cpuArgs);

MP_Params morphParams() {
    MP_Params p = bench::gradationParams(2, 3);
    p.p[0][0] = 1.0f;  // ten passes
    p.p[1][0] = 0.5f;
    return p;
}
// The operators keep their two frames in the core's scratch buffer, which
// the program keeps between runs: one untimed run first, so that growing it
// (and touching its pages for the first time) is not part of the time.
void morphRun(benchmark::State& st, const char* name, MP_OperatorEntry entry) {
    {
        const bench::ThreadScope threads(int(st.range(0)));
        std::vector<uint16_t> in = photo(), dst(in.size());
        MP_Params p = morphParams();
        entry(kW, kH, in.data(), dst.data(), 6, 6, &p);
    }
    run(st, int(st.range(0)), name, entry, morphParams());
}
void BM_Erode(benchmark::State& st) { morphRun(st, "MP_calcPixelErode", MP_calcPixelErode); }
void BM_Dilate(benchmark::State& st) { morphRun(st, "MP_calcPixelDilate", MP_calcPixelDilate); }
BENCHMARK(BM_Erode)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Dilate)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_DitherFS(benchmark::State& st) {
    MP_Params p = bench::gradationParams(3, 1);
    p.p[0][0] = 1.0f;  // 32 levels
    run(st, 1, "MP_calcPixelDitherFS", MP_calcPixelDitherFS, p);
}
BENCHMARK(BM_DitherFS)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// ImageMagick on the same image written as a 16-bit PPM (the file reading
// and writing count too, as a user of the tool would see them).
void BM_ImageMagickDither(benchmark::State& st) {
    if (!QFile::exists(QStringLiteral("/usr/bin/convert"))) {
        st.SkipWithError("ImageMagick convert not installed");
        return;
    }
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.ppm")), out = dir.filePath(QStringLiteral("out.ppm"));
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(QByteArray("P6\n") + QByteArray::number(kW) + " " + QByteArray::number(kH) + "\n65535\n");
        std::vector<uint16_t> be(photo().size());
        for (size_t i = 0; i < be.size(); ++i) be[i] = uint16_t((photo()[i] >> 8) | (photo()[i] << 8));
        f.write(reinterpret_cast<const char*>(be.data()), qint64(be.size() * 2));
    }
    for (auto _ : st) {
        QProcess::execute(QStringLiteral("/usr/bin/convert"),
                          {in, QStringLiteral("-dither"), QStringLiteral("FloydSteinberg"), QStringLiteral("-posterize"),
                           QStringLiteral("32"), out});
    }
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_ImageMagickDither)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

#ifdef KF_BENCH_WITH_OPENCV
cv::Mat photo8() {
    cv::Mat m(kH, kW, CV_8UC3);
    const auto& src = photo();
    for (size_t i = 0; i < src.size(); ++i) m.ptr<uint8_t>()[i] = uint8_t(src[i] >> 8);
    return m;
}

void BM_OpenCVPencilSketch(benchmark::State& st) {
    cv::setNumThreads(int(st.range(1)));
    const cv::Mat in = photo8();
    cv::Mat grey, colour;
    // sigma_s is the window size in pixels of the edge-preserving filter.
    const float sigma = 5.0f * kPencilScale[st.range(0)] * 5.0f;
    for (auto _ : st) {
        cv::pencilSketch(in, grey, colour, sigma, 0.07f, 0.02f);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_OpenCVPencilSketch)->Apply(cpuArgs);

void BM_OpenCVStylization(benchmark::State& st) {
    cv::setNumThreads(int(st.range(1)));
    const cv::Mat in = photo8();
    cv::Mat out;
    const float sigma = kComicSize[st.range(0)] * 50.0f;
    for (auto _ : st) {
        cv::stylization(in, out, sigma, 0.45f);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_OpenCVStylization)->Apply(cpuArgs);

void BM_OpenCVBilateral(benchmark::State& st) {
    cv::setNumThreads(int(st.range(1)));
    const auto& src = photo();
    cv::Mat in(kH, kW, CV_32FC3), out;
    for (size_t i = 0; i < src.size(); ++i) in.ptr<float>()[i] = float(src[i]) / 65535.0f;
    const int r = std::max(1, int(kChromaticSize[st.range(0)] * 30.0f));
    for (auto _ : st) {
        cv::bilateralFilter(in, out, 2 * r + 1, 0.1, double(r));
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_OpenCVBilateral)->Apply(cpuArgs);

// Ten iterations of the 3 x 3 minimum (range(1) 0) or maximum (1), each
// beside the operator of the same name.
void BM_OpenCVMorph(benchmark::State& st) {
    cv::setNumThreads(int(st.range(0)));
    const auto& src = photo();
    cv::Mat in(kH, kW, CV_16UC3, const_cast<uint16_t*>(src.data())), out(kH, kW, CV_16UC3);
    const cv::Mat k = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    for (auto _ : st) {
        if (st.range(1) == 0)
            cv::erode(in, out, k, cv::Point(-1, -1), 10);
        else
            cv::dilate(in, out, k, cv::Point(-1, -1), 10);
        benchmark::ClobberMemory();
    }
    st.SetLabel(st.range(1) == 0 ? "erode" : "dilate");
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_OpenCVMorph)
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
#endif

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [] { bench::startOpenCLCpu(); }, [] { bench::stopOpenCL(); });
}
