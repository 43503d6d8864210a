// Automatic levels, colour tones and the haze and polarising composites:
// speed goals on a 24 MP photograph (6000 x 4000), 1 and 8 threads.
//
// - WeighedBW and HistogramEqualize at the benchmark window's stage-3
//   values (the brilliance stage), beside a plain per-sample 16-bit table
//   lookup (what `vips maplut` does) and, when installed, `vips maplut` and
//   `vips hist_equal` on the same picture (file reading included: recorded,
//   not compared exactly). Goal: within 2x of the lookup.
// - Negative, Sepia, GammaColor and ColorBalance on their fast paths. Goal:
//   within 1.5x of the lookup.
// - Polfilter and ReduceFog, and each of their stages run alone with the
//   rows the composite gives it. Goal: the composite within 1.15x of the
//   sum of its stages.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"
#include "operators/style/composite.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_shared.h"

namespace {

constexpr int kW = 6000, kH = 4000;

const std::vector<uint16_t>& photo24() { return bench::photo24(QStringLiteral("coffee.png")); }

MP_Params baseBlock() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    return p;
}

// The benchmark window's geometry row at t = 18 s (inside stage 3).
void geometryRow(MP_Params& p, int row) {
    std::memset(p.p[row], 0, sizeof(p.p[row]));
    const float g[8] = {1.0f, 0.25f, 0.75f, 1.0f, 1.0f, 1.0f, 0.45f * float(std::sin(0.0015 * 18000.0)) + 0.5f, 0.5f};
    for (int i = 0; i < 8; ++i) p.p[row][i] = g[i];
}

MP_Params weighedStage3() {
    MP_Params p = baseBlock();
    p.p[0][0] = 0.2f;
    p.p[1][0] = 0.0f;
    p.p[1][1] = 80.0f;
    geometryRow(p, 2);
    return p;
}
MP_Params equalizeStage3() {
    MP_Params p = baseBlock();
    p.p[0][0] = 0.4f;
    p.p[1][0] = 0.0f;
    p.p[1][1] = 100.0f;
    geometryRow(p, 2);
    return p;
}
MP_Params fastBlock(int layerRow, float v0, float v1, float v2) {
    MP_Params p = baseBlock();
    p.p[0][0] = v0;
    p.p[1][0] = v1;
    p.p[2][0] = v2;
    p.p[layerRow][0] = 0.0f;
    p.p[layerRow][1] = 100.0f;
    return p;
}
MP_Params sepiaBlock() {
    MP_Params p = baseBlock();
    const float xy[12] = {0.0f, 0.2f, 0.2f, 0.5f, 0.4f, 0.8f, 0.6f, 0.8f, 0.8f, 0.5f, 1.0f, 0.2f};
    for (int i = 0; i < 12; ++i) p.p[0][i] = xy[i];
    p.p[1][2] = 0.9f;
    p.p[1][3] = 0.6f;
    p.p[1][4] = 0.3f;
    p.p[KF_ST_SEPIA_LAYER_ROW][1] = 100.0f;
    return p;
}

// CPU time of all threads of the process, in ms: the CPU column counts the
// bench thread only, which runs some of the pool's jobs and not others.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}
void setProcessCpu(benchmark::State& st, double startMs) {
    st.counters["process_cpu_ms"] =
        (processCpuMs() - startMs) / double(std::max<benchmark::IterationCount>(st.iterations(), 1));
}

void runEntry(benchmark::State& st, MP_OperatorEntry entry, const MP_Params& block) {
    bench::ThreadScope threads(int(st.range(0)));
    const std::vector<uint16_t>& src = photo24();
    std::vector<uint16_t> in = src, out(src.size());
    // One untimed run first: the first run in the program faults in the
    // frames and fills the core's block pool; the stages below would get
    // that warm pool for free and the comparison would not be like for like.
    {
        MP_Params p = block;
        entry(kW, kH, in.data(), out.data(), 6, 6, &p);
    }
    const double cpu0 = processCpuMs();
    for (auto _ : st) {
        MP_Params p = block;
        entry(kW, kH, in.data(), out.data(), 6, 6, &p);
        benchmark::DoNotOptimize(out.data());
    }
    setProcessCpu(st, cpu0);
    bench::setPixelCounters(st, kW, kH);
}

#define KF_ENTRY_BENCH(name, entry, block)                                 \
    void name(benchmark::State& st) { runEntry(st, entry, block); }      \
    BENCHMARK(name)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()

