// The variants browser, the panorama viewer, the gradient window and the
// sequence player, driven through their slots and ticks with an injected
// clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <cmath>
#include <numbers>
#include <vector>

#include "gui/gui_support.h"
#include "gui/hdr_slider.h"
#include "gui/info_windows.h"
#include "platform/clock.h"
#include "preview/algorithm_browser.h"
#include "preview/gradient_window.h"
#include "preview/panorama_view.h"
#include "preview/sequence_player.h"
#include "preview_fixtures.h"
#include "viewer_fixtures.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace viewers_test {

namespace {

// Runs the event loop four times because handling one event can post further ones, such as layout
// and paint requests after a window opens, which a single pass may leave waiting.
void process() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

// A screen of 1280 x 800 for the windows that size themselves by it.
struct ScreenSize {
    explicit ScreenSize(QSize s = QSize(1280, 800)) { GUI::SetScreenSizeForTests(s); }
    ~ScreenSize() { GUI::SetScreenSizeForTests(QSize()); }
};

// A clock that moves on by a fixed step every time it is read.
class SteppingCounter : public kf::platform::ICounter {
public:
    // The frequency is 1e9 ticks per second, so one millisecond is 1e6 ticks: a step of 10 ms
    // becomes 10,000,000.
    explicit SteppingCounter(double stepMs) : m_step(int64_t(stepMs * 1.0e6)) { kf::platform::SetCounter(this); }
    ~SteppingCounter() override { kf::platform::SetCounter(nullptr); }
    int64_t now() const override { return m_now += m_step; }
    int64_t frequency() const override { return 1000000000LL; }

private:
    int64_t m_step;
    // Mutable because now() is const in the interface but has to move the time on.
    mutable int64_t m_now = 1000000000LL;
};

// n variant pictures of w x h, 8-bit RGB, each a different tint of the photograph.
std::vector<std::vector<unsigned char>> variants(int n, int w, int h) {
    const kfviewertest::Picture photo = kfviewertest::PhotoPicture(w, h);
    std::vector<std::vector<unsigned char>> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::vector<unsigned char>& v = out[size_t(i)];
        v.resize(size_t(w) * size_t(h) * 3);
        // The tint runs from blue to red over the set. With n = 12 and i = 3, hue is 0.25 and the
        // gains are 0.75, 0.9 and 1.05. Gains above 1 can push a bright value past 255, so the
        // product is capped before the cast to a byte. The shift by 8 takes the 16-bit photograph
        // down to 8 bits.
        const float hue = float(i) / float(std::max(1, n));
        const float gain[3] = {0.6f + 0.6f * hue, 0.9f, 1.2f - 0.6f * hue};
        for (size_t k = 0; k < v.size(); ++k)
            v[k] = (unsigned char)std::min(255.0f, float(photo.px[k] >> 8) * gain[k % 3]);
    }
    return out;
}

// The members are built before the test body and destroyed after its local windows, so a window
// finds its texts, host and screen size in place for its whole life, its destructor included.
struct ViewerFixture : ::testing::Test {
    kfpreviewtest::EnglishTexts english;
    kftest::FakeFrameHost frame;
    kfviewertest::FakeViewerHost host;
    ScreenSize screen;
};

}  // namespace

// ---- variants browser ----

TEST(VariantsBrowser, GridTables) {
    struct SCase {
        int n;
        bool portrait;
        int columns, rows;
    };
    // Several cases sit on either side of a step: 171 images fill 19 x 9 exactly and one more
    // needs a 20th column, and 450 fill 30 x 15 while 451 jump to 32 x 16. The pair with 40 images
    // shows that portrait pictures get more columns and fewer rows than landscape ones.
    const SCase cases[] = {
        {0, false, 0, 0},   {1, false, 1, 1},  {1, true, 1, 1},     {171, false, 19, 9}, {172, false, 20, 9},
        {180, false, 20, 9}, {40, true, 10, 4}, {40, false, 8, 5},   {9, false, 4, 3},    {512, false, 32, 16},
        {481, true, 42, 13}, {3, true, 3, 1},   {450, false, 30, 15}, {451, false, 32, 16},
    };
    for (const SCase& c : cases) {
        // The start value -1 occurs in no expected result, so GridSize must write both outputs
        // even for zero images, where 0 x 0 is expected.
        int columns = -1, rows = -1;
        HDRAlgorithmBrowser::GridSize(c.n, c.portrait, columns, rows);
        EXPECT_EQ(columns, c.columns) << c.n << c.portrait;
        EXPECT_EQ(rows, c.rows) << c.n << c.portrait;
        if (c.n > 0) {
            EXPECT_GE(columns * rows, std::min(c.n, 512)) << c.n;
        }
    }
}

