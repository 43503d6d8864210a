// The dock's smaller finishing panels: the grey conversion (hidden), the
// colour tones (hidden), the scratch and sensor-dust corrections, the
// finish-and-export row of a plug-in hand-off and the radar's empty picture.
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "core/mp_settings.h"
#include "core/split_preview.h"
#include "gui/frame_host.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"
#include "model/model_services.h"
#include "pipeline/presets_link.h"
#include "postprocessing/postprocessing_dock.h"
#include "postprocessing/postprocessing_host.h"
#include "postprocessing/pp_list_widgets.h"

namespace {

// Turns plain tooltip text into rich text, which Qt wraps over several lines by itself. The text
// goes in unescaped, so tags in a translation take effect and a bare < would be read as markup.
QString richTipPostprocessingFinish(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// Opacity, saturation and hue of the eight tones.
const float kToneValues[8][3] = {
    {0.5f, 0.5f, 0.0556f}, {0.75f, 0.75f, 0.65f}, {0.5f, 0.4f, 0.3f}, {0.5f, 0.6f, 0.5f},
    {0.4f, 0.6f, 0.4f},    {0.6f, 0.4f, 0.75f},   {0.5f, 0.4f, 0.16f}, {0.5f, 0.35f, 0.0f},
};

// The main window's push-button styles: green for the export buttons, red
// for the cancel button.
QString pluginButtonStyle(bool green) {
    // The two colours are the ends of a vertical gradient. The darker bottom one also fills the
    // whole button while it is pressed.
    const char* top = green ? "#5f8f5f" : "#9f4f4f";
    const char* bottom = green ? "#4f7f4f" : "#8f3f3f";
    // The STYLE_ tags are no Qt style sheet syntax, so the string has to pass through
    // ReplaceStyleTags before a widget gets it. The two colours are filled in first, and %2 is
    // used in two places.
    return GUI::FrameHost().ReplaceStyleTags(
        QStringLiteral("QPushButton { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 %1, "
                       "stop: 1 %2); border: 1px solid #STYLE_BORDERCOLOR+1; border-radius: STYLE_BORDERRADIUS-1; "
                       "color: #STYLE_TEXTCOLOR+1; text-align: left; padding-left: 8px; }"
                       "QPushButton:hover { border: 1px solid #STYLE_MAINCOLOR+3; }"
                       "QPushButton:pressed { background-color: %2; }")
            .arg(QLatin1String(top), QLatin1String(bottom)));
}

// Takes channels on a 0 to 255 scale and returns six hex digits without the leading #, which the
// caller adds. Rounding and clamping keep each channel at two digits: 127.5 becomes 80, and 300
// becomes ff.
QString hex6(float r, float g, float b) {
    auto c = [](float v) { return std::clamp(int(std::lround(v)), 0, 255); };
    return QString::asprintf("%02x%02x%02x", c(r), c(g), c(b));
}

}  // namespace

// ---- export row ----

void HDRPostProcessingDockWidget::InitializeExportArea() {
    // Each call appends its button to the spare layout, so the order of the calls below is the
    // order in the dock.
    auto make = [this](const char* name, const char* icon, const QString& text, const QString& tip, int height) {
        auto* b = new QPushButton(GUI::ThemeIcon(QLatin1String(icon)), QStringLiteral("  ") + text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(richTipPostprocessingFinish(tip));
        b->setFixedHeight(height);
        b->setFlat(true);
        m_pSpareLayout->addWidget(b);
        return b;
    };
    m_pExportLRButton = make("m_pExportLRButton", "PluginSendTo", tr("Export -> Lightroom"), tr("tooltip Abschließen and Export to LR"), 46);
    m_pExportPSButton =
        make("m_pExportPSButton", "PluginSendTo", tr("Export -> Photoshop"), tr("tooltip Abschließen and Export to Photoshop"), 46);
    m_pExportPSEButton = make("m_pExportPSEButton", "PluginSendTo", tr("Export -> Photoshop Elements"),
                              tr("tooltip Abschließen and Export to Photoshop Elements"), 46);
    m_pExportCancelButton = make("m_pExportCancelButton", "PluginCancel", tr("Abbrechen"), tr("tooltip Export Abbrechen"), 36);
    using D = HDRPostProcessingDockWidget;
    connect(m_pExportLRButton, &QPushButton::clicked, this, &D::exportLRButtonClicked);
    connect(m_pExportPSButton, &QPushButton::clicked, this, &D::exportPSButtonClicked);
    connect(m_pExportPSEButton, &QPushButton::clicked, this, &D::exportPSEButtonClicked);
    connect(m_pExportCancelButton, &QPushButton::clicked, this, &D::exportCancelButtonClicked);
    // A widget hidden explicitly stays hidden when its parent is shown, so the row appears only
    // after these buttons are shown one by one.
    for (QPushButton* b : {m_pExportLRButton, m_pExportPSButton, m_pExportPSEButton, m_pExportCancelButton}) b->hide();
}

// The theme tags are resolved at the moment of the call, so a change of theme needs another call.
// The null checks let it run before the export row is built, provided the members start as null.
void HDRPostProcessingDockWidget::SetDynamicStyleSheets() {
    SetAutoButtonStyleSheets();
    for (QPushButton* b : {m_pExportLRButton, m_pExportPSButton, m_pExportPSEButton})
        if (b) b->setStyleSheet(pluginButtonStyle(true));
    if (m_pExportCancelButton) m_pExportCancelButton->setStyleSheet(pluginButtonStyle(false));
}

// The host to send to is the one that started the program, whichever
// button was used.
void HDRPostProcessingDockWidget::exportLRButtonClicked() { kfpp::DockHost().SendResultToImportApplication(); }
void HDRPostProcessingDockWidget::exportPSButtonClicked() { kfpp::DockHost().SendResultToImportApplication(); }
void HDRPostProcessingDockWidget::exportPSEButtonClicked() { kfpp::DockHost().SendResultToImportApplication(); }

// The question about saving is switched off before the window is asked to close, so that the
// setting is already in place while the close is handled.
void HDRPostProcessingDockWidget::exportCancelButtonClicked() {
    MP_UI_SetAskToSaveProject(0);
    kfpp::DockHost().CloseMainWindow();
}

// ---- grey conversion ----

void HDRPostProcessingDockWidget::InitializeGreyConversion() {
    using D = HDRPostProcessingDockWidget;
    m_pGreyGroupBox = new QGroupBox(tr("Grauwandlung"), this);
    m_pGreyGroupBox->setMaximumWidth(260);
    m_pContentLayout->addWidget(m_pGreyGroupBox);
    auto* layout = new QVBoxLayout(m_pGreyGroupBox);
    auto* row = new QHBoxLayout();
    layout->insertLayout(0, row);
    // Creates one small button at the right end of the row. All buttons made here share one slot,
    // which has to find out for itself which one was clicked. The local row is captured by
    // reference, so the lambda must not outlive this method.
    auto button = [&](const char* icon, const QString& tip) {
        auto* b = new QPushButton(this);
        b->setToolTip(richTipPostprocessingFinish(tip));
        b->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
        b->setFixedSize(18, 18);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, &D::farbfilterButtonClicked);
        return b;
    };
    m_pFarbfilterResetButton = button("FarbfilterToDefault", tr("Tooltip Farbfilter Reset"));
    m_pFarbfilterResetButton->setCheckable(false);
    // Starts disabled because no filter has been chosen yet that could be reset.
    m_pFarbfilterResetButton->setEnabled(false);
    // The array index equals the position from left to right, from white at 0 to violet at 7.
    m_pFarbfilterButtons[0] = button("Farbfilter_weiss", tr("Tooltip Farbfilter weiss"));
    m_pFarbfilterButtons[1] = button("Farbfilter_rot", tr("Tooltip Farbfilter rot"));
    m_pFarbfilterButtons[2] = button("Farbfilter_orange", tr("Tooltip Farbfilter orange"));
    m_pFarbfilterButtons[3] = button("Farbfilter_gelb", tr("Tooltip Farbfilter gelb"));
    m_pFarbfilterButtons[4] = button("Farbfilter_grun", tr("Tooltip Farbfilter grun"));
    m_pFarbfilterButtons[5] = button("Farbfilter_cyan", tr("Tooltip Farbfilter cyan"));
    m_pFarbfilterButtons[6] = button("Farbfilter_blau", tr("Tooltip Farbfilter blau"));
    m_pFarbfilterButtons[7] = button("Farbfilter_violett", tr("Tooltip Farbfilter violett"));
    row->addStretch(1);

    m_pGreyHueSlider = new HDRSlider(
        this, tr("Farbton"), tr("-180°"), tr("180°"), QStringLiteral("°"), 0, 360, 10, 1, false,
        QStringLiteral("stop:0.0 #ff0000, stop:0.16 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, stop:0.66 #0000ff, "
                       "stop:0.83 #ff00ff, stop:1.0 #ff0000"),
        false);
    m_pGreyHueSlider->setToolTip(richTipPostprocessingFinish(tr("tooltip Greyscale Farbton Slider")));
    // The float value is a fraction of the range, so 0.5 is position 180 of 360, the middle
    // between the -180° and 180° labels.
    m_pGreyHueSlider->setValueFSilent(0.5f);
    m_pGreyHueSlider->setKeyRepeatInterval(400);
    m_pGreyIntensitySlider = new HDRSlider(this, tr("Intensität"), tr("schwach"), tr("stark"), QStringLiteral("%"),
                                           0, 300, 10, 1, false, QStringLiteral("stop:0 #7f7f7f, stop:1 #ffffff"),
                                           false);
    m_pGreyIntensitySlider->setToolTip(richTipPostprocessingFinish(tr("tooltip Greyscale Intensity Slider")));
    // The default has to be set first, since resetToDefault then moves the slider to it.
    m_pGreyIntensitySlider->setDefaultValueF(0.0f);
    m_pGreyIntensitySlider->resetToDefault();
    m_pGreyIntensitySlider->setKeyRepeatInterval(400);
    // Connected only after the starting values are in place, so building the panel does not call
    // GreyScaleChanged.
    connect(m_pGreyHueSlider, &HDRSlider::valueUpdated, this, &D::GreyScaleChanged);
    connect(m_pGreyIntensitySlider, &HDRSlider::valueUpdated, this, &D::GreyScaleChanged);
    layout->addWidget(m_pGreyHueSlider);
    layout->addWidget(m_pGreyIntensitySlider);
    m_pGreyGroupBox->hide();
}

// ---- colour tones ----

std::array<QPushButton*, 8> HDRPostProcessingDockWidget::ColorTonesButtons() const {
    // The order must match the rows of kToneValues, because colortonesButtonClicked uses a
    // button's position in this array as the row index.
    return {m_pColorTones1Button, m_pColorTones2Button, m_pColorTones3Button, m_pColorTones4Button,
            m_pColorTones5Button, m_pColorTones6Button, m_pColorTones7Button, m_pColorTones8Button};
}

void HDRPostProcessingDockWidget::InitializeColorTones() {
    using D = HDRPostProcessingDockWidget;
    m_pColorTonesGroupBox = new QGroupBox(tr("Farbtonungen"), this);
    m_pColorTonesGroupBox->setMaximumWidth(260);
    m_pColorTonesGroupBox->setToolTip(richTipPostprocessingFinish(tr("tooltip Farbtonungen Groupbox")));
    m_pContentLayout->addWidget(m_pColorTonesGroupBox);
    auto* layout = new QVBoxLayout(m_pColorTonesGroupBox);
    auto* row = new QHBoxLayout();
    // Tone buttons are checkable because their checked state is the record of which tone is
    // active. The reset button only triggers, so it is created without that state.
    auto button = [&](const char* icon, const QString& tip, bool checkable) {
        auto* b = new QPushButton(this);
        b->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
        b->setToolTip(richTipPostprocessingFinish(tip));
        b->setFixedSize(18, 18);
        b->setCheckable(checkable);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, &D::colortonesButtonClicked);
        return b;
    };
    m_pColorTonesResetButton = button("FarbfilterToDefault", tr("Tooltip ColorTones Reset"), false);
    m_pColorTonesResetButton->setEnabled(false);
    m_pColorTones1Button = button("Farbtonung1", tr("Tooltip Colortones 1"), true);
    m_pColorTones2Button = button("Farbtonung2", tr("Tooltip Colortones 2"), true);
    m_pColorTones3Button = button("Farbtonung3", tr("Tooltip Colortones 3"), true);
    m_pColorTones4Button = button("Farbtonung4", tr("Tooltip Colortones 4"), true);
    m_pColorTones5Button = button("Farbtonung5", tr("Tooltip Colortones 5"), true);
    m_pColorTones6Button = button("Farbtonung6", tr("Tooltip Colortones 6"), true);
    m_pColorTones7Button = button("Farbtonung7", tr("Tooltip Colortones 7"), true);
    m_pColorTones8Button = button("Farbtonung8", tr("Tooltip Colortones 8"), true);
    row->addStretch(1);
    layout->addLayout(row);

