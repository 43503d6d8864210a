// The exposure-stage edits driven on the document without a window: what they
// change in the series, whether they merge it again, that the view hears of a
// merge while the progress window is still up, and what real-time mode off
// leaves pending.
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <vector>

#include "common/core_fixture.h"
#include "document/edit_document.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/model_services.h"

namespace exposure_stage_test {

constexpr int kWidth = 96;
constexpr int kHeight = 64;

CExposure* makeExposure(int seed) {
    auto* e = new CExposure();
    EXPECT_TRUE(e->Allocate(kWidth, kHeight));
    for (size_t i = 0; i < e->m_vImage.size(); ++i) e->m_vImage[i] = uint16_t((i * 2654435761u + seed * 977u) % 60000u);
    for (size_t i = 0; i < e->m_vWeightMap.size(); ++i) e->m_vWeightMap[i] = uint16_t(i * 13 + seed);
    e->UpdatePreview();
    return e;
}

// Records the progress window's opening and closing and the real-time
// setting the document asks for.
class CRecordingControl : public kfdocument::IRunControl {
public:
    QStringList* log = nullptr;
    bool realTime = true;
    int open = 0;
    void BeginProgress(int steps, int delayMs) override {
        ++open;
        *log << QStringLiteral("begin %1 %2").arg(steps).arg(delayMs);
    }
    void EndProgress() override {
        --open;
        *log << QStringLiteral("end");
    }
    bool RealTimeMode() const override { return realTime; }
};

class ExposureStageTest : public CoreTest {
protected:
    CExposureSeries* series = nullptr;
    kfdocument::CEditDocument document;
    CRecordingControl control;
    QStringList events;

