// Slots of the dock's panels that are built by their own panel code. They
// exist from the start so that connections by name succeed; until their
// panel exists they do nothing.
#include "postprocessing/postprocessing_dock.h"

// Open wiring: the parameter-page buttons (texture choice, geometry painter and clipboard, slider sweep, layer-mode browser).
void HDRPostProcessingDockWidget::textureButtonPressed() {}
void HDRPostProcessingDockWidget::geometryButtonPressed() {}
void HDRPostProcessingDockWidget::sliderButtonPressed() {}
void HDRPostProcessingDockWidget::layermodeTypBrowserButtonClicked() {}

// Open wiring: the export area.
void HDRPostProcessingDockWidget::exportLRButtonClicked() {}
void HDRPostProcessingDockWidget::exportPSButtonClicked() {}
void HDRPostProcessingDockWidget::exportPSEButtonClicked() {}
void HDRPostProcessingDockWidget::exportCancelButtonClicked() {}

// Open wiring: the grey-conversion panel and the colour tones.
void HDRPostProcessingDockWidget::GreyScaleChanged() {}
void HDRPostProcessingDockWidget::farbfilterButtonClicked() {}
void HDRPostProcessingDockWidget::ColorTonesChanged() {}
void HDRPostProcessingDockWidget::colortonesButtonClicked() {}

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

// Open wiring: the stencil painter.
void HDRPostProcessingDockWidget::stencilOpenButtonClicked() {}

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

// Open wiring: the sharpening area.
void HDRPostProcessingDockWidget::ClearSharpenCategoryRestoreValues() {}
void HDRPostProcessingDockWidget::SetSharpenCategoryRestoreValues() {}
void HDRPostProcessingDockWidget::RestoreSharpenCategoryValues() {}
void HDRPostProcessingDockWidget::SetSharpenDefaultCategory() {}
void HDRPostProcessingDockWidget::SetSharpenPresetComboBoxByCategory() {}
void HDRPostProcessingDockWidget::SetSharpenPresetByIndex(int) {}
void HDRPostProcessingDockWidget::SetSharpenPresetByComboBoxIndex() {}
void HDRPostProcessingDockWidget::SharpenPresetComboBoxChanged(int) {}
void HDRPostProcessingDockWidget::SharpenPresetComboBoxToIndex(int) {}
void HDRPostProcessingDockWidget::SharpenRecalcImage() {}
void HDRPostProcessingDockWidget::SharpenSetVisibleCategoryElements() {}
void HDRPostProcessingDockWidget::SharpenRGBButtonClicked() {}
void HDRPostProcessingDockWidget::SetSharpenRGBByButtonState() {}
void HDRPostProcessingDockWidget::ResetSharpenRGBButtons() {}
void HDRPostProcessingDockWidget::SharpenResetGeneralButtonEnable() {}
void HDRPostProcessingDockWidget::SharpenResetGeneralSliderValues() {}
void HDRPostProcessingDockWidget::SharpenGeneralResetButtonClicked() {}
void HDRPostProcessingDockWidget::SharpenGeneralSliderChanged() {}
void HDRPostProcessingDockWidget::SharpenCatButtonClicked() {}
void HDRPostProcessingDockWidget::SharpenTypButtonClicked() {}
void HDRPostProcessingDockWidget::SharpenResetCat1ButtonEnable() {}
void HDRPostProcessingDockWidget::SharpenCat1SliderChanged() {}
void HDRPostProcessingDockWidget::SharpenCat1SliderEnabled() {}
void HDRPostProcessingDockWidget::SharpenResetCat1SliderValues() {}
void HDRPostProcessingDockWidget::SharpenCat1ResetButtonClicked() {}
void HDRPostProcessingDockWidget::SharpenCat1AutoButtonClicked() {}
void HDRPostProcessingDockWidget::SharpenResetCat2ButtonEnable() {}
void HDRPostProcessingDockWidget::SharpenCat2SliderChanged() {}
void HDRPostProcessingDockWidget::SharpenCat2SliderEnabled() {}
void HDRPostProcessingDockWidget::SharpenResetCat2SliderValues() {}
void HDRPostProcessingDockWidget::SharpenCat2ResetButtonClicked() {}
void HDRPostProcessingDockWidget::SharpenCat2AutoButtonClicked() {}
void HDRPostProcessingDockWidget::SharpenResetCat3ButtonEnable() {}
void HDRPostProcessingDockWidget::SharpenCat3SliderChanged() {}
void HDRPostProcessingDockWidget::SharpenCat3SliderEnabled() {}
void HDRPostProcessingDockWidget::SharpenResetCat3SliderValues() {}
void HDRPostProcessingDockWidget::SharpenCat3ResetButtonClicked() {}
void HDRPostProcessingDockWidget::SharpenCat3AutoButtonClicked() {}
void HDRPostProcessingDockWidget::SharpenCat1TypButtonClicked() {}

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
bool HDRPostProcessingDockWidget::IsRestoreSharpenCategoryValuesFilled() { return false; }