TEST_F(ViewerFixture, BrowserFrameIntervalFromMeasuredRedraws) {
    struct SCase {
        double averageMs;
        float interval;
        int timer;
    };
    // t = 1.5 x the average: 15, 30, 45, 60, 75 ms.
    const SCase cases[] = {{10, 16.66f, 16}, {20, 33.33f, 33}, {30, 50.0f, 50}, {40, 66.66f, 66}, {50, 100.0f, 100}};
    for (const SCase& c : cases) {
        HDRAlgorithmBrowser browser;
        // The clock must be in place before open(), as the redraws are measured from there on.
        // Declared after the browser, it is destroyed first, and the browser is never left to
        // outlive its test unnoticed with a stepping clock.
        SteppingCounter clock(c.averageMs);
        browser.open();
        process();
        EXPECT_FLOAT_EQ(browser.FrameInterval(), c.interval) << c.averageMs;
        ASSERT_NE(browser.Timer(), nullptr);
        EXPECT_EQ(browser.Timer()->interval(), c.timer);
        browser.exitClicked();
        EXPECT_EQ(browser.Timer(), nullptr);
    }
}

TEST_F(ViewerFixture, BrowserZoomPanResultsAndCancel) {
    const auto images = variants(12, 160, 120);
    HDRAlgorithmBrowser browser;
    EXPECT_EQ(browser.ViewSize(), QSize(1152, 576));
    for (int i = 0; i < 12; ++i) browser.SetVariantImage(images[size_t(i)].data(), i, 160, 120);
    // Valid indices are 0 to 511. The null picture on the next line must not wipe out the one
    // already registered at index 3, which the pointer comparison then proves.
    browser.SetVariantImage(images[0].data(), 512, 160, 120);  // ignored
    browser.SetVariantImage(nullptr, 3, 160, 120);             // ignored
    EXPECT_EQ(browser.VariantImage(3), images[3].data());
    browser.m_iVariantCount = 12;
    for (int i = 0; i < 12; ++i) browser.m_VariantNames << QStringLiteral("Variante %1").arg(i + 1);
    browser.open();
    process();
    EXPECT_EQ(browser.Columns(), 4);
    EXPECT_EQ(browser.Rows(), 3);
    EXPECT_EQ(browser.TilesDrawn(), 12);
    // Tiles reach their own pixel size at the maximum zoom.
    const float maxZoom = browser.MaxZoom();
    // Twelve landscape pictures give 4 x 3 tiles of 288 x 192. A 160 x 120 picture fits at
    // min(1.8, 1.6) = 1.6, reduced by the 0.95 margin, so its own pixel size is reached at 1 / 1.6
    // / 0.95, about 0.66.
    EXPECT_NEAR(maxZoom, 1.0f / std::min(288.0f / 160.0f, 192.0f / 120.0f) / 0.95f, 1e-4);
    browser.wheelZoom(100000);
    // The upper limit never drops below 1. With a maximum of about 0.66 here, zooming in and
    // zooming out both end at 1.
    EXPECT_FLOAT_EQ(browser.ZoomTarget(), std::max(1.0f, maxZoom));
    browser.wheelZoom(-100000);
    EXPECT_FLOAT_EQ(browser.ZoomTarget(), 1.0f);
    browser.shortcutMoveLeft();
    // One step is a column width, 1/4 of the grid, so the target goes from 0.5 to 0.75. The second
    // step would reach 1.0 but stops at 0.875, the centre of the outermost column.
    EXPECT_FLOAT_EQ(browser.PanTargetX(), 0.75f);
    browser.shortcutMoveLeft();
    EXPECT_FLOAT_EQ(browser.PanTargetX(), 1.0f - 0.5f / 4.0f);
    browser.shortcutToStart();
    EXPECT_FLOAT_EQ(browser.PanTargetX(), 0.5f);

    // A double click on the background keeps -1 and the dialog open.
    browser.ScrollArea()->m_CurrentPos = QPoint(2, 2);
    // The position is set directly, without a mouse event, so calcView is run to work out the
    // hovered tile before the double click uses it.
    browser.calcView();
    EXPECT_EQ(browser.HoveredVariant(), -1);
    browser.doubleClick();
    EXPECT_EQ(browser.m_iResult, -1);
    EXPECT_TRUE(browser.isVisible());
    // Over the tile of variant 5 (column 1, row 1) it chooses it.
    browser.ScrollArea()->m_CurrentPos = QPoint(int(1152 * 3.0 / 8.0), int(576 * 0.5));
    browser.calcView();
    EXPECT_EQ(browser.HoveredVariant(), 5);
    browser.doubleClick();
    EXPECT_EQ(browser.m_iResult, 5);
    EXPECT_FALSE(browser.isVisible());

    // Closing with the button gives -1, a new project -2.
    for (int i = 0; i < 12; ++i) browser.SetVariantImage(images[size_t(i)].data(), i, 160, 120);
    browser.open();
    process();
    // Opening puts the result back to -1, so the 5 chosen in the previous run cannot be taken for
    // a new choice.
    EXPECT_EQ(browser.m_iResult, -1);
    QMetaObject::invokeMethod(browser.findChild<QPushButton*>(), "click");
    EXPECT_FALSE(browser.isVisible());
    EXPECT_EQ(browser.m_iResult, -1);
    browser.open();
    process();
    browser.Cancel();
    EXPECT_FALSE(browser.isVisible());
    EXPECT_EQ(browser.m_iResult, -2);
}

