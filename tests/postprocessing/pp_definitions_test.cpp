// Building the dock from operator definitions: the built-in file, add-on
// files and their faults, the construction log.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryFile>

#include "core/mp_buffers.h"
#include "gui/controls.h"
#include "gui/spin_boxes.h"
#include "gui/hdr_slider.h"
#include "pipeline/pipeline_services.h"
#include "postprocessing/pp_list_widgets.h"
#include "postprocessing/pp_picker.h"
#include "pp_dock_support.h"

using namespace kfpptest;

namespace {

// Drops the kind that ParameterRowOfControl reports through its pointer, because the tests here
// compare rows alone. A control that does not sit on page d gives -1, which the Fattal test checks
// by asking for a slider of page 0 under page 1.
int rowOf(HDRPostProcessingDockWidget* dock, int d, QObject* control) {
    int kind = -1;
    return dock->ParameterRowOfControl(d, control, &kind);
}

// An empty second argument stands for visible 1 and version 0. A non-empty one replaces both
// attributes, so it has to spell out visible as well. The body goes in as it is, as complete child
// elements, and the caller supplies the surrounding operators element.
QByteArray addonOperator(const char* kernel, const char* visibleAndVersion, const char* body) {
    const QByteArray head = *visibleAndVersion ? QByteArray(visibleAndVersion) : QByteArray("visible=\"1\" version=\"0\"");
    return "  <operator " + head + " name=\"" + kernel + "\" kernel=\"" + kernel + "\" type=\"enhance\">\n" + body +
           "  </operator>\n";
}
// A well-formed slider for operators whose acceptance turns on something else: visibility,
// version, a duplicate kernel, an inactive slot or an error later in the file.
const char* kSlider =
    "    <slider visible=\"1\" version=\"0\" tooltip=\"t\" name=\"s\" low=\"a\" high=\"b\" unit=\"%\" min=\"0\" "
    "max=\"100\" default=\"0.5\" grating=\"0\" style=\" \"/>\n";

}  // namespace

TEST_F(DockTest, BuiltInDefinitionsComeFirstAndFattalRowsFollowTheRowOrder) {
    // The capture has to start before Build, because the log checked at the end is written during
    // construction.
    kftest::StdoutCapture out;
    Build();
    const QString log = out.Text();
    // An ASSERT, since the subscripts below would run past the end of the vector with fewer than
    // two definitions.
    ASSERT_GE(m_dock->m_vOperatorDefinitions.size(), 2u);
    EXPECT_EQ(m_dock->m_vOperatorDefinitions[0].Kernel, QStringLiteral("MP_calcPixelTMfattal"));
    EXPECT_EQ(m_dock->m_vOperatorDefinitions[1].Kernel, QStringLiteral("MP_calcPixelGradientSharpen"));
    EXPECT_TRUE(m_dock->m_vOperatorDefinitions[0].bPano);
    EXPECT_TRUE(m_dock->m_vOperatorDefinitions[0].bCalcGradation);
    // Indices of definitions, items, pages and control records agree.
    const int n = int(m_dock->m_vOperatorDefinitions.size());
    EXPECT_EQ(m_dock->m_vOperatorItems.size(), n);
    EXPECT_EQ(m_dock->m_vOperatorControls.size(), n);
    EXPECT_EQ(m_dock->m_pParameterPages->count(), n);

    // Controls are stored per type, while the parameter row counts on across the types. The five
    // sliders take rows 0 to 4, the spline picker row 5, the combo box and its opacity spin box
    // share row 6, and the geometry picker follows in row 7.
    const SPPOperatorControls& f = m_dock->m_vOperatorControls[0];
    ASSERT_EQ(f.vSliders.size(), 5);
    ASSERT_EQ(f.vSplinePickers.size(), 1);
    ASSERT_EQ(f.vComboBoxes.size(), 1);
    ASSERT_EQ(f.vGeometryPickers.size(), 1);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(rowOf(m_dock, 0, f.vSliders[k]), k);
    EXPECT_EQ(rowOf(m_dock, 0, f.vSplinePickers[0]), 5);
    EXPECT_EQ(rowOf(m_dock, 0, f.vComboBoxes[0]), 6);
    EXPECT_EQ(rowOf(m_dock, 0, f.vOpacitySpinBoxes[0]), 6);
    EXPECT_EQ(rowOf(m_dock, 0, f.vGeometryPickers[0]), 7);
    EXPECT_EQ(rowOf(m_dock, 1, f.vSliders[0]), -1) << "a control of another page";
    EXPECT_TRUE(f.vSliders[0]->isRadius());
    EXPECT_NEAR(f.vSliders[1]->getDefaultValueF(), 0.65f, 0.01f);

    // Item backgrounds carry the type colour with alpha 28.
    for (QListWidgetItem* item : m_dock->m_vOperatorItems) EXPECT_EQ(item->background().color().alpha(), 28);
    EXPECT_EQ(m_dock->m_vOperatorItems[0]->background().color(), QColor(255, 127, 57, 28));
    // One tone-mapping operator: the list keeps its least height.
    EXPECT_EQ(m_dock->m_pTonemappingList->count(), 1);
    // The empty list in EmptyDefinitionFileStillBuildsTheDock is expected to have the same height,
    // so a single entry does not make the list grow.
    EXPECT_EQ(m_dock->m_pTonemappingList->height(), 69);
    // The shipped presets' operators are all defined.
    for (const char* k : kFiveKernels) EXPECT_TRUE(m_dock->IsOperatorKernelKnown(QLatin1String(k))) << k;
    // The lookup ignores case, so this spelling has to find the Fattal definition too. The unknown
    // name after it shows that the lookup can fail at all.
    EXPECT_TRUE(m_dock->IsOperatorKernelKnown(QStringLiteral("mp_calcpixeltmFATTAL")));
    EXPECT_FALSE(m_dock->IsOperatorKernelKnown(QStringLiteral("MP_calcPixelNothing")));
    // Construction alone sets the global pointer; the test makes no call for it.
    EXPECT_EQ(g_pPostProcessingDock, m_dock);
    EXPECT_FALSE(log.contains(QLatin1String("ERROR")));
}

