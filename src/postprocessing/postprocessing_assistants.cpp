// The dock's assistant panels that this program builds hidden: the optimiser,
// the light effect and the structure assistant, and the slots of the grey
// conversion. They hold settings that the presets' stacks, the core and the
// project read, so they are complete even though the user never sees them.
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"
#include "model/model_services.h"
#include "pipeline/presets_link.h"
#include "postprocessing/postprocessing_dock.h"
#include "postprocessing/postprocessing_host.h"

namespace {

// Builds three hidden assistant panels and answers their widgets and the grey conversion's. A slot
// reads its widgets, writes the result to the settings, the presets or the pipeline object, and
// ends in MarkChangedAndUpdate or RequestRecompute. Optimiser rows keep a trend relative to a
// base, while the structure panel remembers four slider values per type. Start values are set
// silently or before the connect, so that building a panel does not set off its slots. The
// Initialize methods must run first, since most slots use the widgets without a null test.
QString richTipPostprocessingAssistants(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

}  // namespace

// The flags are raised before the update is requested, so that the update finds them set. With no
// pipeline object there is nothing to mark, and no update is requested either.
void HDRPostProcessingDockWidget::MarkChangedAndUpdate() {
    if (!m_pPostProcessing) return;
    m_pPostProcessing->bChanged = true;
    m_pPostProcessing->bPanelChanged = true;
    requestUpdate();
}

// ---- optimiser ----

void HDRPostProcessingDockWidget::InitializeOptimizerArea() {
    using D = HDRPostProcessingDockWidget;
    // Created without a parent; the setLayout call below hands it to the group box, which then
    // owns it.
    auto* layout = new QVBoxLayout();
    m_pOptimizeGroupBox = new QGroupBox(tr("Optimierungs-Assistent"), this);
    m_pOptimizeGroupBox->setMinimumWidth(255);
    m_pOptimizeGroupBox->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pOptimizeGroupBox);
    m_pOptimizeGroupBox->setToolTip(richTipPostprocessingAssistants(tr("tooltip Optimierungs-Assistent")));
    m_pOptimizeGroupBox->setLayout(layout);

