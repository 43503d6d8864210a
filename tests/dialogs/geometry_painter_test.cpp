// Geometry masks in the painter: the row through the real position picker,
// the list operations of the 32 slots, the mouse rules of a shape, the
// dialog's controls and write-back, and screenshots of its main state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>
#include <vector>

#include "core/geometry.h"
#include "core/mp_params.h"
#include "dialogs/dialog_photo.h"
#include "dialogs/geometry/geometry_painter.h"
#include "dialogs/tool_dialog_options.h"
#include "gui/dialog_service.h"
#include "gui/gui_support.h"
#include "gui/hdr_slider.h"
#include "gui/info_windows.h"
#include "preview/position_picker.h"

namespace {

// Sharpness and exponent stay at 0.5 in each shape made here. The helper takes the centre before
// the optional intensity, while the picker wants the intensity ahead of the centre, so the last
// arguments change places in the call.
void putShape(HDRPositionPicker& p, unsigned n, float type, float hw, float hh, float cx, float cy,
              float intensity = 1.0f) {
    p.SetGeometryShape(type, hw, hh, 0.5f, 0.5f, intensity, cx, cy, n);
}

// A label laid out by hand (no dialog): a 400 x 300 image rectangle.
struct Slots {
    CGeometryLabel label{nullptr, nullptr, {}};
    // QRect counts its second corner as inside: right() - left() gives the 400 pixels of the
    // image, while width() returns 401. The second rectangle surrounds the first with a margin of
    // 5 pixels.
    Slots() { label.SetImageRect(QRect(QPoint(5, 5), QPoint(405, 305)), QRect(QPoint(0, 0), QPoint(410, 310))); }
};

}  // namespace

TEST(GeometryShapes, RowRoundTripThroughThePicker) {
    HDRPositionPicker picker(HDRPositionPicker::eGeometry, QStringLiteral("Geometry"));
    putShape(picker, 0, 1.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.7f);
    putShape(picker, 1, 2.0f, 0.25f, 0.25f, 0.5f, 0.5f);
    putShape(picker, 2, 1.4f, 0.3f, 0.1f, 0.9f, 0.1f);  // reads as positive
    putShape(picker, 3, 1.6f, 0.3f, 0.1f, 0.9f, 0.1f);  // negative
    putShape(picker, 4, 3.0f, 0.3f, 0.1f, 0.9f, 0.1f);  // unused
    Slots s;
    // All slots are loaded, not just the five set above, because the store loop below writes each
    // of them back.
    for (int i = 0; i < kGeometryShapes; ++i) s.label.Slot(i)->LoadFromPicker(&picker);
    EXPECT_EQ(s.label.Slot(0)->m_Shape.iType, eGEOMETRY_POSITIVE);
    EXPECT_EQ(s.label.Slot(1)->m_Shape.iType, eGEOMETRY_NEGATIVE);
    EXPECT_EQ(s.label.Slot(2)->m_Shape.iType, eGEOMETRY_POSITIVE);
    EXPECT_EQ(s.label.Slot(3)->m_Shape.iType, eGEOMETRY_NEGATIVE);
    EXPECT_EQ(s.label.Slot(4)->m_Shape.iType, eGEOMETRY_UNUSED);
    // Loading fills the slots without selecting one; -1 means no selection.
    EXPECT_EQ(s.label.SelectedIndex(), -1);

    HDRPositionPicker out(HDRPositionPicker::eGeometry, QStringLiteral("Geometry"));
    for (int i = 0; i < kGeometryShapes; ++i) s.label.Slot(i)->StoreToPicker(&out);
    float row[kGeometryRowFloats];
    out.GetPoints(row);
    // The row order is type, half width, half height, sharpness, exponent, intensity, centre x,
    // centre y. Intensity 0.7 therefore stands at index 5 and the centre follows it.
    const float first[8] = {1.0f, 0.1f, 0.2f, 0.5f, 0.5f, 0.7f, 0.3f, 0.4f};
    for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(row[k], first[k]) << k;
    // Each shape takes eight floats, so slot n keeps its type at row[8 * n]: 16 is slot 2, 24 is
    // slot 3 and 32 is slot 4. The unknown type 3.0 of slot 4 goes back as 0, not as it came.
    EXPECT_EQ(row[16], 1.0f);  // 1.4 written back as the painter reads it
    EXPECT_EQ(row[24], 2.0f);
    EXPECT_EQ(row[32], 0.0f);
    // A null picker leaves the slot reset.
    s.label.Slot(0)->LoadFromPicker(nullptr);
    EXPECT_FALSE(s.label.Slot(0)->Used());
}

