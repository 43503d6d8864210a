// Writing an undo level's pictures from a 24 MP 16-bit result (6000 x 4000,
// screen 1920 wide), step by step: the resample into the 640 x 427 canvas
// area (beside libvips' resize of the same image to the same size), the
// whole canvas, the 8-bit PNG of the canvas and the 160 x 120 thumbnail
// with its file. And removing the 45 oldest of 50 undo levels (each with a
// project file, a data folder of four files and the pictures) beside
// `rm -r` of the same 45 folders.
// libvips (through glib) names a member "signals", which Qt defines as a
// keyword: it comes before any Qt header.
#ifdef KF_BENCH_WITH_VIPS
#include <vips/vips.h>
#endif

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "bench_common.h"
#include "core/image_ops.h"
#include "files/image_writer.h"
#include "files/undo/undo_levels.h"

namespace {

constexpr int kCanvasW = 640, kCanvasH = 480, kScaledW = 640, kScaledH = 427;

const std::vector<uint16_t>& result() { return bench::photo24(QStringLiteral("astronaut.png")); }

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void BM_UndoResample(benchmark::State& st) {
    const auto& src = result();
    std::vector<uint16_t> dst(size_t(kScaledW) * kScaledH * 3);
    for (auto _ : st) {
        MP_MT_zoomPreviewPicture(float(kScaledW), float(kScaledH), float(kScaledW), float(bench::kFull.w),
                                 float(bench::kFull.h), 0.0f, 0.0f, float(bench::kFull.w), float(bench::kFull.h),
                                 src.data(), dst.data());
        benchmark::DoNotOptimize(dst.data());
    }
    bench::setPixelCounters(st, bench::kFull.w, bench::kFull.h);
}
BENCHMARK(BM_UndoResample)->Unit(benchmark::kMillisecond);

#ifdef KF_BENCH_WITH_VIPS
void BM_VipsResize(benchmark::State& st) {
    const auto& src = result();
    for (auto _ : st) {
        VipsImage* in =
            vips_image_new_from_memory(src.data(), src.size() * 2, bench::kFull.w, bench::kFull.h, 3, VIPS_FORMAT_USHORT);
        VipsImage* out = nullptr;
        vips_resize(in, &out, double(kScaledW) / bench::kFull.w, "vscale", double(kScaledH) / bench::kFull.h,
                    nullptr);
        size_t n = 0;
        void* mem = vips_image_write_to_memory(out, &n);
        g_free(mem);
        g_object_unref(out);
        g_object_unref(in);
    }
    bench::setPixelCounters(st, bench::kFull.w, bench::kFull.h);
}
BENCHMARK(BM_VipsResize)->Unit(benchmark::kMillisecond);
#endif

void BM_UndoCanvas(benchmark::State& st) {
    const auto& src = result();
    for (auto _ : st) {
        auto canvas = kf::files::BuildUndoCanvas(src.data(), bench::kFull.w, bench::kFull.h, kCanvasW, kCanvasH,
                                                 0x2E2E2E);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_UndoCanvas)->Unit(benchmark::kMillisecond);

const kf::files::SRgb16Picture& canvas() {
    static const kf::files::SRgb16Picture c =
        kf::files::BuildUndoCanvas(result().data(), bench::kFull.w, bench::kFull.h, kCanvasW, kCanvasH, 0x2E2E2E);
    return c;
}

void BM_UndoPng(benchmark::State& st) {
    const QString path = folder().path() + QStringLiteral("/undo.pn8");
    kf::files::SImageWriteOptions o;
    o.quality = 98;
    for (auto _ : st)
        if (!kf::files::SaveImageFile(path, canvas().pixels.data(), kCanvasW, kCanvasH, o)) st.SkipWithError("write");
}
BENCHMARK(BM_UndoPng)->Unit(benchmark::kMillisecond);

void BM_UndoThumbnail(benchmark::State& st) {
    const QString path = folder().path() + QStringLiteral("/undo.dat");
    for (auto _ : st) {
        const auto thumb = kf::files::BuildUndoThumbnail(canvas());
        if (!kf::files::WriteUndoThumbnail(path, thumb)) st.SkipWithError("write");
    }
}
BENCHMARK(BM_UndoThumbnail)->Unit(benchmark::kMicrosecond);

// 50 undo levels as the writer leaves them (small files: the cost is the
// folder work, not the bytes).
QString makeLevels(int n) {
    const QString user = folder().path() + QStringLiteral("/user/");
    QDir(user).removeRecursively();
    for (int i = 0; i < n; ++i) {
        const QString level = user + QStringLiteral("temp%1/").arg(i);
        QDir().mkpath(level + QStringLiteral("undo.keenframedata"));
        for (const char* name : {"undo.keenframeProject", "undo.png", "undo.dat", "datetime.ini",
                                 "undo.keenframedata/a.dat", "undo.keenframedata/b.dat",
                                 "undo.keenframedata/c.dat", "undo.keenframedata/d.dat"}) {
            QFile f(level + QLatin1String(name));
            if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(4096, 'x'));
        }
    }
    return user;
}

void BM_RemoveOldest45Of50(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        const QString user = makeLevels(50);
        st.ResumeTiming();
        QString failed;
        if (!kf::files::RemoveOldestUndoLevels(user, 45, 49, &failed)) st.SkipWithError("remove");
    }
}
BENCHMARK(BM_RemoveOldest45Of50)->Unit(benchmark::kMillisecond);

void BM_RmR45(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        const QString user = makeLevels(50);
        QStringList args{QStringLiteral("-r")};
        for (int i = 0; i < 45; ++i) args << user + QStringLiteral("temp%1").arg(i);
        st.ResumeTiming();
        if (QProcess::execute(QStringLiteral("rm"), args) != 0) st.SkipWithError("rm");
    }
}
BENCHMARK(BM_RmR45)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
