// The crop record and its caption painter: defaults, clamping and copies of
// the record; the caption's place, size and box on plain images. Geometry
// is compared, never glyph bitmaps.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "dialogs/crop/crop_window.h"
#include "files/crop_caption.h"
#include "files/crop_data.h"
#include "gui/helper.h"

namespace {

// Bounding box of the pixels that are no longer black.
QRect litBox(const QImage& img) {
    int l = img.width(), t = img.height(), r = -1, b = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFFu) != 0) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

QImage captioned(int w, int h, const SCropData& d) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    CCropWindow::PaintSubTitle(&p, d);
    p.end();
    return img;
}

SCropData caption(const char* text, int size, bool bottom) {
    SCropData d;
    d.strText = QLatin1String(text);
    d.iSubTitleSize = size;
    d.bSubTitleBottom = bottom ? 1 : 0;
    return d;
}

TEST(CropRecord, DefaultsAndResetRestoreEveryField) {
    SCropData d;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "constructed" : "reset");
        EXPECT_EQ(d.bUsed, 0);
        EXPECT_EQ(d.bSubTitleBottom, 1);
        EXPECT_EQ(d.bSubTitleBackground, 0);
        EXPECT_EQ(d.bCenterMark + d.bFlipX + d.bFlipY, 0);
        EXPECT_EQ(d.bSpiralGrid, 1);
        EXPECT_EQ(d.fAspect, -1.0f);
        EXPECT_EQ(d.fHelpRatio, -1.0f);
        EXPECT_EQ(d.iHelpType, 0);
        EXPECT_EQ(d.iSubTitleSize, 1);
        EXPECT_TRUE(d.strText.isEmpty());
        EXPECT_EQ(d.strFont, QStringLiteral("Arial"));
        const Helper::SClampedValue* v[4] = {&d.rcCrop.x1, &d.rcCrop.y1, &d.rcCrop.x2, &d.rcCrop.y2};
        const float expected[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i]->value, expected[i]) << i;
            EXPECT_EQ(v[i]->min, 0.0f) << i;
            EXPECT_EQ(v[i]->max, 1.0f) << i;
        }
        // Change everything, then reset.
        d.bUsed = 1;
        d.bSubTitleBottom = 0;
        d.bSubTitleBackground = d.bCenterMark = d.bFlipX = d.bFlipY = 1;
        d.bSpiralGrid = 0;
        d.fAspect = 2.0f;
        d.fHelpRatio = 0.3f;
        d.iHelpType = 2;
        d.iSubTitleSize = 0;
        d.strText = QStringLiteral("x");
        d.strFont = QStringLiteral("Serif");
        d.rcCrop.x1.min = 0.5f;
        d.rcCrop.x2.max = 0.7f;
        d.rcCrop.Set(0.6f, 0.2f, 0.6f, 0.3f);
        d.Reset();
    }
    SCropResult result;
    EXPECT_EQ(result.bCancelled, 1);
    EXPECT_EQ(result.cropData.bUsed, 0);
    EXPECT_TRUE(result.cropData.strText.isEmpty());
}

TEST(CropRecord, ValuesClampIntoTheirRangesInEitherOrder) {
    struct {
        float min, max, in, out;
    } cases[] = {
        {0, 1, 1.5f, 1}, {0, 1, -0.5f, 0}, {0, 1, 0.25f, 0.25f},
        {1, 0, 1.5f, 1}, {1, 0, -0.5f, 0}, {1, 0, 0.75f, 0.75f},  // a range given backwards
        {0.2f, 0.4f, 0.1f, 0.2f},
    };
    for (const auto& c : cases) {
        SCropData d;
        d.rcCrop.y2.min = c.min;
        d.rcCrop.y2.max = c.max;
        d.rcCrop.y2.Set(c.in);
        EXPECT_FLOAT_EQ(d.rcCrop.y2.value, c.out) << c.min << ".." << c.max << " <- " << c.in;
    }
}

TEST(CropRecord, ACopyCarriesRangesAndOwnsItsStrings) {
    SCropData a;
    a.strText = QStringLiteral("Hafen");
    a.rcCrop.x1.max = 0.5f;
    a.rcCrop.Set(0.7f, 0.1f, 0.9f, 0.8f);
    SCropData b = a;
    a.strText.append(QStringLiteral(" am Abend"));
    a.strFont = QStringLiteral("Serif");
    EXPECT_EQ(b.strText, QStringLiteral("Hafen"));
    EXPECT_EQ(b.strFont, QStringLiteral("Arial"));
    EXPECT_EQ(b.rcCrop.x1.value, 0.5f);
    EXPECT_EQ(b.rcCrop.x1.max, 0.5f);
    EXPECT_EQ(b.rcCrop.y2.value, 0.8f);
}

