// The stencil list (adding, ordering, deleting, selecting, project values)
// and the stencil painter offscreen on a photograph: editing only at a
// large enough zoom, the automatic source, hand-placed sources, the full
// list, deleting without the safety question, the table the
// post-processing run paints through the dock's switch, and screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "dialogs/dialog_photo.h"
#include "dialogs/stencil/stencil_painter.h"
#include "dialogs/stencil/stencil_provider.h"
#include "dialogs/tool_dialog_options.h"
#include "gui/dialog_service.h"
#include "gui/gui_support.h"
#include "gui/info_windows.h"
#include "gui/slider.h"
#include "core/mp_settings.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_state.h"
#include "postprocessing/pp_dock_support.h"

namespace {

// A photograph scaled to w x h.
std::vector<uint16_t> photo(int w, int h) { return kftest::DialogPhoto(w, h, "coffee.png").pixels; }

// Sets only the destination and the radius; source and flags keep the defaults of SStencilParams.
// Coordinates are fractions of the image.
SStencilParams stencil(double x, double y, float r) {
    SStencilParams p;
    p.dDstX = x;
    p.dDstY = y;
    p.fRadius = r;
    return p;
}

}  // namespace

TEST(StencilList, AddOrderDeleteAndSelect) {
    CStencilList list;  // no image: no automatic search
    // Equal radii keep their order; a larger one goes in front (stable).
    list.AddStencilAt(QPointF(0.1, 0.1), stencil(0, 0, 0.02f));  // A
    // The destination in the parameters, here 0, is replaced by the point passed first, as the x
    // values checked below show.
    list.AddStencilAt(QPointF(0.2, 0.2), stencil(0, 0, 0.02f));  // B
    // The return value is the index after sorting. C is added last but, with radius 0.04 against
    // 0.02, ends up at 0, giving the order C, A, B.
    const int c = list.AddStencilAt(QPointF(0.3, 0.3), stencil(0, 0, 0.04f));  // C
    EXPECT_EQ(c, 0) << "the new stencil is tracked through the ordering";
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_DOUBLE_EQ(list.At(0).m_Params.dDstX, 0.3);
    EXPECT_DOUBLE_EQ(list.At(1).m_Params.dDstX, 0.1);
    EXPECT_DOUBLE_EQ(list.At(2).m_Params.dDstX, 0.2);
    // Deleting at 0 selects the last used one.
    list.Select(0);
    // Removing C leaves A and B at 0 and 1. There is no stencil before index 0, so the selection
    // goes to the last one, 1.
    list.DeleteSelected();
    EXPECT_EQ(list.CountUsed(), 2);
    EXPECT_EQ(list.Selected(), 1);
    // Next without a selection: 0; previous: the last used one.
    list.ClearSelection();
    list.SelectOther(true);
    EXPECT_EQ(list.Selected(), 0);
    list.ClearSelection();
    list.SelectOther(false);
    EXPECT_EQ(list.Selected(), 1);
    // Deleting the only one leaves no selection.
    CStencilList one;
    one.AddStencilAt(QPointF(0.5, 0.5), SStencilParams());
    one.DeleteSelected();
    EXPECT_EQ(one.CountUsed(), 0);
    EXPECT_EQ(one.Selected(), -1);
    // The 201st add is ignored.
    CStencilList full;
    // Set writes straight to an index, which fills all 200 places without going through the add
    // logic.
    for (int i = 0; i < 200; ++i) full.Set(i, stencil(0.5, 0.5, 0.02f));
    // A refused add returns 200, one past the last valid index. Callers must not use the result as
    // an index without checking it.
    EXPECT_EQ(full.AddStencilAt(QPointF(0.1, 0.1), SStencilParams()), 200);
    EXPECT_EQ(full.CountUsed(), 200);
}

