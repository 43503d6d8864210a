// The central preview: zoom model, fit, pixmap changes, status row, the
// scroll area's mouse handling with the navigator, the magnifier and the
// progress texts, with screenshots of the main states.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "core/mp_settings.h"
#include "gui/cursors.h"
#include "gui/hdr_slider.h"
#include "gui/gui_support.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "preview/image_preview.h"
#include "preview/preview_label.h"
#include "preview_fixtures.h"

using kfpreviewtest::Photo;
using kfpreviewtest::RecordingPreviewHost;

namespace {

// Fills the whole pixmap with one colour, so tests that use it depend only on its size or on one
// known pixel value.
QPixmap plain(int w, int h, QColor c = QColor(90, 120, 150)) {
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

// GoogleTest builds a new fixture object for each test, so the preview, the host's call list and
// its counter start fresh every time. The generation mode, the pick mode and the override cursors
// live outside the fixture and have to be put back by hand.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobalCursors();
        // The generation mode is shared by the whole process; a mode other than 0 paints progress
        // texts over the picture and would change the screenshots.
        MP_UI_SetPreviewGenerationMode(0);
        preview = std::make_unique<HDRImagePreview>(nullptr, nullptr, false);
        preview->resize(1280, 900);
        kftest::ShowAndWait(preview.get());
    }
    void TearDown() override {
        // The preview goes first, while the host is still registered and the fixture's other
        // members still exist.
        preview.reset();
        MP_UI_SetPreviewGenerationMode(0);
        // A failed ASSERT leaves a test early, yet TearDown still runs, so pick mode and cursors
        // are restored here as well. Override cursors form a stack, hence the loop until none is
        // left.
        g_iPickMode = -1;
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    // Pins the view to a size.
    void setArea(int w, int h) {
        preview->ScrollArea()->setFixedSize(w, h);
        // A resize can post further layout events, so several rounds run before a test reads
        // geometry or scroll bar ranges.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    QScrollBar* hbar() const { return preview->ScrollArea()->horizontalScrollBar(); }
    QScrollBar* vbar() const { return preview->ScrollArea()->verticalScrollBar(); }
    QWidget* viewport() const { return preview->ScrollArea()->viewport(); }

    kfpreviewtest::EnglishTexts english;
    kftest::FakeFrameHost frame;
    // Registers itself as the preview's host on construction and unregisters on destruction. It is
    // declared before the preview so that it is there first and outlives it.
    RecordingPreviewHost host;
    std::unique_ptr<HDRImagePreview> preview;
};

// Looks the text up in the preview's own translation context. Without a catalogue translate()
// returns the German source text, so expectations built with it hold in both cases.
QString tr(const char* text) { return QCoreApplication::translate("HDRImagePreview", text); }

}  // namespace

TEST_F(PreviewTest, ZoomStepsFollowTheirTable) {
    struct Row {
        int start;
        const char* step;
        int expected;
    } rows[] = {
        {25, "out", 5},   {5, "out", 5},      {100, "out", 75},   {110, "out", 100}, {990, "in", 1000},
        {1000, "in", 1000}, {100, "in", 125}, {100, "wheel+", 110}, {110, "wheel-", 99}, {5, "wheel+", 6},
        {5, "wheel-", 5}, {100, "wheel0", 100},
    };
    preview->SetPixmap(plain(400, 300));
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.step) + " from " + std::to_string(r.start));
        preview->ZoomSlider()->setQuantizedValue(r.start);
        // Fit is checked again before every row, so the check below shows that each step releases
        // it, even those that leave the zoom unchanged, such as out from 5 or a wheel delta of 0.
        preview->FitButton()->setChecked(true);
        const std::string s = r.step;
        if (s == "out") preview->zoomOutClicked();
        else if (s == "in") preview->zoomInClicked();
        else preview->wheelZoom(s == "wheel+" ? 120 : s == "wheel-" ? -120 : 0, QPoint(10, 10));
        EXPECT_EQ(preview->Zoom(), r.expected);
        EXPECT_FALSE(preview->FitButton()->isChecked());
        // The label size uses integer arithmetic: at 99 % the 400 x 300 pixmap gives 396 x 297.
        EXPECT_EQ(preview->Label()->size(), QSize(400 * r.expected / 100, 300 * r.expected / 100));
    }
}

