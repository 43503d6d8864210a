// Tone curve, adaptive sharpening and the start-up fractal: speed goals.
//
// - GradationLagrange (fast worker: raw samples, one gain per pixel) on a
//   24 MP photograph (6000 x 4000), 1 and 8 threads, beside a plain
//   per-sample 16-bit table lookup over the same buffer (what `vips maplut`
//   does with a 65,536-entry table) and, when the program is installed, the
//   wall time of `vips maplut` itself on the same picture held in vips'
//   own format (file reading included: recorded, not compared exactly).
//   Goal: within 1.5x of the table lookup.
// - GradientSharpen at the benchmark window's stage-4 values, 24 MP, 1 and 8
//   threads. Goal: under 0.5 s on 8 cores and at least 5x its 1-thread
//   speed. An unsharp mask of the same image (Gaussian blur plus weighted
//   add, 16-bit) is recorded beside it when OpenCV is built in.
// - The 250 x 250 start-up fractal (core start's last step). Goal: under
//   10 ms, a small share of the 1.5 s program start.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_taskpool.h"
#include "operators/style/style_entries.h"

#ifdef KF_BENCH_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kW = 6000, kH = 4000;

const std::vector<uint16_t>& photo24() { return bench::photo24(QStringLiteral("astronaut.png")); }

MP_Params baseBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    return p;
}

MP_Params curveBlock() {
    MP_Params p = baseBlock();
    const float xy[12] = {0.0f, 0.0f, 0.2f, 0.12f, 0.4f, 0.33f, 0.6f, 0.67f, 0.8f, 0.88f, 1.0f, 1.0f};
    for (int i = 0; i < 12; ++i) p.p[0][i] = xy[i];
    p.p[1][1] = 100.0f;
    return p;
}

// Stage 4 of the benchmark window.
MP_Params stageFourBlock() {
    MP_Params p = baseBlock();
    p.p[0][0] = 0.2f;
    p.p[1][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.75f;
    p.p[4][0] = 0.35f;
    p.p[5][0] = 0.5f;
    p.p[6][1] = 100.0f;
    return p;
}

void runEntry(benchmark::State& st, MP_OperatorEntry entry, const MP_Params& block) {
    bench::ThreadScope threads(int(st.range(0)));
    const std::vector<uint16_t>& src = photo24();
    std::vector<uint16_t> in = src, out(src.size());
    for (auto _ : st) {
        MP_Params p = block;
        entry(kW, kH, in.data(), out.data(), 6, 6, &p);
        benchmark::DoNotOptimize(out.data());
    }
    bench::setPixelCounters(st, kW, kH);
}

void BM_GradationLagrange(benchmark::State& st) { runEntry(st, MP_calcPixelGradationLagrange, curveBlock()); }
BENCHMARK(BM_GradationLagrange)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: out = table[in] for every sample, in row bands on the
// core's task pool.
struct LutArgs {
    const uint16_t* in;
    uint16_t* out;
    const uint16_t* table;
    int width;
};
void lutRows(TaskFuncParams job) {
    const auto* a = static_cast<const LutArgs*>(job.args);
    const size_t first = size_t(job.y0) * size_t(a->width) * 3, end = size_t(job.y1) * size_t(a->width) * 3;
    for (size_t i = first; i < end; ++i) a->out[i] = a->table[a->in[i]];
}
void BM_TableLookupReference(benchmark::State& st) {
    bench::ThreadScope threads(int(st.range(0)));
    const std::vector<uint16_t>& src = photo24();
    std::vector<uint16_t> out(src.size()), table(65536);
    for (int i = 0; i < 65536; ++i) table[size_t(i)] = uint16_t(std::sqrt(float(i) / 65535.0f) * 65535.0f);
    LutArgs a{src.data(), out.data(), table.data(), kW};
    TaskFuncParams tmpl;
    tmpl.args = &a;
    for (auto _ : st) {
        MP_MT_RunRowBands(lutRows, tmpl, kH);
        benchmark::DoNotOptimize(out.data());
    }
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_TableLookupReference)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// `vips maplut` on the same picture (16-bit, vips' own format), when the
// program is installed; skipped otherwise.
void BM_VipsMaplut(benchmark::State& st) {
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (vips.isEmpty()) {
        st.SkipWithError("vips not installed");
        return;
    }
    QTemporaryDir dir;
    const std::vector<uint16_t>& src = photo24();
    // Picture and table as 16-bit PNG, converted once into vips' format.
    QImage pic(kW, kH, QImage::Format_RGBX64);
    for (int y = 0; y < kH; ++y) {
        auto* line = reinterpret_cast<QRgba64*>(pic.scanLine(y));
        for (int x = 0; x < kW; ++x) {
            const uint16_t* c = src.data() + (size_t(y) * kW + size_t(x)) * 3;
            line[x] = QRgba64::fromRgba64(c[0], c[1], c[2], 65535);
        }
    }
    QImage lut(65536, 1, QImage::Format_Grayscale16);
    auto* l = reinterpret_cast<uint16_t*>(lut.scanLine(0));
    for (int i = 0; i < 65536; ++i) l[i] = uint16_t(std::sqrt(float(i) / 65535.0f) * 65535.0f);
    const QString p = dir.filePath(QStringLiteral("in.png")), t = dir.filePath(QStringLiteral("lut.png"));
    pic.save(p);
    lut.save(t);
    auto vipsRun = [&](const QStringList& args) {
        QProcess proc;
        proc.start(vips, args);
        proc.waitForFinished(-1);
        return proc.exitCode() == 0;
    };
    const QString pv = dir.filePath(QStringLiteral("in.v")), tv = dir.filePath(QStringLiteral("lut.v"));
    if (!vipsRun({QStringLiteral("copy"), p, pv}) || !vipsRun({QStringLiteral("extract_band"), t, tv, QStringLiteral("0")})) {
        st.SkipWithError("vips could not convert the picture");
        return;
    }
    const QString out = dir.filePath(QStringLiteral("out.v"));
    for (auto _ : st) {
        if (!vipsRun({QStringLiteral("--vips-concurrency=") + QString::number(st.range(0)), QStringLiteral("maplut"),
                      pv, out, tv})) {
            st.SkipWithError("vips maplut failed");
            return;
        }
    }
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_VipsMaplut)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_GradientSharpen(benchmark::State& st) { runEntry(st, MP_calcPixelGradientSharpen, stageFourBlock()); }
BENCHMARK(BM_GradientSharpen)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KF_BENCH_WITH_OPENCV
// Unsharp mask: Gaussian blur (sigma 2) and weighted add, 16-bit, OpenCV's
// own threads limited to the same count.
void BM_OpenCvUnsharpMask(benchmark::State& st) {
    cv::setNumThreads(int(st.range(0)));
    const std::vector<uint16_t>& src = photo24();
    cv::Mat in(kH, kW, CV_16UC3, const_cast<uint16_t*>(src.data())), blurred, out;
    for (auto _ : st) {
        cv::GaussianBlur(in, blurred, cv::Size(0, 0), 2.0);
        cv::addWeighted(in, 1.5, blurred, -0.5, 0.0, out);
        benchmark::DoNotOptimize(out.data);
    }
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_OpenCvUnsharpMask)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// Core start's last step alone.
void BM_StartupMandelbrot(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(MP_UI_RenderMandelbrotPicture());
    bench::setPixelCounters(st, 250, 250);
}
BENCHMARK(BM_StartupMandelbrot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
