// The image getters, the progress delay, the view refresh, the
// post-processing and view slots, rotation and mirroring, printing and the
// exposure-stage slots of the main window, on a real series.
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPrinter>
#include <QThread>
#include <atomic>
#include <cmath>
#include <numeric>

#include "app/progress_service.h"
#include "app/statistic.h"
#include "core/mp_buffers.h"
#include "gui_support.h"
#include "image_slots_support.h"
#include "pipeline/run_lock.h"

using namespace kfimgtest;

namespace {

quint64 checksum(const uint16_t* data, size_t count) {
    quint64 sum = 1469598103934665603ull;
    for (size_t i = 0; i < count; ++i) sum = (sum ^ data[i]) * 1099511628211ull;
    return sum;
}

quint64 checksumOf(const IExposure& image) {
    return checksum(image.m_vImage.data(), image.m_vImage.size()) ^
           checksum(image.m_vPreviewImage.data(), image.m_vPreviewImage.size());
}

// Prints to a PDF file: the print dialog of the dialog service configures the
// printer as a user would, and records the orientation it was given.
class PdfPrintDialogs : public GUI::CAnsweringDialogService {
public:
    QString file;
    bool accept = true;
    int asked = 0;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool Print(QPrinter* printer, QWidget* parent, const QString& title) override {
        GUI::CAnsweringDialogService::Print(printer, parent, title);
        ++asked;
        orientation = printer->pageLayout().orientation();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        return accept;
    }
};

}  // namespace

// ---- image getters and the progress delay ----

TEST_F(ImageWindowTest, GettersFollowPreviewModeAndStage) {
    int wd = -1, ht = -1;
    EXPECT_EQ(w->GetCurrentImage(wd, ht), nullptr);
    EXPECT_EQ(wd, 0);
    EXPECT_EQ(ht, 0);
    EXPECT_EQ(w->GetHDRImage(wd, ht), nullptr);
    EXPECT_EQ(w->GetMasterImage(wd, ht), nullptr);
    EXPECT_EQ(w->GetResultImage(wd, ht), nullptr);
    EXPECT_TRUE(w->CreateSwapBeforePixmap().isNull());
    EXPECT_EQ(w->GetProgressDelay(), 0);

    CExposureSeries* s = Load(2000, 1500);
    ASSERT_EQ(s->m_iWidth, 2000);
    ASSERT_EQ(s->m_iHeight, 1500);
    ASSERT_LT(s->m_iPreviewWidth, 2000);
    CPostProcessing* p = EnterPostProcessing();
    w->updateCurrentPostProcessing();  // fills the working buffer

    struct Case {
        bool preview;
        bool exposureStage;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("preview %1, exposure stage %2").arg(c.preview).arg(c.exposureStage).toStdString());
        CProgramSettings::Instance()->SetPreviewMode(c.preview);
        w->Document().m_pStack = p;
        p->bForceRecompute = true;
        w->updateCurrentPostProcessing();  // the working buffer at the mode's size; stage 4
        p->bForceRecompute = false;
        if (c.exposureStage) w->ShowWorkflowDocks(1);
        ASSERT_EQ(w->IsExposureStage(), c.exposureStage);
        const int expW = c.preview ? s->m_iPreviewWidth : 2000, expH = c.preview ? s->m_iPreviewHeight : 1500;
        const uint16_t* seriesBuffer = c.preview ? s->GetPreviewImage() : s->GetImage();
        const uint16_t* masterBuffer = c.preview ? s->m_pMaster->GetPreviewImage() : s->m_pMaster->GetImage();

        EXPECT_EQ(w->GetHDRImage(wd, ht), seriesBuffer);
        EXPECT_EQ(QSize(wd, ht), QSize(expW, expH));
        EXPECT_EQ(w->GetMasterImage(wd, ht), masterBuffer);
        EXPECT_EQ(QSize(wd, ht), QSize(expW, expH));
        const uint16_t* current = w->GetCurrentImage(wd, ht);
        EXPECT_EQ(QSize(wd, ht), QSize(expW, expH));
        const uint16_t* result = w->GetResultImage(wd, ht);
        if (c.exposureStage) {
            EXPECT_EQ(current, seriesBuffer);
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(QSize(wd, ht), QSize(0, 0));
        } else {
            EXPECT_EQ(current, HDRMainWindow::Instance()->RunState().WorkBuffer());
            EXPECT_EQ(result, HDRMainWindow::Instance()->RunState().WorkBuffer());
            EXPECT_EQ(QSize(wd, ht), QSize(expW, expH));
        }
    }
    // The swap pictures: before is the series result in post-processing, the
    // master otherwise; after is the working buffer.
    CProgramSettings::Instance()->SetPreviewMode(true);
    w->ShowWorkflowDocks(4);
    w->Document().m_pStack = p;
    p->bForceRecompute = true;
    w->updateCurrentPostProcessing();
    EXPECT_EQ(w->CreateSwapBeforePixmap().size(), PreviewSize());
    EXPECT_EQ(w->CreateSwapAfterPixmap().size(), PreviewSize());
    w->ShowWorkflowDocks(1);
    EXPECT_EQ(w->CreateSwapBeforePixmap().size(), PreviewSize());
    EXPECT_EQ(w->CreateSwapAfterPixmap().size(), PreviewSize());
}

