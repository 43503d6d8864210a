// The image viewers' frames on the GUI thread:
// - compare dock: a mouse event's new picture (luminance bar and split view
//   rendered, pixmap made) at 282 x 282, 1280 x 720 and 1920 x 1080 from a
//   24 MP pair (goal under 16 ms at 1280 x 720);
// - panorama viewer: one moving frame at 1728 x 864 from an 8000 x 4000
//   panorama (goal under 33 ms), beside a plain nearest-neighbour remap over
//   a precomputed map of the same projection;
// - variants browser: one frame of 512 tiles at 1728 x 864 (goal under 33 ms);
// - sequence player: one frame of the picture at 80 % of 1920 x 1080 (goal
//   under 50 ms).
#include <QApplication>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <vector>

#include "bench_common.h"
#include "core/views_panorama.h"
#include "gui/cursors.h"
#include "gui/info_windows.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "preview/algorithm_browser.h"
#include "preview/compare_dock.h"
#include "preview/panorama_view.h"
#include "preview/sequence_player.h"
#include "preview/viewer_host.h"

namespace {

// Times the frame functions of the viewer widgets by calling them directly on synthetic 16-bit
// pictures. The compare and panorama benchmarks fill one shared host object on first use and leave
// its buffers in place for later runs, and the host keeps ownership of the pixels it hands out.
// Benchmarks that depend on the screen size override it before building their widget and pass an
// empty size afterwards, so the override does not carry over. Setup stays outside the timed loops.
struct Host : Preview::IViewerHost {
    std::vector<uint16_t> first, second, panorama;
    int w = 0, h = 0, pw = 0, ph = 0;
    const unsigned short* GetMasterImage(int& width, int& height) const override {
        width = w;
        height = h;
        return first.data();
    }
    const unsigned short* GetHDRImage(int& width, int& height) const override {
        width = w;
        height = h;
        return second.data();
    }
    const unsigned short* GetCurrentImage(int& width, int& height) const override {
        width = pw;
        height = ph;
        return panorama.empty() ? nullptr : panorama.data();
    }
};

Host& host() {
    static Host h;
    return h;
}

void BM_CompareDockEvent(benchmark::State& state) {
    Host& hs = host();
    // The library may enter this function several times, for each size and while it settles the
    // iteration count, so the costly pair is generated once. Different noise levels and seeds make
    // the two pictures differ.
    if (hs.first.empty()) {
        hs.w = bench::kFull.w;
        hs.h = bench::kFull.h;
        hs.first = bench::makeNoisyGradient(hs.w, hs.h, 0.02f, 1);
        hs.second = bench::makeNoisyGradient(hs.w, hs.h, 0.05f, 2);
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    CCompareLabel label;
    label.resize(w, h);
    CLuminanceLabel bar;
    // The bar never gets wider than the label: 282 at the smallest size, 520 at the two larger
    // ones.
    bar.resize(std::min(520, w), 25);
    label.Split()->m_iOrientation = 4;
    float position = 0.3f;
    for (auto _ : state) {
        label.Split()->m_Position.Set(position);
        bar.Render(2);
        label.Render(2, false, false, &bar);
        // The split moves a little in each iteration, from 0.3 until it passes 0.7 and then back,
        // so successive frames are not identical.
        position = position > 0.7f ? 0.3f : position + 0.01f;
    }
    state.counters["px"] = double(w) * h;
}
// Wall-clock time also covers work done on other threads, which the main thread's CPU time would
// miss.
BENCHMARK(BM_CompareDockEvent)
    ->Args({282, 282})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Both panorama benchmarks call this ahead of their timed loops, so either can run alone and
// neither measures the generation.
void ensurePanorama() {
    Host& hs = host();
    if (!hs.panorama.empty()) return;
    hs.pw = 8000;
    hs.ph = 4000;
    hs.panorama = bench::makeNoisyGradient(hs.pw, hs.ph, 0.03f, 3);
}

void BM_PanoramaFrame(benchmark::State& state) {
    ensurePanorama();
    GUI::SetScreenSizeForTests(QSize(1920, 1080));
    HDRPanoramaView view;
    // SkipWithError does not return, but the loop below then runs no iterations and the screen
    // size reset is still reached.
    if (view.ViewSize() != QSize(1728, 864)) state.SkipWithError("unexpected view size");
    for (auto _ : state) {
        view.SetMotion(0.02f, 0.0f, 0.1f);  // keeps the view moving
        view.calcView();
    }
    GUI::SetScreenSizeForTests(QSize());
}
BENCHMARK(BM_PanoramaFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the projection computed once into a map, then per frame a
// plain gather of the nearest source pixel.
void BM_PanoramaNearestRemapBaseline(benchmark::State& state) {
    ensurePanorama();
    const Host& hs = host();
    const int W = 1728, H = 864;
    std::vector<uint32_t> map(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float u = 0, v = 0;
            MP_PanoramaProject(-1.2f, 0.1f, 1.0f, W, H, hs.pw, hs.ph, float(x), float(y), &u, &v);
            // The panorama wraps horizontally. The remainder of a negative number is negative in
            // C++, so u = -2.5 gives -3 and, after the correction, column 7997 of 8000.
            int iu = int(std::floor(u)) % hs.pw;
            if (iu < 0) iu += hs.pw;
            // Rows do not wrap, so they are held at the first or last one.
            const int iv = std::clamp(int(v), 0, hs.ph - 1);
            // Entries are pixel indices, at most 31,999,999 here. The gather multiplies them by 3
            // to reach the sample.
            map[size_t(y) * W + x] = uint32_t(iv) * uint32_t(hs.pw) + uint32_t(iu);
        }
    std::vector<uint32_t> view(size_t(W) * H);
    for (auto _ : state) {
        const uint16_t* src = hs.panorama.data();
        for (size_t i = 0; i < view.size(); ++i) {
            const uint16_t* p = src + size_t(map[i]) * 3;
            // Keeps the high byte of each 16-bit channel and packs it under an opaque alpha, so
            // 0xABCD becomes 0xAB.
            view[i] = 0xFF000000u | (uint32_t(p[0] >> 8) << 16) | (uint32_t(p[1] >> 8) << 8) | uint32_t(p[2] >> 8);
        }
        benchmark::DoNotOptimize(view.data());
    }
}
BENCHMARK(BM_PanoramaNearestRemapBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VariantsFrame512(benchmark::State& state) {
    GUI::SetScreenSizeForTests(QSize(1920, 1080));
    HDRAlgorithmBrowser browser;
    const int tw = 96, th = 64;
    // These buffers outlive the timed loop, so the pointers passed to the browser stay valid
    // during every frame.
    std::vector<std::vector<unsigned char>> images(512);
    for (int i = 0; i < 512; ++i) {
        // Each tile is a flat grey that fits a byte; tile 251 starts again at 0.
        images[size_t(i)].assign(size_t(tw) * th * 3, (unsigned char)(i % 251));
        browser.SetVariantImage(images[size_t(i)].data(), i, tw, th);
        browser.m_VariantNames << QStringLiteral("Variant %1").arg(i + 1);
    }
    browser.m_iVariantCount = 512;
    if (browser.ViewSize() != QSize(1728, 864)) state.SkipWithError("unexpected view size");
    for (auto _ : state) browser.calcView();
    GUI::SetScreenSizeForTests(QSize());
}
BENCHMARK(BM_VariantsFrame512)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SequenceFrame(benchmark::State& state) {
    GUI::SetScreenSizeForTests(QSize(1920, 1080));
    const int w = bench::kFull.w, h = bench::kFull.h;
    auto series = std::make_unique<CExposureSeries>();
    series->m_iWidth = w;
    series->m_iHeight = h;
    for (int i = 0; i < 3; ++i) {
        auto* e = new CExposure();
        e->m_iWidth = w;
        e->m_iHeight = h;
        e->m_vImage = bench::makeNoisyGradient(w, h, 0.02f, uint32_t(10 + i));
        // The three weight maps are constant at 20000, 35000 and 50000, all within 16 bits.
        e->m_vWeightMap.assign(size_t(w) * h, uint16_t(20000 + 15000 * i));
        e->m_vWeightCorrection.assign(size_t(w) * h, 0);
        series->m_vExposures.push_back(e);
    }
    // The master is the first exposure itself, not a fourth picture.
    series->m_pMaster = series->m_vExposures[0];
    {
        // The inner scope destroys the player before the screen size is reset and before the
        // series goes away.
        CSequencePlayer player;
        player.open();
        // Lets pending window events from opening run before the position is set, so they stay out
        // of the timing.
        QApplication::processEvents();
        player.OnSequencePosRel(0.3f);
        player.OnTimer();
        for (auto _ : state) player.RenderPicture();
        state.counters["w"] = player.Picture()->m_Target.width();
        state.counters["h"] = player.Picture()->m_Target.height();
        player.reject();
    }
    GUI::SetScreenSizeForTests(QSize());
}
BENCHMARK(BM_SequenceFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks<QApplication>(
        argc, argv,
        [] {
            InitGlobalCursors();
            // The host is a function-local static, so it remains alive until after main returns.
            Preview::SetViewerHost(&host());
        },
        [] { Preview::SetViewerHost(nullptr); });
}
