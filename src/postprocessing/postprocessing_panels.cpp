// Slots of the dock's panels that are built by their own panel code. They
// exist from the start so that connections by name succeed; until their
// panel exists they do nothing.
#include "postprocessing/postprocessing_dock.h"

// Open wiring: the parameter-page buttons (texture choice, geometry painter and clipboard, slider sweep, layer-mode browser).
void HDRPostProcessingDockWidget::textureButtonPressed() {}
void HDRPostProcessingDockWidget::geometryButtonPressed() {}
void HDRPostProcessingDockWidget::sliderButtonPressed() {}
void HDRPostProcessingDockWidget::layermodeTypBrowserButtonClicked() {}



// wiring: grey-conversion slots (the grey-scale values handed to each stack).
void HDRPostProcessingDockWidget::GreyScaleChanged() {}
void HDRPostProcessingDockWidget::farbfilterButtonClicked() {}

// Kept empty on purpose: no control of this dock reaches them.
void HDRPostProcessingDockWidget::PPIntensityChanged() {}
void HDRPostProcessingDockWidget::farbspektrumSliderChanged() {}
void HDRPostProcessingDockWidget::farbspectrumButtonClicked() {}
void HDRPostProcessingDockWidget::farbspectrumResetButtonClicked() {}

// Open wiring: the film-type panel.
void HDRPostProcessingDockWidget::filmTypeTypBrowserButtonClicked() {}
void HDRPostProcessingDockWidget::filmTypResetButtonClicked() {}
void HDRPostProcessingDockWidget::handleFilmTypIndexChanged() {}
void HDRPostProcessingDockWidget::filmTypIndexChanged() {}
void HDRPostProcessingDockWidget::filmTypPreButtonClicked() {}
void HDRPostProcessingDockWidget::filmTypPostButtonClicked() {}
void HDRPostProcessingDockWidget::filmTypIntensitySliderChanged() {}
void HDRPostProcessingDockWidget::filmTypGrainingSliderChanged() {}
void HDRPostProcessingDockWidget::SetFilmTypPrePost() {}

// Open wiring: the multiple tone-mapping panel.
void HDRPostProcessingDockWidget::tonemappingMultipleButtonClicked() {}
void HDRPostProcessingDockWidget::tonemappingEdgeProtectSliderClicked() {}

// Open wiring: the structure assistant.
void HDRPostProcessingDockWidget::structureTypToZeroButtonClicked() {}
void HDRPostProcessingDockWidget::structureTypToFullButtonClicked() {}
void HDRPostProcessingDockWidget::structureTypButtonClicked() {}
void HDRPostProcessingDockWidget::structureSliderChanged() {}


// Kept empty on purpose: no control of this dock reaches them.
void HDRPostProcessingDockWidget::webAnimResetButtonClicked() {}
void HDRPostProcessingDockWidget::webAnimDetailsButtonClicked() {}
void HDRPostProcessingDockWidget::webAnimAnaglyphButtonClicked() {}
void HDRPostProcessingDockWidget::webAnimLightButtonClicked() {}
void HDRPostProcessingDockWidget::webAnim3DButtonClicked() {}
void HDRPostProcessingDockWidget::webAnimFocusButtonClicked() {}
void HDRPostProcessingDockWidget::vrmlResetButtonClicked() {}
void HDRPostProcessingDockWidget::vrmlExportButtonClicked() {}
void HDRPostProcessingDockWidget::infoAreaClearButtonClicked() {}

// Open wiring: the optimiser panel.
void HDRPostProcessingDockWidget::optimizeTypBrowserButtonClicked() {}
void HDRPostProcessingDockWidget::optimizeResetButtonClicked() {}
void HDRPostProcessingDockWidget::optimizeAllActiveButtonClicked() {}
void HDRPostProcessingDockWidget::optimizeAllInActiveButtonClicked() {}
void HDRPostProcessingDockWidget::optimizeTypComboBoxChanged(int) {}
void HDRPostProcessingDockWidget::optimizeOpacitySliderChanged() {}
void HDRPostProcessingDockWidget::optimizeDenoiseButtonClicked() {}
void HDRPostProcessingDockWidget::optimizeDenoiseSliderChanged() {}
void HDRPostProcessingDockWidget::optimizeGammaButtonClicked() {}
void HDRPostProcessingDockWidget::optimizeGammaSliderChanged() {}
void HDRPostProcessingDockWidget::optimizeContrastButtonClicked() {}
void HDRPostProcessingDockWidget::optimizeContrastSliderChanged() {}
void HDRPostProcessingDockWidget::optimizeColorButtonClicked() {}
void HDRPostProcessingDockWidget::optimizeColorSliderChanged() {}
void HDRPostProcessingDockWidget::optimizeSharpenButtonClicked() {}
void HDRPostProcessingDockWidget::optimizeSharpenSliderChanged() {}