// The steps are compared as one whole list, so a step that is added, dropped or moved in the
// construction fails here, and the expected list has to change along with it.
TEST_F(DockTest, ConstructionLogsItsStepsInOrder) {
    kftest::StdoutCapture out;
    Build();
    const QStringList lines = out.Text().split(QLatin1Char('\n'));
    QStringList steps;
    for (const QString& l : lines) {
        // A step line begins with a blank and carries its text behind a marker of 6 characters. In
        // " 12 ms - Clear Data" the marker is found at 3, and mid(9) gives "Clear Data". Requiring
        // at > 0 drops lines without the marker, where indexOf gives -1.
        const int at = l.indexOf(QLatin1String(" ms - "));
        if (at > 0 && l.startsWith(QLatin1Char(' '))) steps << l.mid(at + 6);
    }
    const QStringList expected = {
        "Clear Data", "SetupOptimizerTrends", "InitializeEditingMode", "InitializeExportArea",
        "InitializeRadarLabel", "InitializeExpertInfoArea", "InitializeTonemappingPostprocessList",
        "InitializeGreyConversion", "InitializeFilmtypes", "InitializeMultipleTonemapping",
        "InitializeStructureDetection", "InitializeSharpenArea", "InitializeOptimizerArea", "InitializeColorTones",
        "InitializeStencilPainter",
        "InitializeWebAnimArea", "InitializeFilterStack", "AddEffectsToStackedWidget",
        "Addons AddEffectsToStackedWidget", "AddEffectsToListWidgets", "RecalcExpertInfoArea", "updateListHeader",
        "SetDynamicStyleSheets", "ResetAllFilterButtons", "SetupDockWidgetByMode"};
    EXPECT_EQ(steps, expected);
    // The total is not among the expected steps, so it is looked for in the whole text, which has
    // to be still there on this second call of Text.
    EXPECT_TRUE(out.Text().contains(QLatin1String(" total   ")));
}

TEST_F(DockTest, EmptyDefinitionFileStillBuildsTheDock) {
    QTemporaryFile empty;
    // A QTemporaryFile has its name from the moment it is opened. After close the file of zero
    // bytes stays on disk until the object goes out of scope, so Build can still read it.
    ASSERT_TRUE(empty.open());
    empty.close();
    // Has to come before Build, which reads the definitions. The setting is static and outlives
    // the dock, so TearDown puts it back.
    HDRPostProcessingDockWidget::SetDefinitionFile(empty.fileName());
    kftest::StdoutCapture out;
    Build();
    out.Text();
    EXPECT_TRUE(m_dock->m_vOperatorDefinitions.empty());
    EXPECT_EQ(m_dock->m_pParameterPages->count(), 0);
    EXPECT_EQ(m_dock->m_pTonemappingList->height(), 69);
    EXPECT_EQ(m_dock->m_pFilterStackList->count(), 0);
    // Handing over a stack has to work even when there is no page to show, and it must not add a
    // list row.
    m_dock->SetPostProcessing(&m_stack);
    EXPECT_EQ(m_dock->m_pFilterStackList->count(), 0);
}

