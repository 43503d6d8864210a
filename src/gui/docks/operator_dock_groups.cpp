// The merge operator dock's groups beside the operator choice: the send-to
// buttons of a hand-off, the fusion method, the de-ghosting group (mirrored
// with the RAW development options dialog), the depth map and the dynamics
// with its optimisation from the image and the dynamic range text.
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/illustrations.h"
#include "core/mp_settings.h"
#include "core/statistics.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/docks/operator_dock.h"
#include "gui/docks/operator_dock_host.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"
#include "gui/log.h"
#include "gui/raw/raw_development_window.h"

namespace {

// Wraps a tooltip in heading markup so that Qt shows it as rich text, which also makes it wrap
// long lines. The text goes in unescaped, so markup inside a translation takes effect.
QString richTipOperatorDockGroups(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// Size of the dynamics curve in pixels. The renderer's buffer, the image row length and the
// label's fixed size are derived from these two, so the picture is shown unscaled; the dynamic
// range label shares the width.
constexpr int kIllustrationWidth = 236;
constexpr int kIllustrationHeight = 150;
// Height of the dock while no send-to button is shown; SetImportApplication adds to it.
constexpr int kDockHeight = 90;

}  // namespace

// ---- send-to buttons ----

void HDROperatorDockWidget::CreateSendToButtons() {
    // Builds one flat button and appends it to the content layout, so the order of the calls below
    // is the order on screen. The fixed height also becomes the button's maximumHeight, which
    // SetImportApplication reads back to size the dock.
    auto make = [this](const char* icon, const QString& text, const QString& tip, int height) {
        auto* b = new QPushButton(GUI::ThemeIcon(QLatin1String(icon)), QStringLiteral("  ") + text, this);
        b->setFlat(true);
        b->setToolTip(richTipOperatorDockGroups(tip));
        b->setFixedHeight(height);
        m_pContentLayout->addWidget(b);
        return b;
    };
    m_pExportLRButton = make("PluginSendTo", tr("Export -> Lightroom"), tr("tooltip Abschließen and Export to LR"), 46);
    m_pExportPSButton =
        make("PluginSendTo", tr("Export -> Photoshop"), tr("tooltip Abschließen and Export to Photoshop"), 46);
    m_pExportPSEButton = make("PluginSendTo", tr("Export -> Photoshop Elements"),
                              tr("tooltip Abschließen and Export to Photoshop Elements"), 46);
    m_pExportCancelButton = make("PluginCancel", tr("Abbrechen"), tr("tooltip Export Abbrechen"), 36);
    using D = HDROperatorDockWidget;
    connect(m_pExportLRButton, &QPushButton::clicked, this, &D::exportLRButtonClicked);
    connect(m_pExportPSButton, &QPushButton::clicked, this, &D::exportPSButtonClicked);
    connect(m_pExportPSEButton, &QPushButton::clicked, this, &D::exportPSEButtonClicked);
    connect(m_pExportCancelButton, &QPushButton::clicked, this, &D::exportCancelButtonClicked);
    UpdateSendToButtonStyles();
    // An explicit hide makes isHidden() true for each button, so none counts towards the dock's
    // height until SetImportApplication shows it.
    for (QPushButton* b : {m_pExportLRButton, m_pExportPSButton, m_pExportPSEButton, m_pExportCancelButton}) b->hide();
}

// Needs all four buttons to exist, since they go to the host unchecked; CreateSendToButtons
// therefore calls it after making the last one.
void HDROperatorDockWidget::UpdateSendToButtonStyles() {
    kfops::IOperatorDockHost& host = kfops::OperatorDockHost();
    for (QPushButton* b : {m_pExportLRButton, m_pExportPSButton, m_pExportPSEButton}) host.SetGreenButtonStyle(b);
    host.SetRedButtonStyle(m_pExportCancelButton);
}

// Sets the visibility of all four buttons on each call, so a later call replaces the earlier
// choice. The names are compared exactly, case included; an unknown application leaves the three
// export buttons hidden. Cancel depends on the kind alone and can appear beside an export button
// or by itself.
void HDROperatorDockWidget::SetImportApplication(const QString& application, const QString& kind) {
    m_pExportLRButton->setVisible(application == QLatin1String("Lightroom"));
    m_pExportPSButton->setVisible(application == QLatin1String("Photoshop"));
    m_pExportPSEButton->setVisible(application == QLatin1String("Photoshop Elements"));
    m_pExportCancelButton->setVisible(kind == QLatin1String("FILTER"));
    // The dock grows by the buttons it shows, so that they need no scrolling.
    int extra = 0;
    // Tests isHidden() and not isVisible(), because isVisible() is false for a shown button as
    // long as its window is not on screen, and the height would then come out too small.
    // maximumHeight() is the height fixed at creation, valid before the layout has run.
    for (QPushButton* b : {m_pExportLRButton, m_pExportPSButton, m_pExportPSEButton, m_pExportCancelButton})
        if (!b->isHidden()) extra += b->maximumHeight() + m_pContentLayout->spacing();
    // Computed from the base height and not from the current one, so repeated calls do not add up.
    // Example: "Lightroom" with kind "FILTER" shows two buttons and gives 90 + 46 + 36 = 172, plus
    // twice the layout's spacing.
    setFixedHeight(kDockHeight + extra);
}

// The program to send to is the one that started this one, whichever button
// was used.
void HDROperatorDockWidget::exportLRButtonClicked() { kfops::OperatorDockHost().SendResultToImportApplication(); }
void HDROperatorDockWidget::exportPSButtonClicked() { kfops::OperatorDockHost().SendResultToImportApplication(); }
void HDROperatorDockWidget::exportPSEButtonClicked() { kfops::OperatorDockHost().SendResultToImportApplication(); }

void HDROperatorDockWidget::exportCancelButtonClicked() {
    // The filter hand-off is abandoned: no question about the unsaved project.
    MP_UI_SetAskToSaveProject(0);
    // Comes after the flag is cleared, because the close is what could raise the question.
    kfops::OperatorDockHost().CloseMainWindow();
}

// ---- fusion method ----

void HDROperatorDockWidget::createFusionGroup() {
    using D = HDROperatorDockWidget;
    // The combo box at the end of this group holds the actual choice, index 0 for discrete and 1
    // for integral fusion. It stays hidden; the two mode buttons are its visible front and are
    // brought in line by UpdateFusionMode.
    m_pFusionGroupBox = new QGroupBox(tr("HDR Methode"), m_pContentWidget);
    m_pFusionGroupBox->setToolTip(richTipOperatorDockGroups(tr("tooltip HDRFusion Groupbox")));
    auto* layout = new QVBoxLayout(m_pFusionGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* modes = new QHBoxLayout();
    m_pHDRMode1Button = new QPushButton(GUI::ThemeIcon(QStringLiteral("HDRMode1")), QString(), m_pFusionGroupBox);
    m_pHDRMode1Button->setToolTip(richTipOperatorDockGroups(tr("tooltip 32-Bit HDR")));
    m_pHDRMode1Button->setFixedSize(115, 32);
    m_pHDRMode1Button->setCheckable(true);
    m_pHDRMode1Button->setChecked(false);
    m_pHDRMode2Button = new QPushButton(GUI::ThemeIcon(QStringLiteral("HDRMode2")), QString(), m_pFusionGroupBox);
    m_pHDRMode2Button->setToolTip(richTipOperatorDockGroups(tr("tooltip 64-Bit ultra HDR")));
    m_pHDRMode2Button->setFixedSize(115, 32);
    m_pHDRMode2Button->setCheckable(true);
    m_pHDRMode2Button->setChecked(true);
    modes->addWidget(m_pHDRMode1Button);
    modes->addWidget(m_pHDRMode2Button);
    layout->addLayout(modes);
    auto* metric = new QHBoxLayout();
    m_pMetricLabel = new QLabel(tr("Szenario"), m_pFusionGroupBox);
    m_pMetricLabel->setFixedWidth(80);
    m_pMetricLabel->hide();
    m_pMetricComboBox = new GUI::CComboBox(m_pFusionGroupBox);
    // QT_TR_NOOP marks the literals for the translation tools and tr() looks them up at run time.
    // The position in this list is the index the combo box reports, so reordering entries changes
    // the meaning of an index.
    for (const char* text : {QT_TR_NOOP("Metrik: Tageslicht"), QT_TR_NOOP("Metrik: Landschaft"),
                             QT_TR_NOOP("Metrik: blaue Stunde"), QT_TR_NOOP("Metrik: Architektur"),
                             QT_TR_NOOP("Metrik: Innenraum"), QT_TR_NOOP("Metrik: Nachtaufnahme"),
                             QT_TR_NOOP("Metrik: Innen & Außen")})
        m_pMetricComboBox->addItem(tr(text));
    m_pMetricComboBox->setToolTip(richTipOperatorDockGroups(tr("tooltip HDRFusion Metric Combobox")));
    m_pMetricComboBox->setMaxVisibleItems(20);
    m_pMetricComboBox->hide();
    metric->addWidget(m_pMetricLabel);
    metric->addWidget(m_pMetricComboBox);
    layout->addLayout(metric);
    m_pFusionComboBox = new GUI::CComboBox(m_pFusionGroupBox);
    m_pFusionComboBox->addItem(tr("Diskrete Fusion (standard)"));
    m_pFusionComboBox->addItem(tr("Integrale Fusion (Ultra HDR)"));
    m_pFusionComboBox->setMinimumWidth(245);
    m_pFusionComboBox->setCurrentIndex(0);
    m_pFusionComboBox->setToolTip(richTipOperatorDockGroups(tr("tooltip HDRFusion Combobox")));
    m_pFusionComboBox->setMaxVisibleItems(10);
    m_pFusionComboBox->hide();
    layout->addWidget(m_pFusionComboBox);
    m_pContentLayout->addWidget(m_pFusionGroupBox);
    m_pFusionGroupBox->hide();
    connect(m_pHDRMode1Button, &QPushButton::clicked, this, &D::hdrFusionButtonClicked);
    connect(m_pHDRMode2Button, &QPushButton::clicked, this, &D::hdrFusionButtonClicked);
    // The combo boxes are connected after they are filled: the first addItem moves the index from
    // -1 to 0, which would otherwise already request an update while the dock is being built.
    connect(m_pMetricComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &D::fusionMetricComboBoxIndexChanged);
    connect(m_pFusionComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &D::fusionComboBoxIndexChanged);
}

// Derives the buttons and the metric row from the fusion combo box. setChecked does not emit
// clicked, so this does not lead back into hdrFusionButtonClicked. Code that changes the combo box
// directly has to call this itself, as the combo box's own slot does not.
void HDROperatorDockWidget::UpdateFusionMode() {
    const bool discrete = m_pFusionComboBox->currentIndex() == 0;
    m_pHDRMode1Button->setChecked(discrete);
    m_pHDRMode2Button->setChecked(!discrete);
    m_pMetricLabel->setVisible(!discrete);
    m_pMetricComboBox->setVisible(!discrete);
}

// Shared by both mode buttons and told apart by sender(). Called directly, outside a signal, it
// matches neither button and just refreshes the display.
void HDROperatorDockWidget::hdrFusionButtonClicked() {
    QObject* from = sender();
    // setCurrentIndex signals a real change alone, so clicking the mode already chosen requests no
    // new calculation.
    if (from == m_pHDRMode1Button) m_pFusionComboBox->setCurrentIndex(0);
    else if (from == m_pHDRMode2Button) m_pFusionComboBox->setCurrentIndex(1);
    // Needed even when the index stayed the same: the buttons are checkable, so a click on the
    // active one has just unchecked it, and this checks it again.
    UpdateFusionMode();
}

// The index goes to the trace output alone; whoever receives the signal has to read the combo box.
// The flush makes the line appear at once even when stdout is buffered.
void HDROperatorDockWidget::fusionMetricComboBoxIndexChanged(int index) {
    if (MP_UI_GetVerbose()) {
        std::printf("fusionMetricComboBoxIndexChanged: %d\n", index);
        std::fflush(stdout);
    }
    emit operatorUpdatedForced();
}

// Runs for clicks on the mode buttons too, from within their setCurrentIndex call. At that moment
// the combo box has its new index, but the buttons and the metric row still show the old mode.
void HDROperatorDockWidget::fusionComboBoxIndexChanged(int index) {
    if (MP_UI_GetVerbose()) {
        std::printf("fusionComboBoxIndexChanged: %d\n", index);
        std::fflush(stdout);
    }
    emit operatorUpdatedForced();
}

void HDROperatorDockWidget::bwCheckBoxChanged() { emit operatorUpdatedForced(); }

// ---- de-ghosting ----

void HDROperatorDockWidget::createDeGhostGroup() {
    using D = HDROperatorDockWidget;
    m_pDeGhostGroupBox = new QGroupBox(tr("Geisterbildkorrektur"), m_pContentWidget);
    m_pDeGhostGroupBox->setCheckable(true);
    m_pDeGhostGroupBox->setChecked(true);
    m_pDeGhostGroupBox->setToolTip(richTipOperatorDockGroups(tr("RAW DeGhost Groupbox")));
    auto* layout = new QVBoxLayout(m_pDeGhostGroupBox);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* local = new QHBoxLayout();
    m_pDeGhostLocalCheckBox = new QCheckBox(tr("use local MTB"), m_pDeGhostGroupBox);
    m_pDeGhostLocalCheckBox->setToolTip(richTipOperatorDockGroups(tr("tooltip use local MTB")));
    m_pDeGhostLocalComboBox = new GUI::CComboBox(m_pDeGhostGroupBox);
    for (const char* text : {QT_TR_NOOP("Landschaft/Himmel"), QT_TR_NOOP("Straßen/Gebäude"),
                             QT_TR_NOOP("Menschen/Tiere"), QT_TR_NOOP("Sportwagen/Feuer")})
        m_pDeGhostLocalComboBox->addItem(tr(text));
    m_pDeGhostLocalComboBox->setFixedSize(130, 24);
    m_pDeGhostLocalComboBox->setMaxVisibleItems(4);
    // The method starts at the third entry and disabled, matching the local check box, which
    // starts unchecked. UpdateDeGhostMethodEnabled governs this from then on.
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    m_pDeGhostLocalComboBox->setEnabled(false);
    m_pDeGhostLocalComboBox->setToolTip(richTipOperatorDockGroups(tr("LocalMTB Method")));
    local->addWidget(m_pDeGhostLocalCheckBox);
    local->addWidget(m_pDeGhostLocalComboBox, 0, Qt::AlignRight);
    layout->addLayout(local);
    m_pDeGhostBlendSlider = new HDRSlider(m_pDeGhostGroupBox, tr("Intensität"), tr("schwach"), tr("stark"), tr("%"), 0,
                                          200, 5, 1, false, QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
    m_pDeGhostBlendSlider->setDefaultValueF(0.5f);
    m_pDeGhostBlendSlider->setToolTip(richTipOperatorDockGroups(tr("RAW DeGhost Slider Intensität")));
    layout->addWidget(m_pDeGhostBlendSlider);
    m_pDeGhostSlider = new HDRSlider(
        m_pDeGhostGroupBox, tr("Schärfe"), tr("weich"), tr("scharf"), tr("%"), 1, 100, 5, 1, false,
        QStringLiteral("stop:0 #3f3f3f, stop:0.17 #ffffff, stop:0.32 #3f3f3f, stop:0.44 #ffffff, stop:0.55 #3f3f3f, "
                       "stop:0.65 #ffffff, stop:0.74 #3f3f3f, stop:0.82 #ffffff, stop:0.89 #3f3f3f, "
                       "stop:0.95 #ffffff, stop:1.00 #3f3f3f"),
        false);
    m_pDeGhostSlider->setDefaultValueF(0.5f);
    m_pDeGhostSlider->setToolTip(richTipOperatorDockGroups(tr("RAW DeGhost Slider Schärfe")));
    layout->addWidget(m_pDeGhostSlider);
    m_pDeGhostPanoramaCheckBox = new QCheckBox(tr("panorama checkbox"), m_pDeGhostGroupBox);
    m_pDeGhostPanoramaCheckBox->setToolTip(richTipOperatorDockGroups(tr("tooltip panorama checkbox")));
    layout->addWidget(m_pDeGhostPanoramaCheckBox);
    m_pContentLayout->addWidget(m_pDeGhostGroupBox);
    // The children are hidden one by one besides the group, so showing the group alone leaves it
    // empty; each control has to be shown as well.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pDeGhostGroupBox, m_pDeGhostLocalCheckBox,
                                                      m_pDeGhostLocalComboBox, m_pDeGhostBlendSlider,
                                                      m_pDeGhostSlider, m_pDeGhostPanoramaCheckBox})
        w->hide();
    // The group box and the check boxes use clicked, which setChecked does not emit, so values set
    // by code do not start a de-ghosting run. The combo box has no such distinction here:
    // currentIndexChanged also fires for code, and SyncDeGhostOptions has to block it.
    connect(m_pDeGhostGroupBox, &QGroupBox::clicked, this, &D::deGhostGroupBoxClicked);
    connect(m_pDeGhostLocalCheckBox, &QCheckBox::clicked, this, &D::deGhostLocalCheckBoxClicked);
    connect(m_pDeGhostLocalComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &D::deGhostLocalComboBoxIndexChanged);
    connect(m_pDeGhostPanoramaCheckBox, &QCheckBox::clicked, this, &D::deGhostPanoramaCheckBoxClicked);
    connect(m_pDeGhostSlider, &HDRSlider::valueUpdated, this, &D::deGhostSliderValueChanged);
    connect(m_pDeGhostBlendSlider, &HDRSlider::valueUpdated, this, &D::deGhostBlendSliderValueChanged);
}

// Links both sides: the dock keeps the dialog for pushing changes, and the dialog gets this dock.
// Null ends the mirroring from the dock's side.
void HDROperatorDockWidget::SetDevelopmentWindow(HDRRAWDevelopmentWindow* window) {
    m_pDevelopmentWindow = window;
    if (window) window->SetOperatorDock(this);
}

// Can become null by itself, since the QPointer clears when the dialog is destroyed.
HDRRAWDevelopmentWindow* HDROperatorDockWidget::DevelopmentWindow() const { return m_pDevelopmentWindow; }

// Dock to dialog, the opposite direction of SyncDeGhostOptions. No values are passed, so the
// controls here must already hold their new state. The slots call it first, before the host starts
// any work, so the dialog is up to date by then.
void HDROperatorDockWidget::syncDeGhostIntoDialog() {
    if (m_pDevelopmentWindow) m_pDevelopmentWindow->SyncDeGhostFromOperatorDock();
}

// The method can be chosen while both the local check box and the group are checked. Call it after
// changing either by code, because setChecked does not run the click slots.
void HDROperatorDockWidget::UpdateDeGhostMethodEnabled() {
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked() && m_pDeGhostGroupBox->isChecked());
}

