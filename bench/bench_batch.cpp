// Batch processing of a folder of 20 photographs of 12 MP (JPEG) with a
// shipped sharpening preset of the post-processing dock ("Schärfe
// verbessern") and JPEG output, in photos per minute: the batch window's run
// against what a user would otherwise script over the same folder, one
// command per photo, side by side in one run on the same cores: `vips
// sharpen` (package libvips-tools) and ImageMagick's `convert -unsharp`
// (package imagemagick), each skipped when its program is not installed.
// Goal: the batch window at least as many photos per minute as either.
// Beside them a plain loop that loads each photo through the model, runs the
// same chain through the same pipeline and writes it with the same writer at
// quality 100, one photo after the other, and libvips' sharpen called as a
// library where its development files were found. Counters: photos per
// minute and the peak resident memory after photos 3, 10 and 20 (the peak is
// reset before each run, after the memory earlier runs of the process left
// in the core's and the C library's caches went back, so a run's figure does
// not depend on what ran before it; rss0_MB is the process at that point).
#ifdef KF_BENCH_WITH_VIPS
#include <vips/vips.h>
#endif

#include "bench_common.h"
#include "bench_dialogs.h"

#include <FreeImage.h>
#include <malloc.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest/QTest>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/progress_service.h"
#include "core/mp_buffers.h"
#include "core/scratch_pool.h"
#include "batch/batch_window.h"
#include "files/image_writer.h"
#include "gui/controls.h"
#include "mainwindow/mainwindow.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_lock.h"
#include "pipeline/run_state.h"
#include "postprocessing/postprocessing_dock.h"

namespace {

// 20 photos; the smoke run of the benchmarks (KF_BENCH_SMOKE set) takes 3.
int g_photos = 20;
// 12 MP, 3:2.
constexpr bench::Size kPhoto{4240, 2832};
// The dock's sharpening preset the batch runs with ("Schärfe verbessern").
constexpr int kSharpenPreset = 5;

HDRMainWindow* g_window = nullptr;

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
double currentRssMb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}
// Gives back what earlier runs left cached (the core's pool and scratch
// buffer, the C library's free memory), then sets the peak to the resident
// memory now; returns that.
double resetPeakRss() {
    MP_UI_FreeScratchPool();
    MP_UI_FreeBuffer();
    malloc_trim(0);
    {
        std::ofstream f("/proc/self/clear_refs");
        f << "5";
    }
    return currentRssMb();
}