    const QString grey = QStringLiteral("stop:0.0 #3f3f3f, stop:1.0 #bfbfbf");
    // The sliders are created in the column order of kToneValues but placed in the layout below as
    // hue, saturation, opacity.
    m_pColorTonesOpacitySlider = new HDRSlider(this, tr("Deckkraft"), tr("gering"), tr("hoch"), QStringLiteral("%"),
                                               0, 100, 10, 1, false, grey, false);
    m_pColorTonesOpacitySlider->setToolTip(richTipPostprocessingFinish(tr("tooltip ColorTones Deckkraft Slider")));
    m_pColorTonesSaturationSlider = new HDRSlider(this, tr("Sättigung"), tr("gering"), tr("hoch"),
                                                  QStringLiteral("%"), 0, 100, 10, 1, false, grey, false);
    m_pColorTonesSaturationSlider->setToolTip(richTipPostprocessingFinish(tr("tooltip ColorTones Saturation Slider")));
    m_pColorTonesAngleSlider = new HDRSlider(
        this, tr("Farbton"), tr("-180°"), tr("180°"), QStringLiteral("°"), 0, 360, 10, 1, false,
        QStringLiteral("stop:0.0 #ff0000, stop:0.16 #ffff00, stop:0.33 #00ff00, stop:0.5 #00ffff, stop:0.66 #0000ff, "
                       "stop:0.83 #ff00ff, stop:1.0 #ff00ff"),
        false);
    m_pColorTonesAngleSlider->setToolTip(richTipPostprocessingFinish(tr("tooltip ColorTones Angle Slider")));
    layout->addWidget(m_pColorTonesAngleSlider);
    layout->addWidget(m_pColorTonesSaturationSlider);
    layout->addWidget(m_pColorTonesOpacitySlider);
    // The sliders are hidden one by one as well as with their group box, because
    // UpdateColorTonesControls shows them only while a tone is checked. Their values are set
    // before the connection, so no recompute is requested during setup.
    for (HDRSlider* s : {m_pColorTonesOpacitySlider, m_pColorTonesSaturationSlider, m_pColorTonesAngleSlider}) {
        s->setValueFSilent(0.0f);
        s->setKeyRepeatInterval(400);
        connect(s, &HDRSlider::valueUpdated, this, &D::ColorTonesChanged);
        s->hide();
    }
    m_pColorTonesGroupBox->hide();
}

