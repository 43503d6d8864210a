// The compare window on a 2x enlargement of a photograph and its original:
// mode changes and their updates, captions, the loupe switch, the radar
// marker while scrolling, the loupe beside the pointer, Save and Discard,
// and screenshots of its main states.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <algorithm>
#include <vector>

#include "common/test_images.h"
#include "gui/gui_support.h"
#include "preview/preview_fixtures.h"
#include "selectivepainting/compare_window.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace compare_window_test {

namespace {

void process() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

struct Pictures {
    kftest::Rgb16Image original;
    kftest::Rgb16Image zoomed;
    Pictures() {
        original = kftest::skimagePhoto("coffee.png");
        if (original.px.empty()) original = kftest::photoCrop();
        // The enlargement: each pixel interpolated between its neighbours.
        zoomed = kftest::Rgb16Image(original.width * 2, original.height * 2);
        for (int y = 0; y < zoomed.height; ++y)
            for (int x = 0; x < zoomed.width; ++x) {
                const int x0 = x / 2, y0 = y / 2;
                const int x1 = std::min(x0 + (x & 1), original.width - 1), y1 = std::min(y0 + (y & 1), original.height - 1);
                for (int c = 0; c < 3; ++c)
                    zoomed.at(x, y, c) = uint16_t((original.at(x0, y0, c) + original.at(x1, y0, c) +
                                                   original.at(x0, y1, c) + original.at(x1, y1, c)) / 4);
            }
    }
};

struct CompareWindowTest : ::testing::Test {
    kfpreviewtest::EnglishTexts english;
    kftest::FakeFrameHost frame;
    Pictures pics;
    std::unique_ptr<CSRCompareWindow> open(int width = 1100, int height = 760) {
        auto w = std::make_unique<CSRCompareWindow>(pics.zoomed.data(), pics.zoomed.width, pics.zoomed.height,
                                                    pics.original.data(), pics.original.width, pics.original.height);
        w->resize(width, height);
        w->show();
        process();
        return w;
    }
};

void moveMouse(QWidget* w, const QPoint& p, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(CompareWindowTest, ModeChangesEmitTheirUpdatesAndSwapCaptions) {
    auto w = open();
    CSuRe_TopControls* top = w->TopControls();
    QSignalSpy updates(top, &CSuRe_TopControls::SigUpdate);
    QSignalSpy modes(top, &CSuRe_TopControls::SigDisplayModeChanged);
    struct Step {
        int mode;
        quint32 flags;
        const char* left;
    };
    // 0 -> 1 only swaps sides; 1 -> 2 also doubles the extent; 3 -> 0 back.
    const Step steps[] = {{1, 16, "Original"}, {2, 18, "Zoomed"}, {3, 16, "Original"}, {0, 18, "Zoomed"}};
    for (const Step& s : steps) {
        top->ModeButton(s.mode)->click();
        process();
        ASSERT_FALSE(updates.isEmpty());
        EXPECT_EQ(updates.takeLast().at(0).toUInt(), s.flags) << s.mode;
        EXPECT_TRUE(top->ModeButton(s.mode)->isChecked());
        EXPECT_TRUE(w->InfoArea()->LeftText().contains(QLatin1String(s.left), Qt::CaseInsensitive))
            << w->InfoArea()->LeftText().toStdString();
    }
    EXPECT_EQ(modes.count(), 4);
    // Side by side the extent is twice the zoomed width: half the viewport
    // shows each image, so the visible fraction halves.
    top->OnDisplayModeChanged(2);
    const double sideBySide = w->ImagePart()->VisibleFractions().width();
    top->OnDisplayModeChanged(0);
    EXPECT_NEAR(w->ImagePart()->VisibleFractions().width(), 2.0 * sideBySide, 0.01);
    // An unknown loupe mode changes nothing and emits nothing.
    updates.clear();
    top->OnZoomModeChanged(1);
    top->OnZoomModeChanged(2);
    EXPECT_EQ(top->ZoomMode(), 1);
    EXPECT_TRUE(updates.isEmpty());
}

TEST_F(CompareWindowTest, LoupeSwitchOnlyForLargeEnlargements) {
    struct Case {
        int zw, zh, ow, oh;
        bool shown;
    };
    const Case cases[] = {{1200, 800, 600, 400, true},   // a 2x enlargement
                          {99, 300, 50, 50, false},      // narrower than 100
                          {300, 99, 50, 50, false},      // lower than 100
                          {300, 300, 400, 200, false},   // narrower than the original
                          {300, 300, 300, 300, true}};   // same size
    for (const Case& c : cases) {
        std::vector<uint16_t> z(size_t(c.zw) * c.zh * 3, 30000), o(size_t(c.ow) * c.oh * 3, 20000);
        CSRCompareWindow w(z.data(), c.zw, c.zh, o.data(), c.ow, c.oh);
        w.resize(900, 700);
        w.show();
        process();
        EXPECT_EQ(!w.TopControls()->ZoomSwitch()->isHidden(), c.shown) << c.zw << "x" << c.zh;
        EXPECT_EQ(!w.TopControls()->ZoomModeButton(1)->isHidden(), c.shown) << c.zw << "x" << c.zh;
    }
}

TEST_F(CompareWindowTest, SmallImagesShowWholeWithoutRadar) {
    std::vector<uint16_t> z(200 * 150 * 3, 40000), o(100 * 75 * 3, 30000);
    CSRCompareWindow w(z.data(), 200, 150, o.data(), 100, 75);
    w.resize(900, 700);
    w.show();
    process();
    CSuRe_Image* img = w.ImagePart();
    EXPECT_EQ(img->ViewportOnScreen().size(), QSize(200, 150));
    EXPECT_LE((img->ViewportOnScreen().center() - img->ViewArea().center()).manhattanLength(), 1);
    EXPECT_FALSE(img->IsRadarUseful());
    EXPECT_FALSE(w.TopControls()->RadarSwitch()->isEnabled());
}

TEST_F(CompareWindowTest, RadarMarkerFollowsScrolling) {
    auto w = open();
    CSuRe_Image* img = w->ImagePart();
    ASSERT_TRUE(img->IsRadarUseful());
    EXPECT_TRUE(w->TopControls()->RadarSwitch()->isEnabled());
    const QRect radar = img->RadarRect();
    const QRect before = img->RadarMarker();
    EXPECT_TRUE(radar.contains(before.center()));
    img->ScrollBy(QPoint(40, 50));
    const QRect after = img->RadarMarker();
    EXPECT_NEAR(after.left() - before.left(), 40.0 * radar.width() / pics.zoomed.width, 1.5);
    EXPECT_NEAR(after.top() - before.top(), 50.0 * radar.height() / pics.zoomed.height, 1.5);
    EXPECT_NE(after.topLeft(), before.topLeft());
    // Dragging the view moves it the other way; the viewport stays inside
    // the image however far it is dragged.
    const QPoint start = img->ViewportOnScreen().center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(start), img->mapToGlobal(QPointF(start)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(img, &press);
    moveMouse(img, start + QPoint(5000, 5000), Qt::LeftButton);
    EXPECT_EQ(img->RadarMarker().topLeft(), radar.topLeft());
    EXPECT_NEAR(img->VisibleFractions().left(), 0.0, 1e-9);
    kftest::Screenshot(w.get(), QStringLiteral("compare_split_top_left"));
}

TEST_F(CompareWindowTest, LoupeFollowsThePointer) {
    auto w = open();
    CSuRe_TopControls* top = w->TopControls();
    CSuRe_Image* img = w->ImagePart();
    top->ZoomSwitch()->click();
    process();
    EXPECT_TRUE(top->ZoomEnabled());
    EXPECT_TRUE(top->ZoomModeButton(0)->isEnabled());
    const QRect vp = img->ViewportOnScreen();
    // Centred on the pointer, three times the source.
    const QPoint p = vp.center() + QPoint(-vp.width() / 6, 0);
    moveMouse(img, p);
    const QRect loupe = img->LoupeRect();
    ASSERT_FALSE(loupe.isEmpty());
    EXPECT_NEAR(loupe.center().x(), p.x(), 8);
    EXPECT_NEAR(loupe.center().y(), p.y(), 8);
    EXPECT_NEAR(loupe.width(), 0.2 * img->ViewArea().width(), 3);
    kftest::Screenshot(w.get(), QStringLiteral("compare_loupe"));
    // Beside the pointer: near the right edge the loupe goes to its left.
    top->ZoomModeButton(1)->click();
    const QPoint right(vp.right() - 20, vp.center().y());
    moveMouse(img, right);
    EXPECT_LT(img->LoupeRect().right(), right.x());
    const QPoint left(vp.left() + 20, vp.center().y());
    moveMouse(img, left);
    EXPECT_GT(img->LoupeRect().left(), left.x());
    // Switched off: the loupe is gone at the next move.
    top->ZoomSwitch()->click();
    EXPECT_FALSE(top->ZoomModeButton(0)->isEnabled());
}

TEST_F(CompareWindowTest, ScreenshotsOfSplitAndSideBySide) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Comparison"));
    const QImage split = kftest::Screenshot(w.get(), QStringLiteral("compare_split"));
    ASSERT_FALSE(split.isNull());
    w->TopControls()->ModeButton(2)->click();
    process();
    const QImage sbs = kftest::Screenshot(w.get(), QStringLiteral("compare_side_by_side"));
    EXPECT_NE(split, sbs);
}

TEST_F(CompareWindowTest, SaveAndDiscardEndTheDialog) {
    for (const bool save : {true, false}) {
        auto w = open(800, 600);
        kftest::StdoutCapture out;
        (save ? w->PageControls()->SaveButton() : w->PageControls()->DiscardButton())->click();
        EXPECT_EQ(w->result(), save ? 1 : 0);
        EXPECT_TRUE(out.Text().contains(save ? QStringLiteral("CSRCompareWindow::OnSave()")
                                             : QStringLiteral("CSRCompareWindow::OnDiscard()")));
        EXPECT_FALSE(w->isVisible());
    }
}

}  // namespace

}  // namespace compare_window_test