TEST_F(ViewerFixture, BrowserForgetsTheCallersBuffersWhenItCloses) {
    HDRAlgorithmBrowser browser;
    {
        const auto images = variants(16, 96, 64);
        for (int i = 0; i < 16; ++i) browser.SetVariantImage(images[size_t(i)].data(), i, 96, 64);
        browser.m_iVariantCount = 16;
        browser.open();
        process();
        EXPECT_EQ(browser.TilesDrawn(), 16);
        // Closing must come before the end of this block: the vectors are destroyed there, and a
        // pointer kept beyond that would dangle.
        browser.exitClicked();
    }  // the caller frees its buffers
    for (int i = 0; i < 16; ++i) EXPECT_EQ(browser.VariantImage(i), nullptr) << i;
    // A later run registers fewer images than it counts: the rest are
    // placeholders, never the freed buffers.
    const auto images = variants(8, 96, 64);
    for (int i = 0; i < 8; ++i) browser.SetVariantImage(images[size_t(i)].data(), i, 96, 64);
    browser.m_iVariantCount = 16;
    browser.open();
    process();
    browser.calcView();
    // Only tiles with a registered picture are counted, so 8 of the 16 places count as drawn
    // although the grid is laid out for all 16.
    EXPECT_EQ(browser.TilesDrawn(), 8);
    browser.exitClicked();
}

TEST_F(ViewerFixture, BrowserScreenshots) {
    // Nine pictures fit into the view together, while 171 make a grid of 19 x 9 tiles. The larger
    // set uses smaller pictures.
    for (int n : {9, 171}) {
        const auto images = variants(n, n > 20 ? 120 : 360, n > 20 ? 80 : 240);
        HDRAlgorithmBrowser browser;
        for (int i = 0; i < n; ++i)
            browser.SetVariantImage(images[size_t(i)].data(), i, n > 20 ? 120 : 360, n > 20 ? 80 : 240);
        browser.m_iVariantCount = n;
        for (int i = 0; i < n; ++i) browser.m_VariantNames << QStringLiteral("Filmtyp %1").arg(i + 1);
        browser.open();
        process();
        browser.ScrollArea()->m_CurrentPos = QPoint(1152 / 2, 576 / 2);
        // The tiles grow a little with each calcView. Calling it directly takes the view through
        // 200 steps without waiting for the timer, so the screenshot shows the grown state.
        for (int i = 0; i < 200; ++i) browser.calcView();  // tiles grown in
        process();
        kftest::Screenshot(&browser, QStringLiteral("variants_browser_%1").arg(n));
        // A grid of the variants, every one drawn when they all fit, and
        // the view filled with tiles when they do not.
        EXPECT_GE(browser.Columns() * browser.Rows(), n);
        if (n <= 20) EXPECT_EQ(browser.TilesDrawn(), n);
        else EXPECT_GE(browser.TilesDrawn(), 9) << browser.TilesDrawn();
        EXPECT_FALSE(browser.Canvas()->pixmap().isNull());
        browser.exitClicked();
    }
}

