// Program start, measured around the real program with PoCL present: the
// program and the check program are started offscreen in a fresh home folder
// each time. The kernel benchmark is kept out by a kernel settings file
// written on a first, untimed start.
//   - BM_StartupToEventLoop: to the "Startup-Time" line the program logs when
//     the event loop would start, without a photo (goal: under 1.5 s);
//   - BM_StartupWithPhoto: a 24 MP JPEG on the command line, wall time from
//     starting the process to the same line, with the main window built and
//     the photo loaded into it (goal: under 2 s); the window shows the fixed
//     show delay after that line.
// Counter page_faults: the page faults of one start (minor and major), what
// the large pages of the picture buffers keep low; peak_rss_MB: the largest
// peak resident memory of a program started so far (with the photo: the main
// window with the photo open and its preview sharpened).
// Every start closes its window right after it showed, so each run ends.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRgba64>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "bench_common.h"

namespace {

QString g_photo;

QProcessEnvironment environmentFor(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The window closes as soon as it showed: the start ends by itself.
    env.insert(QStringLiteral("KEENFRAME_CLOSE_AFTER_MS"), QStringLiteral("0"));
    return env;
}

struct SStart {
    double reportedMs = 0.0;  // the program's own "Startup-Time"
    double wallMs = 0.0;      // process start to that line
    double faults = 0.0;      // the started process's page faults
    QString output;
};

// Page faults of the waited-for child processes so far.
double childFaults() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_minflt) + double(u.ru_majflt);
}

bool runOnce(const QString& home, const QString& argument, SStart* result) {
    QProcess p;
    p.setProcessEnvironment(environmentFor(home));
    p.setProcessChannelMode(QProcess::MergedChannels);
    const double faults0 = childFaults();
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral(KF_PROGRAM), argument.isEmpty() ? QStringList() : QStringList{argument});
    if (!p.waitForStarted(60000)) return false;
    QString out;
    int at = -1;
    while (at < 0) {
        if (!p.waitForReadyRead(120000)) break;
        out += QString::fromUtf8(p.readAll());
        at = out.indexOf(QStringLiteral("Startup-Time: "));
        if (at >= 0) result->wallMs = double(clock.nsecsElapsed()) / 1e6;
    }
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(10000);
        return false;
    }
    out += QString::fromUtf8(p.readAll());
    result->faults = childFaults() - faults0;
    at = out.indexOf(QStringLiteral("Startup-Time: "));
    if (at < 0) return false;
    result->reportedMs = out.mid(at + 14).section(QLatin1Char(' '), 0, 0).toDouble();
    result->output = out;
    return true;
}

void startLoop(benchmark::State& state, const QString& argument, bool wall) {
    QTemporaryDir home;
    SStart start;
    if (!runOnce(home.path(), argument, &start)) {  // first start: kernel settings written
        state.SkipWithError("program did not start");
        return;
    }
    double reported = 0.0, walls = 0.0, faults = 0.0;
    for (auto _ : state) {
        if (!runOnce(home.path(), argument, &start)) {
            state.SkipWithError("program did not start");
            return;
        }
        reported += start.reportedMs;
        walls += start.wallMs;
        faults += start.faults;
        state.SetIterationTime((wall ? start.wallMs : start.reportedMs) / 1000.0);
    }
    state.counters["startup_ms"] = reported / double(state.iterations());
    state.counters["wall_ms"] = walls / double(state.iterations());
    state.counters["page_faults"] = faults / double(state.iterations());
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    state.counters["peak_rss_MB"] = double(u.ru_maxrss) / 1024.0;
}

// Without a file: a name that does not exist would end the load with an
// error, and the progress window then waits for its continue button.
void BM_StartupToEventLoop(benchmark::State& state) { startLoop(state, QString(), false); }

void BM_StartupWithPhoto(benchmark::State& state) {
    if (g_photo.isEmpty()) {
        state.SkipWithError("the photo could not be written");
        return;
    }
    startLoop(state, g_photo, true);
}

// A 24 MP JPEG of a photograph tiled at its own sharpness.
QString writePhoto(const QTemporaryDir& folder) {
    const std::vector<uint16_t>& src = bench::photoTiled24(QStringLiteral("astronaut.png"));
    const int w = bench::kFull.w, h = bench::kFull.h;
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* line = image.scanLine(y);
        const uint16_t* s = src.data() + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < 3 * w; ++x) line[x] = uchar(s[x] >> 8);
    }
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    return image.save(path, "JPEG", 95) ? path : QString();
}

}  // namespace

int main(int argc, char** argv) {
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    if (folder.isValid()) g_photo = writePhoto(folder);
    // Three timed starts each; one in the smoke run of the benchmarks.
    const int starts = qEnvironmentVariableIsSet("KF_BENCH_SMOKE") ? 1 : 3;
    benchmark::RegisterBenchmark("BM_StartupToEventLoop", BM_StartupToEventLoop)
        ->UseManualTime()
        ->Iterations(starts)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StartupWithPhoto", BM_StartupWithPhoto)
        ->UseManualTime()
        ->Iterations(starts)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
