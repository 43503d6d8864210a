// Listing a folder in the batch window and in the image browser (the same
// window in its browser mode, the main window's own instance with its
// docks): 300 and 3,000 photos of 1-2 MP and of 12 MP (JPEG). Counters:
// the seconds from the folder's entry to the end of the previews (the
// status the window shows then), the program's peak and final resident
// memory, its memory per listed photo ((final - before) / photos), the
// largest resident memory of one of its decoder processes (the fork server
// and the decoders it forks included) and the largest sum of the program's
// and its decoders' resident memory, both sampled
// every few milliseconds while the listing runs. BM_ListAndRun lists the
// folder in the batch window and runs it (JPEG results): the run's time and
// peak; KF_BENCH_LISTING_OUT names a folder that keeps its results (to
// compare two builds' files). scripts/bench_listing_turns.sh runs the cases
// of two builds in turns, each case in a process of its own.
//
// The photos are cut from python3-skimage's photographs (each tiled at its
// own sharpness, as the batch benchmark's are), a few dozen distinct ones;
// the rest of a folder are hard links to them (the window lists every photo
// as a series of its own, so links list as photos of their own).
// KF_BENCH_LISTING_DIR keeps
// the folders between runs (made when missing); without it they are made
// in a temporary folder. KF_BENCH_LISTING_CAP_MB (default 6000) ends a
// listing whose program grows beyond it: the case then reports the photos
// listed until then and their memory, and `capped` is 1. The smoke run
// (KF_BENCH_SMOKE) lists 12 small photos and 3 large ones.
#include "bench_common.h"
#include "bench_dialogs.h"

#include <FreeImage.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtTest/QTest>
#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/progress_service.h"
#include "batch/batch_window.h"
#include "core/mp_buffers.h"
#include "core/scratch_pool.h"
#include "gui/controls.h"
#include "mainwindow/mainwindow.h"

namespace {

HDRMainWindow* g_main = nullptr;
QString g_root;
std::unique_ptr<QTemporaryDir> g_tempRoot;
bool g_smoke = false;

double statusMb(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(f, line))
        if (line.compare(0, n, key) == 0) return std::stod(line.substr(n)) / 1024.0;
    return 0.0;
}
double rssMb() { return statusMb("VmRSS:"); }
double peakMb() { return statusMb("VmHWM:"); }

// Gives back what earlier work left cached and starts the peak anew.
double resetPeak() {
    MP_UI_FreeScratchPool();
    MP_UI_FreeBuffer();
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return rssMb();
}

// A field of a process's status in MB (0 when it is gone); its name too.
double procStatusMb(const std::string& pid, const char* key, std::string* name = nullptr) {
    std::ifstream f("/proc/" + pid + "/status");
    std::string line;
    double mb = 0.0;
    const size_t n = std::strlen(key);
    while (std::getline(f, line)) {
        if (name && line.rfind("Name:", 0) == 0) *name = line.substr(line.find_first_not_of(" \t", 5));
        if (line.compare(0, n, key) == 0) mb = std::stod(line.substr(n)) / 1024.0;
    }
    return mb;
}