// ---- panorama viewer ----

TEST_F(ViewerFixture, PanoramaMotionRestsAndClamps) {
    host.current = kfviewertest::PhotoPicture(800, 400);
    HDRPanoramaView view;
    EXPECT_EQ(view.ViewSize().width() % 32, 0);
    EXPECT_EQ(view.ViewSize().height() % 32, 0);
    EXPECT_EQ(view.ViewSize(), QSize(1152, 576));
    view.open();
    process();
    // With the timer stopped, the view moves only when the test calls calcView, which makes the
    // number of steps and redraws exact.
    view.Timer()->stop();
    ASSERT_FALSE(view.Label()->pixmap().isNull());
    // After a reset the view turns and zooms out until it comes to rest.
    int last = -1, frames = 0;
    // A calcView that draws nothing leaves RedrawCount unchanged, and that is the sign of rest.
    // The start value -1 lets the first round run. The limit of 5000 ends the loop if the motion
    // never settles, and the check on frames then fails.
    for (int i = 0; i < 5000 && view.RedrawCount() != last; ++i) {
        last = view.RedrawCount();
        view.calcView();
        ++frames;
    }
    EXPECT_LT(frames, 5000);
    EXPECT_NEAR(view.Zoom(), 1.0f, 0.011f);
    const float yaw = view.Yaw();
    view.calcView();
    EXPECT_EQ(view.RedrawCount(), last);  // at rest nothing is drawn
    EXPECT_FLOAT_EQ(view.Yaw(), yaw);

    // Pitch stops at the poles and loses its speed there.
    const float halfPi = float(std::numbers::pi / 2.0);
    // The pitch starts at 1.5, just short of pi / 2 = 1.5708, with a speed large enough to pass
    // the pole in a single step.
    view.SetMotion(0.0f, 5.0f, 1.5f);
    view.calcView();
    EXPECT_FLOAT_EQ(view.Pitch(), halfPi);
    EXPECT_EQ(view.PitchSpeed(), 0.0f);
    view.SetMotion(0.0f, -5.0f, -1.5f);
    view.calcView();
    EXPECT_FLOAT_EQ(view.Pitch(), -halfPi);
    EXPECT_EQ(view.PitchSpeed(), 0.0f);

    // The wheel zooms relative to the current zoom, within 0.5..5.
    const float current = view.Zoom();
    view.wheelZoom(120);
    // A wheel delta of 120 multiplies the zoom by 1.48. The view is not stepped between the wheel
    // calls, so its current zoom stays near 1 and the later deltas start from there, not from the
    // previous target. That is how -240 can go from a target of 5 straight to 0.5.
    EXPECT_NEAR(view.ZoomTarget(), std::clamp(1.48f * current, 0.5f, 5.0f), 1e-5);
    view.wheelZoom(5000);
    EXPECT_FLOAT_EQ(view.ZoomTarget(), 5.0f);
    view.wheelZoom(-240);
    EXPECT_FLOAT_EQ(view.ZoomTarget(), 0.5f);

    // Drag, wheel and reset switch automatic off.
    auto automaticOn = [&] {
        // In Qt setChecked emits no clicked signal, so the slot is called by hand afterwards. A
        // failed ASSERT in the lambda leaves only the lambda, not the test.
        view.AutomaticButton()->setChecked(true);
        view.autoClicked();
        ASSERT_TRUE(view.Automatic());
    };
    automaticOn();
    view.calcView();
    // The step count is kept to show below that switching automatic off, by whichever way, does
    // not set it back to zero.
    const int steps = view.AutomaticSteps();
    EXPECT_GT(steps, 0);
    view.cursorDrag(100, 0);
    EXPECT_FALSE(view.Automatic());
    EXPECT_FALSE(view.AutomaticButton()->isChecked());
    automaticOn();
    view.wheelZoom(10);
    EXPECT_FALSE(view.Automatic());
    automaticOn();
    view.resetClicked();
    EXPECT_FALSE(view.Automatic());
    EXPECT_FALSE(view.AutomaticButton()->isChecked());
    EXPECT_EQ(view.AutomaticSteps(), steps);  // the wandering resumes from here

    // Horizontal invert reverses the turn.
    view.cursorDrag(150, 0);
    const float normal = view.YawSpeed();
    EXPECT_GT(normal, 0.0f);
    view.HorizontalInvertButton()->click();
    EXPECT_TRUE(view.HorizontalInvert());
    // The same drag with the invert on gives exactly the opposite speed, not the sum with the
    // earlier drag, which would be zero.
    view.cursorDrag(150, 0);
    EXPECT_FLOAT_EQ(view.YawSpeed(), -normal);
    view.cursorDrag(0, 75);
    const float pitchNormal = view.PitchSpeed();
    view.VerticalInvertButton()->click();
    view.cursorDrag(0, 75);
    EXPECT_FLOAT_EQ(view.PitchSpeed(), -pitchNormal);
    view.exitClicked();
    EXPECT_EQ(view.Timer(), nullptr);
}

