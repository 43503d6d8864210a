// The merge operator dock: the definition file and the preset table, the
// operator and preset choice with the signals the main window receives, the
// smoothing choice, the hand-off buttons, de-ghosting mirrored with the RAW
// development options dialog, the dynamics optimisation, the project keys
// and screenshots of the dock's main states.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <vector>

#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/docks/operator_definitions.h"
#include "gui/docks/operator_dock.h"
#include "gui/docks/operator_dock_host.h"
#include "gui/gui_support.h"
#include "gui/hdr_slider.h"
#include "gui/raw/raw_development_window.h"
#include "model/model_services.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace operator_dock_test {

namespace {

using kfops::kParameterColumns;
using kfops::kParameterSlots;

// The preset keys in table order, as the combo offers them.
const char* const kPresetKeys[78] = {
    "HDR Preset Durchschintt",
    "HDR Preset Entropie scharf",
    "HDR Preset Entropie normal",
    "HDR Preset Entropie weich",
    "HDR Preset Entropie sehr weich",
    "HDR Preset LumDist scharf",
    "HDR Preset LumDist normal",
    "HDR Preset LumDist weich",
    "HDR Preset LumDist sehr weich",
    "HDR Preset Farbmix scharf",
    "HDR Preset Farbmix weich",
    "HDR Preset Farbmix sehr weich",
    "HDR Preset LumEntr scharf",
    "HDR Preset LumEntr weich",
    "HDR Preset LumEntr sehr weich",
    "HDR Preset LumRGB scharf",
    "HDR Preset LumRGB weich",
    "HDR Preset LumRGB sehr weich",
    "HDR Preset linLum scharf",
    "HDR Preset linLum weich",
    "HDR Preset linLum sehr weich",
    "HDR Preset logLum scharf",
    "HDR Preset logLum weich",
    "HDR Preset logLum sehr weich",
    "HDR Preset quadLum scharf",
    "HDR Preset quadLum weich",
    "HDR Preset quadLum sehr weich",
    "HDR Preset Sat scharf",
    "HDR Preset Sat weich",
    "HDR Preset Sat sehr weich",
    "HDR Preset absDist scharf",
    "HDR Preset absDist normal",
    "HDR Preset absDist weich",
    "HDR Preset absDist sehr weich",
    "HDR Preset Detail scharf",
    "HDR Preset Detail weich",
    "HDR Preset Detail sehr weich",
    "HDR Preset rgbDetail scharf",
    "HDR Preset rgbDetail weich",
    "HDR Preset rgbDetail sehr weich",
    "HDR Preset RGBabsDist scharf",
    "HDR Preset RGBabsDist normal",
    "HDR Preset RGBabsDist weich",
    "HDR Preset RGBabsDist sehr weich",
    "HDR Preset MaxEntropie scharf",
    "HDR Preset MaxEntropie normal",
    "HDR Preset MaxEntropie weich",
    "HDR Preset MaxEntropie sehr weich",
    "HDR Preset FocusStackMSE scharf",
    "HDR Preset FocusStackMSE weich",
    "HDR Preset FocusStackMSE sehr weich",
    "HDR Preset FocusStackMCE scharf",
    "HDR Preset FocusStackMCE weich",
    "HDR Preset FocusStackMCE sehr weich",
    "HDR Preset FocusStackPMSE scharf",
    "HDR Preset FocusStackPMSE weich",
    "HDR Preset FocusStackPMSE sehr weich",
    "HDR Preset FocusStackPMCE scharf",
    "HDR Preset FocusStackPMCE weich",
    "HDR Preset FocusStackPMCE sehr weich",
    "HDR Preset FocusStackRGB scharf",
    "HDR Preset FocusStackRGB weich",
    "HDR Preset FocusStackRGB sehr weich",
    "HDR Preset FocusStackVar scharf",
    "HDR Preset FocusStackVar weich",
    "HDR Preset FocusStackVar sehr weich",
    "HDR Preset FocusStackLin scharf",
    "HDR Preset FocusStackLin weich",
    "HDR Preset FocusStackLin sehr weich",
    "HDR Preset FocusStackLum scharf",
    "HDR Preset FocusStackLum weich",
    "HDR Preset FocusStackLum sehr weich",
    "HDR Preset DetailRemoveMedian scharf",
    "HDR Preset DetailRemoveMedian normal",
    "HDR Preset DetailRemoveMedian weich",
    "HDR Preset DetailRevealLUM scharf",
    "HDR Preset DetailRevealLUM normal",
    "HDR Preset DetailRevealLUM weich"
};

class RecordingHost : public kfops::IOperatorDockHost {
public:
    RecordingHost() { kfops::SetOperatorDockHost(this); }
    ~RecordingHost() override { kfops::SetOperatorDockHost(nullptr); }

    bool SafetyQuestions() const override { return safety; }
    // The ratio is written in either case; the return value alone says whether there is a series
    // to which it belongs.
    bool DynamicRangeRatio(float& r) const override {
        r = ratio;
        return hasSeries;
    }
    // No image is reported as null. The pointer refers to the vector's own memory, so it holds
    // until a test changes the vector. The test has to keep the size at width * height * 3.
    const unsigned short* GetHDRImage(int& w, int& h) const override {
        w = width;
        h = height;
        return image.empty() ? nullptr : image.data();
    }
    bool PreviewMode() const override { return preview; }
    bool PreviewModeButtonVisible() const override { return buttonVisible; }
    // Flipping the flag as well as counting lets a test see both that the dock switched the mode
    // and that it switched it back.
    void TogglePreviewModeButton() override {
        ++toggles;
        preview = !preview;
    }
    // Each entry is the rerun argument of one call, so the length of the list is the number of
    // calls.
    void AutoDeGhost(bool rerun) override { autoDeGhost.push_back(rerun); }
    void ResetDeGhosting(bool rerun) override { resetDeGhost.push_back(rerun); }
    void UpdateOperatorIfLoaded() override { ++updatesIfLoaded; }
    void SendResultToImportApplication() override { ++sends; }
    void CloseMainWindow() override { ++closes; }
    void SaveDepthMap() override { ++depthMaps; }
    void CountStatistic(const QString& name) override { counted << name; }
    void SetGreenButtonStyle(QPushButton* b) override { b->setStyleSheet(sheet("#5f8f5f", "#4f7f4f")); }
    void SetRedButtonStyle(QPushButton* b) override { b->setStyleSheet(sheet("#8f5f5f", "#7f4f4f")); }
    static QString sheet(const char* top, const char* bottom) {
        return QStringLiteral("QPushButton { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, "
                              "stop:1 %2); border: 1px solid #1f1f1f; border-radius: 3px; color: #e0e0e0; "
                              "text-align: left; padding-left: 8px; }")
            .arg(QLatin1String(top), QLatin1String(bottom));
    }