// Converts a hue given in turns, where 0 and 1 are both red, into a colour and its counterpart
// half a turn away; either output may be null. For 0.0556, c is 0.33, so the colour lies a third
// of the way from red to yellow, about (1.0, 0.4, 0.1). The opposite hue 0.5556 gives about (0.1,
// 0.7, 1.0).
void HDRPostProcessingDockWidget::GetColorToneColors(float hue, float rgb[3], float opposite[3]) {
    // Between neighbouring primaries of the colour circle, each channel
    // kept at 0.1 at least.
    static const float kPrimaries[6][3] = {{1.0f, 0.1f, 0.1f}, {1.0f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.1f},
                                           {0.1f, 1.0f, 1.0f}, {0.1f, 0.1f, 1.0f}, {1.0f, 0.1f, 1.0f}};
    auto colour = [](float t, float* out) {
        const float c = 6.0f * t;
        // The double modulo keeps the index within 0 to 5 outside the usual range too. A hue of 1
        // gives c = 6 and k = 0, red again; a hue of -0.1 gives floor -1 and k = 5.
        const int k = ((int(std::floor(c)) % 6) + 6) % 6;
        // Subtracting the floor keeps the blend fraction from 0 up to 1 for negative values as
        // well, where truncation would give a negative fraction.
        const float f = c - std::floor(c);
        for (int i = 0; i < 3; ++i) out[i] = (1.0f - f) * kPrimaries[k][i] + f * kPrimaries[(k + 1) % 6][i];
    };
    if (rgb) colour(hue, rgb);
    if (opposite) {
        float u = hue + 0.5f;
        // Brings the opposite hue back into one turn: 0.75 becomes 1.25 and then 0.25.
        if (u > 1.0f) u -= 1.0f;
        colour(u, opposite);
    }
}