TEST_F(ViewerFixture, PanoramaInvertKeysRoundTripThroughTheSettingsFile) {
    const QString path = HDRPanoramaView::SettingsPath();
    // A file left by an earlier run would change the starting state, so the test begins without
    // one and removes its own at the end.
    QFile::remove(path);
    {
        HDRPanoramaView view;
        view.open();
        process();
        EXPECT_FALSE(view.VerticalInvert());
        view.VerticalInvertButton()->click();
        view.exitClicked();
    }
    ASSERT_TRUE(QFile::exists(path));
    {
        // The file is read through a separate QSettings to check the key names and values as
        // stored, independently of the viewer that wrote them. The block closes it before the next
        // view opens.
        QSettings ini(path, QSettings::IniFormat);
        EXPECT_TRUE(ini.value(QStringLiteral("mousevertikalinvert")).toBool());
        EXPECT_FALSE(ini.value(QStringLiteral("mousehorizontalinvert")).toBool());
    }
    // Round 0 finds the vertical invert saved above. It switches the horizontal one on, reopens
    // the same view to see the button follow, then switches both off again. Round 1, with a new
    // view, must therefore find both off, hence the comparisons with round == 0.
    for (int round = 0; round < 2; ++round) {
        HDRPanoramaView view;
        view.open();
        process();
        EXPECT_EQ(view.VerticalInvert(), round == 0);
        EXPECT_EQ(view.VerticalInvertButton()->isChecked(), round == 0);
        EXPECT_FALSE(view.HorizontalInvert());
        if (round == 0) {
            view.HorizontalInvertButton()->click();
            EXPECT_TRUE(view.HorizontalInvert());
            view.exitClicked();
            view.open();
            process();
            EXPECT_TRUE(view.HorizontalInvertButton()->isChecked());
            view.VerticalInvertButton()->click();
            view.HorizontalInvertButton()->click();
        }
        view.exitClicked();
    }
    QFile::remove(path);
}

TEST_F(ViewerFixture, PanoramaScreenshot) {
    host.current = kfviewertest::PhotoPicture(2000, 1000);
    HDRPanoramaView view;
    view.open();
    process();
    view.Timer()->stop();
    // Forty steps bring the view on from its opening state before the picture is taken.
    for (int i = 0; i < 40; ++i) view.calcView();
    process();
    const QImage shot = kftest::Screenshot(&view, QStringLiteral("panorama_viewer"));
    // The photograph fills the middle of the view: many colours there, not
    // a placeholder.
    QSet<QRgb> colours;
    // Only the middle half in each direction is sampled, every fourth pixel, which keeps the
    // buttons and borders at the edge out of the count.
    const QRect middle(shot.width() / 4, shot.height() / 4, shot.width() / 2, shot.height() / 2);
    for (int y = middle.top(); y < middle.bottom(); y += 4)
        for (int x = middle.left(); x < middle.right(); x += 4) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 200) << "the middle of the panorama view is no photograph";
    view.exitClicked();
}

// ---- gradient window ----

