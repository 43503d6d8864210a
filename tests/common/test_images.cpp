/*
 * Builds 16-bit RGB pictures by formula or from photo files, degrades them with blur and noise,
 * and measures how far pictures differ. Files pass through QImage and fromQImage, which widens
 * 8-bit samples and turns a failed load into an empty image. Random noise is seeded on each call,
 * so a test gets the same picture again.
 */
#include "test_images.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "core/mp_settings.h"

namespace kftest {

Rgb16Image makeGradient(int w, int h) {
    Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A side of one pixel has no span to divide by, so its fraction is 0.
            const float fx = w > 1 ? float(x) / float(w - 1) : 0.f;
            const float fy = h > 1 ? float(y) / float(h - 1) : 0.f;
            // Each channel stays between 0.2 and 0.8 of full scale (green peaks at 0.2 + 0.3 * 2),
            // which leaves moderate noise room on both sides before it clips.
            img.at(x, y, 0) = uint16_t(65535.f * (0.2f + 0.6f * fx));
            img.at(x, y, 1) = uint16_t(65535.f * (0.2f + 0.3f * (fx + fy)));
            img.at(x, y, 2) = uint16_t(65535.f * (0.8f - 0.6f * fy));
        }
    return img;
}

Rgb16Image uniformImage(int w, int h, uint16_t r, uint16_t g, uint16_t b) {
    Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            img.at(x, y, 0) = r;
            img.at(x, y, 1) = g;
            img.at(x, y, 2) = b;
        }
    return img;
}

Rgb16Image noisyGradient(int w, int h, float sigma, int seed) {
    Rgb16Image img = makeGradient(w, h);
    addNoise(img, sigma, seed);
    return img;
}

int maxDiff(const Rgb16Image& a, const Rgb16Image& b) {
    int m = 0;
    for (size_t i = 0; i < a.px.size(); ++i) m = std::max(m, std::abs(int(a.px[i]) - int(b.px[i])));
    return m;
}

void addNoise(Rgb16Image& img, float sigma, int seed) {
    // Reseeds the core's shared generator, so any sequence that a test had begun there is lost.
    MP_UI_SetRandomSeed(seed);
    for (auto& v : img.px) {
        // Box-Muller from two uniform draws of the core's generator.
        const double u1 = (MP_UI_Random() + 1.0) / 32769.0;
        // The + 1 in u1 keeps a draw of 0 away from log(0); here 0 is harmless, as it only enters
        // the cosine.
        const double u2 = MP_UI_Random() / 32768.0;
        const double n = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
        const double nv = double(v) + n * double(sigma) * 65535.0;
        v = uint16_t(std::clamp(nv, 0.0, 65535.0));
    }
}

// A uniform difference of 1 gives about 96.3 dB. Identical images would divide by zero, so they
// get the fixed value 200.
double psnr(const Rgb16Image& a, const Rgb16Image& b) {
    double se = 0;
    for (size_t i = 0; i < a.px.size(); ++i) {
        const double d = double(a.px[i]) - double(b.px[i]);
        se += d * d;
    }
    const double mse = se / double(a.px.size());
    if (mse <= 0) return 200.0;
    return 10.0 * std::log10(65535.0 * 65535.0 / mse);
}

const char* dataDir() { return KF_TEST_DATA_DIR; }

const char* outputDir() {
    // Worked out on the first call only: later changes of KF_TEST_OUTPUT have no effect, and the
    // returned pointer stays valid between calls.
    static QByteArray dir = [] {
        QByteArray d = qgetenv("KF_TEST_OUTPUT");
        if (d.isEmpty()) {
            // Run by hand: the folder CTest names for this build (beside the
            // build's tests folder, where the program is), never one that
            // other builds or checkouts on the machine write to as well.
            const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
            // A program at build/tests/x yields build/test-output; one outside a folder named
            // tests gets test-output beside itself.
            QDir build = program.isEmpty() ? QDir(QDir::tempPath()) : QFileInfo(program).dir();
            if (build.dirName() == QLatin1String("tests")) build.cdUp();
            d = QFile::encodeName(build.absoluteFilePath(QStringLiteral("test-output")));
        }
        QDir().mkpath(QFile::decodeName(d));
        return d;
    }();
    return dir.constData();
}

namespace {

Rgb16Image fromQImage(const QImage& loaded) {
    if (loaded.isNull()) return {};
    const QImage im = loaded.convertToFormat(QImage::Format_RGB888);
    Rgb16Image out(im.width(), im.height());
    // Goes row by row because QImage pads RGB888 lines to four bytes, while px is packed. The
    // factor 257 maps 255 exactly to 65535.
    for (int y = 0; y < im.height(); ++y) {
        const uchar* row = im.constScanLine(y);
        for (int x = 0; x < im.width() * 3; ++x) out.px[size_t(y) * size_t(im.width()) * 3 + size_t(x)] = uint16_t(row[x] * 257);
    }
    return out;
}

constexpr const char* kSkimageData = "/usr/lib/python3/dist-packages/skimage/data/";

}  // namespace

