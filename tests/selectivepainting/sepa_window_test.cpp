// The selective painter window on a photograph: the update protocol, the
// zoom maths of its view and the radar, the mask panel and the display
// controls, the texture selector, a pick-and-brighten scenario driven by
// mouse events, and screenshots of its main states.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <algorithm>
#include <cmath>

#include "gui/opacity_widgets.h"
#include "gui/slider.h"
#include "selectivepainting/sepa_thumbnail.h"
#include "sepa_fixture.h"

namespace {

using kfsepatest::mouse;
using kfsepatest::PainterFixture;
using kfsepatest::process;

// The widget point that shows image pixel (x, y).
QPoint widgetOf(CSePa_Image* view, int x, int y) {
    // The half pixel aims at the middle of the shown pixel, so truncating does not slip to its
    // neighbour. With 600 pixels drawn 1200 wide, pixel 100 gives 100.5 * 1200 / 600 = 201 from
    // the left edge. The result holds for the current zoom and must be computed anew after a
    // change.
    const QRect r = view->ImageRect();
    return QPoint(r.left() + int((x + 0.5) * r.width() / view->Image().width()),
                  r.top() + int((y + 0.5) * r.height() / view->Image().height()));
}

// The weights add up to 1, so a grey pixel keeps its value and results stay comparable with 16-bit
// values. The pointer must refer to three channel values in a row.
double luminance(const uint16_t* p) { return 0.3 * p[0] + 0.5 * p[1] + 0.2 * p[2]; }

TEST_F(PainterFixture, ZoomMathsAndTheRadarMarker) {
    // A 4000 x 3000 image in a view of 800 x 600.
    kftest::Rgb16Image big = kftest::makeGradient(4000, 3000);
    open(big, QSize(1500, 900));
    CSePa_Image* view = w->ImageView();
    // The view's size is fixed because the expected zoom values follow from it; a size chosen by
    // the layout would change them all.
    view->setFixedSize(800, 600);
    process();
    ASSERT_EQ(view->InnerRect().size(), QSize(800, 600));
    // 4000 / 800 and 3000 / 600 are both 5: at this zoom one image pixel covers one pixel of the
    // view.
    EXPECT_FLOAT_EQ(view->OneToOneZoom(1.0f), 5.0f);
    // At zoom 50 the image is 800 * 50 = 40000 pixels wide, which makes 10 view pixels for each
    // image pixel.
    EXPECT_FLOAT_EQ(view->MaxZoom(), 50.0f);
    view->SetZoom(QPointF(0.5, 0.5), 5.0f);
    // The slider is logarithmic, so equal slider steps multiply the zoom by equal factors: ln 5 /
    // ln 50 is about 0.41, although 5 is a tenth of 50.
    EXPECT_NEAR(view->ZoomSliderPosition(), std::log(5.0) / std::log(50.0), 1e-5);
    EXPECT_NEAR(view->ViewScale(), 1.0, 1e-3);
    // The zoom area is given as a fraction of the image: 1 / 5 of its width is visible.
    EXPECT_NEAR(view->ZoomArea().width(), 0.2, 1e-3);
    // The radar marks what the view shows: a fifth of the thumbnail.
    CSePa_Radar* radar = w->MainControls()->Radar();
    EXPECT_EQ(radar->ZoomArea(), view->ZoomArea());
    const QRect thumb = radar->ThumbnailRect();
    // An empty thumbnail would make the marker checks below meaningless, so the test stops here.
    ASSERT_FALSE(thumb.isEmpty());
    // The marker lies on whole pixels, hence the tolerance.
    EXPECT_NEAR(radar->MarkerRect().width(), thumb.width() * 0.2, 1.5);
    EXPECT_NEAR(radar->MarkerRect().center().x(), thumb.center().x(), 2);
    // The centre at (0, 0) at zoom 4 is clamped: the view's corner meets the image's.
    view->SetZoom(QPointF(0.0, 0.0), 4.0f);
    // At zoom 4 a quarter of the image is visible, so the centre cannot come closer to the edge
    // than 0.125. A centre of (0, 0) is pushed back to that and no empty border appears.
    EXPECT_EQ(view->ImageRect().topLeft(), view->InnerRect().topLeft());
    EXPECT_NEAR(radar->MarkerRect().left(), thumb.left(), 1);
    // The radar moves the view.
    mouse(radar, QEvent::MouseButtonPress, QPoint(thumb.right() - 2, thumb.bottom() - 2), Qt::LeftButton, Qt::LeftButton);
    // The press close to the thumbnail's lower right corner asks for a centre near (1, 1), which
    // is clamped in the same way, so the last pixels of image and view coincide.
    EXPECT_EQ(view->ImageRect().bottomRight(), view->InnerRect().bottomRight());
    // Wheel down at zoom 1 stays at 1; double-click at 2 returns to 1; at 1
    // it zooms to 1:1 on the point.
    view->SetZoom(QPointF(0.5, 0.5), 1.0f);
    // 120 is one notch of a usual mouse wheel in Qt, with the negative sign for turning it down.
    view->OnWheel(-120);
    EXPECT_FLOAT_EQ(view->Zoom(), 1.0f);
    view->SetZoom(QPointF(0.5, 0.5), 2.0f);
    view->OnDoubleClick(QPointF(0.25, 0.25));
    EXPECT_FLOAT_EQ(view->Zoom(), 1.0f);
    // The same point as before, but now from zoom 1. At zoom 5 half of the visible width is 0.1,
    // so the centre 0.25 needs no clamping and is kept as given.
    view->OnDoubleClick(QPointF(0.25, 0.25));
    EXPECT_FLOAT_EQ(view->Zoom(), 5.0f);
    EXPECT_NEAR(view->Centre().x(), 0.25, 1e-6);
    // The slider follows and drives the zoom.
    w->OnUpdate(0);
    // The slider takes its position from the view during an update, so OnUpdate() has to run
    // before this check.
    EXPECT_NEAR(w->MainControls()->ZoomSlider()->GetValueF(), view->ZoomSliderPosition(), 0.01);
    // At 1:1 the button would change nothing and is disabled.
    EXPECT_FALSE(w->MainControls()->OneToOneButton()->isEnabled());
    // The inverse of the position checked above: the slider's end leads to the largest zoom.
    view->SetZoomFromSlider(1.0f);
    EXPECT_NEAR(view->Zoom(), 50.0f, 0.01);
    // A pointer left of the image maps to column 0 of its row.
    view->SetZoom(QPointF(0.5, 0.5), 1.0f);
    const QRect r = view->ImageRect();
    // If the image touches the view's left edge there is no widget column left of it, and column 0
    // is used instead. A point outside the view itself gives (-1, -1) rather than a clamped pixel,
    // as the next line shows.
    EXPECT_EQ(view->ImagePixelOf(QPoint(r.left() - 1 >= 0 ? r.left() - 1 : 0, r.center().y())).x(), 0);
    EXPECT_EQ(view->ImagePixelOf(QPoint(-3, 10)), QPoint(-1, -1));
}

TEST_F(PainterFixture, SmallImageFillsTheView) {
    kftest::Rgb16Image small = kftest::makeGradient(400, 300);
    open(small, QSize(1500, 900));
    CSePa_Image* view = w->ImageView();
    view->setFixedSize(800, 600);
    process();
    // 400 / 800 would be 0.5, but the zoom does not go below 1, where the whole image is visible.
    EXPECT_FLOAT_EQ(view->OneToOneZoom(1.0f), 1.0f);
    // Again 10 view pixels for each image pixel: 800 * 5 / 400.
    EXPECT_FLOAT_EQ(view->MaxZoom(), 5.0f);
    view->SetZoom(QPointF(0.5, 0.5), 1.0f);
    // The image is enlarged at zoom 1. Both shapes are 4:3, so it fills the view without a border.
    EXPECT_EQ(view->ImageRect(), view->InnerRect());
    EXPECT_EQ(view->ZoomArea(), QRectF(0, 0, 1, 1));
}

TEST_F(PainterFixture, UpdateFlagsRebuildOrRepaintOnlyWhatTheyName) {
    open();
    CSePa_Image* view = w->ImageView();
    select(0, 1);
    // Flag 0: only the controls.
    const int rebuilds = view->RebuildCount();
    w->OnUpdate(0);
    EXPECT_EQ(view->RebuildCount(), rebuilds);
    w->OnUpdate(1);
    EXPECT_EQ(view->RebuildCount(), rebuilds + 1);
    // A slider move of the paint controls (20): the brush is rebuilt and
    // only the cursor region repainted.
    w->PaintControls()->ToolButton(0)->click();
    // The brush needs a pointer position over the image; without one it would not become valid and
    // there would be no cursor region to compare.
    view->SetPointerPos(widgetOf(view, 300, 200));
    // Created after the click on the tool, so the update sent by the tool change is not counted.
    QSignalSpy spy(w->PaintControls(), &CSePa_PaintControls::SigUpdate);
    w->PaintControls()->SizeSlider()->SetValueF(0.3f);
    ASSERT_EQ(spy.count(), 1);
    // 20 is 4 and 16 together. Bit 1 is missing, so the view is not rebuilt and its rebuild count
    // stays the same.
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 20u);
    EXPECT_TRUE(w->Painter()->Brush().IsValid());
    EXPECT_EQ(view->RebuildCount(), rebuilds + 1);
    const QRegion repainted = view->LastRepaint();
    EXPECT_FALSE(repainted.isEmpty());
    EXPECT_EQ(repainted, view->CursorRegion());
    // Makes sure that the comparison above was not between two regions covering the whole view.
    EXPECT_LT(repainted.boundingRect().width(), view->width());
    // With flag 1 the whole view.
    w->OnUpdate(1 | 16);
    EXPECT_EQ(view->LastRepaint(), QRegion(view->rect()));
}