TEST_F(ViewerFixture, GradientWindowChoosesAPreset) {
    HDRGradientWindow window;
    window.open();
    process();
    EXPECT_EQ(window.m_iSelectedPreset, -1);
    kftest::Screenshot(&window, QStringLiteral("gradient_window"));
    // Presets are numbered row by row with 8 in a row, so row 5, column 7 (both from 0) is 5 * 8 +
    // 7 = 47. The click stores the preset and closes the window at once.
    window.PresetButton(5 * 8 + 7)->click();  // last button of the sixth row
    EXPECT_EQ(window.m_iSelectedPreset, 47);
    EXPECT_FALSE(window.isVisible());
    window.open();
    process();
    // Reopening clears the earlier choice. Without that, leaving with the close button would hand
    // back 47 again.
    EXPECT_EQ(window.m_iSelectedPreset, -1);
    EXPECT_EQ(window.CloseButton()->text(), QStringLiteral("Close"));
    window.CloseButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.m_iSelectedPreset, -1);
}

// ---- sequence player ----

TEST(SequenceRules, SpeedRangeAndFramePairs) {
    float minimum = 0, maximum = 0, def = 0;
    // For 10 images the three speeds are 0.08, 2 and 0.4 times the count. For 2 images the same
    // factors would give a range of 0.16 to 4, but 0.2 to 5 is expected, so both ends have a lower
    // bound.
    Preview::SequenceSpeedRange(10, minimum, maximum, def);
    EXPECT_FLOAT_EQ(minimum, 0.8f);
    EXPECT_FLOAT_EQ(maximum, 20.0f);
    EXPECT_FLOAT_EQ(def, 4.0f);
    Preview::SequenceSpeedRange(2, minimum, maximum, def);
    EXPECT_FLOAT_EQ(minimum, 0.2f);
    EXPECT_FLOAT_EQ(maximum, 5.0f);
    EXPECT_FLOAT_EQ(def, 0.8f);

    const int n = 10;
    // Each of the n - 1 pairs takes 255 steps and the last image one more: 255 * 9 + 1 = 2296 for
    // 10 images.
    const unsigned steps = 255u * n - 254u;
    SSequenceFramePair pair;
    for (unsigned k = 0; k + 2 <= unsigned(n); ++k) {
        for (unsigned offset : {0u, 100u, 254u}) {
            const unsigned a = 255u * k + offset;
            // Half a step is added so that the position falls in the middle of step a, and float
            // rounding cannot move it into a neighbouring step.
            ASSERT_TRUE(Preview::SequenceFramePairAt(n, steps, (float(a) + 0.5f) / float(steps), pair));
            EXPECT_EQ(pair.uFirst, k) << a;
            EXPECT_EQ(pair.uSecond, k + 1) << a;
            // The fraction divides by 256, not 255, so offset 254 gives about 0.992. A fraction of
            // 1 is left to the last image.
            EXPECT_FLOAT_EQ(pair.fFraction, float(offset) / 256.0f) << a;
        }
    }
    // From 255 (n - 1) on: the last image.
    for (float p : {float(255 * (n - 1)) / float(steps), 1.0f}) {
        ASSERT_TRUE(Preview::SequenceFramePairAt(n, steps, p, pair));
        EXPECT_EQ(pair.uFirst, unsigned(n - 2));
        EXPECT_EQ(pair.uSecond, unsigned(n - 1));
        EXPECT_FLOAT_EQ(pair.fFraction, 1.0f);
    }
    // A single image has no pair and zero steps have no position; both are refused with false.
    EXPECT_FALSE(Preview::SequenceFramePairAt(1, 1, 0.5f, pair));
    EXPECT_FALSE(Preview::SequenceFramePairAt(3, 0, 0.5f, pair));
}