    auto* first = new QHBoxLayout();
    layout->addLayout(first);
    m_pOptimizeTypBrowserButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("HDRBrowser")), QString(), this);
    m_pOptimizeTypBrowserButton->setToolTip(richTipPostprocessingAssistants(tr("Tooltip OptimizerVarianten Browser Button")));
    m_pOptimizeTypBrowserButton->setFixedSize(32, 26);
    connect(m_pOptimizeTypBrowserButton, &QPushButton::clicked, this, &D::optimizeTypBrowserButtonClicked);
    first->addWidget(m_pOptimizeTypBrowserButton);
    m_pOptimizeTypComboBox = new GUI::CComboBox(this);
    m_pOptimizeTypComboBox->setToolTip(richTipPostprocessingAssistants(tr("Tooltip OptimizeType Combobox")));
    for (const QString& text : {tr("Optimierungstyp: natürlich"), tr("Optimierungstyp: brillant"),
                                tr("Optimierungstyp: fein"), tr("Optimierungstyp: weich"),
                                tr("Optimierungstyp: intensiv"), tr("Optimierungstyp: gedeckte Farben"),
                                tr("Optimierungstyp: High Key"), tr("Optimierungstyp: Low Key")})
        m_pOptimizeTypComboBox->addItem(text);
    m_pOptimizeTypComboBox->setFixedHeight(26);
    // Set before the connect, so that it does not reach the slot and mark the pipeline as changed.
    m_pOptimizeTypComboBox->setCurrentIndex(0);
    m_pOptimizeTypComboBox->setMaxVisibleItems(20);
    connect(m_pOptimizeTypComboBox, &QComboBox::currentIndexChanged, this, &D::optimizeTypComboBoxChanged);
    first->addWidget(m_pOptimizeTypComboBox);
    m_pOptimizeTypBrowserButton->hide();
    m_pOptimizeTypComboBox->hide();

    auto* second = new QHBoxLayout();
    layout->addLayout(second);
    m_pOptimizeResetButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("ResetOptimizer")), QString(), this);
    m_pOptimizeResetButton->setToolTip(richTipPostprocessingAssistants(tr("Tooltip Optimizer Reset")));
    m_pOptimizeResetButton->setFixedSize(18, 18);
    m_pOptimizeResetButton->setEnabled(false);
    m_pOptimizeResetButton->setFlat(true);
    connect(m_pOptimizeResetButton, &QPushButton::clicked, this, &D::optimizeResetButtonClicked);
    second->addWidget(m_pOptimizeResetButton);
    // The connect stays outside, because the two buttons have different slots.
    auto allButton = [&](QPushButton*& b, const QString& text, const QString& tip) {
        b = new QPushButton(text, this);
        b->setToolTip(richTipPostprocessingAssistants(tip));
        b->setFixedHeight(20);
        b->setCheckable(true);
        b->setFlat(true);
        second->addWidget(b);
    };
    allButton(m_pOptimizeAllActiveButton, tr("Alle aktivieren"), tr("tooltip Optimize Alle aktivieren"));
    allButton(m_pOptimizeAllInActiveButton, tr("Alle abschalten"), tr("tooltip Optimize Alles abschalten"));
    connect(m_pOptimizeAllActiveButton, &QPushButton::clicked, this, &D::optimizeAllActiveButtonClicked);
    connect(m_pOptimizeAllInActiveButton, &QPushButton::clicked, this, &D::optimizeAllInActiveButtonClicked);

    m_pOptimizeOpacitySlider = new HDRSlider(this, tr("Deckkraft"), QStringLiteral("-"), QStringLiteral("+"),
                                             QStringLiteral("%"), 0, 100, 10, 1, false,
                                             QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
    m_pOptimizeOpacitySlider->setToolTip(richTipPostprocessingAssistants(tr("tooltip OptimizerOpacity Slider")));
    m_pOptimizeOpacitySlider->hide();
    // Set silently and before the connect, so that a full opacity at start does not count as a
    // user change.
    m_pOptimizeOpacitySlider->setValueFSilent(1.0f);
    m_pOptimizeOpacitySlider->setDefaultValueF(1.0f);
    connect(m_pOptimizeOpacitySlider, &HDRSlider::valueUpdated, this, &D::optimizeOpacitySliderChanged);
    layout->addWidget(m_pOptimizeOpacitySlider);
    layout->addSpacing(10);

    // Holds the texts of a row together with its two slots as member pointers, so that one loop
    // can build and connect the five rows.
    struct SRowDef {
        const char* icon;
        QString text, tip, low, high, sliderTip;
        void (D::*buttonSlot)();
        void (D::*sliderSlot)();
    };
    // rows[i] fills m_aOptimizer[i], while the slots address the rows through the eOptimizer
    // constants. The order here must therefore match those constants, or a button would change
    // another row's trend.
    const SRowDef rows[5] = {
        {"OptimizerEntrauschen", tr("optimale Entrauschung"), tr("tooltip Entrauschen Optimal"), tr("schwächer"),
         tr("stärker"), tr("tooltip Entrauschen Slider"), &D::optimizeDenoiseButtonClicked,
         &D::optimizeDenoiseSliderChanged},
        {"OptimizerTonwert", tr("optimaler Tonwert"), tr("tooltip Gamma Optimal"), tr("dunkel"), tr("hell"),
         tr("tooltip Gamma Slider"), &D::optimizeGammaButtonClicked, &D::optimizeGammaSliderChanged},
        {"OptimizerKlarheity", tr("optimale Klarheit"), tr("tooltip Klarheit Optimal"), tr("schwach"), tr("stark"),
         tr("tooltip Klarheit Slider"), &D::optimizeContrastButtonClicked, &D::optimizeContrastSliderChanged},
        {"OptimizerColor", tr("optimale Dynamik"), tr("tooltip Farbdynamik Optimal"), tr("gering"), tr("hoch"),
         tr("tooltip Farbdynamik Slider"), &D::optimizeColorButtonClicked, &D::optimizeColorSliderChanged},
        {"OptimizerScharf", tr("optimale Schärfe"), tr("tooltip Schärfen Optimal"), tr("gering"), tr("hoch"),
         tr("tooltip Schärfen Slider"), &D::optimizeSharpenButtonClicked, &D::optimizeSharpenSliderChanged},
    };
    for (int i = 0; i < 5; ++i) {
        const SRowDef& r = rows[i];
        SOptimizerRow& row = m_aOptimizer[i];
        row.pButton = new QPushButton(GUI::ThemeIcon(QLatin1String(r.icon)), r.text, this);
        row.pButton->setToolTip(richTipPostprocessingAssistants(r.tip));
        row.pButton->setFixedHeight(32);
        row.pButton->setCheckable(true);
        connect(row.pButton, &QPushButton::clicked, this, r.buttonSlot);
        layout->addWidget(row.pButton);
        row.pSlider = new HDRSlider(this, r.low, r.high);
        row.pSlider->setGrooveGradient(QStringLiteral("stop:0 #5f5f5f, stop:1 #5f5f5f"));
        row.pSlider->setToolTip(richTipPostprocessingAssistants(r.sliderTip));
        row.pSlider->hide();
        // The middle is a provisional base until SetOptimizerRowBase gives the row its real one.
        row.pSlider->setValueFSilent(0.5f);
        row.pSlider->setDefaultValueF(0.5f);
        layout->addWidget(row.pSlider);
        connect(row.pSlider, &HDRSlider::valueUpdated, this, r.sliderSlot);
    }
    m_pOptimizeGroupBox->hide();
}

// Builds the colour stops that mark the way from the base `a` to the slider value `s`. With a =
// 0.4 and s = 0.7 the groove is dark up to 0.399, bright from 0.4 to 0.7 and dark again from
// 0.701. With s below a, the band runs from s to a in a dimmer grey. Both values must lie inside 0
// to 1 by more than 0.001, or the outer stops would leave the range; SetOptimizerRowBase sees to
// that.
QString HDRPostProcessingDockWidget::OptimizerGrooveGradient(float a, float s) {
    // asprintf formats in the C locale, so the position has a decimal point on a German system
    // too; a comma would break the gradient's syntax.
    auto stop = [](double at, const char* colour) { return QString::asprintf(", stop:%f #%s", at, colour); };
    QString g = QStringLiteral("stop:0 #5f5f5f");
    // Equal values would give a band of no width, so the base gets a thin mark that fades out
    // within 0.001 on both sides.
    if (a == s) {
        g += stop(a - 0.001, "5f5f5f") + stop(a, "bfbfbf") + stop(s + 0.001, "5f5f5f");
    } else if (a < s) {
        g += stop(a - 0.001, "5f5f5f") + stop(a, "bfbfbf") + stop(s, "bfbfbf") + stop(s + 0.001, "5f5f5f");
    } else {
        g += stop(s - 0.001, "5f5f5f") + stop(s, "9f9f9f") + stop(a, "9f9f9f") + stop(a + 0.001, "5f5f5f");
    }
    return g + QStringLiteral(", stop:1 #5f5f5f");
}