TEST_F(ImageWindowTest, ProgressDelayAtThePreviewBudget) {
    ASSERT_FLOAT_EQ(MP_UI_GetPreviewMegapixel(), 1.0f);
    struct Case {
        int width, height;
        int delay;
    } cases[] = {{1000, 1000, 500}, {1, 1000001, 0}, {101, 9901, 0}, {999, 1001, 500}, {1, 1, 500}, {4000, 3000, 0}};
    auto* s = new CExposureSeries();
    w->Document().m_pSeries = s;
    for (bool preview : {true, false}) {
        CProgramSettings::Instance()->SetPreviewMode(preview);
        for (const Case& c : cases) {
            // Only the size of the current mode counts.
            s->m_iWidth = preview ? 7000 : c.width;
            s->m_iHeight = preview ? 7000 : c.height;
            s->m_iPreviewWidth = preview ? c.width : 1;
            s->m_iPreviewHeight = preview ? c.height : 1;
            EXPECT_EQ(w->GetProgressDelay(), c.delay) << c.width << " x " << c.height << " preview " << preview;
        }
    }
    s->m_iWidth = s->m_iHeight = s->m_iPreviewWidth = s->m_iPreviewHeight = 0;
}

// ---- view refresh ----

TEST_F(ImageWindowTest, RefreshViewShowsTheSeriesOrClearsAndSetsTheActions) {
    // An empty series counts as none: the view is cleared, the result actions off.
    w->Document().m_pSeries = new CExposureSeries();
    w->RefreshView(true, true, true);
    EXPECT_TRUE(w->LastViewPixmap().isNull());
    for (QAction* a : {w->saveResultImageAct, w->printResultImageAct, w->postProcessingAct, w->showHistogramAct,
                       w->showHistogramMenuAct, w->showFullscreenAct})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();

    CExposureSeries* s = Load(2000, 1500);
    w->ShowWorkflowDocks(1);
    w->RefreshView(false, true, false);
    EXPECT_EQ(w->LastViewPixmap().size(), PreviewSize());
    EXPECT_FALSE(w->LastHistogramPixmap().isNull());
    for (QAction* a : {w->saveResultImageAct, w->printResultImageAct, w->sendResultImageToAct, w->postProcessingAct,
                       w->showExifAct, w->showHistogramAct, w->showHistogramMenuAct, w->showFullscreenAct})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();

    // A displayed weight map is renewed with its histogram; a displayed colour
    // picture leaves the histogram as it was.
    CExposure* e = s->m_pMaster;
    w->displayExposureWeightmap(e);
    ASSERT_EQ(w->Document().m_pDisplayedExposure, e);
    w->RefreshView(true, true, false);
    EXPECT_EQ(w->Document().m_pDisplayedExposure, e);
    EXPECT_EQ(w->LastViewPixmap().toImage().pixel(10, 10), e->GetWeightMapPixmap(-1, -1).toImage().pixel(10, 10));
    w->displayExposureColour(e);
    const qint64 histogram = w->LastHistogramPixmap().cacheKey();
    w->RefreshView(true, true, false);
    EXPECT_EQ(w->LastHistogramPixmap().cacheKey(), histogram);
    EXPECT_EQ(w->Document().m_pDisplayedExposure, e);
    // Without the show-displayed switch the series comes back.
    w->RefreshView(false, true, false);
    EXPECT_EQ(w->Document().m_pDisplayedExposure, nullptr);
}

