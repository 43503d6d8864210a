// The RAW adjust window's live preview offscreen: the calculation thread
// with a small test chain (a gain driven by the gamma slot), the growing
// buffers, the spinner on an injected clock, the view's zoom, panning and
// pipette, the thumbnail column, the options and the histogram.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "common/test_images.h"
#include "gui/dialog_service.h"
#include "gui/gui_support.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_desc.h"
#include "gui/raw/raw_module_host.h"
#include "gui/raw/raw_module_preview.h"
#include "gui/slider.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "pipeline/run_lock.h"
#include "platform/clock.h"

namespace {

// Multiplies every sample by twice the gamma slot (1 at the default); can be
// held at its start until the test releases it.
class GainChain : public kfmodel::IRawAdjustChain {
public:
    // Works in place on dst, so the samples read are the ones overwritten. The counter goes up on
    // entry, which means a run that is still held already counts in runs.
    void run(const void* values77, int width, int height, unsigned short* dst, int, float, float, float) override {
        ++runs;
        // Another thread must find the run lock taken while the chain runs.
        bool taken = false;
        std::thread probe([&] {
            if (kfpipeline::RunMutex().tryLock())
                kfpipeline::RunMutex().unlock();
            else
                taken = true;
        });
        // The join orders the probe's write to the plain bool before the read below. The probe
        // gives the lock back if it gets it, so a failing check leaves the run lock as it was.
        probe.join();
        sawRunLock = taken;
        {
            std::unique_lock<std::mutex> lock(m);
            // The predicate is tested under the mutex, so a Release that comes before the wait, or
            // a spurious wake-up, is handled. Without Hold the chain passes straight through.
            if (hold) cv.wait(lock, [&] { return !hold; });
        }
        // The slot is read as a 4-byte float at byte offset index times 4, through memcpy, which
        // needs no alignment of the untyped pointer. A slot of 0.75 gives gain 1.5: a sample of
        // 10000 becomes 15000, and 50000 would be 75000 and is limited to 65535.
        float gamma = 0.5f;
        std::memcpy(&gamma, static_cast<const char*>(values77) + eEXPOSE_GAMMA * 4, 4);
        const float gain = gamma * 2.0f;
        // Both factors are widened before the product, so the sample count of a full-size picture
        // is not computed in int.
        const size_t n = size_t(width) * size_t(height) * 3;
        for (size_t i = 0; i < n; ++i) dst[i] = (unsigned short)std::min(65535.0f, float(dst[i]) * gain);
    }
    void Hold() {
        std::lock_guard<std::mutex> lock(m);
        hold = true;
    }
    // The flag changes under the mutex and the notification follows after it is given up, so the
    // woken calculation can take the lock at once. Calling it with nothing held changes nothing.
    void Release() {
        {
            std::lock_guard<std::mutex> lock(m);
            hold = false;
        }
        cv.notify_all();
    }
    // Atomic because the calculation thread writes them while the test body reads them from the
    // GUI thread; hold is a plain bool and is guarded by m instead.
    std::atomic<int> runs{0};
    std::atomic<bool> sawRunLock{false};
    std::mutex m;
    std::condition_variable cv;
    bool hold = false;
};

// Falls back to the built-in crop when the photo cannot be read, so expectations must come from
// the exposure's pixels and not from fixed colours. Either source is scaled to the requested size,
// which the buffer and zoom numbers rely on.
kftest::Rgb16Image coffee(int w, int h) {
    kftest::Rgb16Image img = kftest::skimagePhoto("coffee.png");
    if (img.px.empty()) img = kftest::photoCrop();
    return kftest::scaledImage(img, w, h);
}

// Hands out a raw pointer that the tests pass on to AppendExposure. If the allocation fails, the
// exposure comes back without pixels or name. UpdatePreview has to follow the copy, because the
// tests compare the view with the preview pixels of this picture.
CExposure* exposureOf(const kftest::Rgb16Image& img, const QString& name) {
    auto* e = new CExposure();
    if (!e->Allocate(img.width, img.height)) return e;
    std::memcpy(e->m_vImage.data(), img.data(), img.px.size() * sizeof(uint16_t));
    e->m_sFileName = name;
    e->UpdatePreview();
    return e;
}

// Registers itself as the module's host while it lives, so there must be only one at a time. The
// series pointer is borrowed: the fixture owns the series and must set it before the window opens.
// With the safety questions off, changed values raise no question on closing, and the fresh home
// folder keeps profiles from passing between tests.
class PreviewHost : public kfraw::IRawModuleHost {
public:
    PreviewHost() { kfraw::SetRawModuleHost(this); }
    ~PreviewHost() override { kfraw::SetRawModuleHost(nullptr); }
    CExposureSeries* CurrentSeries() const override { return series; }
    bool SafetyQuestions() const override { return false; }
    QString HomeFolder() const override { return home.path() + QLatin1Char('/'); }
    QRect ScreenGeometry() const override { return QRect(0, 0, 1600, 1000); }
    CExposureSeries* series = nullptr;
    QTemporaryDir home;
};

// Lets every pending calculation finish and its result arrive.
void settle() {
    // The number of rounds is limited, so calculations that keep starting new ones cannot loop
    // here forever. A held chain must be released first, because the wait below has no time limit.
    for (int i = 0; i < 1000; ++i) {
        QApplication::processEvents();
        CRawModuleCalcThread* t = CRawModuleLabel::RunningThread();
        // No running thread is not enough by itself: delivering a result can start the next
        // calculation, such as a thumbnail after the main preview. So events are handled once
        // more, and the loop ends only if still nothing runs.
        if (!t) {
            QApplication::processEvents();
            if (!CRawModuleLabel::RunningThread()) return;
            continue;
        }
        // Waiting blocks the GUI thread, so the finished result is only delivered by the
        // processEvents of the next round.
        t->wait();
    }
}

// Ties the fake host, the answering dialog service and the test chain together for a window that
// is opened through run. The services are set before the window exists and taken away after it is
// gone.
class RawPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::SetDialogService(&dialogs);
        kfmodel::SetRawAdjustChain(&chain);
        series = std::make_unique<CExposureSeries>(false);
    }
    void TearDown() override {
        // The order matters: the gate opens first, so a calculation still waiting in the chain can
        // end, then the window goes, and only then are the chain and the dialog service it uses
        // withdrawn.
        chain.Release();
        window.reset();
        kfmodel::SetRawAdjustChain(nullptr);
        GUI::SetDialogService(nullptr);
    }
    // The default size gives 4000 x 3000 x 3 = 36000000 samples, the number the buffer log is
    // checked for. The host learns of the series here, so this must come before run.
    void coffeeSeries(int w = 4000, int h = 3000) {
        series->AppendExposure(exposureOf(coffee(w, h), QStringLiteral("coffee.png")));
        host.series = series.get();
    }
    // The answer is queued before Show, because the dialog service calls it with the window while
    // Show is under way. After act, the pending calculations finish before the window is closed,
    // unless act has closed it already. The window object outlives the call, so a test can still
    // look at it after closing.
    void run(std::function<void(CRawModule&)> act) {
        if (!window) window = std::make_unique<CRawModule>(nullptr);
        dialogs.AnswerDialog([act](QDialog& d) {
            auto& win = static_cast<CRawModule&>(d);
            win.show();
            QApplication::processEvents();
            act(win);
            settle();
            if (win.isVisible()) win.CloseButton()->click();
        });
        window->Show();
    }
    // Gives a null pointer for an id without a slider. The callers use the result unchecked, so
    // the id must belong to one of the window's sliders.
    static CRawModuleSlider* slider(CRawModule& w, int id) {
        for (CRawModuleSlider* s : w.Controls()->Sliders())
            if (s->m_Desc.id == id) return s;
        return nullptr;
    }

    kftest::FakeFrameHost frame;
    PreviewHost host;
    GUI::CAnsweringDialogService dialogs;
    GainChain chain;
    std::unique_ptr<CExposureSeries> series;
    std::unique_ptr<CRawModule> window;
};

}  // namespace

