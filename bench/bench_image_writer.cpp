// The image file writer on a 24 MP 16-bit photograph beside the libvips
// command-line tool writing the same image: ".tiff" with LZW against
// `vips tiffsave --compression lzw`, ".jpg" against `vips copy in out.jpg[Q=95]`
// and 16-bit ".png" against `vips pngsave --compression 6`. The tool reads
// the image from its own memory-mapped format, so its time is the encoding
// plus its start; without the tool its benchmarks are skipped.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "bench_common.h"
#include "files/image_writer.h"

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}
QString pathIn(const QString& name) { return folder().path() + QLatin1Char('/') + name; }

const std::vector<uint16_t>& photo() { return bench::photo24(QStringLiteral("astronaut.png")); }

// The photograph in the tool's own format, written once through a 16-bit
// PPM (read by the tool as it is). Empty when the tool is missing.
QString vipsInput() {
    static QString input;
    static bool tried = false;
    if (tried) return input;
    tried = true;
    if (QStandardPaths::findExecutable(QStringLiteral("vips")).isEmpty()) return input;
    const QString ppm = pathIn(QStringLiteral("in.ppm"));
    if (!kf::files::SaveImageFile(ppm, photo().data(), bench::kFull.w, bench::kFull.h, {})) return input;
    const QString v = pathIn(QStringLiteral("in.v"));
    if (QProcess::execute(QStringLiteral("vips"), {QStringLiteral("copy"), ppm, v}) == 0) input = v;
    QFile::remove(ppm);
    return input;
}

void runVips(benchmark::State& st, const QStringList& args) {
    if (vipsInput().isEmpty()) {
        st.SkipWithError("the vips command-line tool is not installed");
        return;
    }
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        const int rc = QProcess::execute(QStringLiteral("vips"), args);
        st.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
        if (rc != 0) {
            st.SkipWithError("vips failed");
            return;
        }
    }
    bench::setPixelCounters(st, bench::kFull.w, bench::kFull.h);
}

void runWriter(benchmark::State& st, const QString& name, const kf::files::SImageWriteOptions& options) {
    const auto& img = photo();
    const QString out = pathIn(name);
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        const bool ok = kf::files::SaveImageFile(out, img.data(), bench::kFull.w, bench::kFull.h, options);
        st.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
        if (!ok) {
            st.SkipWithError("the writer failed");
            return;
        }
    }
    st.counters["MB"] = double(QFile(out).size()) / 1e6;
    bench::setPixelCounters(st, bench::kFull.w, bench::kFull.h);
}

void BM_WriterTiff16Lzw(benchmark::State& st) {
    kf::files::SImageWriteOptions o;
    o.format.tifCompression = 3;
    runWriter(st, QStringLiteral("kf.tiff"), o);
}
void BM_VipsTiffsaveLzw(benchmark::State& st) {
    runVips(st, {QStringLiteral("tiffsave"), vipsInput(), pathIn(QStringLiteral("vips.tif")), QStringLiteral("--compression"),
                 QStringLiteral("lzw")});
}
void BM_WriterJpegQ95(benchmark::State& st) {
    kf::files::SImageWriteOptions o;
    o.quality = 95;
    runWriter(st, QStringLiteral("kf.jpg"), o);
}
void BM_VipsJpegQ95(benchmark::State& st) {
    runVips(st, {QStringLiteral("copy"), vipsInput(), pathIn(QStringLiteral("vips.jpg[Q=95]"))});
}
void BM_WriterPng16Normal(benchmark::State& st) {
    kf::files::SImageWriteOptions o;
    o.format.pngCompression = 2;  // zlib level 6
    runWriter(st, QStringLiteral("kf.png"), o);
}
void BM_VipsPngsave16(benchmark::State& st) {
    runVips(st, {QStringLiteral("pngsave"), vipsInput(), pathIn(QStringLiteral("vips.png")), QStringLiteral("--compression"),
                 QStringLiteral("6")});
}

}  // namespace

BENCHMARK(BM_WriterTiff16Lzw)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VipsTiffsaveLzw)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriterJpegQ95)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VipsJpegQ95)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriterPng16Normal)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_VipsPngsave16)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [] { (void)vipsInput(); });
}