TEST_F(PainterFixture, OnEditChoosesToolsAndFlags) {
    open();
    select(0, 1);
    CSePa_PaintControls* pc = w->PaintControls();
    QSignalSpy spy(pc, &CSePa_PaintControls::SigUpdate);
    // The edit mode is the button's id plus one, and ids without a tool give mode 0. The brush
    // tools checked here ask for flag 4, the pick tool for 8, and the remaining cases for no flag
    // at all.
    const struct {
        int id, mode;
        quint32 flags;
    } cases[] = {{0, 1, 4}, {4, 5, 4}, {5, 6, 8}, {6, 7, 0}, {9, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        spy.clear();
        pc->OnEdit(c.id);
        EXPECT_EQ(w->Painter()->EditMode(), c.mode) << c.id;
        // The signal is sent even when its flags are 0, since the controls still have to follow
        // the new tool.
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toUInt(), c.flags) << c.id;
    }
    // Options and sliders follow the tool.
    pc->ToolButton(0)->click();
    EXPECT_EQ(pc->OptionsCapsule()->ShownItem(), 0);
    EXPECT_EQ(pc->SizeCapsule()->ShownItem(), 0);
    EXPECT_EQ(pc->EdgeCapsule()->ShownItem(), 0);
    pc->ToolButton(5)->click();
    EXPECT_EQ(pc->OptionsCapsule()->ShownItem(), 1);
    EXPECT_EQ(pc->SizeCapsule()->ShownItem(), 1);
    // A shown item of -1 means that the capsule shows none of its items: the pick tool has no use
    // for the opacity.
    EXPECT_EQ(pc->OpacityCapsule()->ShownItem(), -1);
    pc->ToolButton(6)->click();
    EXPECT_EQ(pc->OpacityCapsule()->ShownItem(), 0);
    EXPECT_EQ(pc->SoftnessCapsule()->ShownItem(), -1);
    kftest::StdoutCapture out;
    // An index past the capsule's items gives null and a log line, so a caller has to check the
    // pointer.
    EXPECT_EQ(pc->SoftnessCapsule()->GetObject(3), nullptr);
    EXPECT_TRUE(out.Text().contains(QStringLiteral("GUI::CHideCapsuleBase::GetObject() -> Index out of range!")));
}