    // The defaults describe a program that asks its safety questions and is already in preview
    // mode. A test that wants another path changes the field before it acts.
    bool safety = true;
    bool hasSeries = false;
    float ratio = 1.0f;
    std::vector<unsigned short> image;
    int width = 0, height = 0;
    bool preview = true;
    bool buttonVisible = false;
    int toggles = 0;
    std::vector<bool> autoDeGhost, resetDeGhost;
    int updatesIfLoaded = 0, sends = 0, closes = 0, depthMaps = 0;
    QStringList counted;
};

// The English texts, when the build has compiled them.
struct English {
    // Texts are looked up when the dock is built, so this object has to be declared before the
    // dock. Without the file nothing is installed, and the tests check loaded before they expect
    // English words.
    English() {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/translations/");
        loaded = translator.load(dir + QStringLiteral("halvane_en_GB.qm"));
        if (loaded) QCoreApplication::installTranslator(&translator);
    }
    // Removing a translator that was never installed does no harm in Qt, so no check of loaded is
    // needed.
    ~English() { QCoreApplication::removeTranslator(&translator); }
    QTranslator translator;
    bool loaded = false;
};

// The members exist before the constructor body registers the dialog service, and the destructor
// unregisters it before they are destroyed. A dock declared inside a test is gone before either
// happens, so it finds host and dialogs for its whole life.
struct OperatorDock : ::testing::Test {
    kftest::FakeFrameHost frame;
    RecordingHost host;
    GUI::CAnsweringDialogService dialogs;
    OperatorDock() { GUI::SetDialogService(&dialogs); }
    ~OperatorDock() override { GUI::SetDialogService(nullptr); }
};

// Reads one slot the way a consumer of the block would. The block is filled with -1 first, so a
// slot the dock fails to write is not mistaken for a zero. A slot's value stands in the first
// column of its row, at slot * kParameterColumns.
float parameter(const HDROperatorDockWidget& dock, int slot) {
    std::vector<float> block(size_t(kParameterSlots) * kParameterColumns, -1.0f);
    dock.GetOperatorParameters(block.data());
    return block[size_t(slot) * kParameterColumns];
}

// An operator element with the given attributes and parameter elements.
QByteArray document(const QByteArray& operators) { return "<operators>" + operators + "</operators>"; }
// The slot of a parameter follows from its place among the elements, while order gives its
// position in the panel. With the range 0 to 100, a default of 0.5 puts the slider at 50; the
// grating "0.0" means no quantising.
QByteArray param(const char* visible, const char* order, const char* grating = "0.0", const char* def = "0.5",
                 const char* style = " ") {
    return QByteArray("<parameter visible=\"") + visible + "\" order=\"" + order +
           "\" type=\"slider\" style=\"" + style + "\" tooltip=\"t\" name=\"n\" low=\"l\" high=\"h\" unit=\"u\" "
           "min=\"0\" max=\"100\" default=\"" + def + "\" grating=\"" + grating + "\"/>";
}
// The defaults for name and kernel serve tests that care only about whether an operator is
// accepted and how its slots are filled.
QByteArray op(const char* visible, const char* version, const QByteArray& params, const char* name = "Op",
              const char* kernel = "K") {
    return QByteArray("<operator visible=\"") + visible + "\" version=\"" + version + "\" name=\"" + name +
           "\" kernel=\"" + kernel + "\">" + params + "</operator>";
}

// ---- the definition file and the tables ----

TEST(OperatorDefinitions, TheShippedFileDefinesAverageAndEntropyWithTheirVisibleSliders) {
    QString error;
    HDROperatorDockWidget probe(QStringLiteral("probe"));  // makes the resource available
    // Read after the dock above has been constructed, since that is what makes the built-in file
    // available.
    const auto ops = kfops::ReadOperatorDefinitions(kfops::ShippedOperatorDefinitions(), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].name, QStringLiteral("Durchschnitt"));
    EXPECT_EQ(ops[0].kernel, QStringLiteral("MP_calcPixelHDRaverage"));
    EXPECT_EQ(ops[1].kernel, QStringLiteral("MP_calcPixelFastHDRentropy"));
    // Indexed by slot. A hidden parameter keeps its slot but has no value there, so the visible
    // ones do not move up.
    const bool average[5] = {false, false, true, false, false};
    const bool entropy[5] = {false, false, true, true, true};
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(ops[0].parameters[size_t(slot)].has_value(), average[slot]) << slot;
        EXPECT_EQ(ops[1].parameters[size_t(slot)].has_value(), entropy[slot]) << slot;
    }
    // The single blank of "style" survives as a one-character text.
    EXPECT_EQ(ops[1].parameters[4]->style, QStringLiteral(" "));
    // The lower end is negative here: slot 3 is an angle-like range around 0 rather than a
    // percentage from 0 to 100.
    EXPECT_EQ(ops[1].parameters[3]->minimum, -360);
    EXPECT_EQ(ops[1].parameters[4]->name, QStringLiteral("Glättung"));
}

TEST(OperatorDefinitions, PresetTableExpandsToSeventyNineRowsWithTheListedKeys) {
    const auto& t = kfops::PresetTable();
    ASSERT_EQ(t.size(), 79u);
    // Row 0 belongs to no operator. The usable presets start at row 1, which is why the key list
    // is read at row - 1.
    EXPECT_EQ(t[0].Operator(), -1);
    for (int row = 1; row < 79; ++row) {
        EXPECT_EQ(kfops::PresetKey(row), QString::fromUtf8(kPresetKeys[row - 1])) << row;
        // The rows are grouped by operator in rising order, so the presets of one operator stand
        // next to each other.
        EXPECT_GE(t[size_t(row)].Operator(), t[size_t(row - 1)].Operator()) << row;
    }
    // One row past the end gives an empty key instead of an access beyond the table.
    EXPECT_TRUE(kfops::PresetKey(79).isEmpty());
    // The first value is the operator, the next five are its slots 0 to 4. Row 4, {1, 0.01, 0.5,
    // 0, 0.5, 0.2}, therefore sets slot 2 of operator 1 to 0, slot 3 to 0.5 and slot 4 to 0.2.
    struct Row {
        int row;
        float v[6];
    };
    // One row of every group, and the last rows that differ in slot 2.
    const Row rows[] = {
        {1, {0, 0.01f, 0, 0.2f, 0.5f, 0}},      {4, {1, 0.01f, 0.5f, 0, 0.5f, 0.2f}},
        {5, {1, 0.01f, 0.5f, 0.1f, 0.5f, 0.5f}}, {12, {3, 0.01f, 0.2f, 0.1f, 0.5f, 1}},
        {30, {9, 0.01f, 0.5f, 0.1f, 0.5f, 1}},   {42, {13, 0.01f, 0.5f, 0, 0.5f, 0.25f}},
        {48, {14, 0.01f, 0.5f, 0.1f, 0.5f, 1}},  {57, {17, 0.5f, 0.5f, 0, 0, 1}},
        {72, {22, 0.75f, 0, 0, 0, 1}},          {74, {23, 0.05f, 0.6f, 0, 0, 0.1f}},
        {78, {24, 0.1f, 0.6f, 0, 0, 0.2f}},
    };
    for (const Row& r : rows)
        for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(t[size_t(r.row)].values[i], r.v[i]) << r.row << "/" << i;
}

