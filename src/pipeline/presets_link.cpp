#include "pipeline/presets_link.h"

namespace kfpipeline {

namespace {
IPresetsDock* g_presetsDock = nullptr;
// Touched on the GUI thread only: the timer it guards lives there.
int g_pauseCount = 0;
}  // namespace

IPresetsDock* PresetsDock() { return g_presetsDock; }
void SetPresetsDock(IPresetsDock* dock) { g_presetsDock = dock; }

void PauseTileRefresh() {
    if (g_pauseCount == 0 && g_presetsDock) g_presetsDock->StopTileTimer();
    ++g_pauseCount;
}

void ResumeTileRefresh() {
    if (g_pauseCount > 0) --g_pauseCount;
    if (g_pauseCount == 0 && g_presetsDock) g_presetsDock->StartTileTimer(kTileTimerIntervalMs);
}

int TileRefreshPauseCount() { return g_pauseCount; }

}  // namespace kfpipeline