namespace {
// A safety question through the dialog service, or its suppression line
// while the option is off.
bool confirmDeGhost(QWidget* parent, const QString& title, const QString& text) {
    // With the safety questions switched off the answer counts as yes, and the log line records
    // that no one was asked.
    if (!kfops::OperatorDockHost().SafetyQuestions()) {
        GUI::Log(QStringLiteral("HDROperatorDockWidget::deGhostGroupBoxClicked() -> Security query suppressed."));
        return true;
    }
    // The button texts are translated through the dock's class, because a free function has no
    // tr() of its own and the texts belong to that class's context. True from the dialog service
    // stands for the first button, "Ja".
    HDRMessageBox box(parent, QMessageBox::Question, title, text, HDROperatorDockWidget::tr("Ja"),
                      HDROperatorDockWidget::tr("Nein"));
    box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    return GUI::Dialogs().RunMessageBox(box);
}
}  // namespace

// Qt has already switched the check mark when clicked arrives, so isChecked() below is the state
// the user wants. The question comes afterwards, and a no has to put the mark back.
void HDROperatorDockWidget::deGhostGroupBoxClicked() {
    syncDeGhostIntoDialog();
    UpdateDeGhostMethodEnabled();
    // isVisible() is also false when a parent is hidden. In that case the options are mirrored,
    // but no question is asked and the host does nothing.
    if (!m_pDeGhostGroupBox->isVisible()) return;
    kfops::IOperatorDockHost& host = kfops::OperatorDockHost();
    if (m_pDeGhostGroupBox->isChecked()) {
        if (!confirmDeGhost(this, tr("automatische Geisterbildkorrektur aktivieren?"),
                            tr("Sollen die aktuellen Gewichte wirklich gelöscht und die automatische "
                               "Geisterbildkorrektur aktiviert werden?"))) {
            // setChecked does not emit clicked, so putting the mark back does not ask a second
            // time. The method box has to be refreshed by hand for the same reason.
            m_pDeGhostGroupBox->setChecked(false);
            UpdateDeGhostMethodEnabled();
            return;
        }
        // Switching on recalculates through AutoDeGhost, while switching off goes through
        // ResetDeGhosting. Both follow a question that announces the loss of the current weights.
        host.AutoDeGhost(true);
    } else {
        if (!confirmDeGhost(this, tr("automatische Geisterbildkorrektur deaktivieren?"),
                            tr("Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur "
                               "deaktiviert werden?"))) {
            m_pDeGhostGroupBox->setChecked(true);
            UpdateDeGhostMethodEnabled();
            return;
        }
        host.ResetDeGhosting(true);
    }
}