TEST_F(PreviewTest, FitKeepAndCentreAndDoubleClick) {
    setArea(1000, 800);
    preview->SetPixmap(plain(4000, 3000));
    preview->fitToScreenClicked();
    // The smaller ratio of view to picture decides, times 99 rather than 100, cut to an integer:
    // 1000 / 4000 = 0.25 against 800 / 3000 = 0.27, so 24.75 becomes 24. The label is then 960 x
    // 720 and leaves a margin in the view.
    EXPECT_EQ(preview->Zoom(), 24);
    EXPECT_EQ(preview->Label()->size(), QSize(960, 720));

    // A result of the same size keeps the view where it was.
    preview->actualSizeClicked();
    EXPECT_EQ(preview->Zoom(), 100);
    // Both positions lie off the centre, so a preview that centred again would be noticed.
    hbar()->setValue(700);
    vbar()->setValue(300);
    preview->SetPixmap(plain(4000, 3000, Qt::red));
    EXPECT_EQ(hbar()->value(), 700);
    EXPECT_EQ(vbar()->value(), 300);
    // Another size centres it.
    preview->SetPixmap(plain(5000, 3000));
    EXPECT_EQ(hbar()->value(), hbar()->maximum() / 2);
    EXPECT_EQ(vbar()->value(), vbar()->maximum() / 2);

    // Double click: fit, then back to 100 %.
    preview->doubleClick();
    EXPECT_TRUE(preview->FitButton()->isChecked());
    // 1000 / 5000 * 99 = 19.8, cut to 19; the height would allow 26, so the width decides. The
    // test repeats the float arithmetic so that both sides are cut alike.
    EXPECT_EQ(preview->Zoom(), int(1000.0f / 5000.0f * 99.0f));
    preview->doubleClick();
    EXPECT_FALSE(preview->FitButton()->isChecked());
    EXPECT_EQ(preview->Zoom(), 100);

    // While fit is checked a resize of the view fits again.
    preview->ForceFitToScreen();
    // Only the view changes here, no fit is asked for. The width decides again: 500 / 5000 * 99 =
    // 9.9, cut to 9.
    setArea(500, 800);
    EXPECT_EQ(preview->Zoom(), int(500.0f / 5000.0f * 99.0f));

    // Drag scrolling clamps at the ends.
    preview->actualSizeClicked();
    // The first distance is far beyond the horizontal range, which is shorter than the 5000-pixel
    // picture, and the negative one must end at 0, not below.
    preview->cursorDrag(100000, -50, 10, 10);
    EXPECT_EQ(hbar()->value(), hbar()->maximum());
    EXPECT_EQ(vbar()->value(), 0);
}

TEST_F(PreviewTest, DegenerateSizesLeaveTheZoomAlone) {
    setArea(1000, 800);
    preview->SetPixmap(plain(400, 300));
    // 150 is neither the 100 of an unscaled view nor the 247 that fitting 400 x 300 into 1000 x
    // 800 would give, so an unwanted fit or reset shows up.
    preview->ZoomSlider()->setQuantizedValue(150);
    // A null pixmap: nothing to fit, no division by zero.
    preview->SetPixmap(QPixmap());
    preview->fitToScreenClicked();
    EXPECT_EQ(preview->Zoom(), 150);
    preview->ForceFitToScreen();
    EXPECT_EQ(preview->Zoom(), 150);
    // The label follows the null pixmap to an empty size although the zoom keeps its value.
    EXPECT_EQ(preview->Label()->size(), QSize(0, 0));
    // A view of height 0.
    preview->SetPixmap(plain(400, 300));
    // The pixmap is valid again, so the view's height is the only degenerate value. A plain fit
    // would compute 0 / 300 and end at a zoom of 0.
    setArea(1000, 0);
    preview->fitToScreenClicked();
    EXPECT_EQ(preview->Zoom(), 150);
    kftest::Screenshot(preview.get(), QStringLiteral("preview_degenerate"));
}