// Paints the saturation slider's groove from near grey to the full colour of the current hue. A
// power near 0 pulls all channels towards 1, and a power near 1 leaves them almost unchanged. For
// red (1, 0.1, 0.1) the left end becomes 959292 and the right end fd1919.
void HDRPostProcessingDockWidget::UpdateColorTonesSaturationGradient() {
    float c[3];
    GetColorToneColors(m_pColorTonesAngleSlider->getValueF(), c);
    auto scaled = [&](float power) {
        float v[3];
        // This relies on the minimum of 0.1 per channel from GetColorToneColors. A channel of
        // exactly 0 would stay 0 at any positive power, and the left end would not turn grey.
        for (int i = 0; i < 3; ++i) v[i] = std::pow(c[i], power);
        // Scaling to unit length evens out the brightness of the two ends. The lower bound keeps
        // the division defined for a vector close to zero.
        const float len = std::max(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 0.001f);
        return hex6(v[0] / len * 255.0f, v[1] / len * 255.0f, v[2] / len * 255.0f);
    };
    m_pColorTonesSaturationSlider->setGrooveGradient(QStringLiteral("stop:0.0 #") + scaled(0.01f) +
                                                     QStringLiteral(", stop:1.0 #") + scaled(1.01f));
}

// Derives the panel's state from the tone buttons alone, so it must run after their checked states
// are final. Without an active tone there is nothing to adjust or reset.
void HDRPostProcessingDockWidget::UpdateColorTonesControls() {
    bool any = false;
    for (QPushButton* b : ColorTonesButtons()) any = any || b->isChecked();
    for (HDRSlider* s : {m_pColorTonesOpacitySlider, m_pColorTonesSaturationSlider, m_pColorTonesAngleSlider})
        s->setVisible(any);
    m_pColorTonesResetButton->setEnabled(any);
    // Refreshed even while the sliders are hidden, so the groove already fits the hue when they
    // appear.
    UpdateColorTonesSaturationGradient();
}