void HDROperatorDockWidget::deGhostLocalCheckBoxClicked() {
    syncDeGhostIntoDialog();
    // The group's own state need not be tested here: an unchecked group box disables its children,
    // so a click reaches this check box while the group is checked.
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked());
    kfops::OperatorDockHost().AutoDeGhost(true);
}

// The index is ignored, as the combo box itself is the source for the dialog. Any unblocked
// setCurrentIndex that changes the entry ends up here and starts a de-ghosting run.
void HDROperatorDockWidget::deGhostLocalComboBoxIndexChanged(int) {
    syncDeGhostIntoDialog();
    kfops::OperatorDockHost().AutoDeGhost(true);
}

void HDROperatorDockWidget::deGhostPanoramaCheckBoxClicked() {
    syncDeGhostIntoDialog();
    kfops::OperatorDockHost().AutoDeGhost(true);
}

void HDROperatorDockWidget::deGhostSliderValueChanged() {
    syncDeGhostIntoDialog();
    kfops::OperatorDockHost().AutoDeGhost(true);
}

// Unlike the other de-ghosting controls, the intensity does not start AutoDeGhost; it just asks
// the host to refresh the operator's result.
void HDROperatorDockWidget::deGhostBlendSliderValueChanged() {
    syncDeGhostIntoDialog();
    kfops::OperatorDockHost().UpdateOperatorIfLoaded();
}

