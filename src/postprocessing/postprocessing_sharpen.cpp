// The sharpening area of the post-processing dock ("Bildschärfe"): preset
// categories and the preset combo, the automatic buttons, the three method
// blocks, the colour space of the sharpening and the photographic sliders,
// the per-category restore slots and the value snapshot the run reads.
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"
#include "gui/window_bases.h"
#include "pipeline/presets_link.h"
#include "postprocessing/postprocessing_dock.h"
#include "postprocessing/postprocessing_host.h"

namespace {

// The markup makes Qt treat the tooltip as rich text, which it wraps into several lines instead of
// one long one. The text goes in unescaped, so a translation may contain tags of its own, but a
// bare "<" would be read as markup.
QString richTipPostprocessingSharpen(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// Groove pictures for the sliders, written as lists of "stop:position colour" with positions
// rising from 0 to 1. Here the gap between light and dark shrinks from 0.18 at the left to 0.05 at
// the right, so the stripes get finer as the handle moves right.
const char* const kG1 =
    "stop:0 #3f3f3f, stop:0.18 #bfbfbf, stop:0.32 #3f3f3f, stop:0.44 #bfbfbf, stop:0.55 #3f3f3f, stop:0.65 #bfbfbf, "
    "stop:0.74 #3f3f3f, stop:0.82 #bfbfbf, stop:0.89 #3f3f3f, stop:0.95 #bfbfbf, stop:1 #3f3f3f";
const char* const kG2 = "stop:0 #1f9f1f, stop:0.5 #9f9f1f, stop:1 #9f1f1f";
// The mirror image of kG1: each position is 1 minus one of the positions there (0.05 from 0.95,
// 0.11 from 0.89), so the stripes grow wider to the right.
const char* const kG3 =
    "stop:0 #3f3f3f, stop:0.05 #bfbfbf, stop:0.11 #3f3f3f, stop:0.18 #bfbfbf, stop:0.26 #3f3f3f, stop:0.35 #bfbfbf, "
    "stop:0.45 #3f3f3f, stop:0.56 #bfbfbf, stop:0.68 #3f3f3f, stop:0.82 #bfbfbf, stop:1 #3f3f3f";
const char* const kG4 =
    "stop:0 #4f4f4f, stop:0.07 #afafaf, stop:0.17 #4f4f4f, stop:0.30 #afafaf, stop:0.45 #4f4f4f, stop:0.62 #afafaf, "
    "stop:0.81 #4f4f4f, stop:1 #afafaf";
const char* const kG5 =
    "stop:0 #6f6f6f, stop:0.19 #6f6f6f, stop:0.191 #8f8f8f, stop:0.36 #8f8f8f, stop:0.361 #6f6f6f, stop:0.51 #6f6f6f, "
    "stop:0.511 #8f8f8f, stop:0.64 #8f8f8f, stop:0.641 #6f6f6f, stop:0.75 #6f6f6f, stop:0.751 #8f8f8f, stop:0.84 "
    "#8f8f8f, stop:0.841 #6f6f6f, stop:0.91 #6f6f6f, stop:0.911 #8f8f8f, stop:0.96 #8f8f8f, stop:0.961 #6f6f6f, "
    "stop:1.0 #6f6f6f";
// The stripes keep a nearly even spacing, but their distance from the middle grey grows with each
// stop, from #797979 and #8c8c8c up to #c8c8c8 and #2e2e2e, so contrast rises to the right.
const char* const kG6 =
    "stop:0.0 #7f7f7f, stop:0.2 #797979, stop:0.3 #8c8c8c, stop:0.4 #6a6a6a, stop:0.5 #a0a0a0, stop:0.6 #565656, "
    "stop:0.7 #b4b4b4, stop:0.8 #424242, stop:0.9 #c8c8c8, stop:1.0 #2e2e2e";
const char* const kG7 = "stop:0.0 #0f0f0f, stop:1.0 #efefef";
// Four red-green-blue runs of a quarter each. The strong channel climbs from 8f over af and cf to
// ef while the others stay at 7f, so each run is more saturated than the one before.
const char* const kG8 =
    "stop:0 #8f7f7f, stop:0.125 #7f8f7f, stop:0.249 #7f7f8f, stop:0.25 #af7f7f, stop:0.375 #7faf7f, stop:0.499 "
    "#7f7faf, stop:0.5 #cf7f7f, stop:0.625 #7fcf7f, stop:0.749 #7f7fcf, stop:0.75 #ef7f7f, stop:0.875 #7fef7f, stop:1 "
    "#7f7fef";
const char* const kG9 =
    "stop:0 #7f7f7f, stop:0.10 #7f7f7f, stop:0.101 #777777, stop:0.20 #77777f, stop:0.201 #878787, stop:0.30 #878787, "
    "stop:0.301 #6f6f6f, stop:0.40 #6f6656, stop:0.401 #8f8f8f, stop:0.50 #8f8f8f, stop:0.501 #676767, stop:0.60 "
    "#676767, stop:0.601 #979797, stop:0.70 #979797, stop:0.701 #5f5f5f, stop:0.80 #5f5f5f, stop:0.801 #9f9f9f, "
    "stop:0.90 #9f9f9f, stop:0.901 #575757, stop:1.0 #575757";

// Both values are floats that may have gone through a conversion in the slider, so a tolerance of
// 0.001 is used instead of an exact comparison. The reset buttons are enabled by this test: a
// slider with default 0.5 standing at 0 differs, one at 0.5004 does not.
bool differs(const HDRSlider* s) { return std::fabs(s->getValueF() - s->getDefaultValueF()) >= 0.001f; }

}  // namespace

// ---- builder ----

void HDRPostProcessingDockWidget::InitializeSharpenArea() {
    using D = HDRPostProcessingDockWidget;
    m_pSharpenGroupBox = new QGroupBox(tr("Bildschärfe"), this);
    m_pSharpenGroupBox->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pSharpenGroupBox);
    // The widgets below are created with the dock as parent. Adding them to this layout, directly
    // or through a nested row, moves them under the group box, which then owns them.
    auto* layout = new QVBoxLayout(m_pSharpenGroupBox);

    // Common factory for the small buttons. A null icon leaves a button to be labelled by text,
    // and a width of 0 leaves its size to the layout. setCheckable has to come before setChecked,
    // because Qt ignores setChecked on a button that is not checkable. No exclusive group is set
    // up, so the click handlers themselves keep one button of a set checked.
    auto button = [this](const char* icon, const QString& tip, int w, int h, bool checkable, bool checked) {
        auto* b = new QPushButton(this);
        if (icon) b->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
        b->setToolTip(richTipPostprocessingSharpen(tip));
        if (w > 0) b->setFixedSize(w, h);
        b->setCheckable(checkable);
        b->setChecked(checked);
        b->setFlat(true);
        return b;
    };

    // Preset categories; the row's order is not the numeric one.
    auto* catRow = new QHBoxLayout();
    catRow->setSpacing(2);
    // Category 1 starts checked, because SharpenCategoryIndex reads these buttons when the combo
    // is filled further down.
    m_pSharpenPresetCat1Button = button("SharpenCat1", tr("Tooltip SharpenCat1"), 46, 24, true, true);
    m_pSharpenPresetCat4Button = button("SharpenCat4", tr("Tooltip SharpenCat4"), 46, 24, true, false);
    m_pSharpenPresetCat3Button = button("SharpenCat3", tr("Tooltip SharpenCat3"), 46, 24, true, false);
    m_pSharpenPresetCat2Button = button("SharpenCat2", tr("Tooltip SharpenCat2"), 46, 24, true, false);
    m_pSharpenPresetCat5Button = button("SharpenCat5", tr("Tooltip SharpenCat5"), 46, 24, true, false);
    m_pSharpenPresetCat6Button = button("SharpenCat6", tr("Tooltip SharpenCat6"), 46, 24, true, false);
    m_pSharpenPresetCat7Button = button("SharpenCat7", tr("Tooltip SharpenCat7"), 46, 24, true, false);
    for (QPushButton* b : {m_pSharpenPresetCat1Button, m_pSharpenPresetCat4Button, m_pSharpenPresetCat3Button,
                           m_pSharpenPresetCat2Button, m_pSharpenPresetCat5Button, m_pSharpenPresetCat6Button,
                           m_pSharpenPresetCat7Button}) {
        catRow->addWidget(b);
        // The signal is clicked and not toggled: setChecked does not emit clicked, so presets,
        // slots and resets can set buttons from code without entering the handlers.
        connect(b, &QPushButton::clicked, this, &D::SharpenCatButtonClicked);
    }
    layout->addLayout(catRow);
    // Hidden, but still created and connected: SharpenCategoryIndex covers all seven buttons, and
    // the checked state of category 7 also decides whether the automatic buttons may show.
    m_pSharpenPresetCat6Button->hide();
    m_pSharpenPresetCat7Button->hide();