TEST(StencilList, ProjectKeysRoundTripAndBadValuesAreClamped) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.ini"));
    {
        // The inner scope matters: QSettings writes its values to the file on destruction at the
        // latest, before the second object below reads them.
        QSettings s(file, QSettings::IniFormat);
        s.setValue(QStringLiteral("PostProcessingDock/StencilAmount"), 3u);
        for (int i = 0; i < 3; ++i) {
            const QString g = QStringLiteral("PostProcessingDock/Stencil%1/").arg(i);
            s.setValue(g + QStringLiteral("srcx"), 0.3);
            s.setValue(g + QStringLiteral("srcy"), 0.4);
            // Stencil 1 gets no radius key, while stencil 2 has its 0.03 overwritten with text
            // further down. That covers both a missing and an unusable value.
            if (i != 1) s.setValue(g + QStringLiteral("radius"), 0.03f);
            s.setValue(g + QStringLiteral("dstx"), i == 2 ? 1e30 : 0.7);
            s.setValue(g + QStringLiteral("dsty"), 0.6);
        }
        s.setValue(QStringLiteral("PostProcessingDock/Stencil2/radius"), QStringLiteral("nan"));
    }
    // The reader of the dock: defaults, then each key present as a float.
    CStencilList list;
    QSettings s(file, QSettings::IniFormat);
    const int n = s.value(QStringLiteral("PostProcessingDock/StencilAmount")).toInt();
    for (int i = 0; i < n; ++i) {
        SStencilParams p;
        const QString g = QStringLiteral("PostProcessingDock/Stencil%1/").arg(i);
        // The value is taken as auto& because the coordinates are double and the radius is float.
        // Each passes through toFloat, so 0.3 returns with float precision and is compared with a
        // tolerance below.
        auto f = [&](const char* k, auto& v) {
            // A missing key leaves the default in place; reading it regardless would give 0.
            if (s.contains(g + QLatin1String(k))) v = s.value(g + QLatin1String(k)).toFloat();
        };
        f("srcx", p.dSrcX);
        f("srcy", p.dSrcY);
        f("radius", p.fRadius);
        f("dstx", p.dDstX);
        f("dsty", p.dDstY);
        // The values go in as read, including the NaN radius and the coordinate 1e30, which still
        // fits a float. Set has to correct them before they reach the list.
        list.Set(i, p);
    }
    ASSERT_EQ(list.CountUsed(), 3);
    EXPECT_FLOAT_EQ(list.Get(0).fRadius, 0.03f);
    EXPECT_FLOAT_EQ(list.Get(1).fRadius, 0.025f) << "a missing radius keeps the default";
    EXPECT_FLOAT_EQ(list.Get(2).fRadius, 0.025f) << "a radius that is no number takes the default";
    EXPECT_DOUBLE_EQ(list.Get(2).dDstX, 1.0) << "a huge coordinate comes back clamped";
    EXPECT_NEAR(list.Get(0).dSrcX, 0.3, 1e-6);
    // Huge and tiny radii are clamped; the table never holds a non-finite value.
    list.Set(3, stencil(0.5, 0.5, 1e30f));
    // The radius is kept between 0.009 and 0.05: 1e30 comes back as the upper limit and -1 as the
    // lower one.
    list.Set(4, stencil(0.5, 0.5, -1.0f));
    EXPECT_FLOAT_EQ(list.Get(3).fRadius, 0.05f);
    EXPECT_FLOAT_EQ(list.Get(4).fRadius, 0.009f);
    // The two stencils set directly at 3 and 4 follow the three from the file, so the table holds
    // five.
    const SStencilTable t = list.BuildTable();
    EXPECT_EQ(t.count, 5u);
    for (uint32_t i = 0; i < t.count; ++i) EXPECT_TRUE(std::isfinite(t.radius[i]) && t.dstx[i] <= 1.0f);
}

// Opens the painter on a 3000 x 2000 photograph, larger than the 1280 x 800 test screen, and lets
// a callback act on it. The painter object belongs to the test, so its list can be filled before
// run() and examined after it.
class StencilPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::SetScreenSizeForTests(QSize(1280, 800));
        GUI::SetDialogService(&dialogs);
    }
    // The installed service is a member of the fixture, so the global pointer must not outlive it;
    // the other two settings are global as well.
    void TearDown() override {
        GUI::SetDialogService(nullptr);
        GUI::SetScreenSizeForTests(QSize());
        kfdialogs::SetSafetyQuestions({});
    }
    bool run(CStencilPainter& w, std::function<void(CStencilPainter&)> act) {
        dialogs.AnswerDialog([act](QDialog& d) {
            auto& win = static_cast<CStencilPainter&>(d);
            kftest::ShowAndWait(&win);
            // Set by hand, as no real pointer enters the window; UpdateAll then brings the
            // controls in line with it.
            win.m_bPointerInDialog = true;
            win.UpdateAll();
            act(win);
        });
        return w.Show(image.data(), W, H);
    }
    // Turns image fractions into widget pixels for the current view. A point has to be computed
    // anew after each change of zoom.
    static QPoint widgetPoint(CStencilPainter& d, double x, double y) {
        return d.View()->ToWidget(QPointF(x, y)).toPoint();
    }
    static constexpr int W = 3000, H = 2000;
    std::vector<uint16_t> image = photo(W, H);
    GUI::CAnsweringDialogService dialogs;
    kftest::FakeFrameHost host;
};