// Samples the decoder processes (children named kf_decode of any of the
// program's threads) every 2 ms while it lives: the largest peak of one of
// them and the largest sum of the program's and their resident memory.
class CDecoderSampler {
public:
    CDecoderSampler() : m_Thread([this] { run(); }) {}
    ~CDecoderSampler() {
        m_bStop = true;
        m_Thread.join();
    }
    double decoderPeakMb() const { return m_DecoderPeak.load(); }
    double combinedPeakMb() const { return m_CombinedPeak.load(); }

private:
    // The resident memory of the decoder processes below `pid` (the fork
    // server and the decoders it forks are its children's children).
    double decodersBelow(const std::string& pid, int depth) {
        double sum = 0.0;
        if (depth > 3) return sum;
        for (const QString& tid : QDir(QStringLiteral("/proc/%1/task").arg(QString::fromStdString(pid))).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            std::ifstream f("/proc/" + pid + "/task/" + tid.toStdString() + "/children");
            std::string child;
            while (f >> child) {
                std::string name;
                const double hwm = procStatusMb(child, "VmHWM:", &name);
                if (name != "kf_decode") continue;
                sum += procStatusMb(child, "VmRSS:") + decodersBelow(child, depth + 1);
                if (hwm > m_DecoderPeak) m_DecoderPeak = hwm;
            }
        }
        return sum;
    }
    void run() {
        const std::string self = std::to_string(getpid());
        while (!m_bStop) {
            const double decoders = decodersBelow(self, 0);
            const double combined = rssMb() + decoders;
            if (combined > m_CombinedPeak) m_CombinedPeak = combined;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::atomic<bool> m_bStop{false};
    std::atomic<double> m_DecoderPeak{0.0};
    std::atomic<double> m_CombinedPeak{0.0};
    std::thread m_Thread;
};

struct SSet {
    const char* name;
    int photos;
    int smokePhotos;
    bool large;  // 12 MP, else 1-2 MP
};
constexpr SSet kSets[] = {
    {"small300", 300, 12, false},
    {"small3000", 3000, 12, false},
    {"large300", 300, 3, true},
    {"large3000", 3000, 3, true},
};

// The sizes the distinct photos are cut in, in turn (each fits in the
// tiled photograph, bench::kFull).
constexpr bench::Size kSmallSizes[] = {{1224, 816}, {1440, 1080}, {1632, 1088}, {1080, 1440}, {1200, 1200}, {1600, 900}};
constexpr bench::Size kLargeSizes[] = {{4240, 2832}, {4000, 3000}, {3000, 4000}};
constexpr int kDistinct = 36;

// Writes a crop of the tiled photograph as a JPEG.
bool writeCrop(const std::vector<uint16_t>& src, bench::Size cut, int x0, int y0, const QString& path) {
    FIBITMAP* bmp = FreeImage_Allocate(cut.w, cut.h, 24);
    if (!bmp) return false;
    for (int y = 0; y < cut.h; ++y) {
        BYTE* line = FreeImage_GetScanLine(bmp, cut.h - 1 - y);
        const uint16_t* s = src.data() + (size_t(y0 + y) * size_t(bench::kFull.w) + size_t(x0)) * 3;
        for (int x = 0; x < cut.w; ++x) {
            line[x * 3 + FI_RGBA_RED] = BYTE(s[3 * x] >> 8);
            line[x * 3 + FI_RGBA_GREEN] = BYTE(s[3 * x + 1] >> 8);
            line[x * 3 + FI_RGBA_BLUE] = BYTE(s[3 * x + 2] >> 8);
        }
    }
    const QString part = path + QStringLiteral(".part");
    const bool ok = FreeImage_Save(FIF_JPEG, bmp, QFile::encodeName(part).constData(), 92) &&
                    QFile::rename(part, path);
    FreeImage_Unload(bmp);
    return ok;
}

// The folder of a set, made when missing: kDistinct photos and hard links
// to them up to the set's count. Empty on failure.
QString folderOf(const SSet& set) {
    const int photos = g_smoke ? set.smokePhotos : set.photos;
    const QString folder = g_root + QStringLiteral("/%1_%2").arg(QString::fromLatin1(set.name)).arg(photos);
    QDir dir(folder);
    if (dir.exists() && dir.entryList(QDir::Files).size() == photos) return folder;
    dir.removeRecursively();
    if (!QDir().mkpath(folder)) return {};
    const char* names[] = {"astronaut.png", "coffee.png", "chelsea.png", "rocket.jpg"};
    const int distinct = std::min(photos, kDistinct);
    QStringList made;
    for (int i = 0; i < distinct; ++i) {
        const std::vector<uint16_t>& src = bench::photoTiled24(QString::fromLatin1(names[i % 4]));
        const bench::Size cut = set.large ? kLargeSizes[i % 3] : kSmallSizes[i % 6];
        const int x0 = (i * 397) % (bench::kFull.w - cut.w + 1), y0 = (i * 211) % (bench::kFull.h - cut.h + 1);
        const QString path = dir.filePath(QStringLiteral("photo_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        if (!writeCrop(src, cut, x0, y0, path)) return {};
        made << path;
    }
    for (int i = distinct; i < photos; ++i) {
        const QByteArray from = QFile::encodeName(made[i % distinct]);
        const QByteArray to = QFile::encodeName(dir.filePath(QStringLiteral("photo_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
        if (::link(from.constData(), to.constData()) != 0) return {};
    }
    // The tiled sources are in the files now; kept, they would count in the
    // memory figures.
    bench::forgetTiledPhotos();
    return folder;
}

HDRBatchWindow* batchWindow() { return g_main ? qobject_cast<HDRBatchWindow*>(g_main->m_pBatchWindow) : nullptr; }

// Lists the folder in the window of the mode; false (with the error set)
// when it did not end. The counters of the listing are set.
bool listFolder(benchmark::State& st, HDRBatchWindow* window, const QString& folder, int browserMode) {
    const int photos = int(QDir(folder).entryList(QDir::Files).size());
    double capMb = 6000.0;
    if (const char* c = getenv("KF_BENCH_LISTING_CAP_MB")) capMb = std::atof(c);
    window->SetBrowserMode(browserMode);
    window->SetHDR32Mode(0);
    window->show();
    QCoreApplication::processEvents();
    const double before = resetPeak();
    bool capped = false;
    double seconds = 0.0;
    {
        CDecoderSampler sampler;
        QElapsedTimer clock;
        clock.start();
        window->m_pSourceEdit->setText(folder);
        const bool done = QTest::qWaitFor(
            [&] {
                if (rssMb() > capMb) capped = true;
                return capped || (window->PreviewsDone() && !window->IsLoading() && window->SeriesCount() > 0);
            },
            3600 * 1000);
        seconds = double(clock.nsecsElapsed()) * 1e-9;
        st.counters["decoder_peak_MB"] = sampler.decoderPeakMb();
        st.counters["combined_peak_MB"] = sampler.combinedPeakMb();
        if (!done) {
            st.SkipWithError("the listing did not end within an hour");
            return false;
        }
    }
    const double peak = peakMb(), final = rssMb();
    const int listed = window->SeriesCount();
    st.counters["photos"] = listed;
    st.counters["capped"] = capped ? 1 : 0;
    st.counters["s_to_done"] = capped ? 0.0 : seconds;
    st.counters["ms_per_photo"] = listed > 0 ? seconds * 1000.0 / listed : 0.0;
    st.counters["before_MB"] = before;
    st.counters["peak_MB"] = peak;
    st.counters["final_MB"] = final;
    st.counters["MB_per_photo"] = listed > 0 ? (final - before) / listed : 0.0;
    if (capped) return false;
    if (listed != photos) {
        st.SkipWithError("not every photo was listed");
        return false;
    }
    return true;
}

void BM_List(benchmark::State& st, const SSet& set, int browserMode) {
    const QString folder = folderOf(set);
    HDRBatchWindow* window = batchWindow();
    if (folder.isEmpty() || !window) {
        st.SkipWithError(folder.isEmpty() ? "the photos could not be written" : "the main window has no batch window");
        return;
    }
    for (auto _ : st) {
        listFolder(st, window, folder, browserMode);
        window->close();
        QCoreApplication::processEvents();
        st.counters["closed_MB"] = rssMb();
    }
}

void BM_ListAndRun(benchmark::State& st, const SSet& set) {
    const QString folder = folderOf(set);
    HDRBatchWindow* window = batchWindow();
    if (folder.isEmpty() || !window) {
        st.SkipWithError(folder.isEmpty() ? "the photos could not be written" : "the main window has no batch window");
        return;
    }
    std::unique_ptr<QTemporaryDir> temp;
    QString out = qEnvironmentVariable("KF_BENCH_LISTING_OUT");
    if (out.isEmpty()) {
        temp = std::make_unique<QTemporaryDir>();
        out = temp->path();
    }
    QDir().mkpath(out);
    for (const QString& f : QDir(out).entryList(QDir::Files)) QFile::remove(QDir(out).filePath(f));
    for (auto _ : st) {
        if (!listFolder(st, window, folder, 0)) break;
        window->m_pTargetEdit->setText(out);
        const double before = resetPeak();
        QElapsedTimer clock;
        clock.start();
        window->startClicked();
        const bool ended = QTest::qWaitFor([&] { return !window->IsRunning() && !window->Progress(); }, 3600 * 1000);
        st.counters["run_s"] = double(clock.nsecsElapsed()) * 1e-9;
        st.counters["run_before_MB"] = before;
        st.counters["run_peak_MB"] = peakMb();
        if (!ended) st.SkipWithError("the run did not end");
        else if (int(QDir(out).entryList(QDir::Files).size()) != int(st.counters["photos"]))
            st.SkipWithError("not every photo was written");
        window->close();
        QCoreApplication::processEvents();
    }
}

void registerCases() {
    for (const SSet& set : kSets)
        for (int mode = 0; mode < 2; ++mode) {
            const std::string name =
                std::string("BM_List/") + set.name + (mode ? "/browser" : "/batch");
            benchmark::RegisterBenchmark(name.c_str(), [&set, mode](benchmark::State& st) { BM_List(st, set, mode); })
                ->Unit(benchmark::kSecond)
                ->Iterations(1)
                ->UseRealTime();
        }
    benchmark::RegisterBenchmark("BM_ListAndRun/small300/batch",
                                 [](benchmark::State& st) { BM_ListAndRun(st, kSets[0]); })
        ->Unit(benchmark::kSecond)
        ->Iterations(1)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit().constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    g_smoke = qEnvironmentVariableIsSet("KF_BENCH_SMOKE");
    if (const char* dir = getenv("KF_BENCH_LISTING_DIR"); dir && *dir) {
        g_root = QString::fromLocal8Bit(dir);
        QDir().mkpath(g_root);
    } else {
        g_tempRoot = std::make_unique<QTemporaryDir>();
        g_root = g_tempRoot->path();
    }
    // The window reads the shipped presets from the program's folder.
    QDir::setCurrent(QStringLiteral(KF_PROGRAM_DIR));
    HDRApplication app(argc, argv, QStringLiteral("KEENFRAME_BENCH_LISTING_%1").arg(getpid()));
    kf::operators::installAllFamilies();
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", bench::allCores());
    MP_UI_SetVerbose(0);
    HDRProgressThread::install();
    bench::CNoDialogs noDialogs;
    g_main = new HDRMainWindow(QString(), QStringLiteral("Linux"));
    registerCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_main;
    g_main = nullptr;
    MP_UI_Exit();
    return 0;
}