// ---- post-processing slots ----

TEST_F(ImageWindowTest, ChangeRunsTheMainBufferOnceAndTheSelectedTileOnce) {
    Load(2000, 1500);
    presets.selected = FakeTile();
    CPostProcessing* p = EnterPostProcessing();
    w->updateCurrentPostProcessing();
    EXPECT_EQ(runner.runsAt(PreviewSize()), 1);
    EXPECT_EQ(runner.runs(), 2);
    EXPECT_EQ(presets.previewUpdates, 1);
    EXPECT_EQ(presets.buttonsEnabled, 1);
    EXPECT_FALSE(p->bChanged);  // the main run cleared it
    EXPECT_EQ(w->LastViewPixmap().size(), PreviewSize());
    EXPECT_TRUE(w->postProcessingAct->isChecked());
    EXPECT_TRUE(w->m_pPostProcessingDockWidget->isVisibleTo(w.get()));

    // During a slider sweep only the main buffer is recomputed.
    runner.clear();
    MP_UI_SetSliderSweep(1);
    p->bChanged = true;
    w->updateCurrentPostProcessing();
    EXPECT_EQ(runner.runs(), 1);
    EXPECT_EQ(runner.runsAt(PreviewSize()), 1);
    MP_UI_SetSliderSweep(0);

    // Nothing changed: nothing runs.
    runner.clear();
    w->updateCurrentPostProcessing();
    EXPECT_EQ(runner.runs(), 0);

    // Real-time mode off: a change is only marked; the refresh recomputes
    // once with the force flag, and real-time mode is off again afterwards.
    CProgramSettings::Instance()->m_bRealtimeMode = false;
    w->saveProjectAct->setEnabled(false);
    p->bChanged = true;
    const int buttons = presets.buttonsEnabled;
    w->updateCurrentPostProcessing();
    EXPECT_EQ(runner.runs(), 0);
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
    EXPECT_EQ(presets.buttonsEnabled, buttons + 1);
    w->refreshClicked();
    EXPECT_EQ(runner.runsAt(PreviewSize()), 1);
    EXPECT_FALSE(CProgramSettings::Instance()->m_bRealtimeMode);
    EXPECT_FALSE(p->bForceRecompute);
}

// The window reads a main run's inputs before it and hands its outputs on
// after it: the dock's measurements of the new picture, and the
// bookkeeping (save action, change count) done by the window itself.
TEST_F(ImageWindowTest, MainRunOutputsReachTheDockAndTheWindowDoesTheBookkeeping) {
    Load(2000, 1500);
    CPostProcessing* p = EnterPostProcessing();
    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    ASSERT_NE(dock, nullptr);
    dock->m_fPSFEstimate.store(-1.0f);
    dock->m_fLuminanceLevel5.store(-1.0f);
    dock->m_fLuminanceLevel95.store(-1.0f);
    w->saveProjectAct->setEnabled(false);
    const int changes = kfmodel::ChangeCounter();
    p->bChanged = true;
    w->updateCurrentPostProcessing();
    EXPECT_GE(dock->m_fPSFEstimate.load(), 0.0f);
    EXPECT_GE(dock->m_fLuminanceLevel5.load(), 0.0f);
    EXPECT_GE(dock->m_fLuminanceLevel95.load(), dock->m_fLuminanceLevel5.load());
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
    EXPECT_GT(kfmodel::ChangeCounter(), changes);
    // The shown picture is the window's own working buffer.
    int bw = 0, bh = 0;
    w->RunState().WorkBufferSize(&bw, &bh);
    EXPECT_EQ(w->LastViewPixmap().size(), QSize(bw, bh));
}

