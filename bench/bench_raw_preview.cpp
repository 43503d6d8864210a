// The RAW adjust window's live preview with the program's RAW chain:
// - a value change (one group, the exposure's contrast) to the new pixmap of
//   the main view at a 1.9 MP picture (goal: under 100 ms on 8 cores);
// - a value change until every thumbnail of a 5-exposure series is shown;
// - one mouse move over the view (the dispatcher's OnUpdate(0)) plus the
//   repaint, with a 2 MP and a 24 MP pixmap (goal: under 16 ms).
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "gui/dialog_service.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_host.h"
#include "gui/raw/raw_module_preview.h"
#include "gui/raw/raw_module_profiles.h"
#include "merge/raw_adjust_chain.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

namespace {

// Stands in for the program around the window. The fixed screen size keeps the geometry it reports
// the same on every machine, and safety questions are off so that they cannot hold up a run. The
// series is borrowed, not owned.
class BenchHost : public kfraw::IRawModuleHost {
public:
    CExposureSeries* CurrentSeries() const override { return series; }
    bool SafetyQuestions() const override { return false; }
    QRect ScreenGeometry() const override { return QRect(0, 0, 1920, 2000); }
    CExposureSeries* series = nullptr;
};

// The caller gets ownership. If the allocation fails, the exposure comes back without pixels. The
// preview is updated only after the copy, once the picture is in place.
CExposure* noisyExposure(int w, int h, uint32_t seed) {
    auto* e = new CExposure();
    if (!e->Allocate(w, h)) return e;
    const std::vector<uint16_t> px = bench::makeNoisyGradient(w, h, 0.02f, seed);
    std::memcpy(e->m_vImage.data(), px.data(), px.size() * sizeof(uint16_t));
    e->UpdatePreview();
    return e;
}

// Alternates between handling events and waiting for the running calculation, since a finished
// thread may have queued results that start another. It returns only when no thread runs even
// after one more event pass.
void settle() {
    for (;;) {
        QApplication::processEvents();
        CRawModuleCalcThread* t = CRawModuleLabel::RunningThread();
        if (!t) {
            QApplication::processEvents();
            if (!CRawModuleLabel::RunningThread()) return;
            continue;
        }
        // Blocks without handling events; whatever the thread queued is handled at the top of the
        // next round.
        t->wait();
    }
}

// The window opened on the series without its modal loop.
struct OpenWindow {
    // The host and dialog service are installed before the window is built, so they are there from
    // its construction on. The series is kept as a bare pointer and must outlive this object.
    explicit OpenWindow(CExposureSeries* s, bool previewMode) {
        host.series = s;
        kfraw::SetRawModuleHost(&host);
        GUI::SetDialogService(&dialogs);
        window = std::make_unique<CRawModule>(nullptr);
        window->ValueContainer()->UpdateActiveValues(s);
        window->Options()->m_bPreviewMode = previewMode;
        window->Options()->m_bSmoothTransform = true;
        window->Image()->Reset();
        window->ExposureSeries()->Fill();
        window->ProfileControls()->UpdateProfiles();
        window->show();
        // Finishes the work that opening started, so that it does not fall into the first measured
        // iteration.
        settle();
    }
    ~OpenWindow() {
        // No calculation may still be running when the window is taken down.
        settle();
        window->hide();
        window->ExposureSeries()->Clear();
        // The window goes before the services are unset, so they stay available during its
        // destruction.
        window.reset();
        GUI::SetDialogService(nullptr);
        kfraw::SetRawModuleHost(nullptr);
    }
    // Looks the slider up by its slot id; the result is null if there is none.
    CRawModuleSlider* slider(int id) const {
        for (CRawModuleSlider* s : window->Controls()->Sliders())
            if (s->m_Desc.id == id) return s;
        return nullptr;
    }
    BenchHost host;
    GUI::CAnsweringDialogService dialogs;
    std::unique_ptr<CRawModule> window;
};

void BM_RawPreviewValueChange(benchmark::State& st) {
    CExposureSeries series(false);
    series.AppendExposure(noisyExposure(1600, 1200, 7));
    OpenWindow open(&series, false);
    CRawModuleSlider* contrast = open.slider(eEXPOSE_CONTRAST);
    int value = 10;
    for (auto _ : st) {
        // Switches between 20 and 10, so each iteration makes a real change.
        value = value == 10 ? 20 : 10;
        contrast->SetValue(value);
        // Part of the measured time: it covers the calculation and the delivery of its result.
        settle();
        benchmark::DoNotOptimize(open.window->Image()->pixmap().cacheKey());
    }
    st.SetLabel(std::to_string(open.window->Image()->pixmap().width()) + "x" +
                std::to_string(open.window->Image()->pixmap().height()));
}
// Wall time is used because the main thread mostly waits here, and its own CPU time would miss the
// worker's share.
BENCHMARK(BM_RawPreviewValueChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawPreviewFiveThumbnails(benchmark::State& st) {
    CExposureSeries series(false);
    // The series takes three exposures through its loader; the column
    // handles any number, so the list is filled directly.
    for (int i = 0; i < 5; ++i) series.m_vExposures.push_back(noisyExposure(1600, 1200, 11 + i));
    series.m_vExposures[2]->m_bMaster = true;
    // The master is recorded twice, as a flag on the exposure and as the series' pointer; both
    // name the middle one.
    series.m_pMaster = series.m_vExposures[2];
    OpenWindow open(&series, true);
    CRawModuleSlider* contrast = open.slider(eEXPOSE_CONTRAST);
    int value = 10;
    int shown = 0;
    for (auto _ : st) {
        value = value == 10 ? 20 : 10;
        contrast->SetValue(value);
        settle();
        // Counted afresh each round, so the counter tells of the last one: 5 means that every
        // thumbnail had a picture and was no longer busy.
        shown = 0;
        for (CRawModuleExposure* t : open.window->ExposureSeries()->Exposures())
            shown += (!t->Label()->m_bBusy && !t->Label()->pixmap().isNull()) ? 1 : 0;
    }
    st.counters["thumbnails"] = shown;
    for (CExposure* e : series.m_vExposures) delete e;
    series.m_vExposures.clear();
    series.m_pMaster = nullptr;
}
BENCHMARK(BM_RawPreviewFiveThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawPreviewMouseMove(benchmark::State& st) {
    const bool large = st.range(0) != 0;
    CExposureSeries series(false);
    series.AppendExposure(noisyExposure(800, 600, 3));
    OpenWindow open(&series, true);
    CRawModuleImage* image = open.window->Image();
    // 1632 x 1224 is 1,997,568 pixels, about 2 MP.
    QImage picture(large ? 6000 : 1632, large ? 4000 : 1224, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    // Set after the window has settled, so that no result from opening it replaces this picture.
    image->setPixmap(QPixmap::fromImage(picture));
    image->SetZoom(1.5f);
    const QPoint centre = image->rect().center();
    int step = 0;
    for (auto _ : st) {
        const QPointF at(centre.x() + (step++ % 40) - 20, centre.y());
        // No button is held, so this is plain hovering, not a drag.
        QMouseEvent move(QEvent::MouseMove, at, image->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(image, &move);
        // repaint() paints at once, within the timed iteration; update() would only queue the
        // work.
        image->repaint();
    }
    st.SetLabel(large ? "24 MP pixmap" : "2 MP pixmap");
}
BENCHMARK(BM_RawPreviewMouseMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // No clean-up callable is needed, as each benchmark builds and destroys its own window.
    return bench::runBenchmarks<QApplication>(argc, argv, [] { kf::merge::InstallRawAdjustChain(); });
}