// One table of add-on files, all read in one construction.
TEST_F(DockTest, AddonDefinitionFilesAcceptAndRefuseAsTheyShould) {
    // Six operators go into this file. The hidden one, the one of version 3 and the duplicate add
    // no definition; the textured one, the combo-only one and the one with a bad slider range do.
    QByteArray good = "<?xml version=\"1.0\"?>\n<operators>\n";
    good += addonOperator("MP_calcPixelHiddenOp", "visible=\"0\" version=\"0\"", kSlider);
    good += addonOperator("MP_calcPixelVersionThree", "visible=\"1\" version=\"3\"", kSlider);
    good += addonOperator("MP_calcPixelTMfattal", "", kSlider);  // duplicate of the built-in kernel
    // With hastexture set, min and max are the first and last texture slot the operator needs,
    // here 10 to 12.
    good += addonOperator("MP_calcPixelTextured", "",
                          "    <slider visible=\"1\" version=\"0\" tooltip=\"t\" name=\"tex\" low=\"a\" high=\"b\" "
                          "min=\"10\" max=\"12\" default=\"0\" hastexture=\"1\"/>\n");
    // Version 3 belongs to the combo, while the operator itself has version 0. So the operator is
    // accepted and just its parameter is left out.
    good += addonOperator("MP_calcPixelComboOnly", "",
                          "    <combo visible=\"1\" version=\"3\" tooltip=\"c\"/>\n");
    good += addonOperator("MP_calcPixelBadRange", "",
                          "    <slider visible=\"1\" version=\"0\" tooltip=\"t\" name=\"bad\" min=\"abc\" max=\"100\" "
                          "default=\"0.5\"/>\n"
                          "    <slider visible=\"1\" version=\"0\" tooltip=\"t\" name=\"ok\" min=\"0\" max=\"100\" "
                          "default=\"0.5\"/>\n");
    good += "</operators>\n";
    WriteAddon(QStringLiteral("good.xml"), good);

    QByteArray broken = "<?xml version=\"1.0\"?>\n<operators>\n";
    broken += addonOperator("MP_calcPixelBeforeError", "", kSlider);
    // The stray less-than signs stop the parser inside this element, after the operator above has
    // been closed properly.
    broken += "  <operator visible=\"1\" <<< broken\n</operators>\n";
    WriteAddon(QStringLiteral("broken.xml"), broken);
    // The content is well formed, so the false flag in the host's slot list is what has to keep
    // this operator out.
    WriteAddon(QStringLiteral("inactive.xml"), "<operators>" + addonOperator("MP_calcPixelInactive", "", kSlider) +
                                                   "</operators>");
    // A file outside the add-on folder that a name with a parent step would reach.
    QFile outside(m_host.userFolder + QStringLiteral("Addons/x.xml"));
    // Opening works because WriteAddon has already created the path down to Addons/xml/. QFile
    // makes no folders, so this must stay behind a WriteAddon call.
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("<operators>" + addonOperator("MP_calcPixelOutside", "", kSlider) + "</operators>");
    outside.close();

    // Each slot pairs a file name with its active flag. From Addons/xml/ the name ../x.xml leads
    // to the file just written, so it has to be refused for its name and not for being absent. The
    // file missing.xml is not written at all and must leave no trace in the log.
    m_host.addons = {{QStringLiteral("good.xml"), true},
                     {QStringLiteral("broken.xml"), true},
                     {QStringLiteral("inactive.xml"), false},
                     {QStringLiteral("../x.xml"), true},
                     {QStringLiteral("missing.xml"), true}};
    // The slots are global, so they are cleared first. Left at 1 by an earlier test, they would
    // hide whether this construction enabled them.
    for (int s = 10; s <= 12; ++s) MP_UI_SetTextureSlotEnabled(s, 0);
    kftest::StdoutCapture out;
    Build();
    const QString log = out.Text();

    auto known = [&](const char* k) { return m_dock->IsOperatorKernelKnown(QLatin1String(k)); };
    EXPECT_FALSE(known("MP_calcPixelHiddenOp"));
    EXPECT_FALSE(known("MP_calcPixelVersionThree"));
    EXPECT_TRUE(known("MP_calcPixelTextured"));
    EXPECT_TRUE(known("MP_calcPixelComboOnly"));
    EXPECT_TRUE(known("MP_calcPixelBeforeError")) << "operators before the error are kept";
    EXPECT_FALSE(known("MP_calcPixelInactive"));
    EXPECT_FALSE(known("MP_calcPixelOutside"));
    // The duplicate leaves the built-in Fattal definition in place.
    EXPECT_EQ(m_dock->m_vOperatorControls[0].vSliders.size(), 5);
    EXPECT_EQ(m_dock->m_lKernelNames.count(QStringLiteral("MP_calcPixelTMfattal")), 1);
    // ... but the summary counted every operator element of the file.
    EXPECT_TRUE(log.contains(QLatin1String(" init    ")));
    // Counting accepted operators would give 3 here, as three of the six add no definition.
    EXPECT_TRUE(log.contains(QLatin1String("(6)\n"))) << qPrintable(log);

    // Of the five slots, broken.xml alone is reported in this form. The refused name has its own
    // wording.
    EXPECT_EQ(log.count(QLatin1String("ERROR in ")), 1);
    EXPECT_TRUE(log.contains(QLatin1String("ERROR in ") + m_host.userFolder + QLatin1String("Addons/xml/broken.xml")));
    EXPECT_TRUE(log.contains(QLatin1String("Addon XML ") + m_host.userFolder + QLatin1String("Addons/xml/good.xml successful")));
    EXPECT_TRUE(log.contains(QLatin1String("Addon XML refused: ../x.xml")));
    EXPECT_FALSE(log.contains(QLatin1String("missing.xml")));

    // hastexture 10..12: the slots are enabled and the button stands in for the slider.
    for (int s = 10; s <= 12; ++s) EXPECT_EQ(MP_UI_IsTextureSlotEnabled(s), 1) << s;
    const int tex = m_dock->GetOperatorIndexByHash(PPKernelHash(QStringLiteral("MP_calcPixelTextured")));
    // The index is used as a subscript next, so a kernel that was not found (-1) has to end the
    // test here.
    ASSERT_GE(tex, 0);
    ASSERT_EQ(m_dock->m_vOperatorControls[tex].vTextureButtons.size(), 1);
    // Uses isHidden and not isVisible, because this test does not show the main window and
    // isVisible would be false for both controls.
    EXPECT_TRUE(m_dock->m_vOperatorControls[tex].vSliders[0]->isHidden());
    EXPECT_FALSE(m_dock->m_vOperatorControls[tex].vTextureButtons[0]->isHidden());

    // A combo-only operator of version 3 has no shown parameter.
    const int combo = m_dock->GetOperatorIndexByHash(PPKernelHash(QStringLiteral("MP_calcPixelComboOnly")));
    ASSERT_GE(combo, 0);
    // The definition index also selects the page, since both are kept in the same order.
    auto* page = m_dock->m_pParameterPages->widget(combo);
    bool noneLabel = false;
    // The expected text goes through the dock's own tr, so the comparison does not depend on the
    // language installed.
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->text() == HDRPostProcessingDockWidget::tr("keine Parameter verfügbar")) noneLabel = true;
    EXPECT_TRUE(noneLabel);

    // The slider whose minimum does not convert is refused; its sibling stays,
    // and no row of the page has an empty range.
    const int bad = m_dock->GetOperatorIndexByHash(PPKernelHash(QStringLiteral("MP_calcPixelBadRange")));
    ASSERT_GE(bad, 0);
    // A refused slider leaves no gap in vSliders, so its sibling "ok" moves up to index 0.
    ASSERT_EQ(m_dock->m_vOperatorControls[bad].vSliders.size(), 1);
    EXPECT_EQ(m_dock->m_vOperatorControls[bad].vSliders[0]->GetName(), QStringLiteral("ok"));
    EXPECT_TRUE(log.contains(QLatin1String("slider \"bad\" refused")));
}

