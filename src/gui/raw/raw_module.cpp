/*
 * Drives the modal raw adjustment dialog: Show() prepares the child widgets for the host's current
 * exposure series, waits for the dialog to close and passes the values to the host only if it was
 * accepted. The values being edited live in m_Data. Child widgets report changes through SigUpdate
 * or SigProfileDataSet, and both paths end in OnUpdate(), which refreshes buttons and controls and
 * requests previews from m_Data. m_bFinishing stops new preview requests while a running
 * calculation is waited for. Between BeginCapture() and EndCapture() the dialog filters the input
 * events of the whole application.
 */
#include "gui/raw/raw_module.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "gui/dialog_service.h"
#include "gui/helper.h"
#include "gui/log.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_desc.h"
#include "gui/raw/raw_module_host.h"
#include "gui/raw/raw_module_preview.h"
#include "gui/raw/raw_module_profiles.h"
#include "gui/raw/raw_module_selector.h"
#include "gui/shortcut_manager.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

namespace {
CRawModule* g_pRawModule = nullptr;
}  // namespace

// Gives the dialog constructed last, or null before the first one and after that one is destroyed.
CRawModule* CRawModule::Instance() { return g_pRawModule; }

CRawModule::CRawModule(QWidget* parent) : GUI::CDialog(parent) {
    m_Data.Clear();
    g_pRawModule = this;

    const QRect screen = kfraw::RawModuleHost().ScreenGeometry();
    // Both sides take 90% of the host's screen, cut to whole pixels: 1920 x 1080 gives 1728 x 972.
    m_iWidth = int(float(screen.width()) * 0.9f);
    m_iHeight = int(float(screen.height()) * 0.9f);

    setWindowTitle(tr("Raw Adjust Window"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(m_iWidth, m_iHeight);

    auto* main = new QVBoxLayout(this);
    auto* upper = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    auto* middle = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    upper->addLayout(left);
    upper->addLayout(middle, 1);
    upper->addLayout(right);
    main->addLayout(upper, 1);

    m_pExposureSeries = new CRawModuleExposureSeries(this);
    left->addWidget(m_pExposureSeries);
    m_pExposureSeries->hide();
    m_pProfileControls = new CRawModuleProfileControls(this);
    middle->addWidget(m_pProfileControls);
    m_pImage = new CRawModuleImage(this);
    middle->addWidget(m_pImage);

    m_pValueContainer = new CRawModuleValueContainer(this);
    // Published before the widgets below are constructed, so the lists are already in place while
    // their constructors run. The destructor withdraws them again.
    SetRawModuleActiveLists(m_pValueContainer);

    m_pOptions = new CRawModuleOptions(this);
    m_pTopControls = new CRawModuleTopControls(this);
    m_pSelector = new CRawModuleSelector(this);
    m_pControls = new CRawModuleControls(this);
    right->addWidget(m_pOptions);
    right->addWidget(m_pTopControls);
    right->addWidget(m_pSelector);
    right->addWidget(m_pControls);

    auto* lower = new QHBoxLayout();
    auto button = [&](const QString& text, int width, const QString& tip) {
        auto* b = new QPushButton(text, this);
        // The width grows with a longer translation; the height stays.
        b->setMinimumWidth(width);
        b->setFixedHeight(34);
        b->setToolTip(Helper::RichToolTip(tip));
        return b;
    };
    // The texts passed to tr() are the lookup keys of the translations; rewording one loses its
    // translation until the catalogue follows.
    m_pResetButton = button(tr("Unbearbeitet"), 152, tr("tooltip Raw Adjust Window Reset To Defaults"));
    m_pApplyButton = button(tr("Anwenden"), 152, tr("tooltip Raw Adjust Window Anwenden"));
    m_pCloseButton = button(tr("Schließen"), 76, tr("tooltip Raw Adjust Window Schließen"));
    lower->addWidget(m_pResetButton, 0, Qt::AlignLeft);
    // The stretch of 1 gives this cell all the spare width, which keeps the reset button at the
    // left edge and pushes this button against the close button at the right.
    lower->addWidget(m_pApplyButton, 1, Qt::AlignRight);
    lower->addWidget(m_pCloseButton, 0, Qt::AlignRight);
    main->addLayout(lower);
    connect(m_pResetButton, &QPushButton::clicked, this, &CRawModule::OnResetToDefaults);
    connect(m_pApplyButton, &QPushButton::clicked, this, &CRawModule::OnFinish);
    connect(m_pCloseButton, &QPushButton::clicked, this, &CRawModule::OnClose);

    connect(m_pExposureSeries, &CRawModuleExposureSeries::SigUpdate, this, &CRawModule::OnUpdate);
    connect(m_pProfileControls, &CRawModuleProfileControls::SigProfileDataSet, this, &CRawModule::OnProfileDataSet);
    connect(m_pImage, &CRawModuleLabel::SigUpdate, this, &CRawModule::OnUpdate);
    connect(m_pOptions, &CRawModuleOptions::SigResetZoom, m_pImage, &CRawModuleImage::OnResetZoom);
    connect(m_pOptions, &CRawModuleOptions::SigUpdate, this, &CRawModule::OnUpdate);
    connect(m_pTopControls, &CRawModuleTopControls::SigUpdate, this, &CRawModule::OnUpdate);
    connect(m_pControls, &CRawModuleControls::SigUpdate, this, &CRawModule::OnUpdate);
    // The pipette is wired in both directions: the controls signal the image, and the image
    // answers with a colour through SigSetColor and with its own SigPipette.
    connect(m_pControls, &CRawModuleControls::SigPipette, m_pImage, &CRawModuleImage::OnPipette);
    connect(m_pImage, &CRawModuleImage::SigSetColor, m_pControls, &CRawModuleControls::OnSetColor);
    connect(m_pImage, &CRawModuleImage::SigPipette, m_pControls, &CRawModuleControls::OnPipette);
    connect(m_pSelector, &CRawModuleSelector::SigGroupSelected, m_pControls, &CRawModuleControls::OnGroupSelected);

    // Until a camera profile provides them, the values start at the defaults.
    m_Data.m_Values = m_pControls->m_DefaultData.m_Values;
}

CRawModule::~CRawModule() {
    // A calculation that still runs ends before its label goes.
    m_bFinishing = true;
    // With m_bFinishing already set, an OnUpdate() that arrives during this wait requests no
    // further preview.
    CRawModuleLabel::FinishRunningCalculation();
    delete m_pImage;
    m_pImage = nullptr;
    delete m_pExposureSeries;
    m_pExposureSeries = nullptr;
    // The override cursor and the event filter act on the whole application, so a capture still
    // open here has to be undone before the dialog goes.
    if (m_bCaptured) EndCapture();
    // Withdraws the lists only if they are still this dialog's; a dialog constructed later may
    // have published its own.
    if (RawModuleActiveLists() == m_pValueContainer) SetRawModuleActiveLists(nullptr);
    if (g_pRawModule == this) g_pRawModule = nullptr;
}

QWidget* CRawModule::ImageView() const { return m_pImage; }

bool CRawModule::IsGridDrawn() const { return m_pImage && m_pImage->m_bGridDrawn; }

// Without a series, or with an empty one, nothing opens and no value changes.
void CRawModule::Show() {
    CExposureSeries* series = kfraw::RawModuleHost().CurrentSeries();
    if (!series || series->GetExposureCount() == 0) return;
    // Comes first because the counts logged below are taken from the lists renewed here.
    m_pValueContainer->UpdateActiveValues(series);

    auto line = [](const char* text, int count, int total) {
        GUI::Log(QStringLiteral("CRawModule::Show() -> %1%2/%3").arg(QLatin1String(text)).arg(count).arg(total));
    };
    const int floats = int(AvailableFloatValues().size());
    const int bools = int(AvailableBoolValues().size());
    const int groups = int(AvailableGroups().size());
    line("Available float-values: ", floats, kRawFloatValueCount);
    line("Available bool-values: ", bools, kRawBoolValueCount);
    line("Available groups: ", groups, kRawGroupCount);
    // Active counts are set against the available ones, not the overall totals: with 12 of 20
    // values available and 7 active, the lines end in 12/20 and 7/12.
    line("Active float-values: ", int(m_pValueContainer->ActiveFloatValues().size()), floats);
    line("Active bool-values: ", int(m_pValueContainer->ActiveBoolValues().size()), bools);
    line("Active groups: ", int(m_pValueContainer->ActiveGroups().size()), groups);

    m_pOptions->m_bPreviewMode = true;
    m_pOptions->m_bSmoothTransform = true;
    m_pControls->ResetState();
    m_pSelector->SelectAll();
    m_pImage->Reset();
    m_pExposureSeries->Fill();
    m_pTopControls->m_pHistogramm->Clear();
    // The profiles have to be ready before the dialog opens, because showEvent() selects the
    // automatic one in their combo box.
    m_pProfileControls->UpdateProfiles();

    const EShowResult result = GUI::CDialog::Show();
    // The window may close while a preview is still calculated (the
    // buttons are reached directly): that calculation reads the exposures
    // the development is about to change, so it ends first.
    m_bFinishing = true;
    CRawModuleLabel::FinishRunningCalculation();
    // Cleared so that the dialog can be shown again; left set, OnUpdate() would request no
    // previews the next time.
    m_bFinishing = false;
    if (result == eACCEPTED) {
        // The host works on a local copy that lives only for this call, so later changes to m_Data
        // do not reach a running development.
        const SRawModuleValues values = m_Data.m_Values;
        kfraw::RawModuleHost().ApplyRawDevelopment(&values);
    }
    // Reached after accepting and after cancelling alike, so neither leaves its pictures behind.
    m_pImage->ClearPicture();
    m_pExposureSeries->Clear();
}

void CRawModule::SetShortcuts(CShortcutManager* manager) {
    if (!manager) return;
    manager->SetCategory(QStringLiteral("RawModule"));
    // Old shortcuts go first so that this method can be called repeatedly. Two enabled shortcuts
    // with the same key and context would make Qt report an ambiguity instead of emitting
    // activated.
    delete m_pZoomIn;
    delete m_pZoomOut;
    m_pZoomIn = manager->CreateShortcut(ImageView(), QStringLiteral("zoomIn"));
    m_pZoomOut = manager->CreateShortcut(ImageView(), QStringLiteral("zoomOut"));
    if (m_pZoomIn) connect(m_pZoomIn, &QShortcut::activated, m_pImage, &CRawModuleImage::OnZoomIn);
    if (m_pZoomOut) connect(m_pZoomOut, &QShortcut::activated, m_pImage, &CRawModuleImage::OnZoomOut);
}

// The flags are bits: 1 goes to the large preview, 2 to the previews of the series and 4 to the
// controls' UpdateFromValues(). So 7 sets all three and 4 leaves both preview arguments false. A
// clear bit does not skip the call, it only passes false.
void CRawModule::OnUpdate(quint32 uiUpdateFlags) {
    m_pProfileControls->UpdateButtons();
    const bool atDefaults = m_Data.IsEqual(m_pControls->m_DefaultData);
    m_pResetButton->setEnabled(!atDefaults);
    m_pApplyButton->setEnabled(!atDefaults);
    m_pOptions->Update();
    m_pControls->UpdateFromValues((uiUpdateFlags & 4) != 0);
    const int selected = m_pExposureSeries->GetSelectedIndex();
    // Translates the position in the list into the exposure's own index, which can differ; -1
    // stands for no selection.
    const int exposure = selected >= 0 ? m_pExposureSeries->Exposures().at(selected)->m_iIndex : -1;
    if (!m_bFinishing) {
        m_pImage->RequestPreview((uiUpdateFlags & 1) != 0, exposure, m_Data);
        m_pExposureSeries->RequestPreviews((uiUpdateFlags & 2) != 0, m_Data);
    }
    m_pSelector->HighlightChangedGroups();
}

void CRawModule::OnResetToDefaults() {
    if (kfraw::RawModuleHost().SafetyQuestions()) {
        if (!GUI::Dialogs().Question(this, tr("Einstellungen zurücksetzen"),
                                     tr("Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?"),
                                     tr("Ja"), tr("Nein")))
            return;
    } else {
        GUI::Log(QStringLiteral("CRawModule::OnResetToDefaults() -> Security query suppressed."));
    }
    // New values are written first and OnUpdate() runs last, since it compares m_Data with the
    // defaults and hands it to the previews.
    m_Data.m_Values = m_pControls->m_DefaultData.m_Values;
    m_pControls->SetDefaultsFromValues();
    m_pControls->m_bOpenModifiedGroups = true;
    OnUpdate(7);
}

void CRawModule::OnProfileDataSet(bool bOpenModifiedGroups, bool bUpdateImages) {
    m_Data = m_pProfileControls->SelectedProfile().m_Data;
    m_pControls->SetDefaultsFromValues();
    m_pControls->m_bOpenModifiedGroups = bOpenModifiedGroups;
    // 7 asks for controls and both kinds of preview, 4 for the controls alone.
    OnUpdate(bUpdateImages ? 7 : 4);
}

void CRawModule::OnClose() { reject(); }
void CRawModule::OnFinish() { accept(); }

void CRawModule::accept() {
    // Asked while the dialog is still open. The answer is not evaluated here, so accepting goes on
    // either way, and Show() applies the values afterwards.
    m_pProfileControls->SaveProfileQuestion();
    GUI::CDialog::accept();
}

void CRawModule::reject() {
    // QDialog also leads Escape and the title bar's close button to reject(), so during a capture
    // these do nothing; EndCapture() has to come first.
    if (m_bCaptured) return;
    m_pProfileControls->SaveProfileQuestion();
    GUI::CDialog::reject();
}

void CRawModule::showEvent(QShowEvent* event) {
    // Selecting the camera's profile loads its values and starts the first
    // preview (the combo box was left at -1 with its signals blocked).
    const int automatic = m_pProfileControls->AutoProfileIndex();
    // With three entries 0 to 2 are selected; -1 or 3 leaves the combo box untouched.
    if (automatic >= 0 && automatic < m_pProfileControls->ComboBox()->count())
        m_pProfileControls->ComboBox()->setCurrentIndex(automatic);
    setFocus(Qt::OtherFocusReason);
    GUI::CDialog::showEvent(event);
}

// Only one capture runs at a time; a second call returns false and leaves the first one's target
// in place. A null target is allowed: filtered mouse and key events are then swallowed and
// SigAbort is not emitted.
bool CRawModule::BeginCapture(QObject* target) {
    if (m_bCaptured) return false;
    m_pCaptureTarget = target;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::ForbiddenCursor);
    // The slot is looked up by name at run time, so a target needs a slot called OnAbort(); a
    // missing one yields only a Qt warning and no connection.
    if (target) connect(this, SIGNAL(SigAbort()), target, SLOT(OnAbort()));
    m_bCaptured = true;
    return true;
}

void CRawModule::EndCapture() {
    // Only a capture that began is ended: the override cursor of someone
    // else must not be taken away.
    if (!m_bCaptured) return;
    if (m_pCaptureTarget) disconnect(this, SIGNAL(SigAbort()), nullptr, nullptr);
    m_pCaptureTarget = nullptr;
    qApp->removeEventFilter(this);
    // Qt keeps override cursors on a stack, so exactly one restore must match the one set in
    // BeginCapture().
    QApplication::restoreOverrideCursor();
    m_bCaptured = false;
}

bool CRawModule::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        if (m_pCaptureTarget) {
            // The platform window hands the event on to the widget under the
            // mouse, where it is judged.
            if (watched == m_pCaptureTarget || watched->isWindowType()) break;
            // A press on a widget other than the target lands here. The press is still swallowed
            // afterwards, so the click that aborts does not also operate the widget under the
            // mouse.
            if (event->type() == QEvent::MouseButtonPress) emit SigAbort();
        }
        return true;
    case QEvent::KeyPress:
        // Escape puts the pipette down; every other key waits.
        if (m_pCaptureTarget && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) emit SigAbort();
        return true;
    // Dropped for the target and for platform windows too. Qt delivers the second press of a
    // double click as this type, so the target does not receive it as another press.
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::Wheel:
    case QEvent::ToolTip:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        return true;
    // Everything else, such as painting and timers, passes on, so the windows keep redrawing
    // during a capture.
    default:
        break;
    }
    return GUI::CDialog::eventFilter(watched, event);
}
