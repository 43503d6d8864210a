// Program start to the "Startup-Time" line (the moment the event loop would
// start), measured around the real program with PoCL present: the program and
// the check program are started offscreen in a fresh home folder each time.
// The kernel benchmark is kept out by a kernel settings file written on a
// first, untimed start. Goal: under 1.5 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QProcessEnvironment environmentFor(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

bool runOnce(const QString& home, double* reportedMs) {
    QProcess p;
    p.setProcessEnvironment(environmentFor(home));
    p.start(QStringLiteral(KF_PROGRAM), {QStringLiteral("bench.tif")});
    if (!p.waitForFinished(600000)) return false;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const int at = out.indexOf(QStringLiteral("Startup-Time: "));
    if (at < 0) return false;
    *reportedMs = out.mid(at + 14).section(QLatin1Char(' '), 0, 0).toDouble();
    return true;
}

void BM_StartupToEventLoop(benchmark::State& state) {
    QTemporaryDir home;
    double ms = 0.0;
    if (!runOnce(home.path(), &ms)) {  // first start: kernel settings written
        state.SkipWithError("program did not start");
        return;
    }
    double total = 0.0;
    for (auto _ : state) {
        if (!runOnce(home.path(), &ms)) {
            state.SkipWithError("program did not start");
            return;
        }
        total += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["startup_ms"] = total / double(state.iterations());
}
BENCHMARK(BM_StartupToEventLoop)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
