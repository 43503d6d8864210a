// Stacking dark frames of 24 MP (6000 x 4000, 16-bit TIFF) into their mean:
// 10 and 50 frames through the whole road (decoding on the alignment job
// pool, batch by batch, summing, the mean), reported as seconds per frame
// and the process's peak resident memory, beside ImageMagick's
// `convert *.tif -evaluate-sequence mean` over the same files (skipped
// without it). The frames are hard links of one written TIFF, so the disk
// holds one frame while every path is decoded on its own.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <FreeImage.h>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <sys/resource.h>
#include <unistd.h>

#include "core/image_ops.h"
#include "files/export/web_animation.h"
#include "files/image_writer.h"
#include "files/stacking/frame_stack.h"
#include "files/video/wipe_frames.h"

namespace {

constexpr int kW = bench::kFull.w, kH = bench::kFull.h;

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// n frame paths (hard links of one synthetic frame).
QStringList frames(int n) {
    const QString first = folder().filePath(QStringLiteral("frame_0000.tif"));
    if (!QFile::exists(first)) {
        FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, kW, kH);
        for (int y = 0; y < kH; ++y) {
            auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, y));
            for (int x = 0; x < kW; ++x) {
                row[x].red = uint16_t((x * 7 + y * 3) & 0x0FFF);
                row[x].green = uint16_t((x * 5 + y * 11) & 0x0FFF);
                row[x].blue = uint16_t((x ^ y) & 0x0FFF);
            }
        }
        FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(first).constData(), TIFF_NONE);
        FreeImage_Unload(bmp);
    }
    QStringList list{first};
    for (int i = 1; i < n; ++i) {
        const QString p = folder().filePath(QStringLiteral("frame_%1.tif").arg(i, 4, 10, QLatin1Char('0')));
        if (!QFile::exists(p)) ::link(QFile::encodeName(first).constData(), QFile::encodeName(p).constData());
        list << p;
    }
    return list;
}

double peakRssMb() {
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_StackDarkFrames(benchmark::State& st) {
    const QStringList files = frames(int(st.range(0)));
    kf::files::SStackSettings settings;
    settings.type = kf::files::eDarkFrames;
    settings.batch = std::max(1, MP_UI_GetThreadCount());
    for (auto _ : st) {
        const kf::files::SStackResult r = kf::files::StackFrames(files, settings, {});
        if (r.used != files.size()) st.SkipWithError("frames were left out");
        benchmark::DoNotOptimize(r.image.data());
    }
    st.counters["s/frame"] = benchmark::Counter(double(files.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
    st.counters["peakRSS_MB"] = peakRssMb();
}
BENCHMARK(BM_StackDarkFrames)->Arg(10)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ImageMagickMean(benchmark::State& st) {
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty()) {
        st.SkipWithError("ImageMagick's convert is not installed");
        return;
    }
    const QStringList files = frames(int(st.range(0)));
    for (auto _ : st) {
        QProcess p;
        p.start(convert, QStringList(files) << QStringLiteral("-evaluate-sequence") << QStringLiteral("mean")
                                            << folder().filePath(QStringLiteral("magick_mean.tif")));
        p.waitForFinished(-1);
        if (p.exitCode() != 0) st.SkipWithError("convert failed");
    }
    st.counters["s/frame"] = benchmark::Counter(double(files.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImageMagickMean)->Arg(10)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The web animation from a 6000 x 4000 result: 14 wipe frames composed,
// scaled to 1280 x 853 and written as JPEG through the image writer, and the
// page. Goal: under 3 s in total.
void BM_WebAnimation(benchmark::State& st) {
    std::vector<uint16_t> before(size_t(kW) * kH * 3), after(before.size()), frame(before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        before[i] = uint16_t((i * 37) & 0xFFFF);
        after[i] = uint16_t(65535 - before[i]);
    }
    const QSize out = kf::files::WebAnimationSize(kW, kH);
    std::vector<uint16_t> scaled(size_t(out.width()) * out.height() * 3);
    kf::files::SImageWriteOptions o;
    o.quality = 90;
    for (auto _ : st) {
        for (int k = 0; k < kf::files::kWebAnimationFrames; ++k) {
            kf::files::ComposeWipeFrame(before.data(), after.data(), kW, kH, k, frame.data());
            MP_MT_zoomPreviewPicture(float(out.width()), float(out.height()), float(out.width()), float(kW), float(kH),
                                     0.0f, 0.0f, float(kW), float(kH), frame.data(), scaled.data());
            const QString file = folder().filePath(QStringLiteral("%1.jpg").arg(k, 4, 10, QLatin1Char('0')));
            if (!kf::files::SaveImageFile(file, scaled.data(), out.width(), out.height(), o))
                st.SkipWithError("a frame was not written");
        }
        QFile page(folder().filePath(QStringLiteral("Web.html")));
        if (page.open(QIODevice::WriteOnly)) page.write(kf::files::BuildWebAnimationPage({}));
    }
}
BENCHMARK(BM_WebAnimation)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