void HDROperatorDockWidget::deghostOptimizeButtonClicked() {}

// Dialog to dock: copies every mirrored option, or does nothing without a dialog.
void HDROperatorDockWidget::SyncDeGhostOptions() {
    HDRRAWDevelopmentWindow* d = m_pDevelopmentWindow;
    if (!d) return;
    // Without the blockers the first changed control would run its slot, which would push the
    // half-copied state back into the dialog and start a de-ghosting run. The group box needs
    // none, because its connected signal, clicked, is not emitted by setChecked. The blockers
    // release when the method returns.
    const QSignalBlocker b1(m_pDeGhostLocalCheckBox), b2(m_pDeGhostLocalComboBox), b3(m_pDeGhostBlendSlider),
        b4(m_pDeGhostSlider), b5(m_pDeGhostPanoramaCheckBox);
    m_pDeGhostGroupBox->setChecked(d->m_pDeGhostGroupBox->isChecked());
    m_pDeGhostLocalCheckBox->setChecked(d->m_pDeGhostLocalCheckBox->isChecked());
    // A method outside the list keeps the dock's own.
    const int method = d->m_pDeGhostLocalComboBox->currentIndex();
    // With the four entries of this dock, 0 to 3 are taken over; -1, a combo box without a
    // selection, is not.
    if (method >= 0 && method < m_pDeGhostLocalComboBox->count()) m_pDeGhostLocalComboBox->setCurrentIndex(method);
    // Has to follow both setChecked calls above, since it reads the group and the local check box.
    UpdateDeGhostMethodEnabled();
    // Goes through getValueF and setValueF, so it is the slider's position as a fraction that is
    // copied and not its displayed number.
    m_pDeGhostBlendSlider->setValueF(d->m_pDeGhostBlendSlider->getValueF());
    m_pDeGhostSlider->setValueF(d->m_pDeGhostSlider->getValueF());
    m_pDeGhostPanoramaCheckBox->setChecked(d->m_pDeGhostPanoramaCheckBox->isChecked());
}