TEST_F(DockTest, KernelNamesResolveIgnoringCaseToTheDefinitionsSpelling) {
    Build();
    EXPECT_EQ(m_dock->CanonicalKernelName(QStringLiteral("mp_calcpixelsharpen")), QStringLiteral("MP_calcPixelSharpen"));
    EXPECT_EQ(m_dock->OperatorKernelSpelling(QStringLiteral("MP_CALCPIXELSHARPEN")), QStringLiteral("MP_calcPixelSharpen"));
    // An unknown name comes back unchanged, so the result does not tell whether the kernel is
    // defined. IsOperatorKernelKnown answers that.
    EXPECT_EQ(m_dock->OperatorKernelSpelling(QStringLiteral("MP_calcPixelNothing")), QStringLiteral("MP_calcPixelNothing"));
    // A stack row written in another case finds the page and is stored in
    // the definition's spelling, as the runtime dispatches it.
    SPPOperator op = MakeOperator(*m_dock, QStringLiteral("MP_calcPixelSharpen"));
    op.Kernel = QStringLiteral("mp_calcpixelSHARPEN");
    // Computed anew so that hash and name belong together, as they do in MakeOperator.
    op.uiHash = PPKernelHash(op.Kernel);
    m_stack.m_vOperators = {op};
    m_dock->SetPostProcessing(&m_stack);
    // The stack's own row is rewritten, not just something the dock keeps: the test reads the new
    // spelling from m_stack.
    EXPECT_EQ(m_stack.m_vOperators[0].Kernel, QStringLiteral("MP_calcPixelSharpen"));
    EXPECT_EQ(m_dock->GetOperatorIndexByHash(m_stack.m_vOperators[0].uiHash),
              m_dock->GetOperatorIndexByHash(PPKernelHash(QStringLiteral("MP_calcPixelSharpen"))));
}