// Serves the eight tones and the reset button. It loads the chosen preset into the sliders, then
// updates the panel and requests one recompute.
void HDRPostProcessingDockWidget::colortonesButtonClicked() {
    // sender() is only set while a signal is being delivered. A direct call yields null, which
    // matches no button and returns below.
    QObject* s = sender();
    const auto tones = ColorTonesButtons();
    const auto it = std::find(tones.begin(), tones.end(), s);
    if (it == tones.end() && s != m_pColorTonesResetButton) return;
    // Makes the tones exclusive by hand. Qt has already unchecked an active tone that is clicked
    // again, so checking it anew below keeps it active and reloads its preset. setChecked does not
    // emit clicked, so this slot is not entered again.
    for (QPushButton* b : tones) b->setChecked(false);
    const float* v = nullptr;
    static const float kZero[3] = {0.0f, 0.0f, 0.0f};
    if (it == tones.end()) {
        // Reset loads zeros and leaves every tone unchecked, which makes UpdateColorTonesControls
        // hide the sliders.
        v = kZero;
    } else {
        // The first button, for example, loads opacity 0.5, saturation 0.5 and hue 0.0556, which
        // is about 20 on the 0 to 360 slider.
        v = kToneValues[it - tones.begin()];
        (*it)->setChecked(true);
    }
    // Set silently, because the slot itself updates the panel and requests the recompute once all
    // three values are in.
    m_pColorTonesOpacitySlider->setValueFSilent(v[0]);
    m_pColorTonesSaturationSlider->setValueFSilent(v[1]);
    m_pColorTonesAngleSlider->setValueFSilent(v[2]);
    // Runs after the new values are set, so that resetting a single slider returns it to the
    // active tone's preset.
    for (HDRSlider* slider : {m_pColorTonesOpacitySlider, m_pColorTonesSaturationSlider, m_pColorTonesAngleSlider})
        slider->setDefaultValueF(slider->getValueF());
    UpdateColorTonesControls();
    RequestRecompute();
}

