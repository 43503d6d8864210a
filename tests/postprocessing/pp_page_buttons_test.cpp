// The parameter pages' buttons: the texture chooser on its own slider, the
// geometry clipboard between operators, the delete question and the
// layer-mode browser.
#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "core/mp_settings.h"

#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "model/model_services.h"
#include "postprocessing/pp_list_widgets.h"
#include "postprocessing/pp_picker.h"
#include "pp_dock_support.h"

using namespace kfpptest;

namespace {

// An operator whose texture slider comes after a radius slider, with a
// geometry picker.
const char* kAddon =
    "<?xml version=\"1.0\"?>\n<operators>\n"
    "  <operator visible=\"1\" version=\"0\" name=\"Textured\" kernel=\"MP_calcPixelTexturedLate\" type=\"enhance\">\n"
    "    <slider visible=\"1\" version=\"0\" tooltip=\"t\" name=\"Radius\" low=\"a\" high=\"b\" unit=\"px\" min=\"0\" "
    "max=\"100\" default=\"0.3\" isradius=\"1\"/>\n"
    "    <slider visible=\"1\" version=\"0\" tooltip=\"t\" name=\"Textur\" low=\"a\" high=\"b\" min=\"10\" max=\"12\" "
    "default=\"0\" hastexture=\"1\"/>\n"
    "    <geometry visible=\"1\" version=\"0\" tooltip=\"g\" name=\"Geometrie\"/>\n"
    "  </operator>\n</operators>\n";

// Puts the dock on a stack of two rows: MP_calcPixelTMfattal in row 0 and the add-on operator in
// row 1. Two kinds of index are in play: selectOperator takes a stack row, while controls() takes
// an index into the dock's operator pages. The add-on's page is therefore controls(m_addon), but
// its row is 1.
class PageButtonTest : public DockTest {
protected:
    void SetUp() override {
        DockTest::SetUp();
        // The add-on file and its entry in the host's list have to exist before Build, because the
        // operator is looked up in the built dock right after.
        WriteAddon(QStringLiteral("late.xml"), kAddon);
        m_host.addons = {{QStringLiteral("late.xml"), true}};
        m_previewMode = kfmodel::PreviewMode();
        Build();
        m_addon = m_dock->GetOperatorIndexByHash(PPKernelHash(QStringLiteral("MP_calcPixelTexturedLate")));
        // A lookup that finds nothing would make controls(m_addon) index outside the vector. A
        // fatal failure in SetUp keeps the test body from running.
        ASSERT_GE(m_addon, 0);
        m_stack.m_vOperators.append(MakeOperator(*m_dock, QStringLiteral("MP_calcPixelTMfattal")));
        m_stack.m_vOperators.append(MakeOperator(*m_dock, QStringLiteral("MP_calcPixelTexturedLate")));
        // The dock gets a pointer to m_stack, so the tests read the dock's writes directly from
        // the fixture's own rows.
        m_dock->SetPostProcessing(&m_stack);
    }
    void TearDown() override {
        kfmodel::SetPreviewMode(m_previewMode);
        DockTest::TearDown();
    }
    SPPOperatorControls& controls(int d) { return m_dock->m_vOperatorControls[d]; }
    int m_addon = -1;
    bool m_previewMode = false;
};

// Reads the eight values of shape n into v in the order SetGeometryShape takes them, so v[1] is
// the second argument given there.
void shapeOf(kfpp::CParameterPicker* p, int n, float v[8]) {
    p->GetGeometryShape(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], unsigned(n));
}

}  // namespace

TEST_F(PageButtonTest, ATextureButtonWritesOnlyItsOwnSlider) {
    SPPOperatorControls& c = controls(m_addon);
    ASSERT_EQ(c.vTextureButtons.size(), 1);
    ASSERT_EQ(c.vSliders.size(), 2);
    // The first texture button belongs to slider 1, since the radius slider takes index 0. A
    // mix-up of button and slider indices would write the radius instead.
    ASSERT_EQ(c.vTextureSliderIndex[0], 1);
    m_dock->selectOperator(1);
    const float radius = m_stack.m_vOperators[1].Parameters[0].pfValues[0];
    m_host.textureAnswer = 12;
    c.vTextureButtons[0]->click();
    EXPECT_EQ(m_host.textureSlider, c.vSliders[1]);
    EXPECT_EQ(c.vSliders[1]->value(), 12);
    // Rows hold the position within the slider's range, not the slider's number: on 10 to 12, the
    // answer 12 gives (12 - 10) / (12 - 10) = 1.
    EXPECT_FLOAT_EQ(m_stack.m_vOperators[1].Parameters[1].pfValues[0], 1.0f);
    EXPECT_FLOAT_EQ(m_stack.m_vOperators[1].Parameters[0].pfValues[0], radius) << "the radius row stays";
    // The default of 0.3 on a range of 0 to 100 puts the radius slider at 30.
    EXPECT_EQ(c.vSliders[0]->value(), 30);

    // No chooser: nothing changes.
    m_host.textureAnswer = -1;
    // 11 lies between both ends of the range and differs from the earlier answer 12, so an
    // unwanted write would show.
    c.vSliders[1]->setValue(11);
    c.vTextureButtons[0]->click();
    EXPECT_EQ(c.vSliders[1]->value(), 11);
}

