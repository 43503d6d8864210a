// The presets dock's preview scheduler with 40 presets on a 1200 x 800
// preview picture: one tick on the GUI thread (at most two tile previews at
// 210 x 160), tiles per second, the time until every preview is done, and a
// tick of the hidden dock (which must do no work).
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "core/mp_settings.h"
#include "core/mp_init.h"
#include "gui/frame_host.h"
#include "model/exposure_series.h"
#include "operators/families.h"
#include "presets/preset_group_box.h"
#include "presets/presets_dock.h"

namespace {

constexpr int kPresets = 40;

struct Fixture {
    // Members are destroyed in reverse order, so the dock goes first, then the series, and the
    // temporary folder is removed last.
    QTemporaryDir program;
    std::unique_ptr<CExposureSeries> series;
    std::unique_ptr<HDRPresetsDockWidget> dock;

    Fixture() {
        // The shipped presets, repeated up to 40.
        const QDir shipped(QStringLiteral(KF_SOURCE_DIR "/data/settings"));
        const QStringList files = shipped.entryList({QStringLiteral("keenframepp_v2_*.ini")}, QDir::Files);
        QDir(program.path()).mkpath(QStringLiteral("settings"));
        // The index wraps around the shipped files: with 5 files, i = 7 copies file 2 as
        // keenframepp_v2_007.ini. With no matching file the loop does not run and nothing is
        // copied.
        for (int i = 0; i < kPresets && !files.isEmpty(); ++i)
            QFile::copy(shipped.filePath(files[i % files.size()]),
                        program.path() + QStringLiteral("/settings/keenframepp_v2_%1.ini").arg(i, 3, 10, QLatin1Char('0')));
        // The working directory moves before the dock is built, so relative paths lead into the
        // temporary folder from here on.
        QDir::setCurrent(program.path());
        series = std::make_unique<CExposureSeries>();
        series->m_iWidth = 4800;
        series->m_iHeight = 3200;
        series->m_iPreviewWidth = 1200;
        series->m_iPreviewHeight = 800;
        std::vector<uint16_t>& v = series->m_vPreviewImage;
        v.resize(size_t(1200) * 800 * 3);
        // Keeps bits 16 to 31 of the product, a repeatable noise pattern: i = 1 gives 40503, i = 2
        // gives 15470.
        for (size_t i = 0; i < v.size(); ++i) v[i] = uint16_t((i * 2654435761u) >> 16);
        dock = std::make_unique<HDRPresetsDockWidget>(QStringLiteral("Voreinstellungen"));
        dock->show();
        // A few event passes let the show and layout events run before the first measurement.
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
    void clearPreviews() {
        for (int i = 0; i < dock->PresetCount(); ++i) dock->GetPresetGroupBox(i)->m_bPreviewCalculated = false;
    }
    int done() const {
        int n = 0;
        for (int i = 0; i < dock->PresetCount(); ++i) n += dock->GetPresetGroupBox(i)->m_bPreviewCalculated;
        return n;
    }
};

std::unique_ptr<Fixture> g_fixture;
Fixture& fixture() {
    // Built on first use, not at static initialisation, because widgets need an existing
    // QApplication.
    if (!g_fixture) g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_OneTick(benchmark::State& state) {
    Fixture& f = fixture();
    f.dock->show();
    int tiles = 0;
    for (auto _ : state) {
        // Clearing the flags stays off the clock. Without it, later iterations would find the
        // tiles done and have nothing to draw.
        state.PauseTiming();
        f.clearPreviews();
        state.ResumeTiming();
        f.dock->createOnePreview();
        tiles += f.done();
    }
    f.dock->StopTileTimer();
    state.counters["tiles_per_tick"] = double(tiles) / double(state.iterations());
    state.counters["tiles_per_s"] = benchmark::Counter(double(tiles), benchmark::Counter::kIsRate);
}

void BM_AllPreviewsDone(benchmark::State& state) {
    Fixture& f = fixture();
    f.dock->show();
    int ticks = 0;
    for (auto _ : state) {
        f.clearPreviews();
        // There is no upper limit on ticks, so the dock must be visible here, as a hidden one does
        // no work. At two tiles per tick, 40 presets need at least 20 ticks.
        while (f.done() < f.dock->PresetCount()) {
            f.dock->createOnePreview();
            ++ticks;
        }
    }
    f.dock->StopTileTimer();
    state.counters["presets"] = f.dock->PresetCount();
    state.counters["ticks"] = double(ticks) / double(state.iterations());
}

void BM_HiddenDockTick(benchmark::State& state) {
    Fixture& f = fixture();
    f.dock->hide();
    f.clearPreviews();
    for (auto _ : state) f.dock->createOnePreview();
    // The flags were cleared after hiding, so 0 here shows that no tick drew a tile.
    state.counters["previews_done"] = f.done();
    // The fixture is shared, so the dock is left visible again.
    f.dock->show();
}

BENCHMARK(BM_OneTick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllPreviewsDone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HiddenDockTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The last callable destroys the fixture explicitly; left to static destruction, its widgets
    // would go only after main has returned.
    return bench::runBenchmarks<QApplication>(
        argc, argv, [] { GUI::ApplyDefaultDarkLook(); }, [] { g_fixture.reset(); });
}