// The path for a slider moved by the user. It leaves the checked tone and the slider defaults
// alone, so the preset can still be restored.
void HDRPostProcessingDockWidget::ColorTonesChanged() {
    UpdateColorTonesControls();
    RequestRecompute();
}

// ---- stencil ----

void HDRPostProcessingDockWidget::InitializeStencilPainter() {
    m_pStencilGroupBox = new QGroupBox(tr("Kratzer/Sensorverunreinigungen"), this);
    m_pStencilGroupBox->setMaximumWidth(260);
    m_pStencilGroupBox->setToolTip(richTipPostprocessingFinish(tr("tooltip Kratzer & Sensorfehler")));
    m_pContentLayout->addWidget(m_pStencilGroupBox);
    auto* layout = new QVBoxLayout(m_pStencilGroupBox);
    auto* row = new QHBoxLayout();
    m_pStencilOpenButton = new QPushButton(tr("Korrekturfenster öffnen"), this);
    m_pStencilOpenButton->setToolTip(richTipPostprocessingFinish(tr("tooltip Korrekturfenster Öffnen")));
    m_pStencilOpenButton->setFixedHeight(22);
    m_pStencilActiveButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("StencilView")), QString(), this);
    m_pStencilActiveButton->setToolTip(richTipPostprocessingFinish(tr("tooltip Stencil an/aus")));
    m_pStencilActiveButton->setFixedSize(22, 22);
    m_pStencilActiveButton->setCheckable(true);
    // Corrections start switched on. setChecked does not emit clicked, so this would not call the
    // slot even after the connection below.
    m_pStencilActiveButton->setChecked(true);
    row->addWidget(m_pStencilOpenButton);
    row->addWidget(m_pStencilActiveButton);
    layout->addLayout(row);
    connect(m_pStencilOpenButton, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::stencilOpenButtonClicked);
    connect(m_pStencilActiveButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::stencilActiveButtonClicked);
}