    m_pSharpenPresetComboBox = new GUI::CComboBox(this);
    m_pSharpenPresetComboBox->setToolTip(richTipPostprocessingSharpen(tr("Tooltip Sharpen Preset Combobox")));
    m_pSharpenPresetComboBox->setMaxVisibleItems(60);
    m_pSharpenPresetComboBox->setFixedHeight(32);
    m_pSharpenPresetComboBox->setFixedWidth(242);
    layout->addWidget(m_pSharpenPresetComboBox);
    // The combo differs from the buttons here: currentIndexChanged also fires when code changes
    // the row. A change that must not apply a preset therefore has to go through
    // SharpenPresetComboBoxToIndex. qOverload picks the int version where Qt has several.
    connect(m_pSharpenPresetComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &D::SharpenPresetComboBoxChanged);
    // The first entry (the user row, code 0) becomes current while the box
    // fills and applies nothing; row 1 is then selected without applying.
    SetSharpenPresetComboBoxByCategory();
    // Just the displayed row is set. The starting values come from the slider defaults and the
    // initial button states below, not from the preset behind row 1.
    SharpenPresetComboBoxToIndex(1);

    layout->addSpacing(10);
    // Three buttons with the same icon and text, one for each method.
    // SharpenSetVisibleCategoryElements shows the one that belongs to the checked method, so the
    // user sees a single button at most.
    auto autoButton = [&](const QString& tip) {
        auto* b = new QPushButton(GUI::ThemeIcon(QStringLiteral("SharpenAutoDeBlur")),
                                  QStringLiteral(" ") + tr("Automatisch einstellen"), this);
        b->setToolTip(richTipPostprocessingSharpen(tip));
        b->setFixedHeight(44);
        b->setFlat(true);
        layout->addWidget(b);
        return b;
    };
    m_pSharpenCat1AutoButton = autoButton(tr("Tooltip SharpenCat1 Auto"));
    m_pSharpenCat2AutoButton = autoButton(tr("Tooltip SharpenCat2 Auto"));
    m_pSharpenCat3AutoButton = autoButton(tr("Tooltip SharpenCat3 Auto"));
    connect(m_pSharpenCat1AutoButton, &QPushButton::clicked, this, &D::SharpenCat1AutoButtonClicked);
    connect(m_pSharpenCat2AutoButton, &QPushButton::clicked, this, &D::SharpenCat2AutoButtonClicked);
    connect(m_pSharpenCat3AutoButton, &QPushButton::clicked, this, &D::SharpenCat3AutoButtonClicked);

