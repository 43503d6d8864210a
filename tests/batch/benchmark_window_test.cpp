// The benchmark window: the score maths, the stages chosen by the elapsed
// time on a fake clock, the offset glide, the saved core settings, and a
// few real frames through the kernel dispatcher.
#include <QImage>
#include <QTextBrowser>
#include <algorithm>
#include <cmath>
#include <QRegularExpression>
#include <QDate>
#include <QLocale>
#include <QTranslator>
#include <QtTest/QTest>

#include "batch/benchmark_window.h"
#include "common/opencl_support.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "gui_support.h"

namespace {

// Checks the benchmark's score and stage arithmetic as plain functions first, then the window that
// uses them. The window tests replace the clock and the kernel runner, so a frame's stage and its
// measured time follow from the variable `now`. Calls to calcView() feed the stage statistics,
// from which BuildResultPage() makes the text that the tests read back. The final test leaves the
// kernel runner alone and sends a few frames through the real dispatcher.
TEST(BenchmarkScores, FromFrameTimes) {
    EXPECT_EQ(QString::asprintf("%6.2f", double(kfbench::StageScore(100.0f, 10.0f))), QStringLiteral(" 67.10"));
    // With no frames and no time the score is 0, not the result of a division by zero.
    EXPECT_EQ(kfbench::StageScore(0.0f, 0.0f), 0.0f);
    const float s = kfbench::StageScore(10.0f, 1.0f);
    const float five[5] = {s, s, s, s, s};
    const float total = kfbench::TotalScore(five);
    EXPECT_EQ(QString::asprintf("%6.0f", double(total)), QStringLiteral("  8926"));
    EXPECT_EQ(kfbench::StarLabel(kfbench::StarQuarters(total)), QStringLiteral(" (3.75/5)"));
    // The cases sit on both sides of the steps: 999.9 still gives one star and 1000 adds a
    // quarter. One star is the floor even for a total of 0, and five is the ceiling however high
    // the total.
    struct Case {
        float total;
        const char* label;
    } cases[] = {{0.0f, " (1/5)"},      {999.9f, " (1/5)"},   {1000.0f, " (1.25/5)"}, {2200.0f, " (2/5)"},
                 {15999.0f, " (4.75/5)"}, {16000.0f, " (5/5)"}, {90000.0f, " (5/5)"}};
    for (const Case& c : cases)
        EXPECT_EQ(kfbench::StarLabel(kfbench::StarQuarters(c.total)), QString::fromLatin1(c.label)) << c.total;
    // 3.75 stars make five images: three full, one three-quarter and one empty.
    const QString three = kfbench::StarImages(kfbench::StarQuarters(total));
    EXPECT_EQ(three.count(QStringLiteral("Star100")), 3);
    EXPECT_EQ(three.count(QStringLiteral("Star075")), 1);
    EXPECT_EQ(three.count(QStringLiteral("Star000")), 1);
    // The argument counts quarters, so 4 is one full star and leaves four empty ones.
    EXPECT_EQ(kfbench::StarImages(4).count(QStringLiteral("Star000")), 4);
}

TEST(BenchmarkScores, StagesAndGlide) {
    // Each stage fills a slice of 7500 on the clock. An exact multiple such as 7500 or 22500
    // belongs to no stage and gives 0, while 30000.5, just past four slices, is already stage 5.
    // Beyond 37500 comes 6, the result.
    struct Case {
        double t;
        int stage;
    } cases[] = {{0, 0}, {100, 1}, {7500, 0}, {8000, 2}, {22500, 0}, {30000.5, 5}, {37500, 0}, {37600, 6}};
    for (const Case& c : cases) EXPECT_EQ(kfbench::StageOfTime(c.t), c.stage) << c.t;
    EXPECT_EQ(kfbench::GlideOffset(0.0f, 512.0f, 0.01f), 1.0f);  // at least one pixel
    EXPECT_EQ(kfbench::GlideOffset(500.0f, 512.0f, 1000.0f), 512.0f);  // never past the target
    // The glide also runs downwards, again by at least one pixel: 600 becomes 599.
    EXPECT_EQ(kfbench::GlideOffset(600.0f, 512.0f, 0.01f), 599.0f);
    EXPECT_EQ(kfbench::GlideOffset(512.0f, 512.0f, 5.0f), 512.0f);
}

class BenchmarkWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<HDRBenchmarkWindow>(nullptr);
        window->SetClock([this] { return now; });
        // The runner stands in for the core: it notes the kernel's name and moves the fake clock
        // on, so a frame with one kernel measures exactly 4.
        window->SetKernelRunner([this](const char* kernel, uint16_t*, MP_Params*) {
            kernels << QString::fromLatin1(kernel);
            now += frameMs;  // each kernel "takes" frameMs
            return 0;
        });
    }
    void TearDown() override { window.reset(); }
    // The clock is set before show(), so whatever the window reads while it opens is already `t`.
    // With the frame timer stopped, frames come only from the tests' own calcView() calls.
    void ShowAt(double t) {
        now = t;
        window->show();
        window->StopFrameTimer();
    }
    double now = 0.0;
    double frameMs = 4.0;
    QStringList kernels;
    kftest::FakeFrameHost host;
    // Declared last and so destroyed first, since the clock and runner lambdas refer to the
    // members above.
    std::unique_ptr<HDRBenchmarkWindow> window;
};