// ---- depth map ----

void HDROperatorDockWidget::createDepthmapGroup() {
    using D = HDROperatorDockWidget;
    // The start values are set before the signals are connected, so building the group requests no
    // calculation.
    m_pDepthmapGroupBox = new QGroupBox(tr("Tiefenkarte"), m_pContentWidget);
    auto* layout = new QVBoxLayout(m_pDepthmapGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pDepthmapInvertButton = new QPushButton(tr("Tiefenkarte invertieren"), m_pDepthmapGroupBox);
    m_pDepthmapInvertButton->setToolTip(richTipOperatorDockGroups(tr("tooltip Tiefenkarte invertieren checkbox")));
    m_pDepthmapInvertButton->setFixedHeight(24);
    m_pDepthmapInvertButton->setCheckable(true);
    m_pDepthmapInvertButton->setChecked(false);
    m_pDepthmapSmoothSlider = new HDRSlider(m_pDepthmapGroupBox, tr("Depthmap Glättung"), QStringLiteral("-"),
                                            QStringLiteral("+"), tr("%"), 0, 100, 10, 1, false, QString(), false);
    m_pDepthmapSmoothSlider->setValueF(0.5f);
    m_pDepthmapSmoothSlider->setDefaultValueF(0.5f);
    m_pDepthmapSmoothSlider->setToolTip(richTipOperatorDockGroups(tr("Tooltip Depthmap Smooth Slider")));
    m_pDepthmapSaveButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("TiefenkarteSpeichern")),
                                            tr("Tiefenkarte speichern"), m_pDepthmapGroupBox);
    m_pDepthmapSaveButton->setToolTip(richTipOperatorDockGroups(tr("tooltip Tiefenkarte speichern button")));
    m_pDepthmapSaveButton->setFixedHeight(30);
    layout->addWidget(m_pDepthmapInvertButton);
    layout->addWidget(m_pDepthmapSmoothSlider);
    layout->addWidget(m_pDepthmapSaveButton);
    m_pContentLayout->addWidget(m_pDepthmapGroupBox);
    m_pDepthmapGroupBox->hide();
    connect(m_pDepthmapInvertButton, &QPushButton::clicked, this, &D::depthmapInvertButtonClicked);
    connect(m_pDepthmapSmoothSlider, &HDRSlider::valueUpdated, this, &D::depthmapSmoothSliderValueChanged);
    connect(m_pDepthmapSaveButton, &QPushButton::clicked, this, &D::depthmapSaveButtonClicked);
}

