// The synthetic exposure series and the before/after video on a 24 MP
// photograph.
//
// - Nine-image series: the nine power curves built and the picture mapped
//   through each, in row bands on all cores (Arg 1) against the one loop
//   (Arg 0; the outputs are checked to be identical), beside libvips'
//   maplut over the same nine tables (when libvips is built in).
// - Video: the whole road of the export without its dialogs (14 wipe
//   frames, fit into the canvas, JPEG through the image writer, the
//   container), and the container step alone against
//   `ffmpeg -framerate 15 -i %04d.jpg -c copy out.mov` on the same frames
//   (skipped without ffmpeg).
// libvips before Qt (bench_common.h), whose keywords clash with its headers.
#ifdef KF_BENCH_WITH_VIPS
#include <vips/vips.h>
#endif

#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "files/crop_data.h"
#include "files/image_writer.h"
#include "files/series/synthetic_series.h"
#include "files/video/quicktime_movie.h"
#include "files/video/wipe_frames.h"

namespace {

// At 6000 x 4000 with three 16-bit samples a pixel, one full-size picture is 72 million samples or
// 144 MB, so the cases reuse their picture buffers between iterations where they can.
constexpr int kW = bench::kFull.w, kH = bench::kFull.h;

const std::vector<uint16_t>& photo() { return bench::photo24(QStringLiteral("astronaut.png")); }

// The loops take the number of curves from this choice's count, so another index here changes the
// measured series without touching them.
const kf::files::SSeriesChoice& nine() { return kf::files::SeriesChoice(2); }

// The equality check runs before the timed loop and on one exponent, 0.25. The loop then rebuilds
// the one table and overwrites the one output for each curve, so neither allocation nor nine
// pictures' worth of memory enters the figure.
void BM_SeriesNine(benchmark::State& st) {
    const bool banded = st.range(0) != 0;
    const auto& src = photo();
    std::vector<uint16_t> out(src.size()), table(kf::files::kCurveEntries);
    {
        // Both ways give the same picture.
        std::vector<uint16_t> other(src.size());
        kf::files::BuildExposureCurve(0.25f, table.data());
        kf::files::MapThroughCurve(src.data(), out.data(), kW, kH, table.data(), true);
        kf::files::MapThroughCurve(src.data(), other.data(), kW, kH, table.data(), false);
        if (out != other) {
            st.SkipWithError("banded and single-threaded outputs differ");
            return;
        }
    }
    for (auto _ : st) {
        for (int k = 0; k < nine().count; ++k) {
            // The table has to be filled before the mapping reads it. Building it counts towards
            // the time here, whereas the libvips case prepares its tables before the loop.
            kf::files::BuildExposureCurve(kf::files::SeriesExponent(nine(), k), table.data());
            kf::files::MapThroughCurve(src.data(), out.data(), kW, kH, table.data(), banded);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // The size handed over is one picture's, although an iteration maps that picture once per
    // curve.
    bench::setPixelCounters(st, kW, kH);
}
// Wall time is what shows the gain of the bands: work done on other threads would not appear in
// the main thread's CPU time.
BENCHMARK(BM_SeriesNine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KF_BENCH_WITH_VIPS
void BM_SeriesNineVipsMaplut(benchmark::State& st) {
    const auto& src = photo();
    // Each curve gets a vector of its own, so all tables exist before timing starts and the loop
    // measures the mapping alone.
    std::vector<std::vector<uint16_t>> tables(size_t(nine().count), std::vector<uint16_t>(kf::files::kCurveEntries));
    for (int k = 0; k < nine().count; ++k)
        kf::files::BuildExposureCurve(kf::files::SeriesExponent(nine(), k), tables[size_t(k)].data());
    // libvips wraps this memory without copying it, so the photograph must outlive the image. The
    // length is in bytes, hence the factor of the sample size.
    VipsImage* in = vips_image_new_from_memory(src.data(), src.size() * sizeof(uint16_t), kW, kH, 3,
                                               VIPS_FORMAT_USHORT);
    auto run = [&](const std::vector<uint16_t>& table) {
        // A table of 65536 x 1 with one band is applied to all three bands of the picture, and a
        // 16-bit sample is its index directly: sample 300 becomes entry 300.
        VipsImage* lut = vips_image_new_from_memory(table.data(), table.size() * sizeof(uint16_t), 65536, 1, 1,
                                                    VIPS_FORMAT_USHORT);
        VipsImage* out = nullptr;
        const bool ok = vips_maplut(in, &out, lut, nullptr) == 0;
        if (ok) {
            size_t size = 0;
            // libvips evaluates lazily: vips_maplut only sets up the operation, and writing to
            // memory makes it compute the pixels. Without this step the loop would time almost
            // nothing. The returned block belongs to the caller and is freed below.
            void* pixels = vips_image_write_to_memory(out, &size);
            benchmark::DoNotOptimize(pixels);
            g_free(pixels);
            g_object_unref(out);
        }
        g_object_unref(lut);
        return ok;
    };
    run(tables[0]);  // the library's start-up is not measured
    for (auto _ : st) {
        // The tables are the program's; libvips maps with them.
        for (const auto& t : tables)
            if (!run(t)) {
                st.SkipWithError(vips_error_buffer());
                break;
            }
    }
    g_object_unref(in);
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_SeriesNineVipsMaplut)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// The directory is made on first use and deleted with its contents when the program ends. The JPEG
// frames and the movies of all video cases share it, so their file names must not collide by
// accident.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The 14 frames of a 24 MP before/after pair written as JPEG into the
// folder, as the export writes them; their paths.
QStringList writeFrames(const std::vector<uint16_t>& before, const std::vector<uint16_t>& after,
                        std::vector<uint16_t>& frame) {
    // The fit depends on the picture's size alone, so one result and one pair of scratch buffers
    // serve all frames.
    const kf::files::SVideoFit fit = kf::files::FitVideoFrame(kW, kH);
    std::vector<uint16_t> fitted(size_t(fit.width) * fit.height * 3);
    std::vector<uint16_t> canvas(size_t(kf::files::kVideoWidth) * kf::files::kVideoHeight * 3);
    SCropData caption;
    caption.bUsed = 1;
    caption.bSubTitleBackground = 1;
    caption.iSubTitleSize = 0;
    caption.strText = kf::files::VideoCaption(QStringLiteral("Hafen"), QStringLiteral("Anna"));
    kf::files::SImageWriteOptions o;
    o.quality = 90;
    // The options keep a pointer to the local caption, which therefore has to live until the last
    // frame is saved.
    o.crop = &caption;
    QStringList files;
    for (int n = 0; n < kf::files::kVideoFrameCount; ++n) {
        // Each frame is composed at full size into the caller's buffer, which needs room for kW x
        // kH x 3 samples, and only then scaled onto the video canvas.
        kf::files::ComposeWipeFrame(before.data(), after.data(), kW, kH, n, frame.data());
        kf::files::RenderVideoCanvas(frame.data(), kW, kH, fit, fitted.data(), canvas.data());
        // Four digits padded with zeros, so frame 7 is 0007.jpg. The ffmpeg case finds the files
        // through the pattern %04d.jpg, so both must change together.
        const QString file = folder().path() + QStringLiteral("/%1.jpg").arg(n, 4, 10, QLatin1Char('0'));
        // The first failed write gives up and returns an empty list, which callers can test for;
        // frames already written stay in the folder.
        if (!kf::files::SaveImageFile(file, canvas.data(), kf::files::kVideoWidth, kf::files::kVideoHeight, o))
            return {};
        files << file;
    }
    return files;
}

// The "after" picture is the inverted photograph, 10000 becoming 55535, made once from a copy so
// that the "before" picture stays as it is.
const std::vector<uint16_t>& processed() {
    static std::vector<uint16_t> after = [] {
        std::vector<uint16_t> a = photo();
        for (auto& v : a) v = uint16_t(65535 - v);
        return a;
    }();
    return after;
}

void BM_VideoFromFullSize(benchmark::State& st) {
    std::vector<uint16_t> frame(photo().size());
    const QString movie = folder().path() + QStringLiteral("/video.mov");
    for (auto _ : st) {
        const QStringList frames = writeFrames(photo(), processed(), frame);
        if (frames.isEmpty() ||
            !kf::files::WriteQuickTimeMovie(movie, frames, kf::files::kVideoWidth, kf::files::kVideoHeight,
                                            "Keenframe1.19")) {
            st.SkipWithError("the export failed");
            return;
        }
        // These are the same paths that preparedFrames() writes once and keeps, so this case has
        // to run before that list is built; it is registered ahead of the container cases.
        for (const QString& f : frames) QFile::remove(f);
    }
    st.counters["MB"] = double(QFile(movie).size()) / 1e6;
    bench::setPixelCounters(st, kW, kH);
}
BENCHMARK(BM_VideoFromFullSize)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frames are written on the first call and stay on disk, so both container cases work on the
// same files.
const QStringList& preparedFrames() {
    static QStringList files = [] {
        std::vector<uint16_t> frame(photo().size());
        return writeFrames(photo(), processed(), frame);
    }();
    return files;
}

void BM_MovieContainer(benchmark::State& st) {
    const QString movie = folder().path() + QStringLiteral("/container.mov");
    for (auto _ : st) {
        if (!kf::files::WriteQuickTimeMovie(movie, preparedFrames(), kf::files::kVideoWidth,
                                            kf::files::kVideoHeight, "Keenframe1.19")) {
            st.SkipWithError("the container writer failed");
            return;
        }
    }
    st.counters["MB"] = double(QFile(movie).size()) / 1e6;
}
BENCHMARK(BM_MovieContainer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MovieContainerFfmpeg(benchmark::State& st) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        st.SkipWithError("ffmpeg is not installed");
        return;
    }
    const QString movie = folder().path() + QStringLiteral("/ffmpeg.mov");
    // With "-c copy" ffmpeg packs the JPEG data without encoding it again, which matches the work
    // of the container writer. "-y" lets each iteration overwrite the movie without a question.
    const QStringList args = {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                              QStringLiteral("-framerate"), QStringLiteral("15"), QStringLiteral("-i"),
                              folder().path() + QStringLiteral("/%04d.jpg"), QStringLiteral("-c"),
                              QStringLiteral("copy"), movie};
    // ffmpeg reads the frames from the folder, not from this list; the call makes sure they exist,
    // and does so outside the measured time.
    if (preparedFrames().isEmpty()) {
        st.SkipWithError("no frames");
        return;
    }
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        const int rc = QProcess::execute(ffmpeg, args);
        // Manual timing needs a time in seconds from each iteration: 250,000,000 ns is reported as
        // 0.25. It covers the whole process, its start included.
        st.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
        // QProcess::execute returns a negative value when the program cannot start or crashes, so
        // the test against zero catches these as well as ffmpeg's own errors.
        if (rc != 0) {
            st.SkipWithError("ffmpeg failed");
            return;
        }
    }
    st.counters["MB"] = double(QFile(movie).size()) / 1e6;
}
BENCHMARK(BM_MovieContainerFfmpeg)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