TEST_F(BenchmarkWindowTest, TheElapsedTimeSelectsTheStageAndTheOffsetGlides) {
    ShowAt(0.0);
    now = 100.0;
    window->calcView();
    EXPECT_EQ(window->LastKernels(), QStringList{"MP_calcPixelKernelSharpen"});
    EXPECT_EQ(window->TargetOffset(), 0.0f);
    EXPECT_EQ(window->StageCount(1), 1.0f);
    EXPECT_FLOAT_EQ(window->StageSum(1), 4.0f);
    now = 8000.0;
    // Read before the frame, so the loop's first check covers the step this frame makes.
    float last = window->CurrentOffset();
    window->calcView();
    EXPECT_EQ(window->LastKernels(), (QStringList{"MP_calcPixelWeighedBW", "MP_calcPixelLightShadow"}));
    EXPECT_EQ(window->TargetOffset(), 512.0f);
    // At one pixel or more per frame, 512 pixels need at most 512 frames, so 1000 is ample. The
    // time stays below 9000, inside stage 2. A shorter last step onto the target ends the loop
    // before it is checked.
    for (int i = 0; i < 1000 && window->CurrentOffset() < 512.0f; ++i) {
        EXPECT_GE(window->CurrentOffset() - last, 1.0f);
        last = window->CurrentOffset();
        now = 8000.0 + i;
        window->calcView();
    }
    EXPECT_EQ(window->CurrentOffset(), 512.0f);
    now = 37600.0;
    window->calcView();
    EXPECT_EQ(window->LastKernels(), (QStringList{"MP_calcPixelRotate", "MP_calcPixelWarp"}));
    EXPECT_EQ(window->CurrentOffset(), window->TargetOffset());
    EXPECT_TRUE(window->ResultPage().contains(QStringLiteral("Ihr Ergebnis")));
}

TEST_F(BenchmarkWindowTest, AFrameRestoresTheCoreSettingsTheVerboseFlagIncluded) {
    // Set to 1 because the frame itself runs with 0; otherwise a missing restore would go
    // unnoticed.
    MP_UI_SetVerbose(1);
    const float unit = MP_UI_GetUnitKernelMultiplier();
    const float exponent = MP_UI_GetKernelExponent();
    const int prePass = MP_UI_GetPrePassFlags();
    // Neither 0 nor 1, so the check below also fails if the runner is never called.
    int verboseDuringKernel = -1;
    window->SetKernelRunner([&](const char*, uint16_t*, MP_Params* p) {
        verboseDuringKernel = MP_UI_GetVerbose();
        EXPECT_FLOAT_EQ(p->kernel_exponent, 3.5f);
        return 0;
    });
    ShowAt(0.0);
    now = 100.0;
    window->calcView();
    EXPECT_EQ(verboseDuringKernel, 0);
    EXPECT_EQ(MP_UI_GetVerbose(), 1);
    EXPECT_EQ(MP_UI_GetUnitKernelMultiplier(), unit);
    EXPECT_EQ(MP_UI_GetKernelExponent(), exponent);
    EXPECT_EQ(MP_UI_GetPrePassFlags(), prePass);
    // The flag belongs to the core, not to the window, and would carry over into later tests.
    MP_UI_SetVerbose(0);
}