TEST_F(ImageWindowTest, NestedRecomputationsKeepTheTileTimerStopped) {
    Load(2000, 1500);
    presets.selected = FakeTile();
    CPostProcessing* p = EnterPostProcessing();
    // Inside the outer run the tile update calls in twice more: once a full
    // nested recomputation, once a call that returns early (no stack).
    int nested = 0;
    QStringList seenInside;
    presets.onPreviewUpdate = [&] {
        if (nested++ > 0) return;
        p->bChanged = true;
        w->updateCurrentPostProcessing();
        CPostProcessing* keep = w->Document().m_pStack;
        w->Document().m_pStack = nullptr;
        w->updateCurrentPostProcessing();
        w->Document().m_pStack = keep;
        seenInside = presets.events;
        EXPECT_EQ(kfpipeline::TileRefreshPauseCount(), 1);
    };
    w->updateCurrentPostProcessing();
    EXPECT_EQ(seenInside, QStringList{QStringLiteral("stop")});
    EXPECT_EQ(presets.events, (QStringList{QStringLiteral("stop"), QStringLiteral("start 20")}));
    EXPECT_EQ(kfpipeline::TileRefreshPauseCount(), 0);

    // The early way out of a lone call leaves the counter balanced as well.
    presets.events.clear();
    w->Document().m_pStack = nullptr;
    w->updateCurrentPostProcessing();
    EXPECT_EQ(presets.events, (QStringList{QStringLiteral("stop"), QStringLiteral("start 20")}));
    EXPECT_EQ(kfpipeline::TileRefreshPauseCount(), 0);
}

TEST_F(ImageWindowTest, PickedPresetBecomesTheCurrentStack) {
    Load(2000, 1500);
    w->ShowWorkflowDocks(1);
    auto picked = MakeStack();
    w->updatePostProcessing(picked.get(), FakeTile());
    EXPECT_EQ(w->Document().m_pStack, picked.get());
    EXPECT_EQ(runner.runsAt(PreviewSize()), 1);
    EXPECT_TRUE(w->postProcessingAct->isChecked());
    EXPECT_FALSE(w->IsExposureStage());
    // A tile-only call renders the tile from the preview and leaves the
    // current stack alone.
    runner.clear();
    auto other = MakeStack();
    w->updatePostProcessing(other.get(), FakeTile(), true);
    EXPECT_EQ(runner.runs(), 1);
    EXPECT_EQ(runner.runsAt(PreviewSize()), 0);
    EXPECT_EQ(w->Document().m_pStack, picked.get());
    stack = std::move(picked);  // freed after the window
}

TEST_F(ImageWindowTest, ClickOnTheCheckedPostProcessingActionKeepsStageThree) {
    Load(2000, 1500);
    w->postProcessingAct->setEnabled(true);
    w->ShowWorkflowDocks(3);
    ASSERT_TRUE(w->postProcessingAct->isChecked());
    w->postProcessingAct->trigger();  // unchecks, then the slot runs
    EXPECT_TRUE(w->postProcessingAct->isChecked());
    EXPECT_FALSE(w->IsExposureStage());
    EXPECT_TRUE(w->m_pPostProcessingDockWidget->isVisibleTo(w.get()));
    EXPECT_EQ(runner.runs(), 0);
    // From the exposure stage the action enters stage 3 and renders the
    // selected preset.
    w->ShowWorkflowDocks(1);
    w->postProcessingAct->trigger();
    EXPECT_TRUE(w->postProcessingAct->isChecked());
    EXPECT_FALSE(w->IsExposureStage());
    EXPECT_TRUE(presets.events.contains(QStringLiteral("recalculate 1")));
}

TEST_F(ImageWindowTest, PreviewModeInTheExposureStageRefreshesWithoutPostProcessing) {
    CExposureSeries* s = Load(2000, 1500);
    stack = MakeStack();
    w->Document().m_pStack = stack.get();
    w->ShowWorkflowDocks(1);
    w->previewModeToggled(false);
    EXPECT_FALSE(kfmodel::PreviewMode());
    EXPECT_EQ(runner.runs(), 0);
    EXPECT_GE(merges.calls, 1);  // the series was computed for the new mode
    EXPECT_EQ(w->LastViewPixmap().size(), QSize(s->m_iWidth, s->m_iHeight));
    EXPECT_EQ(presets.events, (QStringList{QStringLiteral("stop"), QStringLiteral("start 20")}));
    // In post-processing the result is recomputed at the new mode's size.
    w->ShowWorkflowDocks(4);
    w->Document().m_pStack = stack.get();
    w->previewModeToggled(true);
    EXPECT_EQ(runner.runsAt(PreviewSize()), 1);
    EXPECT_EQ(w->LastViewPixmap().size(), PreviewSize());
}

// ---- mirroring and rotation ----

