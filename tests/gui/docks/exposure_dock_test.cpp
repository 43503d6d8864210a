// The exposure series dock and its exposure panel: filling from the model,
// the slider mapping, the radio-like thumbnails, the refused last untick,
// the weight presets with their marker, the project key, the plural title
// and screenshots of the dock's main states.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <algorithm>
#include <memory>

#include "common/test_images.h"
#include "gui/controls.h"
#include "gui/docks/exposure_dock.h"
#include "gui/docks/exposure_dock_host.h"
#include "gui/docks/exposure_group_box.h"
#include "gui/exposure_label.h"
#include "gui/gui_support.h"
#include "gui/hdr_slider.h"
#include "gui/spin_boxes.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

namespace {

// An exposure of the astronaut crop, re-exposed to ev by the model, with a
// weight map that favours its mid-tones (so the weight thumbnail shows one).
CExposure* MakeExposure(const QString& name, float ev) {
    // The result is a plain new object that the caller must own: tests put it in a unique_ptr or
    // append it to a series, which then holds it.
    const kftest::Rgb16Image photo = kftest::photoCrop();
    auto* e = new CExposure();
    // Without a photo, or when Allocate fails, the exposure comes back without name and pixels,
    // but never as null, so callers can dereference it without a check.
    if (photo.width == 0 || !e->Allocate(photo.width, photo.height)) return e;
    // std::copy does not enlarge its target, so Allocate has to have sized m_vImage before this
    // line.
    std::copy(photo.px.begin(), photo.px.end(), e->m_vImage.begin());
    e->m_sFileName = name;
    // The preview and the average luminance are refreshed once the pixels are in place; the
    // luminance preset test later computes its expected weight from this average.
    e->UpdatePreview();
    e->UpdateAverageLuminance();
    // 0.5 is the neutral exposure value, shown as 0 on the slider, so the photo stays as it is for
    // that value.
    if (ev != 0.5f) e->ReExpose(ev);
    auto fillWeights = [](const std::vector<uint16_t>& rgb, std::vector<uint16_t>& map) {
        for (size_t i = 0; i < map.size(); ++i) {
            // The three factors add up to 1, so after the division by 65535 the brightness lies
            // between 0 and 1.
            const float l = (0.3f * rgb[3 * i] + 0.5f * rgb[3 * i + 1] + 0.2f * rgb[3 * i + 2]) / 65535.0f;
            // A triangle with its peak at mid-grey. Brightness 0.5 gives 1.0 and so 65535, 0.25
            // gives 0.5 and so 32768, and black or white gives 0 and so 1. Because of the added 1
            // no weight is ever zero.
            map[i] = uint16_t(std::clamp(1.0f - 2.0f * std::abs(l - 0.5f), 0.0f, 1.0f) * 65534.0f + 1.0f);
        }
    };
    // This runs after ReExpose, so the weights belong to the re-exposed pixels. The map's size
    // drives the loop, hence the image must hold three values for each map entry.
    fillWeights(e->m_vImage, e->m_vWeightMap);
    fillWeights(e->m_vPreviewImage, e->m_vPreviewWeightMap);
    return e;
}

// Records the refresh requests of the panel.
class RecordingHost : public kfexposure::IExposureDockHost {
public:
    // The object registers itself for its own lifetime and clears the registration in the
    // destructor. Declared as a local of a test, it is gone again before the fixture is torn down,
    // and only one such host can be registered at a time.
    RecordingHost() { kfexposure::SetExposureDockHost(this); }
    ~RecordingHost() override { kfexposure::SetExposureDockHost(nullptr); }
    void RefreshExposureDock() override { ++refreshes; }
    int refreshes = 0;
};

// The main window as the panel's signals see it: records each call with the
// selection of the thumbnails at that moment, and keeps a weight preset
// unless the weight carries the preset marker.
class FakeMainWindow : public QMainWindow {
    Q_OBJECT
public:
    // One text per call, in the order of arrival, so a test can compare the whole sequence at
    // once.
    QStringList calls;
    // Set by the fixture after the dock exists. selection() and globalWeightChanged() dereference
    // it without a check.
    HDRExposureDockWidget* dock = nullptr;
    // The exposure's weight as it was when the signal arrived, before the slot overwrites it. This
    // is the one place where a test can still see the marker -1.
    float weightAtSignal = 0.0f;

