#include "test_images.h"

#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mp_settings.h"

namespace kftest {

Rgb16Image makeGradient(int w, int h) {
    Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fx = w > 1 ? float(x) / float(w - 1) : 0.f;
            const float fy = h > 1 ? float(y) / float(h - 1) : 0.f;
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
    MP_UI_SetRandomSeed(seed);
    for (auto& v : img.px) {
        // Box-Muller from two uniform draws of the core's generator.
        const double u1 = (MP_UI_Random() + 1.0) / 32769.0;
        const double u2 = MP_UI_Random() / 32768.0;
        const double n = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
        const double nv = double(v) + n * double(sigma) * 65535.0;
        v = uint16_t(std::clamp(nv, 0.0, 65535.0));
    }
}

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

const char* outputDir() {
    static QByteArray dir = [] {
        QByteArray d = qgetenv("KF_TEST_OUTPUT");
        if (d.isEmpty()) d = QDir::tempPath().toUtf8() + "/kf-test-output";
        QDir().mkpath(QString::fromUtf8(d));
        return d;
    }();
    return dir.constData();
}

namespace {

Rgb16Image fromQImage(const QImage& loaded) {
    if (loaded.isNull()) return {};
    const QImage im = loaded.convertToFormat(QImage::Format_RGB888);
    Rgb16Image out(im.width(), im.height());
    for (int y = 0; y < im.height(); ++y) {
        const uchar* row = im.constScanLine(y);
        for (int x = 0; x < im.width() * 3; ++x) out.px[size_t(y) * size_t(im.width()) * 3 + size_t(x)] = uint16_t(row[x] * 257);
    }
    return out;
}

constexpr const char* kSkimageData = "/usr/lib/python3/dist-packages/skimage/data/";

}  // namespace

Rgb16Image skimagePhoto(const char* fileName) {
    return fromQImage(QImage(QString::fromUtf8(kSkimageData) + QString::fromUtf8(fileName)));
}

Rgb16Image photoCrop() {
    const QImage whole(QString::fromUtf8(kSkimageData) + QStringLiteral("astronaut.png"));
    if (!whole.isNull() && whole.width() >= 376 && whole.height() >= 292) return fromQImage(whole.copy(120, 100, 256, 192));
    return fromQImage(QImage(QStringLiteral(KF_TEST_DATA_DIR "/photo_crop.png")));
}

}  // namespace kftest