// Writes the 20 photographs (four photographs of python3-skimage tiled at
// their own sharpness, cut to 12 MP, in turn) as JPEG files.
void makePhotos() {
    g_folder = new QTemporaryDir();
    const char* names[] = {"astronaut.png", "coffee.png", "chelsea.png", "rocket.jpg"};
    for (int i = 0; i < g_photos; ++i) {
        const std::vector<uint16_t>& src = bench::photoTiled24(QString::fromLatin1(names[i % 4]));
        const int w = kPhoto.w, h = kPhoto.h, srcW = bench::kFull.w;
        FIBITMAP* bmp = FreeImage_Allocate(w, h, 24);
        for (int y = 0; y < h; ++y) {
            BYTE* line = FreeImage_GetScanLine(bmp, h - 1 - y);
            const uint16_t* s = src.data() + size_t(y) * size_t(srcW) * 3;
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

// Picks the sharpening preset in the batch window's list, as the user does;
// false when the list does not offer it.
bool chooseSharpenPreset(HDRBatchWindow* window) {
    HDRPostProcessingDockWidget* dock = g_window ? g_window->m_pPostProcessingDockWidget : nullptr;
    if (!dock || !dock->m_pSharpenPresetComboBox) return false;
    const int at = dock->m_pSharpenPresetComboBox->findData(kSharpenPreset, Qt::UserRole);
    if (at < 0) return false;
    const int mine = window->m_pSharpenCombo->findText(dock->m_pSharpenPresetComboBox->itemText(at));
    if (mine < 0) return false;
    window->m_pSharpenCombo->setCurrentIndex(mine);
    return dock->m_pSharpenPresetComboBox->currentData(Qt::UserRole).toInt() == kSharpenPreset;
}

void setRateCounters(benchmark::State& st) {
    st.counters["photos/min"] =
        benchmark::Counter(double(st.iterations()) * g_photos * 60.0, benchmark::Counter::kIsRate);
}

void setRssCounters(benchmark::State& st, const double rss[3], double start) {
    st.counters["rss0_MB"] = start;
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
    double rss[3] = {};
    double rss0 = 0.0;
    for (auto _ : st) {
        st.PauseTiming();
        window->show();
        window->m_pSourceEdit->setText(g_folder->path());
        const auto scanned = [&] { return window->PreviewsDone() && !window->IsLoading(); };
        if (!QTest::qWaitFor(scanned, 600000)) {
            st.SkipWithError("the folder was not scanned");
            break;
        }
        if (!chooseSharpenPreset(window.get())) {
            st.SkipWithError("the sharpening preset is not offered");
            break;
        }
        if (!QTest::qWaitFor(scanned, 600000)) {
            st.SkipWithError("the previews were not made");
            break;
        }
        window->m_pTargetEdit->setText(out.path());
        std::atomic<int> done{0};
        window->m_OnSeriesDone = [&](int) { recordRss(++done, rss); };
        rss0 = resetPeakRss();
        st.ResumeTiming();
        window->startClicked();
        const bool ended = QTest::qWaitFor([&] { return !window->IsRunning() && !window->Progress(); }, 1800000);
        st.PauseTiming();
        if (!ended) {
            st.SkipWithError("the run did not end");
            break;
        }
        if (QDir(out.path()).entryList(QDir::Files).size() != g_photos) st.SkipWithError("photos were not written");
        window->close();
        for (const QString& f : QDir(out.path()).entryList(QDir::Files)) QFile::remove(out.filePath(f));
        st.ResumeTiming();
    }
    setRateCounters(st);
    setRssCounters(st, rss, rss0);
}

void BM_SingleImageLoop(benchmark::State& st) {
    QTemporaryDir out;
    // The dock's preset: the pipeline's sharpening chain reads the dock.
    HDRPostProcessingDockWidget* dock = g_window->m_pPostProcessingDockWidget;
    dock->SetSharpenPresetByIndex(kSharpenPreset);
    double rss[3] = {};
    double rss0 = 0.0;
    // Per photo: loading (decode into the model), the run, writing the JPEG.
    double stepMs[3] = {};
    int photos = 0;
    for (auto _ : st) {
        rss0 = resetPeakRss();
        kfmodel::SetPreviewMode(false);
        int done = 0;
        for (const QString& file : g_files) {
            std::vector<uint16_t> result;
            int w = 0, h = 0;
            QElapsedTimer clock;
            clock.start();
            {
                kfpipeline::CRunGuard guard;
                CExposureSeries series(false);
                VecSExp list{SExp{file}};
                series.LoadImages(list);
                const uint16_t* src = series.GetCurrentImage(&w, &h);
                if (!src) continue;
                stepMs[0] += double(clock.nsecsElapsed()) * 1e-6;
                clock.restart();
                const int size[2] = {w, h};
                CPostProcessing run;
                run.SetExposureSeries(&series);
                kfpipeline::CRunState state;
                state.InitBuffer(src, size, size, false);
                run.Process(kfpipeline::InstalledRunInputs(), state, w, h, false);
                const unsigned short* buffer = state.WorkBuffer();
                result.assign(buffer, buffer + size_t(w) * size_t(h) * 3);
                stepMs[1] += double(clock.nsecsElapsed()) * 1e-6;
                clock.restart();
            }
            kf::files::SImageWriteOptions options;
            options.quality = 100;
            options.masterPath = file;
            kf::files::SaveImageFile(out.filePath(QFileInfo(file).completeBaseName() + QStringLiteral("_jpg.jpg")),
                                     result.data(), w, h, options);
            stepMs[2] += double(clock.nsecsElapsed()) * 1e-6;
            ++photos;
            recordRss(++done, rss);
        }
        kfmodel::SetPreviewMode(true);
        st.PauseTiming();
        if (QDir(out.path()).entryList(QDir::Files).size() != g_photos) st.SkipWithError("photos were not written");
        for (const QString& f : QDir(out.path()).entryList(QDir::Files)) QFile::remove(out.filePath(f));
        st.ResumeTiming();
    }
    dock->SetSharpenPresetByIndex(1);
    setRateCounters(st);
    setRssCounters(st, rss, rss0);
    const double n = double(std::max(1, photos));
    st.counters["load_ms"] = stepMs[0] / n;
    st.counters["run_ms"] = stepMs[1] / n;
    st.counters["save_ms"] = stepMs[2] / n;
}

#ifdef KF_BENCH_WITH_VIPS
void BM_VipsSharpen(benchmark::State& st) {
    QTemporaryDir out;
    double rss[3] = {};
    double rss0 = 0.0;
    for (auto _ : st) {
        rss0 = resetPeakRss();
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
    setRateCounters(st);
    setRssCounters(st, rss, rss0);
}
BENCHMARK(BM_VipsSharpen)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
#endif

// A peer's command over every photo of the folder, one photo after the
// other, as a shell loop would run it; `args` builds the arguments of one
// photo from its path and the output path.
void peerLoop(benchmark::State& st, const QString& program,
              const std::function<QStringList(const QString&, const QString&)>& args) {
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        st.SkipWithError(QStringLiteral("%1 not installed").arg(program).toUtf8().constData());
        return;
    }
    QTemporaryDir out;
    for (auto _ : st) {
        for (const QString& file : g_files) {
            const QString target = out.filePath(QFileInfo(file).fileName());
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(exe, args(file, target));
            if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
                st.SkipWithError(QStringLiteral("%1 failed").arg(program).toUtf8().constData());
                return;
            }
        }
        st.PauseTiming();
        if (QDir(out.path()).entryList(QDir::Files).size() != g_photos) st.SkipWithError("photos were not written");
        for (const QString& f : QDir(out.path()).entryList(QDir::Files)) QFile::remove(out.filePath(f));
        st.ResumeTiming();
    }
    setRateCounters(st);
}

// `vips sharpen in.jpg out.jpg[Q=100]`: libvips' default sharpening.
void BM_VipsCommand(benchmark::State& st) {
    peerLoop(st, QStringLiteral("vips"), [](const QString& in, const QString& out) {
        return QStringList{QStringLiteral("sharpen"), in, out + QStringLiteral("[Q=100]")};
    });
}
BENCHMARK(BM_VipsCommand)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// `convert in.jpg -unsharp 0x1.5+1+0.02 -quality 100 out.jpg`.
void BM_ImageMagickUnsharp(benchmark::State& st) {
    peerLoop(st, QStringLiteral("convert"), [](const QString& in, const QString& out) {
        return QStringList{in, QStringLiteral("-unsharp"), QStringLiteral("0x1.5+1+0.02"), QStringLiteral("-quality"),
                           QStringLiteral("100"), out};
    });
}
BENCHMARK(BM_ImageMagickUnsharp)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

BENCHMARK(BM_SingleImageLoop)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BatchRun)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
#ifdef KF_BENCH_WITH_VIPS
    if (VIPS_INIT(argv[0])) return 1;
#endif
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit().constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The batch window takes its sharpening presets from the main window's
    // post-processing dock, as in the program.
    // The window reads the shipped presets from the program's folder, as when
    // started; without them it stops with a notice.
    QDir::setCurrent(QStringLiteral(KF_PROGRAM_DIR));
    HDRApplication app(argc, argv, QStringLiteral("KEENFRAME_BENCH_BATCH_%1").arg(getpid()));
    kf::operators::installAllFamilies();
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", bench::allCores());
    MP_UI_SetVerbose(0);
    HDRProgressThread::install();
    bench::CNoDialogs noDialogs;
    // KF_BENCH_VERBOSE=1 logs what each step of a run costs.
    if (const char* v = getenv("KF_BENCH_VERBOSE"); v && *v == '1') MP_UI_SetVerbose(1);
    g_window = new HDRMainWindow(QString(), QStringLiteral("Linux"));
    if (qEnvironmentVariableIsSet("KF_BENCH_SMOKE")) g_photos = 3;
    makePhotos();
    // The tiled sources are in the files now; kept, they would count in
    // every memory figure below.
    bench::forgetTiledPhotos();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_window;
    g_window = nullptr;
    delete g_folder;
    g_folder = nullptr;
    MP_UI_Exit();
    return 0;
}