TEST_F(ViewerFixture, SequencePlayerPlaysTurnsAndWraps) {
    // The series is the program's current one only while it lives, and the player reads the
    // injected clock. Both are declared before the player so that they outlive it.
    auto series = kfviewertest::MakeSeries(3, 320, 200);
    kf::platform::CScopedManualCounter clock;
    CSequencePlayer player;
    // The very long interval keeps a real tick from arriving between open() and the stop below.
    player.Timer()->setInterval(1000000);
    player.open();
    process();
    player.Timer()->stop();
    // A reference, not a copy: the checks below read the settings as the player changes them.
    const SSequencePlayerSettings& s = player.Settings();
    EXPECT_FLOAT_EQ(s.fSpeedMin, 0.24f);
    EXPECT_FLOAT_EQ(s.fSpeedMax, 6.0f);
    EXPECT_FLOAT_EQ(s.fSpeed, 1.2f);
    EXPECT_EQ(player.FramePair().uSteps, 255u * 3 - 254u);
    EXPECT_FALSE(player.Playing());
    ASSERT_FALSE(player.Picture()->pixmap().isNull());
    ASSERT_FALSE(player.Timeline()->pixmap().isNull());
    EXPECT_FALSE(player.DefaultsButton()->isEnabled());

    // Playing at speed 1.2: the 3 images pass in 2.5 s.
    player.OnPlay();
    ASSERT_TRUE(player.Playing());
    clock.advanceMs(1000);
    player.OnTimer();
    // The position moves by seconds * speed / images: 1 * 1.2 / 3 = 0.4.
    EXPECT_NEAR(s.fPosition, 0.4f, 1e-4);
    // Ping-pong turns at the end without a jump.
    clock.advanceMs(2000);
    player.OnTimer();
    EXPECT_FLOAT_EQ(s.fPosition, 1.0f);
    EXPECT_FLOAT_EQ(s.fDirection, -1.0f);
    clock.advanceMs(500);
    player.OnTimer();
    EXPECT_NEAR(s.fPosition, 0.8f, 1e-4);
    clock.advanceMs(3000);
    player.OnTimer();
    EXPECT_FLOAT_EQ(s.fPosition, 0.0f);
    EXPECT_FLOAT_EQ(s.fDirection, 1.0f);
    // Forward wraps from the end to the start.
    player.OnModeChanged(1);
    EXPECT_FLOAT_EQ(s.fDirection, 1.0f);
    clock.advanceMs(2400);
    player.OnTimer();
    EXPECT_NEAR(s.fPosition, 0.96f, 1e-4);
    // This would lead to 0.96 + 0.08 = 1.04. The wrap goes to 0 itself and does not carry the 0.04
    // over.
    clock.advanceMs(200);
    player.OnTimer();
    EXPECT_FLOAT_EQ(s.fPosition, 0.0f);
    // Backward from the start to the end.
    player.OnModeChanged(2);
    EXPECT_FLOAT_EQ(s.fDirection, -1.0f);
    clock.advanceMs(10);
    player.OnTimer();
    EXPECT_FLOAT_EQ(s.fPosition, 1.0f);
    // Ping-pong keeps the current direction.
    player.OnModeChanged(0);
    EXPECT_FLOAT_EQ(s.fDirection, -1.0f);
    // A mode outside the known ones is ignored and the current mode stays.
    player.OnModeChanged(7);
    EXPECT_EQ(s.iMode, 0);
    // Paused, the position stays.
    player.OnPlay();
    const float kept = s.fPosition;
    clock.advanceMs(500);
    player.OnTimer();
    EXPECT_FLOAT_EQ(s.fPosition, kept);
    player.reject();
}