    // The methods: chosen by the presets, the restore slots and the project;
    // the row itself is never shown.
    layout->addSpacing(10);
    m_pSharpenCategoryLabel = new QLabel(tr("Methode"), this);
    m_pSharpenCategoryLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_pSharpenCategoryLabel, 1);
    auto* methodRow = new QHBoxLayout();
    // Although hidden, these three buttons are where the current method is kept: the snapshot, the
    // visibility rules and the restore slots read their checked state. Method 2 is the starting
    // one.
    m_pSharpenCategory1Button = button("SharpenTyp1", tr("Tooltip SharpenTyp1 Allgemein"), 74, 40, true, false);
    m_pSharpenCategory2Button = button("SharpenTyp2", tr("Tooltip SharpenTyp2 DeBlur"), 74, 40, true, true);
    m_pSharpenCategory3Button = button("SharpenTyp3", tr("Tooltip SharpenTyp3 Portrait"), 74, 40, true, false);
    for (QPushButton* b : {m_pSharpenCategory1Button, m_pSharpenCategory2Button, m_pSharpenCategory3Button}) {
        methodRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, &D::SharpenTypButtonClicked);
        b->setIconSize(QSize(32, 32));
    }
    layout->addLayout(methodRow);
    m_pSharpenCategoryLabel->hide();
    for (QPushButton* b : {m_pSharpenCategory1Button, m_pSharpenCategory2Button, m_pSharpenCategory3Button}) b->hide();

    auto* rgbLabelRow = new QHBoxLayout();
    m_pSharpenRGBLabel = new QLabel(tr("Schärfen-Farbraum"), this);
    m_pSharpenRGBLabel->setToolTip(richTipPostprocessingSharpen(tr("Tooltip SchärfenFarbraum Label")));
    m_pSharpenRGBLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rgbLabelRow->addWidget(m_pSharpenRGBLabel, 1);
    layout->addLayout(rgbLabelRow);
    auto* rgbRow = new QHBoxLayout();
    rgbRow->setSpacing(3);
    m_pSharpenRGB0Button = button("DeNoiseRGB_Auto", tr("Tooltip DeNoiseRGB Mittelwert"), 16, 16, true, false);
    m_pSharpenRGB9Button = button("DeNoiseRGB_Eye", tr("Tooltip DeNoiseRGB Auge"), 16, 16, true, true);
    m_pSharpenRGB1Button = button("DeNoiseRGB_weiss", tr("Tooltip DeNoiseRGB weiss"), 16, 16, true, false);
    m_pSharpenRGB2Button = button("DeNoiseRGB_rot", tr("Tooltip DeNoiseRGB rot"), 16, 16, true, false);
    m_pSharpenRGB3Button = button("DeNoiseRGB_orange", tr("Tooltip DeNoiseRGB orange"), 16, 16, true, false);
    m_pSharpenRGB4Button = button("DeNoiseRGB_gelb", tr("Tooltip DeNoiseRGB gelb"), 16, 16, true, false);
    m_pSharpenRGB5Button = button("DeNoiseRGB_grun", tr("Tooltip DeNoiseRGB grun"), 16, 16, true, false);
    m_pSharpenRGB6Button = button("DeNoiseRGB_cyan", tr("Tooltip DeNoiseRGB cyan"), 16, 16, true, false);
    m_pSharpenRGB7Button = button("DeNoiseRGB_blau", tr("Tooltip DeNoiseRGB blau"), 16, 16, true, false);
    m_pSharpenRGB8Button = button("DeNoiseRGB_violett", tr("Tooltip DeNoiseRGB violett"), 16, 16, true, false);
    // On screen the order is 0, 9, a gap, then 1 to 8. SharpenRGBButtons returns them in numeric
    // order instead, and that order is the one that selects the weights.
    rgbRow->addWidget(m_pSharpenRGB0Button);
    rgbRow->addWidget(m_pSharpenRGB9Button);
    rgbRow->addSpacing(6);
    for (QPushButton* b : {m_pSharpenRGB1Button, m_pSharpenRGB2Button, m_pSharpenRGB3Button, m_pSharpenRGB4Button,
                           m_pSharpenRGB5Button, m_pSharpenRGB6Button, m_pSharpenRGB7Button, m_pSharpenRGB8Button})
        rgbRow->addWidget(b);
    rgbRow->addStretch(1);
    // The ten buttons must exist by now, as connecting to a null pointer from the array would
    // fail.
    for (QPushButton* b : SharpenRGBButtons()) connect(b, &QPushButton::clicked, this, &D::SharpenRGBButtonClicked);
    layout->addLayout(rgbRow);
    // Also sends the starting weights to the dock host, so the host must be available during
    // construction. The RefreshSharpenValues call inside returns at once, since the sliders are
    // still missing.
    ResetSharpenRGBButtons();

    // The default is given on the scale of getValueF, not in the displayed units: the 0.112 used
    // for the quality slider would lie below its minimum of 1. The default must be set before
    // resetToDefault, which then moves the handle there. The handlers are connected after the last
    // slider is built, so these first resets cannot reach them.
    auto slider = [&](const QString& name, const QString& low, const QString& high, const QString& unit, int min,
                      int max, int step, float def, const QString& tip, const char* gradient) {
        auto* s = new HDRSlider(this, name, low, high, unit, min, max, step, 1, false, QString(), false);
        s->setToolTip(richTipPostprocessingSharpen(tip));
        s->setGrooveGradient(QLatin1String(gradient));
        s->setDefaultValueF(def);
        s->setKeyRepeatInterval(100);
        s->resetToDefault();
        layout->addWidget(s);
        return s;
    };
    // Builds a block's heading and hands the new button and label back through the reference
    // parameters. The reset button starts disabled, because the sliders below it start at their
    // defaults; the ...ButtonEnable methods switch it later. The flat flag overrides what the
    // button factory set.
    auto headRow = [&](QPushButton*& reset, QLabel*& label, const QString& text, const QString& tip, bool flat) {
        auto* row = new QHBoxLayout();
        reset = button("ResetOptimizer", tip, 18, 18, false, false);
        reset->setFlat(flat);
        reset->setEnabled(false);
        label = new QLabel(text, this);
        row->addWidget(reset);
        row->addWidget(label, 1);
        layout->addLayout(row);
    };

    layout->addSpacing(10);
    headRow(m_pSharpenCat1ResetButton, m_pSharpenCat1Label, tr("Allgemeine Bildschärfe"),
            tr("Tooltip SharpenCat1 Reset"), true);
    auto* typRow = new QHBoxLayout();
    // Text buttons without an icon or a fixed size. They form a pair kept exclusive by
    // SharpenCat1TypButtonClicked, with brightness as the default.
    m_pSharpenCat1TypLumButton = button(nullptr, tr("Tooltip SharpenCatTypLum"), 0, 0, true, true);
    m_pSharpenCat1TypLumButton->setText(tr("Helligkeit"));
    m_pSharpenCat1TypRGBButton = button(nullptr, tr("Tooltip SharpenCatTypRGB"), 0, 0, true, false);
    m_pSharpenCat1TypRGBButton->setText(tr("Farbe"));
    typRow->addWidget(m_pSharpenCat1TypLumButton);
    typRow->addWidget(m_pSharpenCat1TypRGBButton);
    layout->addLayout(typRow);
    m_pSharpenCat1IntensitySlider = slider(tr("Schärfe"), tr("-"), tr("+"), QStringLiteral("%"), 0, 100, 10, 0.0f,
                                           tr("Tooltip Cat1 Schärfe Slider"), kG1);
    m_pSharpenCat1QualitySlider = slider(tr("Qualität"), tr("1"), tr("10"), QStringLiteral(" "), 1, 10, 1, 0.112f,
                                         tr("Tooltip Cat1 Qualität Slider"), kG2);
    m_pSharpenCat1DeNoiseSlider = slider(tr("Entrauschen"), tr("-"), tr("+"), QStringLiteral("%"), 0, 100, 10, 0.0f,
                                         tr("Tooltip Cat1 DeNoise Slider"), kG3);

    headRow(m_pSharpenCat2ResetButton, m_pSharpenCat2Label, tr("Verwacklung reduzieren"),
            tr("Tooltip SharpenCat2 Reset"), true);
    m_pSharpenCat2IntensitySlider = slider(tr("Korrektur"), tr("-"), tr("+"), QStringLiteral("%"), 0, 100, 10, 0.0f,
                                           tr("Tooltip Cat2 Schärfe Slider"), kG1);
    m_pSharpenCat2RadiusSlider = slider(tr("Radius"), tr("-"), tr("+"), QStringLiteral("px"), 0, 100, 10, 0.5f,
                                        tr("Tooltip Cat2 Radius Slider"), kG4);
    m_pSharpenCat2QualitySlider = slider(tr("Qualität"), tr("-"), tr("+"), QStringLiteral("%"), 0, 200, 10, 0.5f,
                                         tr("Tooltip Cat2 Quality Slider"), kG2);
    m_pSharpenCat2FeinheitSlider = slider(tr("Feinheit"), tr("-"), tr("+"), QStringLiteral("%"), 0, 200, 10, 0.5f,
                                          tr("Tooltip Cat2 Feinheit Slider"), kG5);
    m_pSharpenCat2DeNoiseSlider = slider(tr("Entrauschen"), tr("-"), tr("+"), QStringLiteral("%"), 0, 100, 10, 0.0f,
                                         tr("Tooltip Cat2 DeNoise Slider"), kG3);

    headRow(m_pSharpenCat3ResetButton, m_pSharpenCat3Label, tr("Porträt optimieren"),
            tr("Tooltip SharpenCat3 Reset"), true);
    m_pSharpenCat3IntensitySlider = slider(tr("Schärfe"), tr("-"), tr("+"), QStringLiteral("%"), 0, 100, 10, 0.0f,
                                           tr("Tooltip Cat3 Schärfe Slider"), kG1);
    m_pSharpenCat3FeinheitSlider = slider(tr("Feinheit"), tr("-"), tr("+"), QStringLiteral("%"), 0, 200, 10, 0.5f,
                                          tr("Tooltip Cat3 Feinheit Slider"), kG5);
    m_pSharpenCat3DeNoiseSlider = slider(tr("Entrauschen"), tr("-"), tr("+"), QStringLiteral("%"), 0, 100, 10, 0.0f,
                                         tr("Tooltip Cat3 DeNoise Slider"), kG3);

    layout->addSpacing(10);
    // The only reset button of the panel that keeps its frame.
    headRow(m_pSharpenGeneralResetButton, m_pSharpenGeneralLabel, tr("Fotografische Einstellungen"),
            tr("Tooltip SharpenGeneral Reset"), false);
    m_pSharpenGeneralFogSlider = slider(tr("Dunst entfernen"), tr("-"), tr("+"), QStringLiteral("%"), 0, 100, 10,
                                        0.0f, tr("Tooltip Sharpen Dunst Slider"), kG6);
    layout->addSpacing(10);
    m_pSharpenGeneralBrillanceSlider = slider(tr("Brillance"), tr("-"), tr("+"), QStringLiteral("%"), 0, 100, 10,
                                              0.0f, tr("Tooltip Sharpen Brillance Slider"), kG7);
    // This slider and the next two have their default at 0.5 instead of 0, since their range
    // extends to both sides of it. A value of 0 is thus a strong change here, whereas for the two
    // sliders above it means no effect was asked for.
    m_pSharpenGeneralBrightnessSlider = slider(tr("Helligkeit"), tr("-"), tr("+"), QStringLiteral("%"), -100, 100,
                                               10, 0.5f, tr("Tooltip Sharpen Brightness Slider"), kG7);
    m_pSharpenGeneralColorSlider = slider(tr("Farbe"), tr("-"), tr("+"), QStringLiteral("%"), -100, 300, 10, 0.5f,
                                          tr("Tooltip Sharpen Color Slider"), kG8);
    m_pSharpenGeneralDetailSlider = slider(tr("Struktur"), tr("-"), tr("+"), QStringLiteral("%"), -100, 100, 10,
                                           0.5f, tr("Tooltip Sharpen Struktur Slider"), kG9);

    connect(m_pSharpenCat1ResetButton, &QPushButton::clicked, this, &D::SharpenCat1ResetButtonClicked);
    connect(m_pSharpenCat1TypLumButton, &QPushButton::clicked, this, &D::SharpenCat1TypButtonClicked);
    connect(m_pSharpenCat1TypRGBButton, &QPushButton::clicked, this, &D::SharpenCat1TypButtonClicked);
    for (HDRSlider* s : {m_pSharpenCat1IntensitySlider, m_pSharpenCat1QualitySlider, m_pSharpenCat1DeNoiseSlider})
        connect(s, &HDRSlider::valueUpdated, this, &D::SharpenCat1SliderChanged);
    connect(m_pSharpenCat2ResetButton, &QPushButton::clicked, this, &D::SharpenCat2ResetButtonClicked);
    // Connected before the block's change handler, which reads the mark
    // (the anchor still holds the positions from before this move; see
    // RefreshSharpenValues). A double press that restores a slider's default
    // is a reset, not a hand move.
    for (HDRSlider* s : {m_pSharpenCat2RadiusSlider, m_pSharpenCat2FeinheitSlider})
        connect(s, &HDRSlider::valueUpdated, this, [this, s] {
            // Moving the radius or the Feinheit slider sets the mark; the other three sliders of
            // the block do not. Restoring a default leaves an earlier mark standing. It is cleared
            // by applying a preset or by resetting the whole block, and a restored slot brings its
            // own.
            if (!s->isRestoringDefault()) m_bSharpenCat2PsfByHand = true;
        });
    // Qt calls directly connected slots in the order of connection, so for radius and Feinheit the
    // lambda above has run before this handler stores the mark in the slot and in the snapshot.
    for (HDRSlider* s : {m_pSharpenCat2IntensitySlider, m_pSharpenCat2RadiusSlider, m_pSharpenCat2QualitySlider,
                         m_pSharpenCat2FeinheitSlider, m_pSharpenCat2DeNoiseSlider})
        connect(s, &HDRSlider::valueUpdated, this, &D::SharpenCat2SliderChanged);
    connect(m_pSharpenCat3ResetButton, &QPushButton::clicked, this, &D::SharpenCat3ResetButtonClicked);
    for (HDRSlider* s : {m_pSharpenCat3IntensitySlider, m_pSharpenCat3FeinheitSlider, m_pSharpenCat3DeNoiseSlider})
        connect(s, &HDRSlider::valueUpdated, this, &D::SharpenCat3SliderChanged);
    connect(m_pSharpenGeneralResetButton, &QPushButton::clicked, this, &D::SharpenGeneralResetButtonClicked);
    for (HDRSlider* s : {m_pSharpenGeneralFogSlider, m_pSharpenGeneralBrillanceSlider,
                         m_pSharpenGeneralBrightnessSlider, m_pSharpenGeneralColorSlider,
                         m_pSharpenGeneralDetailSlider})
        connect(s, &HDRSlider::valueUpdated, this, &D::SharpenGeneralSliderChanged);

    // Needs each widget of the three blocks, so it can run no earlier than here. The resets that
    // follow also bring the reset buttons and the dependent sliders into line, and they take the
    // first real snapshot, because the detail slider now exists.
    SharpenSetVisibleCategoryElements();
    SharpenResetCat1SliderValues();
    SharpenResetCat2SliderValues();
    SharpenResetCat3SliderValues();
    SetAutoButtonStyleSheets();
    RefreshSharpenValues();
}