KF_ENTRY_BENCH(BM_WeighedBW_Stage3, MP_calcPixelWeighedBW, weighedStage3());
KF_ENTRY_BENCH(BM_HistogramEqualize_Stage3, MP_calcPixelHistogramEqualize, equalizeStage3());
KF_ENTRY_BENCH(BM_Negative, MP_calcPixelNegative, fastBlock(KF_ST_NEGATIVE_LAYER_ROW, 0, 0, 0));
KF_ENTRY_BENCH(BM_Sepia, MP_calcPixelSepia, sepiaBlock());
KF_ENTRY_BENCH(BM_GammaColor, MP_calcPixelGammaColor, fastBlock(KF_ST_GAMMACOLOR_LAYER_ROW, 0.3f, 0.6f, 0.7f));
KF_ENTRY_BENCH(BM_ColorBalance, MP_calcPixelColorBalance, fastBlock(KF_ST_BALANCE_LAYER_ROW, 0.3f, 0.6f, 0.7f));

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
    for (int i = 0; i < 65536; ++i) table[size_t(i)] = uint16_t(65535 - i);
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

// `vips hist_equal` and `vips maplut` on the same picture (16-bit, vips'
// own format), when the program is installed.
void runVips(benchmark::State& st, bool equalise) {
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (vips.isEmpty()) {
        st.SkipWithError("vips not installed");
        return;
    }
    QTemporaryDir dir;
    const std::vector<uint16_t>& src = photo24();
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
    for (int i = 0; i < 65536; ++i) l[i] = uint16_t(65535 - i);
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
    if (!vipsRun({QStringLiteral("copy"), p, pv}) ||
        !vipsRun({QStringLiteral("extract_band"), t, tv, QStringLiteral("0")})) {
        st.SkipWithError("vips could not convert the picture");
        return;
    }
    const QString out = dir.filePath(QStringLiteral("out.v"));
    const QString threads = QStringLiteral("--vips-concurrency=") + QString::number(st.range(0));
    for (auto _ : st) {
        const QStringList args = equalise ? QStringList{threads, QStringLiteral("hist_equal"), pv, out}
                                          : QStringList{threads, QStringLiteral("maplut"), pv, out, tv};
        if (!vipsRun(args)) {
            st.SkipWithError("vips failed");
            return;
        }
    }
    bench::setPixelCounters(st, kW, kH);
}
void BM_VipsMaplut(benchmark::State& st) { runVips(st, false); }
void BM_VipsHistEqual(benchmark::State& st) { runVips(st, true); }
BENCHMARK(BM_VipsMaplut)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_VipsHistEqual)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// ---- composites and their stages ----

struct Stage {
    const char* name;  // table name, or null for the family's own gradation
    void (*rows)(MP_Params&);
};

void bell(MP_Params& p, int row) {
    const float y[6] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * float(k);
        p.p[row][2 * k + 1] = y[k];
    }
}
void layer(MP_Params& p, int row) {
    std::memset(p.p[row], 0, sizeof(p.p[row]));
    p.p[row][1] = 100.0f;
}
void clear(MP_Params& p, int row) { std::memset(p.p[row], 0, sizeof(p.p[row])); }

