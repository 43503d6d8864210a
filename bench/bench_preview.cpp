// The central preview on a 6000 x 4000 result in a 1600 x 1000 view: a new
// pixmap to its first painted frame, and one drag frame (scroll plus paint,
// with the navigator inset where the image is larger than the view) at fit,
// 100 % and 1000 %, with smooth display scaling on and off. The baseline
// draws only the visible source rectangle of the same pixmap with a plain
// QPainter.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "core/mp_init.h"
#include "core/mp_settings.h"
#include "gui/cursors.h"
#include "gui/hdr_slider.h"
#include "preview/image_preview.h"
#include "preview/preview_label.h"

namespace {

constexpr int kW = 6000, kH = 4000, kViewW = 1600, kViewH = 1000;

// The seed shifts only red, wrapping at 256: at x = 5999 red is 254 for seed 0 and 62 for seed 64.
// Blue is constant within each 8 x 8 block, which gives hard edges for the scaling to work on.
QPixmap makeResult(int seed) {
    QImage img(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kW; ++x)
            line[x] = qRgb((x * 255 / kW + seed) & 255, y * 255 / kH, ((x ^ y) >> 3) & 255);
    }
    return QPixmap::fromImage(img);
}

struct Fixture {
    std::unique_ptr<HDRImagePreview> preview;
    QPixmap a, b;
    QImage frame;
    Fixture() {
        preview = std::make_unique<HDRImagePreview>(nullptr, nullptr, false);
        preview->ScrollArea()->setFixedSize(kViewW, kViewH);
        preview->show();
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        a = makeResult(0);
        b = makeResult(64);
        preview->SetPixmap(a);
        // Sized from the viewport after the events have run, and allocated once so that painting
        // does not include an allocation.
        frame = QImage(preview->ScrollArea()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    // Renders synchronously into the frame instead of waiting for a paint event. DrawChildren
    // alone leaves out the window background, so pixels nobody paints keep their previous content.
    void paint() {
        QWidget* vp = preview->ScrollArea()->viewport();
        vp->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    }
};

std::unique_ptr<Fixture> g_fixture;

Fixture& fixture() {
    if (!g_fixture) g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void setQuality(benchmark::State& state) { MP_UI_SetDisplayQuality(int(state.range(1))); }

// Zoom 0 takes the preview's own fit command. Otherwise the slider gets the percentage first, and
// the label is resized afterwards.
void applyZoom(Fixture& f, int zoom) {
    if (zoom == 0) f.preview->fitToScreenClicked();
    else {
        f.preview->ZoomSlider()->setQuantizedValue(zoom);
        f.preview->resizeLabel(false);
    }
}

// range(0): zoom in percent (0 = fit), range(1): display quality.
void BM_SetPixmapToFirstFrame(benchmark::State& state) {
    Fixture& f = fixture();
    setQuality(state);
    applyZoom(f, int(state.range(0)));
    bool flip = false;
    for (auto _ : state) {
        // Alternates the two pictures, so that no iteration hands over the pixmap the previous one
        // has just set.
        f.preview->SetPixmap(flip ? f.a : f.b);
        flip = !flip;
        f.paint();
        benchmark::DoNotOptimize(f.frame.constBits());
    }
    // Read back from the preview, because for fit the argument is only 0 and does not tell the
    // scale reached.
    state.counters["zoom"] = double(f.preview->Zoom());
}

void BM_DragFrame(benchmark::State& state) {
    Fixture& f = fixture();
    setQuality(state);
    // An earlier benchmark may have left either picture, so each run starts from the same one.
    f.preview->SetPixmap(f.a);
    applyZoom(f, int(state.range(0)));
    _QScrollArea* area = f.preview->ScrollArea();
    QWidget* vp = area->viewport();
    const QPointF centre(kViewW / 2.0, kViewH / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, centre, vp->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The drag starts off the clock; the loop times only moves and paints.
    QApplication::sendEvent(vp, &press);
    int step = 0;
    for (auto _ : state) {
        // d runs from -20 to 19 and then jumps back, so the mouse moves 3 px across and 2 px down
        // per frame, except for one long jump back every 40 frames.
        const int d = (step++ % 40) - 20;
        const QPointF at = centre + QPointF(d * 3, d * 2);
        // A move has no causing button, but the left one must be listed as held for this to be a
        // drag.
        QMouseEvent move(QEvent::MouseMove, at, vp->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        f.paint();
        benchmark::DoNotOptimize(f.frame.constBits());
    }
    state.counters["zoom"] = double(f.preview->Zoom());
    state.counters["navigator"] = f.preview->Label()->IsNavigatorShown() ? 1.0 : 0.0;
    QMouseEvent release(QEvent::MouseButtonRelease, centre, vp->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // Ends the drag, as the next benchmark uses the same preview.
    QApplication::sendEvent(vp, &release);
}

// The same visible part drawn directly: the source rectangle under the view
// scaled into it.
void BM_BaselineVisibleRect(benchmark::State& state) {
    Fixture& f = fixture();
    const int zoomArg = int(state.range(0));
    // Fit is taken from the width with a 1 % margin: 1600 / 6000 * 0.99 = 0.264, so the 6000
    // columns cover 1584 px of the view.
    const float z = zoomArg == 0 ? float(kViewW) / float(kW) * 0.99f : float(zoomArg) / 100.0f;
    QImage frame(kViewW, kViewH, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        const int d = (step++ % 40) - 20;
        // The source size shrinks as the zoom grows: 1600 x 1000 at 100 %, 160 x 100 at 1000 %. It
        // is capped at the picture size for fit.
        const float sw = std::min(float(kW), kViewW / z), sh = std::min(float(kH), kViewH / z);
        // Centred and shifted by d: at 100 % with d = -20 the corner is (2180, 1480). The lower
        // bound keeps it from going negative.
        const QRectF src(std::max(0.0f, (kW - sw) / 2 + d), std::max(0.0f, (kH - sh) / 2 + d), sw, sh);
        QPainter p(&frame);
        // Source mode overwrites the old frame without blending.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setRenderHint(QPainter::SmoothPixmapTransform, state.range(1) != 0);
        p.drawPixmap(QRectF(0, 0, sw * z, sh * z), f.a, src);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

// Registers six runs, each zoom with quality 1 and then 0; the order of the names must match
// range(0) and range(1).
void zoomArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"zoom", "quality"});
    for (int zoom : {0, 100, 1000})
        for (int quality : {1, 0}) b->Args({zoom, quality});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SetPixmapToFirstFrame)->Apply(zoomArgs);
BENCHMARK(BM_DragFrame)->Apply(zoomArgs);
BENCHMARK(BM_BaselineVisibleRect)->Apply(zoomArgs);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QApplication>(
        argc, argv, [] { InitGlobalCursors(); }, [] { g_fixture.reset(); });
}