    // Two digits, the colour thumbnail first: "10" means that colour is selected and the weight
    // map is not.
    QString selection() const {
        HDRExposureGroupBox* b = dock->GroupBox();
        return QStringLiteral("%1%2").arg(int(b->ColourLabel()->IsSelected())).arg(int(b->WeightLabel()->IsSelected()));
    }

public slots:
    // The flag goes into the model, as the tests with several exposures expect of a main window. A
    // null exposure is recorded and otherwise ignored.
    void activateExposure(CExposure* e, bool on) {
        calls << QStringLiteral("activate %1").arg(on);
        if (e) e->m_bActive = on;
    }
    void syntheticExposure(CExposure*) { calls << QStringLiteral("synthetic"); }
    void deleteExposure(CExposure*) { calls << QStringLiteral("delete"); }
    void displayExposureColour(CExposure*) { calls << QStringLiteral("colour ") + selection(); }
    void displayExposureWeightmap(CExposure*) { calls << QStringLiteral("weight ") + selection(); }
    // The old weight has to be looked at before it is overwritten. With -1 the change comes from a
    // preset and the combo keeps its index; with another value, such as 0.5, the user moved the
    // slider and the combo goes to index 0, custom weights. In both cases the new weight is stored
    // at the end.
    void globalWeightChanged(CExposure* e, float weight) {
        calls << QStringLiteral("weight %1").arg(double(weight), 0, 'f', 2);
        weightAtSignal = e->m_fGlobalWeight;
        if (e->m_fGlobalWeight != -1.0f) dock->ResetPresetToIndex(0);
        e->m_fGlobalWeight = weight;
    }
    void synExposureValueChanged(CExposure*, float value) { calls << QStringLiteral("ev %1").arg(double(value), 0, 'f', 2); }
};

// The window owns the dock and the dock's panel, while the exposures belong to the separate
// series. The panel only points at them, so the fixture has to keep the two lifetimes in step.
class ExposureDockTest : public ::testing::Test {
protected:
    // No connection to the window's slots is made here. The dock gets the window as its parent,
    // and the calls the tests find recorded show that it links its panel's signals to them.
    void SetUp() override {
        window = std::make_unique<FakeMainWindow>();
        dock = new HDRExposureDockWidget(QStringLiteral("Belichtungsreihe"), window.get());
        window->addDockWidget(Qt::LeftDockWidgetArea, dock);
        window->setCentralWidget(new QWidget(window.get()));
        window->dock = dock;
        box = dock->GroupBox();
        // The exposure of the last signal of the panel.
        auto record = [this](CExposure* e) { last = e; };
        // These connections have no context object and so last as long as the panel. That is short
        // enough, since TearDown deletes the window, and the panel with it, before the fixture
        // whose member they write goes away.
        QObject::connect(box, &HDRExposureGroupBox::activateExposure, [=](CExposure* e, bool) { record(e); });
        QObject::connect(box, &HDRExposureGroupBox::syntheticExposure, record);
        QObject::connect(box, &HDRExposureGroupBox::deleteExposure, record);
        QObject::connect(box, &HDRExposureGroupBox::globalWeightChanged, [=](CExposure* e, float) { record(e); });
    }
    // The window goes first, so that the panel disappears while the exposures it points at still
    // exist.
    void TearDown() override {
        window.reset();
        series.reset();
    }
    // A series of the darkened, the normal (master) and the brightened photo,
    // as the model sorts it: darkest first.
    CExposureSeries* MakeSeries(int count = 3) {
        // Assigning deletes an earlier series together with its exposures, so a panel that showed
        // one of them needs a refill before it is used again. Creating a series is also enough for
        // the dock to find a current one, even if it was never passed to UpdateExposures.
        series = std::make_unique<CExposureSeries>();
        series->AppendExposure(MakeExposure(QStringLiteral("astronaut.tif"), 0.5f));
        // The order of appending is not the order of the series. With two or three images index 0
        // is the darkened photo, and only with one image is it the master.
        if (count > 1) series->AppendExposure(MakeExposure(QStringLiteral("astronaut_dunkel.tif"), 0.3f));
        if (count > 2) series->AppendExposure(MakeExposure(QStringLiteral("astronaut_hell.tif"), 0.7f));
        return series.get();
    }
    void Show() {
        // A fixed size, set before the window is shown, keeps the screenshots comparable.
        window->resize(420, 640);
        kftest::ShowAndWait(window.get());
    }
    // The user types a value into the slider's number field.
    static void Type(HDRSlider* slider, int value) { slider->spinBox()->setValue(value); }