TEST(GeometryShapes, ListOperations) {
    Slots s;
    for (int i = 0; i < 5; ++i) {
        s.label.AddGeometry(i % 2 == 0);
        // The centre marks each slot: 0.1 for slot 0 up to 0.5 for slot 4. After a deletion the
        // value tells which shape has moved where.
        s.label.Slot(i)->m_Shape.fCenterX.Set(0.1f * float(i + 1));
    }
    EXPECT_EQ(s.label.SelectedIndex(), 4);
    // Deleting slot 3 of five: old 4 moves to 3, 4 is unused, 3 selected.
    s.label.SelectGeometry(3);
    // The slots stay without gaps: shapes behind the deleted one move down, and the selection
    // index stays at 3, which now holds the former slot 4.
    s.label.DeleteSelected();
    EXPECT_EQ(s.label.UsedCount(), 4);
    EXPECT_FALSE(s.label.Slot(4)->Used());
    EXPECT_FLOAT_EQ(s.label.Slot(3)->m_Shape.fCenterX.value, 0.5f);
    EXPECT_EQ(s.label.SelectedIndex(), 3);
    // Next from the last wraps to 0, previous from 0 to the last.
    s.label.SelectOther(true);
    EXPECT_EQ(s.label.SelectedIndex(), 0);
    s.label.SelectOther(false);
    EXPECT_EQ(s.label.SelectedIndex(), 3);
    s.label.DeselectAll();
    // Without a selection, stepping back starts at the end of the used slots, here 3.
    s.label.SelectOther(false);
    EXPECT_EQ(s.label.SelectedIndex(), 3);
    // Duplicate: the copy at the centre, selected.
    s.label.SelectGeometry(1);
    // The copy goes into the first unused slot, 4. Slot 1 has its centre at 0.2, so the 0.5
    // checked below shows that the position is not copied along.
    s.label.DuplicateSelected();
    EXPECT_EQ(s.label.SelectedIndex(), 4);
    EXPECT_EQ(s.label.Slot(4)->m_Shape.iType, s.label.Slot(1)->m_Shape.iType);
    EXPECT_FLOAT_EQ(s.label.Slot(4)->m_Shape.fCenterX.value, 0.5f);
    // Full list: adding and duplicating do nothing.
    while (s.label.FirstUnused() >= 0) s.label.AddGeometry(true);
    // With no unused slot left, both calls must leave the count at 32 and slot 31 as the loop made
    // it, positive. The inversion below relies on that.
    s.label.AddGeometry(false);
    s.label.DuplicateSelected();
    EXPECT_EQ(s.label.UsedCount(), 32);
    s.label.InvertGeometry(31);
    EXPECT_EQ(s.label.Slot(31)->m_Shape.iType, eGEOMETRY_NEGATIVE);
    // Valid indices run from 0 to 31. Nothing is checked after this call; it only has to return.
    s.label.InvertGeometry(40);  // ignored
}

// Carries two shapes from the label's slots through the overlay parameters into the opacity
// calculation. Where both cover a pixel the negative one takes its intensity off the positive one:
// 0.8 - 0.3 = 0.5.
TEST(GeometryShapes, PositiveAndNegativeShapesMeetAsTheOperatorsReadThem) {
    Slots s;
    s.label.AddGeometry(true);
    s.label.Slot(0)->m_Shape.fIntensity.Set(0.8f);
    s.label.AddGeometry(false);
    s.label.Slot(1)->m_Shape.fIntensity.Set(0.3f);
    auto params = std::make_unique<MP_Params>();
    params->clear();
    // The index 3 has to be the same here, in the prepare call and in both opacity calls, since
    // they all work on that entry of the parameters.
    for (int i = 0; i < 2; ++i) s.label.Slot(i)->WriteOverlay(params->p[3], true);
    // The preparation has to succeed before an opacity is asked for, so a failure ends the test
    // here.
    ASSERT_EQ(MP_calcGeometryPrepare(200, 100, 3, params.get()), 0);
    EXPECT_NEAR(MP_calcGeometryMethodOpacity(100, 50, 200, 100, 3, params.get()), 0.5f, 1e-4f);
    // The pixel near the corner lies outside both shapes and must be exactly 0, hence no
    // tolerance.
    EXPECT_EQ(MP_calcGeometryMethodOpacity(2, 2, 200, 100, 3, params.get()), 0.0f);
}

