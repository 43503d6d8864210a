// The presets dock as the main window reaches it, and the one program-wide
// counter that pauses the dock's preset-tile rendering.
//
// The dock renders its preset tiles one by one from a 20 ms timer. While the
// main window recomputes, and while a modal dialog of the post-processing
// stage is open, that timer must not fire. Every such caller pauses the tile
// refresh on entry and resumes it on every way out; calls nest:
//
//     kfpipeline::PauseTileRefresh();    // counter 0: stops the timer; +1
//     ... recompute, even re-entrantly ...
//     kfpipeline::ResumeTileRefresh();   // -1; back at 0: timer starts, 20 ms
//
// The dock installs itself with SetPresetsDock when it is built; without a
// dock the counter still counts and nothing is stopped or started.
#pragma once

#include <QPixmap>
#include <QSize>

class HDRPresetGroupBox;

namespace kfpipeline {

// Interval of the tile timer while no recomputation pauses it.
constexpr int kTileTimerIntervalMs = 20;

class IPresetsDock {
public:
    virtual ~IPresetsDock() = default;
    // The tile timer (its 20 ms timeout renders the next preset tile).
    virtual void StopTileTimer() = 0;
    virtual void StartTileTimer(int intervalMs) = 0;
    // Stops the timer and waits until no tile calculation runs (at most 2 s).
    virtual void StopPreviewTimer() { StopTileTimer(); }
    // 0: all tiles and then the selected preset in full; 1: the selected only.
    virtual void RecalculatePresets(int mode) { (void)mode; }
    // The post-processing dock's assistant settings for every preset's stack.
    virtual void SetGreyScaleForAll(float hue, float intensity) { (void)hue; (void)intensity; }
    virtual void SetFilmTypeForAll(int filmType) { (void)filmType; }
    virtual void SetStructureForAll(int type, float smooth, float v1, float v2, float v3, float v4, bool show,
                                    int c1, int c2, int c3, int c4) {
        (void)type; (void)smooth; (void)v1; (void)v2; (void)v3; (void)v4; (void)show;
        (void)c1; (void)c2; (void)c3; (void)c4;
    }
    virtual void resetCalculatedStates() {}
    virtual void resetLabelHighlights() {}
    // The first tile whose picture is selected, or null.
    virtual HDRPresetGroupBox* GetSelectedPresetGroupBox() const { return nullptr; }
    // The current size of a tile's picture label.
    virtual QSize TileLabelSize(HDRPresetGroupBox* tile) const { (void)tile; return QSize(); }
    // Sets the tile's picture (a run's preset buffer); a null pixmap leaves
    // the picture shown.
    virtual void SetTilePixmap(HDRPresetGroupBox* tile, const QPixmap& pixmap) {
        (void)tile;
        (void)pixmap;
    }
    virtual void SetTileCalculated(HDRPresetGroupBox* tile, bool calculated) { (void)tile; (void)calculated; }
    // Enables the tile's "Zurücksetzen" button and, where it has one, its
    // "Einstellungen speichern" button.
    virtual void EnableTileButtons(HDRPresetGroupBox* tile) { (void)tile; }
};

// The installed dock, null when none. Not owned.
IPresetsDock* PresetsDock();
void SetPresetsDock(IPresetsDock* dock);

// Nesting enter: stops the tile timer when the counter is 0, then adds 1.
void PauseTileRefresh();
// Nesting leave: subtracts 1 when above 0; when it is then 0, starts the tile
// timer with 20 ms. The dock's scheduleRefresh is this call.
void ResumeTileRefresh();
// The counter (0 at start).
int TileRefreshPauseCount();

}  // namespace kfpipeline