    // Declared first, so it is constructed before the window and destroyed after it.
    kftest::FakeFrameHost frame;
    std::unique_ptr<FakeMainWindow> window;
    std::unique_ptr<CExposureSeries> series;
    HDRExposureDockWidget* dock = nullptr;
    HDRExposureGroupBox* box = nullptr;
    // The address is a placeholder that can be no exposure. It lets a test tell "no signal yet"
    // from a signal that carried a null exposure. It may be compared but never dereferenced.
    CExposure* last = reinterpret_cast<CExposure*>(&box);  // no signal yet
};

}  // namespace

// The starting state that the other tests build on, with neither a series nor an exposure given.
TEST_F(ExposureDockTest, ANewDockHoldsAnEmptyPanelAndAHiddenPresetSelector) {
    EXPECT_TRUE(box->isHidden() || !box->isVisible());
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isCheckable());
    EXPECT_EQ(box->Spacer()->height(), 80);
    EXPECT_TRUE(box->SyntheticCheckBox()->isHidden());
    EXPECT_TRUE(dock->WeightPresetGroup()->isHidden());
    EXPECT_EQ(dock->WeightPresetComboBox()->count(), 5);
    // Index 1 stands for equal weights and index 0 for custom ones, so a new dock starts with
    // equal weights.
    EXPECT_EQ(dock->WeightPresetComboBox()->currentIndex(), 1);
    EXPECT_EQ(dock->ShownCount(), 0);
    // Being registered is what lets IProject::SaveAll and LoadAll reach the dock without being
    // handed it.
    EXPECT_TRUE(dock->IsRegistered());
    EXPECT_EQ(box->ColourLabel()->size(), QSize(104, 60));
    EXPECT_EQ(box->WeightLabel()->size(), QSize(104, 60));
    EXPECT_TRUE(box->toolTip().startsWith(QStringLiteral("<H4><p>")));
}