// ---- helpers ----

std::array<QPushButton*, 10> HDRPostProcessingDockWidget::SharpenRGBButtons() const {
    // The position in the array is the colour space number that SetSharpenRGBByButtonState passes
    // to SharpenColorSpaceWeights. Reordering the entries would silently attach other weights to
    // the buttons.
    return {m_pSharpenRGB0Button, m_pSharpenRGB1Button, m_pSharpenRGB2Button, m_pSharpenRGB3Button,
            m_pSharpenRGB4Button, m_pSharpenRGB5Button, m_pSharpenRGB6Button, m_pSharpenRGB7Button,
            m_pSharpenRGB8Button, m_pSharpenRGB9Button};
}

// In numeric order, not the order on screen. The position is the index of the category's restore
// slot, so category 4 uses slot 3 even though its button is second in the row.
std::array<QPushButton*, 7> HDRPostProcessingDockWidget::SharpenPresetCategoryButtons() const {
    return {m_pSharpenPresetCat1Button, m_pSharpenPresetCat2Button, m_pSharpenPresetCat3Button,
            m_pSharpenPresetCat4Button, m_pSharpenPresetCat5Button, m_pSharpenPresetCat6Button,
            m_pSharpenPresetCat7Button};
}

// Returns the checked category counted from 0, or -1 if none is checked. The null test allows a
// call before the buttons exist. If several were checked, the highest would win because the search
// runs downwards.
int HDRPostProcessingDockWidget::SharpenCategoryIndex() const {
    const auto buttons = SharpenPresetCategoryButtons();
    for (int i = 6; i >= 0; --i)
        if (buttons[i] && buttons[i]->isChecked()) return i;
    return -1;
}

// Returns a copy made under the lock, so a reader on another thread gets a consistent set of
// values and does not touch the widgets, which belong to the GUI thread.
kfpp::SSharpenValues HDRPostProcessingDockWidget::SharpenValues() const {
    QMutexLocker lock(&m_sharpenMutex);
    return m_sharpenValues;
}

// Collects the state of the panel into a local struct and publishes it in one assignment. It reads
// widgets and so has to run on the GUI thread. Silent setters and setChecked do not lead here by
// themselves, so code that uses them must call this afterwards or the run will work with old
// values.
void HDRPostProcessingDockWidget::RefreshSharpenValues() {
    // The detail slider is the last widget the builder creates, so its presence stands for the
    // whole panel. If another widget read below is ever created after it, this test has to move to
    // that one.
    if (!m_pSharpenGeneralDetailSlider) return;
    kfpp::SSharpenValues v;
    v.fFog = m_pSharpenGeneralFogSlider->getValueF();
    v.fBrillance = m_pSharpenGeneralBrillanceSlider->getValueF();
    v.fBrightness = m_pSharpenGeneralBrightnessSlider->getValueF();
    v.fColor = m_pSharpenGeneralColorSlider->getValueF();
    v.fDetail = m_pSharpenGeneralDetailSlider->getValueF();
    // The methods count from 0 here, unlike the button names. If no method button is checked, the
    // result is 0, the same as for method 1.
    v.iCategory = m_pSharpenCategory3Button->isChecked() ? 2 : m_pSharpenCategory2Button->isChecked() ? 1 : 0;
    v.iCat1Typ = m_pSharpenCat1TypRGBButton->isChecked() ? 1 : 0;
    v.fCat1Intensity = m_pSharpenCat1IntensitySlider->getValueF();
    v.fCat1Quality = m_pSharpenCat1QualitySlider->getValueF();
    v.fCat1DeNoise = m_pSharpenCat1DeNoiseSlider->getValueF();
    v.fCat2Intensity = m_pSharpenCat2IntensitySlider->getValueF();
    v.fCat2Radius = m_pSharpenCat2RadiusSlider->getValueF();
    v.fCat2Quality = m_pSharpenCat2QualitySlider->getValueF();
    v.fCat2Feinheit = m_pSharpenCat2FeinheitSlider->getValueF();
    v.fCat2DeNoise = m_pSharpenCat2DeNoiseSlider->getValueF();
    // Unmarked, the anchor follows the sliders, so that the first hand move
    // finds in it the positions from before that move.
    if (!m_bSharpenCat2PsfByHand) {
        // Example: radius stands at 0.5 and the user drags it to 0.7. The mark is set first, so
        // this block is skipped and the snapshot holds radius 0.7 with anchor 0.5. A further drag
        // to 0.8 still leaves the anchor at 0.5, until the mark is cleared.
        m_fSharpenCat2PsfAnchorRadius = v.fCat2Radius;
        m_fSharpenCat2PsfAnchorFeinheit = v.fCat2Feinheit;
    }
    v.bCat2PsfByHand = m_bSharpenCat2PsfByHand;
    v.fCat2PsfAnchorRadius = m_fSharpenCat2PsfAnchorRadius;
    v.fCat2PsfAnchorFeinheit = m_fSharpenCat2PsfAnchorFeinheit;
    v.fCat3Intensity = m_pSharpenCat3IntensitySlider->getValueF();
    v.fCat3Feinheit = m_pSharpenCat3FeinheitSlider->getValueF();
    v.fCat3DeNoise = m_pSharpenCat3DeNoiseSlider->getValueF();
    v.bAutoWeights = m_pSharpenRGB0Button->isChecked();
    // The lock is taken after the widgets are read and covers just the copy, so a reader waits for
    // no more than that.
    QMutexLocker lock(&m_sharpenMutex);
    m_sharpenValues = v;
}

// Common end of the user actions that change the picture. The snapshot comes first, because a run
// started by the later calls reads it. Both the presets dock and the post-processing object may be
// absent; their parts are then skipped and the snapshot is still refreshed.
void HDRPostProcessingDockWidget::RequestRecompute() {
    RefreshSharpenValues();
    kfpipeline::IPresetsDock* presets = kfpipeline::PresetsDock();
    // The preview timer is stopped before the recalculation is requested at the end, so a pending
    // preview does not run in between.
    if (presets) presets->StopPreviewTimer();
    if (m_pPostProcessing) {
        // The flags are set before requestUpdate, so that the update it asks for already finds
        // them.
        m_pPostProcessing->bChanged = true;
        m_pPostProcessing->bPanelChanged = true;
        requestUpdate();
    }
    if (presets) presets->RecalculatePresets(1);
}

// Brings reset buttons and visibility into line after values were written silently. The slider
// handlers normally do this, but they do not run for silent writes, so the preset and slot paths
// call it themselves. It changes neither values nor the snapshot.
void HDRPostProcessingDockWidget::RefreshSharpenDependents() {
    SharpenResetGeneralButtonEnable();
    SharpenResetCat1ButtonEnable();
    SharpenResetCat2ButtonEnable();
    SharpenResetCat3ButtonEnable();
    SharpenSetVisibleCategoryElements();
    SharpenCat1SliderEnabled();
    SharpenCat2SliderEnabled();
    SharpenCat3SliderEnabled();
}

// ---- presets ----

void HDRPostProcessingDockWidget::SetSharpenPresetComboBoxByCategory() {
    // Refills the combo for the checked category. Signals are not blocked: clearing the list and
    // inserting its first item both reach SharpenPresetComboBoxChanged, but with code 0, so
    // nothing is applied or recomputed. Afterwards row 0 is current, and the caller has to select
    // the row it wants.
    if (!m_pSharpenPresetComboBox) return;
    // The preset table counts categories from 1, the index from 0. With no category checked, -1
    // becomes 0.
    const int c = SharpenCategoryIndex() + 1;
    m_pSharpenPresetComboBox->clear();
    for (int code : kfpp::SharpenPresetRows(c)) {
        const int at = m_pSharpenPresetComboBox->count();
        // A negative code stands for a separator. Separators occupy a row too, so row numbers and
        // preset codes do not match; the code is kept as the item's data and must be used to
        // identify a preset.
        if (code < 0)
            m_pSharpenPresetComboBox->insertSeparator(at);
        else
            m_pSharpenPresetComboBox->insertItem(at, QIcon(), tr(kfpp::SharpenPresetText(code)), code);
    }
}

// Shows a row without applying its preset. Handlers use it with row 0, the user row, when a value
// has been changed by hand and no longer matches the chosen preset.
void HDRPostProcessingDockWidget::SharpenPresetComboBoxToIndex(int index) {
    const QSignalBlocker block(m_pSharpenPresetComboBox);
    m_pSharpenPresetComboBox->setCurrentIndex(index);
}