void HDRPostProcessingDockWidget::SetOptimizerRowBase(int index, float base) {
    if (index < 0 || index >= 5) return;
    SOptimizerRow& row = m_aOptimizer[index];
    if (!row.pSlider) return;
    row.fBase = base;
    // Has to be silent: the slider's slot would recompute the trend from the clamped position and
    // lose part of it.
    row.pSlider->setValueFSilent(std::min(std::max(base + row.fTrend, 0.0f), 1.0f));
    // With the base as default, a slider reset means a trend of 0.
    row.pSlider->setDefaultValueF(base);
    // Keeps both ends at least 0.01 away from the groove's ends, which leaves room for the 0.001
    // edges of the band. This affects the drawing, not the stored base or the slider.
    const float s = std::min(std::max(row.pSlider->getValueF(), 0.01f), 0.99f);
    const float a = std::min(std::max(row.fBase, 0.01f), 0.99f);
    row.pSlider->setGrooveGradient(OptimizerGrooveGradient(a, s));
}

// Turns a click or a slider move into the row's trend. A slider at 0.65 over a base of 0.5 gives a
// trend of 0.15. Switching a button on takes over the proposed trend; switching it off leaves the
// trend as it is. The index is not checked, since the slots pass constants.
void HDRPostProcessingDockWidget::OptimizerRowChanged(int index, bool fromButton) {
    SOptimizerRow& row = m_aOptimizer[index];
    if (fromButton) {
        if (row.pButton && row.pButton->isChecked()) row.fTrend = row.fTrendProposal;
    } else if (row.pSlider) {
        row.fTrend = row.pSlider->getValueF() - row.fBase;
    }
    MarkChangedAndUpdate();
}

void HDRPostProcessingDockWidget::optimizeDenoiseButtonClicked() { OptimizerRowChanged(eOptimizerDeNoise, true); }
void HDRPostProcessingDockWidget::optimizeGammaButtonClicked() { OptimizerRowChanged(eOptimizerGamma, true); }
void HDRPostProcessingDockWidget::optimizeContrastButtonClicked() { OptimizerRowChanged(eOptimizerContrast, true); }
void HDRPostProcessingDockWidget::optimizeColorButtonClicked() { OptimizerRowChanged(eOptimizerColor, true); }
void HDRPostProcessingDockWidget::optimizeSharpenButtonClicked() { OptimizerRowChanged(eOptimizerSharpen, true); }
void HDRPostProcessingDockWidget::optimizeDenoiseSliderChanged() { OptimizerRowChanged(eOptimizerDeNoise, false); }
void HDRPostProcessingDockWidget::optimizeGammaSliderChanged() { OptimizerRowChanged(eOptimizerGamma, false); }
void HDRPostProcessingDockWidget::optimizeContrastSliderChanged() { OptimizerRowChanged(eOptimizerContrast, false); }
void HDRPostProcessingDockWidget::optimizeColorSliderChanged() { OptimizerRowChanged(eOptimizerColor, false); }
void HDRPostProcessingDockWidget::optimizeSharpenSliderChanged() { OptimizerRowChanged(eOptimizerSharpen, false); }
void HDRPostProcessingDockWidget::optimizeOpacitySliderChanged() { MarkChangedAndUpdate(); }

void HDRPostProcessingDockWidget::optimizeAllActiveButtonClicked() {
    if (m_pOptimizeGroupBox && m_pOptimizeGroupBox->isVisible()) m_pOptimizeGroupBox->adjustSize();
    MarkChangedAndUpdate();
}
void HDRPostProcessingDockWidget::optimizeAllInActiveButtonClicked() { optimizeAllActiveButtonClicked(); }

void HDRPostProcessingDockWidget::optimizeTypComboBoxChanged(int) {
    std::printf("HDRPostProcessingDockWidget::optimizeTypComboBoxChanged()\n");
    std::fflush(stdout);
    MarkChangedAndUpdate();
}

void HDRPostProcessingDockWidget::ResetOptimizer() {
    // The two strings are joined without a separator, so UserFolder must end in one.
    const QString ini = kfpp::DockHost().UserFolder() + QStringLiteral("optimizer.ini");
    if (QFile::exists(ini)) QFile::remove(ini);
    // The proposal goes too; otherwise the next click that switches a row on would bring the
    // deleted trend back.
    for (SOptimizerRow& row : m_aOptimizer) row.fTrend = row.fTrendProposal = 0.0f;
    // Passing a row its own base moves the slider to that base, now that the trend is 0, and
    // redraws the groove. Clearing the trends has to come first.
    for (int i = 0; i < 5; ++i) SetOptimizerRowBase(i, m_aOptimizer[i].fBase);
    if (kfpp::DockHost().PostProcessingStageActive()) RequestRecompute();
}

void HDRPostProcessingDockWidget::optimizeResetButtonClicked() {
    // With safety questions switched off, the first test fails and the reset runs without asking.
    if (kfpp::DockHost().SafetyQuestions() &&
        !GUI::Dialogs().Question(this, tr("Alle Trends löschen?"), tr("Sollen alle Trends gelöscht werden?"),
                                 tr("Ja"), tr("Nein")))
        return;
    ResetOptimizer();
}