// Each row fills the panel and then empties it again, so every state is entered from the empty
// panel and left completely.
TEST_F(ExposureDockTest, FillingFollowsMasterSyntheticAndActive) {
    struct Row {
        const char* name;
        bool master, synthetic, active;
    } rows[] = {
        {"master", true, false, true},
        {"other exposure", false, false, true},
        {"synthetic exposure", false, true, true},
        {"inactive exposure", false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<CExposure> e(MakeExposure(QStringLiteral("bild.tif"), 0.5f));
        e->m_bMaster = r.master;
        e->m_bSynthetic = r.synthetic;
        e->m_bActive = r.active;
        // The second argument decides how much is filled: false takes over the whole exposure,
        // true redraws the thumbnails only.
        box->SetExposure(e.get(), false);
        // The window is never shown in this test, so isVisible() would be false throughout.
        // isHidden() tells what the panel itself has set.
        EXPECT_FALSE(box->isHidden());
        EXPECT_TRUE(box->isCheckable());
        EXPECT_EQ(box->isChecked(), r.active);
        EXPECT_EQ(box->title(), QStringLiteral("bild.tif"));
        EXPECT_EQ(box->MasterLabel()->isHidden(), !r.master);
        // A master is never offered for deletion.
        EXPECT_EQ(box->DeleteButton()->isHidden(), r.master);
        // The synthetic switch follows the model but never shows.
        EXPECT_EQ(box->SyntheticCheckBox()->isChecked(), r.synthetic);
        EXPECT_TRUE(box->SyntheticCheckBox()->isHidden());
        // The casts give the list one element type. These are the controls that follow the active
        // flag; the weight thumbnail is not among them.
        for (QWidget* w : {static_cast<QWidget*>(box->DeleteButton()), static_cast<QWidget*>(box->ColourLabel()),
                           static_cast<QWidget*>(box->WeightSlider()),
                           static_cast<QWidget*>(box->ExposureValueSlider())})
            EXPECT_EQ(w->isEnabled(), r.active) << w->metaObject()->className();
        EXPECT_FALSE(box->ColourLabel()->pixmap().isNull());
        EXPECT_FALSE(box->WeightLabel()->pixmap().isNull());
        EXPECT_TRUE(box->Spacer()->isHidden());
        EXPECT_EQ(box->Exposure(), e.get());
        // Emptying the panel here also matters for lifetime: the exposure is deleted at the end of
        // the loop body, and the panel must not keep pointing at it.
        box->SetExposure(nullptr, false);
        EXPECT_TRUE(box->isHidden());
        EXPECT_FALSE(box->isCheckable());
        EXPECT_TRUE(box->title().isEmpty());
        EXPECT_TRUE(box->ColourLabel()->pixmap().isNull());
        EXPECT_EQ(box->Exposure(), nullptr);
    }
}

TEST_F(ExposureDockTest, ThumbnailsOnlyRedrawsThePicturesAndNothingElse) {
    MakeSeries(1);
    CExposure* e = series->GetExposure(0);
    box->SetExposure(e, false);
    const QImage before = box->ColourLabel()->pixmap().toImage();
    std::unique_ptr<CExposure> other(MakeExposure(QStringLiteral("anderes.tif"), 0.5f));
    // The other exposure differs in name, active flag, weight and brightness, so anything a full
    // fill would take over shows up in the checks below.
    other->m_bActive = false;
    other->m_fGlobalWeight = 0.9f;
    other->ReExpose(0.2f);
    box->SetExposure(other.get(), true);
    EXPECT_NE(box->ColourLabel()->pixmap().toImage(), before);
    // The panel shows the pictures of one exposure and still works on another. Signals and
    // controls keep referring to the first one.
    EXPECT_EQ(box->Exposure(), e);
    EXPECT_EQ(box->title(), QStringLiteral("astronaut.tif"));
    EXPECT_TRUE(box->isChecked());
    // 50 is the weight 0.5 of the first exposure; the other one's 0.9 would have given 90.
    EXPECT_EQ(box->WeightSlider()->value(), 50);
    // Without an exposure nothing changes at all.
    const QImage now = box->ColourLabel()->pixmap().toImage();
    box->SetExposure(nullptr, true);
    EXPECT_EQ(box->ColourLabel()->pixmap().toImage(), now);
    EXPECT_EQ(box->Exposure(), e);
}

// The weight is shown in hundredths and cut off, not rounded: 0.257 becomes 25. The exposure value
// is shown as its distance from 0.5 times 200, so 0.25 becomes -50 and 1.0 becomes 100.
TEST_F(ExposureDockTest, SlidersMapTheModelValues) {
    MakeSeries(1);
    CExposure* e = series->GetExposure(0);
    QSignalSpy weights(box, &HDRExposureGroupBox::globalWeightChanged);
    QSignalSpy values(box, &HDRExposureGroupBox::synExposureValueChanged);
    struct Row {
        float weight, ev;
        int shownWeight, shownEv;
    } rows[] = {{0.5f, 0.5f, 50, 0}, {0.257f, 0.0f, 25, -100}, {1.0f, 1.0f, 100, 100}, {0.0f, 0.25f, 0, -50}};
    for (const Row& r : rows) {
        e->m_fGlobalWeight = r.weight;
        e->m_fExposureValue = r.ev;
        box->SetExposure(e, false);
        EXPECT_EQ(box->WeightSlider()->value(), r.shownWeight) << r.weight;
        EXPECT_EQ(box->ExposureValueSlider()->value(), r.shownEv) << r.ev;
    }
    EXPECT_EQ(weights.count(), 0);  // filling from the model reports nothing
    EXPECT_EQ(values.count(), 0);

    // What the user sets is reported as the model's value.
    Type(box->WeightSlider(), 25);
    // The last row left the slider at 0, so typing 25 is one real change. The ASSERT stops the
    // test before the first entry of an empty spy is read.
    ASSERT_EQ(weights.count(), 1);
    EXPECT_EQ(last, e);
    EXPECT_FLOAT_EQ(weights[0][1].toFloat(), 0.25f);
    // The way back is shown / 200 + 0.5. Each value differs from the one before, starting at -50,
    // because a spin box reports nothing when it is set to the value it already has.
    const std::pair<int, float> evs[] = {{-100, 0.0f}, {100, 1.0f}, {0, 0.5f}};
    for (const auto& [shown, reported] : evs) {
        Type(box->ExposureValueSlider(), shown);
        EXPECT_FLOAT_EQ(values.last()[1].toFloat(), reported) << shown;
    }
    // Refilled from the model, the user's return to the value reported
    // before is a change again and reaches the main window.
    e->m_fGlobalWeight = 0.5f;
    // The refill moves the slider silently from 25 to 50. Typing 25 is then a change for the spin
    // box, and the panel must not suppress it as a value it has already reported.
    box->SetExposure(e, false);
    Type(box->WeightSlider(), 25);
    EXPECT_EQ(weights.count(), 2);
}

// Three ways to provoke a signal, a direct slot call, a typed value and a click, all have to end
// without one, because there is no exposure to report.
TEST_F(ExposureDockTest, SlidersReportNothingWhileThePanelIsEmpty) {
    QSignalSpy weights(box, &HDRExposureGroupBox::globalWeightChanged);
    QSignalSpy values(box, &HDRExposureGroupBox::synExposureValueChanged);
    QSignalSpy colour(box, &HDRExposureGroupBox::displayExposureColour);
    box->sliderWeightValueChanged();
    Type(box->ExposureValueSlider(), 40);
    kftest::Click(box->ColourLabel(), QPoint(10, 10));
    // Counts cannot be negative, so a sum of 0 means that each of the three signals stayed silent.
    EXPECT_EQ(weights.count() + values.count() + colour.count(), 0);
    // A direct call, not from the slider, reports no exposure value.
    MakeSeries(1);
    box->SetExposure(series->GetExposure(0), false);
    box->sliderSynExposureValueChanged();
    EXPECT_EQ(values.count(), 0);
}

TEST_F(ExposureDockTest, ThumbnailsAreExclusiveLikeRadioButtons) {
    MakeSeries();
    dock->UpdateExposures(series.get(), false);
    // Created after the first fill, so that only the refreshes caused by the clicks are counted.
    RecordingHost host;
    HDRExposureLabel* colour = box->ColourLabel();
    HDRExposureLabel* weight = box->WeightLabel();
    struct Step {
        HDRExposureLabel* clicked;
        const char* call;  // with the selection the main window saw
        bool colourSelected, weightSelected, toggle;
    } steps[] = {
        {colour, "colour 00", true, false, true},   // shows the colour image
        {weight, "weight 10", false, true, true},   // switches to the weight map; the colour one unselects
        {weight, "weight 01", false, false, false}, // back to the result
        {colour, "colour 00", true, false, true},
        {colour, "colour 10", false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.call);
        // Clearing in each step lets the comparison below demand exactly one call per click.
        window->calls.clear();
        kftest::Click(s.clicked, QPoint(20, 20));
        EXPECT_EQ(window->calls, QStringList({QLatin1String(s.call)}));
        EXPECT_EQ(colour->IsSelected(), s.colourSelected);
        EXPECT_EQ(weight->IsSelected(), s.weightSelected);
        EXPECT_EQ(box->DisplayToggle(), s.toggle);
    }
    // One refresh for each of the five clicks, whether it switched a thumbnail on or off.
    EXPECT_EQ(host.refreshes, 5);
    // The fifth step left both thumbnails off, so another click is needed to have something to
    // reset. The toggle and the highlight are reset by separate calls; a null series leaves the
    // toggle alone.
    kftest::Click(colour, QPoint(20, 20));
    dock->ResetDisplayToggle(nullptr);
    EXPECT_TRUE(box->DisplayToggle());
    dock->ResetDisplayToggle(series.get());
    EXPECT_FALSE(box->DisplayToggle());
    dock->resetLabelHighlights();
    EXPECT_FALSE(colour->IsSelected());
}

TEST_F(ExposureDockTest, ThePanelsSignalsReachTheMainWindow) {
    MakeSeries();
    dock->UpdateExposures(series.get(), false);
    // All three exposures are active, so switching one off is allowed and reaches the window.
    box->activateClicked(false);
    box->syntheticClicked();
    box->deleteClicked();
    Type(box->WeightSlider(), 30);
    // 50 on the slider is 50 / 200 + 0.5 = 0.75, the value in the last recorded call.
    Type(box->ExposureValueSlider(), 50);
    EXPECT_EQ(window->calls, QStringList({"activate 0", "synthetic", "delete", "weight 0.30", "ev 0.75"}));
    // A weight of the user's makes the weights custom.
    EXPECT_EQ(dock->WeightPresetComboBox()->currentIndex(), 0);
}

// At least one exposure has to stay active. With two active the first untick goes through; with
// one left the panel ticks itself again and sends nothing.
TEST_F(ExposureDockTest, UntickingTheLastActiveExposureIsRefused) {
    MakeSeries(2);
    CExposure* first = series->GetExposure(0);
    box->SetExposure(first, false);
    QSignalSpy activate(box, &HDRExposureGroupBox::activateExposure);
    // The user unticks the title (as QGroupBox reports a click on its box).
    auto untick = [&] {
        // setChecked() alone emits no clicked(), so the lambda does both things a real click would
        // do, in the same order.
        box->setChecked(false);
        emit box->clicked(false);
    };
    untick();
    ASSERT_EQ(activate.count(), 1);
    EXPECT_EQ(last, first);
    EXPECT_FALSE(activate[0][1].toBool());
    EXPECT_FALSE(box->DeleteButton()->isEnabled());
    EXPECT_FALSE(box->WeightSlider()->isEnabled());
    EXPECT_FALSE(box->ExposureValueSlider()->isEnabled());

    // The main window set the flag; now only one exposure is active.
    first->m_bActive = false;
    series->GetExposure(1)->m_bActive = true;
    box->SetExposure(series->GetExposure(1), false);
    // The count staying at 1 is the important part: a refused untick must not reach the main
    // window, which would store the flag.
    untick();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(activate.count(), 1);
    // Ticking again is always allowed.
    box->SetExposure(first, false);
    box->setChecked(true);
    emit box->clicked(true);
    EXPECT_EQ(activate.count(), 2);
    EXPECT_TRUE(activate.last()[1].toBool());
    EXPECT_TRUE(box->DeleteButton()->isEnabled());
}

TEST_F(ExposureDockTest, DeleteAndSyntheticAskTheMainWindowFirst) {
    RecordingHost host;
    QSignalSpy deleted(box, &HDRExposureGroupBox::deleteExposure);
    QSignalSpy synthetic(box, &HDRExposureGroupBox::syntheticExposure);
    // Empty: the synthetic switch asks for a new synthetic exposure.
    box->syntheticClicked();
    ASSERT_EQ(synthetic.count(), 1);
    // Null here is a reported value and not the initial one, which is the placeholder address set
    // by the fixture.
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(host.refreshes, 1);
    MakeSeries();
    dock->UpdateExposures(series.get(), false);
    box->syntheticClicked();
    EXPECT_EQ(last, series->GetExposure(0));
    // With an exposure in the panel the request goes out without a refresh, so the count stays
    // where the empty panel's request left it.
    EXPECT_EQ(host.refreshes, 1);
    Show();
    // The first of three exposures is the darkened one and not the master, so its delete button is
    // offered.
    kftest::Click(box->DeleteButton(), QPoint(5, 5));
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(last, series->GetExposure(0));
    EXPECT_EQ(host.refreshes, 2);
}

TEST_F(ExposureDockTest, UpdateExposuresShowsTheFirstExposureUnderAPluralTitle) {
    QTranslator english;
    // The English file is optional and its checks are skipped without it. The German one is
    // required although the texts are German, because Qt takes the forms of a counted text from a
    // translation file.
    const bool haveEnglish =
        english.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/halvane_en_GB.qm"));
    QTranslator german;
    ASSERT_TRUE(german.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/halvane_de_DE.qm")));
    struct Row {
        int count;
        const char* german;
        const char* english;
    } rows[] = {{1, "Belichtungsreihe mit 1 Bild", "Exposure series with 1 image"},
                {3, "Belichtungsreihe mit 3 Bildern", "Exposure series with 3 images"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        MakeSeries(r.count);
        // The title is put together during UpdateExposures, so the translator has to be installed
        // before the call. It is removed afterwards so that the two languages do not mix.
        QCoreApplication::installTranslator(&german);
        const int h = box->height();
        dock->UpdateExposures(series.get(), false);
        EXPECT_EQ(dock->m_sTitle, QString::fromUtf8(r.german));
        EXPECT_EQ(dock->ShownCount(), 1);
        EXPECT_EQ(box->Exposure(), series->GetExposure(0));
        // The content is 20 pixels higher than the one panel, whatever the number of images, since
        // only the first exposure gets a panel.
        EXPECT_EQ(dock->m_pContentWidget->height(), h + 20);
        QCoreApplication::removeTranslator(&german);
        if (haveEnglish) {
            QCoreApplication::installTranslator(&english);
            dock->UpdateExposures(series.get(), false);
            EXPECT_EQ(dock->m_sTitle, QString::fromUtf8(r.english));
            QCoreApplication::removeTranslator(&english);
        }
    }
    // The window title is the dock's own; the stored title comes back with
    // the information switched off.
    dock->showInfo(false);
    EXPECT_TRUE(dock->windowTitle().contains(QStringLiteral("3")));

    // Thumbnails only on a series without exposures: nothing changes.
    CExposureSeries empty(false);
    const QString title = dock->m_sTitle;
    // With true only thumbnails are redrawn, and an empty series has none to offer, so title and
    // panel stay as they were.
    dock->UpdateExposures(&empty, true);
    EXPECT_EQ(dock->m_sTitle, title);
    EXPECT_EQ(box->Exposure(), series->GetExposure(0));
    // No series: empty and hidden, the plain title; count and height stay.
    const int height = dock->m_pContentWidget->height();
    dock->UpdateExposures(nullptr, false);
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(box->Exposure(), nullptr);
    EXPECT_EQ(dock->m_sTitle, QStringLiteral("Belichtungsreihe"));
    EXPECT_EQ(dock->ShownCount(), 1);
    EXPECT_EQ(dock->m_pContentWidget->height(), height);
}

TEST_F(ExposureDockTest, AWeightPresetReportsThroughTheMarker) {
    MakeSeries(1);
    CExposure* e = series->GetExposure(0);
    dock->UpdateExposures(series.get(), false);
    // The expected preset weight is computed before the preset runs. An average luminance of 0.4
    // gives 1 - 2 * 0.1 = 0.8, which the slider shows as int(80.8) = 80, and the exposure ends
    // with 0.80.
    const float lumWeight = std::clamp(1.0f - 2.0f * std::abs(e->m_fAverageLuminance - 0.5f), 0.0f, 1.0f);
    dock->WeightPresetComboBox()->setCurrentIndex(HDRExposureDockWidget::eWeightLuminance);
    ASSERT_EQ(window->calls.size(), 1);
    // The preset puts -1 into the exposure before it moves the slider. The window recognises the
    // marker in the resulting signal, leaves the combo alone and replaces -1 with the reported
    // weight.
    EXPECT_EQ(window->weightAtSignal, -1.0f);
    EXPECT_EQ(box->WeightSlider()->value(), int(101.0f * lumWeight));
    // The exposure ends with the slider's value; the preset index stays.
    EXPECT_FLOAT_EQ(e->m_fGlobalWeight, float(box->WeightSlider()->value()) / 100.0f);
    EXPECT_EQ(dock->WeightPresetComboBox()->currentIndex(), HDRExposureDockWidget::eWeightLuminance);

    // Without a current series nothing happens.
    series.reset();
    dock->UpdateExposures(nullptr, false);
    dock->comboBoxIndexChanged(1);
    EXPECT_EQ(window->calls.size(), 1);
    // ResetPresetToIndex changes the index only.
    MakeSeries(1);
    series->GetExposure(0)->m_fGlobalWeight = 0.8f;
    dock->ResetPresetToIndex(0);
    EXPECT_EQ(dock->WeightPresetComboBox()->currentIndex(), 0);
    // Neither a weight nor a call may result, because the main window uses this method while it is
    // handling a weight change itself.
    EXPECT_EQ(series->GetExposure(0)->m_fGlobalWeight, 0.8f);
    EXPECT_EQ(window->calls.size(), 1);
}

TEST_F(ExposureDockTest, APresetOnAnEmptyPanelLeavesNoMarkerBehind) {
    // A current series whose exposure the panel does not show (yet): the
    // preset's weight stays, never the marker.
    MakeSeries(1);
    series->GetExposure(0)->m_fGlobalWeight = 0.3f;
    // No slider signal can replace the marker here, because the panel holds no exposure. The
    // weight 0.3 therefore has to become 0.5 directly.
    dock->comboBoxIndexChanged(HDRExposureDockWidget::eWeightEqual);
    EXPECT_EQ(series->GetExposure(0)->m_fGlobalWeight, 0.5f);
    // The dock then shows the series.
    EXPECT_EQ(box->Exposure(), series->GetExposure(0));
}

TEST_F(ExposureDockTest, ThePresetIndexTravelsWithTheProject) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("project.ini"));
    {
        // QSettings writes its changes at the latest when it is destroyed, so the block closes it
        // before the file is opened again.
        QSettings settings(file, QSettings::IniFormat);
        IProject::SaveAll(&settings, dir.path());
    }
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("ExposureDock/Preset")).toInt(), 1);
    dock->ResetPresetToIndex(3);
    {
        QSettings settings(file, QSettings::IniFormat);
        dock->Save(&settings, dir.path());
    }
    // Index 0 and the weight 0.8 are set so that loading has to bring back index 3, and so that a
    // preset applied by mistake would show in the weight.
    dock->ResetPresetToIndex(0);
    MakeSeries(1);
    series->GetExposure(0)->m_fGlobalWeight = 0.8f;
    {
        QSettings settings(file, QSettings::IniFormat);
        IProject::LoadAll(&settings, dir.path());
    }
    EXPECT_EQ(dock->WeightPresetComboBox()->currentIndex(), 3);
    EXPECT_EQ(series->GetExposure(0)->m_fGlobalWeight, 0.8f);  // loading applies no preset

    // A project without the key: custom weights.
    QSettings none(dir.filePath(QStringLiteral("none.ini")), QSettings::IniFormat);
    dock->Load(&none, dir.path());
    EXPECT_EQ(dock->WeightPresetComboBox()->currentIndex(), 0);
}