// Takes a preset code, not a combo row, and writes the preset into the panel. It neither fills the
// restore slot nor requests a recompute; SharpenPresetComboBoxChanged adds both, while
// ResetSharpenForNewProject leaves them out.
void HDRPostProcessingDockWidget::SetSharpenPresetByIndex(int index) {
    std::printf("HDRPostProcessingDockWidget::SetSharpenPresetByIndex: %d\n", index);
    // Flushed so that the line appears at once even when stdout is buffered, as it is when
    // redirected to a file.
    std::fflush(stdout);
    const kfpp::SSharpenPreset* p = kfpp::SharpenPreset(index);
    // A code without a preset, such as 0 of the user row, leaves the panel exactly as it is. This
    // is what lets the user row be selected without losing the user's values.
    if (!p) return;
    // The silent setters are essential. A normal change would run the slider handler, which puts
    // the combo back to the user row and requests a recompute, once for each slider and with the
    // preset half applied.
    m_pSharpenGeneralFogSlider->setValueFSilent(p->fog);
    m_pSharpenGeneralBrillanceSlider->setValueFSilent(p->brillance);
    m_pSharpenGeneralBrightnessSlider->setValueFSilent(p->brightness);
    m_pSharpenGeneralColorSlider->setValueFSilent(p->color);
    m_pSharpenGeneralDetailSlider->setValueFSilent(p->detail);
    // The three comparisons check one button at most. A method number outside 0 to 2 would leave
    // them all unchecked, with the three blocks hidden.
    m_pSharpenCategory1Button->setChecked(p->method == 0);
    m_pSharpenCategory2Button->setChecked(p->method == 1);
    m_pSharpenCategory3Button->setChecked(p->method == 2);
    // Exact float comparisons: the table has to contain precisely 0 or 1 here, as a value in
    // between would uncheck both buttons.
    m_pSharpenCat1TypLumButton->setChecked(p->cat1Typ == 0.0f);
    m_pSharpenCat1TypRGBButton->setChecked(p->cat1Typ == 1.0f);
    m_pSharpenCat1IntensitySlider->setValueFSilent(p->cat1Intensity);
    m_pSharpenCat1QualitySlider->setValueFSilent(p->cat1Quality);
    m_pSharpenCat1DeNoiseSlider->setValueFSilent(p->cat1DeNoise);
    m_pSharpenCat2IntensitySlider->setValueFSilent(p->cat2Intensity);
    m_pSharpenCat2RadiusSlider->setValueFSilent(p->cat2Radius);
    m_pSharpenCat2QualitySlider->setValueFSilent(p->cat2Quality);
    m_pSharpenCat2FeinheitSlider->setValueFSilent(p->cat2Feinheit);
    m_pSharpenCat2DeNoiseSlider->setValueFSilent(p->cat2DeNoise);
    // Must be cleared before RefreshSharpenValues below, so that the anchor takes over the
    // preset's radius and Feinheit. With the mark still set, it would keep the positions from
    // before the preset.
    m_bSharpenCat2PsfByHand = false;
    m_pSharpenCat3IntensitySlider->setValueFSilent(p->cat3Intensity);
    m_pSharpenCat3FeinheitSlider->setValueFSilent(p->cat3Feinheit);
    m_pSharpenCat3DeNoiseSlider->setValueFSilent(p->cat3DeNoise);
    RefreshSharpenDependents();
    RefreshSharpenValues();
}

// Applies the row that is current. With no row current the data is invalid and toInt gives 0,
// which is treated like the user row.
void HDRPostProcessingDockWidget::SetSharpenPresetByComboBoxIndex() {
    SetSharpenPresetByIndex(m_pSharpenPresetComboBox->currentData(Qt::UserRole).toInt());
}

// Runs on a user's choice and on unblocked row changes from code, such as those made by the
// category and automatic buttons. The row passed in is ignored in favour of the preset code stored
// with the item.
void HDRPostProcessingDockWidget::SharpenPresetComboBoxChanged(int) {
    if (!m_pSharpenPresetComboBox) return;
    const int id = m_pSharpenPresetComboBox->currentData(Qt::UserRole).toInt();
    SetSharpenPresetByIndex(id);
    // Code 0 also arrives while the list is being refilled. Without this test, each refill would
    // overwrite the category's slot with the values of the previous category and start a
    // recompute.
    if (id > 0) {
        SetSharpenCategoryRestoreValues();
        RequestRecompute();
    }
}

// ---- restore slots ----

void HDRPostProcessingDockWidget::ClearSharpenCategoryRestoreValues() {
    // Clearing the flags is enough: the old values stay in the arrays, but
    // RestoreSharpenCategoryValues does not read a slot whose flag is false.
    std::fill(std::begin(m_pSharpenGeneralActiveValues), std::end(m_pSharpenGeneralActiveValues), false);
}

// Tells whether the checked category has a setting to return to. SharpenCatButtonClicked chooses
// by it between restoring the slot and starting with the original-image row.
bool HDRPostProcessingDockWidget::IsRestoreSharpenCategoryValuesFilled() {
    const int c = SharpenCategoryIndex();
    return c >= 0 && m_pSharpenGeneralActiveValues[c];
}

// Copies the state of the panel into the slot of the checked category, so that switching away and
// back brings it back. The colour space is not part of a slot; it is shared by the categories.
void HDRPostProcessingDockWidget::SetSharpenCategoryRestoreValues() {
    const int c = SharpenCategoryIndex();
    if (c < 0) return;
    // The category's untouched start (its original-image row) is not a
    // setting worth restoring.
    if (m_pSharpenPresetComboBox->currentIndex() == 1 && !m_pSharpenGeneralActiveValues[c]) return;
    // Once a slot is filled, row 1 is stored as well. If a user moves a slider and then picks the
    // original-image row, the slot is overwritten with that row and the earlier setting does not
    // return.
    m_pSharpenGeneralActiveValues[c] = true;
    // This is a row number and not a preset code, so it is valid just for this category's list.
    // The list must be refilled for the category before the row is selected again.
    m_pSharpenPresetComboBoxValues[c] = m_pSharpenPresetComboBox->currentIndex();
    m_pSharpenGeneralFogValues[c] = m_pSharpenGeneralFogSlider->getValueF();
    m_pSharpenGeneralBrillanceValues[c] = m_pSharpenGeneralBrillanceSlider->getValueF();
    m_pSharpenGeneralBrightnessValues[c] = m_pSharpenGeneralBrightnessSlider->getValueF();
    m_pSharpenGeneralColorValues[c] = m_pSharpenGeneralColorSlider->getValueF();
    m_pSharpenGeneralDetailValues[c] = m_pSharpenGeneralDetailSlider->getValueF();
    m_pSharpenCategory1ButtonValues[c] = m_pSharpenCategory1Button->isChecked();
    m_pSharpenCategory2ButtonValues[c] = m_pSharpenCategory2Button->isChecked();
    m_pSharpenCategory3ButtonValues[c] = m_pSharpenCategory3Button->isChecked();
    m_pSharpenCat1LumValues[c] = m_pSharpenCat1TypLumButton->isChecked();
    m_pSharpenCat1RGBValues[c] = m_pSharpenCat1TypRGBButton->isChecked();
    m_pSharpenCat1IntensityValues[c] = m_pSharpenCat1IntensitySlider->getValueF();
    m_pSharpenCat1QualityValues[c] = m_pSharpenCat1QualitySlider->getValueF();
    m_pSharpenCat1DeNoiseValues[c] = m_pSharpenCat1DeNoiseSlider->getValueF();
    m_pSharpenCat2IntensityValues[c] = m_pSharpenCat2IntensitySlider->getValueF();
    m_pSharpenCat2RadiusValues[c] = m_pSharpenCat2RadiusSlider->getValueF();
    m_pSharpenCat2QualityValues[c] = m_pSharpenCat2QualitySlider->getValueF();
    m_pSharpenCat2FeinheitValues[c] = m_pSharpenCat2FeinheitSlider->getValueF();
    m_pSharpenCat2DeNoiseValues[c] = m_pSharpenCat2DeNoiseSlider->getValueF();
    // The mark and its anchor belong to the radius and Feinheit values and have to travel with
    // them. Without the mark, the stored anchor can lag behind, as slots are filled before the
    // snapshot is refreshed; after a restore, RefreshSharpenValues then takes the anchor from the
    // sliders again.
    m_pSharpenCat2PsfByHandValues[c] = m_bSharpenCat2PsfByHand;
    m_pSharpenCat2PsfAnchorRadiusValues[c] = m_fSharpenCat2PsfAnchorRadius;
    m_pSharpenCat2PsfAnchorFeinheitValues[c] = m_fSharpenCat2PsfAnchorFeinheit;
    m_pSharpenCat3IntensityValues[c] = m_pSharpenCat3IntensitySlider->getValueF();
    m_pSharpenCat3FeinheitValues[c] = m_pSharpenCat3FeinheitSlider->getValueF();
    m_pSharpenCat3DeNoiseValues[c] = m_pSharpenCat3DeNoiseSlider->getValueF();
}