void HDRPostProcessingDockWidget::optimizeTypBrowserButtonClicked() {
    QPushButton* gamma = m_aOptimizer[eOptimizerGamma].pButton;
    QPushButton* contrast = m_aOptimizer[eOptimizerContrast].pButton;
    // The question comes up if at least one of the two rows is off. Answering no leaves the
    // browser closed and the rows untouched.
    const bool ask = !gamma->isChecked() || !contrast->isChecked();
    if (ask && !GUI::Dialogs().Question(
                   this, tr("Optimierungen einschalten?"),
                   tr("Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die "
                      "Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen "
                      "aktivieren?"),
                   tr("Ja"), tr("Nein")))
        return;
    // Read before the rows are switched on and the browser runs, so that FinishVariantBrowser gets
    // the state the user started from.
    const bool previewOnEntry = kfmodel::PreviewMode();
    if (ask) {
        // Both rows on before anything is rendered, each through its slot.
        if (!gamma->isChecked()) {
            // setChecked does not emit `clicked`, so the slot is called by hand. It must come
            // second, because it takes over the proposed trend only if it finds the button
            // checked.
            gamma->setChecked(true);
            optimizeGammaButtonClicked();
        }
        if (!contrast->isChecked()) {
            contrast->setChecked(true);
            optimizeContrastButtonClicked();
        }
    }
    // Filled by the browser: maps a variant's number to its combo row, since the two need not be
    // equal.
    std::vector<int> rowOfVariant;
    const int entry = m_pOptimizeTypComboBox->currentIndex();
    const int result = RunVariantBrowser(
        m_pOptimizeTypComboBox->count(), entry, [this](int b) { return m_pOptimizeTypComboBox->itemText(b); },
        [this](int b) {
            m_pOptimizeTypComboBox->SetCurrentIndex(b, true);
            MarkChangedAndUpdate();
        },
        rowOfVariant);
    // On -2 the slot leaves at once, without setting a row, finishing the browser or recalculating
    // the presets.
    if (result == -2) return;
    // A result with no matching variant, such as another negative number, brings back the row that
    // was chosen on entry.
    const int row = result >= 0 && result < int(rowOfVariant.size()) ? rowOfVariant[size_t(result)] : entry;
    m_pOptimizeTypComboBox->SetCurrentIndex(row, true);
    FinishVariantBrowser(previewOnEntry);
    if (kfpipeline::IPresetsDock* presets = kfpipeline::PresetsDock()) presets->RecalculatePresets(1);
}

// ---- grey conversion ----

void HDRPostProcessingDockWidget::GreyScaleResetButtonEnable() {
    // Both values have to be neutral within 0.001: hue 0.5004 with intensity 0 disables the reset
    // button, while hue 0.3 with intensity 0 keeps it enabled, because there is still a hue to
    // reset.
    const bool neutral = std::fabs(m_pGreyHueSlider->getValueF() - 0.5f) < 0.001f &&
                         std::fabs(m_pGreyIntensitySlider->getValueF() - 0.0f) < 0.001f;
    m_pFarbfilterResetButton->setEnabled(!neutral);
}

// Hands the same pair of values to the presets and to the pipeline object before the recompute, so
// that both work with one setting. Either of them may be absent.
void HDRPostProcessingDockWidget::GreyScaleChanged() {
    GreyScaleResetButtonEnable();
    const float hue = m_pGreyHueSlider->getValueF();
    const float intensity = m_pGreyIntensitySlider->getValueF();
    kfpipeline::IPresetsDock* presets = kfpipeline::PresetsDock();
    if (presets) presets->SetGreyScaleForAll(hue, intensity);
    if (m_pPostProcessing) {
        m_pPostProcessing->SetGreyScaleHue(hue);
        m_pPostProcessing->SetGreyScaleIntensity(intensity);
    }
    RequestRecompute();
}

void HDRPostProcessingDockWidget::farbfilterButtonClicked() {
    // The hue is a fraction of the colour circle: orange at 30 of 360 degrees is 1/12, cyan at 180
    // degrees is 0.5. White shares cyan's hue and differs by its intensity of 0. The table order
    // must match m_pFarbfilterButtons.
    struct SFilter {
        float hue, intensity;
    };
    // White, red, orange, yellow, green, cyan, blue, violet; the intensity of
    // a colour filter is 0.333, not a third.
    static const SFilter kFilters[8] = {{0.5f, 0.0f},         {0.0f, 0.333f},       {1.0f / 12.0f, 0.333f},
                                        {1.0f / 6.0f, 0.333f}, {1.0f / 3.0f, 0.333f}, {0.5f, 0.333f},
                                        {2.0f / 3.0f, 0.333f}, {5.0f / 6.0f, 0.333f}};
    // Null when the method is called directly and not through a signal. No filter is then found,
    // and GreyScaleChanged passes on the sliders as they stand.
    QObject* s = sender();
    const SFilter* f = nullptr;
    static const SFilter kReset = {0.5f, 0.0f};
    // Tested first; the loop below stops as soon as a filter is set, so it does not run for the
    // reset button.
    if (s && s == m_pFarbfilterResetButton) f = &kReset;
    for (int i = 0; i < 8 && !f; ++i)
        if (s && s == m_pFarbfilterButtons[i]) f = &kFilters[i];
    if (f) {
        m_pGreyHueSlider->setValueF(f->hue);
        m_pGreyIntensitySlider->setValueF(f->intensity);
    }
    GreyScaleChanged();
}