TEST_F(PainterFixture, MaskPanelEdgeCases) {
    open();
    CSePa_MaskControls* c = w->MaskControls();
    CSePa_MaskContainer* masks = w->MaskContainer();
    // No offered type in the display order: the combo stays empty.
    c->SetStandardDisplayOrder({});
    QSignalSpy selected(c, &CSePa_MaskControls::SigSelected);
    c->OnTypeSelected(0, true);
    EXPECT_EQ(c->MaskCombo()->count(), 0);
    // With nothing to offer, no selection is reported, and the container is not given a mask that
    // does not exist.
    EXPECT_EQ(selected.count(), 0);
    c->SetStandardDisplayOrder({2, 1, 0});
    c->OnTypeSelected(0, true);
    EXPECT_EQ(c->MaskCombo()->count(), 3);
    // The first entry of the display order is selected, which is type 2 here. A combo index is a
    // position in that order and not a mask type.
    EXPECT_EQ(masks->Selected(), CSePa_MaskDescription(0, 2));

    // Intensity on an inactive mask is stored; it shows once activated.
    for (int i = 0; i < 200 * 100; ++i) selectedMask().Data()[i] = 65535;
    // The loop fills the first 20000 values in storage order, so the result is a run of rows and
    // not a 200 x 100 rectangle. The flag is set by hand because writing to the data does not
    // raise it.
    selectedMask().SetContent(true);
    const std::vector<uint16_t> input = images.result.px;
    // Returns a new copy at each call. The painter writes its results into one output buffer, so a
    // kept reference would show later results.
    auto output = [this] {
        const Helper::CRGB48Buffer& o = w->Painter()->Output();
        return std::vector<uint16_t>(o.Data(), o.Data() + o.ElementCount());
    };
    c->IntensitySlider()->SetValueF(0.8f);
    EXPECT_FLOAT_EQ(masks->GetSettings(masks->Selected()).intensity, 0.8f);
    // An inactive mask has no effect, so the output is still the input down to the last value,
    // although the mask has content and a new intensity.
    EXPECT_EQ(output(), input);
    c->ActiveButton()->click();
    EXPECT_TRUE(masks->GetSettings(masks->Selected()).active);
    EXPECT_NE(output(), input);

    // OnOperation(6) does nothing.
    QSignalSpy updates(c, &CSePa_MaskControls::SigUpdate);
    const std::vector<uint16_t> before(selectedMask().Data(), selectedMask().Data() + selectedMask().ElementCount());
    // The operation buttons have the ids 0 to 5, so 6 is the first number without an operation.
    // Neither the mask nor the listeners may notice it.
    c->OnOperation(6);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), selectedMask().Data()));

    // Remove with the safety question: "Nein" keeps, "Ja" removes.
    dialogs.AnswerNo();
    // Removing goes through the dialog service, whose answer was set just before; with "No" the
    // mask must keep its content.
    c->RemoveButton()->click();
    EXPECT_TRUE(selectedMask().HasContent());
    EXPECT_EQ(dialogs.Requests().last().title, QStringLiteral("Delete mask"));
    dialogs.AnswerYes();
    c->RemoveButton()->click();
    EXPECT_FALSE(selectedMask().HasContent());
    EXPECT_FALSE(masks->GetSettings(masks->Selected()).active);
    // Removing also triggers a calculation, so the effect disappears from the output and not just
    // from the mask.
    EXPECT_EQ(output(), input);
    // Without the question it is logged as suppressed.
    host.safety = false;
    kftest::StdoutCapture out;
    // The number of requests is stored first, because the two questions above remain in the list.
    const int asked = dialogs.Requests().size();
    c->OnRemove();
    EXPECT_TRUE(out.Text().contains(QStringLiteral("CSePa_MaskControls::OnRemove() -> Security query suppressed.")));
    EXPECT_EQ(dialogs.Requests().size(), asked);
}