// Writes slot c back without checking it: the caller must ensure that c is from 0 to 6 and that
// the slot is filled. The writes are silent, so the caller also has to refresh the dependents and
// the snapshot.
void HDRPostProcessingDockWidget::SetSharpenSlidersFromSlot(int c) {
    m_pSharpenGeneralFogSlider->setValueFSilent(m_pSharpenGeneralFogValues[c]);
    m_pSharpenGeneralBrillanceSlider->setValueFSilent(m_pSharpenGeneralBrillanceValues[c]);
    m_pSharpenGeneralBrightnessSlider->setValueFSilent(m_pSharpenGeneralBrightnessValues[c]);
    m_pSharpenGeneralColorSlider->setValueFSilent(m_pSharpenGeneralColorValues[c]);
    m_pSharpenGeneralDetailSlider->setValueFSilent(m_pSharpenGeneralDetailValues[c]);
    m_pSharpenCategory1Button->setChecked(m_pSharpenCategory1ButtonValues[c]);
    m_pSharpenCategory2Button->setChecked(m_pSharpenCategory2ButtonValues[c]);
    m_pSharpenCategory3Button->setChecked(m_pSharpenCategory3ButtonValues[c]);
    m_pSharpenCat1TypLumButton->setChecked(m_pSharpenCat1LumValues[c]);
    m_pSharpenCat1TypRGBButton->setChecked(m_pSharpenCat1RGBValues[c]);
    m_pSharpenCat1IntensitySlider->setValueFSilent(m_pSharpenCat1IntensityValues[c]);
    m_pSharpenCat1QualitySlider->setValueFSilent(m_pSharpenCat1QualityValues[c]);
    m_pSharpenCat1DeNoiseSlider->setValueFSilent(m_pSharpenCat1DeNoiseValues[c]);
    m_pSharpenCat2IntensitySlider->setValueFSilent(m_pSharpenCat2IntensityValues[c]);
    m_pSharpenCat2RadiusSlider->setValueFSilent(m_pSharpenCat2RadiusValues[c]);
    m_pSharpenCat2QualitySlider->setValueFSilent(m_pSharpenCat2QualityValues[c]);
    m_pSharpenCat2FeinheitSlider->setValueFSilent(m_pSharpenCat2FeinheitValues[c]);
    m_pSharpenCat2DeNoiseSlider->setValueFSilent(m_pSharpenCat2DeNoiseValues[c]);
    // The mark has to be back in place before the next RefreshSharpenValues. If it were still
    // false then, a stored anchor of 0.5 beside a hand-set radius of 0.7 would be overwritten with
    // 0.7.
    m_bSharpenCat2PsfByHand = m_pSharpenCat2PsfByHandValues[c];
    m_fSharpenCat2PsfAnchorRadius = m_pSharpenCat2PsfAnchorRadiusValues[c];
    m_fSharpenCat2PsfAnchorFeinheit = m_pSharpenCat2PsfAnchorFeinheitValues[c];
    m_pSharpenCat3IntensitySlider->setValueFSilent(m_pSharpenCat3IntensityValues[c]);
    m_pSharpenCat3FeinheitSlider->setValueFSilent(m_pSharpenCat3FeinheitValues[c]);
    m_pSharpenCat3DeNoiseSlider->setValueFSilent(m_pSharpenCat3DeNoiseValues[c]);
}

// Does nothing without a checked category or a filled slot. The combo must already hold this
// category's list, because the stored row is selected by number. No recompute is requested here;
// the caller decides on that.
void HDRPostProcessingDockWidget::RestoreSharpenCategoryValues() {
    const int c = SharpenCategoryIndex();
    if (c < 0 || !m_pSharpenGeneralActiveValues[c]) return;
    SharpenPresetComboBoxToIndex(m_pSharpenPresetComboBoxValues[c]);
    SetSharpenSlidersFromSlot(c);
    RefreshSharpenDependents();
    RefreshSharpenValues();
}

// Returns to category 1 and refills the combo, which leaves the user row current. The sliders stay
// as they are, so the caller must apply a preset and select its row.
void HDRPostProcessingDockWidget::SetSharpenDefaultCategory() {
    const auto buttons = SharpenPresetCategoryButtons();
    for (int i = 0; i < 7; ++i) buttons[i]->setChecked(i == 0);
    SetSharpenPresetComboBoxByCategory();
}

// The slot is filled before the recompute is requested. After a category switch this writes back
// the values that were just restored.
void HDRPostProcessingDockWidget::SharpenRecalcImage() {
    SetSharpenCategoryRestoreValues();
    RequestRecompute();
}

void HDRPostProcessingDockWidget::ResetSharpenForNewProject() {
    ResetSharpenRGBButtons();
    // In batch mode the category, the sliders and the slots carry over from one project to the
    // next. The colour space has already been reset above in either mode.
    if (MP_UI_GetBatchMode() == 0) {
        // The slots go first, so settings from the previous project cannot come back with a
        // category click. The default category comes next, because it refills the combo and would
        // undo a row chosen earlier.
        ClearSharpenCategoryRestoreValues();
        SetSharpenDefaultCategory();
        // The 1 here is a preset code, while the 1 in the next call is a combo row. The row is
        // selected silently, as the preset has just been applied and no recompute is wanted at
        // this point.
        SetSharpenPresetByIndex(1);
        SharpenPresetComboBoxToIndex(1);
    }
    RefreshSharpenValues();
}

// ---- category, method and colour-space buttons ----

void HDRPostProcessingDockWidget::SharpenCatButtonClicked() {
    const auto buttons = SharpenPresetCategoryButtons();
    // sender() is valid just while a signal is being delivered, so this method cannot be called
    // directly; the check below would then make it return without effect.
    QObject* s = sender();
    if (std::find(buttons.begin(), buttons.end(), s) == buttons.end()) return;
    // A checkable button toggles before clicked is emitted. If the sender is now unchecked, it was
    // the active category already, and go becomes false so that nothing is recomputed. The loop
    // after that checks it again.
    bool go = true;
    for (QPushButton* b : buttons)
        if (b == s && !b->isChecked()) go = false;  // the checked category clicked again
    for (QPushButton* b : buttons) b->setChecked(b == s);
    // Runs even when the same category was clicked, and leaves the user row current. Each branch
    // below therefore has to select a row again.
    SetSharpenPresetComboBoxByCategory();
    if (IsRestoreSharpenCategoryValuesFilled()) {
        // Switching to a category with a filled slot brings back its values and row. A second
        // click on the active category does the same but skips the recompute, since the picture
        // already matches.
        RestoreSharpenCategoryValues();
        if (go) SharpenRecalcImage();
    } else if (go) {
        // Reaches SharpenPresetComboBoxChanged, which applies the category's
        // original-image preset and recomputes.
        m_pSharpenPresetComboBox->setCurrentIndex(1);
    } else {
        // The active category was clicked again and has no slot: the refill moved the combo to row
        // 0, so row 1 is shown again without touching the sliders.
        SharpenPresetComboBoxToIndex(1);
    }
    // Needed for the branch that just selects a row silently, because it does not pass through
    // SharpenSetVisibleCategoryElements, where the same rule is applied.
    if (m_pSharpenPresetCat7Button->isChecked())
        for (QPushButton* b : {m_pSharpenCat1AutoButton, m_pSharpenCat2AutoButton, m_pSharpenCat3AutoButton})
            b->hide();
    RefreshSharpenValues();
}

// Shows the block of the checked method and hides the other two. The values of hidden blocks are
// kept and still go into the snapshot, where iCategory names the active method.
void HDRPostProcessingDockWidget::SharpenSetVisibleCategoryElements() {
    if (!m_pSharpenCategory1Button) return;
    const bool m1 = m_pSharpenCategory1Button->isChecked();
    const bool m2 = m_pSharpenCategory2Button->isChecked();
    const bool m3 = m_pSharpenCategory3Button->isChecked();
    // The list type is spelled out because the pointers have different classes and the compiler
    // could not deduce a common one. The quality slider is left out on purpose: its visibility
    // also depends on the intensity and is set by SharpenCat1SliderEnabled.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pSharpenCat1ResetButton, m_pSharpenCat1Label,
                                                      m_pSharpenCat1TypLumButton, m_pSharpenCat1TypRGBButton,
                                                      m_pSharpenCat1IntensitySlider, m_pSharpenCat1DeNoiseSlider})
        w->setVisible(m1);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pSharpenCat2ResetButton, m_pSharpenCat2Label,
                                                      m_pSharpenCat2IntensitySlider, m_pSharpenCat2DeNoiseSlider})
        w->setVisible(m2);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pSharpenCat3ResetButton, m_pSharpenCat3Label,
                                                      m_pSharpenCat3IntensitySlider, m_pSharpenCat3DeNoiseSlider})
        w->setVisible(m3);
    // The dependent sliders of a shown block follow their block's first
    // slider, so that a block never shows them at zero strength.
    SharpenCat1SliderEnabled();
    SharpenCat2SliderEnabled();
    SharpenCat3SliderEnabled();
    // Preset category 7 offers no automatic setting, so its check overrides the method.
    const bool cat7 = m_pSharpenPresetCat7Button->isChecked();
    m_pSharpenCat1AutoButton->setVisible(m1 && !cat7);
    m_pSharpenCat2AutoButton->setVisible(m2 && !cat7);
    m_pSharpenCat3AutoButton->setVisible(m3 && !cat7);
}