// Renders the picture without corrections, hands it to the painter and blocks until that returns.
// The order is fixed: switch the corrections off, trigger the recompute, let it run, restore the
// setting, and only then fetch the result.
void HDRPostProcessingDockWidget::stencilOpenButtonClicked() {
    kfpp::IPostProcessingDockHost& host = kfpp::DockHost();
    // The main window's undo point (when the options ask for one) and its
    // usage statistics.
    if (host.AutoUndoBeforeStencil()) host.SetUndo();
    host.CountStatistic(QStringLiteral("m_iStencilWindowOpened"));

    // The painter works on the preview-size result without the corrections.
    const int stencil = MP_UI_GetStencilActive();
    // The old value is kept in stencil and put back once the uncorrected picture has been
    // requested and the events processed.
    MP_UI_SetStencilActive(0);
    const bool previewBefore = kfmodel::PreviewMode();
    // Switching to preview mode is left to the host. If the mode is already on, no switch happens,
    // so the panel is marked as changed and an update is requested by hand.
    if (!previewBefore) {
        host.TogglePreviewMode();
    } else if (m_pPostProcessing) {
        m_pPostProcessing->bChanged = true;
        m_pPostProcessing->bPanelChanged = true;
        requestUpdate();
    }
    // Delivers the waiting events now, so that a queued update is handled while the corrections
    // are still off.
    QApplication::processEvents();
    kfpipeline::IPresetsDock* presets = kfpipeline::PresetsDock();
    // Keeps the presets' preview timer from firing while the painter is open. RecalculatePresets
    // at the end brings the presets up to date, whether or not the painter was confirmed. The
    // presets dock may be absent, hence the null checks.
    if (presets) presets->StopPreviewTimer();
    MP_UI_SetStencilActive(stencil);

    // With no result or an empty size the painter is not opened, and the outcome counts as
    // cancelled.
    int width = 0, height = 0;
    const unsigned short* result = host.GetResultImage(width, height);
    // The clone-and-patch window; without one the host answers 0 as for a
    // cancelled painter.
    const int confirmed = result && width > 0 && height > 0 ? host.ShowStencilPainter(result, width, height) : 0;

    // The corrections end up switched on here, even after a cancel or if they were off before.
    // Since setChecked does not emit clicked, the setting has to be written separately.
    m_pStencilActiveButton->setChecked(true);
    MP_UI_SetStencilActive(m_pStencilActiveButton->isChecked() ? 1 : 0);
    if (confirmed == 1) {
        // The change flags are set before the mode switch or update below, so that the recompute
        // they cause finds the panel marked as changed.
        if (m_pPostProcessing) {
            m_pPostProcessing->bChanged = true;
            m_pPostProcessing->bPanelChanged = true;
        }
        // Returns to the mode that was active at the start. If the mode is still the same, there
        // is nothing to toggle and the update has to be requested directly.
        if (kfmodel::PreviewMode() != previewBefore)
            host.TogglePreviewMode();
        else if (m_pPostProcessing)
            requestUpdate();
    }
    if (presets) presets->RecalculatePresets(1);
}

// ---- editing mode ----

void HDRPostProcessingDockWidget::modeButtonClicked() {
    // The two buttons act as a radio pair: clicking the active one keeps it checked although Qt
    // has just toggled it. Any other sender leaves both as they are and only has the dock set up
    // again.
    QObject* s = sender();
    if (s == m_pExpertButton || s == m_pFinishButton) {
        m_pExpertButton->setChecked(s == m_pExpertButton);
        m_pFinishButton->setChecked(s == m_pFinishButton);
    }
    SetupDockWidgetByMode();
}

// Ends in the same state as a click on the finish button but does not depend on sender(), so other
// controls and direct calls can use it.
void HDRPostProcessingDockWidget::finishModeButtonClicked() {
    m_pExpertButton->setChecked(false);
    m_pFinishButton->setChecked(true);
    SetupDockWidgetByMode();
}

// ---- radar picture ----

void HDRPostProcessingDockWidget::ResetRadarImage() {
    // One 32-bit value per pixel, which is how Format_ARGB32 lays out its pixels in memory.
    std::vector<uint32_t> buffer(size_t(230) * 172);
    MP_UI_RenderEmptySplitPreview(buffer.data(), 230, 172, 230);
    // This constructor wraps the buffer without copying it, so the vector has to outlive the
    // image. Its row length is in bytes: 230 * 4 = 920.
    const QImage picture(reinterpret_cast<const uchar*>(buffer.data()), 230, 172, 230 * 4, QImage::Format_ARGB32);
    // The pixmap takes its own copy; the buffer is freed on return.
    m_pRadarLabel->setPixmap(QPixmap::fromImage(picture.copy()));
}