TEST_F(DockTest, ARowWithoutDefinitionHasNoPageAndTakesNoEdits) {
    Build();
    m_dock->m_pExpertButton->setChecked(true);
    m_dock->m_pFinishButton->setChecked(false);
    // Built by hand, since MakeOperator gives a kernel without a definition no parameter rows, and
    // a misdirected edit would then have nothing to change.
    SPPOperator unknown;
    unknown.Kernel = QStringLiteral("MP_calcPixelNotDefined");
    unknown.uiHash = PPKernelHash(unknown.Kernel);
    SPPParameter p;
    p.pfValues[0] = 0.25f;
    unknown.Parameters.append(p);
    m_stack.m_vOperators = {unknown};
    m_dock->SetPostProcessing(&m_stack);
    EXPECT_EQ(m_dock->m_pFilterStackList->count(), 1);
    EXPECT_TRUE(m_dock->m_pParameterPages->isHidden());
    // A slider of definition 0 (the page shown before) reports a change.
    HDRSlider* s = m_dock->m_vOperatorControls[0].vSliders[0];
    // The value 0.9 differs from the 0.25 in the stack, so a write into the wrong row would show.
    // The signal is emitted by hand, because the value itself is set silently.
    s->setValueFSilent(0.9f);
    emit s->valueUpdated();
    // An accepted edit would show in three places: the parameter, the stack's changed flag and the
    // host's recompute counter. Comparing the counter with 0 also means that Build and
    // SetPostProcessing asked for no recompute.
    EXPECT_EQ(m_stack.m_vOperators[0].Parameters[0].pfValues[0], 0.25f);
    EXPECT_FALSE(m_stack.bChanged);
    EXPECT_EQ(m_host.updates, 0);
}

TEST_F(DockTest, DockAnswersThePresetLoaderThroughThePipelineSeam) {
    Build();
    kfpipeline::SetPostProcessingDock(m_dock);
    kfpipeline::IPostProcessingDock* seam = kfpipeline::PostProcessingDock();
    // The seam has to ignore case just as the dock's own lookup does, so a preset with another
    // spelling still finds its operator.
    EXPECT_TRUE(seam->HasOperator(QStringLiteral("mp_calcpixelhdsharpen")));
    EXPECT_FALSE(seam->HasOperator(QStringLiteral("MP_calcPixelNothing")));
    // DockTest::TearDown does not reset this pointer, so the test does it before the dock is
    // deleted. The checks above are EXPECT, so a failure still gets here.
    kfpipeline::SetPostProcessingDock(nullptr);
}