TEST_F(StencilPainterTest, EditingNeedsTheZoomAndNewStencilsFindTheirSource) {
    CStencilPainter w(nullptr);
    // Both flags start opposite to the expected result, so an action that never ran is noticed.
    bool editableAtStart = false, editableAtOne = true;
    int countAtOne = -1;
    const bool result = run(w, [&](CStencilPainter& d) {
        editableAtStart = d.View()->Editable();
        // A new stencil at the initial zoom: placed and given a source.
        d.m_pNewStencil->click();
        EXPECT_TRUE(d.NewStencilMode());
        // A click places a stencil only while the new-stencil mode is on, which is why the mode is
        // checked first.
        kftest::Click(d.View(), widgetPoint(d, 0.4, 0.5));
        ASSERT_EQ(d.GetStencilCount(), 1u);
        EXPECT_TRUE(d.GetStencil(0).bFindBestMatch);
        // The stencil was placed without a source of its own, so a value other than the starting
        // 0.5 has to come from the search.
        EXPECT_NE(d.GetStencil(0).dSrcX, 0.5) << "the search moved the source";
        EXPECT_EQ(d.View()->List().Selected(), 0);
        // Dragging the source by hand clears the automatic flag.
        d.m_pShowSourcesButton->click();
        const QPoint src = widgetPoint(d, d.GetStencil(0).dSrcX, d.GetStencil(0).dSrcY);
        // Hovering comes before the press so that the source marker is under the mouse when the
        // drag begins.
        kftest::Move(d.View(), src, Qt::NoButton);
        kftest::Press(d.View(), src);
        kftest::Move(d.View(), src + QPoint(40, 10), Qt::LeftButton);
        kftest::Release(d.View(), src + QPoint(40, 10));
        EXPECT_FALSE(d.GetStencil(0).bFindBestMatch);
        // Once the source is placed by hand, the button for the best match is available to return
        // to the automatic one.
        EXPECT_TRUE(d.m_pBestMatch->isEnabled());
        kftest::Screenshot(&d, QStringLiteral("stencil_painter_sources"));
        // Zoom 1 is below the editing threshold here: crosses, no adding.
        d.View()->SetZoom(1.0f);
        d.UpdateAll();
        editableAtOne = d.View()->Editable();
        // The mode is switched on by calling the handler directly, so the click below is refused
        // because of the zoom and not because the mode was off.
        d.OnSetNewStencil(true);
        kftest::Click(d.View(), widgetPoint(d, 0.7, 0.3));
        countAtOne = int(d.GetStencilCount());
        EXPECT_FALSE(d.m_pDelete->isEnabled());
        kftest::Screenshot(&d, QStringLiteral("stencil_painter_not_editable"));
        // Finishing with the button makes Show return true; the controlled close below returns
        // false.
        d.m_pFinish->click();
    });
    EXPECT_TRUE(result);
    EXPECT_TRUE(editableAtStart);
    EXPECT_FALSE(editableAtOne);
    EXPECT_EQ(countAtOne, 1);
    // A controlled close reports false; no image opens nothing.
    EXPECT_FALSE(run(w, [](CStencilPainter& d) { d.CloseControlled(); }));
    EXPECT_FALSE(w.Show(nullptr, 10, 10));
    EXPECT_EQ(w.GetStencilCount(), 1u) << "the list outlives the window";
}

