// Creation of the docks and windows that later features build. Each function
// runs at its place in the constructor's order; until its feature exists it
// leaves its members null and writes no timing line, and every use of those
// members tests them for null.
#include <QWidget>

#include "mainwindow/mainwindow.h"

// ---- work docks (the EXIF and histogram docks: mainwindow_preview.cpp) ----

void HDRMainWindow::createExposureDock() {
    // wiring: exposure series dock (m_pExposureSeriesDock, visibilityChanged ->
    // dockVisibilityChanged, " ms - createExposureDock")
}

void HDRMainWindow::createHDROperatorDock() {
    // wiring: merge operator dock (m_pHDROperatorDock, visibilityChanged ->
    // dockVisibilityChanged, " ms - createHDROperatorDock")
}

void HDRMainWindow::createPostProcessingDock() {
    // wiring: post-processing dock (m_pPostProcessingDockWidget, SetUserFolder,
    // LoadRadarState, visibilityChanged -> dockVisibilityChanged,
    // updateCurrentPostProcessing direct, " ms - createPostProcessingDock")
}

void HDRMainWindow::createPresetDock() {
    // wiring: presets dock (m_pPresetsDockWidget, visibilityChanged ->
    // dockVisibilityChanged, combineClicked -> presetCombineClicked,
    // " ms - createPresetDock")
}

// The information docks are built in mainwindow_preview.cpp.

// ---- secondary windows ----

void HDRMainWindow::createRAWDevelopmentWindow() {
    // wiring: RAW development dialog (m_pRAWDevelopmentWindow; its orientation
    // check box calls SetRotateByExifOrientation, " ms - createRAWDevelopmentWindow")
}

void HDRMainWindow::createRawformatWindow() {
    // wiring: RAW format window (m_pRawformatWindow, "Rawformat window", " ms - createRawformatWindow")
}

void HDRMainWindow::createGradientWindow() {
    // wiring: gradient window (m_pGradientWindow, "gradient_window", " ms - createGradientWindow")
}

void HDRMainWindow::createPanoramaWindow() {
    // wiring: panorama viewer (m_pPanoramaView, "panorama_window", " ms - createPanoramaWindow")
}

// The history browser is built in mainwindow_projects.cpp.

void HDRMainWindow::createAlgorithmBrowserWindow() {
    // wiring: merge operator browser (m_pAlgorithmBrowser, "HDRalgorithmbrowser",
    // " ms - createAlgorithmBrowserWindow")
}

void HDRMainWindow::createGeometryPainterWindow() {
    // wiring: geometry window (m_pGeometryPainter, "geometry_painter_window",
    // " ms - createGeometyPainterWindow")
}

void HDRMainWindow::createStencilPainterWindow() {
    // wiring: stencil window (m_pStencilPainter, "stencil_painter_window", " ms - createStencilPainterWindow")
}

void HDRMainWindow::createSequencePlayerWindow() {
    // wiring: sequence player (m_pSequencePlayer, "sequence_player_window", " ms - createSequencePlayerWindow")
}

// ---- compare and timeline docks ----

void HDRMainWindow::createCompareDock() {
    // wiring: compare dock (m_pCompareDock, "compare_window", hidden, SigClosed ->
    // OnCompareWindowClosed, " ms - createCompareDock")
}

void HDRMainWindow::createTimelineDock() {
    // wiring: undo timeline dock (m_pTimelineDock, "timeline_window", hidden,
    // SigClosed -> OnTimelineWindowClosed, " ms - createTimelineDock")
}

// ---- more secondary windows ----

void HDRMainWindow::createRAWModule() {
    // wiring: RAW adjustment window (m_pRawModule, "raw_adjust_window", " ms - createRAWModule")
}

void HDRMainWindow::createTextureSelector() {
    // wiring: texture window (m_pTextureSelector, "texture_selector_window", " ms - createTextureSelector")
}

void HDRMainWindow::createBenchmarkWindow() {
    // wiring: benchmark window (m_pBenchmarkWindow, "benchmark_window", " ms - createBenchmarkWindow")
}

void HDRMainWindow::createCropWindows() {
    // wiring: crop windows (m_pCropWindow mode 0 "crop_window", m_pCropWindowSeries
    // mode 1 "crop_window_es", one line " ms - createCropWindow")
}

void HDRMainWindow::createBatchWindow() {
    // wiring: batch window (m_pBatchWindow with the merge operator and presets
    // docks, "batch_window", " ms - createBatchWindow")
}

void HDRMainWindow::createPresetCombineWindow() {
    // wiring: preset combine window (m_pPresetCombineWindow with the presets dock,
    // "preset_combine_window", " ms - createPresetCombineWindow")
}

// The central preview is built in mainwindow_preview.cpp.