TEST_F(PainterFixture, TextureChoiceAndDisplayControls) {
    open();
    CSePa_MaskControls* c = w->MaskControls();
    select(2, 0);
    c->ActiveButton()->click();
    // The same texture twice recalculates once.
    QSignalSpy updates(c, &CSePa_MaskControls::SigUpdate);
    c->OnTextureSelected(803);
    c->OnTextureSelected(803);
    // The second call with 803 finds the id already stored and sends no update, which saves a
    // calculation of the whole image.
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(w->MaskContainer()->GetSettings(w->MaskContainer()->Selected()).textureId, 803);

    CSePa_MaskDisplayControls* d = w->MaskDisplayControls();
    QSignalSpy shown(d, &CSePa_MaskDisplayControls::SigUpdate);
    // The overwrite toggles on and off; the slider is disabled meanwhile.
    d->OnOpacityOverwriteMax();
    EXPECT_TRUE(d->Overwrite());
    EXPECT_FLOAT_EQ(d->EffectiveOpacity(), 1.0f);
    EXPECT_FALSE(d->OpacitySlider()->Slider()->isEnabled());
    // Goes straight from one overwrite to the other: asking for the minimum while the maximum is
    // on switches the value and keeps the overwrite active. The same request a second time ends
    // it.
    d->OnOpacityOverwriteMin();
    EXPECT_TRUE(d->Overwrite());
    EXPECT_FLOAT_EQ(d->EffectiveOpacity(), 0.0f);
    d->OnOpacityOverwriteMin();
    EXPECT_FALSE(d->Overwrite());
    EXPECT_TRUE(d->OpacitySlider()->Slider()->isEnabled());
    // One update for each of the three calls, including the one that switches the overwrite off.
    EXPECT_EQ(shown.count(), 3);
    // The same colour does nothing; another one renders the mask anew.
    shown.clear();
    // The display starts with colour 0, so choosing it again is no change.
    d->OnMaskColorChanged(0);
    EXPECT_EQ(shown.count(), 0);
    d->OnMaskColorChanged(1);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(d->GetMaskColour(), QColor(Qt::red));
    EXPECT_EQ(CSePa_MaskDisplayControls::MaskColour(9), QColor(Qt::white));
}