// ---- light effect ----

void HDRPostProcessingDockWidget::InitializeMultipleTonemapping() {
    using D = HDRPostProcessingDockWidget;
    m_pLightEffectGroupBox = new QGroupBox(tr("Lichtwirkung"), this);
    m_pLightEffectGroupBox->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pLightEffectGroupBox);
    m_pLightEffectGroupBox->setToolTip(richTipPostprocessingAssistants(tr("tooltip Lichtwirkung im Tonemapping")));
    auto* layout = new QVBoxLayout(m_pLightEffectGroupBox);
    auto* row = new QHBoxLayout();
    layout->insertLayout(0, row);
    // The three buttons share one slot, which tells them apart by sender.
    auto button = [&](QPushButton*& b, const QString& text, const QString& tip, bool checked) {
        b = new QPushButton(text, this);
        b->setFixedHeight(20);
        b->setCheckable(true);
        b->setChecked(checked);
        b->setToolTip(richTipPostprocessingAssistants(tip));
        connect(b, &QPushButton::clicked, this, &D::tonemappingMultipleButtonClicked);
        row->addWidget(b);
    };
    button(m_pTMMultipleDayButton, tr("Tageslicht"), tr("tooltip Lichtwirkung Tageslicht"), true);
    button(m_pTMMultipleDuskButton, tr("Dämmerung"), tr("tooltip Lichtwirkung Dämmerung"), false);
    button(m_pTMMultipleNightButton, tr("Nacht"), tr("tooltip Lichtwirkung Nacht"), false);
    m_pTMEdgeProtectSlider =
        new HDRSlider(this, tr("Detailschutz"), tr("-"), tr("+"), QStringLiteral("%"), 0, 100, 10, 1, false,
                      QStringLiteral("stop:0 #7f7f7f, stop:1 #2f2f2f"), false);
    layout->addWidget(m_pTMEdgeProtectSlider);
    m_pTMEdgeProtectSlider->setToolTip(richTipPostprocessingAssistants(tr("tooltip TM Detailschutz Slider")));
    m_pTMEdgeProtectSlider->setDefaultValueF(0.0f);
    // Runs before the connect, so the slot does not store this start value; the
    // MP_UI_SetTMEdgeProtect call further down does it.
    m_pTMEdgeProtectSlider->resetToDefault();
    m_pTMEdgeProtectSlider->setKeyRepeatInterval(400);
    connect(m_pTMEdgeProtectSlider, &HDRSlider::valueUpdated, this, &D::tonemappingEdgeProtectSliderClicked);
    // Puts the stored mode in line with the day button, which was created checked.
    MP_UI_SetToneMappingMultiple(0);
    MP_UI_SetTMEdgeProtect(m_pTMEdgeProtectSlider->getValueF());
    m_pTMEdgeProtectSlider->hide();
    m_pLightEffectGroupBox->hide();
}

// Modes other than 1 and 2 show as day, so exactly one button ends up checked whatever value is
// stored.
void HDRPostProcessingDockWidget::SetToneMappingMultipleButtons() {
    const int mode = MP_UI_GetToneMappingMultiple();
    m_pTMMultipleDayButton->setChecked(mode != 1 && mode != 2);
    m_pTMMultipleDuskButton->setChecked(mode == 1);
    m_pTMMultipleNightButton->setChecked(mode == 2);
}

void HDRPostProcessingDockWidget::tonemappingMultipleButtonClicked() {
    const int old = MP_UI_GetToneMappingMultiple();
    QObject* s = sender();
    // Keeps the old mode if the sender is none of the three buttons.
    int mode = old;
    if (s == m_pTMMultipleDayButton) mode = 0;
    else if (s == m_pTMMultipleDuskButton) mode = 1;
    else if (s == m_pTMMultipleNightButton) mode = 2;
    // The three behave as one radio group: the clicked one stays checked.
    MP_UI_SetToneMappingMultiple(mode);
    // Must come before the early return: a click on the active button has just unchecked it, and
    // this checks it again although the mode is the same.
    SetToneMappingMultipleButtons();
    if (mode == old) return;
    RequestRecompute();
}

void HDRPostProcessingDockWidget::tonemappingEdgeProtectSliderClicked() {
    MP_UI_SetTMEdgeProtect(m_pTMEdgeProtectSlider->getValueF());
    MarkChangedAndUpdate();
}

// ---- structure assistant ----