void HDRPostProcessingDockWidget::SharpenTypButtonClicked() {
    const std::array<QPushButton*, 3> buttons{m_pSharpenCategory1Button, m_pSharpenCategory2Button,
                                              m_pSharpenCategory3Button};
    QObject* s = sender();
    if (std::find(buttons.begin(), buttons.end(), s) == buttons.end()) return;
    // Read before the loop changes the states. It is false if the active method was clicked again;
    // the loop then checks that button once more and the method ends without a recompute.
    const bool counts = static_cast<QPushButton*>(s)->isChecked();
    for (QPushButton* b : buttons) b->setChecked(b == s);
    if (!counts) return;
    // The user row has to be selected before the slot is filled. SetSharpenCategoryRestoreValues
    // refuses an empty slot while row 1 is current, so in an untouched category the first change
    // would otherwise not be remembered.
    SharpenPresetComboBoxToIndex(0);
    SharpenSetVisibleCategoryElements();
    SetSharpenCategoryRestoreValues();
    RequestRecompute();
}

// Same pattern as SharpenTypButtonClicked, for the brightness and colour pair: a click on the
// active button checks it again and changes nothing else.
void HDRPostProcessingDockWidget::SharpenCat1TypButtonClicked() {
    QObject* s = sender();
    if (s != m_pSharpenCat1TypLumButton && s != m_pSharpenCat1TypRGBButton) return;
    const bool counts = static_cast<QPushButton*>(s)->isChecked();
    m_pSharpenCat1TypLumButton->setChecked(s == m_pSharpenCat1TypLumButton);
    m_pSharpenCat1TypRGBButton->setChecked(s == m_pSharpenCat1TypRGBButton);
    if (!counts) return;
    SharpenPresetComboBoxToIndex(0);
    // Choosing colour counts as a departure from the default, so the reset button may have to be
    // enabled even with the three sliders untouched.
    SharpenResetCat1ButtonEnable();
    SetSharpenCategoryRestoreValues();
    RequestRecompute();
}

// Sends the weights of the checked colour space to the host. With no button checked nothing is
// sent and the previous weights stay in force; the callers keep exactly one checked.
void HDRPostProcessingDockWidget::SetSharpenRGBByButtonState() {
    const auto buttons = SharpenRGBButtons();
    for (int i = 0; i < 10; ++i) {
        if (!buttons[i]->isChecked()) continue;
        const auto w = kfpp::SharpenColorSpaceWeights(i);
        // Through the host: the main window stores them in the options
        // window, whose weights every run applies.
        kfpp::DockHost().SetLuminanceWeights(w[0], w[1], w[2]);
    }
}

// Returns to colour space 9, the same one the builder starts with. The weights and the snapshot
// are updated, but no recompute is requested.
void HDRPostProcessingDockWidget::ResetSharpenRGBButtons() {
    const auto buttons = SharpenRGBButtons();
    for (int i = 0; i < 10; ++i) buttons[i]->setChecked(i == 9);
    SetSharpenRGBByButtonState();
    RefreshSharpenValues();
}

// The combo stays on its row here, unlike in the other handlers, because presets do not contain a
// colour space and the chosen preset still holds.
void HDRPostProcessingDockWidget::SharpenRGBButtonClicked() {
    const auto buttons = SharpenRGBButtons();
    QObject* s = sender();
    if (std::find(buttons.begin(), buttons.end(), s) == buttons.end()) return;
    const bool go = static_cast<QPushButton*>(s)->isChecked();
    for (QPushButton* b : buttons) b->setChecked(b == s);
    // The new weights must reach the host before RequestRecompute, or the run would still use the
    // old ones.
    SetSharpenRGBByButtonState();
    RefreshSharpenValues();
    if (go) {
        SetSharpenCategoryRestoreValues();
        RequestRecompute();
    }
}

// ---- enable and visibility rules ----

void HDRPostProcessingDockWidget::SharpenResetGeneralButtonEnable() {
    // Compared with the defaults and not with the chosen preset, so a preset that moves one of
    // these sliders enables the button as well.
    m_pSharpenGeneralResetButton->setEnabled(
        differs(m_pSharpenGeneralFogSlider) || differs(m_pSharpenGeneralBrillanceSlider) ||
        differs(m_pSharpenGeneralBrightnessSlider) || differs(m_pSharpenGeneralColorSlider) ||
        differs(m_pSharpenGeneralDetailSlider));
}

// The colour choice is included because SharpenResetCat1SliderValues also switches back to
// brightness.
void HDRPostProcessingDockWidget::SharpenResetCat1ButtonEnable() {
    m_pSharpenCat1ResetButton->setEnabled(differs(m_pSharpenCat1IntensitySlider) ||
                                          differs(m_pSharpenCat1QualitySlider) ||
                                          differs(m_pSharpenCat1DeNoiseSlider) ||
                                          m_pSharpenCat1TypRGBButton->isChecked());
}

void HDRPostProcessingDockWidget::SharpenResetCat2ButtonEnable() {
    m_pSharpenCat2ResetButton->setEnabled(
        differs(m_pSharpenCat2IntensitySlider) || differs(m_pSharpenCat2RadiusSlider) ||
        differs(m_pSharpenCat2QualitySlider) || differs(m_pSharpenCat2FeinheitSlider) ||
        differs(m_pSharpenCat2DeNoiseSlider));
}

void HDRPostProcessingDockWidget::SharpenResetCat3ButtonEnable() {
    m_pSharpenCat3ResetButton->setEnabled(differs(m_pSharpenCat3IntensitySlider) ||
                                          differs(m_pSharpenCat3FeinheitSlider) ||
                                          differs(m_pSharpenCat3DeNoiseSlider));
}

// Two conditions have to hold: the method is active and its intensity is high enough for
// SharpenDependentVisible. The first is needed because this also runs while another method is
// shown, and the slider would otherwise appear outside its block.
void HDRPostProcessingDockWidget::SharpenCat1SliderEnabled() {
    m_pSharpenCat1QualitySlider->setVisible(m_pSharpenCategory1Button->isChecked() &&
                                            kfpp::SharpenDependentVisible(1, m_pSharpenCat1IntensitySlider->getValueF()));
}

// The noise slider is not among the dependent ones: it stays visible with its block even when the
// intensity hides radius, quality and Feinheit.
void HDRPostProcessingDockWidget::SharpenCat2SliderEnabled() {
    const bool on = m_pSharpenCategory2Button->isChecked() &&
                    kfpp::SharpenDependentVisible(2, m_pSharpenCat2IntensitySlider->getValueF());
    m_pSharpenCat2RadiusSlider->setVisible(on);
    m_pSharpenCat2QualitySlider->setVisible(on);
    m_pSharpenCat2FeinheitSlider->setVisible(on);
}

void HDRPostProcessingDockWidget::SharpenCat3SliderEnabled() {
    m_pSharpenCat3FeinheitSlider->setVisible(m_pSharpenCategory3Button->isChecked() &&
                                             kfpp::SharpenDependentVisible(3, m_pSharpenCat3IntensitySlider->getValueF()));
}

// ---- resets and slider changes ----

void HDRPostProcessingDockWidget::SharpenResetGeneralSliderValues() {
    // Unlike the reset methods of the three blocks, this one has no visibility to update, as the
    // photographic sliders do not depend on the method.
    for (HDRSlider* s : {m_pSharpenGeneralFogSlider, m_pSharpenGeneralBrillanceSlider,
                         m_pSharpenGeneralBrightnessSlider, m_pSharpenGeneralColorSlider,
                         m_pSharpenGeneralDetailSlider})
        s->resetToDefault();
    SharpenResetGeneralButtonEnable();
    RefreshSharpenValues();
}

void HDRPostProcessingDockWidget::SharpenGeneralResetButtonClicked() {
    SharpenResetGeneralSliderValues();
    SharpenPresetComboBoxToIndex(0);
    // Saved after the sliders were reset and the user row was selected, so the slot holds the
    // defaults under row 0.
    SetSharpenCategoryRestoreValues();
    RequestRecompute();
}

// Runs for each value a slider reports. The user row is selected first so that the slot accepts
// the values, and the reset button is updated last.
void HDRPostProcessingDockWidget::SharpenGeneralSliderChanged() {
    SharpenPresetComboBoxToIndex(0);
    SetSharpenCategoryRestoreValues();
    RequestRecompute();
    SharpenResetGeneralButtonEnable();
}

// Resets the block without touching the combo, the slot or the picture. The builder can therefore
// use it too, and the click handler adds those steps.
void HDRPostProcessingDockWidget::SharpenResetCat1SliderValues() {
    m_pSharpenCat1TypLumButton->setChecked(true);
    m_pSharpenCat1TypRGBButton->setChecked(false);
    for (HDRSlider* s : {m_pSharpenCat1IntensitySlider, m_pSharpenCat1QualitySlider, m_pSharpenCat1DeNoiseSlider})
        s->resetToDefault();
    SharpenResetCat1ButtonEnable();
    SharpenCat1SliderEnabled();
    RefreshSharpenValues();
}