TEST_F(PreviewTest, ClearAndTheOperationsOfTheMainWindow) {
    preview->SetPixmap(plain(400, 300));
    EXPECT_FALSE(preview->IsEmpty());
    // Zoom, fit and a status text are all moved away from their cleared state first, otherwise the
    // checks after Clear would pass without it doing anything.
    preview->ZoomSlider()->setQuantizedValue(300);
    preview->FitButton()->setChecked(true);
    preview->StatusLabel(HDRImagePreview::eFileInfo)->setText(QStringLiteral("x"));
    preview->Clear();
    EXPECT_TRUE(preview->IsEmpty());
    EXPECT_EQ(preview->Zoom(), 100);
    EXPECT_FALSE(preview->FitButton()->isChecked());
    // The indices below eSwatch are the labels that carry text. The swatch shows its colour
    // through a style sheet and is checked separately where it is used.
    for (int i = 0; i < HDRImagePreview::eSwatch; ++i) EXPECT_TRUE(preview->StatusLabel(i)->text().isEmpty());
    EXPECT_TRUE(preview->Label()->pixmap().isNull());

    // Result changes: the third one clears the timeline's selection.
    preview->SetAborted(true);
    preview->SetResultChanged(true);
    preview->SetResultChanged(true);
    // The host answers CountResultChange with 1, 2 and 3. The preview acts on that returned
    // number, so two changes must not have cleared the selection yet, while the project and title
    // calls come with each change.
    EXPECT_FALSE(host.calls.contains(QStringLiteral("ClearTimelineSelection")));
    preview->SetResultChanged(true);
    EXPECT_EQ(host.calls.count(QStringLiteral("ClearTimelineSelection")), 1);
    EXPECT_EQ(host.calls.count(QStringLiteral("EnableSaveProject")), 3);
    EXPECT_EQ(host.calls.count(QStringLiteral("UpdateWindowTitle")), 3);
    EXPECT_FALSE(preview->IsAborted());
    preview->SetAborted(true);
    // An unchanged result also removes the aborted mark but is not counted, so the host's counter
    // stays at 3.
    preview->SetResultChanged(false);
    EXPECT_FALSE(preview->IsAborted());
    EXPECT_EQ(host.changes, 3);

    // Fit once: only a change of the flag fits.
    setArea(800, 600);
    preview->SetPixmap(plain(1600, 1200));
    preview->EnsureFitToScreen(true);
    // Half size times 99 is 49.5, cut to 49.
    EXPECT_EQ(preview->Zoom(), 49);
    EXPECT_TRUE(preview->IsFitOnce());
    // Moves the zoom away from the fitted value, so that a second fit would be visible. The flag
    // is already set, so the next call must leave 80 alone.
    preview->ZoomSlider()->setQuantizedValue(80);
    preview->EnsureFitToScreen(true);
    EXPECT_EQ(preview->Zoom(), 80);
    preview->SetPixmap(plain(1600, 1200));
    // A new pixmap drops the flag even when its size is the same, so the next
    // EnsureFitToScreen(true) fits again.
    EXPECT_FALSE(preview->IsFitOnce());

    // Tool-bar buttons (the extras shown).
    preview->AdditionalButton()->setChecked(true);
    preview->MirrorButton()->click();
    preview->FlipButton()->click();
    preview->RotateLeftButton()->click();
    preview->RotateRightButton()->click();
    preview->CropButton()->click();
    EXPECT_TRUE(host.calls.contains(QStringLiteral("Mirror")));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("Flip")));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("RotateLeft")));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("RotateRight")));
    EXPECT_TRUE(host.calls.contains(QStringLiteral("ImageCrop")));

    // Limits button and display quality reach the core flags.
    preview->ShowLimitsButton();
    EXPECT_TRUE(preview->LimitsAction()->isVisible());
    int limitsClicked = 0;
    QObject::connect(preview.get(), &HDRImagePreview::showLimitsClicked, [&] { ++limitsClicked; });
    preview->LimitsButton()->click();
    EXPECT_EQ(limitsClicked, 1);
    // The recording host puts "count " before the statistic's name, which keeps these entries
    // apart from the plain method calls in the same list.
    EXPECT_TRUE(host.calls.contains(QStringLiteral("count m_iBorderPixelViewed")));
    preview->HideLimitsButton();
    EXPECT_FALSE(preview->LimitsButton()->isChecked());
    EXPECT_FALSE(preview->LimitsAction()->isVisible());
    preview->DisplayQualityButton()->click();
    EXPECT_EQ(MP_UI_GetDisplayQuality(), 0);
    preview->HidePreviewModeButton();
    EXPECT_FALSE(preview->PreviewModeAction()->isVisible());
    preview->ResetToolButtons();
    EXPECT_EQ(MP_UI_GetDisplayQuality(), 1);
    EXPECT_TRUE(preview->PreviewModeAction()->isVisible());
    // The button is compared with the model's preview mode, not with a fixed value, because that
    // mode outlives single tests.
    EXPECT_EQ(preview->PreviewModeButton()->isChecked(), kfmodel::PreviewMode());
}

