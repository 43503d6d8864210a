// Opening a picture the way the command line does: the check pass over the
// files (headers only), the decode and the first result of the new series,
// each alone; and the check pass over 100 mixed 24 MP files next to
// `vipsheader` over the same files (goal: within 2x of it).
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <FreeImage.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <unistd.h>
#include <vector>

#include "core/mp_core.h"
#include "model/exposure_series.h"
#include "model/image_loader.h"

namespace {

constexpr int kW = bench::kFull.w, kH = bench::kFull.h;  // 24 MP
QString g_jpeg;
QStringList g_mixed;  // 100 files: JPEG, 8-bit TIFF, 16-bit TIFF and PNG in turn

FIBITMAP* makeImage(bool sixteen) {
    FIBITMAP* bmp = sixteen ? FreeImage_AllocateT(FIT_RGB16, kW, kH) : FreeImage_Allocate(kW, kH, 24);
    for (int y = 0; y < kH; ++y) {
        BYTE* line = FreeImage_GetScanLine(bmp, y);
        for (int x = 0; x < kW; ++x) {
            if (!sixteen) {
                line[x * 3 + 0] = BYTE(y * 255 / kH);
                line[x * 3 + 1] = BYTE((x ^ y) & 0xFF);
                line[x * 3 + 2] = BYTE(x * 255 / kW);
            } else {
                FIRGB16* p = reinterpret_cast<FIRGB16*>(line) + x;
                p->red = WORD(x * 65535 / kW), p->green = WORD((x * 31 + y * 17) & 0xFFFF), p->blue = WORD(y * 65535 / kH);
            }
        }
    }
    return bmp;
}

void prepare(const QString& folder) {
    FIBITMAP* eight = makeImage(false);
    FIBITMAP* sixteen = makeImage(true);
    const QString sources[4] = {folder + "/src.jpg", folder + "/src8.tif", folder + "/src16.tif", folder + "/src.png"};
    FreeImage_Save(FIF_JPEG, eight, QFile::encodeName(sources[0]).constData(), JPEG_QUALITYGOOD);
    FreeImage_Save(FIF_TIFF, eight, QFile::encodeName(sources[1]).constData(), TIFF_NONE);
    FreeImage_Save(FIF_TIFF, sixteen, QFile::encodeName(sources[2]).constData(), TIFF_NONE);
    FreeImage_Save(FIF_PNG, eight, QFile::encodeName(sources[3]).constData(), PNG_Z_BEST_SPEED);
    FreeImage_Unload(eight);
    FreeImage_Unload(sixteen);
    g_jpeg = sources[0];
    // A hundred names over the four files (hard links: one copy on disk,
    // one header read per name).
    for (int i = 0; i < 100; ++i) {
        const QString& src = sources[i % 4];
        const QString name = folder + QString::asprintf("/mixed_%03d", i) + src.mid(src.lastIndexOf('.'));
        if (::link(QFile::encodeName(src).constData(), QFile::encodeName(name).constData()) != 0)
            QFile::copy(src, name);
        g_mixed << name;
    }
}

// The check pass of the loading slots: headers only, on the loader threads.
int checkPass(const QStringList& files) {
    CImageLoader checker;
    for (const QString& f : files) checker.AddFile(f, false);
    checker.Load();
    int ok = 0;
    for (int i = 0; i < checker.Count(); ++i) ok += checker.GetResult(i).ok ? 1 : 0;
    return ok;
}

void BM_OpenCheck(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(checkPass({g_jpeg}));
    state.SetLabel("24 MP JPEG, check");
}

void BM_OpenDecode(benchmark::State& state) {
    for (auto _ : state) {
        FIBITMAP* bmp = kfload::LoadImageToFiBitmap(g_jpeg);
        benchmark::DoNotOptimize(bmp);
        FreeImage_Unload(bmp);
    }
    state.SetLabel("24 MP JPEG, decode");
}

// From the decoded bitmap to the series' first result.
void BM_OpenFirstResult(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        VecSExp list(1);
        list[0].path = g_jpeg;
        list[0].bitmap = kfload::LoadImageToFiBitmap(g_jpeg);
        auto* series = new CExposureSeries();
        state.ResumeTiming();
        benchmark::DoNotOptimize(series->LoadImages(list));
        state.PauseTiming();
        delete series;
        state.ResumeTiming();
    }
    state.SetLabel("24 MP JPEG, first result");
}

void BM_CheckPassMixed100(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(checkPass(g_mixed));
    state.SetLabel("100 mixed 24 MP files");
}

// The reference: one vipsheader process over the same hundred files.
void BM_VipsHeaderMixed100(benchmark::State& state) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("vipsheader"));
    if (program.isEmpty()) {
        state.SkipWithError("vipsheader not installed");
        return;
    }
    for (auto _ : state) {
        QProcess p;
        p.start(program, g_mixed);
        p.waitForFinished(-1);
        benchmark::DoNotOptimize(p.exitCode());
    }
    state.SetLabel("vipsheader, 100 mixed 24 MP files");
}

}  // namespace

BENCHMARK(BM_OpenCheck)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenFirstResult)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckPassMixed100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsHeaderMixed100)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QTemporaryDir dir;
    return bench::runBenchmarks(argc, argv, [&dir] { prepare(dir.path()); });
}
