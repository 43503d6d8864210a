// How fast and how cheaply hostile input is refused: a 4 KiB TIFF whose
// header claims 65535 x 65535 pixels (12.9 GB once decoded), an OpenEXR file
// cut to 16 bytes (its decoder would loop for ever), and a project claiming
// 12000 x 12000 pixels without its pixel files (1.4 GB per exposure if the
// buffers came first). "peak_MB" is the process's peak resident memory so
// far: it stays at what the program itself needs.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "model/exposure_series.h"
#include "model/image_loader.h"
#include "model/model_services.h"

namespace {

QString g_tiff, g_exr, g_project, g_data;

struct QuietSink : kfmodel::IProgressSink {};
QuietSink g_sink;

void put16(QByteArray& b, uint32_t v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

// Baseline TIFF of 4096 bytes, 16-bit RGB, one strip inside the file.
QByteArray hugeTiff() {
    const uint32_t e[][4] = {{256, 4, 1, 65535}, {257, 4, 1, 65535}, {258, 3, 1, 16}, {259, 3, 1, 1},
                             {262, 3, 1, 2},     {273, 4, 1, 4032},  {277, 3, 1, 3},  {278, 4, 1, 65535},
                             {279, 4, 1, 64}};
    QByteArray b("II*\0", 4);
    put32(b, 8);
    put16(b, 9);
    for (const auto& x : e) {
        put16(b, x[0]);
        put16(b, x[1]);
        put32(b, x[2]);
        put32(b, x[3]);
    }
    put32(b, 0);
    b.append(QByteArray(4096 - b.size(), '\0'));
    return b;
}

void prepare(const QString& folder) {
    kfmodel::SetProgressSink(&g_sink);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    g_tiff = folder + "/huge.tif";
    QFile t(g_tiff);
    t.open(QIODevice::WriteOnly);
    t.write(hugeTiff());
    t.close();

    g_exr = folder + "/cut.exr";
    FIBITMAP* f = FreeImage_AllocateT(FIT_RGBF, 64, 64);
    FreeImage_Save(FIF_EXR, f, QFile::encodeName(folder + "/whole.exr").constData(), 0);
    FreeImage_Unload(f);
    QFile whole(folder + "/whole.exr");
    whole.open(QIODevice::ReadOnly);
    QFile cut(g_exr);
    cut.open(QIODevice::WriteOnly);
    cut.write(whole.read(16));
    cut.close();

    g_project = folder + "/huge.keenframeProject";
    g_data = folder + "/huge.keenframedata";
    QDir().mkpath(g_data);
    QSettings st(g_project, QSettings::IniFormat);
    st.setValue("ExposureSeries/Count", 2);
    st.setValue("ExposureSeries/Width", 12000);
    st.setValue("ExposureSeries/Height", 12000);
}

void peakCounter(benchmark::State& state) {
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_MB"] = double(ru.ru_maxrss) / 1024.0;
}

void refuseImage(benchmark::State& state, const QString& file) {
    for (auto _ : state) {
        CExposureSeries s;
        VecSExp list(1);
        list[0].path = file;
        if (s.LoadImages(list) != 0) state.SkipWithError("the file was loaded");
    }
    peakCounter(state);
}

void BM_RefuseTiffClaiming65535Squared(benchmark::State& state) { refuseImage(state, g_tiff); }
void BM_RefuseExrCutTo16Bytes(benchmark::State& state) { refuseImage(state, g_exr); }

void BM_RefuseProjectWithoutPixelFiles(benchmark::State& state) {
    for (auto _ : state) {
        CExposureSeries s;
        QSettings st(g_project, QSettings::IniFormat);
        s.Load(&st, g_data);
        if (!s.LastLoadFailed()) state.SkipWithError("the project was loaded");
    }
    peakCounter(state);
}

}  // namespace

BENCHMARK(BM_RefuseTiffClaiming65535Squared)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefuseExrCutTo16Bytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefuseProjectWithoutPixelFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QTemporaryDir dir;
    return bench::runBenchmarks(argc, argv, [&dir] { prepare(dir.path()); },
                                [] { kfmodel::SetProgressSink(nullptr); });
}
