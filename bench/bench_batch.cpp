// Batch processing of 20 photographs of 24 MP (JPEG) with a sharpening
// stack and JPEG output: the batch window's run against a plain loop that
// loads each photo through the model, runs the same stack through the same
// pipeline and writes it with the same writer at quality 100, one photo
// after the other on one thread; `vips sharpen` on the same files as a
// reference. Counters: photos per second and the peak resident memory after
// photos 3, 10 and 20 (the peak is reset before each run).
#ifdef KF_BENCH_WITH_VIPS
#include <vips/vips.h>
#endif

#include "bench_common.h"

#include <FreeImage.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest/QTest>
#include <fstream>
#include <memory>
#include <string>

#include "app/progress_service.h"
#include "batch/batch_window.h"
#include "files/image_writer.h"
#include "gui/controls.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_lock.h"

namespace {

constexpr int kPhotos = 20;

QTemporaryDir* g_folder = nullptr;
QStringList g_files;

// Peak resident memory of the process in MB, and its reset.
double peakRssMb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}
void resetPeakRss() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// Writes the 20 photographs (four photographs of python3-skimage scaled to
// 24 MP, in turn) as JPEG files.
void makePhotos() {
    g_folder = new QTemporaryDir();
    const char* names[] = {"astronaut.png", "coffee.png", "chelsea.png", "rocket.jpg"};
    for (int i = 0; i < kPhotos; ++i) {
        const std::vector<uint16_t>& src = bench::photo24(QString::fromLatin1(names[i % 4]));
        const int w = bench::kFull.w, h = bench::kFull.h;
        FIBITMAP* bmp = FreeImage_Allocate(w, h, 24);
        for (int y = 0; y < h; ++y) {
            BYTE* line = FreeImage_GetScanLine(bmp, h - 1 - y);
            const uint16_t* s = src.data() + size_t(y) * size_t(w) * 3;
            for (int x = 0; x < w; ++x) {
                line[x * 3 + FI_RGBA_RED] = BYTE(s[3 * x] >> 8);
                line[x * 3 + FI_RGBA_GREEN] = BYTE(s[3 * x + 1] >> 8);
                line[x * 3 + FI_RGBA_BLUE] = BYTE(s[3 * x + 2] >> 8);
            }
        }
        const QString path = g_folder->filePath(QStringLiteral("photo_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        FreeImage_Save(FIF_JPEG, bmp, QFile::encodeName(path).constData(), 95);
        FreeImage_Unload(bmp);
        g_files << path;
    }
}

// The sharpening stack both runs use.
std::shared_ptr<CPostProcessing> sharpenStack() {
    auto stack = std::make_shared<CPostProcessing>();
    SPPOperator op;
    op.Kernel = QStringLiteral("MP_calcPixelSharpen");
    op.uiHash = PPKernelHash(op.Kernel);
    for (float v : {0.6f, 0.4f, 0.5f}) {
        SPPParameter p;
        p.pfValues[0] = v;
        op.Parameters.append(p);
    }
    stack->m_vOperators.append(op);
    return stack;
}

void setRssCounters(benchmark::State& st, const double rss[3]) {
    st.counters["rss3_MB"] = rss[0];
    st.counters["rss10_MB"] = rss[1];
    st.counters["rss20_MB"] = rss[2];
    st.counters["rss_growth_%"] = rss[0] > 0 ? (rss[2] / rss[0] - 1.0) * 100.0 : 0.0;
}

void recordRss(int done, double rss[3]) {
    if (done == 3) rss[0] = peakRssMb();
    if (done == 10) rss[1] = peakRssMb();
    if (done == 20) rss[2] = peakRssMb();
}

void BM_BatchRun(benchmark::State& st) {
    QTemporaryDir out;
    auto window = std::make_unique<HDRBatchWindow>(nullptr, nullptr, nullptr);
    window->m_pPresetOverride = sharpenStack();
    double rss[3] = {};
    for (auto _ : st) {
        st.PauseTiming();
        window->show();
        window->m_pSourceEdit->setText(g_folder->path());
        QTest::qWaitFor([&] { return window->PreviewsDone() && !window->IsLoading(); }, 600000);
        window->m_pTargetEdit->setText(out.path());
        std::atomic<int> done{0};
        window->m_OnSeriesDone = [&](int) { recordRss(++done, rss); };
        resetPeakRss();
        st.ResumeTiming();
        window->startClicked();
        QTest::qWaitFor([&] { return !window->IsRunning() && !window->Progress(); }, 1800000);
        st.PauseTiming();
        window->close();
        for (const QString& f : QDir(out.path()).entryList(QDir::Files)) QFile::remove(out.filePath(f));
        st.ResumeTiming();
    }
    st.counters["photos/s"] = benchmark::Counter(double(st.iterations()) * kPhotos, benchmark::Counter::kIsRate);
    setRssCounters(st, rss);
}

void BM_SingleImageLoop(benchmark::State& st) {
    QTemporaryDir out;
    const std::shared_ptr<CPostProcessing> stack = sharpenStack();
    double rss[3] = {};
    for (auto _ : st) {
        resetPeakRss();
        kfmodel::SetPreviewMode(false);
        int done = 0;
        for (const QString& file : g_files) {
            std::vector<uint16_t> result;
            int w = 0, h = 0;
            {
                kfpipeline::CRunGuard guard;
                CExposureSeries series(false);
                VecSExp list{SExp{file, nullptr, -1.0f}};
                series.LoadImages(list);
                const uint16_t* src = series.GetCurrentImage(&w, &h);
                if (!src) continue;
                const int size[2] = {w, h};
                CPostProcessing run = *stack;
                run.SetExposureSeries(&series);
                CPostProcessing::InitBuffer(src, size, size, false);
                run.Process(w, h, false);
                const unsigned short* buffer = CPostProcessing::GetWorkBuffer();
                result.assign(buffer, buffer + size_t(w) * size_t(h) * 3);
            }
            kf::files::SImageWriteOptions options;
            options.quality = 100;
            options.masterPath = file;
            kf::files::SaveImageFile(out.filePath(QFileInfo(file).completeBaseName() + QStringLiteral("_jpg.jpg")),
                                     result.data(), w, h, options);
            recordRss(++done, rss);
        }
        kfmodel::SetPreviewMode(true);
        st.PauseTiming();
        for (const QString& f : QDir(out.path()).entryList(QDir::Files)) QFile::remove(out.filePath(f));
        st.ResumeTiming();
    }
    st.counters["photos/s"] = benchmark::Counter(double(st.iterations()) * kPhotos, benchmark::Counter::kIsRate);
    setRssCounters(st, rss);
}

#ifdef KF_BENCH_WITH_VIPS
void BM_VipsSharpen(benchmark::State& st) {
    QTemporaryDir out;
    double rss[3] = {};
    for (auto _ : st) {
        resetPeakRss();
        int done = 0;
        for (const QString& file : g_files) {
            VipsImage* in = vips_image_new_from_file(QFile::encodeName(file).constData(), nullptr);
            VipsImage* sharp = nullptr;
            if (in && vips_sharpen(in, &sharp, nullptr) == 0) {
                const QByteArray target = QFile::encodeName(out.filePath(QFileInfo(file).fileName()));
                vips_jpegsave(sharp, target.constData(), "Q", 100, nullptr);
            }
            if (sharp) g_object_unref(sharp);
            if (in) g_object_unref(in);
            recordRss(++done, rss);
        }
    }
    st.counters["photos/s"] = benchmark::Counter(double(st.iterations()) * kPhotos, benchmark::Counter::kIsRate);
    setRssCounters(st, rss);
}
BENCHMARK(BM_VipsSharpen)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
#endif

BENCHMARK(BM_SingleImageLoop)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BatchRun)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
#ifdef KF_BENCH_WITH_VIPS
    if (VIPS_INIT(argv[0])) return 1;
#endif
    return bench::runBenchmarks<QApplication>(
        argc, argv,
        [] {
            HDRProgressThread::install();
            makePhotos();
        },
        [] {
            delete g_folder;
            g_folder = nullptr;
        });
}
