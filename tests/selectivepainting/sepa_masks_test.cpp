// The selective painter's mask container and painter on a photograph:
// whole-mask operations with their one undo step, loading and saving,
// rendering of brush areas, the mask records' defaults, dab spacing, the
// pick preview, and the effect calculation's guards.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>
#include <numeric>

#include "core/selective_masks.h"
#include "sepa_fixture.h"

namespace {

using kfsepatest::PainterFixture;
using kfsepatest::process;

// Takes a snapshot that later operations on the mask cannot change. ElementCount() sets the
// length, as the buffer's block may be larger than its image.
std::vector<uint16_t> contents(const Helper::CGrey16Buffer& b) {
    return std::vector<uint16_t>(b.Data(), b.Data() + b.ElementCount());
}

void paintDisc(Helper::CGrey16Buffer& mask, int cx, int cy, int r) {
    const int w = mask.Size().width(), h = mask.Size().height();
    // The loops are cut to the mask, so a disc may hang over an edge. The distance test is strict:
    // with r = 1 just the centre pixel is painted.
    for (int y = std::max(0, cy - r); y < std::min(h, cy + r); ++y)
        for (int x = std::max(0, cx - r); x < std::min(w, cx + r); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) mask.Data()[size_t(y) * size_t(w) + size_t(x)] = 60000;
    // Writing through Data() does not raise the content flag, and the operations on a mask depend
    // on it, so it is set by hand.
    mask.SetContent(true);
}

TEST(SePaCatalogue, TypesSlotsNamesAndDefaults) {
    // Standard slots are their types; composite and texture types follow.
    EXPECT_EQ(SePa::MaskTypeAtSlot(0, 11), 11);
    // Composite types begin at 12 and texture types at 16: slot 0 of kind 1 is 12, and slot 15 of
    // kind 2 is 16 + 15 = 31.
    EXPECT_EQ(SePa::MaskTypeAtSlot(1, 0), 12);
    EXPECT_EQ(SePa::MaskTypeAtSlot(2, 15), 31);
    // Slot 4 of kind 1 would be type 16, which already belongs to kind 2, so the answer is -1 and
    // not a type of the neighbouring kind.
    EXPECT_EQ(SePa::MaskTypeAtSlot(1, 4), -1);
    EXPECT_EQ(SePa::MaskTypeAtSlot(3, 0), -1);
    EXPECT_EQ(SePa::MaskSlotOfType(2, 16), 0);
    EXPECT_EQ(SePa::MaskSlotOfType(1, 16), -1);
    EXPECT_TRUE(SePa::IsValidMask({2, 31}));
    // A type is valid together with its own kind: 12 exists, but not as a standard mask.
    EXPECT_FALSE(SePa::IsValidMask({0, 12}));
    EXPECT_FALSE(SePa::IsValidMask({-1, 3}));
    EXPECT_NE(SePa::MaskDisplayName(1, 2), QStringLiteral("___UNKNOWN___"));
    EXPECT_EQ(SePa::MaskDisplayName(0, 12), QStringLiteral("___UNKNOWN___"));
    EXPECT_EQ(SePa::ResultCodeName(-7), QStringLiteral("MP_NORESOLUTION"));
    EXPECT_EQ(SePa::ResultCodeName(5), QStringLiteral("___UNKNOWN___"));

    // The normalised defaults of a fresh record.
    CSePa_MaskSettings s;
    // These fields get values other than their defaults before Reset(), so that the checks below
    // prove they were overwritten. The id is the exception: it says which mask the record belongs
    // to and must survive.
    s.id = {2, 17};
    s.active = true;
    s.zoom = 0.1f;
    s.textureId = 805;
    s.Reset();
    const struct {
        float value, expected;
    } defaults[] = {{s.intensity, 1.0f},      {s.zoom, 0.5f},        {s.scrollH, 0.5f},    {s.scrollV, 0.5f},
                    {s.luminance, 0.5f},      {s.aspect, 0.5f},      {s.scale, 0.0f},      {s.specularity, 0.0f},
                    {s.textureLuminance, 0.5f}, {s.structure, 0.5f}, {s.distortH, 0.5f},   {s.distortV, 0.75f},
                    {s.colourSource, 0.5f}};
    for (const auto& d : defaults) EXPECT_FLOAT_EQ(d.value, d.expected);
    EXPECT_FALSE(s.active);
    EXPECT_EQ(s.textureId, -1);
    EXPECT_EQ(s.id, CSePa_MaskDescription(2, 17));
    // The defaults are the normalised real defaults.
    EXPECT_FLOAT_EQ(CSePa_MaskSettings::kZoom.Normalised(1.0f), s.zoom);
    EXPECT_FLOAT_EQ(CSePa_MaskSettings::kDistort.Normalised(0.5f), s.distortV);
    EXPECT_FLOAT_EQ(CSePa_MaskSettings::kSpecularity.Normalised(1.0f), s.specularity);
    // A range of no width has nothing to divide by; it gives 0 for any input checked here, even
    // for 3.0, which lies outside it.
    EXPECT_FLOAT_EQ((CSePa_MaskSettings::Range{1.0f, 1.0f}.Normalised(3.0f)), 0.0f);
    CSePa_MaskSettings other = s;
    EXPECT_FALSE(s.ParametersDiffer(other));
    other.textureId = 810;
    // The texture id does not count as a parameter: -1 against 810 still compares as equal. A
    // change of texture has to be noticed by other means than ParametersDiffer().
    EXPECT_FALSE(s.ParametersDiffer(other));
    other.colourSource = 0.6f;
    EXPECT_TRUE(s.ParametersDiffer(other));
}

TEST_F(PainterFixture, WholeMaskOperationsAndTheirUndoStep) {
    open();
    CSePa_MaskContainer* masks = w->MaskContainer();
    select(0, 1);
    ASSERT_TRUE(masks->HasSelectedMask());
    paintDisc(selectedMask(), 300, 150, 60);
    const std::vector<uint16_t> painted = contents(selectedMask());

    // Undo twice: the second call finds no undo step.
    ASSERT_TRUE(masks->SaveUndo());
    // InvertSelectedMask() is called after an explicit SaveUndo(), and it is this saved state that
    // the undo brings back.
    ASSERT_TRUE(masks->InvertSelectedMask());
    EXPECT_NE(contents(selectedMask()), painted);
    EXPECT_TRUE(masks->UndoSelectedMask());
    EXPECT_EQ(contents(selectedMask()), painted);
    EXPECT_FALSE(masks->UndoSelectedMask());

    // Erode and dilate: 1 pass, or 5 passes when strong.
    for (const int op : {0, 1})
        for (const bool strong : {false, true}) {
            // The expected mask comes from calling the core function directly on a copy of the
            // painted mask, with the pass count the container should choose: 1, or 5 when strong.
            std::vector<uint16_t> expected = painted;
            const int w0 = selectedMask().Size().width(), h0 = selectedMask().Size().height();
            (op == 0 ? MP_MT_CalcSPGrey16Erode : MP_MT_CalcSPGrey16Dilate)(strong ? 5 : 1, w0, h0, expected.data());
            // The previous round left its result in the mask, so the painted state is put back
            // first. Otherwise the passes of all rounds would add up and no longer match the
            // expected mask.
            std::copy(painted.begin(), painted.end(), selectedMask().Data());
            kftest::StdoutCapture out;
            ASSERT_TRUE(masks->PerformOnSelectedMask(op, strong));
            EXPECT_EQ(contents(selectedMask()), expected) << op << " " << strong;
            EXPECT_TRUE(out.Text().contains(QStringLiteral("Operation: %1   Strong: %2").arg(op).arg(strong ? 1 : 0)));
        }
    // An operation number without an operation is refused with false instead of being mapped to
    // another one.
    EXPECT_FALSE(masks->PerformOnSelectedMask(3, false));

    // Paste across kinds: a standard mask into a texture mask.
    std::copy(painted.begin(), painted.end(), selectedMask().Data());
    ASSERT_TRUE(masks->CopySelectedMask());
    paintDisc(selectedMask(), 10, 10, 5);  // the copy is a snapshot
    select(2, 3);
    // The combo index 3 of the texture kind becomes type 16 + 3 = 19.
    EXPECT_EQ(masks->Selected(), CSePa_MaskDescription(2, 19));
    EXPECT_FALSE(masks->CanUndo());  // the undo step belongs to the other mask
    ASSERT_TRUE(masks->PasteToSelectedMask());
    // The small disc painted at (10, 10) after the copy must not show up here; it would if the
    // paste read the live mask.
    EXPECT_EQ(contents(selectedMask()), painted);
    // Pasting also activates the mask and raises its content flag, so the result takes effect
    // without a further step.
    EXPECT_TRUE(masks->GetSettings(masks->Selected()).active);
    EXPECT_TRUE(selectedMask().HasContent());

    // After Clear the operations that need content are disabled.
    w->MaskControls()->OnClear();
    process();
    EXPECT_FALSE(selectedMask().HasContent());
    CSePa_MaskControls* c = w->MaskControls();
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(c->OperationButton(i)->isEnabled());
    EXPECT_FALSE(c->ClearButton()->isEnabled());
    EXPECT_FALSE(c->CopyButton()->isEnabled());
    EXPECT_FALSE(c->SaveButton()->isEnabled());
    EXPECT_TRUE(c->LoadButton()->isEnabled());
    // Clearing saves an undo step itself. Undo therefore stays available on an empty mask, and
    // OnUndo() below brings the pasted disc back.
    EXPECT_TRUE(c->UndoButton()->isEnabled());
    c->OnUndo();
    EXPECT_EQ(contents(selectedMask()), painted);
}

TEST_F(PainterFixture, LoadCodesAreLoggedByName) {
    open();
    select(0, 0);
    const QSize size = selectedMask().Size();
    const struct {
        int code;
        const char* name;
    } cases[] = {{0, "MP_SUCCESS"}, {-1, "MP_OUTOFMEMORY"}, {-2, "MP_ZEROPOINTER"}, {-7, "MP_NORESOLUTION"},
                 {-8, "MP_NOPATH"},  {-5, "___UNKNOWN___"}};
    for (const auto& c : cases) {
        // Each round queues one file name and one code, and the load takes one of each, so nothing
        // is left over for the next round.
        host.files.push_back(QStringLiteral("/pictures/mask.png"));
        host.codes.push_back(c.code);
        kftest::StdoutCapture out;
        // Code 0 is the one that counts as loaded. The code -5 has no name of its own and is
        // logged as unknown, but fails like the others.
        EXPECT_EQ(w->MaskContainer()->LoadToSelectedMask(), c.code == 0);
        EXPECT_TRUE(out.Text().contains(QStringLiteral("LoadToSelectedMask() -> Resolution: %1/%2    Result: %3")
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(QLatin1String(c.name))))
            << c.name;
    }
    // No file chosen: nothing, silently.
    kftest::StdoutCapture out;
    // The file queue is empty by now, so the host returns an empty name and the load stops before
    // it writes its log line.
    EXPECT_FALSE(w->MaskContainer()->LoadToSelectedMask());
    EXPECT_FALSE(out.Text().contains(QStringLiteral("LoadToSelectedMask")));
}

TEST_F(PainterFixture, BrushAreaAtACornerIsClampedToTheMask) {
    open();
    select(0, 1);
    CSePa_Painter* painter = w->Painter();
    w->PaintControls()->ToolButton(0)->click();
    ASSERT_EQ(painter->EditMode(), 1);
    painter->SetMouseState(1);
    // The second point is the image pixel. With the brush centred on the corner pixel, part of it
    // lies outside the mask.
    painter->UpdateBrush(QPoint(5, 5), QPoint(0, 0));
    ASSERT_TRUE(painter->Brush().IsValid());
    painter->PaintStep();
    const QRect area = w->MaskContainer()->LastRenderedArea();
    // The left and top edges are clamped to 0, while the other two reach the remaining part of the
    // brush plus one pixel: for s = 40, h is 20 and the area ends at 21. QRect's bottomRight() is
    // the last pixel inside the area.
    const int s = painter->Brush().sizePx, h = Helper::Round(s * 0.5f);
    EXPECT_EQ(area.topLeft(), QPoint(0, 0));
    EXPECT_EQ(area.bottomRight(), QPoint(s - h + 1, s - h + 1));
    const QSize size = selectedMask().Size();
    // The opposite corner is clamped the other way, to the last valid column and row, not to the
    // width and height.
    painter->UpdateBrush(QPoint(5, 5), QPoint(size.width() - 1, size.height() - 1));
    painter->PaintStep();
    EXPECT_EQ(w->MaskContainer()->LastRenderedArea().bottomRight(), QPoint(size.width() - 1, size.height() - 1));
    // The rendered corner shows the painted mask in the mask colour.
    const QImage& display = w->MaskContainer()->DisplayImage();
    // The second step rendered an area at the far corner; the first dab must still be visible
    // here, as rendering an area leaves the rest of the display image alone.
    EXPECT_GT(qAlpha(display.pixel(0, 0)), 0);
}

TEST_F(PainterFixture, DabsAreSpacedByAQuarterOfTheBrush) {
    open();
    select(0, 1);
    CSePa_Painter* painter = w->Painter();
    CSePa_PaintParam& p = w->PaintControls()->Params();
    w->PaintControls()->ToolButton(0)->click();
    painter->SetMouseState(1);
    // A quarter of the size holds for 8, which gives 2. Size 40 gives 5 and not 10, and size 3
    // still gives one whole pixel, so the spacing does not simply follow the size.
    const struct {
        int size, spacing;
    } cases[] = {{40, 5}, {8, 2}, {3, 1}};
    int y = 0;
    for (const auto& c : cases) {
        // Equal limits pin the brush to one size, whatever would otherwise vary it between them.
        p.minSize = p.maxSize = c.size;
        // Without this the first dab of a case would be measured against the last dab of the case
        // before. The new row keeps the strokes apart as well.
        painter->ForgetLastDab();
        y += 100;
        painter->UpdateBrush(QPoint(10, 10), QPoint(100, y));
        const int first = painter->DabCount();
        painter->PaintStep();  // the first dab always happens
        EXPECT_EQ(painter->DabCount(), first + 1);
        // Stops one pixel short of the spacing: for size 40 the offsets 1 to 4 add no dab and 5
        // does. For size 3 the spacing is 1 and the loop does not run.
        for (int dx = 1; dx < c.spacing; ++dx) {
            painter->UpdateBrush(QPoint(10, 10), QPoint(100 + dx, y));
            painter->PaintStep();
        }
        EXPECT_EQ(painter->DabCount(), first + 1) << c.size;
        painter->UpdateBrush(QPoint(10, 10), QPoint(100 + c.spacing, y));
        painter->PaintStep();
        EXPECT_EQ(painter->DabCount(), first + 2) << c.size;
        // The distance is measured from the last dab placed, not from the last pointer position;
        // otherwise these steps of one pixel would never add up to the spacing.
        EXPECT_EQ(painter->LastDab(), QPoint(100 + c.spacing, y));
    }
    // A pointer outside the image: no brush, no dab.
    painter->UpdateBrush(QPoint(10, 10), QPoint(-1, -1));
    EXPECT_FALSE(painter->Brush().IsValid());
    const int dabs = painter->DabCount();
    painter->PaintStep();
    EXPECT_EQ(painter->DabCount(), dabs);
}

TEST_F(PainterFixture, PickPreviewAndCommitOutsideTheImage) {
    open();
    select(0, 2);
    CSePa_Painter* painter = w->Painter();
    CSePa_MaskContainer* masks = w->MaskContainer();
    w->PaintControls()->ToolButton(5)->click();
    ASSERT_EQ(painter->EditMode(), 6);
    // With true the pick is a preview: it goes into the overlay mask, and the selected mask must
    // remain all zero, which is checked below.
    painter->PickAt(QPoint(380, 90), true);
    EXPECT_TRUE(masks->OverlayMask().HasContent());
    EXPECT_TRUE(masks->IsOverlayValid());
    const std::vector<uint16_t> overlay = contents(masks->OverlayMask());
    // Looks at the maximum, since the pick fills just the matching part of the overlay and the
    // rest may be zero.
    EXPECT_GT(*std::max_element(overlay.begin(), overlay.end()), 60000);
    EXPECT_TRUE(std::all_of(masks->GetMaskBuffer(masks->Selected()).Data(),
                            masks->GetMaskBuffer(masks->Selected()).Data() + overlay.size(),
                            [](uint16_t v) { return v == 0; }));
    {
        kftest::StdoutCapture out;
        // A preview outside the image clears the overlay, values as well as flag, so no stale
        // preview stays on the screen.
        painter->PickAt(QPoint(-1, -1), true);
        EXPECT_FALSE(masks->OverlayMask().HasContent());
        EXPECT_TRUE(out.Text().contains(QStringLiteral("ClearOverlayMask() -> Done.")));
    }
    const std::vector<uint16_t> cleared = contents(masks->OverlayMask());
    EXPECT_TRUE(std::all_of(cleared.begin(), cleared.end(), [](uint16_t v) { return v == 0; }));
    // A commit outside the image changes nothing.
    painter->SetMouseState(2);
    // Columns count from 0, so in an image 600 pixels wide x = 600 is the first column outside.
    painter->PickAt(QPoint(600, 50), false);
    EXPECT_FALSE(selectedMask().HasContent());
    // Inside it fills the selected mask.
    painter->PickAt(QPoint(380, 90), false);
    EXPECT_TRUE(selectedMask().HasContent());
    // The commit activates the mask too, just as a paste does.
    EXPECT_TRUE(masks->GetSettings(masks->Selected()).active);
}

TEST_F(PainterFixture, CalcResultRegionAndOutputOfAnotherSize) {
    open();
    select(0, 1);
    CSePa_Painter* painter = w->Painter();
    w->PaintControls()->ToolButton(0)->click();
    {
        kftest::StdoutCapture out;
        // A default brush is not valid and stands for no brush area, so the whole image is
        // calculated.
        EXPECT_EQ(painter->CalcResult(SSePa_Brush()), 0);
        const QString text = out.Text();
        EXPECT_TRUE(text.contains(QStringLiteral("CalcResult() -> Brush area only: No")));
        EXPECT_TRUE(text.contains(QStringLiteral("CalcResult() -> Calculation: MP_SUCCESS")));
    }
    // A position of -1 with a scale of 0 tells the effect calculation that there is no region to
    // restrict itself to.
    EXPECT_EQ(painter->Effects().regionX, -1);
    EXPECT_EQ(painter->Effects().regionY, -1);
    EXPECT_EQ(painter->Effects().regionScale, 0.0f);
    EXPECT_EQ(painter->Effects().width, images.result.width);
    EXPECT_NE(painter->Effects().output, nullptr);

    // An output of another size than the images is never written.
    painter->CreateOutput(QSize(images.result.width - 8, images.result.height));
    // The output is copied before the call, so that an unwanted write into it would show even if
    // the right code came back.
    const std::vector<uint16_t> before(painter->Output().Data(),
                                       painter->Output().Data() + painter->Output().ElementCount());
    kftest::StdoutCapture out;
    EXPECT_EQ(painter->CalcResult(SSePa_Brush()), -2);
    // The painter guards the size by passing no output pointer at all. The calculation then
    // refuses with -2, the zero pointer code, instead of writing rows of the wrong width.
    EXPECT_EQ(painter->Effects().output, nullptr);
    EXPECT_TRUE(out.Text().contains(QStringLiteral("CalcResult() -> Calculation: MP_ZEROPOINTER")));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), painter->Output().Data()));
    painter->PrepareData(false);
    // After PrepareData(false) the effect structure no longer points at the input image either.
    EXPECT_EQ(painter->Effects().input, nullptr);
}

TEST_F(PainterFixture, SaveHandsTheMaskToTheWriter) {
    open();
    select(0, 4);
    paintDisc(selectedMask(), 200, 200, 40);
    kftest::StdoutCapture out;
    EXPECT_TRUE(w->MaskContainer()->SaveSelectedMask());
    EXPECT_TRUE(out.Text().contains(QStringLiteral("SaveSelectedMask() -> Resolution: %1/%2")
                                        .arg(images.result.width)
                                        .arg(images.result.height)));
    // The host keeps its own copy of what it was given, so this compares all values and, through
    // the vector length, the size.
    EXPECT_EQ(host.saved, contents(selectedMask()));
}

}  // namespace
