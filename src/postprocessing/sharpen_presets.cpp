/*
 * Holds the fixed sharpening presets as one constant table and answers the questions a preset list
 * has: which values and text belong to a code, which rows a category shows and which code an
 * automatic button aims at. All of these share one numbering, where a preset's code is its table
 * position plus one and 0 stands for the user entry. The functions keep no state, and out-of-range
 * input gets a null, a -1 or a default row, not an error.
 */
#include "postprocessing/sharpen_presets.h"

#include <QtGlobal>

namespace kfpp {

namespace {

// id, text, method, fog, brillance, brightness, color, detail, block 1 type,
// block 1 intensity, quality, denoise; block 2 intensity, radius, quality,
// fineness, denoise; block 3 intensity, fineness, denoise.
const SSharpenPreset kPresets[kSharpenPresetCount] = {
    {1, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Originalbild-Deblur"), 1, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0},
    {2, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Originalbild-Allg"), 0, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0},
    {3, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Originalbild-Portrait"), 2, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0},
    {4, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Schärfe leicht verbessern"), 0, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0.15f, 0.112f, 0.05f, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0},
    {5, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Schärfe verbessern"), 0, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0.25f, 0.112f, 0.15f, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0},
    {6, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Schärfe stark verbessern"), 0, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0.5f, 0.223f, 0.3f, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0},
    {7, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Schärfe sehr stark verbessern"), 0, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0.8f, 0.334f, 0.5f, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0},
    {8, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: farbstarkes Bild schärfen"), 0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 0.4f, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0},
    {9, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: leichten Dunst entfernen"), 1, 0.25f, 0.1f, 0.55f, 0.5f, 0.5f, 0, 0, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0},
    {10, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: deutlichen Dunst entfernen"), 1, 0.5f, 0.2f, 0.575f, 0.475f, 0.5f, 0, 0, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0},
    {11, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: starken Dunst entfernen"), 1, 0.75f, 0.3f, 0.6f, 0.45f, 0.5f, 0, 0, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0},
    {12, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: intensiven Dunst entfernen"), 1, 0.95f, 0.4f, 0.65f, 0.425f, 0.425f, 0, 0, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.5f, 0},
    {13, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: geringe Verwacklung korrigieren"), 1, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.112f, 0, 0.35f, 0.3f, 0.5f, 0.5f, 0.4f, 0, 0.5f, 0},
    {14, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: feine Verwacklung korrigieren"), 1, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.112f, 0, 0.7f, 0.25f, 0.5f, 0.9f, 0.4f, 0, 0.5f, 0},
    {15, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: deutliche Verwacklung korrigieren"), 1, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.112f, 0, 0.55f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0.5f, 0},
    {16, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: starke Verwacklung korrigieren"), 1, 0, 0, 0.5f, 0.5f, 0.55f, 0, 0, 0.112f, 0, 0.75f, 0.7f, 0.6f, 0.5f, 0.6f, 0, 0.5f, 0},
    {17, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: intensive Verwacklung korrigieren"), 1, 0, 0, 0.5f, 0.5f, 0.55f, 0, 0, 0.112f, 0, 0.85f, 1, 0.75f, 0.6f, 0.65f, 0, 0.5f, 0},
    {18, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: maximale Verwacklung korrigieren"), 1, 0, 0, 0.5f, 0.5f, 0.6f, 0, 0, 0.112f, 0, 0.95f, 1, 1, 0.8f, 0.8f, 0, 0.5f, 0},
    {19, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Porträt - geringe Schärfe"), 2, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0.35f, 0.8f, 0.4f},
    {20, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Porträt - feine Schärfe"), 2, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0.55f, 0.7f, 0.4f},
    {21, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Porträt - deutliche Schärfe"), 2, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0.55f, 0.5f, 0.4f},
    {22, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Porträt - hohe Schärfe"), 2, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0.8f, 0.4f, 0.25f},
    {23, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Porträt - Soft-Look"), 2, 0, 0.2f, 0.55f, 0.5f, 0.1f, 0, 0, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0.3f, 0.5f, 0.45f},
    {24, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Porträt - Schwarz-Weiß"), 2, 0, 0.2f, 0.5f, 0, 0.6f, 0, 0, 0.112f, 0, 0, 0.5f, 0.5f, 0.5f, 0, 0.55f, 0.6f, 0.5f},
};

// Kept outside the table because code 0 has a text but no values.
const char* const kUserText = QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "ShPr: Benutzer");

}  // namespace

// The table must stay sorted by id without gaps, since the id is turned straight into a position:
// 24 reads kPresets[23]. The pointer refers to static data, so the caller must not free it and may
// keep it.
const SSharpenPreset* SharpenPreset(int id) {
    if (id < 1 || id > kSharpenPresetCount) return nullptr;
    return &kPresets[id - 1];
}

const char* SharpenPresetText(int code) {
    // Has to come before the lookup, which returns null for 0. A separator's -1 falls through to
    // that null as well.
    if (code == 0) return kUserText;
    const SSharpenPreset* p = SharpenPreset(code);
    return p ? p->text : nullptr;
}

// Builds the rows in display order: the user entry, a starting preset, a separator, then the
// category's blocks. Category 2 gives 0, 2, -1, 4, 5, 6, 7, 8. Categories 6 and 7 have no block
// and end with the separator, and category 0 gives just 0, -1.
std::vector<int> SharpenPresetRows(int c) {
    std::vector<int> rows{0};
    // Presets 1, 2 and 3 differ only in their method (1, 0 and 2), so this choice sets the method
    // a category starts from.
    if (c == 1 || c == 3 || c == 4) rows.push_back(1);
    if (c == 2 || c == 7) rows.push_back(2);
    if (c == 5 || c == 6) rows.push_back(3);
    rows.push_back(-1);
    // Both ends are included, so range(4, 8) adds five rows.
    auto range = [&](int from, int to) {
        for (int i = from; i <= to; ++i) rows.push_back(i);
    };
    if (c == 1 || c == 2) range(4, 8);
    // Category 1 is the one list with several blocks, so it alone needs separators between them;
    // it comes to 27 rows.
    if (c == 1) rows.push_back(-1);
    if (c == 1 || c == 3) range(9, 12);
    if (c == 1) rows.push_back(-1);
    if (c == 1 || c == 4) range(13, 18);
    if (c == 1) rows.push_back(-1);
    if (c == 1 || c == 5) range(19, 24);
    return rows;
}

// Each row of weights adds up to 1, apart from rounding in the thirds, so a grey pixel keeps its
// brightness whichever button is chosen.
std::array<float, 3> SharpenColorSpaceWeights(int button) {
    static const float kWeights[10][3] = {
        {0.3333333f, 0.3333333f, 0.3333333f}, {0.3333333f, 0.3333333f, 0.3333333f}, {0.8f, 0.1f, 0.1f},
        {0.5f, 0.35f, 0.15f}, {0.45f, 0.45f, 0.1f}, {0.1f, 0.8f, 0.1f}, {0.1f, 0.45f, 0.45f},
        {0.1f, 0.1f, 0.8f}, {0.45f, 0.1f, 0.45f}, {0.3f, 0.5f, 0.2f},
    };
    // An unknown button gets the weights of the last row: 0.3, 0.5, 0.2.
    if (button < 0 || button > 9) button = 9;
    return {kWeights[button][0], kWeights[button][1], kWeights[button][2]};
}

// The method counts from 1 here, one above the method field in the table: method 2 aims at presets
// whose field is 1. A step beyond the block's limit gives -1, as does an unknown method; here that
// means no target, not a separator. Presets 8, 23 and 24 are not reached by any step.
int SharpenAutoCode(int method, bool haze, int step) {
    if (step < 0) return -1;
    // The general block's first presets, the haze block, the deblur block
    // and the portrait block, each from its first entry.
    if (method == 1) return step <= 3 ? 4 + step : -1;
    // Must be tested before the plain method 2 line, which would otherwise answer with 13 and up.
    // Step 2 gives 11 with haze and 15 without; the other methods ignore the flag.
    if (method == 2 && haze) return step <= 3 ? 9 + step : -1;
    if (method == 2) return step <= 5 ? 13 + step : -1;
    if (method == 3) return step <= 3 ? 19 + step : -1;
    return -1;
}

// The two tests differ only at exactly 0.001f. Each block number other than 1 gets the strict one,
// and a NaN intensity hides the sliders in both cases.
bool SharpenDependentVisible(int block, float intensity) {
    return block == 1 ? intensity >= 0.001f : intensity > 0.001f;
}

}  // namespace kfpp