void HDROperatorDockWidget::ResetDepthMap() {
    // Relies on the default given at creation, 0.5, the same as the start value.
    m_pDepthmapSmoothSlider->resetToDefault();
    // Clearing the button by code emits no clicked, so this line alone requests no update; a
    // caller that needs a fresh result has to see to it.
    m_pDepthmapInvertButton->setChecked(false);
}

// The button has toggled before clicked arrives, so receivers can read the new inversion from its
// checked state.
void HDROperatorDockWidget::depthmapInvertButtonClicked() { emit operatorUpdatedForced(); }
void HDROperatorDockWidget::depthmapSmoothSliderValueChanged() { emit operatorUpdatedForced(); }
void HDROperatorDockWidget::depthmapSaveButtonClicked() { kfops::OperatorDockHost().SaveDepthMap(); }

// ---- dynamics ----

void HDROperatorDockWidget::createDynamicsGroup() {
    using D = HDROperatorDockWidget;
    m_pSigmoidGroupBox = new QGroupBox(tr("HDR-Dynamik"), m_pContentWidget);
    auto* layout = new QVBoxLayout(m_pSigmoidGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The range runs from -100 to 100 and the fraction 0.5 is its middle, 0 %, which leaves the
    // dynamics unchanged.
    m_pSigmoidSlider = new HDRSlider(m_pSigmoidGroupBox, tr("Kompression"), QStringLiteral("-"), QStringLiteral("+"),
                                     tr("%"), -100, 100, 10, 1, false, QString(), false);
    m_pSigmoidSlider->setValueF(0.5f);
    m_pSigmoidSlider->setDefaultValueF(0.5f);
    m_pSigmoidSlider->setToolTip(richTipOperatorDockGroups(tr("HDR Dynamik Slider Tooltip")));
    layout->addWidget(m_pSigmoidSlider);
    auto* buttons = new QHBoxLayout();
    // Adds one of the three equal-sized preset buttons to the row. The callers wrap the literals
    // in QT_TR_NOOP because the translation tools cannot see through tr(text) with a variable.
    auto button = [&](const char* text, const char* tip, Qt::Alignment align) {
        auto* b = new QPushButton(tr(text), m_pSigmoidGroupBox);
        b->setFixedSize(75, 20);
        b->setToolTip(richTipOperatorDockGroups(tr(tip)));
        buttons->addWidget(b, 0, align);
        return b;
    };
    m_pSigmoidDarkButton =
        button(QT_TR_NOOP("Hochkontrast"), QT_TR_NOOP("Tooltip Sigmoid Hochkontrast Button"), Qt::AlignLeft);
    m_pSigmoidOptimalButton =
        button(QT_TR_NOOP("Optimal"), QT_TR_NOOP("Tooltip Sigmoid Optimal Button"), Qt::AlignHCenter);
    m_pSigmoidBrightButton =
        button(QT_TR_NOOP("Komprimiert"), QT_TR_NOOP("Tooltip Sigmoid Komprimiert Button"), Qt::AlignRight);
    layout->addLayout(buttons);
    m_pSigmoidIllustrationLabel = new QLabel(m_pSigmoidGroupBox);
    m_pSigmoidIllustrationLabel->setFixedSize(kIllustrationWidth, kIllustrationHeight);
    m_pSigmoidIllustrationLabel->setToolTip(richTipOperatorDockGroups(tr("tooltip HDR Dynamik Label Tooltip")));
    layout->addWidget(m_pSigmoidIllustrationLabel);
    m_pDynamicRangeLabel = new QLabel(m_pSigmoidGroupBox);
    m_pDynamicRangeLabel->setFixedSize(kIllustrationWidth, 20);
    m_pDynamicRangeLabel->setToolTip(richTipOperatorDockGroups(tr("tooltip HDR Dynamik anzeige")));
    layout->addWidget(m_pDynamicRangeLabel);
    m_pContentLayout->addWidget(m_pSigmoidGroupBox);
    // From here on slider changes redraw the curve and request an update; the start value above
    // was set earlier and does neither.
    connect(m_pSigmoidSlider, &HDRSlider::valueUpdated, this, &D::sigmoidSliderValueChanged);
    connect(m_pSigmoidDarkButton, &QPushButton::clicked, this, &D::sigmoidDarkButtonClicked);
    connect(m_pSigmoidOptimalButton, &QPushButton::clicked, this, &D::sigmoidOptimalButtonClicked);
    connect(m_pSigmoidBrightButton, &QPushButton::clicked, this, &D::sigmoidBrightButtonClicked);
}

// Gives the neutral 0.5 as long as the dynamics group has not been built.
float HDROperatorDockWidget::GetDynamics() const { return m_pSigmoidSlider ? m_pSigmoidSlider->getValueF() : 0.5f; }

// Draws the curve for the slider's current value into a temporary buffer and shows it in the
// label. It returns early while either control is missing.
void HDROperatorDockWidget::UpdateDynamicsIllustration() {
    if (!m_pSigmoidSlider || !m_pSigmoidIllustrationLabel) return;
    // One 32-bit word per pixel, 236 x 150 = 35400 in all, which is the layout
    // QImage::Format_ARGB32 expects.
    std::vector<uint32_t> pixels(size_t(kIllustrationWidth) * kIllustrationHeight);
    MP_UI_RenderSigmoidIllustration(pixels.data(), kIllustrationWidth, kIllustrationHeight, kIllustrationWidth,
                                    m_pSigmoidSlider->getValueF());
    // This constructor wraps the buffer without copying it, so the vector has to outlive the
    // image. The renderer above receives the row length in pixels, while QImage wants bytes: 236 *
    // 4 = 944.
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), kIllustrationWidth, kIllustrationHeight,
                       kIllustrationWidth * 4, QImage::Format_ARGB32);
    // The pixmap copies the pixels before the buffer goes.
    m_pSigmoidIllustrationLabel->setPixmap(QPixmap::fromImage(image.copy()));
}