TEST(OperatorDefinitions, AcceptanceAndSlotRulesOfTheDefinitionFile) {
    struct Case {
        const char* what;
        QByteArray xml;
        size_t operators;
    };
    // The version limit is checked on both sides, 200 being the last one accepted. Text that is no
    // number counts as 0 and passes, and operators are found at a deeper nesting level too.
    const Case cases[] = {
        {"visible 0", document(op("0", "0", param("1", "0"))), 0},
        {"version 201", document(op("1", "201", param("1", "0"))), 0},
        {"version 200", document(op("1", "200", param("1", "0"))), 1},
        {"version abc counts as 0", document(op("1", "abc", param("1", "0"))), 1},
        {"nested deeper", "<root><group>" + document(op("1", "0", param("1", "0"))) + "</group></root>", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(kfops::ReadOperatorDefinitions(c.xml).size(), c.operators) << c.what;

    // Twelve parameters are one more than there are slots. The surplus one has to be dropped
    // without disturbing the eleven before it.
    QByteArray twelve;
    for (int i = 0; i < 12; ++i) twelve += param("1", "0");
    const auto many = kfops::ReadOperatorDefinitions(document(op("1", "0", twelve)));
    ASSERT_EQ(many.size(), 1u);
    for (int slot = 0; slot < kParameterSlots; ++slot) EXPECT_TRUE(many[0].parameters[size_t(slot)]) << slot;

    const auto hidden = kfops::ReadOperatorDefinitions(
        document(op("1", "0", param("0", "0", "0.0", "0.50") + param("1", "1", "5") + param("1", "7"))));
    ASSERT_EQ(hidden.size(), 1u);
    // The hidden parameter leaves slot 0 empty, yet parameterCount is 3 because it counts hidden
    // ones as well. That count is the limit against which the panel checks a parameter's order.
    EXPECT_FALSE(hidden[0].parameters[0]);
    EXPECT_EQ(hidden[0].parameters[1]->grating, 5);
    EXPECT_EQ(hidden[0].parameterCount, 3);
}

TEST_F(OperatorDock, PanelsShowOnlyOrderedPositionsAndTheBlockKeepsHiddenSlotsZero) {
    // Slot 0 hidden (default 0.5), slot 1 at position 1, slot 2 at position 0,
    // slot 3 at a position beyond the count, slot 4 shares position 1.
    const QByteArray xml = document(op("1", "0",
                                       param("0", "0", "0.0", "0.50") + param("1", "1", "5", "0.33") +
                                           param("1", "0", "0.0", "0.25", "stop:0 #000000, stop:1 #ffffff") +
                                           param("1", "9") + param("1", "1")));
    // The last argument replaces the built-in definition file, which lets the test use one made-up
    // operator with awkward positions.
    HDROperatorDockWidget dock(QStringLiteral("t"), nullptr, {}, xml);
    ASSERT_EQ(dock.OperatorCount(), 1);
    // Neither the hidden slot 0 nor slot 3, whose position 9 lies beyond the five parameters, gets
    // a slider.
    EXPECT_EQ(dock.ParameterSlider(0, 0), nullptr);
    EXPECT_EQ(dock.ParameterSlider(0, 3), nullptr);
    QWidget* panel = dock.m_pParameterStack->widget(0);
    auto* layout = panel->layout();
    ASSERT_EQ(layout->count(), 3);
    // The panel is sorted by position: slot 2 at 0, then slots 1 and 4, which share position 1 and
    // keep their order from the file.
    EXPECT_EQ(layout->itemAt(0)->widget(), dock.ParameterSlider(0, 2));
    EXPECT_EQ(layout->itemAt(1)->widget(), dock.ParameterSlider(0, 1));
    EXPECT_EQ(layout->itemAt(2)->widget(), dock.ParameterSlider(0, 4));
    // grating 5 quantises 33 to 35; "0.0" leaves 25 as it is.
    EXPECT_EQ(dock.ParameterSlider(0, 1)->value(), 35);
    EXPECT_EQ(dock.ParameterSlider(0, 2)->value(), 25);
    // A slot without a slider contributes 0, even though slot 0 has a default of 0.5 in the file.
    EXPECT_FLOAT_EQ(parameter(dock, 0), 0.0f);
    EXPECT_FLOAT_EQ(parameter(dock, 3), 0.0f);
    EXPECT_FLOAT_EQ(parameter(dock, 2), 0.25f);
}

TEST_F(OperatorDock, ABrokenDefinitionFileIsReportedAndLeavesAnEmptyDock) {
    // The definitions are read in the dock's constructor, so the capture has to start before it.
    kftest::StdoutCapture out;
    HDROperatorDockWidget dock(QStringLiteral("t"), nullptr, {}, QByteArray("<operators><operator visible=\"1\""));
    const QString text = out.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("ERROR in HDROperators.xml: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" at line 1 column "))) << text.toStdString();
    // After the error the dock still has to be usable: no operators, no presets, an empty kernel
    // name and a block whose read slot is 0.
    EXPECT_EQ(dock.OperatorCount(), 0);
    EXPECT_EQ(dock.m_pPresetComboBox->count(), 0);
    EXPECT_TRUE(dock.GetOperatorKernel().isEmpty());
    EXPECT_FLOAT_EQ(parameter(dock, 2), 0.0f);
    EXPECT_EQ(dock.m_pOperatorList->height(), 8);
}

// ---- operators, presets, smoothing ----

TEST_F(OperatorDock, AfterConstructionAverageIsCurrentWithItsPresetApplied) {
    HDROperatorDockWidget dock(QStringLiteral("HDR Algorithmen"));
    EXPECT_EQ(dock.m_pOperatorList->count(), 2);
    EXPECT_EQ(dock.m_pOperatorList->currentRow(), 0);
    EXPECT_EQ(dock.m_pOperatorList->currentItem()->text(), QStringLiteral("Durchschnitt"));
    EXPECT_EQ(dock.GetOperatorKernel(), QStringLiteral("MP_calcPixelHDRaverage"));
    // 0.2 is slot 2 of the first preset row, so the preset has been applied and not just shown.
    EXPECT_FLOAT_EQ(parameter(dock, 2), 0.2f);
    EXPECT_EQ(dock.m_pPresetComboBox->currentIndex(), 0);
    // Only the presets of the two defined operators are offered, which are table rows 1 to 5. A
    // combo index is therefore one less than its table row.
    EXPECT_EQ(dock.m_pPresetComboBox->count(), 5);
    EXPECT_EQ(dock.m_pPresetComboBox->itemText(4), QStringLiteral("HDR Preset Entropie sehr weich"));
    EXPECT_EQ(dock.m_pParameterStack->currentIndex(), 0);
    // Averaging has no smoothing slider, hence nothing for the smoothing choice to set.
    EXPECT_FALSE(dock.m_pSmoothingComboBox->isEnabled());
    EXPECT_EQ(dock.height(), 90);
    EXPECT_TRUE(dock.m_pOperatorList->isHidden());
    EXPECT_TRUE(dock.m_pSigmoidGroupBox->isHidden());
    EXPECT_FLOAT_EQ(dock.GetDynamics(), 0.5f);
    EXPECT_FALSE(dock.m_pSigmoidIllustrationLabel->pixmap().isNull());
    // The construction's own reset, run again with the dock's signals
    // blocked as the main window does, reaches nobody.
    QSignalSpy updated(&dock, &HDROperatorDockWidget::operatorUpdated);
    QSignalSpy forced(&dock, &HDROperatorDockWidget::operatorUpdatedForced);
    // Blocking the dock silences only the dock's own signals. Its child widgets still send theirs,
    // so the reset runs its full course inside.
    dock.blockSignals(true);
    dock.ResetOperators();
    dock.blockSignals(false);
    EXPECT_EQ(updated.count() + forced.count(), 0);
}

// The first choice changes the operator as well as the values and is reported twice. The next
// choice stays with the same operator and is reported once, which makes three in all.
TEST_F(OperatorDock, ChoosingEntropySoftSelectsEntropyWithItsValuesAndFiresTwice) {
    HDROperatorDockWidget dock(QStringLiteral("t"));
    QSignalSpy updated(&dock, &HDROperatorDockWidget::operatorUpdated);
    dock.m_pPresetComboBox->setCurrentIndex(3);  // "HDR Preset Entropie weich"
    EXPECT_EQ(dock.m_pOperatorList->currentRow(), 1);
    EXPECT_EQ(dock.GetOperatorKernel(), QStringLiteral("MP_calcPixelFastHDRentropy"));
    // Combo index 3 is table row 4, whose last three values 0, 0.5 and 0.2 go to slots 2, 3 and 4.
    EXPECT_FLOAT_EQ(parameter(dock, 2), 0.0f);
    EXPECT_FLOAT_EQ(parameter(dock, 3), 0.5f);
    EXPECT_FLOAT_EQ(parameter(dock, 4), 0.2f);
    // Slot 3 starts at -360, and the value 0.5 is the middle of its range, so the slider shows 0.
    // Slot 4 shows its 0.2 as 20.
    EXPECT_EQ(dock.ParameterSlider(1, 3)->value(), 0);
    EXPECT_EQ(dock.ParameterSlider(1, 4)->value(), 20);
    EXPECT_EQ(updated.count(), 2);
    // The value 0.2 matches none of the named smoothing strengths, so the combo falls back to
    // index 0, the individual setting.
    EXPECT_EQ(dock.m_pSmoothingComboBox->currentIndex(), 0);
    EXPECT_TRUE(dock.m_pSmoothingComboBox->isEnabled());
    EXPECT_EQ(dock.m_pParameterGroupBox->title(), QStringLiteral("Entropie"));
    // The same row again: one signal.
    dock.m_pPresetComboBox->setCurrentIndex(4);
    EXPECT_EQ(updated.count(), 3);
    // Index 4 is table row 5, the one entropy preset with 0.1 in slot 2.
    EXPECT_FLOAT_EQ(parameter(dock, 2), 0.1f);
}

TEST_F(OperatorDock, EntropyAtItsDefaultsGivesItsBlock) {
    HDROperatorDockWidget dock(QStringLiteral("t"));
    dock.m_pPresetComboBox->setCurrentIndex(3);
    // The reset puts the defaults of the definition file in place of the preset's values, which
    // turns slot 4 from 0.2 into 0.5.
    dock.ResetOperatorParameters(1);
    std::vector<float> block(size_t(kParameterSlots) * kParameterColumns, -1.0f);
    dock.GetOperatorParameters(block.data());
    // One value per slot. The loop below expects it in the first column and 0 in the others: index
    // 3 * kParameterColumns belongs to slot 3 and has to be 0.5, the index after it 0.
    const float rows[kParameterSlots] = {0, 0, 0, 0.5f, 0.5f, 0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < block.size(); ++i)
        EXPECT_FLOAT_EQ(block[i], i % kParameterColumns == 0 ? rows[i / kParameterColumns] : 0.0f) << i;
    // No current row (as a project may leave it): all zero.
    {
        // With the list's signals blocked its change handler does not run, so the row can be left
        // at -1 without the dock reacting to it.
        const QSignalBlocker quiet(dock.m_pOperatorList);
        dock.m_pOperatorList->setCurrentRow(-1);
    }
    // The smoothing group would normally follow the row change. As that signal was blocked, the
    // update is called by hand.
    dock.UpdateSmoothingGroup();
    // The block still holds the values of the entropy operator, so the zeros below prove that the
    // dock clears it when no operator is current.
    dock.GetOperatorParameters(block.data());
    for (float v : block) EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(dock.GetOperatorKernel().isEmpty());
    EXPECT_EQ(dock.m_pSmoothingComboBox->count(), 1);
    EXPECT_FALSE(dock.m_pSmoothingComboBox->isEnabled());
}

TEST_F(OperatorDock, SmoothingChoiceSetsTheSmoothingSliderAndShowsPresetZeroWithoutApplyingIt) {
    HDROperatorDockWidget dock(QStringLiteral("t"));
    dock.m_pPresetComboBox->setCurrentIndex(3);
    QSignalSpy updated(&dock, &HDROperatorDockWidget::operatorUpdated);
    // The entry stands for 0.5. It changes the slider from the preset's 0.2, and with it the
    // operator's result, so one signal follows.
    dock.m_pSmoothingComboBox->setCurrentIndex(3);  // "weich"
    EXPECT_FLOAT_EQ(dock.ParameterSlider(1, 4)->getValueF(), 0.5f);
    // Index 0 belongs to averaging, but here it only says that no entropy preset fits any more.
    // Applying it would throw the user back to the other operator, which the next check rules out.
    EXPECT_EQ(dock.m_pPresetComboBox->currentIndex(), 0);
    EXPECT_EQ(dock.m_pOperatorList->currentRow(), 1);  // row 1's preset was not applied
    EXPECT_EQ(updated.count(), 1);
    // The individual entry has no value of its own, so choosing it changes no slider and sends
    // nothing.
    dock.smoothingSelected(0);  // "individuell"
    EXPECT_EQ(updated.count(), 1);
    // The combo follows the slider: within 0.01 of an entry's value.
    dock.UpdateSmoothingGroup();
    EXPECT_EQ(dock.m_pSmoothingComboBox->currentIndex(), 3);
}

TEST_F(OperatorDock, ListResetsAndTooltip) {
    // Declared before the dock, so that the names and the tooltip are translated when they are
    // built, and destroyed after it.
    English english;
    HDROperatorDockWidget dock(QStringLiteral("t"));
    dock.m_pPresetComboBox->setCurrentIndex(3);
    HDRSlider* smoothing = dock.ParameterSlider(1, 4);
    QSignalSpy updated(&dock, &HDROperatorDockWidget::operatorUpdated);
    // The context menu's reset works on the item under the cursor.
    dock.m_pOperatorList->m_pContextItem = dock.m_pOperatorList->item(1);
    dock.m_pOperatorList->m_pResetAction->trigger();
    // The preset had set 0.2; 0.5 is the default from the definition file.
    EXPECT_FLOAT_EQ(smoothing->getValueF(), 0.5f);
    EXPECT_GE(updated.count(), 1);
    // A reset to the defaults no longer matches the preset: back to index 0,
    // whose preset is then applied ("Durchschnitt" becomes current).
    EXPECT_EQ(dock.m_pPresetComboBox->currentIndex(), 0);
    EXPECT_EQ(dock.m_pOperatorList->currentRow(), 0);

    // Called directly in place of a mouse move. The tooltip is set on the whole list and depends
    // on the item entered last.
    dock.listItemEntered(dock.m_pOperatorList->item(1));
    const QString tip = dock.m_pOperatorList->toolTip();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("<H4><p>")));
    if (english.loaded) {
        EXPECT_TRUE(tip.contains(QStringLiteral("Entropy"))) << tip.toStdString();
    }
}

// ---- hand-off ----

TEST_F(OperatorDock, ImportApplicationShowsTheMatchingButtons) {
    HDROperatorDockWidget dock(QStringLiteral("t"));
    struct Case {
        const char* app;
        const char* kind;
        bool lr, ps, pse, cancel;
    };
    // Each row names the program that called, the way it called, and the buttons that should
    // appear. Cancel is expected for the filter call only.
    const Case cases[] = {
        {"Photoshop", "FILTER", false, true, false, true},
        {"Lightroom", "", true, false, false, false},
        {"Photoshop Elements", "AUTOMATE", false, false, true, false},
        {"none", "", false, false, false, false},
    };
    // One dock goes through all the cases, so every call also has to hide the buttons of the case
    // before.
    for (const Case& c : cases) {
        dock.SetImportApplication(QString::fromUtf8(c.app), QString::fromUtf8(c.kind));
        // The dock is not shown in this test, so isHidden() is asked instead of isVisible().
        EXPECT_EQ(!dock.m_pExportLRButton->isHidden(), c.lr) << c.app;
        EXPECT_EQ(!dock.m_pExportPSButton->isHidden(), c.ps) << c.app;
        EXPECT_EQ(!dock.m_pExportPSEButton->isHidden(), c.pse) << c.app;
        EXPECT_EQ(!dock.m_pExportCancelButton->isHidden(), c.cancel) << c.app;
    }
    EXPECT_EQ(dock.height(), 90);
}

TEST_F(OperatorDock, SendToAndCancelGoThroughTheMainWindowWithoutTheSaveQuestion) {
    HDROperatorDockWidget dock(QStringLiteral("t"));
    dock.SetImportApplication(QStringLiteral("Photoshop"), QStringLiteral("FILTER"));
    dock.m_pExportPSButton->click();
    EXPECT_EQ(host.sends, 1);
    // The flag is set first, so that the 0 found after the click can only come from the cancel
    // button. With it cleared, the main window closes without asking about the project.
    MP_UI_SetAskToSaveProject(1);
    dock.m_pExportCancelButton->click();
    EXPECT_EQ(MP_UI_GetAskToSaveProject(), 0);
    EXPECT_EQ(host.closes, 1);
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    // The flag is a program-wide setting and not a member of the dock, so the test puts it back to
    // 1 for what runs afterwards.
    MP_UI_SetAskToSaveProject(1);
    dock.depthmapSaveButtonClicked();
    EXPECT_EQ(host.depthMaps, 1);
}

// ---- fusion, de-ghosting, depth map ----

TEST_F(OperatorDock, FusionButtonsFollowTheComboAndEmitOnlyOnAChange) {
    HDROperatorDockWidget dock(QStringLiteral("t"));
    QSignalSpy forced(&dock, &HDROperatorDockWidget::operatorUpdatedForced);
    // The buttons and the combo show the same choice. A click goes to the combo, and the combo
    // decides which button is checked and whether the metric choice is shown.
    dock.m_pHDRMode2Button->click();
    EXPECT_EQ(dock.m_pFusionComboBox->currentIndex(), 1);
    EXPECT_TRUE(dock.m_pHDRMode2Button->isChecked());
    EXPECT_FALSE(dock.m_pHDRMode1Button->isChecked());
    EXPECT_FALSE(dock.m_pMetricComboBox->isHidden());
    EXPECT_EQ(forced.count(), 1);
    dock.m_pHDRMode2Button->click();  // already the method: stays checked
    // A checkable button would go off at a second click. The dock has to check it again, since one
    // method is always current, and must not trigger another computation.
    EXPECT_TRUE(dock.m_pHDRMode2Button->isChecked());
    EXPECT_EQ(forced.count(), 1);
    dock.m_pHDRMode1Button->click();
    EXPECT_TRUE(dock.m_pMetricComboBox->isHidden());
    EXPECT_EQ(forced.count(), 2);
    dock.bwCheckBoxChanged();
    EXPECT_EQ(forced.count(), 3);
    // These two actions together add a single signal to the three counted so far.
    dock.deghostOptimizeButtonClicked();
    dock.m_pDepthmapInvertButton->click();
    EXPECT_EQ(forced.count(), 4);
}

TEST_F(OperatorDock, DeGhostingIsMirroredWithTheDevelopmentDialog) {
    // Declared before the dock, so the dialog outlives the dock that is given a pointer to it.
    HDRRAWDevelopmentWindow dialog;
    HDROperatorDockWidget dock(QStringLiteral("t"));
    // Without this call the dock has no dialog to mirror; the copies in both directions below
    // depend on it.
    dock.SetDevelopmentWindow(&dialog);
    // Dialog -> dock, without a signal.
    dialog.m_pDeGhostGroupBox->setChecked(true);
    dialog.m_pDeGhostLocalCheckBox->setChecked(true);
    dialog.m_pDeGhostLocalComboBox->setCurrentIndex(0);
    dialog.m_pDeGhostBlendSlider->setValueF(0.25f);
    dialog.m_pDeGhostSlider->setValueF(1.0f);
    dialog.m_pDeGhostPanoramaCheckBox->setChecked(true);
    // The spies are created before the copy, because the copy must not look like a change made by
    // the user.
    QSignalSpy updated(&dock, &HDROperatorDockWidget::operatorUpdated);
    QSignalSpy forced(&dock, &HDROperatorDockWidget::operatorUpdatedForced);
    dock.SyncDeGhostOptions();
    EXPECT_EQ(dock.m_pDeGhostLocalComboBox->currentIndex(), 0);
    EXPECT_TRUE(dock.m_pDeGhostLocalComboBox->isEnabled());
    // The two sliders are compared with each other and not with 0.25, as a slider may hold a
    // rounded value.
    EXPECT_FLOAT_EQ(dock.m_pDeGhostBlendSlider->getValueF(), dialog.m_pDeGhostBlendSlider->getValueF());
    EXPECT_EQ(dock.m_pDeGhostSlider->value(), 100);
    EXPECT_TRUE(dock.m_pDeGhostPanoramaCheckBox->isChecked());
    // Copying the combo's index could easily start a correction. The empty list shows that the
    // dock keeps its reaction quiet while it copies.
    EXPECT_TRUE(host.autoDeGhost.empty());
    EXPECT_EQ(updated.count() + forced.count(), 0);
    // Dock -> dialog before the dock's action.
    dock.m_pDeGhostLocalComboBox->setCurrentIndex(3);
    // The dialog has to carry the new choice as well, because either side can be copied over the
    // other later and an old value would then come back.
    EXPECT_EQ(dialog.m_pDeGhostLocalComboBox->currentIndex(), 3);
    ASSERT_EQ(host.autoDeGhost.size(), 1u);
    EXPECT_TRUE(host.autoDeGhost[0]);
    dock.m_pDeGhostBlendSlider->setValueF(0.75f);
    // The slot is called directly after the value is set. Both lines together lead to one update,
    // requested only if images are loaded.
    dock.deGhostBlendSliderValueChanged();
    EXPECT_FLOAT_EQ(dialog.m_pDeGhostBlendSlider->getValueF(), dock.m_pDeGhostBlendSlider->getValueF());
    EXPECT_EQ(host.updatesIfLoaded, 1);
    // The dialog's confirmation copies its state back.
    dialog.m_pDeGhostPanoramaCheckBox->setChecked(false);
    // Confirming the dialog is the second way for its state to reach the dock, without a call to
    // SyncDeGhostOptions.
    dialog.confirmClicked();
    EXPECT_FALSE(dock.m_pDeGhostPanoramaCheckBox->isChecked());
}

TEST_F(OperatorDock, DeGhostGroupAsksBeforeSwitchingAndARefusalUndoesTheClick) {
    HDRRAWDevelopmentWindow dialog;
    HDROperatorDockWidget dock(QStringLiteral("t"));
    dock.SetDevelopmentWindow(&dialog);
    // Hidden, as it always is: only the mirror and the method's state.
    dock.m_pDeGhostGroupBox->setChecked(false);
    dock.deGhostGroupBoxClicked();
    EXPECT_FALSE(dialog.m_pDeGhostGroupBox->isChecked());
    // While the group is hidden a change mirrors the state to the dialog but neither asks nor
    // resets anything.
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    EXPECT_TRUE(host.resetDeGhost.empty());

    // The dock is normally fixed at 90 pixels. It needs more height here so that the group can
    // really be visible, which is the condition for the question.
    dock.setFixedHeight(600);
    dock.m_pDeGhostGroupBox->show();
    kftest::ShowAndWait(&dock);
    ASSERT_TRUE(dock.m_pDeGhostGroupBox->isVisible());
    dialogs.AnswerNo();
    // The group is ticked first and the slot called afterwards, because the slot finds the new
    // state already in place, as after a click, and has to undo it on a refusal.
    dock.m_pDeGhostGroupBox->setChecked(true);
    dock.deGhostGroupBoxClicked();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("automatische Geisterbildkorrektur aktivieren?"));
    EXPECT_FALSE(dock.m_pDeGhostGroupBox->isChecked());
    EXPECT_TRUE(dialog.m_pDeGhostGroupBox->isChecked());  // keeps the copied state
    // The refusal also means that the correction itself was not started.
    EXPECT_TRUE(host.autoDeGhost.empty());
    dialogs.AnswerYes();
    dock.m_pDeGhostGroupBox->setChecked(true);
    dock.deGhostGroupBoxClicked();
    // After "yes" the correction runs once. The answer is prepared before the click because the
    // dialog service replies from it at once.
    ASSERT_EQ(host.autoDeGhost.size(), 1u);
    // With the safety questions off nothing is asked.
    host.safety = false;
    dock.m_pDeGhostGroupBox->setChecked(false);
    dock.deGhostGroupBoxClicked();
    // Still the two questions from before, so the last change was carried out without a third one.
    EXPECT_EQ(dialogs.Requests().size(), 2);
    ASSERT_EQ(host.resetDeGhost.size(), 1u);
    EXPECT_TRUE(host.resetDeGhost[0]);
}