TEST(CropCaption, MediumBottomCaptionSitsCentredOnTheMarginLine) {
    const QImage img = captioned(1500, 1000, caption("Test", 1, true));
    const QRect box = litBox(img);
    ASSERT_FALSE(box.isNull());
    // Margin 1000 / 20 = 50: every lit pixel in rows 50..949.
    EXPECT_GE(box.top(), 50);
    EXPECT_LE(box.bottom(), 949);
    // Centred, and ending near the box's last row (descenders aside).
    EXPECT_NEAR((box.left() + box.right()) / 2.0, 749.5, 2.0);
    EXPECT_GE(box.bottom(), 949 - 20);
    // About 33.3 points: capitals some 30 pixels high at 96 dpi.
    EXPECT_GT(box.height(), 20);
    EXPECT_LT(box.height(), 60);

    // At the top it starts just below the margin.
    const QRect top = litBox(captioned(1500, 1000, caption("Test", 1, false)));
    ASSERT_FALSE(top.isNull());
    EXPECT_GE(top.top(), 50);
    EXPECT_LE(top.top(), 50 + 20);
    EXPECT_NEAR((top.left() + top.right()) / 2.0, 749.5, 2.0);
}

TEST(CropCaption, SizeFollowsTheShorterSideAndTheClass) {
    // The point size: the shorter side over 40, 30 or 20, at least 0.01.
    EXPECT_FLOAT_EQ(SubTitlePointSize(300, 2000, 0), 7.5f);
    EXPECT_FLOAT_EQ(SubTitlePointSize(1500, 1000, 1), 1000.0f / 30.0f);
    EXPECT_FLOAT_EQ(SubTitlePointSize(1500, 1000, 2), 50.0f);
    EXPECT_FLOAT_EQ(SubTitlePointSize(1, 1, 2), 0.05f);
    EXPECT_FLOAT_EQ(SubTitlePointSize(0, 1, 2), 0.01f);
    EXPECT_EQ(SubTitlePointSize(100, 100, 3), 0.0f);

    // Drawn: the text heights follow the classes and scale with the crop.
    auto textHeight = [](int w, int h, int cls) { return litBox(captioned(w, h, caption("Probe", cls, true))).height(); };
    const int small = textHeight(300, 2000, 0), medium = textHeight(300, 2000, 1), large = textHeight(300, 2000, 2);
    EXPECT_GT(small, 0);
    EXPECT_LT(small, medium);
    EXPECT_LT(medium, large);
    EXPECT_NEAR(double(large) / double(small), 2.0, 0.5);
    EXPECT_NEAR(double(textHeight(600, 2000, 2)) / double(large), 2.0, 0.4);
}

TEST(CropCaption, NothingIsDrawnForAnOddClassAnEmptyTextOrNoDevice) {
    EXPECT_TRUE(litBox(captioned(400, 300, caption("Test", 3, true))).isNull());
    EXPECT_TRUE(litBox(captioned(400, 300, caption("Test", -1, true))).isNull());
    SCropData empty = caption("", 1, true);
    empty.bSubTitleBackground = 1;
    EXPECT_TRUE(litBox(captioned(400, 300, empty)).isNull());
    // A painter on a device without size, and no painter at all.
    QImage none;
    QPainter p;
    CCropWindow::PaintSubTitle(&p, caption("Test", 1, true));
    CCropWindow::PaintSubTitle(nullptr, caption("Test", 1, true));
}

TEST(CropCaption, OnlyThePreviewGetsTheDarkBox) {
    SCropData d = caption("Test", 2, true);
    d.bSubTitleBackground = 1;
    // The writer's call ignores the box: the same picture as without it.
    SCropData plain = d;
    plain.bSubTitleBackground = 0;
    EXPECT_EQ(captioned(600, 400, d), captioned(600, 400, plain));

    // The preview over a white frame: the box darkens a band around the text
    // and stays inside the rectangle.
    QImage preview(600, 400, QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        QPainter p(&preview);
        Helper::CClampedRect c;
        c.SetHorizontalRange(0, 600);
        c.SetVerticalRange(0, 400);
        c.Set(100, 50, 500, 350);
        DrawSubTitle(&p, c, d, true);
    }
    QRect dark;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            if (qRed(preview.pixel(x, y)) < 200) dark |= QRect(x, y, 1, 1);
    ASSERT_FALSE(dark.isNull());
    EXPECT_GE(dark.left(), 100);
    EXPECT_LE(dark.right(), 500);
    EXPECT_GT(dark.top(), 200);
    EXPECT_LE(dark.bottom(), 350);
    // The box is half-transparent (64, 64, 64) over white: about 160.
    EXPECT_NEAR(qRed(preview.pixel(dark.left() + 1, dark.top() + 1)), 160, 6);
}

}  // namespace