TEST_F(PainterFixture, TextureSelectorDisablesThePanelsAndDropsTheTool) {
    open();
    select(2, 1);
    w->MaskControls()->ActiveButton()->click();
    w->PaintControls()->ToolButton(0)->click();
    ASSERT_EQ(w->Painter()->EditMode(), 1);
    w->MaskControls()->TextureButton()->click();
    process();
    EXPECT_FALSE(w->IsImagePage());
    // The brush must not stay active while the image is hidden behind the selector, so the tool is
    // dropped and not merely disabled.
    EXPECT_EQ(w->Painter()->EditMode(), 0);
    // The shortcut is enabled just while the selector is open, so its key is free on the image
    // page.
    EXPECT_TRUE(w->CentralControls()->CloseShortcut()->isEnabled());
    EXPECT_FALSE(w->MaskControls()->isEnabled());
    EXPECT_FALSE(w->MainControls()->isEnabled());
    EXPECT_FALSE(w->PageControls()->isEnabled());
    EXPECT_FALSE(w->PaintControls()->ToolButton(0)->isEnabled());
    kftest::Screenshot(w.get(), QStringLiteral("selective_painter_texture_selector"));
    // Choosing a texture closes it and enables everything again.
    w->CentralControls()->Selector()->Thumbnail(5)->click();
    process();
    EXPECT_TRUE(w->IsImagePage());
    EXPECT_FALSE(w->CentralControls()->CloseShortcut()->isEnabled());
    EXPECT_TRUE(w->MaskControls()->isEnabled());
    EXPECT_TRUE(w->MainControls()->isEnabled());
    EXPECT_TRUE(w->PageControls()->isEnabled());
    EXPECT_TRUE(w->PaintControls()->ToolButton(0)->isEnabled());
    // Thumbnail 5 stands for texture 800 + 5.
    EXPECT_EQ(w->MaskContainer()->GetSettings(w->MaskContainer()->Selected()).textureId, 805);
    w->OnUpdate(1);
    // The panel scrolls; the part of interest has to be brought into view before the screenshot.
    w->MaskControls()->ensureWidgetVisible(w->MaskControls()->TextureDefaults());
    process();
    kftest::Screenshot(w.get(), QStringLiteral("selective_painter_texture_panel"));
}