TEST_F(PreviewTest, ToolBarExtrasAndFrameColour) {
    preview->SetPixmap(Photo(900, 600));
    for (QAction* a : preview->AdditionalActions()) EXPECT_FALSE(a->isVisible());
    // The spacer takes the place of the hidden extras: exactly one of the two is visible at a
    // time, and the click below swaps them.
    EXPECT_TRUE(preview->AdditionalSpacerAction()->isVisible());
    kftest::Screenshot(preview->ToolBar(), QStringLiteral("preview_toolbar_extras_hidden"));
    preview->AdditionalButton()->click();
    for (QAction* a : preview->AdditionalActions()) EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(preview->AdditionalSpacerAction()->isVisible());
    kftest::Screenshot(preview->ToolBar(), QStringLiteral("preview_toolbar_extras_shown"));
    // Tooltips are rich text of the program's form.
    EXPECT_TRUE(preview->FitButton()->toolTip().startsWith(QStringLiteral("<H4><p>")));
    EXPECT_TRUE(preview->FitButton()->toolTip().endsWith(QStringLiteral("</p></H4><p></p>")));

    // The frame follows the border colour of the last pixmap when asked.
    kfmodel::SetBorderColor(200, 10, 20);
    preview->SetPixmap(Photo(900, 600));
    preview->updateFrameColor(true);
    EXPECT_TRUE(preview->ScrollArea()->styleSheet().contains(QStringLiteral("rgb(200, 10, 20)")));
    // No STYLE_ text may be left in the finished sheet.
    EXPECT_FALSE(preview->ScrollArea()->styleSheet().contains(QStringLiteral("STYLE_")));
    preview->updateFrameColor(false);
    EXPECT_FALSE(preview->ScrollArea()->styleSheet().contains(QStringLiteral("rgb(")));
    // The border colour is kept in the model and not in the fixture, so it is set again for
    // whatever runs later.
    kfmodel::SetBorderColor(46, 46, 46);
    // Preview mode toggles reach the main window; the icon follows.
    preview->PreviewModeButton()->toggle();
    // The expected text is built from the button's state after the toggle, so the test works from
    // either starting mode. The bool is recorded as 1 or 0, and one toggle must give exactly one
    // call.
    EXPECT_EQ(host.calls.count(QStringLiteral("PreviewModeToggled(%1)").arg(preview->PreviewModeButton()->isChecked())), 1);
}