TEST_F(StencilPainterTest, FullListDeleteWithoutQuestionAndVariation) {
    GUI::SetScreenSizeForTests(QSize(1920, 1080));
    CStencilPainter w(nullptr);
    // 37 and 200 share no factor, so (i * 37) % 200 takes each value from 0 to 199 once and no two
    // stencils share a height. Stencil 1, for example, lies at y = 0.1 + 0.8 * 37 / 200 = 0.248.
    // The radius is the smallest allowed.
    for (unsigned i = 0; i < 200; ++i)
        w.SetStencil(i, stencil(0.05 + 0.0045 * i, 0.1 + 0.8 * ((i * 37) % 200) / 200.0, 0.009f));
    kfdialogs::SetSafetyQuestions([] { return false; });
    // The capture has to exist before the run, since the message checked at the end is printed
    // during the deletion.
    kftest::StdoutCapture out;
    run(w, [&](CStencilPainter& d) {
        EXPECT_FALSE(d.m_pNewStencil->isEnabled());
        EXPECT_TRUE(d.m_pStencilGroup->title().contains(QStringLiteral("( 200/200 )")));
        // Selecting in the list does not go through the dialog's controls, so UpdateAll follows
        // before Delete is clicked.
        d.View()->List().Select(5);
        d.UpdateAll();
        d.m_pDelete->click();
        // No answer was queued for a question; the deletion has to happen at once.
        EXPECT_EQ(d.GetStencilCount(), 199u);
        d.m_pShowSourcesButton->click();
        QApplication::processEvents();
        kftest::Screenshot(&d, QStringLiteral("stencil_painter_full_list_sources"));
        // The variation map alone, as with the pointer outside the window.
        d.m_pShowSourcesButton->click();
        d.m_bPointerInDialog = false;
        d.m_pShowVariationButton->click();
        QApplication::processEvents();
        kftest::Screenshot(&d, QStringLiteral("stencil_painter_variation"));
    });
    EXPECT_TRUE(out.Text().contains(QStringLiteral("CStencilPainter::OnDeleteSelected() -> Security query suppressed.")));
}

namespace {

class StencilDockTest : public kfpptest::DockTest {};

}  // namespace

// Compares three runs over the same picture: switch on with a stencil, switch off with the stencil
// still in the list, and switch on with an empty list. The first must differ from the second, and
// the last two must be identical.
TEST_F(StencilDockTest, TheRunPaintsTheListWhileTheDockSwitchIsOn) {
    Build();
    CStencilPainter painter(nullptr);
    CStencilTableProvider provider(&painter);
    // The registration is global while provider and painter are locals, so it is taken back at the
    // end of the test before they are destroyed.
    kfpipeline::SetStencilProvider(&provider);
    SStencilParams p = stencil(0.3, 0.5, 0.05f);
    // The source lies well away from the destination at 0.3, so that the copied area differs
    // visibly from what it covers.
    p.dSrcX = 0.7;
    painter.SetStencil(0, p);
    const int w = 300, h = 200;
    const std::vector<uint16_t> input = photo(w, h);
    auto runOnce = [&] {
        // Each run works on a fresh copy, because the state is given a pointer to the pixels and
        // the input has to stay the same for all three.
        std::vector<uint16_t> img = input;
        const int size[2] = {w, h};
        const int box[2] = {-1, -1};
        kfpipeline::CRunState state;
        state.InitBuffer(img.data(), size, box, false);
        CPostProcessing stack;
        stack.Process(kfpipeline::InstalledRunInputs(), state, w, h, false);
        const uint16_t* out = state.WorkBuffer();
        // The result is copied out while the state that provides the buffer still exists.
        return std::vector<uint16_t>(out, out + input.size());
    };
    auto differing = [](const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
        // Counts single channel values, not pixels; a comparison adds 1 where they differ.
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };
    // A click toggles the switch, so it is clicked only when off. The following clicks rely on
    // this known start.
    if (!m_dock->m_pStencilActiveButton->isChecked()) m_dock->m_pStencilActiveButton->click();
    const std::vector<uint16_t> on = runOnce();
    m_dock->m_pStencilActiveButton->click();  // switched off
    EXPECT_EQ(MP_UI_GetStencilActive(), 0);
    const std::vector<uint16_t> off = runOnce();
    m_dock->m_pStencilActiveButton->click();
    // Empties the list with the switch back on, which separates an empty list from a switched-off
    // stencil.
    painter.Reset();  // on again, but nothing to paint
    const std::vector<uint16_t> empty = runOnce();
    EXPECT_GT(differing(on, off), 100u) << "the run paints the list while the switch is on";
    EXPECT_EQ(differing(off, empty), 0u) << "and nothing once it is off";
    kfpipeline::SetStencilProvider(nullptr);
}