TEST_F(ExposureDockTest, ABadPresetValueLoadsAsEqualWeightsWithALogLine) {
    QTemporaryDir dir;
    const char* values[] = {"abc", "7", "-1", "2.5", ""};
    for (const char* v : values) {
        SCOPED_TRACE(v);
        const QString file = dir.filePath(QStringLiteral("bad.ini"));
        QFile::remove(file);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The text is written by hand rather than through QSettings, so that the dock meets it
            // as it would stand in an edited project file.
            f.write(QByteArray("[ExposureDock]\nPreset=") + v + "\n");
        }
        // Index 3 is neither the custom index nor the fallback, so the 1 expected below can only
        // come from Load.
        dock->ResetPresetToIndex(3);
        QSettings settings(file, QSettings::IniFormat);
        kftest::StdoutCapture out;
        dock->Load(&settings, dir.path());
        EXPECT_EQ(dock->WeightPresetComboBox()->currentIndex(), 1);
        EXPECT_TRUE(out.Text().contains(QStringLiteral("ExposureDock/Preset"))) << out.Text().toStdString();
    }
}

TEST_F(ExposureDockTest, ConstructionLogsItsStepsAndScrollsToTop) {
    // The capture has to exist before the dock does, because the lines are written by its
    // constructor.
    kftest::StdoutCapture out;
    HDRExposureDockWidget other(QStringLiteral("Belichtungsreihe"));
    const QString text = out.Text();
    for (const char* step : {" ms - HDRWeightPresets", " ms - HDRGroupBoxes", " ms - spacerItem"})
        EXPECT_TRUE(text.contains(QLatin1String(step))) << step;
    QString info;
    other.getInfoText(info);
    EXPECT_FALSE(info.isEmpty());
    other.m_pScrollArea->verticalScrollBar()->setValue(10);
    other.ScrollToTop();
    EXPECT_EQ(other.m_pScrollArea->verticalScrollBar()->value(), 0);
}