// Runs a painter without a user: SetUp installs a dialog service that answers dialogs by callback,
// and run() hands the test's action to it before Show opens the window.
class GeometryPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::SetScreenSizeForTests(QSize(1920, 1080));
        GUI::SetDialogService(&dialogs);
    }
    // The service is a member of this fixture, so the global pointer has to be cleared before the
    // fixture is destroyed. Screen size and safety questions are global too and would otherwise
    // carry over into later tests.
    void TearDown() override {
        GUI::SetDialogService(nullptr);
        GUI::SetScreenSizeForTests(QSize());
        kfdialogs::SetSafetyQuestions({});
    }
    // Show runs the action on the shown dialog.
    bool run(CGeometryPainter& w, HDRPositionPicker* picker, std::function<void(CGeometryPainter&)> act) {
        // The callback has to be registered before Show. The cast holds because the dialog opened
        // by Show is the painter itself.
        dialogs.AnswerDialog([act](QDialog& d) {
            auto& win = static_cast<CGeometryPainter&>(d);
            kftest::ShowAndWait(&win);
            // No real pointer enters the window, so the flag is set by hand and the controls are
            // refreshed before the action looks at them.
            win.m_Display.bMouseInside = true;
            win.UpdateControls();
            act(win);
        });
        return w.Show(picker, QStringLiteral("Lokaler Kontrast"));
    }
    GUI::CAnsweringDialogService dialogs;
    kftest::FakeFrameHost host;
    kftest::DialogPhoto image{900, 600, "astronaut.png"};
};