// ---- dynamics ----

TEST_F(OperatorDock, OptimalDynamicsOnAMidGreyImageMovesTheSliderToMinus57) {
    HDROperatorDockWidget dock(QStringLiteral("t"));
    host.width = 16;
    host.height = 8;
    // Three channels per pixel, all at 32768, which is just about the middle of the 16-bit range.
    host.image.assign(size_t(host.width) * host.height * 3, 32768);
    QSignalSpy forced(&dock, &HDROperatorDockWidget::operatorUpdatedForced);
    dock.m_pSigmoidOptimalButton->click();
    EXPECT_EQ(dock.m_pSigmoidSlider->value(), -57);
    // The first step always goes on; the second measures the same image.
    EXPECT_EQ(forced.count(), 2);
    // The use of the function is counted once per click, not once per step of the search.
    EXPECT_EQ(host.counted, QStringList{QStringLiteral("m_iHDRDynamicOptimalUsed")});
    EXPECT_TRUE(dialogs.Requests().isEmpty());
    // The host starts in preview mode, so there is neither a question nor a switch.
    EXPECT_EQ(host.toggles, 0);

    // Outside the preview mode the dock asks; "Ja" switches it on for the run.
    host.preview = false;
    dialogs.AnswerYes();
    dock.OptimizeDynamics(6.0f);
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("HDR-Dynamik Optimierung"));
    // Two toggles are one switch to the preview mode and one back, and the mode is off again
    // afterwards as it was before.
    EXPECT_EQ(host.toggles, 2);
    EXPECT_FALSE(host.preview);
    dialogs.AnswerNo();
    dock.OptimizeDynamics(0.5f);
    // After "no" the mode is left alone, so the count stays at the two toggles of the run before.
    EXPECT_EQ(host.toggles, 2);
}