TEST_F(ImageWindowTest, RotationIsRefusedInFilterPluginModeMirrorIsNot) {
    CExposureSeries* s = Load(2000, 1500);
    w->ShowWorkflowDocks(1);
    const quint64 before = checksumOf(*s);
    w->SetPluginType(QStringLiteral("FILTER"));
    w->RotateLeft();
    w->RotateRight();
    ASSERT_EQ(dialogs.Requests().size(), 2);
    for (const GUI::SDialogRequest& r : dialogs.Requests())
        EXPECT_EQ(r.text, HDRMainWindow::tr("Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden."));
    EXPECT_EQ(checksumOf(*s), before);
    EXPECT_EQ(QSize(s->m_iWidth, s->m_iHeight), QSize(2000, 1500));

    w->Mirror();
    EXPECT_EQ(dialogs.Requests().size(), 2);
    EXPECT_NE(checksumOf(*s), before);
    w->Mirror();
    EXPECT_EQ(checksumOf(*s), before);
    EXPECT_EQ(w->m_pHDRStatistic->value(QStringLiteral("m_iHMirrorClicked")), 2);
}

TEST_F(ImageWindowTest, RotationTurnsTheSeriesBuffersAndSizes) {
    CExposureSeries* s = Load(3000, 2000);
    w->ShowWorkflowDocks(1);
    const uint16_t corner[3] = {s->m_vImage[0], s->m_vImage[1], s->m_vImage[2]};
    w->RotateLeft();
    EXPECT_EQ(QSize(s->m_iWidth, s->m_iHeight), QSize(2000, 3000));
    EXPECT_EQ(s->m_vImage.size(), size_t(3000) * 2000 * 3);
    EXPECT_EQ(s->m_iPreviewWidth, s->m_pMaster->m_iPreviewWidth);
    EXPECT_LT(s->m_iPreviewWidth, s->m_iPreviewHeight);
    // The top-left corner went to the bottom-left.
    const size_t bottomLeft = size_t(2999) * 2000 * 3;
    EXPECT_EQ(s->m_vImage[bottomLeft], corner[0]);
    EXPECT_EQ(s->m_vImage[bottomLeft + 2], corner[2]);
    EXPECT_EQ(w->LastViewPixmap().size(), PreviewSize());
    w->RotateRight();
    EXPECT_EQ(QSize(s->m_iWidth, s->m_iHeight), QSize(3000, 2000));
    EXPECT_EQ(s->m_vImage[0], corner[0]);
}

// ---- printing ----