// The curve is redrawn before the signal, so it already matches the slider if a receiver
// calculates for a while.
void HDROperatorDockWidget::sigmoidSliderValueChanged() {
    UpdateDynamicsIllustration();
    emit operatorUpdatedForced();
}

void HDROperatorDockWidget::sigmoidDarkButtonClicked() {
    kfops::OperatorDockHost().CountStatistic(QStringLiteral("m_iHDRDynamicHighUsed"));
    // The three buttons differ in the exponent alone. For an average luminance of 0.4 the base is
    // 0.6, and the slider goes to about 0.05 with 6.0, 0.32 with 2.2 and 0.77 with 0.5: the larger
    // the exponent, the further towards the minus end.
    OptimizeDynamics(6.0f);
}

void HDROperatorDockWidget::sigmoidOptimalButtonClicked() {
    kfops::OperatorDockHost().CountStatistic(QStringLiteral("m_iHDRDynamicOptimalUsed"));
    OptimizeDynamics(2.2f);
}

void HDROperatorDockWidget::sigmoidBrightButtonClicked() {
    kfops::OperatorDockHost().CountStatistic(QStringLiteral("m_iHDRDynamicCompressedUsed"));
    OptimizeDynamics(0.5f);
}

// Finds the slider value by repetition: measure the image's average luminance, set the slider from
// it, request a new result and measure again. This depends on the receivers of
// operatorUpdatedForced finishing the calculation before the emit returns; with a delayed one the
// second round would measure the old image and stop.
void HDROperatorDockWidget::OptimizeDynamics(float exponent) {
    kfops::IOperatorDockHost& host = kfops::OperatorDockHost();
    bool toggled = false;
    // The preview is a recommendation: on a no the loop runs in the current mode.
    if (!host.PreviewMode()) {
        HDRMessageBox box(this, QMessageBox::Question, tr("HDR-Dynamik Optimierung"),
                          tr("Es wird empfohlen die HDR-Dynamik Optimierung im Vorschau-Modus durchzuführen. Soll "
                             "dieser zwischenzeitlich aktiviert werden?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        if (GUI::Dialogs().RunMessageBox(box)) {
            host.TogglePreviewModeButton();
            // Remembers that the mode was switched on here, so that a preview the user had already
            // chosen is not switched off at the end.
            toggled = true;
        }
    }
    // Lies more than 0.01 away from any luminance in 0..1, so the first round cannot end the loop
    // and a second measurement follows.
    float previous = -1.0f;
    // The limit of ten rounds ends the search when the luminance keeps swinging and does not
    // settle.
    for (int i = 0; i < 10; ++i) {
        int width = 0, height = 0;
        // Fetched anew in each round, since the update requested in the round before may have
        // replaced the image or changed its size.
        const unsigned short* image = host.GetHDRImage(width, height);
        const float l = MP_UI_GetAverageLuminanceFull(float(width), float(height), image);
        // The luminance has to lie in 0..1. Above 1 the base would be negative, and pow gives NaN
        // for a negative base with the exponents 2.2 and 0.5.
        m_pSigmoidSlider->setValueF(std::pow(1.0f - l, exponent));
        UpdateDynamicsIllustration();
        emit operatorUpdatedForced();
        // The test comes after the slider and the update, so the last measurement is applied too.
        // Example: luminances of 0.400, 0.430 and 0.435 end the loop in the third round, because
        // the last step of 0.005 is within 0.01.
        if (std::fabs(previous - l) > 0.01f) previous = l;
        else break;
    }
    // Any new way out of this method has to pass here, or the preview would stay on after the
    // optimisation.
    if (toggled) host.TogglePreviewModeButton();
}

void HDROperatorDockWidget::UpdateDynamicRangeLabel() {
    kfops::IOperatorDockHost& host = kfops::OperatorDockHost();
    float ratio = 1.0f;
    // Without a ratio from the host the label keeps its previous text.
    if (!host.DynamicRangeRatio(ratio)) return;
    // In preview mode the label refers to the full view and shows no ratio, provided the preview
    // button is visible; with the button hidden the ratio is shown even in preview mode.
    if (host.PreviewMode() && host.PreviewModeButtonVisible()) {
        m_pDynamicRangeLabel->setText(tr("Dynamik: nur im Vollbild-Modus"));
        return;
    }
    // The exposure values are the base-2 logarithm of the ratio plus one. Example: a ratio of 1023
    // is shown as 1023:1 with 10.00 EV, and the initial ratio of 1 would be 1.00 EV. The ratio is
    // rounded to a whole number for display, but the logarithm uses the exact value.
    m_pDynamicRangeLabel->setText(tr("Dynamik:") + QString::asprintf(" %.0lf:1 ", double(ratio)) + QStringLiteral("(") +
                                  QString::asprintf("%5.2f", std::log2(double(ratio) + 1.0)) + QStringLiteral(" EV)"));
}