TEST(RawPreviewCounts, ElementCountsDoNotWrapAndRefuseOversizedRequests) {
    // 40000 x 40000 x 3 would come out as 505032704 in 32 bits and look like a harmless size.
    // 65535 x 65535 still fits an unsigned 32-bit number but not a signed one. A zero or negative
    // side gives 0 and not a huge unsigned count.
    struct Case {
        int w, h, channels;
        size_t expected;
    } cases[] = {
        {4000, 3000, 3, size_t(36000000)},
        {40000, 40000, 3, size_t(4800000000ull)},  // wraps in 32 bits
        {65535, 65535, 1, size_t(4294836225ull)},
        {0, 100, 3, 0},
        {-5, 100, 3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RawPreviewElementCount(c.w, c.h, c.channels), c.expected) << c.w;
    // The count itself is not limited; a caller compares it with the maximum. The limit lies
    // somewhere from 3221225472 (32768 squared times 3) up to just below 4800000000 elements.
    EXPECT_GT(RawPreviewElementCount(40000, 40000, 3), kRawPreviewMaxElements);
    EXPECT_LE(RawPreviewElementCount(32768, 32768, 3), kRawPreviewMaxElements);
}

TEST(RawPreviewBuffer, GrowsOnlyAndLogsDestroyThenCreate) {
    kftest::StdoutCapture out;
    {
        // The inner scope ends the buffer's life before the log is read, so the Destroy line of
        // its destructor is part of the expected text.
        Helper::CGrowingBuffer<unsigned short> b;
        EXPECT_TRUE(b.Create(30));
        b.m_pData[5] = 7;
        // Create answers true only when it allocates. An equal or smaller request keeps the memory
        // and its contents, so old values may stand beyond what a caller fills.
        EXPECT_FALSE(b.Create(30));
        EXPECT_FALSE(b.Create(12));
        EXPECT_EQ(b.m_pData[5], 7);  // kept
        // One element more than the capacity replaces the memory. The old contents are not carried
        // over: element 5 held 7 and must read 0 now, like the rest.
        EXPECT_TRUE(b.Create(31));
        for (size_t i = 0; i < 31; ++i) EXPECT_EQ(b.m_pData[i], 0) << i;
    }
    EXPECT_EQ(out.Text(), QStringLiteral("CGrowingBuffer::Create-> 30\nCGrowingBuffer::Destroy-> 30\n"
                                         "CGrowingBuffer::Create-> 31\nCGrowingBuffer::Destroy-> 31\n"));
}

TEST_F(RawPreviewTest, OneChangeOneCalculationUnderCaptureThenShown) {
    coffeeSeries();
    run([&](CRawModule& w) {
        CRawModuleImage* image = w.Image();
        CRawModuleHistogramm* histogram = w.TopControls()->m_pHistogramm;
        // Opening: the empty histogram, then the first preview of the camera
        // profile redraws it.
        EXPECT_EQ(histogram->HistogramSize(), QSize(316, 126));
        EXPECT_EQ(histogram->pixmap().size(), QSize(316, 126));
        settle();
        // With a single exposure only the main preview is calculated at opening; thumbnails would
        // add runs of their own.
        EXPECT_EQ(chain.runs.load(), 1);
        EXPECT_EQ(histogram->Redraws(), 2);
        EXPECT_FALSE(w.IsCaptured());
        EXPECT_EQ(image->m_iShownBuffer, 2);
        const QSize preview(series->GetExposure(0)->m_iPreviewWidth, series->GetExposure(0)->m_iPreviewHeight);
        EXPECT_EQ(image->pixmap().size(), preview);

        // One change: exactly one calculation, under the capture.
        chain.Hold();
        // The counter belongs to the class and goes on across tests, so only its difference means
        // anything.
        const int started = CRawModuleLabel::StartedCalculations();
        kftest::StdoutCapture out;
        slider(w, eEXPOSE_GAMMA)->SetValue(50);  // gain 1.5
        EXPECT_EQ(CRawModuleLabel::StartedCalculations(), started + 1);
        EXPECT_TRUE(w.IsCaptured());
        // A capture by a calculation names no widget, unlike the pipette's capture, whose target
        // is the image.
        EXPECT_EQ(w.CaptureTarget(), nullptr);
        EXPECT_TRUE(image->m_bBusy);
        EXPECT_TRUE(image->m_bProgress);
        // A further request while it runs starts nothing.
        w.OnUpdate(4);
        EXPECT_EQ(CRawModuleLabel::StartedCalculations(), started + 1);
        chain.Release();
        settle();
        EXPECT_FALSE(w.IsCaptured());
        EXPECT_FALSE(image->m_bBusy);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Still one start after everything has settled: the request made during the run was not
        // kept for later either.
        EXPECT_EQ(CRawModuleLabel::StartedCalculations(), started + 1);
        EXPECT_EQ(chain.runs.load(), 2);
        // Same size again: no allocation, no buffer line.
        EXPECT_FALSE(out.Text().contains(QStringLiteral("CGrowingBuffer")));
        EXPECT_EQ(histogram->Redraws(), 3);
        EXPECT_TRUE(chain.sawRunLock.load());

        // The view shows the result: a pixel of the pixmap is the source's
        // pixel with the gain.
        const CExposure* e = series->GetExposure(0);
        const QImage shown = image->pixmap().toImage();
        const int x = preview.width() / 3, y = preview.height() / 2;
        // The samples lie row by row with three per pixel, so pixel (x, y) starts at (y * width +
        // x) * 3.
        const uint16_t* s = &e->m_vPreviewImage[(size_t(y) * preview.width() + x) * 3];
        const QColor c = shown.pixelColor(x, y);
        // 65535 / 255 = 257 turns 16-bit samples into 8-bit ones. A source sample of 20000 becomes
        // 30000 with the gain and shows as about 117. The upper limit mirrors the chain's own
        // limit at 65535, and the tolerance of 2 leaves room for rounding.
        EXPECT_NEAR(c.green(), std::min(255.0, s[1] * 1.5 / 257.0), 2.0);
        EXPECT_NEAR(c.red(), std::min(255.0, s[0] * 1.5 / 257.0), 2.0);

        // The full image grows the main buffer: Destroy, then Create.
        kftest::StdoutCapture grow;
        w.Options()->PreviewModeButton()->click();
        settle();
        const QString log = grow.Text();
        EXPECT_TRUE(log.contains(QStringLiteral("CGrowingBuffer::Create-> 36000000\n"))) << qPrintable(log);
        EXPECT_LT(log.indexOf(QStringLiteral("CGrowingBuffer::Destroy-> ")),
                  log.indexOf(QStringLiteral("CGrowingBuffer::Create-> 36000000")));
        EXPECT_EQ(image->pixmap().size(), QSize(4000, 3000));
        // Back to the preview: the large buffer serves without a line.
        kftest::StdoutCapture back;
        w.Options()->PreviewModeButton()->click();
        settle();
        EXPECT_FALSE(back.Text().contains(QStringLiteral("CGrowingBuffer::Create")));
    });
}

TEST_F(RawPreviewTest, SpinnerShowsOnlyAfterHalfASecondOfTheClock) {
    coffeeSeries(1200, 900);
    run([&](CRawModule& w) {
        settle();
        // The clock is taken over only after the opening has settled, and before the change, so
        // the start and all later readings of this calculation come from the manual counter.
        kf::platform::CScopedManualCounter clock;
        chain.Hold();
        CRawModuleImage* image = w.Image();
        slider(w, eEXPOSE_GAMMA)->SetValue(20);
        ASSERT_TRUE(image->m_bBusy);
        clock.advanceMs(100);
        // The timer's handler is called by hand, so the result depends on the injected clock
        // alone. The steps add up to 100, 499 and 500 ms: one millisecond below the limit shows
        // nothing, the limit itself does.
        image->OnProgressTimeout();
        EXPECT_FALSE(image->m_bSpinner);
        clock.advanceMs(399);
        image->OnProgressTimeout();
        EXPECT_FALSE(image->m_bSpinner);
        clock.advanceMs(1);
        image->OnProgressTimeout();
        EXPECT_TRUE(image->m_bSpinner);
        EXPECT_EQ(image->m_iSpinnerIndex, 15);  // just clockwise of three o'clock
        image->OnProgressTimeout();
        // The index counts down by one with each tick while the spinner shows.
        EXPECT_EQ(image->m_iSpinnerIndex, 14);
        kftest::Screenshot(&w, QStringLiteral("raw_preview_spinner"));
        chain.Release();
        settle();
        EXPECT_FALSE(image->m_bSpinner);
        // A fast calculation shows none.
        slider(w, eEXPOSE_GAMMA)->SetValue(10);
        settle();
        // The calculation has ended before the clock moves, so the late tick finds nothing to show
        // progress for.
        clock.advanceMs(50);
        image->OnProgressTimeout();
        EXPECT_FALSE(image->m_bSpinner);
    });
}

TEST(RawPreviewView, FitZoomDoubleClickAndWheel) {
    kftest::FakeFrameHost frame;
    CRawModuleImage image(nullptr);
    image.resize(806, 606);  // inner 800 x 600 inside the 3-pixel border
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    image.setPixmap(QPixmap::fromImage(picture));
    image.show();
    ASSERT_EQ(image.InnerRectF().size(), QSizeF(800, 600));
    // The 4000 x 3000 picture has the same proportions as the inner area, so the fit at zoom 1
    // fills it without bands.
    EXPECT_EQ(image.TargetRect(), QRectF(3, 3, 800, 600));
    // The fit shows the picture at a fifth of its size, so zoom 5 means one screen pixel per
    // picture pixel. The maximum allows ten screen pixels per picture pixel: 10 * 4000 / 800 = 50.
    EXPECT_FLOAT_EQ(image.GetMaxZoom(), 50.0f);
    EXPECT_TRUE(image.CanZoom());

    // Sends the four events of a real double click in their order. The first press also starts a
    // pan, so the mode must be back at 0 once the last release has arrived.
    auto doubleClick = [&](const QPoint& at) {
        const QPointF p(at);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                               QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, p, image.mapToGlobal(p), Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
            QApplication::sendEvent(&image, &e);
        }
    };
    // (403, 303) is the middle of the inner area, 3 + 400 and 3 + 300, so zooming in at that point
    // must leave the view's centre at 0.5.
    doubleClick(QPoint(403, 303));
    EXPECT_FLOAT_EQ(image.Zoom(), 5.0f);
    EXPECT_NEAR(image.ViewCentre().x(), 0.5, 1e-3);
    EXPECT_EQ(image.m_iMode, 0);
    doubleClick(QPoint(403, 303));
    EXPECT_FLOAT_EQ(image.Zoom(), 1.0f);

    // Wheel steps: up by 1.1, down by 0.90909088, never below the fit.
    image.OnWheel(120);
    EXPECT_FLOAT_EQ(image.Zoom(), 1.1f);
    image.OnWheel(120);
    image.OnWheel(-120);
    // The steps multiply, so up, up and down ends at the float product and only nearly at 1.1.
    EXPECT_FLOAT_EQ(image.Zoom(), 1.1f * 1.1f * 0.90909088f);
    for (int i = 0; i < 5; ++i) image.OnWheel(-120);
    EXPECT_FLOAT_EQ(image.Zoom(), 1.0f);
    // 1.1 to the power of 42 already exceeds 50, so a hundred steps surely meet the upper limit.
    for (int i = 0; i < 100; ++i) image.OnZoomIn();
    EXPECT_FLOAT_EQ(image.Zoom(), 50.0f);
    EXPECT_FLOAT_EQ(image.GetZoomNormalized(), 1.0f);
    image.SetZoomNormalized(0.5f);
    // The normalised scale is logarithmic: 0 stands for zoom 1 and 1 for the maximum, so the
    // middle is the square root of 50, about 7.07, and not 25.5.
    EXPECT_NEAR(image.Zoom(), std::sqrt(50.0f), 1e-2);

    // Panning to the far right stops at the picture's right edge.
    image.SetZoom(2.0f);
    // At zoom 2 the picture is 1600 wide behind a view of 800, so the centre can only lie between
    // 0.25 and 0.75. A drag to the left over the whole view has to end at 0.75, with the picture's
    // right edge at 3 + 800 = 803.
    QTest::mousePress(&image, Qt::LeftButton, {}, QPoint(800, 300));
    EXPECT_EQ(image.m_iMode, 1);
    // Built by hand so that the event states the left button as held during the move, which a pan
    // needs.
    QMouseEvent move(QEvent::MouseMove, QPointF(0, 300), image.mapToGlobal(QPointF(0, 300)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&image, &move);
    QTest::mouseRelease(&image, Qt::LeftButton, {}, QPoint(0, 300));
    EXPECT_EQ(image.m_iMode, 0);
    const QRectF target = image.TargetRect();
    EXPECT_NEAR(target.right(), 803.0, 1e-3);
    EXPECT_NEAR(image.ViewCentre().x(), 0.75, 1e-3);

    // CanZoom by the fitted magnification.
    struct Case {
        int w, h;
        bool can;
    } cases[] = {{120, 90, true}, {107, 80, true}, {106, 80, false}, {100, 75, false}};
    // The fit enlarges by the smaller of 800 / w and 600 / h: 6.67 for 120 x 90 and 7.48 for 107 x
    // 80 may zoom, while 7.5 for 106 x 80 and 8 for 100 x 75 may not. The maximum is still above 1
    // for the refused sizes, for example 1.25 at 100 x 75, so CanZoom is a rule of its own.
    for (const Case& c : cases) {
        QImage small(c.w, c.h, QImage::Format_RGB32);
        small.fill(Qt::gray);
        image.setPixmap(QPixmap::fromImage(small));
        EXPECT_EQ(image.CanZoom(), c.can) << c.w;
        EXPECT_FLOAT_EQ(image.GetMaxZoom(), std::max(1.0f, std::max(c.w / 800.0f * 10.0f, c.h / 600.0f * 10.0f)));
    }
}

TEST_F(RawPreviewTest, PipettePicksOnePixelMissesStayArmedAndEscapeEndsIt) {
    coffeeSeries(1200, 500);  // wide: bands above and below the picture
    run([&](CRawModule& w) {
        settle();
        CRawModuleImage* image = w.Image();
        QPushButton* pipette = w.Controls()->PipetteButton();
        w.Controls()->GetGroup(kRawGroupWhiteBalance)->setExpanded(true);
        pipette->click();
        // Mode 2 is the armed pipette, 1 a pan in progress and 0 neither.
        EXPECT_EQ(image->m_iMode, 2);
        EXPECT_TRUE(w.IsCaptured());
        EXPECT_EQ(w.CaptureTarget(), image);
        QApplication::processEvents();
        kftest::Screenshot(&w, QStringLiteral("raw_preview_pipette_armed"));

        // A left click beside the picture: nothing picked, still armed, and
        // the next preview request still waits for the capture only.
        const QRectF target = image->TargetRect();
        ASSERT_GT(target.top(), 6.0) << "the picture must leave a band above it";
        // y = 4 lies inside the 3-pixel border but above the picture. The assertion before it
        // makes sure of that, whatever size the window has given the view.
        QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(int(target.center().x()), 4));
        EXPECT_EQ(image->m_iMode, 2);
        EXPECT_TRUE(w.IsCaptured());
        EXPECT_TRUE(pipette->isChecked());

        // Escape puts it down without closing the window.
        QTest::keyClick(image, Qt::Key_Escape);
        EXPECT_EQ(image->m_iMode, 0);
        EXPECT_FALSE(w.IsCaptured());
        EXPECT_FALSE(pipette->isChecked());
        // Escape closes a QDialog by default, so the image has to use up the key while the pipette
        // is armed.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        // A pick: one pixel, the capture ended before the colour arrives, and
        // the white balance follows with a new calculation.
        pipette->click();
        ASSERT_EQ(image->m_iMode, 2);
        QColor picked;
        QObject::connect(image, &CRawModuleImage::SigSetColor, &w, [&](QColor c) { picked = c; });
        const QPoint at = target.center().toPoint();
        const QPointF rel = image->MapToImage(at);
        const QImage shown = image->pixmap().toImage();
        // Worked out before the click, because the pick starts a calculation that replaces the
        // shown picture. The clamp covers the far edge: a relative position of 1.0 in a picture
        // 1200 wide would round to column 1200, one past the last.
        const QColor expected = shown.pixelColor(
            std::clamp(int(std::lround(shown.width() * rel.x())), 0, shown.width() - 1),
            std::clamp(int(std::lround(shown.height() * rel.y())), 0, shown.height() - 1));
        const int started = CRawModuleLabel::StartedCalculations();
        QTest::mouseClick(image, Qt::LeftButton, {}, at);
        EXPECT_EQ(picked, expected);
        EXPECT_EQ(image->m_iMode, 0);
        EXPECT_FALSE(pipette->isChecked());
        // The colour's calculation could start: the pick had released the
        // capture before the white balance changed.
        EXPECT_EQ(CRawModuleLabel::StartedCalculations(), started + 1);
        // The slot takes the 8-bit green value divided by 255, so a picked green of 128 gives
        // about 0.502.
        EXPECT_NEAR(w.m_Data.GetFloat(eWHITEBALANCE_GREEN), expected.green() / 255.0f, 1e-5);
        settle();
        EXPECT_FALSE(w.IsCaptured());
    });
}