TEST_F(PreviewTest, StatusRowDescribesSeriesAndPixel) {
    setArea(1000, 800);
    preview->SetPixmap(plain(600, 400, QColor(10, 20, 30)));
    // Without a series the row stays empty.
    preview->updateStatusBar(QPoint(5, 5), qRgb(1, 2, 3));
    EXPECT_TRUE(preview->StatusLabel(HDRImagePreview::eFileInfo)->text().isEmpty());

    // Preview mode is global model state; it is remembered here and restored after the series'
    // block.
    const bool previewMode = kfmodel::PreviewMode();
    kfmodel::SetPreviewMode(false);
    {
        // The test never passes the series to the preview: the row finds it through shared state
        // once it exists. The block ends its life before the test does.
        CExposureSeries series;
        series.m_iWidth = 6000;
        series.m_iHeight = 4000;
        series.m_iPreviewWidth = 1500;
        series.m_iPreviewHeight = 1000;
        auto* master = new CExposure();
        master->SetFile(QStringLiteral("/photos/IMG_0001.CR2"));
        series.m_vExposures.push_back(master);
        series.m_pMaster = master;
        // The host's radar values start at -1, so the fractions checked below can only come from
        // an UpdateRadar call.
        host.postProcessingDock = true;

        // An ISO of -1 means unknown and is left out, while 0 is a value and is shown. An empty
        // model is left out too, and each part present brings its own " - " in front.
        struct Row {
            int iso;
            QString model;
            QString camera;
        } rows[] = {{-1, QString(), QString()},
                    {200, QString(), QStringLiteral(" - ") + tr("ISO") + QStringLiteral(" 200")},
                    {-1, QStringLiteral("EOS 5D"), QStringLiteral(" - EOS 5D")},
                    {0, QStringLiteral("EOS 5D"), QStringLiteral(" - ") + tr("ISO") + QStringLiteral(" 0 - EOS 5D")}};
        for (const Row& r : rows) {
            master->m_iIso = r.iso;
            master->m_sCameraModel = r.model;
            preview->updateStatusBar(QPoint(300, 200), qRgb(12, 34, 56));
            EXPECT_EQ(preview->StatusLabel(HDRImagePreview::eCameraInfo)->text(), r.camera);
        }
        // The size is the full one, not the preview's: 6000 * 4000 = 24,000,000 pixels, written as
        // 24.00.
        EXPECT_EQ(preview->StatusLabel(HDRImagePreview::eFileInfo)->text(),
                  QStringLiteral("/photos/IMG_0001.CR2 - 6000x4000 ") + tr("Pixel") + QStringLiteral(" (24.00 ") +
                      tr("Abkürzung Megapixel") + QStringLiteral(")"));
        EXPECT_EQ(preview->StatusLabel(HDRImagePreview::ePositionCaption)->text(), tr("Position"));
        // With preview mode off the position is used as it comes, with no scaling by the series'
        // sizes.
        EXPECT_EQ(preview->StatusLabel(HDRImagePreview::eCoordinates)->text(), QStringLiteral("(300,200) -"));
        EXPECT_EQ(preview->StatusLabel(HDRImagePreview::eRed)->text(), QStringLiteral("12"));
        EXPECT_EQ(preview->StatusLabel(HDRImagePreview::eGreen)->text(), QStringLiteral("34"));
        EXPECT_EQ(preview->StatusLabel(HDRImagePreview::eBlue)->text(), QStringLiteral("56"));
        EXPECT_TRUE(preview->StatusLabel(HDRImagePreview::eSwatch)->styleSheet().contains(QStringLiteral("rgb(12, 34, 56)")));
        // The radar gets the centre of the pixel, hence the added half, as a fraction of the full
        // size: 300.5 / 6000 is about 0.0501.
        EXPECT_NEAR(host.radarX, 300.5f / 6000.0f, 1e-6);
        EXPECT_NEAR(host.radarY, 200.5f / 4000.0f, 1e-6);

        // In preview mode the position is relative to the preview size
        // (1600 x 1067: 6000 / 1600 * 300.5 = 1126.9, 4000 / 1067 * 200.5 = 751.6).
        series.m_iPreviewWidth = 1600;
        series.m_iPreviewHeight = 1067;
        kfmodel::SetPreviewMode(true);
        preview->updateStatusBar(QPoint(300, 200), qRgb(12, 34, 56));
        EXPECT_EQ(preview->StatusLabel(HDRImagePreview::eCoordinates)->text(), QStringLiteral("(1126,751) -"));
        // A file reduced by 2 when loaded: the coordinates are the file's.
        int w = 0, h = 0;
        // Called only for its side effect: the core remembers the reduction factor of the last
        // call, and the sizes returned are not used.
        MP_UI_LimitImageSize(40000, 1000, &w, &h);
        ASSERT_EQ(MP_UI_GetImageReductionFactor(), 2);
        preview->updateStatusBar(QPoint(300, 200), qRgb(12, 34, 56));
        // The factor is applied before the fraction is cut: 1126.875 * 2 = 2253.75 gives 2253,
        // whereas doubling the cut 1126 would give 2252.
        EXPECT_EQ(preview->StatusLabel(HDRImagePreview::eCoordinates)->text(), QStringLiteral("(2253,1503) -"));
        // A small size brings the remembered factor back to 1, so later coordinates are not
        // doubled.
        MP_UI_LimitImageSize(600, 600, &w, &h);
        ASSERT_EQ(MP_UI_GetImageReductionFactor(), 1);
        kftest::Screenshot(preview.get(), QStringLiteral("preview_status_row"));

        // The mouse over the label reports its pixel; leaving empties the row.
        kfmodel::SetPreviewMode(false);
        preview->Label()->setFocus();
        // The pixmap is filled with (10, 20, 30), so these values differ from the 12 and 56 passed
        // in by hand and must have been read from the picture under the mouse.
        kftest::Move(preview->Label(), QPoint(preview->Label()->width() / 2, preview->Label()->height() / 2), Qt::NoButton);
        EXPECT_EQ(preview->StatusLabel(HDRImagePreview::eRed)->text(), QStringLiteral("10"));
        EXPECT_EQ(preview->StatusLabel(HDRImagePreview::eBlue)->text(), QStringLiteral("30"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(preview->Label(), &leave);
        for (int i = 0; i < HDRImagePreview::eSwatch; ++i) EXPECT_TRUE(preview->StatusLabel(i)->text().isEmpty());
        EXPECT_TRUE(preview->StatusLabel(HDRImagePreview::eSwatch)->styleSheet().isEmpty());
    }
    kfmodel::SetPreviewMode(previewMode);
}

// A plain TEST without the fixture, so no English catalogue is installed and the German source
// texts are expected. The rows agree with elapsed * (1 - p) / p * 1.1 + 1 seconds, cut to an
// integer: p = 0.25 after 30 s gives 90 * 1.1 + 1 = 100 s, or 1 minute 40. With no progress or no
// elapsed time there is no estimate and the text is empty.
TEST(PreviewLabelText, RemainingTimeTable) {
    struct Row {
        float p, seconds;
        const char* expected;
    } rows[] = {
        {0.5f, 10.0f, "12 Sekunden"},
        {0.25f, 30.0f, "1 Minute 40 Sekunden"},
        {0.2f, 60.0f, "4 Minuten 25 Sekunden"},
        {0.1f, 20.0f, "3 Minuten 18 Sekunden"},  // 198 s in single precision
        {0.0f, 20.0f, ""},
        {0.5f, 0.0f, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expected);
        // The table is in seconds for reading; the function takes the elapsed time in
        // milliseconds.
        EXPECT_EQ(_QPreviewLabel::FormatRemainingTime(r.p, r.seconds * 1000.0f), QString::fromUtf8(r.expected));
    }
}

TEST_F(PreviewTest, RightButtonSwapsAndTheNavigatorNeedsADrag) {
    setArea(800, 600);
    // Both pictures have the same size, so swapping them does not centre the view anew.
    host.before = plain(1600, 1200, QColor(200, 60, 60));
    host.after = Photo(1600, 1200);
    preview->SetPixmap(host.after);
    preview->actualSizeClicked();
    _QPreviewLabel* label = preview->Label();
    const QPoint mid(label->width() / 2, label->height() / 2);

    // Right press: the before picture at once, the navigator not yet.
    kftest::Press(label, mid, Qt::RightButton);
    EXPECT_EQ(host.calls.last(), QStringLiteral("before"));
    // Copies of a QPixmap share their cache key, so equal keys show that the label holds the
    // host's own picture and not merely a similar one.
    EXPECT_EQ(label->pixmap().cacheKey(), host.before.cacheKey());
    // repaint() paints at once, while update() would only queue it, so the next check sees the
    // state after painting.
    label->repaint();
    EXPECT_FALSE(label->IsNavigatorShown());
    kftest::Move(label, mid + QPoint(3, 3), Qt::RightButton);  // 18 squared pixels
    label->repaint();
    EXPECT_FALSE(label->IsNavigatorShown());
    kftest::Move(label, mid + QPoint(3, 4), Qt::RightButton);  // 25: a 5-pixel drag
    label->repaint();
    EXPECT_TRUE(label->IsNavigatorShown());
    kftest::Release(label, mid + QPoint(3, 4), Qt::RightButton);
    EXPECT_EQ(host.calls.last(), QStringLiteral("after"));
    EXPECT_EQ(label->pixmap().cacheKey(), host.after.cacheKey());
    label->repaint();
    EXPECT_FALSE(label->IsNavigatorShown());

    // Left press on an image larger than the view: navigator at once, and
    // the drag scrolls by the distance moved.
    const int h0 = hbar()->value(), v0 = vbar()->value();
    kftest::Press(label, mid, Qt::LeftButton);
    kftest::Move(label, mid - QPoint(40, 30), Qt::LeftButton);
    // The picture follows the mouse: moving 40 left and 30 up raises the scroll bars by the same
    // amounts.
    EXPECT_EQ(hbar()->value(), h0 + 40);
    EXPECT_EQ(vbar()->value(), v0 + 30);
    label->repaint();
    EXPECT_TRUE(label->IsNavigatorShown());
    kftest::Release(label, mid - QPoint(40, 30), Qt::LeftButton);

    // The wheel zooms and never scrolls.
    const double rh = double(hbar()->value()) / hbar()->maximum(), rv = double(vbar()->value()) / vbar()->maximum();
    preview->ZoomSlider()->setQuantizedValue(100);
    // One notch downwards is an angle delta of -120, which takes the zoom from 100 to 90.
    QWheelEvent wheel(QPointF(10, 10), label->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(label, &wheel);
    EXPECT_EQ(preview->Zoom(), 90);
    EXPECT_TRUE(wheel.isAccepted());
    // The relative position was kept: the wheel did not scroll on its own.
    EXPECT_NEAR(double(hbar()->value()) / hbar()->maximum(), rh, 0.01);
    EXPECT_NEAR(double(vbar()->value()) / vbar()->maximum(), rv, 0.01);

    // Image smaller than the view: no navigator however long the drag.
    preview->SetPixmap(plain(400, 300));
    // At 90 % the 400 x 300 picture is far smaller than the 800 x 600 view, so there is nothing to
    // navigate although the drag is much longer than 5 pixels.
    kftest::Press(preview->Label(), QPoint(10, 10), Qt::LeftButton);
    kftest::Move(preview->Label(), QPoint(100, 100), Qt::LeftButton);
    preview->Label()->repaint();
    EXPECT_FALSE(preview->Label()->IsNavigatorShown());
    kftest::Release(preview->Label(), QPoint(100, 100), Qt::LeftButton);

    // The left double click toggles the zoom.
    int doubleClicks = 0;
    QObject::connect(preview->ScrollArea(), &_QScrollArea::doubleClick, [&] { ++doubleClicks; });
    // The double click goes to the viewport, not the label. Fit was off, so this first one turns
    // it on.
    kftest::DoubleClick(viewport(), QPoint(20, 20));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_TRUE(preview->FitButton()->isChecked());
}

// The outdated note takes the text the window gives for its stage and stays
// inside the view: one line where it fits, wrapped to the view's width where
// it does not (a long line ran off a narrow view). An empty text keeps it
// hidden and the mark set.
TEST_F(PreviewTest, TheOutdatedNoteFitsTheViewAndTakesTheStagesText) {
    const QString text = QStringLiteral(
        "Calculation stopped: the picture still shows the previous state. File > Save result image (Ctrl+E) or the "
        "next change of a setting computes it anew.");
    QLabel* note = preview->OutdatedNote();
    preview->SetPixmap(plain(1600, 1200));
    preview->SetOutdatedNoteText(text);
    // The note needs both a text and the aborted mark; the text alone does not show it.
    EXPECT_TRUE(note->isHidden()) << "not outdated yet";
    preview->SetAborted(true);
    ASSERT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), text);
    for (const int width : {1200, 420}) {
        SCOPED_TRACE(width);
        setArea(width, 500);
        const QRect r = note->geometry();
        EXPECT_GE(r.left(), 0);
        // QRect::right() is left + width - 1, so the last column inside the view is width - 1.
        EXPECT_LE(r.right(), preview->ScrollArea()->width() - 1);
        const int lineHeight = note->fontMetrics().height();
        // Anything under two line heights counts as one line, which leaves room for the note's own
        // margins.
        if (width == 1200) EXPECT_LT(r.height(), 2 * lineHeight) << "one line";
        else EXPECT_GE(r.height(), 2 * lineHeight) << "wrapped";
        if (width == 420) kftest::Screenshot(preview->ScrollArea(), QStringLiteral("preview_outdated_note_narrow"));
    }
    preview->SetOutdatedNoteText(QString());
    EXPECT_TRUE(note->isHidden());
    EXPECT_TRUE(preview->IsAborted());
}

TEST_F(PreviewTest, NavigatorSitsAtTheBottomLeftOfTheView) {
    setArea(1000, 700);
    preview->SetPixmap(Photo(2000, 1500));
    preview->ZoomSlider()->setQuantizedValue(400);
    // The label must have its 400 % size, 8000 x 6000, before its midpoint is used for the press
    // below.
    preview->resizeLabel(false);
    _QPreviewLabel* label = preview->Label();
    kftest::Press(label, QPoint(label->width() / 2, label->height() / 2), Qt::LeftButton);
    kftest::Move(label, QPoint(label->width() / 2 - 30, label->height() / 2 - 20), Qt::LeftButton);
    const QImage view = kftest::Screenshot(preview->ScrollArea(), QStringLiteral("preview_400_dragging"));
    kftest::Screenshot(preview.get(), QStringLiteral("preview_400_dragging_window"));
    ASSERT_TRUE(label->IsNavigatorShown());
    // Box: 35 % of the view (int(0.35 * 700) = 244 high) fitted to the 4:3
    // photo: int(244 / 1500 * 2000) = 325 wide.
    const QRect nav = label->NavigatorRect();
    EXPECT_EQ(nav.size(), QSize(325, 244));
    // The label is scrolled underneath the viewport, so the navigator's rectangle is turned into
    // viewport coordinates first. There it keeps 20 pixels to the left and to the bottom, wherever
    // the picture is scrolled.
    const QPoint topLeft = label->mapTo(viewport(), nav.topLeft());
    EXPECT_EQ(topLeft.x(), 20);
    EXPECT_EQ(viewport()->height() - (topLeft.y() + nav.height()), 20);
    // On the grabbed image: the one-pixel frame (31, 31, 31) just outside the
    // inset, the view's own pixels beyond it.
    const QPoint frameAt = viewport()->mapTo(preview->ScrollArea(), topLeft + QPoint(-1, nav.height() / 2));
    EXPECT_EQ(view.pixelColor(frameAt), QColor(31, 31, 31));
    // Rows of the inset run from 0 to height - 1, so a y of height is the first row below it.
    const QPoint bottomFrame = viewport()->mapTo(preview->ScrollArea(), topLeft + QPoint(nav.width() / 2, nav.height()));
    EXPECT_EQ(view.pixelColor(bottomFrame), QColor(31, 31, 31));
    kftest::Release(label, QPoint(label->width() / 2 - 30, label->height() / 2 - 20), Qt::LeftButton);
    label->repaint();
    EXPECT_FALSE(label->IsNavigatorShown());

    // At fit nothing is larger than the view: no navigator.
    preview->fitToScreenClicked();
    kftest::Screenshot(preview.get(), QStringLiteral("preview_fit"));
}

TEST_F(PreviewTest, MagnifierShowsTheNearestBlockWhilePicking) {
    setArea(800, 600);
    // Red holds x and green holds y, both below 256, so every pixel has its own colour and a block
    // shifted by one would be found.
    QImage img(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) img.setPixel(x, y, qRgb(x, y, (x * 7 + y * 3) & 255));
    preview->SetPixmap(QPixmap::fromImage(img));
    _QPreviewLabel* label = preview->Label();
    QLabel* magnifier = label->Magnifier();

    // Without pick mode it stays hidden, also with an override cursor.
    QApplication::setOverrideCursor(g_CursorPipette);
    kftest::Move(label, QPoint(50, 50), Qt::NoButton);
    EXPECT_FALSE(magnifier->isVisible());

    // The enter event alone has to bring up the magnifier, before any move, because pick mode is
    // now on and the pipette is still the override cursor.
    g_iPickMode = 4;
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), label->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(label, &enter);
    EXPECT_TRUE(magnifier->isVisible());
    EXPECT_TRUE(label->IsMouseInside());
    // At the bottom-right edge the block is the last 7 x 7 of the image.
    const QPoint edge(199, 149);
    kftest::Move(label, edge, Qt::NoButton);
    ASSERT_TRUE(magnifier->isVisible());
    // Seven cells of 15 pixels each give 105.
    EXPECT_EQ(magnifier->size(), QSize(105, 105));
    EXPECT_EQ(magnifier->pos(), label->mapToGlobal(edge) + QPoint(10, 10));
    // Sampling at +7 hits the middle of a 15-pixel cell, away from its edges; the steps of 3 take
    // the first, middle and last cell of each direction.
    const QImage shown = magnifier->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(105, 105));
    // Cell (cx, cy) shows pixel (193 + cx, 143 + cy); its inside at +7.
    for (int cy = 0; cy < 7; cy += 3)
        for (int cx = 0; cx < 7; cx += 3)
            EXPECT_EQ(shown.pixel(cx * 15 + 7, cy * 15 + 7), img.pixel(193 + cx, 143 + cy)) << cx << "," << cy;
    kftest::Screenshot(magnifier, QStringLiteral("preview_magnifier"));

    // While picking, a drag does not scroll.
    preview->ZoomSlider()->setQuantizedValue(800);
    preview->resizeLabel(false);
    const int h0 = hbar()->value();
    kftest::Press(label, QPoint(400, 300), Qt::LeftButton);
    kftest::Move(label, QPoint(300, 300), Qt::LeftButton);
    EXPECT_EQ(hbar()->value(), h0);
    kftest::Release(label, QPoint(300, 300), Qt::LeftButton);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_FALSE(magnifier->isVisible());
    EXPECT_FALSE(label->IsMouseInside());
    g_iPickMode = -1;
    // With pick mode off a move must not bring the magnifier back, although the pipette cursor is
    // still set.
    kftest::Move(label, QPoint(10, 10), Qt::NoButton);
    EXPECT_FALSE(magnifier->isVisible());
}