TEST_F(PageButtonTest, GeometryCopyAndPasteMoveAll32Shapes) {
    kfpp::CParameterPicker* from = controls(0).vGeometryPickers[0];
    kfpp::CParameterPicker* to = controls(m_addon).vGeometryPickers[0];
    // Selecting a row puts its stack values into the page: shapes are set
    // on the selected page.
    m_dock->selectOperator(0);
    // Each shape gets its own second and fifth value, so a shape pasted into the wrong slot is
    // noticed. Shape 5, for example, gets 2, 0.05, 0.02, 0.5, 0.3, 0.1, 0.2, 0.3.
    for (int n = 0; n < 32; ++n)
        from->SetGeometryShape(float(n % 3), 0.01f * n, 0.02f, 0.5f, 0.25f + 0.01f * n, 0.1f, 0.2f, 0.3f, unsigned(n));
    EXPECT_FALSE(controls(m_addon).vGeometryPasteButtons[0]->isEnabled());
    controls(0).vGeometryCopyButtons[0]->click();
    // One copy has to enable paste on every page, not just on the page it came from.
    for (const SPPOperatorControls& c : m_dock->m_vOperatorControls)
        for (QPushButton* b : c.vGeometryPasteButtons) EXPECT_TRUE(b->isEnabled());

    m_dock->selectOperator(1);
    // The last shape of the target starts with values that all differ from the source's, so a
    // paste that stops short of shape 31 fails.
    to->SetGeometryShape(2.0f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 31u);
    // The answer is set before the click, because the paste asks its question while the click is
    // being handled.
    m_dialogs.AnswerYes();
    controls(m_addon).vGeometryPasteButtons[0]->click();
    EXPECT_EQ(m_dialogs.Requests().size(), 1);
    for (int n = 0; n < 32; ++n) {
        float a[8], b[8];
        shapeOf(from, n, a);
        shapeOf(to, n, b);
        for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(a[k], b[k]) << n << " " << k;
    }
    // The pasted geometry reached the stack's row.
    const SPPParameter& row = m_stack.m_vOperators[1].Parameters.back();
    // The geometry is the add-on's last parameter, hence back(). Its row holds 32 shapes of 8
    // values, which makes 256.
    EXPECT_TRUE(std::equal(row.pfValues, row.pfValues + 256, to->Values()));

    // Declining the delete question changes nothing.
    m_dialogs.AnswerNo();
    controls(m_addon).vGeometryDeleteButtons[0]->click();
    float b[8];
    shapeOf(to, 5, b);
    // Still the pasted value of shape 5: 0.01 * 5 = 0.05.
    EXPECT_FLOAT_EQ(b[1], 0.05f);
    m_dialogs.AnswerYes();
    controls(m_addon).vGeometryDeleteButtons[0]->click();
    shapeOf(to, 5, b);
    EXPECT_FLOAT_EQ(b[1], 0.0f);
}

TEST_F(PageButtonTest, EditOpensThePainterAndACancelLeavesPreviewModeOn) {
    kfmodel::SetPreviewMode(false);
    m_dock->selectOperator(1);
    m_host.geometryAnswer = 0;
    controls(m_addon).vGeometryEditButtons[0]->click();
    EXPECT_EQ(m_host.geometryCalls, 1);
    EXPECT_EQ(m_host.geometryTitle, m_stack.m_vOperators[1].Name);
    EXPECT_TRUE(kfmodel::PreviewMode());
    // Switched off again, so that the mode left on by the cancelled call can't decide the second
    // check.
    kfmodel::SetPreviewMode(false);
    m_host.geometryAnswer = 1;
    controls(m_addon).vGeometryEditButtons[0]->click();
    EXPECT_FALSE(kfmodel::PreviewMode());
}