TEST_F(RawPreviewTest, ThumbnailsSkipSyntheticsAndAClickRecalculatesOnlyTheMain) {
    const kftest::Rgb16Image img = coffee(1200, 900);
    series->AppendExposure(exposureOf(img, QStringLiteral("coffee_dark.png")));
    const QString longName = QStringLiteral("coffee_with_a_very_long_file_name_that_cannot_fit_the_column.png");
    series->AppendExposure(exposureOf(img, longName));
    series->AppendExposure(exposureOf(img, QStringLiteral("synthetic.png")));
    ASSERT_EQ(series->GetExposureCount(), 3);
    series->GetExposure(2)->m_bSynthetic = true;
    // The master is marked in two places, the flag of each exposure and the series' pointer, and
    // both must name the same one. Index 1 is chosen so that a selection of 1 cannot come from a
    // default of 0.
    for (int i = 0; i < 3; ++i) series->GetExposure(i)->m_bMaster = i == 1;
    series->m_pMaster = series->GetExposure(1);
    host.series = series.get();
    run([&](CRawModule& w) {
        settle();
        CRawModuleExposureSeries* column = w.ExposureSeries();
        ASSERT_EQ(column->Exposures().size(), 2);
        EXPECT_TRUE(column->isVisible());
        EXPECT_EQ(column->GetSelectedIndex(), 1);
        // m_iIndex counts in the series and not in the column; the two agree here because the
        // skipped synthetic exposure is the last.
        EXPECT_EQ(column->Exposures().at(1)->m_iIndex, 1);
        // The long name is shortened in its middle; the tooltip has it whole.
        for (CRawModuleExposure* t : column->Exposures()) {
            if (series->GetExposure(t->m_iIndex)->GetFileName() != longName) continue;
            EXPECT_TRUE(t->title().contains(QStringLiteral("...")) && t->title().size() < longName.size())
                << qPrintable(t->title());
            EXPECT_TRUE(t->toolTip().contains(longName));
        }
        // The opening calculated the main preview and both thumbnails.
        EXPECT_EQ(chain.runs.load(), 3);
        for (CRawModuleExposure* t : column->Exposures()) {
            EXPECT_FALSE(t->Label()->pixmap().isNull());
            EXPECT_LE(t->Label()->pixmap().width(), 161);
        }
        kftest::Screenshot(&w, QStringLiteral("raw_preview_thumbnails"));

        // A click on the other thumbnail: the main preview only.
        QTest::mouseClick(column->Exposures().at(0), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(column->GetSelectedIndex(), 0);
        settle();
        // The running total goes from 3 to 4, because changing the selection leaves the
        // thumbnails' pictures valid. The value change below adds three, one for the main preview
        // and one per thumbnail.
        EXPECT_EQ(chain.runs.load(), 4);

        // A value change: main preview, then each thumbnail.
        slider(w, eEXPOSE_GAMMA)->SetValue(30);
        settle();
        EXPECT_EQ(chain.runs.load(), 7);

        // The preview-mode toggle swaps the icon and resets the zoom on the
        // next picture.
        EXPECT_EQ(w.Options()->PreviewModeIconName(), QStringLiteral("RAWPreviewMode"));
        w.Image()->SetZoom(2.0f);
        w.Options()->PreviewModeButton()->click();
        EXPECT_EQ(w.Options()->PreviewModeIconName(), QStringLiteral("RAWPreviewMode_off"));
        // The zoom is not reset at the click but when the picture of the new size arrives, so the
        // flag stays up until the calculation is done.
        EXPECT_TRUE(w.Image()->m_bResetZoomPending);
        settle();
        EXPECT_FALSE(w.Image()->m_bResetZoomPending);
        EXPECT_EQ(chain.runs.load(), 8);
        // Off: one picture pixel per screen pixel around the centre.
        const QRectF in = w.Image()->InnerRectF();
        // The fit is set by the side with the larger ratio. An inner area of 800 x 600 would give
        // 1200 / 800 = 1.5; an area larger than the picture gives 1, the lower limit.
        EXPECT_NEAR(w.Image()->Zoom(), std::max(1.0, std::max(1200.0 / in.width(), 900.0 / in.height())), 1e-3);
        w.Options()->PreviewModeButton()->click();
        settle();
        EXPECT_FLOAT_EQ(w.Image()->Zoom(), 1.0f);
        EXPECT_EQ(w.Options()->PreviewModeIconName(), QStringLiteral("RAWPreviewMode"));
    });
    // Closing removes the thumbnails and the picture.
    EXPECT_TRUE(window->ExposureSeries()->Exposures().isEmpty());
    EXPECT_TRUE(window->Image()->pixmap().isNull());
}

TEST_F(RawPreviewTest, ShortcutsZoomTheViewAndNoSelectionStartsNothing) {
    coffeeSeries(1200, 900);
    run([&](CRawModule& w) {
        settle();
        CRawModuleImage* image = w.Image();
        const float before = image->Zoom();
        image->OnZoomIn();
        EXPECT_FLOAT_EQ(image->Zoom(), before * 1.1f);
        EXPECT_NEAR(w.Options()->ZoomSlider()->GetValueF(), image->GetZoomNormalized(), 0.011);
        image->OnZoomOut();
        EXPECT_FLOAT_EQ(image->Zoom(), 1.0f);
        // An invalid exposure index starts nothing and leaves the label busy.
        const int started = CRawModuleLabel::StartedCalculations();
        // The series holds one exposure, so 0 is the only valid index; one request lies below the
        // range and one above it.
        image->RequestPreview(true, -1, w.m_Data);
        image->RequestPreview(true, 7, w.m_Data);
        EXPECT_EQ(CRawModuleLabel::StartedCalculations(), started);
        EXPECT_TRUE(image->m_bBusy);
        // An ordinary update with a valid selection is what takes the label out of the busy state
        // again.
        w.OnUpdate(1);
        settle();
        EXPECT_FALSE(image->m_bBusy);
    });
}

TEST_F(RawPreviewTest, ScreenshotDevelopedZoomedWithGrid) {
    coffeeSeries(2400, 1600);
    run([&](CRawModule& w) {
        settle();
        // The picture is settled with its new gamma before the zoom is set, so the screenshot
        // shows the developed preview. The grid needs its button checked, and IsGridDrawn is the
        // one value this test asserts.
        slider(w, eEXPOSE_GAMMA)->SetValue(35);
        settle();
        CRawModuleControls* c = w.Controls();
        c->GetGroup(kRawGroupDistortion)->setExpanded(true);
        c->GridButton()->setChecked(true);
        w.Image()->SetZoom(2.5f);
        w.OnUpdate(4);
        QApplication::processEvents();
        kftest::Screenshot(&w, QStringLiteral("raw_preview_developed_zoomed_grid"));
        EXPECT_TRUE(w.IsGridDrawn());
    });
}