TEST_F(PreviewTest, ProgressTextsInBothModes) {
    setArea(1000, 700);
    preview->SetPixmap(Photo(900, 600));
    preview->fitToScreenClicked();
    MP_UI_SetPreviewGenerationMode(1);
    // Progress is a fraction and the time is in milliseconds: a quarter done after 30 s. The
    // second mode gets other values, so its texts should differ too.
    MP_UI_SetPreviewGenerationProgress(0.25f);
    MP_UI_SetPreviewGenerationTime(30000.0f);
    const QImage one = kftest::Screenshot(preview->ScrollArea(), QStringLiteral("preview_progress_mode1"));
    MP_UI_SetPreviewGenerationMode(2);
    MP_UI_SetPreviewGenerationProgress(0.6f);
    MP_UI_SetPreviewGenerationTime(12000.0f);
    const QImage two = kftest::Screenshot(preview->ScrollArea(), QStringLiteral("preview_progress_mode2"));
    MP_UI_SetPreviewGenerationMode(0);
    const QImage none = kftest::Screenshot(preview->ScrollArea(), QStringLiteral("preview_progress_none"));
    // The first line sits centred in a band whose top is 30 pixels below the
    // view's top: white text there only while a generation runs.
    auto whiteIn = [](const QImage& img, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (QColor(img.pixel(x, y)).lightness() > 245) ++n;
        return n;
    };
    // Covers x from 200 to 799 of the 1000-pixel view, which is symmetric about its middle, and y
    // from 30 to 89.
    const QRect band(200, 30, 600, 60);
    EXPECT_GT(whiteIn(one, band), 50);
    EXPECT_GT(whiteIn(two, band), 50);
    EXPECT_NE(one, two);
    EXPECT_NE(one, none);
}
