// The presets dock: tiles and filter buttons, the preview scheduler, the
// project keys and the commands on single presets.
#include <QFile>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QElapsedTimer>
#include <atomic>
#include <functional>

#include "pipeline/pipeline_services.h"

#include "common/child_run.h"
#include "gui/exposure_label.h"
#include "presets_support.h"

using namespace kfpresettest;

namespace {

QString buttonText(HDRPresetsDockWidget* dock, int i) { return dock->FilterButton(i)->text(); }

int previewsDone(HDRPresetsDockWidget* dock) {
    int n = 0;
    for (int i = 0; i < dock->PresetCount(); ++i) n += dock->GetPresetGroupBox(i)->m_bPreviewCalculated ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(PresetsTest, FilterButtonsCountAndLandscapeAppliesItsFirstTile) {
    StandardPresets();
    MakeDock();
    ASSERT_EQ(dock->PresetCount(), 5);
    EXPECT_EQ(buttonText(dock, 0), QStringLiteral("Alle: 5"));
    EXPECT_EQ(buttonText(dock, 1), QStringLiteral("Benutzer: 2"));
    EXPECT_EQ(buttonText(dock, 2), QStringLiteral("Natürlich: 1"));
    EXPECT_EQ(buttonText(dock, 4), QStringLiteral("Landschaft: 1"));
    // Empty categories: disabled, no count.
    for (int b : {3, 5, 6, 7}) {
        EXPECT_FALSE(dock->FilterButton(b)->isEnabled()) << b;
        EXPECT_FALSE(buttonText(dock, b).contains(QLatin1Char(':'))) << b;
    }
    EXPECT_TRUE(dock->FilterButton(0)->isEnabled());
    EXPECT_TRUE(dock->FilterButton(0)->isChecked());
    // Tiles: user presets show rename, save and delete; system presets nothing.
    EXPECT_FALSE(Tile(0)->m_bEditable);
    EXPECT_EQ(Tile(0)->GetRenameButton(), nullptr);
    EXPECT_TRUE(Tile(3)->m_bUserPreset);
    EXPECT_FALSE(Tile(3)->GetRenameButton()->isHidden());
    EXPECT_FALSE(Tile(3)->GetDeleteButton()->isHidden());
    EXPECT_TRUE(Tile(3)->GetResetButton()->isHidden());

    ShowDock();
    dock->RecalculatePresets(0);
    kftest::Screenshot(dock, QStringLiteral("presets_dock_all"));

    main->calls.clear();
    dock->FilterButton(4)->click();
    EXPECT_TRUE(dock->FilterButton(4)->isChecked());
    EXPECT_FALSE(dock->FilterButton(0)->isChecked());
    ASSERT_EQ(main->calls.size(), 1u);
    EXPECT_EQ(main->calls[0].tile, Tile(1));
    EXPECT_TRUE(main->calls[0].viaProgress);
    EXPECT_TRUE(Tile(1)->IsSelected());
    EXPECT_TRUE(Tile(1)->m_bCalculated);
    EXPECT_FALSE(Tile(0)->isVisible());
    EXPECT_TRUE(Tile(1)->isVisible());
    kftest::Screenshot(dock, QStringLiteral("presets_dock_landscape"));

    // Clicking the checked button keeps it checked.
    dock->FilterButton(4)->click();
    EXPECT_TRUE(dock->FilterButton(4)->isChecked());
    EXPECT_EQ(dock->GetCheckedFilterLabel(), QStringLiteral("Landschaft"));
}

TEST_F(PresetsTest, ClickingATileAppliesItAndSelectsOnlyIt) {
    StandardPresets();
    MakeDock();
    ShowDock();
    Tile(0)->SetSelected(true);
    kftest::Click(Tile(2)->GetLabel(), QPoint(20, 20));
    ASSERT_FALSE(main->calls.empty());
    EXPECT_EQ(main->calls.back().tile, Tile(2));
    EXPECT_FALSE(Tile(0)->IsSelected());
    EXPECT_TRUE(Tile(2)->IsSelected());
    EXPECT_EQ(dock->GetSelectedPresetGroupBox(), Tile(2));
    // The tile's context menu offers the commands without buttons.
    std::unique_ptr<QMenu> menu(Tile(3)->CreateContextMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Duplizieren"));
    EXPECT_TRUE(menu->actions()[2]->isEnabled());
    menu->popup(QPoint(0, 0));
    kftest::Screenshot(menu.get(), QStringLiteral("presets_tile_menu"));
    std::unique_ptr<QMenu> systemMenu(Tile(0)->CreateContextMenu(nullptr));
    EXPECT_FALSE(systemMenu->actions()[2]->isEnabled());
    std::unique_ptr<QMenu> dockMenu(dock->CreateContextMenu(nullptr));
    EXPECT_EQ(dockMenu->actions().size(), 6);  // five commands and a separator
}

// ---- scheduler ----

TEST_F(PresetsTest, OneTickComputesTheCategoryFirstAndAtMostTwo) {
    StandardPresets();
    MakeDock();
    ShowDock();
    dock->FilterButton(4)->click();  // "Landschaft": tile 1
    for (int i = 0; i < dock->PresetCount(); ++i) Tile(i)->m_bPreviewCalculated = false;
    dock->createOnePreview();
    EXPECT_TRUE(Tile(1)->m_bPreviewCalculated);  // the category's tile
    EXPECT_TRUE(Tile(0)->m_bPreviewCalculated);  // the next one of all
    EXPECT_EQ(previewsDone(dock), 2);
    EXPECT_FALSE(Tile(1)->GetLabel()->pixmap().isNull());
    EXPECT_TRUE(dock->IsPreviewTimerActive());
    EXPECT_EQ(dock->PreviewTimerInterval(), 20);
    // The category is done: one tile of all per tick from now on.
    dock->createOnePreview();
    EXPECT_EQ(previewsDone(dock), 3);
    dock->createOnePreview();
    dock->createOnePreview();
    EXPECT_EQ(previewsDone(dock), 5);
    // Nothing left: the tick computes nothing more.
    dock->createOnePreview();
    EXPECT_EQ(previewsDone(dock), 5);
}

TEST_F(PresetsTest, HiddenDockAndHeldRunLockComputeNothing) {
    StandardPresets();
    MakeDock();
    // Never shown.
    dock->createOnePreview();
    EXPECT_EQ(previewsDone(dock), 0);
    ShowDock();
    dock->hide();
    dock->createOnePreview();
    EXPECT_EQ(previewsDone(dock), 0);
    dock->show();

    // A run on another thread (a batch run) holds the lock: the tick skips.
    std::atomic<bool> held{false}, release{false};
    QThread* batch = QThread::create([&] {
        kfpipeline::CRunGuard guard;
        held = true;
        while (!release) QThread::msleep(1);
    });
    batch->start();
    while (!held) QThread::msleep(1);
    dock->createOnePreview();
    EXPECT_EQ(previewsDone(dock), 0);
    release = true;
    batch->wait();
    delete batch;
    dock->createOnePreview();
    EXPECT_EQ(previewsDone(dock), 2);
}

namespace {
// Calls back from inside an operator call of a run, then runs it.
class CHookRunner : public kfpipeline::IKernelRunner {
public:
    std::function<void()> hook;
    int Run(const char* kernel, int width, int height, uint16_t* source, uint16_t* destination, int bin, int bout,
            MP_Params* params, int step, float start, float range, bool upload, bool readBack) override {
        if (hook) hook();
        return kfpipeline::IKernelRunner::Run(kernel, width, height, source, destination, bin, bout, params, step,
                                              start, range, upload, readBack);
    }
};
}  // namespace

TEST_F(PresetsTest, StopPreviewTimerReturnsAtOnceAndDefersInsideATick) {
    StandardPresets();
    MakeDock();
    ShowDock();
    dock->StartTileTimer(20);
    const int made = previewsDone(dock);
    dock->StopPreviewTimer();
    // It made no tile of its own on the way (nor waited for one: none ran).
    EXPECT_EQ(previewsDone(dock), made);
    EXPECT_FALSE(dock->IsPreviewTimerActive());

    // A stop reached from inside a tick (through event processing) neither
    // waits for the tick nor runs a tick of its own; the tick stops the
    // timer when it returns.
    CHookRunner runner;
    int nested = 0;
    qint64 longest = 0;
    runner.hook = [&] {
        if (!dock->IsPreviewRunning()) return;
        ++nested;
        QElapsedTimer w;
        w.start();
        dock->StopPreviewTimer();
        const int before = previewsDone(dock);
        dock->createOnePreview();  // overlapping tick: does nothing
        EXPECT_EQ(previewsDone(dock), before);
        longest = std::max(longest, w.elapsed());
    };
    kfpipeline::SetKernelRunner(&runner);
    dock->StartTileTimer(20);
    dock->createOnePreview();
    kfpipeline::SetKernelRunner(nullptr);
    EXPECT_GT(nested, 0);
    // A hang guard: a stop that waited for the tick it is called from would
    // never return.
    EXPECT_LT(longest, 30000);
    EXPECT_FALSE(dock->IsPreviewTimerActive());
    EXPECT_FALSE(dock->IsPreviewRunning());
    EXPECT_EQ(previewsDone(dock), 2);
}

TEST_F(PresetsTest, NestedPausesStartTheTimerOnceAtTheEnd) {
    StandardPresets();
    MakeDock();
    EXPECT_FALSE(dock->IsPreviewTimerActive());
    HDRPresetsDockWidget::PausePreviews();
    HDRPresetsDockWidget::PausePreviews();
    EXPECT_EQ(kfpipeline::TileRefreshPauseCount(), 2);
    HDRPresetsDockWidget::scheduleRefresh();
    EXPECT_FALSE(dock->IsPreviewTimerActive());
    HDRPresetsDockWidget::scheduleRefresh();
    EXPECT_TRUE(dock->IsPreviewTimerActive());
    EXPECT_EQ(dock->PreviewTimerInterval(), 20);
    // Released once too often: the counter stays at 0.
    HDRPresetsDockWidget::scheduleRefresh();
    EXPECT_EQ(kfpipeline::TileRefreshPauseCount(), 0);
    // The main window's entry points are the same counter.
    kfpipeline::PauseTileRefresh();
    EXPECT_FALSE(dock->IsPreviewTimerActive());
    HDRPresetsDockWidget::scheduleRefresh();
    EXPECT_TRUE(dock->IsPreviewTimerActive());
    EXPECT_EQ(kfpipeline::PresetsDock(), dock);
}

TEST_F(PresetsTest, TimerDrivenRecalculationAppliesSelectedAndPreviewsOnlyIt) {
    StandardPresets();
    MakeDock();
    ShowDock();
    Tile(2)->m_bCalculated = true;
    main->calls.clear();
    dock->RecalculatePresets(1);
    ASSERT_EQ(main->calls.size(), 2u);
    EXPECT_TRUE(main->calls[0].preview);
    EXPECT_EQ(main->calls[0].tile, Tile(2));
    EXPECT_FALSE(main->calls[1].preview);
    EXPECT_EQ(main->calls[1].tile, Tile(2));
    EXPECT_EQ(previewsDone(dock), 1);
    EXPECT_TRUE(Tile(2)->IsSelected());
    EXPECT_TRUE(dock->IsPreviewTimerActive());
    // Inside the main window's calculation the timer stays paused.
    EXPECT_GE(main->pauseSeen, 1);
}