TEST_F(ViewerFixture, SequencePlayerDefaultsRuleAndTheFileName) {
    auto series = kfviewertest::MakeSeries(2, 320, 200);
    kf::platform::CScopedManualCounter clock;
    CSequencePlayer player;
    player.open();
    process();
    player.Timer()->stop();
    const SSequencePlayerSettings& s = player.Settings();
    EXPECT_TRUE(player.AtDefaults());
    EXPECT_FALSE(player.DefaultsButton()->isEnabled());
    // Speed within 1 % of the range still counts as default.
    const float range = s.fSpeedMax - s.fSpeedMin;
    // For two images the range is 5 - 0.2 = 4.8, so the speed moves from 0.8 to 0.824, inside the
    // tolerance of 0.048. The slider works in 0..1, hence the conversion.
    player.SpeedSlider()->setValueRounded((s.fDefaultSpeed + 0.005f * range - s.fSpeedMin) / range);
    player.OnSpeedUpdated();
    EXPECT_NEAR(s.fSpeed, s.fDefaultSpeed, 0.01f * range);
    EXPECT_FALSE(player.DefaultsButton()->isEnabled());
    player.SpeedSlider()->setValueRounded(0.9f);
    player.OnSpeedUpdated();
    EXPECT_TRUE(player.DefaultsButton()->isEnabled());
    player.OnDefault();
    EXPECT_FALSE(player.DefaultsButton()->isEnabled());
    // Weight, mode and blend each break the defaults.
    player.WeightSlider()->setValueRounded(0.2f);
    player.OnWeightBlendUpdated();
    EXPECT_TRUE(player.DefaultsButton()->isEnabled());
    player.OnDefault();
    player.OnModeChanged(2);
    EXPECT_TRUE(player.DefaultsButton()->isEnabled());
    player.OnDefault();
    EXPECT_FALSE(player.DefaultsButton()->isEnabled());
    // Defaults with blend off turns it on and rebuilds the strip.
    player.BlendButton()->setChecked(false);
    EXPECT_FALSE(s.bBlend);
    EXPECT_TRUE(player.DefaultsButton()->isEnabled());
    // The flag is cleared first so that finding it set afterwards can only come from OnDefault.
    player.Timeline()->m_bStripOutOfDate = false;
    player.OnDefault();
    EXPECT_TRUE(s.bBlend);
    EXPECT_TRUE(player.BlendButton()->isChecked());
    EXPECT_TRUE(player.Timeline()->m_bStripOutOfDate);
    EXPECT_FALSE(player.DefaultsButton()->isEnabled());

    // Scrubbing on the timeline; the file name switches at fraction 0.5.
    CSequenceTimelineLabel* timeline = player.Timeline();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), timeline->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(timeline, &enter);
    EXPECT_TRUE(player.Picture()->m_bShowFileName);
    const QRectF t = timeline->m_Target;
    const unsigned steps = player.FramePair().uSteps;  // 256 for two images
    // A press and release at one point moves the position, and the tick after it brings the frame
    // pair up to date. With 256 steps for two images, 0.3 lands near step 76, a fraction of about
    // 0.3, and 0.7 near step 179, about 0.7.
    auto scrub = [&](float position) {
        const QPoint at(int(std::lround(t.left() + t.width() * position)), int(t.center().y()));
        kftest::Press(timeline, at);
        kftest::Release(timeline, at);
        player.OnTimer();
    };
    scrub(0.3f);
    EXPECT_LT(player.FramePair().fFraction, 0.5f);
    EXPECT_EQ(player.CurrentFileName(), QStringLiteral("exposure_1.jpg"));
    scrub(0.7f);
    EXPECT_GE(player.FramePair().fFraction, 0.5f);
    EXPECT_EQ(player.CurrentFileName(), QStringLiteral("exposure_2.jpg"));
    EXPECT_GT(steps, 0u);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(timeline, &leave);
    EXPECT_FALSE(player.Picture()->m_bShowFileName);
    player.reject();
    // A new project: everything back to the start values.
    player.Reset();
    // These start values differ from the range of 0.2 to 5 that opening with two images had set,
    // so the reset shows.
    EXPECT_EQ(player.Settings().fSpeed, 0.0f);
    EXPECT_EQ(player.Settings().fSpeedMax, 500.0f);
    EXPECT_FALSE(player.Playing());
}

TEST_F(ViewerFixture, SequencePlayerScreenshotWhilePlaying) {
    auto series = kfviewertest::MakeSeries(3, 900, 600);
    kf::platform::CScopedManualCounter clock;
    CSequencePlayer player;
    player.open();
    process();
    player.Timer()->stop();
    player.OnPlay();
    // Thirty ticks of 30 ms make 0.9 s, which at speed 1.2 with 3 images leads to a position of
    // about 0.36, well inside the first pair.
    for (int i = 0; i < 30; ++i) {
        clock.advanceMs(30);
        player.OnTimer();
    }
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(player.Picture(), &enter);
    process();
    kftest::Screenshot(&player, QStringLiteral("sequence_player_playing"));
    // Playing, moved on from the first frame, with the file name shown over
    // the picture.
    EXPECT_TRUE(player.Playing());
    EXPECT_TRUE(player.Picture()->m_bShowFileName);
    // The index of the first image plus the fraction is the distance from the first frame, counted
    // in images.
    EXPECT_GT(player.FramePair().fFraction + float(player.FramePair().uFirst), 0.0f);
    EXPECT_TRUE(player.CurrentFileName().startsWith(QStringLiteral("exposure_"))) << player.CurrentFileName().toStdString();
    player.reject();
}

}  // namespace viewers_test
