// The fractal operator and the start-up picture core start renders with it.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <QThread>
#include <cstring>
#include <random>

#include "common/core_fixture.h"
#include "core/mp_core.h"
#include "core/illustrations.h"
#include "core/mp_init.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_shared.h"
#include "style_support.h"

using kftest::Rgb16Image;

namespace {

class Mandelbrot : public CoreTest {
protected:
    void TearDown() override {
        // Back to the core every other test started with.
        MP_UI_Init("textures/", QThread::idealThreadCount());
        MP_UI_SetVerbose(0);
        CoreTest::TearDown();
    }
};

QByteArray pictureHash() {
    return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(MP_UI_MandelbrotPicture()),
                                                   qsizetype(sizeof(MP_UI_MandelbrotPicture()))),
                                    QCryptographicHash::Sha256);
}

MP_Params startupBlock() {
    MP_Params b;
    b.clear();
    b.p[0][0] = 0.0241f;
    b.p[2][0] = 0.25f;
    b.p[3][0] = 0.5f;
    b.p[3][1] = 0.5f;
    b.p[4][2] = 0.5f;
    b.p[4][3] = 0.7f;
    b.p[4][4] = 0.7f;
    b.p[5][1] = 100.0f;
    return b;
}

TEST_F(Mandelbrot, CoreStartRendersTheSamePictureForAnyThreadCount) {
    QByteArray first;
    for (int threads : {1, 4, 16, 4}) {
        std::memset(MP_UI_MandelbrotPicture(), 0, sizeof(MP_UI_MandelbrotPicture()));
        ASSERT_EQ(MP_UI_Init("textures/", threads), MP_SUCCESS);
        MP_UI_SetVerbose(0);
        ASSERT_EQ(MP_UI_GetThreadCount(), threads);
        const QByteArray h = pictureHash();
        if (first.isEmpty()) first = h;
        EXPECT_EQ(h, first) << threads << " threads";
    }
    // The picture is the operator's rendering with the start-up block, and
    // not black: escaping points carry the stripe colour.
    Rgb16Image direct(250, 250, 1234);
    MP_Params b = startupBlock();
    ASSERT_EQ(MP_calcPixelMandelbrot(250, 250, direct.data(), direct.data(), 6, 6, &b), MP_SUCCESS);
    EXPECT_EQ(std::memcmp(direct.data(), MP_UI_MandelbrotPicture(), sizeof(MP_UI_MandelbrotPicture())), 0);
    int lit = 0;
    for (size_t i = 0; i < direct.px.size(); i += 3) lit += direct.px[i + 1] > 10000 ? 1 : 0;
    EXPECT_GT(lit, 250 * 250 / 3);
    // Stripes of (0.501, 0.701, 0.701) scaled to (0.7147, 1, 1).
    const uint16_t* corner = MP_UI_MandelbrotPicture();
    EXPECT_NEAR(float(corner[0]) / float(corner[1]), 0.7147f, 0.002f);
    EXPECT_EQ(corner[1], corner[2]);
}

TEST_F(Mandelbrot, PositionPickerShowsThePictureAfterCoreStart) {
    // The position picker's illustration of position kind 2 scales the
    // start-up picture behind its grid and marker.
    ASSERT_EQ(MP_UI_Init("textures/", 4), MP_SUCCESS);
    MP_UI_SetVerbose(0);
    constexpr int W = 320, H = 240;
    QImage view(W, H, QImage::Format_ARGB32);
    float picker[16] = {0.62f, 0.5f};
    ASSERT_EQ(MP_UI_RenderPickerIllustration(0, 0, nullptr, W, H, reinterpret_cast<uint32_t*>(view.bits()), picker, 0,
                                             0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0),
              MP_SUCCESS);
    view.save(QString::fromUtf8(kftest::outputDir()) + QStringLiteral("/position_picker_fractal.png"));
    int coloured = 0;
    for (int y = 0; y < H; y += 4)
        for (int x = 0; x < W; x += 4) {
            const QRgb c = view.pixel(x, y);
            if (qGreen(c) > 60 && qGreen(c) > qRed(c)) ++coloured;  // the cyan-tinted stripes
        }
    EXPECT_GT(coloured, (W / 4) * (H / 4) / 4);
}

TEST_F(Mandelbrot, FastWorkerNeverReadsTheSource) {
    Rgb16Image garbage(160, 120);
    std::mt19937 rng(7);
    for (auto& v : garbage.px) v = uint16_t(rng());
    MP_Params b = startupBlock();
    b.p[1][0] = 0.002f;
    const Rgb16Image separate = kfstyle::run(MP_calcPixelMandelbrot, garbage, b);
    Rgb16Image inPlace(160, 120, 0);
    MP_Params c = b;
    MP_calcPixelMandelbrot(160, 120, inPlace.data(), inPlace.data(), 6, 6, &c);
    EXPECT_EQ(separate.px, inPlace.px);
}

TEST_F(Mandelbrot, StripesPointsOnTheAxisAndFarPoints) {
    // Colour sliders 0: white stripes.
    MP_Params b = startupBlock();
    b.p[4][2] = b.p[4][3] = b.p[4][4] = 0.0f;
    b.p[2][0] = 0.0f;  // phase 0
    const Rgb16Image out = kfstyle::run(MP_calcPixelMandelbrot, Rgb16Image(100, 80), b);
    for (size_t i = 0; i < out.px.size(); i += 3) {
        ASSERT_EQ(out.px[i], out.px[i + 1]);
        ASSERT_EQ(out.px[i + 1], out.px[i + 2]);
    }
    // Corner (-2.3 - 1.3i) escapes after one iteration: 1 - 1/256.
    EXPECT_NEAR(out.at(0, 0, 0), (1.0f - 1.0f / 256.0f) * 65535.0f, 1.0f);
    // The view of 3.3 x 2.6 with 100 columns: column 0 at -2.3, step 0.033.
    // Point 0 + 0i (column 69.7 - not on the grid): use a view centred on 0
    // so column w/2 is exactly 0 and the axis row is exact.
    MP_Params z = startupBlock();
    z.p[3][0] = 2.3f / 3.3f;  // centre 0
    const Rgb16Image zero = kfstyle::run(MP_calcPixelMandelbrot, Rgb16Image(100, 80), z);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(zero.at(50, 40, c), 0);  // inside: black
}

TEST_F(Mandelbrot, ZoomFromAFileNeverTurnsTheViewOver) {
    // A zoom slider far below its range would make the zoom 0 or negative
    // (an empty or mirrored view); it acts as the lowest zoom.
    MP_Params low = startupBlock(), least = startupBlock();
    low.p[1][0] = -5.0f;
    least.p[1][0] = 0.0f;
    const Rgb16Image a = kfstyle::run(MP_calcPixelMandelbrot, Rgb16Image(60, 40), low);
    const Rgb16Image b = kfstyle::run(MP_calcPixelMandelbrot, Rgb16Image(60, 40), least);
    EXPECT_EQ(a.px, b.px);
}

}  // namespace
