// The names of the presets shipped in the program's settings folder and of
// the preset categories, as source texts of their translations.
#pragma once

#include <QStringList>

namespace kfpresets {
// Display names of the shipped presets (context "PPPreset").
QStringList ShippedPresetNames();
// Category keys (context "PPPresetCategory").
QStringList PresetCategoryKeys();
}  // namespace kfpresets