TEST_F(PageButtonTest, LayerModeBrowserMapsTilesToRows) {
    m_dock->selectOperator(0);
    GUI::CComboBox* combo = controls(0).vComboBoxes[0];
    // The separator takes up a row but gets no tile. Tiles 0 to 4 then stand for rows 0, 1, 3, 4
    // and 5, so current row 3 is highlighted as tile 2.
    combo->insertSeparator(2);
    combo->setCurrentIndex(3);
    kfmodel::SetPreviewMode(true);
    m_host.browserAnswer = 4;  // rows 0, 1, 3, 4, 5: the fifth tile is row 5
    m_dock->layermodeTypBrowserButtonClicked();
    EXPECT_EQ(m_host.browserHighlighted, 2);
    EXPECT_EQ(m_host.browserNames.size(), combo->count() - 1);
    EXPECT_EQ(combo->currentIndex(), 5);
    // The stack stores the code kept in the item's user data, not the row number, which the
    // separator has shifted.
    const int code = combo->itemData(5, Qt::UserRole).toInt();
    EXPECT_FLOAT_EQ(m_stack.m_vOperators[0].Parameters[6].pfValues[0], float(code));
    m_host.browserAnswer = -1;
    combo->setCurrentIndex(1);
    m_dock->layermodeTypBrowserButtonClicked();
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(PageButtonTest, TheSliderSweepMovesTheTextureSlidersOwnRow) {
    kfmodel::SetPreviewMode(true);
    m_dock->selectOperator(1);
    SPPOperatorControls& c = controls(m_addon);
    QObject::connect(c.vTextureButtons[0], &QPushButton::clicked, m_dock, &HDRPostProcessingDockWidget::sliderButtonPressed);
    // Both values go straight into the stack, past the sliders. The radius must keep its 0.77,
    // while the texture row must end up wherever its slider stands.
    m_stack.m_vOperators[1].Parameters[0].pfValues[0] = 0.77f;
    m_stack.m_vOperators[1].Parameters[1].pfValues[0] = 0.5f;
    c.vSliders[1]->setValue(10);
    const float multiplier = MP_UI_GetLoopstepMultiplier();
    // Escape during the first step ends the sweep where the slider stands.
    QTimer::singleShot(0, [] { MP_UI_SetEscapePressed(1); });
    c.vTextureButtons[0]->click();
    EXPECT_FLOAT_EQ(m_stack.m_vOperators[1].Parameters[0].pfValues[0], 0.77f) << "the radius row stays";
    EXPECT_FLOAT_EQ(m_stack.m_vOperators[1].Parameters[1].pfValues[0], c.vSliders[1]->getValueF());
    EXPECT_FLOAT_EQ(MP_UI_GetLoopstepMultiplier(), multiplier);
    EXPECT_EQ(MP_UI_GetSliderSweep(), 0);
    // The escape flag is global and would otherwise end a sweep in a later test.
    MP_UI_SetEscapePressed(0);
}

TEST_F(PageButtonTest, Screenshot) {
    m_dock->m_pExpertButton->click();
    m_dock->selectOperator(1);
    for (QPushButton* b : {controls(m_addon).vGeometryEditButtons[0], controls(m_addon).vGeometryCopyButtons[0],
                           controls(m_addon).vGeometryPasteButtons[0], controls(m_addon).vGeometryDeleteButtons[0]})
        b->show();
    controls(m_addon).vGeometryPickers[0]->show();
    m_main->resize(420, 1100);
    // isVisible is true only if the whole chain of parents is shown, so the window has to be up
    // before the checks below.
    kftest::ShowAndWait(m_main.get());
    QWidget* page = m_dock->m_pParameterPages->currentWidget();
    kftest::Screenshot(page, QStringLiteral("pp_page_texture_geometry_buttons"));
    // The operator's own page with the geometry row's four buttons and its
    // picker in view.
    for (QWidget* w : std::initializer_list<QWidget*>{
             controls(m_addon).vGeometryEditButtons[0], controls(m_addon).vGeometryCopyButtons[0],
             controls(m_addon).vGeometryPasteButtons[0], controls(m_addon).vGeometryDeleteButtons[0],
             controls(m_addon).vGeometryPickers[0]}) {
        // The stacked widget has one page per operator; this proves that the widgets sit on the
        // page now in front.
        EXPECT_TRUE(page->isAncestorOf(w));
        EXPECT_TRUE(w->isVisible());
    }
}
