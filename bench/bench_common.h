// What every benchmark program shares: the core start (temporary home,
// offscreen platform, verbose output off, all cores), the synthetic images
// (preview and 24 MP full size), the parameter block of a gradation-row
// operator and the thread-count switch for speed-up runs.
#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QRgba64>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "core/mp_core.h"
#include "core/mp_params.h"
#include "model/photo_reader.h"
#include "operators/families.h"

namespace bench {

// Photos are read by the decoder program, which is built next to the
// program, not next to the benchmarks.
inline const bool g_decodeProgramSet = [] {
    kfload::SetDecodeProgram(QStringLiteral(KF_DECODE_PROGRAM));
    return true;
}();

struct Size {
    int w, h;
};
// Preview (about 1 MP) and full size (24 MP, 6000 x 4000).
constexpr Size kPreview{1224, 816};
constexpr Size kFull{6000, 4000};
constexpr Size kSizes[] = {kPreview, kFull};

// Thread count of the core for "all cores".
inline int allCores() { return QThread::idealThreadCount(); }

// Restarts the core's settings with n worker threads (verbose output off).
inline void setThreadCount(int n) {
    MP_UI_ApplyStartValues(n);
    MP_UI_SetVerbose(0);
}

// Runs a benchmark body on n threads and goes back to all cores afterwards.
struct ThreadScope {
    explicit ThreadScope(int n) { setThreadCount(n); }
    ~ThreadScope() { setThreadCount(allCores()); }
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;
};

// Diagonal gradient with noise of about `noise` (fixed LCG, repeatable): a
// photo-like workload for the edge-preserving operators.
inline std::vector<uint16_t> makeNoisyGradient(int w, int h, float noise, uint32_t seed = 12345) {
    std::vector<uint16_t> v(size_t(w) * size_t(h) * 3);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                s = s * 214013u + 2531011u;
                const float n = (float((s >> 16) & 0x7fff) / 32767.0f - 0.5f) * noise;
                const float base = 0.2f + 0.6f * float(x + c * y) / float(w + 2 * h);
                const float f = std::fmin(1.0f, std::fmax(0.0f, base + n));
                v[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] = uint16_t(f * 65535.0f);
            }
    return v;
}

// The shared 24 MP image (noise about 7 %), built once.
inline const std::vector<uint16_t>& image24() {
    static const std::vector<uint16_t> img = makeNoisyGradient(kFull.w, kFull.h, 0.07f);
    return img;
}

// A photograph of python3-skimage's data folder (coffee.png, astronaut.png,
// ...) scaled to 24 MP as 16-bit RGB, built once per name; the shared
// synthetic 24 MP image when the package is not installed.
inline const std::vector<uint16_t>& photo24(const QString& name) {
    static std::map<QString, std::vector<uint16_t>> built;
    auto it = built.find(name);
    if (it != built.end()) return it->second;
    const QImage src(QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/") + name);
    if (src.isNull()) return image24();
    const int w = kFull.w, h = kFull.h;
    const QImage big = src.convertToFormat(QImage::Format_RGBX64)
                           .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<uint16_t> v(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgba64*>(big.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            uint16_t* o = v.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
            o[0] = line[x].red();
            o[1] = line[x].green();
            o[2] = line[x].blue();
        }
    }
    return built.emplace(name, std::move(v)).first->second;
}

// The images photoTiled24 built, kept for the next call with the same name.
inline std::map<QString, std::vector<uint16_t>>& tiledPhotos() {
    static std::map<QString, std::vector<uint16_t>> built;
    return built;
}

// A 24 MP image at the photograph's own sharpness: the photo tiled at its
// native size, every other tile mirrored so no seam makes a step. The
// scaled-up photo above is an 8-12x enlargement, far blurrier than a camera
// file; operators that adapt to the image's blur work very differently on
// the two.
inline const std::vector<uint16_t>& photoTiled24(const QString& name) {
    std::map<QString, std::vector<uint16_t>>& built = tiledPhotos();
    auto it = built.find(name);
    if (it != built.end()) return it->second;
    const QImage src = QImage(QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/") + name)
                           .convertToFormat(QImage::Format_RGBX64);
    if (src.isNull() || src.width() < 2 || src.height() < 2) return image24();
    const int w = kFull.w, h = kFull.h, sw = src.width(), sh = src.height();
    const auto fold = [](int v, int n) {
        const int t = v / n, r = v % n;
        return (t & 1) ? n - 1 - r : r;
    };
    std::vector<uint16_t> v(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgba64*>(src.constScanLine(fold(y, sh)));
        for (int x = 0; x < w; ++x) {
            const QRgba64 c = line[fold(x, sw)];
            uint16_t* o = v.data() + (size_t(y) * size_t(w) + size_t(x)) * 3;
            o[0] = c.red();
            o[1] = c.green();
            o[2] = c.blue();
        }
    }
    return built.emplace(name, std::move(v)).first->second;
}
// Gives back the images photoTiled24 built (a benchmark that measured its
// memory would otherwise count its own fixtures); references to them end.
inline void forgetTiledPhotos() { std::map<QString, std::vector<uint16_t>>().swap(tiledPhotos()); }

// The synthetic image of a size (the 24 MP one for kFull), built once per
// size in a row.
inline const std::vector<uint16_t>& image(Size sz) {
    if (sz.w == kFull.w && sz.h == kFull.h) return image24();
    static std::vector<uint16_t> img;
    static Size built{0, 0};
    if (built.w != sz.w || built.h != sz.h) {
        img = makeNoisyGradient(sz.w, sz.h, 0.07f);
        built = sz;
    }
    return img;
}

// Parameter block of an operator with a gradation spline (six points rising
// to 1) in gradationRow and a layer row at full opacity.
inline MP_Params gradationParams(int gradationRow, int layerRow, float previewScaling = 1.0f) {
    MP_Params p;
    MP_InitParams(&p, previewScaling);
    for (int k = 0; k < 6; ++k) {
        p.p[gradationRow][2 * k] = 0.2f * float(k);
        p.p[gradationRow][2 * k + 1] = 1.0f;
    }
    p.p[layerRow][1] = 100.0f;
    return p;
}

// Pixel counters of a run over a w x h image: items are pixels, "MP/s" the
// megapixels per second and "threads" the core's thread count.
inline void setPixelCounters(benchmark::State& st, int w, int h) {
    st.SetItemsProcessed(int64_t(st.iterations()) * w * h);
    st.counters["MP/s"] = benchmark::Counter(double(st.iterations()) * w * h * 1e-6, benchmark::Counter::kIsRate);
    st.counters["threads"] = double(MP_UI_GetThreadCount());
}

// Body of every benchmark main: starts the core on all cores with verbose
// output off and per-user files in a temporary home, runs `setup` (if any),
// the selected benchmarks and `teardown` (if any), then stops the core.
// Window benchmarks pass QApplication as App.
template <class App = QGuiApplication>
int runBenchmarks(int argc, char** argv, const std::function<void()>& setup = {},
                  const std::function<void()>& teardown = {}) {
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    App app(argc, argv);
    kf::operators::installAllFamilies();
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", allCores());
    MP_UI_SetVerbose(0);
    if (setup) setup();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (teardown) teardown();
    MP_UI_Exit();
    return 0;
}

}  // namespace bench