TEST_F(PainterFixture, PickTheCupBrightenItUndoAndAccept) {
    open();
    CSePa_Image* view = w->ImageView();
    CSePa_MaskContainer* masks = w->MaskContainer();
    // The mask whose effect raises the exposure.
    select(0, 2);
    ASSERT_EQ(masks->Selected(), CSePa_MaskDescription(0, 2));
    w->PaintControls()->ToolButton(5)->click();
    ASSERT_EQ(w->Painter()->EditMode(), 6);
    const int W = images.result.width;
    // The brightest point of the cup's white inner wall.
    QPoint cup(-1, -1);
    // Starts below any possible value, so the first pixel looked at becomes the candidate even if
    // it is black.
    int best = -1;
    // The search is limited to the region of the cup and also to the image, as the replacement
    // photograph may be smaller.
    for (int y = 30; y < 200 && y < images.result.height; ++y)
        for (int x = 180; x < 400 && x < W; ++x) {
            // The smallest channel is high when all three are, so this finds white and not a
            // strong colour: (65535, 20000, 20000) counts as 20000.
            const int v = std::min({images.result.at(x, y, 0), images.result.at(x, y, 1), images.result.at(x, y, 2)});
            if (v > best) {
                best = v;
                cup = QPoint(x, y);
            }
        }
    // Without a really bright point the comparisons below would say little, so the test stops
    // here.
    ASSERT_GT(best, 40000);
    const QPoint at = widgetOf(view, cup.x(), cup.y());
    // Hovering previews.
    mouse(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    // Moving without a button writes to the overlay mask; the selected mask is filled by the click
    // further down.
    EXPECT_TRUE(masks->OverlayMask().HasContent());
    w->MaskDisplayControls()->OnMaskColorChanged(4);
    process();
    kftest::Screenshot(w.get(), QStringLiteral("selective_painter_pick_preview"));
    // A click commits into the selected mask.
    mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    process();
    ASSERT_TRUE(selectedMask().HasContent());
    EXPECT_TRUE(masks->GetSettings(masks->Selected()).active);
    // Copied now, because the brush stroke later changes the mask and the undo is compared with
    // this state.
    const std::vector<uint16_t> picked(selectedMask().Data(), selectedMask().Data() + selectedMask().ElementCount());
    EXPECT_GT(picked[size_t(cup.y()) * W + cup.x()], 50000);
    // Raise the intensity to full.
    w->MaskControls()->IntensitySlider()->SetValueF(1.0f);
    // A fresh mask record already has the intensity 1.0. The detour over 0.9 makes the last call a
    // real change of value, so the output is calculated for the full intensity.
    w->MaskControls()->IntensitySlider()->SetValueF(0.9f);
    w->MaskControls()->IntensitySlider()->SetValueF(1.0f);
    process();
    const Helper::CRGB48Buffer& out = w->Painter()->Output();
    const uint16_t* in = images.result.data();
    size_t brighter = 0, masked = 0;
    for (size_t i = 0; i < picked.size(); ++i) {
        const uint16_t* o = out.Data() + i * 3;
        const uint16_t* s = in + i * 3;
        // Where the mask is 0 the output must equal the input exactly, without rounding
        // differences. ASSERT ends the test at the first wrong pixel instead of reporting
        // thousands.
        if (picked[i] == 0) {
            ASSERT_TRUE(o[0] == s[0] && o[1] == s[1] && o[2] == s[2]) << "pixel " << i;
        } else if (picked[i] > 30000) {
            ++masked;
            if (luminance(o) > luminance(s)) ++brighter;
        }
    }
    ASSERT_GT(masked, 500u);
    // Not all pixels can get brighter: a channel that is already at 65535 cannot rise. Of 1000
    // masked pixels more than 900 must.
    EXPECT_GT(brighter, masked * 9 / 10);
    // The brightest point may already be at the limit, so it is enough that it loses no more than
    // the tolerance of 1.
    EXPECT_GT(luminance(out.Data() + (size_t(cup.y()) * W + cup.x()) * 3) - 0.0,
              luminance(in + (size_t(cup.y()) * W + cup.x()) * 3) - 1.0);
    w->MaskDisplayControls()->OnMaskOpacity();
    w->OnUpdate(1);
    process();
    kftest::Screenshot(w.get(), QStringLiteral("selective_painter_mask_overlay"));

    // A brush stroke on the mask, then undo restores the mask as picked.
    w->PaintControls()->ToolButton(0)->click();
    // The start and end are image pixels converted to widget points, so the stroke lands at the
    // same place in the image whatever the window's size.
    const QPoint from = widgetOf(view, 100, 300), to = widgetOf(view, 160, 330);
    mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The difference is multiplied before it is divided, so rounding does not add up and step 10
    // ends exactly at the target. The moves have no button of their own but the left one held,
    // which makes them a drag.
    for (int i = 1; i <= 10; ++i)
        mouse(view, QEvent::MouseMove, from + (to - from) * i / 10, Qt::NoButton, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    process();
    EXPECT_GT(w->Painter()->DabCount(), 2);
    // Proves that the stroke really changed the mask; otherwise the undo check below would pass
    // without undoing anything.
    EXPECT_FALSE(std::equal(picked.begin(), picked.end(), selectedMask().Data()));
    kftest::Screenshot(w.get(), QStringLiteral("selective_painter_brush"));
    ASSERT_TRUE(w->MaskControls()->UndoButton()->isEnabled());
    // A single undo removes all dabs of the stroke, so the step is saved once for the stroke and
    // not for each dab.
    w->MaskControls()->UndoButton()->click();
    EXPECT_TRUE(std::equal(picked.begin(), picked.end(), selectedMask().Data()));

    // Accept hands the painted output back at the image's size.
    const std::vector<uint16_t> painted(out.Data(), out.Data() + out.ElementCount());
    w->PageControls()->AcceptButton()->click();
    EXPECT_EQ(w->result(), int(QDialog::Accepted));
    ASSERT_EQ(w->AcceptedOutput().Size(), QSize(images.result.width, images.result.height));
    EXPECT_TRUE(std::equal(painted.begin(), painted.end(), w->AcceptedOutput().Data()));
    // Rules out that the accepted image equals the painted one merely because both are the
    // unchanged input.
    EXPECT_NE(painted, images.result.px);
    // The painter's settings are kept.
    QSettings stored(host.folder.path() + QStringLiteral("/selectivepainter.ini"), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("SelectivePainter/VersionMajor")).toInt(), 1);
    // The masks have the resolution of the result image, and this is stored along with the
    // settings.
    EXPECT_EQ(stored.value(QStringLiteral("SelectivePainter/MaskResolution")).toString(),
              QStringLiteral("%1x%2").arg(images.result.width).arg(images.result.height));
}

TEST_F(PainterFixture, ScreenshotsOfThePanels) {
    open();
    kftest::Screenshot(w.get(), QStringLiteral("selective_painter_start"));
    select(1, 0);
    w->MaskControls()->ActiveButton()->click();
    // The click on the image button asks the host for a file, so the name has to be queued before
    // it.
    host.files.push_back(QStringLiteral("/pictures/composite.png"));
    w->MaskControls()->ImageButton()->click();
    process();
    // The settings keep the width of the file as the host reported it, not the width of the image
    // it was loaded for.
    EXPECT_EQ(w->MaskContainer()->GetSettings(w->MaskContainer()->Selected()).imageWidth, 640);
    EXPECT_TRUE(w->MaskControls()->CompositeSlider(0)->Slider()->isEnabled());
    EXPECT_EQ(w->MaskControls()->KindStack()->currentIndex(), 2);
    w->PaintControls()->ToolButton(1)->click();
    process();
    w->MaskControls()->ensureWidgetVisible(w->MaskControls()->CompositeDefaults());
    process();
    kftest::Screenshot(w.get(), QStringLiteral("selective_painter_composite_panel"));
    // A flip of an image shows the critical box only on failure.
    w->MaskControls()->OnTypeSelected(0, true);
    w->PaintControls()->ToolButton(5)->click();
    process();
    kftest::Screenshot(w.get(), QStringLiteral("selective_painter_pick_tool"));
    // Nothing so far may have opened a dialog, and this also makes the count of 1 below
    // unambiguous.
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    // The exception is handed over without being thrown, so the message can be tested alone. Its
    // own text is placed into the sentence shown to the user, followed by a full stop.
    w->ReportException(Helper::CExceptionInvalidParameter(), false);
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests().last().title, QStringLiteral("Critical Error"));
    EXPECT_EQ(dialogs.Requests().last().text, QStringLiteral("A system error has occurred: Invalid parameter detected."));
}

}  // namespace
