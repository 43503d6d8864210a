// The selective painter's engine on a 24 MP photograph (coffee.png scaled to
// 6000 x 4000): one brush build per pointer move (fill and rays at three
// sizes), one erode pass and one colour pick (with OpenCV's erode and
// inRange on the same plane where the library is installed), the masked
// effects recomputed for one dab's region with 1, 4 and 12 active masks and
// for the whole image, one 1920 x 1080 frame of the compare window, and one
// stroke of 50 dabs in the selective painter window (mouse event to the
// repainted view, 4 active masks, brushes of 100 and 500 pixels).
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/image_ops.h"
#include "core/selective_masks.h"
#include "operators/selective/selective_effects.h"
#include "preview/viewer_host.h"
#include "selectivepainting/compare_window.h"
#include "selectivepainting/sepa_window.h"

#ifdef KF_BENCH_WITH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using bench::kFull;

const std::vector<uint16_t>& photo() { return bench::photo24(QStringLiteral("coffee.png")); }

// A grey plane of the photograph's luminance: a mask with structure.
const std::vector<uint16_t>& lumaPlane() {
    static const std::vector<uint16_t> plane = [] {
        const auto& p = photo();
        std::vector<uint16_t> m(size_t(kFull.w) * kFull.h);
        for (size_t i = 0; i < m.size(); ++i) m[i] = uint16_t((int(p[i * 3]) + 2 * p[i * 3 + 1] + p[i * 3 + 2]) >> 2);
        return m;
    }();
    return plane;
}

