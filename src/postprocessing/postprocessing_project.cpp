// The dock's part of a project file, the group "PostProcessingDock": open
// sections, the filter-list categories, grey scale, the core switches, the
// stencils and the whole sharpening panel with its restore table. The
// assistant panels (film type, light effect, structure, optimiser) and the
// radar are written for the record but come back reset on load.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <cmath>

#include "core/log.h"
#include "core/mp_settings.h"
#include "gui/collapsible.h"
#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "pipeline/presets_link.h"
#include "postprocessing/postprocessing_dock.h"
#include "postprocessing/postprocessing_host.h"

namespace {

using DPostprocessingProject = HDRPostProcessingDockWidget;

// The slash makes the prefix a QSettings group: key("Radar") becomes "PostProcessingDock/Radar".
// Save and Load both build their names here, so a change of the prefix would leave the values of
// existing projects unread.
QString key(const char* name) { return QStringLiteral("PostProcessingDock/") + QLatin1String(name); }

// Ties a button of the dock to its key through a member pointer, so the tables can be constant and
// need no dock object. It is applied as this->*k.member. Save and Load walk the same tables, which
// keeps their key names equal.
struct SButtonKey {
    QPushButton* DPostprocessingProject::*member;
    const char* key;
};
// The same pairing for sliders, whose stored value is the position from getValueF.
struct SSliderKey {
    HDRSlider* DPostprocessingProject::*member;
    const char* key;
};

// The six category buttons of the filter list whose absent key means
// unchecked; the mask button is read only when its key is there.
const SButtonKey kCategoryKeys[] = {
    {&DPostprocessingProject::m_pFilterEnhanceButton, "EnhanceButton"},   {&DPostprocessingProject::m_pFilterGeometryButton, "GeometryButton"},
    {&DPostprocessingProject::m_pFilterExposureButton, "ExposureButton"}, {&DPostprocessingProject::m_pFilterColorizeButton, "ColorizeButton"},
    {&DPostprocessingProject::m_pFilterSmoothButton, "SmoothButton"},     {&DPostprocessingProject::m_pFilterArtisticButton, "ArtisticButton"},
};

// The keys are plain text in the project files. They look like the member names but are not bound
// to them: when a member is renamed, its string has to stay, or older projects lose the value. A
// key that is absent leaves its button as it is on load.
const SButtonKey kSharpenPresetCategoryKeys[] = {
    {&DPostprocessingProject::m_pSharpenPresetCat1Button, "m_pSharpenPresetCat1Button"},
    {&DPostprocessingProject::m_pSharpenPresetCat2Button, "m_pSharpenPresetCat2Button"},
    {&DPostprocessingProject::m_pSharpenPresetCat3Button, "m_pSharpenPresetCat3Button"},
    {&DPostprocessingProject::m_pSharpenPresetCat4Button, "m_pSharpenPresetCat4Button"},
    {&DPostprocessingProject::m_pSharpenPresetCat5Button, "m_pSharpenPresetCat5Button"},
    {&DPostprocessingProject::m_pSharpenPresetCat6Button, "m_pSharpenPresetCat6Button"},
    {&DPostprocessingProject::m_pSharpenPresetCat7Button, "m_pSharpenPresetCat7Button"},
};
// Load applies these after the preset has been chosen, so the stored positions are the ones that
// remain.
const SSliderKey kSharpenGeneralKeys[] = {
    {&DPostprocessingProject::m_pSharpenGeneralFogSlider, "m_pSharpenGeneralFogSlider"},
    {&DPostprocessingProject::m_pSharpenGeneralBrillanceSlider, "m_pSharpenGeneralBrillanceSlider"},
    {&DPostprocessingProject::m_pSharpenGeneralBrightnessSlider, "m_pSharpenGeneralBrightnessSlider"},
    {&DPostprocessingProject::m_pSharpenGeneralColorSlider, "m_pSharpenGeneralColorSlider"},
    {&DPostprocessingProject::m_pSharpenGeneralDetailSlider, "m_pSharpenGeneralDetailSlider"},
};
// Load sets these in table order and without blocking signals, so a button's handlers run while
// later entries still hold their former state.
const SButtonKey kSharpenButtonKeys[] = {
    {&DPostprocessingProject::m_pSharpenCategory1Button, "m_pSharpenCategory1Button"},
    {&DPostprocessingProject::m_pSharpenCategory2Button, "m_pSharpenCategory2Button"},
    {&DPostprocessingProject::m_pSharpenCategory3Button, "m_pSharpenCategory3Button"},
    {&DPostprocessingProject::m_pSharpenRGB0Button, "m_pSharpenRGB0Button"},
    {&DPostprocessingProject::m_pSharpenRGB1Button, "m_pSharpenRGB1Button"},
    {&DPostprocessingProject::m_pSharpenRGB2Button, "m_pSharpenRGB2Button"},
    {&DPostprocessingProject::m_pSharpenRGB3Button, "m_pSharpenRGB3Button"},
    {&DPostprocessingProject::m_pSharpenRGB4Button, "m_pSharpenRGB4Button"},
    {&DPostprocessingProject::m_pSharpenRGB5Button, "m_pSharpenRGB5Button"},
    {&DPostprocessingProject::m_pSharpenRGB6Button, "m_pSharpenRGB6Button"},
    {&DPostprocessingProject::m_pSharpenRGB7Button, "m_pSharpenRGB7Button"},
    {&DPostprocessingProject::m_pSharpenRGB8Button, "m_pSharpenRGB8Button"},
    {&DPostprocessingProject::m_pSharpenRGB9Button, "m_pSharpenRGB9Button"},
    {&DPostprocessingProject::m_pSharpenCat1TypLumButton, "m_pSharpenCat1TypLumButton"},
    {&DPostprocessingProject::m_pSharpenCat1TypRGBButton, "m_pSharpenCat1TypRGBButton"},
};
// The radius and fineness of category 2 have to be loaded from this table before the PSF anchors,
// which fall back on those two sliders.
const SSliderKey kSharpenCategoryKeys[] = {
    {&DPostprocessingProject::m_pSharpenCat1IntensitySlider, "m_pSharpenCat1IntensitySlider"},
    {&DPostprocessingProject::m_pSharpenCat1QualitySlider, "m_pSharpenCat1QualitySlider"},
    {&DPostprocessingProject::m_pSharpenCat1DeNoiseSlider, "m_pSharpenCat1DeNoiseSlider"},
    {&DPostprocessingProject::m_pSharpenCat2IntensitySlider, "m_pSharpenCat2IntensitySlider"},
    {&DPostprocessingProject::m_pSharpenCat2RadiusSlider, "m_pSharpenCat2RadiusSlider"},
    {&DPostprocessingProject::m_pSharpenCat2QualitySlider, "m_pSharpenCat2QualitySlider"},
    {&DPostprocessingProject::m_pSharpenCat2FeinheitSlider, "m_pSharpenCat2FeinheitSlider"},
    {&DPostprocessingProject::m_pSharpenCat2DeNoiseSlider, "m_pSharpenCat2DeNoiseSlider"},
    {&DPostprocessingProject::m_pSharpenCat3IntensitySlider, "m_pSharpenCat3IntensitySlider"},
    {&DPostprocessingProject::m_pSharpenCat3FeinheitSlider, "m_pSharpenCat3FeinheitSlider"},
    {&DPostprocessingProject::m_pSharpenCat3DeNoiseSlider, "m_pSharpenCat3DeNoiseSlider"},
};

// The restore table, 23 entries a slot in the order they are written.
struct SRestoreKey {
    // Describes one array of seven slots. Exactly one of the three member pointers is set and
    // gives the type to store. Save and Load test flag, then index, and take value for the rest,
    // so an entry without any pointer would go through a null member pointer.
    const char* key;
    bool (DPostprocessingProject::*flag)[7];
    int (DPostprocessingProject::*index)[7];
    float (DPostprocessingProject::*value)[7];
};
// The size is written out: with fewer than 23 rows the remainder would be filled with null
// entries, which Save and Load cannot handle. A new array needs a new row and a larger number. The
// PSF marks and anchors of the slots are not in this table; they have loops of their own.
const SRestoreKey kRestoreKeys[23] = {
    {"m_pSharpenGeneralActiveValues", &DPostprocessingProject::m_pSharpenGeneralActiveValues, nullptr, nullptr},
    {"m_pSharpenPresetComboBoxValues", nullptr, &DPostprocessingProject::m_pSharpenPresetComboBoxValues, nullptr},
    {"m_pSharpenGeneralFogValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenGeneralFogValues},
    {"m_pSharpenGeneralBrillanceValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenGeneralBrillanceValues},
    {"m_pSharpenGeneralBrightnessValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenGeneralBrightnessValues},
    {"m_pSharpenGeneralColorValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenGeneralColorValues},
    {"m_pSharpenGeneralDetailValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenGeneralDetailValues},
    {"m_pSharpenCategory1ButtonValues", &DPostprocessingProject::m_pSharpenCategory1ButtonValues, nullptr, nullptr},
    {"m_pSharpenCategory2ButtonValues", &DPostprocessingProject::m_pSharpenCategory2ButtonValues, nullptr, nullptr},
    {"m_pSharpenCategory3ButtonValues", &DPostprocessingProject::m_pSharpenCategory3ButtonValues, nullptr, nullptr},
    {"m_pSharpenCat1LumValues", &DPostprocessingProject::m_pSharpenCat1LumValues, nullptr, nullptr},
    {"m_pSharpenCat1RGBValues", &DPostprocessingProject::m_pSharpenCat1RGBValues, nullptr, nullptr},
    {"m_pSharpenCat1IntensityValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenCat1IntensityValues},
    {"m_pSharpenCat1QualityValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenCat1QualityValues},
    {"m_pSharpenCat1DeNoiseValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenCat1DeNoiseValues},
    {"m_pSharpenCat2IntensityValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenCat2IntensityValues},
    {"m_pSharpenCat2RadiusValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenCat2RadiusValues},
    {"m_pSharpenCat2QualityValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenCat2QualityValues},
    {"m_pSharpenCat2FeinheitValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenCat2FeinheitValues},
    {"m_pSharpenCat2DeNoiseValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenCat2DeNoiseValues},
    {"m_pSharpenCat3IntensityValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenCat3IntensityValues},
    {"m_pSharpenCat3FeinheitValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenCat3FeinheitValues},
    {"m_pSharpenCat3DeNoiseValues", nullptr, nullptr, &DPostprocessingProject::m_pSharpenCat3DeNoiseValues},
};

// The order has to match m_aOptimizer, since the same index picks the name and the row. Index 1
// gives the keys "OptimizerGammaChecked" and "OptimizerGammaTrend".
const char* const kOptimizerNames[5] = {"DeNoise", "Gamma", "Contrast", "Color", "Sharpen"};

// A stored slider position: a value outside 0..1 or no number becomes the
// nearest valid one (or the fallback) with a log line.
float position(QSettings* s, const QString& k, float fallback) {
    // A missing key also fails the conversion and ends in the fallback with a log line, so callers
    // that regard absence as normal ask for the key first.
    bool ok = false;
    const float v = s->value(k).toFloat(&ok);
    // The test for finite numbers is needed besides ok: the text "nan" converts successfully, and
    // NaN would pass the range test below because both comparisons are false.
    if (!ok || !std::isfinite(v)) {
        kf::log::write("Project: %s is no number; %g is used\n", k.toLocal8Bit().constData(), double(fallback));
        return fallback;
    }
    if (v < 0.0f || v > 1.0f) {
        // Takes the nearer end of the range: 1.7 becomes 1 and -0.2 becomes 0.
        const float c = std::min(std::max(v, 0.0f), 1.0f);
        kf::log::write("Project: %s = %g lies outside 0..1; %g is used\n", k.toLocal8Bit().constData(), double(v),
                       double(c));
        return c;
    }
    return v;
}

}  // namespace

void HDRPostProcessingDockWidget::Save(QSettings* settings, const QString& dataFolder) {
    (void)dataFolder;  // the dock writes no files of its own
    // Without settings nothing is written. Otherwise the values are read straight from the
    // controls and the core, so the record shows the dock as it stands at the call.
    if (!settings) return;
    QSettings& s = *settings;
    auto setF = [&](const char* name, float v) { s.setValue(key(name), v); };
    s.setValue(key("ToneMapping"), m_pTonemappingCollapsible->isExpanded());
    s.setValue(key("PostProcess"), m_pFilterCollapsible->isExpanded());
    s.setValue(key("Radar"), m_pRadarCollapsible->isExpanded());
    for (const SButtonKey& k : kCategoryKeys) s.setValue(key(k.key), (this->*k.member)->isChecked());
    // Kept out of the category table because Load treats it differently: an absent mask key leaves
    // the button alone, an absent category key unchecks it.
    s.setValue(key("MaskButton"), m_pFilterMaskButton->isChecked());
    s.setValue(key("PanoramaButton"), m_pFilterPanoramaButton->isChecked());
    s.setValue(key("ParnoramaMode"), m_pPanoramaModeCheckBox->isChecked());
    s.setValue(key("RadiusDisplay"), m_pRadiusDisplayButton->isChecked());
    setF("GreyScaleColor", m_pGreyHueSlider->getValueF());
    setF("GreyScaleSaturation", m_pGreyIntensitySlider->getValueF());
    // The film type is stored as its place in the list, not by name. Reordering the list, or
    // inserting an entry before others, would make existing projects select another type.
    s.setValue(key("FilmTyp"), m_pFilmTypComboBox->currentIndex());
    s.setValue(key("FilmTypPrePost"), MP_UI_GetFilmTypPrePost());
    setF("FilmTypIntensitySlider", m_pFilmTypIntensitySlider->getValueF());
    setF("FilmTypGrainingSlider", m_pFilmTypGrainingSlider->getValueF());
    s.setValue(key("TonemappingMultipleMode"), MP_UI_GetToneMappingMultiple());
    // The key's name says exponent; it holds the slider's position.
    setF("TonemappingEdgeProtectExponent", m_pTMEdgeProtectSlider->getValueF());
    s.setValue(key("StructureDetectionTyp"), GetStructureDetectionTyp());
    setF("StructureDetectionValueSmooth", m_pStructureSmoothSlider->getValueF());
    // The loop counts from 0 but the keys from 1: "StructureDetectionValue1" to
    // "StructureDetectionValue4".
    for (int i = 0; i < 4; ++i)
        s.setValue(key("StructureDetectionValue") + QString::number(i + 1), m_pStructureSliders[i]->getValueF());
    // Writes 11 x 4 = 44 values, with a subgroup for each type. Type 3 and i = 1 give
    // "StructureDetectionRecoverTyp3/Value2": the type counts from 0, the value from 1.
    for (int t = 0; t < 11; ++t)
        for (int i = 0; i < 4; ++i)
            s.setValue(key("StructureDetectionRecoverTyp") + QStringLiteral("%1/Value%2").arg(t).arg(i + 1),
                       m_aStructureTypValues[t][i]);
    setF("m_pOptimizeOpacitySlider", m_pOptimizeOpacitySlider->getValueF());
    for (int i = 0; i < 5; ++i)
        s.setValue(key("Optimizer") + QLatin1String(kOptimizerNames[i]) + QStringLiteral("Checked"),
                   m_aOptimizer[i].pButton->isChecked());
    for (int i = 0; i < 5; ++i)
        s.setValue(key("Optimizer") + QLatin1String(kOptimizerNames[i]) + QStringLiteral("Trend"),
                   m_aOptimizer[i].fTrend);

    kfpp::IPostProcessingDockHost& host = kfpp::DockHost();
    // Limits the host's count to what Load accepts: -1 becomes 0 and 250 becomes 200, so the
    // amount written always matches the number of groups that follow.
    const int stencils = std::min(std::max(host.StencilCount(), 0), kfpp::kStencilSlots);
    s.setValue(key("StencilAmount"), unsigned(stencils));
    for (int i = 0; i < stencils; ++i) {
        const kfpp::SStencilParams p = host.Stencil(i);
        // Each stencil gets a group of its own, such as "Stencil4/srcx". Groups of higher slots
        // already in the settings are not removed here; the amount tells how many of them count.
        const QString g = key("Stencil") + QString::number(i) + QLatin1Char('/');
        s.setValue(g + QStringLiteral("srcx"), p.dSrcX);
        s.setValue(g + QStringLiteral("srcy"), p.dSrcY);
        s.setValue(g + QStringLiteral("radius"), p.fRadius);
        s.setValue(g + QStringLiteral("opacity"), p.fOpacity);
        s.setValue(g + QStringLiteral("dstx"), p.dDstX);
        s.setValue(g + QStringLiteral("dsty"), p.dDstY);
        s.setValue(g + QStringLiteral("findbestmatch"), p.bFindBestMatch);
    }
    s.setValue(key("StencilActive"), m_pStencilActiveButton->isChecked());
    // The radar's positions, mode and lock are only recorded. Load does not read them and calls
    // ResetRadar.
    setF("RadarActualX", m_fRadarActualX);
    setF("RadarActualY", m_fRadarActualY);
    s.setValue(key("RadarMode"), m_iRadarMode);
    setF("RadarLastX", m_fRadarLastX);
    setF("RadarLastY", m_fRadarLastY);
    s.setValue(key("RadarLocked"), m_bRadarLocked);

    for (const SButtonKey& k : kSharpenPresetCategoryKeys) s.setValue(key(k.key), (this->*k.member)->isChecked());
    s.setValue(key("m_pSharpenPresetComboBox"), m_pSharpenPresetComboBox->currentIndex());
    for (const SSliderKey& k : kSharpenGeneralKeys) setF(k.key, (this->*k.member)->getValueF());
    for (const SButtonKey& k : kSharpenButtonKeys) s.setValue(key(k.key), (this->*k.member)->isChecked());
    for (const SSliderKey& k : kSharpenCategoryKeys) setF(k.key, (this->*k.member)->getValueF());
    // Whether the camera-shake PSF was set by hand, and the radius and
    // fineness it started from: away from them the same sliders give
    // another picture with the mark (see the deblur operator).
    s.setValue(key("m_bSharpenCat2PsfByHand"), m_bSharpenCat2PsfByHand);
    setF("m_fSharpenCat2PsfAnchorRadius", m_fSharpenCat2PsfAnchorRadius);
    setF("m_fSharpenCat2PsfAnchorFeinheit", m_fSharpenCat2PsfAnchorFeinheit);
    // The slot number is appended to the same names: "m_bSharpenCat2PsfByHand" without a digit is
    // the current state, with 0 to 6 it is the mark of a slot.
    for (int slot = 0; slot < 7; ++slot) {
        const QString n = QString::number(slot);
        s.setValue(key("m_bSharpenCat2PsfByHand") + n, m_pSharpenCat2PsfByHandValues[slot]);
        s.setValue(key("m_fSharpenCat2PsfAnchorRadius") + n, m_pSharpenCat2PsfAnchorRadiusValues[slot]);
        s.setValue(key("m_fSharpenCat2PsfAnchorFeinheit") + n, m_pSharpenCat2PsfAnchorFeinheitValues[slot]);
    }
    // Writes 7 x 23 = 161 entries, for example "m_pSharpenGeneralFogValues3" for slot 3. The
    // parentheses around the member pointer are required, since the index would otherwise bind
    // first.
    for (int slot = 0; slot < 7; ++slot) {
        for (const SRestoreKey& k : kRestoreKeys) {
            const QString name = key(k.key) + QString::number(slot);
            if (k.flag) s.setValue(name, (this->*k.flag)[slot]);
            else if (k.index) s.setValue(name, (this->*k.index)[slot]);
            else s.setValue(name, (this->*k.value)[slot]);
        }
    }
}

void HDRPostProcessingDockWidget::Load(QSettings* settings, const QString& dataFolder) {
    (void)dataFolder;
    // Without settings the dock keeps its state; none of the resets below take place either.
    if (!settings) return;
    QSettings& s = *settings;
    // Two kinds of absent key are told apart with these helpers: flag() puts a fallback in its
    // place, while a has() test in front leaves the present state untouched.
    auto has = [&](const char* name) { return s.contains(key(name)); };
    auto flag = [&](const char* name, bool fallback) { return s.value(key(name), fallback).toBool(); };
    kfpipeline::IPresetsDock* presets = kfpipeline::PresetsDock();

    m_pTonemappingCollapsible->setExpanded(flag("ToneMapping", false));
    m_pFilterCollapsible->setExpanded(flag("PostProcess", false));

    // The filter categories get the stored state whatever they held before;
    // the list is filtered once at the end.
    for (const SButtonKey& k : kCategoryKeys) {
        QPushButton* b = this->*k.member;
        // Blocked so that no button's signal filters the list while other categories still hold
        // their former state.
        const QSignalBlocker block(b);
        b->setChecked(flag(k.key, false));
    }
    if (has("MaskButton")) {
        const QSignalBlocker block(m_pFilterMaskButton);
        m_pFilterMaskButton->setChecked(flag("MaskButton", true));
    }
    {
        const QSignalBlocker block(m_pFilterPanoramaButton);
        m_pFilterPanoramaButton->setChecked(flag("PanoramaButton", false));
    }
    // Has to follow all eight buttons, whose signals were blocked: without this call the list
    // would keep showing the former categories.
    updateFilterList();

    m_pPanoramaModeCheckBox->setChecked(flag("ParnoramaMode", false));
    // Set directly as well, because a check box sends no toggled signal when its state does not
    // change; the core switch would then keep its former value. The radius display below follows
    // the same pattern.
    MP_UI_SetPanoramaMode(m_pPanoramaModeCheckBox->isChecked() ? 1 : 0);
    m_pRadiusDisplayButton->setChecked(flag("RadiusDisplay", false));
    MP_UI_SetRadiusDisplay(m_pRadiusDisplayButton->isChecked() ? 1 : 0);

    {
        const QSignalBlocker blockHue(m_pGreyHueSlider);
        const QSignalBlocker blockIntensity(m_pGreyIntensitySlider);
        const bool both = has("GreyScaleColor") && has("GreyScaleSaturation");
        // The two values count only as a pair. With one key missing both go to their neutral
        // positions, hue 0.5 and intensity 0, and the one that is stored is ignored.
        m_pGreyHueSlider->setValueFSilent(both ? position(settings, key("GreyScaleColor"), 0.5f) : 0.5f);
        m_pGreyIntensitySlider->setValueFSilent(both ? position(settings, key("GreyScaleSaturation"), 0.0f) : 0.0f);
        GreyScaleResetButtonEnable();
        // Passes on the sliders' positions, not the stored numbers, so the presets get the values
        // after the range check. It has to come after both sliders are set.
        if (presets) presets->SetGreyScaleForAll(m_pGreyHueSlider->getValueF(), m_pGreyIntensitySlider->getValueF());
    }

    // The film type comes back with its intensity and graining (choosing the
    // type sets both to the type's defaults first); a stored index the list
    // does not hold means no film type.
    {
        int index = has("FilmTyp") ? s.value(key("FilmTyp")).toInt() : 0;
        if (index < 0 || index >= m_pFilmTypComboBox->count()) {
            // Logged only for a stored index. Without the key the index is 0, which fails the test
            // only when the list is empty.
            if (has("FilmTyp")) kf::log::write("Project: FilmTyp = %d is no entry of the list; 0 is used\n", index);
            index = 0;
        }
        m_pFilmTypComboBox->SetCurrentIndex(index, true);
        // Must run before the two sliders are read from the project, because it overwrites them
        // with the type's defaults. The direct call makes sure of that even if the list already
        // stood at this index.
        handleFilmTypIndexChanged();
        const QSignalBlocker blockIntensity(m_pFilmTypIntensitySlider);
        const QSignalBlocker blockGrain(m_pFilmTypGrainingSlider);
        // A missing key keeps the default the film type has just set. An unreadable intensity
        // becomes 1, an unreadable graining keeps the type's own value.
        if (has("FilmTypIntensitySlider"))
            m_pFilmTypIntensitySlider->setValueFSilent(position(settings, key("FilmTypIntensitySlider"), 1.0f));
        if (has("FilmTypGrainingSlider"))
            m_pFilmTypGrainingSlider->setValueFSilent(
                position(settings, key("FilmTypGrainingSlider"), m_pFilmTypGrainingSlider->getValueF()));
        // Follows the silent changes above, so that it finds both sliders at their final
        // positions.
        RefreshFilmTypeValues();
    }
    // The light effect starts over.
    MP_UI_SetToneMappingMultiple(0);
    m_pTMEdgeProtectSlider->resetToDefault();
    SetToneMappingMultipleButtons();
    // Read from the slider after its reset, so the core and the slider agree. The stored
    // "TonemappingMultipleMode" and "TonemappingEdgeProtectExponent" are not consulted.
    MP_UI_SetTMEdgeProtect(m_pTMEdgeProtectSlider->getValueF());

    // Projects without the key get 1, the same value as for a number other than 0 or 1.
    int prePost = has("FilmTypPrePost") ? s.value(key("FilmTypPrePost")).toInt() : 1;
    if (prePost != 0 && prePost != 1) {
        kf::log::write("Project: FilmTypPrePost = %d is neither 0 nor 1; 1 is used\n", prePost);
        prePost = 1;
    }
    MP_UI_SetFilmTypPrePost(prePost);
    {
        const QSignalBlocker blockPre(m_pFilmTypPreButton);
        const QSignalBlocker blockPost(m_pFilmTypPostButton);
        // Exactly one of the two ends up checked, since prePost is 0 or 1 by now. Their signals
        // are blocked because the core already has the value.
        m_pFilmTypPreButton->setChecked(prePost == 0);
        m_pFilmTypPostButton->setChecked(prePost != 0);
    }

    SetStructureDetectionTyp(0);
    SetStructureDetectionValues(0.25f, 1.0f, 1.0f, 1.0f, 1.0f);

    // The optimiser starts over (its per-user file stays).
    for (int i = 0; i < 5; ++i) {
        // A reference, so the changes reach the dock's own rows. The base is kept: only the trend
        // and its proposal go to zero, and that before the row is set from its base again.
        SOptimizerRow& row = m_aOptimizer[i];
        row.pButton->setChecked(false);
        row.fTrend = row.fTrendProposal = 0.0f;
        SetOptimizerRowBase(i, row.fBase);
    }
    m_pOptimizeOpacitySlider->setValueFSilent(1.0f);
    m_pOptimizeTypComboBox->SetCurrentIndex(0, true);
    ResetRadar();

    // Save does not write these two keys. They take effect in projects that hold them; otherwise
    // the buttons keep their state.
    if (has("SplittedModeExpertChecked")) m_pExpertButton->setChecked(flag("SplittedModeExpertChecked", false));
    if (has("SplittedModeFinishChecked")) m_pFinishButton->setChecked(flag("SplittedModeFinishChecked", true));
    // Runs after both mode buttons are final, and also when neither key was found.
    SetupDockWidgetByMode();

    kfpp::IPostProcessingDockHost& host = kfpp::DockHost();
    // Comes before the amount is looked at, so a project without stencils also removes those of
    // the previous one.
    host.ResetStencils();
    // Read as 64 bits so that an oversized number is still recognised as too large: 5000000000 is
    // limited to 200, where an int could not hold it.
    qint64 amount = has("StencilAmount") ? s.value(key("StencilAmount")).toLongLong() : 0;
    if (amount < 0 || amount > kfpp::kStencilSlots) {
        const qint64 used = std::min<qint64>(std::max<qint64>(amount, 0), kfpp::kStencilSlots);
        kf::log::write("Project: StencilAmount = %lld lies outside 0..%d; %lld stencils are read\n",
                       static_cast<long long>(amount), kfpp::kStencilSlots, static_cast<long long>(used));
        amount = used;
    }
    for (int i = 0; i < int(amount); ++i) {
        // Begins with the struct's defaults. A field that is missing or unreadable keeps its
        // default, and the stencil is still set with the others.
        kfpp::SStencilParams p;
        const QString g = key("Stencil") + QString::number(i) + QLatin1Char('/');
        // The target is a generic reference, so one helper serves the coordinates, the radius and
        // the opacity. An absent key is passed over silently; only a value that is no finite
        // number is logged.
        auto real = [&](const char* name, auto& target) {
            const QString k = g + QLatin1String(name);
            if (!s.contains(k)) return;
            bool ok = false;
            const float v = s.value(k).toFloat(&ok);
            if (ok && std::isfinite(v)) target = v;
            else kf::log::write("Project: %s is no number; the default is used\n", k.toLocal8Bit().constData());
        };
        real("srcx", p.dSrcX);
        real("srcy", p.dSrcY);
        real("radius", p.fRadius);
        real("opacity", p.fOpacity);
        if (s.contains(g + QStringLiteral("findbestmatch")))
            p.bFindBestMatch = s.value(g + QStringLiteral("findbestmatch")).toBool();
        real("dstx", p.dDstX);
        real("dsty", p.dDstY);
        // Slots are filled from 0 up without gaps, as the host counts its used slots. A group with
        // no readable field still takes its slot, with defaults.
        host.SetStencil(i, p);
    }
    if (has("StencilActive")) m_pStencilActiveButton->setChecked(flag("StencilActive", true));
    // Taken from the button and not from the file, so the core follows the button also when the
    // key is absent.
    MP_UI_SetStencilActive(m_pStencilActiveButton->isChecked() ? 1 : 0);

    for (const SButtonKey& k : kSharpenPresetCategoryKeys)
        if (has(k.key)) (this->*k.member)->setChecked(flag(k.key, false));
    // The stored preset index refers to the list that belongs to these categories, so the list
    // must be set up before the index is checked against its length.
    SetSharpenPresetComboBoxByCategory();
    if (has("m_pSharpenPresetComboBox")) {
        int index = s.value(key("m_pSharpenPresetComboBox")).toInt();
        const int rows = m_pSharpenPresetComboBox->count();
        if (index < 0 || index >= rows) {
            // Takes the nearest row: with 10 rows 12 becomes 9 and -3 becomes 0. An empty list
            // gives -1, no selection.
            const int used = rows > 0 ? std::min(std::max(index, 0), rows - 1) : -1;
            kf::log::write("Project: m_pSharpenPresetComboBox = %d lies outside the list; %d is used\n", index, used);
            index = used;
        }
        m_pSharpenPresetComboBox->SetCurrentIndex(index, true);
    }
    // Follows the preset choice, so the stored positions stand whatever choosing a preset has put
    // into the sliders. Keys that are absent leave the slider as it is.
    for (const SSliderKey& k : kSharpenGeneralKeys)
        if (has(k.key)) (this->*k.member)->setValueF(position(settings, key(k.key), 0.0f));
    for (const SButtonKey& k : kSharpenButtonKeys)
        if (has(k.key)) (this->*k.member)->setChecked(flag(k.key, false));
    for (const SSliderKey& k : kSharpenCategoryKeys)
        if (has(k.key)) (this->*k.member)->setValueF(position(settings, key(k.key), 0.0f));
    // Projects written before the mark have none: their PSF is the preset's.
    // Those written before its anchor start from the stored positions: the
    // picture there is the one a preset gives at them (the hand-set PSF of
    // those versions, which jumped away from it at the first move, is not
    // kept), and a further move goes on from it.
    m_bSharpenCat2PsfByHand = flag("m_bSharpenCat2PsfByHand", false);
    // Asks for the key first, since position() would log a missing anchor as no number. An
    // unreadable anchor also falls back to the value passed in.
    auto anchor = [&](const QString& name, float current) {
        return s.contains(name) ? position(settings, name, current) : current;
    };
    if (m_bSharpenCat2PsfByHand && !has("m_fSharpenCat2PsfAnchorRadius"))
        kf::log::write("Project: the hand-set camera-shake PSF has no anchor; it starts from the stored radius "
                       "and fineness\n");
    // The fallback is the slider's position, which is why the category sliders must be loaded
    // before this line. With a stored radius of 0.4 and no anchor, the anchor becomes 0.4.
    m_fSharpenCat2PsfAnchorRadius =
        anchor(key("m_fSharpenCat2PsfAnchorRadius"), m_pSharpenCat2RadiusSlider->getValueF());
    m_fSharpenCat2PsfAnchorFeinheit =
        anchor(key("m_fSharpenCat2PsfAnchorFeinheit"), m_pSharpenCat2FeinheitSlider->getValueF());

    for (int slot = 0; slot < 7; ++slot) {
        for (const SRestoreKey& k : kRestoreKeys) {
            const QString name = key(k.key) + QString::number(slot);
            // An entry the project does not hold keeps the value the table had before the load.
            if (!s.contains(name)) continue;
            if (k.flag) (this->*k.flag)[slot] = s.value(name).toBool();
            else if (k.index) (this->*k.index)[slot] = s.value(name).toInt();
            else (this->*k.value)[slot] = position(settings, name, 0.0f);
        }
        const QString n = QString::number(slot);
        // Unlike the flags of the table, an absent mark does not keep the former one: it becomes
        // false, so no mark of the previous project survives.
        m_pSharpenCat2PsfByHandValues[slot] = s.value(key("m_bSharpenCat2PsfByHand") + n, false).toBool();
        // Falls back on the slot's own radius, which the loop above has just read; the anchors
        // therefore have to follow the table within each slot.
        m_pSharpenCat2PsfAnchorRadiusValues[slot] =
            anchor(key("m_fSharpenCat2PsfAnchorRadius") + n, m_pSharpenCat2RadiusValues[slot]);
        m_pSharpenCat2PsfAnchorFeinheitValues[slot] =
            anchor(key("m_fSharpenCat2PsfAnchorFeinheit") + n, m_pSharpenCat2FeinheitValues[slot]);
    }

    // From here on buttons, visibility and values are derived from the loaded state, so these
    // calls belong after the last value read.
    SharpenResetGeneralButtonEnable();
    SharpenResetCat1ButtonEnable();
    SharpenResetCat2ButtonEnable();
    SharpenResetCat3ButtonEnable();
    // Whether the quality slider shows depends on the intensity of category 1, and below the
    // fineness slider likewise on that of category 3. Both intensities must be loaded by now.
    m_pSharpenCat1QualitySlider->setVisible(kfpp::SharpenDependentVisible(1, m_pSharpenCat1IntensitySlider->getValueF()));
    SharpenCat2SliderEnabled();
    m_pSharpenCat3FeinheitSlider->setVisible(kfpp::SharpenDependentVisible(3, m_pSharpenCat3IntensitySlider->getValueF()));
    SharpenSetVisibleCategoryElements();
    SetSharpenRGBByButtonState();
    // Comes last, when sliders, buttons, PSF mark and anchors all hold their loaded values; an
    // earlier call would work with a mixture of the former and the loaded project.
    RefreshSharpenValues();
}