namespace {

// The label is a translation key that goes through tr when it is shown. The groove colour is six
// hex digits without the '#', which SetStructureDetectionTyp puts in front.
struct SStructureClass {
    const char* label;
    const char* groove;
};
// The icon is null for type 0, which gets a text button. `colours` holds one 0xRRGGBB number per
// class, in the order of `classes`; for the landscape type, 0x1FDF1F belongs to the class whose
// groove is 7fdf7f. The groove colours the slider, while these numbers go to the presets.
struct SStructureType {
    const char* icon;
    const char* tip;
    SStructureClass classes[4];
    int colours[4];
};

// Type 0 is "none"; types 8 to 10 have three classes (the fourth slider is
// hidden).
const SStructureType kStructureTypes[11] = {
    {nullptr, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ keiner"),
     {{"leer", ""}, {"leer", ""}, {"leer", ""}, {"leer", ""}}, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
    {"StrukturTyp_01_Wiese", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Landschaft"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "7fdf7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "blauer Himmel"), "7f7fdf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wolken/Nebel"), "dfdfdf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf"}},
     {0x1FDF1F, 0x1F1FDF, 0xDFDFDF, 0xDF1FDF}},
    {"StrukturTyp_02_Altstadt", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Altstadt"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel"), "7f7fdf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Holz/Steine"), "dfaf7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Beton/Wolken"), "dfdfdf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf"}},
     {0x1F1FDF, 0xDFAF1F, 0xDFDFDF, 0xDF1FDF}},
    {"StrukturTyp_03_Strand", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Strand"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Sand"), "dfbf7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wasser/Himmel"), "7f7fdf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wolken/Gischt"), "dfdfdf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf"}},
     {0xDFBF1F, 0x1F1FDF, 0xDFDFDF, 0xDF1FDF}},
    {"StrukturTyp_04_Blume", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Blumen"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel"), "7f7fdf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blüten"), "df7f7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "7fdf7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf"}},
     {0x1F1FDF, 0xDF1F1F, 0x1FDF1F, 0xDF1FDF}},
    {"StrukturTyp_05_Wald", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Wald"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "grünes Laub"), "7fdf7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Herbstlaub"), "df9f7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel/Wolken"), "7f7fdf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf"}},
     {0x1FDF1F, 0xDF5F1F, 0x1F1FDF, 0xDF1FDF}},
    {"StrukturTyp_06_Wuste", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Wüste"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Sand/Steine"), "dfaf7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "7fdf7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel/Wolken"), "7f7fdf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf"}},
     {0xDF8F1F, 0x1FDF1F, 0x1F1FDF, 0xDF1FDF}},
    {"StrukturTyp_07_Schneeberg", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Schneeberge"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Schnee/Wolken"), "dfdfdf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "blauer Himmel"), "7f7fdf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "7fdf7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf"}},
     {0xDFDFDF, 0x1F1FDF, 0x1FDF1F, 0xDF1FDF}},
    {"StrukturTyp_08_Sharpness", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Schärfe"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hohe Schärfe"), "df7f7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "mittlere Schärfe"), "7fdf7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "geringe Schärfe"), "7f7fdf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "dfdfdf"}},
     {0xDF1F1F, 0x1FDF1F, 0x1F1FDF, 0x0F0F0F}},
    {"StrukturTyp_09_Luminanz", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Helligkeit"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Lichter"), "dfdf7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Mitteltöne"), "bfbfbf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Schatten"), "7f7fdf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "dfdfdf"}},
     {0xDFDF7F, 0xBFBFBF, 0x1F1F7F, 0x0F0F0F}},
    {"StrukturTyp_10_Saturation", QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Farbe"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "kräftige Farbe"), "df7f7f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "normale Farbe"), "afaf5f"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "gringe Farbe"), "afafaf"},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "dfdfdf"}},
     {0xDF1F1F, 0xDFDF7F, 0xAFAFAF, 0x0F0F0F}},
};

}  // namespace

