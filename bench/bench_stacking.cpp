// Stacking dark frames of 24 MP (6000 x 4000, 16-bit TIFF) into their mean:
// 10 and 50 frames through the whole road (decoding on the alignment job
// pool, batch by batch, summing, the mean), reported as seconds per frame
// and the peak resident memory of the run (the high-water mark is reset
// before each case), beside ImageMagick's `convert *.tif -evaluate-sequence
// mean` over the same files. The frames are hard links of one written TIFF,
// so the disk holds one frame while every path is decoded on its own.
//
// ImageMagick: the first `convert` (or `magick`) on PATH that reports itself
// as ImageMagick, or the program named by KF_BENCH_IMAGEMAGICK; skipped
// without one. It holds the whole sequence in memory (8 bytes a pixel at
// Q16), which the distribution's resource policy forbids for 24 MP frames,
// so it runs with a policy of this benchmark's own; a case is skipped when
// the memory it needs is not available.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <FreeImage.h>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <sys/resource.h>
#include <map>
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

// The process's resident high-water mark is reset, so each case reports
// its own peak (Linux; without it the peak of the whole process stays).
void resetPeakRss() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// A "Key:   123 kB" value of a /proc file in MB, -1 when missing.
double procValueMb(const char* file, const char* key) {
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

double peakRssMb() {
    const double hwm = procValueMb("/proc/self/status", "VmHWM:");
    if (hwm >= 0) return hwm;
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Seconds per frame of the program's stack, by frame count, for the ratio
// beside ImageMagick (the stacking cases run first).
std::map<int, double>& stackSeconds() {
    static std::map<int, double> s;
    return s;
}

QString imageMagick() {
    QStringList candidates;
    const QString named = qEnvironmentVariable("KF_BENCH_IMAGEMAGICK");
    if (!named.isEmpty()) candidates << named;
    for (const QString& dir : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        for (const char* name : {"convert", "magick"}) candidates << dir + QLatin1Char('/') + QLatin1String(name);
    for (const QString& c : candidates) {
        if (!QFileInfo(c).isExecutable()) continue;
        QProcess p;
        p.start(c, {QStringLiteral("-version")});
        if (p.waitForFinished(10000) && p.readAllStandardOutput().contains("Version: ImageMagick")) return c;
    }
    return QString();
}

void BM_StackDarkFrames(benchmark::State& st) {
    const QStringList files = frames(int(st.range(0)));
    kf::files::SStackSettings settings;
    settings.type = kf::files::eDarkFrames;
    settings.batch = std::max(1, MP_UI_GetThreadCount());
    resetPeakRss();
    const double before = peakRssMb();
    QElapsedTimer clock;
    clock.start();
    for (auto _ : st) {
        const kf::files::SStackResult r = kf::files::StackFrames(files, settings, {});
        if (r.used != files.size()) st.SkipWithError("frames were left out");
        benchmark::DoNotOptimize(r.image.data());
    }
    stackSeconds()[int(files.size())] = double(clock.nsecsElapsed()) / 1e9 / double(files.size());
    st.counters["s/frame"] = benchmark::Counter(double(files.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
    st.counters["peakRSS_MB"] = peakRssMb();
    st.counters["baseRSS_MB"] = before;
    // What the batch may hold: the 32-bit sum, the mean, and per frame of a
    // batch its decoded bitmap and its 16-bit buffer.
    const double frameMb = double(kW) * kH * 6 / (1024.0 * 1024.0);
    st.counters["boundRSS_MB"] = before + frameMb * 2 + frameMb * 2 * settings.batch + frameMb;
    st.counters["batch"] = settings.batch;
}
BENCHMARK(BM_StackDarkFrames)->Arg(10)->Arg(50)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ImageMagickMean(benchmark::State& st) {
    static const QString convert = imageMagick();
    if (convert.isEmpty()) {
        st.SkipWithError("ImageMagick is not installed");
        return;
    }
    const QStringList files = frames(int(st.range(0)));
    // The sequence at 8 bytes a pixel, the sum and the result, with room
    // left for the rest of the machine.
    const double needMb = double(kW) * kH * 8 * (double(files.size()) + 2) / (1024.0 * 1024.0);
    if (procValueMb("/proc/meminfo", "MemAvailable:") < needMb + 4096) {
        st.SkipWithError("not enough memory available for ImageMagick's sequence");
        return;
    }
    QFile policy(folder().filePath(QStringLiteral("policy.xml")));
    if (policy.open(QIODevice::WriteOnly))
        policy.write(QStringLiteral("<policymap>\n"
                                    "  <policy domain=\"resource\" name=\"memory\" value=\"%1MiB\"/>\n"
                                    "  <policy domain=\"resource\" name=\"map\" value=\"%1MiB\"/>\n"
                                    "  <policy domain=\"resource\" name=\"area\" value=\"1GP\"/>\n"
                                    "  <policy domain=\"resource\" name=\"disk\" value=\"%1MiB\"/>\n"
                                    "</policymap>\n")
                         .arg(qint64(needMb) + 1024)
                         .toUtf8());
    policy.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MAGICK_CONFIGURE_PATH"), folder().path());
    QElapsedTimer clock;
    clock.start();
    for (auto _ : st) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(convert, QStringList(files) << QStringLiteral("-evaluate-sequence") << QStringLiteral("mean")
                                            << folder().filePath(QStringLiteral("magick_mean.tif")));
        p.waitForFinished(-1);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            static QByteArray why;  // outlives the report
            why = "convert failed: " + p.readAllStandardError().left(300);
            st.SkipWithError(why.constData());
        }
    }
    const double perFrame = double(clock.nsecsElapsed()) / 1e9 / double(files.size());
    st.counters["s/frame"] = benchmark::Counter(double(files.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
    // The goal: the program's stack within 1.5 x of this.
    const auto stacked = stackSeconds().find(int(files.size()));
    if (stacked != stackSeconds().end() && perFrame > 0) st.counters["stack_over_magick"] = stacked->second / perFrame;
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