TEST_F(ExposureDockTest, Screenshots) {
    QTranslator german;
    ASSERT_TRUE(german.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/halvane_de_DE.qm")));
    QCoreApplication::installTranslator(&german);
    MakeSeries();
    // The master alone first.
    CExposureSeries single;
    single.AppendExposure(MakeExposure(QStringLiteral("astronaut.tif"), 0.5f));
    dock->UpdateExposures(&single, false);
    Show();
    kftest::Screenshot(dock, QStringLiteral("exposure_dock_master"));
    // A synthetic exposure: the exposure value slider carries its value.
    CExposure* first = series->GetExposure(0);
    first->m_bSynthetic = true;
    first->m_fGlobalWeight = 0.35f;
    // This also moves the panel away from the local series before that one is destroyed at the end
    // of the test.
    dock->UpdateExposures(series.get(), false);
    // Pending layout and paint events have to be handled first, or the picture would show the
    // state before the change.
    QApplication::processEvents();
    kftest::Screenshot(dock, QStringLiteral("exposure_dock_synthetic"));
    // The weight map selected.
    kftest::Click(box->WeightLabel(), QPoint(20, 20));
    QApplication::processEvents();
    EXPECT_TRUE(box->WeightLabel()->IsSelected());
    kftest::Screenshot(dock, QStringLiteral("exposure_dock_weightmap"));
    QCoreApplication::removeTranslator(&german);
}

#include "exposure_dock_test.moc"