void HDRPostProcessingDockWidget::SharpenResetCat2SliderValues() {
    for (HDRSlider* s : {m_pSharpenCat2IntensitySlider, m_pSharpenCat2RadiusSlider, m_pSharpenCat2QualitySlider,
                         m_pSharpenCat2FeinheitSlider, m_pSharpenCat2DeNoiseSlider})
        s->resetToDefault();
    // Cleared after the sliders are back and before the snapshot is refreshed, so that the anchor
    // restarts at the default radius and Feinheit, both 0.5. The next hand move is then measured
    // from there.
    m_bSharpenCat2PsfByHand = false;
    SharpenResetCat2ButtonEnable();
    SharpenCat2SliderEnabled();
    RefreshSharpenValues();
}

void HDRPostProcessingDockWidget::SharpenResetCat3SliderValues() {
    for (HDRSlider* s : {m_pSharpenCat3IntensitySlider, m_pSharpenCat3FeinheitSlider, m_pSharpenCat3DeNoiseSlider})
        s->resetToDefault();
    SharpenResetCat3ButtonEnable();
    SharpenCat3SliderEnabled();
    RefreshSharpenValues();
}

// The user row is selected before the slot is filled, for the same reason as in the change
// handlers. The values have to be reset before that too, or the slot would keep the old ones.
void HDRPostProcessingDockWidget::SharpenCat1ResetButtonClicked() {
    SharpenPresetComboBoxToIndex(0);
    SharpenResetCat1SliderValues();
    SetSharpenCategoryRestoreValues();
    RequestRecompute();
}

void HDRPostProcessingDockWidget::SharpenCat2ResetButtonClicked() {
    SharpenPresetComboBoxToIndex(0);
    SharpenResetCat2SliderValues();
    SetSharpenCategoryRestoreValues();
    RequestRecompute();
}

void HDRPostProcessingDockWidget::SharpenCat3ResetButtonClicked() {
    SharpenPresetComboBoxToIndex(0);
    SharpenResetCat3SliderValues();
    SetSharpenCategoryRestoreValues();
    RequestRecompute();
}

void HDRPostProcessingDockWidget::SharpenCat1SliderChanged() {
    SharpenPresetComboBoxToIndex(0);
    SetSharpenCategoryRestoreValues();
    RequestRecompute();
    SharpenResetCat1ButtonEnable();
    // Moving the intensity can bring the quality slider into view or hide it, so this is checked
    // after each change.
    SharpenCat1SliderEnabled();
}

// For a hand move of radius or Feinheit the mark is already set on entry, while the anchor still
// holds the earlier positions. The slot therefore receives the right pair before RequestRecompute
// refreshes the snapshot.
void HDRPostProcessingDockWidget::SharpenCat2SliderChanged() {
    SharpenPresetComboBoxToIndex(0);
    SetSharpenCategoryRestoreValues();
    RequestRecompute();
    SharpenResetCat2ButtonEnable();
    SharpenCat2SliderEnabled();
}

void HDRPostProcessingDockWidget::SharpenCat3SliderChanged() {
    SharpenPresetComboBoxToIndex(0);
    SetSharpenCategoryRestoreValues();
    RequestRecompute();
    SharpenResetCat3ButtonEnable();
    SharpenCat3SliderEnabled();
}

// ---- automatic buttons ----

std::unique_ptr<HDRMessageBox> HDRPostProcessingDockWidget::MakeSharpenRefusalBox(QWidget* parent,
                                                                                  const QString& text) {
    // Building the box is kept apart from running it. The caller owns the result; a QObject
    // detaches from its parent when deleted, so a Qt parent does not delete it a second time.
    auto box = std::make_unique<HDRMessageBox>(parent, QMessageBox::Information, tr("Korrektur nicht notwendig"),
                                               text, QString(), tr("Ok"));
    box->setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    return box;
}

void HDRPostProcessingDockWidget::ShowSharpenRefusal(const QString& text) {
    std::unique_ptr<HDRMessageBox> box = MakeSharpenRefusalBox(this, text);
    // Goes through the dialog service instead of running the box directly. The box is destroyed
    // when this method ends, so the service must not keep a reference to it.
    GUI::Dialogs().RunMessageBox(*box);
}

// Chooses a preset as if the user had picked it in the combo: the row change is not blocked, so
// SharpenPresetComboBoxChanged applies the preset, fills the slot and requests the recompute. If
// that row is already current, Qt emits no signal and nothing happens.
void HDRPostProcessingDockWidget::SelectSharpenPresetCode(int code) {
    // A negative code means there is no preset for the request, and the panel stays as it is.
    if (code < 0) return;
    const int row = m_pSharpenPresetComboBox->findData(code, Qt::UserRole);
    // A category whose list lacks the preset keeps its combo as it is.
    if (row < 0) return;
    m_pSharpenPresetComboBox->setCurrentIndex(row);
}

namespace {
QString sharpnessRefusal() {
    // tr is called through the class because this is a free function; the class name is the
    // context under which the translation is looked up.
    return HDRPostProcessingDockWidget::tr(
        "Ihr eingeladenes Foto macht einen scharfen Eindruck. Von einer Unschärfekorrektur wird abgeraten, um den "
        "Eindruck der Überschärfung zu vermeiden.");
}
// The threshold step of a value: -1 below the first bound (refusal), else
// the number of further bounds it reaches.
int stepOf(float v, std::initializer_list<float> bounds) {
    // The bounds must be in rising order, and a value equal to a bound counts as reaching it. With
    // 0.005, 0.012, 0.024 and 0.043, a value of 0.003 gives -1, 0.005 gives 0, 0.02 passes two
    // bounds and gives 1, and 0.05 passes all four and gives 3.
    int step = -1;
    for (float b : bounds) {
        if (v < b) return step;
        ++step;
    }
    return step;
}
}  // namespace

// Turns the blur estimate of the photo into one of four strengths. Below 0.005 the photo counts as
// sharp and the user gets a message instead of a preset. An estimate of 0.03 passes three bounds,
// giving step 2.
void HDRPostProcessingDockWidget::SharpenCat1AutoButtonClicked() {
    const float p = m_fPSFEstimate.load();
    const int step = stepOf(p, {0.005f, 0.012f, 0.024f, 0.043f});
    if (step < 0) return ShowSharpenRefusal(sharpnessRefusal());
    SelectSharpenPresetCode(kfpp::SharpenAutoCode(1, false, step));
}

void HDRPostProcessingDockWidget::SharpenCat2AutoButtonClicked() {
    // This tests the preset category and not the method. In category 3 the button corrects haze,
    // judged by the luminance levels; in the other categories it corrects blur, judged by the
    // estimate further down.
    if (m_pSharpenPresetCat3Button->isChecked()) {
        // Adds the distance of the middle level from 0.5 to the part of the range left unused at
        // both ends. Levels of 0.15, 0.6 and 0.8 give (0.1 + 0.2 + 0.15) / 2.5 = 0.18, which is
        // step 1. A full range with the middle at 0.5 gives 0 and the refusal. For levels from 0
        // to 1 in rising order the result is at most 0.6, so the top bound of 0.5 can be reached.
        const float h = (std::fabs(0.5f - m_fLuminanceLevel50.load()) +
                         (1.0f - m_fLuminanceLevel95.load() + m_fLuminanceLevel5.load())) /
                        2.5f;
        const int step = stepOf(h, {0.05f, 0.1f, 0.25f, 0.5f});
        if (step < 0)
            return ShowSharpenRefusal(
                tr("Das Foto macht bereits einen brillanten Eindruck. Von einer Dunst & Nebelkorrektur wird "
                   "abgeraten."));
        SelectSharpenPresetCode(kfpp::SharpenAutoCode(2, true, step));
        return;
    }
    const float p = m_fPSFEstimate.load();
    // Six bounds give steps 0 to 5, finer than the four steps of the other two methods. An
    // estimate of 0.03 is step 2 here as well, but 0.06 is step 4 while the others end at 3.
    const int step = stepOf(p, {0.005f, 0.01f, 0.02f, 0.035f, 0.055f, 0.08f});
    if (step < 0) return ShowSharpenRefusal(sharpnessRefusal());
    SelectSharpenPresetCode(kfpp::SharpenAutoCode(2, false, step));
}

// Uses the same bounds as SharpenCat1AutoButtonClicked but asks for the codes of method 3. If the
// list of the checked category does not contain the resulting preset, SelectSharpenPresetCode
// leaves the panel unchanged.
void HDRPostProcessingDockWidget::SharpenCat3AutoButtonClicked() {
    const float p = m_fPSFEstimate.load();
    const int step = stepOf(p, {0.005f, 0.012f, 0.024f, 0.043f});
    if (step < 0) return ShowSharpenRefusal(sharpnessRefusal());
    SelectSharpenPresetCode(kfpp::SharpenAutoCode(3, false, step));
}