TEST_F(OperatorDock, DynamicRangeLabelReadsTheSeriesRatioOrThePreviewNote) {
    HDROperatorDockWidget dock(QStringLiteral("t"));
    // A text the dock would never produce, so that an update without a series can be seen to leave
    // the label untouched.
    dock.m_pDynamicRangeLabel->setText(QStringLiteral("unchanged"));
    dock.UpdateDynamicRangeLabel();  // no series
    EXPECT_EQ(dock.m_pDynamicRangeLabel->text(), QStringLiteral("unchanged"));
    host.hasSeries = true;
    host.preview = false;
    dock.UpdateDynamicRangeLabel();
    // The exposure steps are the base-2 logarithm of the ratio plus 1: a ratio of 1 gives log2(2)
    // = 1.00, and 1023 gives log2(1024) = 10.00. The number is padded to a fixed width, which
    // explains the blank after the bracket.
    EXPECT_EQ(dock.m_pDynamicRangeLabel->text(), QStringLiteral("Dynamik: 1:1 ( 1.00 EV)"));
    host.ratio = 1023.0f;
    dock.UpdateDynamicRangeLabel();
    EXPECT_EQ(dock.m_pDynamicRangeLabel->text(), QStringLiteral("Dynamik: 1023:1 (10.00 EV)"));
    host.preview = true;
    // The note appears with the preview mode on and its button visible; it replaces the numbers
    // although the series has a ratio.
    host.buttonVisible = true;
    dock.UpdateDynamicRangeLabel();
    EXPECT_EQ(dock.m_pDynamicRangeLabel->text(), QStringLiteral("Dynamik: nur im Vollbild-Modus"));
}