void HDRPostProcessingDockWidget::InitializeStructureDetection() {
    using D = HDRPostProcessingDockWidget;
    m_pStructureGroupBox = new QGroupBox(tr("Struktur-Assistent"), this);
    m_pStructureGroupBox->setMaximumWidth(260);
    m_pStructureGroupBox->setToolTip(richTipPostprocessingAssistants(tr("tooltip Struktur-Assistent")));
    m_pContentLayout->addWidget(m_pStructureGroupBox);
    auto* layout = new QVBoxLayout(m_pStructureGroupBox);

    // Files the button under its type number, so that an index into m_pStructureTypButtons is also
    // an index into kStructureTypes.
    auto typeButton = [&](int t, QHBoxLayout* row) {
        auto* b = new QPushButton(this);
        if (t == 0) {
            b->setText(tr("-"));
            b->setFixedSize(20, 22);
        } else {
            b->setIcon(GUI::ThemeIcon(QLatin1String(kStructureTypes[t].icon)));
            b->setFixedSize(32, 22);
        }
        b->setCheckable(true);
        // Matches the start state of type 0: the lines and sliders are hidden and the show and
        // value buttons are disabled.
        b->setChecked(t == 0);
        b->setToolTip(richTipPostprocessingAssistants(tr(kStructureTypes[t].tip)));
        connect(b, &QPushButton::clicked, this, &D::structureTypButtonClicked);
        row->addWidget(b);
        m_pStructureTypButtons[t] = b;
    };
    auto* row1 = new QHBoxLayout();
    row1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row1->setSpacing(5);
    layout->addLayout(row1);
    // The order of the addWidget calls is the order on screen: types 0 to 5 and the show button
    // here, types 6 to 10 between the two value buttons in the second row.
    for (int t = 0; t <= 5; ++t) typeButton(t, row1);
    m_pStructureShowButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("StructureShowDetection")), QString(), this);
    m_pStructureShowButton->setToolTip(richTipPostprocessingAssistants(tr("tooltip Struktur anzeigen")));
    m_pStructureShowButton->setFixedSize(20, 22);
    m_pStructureShowButton->setCheckable(true);
    m_pStructureShowButton->setEnabled(false);
    // Shares the slot of the type buttons, which recognises it by sender and then leaves the type
    // alone.
    connect(m_pStructureShowButton, &QPushButton::clicked, this, &D::structureTypButtonClicked);
    row1->addWidget(m_pStructureShowButton);

    auto* row2 = new QHBoxLayout();
    row2->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    row2->setSpacing(5);
    layout->addLayout(row2);
    // The button starts disabled, because type 0 has no values to set; SetStructureDetectionTyp
    // enables it for the other types.
    auto valueButton = [&](const QString& tip) {
        auto* b = new QPushButton(GUI::ThemeIcon(QStringLiteral("StrukturSetValue")), QString(), this);
        b->setToolTip(richTipPostprocessingAssistants(tip));
        b->setFixedSize(20, 18);
        b->setEnabled(false);
        return b;
    };
    m_pStructureToZeroButton = valueButton(tr("tooltip Struktur Typ Zero"));
    connect(m_pStructureToZeroButton, &QPushButton::clicked, this, &D::structureTypToZeroButtonClicked);
    row2->addWidget(m_pStructureToZeroButton);
    for (int t = 6; t <= 10; ++t) typeButton(t, row2);
    m_pStructureToFullButton = valueButton(tr("tooltip Struktur Typ Full"));
    connect(m_pStructureToFullButton, &QPushButton::clicked, this, &D::structureTypToFullButtonClicked);
    row2->addWidget(m_pStructureToFullButton);

    // A separator made from an empty widget two pixels high, of which just the border is seen.
    // ReplaceStyleTags fills in the colour tag once, when the line is built.
    auto line = [&]() {
        auto* w = new QWidget(this);
        w->setFixedHeight(2);
        w->hide();
        w->setStyleSheet(GUI::FrameHost().ReplaceStyleTags(QStringLiteral("border: 1px solid #STYLE_BORDERCOLOR+1;")));
        layout->addWidget(w);
        return w;
    };
    // Connects the slider before it is returned, unlike the sliders of the other panels. Callers
    // must therefore set start values silently, or structureSliderChanged would run while the
    // panel is half built.
    auto slider = [&](const QString& label, const QString& groove) {
        auto* s = new HDRSlider(this, label, tr("0%"), tr("100%"), QStringLiteral("%"), 0, 100, 10, 1, false, groove,
                                false);
        s->setKeyRepeatInterval(400);
        s->hide();
        layout->addWidget(s);
        connect(s, &HDRSlider::valueUpdated, this, &D::structureSliderChanged);
        return s;
    };
    m_pStructureLines[0] = line();
    // Iterates by reference to fill the member array. The label is a blank until
    // SetStructureDetectionTyp gives it the class name.
    for (HDRSlider*& s : m_pStructureSliders) {
        s = slider(QStringLiteral(" "), QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"));
        s->setToolTip(richTipPostprocessingAssistants(tr("tooltip Struktur Slider")));
        s->setValueFSilent(1.0f);
    }
    m_pStructureLines[1] = line();
    m_pStructureSmoothSlider = slider(
        tr("Glättung"),
        QStringLiteral("stop:0 #3f3f3f, stop:0.05 #bfbfbf, stop:0.11 #3f3f3f, stop:0.18 #bfbfbf, stop:0.26 #3f3f3f, "
                       "stop:0.35 #bfbfbf, stop:0.45 #3f3f3f, stop:0.56 #bfbfbf, stop:0.68 #3f3f3f, stop:0.82 #bfbfbf, "
                       "stop:1 #3f3f3f"));
    m_pStructureSmoothSlider->setToolTip(richTipPostprocessingAssistants(tr("tooltip Struktur Glättung Slider")));
    m_pStructureSmoothSlider->setValueFSilent(0.25f);
    m_pStructureSmoothSlider->setDefaultValueF(0.25f);
    m_pStructureGroupBox->hide();
}

// The last checked button wins, and 0 stands for none. During a click two buttons can be checked,
// the new and the old one, so structureTypButtonClicked finds the clicked type by sender and not
// through this method.
int HDRPostProcessingDockWidget::GetStructureDetectionTyp() const {
    int type = 0;
    for (int t = 0; t < 11; ++t)
        if (m_pStructureTypButtons[t] && m_pStructureTypButtons[t]->isChecked()) type = t;
    return type;
}

// Switches the panel to a type: buttons, visibility, labels, grooves and colours. It leaves the
// slider values alone, so the caller loads them. A type outside 0 to 10 becomes 0. The setChecked
// calls do not emit `clicked`, so the type slot does not run again.
void HDRPostProcessingDockWidget::SetStructureDetectionTyp(int type) {
    if (type < 0 || type > 10) type = 0;
    for (QPushButton* b : m_pStructureTypButtons) b->setChecked(false);
    m_pStructureTypButtons[type]->setChecked(true);
    const bool any = type != 0;
    // The show button is disabled for type 0, so the user could not switch it off any more; it has
    // to be unchecked here.
    if (!any) m_pStructureShowButton->setChecked(false);
    for (QPushButton* b : {m_pStructureShowButton, m_pStructureToZeroButton, m_pStructureToFullButton})
        b->setEnabled(any);
    for (QWidget* w : m_pStructureLines) w->setVisible(any);
    m_pStructureSmoothSlider->setVisible(any);
    const SStructureType& def = kStructureTypes[type];
    for (int i = 0; i < 4; ++i) {
        HDRSlider* s = m_pStructureSliders[i];
        // Types 1 to 7 show four sliders. For types 8 to 10 the fourth has i = 3, fails both tests
        // and stays hidden, but it keeps a value that is still passed on.
        s->setVisible(any && (i < 3 || type <= 7));
        s->setLabelText(tr(def.classes[i].label));
        s->setGrooveGradient(any ? QStringLiteral("stop:0 #3f3f3f, stop:1 #") + QLatin1String(def.classes[i].groove)
                                 : QString());
        // ApplyStructure reads these colours, so on a change of type this method has to run before
        // it.
        m_aStructureColors[i] = def.colours[i];
    }
}