TEST_F(GeometryPainterTest, AddSelectDragAndWriteBack) {
    CGeometryPainter w(nullptr, image.source());
    HDRPositionPicker picker(HDRPositionPicker::eGeometry, QStringLiteral("Geometry"));
    QSignalSpy updated(&picker, &HDRPositionPicker::valueUpdated);
    // The start values are the opposite of what is expected, so the checks after run() fail if the
    // action never ran.
    int halfWidth = -1, afterRelease = -1, beforeRelease = -1;
    bool slidersOn = false, nextOn = true;
    const bool shown = run(w, &picker, [&](CGeometryPainter& d) {
        nextOn = d.m_pNext->isEnabled();
        d.m_pAddPositive->click();
        slidersOn = d.m_pExponent->isEnabled();
        EXPECT_EQ(d.m_pLabel->SelectedIndex(), 0);
        CGeometry* g = d.m_pLabel->Slot(0);
        // ASSERT leaves only the lambda, not the test; the checks behind run() are still carried
        // out.
        ASSERT_TRUE(g->m_aHandles[4].m_bVisible);  // left side
        const QPoint handle = g->m_aHandles[4].m_ptPos;
        const QPoint centre = g->Center();
        // The handle is hovered before the press, as with a real mouse, and the press then starts
        // resizing instead of another drag.
        kftest::Move(d.m_pLabel, handle, Qt::NoButton);
        ASSERT_TRUE(g->m_aHandles[4].m_bHovered);
        kftest::Press(d.m_pLabel, handle);
        EXPECT_EQ(g->m_eState, CGeometry::eRESIZING);
        // The left handle is pulled 60 pixels beyond the centre. The half width must stop at its
        // minimum rather than turn negative.
        kftest::Move(d.m_pLabel, centre + QPoint(60, 0), Qt::LeftButton);
        halfWidth = g->HalfExtents().x();
        // Counted just before the release, so that the difference is the release's own share:
        // exactly one update, whatever was sent during the drag.
        beforeRelease = updated.count();
        kftest::Release(d.m_pLabel, centre + QPoint(60, 0));
        afterRelease = updated.count();
        EXPECT_EQ(g->m_eState, CGeometry::eSELECTED);
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(nextOn);
    EXPECT_TRUE(slidersOn);
    EXPECT_EQ(halfWidth, CGeometry::kMinHalfExtent);
    EXPECT_EQ(afterRelease - beforeRelease, 1);
    float type = 0, hw = 0;
    // Null pointers stand for values the caller does not want.
    picker.GetGeometryShape(&type, &hw, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(type, 1.0f);
    EXPECT_LT(hw, 0.05f);
}

TEST_F(GeometryPainterTest, EscapeAndControlledCloseAndReset) {
    CGeometryPainter w(nullptr, image.source());
    HDRPositionPicker picker(HDRPositionPicker::eGeometry, QStringLiteral("Geometry"));
    // The types alternate 1, 2, 1 and the centres lie at 0.2, 0.5 and 0.8.
    for (unsigned i = 0; i < 3; ++i) putShape(picker, i, 1.0f + float(i % 2), 0.1f, 0.1f, 0.2f + 0.3f * i, 0.5f);
    bool slidersOff = false, nextOn = false;
    EXPECT_TRUE(run(w, &picker, [&](CGeometryPainter& d) {
        // Loaded shapes are not selected, so the sliders have nothing to edit, while Next already
        // has shapes to step to.
        slidersOff = !d.m_pExponent->isEnabled();
        nextOn = d.m_pNext->isEnabled();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &esc);
    }));
    EXPECT_TRUE(slidersOff);
    EXPECT_TRUE(nextOn);
    // A controlled close makes Show return false, unlike the run with Escape above; so does a
    // missing picker.
    EXPECT_FALSE(run(w, &picker, [](CGeometryPainter& d) { d.CloseControlled(); }));
    EXPECT_FALSE(w.Show(nullptr, QString()));

    // Reset with the safety question off: the picker's defaults (none).
    kfdialogs::SetSafetyQuestions([] { return false; });
    kftest::StdoutCapture out;
    run(w, &picker, [](CGeometryPainter& d) { d.m_pReset->click(); });
    EXPECT_TRUE(out.Text().contains(QStringLiteral("CGeometryPainter::OnReset() -> Security query suppressed.")));
    EXPECT_EQ(w.m_pLabel->UsedCount(), 0);
    // Starts at a value no shape uses, so the 0 below must have come from the picker.
    float type = 7;
    picker.GetGeometryShape(&type, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(type, 0.0f);

    // With the question on, "Nein" keeps the shapes.
    kfdialogs::SetSafetyQuestions({});
    // The reset emptied the picker, so a shape is needed again for the refusal to preserve.
    putShape(picker, 0, 1.0f, 0.1f, 0.1f, 0.5f, 0.5f);
    run(w, &picker, [this](CGeometryPainter& d) {
        // The answer is queued before the click, because the question opens while the click is
        // still being handled.
        dialogs.AnswerNo();
        d.m_pReset->click();
    });
    EXPECT_EQ(w.m_pLabel->UsedCount(), 1);
}

TEST_F(GeometryPainterTest, Screenshots) {
    CGeometryPainter w(nullptr, image.source());
    HDRPositionPicker picker(HDRPositionPicker::eGeometry, QStringLiteral("Geometry"));
    // The first shape with a roundness, sharpness and strength of its own.
    picker.SetGeometryShape(1.0f, 0.18f, 0.3f, 0.3f, 0.7f, 0.8f, 0.35f, 0.45f, 0);
    putShape(picker, 1, 2.0f, 0.08f, 0.1f, 0.42f, 0.35f);
    putShape(picker, 2, 1.0f, 0.12f, 0.12f, 0.78f, 0.7f);
    run(w, &picker, [](CGeometryPainter& d) {
        d.m_apDisplay[2]->click();
        d.OnDisplayGeometriesChanged(2);
        d.m_pLabel->SelectGeometry(0);
        // The selection was changed on the label directly, so the dialog's handler is called by
        // hand to bring the sliders to slot 0.
        d.OnSelectionChanged();
        d.UpdateControls();
        // Calls the timer handler directly instead of waiting for real ticks.
        for (int i = 0; i < 5; ++i) d.OnTimer();
        QApplication::processEvents();
        const QImage shot = kftest::Screenshot(&d, QStringLiteral("geometry_painter_three_shapes"));
        // The effect's name as title, the selected shape's values on the
        // sliders.
        kftest::ExpectShows(&d, {QStringLiteral("Lokaler Kontrast"), QStringLiteral("Rundung"), QStringLiteral("70"),
                                 QStringLiteral("Schärfe"), QStringLiteral("30"), QStringLiteral("Stärke"),
                                 QStringLiteral("80"), QStringLiteral("Reset"), QStringLiteral("Beenden")});
        EXPECT_EQ(d.m_pLabel->UsedCount(), 3);
        EXPECT_EQ(d.m_pLabel->SelectedIndex(), 0);
        EXPECT_TRUE(d.m_apDisplay[2]->isChecked());
        // The sliders show whole percentages, such as 70 for 0.7, so the values are compared
        // within one step of 0.01.
        EXPECT_NEAR(d.m_pExponent->getValueF(), 0.7f, 0.01f);
        EXPECT_NEAR(d.m_pSharpness->getValueF(), 0.3f, 0.01f);
        EXPECT_NEAR(d.m_pIntensity->getValueF(), 0.8f, 0.01f);
        // The selected shape's handles are drawn; the mask veils the image.
        EXPECT_TRUE(d.m_pLabel->Slot(0)->m_aHandles[0].m_bVisible);
        EXPECT_FALSE(shot.isNull());
    });
}