TEST_F(ImageWindowTest, PrintsALandscapePageInsideTheMargins) {
    PdfPrintDialogs print;
    print.file = dir.filePath(QStringLiteral("print.pdf"));
    GUI::SetDialogService(&print);
    Load(3000, 2000);
    CProgramSettings::Instance()->SetPreviewMode(false);
    w->ShowWorkflowDocks(1);
    // The calculation that owns the core's scratch buffer keeps it: printing
    // neither takes, reallocates nor overwrites it.
    auto* scratch = static_cast<uint8_t*>(MP_UI_GetBuffer(4096));
    ASSERT_NE(scratch, nullptr);
    std::iota(scratch, scratch + 4096, uint8_t(0));
    const size_t scratchSize = MP_UI_GetBufferSize();

    w->printResultImage();
    EXPECT_EQ(print.asked, 1);
    EXPECT_EQ(print.orientation, QPageLayout::Landscape);
    QFile pdf(print.file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray text = pdf.readAll();
    const int box = text.indexOf("/MediaBox");
    ASSERT_GE(box, 0);
    const QList<QByteArray> numbers = text.mid(box, 60).split('[').value(1).split(']').value(0).simplified().split(' ');
    ASSERT_EQ(numbers.size(), 4);
    EXPECT_GT(numbers[2].toDouble(), numbers[3].toDouble());  // wider than tall
    EXPECT_TRUE(text.contains("/Image"));

    EXPECT_EQ(MP_UI_GetBuffer(4096), scratch);
    EXPECT_EQ(MP_UI_GetBufferSize(), scratchSize);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(scratch[i], uint8_t(i)) << i;
    GUI::SetDialogService(&dialogs);
}

TEST(PrintLayout, FitsTheImageFifteenUnitsInside) {
    struct Case {
        QRect viewport;
        QSize image;
        QRect target;
    } cases[] = {
        {QRect(0, 0, 1100, 800), QSize(3000, 2000), QRect(15, 15, 1100 - 30, 733 - 30)},
        {QRect(0, 0, 800, 1100), QSize(2000, 3000), QRect(15, 15, 733 - 30, 1100 - 30)},
        {QRect(10, 20, 600, 600), QSize(500, 500), QRect(25, 35, 570, 570)},
    };
    for (const Case& c : cases) EXPECT_EQ(HDRMainWindow::PrintTargetRect(c.viewport, c.image), c.target);
}

TEST_F(ImageWindowTest, PrintingPortraitCancelledOrWithoutImage) {
    PdfPrintDialogs print;
    print.file = dir.filePath(QStringLiteral("never.pdf"));
    GUI::SetDialogService(&print);
    // Without an image the print dialog still asks, then the warning comes.
    w->printResultImage();
    EXPECT_EQ(print.asked, 1);
    ASSERT_EQ(print.Requests().size(), 2);
    EXPECT_EQ(print.Requests()[1].title, HDRMainWindow::tr("Warnung"));
    EXPECT_EQ(print.Requests()[1].text, HDRMainWindow::tr("Nicht genug Arbeitsspeicher vorhanden."));
    EXPECT_FALSE(QFile::exists(print.file));
    // A square image prints in portrait; a cancelled dialog prints nothing.
    Load(1000, 1000);
    print.accept = false;
    w->printResultImage();
    EXPECT_EQ(print.orientation, QPageLayout::Portrait);
    EXPECT_FALSE(QFile::exists(print.file));
    GUI::SetDialogService(&dialogs);
}

// ---- exposure-stage slots ----

TEST_F(ImageWindowTest, ExposureSlotsRecomputeOnlyOnAChange) {
    CExposureSeries* s = Load(2000, 1500);
    w->ShowWorkflowDocks(2);
    CExposure* e = s->m_pMaster;
    w->globalWeightChanged(e, e->m_fGlobalWeight);
    EXPECT_EQ(merges.calls, 0);
    EXPECT_TRUE(w->IsExposureStage());
    EXPECT_FALSE(w->postProcessingAct->isChecked());
    w->synExposureValueChanged(e, e->m_fExposureValue);
    EXPECT_EQ(merges.calls, 0);
    w->operatorUpdated();  // the operator is as it was
    EXPECT_EQ(merges.calls, 0);

    w->globalWeightChanged(e, 0.25f);
    EXPECT_EQ(e->m_fGlobalWeight, 0.25f);
    EXPECT_GE(merges.calls, 1);
    const int after = merges.calls;
    w->operatorUpdatedForced();
    EXPECT_GT(merges.calls, after);

    // Real-time mode off: a change is marked, not computed.
    CProgramSettings::Instance()->m_bRealtimeMode = false;
    w->saveProjectAct->setEnabled(false);
    const int marked = merges.calls;
    w->activateExposure(e, true);
    EXPECT_EQ(merges.calls, marked);
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
}

TEST_F(ImageWindowTest, DisplaySlotsToggleBetweenExposureAndResult) {
    CExposureSeries* s = Load(2000, 1500);
    w->ShowWorkflowDocks(1);
    w->RefreshView(false, true, false);
    const QImage result = w->LastViewPixmap().toImage();
    CExposure* e = s->m_pMaster;

    w->displayExposureColour(e);
    EXPECT_EQ(w->Document().m_pDisplayedExposure, e);
    EXPECT_TRUE(w->Document().m_bDisplayedExposureColour);
    w->displayExposureColour(e);
    EXPECT_EQ(w->Document().m_pDisplayedExposure, nullptr);
    EXPECT_EQ(w->LastViewPixmap().toImage(), result);

    w->displayExposureWeightmap(e);
    EXPECT_EQ(w->Document().m_pDisplayedExposure, e);
    EXPECT_FALSE(w->Document().m_bDisplayedExposureColour);
    EXPECT_NE(w->LastViewPixmap().toImage(), result);
    w->displayExposureWeightmap(e);
    EXPECT_EQ(w->Document().m_pDisplayedExposure, nullptr);
    EXPECT_EQ(w->LastViewPixmap().toImage(), result);
}

TEST_F(ImageWindowTest, SyntheticAndDeleteFollowTheModelsRules) {
    CExposureSeries* s = Load(2000, 1500);
    w->ShowWorkflowDocks(1);
    w->syntheticExposure(nullptr);
    w->syntheticExposure(nullptr);
    ASSERT_EQ(s->GetExposureCount(), CExposureSeries::kMaxExposures);
    // A full series refuses another synthetic exposure.
    w->syntheticExposure(nullptr);
    EXPECT_EQ(s->GetExposureCount(), CExposureSeries::kMaxExposures);
    EXPECT_EQ(w->LastViewPixmap().size(), PreviewSize());

    // The master is never deleted; another exposure is.
    CExposure* master = s->m_pMaster;
    w->deleteExposure(master);
    EXPECT_EQ(s->GetExposureCount(), CExposureSeries::kMaxExposures);
    EXPECT_EQ(s->m_pMaster, master);
    CExposure* other = nullptr;
    for (CExposure* e : s->m_vExposures)
        if (e != master) other = e;
    w->displayExposureColour(other);
    w->deleteExposure(other);
    EXPECT_EQ(s->GetExposureCount(), CExposureSeries::kMaxExposures - 1);
    EXPECT_EQ(w->Document().m_pDisplayedExposure, nullptr);
    EXPECT_TRUE(w->IsExposureStage());
}

TEST_F(ImageWindowTest, PrepareSeriesCreatesASeriesWhenThereIsNone) {
    EXPECT_EQ(w->Document().m_pSeries, nullptr);
    EXPECT_TRUE(w->PrepareSeriesForOperator());
    ASSERT_NE(w->Document().m_pSeries, nullptr);
    EXPECT_EQ(CExposureSeries::GetCurrent(), w->Document().m_pSeries);
    CExposureSeries* s = w->Document().m_pSeries;
    EXPECT_TRUE(w->PrepareSeriesForOperator());
    EXPECT_EQ(w->Document().m_pSeries, s);
}

TEST_F(ImageWindowTest, SwitchToWorkingViewPicksTheStage) {
    Load(2000, 1500);
    w->SwitchToWorkingView(true, false);
    EXPECT_TRUE(w->IsExposureStage());
    EXPECT_FALSE(w->postProcessingAct->isChecked());
    EXPECT_TRUE(w->showInfoAct->isEnabled());
    EXPECT_TRUE(w->saveProjectAsAct->isEnabled());
    EXPECT_EQ(w->LastViewPixmap().size(), PreviewSize());
    w->SwitchToWorkingView(false, false);
    EXPECT_FALSE(w->IsExposureStage());
    EXPECT_TRUE(w->postProcessingAct->isChecked());
    EXPECT_EQ(w->Document().m_pStack, nullptr);
}

TEST_F(ImageWindowTest, FirstResultIsFittedOnceAndNeverInBatchMode) {
    ASSERT_NE(w->m_pImagePreview, nullptr);
    MP_UI_SetBatchMode(1);
    w->FitPreviewOnFirstResult();
    EXPECT_TRUE(w->m_bFitOnFirstResult);
    MP_UI_SetBatchMode(0);
    // The first main run of a new image fits it; later runs keep the zoom.
    Load(2000, 1500);
    EnterPostProcessing();
    w->updateCurrentPostProcessing();
    EXPECT_FALSE(w->m_bFitOnFirstResult);
}

TEST_F(ImageWindowTest, TheCentralPreviewShowsTheViewAndIsClearedWithIt) {
    ASSERT_NE(w->m_pImagePreview, nullptr);
    EXPECT_TRUE(w->m_pImagePreview->IsEmpty());
    Load(2000, 1500);
    w->SwitchToWorkingView(true, false);
    w->RefreshView(false, true, false);
    EXPECT_FALSE(w->m_pImagePreview->IsEmpty());
    // The EXIF dock follows the shown series.
    w->showResultImage();
    ASSERT_NE(w->m_pExifDock, nullptr);
    EXPECT_TRUE(w->m_pExifDock->windowTitle().contains(w->Document().m_pSeries->m_pMaster->GetFileName()))
        << w->m_pExifDock->windowTitle().toStdString();
    w->resize(1400, 900);
    HideStandIns();
    w->show();
    QCoreApplication::processEvents();
    kftest::Screenshot(w.get(), QStringLiteral("mainwindow_with_image"));
    // An empty series clears the preview with the view. The loaded one goes
    // when the window has gone (its displayed exposure may still point into
    // it); left alive it would stay the current series of later tests.
    CExposureSeries* loaded = w->Document().m_pSeries;
    QObject::connect(w.get(), &QObject::destroyed, [loaded] { delete loaded; });
    w->Document().m_pSeries = new CExposureSeries();
    w->RefreshView(true, true, true);
    EXPECT_TRUE(w->m_pImagePreview->IsEmpty());
}