// Sets the sliders from outside without acting on it: structureSliderChanged does not run, so
// there is no recompute and the values are not stored under the current type. v1 to v4 follow the
// order of the sliders.
void HDRPostProcessingDockWidget::SetStructureDetectionValues(float smooth, float v1, float v2, float v3, float v4) {
    const float values[4] = {v1, v2, v3, v4};
    {
        const QSignalBlocker block(m_pStructureSmoothSlider);
        m_pStructureSmoothSlider->setValueFSilent(smooth);
    }
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker block(m_pStructureSliders[i]);
        m_pStructureSliders[i]->setValueFSilent(values[i]);
    }
}

// Sends the whole structure setting in one call. The type comes from the caller, while the colours
// are those that the last SetStructureDetectionTyp left, so the two must belong together. Without
// a presets dock it does nothing.
void HDRPostProcessingDockWidget::ApplyStructure(int type) {
    kfpipeline::IPresetsDock* presets = kfpipeline::PresetsDock();
    if (!presets) return;
    presets->SetStructureForAll(type, m_pStructureSmoothSlider->getValueF(), m_pStructureSliders[0]->getValueF(),
                                m_pStructureSliders[1]->getValueF(), m_pStructureSliders[2]->getValueF(),
                                m_pStructureSliders[3]->getValueF(), m_pStructureShowButton->isChecked(),
                                m_aStructureColors[0], m_aStructureColors[1], m_aStructureColors[2],
                                m_aStructureColors[3]);
}

// Changing from type 1 to type 3: Qt has checked button 3 while button 1 is still checked. The
// search for another checked button finds 1, the four slider values are kept for type 1, those of
// type 3 are loaded, and SetStructureDetectionTyp unchecks button 1. A click on the show button
// skips all this and just sends the setting with the new show state.
void HDRPostProcessingDockWidget::structureTypButtonClicked() {
    QObject* s = sender();
    int a = GetStructureDetectionTyp();
    if (s != m_pStructureShowButton) {
        // The type the user leaves: the last checked one other than the
        // clicked button.
        int b = a;
        bool found = false;
        for (int t = 0; t < 11; ++t)
            if (m_pStructureTypButtons[t] != s && m_pStructureTypButtons[t]->isChecked()) b = t, found = true;
        if (!found) b = a;
        // Saving has to come before the loading below, which overwrites the same four sliders.
        for (int i = 0; i < 4; ++i) m_aStructureTypValues[b][i] = m_pStructureSliders[i]->getValueF();
        for (int t = 0; t < 11; ++t)
            if (m_pStructureTypButtons[t] == s) a = t;
        // Silent, because structureSliderChanged would run after the first slider and store a mix
        // of old and new values.
        for (int i = 0; i < 4; ++i) m_pStructureSliders[i]->setValueFSilent(m_aStructureTypValues[a][i]);
        SetStructureDetectionTyp(a);
    }
    // Comes after the switch, so that the presets get the new type with its own values and
    // colours.
    ApplyStructure(a);
    kfpipeline::IPresetsDock* presets = kfpipeline::PresetsDock();
    const bool showing = m_pStructureShowButton->isChecked();
    // The timer is stopped before the update, and the presets are recalculated after it. Both
    // steps are left out while the detected structure is being shown.
    if (!showing && presets) presets->StopPreviewTimer();
    MarkChangedAndUpdate();
    if (!showing && presets) presets->RecalculatePresets(1);
}

// Sets the four class sliders to 0 and leaves the smoothing alone. The silent writes let one
// ApplyStructure and one recompute cover the four changes.
void HDRPostProcessingDockWidget::structureTypToZeroButtonClicked() {
    bool allZero = true;
    for (HDRSlider* s : m_pStructureSliders) allZero = allZero && s->getValueF() == 0.0f;
    // With nothing to change, a costly recompute is avoided. The fourth slider counts here even
    // when it is hidden.
    if (allZero) return;
    for (HDRSlider* s : m_pStructureSliders) s->setValueFSilent(0.0f);
    ApplyStructure(GetStructureDetectionTyp());
    RequestRecompute();
}

// The counterpart for 100 percent, with the same early return when the four sliders are at the top
// already.
void HDRPostProcessingDockWidget::structureTypToFullButtonClicked() {
    bool allFull = true;
    for (HDRSlider* s : m_pStructureSliders) allFull = allFull && s->getValueF() >= 1.0f;
    if (allFull) return;
    for (HDRSlider* s : m_pStructureSliders) s->setValueFSilent(1.0f);
    ApplyStructure(GetStructureDetectionTyp());
    RequestRecompute();
}

// Serves the smoothing slider as well as the four class sliders. The class values are remembered
// per type, so that they come back when the user returns to it; the smoothing is not stored here
// and is shared by the types.
void HDRPostProcessingDockWidget::structureSliderChanged() {
    const int type = GetStructureDetectionTyp();
    for (int i = 0; i < 4; ++i) m_aStructureTypValues[type][i] = m_pStructureSliders[i]->getValueF();
    ApplyStructure(type);
    RequestRecompute();
}