void BM_BrushBuild(benchmark::State& st) {
    const float size = float(st.range(0)) / 10.0f;
    const int mode = int(st.range(1));
    const auto& p = photo();
    int x = kFull.w / 2;
    for (auto _ : st) {
        MP_UI_CreateSPBrush(mode, x, kFull.h / 2, kFull.w, kFull.h, p.data(), size, 1.0f, 0.3f, 0.3f);
        x = x == kFull.w / 2 ? x + 7 : kFull.w / 2;  // a pointer that moves
        benchmark::DoNotOptimize(MP_UI_GetSPBrushBuffer()[512 * 1024 + 512]);
    }
    st.SetLabel(mode == 1 ? "rays" : "fill");
}
BENCHMARK(BM_BrushBuild)
    ->ArgsProduct({{1, 5, 10}, {1, 2}})
    ->ArgNames({"size10", "mode"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ErodePass(benchmark::State& st) {
    std::vector<uint16_t> m = lumaPlane();
    for (auto _ : st) {
        benchmark::DoNotOptimize(MP_MT_CalcSPGrey16Erode(1, kFull.w, kFull.h, m.data()));
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_ErodePass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColourPick(benchmark::State& st) {
    const auto& p = photo();
    std::vector<uint16_t> m(size_t(kFull.w) * kFull.h, 0);
    // The first pick builds the cached buffer; each further pick on the same
    // content costs one pass over the image.
    MP_UI_CreateMaskAtPos(1, 1, 2250, 700, kFull.w, kFull.h, m.data(), p.data(), 0.3f);
    for (auto _ : st) {
        benchmark::DoNotOptimize(MP_UI_CreateMaskAtPos(1, 1, 2250, 700, kFull.w, kFull.h, m.data(), p.data(), 0.3f));
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_ColourPick)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KF_BENCH_WITH_OPENCV
void BM_OpenCVErode(benchmark::State& st) {
    cv::setNumThreads(bench::allCores());
    cv::Mat src(kFull.h, kFull.w, CV_16UC1, const_cast<uint16_t*>(lumaPlane().data()));
    cv::Mat dst;
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3));
    for (auto _ : st) {
        cv::erode(src, dst, kernel);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_OpenCVErode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCVInRange(benchmark::State& st) {
    cv::setNumThreads(bench::allCores());
    cv::Mat src(kFull.h, kFull.w, CV_16UC3, const_cast<uint16_t*>(photo().data()));
    cv::Mat dst;
    for (auto _ : st) {
        cv::inRange(src, cv::Scalar(30000, 20000, 10000), cv::Scalar(50000, 40000, 30000), dst);
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_OpenCVInRange)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

// The painter's record over the photograph with `active` standard masks,
// each painted over the left two thirds.
struct Effects {
    std::vector<uint16_t> output;
    std::vector<std::vector<uint16_t>> masks;
    SSPEffectsData d;
    explicit Effects(int active) : output(photo()) {
        d.width = kFull.w;
        d.height = kFull.h;
        d.original = photo().data();
        d.input = output.data();
        d.output = output.data();
        d.maskWidth = kFull.w;
        d.maskHeight = kFull.h;
        // The effects in the order a user would most likely add them.
        const int order[SP_STANDARD_MASKS] = {SP_EXPOSE_NEG, SP_CONTRAST_UP, SP_COLOR_UP, SP_SHARPEN,
                                              SP_DETAILS_UP, SP_EXPOSE,      SP_COLOR_DOWN, SP_ORIGINAL_BLEND,
                                              SP_COLOR_SHIFT, SP_DETAILS_DOWN, SP_CONTRAST_DOWN, SP_BLUR};
        for (int n = 0; n < active; ++n) {
            masks.emplace_back(size_t(kFull.w) * kFull.h, 0);
            auto& m = masks.back();
            for (int y = 0; y < kFull.h; ++y) std::fill_n(m.data() + size_t(y) * kFull.w, kFull.w * 2 / 3, 40000);
            d.standardMask[order[n]] = m.data();
            d.standardActive[order[n]] = 1;
            d.standardIntensity[order[n]] = 0.5f;
        }
    }
};

void BM_DabRecompute(benchmark::State& st) {
    Effects e(int(st.range(0)));
    // A dab of a half-size brush: the square of 512 pixels around it.
    e.d.regionX = 3000;
    e.d.regionY = 2000;
    e.d.regionScale = 0.5f;
    for (auto _ : st) {
        benchmark::DoNotOptimize(MP_UI_CalcSPEffects(&e.d));
        benchmark::ClobberMemory();
    }
    st.counters["masks"] = double(st.range(0));
}
BENCHMARK(BM_DabRecompute)->Arg(1)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRecompute(benchmark::State& st) {
    Effects e(int(st.range(0)));
    for (auto _ : st) {
        benchmark::DoNotOptimize(MP_UI_CalcSPEffects(&e.d));
        benchmark::ClobberMemory();
    }
    bench::setPixelCounters(st, kFull.w, kFull.h);
}
BENCHMARK(BM_FullRecompute)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One frame of the compare view: the 24 MP image as the enlargement of a
// 3000 x 2000 original, 1920 x 1080 pixels of view, smooth sampling.
void BM_CompareFrame(benchmark::State& st) {
    static std::vector<uint16_t> original = [] {
        std::vector<uint16_t> o(size_t(kFull.w / 2) * (kFull.h / 2) * 3);
        MP_MT_zoomPreviewPicture(float(kFull.w / 2), float(kFull.h / 2), float(kFull.w / 2), float(kFull.w),
                                 float(kFull.h), 0.0f, 0.0f, float(kFull.w), float(kFull.h), photo().data(), o.data());
        return o;
    }();
    CSuRe_TopControls top;
    CSuRe_Image view(&top);
    view.SetImages(photo().data(), kFull.w, kFull.h, original.data(), kFull.w / 2, kFull.h / 2);
    view.resize(1920 + 12, 1080 + 12);
    view.Update(SuRe::kAll | SuRe::kStoredCentre);
    int dx = 16;
    for (auto _ : st) {
        view.ScrollBy(QPoint(dx, 0));  // a drag step: layout and one new frame
        dx = -dx;
    }
    st.counters["frame_px"] = double(view.ViewportOnScreen().width()) * view.ViewportOnScreen().height();
}
BENCHMARK(BM_CompareFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The painter window over the 24 MP photograph as the program's images.
class PhotoHost : public Preview::IViewerHost {
public:
    const unsigned short* GetHDRImage(int& width, int& height) const override { return GetResultImage(width, height); }
    const unsigned short* GetResultImage(int& width, int& height) const override {
        width = kFull.w;
        height = kFull.h;
        return photo().data();
    }
};

void BM_WindowStroke(benchmark::State& st) {
    PhotoHost host;
    Preview::SetViewerHost(&host);
    {
        CSelectivePainter w;
        w.resize(1600, 1000);
        w.show();
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        w.SetUp();
        // Four active masks with content, the last one selected for painting.
        const int combo[4] = {3, 6, 8, 1};
        for (int k : combo) {
            w.MaskControls()->OnSubTypeSelected(k);
            Helper::CGrey16Buffer& m = w.MaskContainer()->GetMaskBuffer(w.MaskContainer()->Selected());
            for (int y = 0; y < kFull.h; ++y) std::fill_n(m.Data() + size_t(y) * kFull.w, kFull.w / 2, 30000);
            m.SetContent(true);
            w.MaskContainer()->GetSettings(w.MaskContainer()->Selected()).active = true;
        }
        CSePa_PaintParam& p = w.PaintControls()->Params();
        p.minSize = p.maxSize = int(st.range(0));
        w.PaintControls()->ToolButton(0)->click();
        w.OnUpdate(1);
        CSePa_Image* view = w.ImageView();
        const QRect r = view->ImageRect();
        const QPoint from(r.left() + r.width() / 4, r.top() + r.height() / 3);
        auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
            QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), b, held, Qt::NoModifier);
            QApplication::sendEvent(view, &e);
        };
        int dabs = 0;
        int row = 0;
        for (auto _ : st) {
            const QPoint start = from + QPoint(0, (row++ % 8) * 6);
            const int before = w.Painter()->DabCount();
            send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
            for (int i = 1; i < 50; ++i) send(QEvent::MouseMove, start + QPoint(2 * i, 0), Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, start + QPoint(98, 0), Qt::LeftButton, Qt::NoButton);
            dabs += w.Painter()->DabCount() - before;
        }
        st.counters["dabs_per_stroke"] = double(dabs) / double(st.iterations());
        st.counters["ms_per_dab"] = benchmark::Counter(double(dabs) / 1000.0, benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
        st.counters["view_scale"] = double(view->ViewScale());
    }
    Preview::SetViewerHost(nullptr);
}
BENCHMARK(BM_WindowStroke)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()  // the pool threads do most of the work
    ->Iterations(4);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks<QApplication>(argc, argv); }
