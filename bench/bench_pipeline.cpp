// The post-processing run: filling the working buffer from a 24 MP result
// (against vips resize on the same picture), the run's own cost per operator
// with a runner that does nothing, and the sharpening stack from the result
// to the preview pixmap at 1 MP and 24 MP.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "bench_common.h"
#include "bench_stack.h"
#include "pipeline/pipeline_services.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_lock.h"
#include "pipeline/run_state.h"

namespace {

using bench::op;
using bench::row;

using bench::risingCurve;

CPostProcessing sharpeningStack() {
    CPostProcessing p;
    p.m_vOperators = {
        op("MP_calcPixelSharpen", {row(eSLIDER, {0.6f}), risingCurve(), row(eCOMBO, {0, 100}), row(eGEO, {})}),
        op("MP_calcPixelHDLumSharpen",
           {row(eSLIDER, {0.5f}), row(eSLIDER, {0.3f}), risingCurve(), row(eCOMBO, {0, 100}), row(eGEO, {})}),
        op("MP_calcPixelLocalContrast",
           {row(eSLIDER, {0.3f}), row(eSLIDER, {0.45f}), risingCurve(), row(eCOMBO, {0, 100}), row(eGEO, {})}),
    };
    return p;
}

void BM_InitBuffer(benchmark::State& st) {
    const std::vector<uint16_t>& src = bench::image24();
    const int size[2] = {bench::kFull.w, bench::kFull.h};
    const int box[2] = {(int)st.range(0), (int)st.range(1)};
    kfpipeline::CRunState state;
    for (auto _ : st) {
        state.InitBuffer(src.data(), size, box, true);
        benchmark::DoNotOptimize(state.PresetBuffer());
    }
    bench::setPixelCounters(st, bench::kFull.w, bench::kFull.h);
}
BENCHMARK(BM_InitBuffer)->Args({1500, 1000})->Args({210, 160})->Unit(benchmark::kMillisecond)->UseRealTime();

// vips resize of the same picture, as a separate process from its native
// format (memory-mapped): what a well-made resampler needs, start-up and
// file writing included.
QString g_vipsInput;
void BM_VipsResize(benchmark::State& st) {
    const QString vips = QStandardPaths::findExecutable("vips");
    if (vips.isEmpty() || g_vipsInput.isEmpty()) {
        st.SkipWithError("vips not installed");
        return;
    }
    const double scale = (double)st.range(0) / bench::kFull.w;
    const QString out = QFileInfo(g_vipsInput).absolutePath() + "/out.v";
    for (auto _ : st) {
        QProcess p;
        p.start(vips, {"resize", g_vipsInput, out, QString::number(scale, 'g', 10)});
        p.waitForFinished(-1);
        if (p.exitCode() != 0) st.SkipWithError("vips resize failed");
    }
    QFile::remove(out);
}
BENCHMARK(BM_VipsResize)->Arg(1500)->Arg(210)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run with a runner that does nothing: what the run itself costs per
// operator (blocks, row copies, step placement, progress).
class CNoOpRunner : public kfpipeline::IKernelRunner {
public:
    int Run(const char*, int, int, uint16_t*, uint16_t*, int, int, MP_Params*, int, float, float, bool,
            bool) override {
        return 0;
    }
};

void BM_RunOverhead(benchmark::State& st) {
    const int count = (int)st.range(0);
    CNoOpRunner runner;
    kfpipeline::SetKernelRunner(&runner);
    CPostProcessing p;
    for (int i = 0; i < count; ++i) p.m_vOperators.append(sharpeningStack().m_vOperators[i % 3]);
    const std::vector<uint16_t>& src = bench::image(bench::kPreview);
    const int size[2] = {bench::kPreview.w, bench::kPreview.h};
    const int box[2] = {-1, -1};
    kfpipeline::CRunState state;
    state.InitBuffer(src.data(), size, box, false);
    const kfpipeline::SRunInputs inputs;
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : st) {
        t.start();
        p.Process(inputs, state, bench::kPreview.w, bench::kPreview.h, false);
        ns += t.nsecsElapsed();
    }
    kfpipeline::SetKernelRunner(nullptr);
    st.counters["us_per_operator"] = double(ns) / 1000.0 / double(st.iterations()) / double(count);
}
BENCHMARK(BM_RunOverhead)->Arg(1)->Arg(3)->Arg(30)->Unit(benchmark::kMicrosecond);

// From the result to the preview pixmap: InitBuffer + Process + pixmap of the
// three-operator sharpening stack.
void BM_SharpeningStack(benchmark::State& st) {
    const bench::Size sz{(int)st.range(0), (int)st.range(1)};
    const std::vector<uint16_t>& src = bench::image(sz);
    const int size[2] = {sz.w, sz.h};
    const int box[2] = {-1, -1};
    CPostProcessing p = sharpeningStack();
    kfpipeline::CRunState state;
    const kfpipeline::SRunInputs inputs;
    for (auto _ : st) {
        kfpipeline::CRunGuard guard;
        state.InitBuffer(src.data(), size, box, false);
        p.Process(inputs, state, sz.w, sz.h, false);
        QPixmap pm = state.Pixmap(true, false);
        benchmark::DoNotOptimize(pm);
    }
    bench::setPixelCounters(st, sz.w, sz.h);
}
BENCHMARK(BM_SharpeningStack)
    ->Args({bench::kPreview.w, bench::kPreview.h})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SharpeningStack)
    ->Args({bench::kFull.w, bench::kFull.h})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The 24 MP picture as a 16-bit PPM, converted once into vips' own format.
QTemporaryDir* g_vipsDir = nullptr;
void prepareVipsInput() {
    const QString vips = QStandardPaths::findExecutable("vips");
    if (vips.isEmpty()) return;
    g_vipsDir = new QTemporaryDir();
    const QString ppm = g_vipsDir->filePath("in.ppm");
    QFile f(ppm);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QByteArray("P6\n") + QByteArray::number(bench::kFull.w) + " " + QByteArray::number(bench::kFull.h) +
            "\n65535\n");
    const std::vector<uint16_t>& img = bench::image24();
    QByteArray be(int(img.size() * 2), Qt::Uninitialized);
    for (size_t i = 0; i < img.size(); ++i) {
        be[int(2 * i)] = char(img[i] >> 8);
        be[int(2 * i + 1)] = char(img[i] & 0xff);
    }
    f.write(be);
    f.close();
    const QString v = g_vipsDir->filePath("in.v");
    if (QProcess::execute(vips, {"copy", ppm, v}) == 0) g_vipsInput = v;
    QFile::remove(ppm);
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [] { prepareVipsInput(); },
                                [] { delete g_vipsDir; });
}