// Two one-dimensional passes, rows into t and then columns of t into o, equal the full
// two-dimensional blur at far less cost. sigma must be above 0, or the weights become NaN. The
// radius covers 3.5 sigma: sigma 1 gives r = 4, hence nine weights.
Rgb16Image gaussianBlurred(const Rgb16Image& src, float sigma, float noise, int seed) {
    const int w = src.width, h = src.height, r = std::max(1, int(std::ceil(3.5f * sigma)));
    std::vector<float> k(size_t(2 * r + 1));
    float sum = 0.0f;
    for (int i = -r; i <= r; ++i) sum += k[size_t(i + r)] = std::exp(-float(i * i) / (2.0f * sigma * sigma));
    // Weights that sum to 1 keep a uniform area at its brightness.
    for (float& v : k) v /= sum;
    std::vector<float> t(src.px.size()), o(src.px.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float a = 0.0f;
                for (int i = -r; i <= r; ++i) a += k[size_t(i + r)] * float(src.at(std::clamp(x + i, 0, w - 1), y, c));
                t[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] = a;
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float a = 0.0f;
                for (int i = -r; i <= r; ++i)
                    a += k[size_t(i + r)] * t[(size_t(std::clamp(y + i, 0, h - 1)) * size_t(w) + size_t(x)) * 3 + size_t(c)];
                o[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] = a;
            }
    // A generator of its own leaves the core's random sequence untouched.
    std::mt19937 rng(static_cast<uint32_t>(seed));
    std::normal_distribution<float> n(0.0f, noise * 65535.0f);
    Rgb16Image out(w, h);
    // Clamping comes before the rounding 0.5, so the largest value is 65535.5, which truncates to
    // 65535 instead of overflowing.
    for (size_t i = 0; i < o.size(); ++i)
        out.px[i] = uint16_t(std::clamp(o[i] + (noise > 0.0f ? n(rng) : 0.0f), 0.0f, 65535.0f) + 0.5f);
    return out;
}

double luminanceSpread(const Rgb16Image& img, int x0, int y0, int x1, int y1) {
    double s = 0.0, s2 = 0.0;
    size_t n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double l = 0.3 * img.at(x, y, 0) + 0.5 * img.at(x, y, 1) + 0.2 * img.at(x, y, 2);
            s += l;
            s2 += l * l;
            ++n;
        }
    // Mean of squares minus squared mean: half the pixels at 0 and half at 1000 give 500000 -
    // 250000, so a spread of 500. Rounding can push a flat area slightly below zero, which max
    // stops before the root. An empty rectangle gives 0.
    return n ? std::sqrt(std::max(0.0, s2 / double(n) - (s / double(n)) * (s / double(n)))) : 0.0;
}

Rgb16Image scaledImage(const Rgb16Image& src, int w, int h) {
    QImage q(src.width, src.height, QImage::Format_RGBX64);
    for (int y = 0; y < src.height; ++y) {
        auto* line = reinterpret_cast<uint16_t*>(q.scanLine(y));
        for (int x = 0; x < src.width; ++x) {
            for (int c = 0; c < 3; ++c) line[4 * x + c] = src.at(x, y, c);
            line[4 * x + 3] = 65535;
        }
    }
    // Converted again because the loop below relies on four 16-bit samples per pixel, whatever
    // format the scaling returns.
    const QImage s = q.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGBX64);
    Rgb16Image out(w, h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const uint16_t*>(s.constScanLine(y));
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) out.at(x, y, c) = line[4 * x + c];
    }
    return out;
}

Rgb16Image skimagePhoto(const char* fileName) {
    return fromQImage(QImage(QString::fromUtf8(kSkimageData) + QString::fromUtf8(fileName)));
}

Rgb16Image photoCrop() {
    const QImage whole(QString::fromUtf8(kSkimageData) + QStringLiteral("astronaut.png"));
    // The minimum size is the crop's far corner, 120 + 256 by 100 + 192; QImage::copy would fill
    // anything beyond the picture with blank pixels.
    if (!whole.isNull() && whole.width() >= 376 && whole.height() >= 292) return fromQImage(whole.copy(120, 100, 256, 192));
    return fromQImage(QImage(QStringLiteral(KF_TEST_DATA_DIR "/photo_crop.png")));
}

}  // namespace kftest