    void SetUp() override {
        CoreTest::SetUp();
        kfmodel::SetPreviewMode(false);
        series = new CExposureSeries();
        for (int k = 1; k <= 3; ++k) ASSERT_TRUE(series->AppendExposure(makeExposure(k)));
        series->CalculateHDR(true);
        document.m_pSeries = series;
        control.log = &events;
        document.SetRunControl(&control);
        QObject::connect(&document, &kfdocument::CEditDocument::seriesChanged,
                         [this](bool displayed, bool renew, bool thumbnails) {
                             events << QStringLiteral("series %1%2%3 open %4")
                                           .arg(int(displayed))
                                           .arg(int(renew))
                                           .arg(int(thumbnails))
                                           .arg(control.open);
                         });
        QObject::connect(&document, &kfdocument::CEditDocument::edited,
                         [this](bool pending) { events << (pending ? "pending" : "edited"); });
        QObject::connect(&document, &kfdocument::CEditDocument::displayChanged, [this](CExposure* e, bool colour) {
            events << QStringLiteral("display %1 %2").arg(indexOf(e)).arg(colour ? "colour" : "weights");
        });
        QObject::connect(&document, &kfdocument::CEditDocument::displayedExposureEdited,
                         [this] { events << "displayed edited"; });
    }
    void TearDown() override {
        document.SetRunControl(nullptr);
        document.m_pSeries = nullptr;
        delete series;
        CoreTest::TearDown();
    }
    int indexOf(const CExposure* e) const {
        for (size_t k = 0; k < series->m_vExposures.size(); ++k)
            if (series->m_vExposures[k] == e) return int(k);
        return -1;
    }
    CExposure* exposure(int k) const { return series->m_vExposures[size_t(k)]; }
};

// Every edit that changes the series merges it again once, under one progress
// window, and the view is told while that window is still up.
TEST_F(ExposureStageTest, EditsMergeAgainUnderTheProgressWindow) {
    const int delay = document.ProgressDelay();
    EXPECT_EQ(delay, 500);  // a small image: the window shows after half a second
    const QString begin = QStringLiteral("begin 1 %1").arg(delay);

    document.SetGlobalWeight(exposure(1), 0.9f);
    EXPECT_EQ(events, QStringList({begin, "series 111 open 1", "end"}));
    EXPECT_FLOAT_EQ(exposure(1)->m_fGlobalWeight, 0.9f);

    // The same weight again changes nothing: no merge, no window.
    events.clear();
    document.SetGlobalWeight(exposure(1), 0.9f);
    EXPECT_TRUE(events.isEmpty()) << events.join(", ").toStdString();

    events.clear();
    document.ActivateExposure(exposure(2), false);
    EXPECT_EQ(events, QStringList({begin, "series 010 open 1", "end"}));
    EXPECT_FALSE(exposure(2)->m_bActive);

    // An unchanged merge choice does not merge; forced, it does.
    kfdocument::SMergeSettings settings;
    settings.kernel = series->m_sMergeKernel;
    std::copy(&series->m_fParams[0][0], &series->m_fParams[0][0] + sizeof series->m_fParams / sizeof(float),
              &settings.params[0][0]);
    settings.dynamics = series->m_fDynamics;
    events.clear();
    document.ChangeMergeSettings(&settings, false);
    EXPECT_TRUE(events.isEmpty()) << events.join(", ").toStdString();
    document.ChangeMergeSettings(&settings, true);
    EXPECT_EQ(events, QStringList({begin, "series 111 open 1", "end"}));
    settings.dynamics = 0.8f;
    events.clear();
    document.ChangeMergeSettings(&settings, false);
    EXPECT_EQ(events, QStringList({begin, "series 111 open 1", "end"}));
    EXPECT_FLOAT_EQ(series->m_fDynamics, 0.8f);
    // Without settings the series keeps its copy.
    document.ChangeMergeSettings(nullptr, true);
    EXPECT_FLOAT_EQ(series->m_fDynamics, 0.8f);
    EXPECT_EQ(control.open, 0);
}

// With real-time mode off an edit changes the series and is only marked
// pending; nothing is merged until asked.
TEST_F(ExposureStageTest, RealTimeOffLeavesTheMergePending) {
    control.realTime = false;
    const std::vector<uint16_t> before = series->m_vImage;

    document.ActivateExposure(exposure(0), false);
    document.SetGlobalWeight(exposure(1), 0.2f);
    const kfdocument::SMergeSettings settings;
    document.ChangeMergeSettings(&settings, true);
    EXPECT_EQ(events, QStringList({"pending", "pending", "pending"}));
    EXPECT_FALSE(exposure(0)->m_bActive);
    EXPECT_FLOAT_EQ(exposure(1)->m_fGlobalWeight, 0.2f);
    EXPECT_EQ(series->m_vImage, before);

    // A new exposure value renews the exposure's pixels at once (under the
    // window) and the view shows them; the merge stays pending.
    events.clear();
    const std::vector<uint16_t> pixels = exposure(1)->m_vImage;
    document.SetExposureValue(exposure(1), exposure(1)->m_fExposureValue + 1.0f);
    EXPECT_EQ(events, QStringList({QStringLiteral("begin 1 %1").arg(document.ProgressDelay()), "end",
                                   "series 111 open 0", "pending"}));
    EXPECT_NE(exposure(1)->m_vImage, pixels);
    EXPECT_EQ(series->m_vImage, before);

    // Asked for, the merge runs whatever the setting.
    events.clear();
    document.RecalculateSeries();
    EXPECT_NE(series->m_vImage, before);
    EXPECT_EQ(events.size(), 2);
}

// The same exposure value is no change; a value that is not a number is one.
TEST_F(ExposureStageTest, ExposureValueChangesOnlyOnANewValue) {
    CExposure* e = exposure(0);
    document.SetExposureValue(e, e->m_fExposureValue);
    EXPECT_TRUE(events.isEmpty());
    document.SetExposureValue(nullptr, 1.0f);
    EXPECT_TRUE(events.isEmpty());
    document.SetExposureValue(e, std::nanf(""));
    EXPECT_FALSE(events.isEmpty());
}

// Asking for the shown exposure's colours or weight map again shows the
// series again; any other choice shows that exposure that way. A deleted
// exposure is never left on display.
TEST_F(ExposureStageTest, DisplayedExposureToggles) {
    struct Step {
        int exposure;
        bool colour;
        const char* shown;
    };
    const Step steps[] = {
        {0, true, "display 0 colour"},  {0, true, "display -1 colour"},   {0, false, "display 0 weights"},
        {0, true, "display 0 colour"},  {1, false, "display 1 weights"},  {1, false, "display -1 weights"},
        {2, false, "display 2 weights"}, {2, true, "display 2 colour"},
    };
    for (const Step& step : steps) {
        events.clear();
        document.ToggleDisplayedExposure(exposure(step.exposure), step.colour);
        EXPECT_EQ(events, QStringList({step.shown})) << step.exposure << " " << step.colour;
    }
    EXPECT_EQ(document.m_pDisplayedExposure, exposure(2));

    // The shown exposure removed leaves the display.
    CExposure* shown = exposure(series->m_pMaster == exposure(0) ? 1 : 0);
    document.ToggleDisplayedExposure(shown, true);
    ASSERT_EQ(document.m_pDisplayedExposure, shown);
    events.clear();
    document.DeleteExposure(shown);
    EXPECT_EQ(series->GetExposureCount(), 2);
    EXPECT_EQ(document.m_pDisplayedExposure, nullptr);
    EXPECT_EQ(events.mid(events.size() - 2), QStringList({"series 010 open 0", "edited"}));
}

}  // namespace exposure_stage_test