// Polfilter at contrast 0.6, darkening 0.3, colour 0.6.
const Stage kPolfilterStages[] = {
    {"MP_calcPixelLocalContrast", [](MP_Params& p) { p.p[0][0] = 1.0f; p.p[1][0] = 0.7f; bell(p, 2); layer(p, 3); clear(p, 4); }},
    {"MP_calcPixelSoftContrast", [](MP_Params& p) { p.p[0][0] = 1.0f; p.p[1][0] = 0.41f; bell(p, 2); layer(p, 3); clear(p, 4); }},
    {"MP_calcPixelLightShadow", [](MP_Params& p) { p.p[0][0] = 1.0f; p.p[1][0] = 0.0f; p.p[2][0] = 0.3f; p.p[3][0] = 0.5f; layer(p, 4); clear(p, 5); }},
    {"MP_calcPixelColorLightShadow", [](MP_Params& p) { p.p[0][0] = 0.6f; p.p[1][0] = 0.5f; layer(p, 2); clear(p, 3); }},
    // Knots (0.2k, 0.2k x 0.88) with (1, 1) last, as the composite darkens
    // at 0.3 (the curve of the knots is what the stage computes).
    {nullptr, [](MP_Params& p) {
         for (int k = 0; k < 6; ++k) {
             p.p[0][2 * k] = 0.2f * float(k);
             p.p[0][2 * k + 1] = 0.2f * float(k) * (k == 5 ? 1.0f : 0.88f);
         }
         p.p[0][10] = 1.0f;
         layer(p, 1);
         clear(p, 2);
     }},
    {"MP_calcPixelautomaticbwpoint", [](MP_Params& p) { p.lummin = 0.05f; p.lummax = 0.9f; layer(p, 0); clear(p, 1); }},
};
// ReduceFog at strength 0.64.
const Stage kReduceFogStages[] = {
    {"MP_calcPixelWeighedBW", [](MP_Params& p) { p.p[0][0] = 0.16f; p.p[1][0] = 0.0f; p.p[1][1] = 80.0f; clear(p, 2); }},
    {"MP_calcPixelLightShadow", [](MP_Params& p) { p.p[0][0] = 1.0f; p.p[1][0] = 0.0f; p.p[2][0] = 0.18f; p.p[3][0] = 0.5f; layer(p, 4); clear(p, 5); }},
    {"MP_calcPixelLocalContrast", [](MP_Params& p) {
         MP_calcKernelWidthTable(int(p.previewscalingfactor * 250.0f * p.unit_kernel_multiplier), &p);
         p.p[0][0] = 0.5f; p.p[1][0] = 0.57f;
         const float y[6] = {0.0f, 0.5f, 0.8f, 0.8f, 0.5f, 0.0f};
         for (int k = 0; k < 6; ++k) { p.p[2][2 * k] = 0.2f * float(k); p.p[2][2 * k + 1] = y[k]; }
         layer(p, 3); clear(p, 4); }},
};

MP_Params compositeBlock(bool polfilter) {
    MP_Params p = baseBlock();
    MP_calcKernelWidthTable(int(p.previewscalingfactor * 500.0f * (polfilter ? 0.6f : 0.64f)), &p);
    if (polfilter) {
        p.p[0][0] = 0.6f;
        p.p[1][0] = 0.3f;
        p.p[2][0] = 0.6f;
        p.p[KF_ST_POLFILTER_LAYER_ROW][1] = 100.0f;
    } else {
        p.p[0][0] = 0.64f;
        p.p[KF_ST_REDUCEFOG_LAYER_ROW][1] = 100.0f;
    }
    return p;
}

template <bool Polfilter>
void BM_Composite(benchmark::State& st) {
    runEntry(st, Polfilter ? MP_calcPixelPolfilter : MP_calcPixelReduceFog, compositeBlock(Polfilter));
}
BENCHMARK(BM_Composite<true>)->Name("BM_Polfilter")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Composite<false>)->Name("BM_ReduceFog")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Stage range(1) of the composite alone, in place on a copy of the photo.
template <bool Polfilter>
void BM_Stage(benchmark::State& st) {
    bench::ThreadScope threads(int(st.range(0)));
    const Stage& stage = Polfilter ? kPolfilterStages[st.range(1)] : kReduceFogStages[st.range(1)];
    const MP_OperatorEntry entry =
        stage.name ? kf::style::tableEntry(stage.name) : MP_OperatorEntry(MP_calcPixelGradationLagrange);
    if (!entry) {
        st.SkipWithError("stage not built in");
        return;
    }
    const std::vector<uint16_t>& src = photo24();
    std::vector<uint16_t> work = src;
    const MP_Params block = compositeBlock(Polfilter);
    {
        MP_Params p = block;
        stage.rows(p);
        entry(kW, kH, work.data(), work.data(), 6, 6, &p);
    }
    const double cpu0 = processCpuMs();
    for (auto _ : st) {
        MP_Params p = block;
        stage.rows(p);
        entry(kW, kH, work.data(), work.data(), 6, 6, &p);
        benchmark::DoNotOptimize(work.data());
    }
    setProcessCpu(st, cpu0);
    st.SetLabel(stage.name ? stage.name : "MP_calcPixelGradationLagrange");
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_Stage<true>)
    ->Name("BM_PolfilterStage")
    ->ArgsProduct({{1, 8}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Stage<false>)
    ->Name("BM_ReduceFogStage")
    ->ArgsProduct({{1, 8}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
