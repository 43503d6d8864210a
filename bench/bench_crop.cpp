// One drag frame of the crop window: a frame move, the view rendered again
// from a 24 MP image (the placement pass and the colour-inside, grey-outside
// pass) and painted with its frame, guides, handles and caption preview.
// The window's screen is 1920 x 1080, so the dialog is 1536 x 864. The view
// renders again on every mouse move, so a frame should stay under 16 ms.
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <vector>

#include "core/mp_init.h"
#include "core/mp_settings.h"
#include "dialogs/crop/crop_window.h"

namespace {

struct Image24MP {
    int w = 6000, h = 4000;
    std::vector<uint16_t> px;
    Image24MP() : px(size_t(w) * size_t(h) * 3) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint16_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 3];
                p[0] = uint16_t(x * 65535 / w);
                p[1] = uint16_t(y * 65535 / h);
                p[2] = uint16_t((x ^ y) * 8);
            }
    }
};

void BM_CropDragFrame(benchmark::State& state) {
    static Image24MP image;
    CCropWindow::SetScreenSize(QSize(1920, 1080));
    CCropWindow window(nullptr, 0, [](int& w, int& h) -> const unsigned short* {
        w = image.w;
        h = image.h;
        return image.px.data();
    });
    window.show();
    QApplication::processEvents();
    window.m_pAspectList->setCurrentIndex(0);
    window.m_CropData.iHelpType = 2;
    window.m_CropData.fHelpRatio = 0.381966f;
    window.m_CropData.strText = QStringLiteral("Hafen am Abend");
    CCropSelection* sel = window.m_pView->Selection();
    const QRect img = sel->Image().GetRect();
    sel->SetFrameRect(img.left() + 100, img.top() + 80, img.right() - 150, img.bottom() - 60);
    int step = 1;
    for (auto _ : state) {
        sel->MoveBy(QPoint(step, 0));
        step = -step;
        window.Update(0);
    }
    state.counters["view_w"] = window.m_pView->width();
    state.counters["view_h"] = window.m_pView->height();
    window.hide();
    CCropWindow::SetScreenSize(QSize());
}
BENCHMARK(BM_CropDragFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks<QApplication>(argc, argv); }