TEST_F(BenchmarkWindowTest, TheResultPageAndScreenshots) {
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral("translations/halvane_de_DE.qm")));
    QCoreApplication::installTranslator(&german);
    // Builds the window a second time, now with the German translator installed; the one the
    // fixture made before the test is replaced.
    SetUp();
    ShowAt(0.0);
    // The arguments stand in the opposite order to StageScore(100, 10), and give the same 67.10.
    for (int k = 1; k <= 5; ++k) window->SetStageStatistics(k, 10.0f, 100.0f);
    // 16000 lies in the third slice, so the page is still the running one, with a single coloured
    // figure and no final result.
    window->SetElapsed(16000.0);
    window->BuildResultPage();
    const QString running = window->ResultPage();
    EXPECT_TRUE(running.contains(QStringLiteral(" 67.10 Megapixel/Sekunde")));
    EXPECT_EQ(running.count(QStringLiteral("<font color=")), 1);
    EXPECT_FALSE(running.contains(QStringLiteral("Ihr Ergebnis")));
    // The German page reads German throughout: the cores and the date too.
    EXPECT_TRUE(running.contains(QStringLiteral("logische Kerne")));
    EXPECT_FALSE(running.contains(QStringLiteral("logical cores")));
    EXPECT_FALSE(running.contains(QLocale::c().monthName(QDate::currentDate().month())));
    EXPECT_TRUE(running.contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    now = 20000.0;
    window->calcView();
    kftest::Screenshot(window.get(), QStringLiteral("benchmark_window_stage"));
    {
        // The running figure reads on the page's ground (contrast of at
        // least 4.5 : 1 between their relative luminances).
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<font color=\"(#[0-9a-fA-F]{6})\">")).match(running);
        ASSERT_TRUE(m.hasMatch());
        const QImage page = window->ResultBrowser()->viewport()->grab().toImage();
        ASSERT_FALSE(page.isNull());
        // Linearises each sRGB channel and weights the three; white gives 1 and black 0, a
        // contrast of 1.05 / 0.05 = 21.
        const auto luminance = [](QColor c) {
            const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
        };
        const double figure = luminance(QColor(m.captured(1)));
        // Sampled four pixels in from the bottom right corner, to meet the ground and not text.
        const double ground = luminance(page.pixelColor(page.width() - 4, page.height() - 4));
        EXPECT_GE((std::max(figure, ground) + 0.05) / (std::min(figure, ground) + 0.05), 4.5);
    }
    // Set again because the calcView() above ran a frame, which adds to the statistics and would
    // shift the exact total.
    for (int k = 1; k <= 5; ++k) window->SetStageStatistics(k, 10.0f, 100.0f);
    window->SetElapsed(40000.0);
    window->BuildResultPage();
    const QString result = window->ResultPage();
    EXPECT_TRUE(result.contains(QStringLiteral("  8926")));
    EXPECT_TRUE(result.contains(QStringLiteral(" (3.75/5)")));
    EXPECT_EQ(result.count(QStringLiteral("<font color=")), 0);
    kftest::Screenshot(window.get(), QStringLiteral("benchmark_window_result"));
    window->exitClicked();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->Speedometer()->m_fCurrentAngle, -120.0f);
    // Destroyed before the translator is removed, so the language change no longer reaches it.
    // TearDown() then resets an empty pointer.
    window.reset();
    QCoreApplication::removeTranslator(&german);
}

// The OpenCL runtime's CPU device (PoCL), forced for the frames.
class BenchmarkOnPoCL : public kftest::OpenCLCpuTest {};

TEST_F(BenchmarkOnPoCL, AFewFramesRunThroughTheDispatcher) {
    kftest::FakeFrameHost host;
    HDRBenchmarkWindow window(nullptr);
    double now = 0.0;
    window.SetClock([&] { return now; });
    window.show();
    window.StopFrameTimer();
    // The times 100, 101 and 102 all fall in stage 1, hence one kernel and a count of 3.
    for (int i = 0; i < 3; ++i) {
        now = 100.0 + i;
        window.calcView();
    }
    EXPECT_EQ(window.LastKernels(), QStringList{"MP_calcPixelKernelSharpen"});
    EXPECT_EQ(window.StageCount(1), 3.0f);
    EXPECT_FALSE(window.Speedometer()->pixmap().isNull());
    window.close();
}

}  // namespace