TEST_F(OperatorDock, DynamicsSliderRedrawsTheCurveAndForcesTheRecompute) {
    HDROperatorDockWidget dock(QStringLiteral("t"));
    // The picture is kept as an image from before the change, as the label's pixmap is replaced
    // when the curve is redrawn.
    const QImage before = dock.m_pSigmoidIllustrationLabel->pixmap().toImage();
    QSignalSpy forced(&dock, &HDROperatorDockWidget::operatorUpdatedForced);
    dock.m_pSigmoidSlider->setValueF(0.9f);
    // The slot is called directly, and setting the value together with this call forces exactly
    // one computation.
    dock.sigmoidSliderValueChanged();
    EXPECT_EQ(forced.count(), 1);
    EXPECT_NE(dock.m_pSigmoidIllustrationLabel->pixmap().toImage(), before);
    EXPECT_FLOAT_EQ(dock.GetDynamics(), dock.m_pSigmoidSlider->getValueF());
}

// ---- project keys ----

struct ProjectFile {
    // The directory is removed together with this object, so it has to live as long as the project
    // file is in use.
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/p.ini"); }
};

TEST_F(OperatorDock, ProjectRoundTripWritesFifteenKeysAndLoadEmitsNothing) {
    ProjectFile file;
    HDRRAWDevelopmentWindow dialog;
    HDROperatorDockWidget dock(QStringLiteral("t"));
    dock.SetDevelopmentWindow(&dialog);
    // Most of the settings made here differ from a new dock's, so a key that is not written or not
    // read shows up in the comparison below.
    dock.m_pPresetComboBox->setCurrentIndex(2);  // Entropie normal
    dock.m_pSigmoidSlider->setValueF(0.25f);
    dock.m_pDepthmapSmoothSlider->setValueF(0.8f);
    dock.m_pDepthmapInvertButton->setChecked(true);
    dock.m_pDeGhostGroupBox->setChecked(true);
    dock.m_pDeGhostLocalCheckBox->setChecked(false);
    dock.m_pDeGhostLocalComboBox->setCurrentIndex(1);
    dock.m_pDeGhostSlider->setValueF(0.9f);
    dock.m_pDeGhostPanoramaCheckBox->setChecked(true);
    dock.m_pFusionComboBox->setCurrentIndex(1);
    {
        // The inner block destroys the QSettings and thereby writes the file before it is read
        // again.
        QSettings s(file.path(), QSettings::IniFormat);
        dock.Save(&s, QString());
    }
    QSettings s(file.path(), QSettings::IniFormat);
    const QStringList keys = s.allKeys();
    // Four of the fifteen are slider values: slot 2 of averaging and slots 2 to 4 of entropy, the
    // ones that have a slider. Adding a key to Save means changing this number.
    EXPECT_EQ(keys.size(), 15) << keys.join(QLatin1Char(' ')).toStdString();
    for (const char* k : {"OperatorDock/Operator0000/Parameter0002", "OperatorDock/Operator0001/Parameter0002",
                          "OperatorDock/Operator0001/Parameter0003", "OperatorDock/Operator0001/Parameter0004",
                          "OperatorDock/m_pDeGhostPanoramaCheckBox"})
        EXPECT_TRUE(keys.contains(QLatin1String(k))) << k;

    HDROperatorDockWidget other(QStringLiteral("t"));
    other.SetDevelopmentWindow(&dialog);
    // The spies come before Load, because opening a project must not start a computation for each
    // value that is set.
    QSignalSpy updated(&other, &HDROperatorDockWidget::operatorUpdated);
    QSignalSpy forced(&other, &HDROperatorDockWidget::operatorUpdatedForced);
    other.Load(&s, QString());
    EXPECT_EQ(updated.count() + forced.count(), 0);
    EXPECT_EQ(other.m_pPresetComboBox->currentIndex(), 2);
    EXPECT_EQ(other.m_pOperatorList->currentRow(), 1);
    // Compared with the first dock, so the check also covers any rounding done by the sliders.
    for (int slot = 2; slot <= 4; ++slot) EXPECT_FLOAT_EQ(parameter(other, slot), parameter(dock, slot)) << slot;
    EXPECT_EQ(other.m_pSigmoidSlider->value(), dock.m_pSigmoidSlider->value());
    EXPECT_EQ(other.m_pDepthmapSmoothSlider->value(), dock.m_pDepthmapSmoothSlider->value());
    EXPECT_TRUE(other.m_pDepthmapInvertButton->isChecked());
    EXPECT_TRUE(other.m_pDeGhostGroupBox->isChecked());
    EXPECT_FALSE(other.m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_EQ(other.m_pDeGhostLocalComboBox->currentIndex(), 1);
    // The choice depends on the check box loaded before as off, so Load also has to update the
    // enabled state and not only the values.
    EXPECT_FALSE(other.m_pDeGhostLocalComboBox->isEnabled());
    EXPECT_EQ(other.m_pDeGhostSlider->value(), dock.m_pDeGhostSlider->value());
    EXPECT_TRUE(other.m_pDeGhostPanoramaCheckBox->isChecked());
    EXPECT_EQ(other.m_pFusionComboBox->currentIndex(), 0);  // not kept
    // The dialog got the loaded de-ghosting settings.
    EXPECT_EQ(dialog.m_pDeGhostLocalComboBox->currentIndex(), 1);
    EXPECT_TRUE(dialog.m_pDeGhostPanoramaCheckBox->isChecked());
}

TEST_F(OperatorDock, SaveOpenSaveKeepsTheProjectText) {
    // A state no preset describes: the second operator chosen by hand, a
    // slider of the first operator at 0 and one of the second moved. Opening
    // must not run the preset logic of a user's choice over it.
    HDRRAWDevelopmentWindow dialog;
    HDROperatorDockWidget dock(QStringLiteral("t"));
    dock.SetDevelopmentWindow(&dialog);
    dock.m_pOperatorList->setCurrentRow(1);
    dock.ParameterSlider(0, 2)->setValueF(0.0f);
    dock.ParameterSlider(1, 3)->setValueF(0.7f);
    // Moving a slider can bring preset index 0 back and with it the first operator, so the second
    // one is chosen again before saving.
    dock.m_pOperatorList->setCurrentRow(1);
    // Saves a dock and returns the raw bytes of the file. The inner block has to end before the
    // file is read. EXPECT is used instead of ASSERT because the lambda returns a value.
    auto saved = [](HDROperatorDockWidget& d, const ProjectFile& f) {
        {
            QSettings s(f.path(), QSettings::IniFormat);
            d.Save(&s, QString());
        }
        QFile file(f.path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    // Three files, so that no dock writes over text that another one left behind.
    ProjectFile first, second, third;
    const QByteArray a = saved(dock, first);
    ASSERT_TRUE(a.contains("Operator=1")) << a.toStdString();
    HDROperatorDockWidget opened(QStringLiteral("t"));
    opened.SetDevelopmentWindow(&dialog);
    {
        QSettings s(first.path(), QSettings::IniFormat);
        opened.Load(&s, QString());
    }
    EXPECT_EQ(opened.m_pOperatorList->currentRow(), 1);
    EXPECT_EQ(opened.m_pParameterStack->currentIndex(), 1);
    EXPECT_EQ(opened.m_pPresetComboBox->currentIndex(), dock.m_pPresetComboBox->currentIndex());
    // The slider at 0 belongs to the operator that is not current, where a preset applied during
    // loading would have left its 0.2.
    EXPECT_FLOAT_EQ(opened.ParameterSlider(0, 2)->getValueF(), dock.ParameterSlider(0, 2)->getValueF());
    const QByteArray b = saved(opened, second);
    // The comparison is byte by byte, which catches a changed value as well as an added or missing
    // key.
    EXPECT_EQ(b, a);
    HDROperatorDockWidget again(QStringLiteral("t"));
    again.SetDevelopmentWindow(&dialog);
    {
        QSettings s(second.path(), QSettings::IniFormat);
        again.Load(&s, QString());
    }
    // A second round shows that the state stays stable and does not drift a little with each
    // opening.
    EXPECT_EQ(saved(again, third), a);
    // Chosen by hand after opening, the preset logic works as before.
    again.ParameterSlider(1, 3)->setValueF(0.1f);
    // Load has to switch the preset logic off for its own duration only. A slider moved afterwards
    // again takes the combo to index 0.
    EXPECT_EQ(again.m_pPresetComboBox->currentIndex(), 0);
}

TEST_F(OperatorDock, AnEmptyProjectGroupGivesTheLoadDefaults) {
    ProjectFile file;
    HDROperatorDockWidget dock(QStringLiteral("t"));
    // Set against its usual state, since this is the one option that a missing key leaves
    // unchanged.
    dock.m_pDeGhostPanoramaCheckBox->setChecked(true);
    QSettings s(file.path(), QSettings::IniFormat);
    dock.Load(&s, QString());
    // The preset's own values overwrite the zeroed sliders of its operator.
    EXPECT_EQ(dock.m_pOperatorList->currentRow(), 0);
    EXPECT_EQ(dock.m_pPresetComboBox->currentIndex(), 0);
    EXPECT_FLOAT_EQ(dock.ParameterSlider(1, 4)->getValueF(), 0.0f);  // absent: 0, not the default
    // Unlike the sliders of the operators, the dynamics value has a default of its own, 0.5, when
    // its key is missing.
    EXPECT_FLOAT_EQ(dock.GetDynamics(), 0.5f);
    EXPECT_FALSE(dock.m_pDeGhostGroupBox->isChecked());
    EXPECT_TRUE(dock.m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_EQ(dock.m_pDeGhostLocalComboBox->currentIndex(), 2);
    EXPECT_TRUE(dock.m_pDeGhostPanoramaCheckBox->isChecked());  // absent: unchanged
    EXPECT_FALSE(dock.m_pDepthmapInvertButton->isChecked());
}

TEST_F(OperatorDock, OutOfRangeIndicesFromAProjectKeepTheDefaultsWithALogLine) {
    ProjectFile file;
    HDRRAWDevelopmentWindow dialog;
    HDROperatorDockWidget dock(QStringLiteral("t"));
    dock.SetDevelopmentWindow(&dialog);
    {
        QSettings s(file.path(), QSettings::IniFormat);
        // Preset 99 lies beyond the five entries, the two other indices are negative, and the
        // dynamics value is no usable number. The slider value 0.6 between them is valid and has
        // to survive the errors around it.
        s.setValue(QStringLiteral("OperatorDock/Preset"), 99);
        s.setValue(QStringLiteral("OperatorDock/Operator"), -3);
        s.setValue(QStringLiteral("OperatorDock/m_pDeGhostLocalComboBox"), -1);
        s.setValue(QStringLiteral("OperatorDock/Operator0000/Parameter0002"), 0.6f);
        s.setValue(QStringLiteral("OperatorDock/Sigmoid"), QStringLiteral("nan"));
    }
    QSettings s(file.path(), QSettings::IniFormat);
    kftest::StdoutCapture out;
    dock.Load(&s, QString());
    const QString log = out.Text();
    // The blank after "Operator" matters: without it the text would also be found in keys such as
    // "OperatorDock/Operator0000/Parameter0002".
    for (const char* k : {"OperatorDock/Preset", "OperatorDock/Operator ", "OperatorDock/m_pDeGhostLocalComboBox",
                          "OperatorDock/Sigmoid"})
        EXPECT_TRUE(log.contains(QLatin1String(k))) << k << "\n" << log.toStdString();
    EXPECT_EQ(dock.m_pOperatorList->currentRow(), 0);
    EXPECT_EQ(dock.GetOperatorKernel(), QStringLiteral("MP_calcPixelHDRaverage"));
    EXPECT_EQ(dock.m_pPresetComboBox->currentIndex(), 0);
    // Index 0 shown, not applied: the loaded value stays.
    EXPECT_FLOAT_EQ(parameter(dock, 2), 0.6f);
    EXPECT_FALSE(dock.IsPresetModified() && dock.m_pPresetComboBox->currentIndex() < 0);
    EXPECT_EQ(dock.m_pDeGhostLocalComboBox->currentIndex(), 2);
    // The dialog gets the default that was kept and not the -1 from the file.
    EXPECT_EQ(dialog.m_pDeGhostLocalComboBox->currentIndex(), 2);
    EXPECT_FLOAT_EQ(dock.GetDynamics(), 0.5f);
    // The next slider change finds index 0 already shown: no preset is
    // applied behind the user's back.
    dock.parameterSliderValueChanged();
    // The preset shown at index 0 would set 0.2. As the combo is there already, no index change
    // happens and the loaded 0.6 stays.
    EXPECT_FLOAT_EQ(parameter(dock, 2), 0.6f);
}

// ---- screenshots ----

TEST_F(OperatorDock, Screenshots) {
    English english;
    // The title is translated by the caller and passed in, so the English texts have to be
    // installed by now.
    HDROperatorDockWidget dock(QCoreApplication::translate("HDRMainWindow", "HDR Algorithmen"));
    dock.UpdateSendToButtonStyles();
    kftest::ShowAndWait(&dock);
    kftest::Screenshot(&dock, QStringLiteral("operator_dock"));
    // The dock as it starts: its title and the first preset, averaging.
    kftest::ExpectShows(&dock, {QCoreApplication::translate("HDRMainWindow", "HDR Algorithmen"),
                                QStringLiteral("Average")});
    EXPECT_EQ(dock.GetOperatorKernel(), QStringLiteral("MP_calcPixelHDRaverage"));
    EXPECT_FALSE(dock.m_pOperatorList->isVisible());

    // "Entropie" with every group shown, as a developer would inspect them.
    dock.m_pPresetComboBox->setCurrentIndex(3);
    // The dock has a fixed height of 90. Both limits have to be lifted before it can grow to show
    // the hidden groups.
    dock.setMinimumHeight(0);
    dock.setMaximumHeight(QWIDGETSIZE_MAX);
    // As a named variable the list keeps its elements for the rest of the test, so it can be used
    // for showing the groups and again for checking them.
    const std::initializer_list<QWidget*> groups{
        dock.m_pOperatorList,       dock.m_pSmoothingGroupBox, dock.m_pParameterGroupBox, dock.m_pFusionGroupBox,
        dock.m_pDeGhostGroupBox,    dock.m_pDeGhostLocalCheckBox, dock.m_pDeGhostLocalComboBox,
        dock.m_pDeGhostBlendSlider, dock.m_pDeGhostSlider,     dock.m_pDeGhostPanoramaCheckBox,
        dock.m_pDepthmapGroupBox,   dock.m_pSigmoidGroupBox,   dock.m_pDynamicRangeLabel};
    for (QWidget* w : groups) w->show();
    // A series and full-size mode are needed for the label to show a ratio; in preview mode it
    // could show the note instead.
    host.hasSeries = true;
    host.preview = false;
    dock.UpdateDynamicRangeLabel();
    // The content takes its new size first, because the dock's height on the next line is derived
    // from it.
    dock.m_pContentWidget->adjustSize();
    dock.resize(dock.width(), dock.m_pContentWidget->height() + 40);
    kftest::Screenshot(dock.m_pContentWidget, QStringLiteral("operator_dock_entropy_expanded"));
    // Every group in view, the entropy preset chosen and the dynamic range
    // of the series told (in full-size mode).
    for (QWidget* w : groups) EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(dock.m_pPresetComboBox->currentIndex(), 3);
    EXPECT_EQ(dock.GetOperatorKernel(), QStringLiteral("MP_calcPixelFastHDRentropy"));
    kftest::ExpectShows(dock.m_pContentWidget,
                        {dock.m_pPresetComboBox->itemText(3), dock.m_pDynamicRangeLabel->text()});
    EXPECT_TRUE(dock.m_pDynamicRangeLabel->text().contains(QLatin1String(":1"))) << dock.m_pDynamicRangeLabel->text().toStdString();

    // A second dock, since the first has been enlarged and shows groups that a user would not see.
    HDROperatorDockWidget handoff(QCoreApplication::translate("HDRMainWindow", "HDR Algorithmen"));
    handoff.SetImportApplication(QStringLiteral("Photoshop"), QStringLiteral("FILTER"));
    kftest::ShowAndWait(&handoff);
    kftest::Screenshot(&handoff, QStringLiteral("operator_dock_filter_handoff"));
    // A filter hand-off: back to the program that called, or cancel.
    EXPECT_TRUE(handoff.m_pExportPSButton->isVisible());
    // isVisible() can be asked here, unlike in the tests above, because this dock has really been
    // shown.
    EXPECT_TRUE(handoff.m_pExportCancelButton->isVisible());
    EXPECT_FALSE(handoff.m_pExportLRButton->isVisible());
    kftest::ExpectShows(&handoff, {QStringLiteral("Export -> Photoshop"), QStringLiteral("Cancel")});
}

}  // namespace

// The texts the dock puts together at run time (preset keys, smoothing
// words, the definition file's names, slider words and tooltips) are found in
// no source line, so only this catches one lost from a translation file.
TEST(OperatorDefinitions, EveryTextBuiltAtRunTimeIsTranslatedInEveryLanguage) {
    QString error;
    const std::vector<kfops::SOperatorDefinition> ops =
        kfops::ReadOperatorDefinitions(kfops::ShippedOperatorDefinitions(), &error);
    ASSERT_FALSE(ops.empty()) << error.toStdString();
    // Pairs of translation context and source text. The contexts are string literals, so the
    // stored pointers remain valid.
    std::vector<std::pair<const char*, QString>> texts;
    // Row 0 is left out because it belongs to no operator and has no preset text.
    for (int row = 1; row < kfops::kPresetRows; ++row) texts.emplace_back("HDROperatorDockWidget", kfops::PresetKey(row));
    for (const auto& s : kfops::kSmoothing) texts.emplace_back("HDROperatorDockWidget", QString::fromUtf8(s.text));
    for (const auto& op : ops) {
        texts.emplace_back("HDROperators.xml", op.name);
        // The tooltip's key is put together from a prefix and the kernel name, so renaming a
        // kernel also needs a new entry in the translation files.
        texts.emplace_back("HDROperators.xml", QStringLiteral("tooltip ") + op.kernel);
        for (const auto& p : op.parameters) {
            // Slots that are hidden or not defined hold no value and have no texts.
            if (!p) continue;
            for (const QString* t : {&p->name, &p->low, &p->high, &p->tooltip})
                if (!t->trimmed().isEmpty()) texts.emplace_back("HDROperators.xml", *t);
        }
    }
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/translations/");
    for (const char* locale : {"en_GB", "en_US", "fr_FR", "it_IT", "es_ES"}) {
        SCOPED_TRACE(locale);
        // The translator is asked directly and never installed. QCoreApplication would fall back
        // to the source text for a missing entry, while the translator itself returns an empty
        // string that the check can see.
        QTranslator translator;
        // The ASSERT ends the test at the first language whose file cannot be loaded, and
        // SCOPED_TRACE names that language in the message.
        ASSERT_TRUE(translator.load(dir + QStringLiteral("halvane_%1.qm").arg(QLatin1String(locale))));
        for (const auto& [context, text] : texts)
            EXPECT_FALSE(translator.translate(context, text.toUtf8().constData()).isEmpty())
                << context << " / " << text.toStdString();
    }
}

}  // namespace operator_dock_test
