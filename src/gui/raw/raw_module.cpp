#include "gui/raw/raw_module.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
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
#include "gui/raw/raw_module_selector.h"
#include "gui/shortcut_manager.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

namespace {
CRawModule* g_pRawModule = nullptr;
}  // namespace

CRawModule* CRawModule::Instance() { return g_pRawModule; }

CRawModule::CRawModule(QWidget* parent) : GUI::CDialog(parent) {
    m_Data.Clear();
    g_pRawModule = this;

    const QRect screen = kfraw::RawModuleHost().ScreenGeometry();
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

    // wiring: raw live preview (the thumbnail column CRawModuleExposureSeries
    // in the left column, the profile controls above the image)
    m_pImageFrame = new GUI::CSectionFrame(this);
    m_pImageFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* frameLayout = new QVBoxLayout(m_pImageFrame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    m_pImageLabel = new QLabel(m_pImageFrame);
    m_pImageLabel->setObjectName(QStringLiteral("raw_image"));
    m_pImageLabel->setAlignment(Qt::AlignCenter);
    m_pImageLabel->setMinimumSize(1, 1);
    m_pImageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    frameLayout->addWidget(m_pImageLabel);
    middle->addWidget(m_pImageFrame);

    m_pValueContainer = new CRawModuleValueContainer(this);
    SetRawModuleActiveLists(m_pValueContainer);

    // wiring: raw live preview (the options and the top controls with the
    // histogram above the selector)
    m_pSelector = new CRawModuleSelector(this);
    m_pControls = new CRawModuleControls(this);
    right->addWidget(m_pSelector);
    right->addWidget(m_pControls);

    auto* lower = new QHBoxLayout();
    auto button = [&](const QString& text, int width, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setFixedSize(width, 34);
        b->setToolTip(Helper::RichToolTip(tip));
        return b;
    };
    m_pResetButton = button(tr("Unbearbeitet"), 152, tr("tooltip Raw Adjust Window Reset To Defaults"));
    m_pApplyButton = button(tr("Anwenden"), 152, tr("tooltip Raw Adjust Window Anwenden"));
    m_pCloseButton = button(tr("Schließen"), 76, tr("tooltip Raw Adjust Window Schließen"));
    lower->addWidget(m_pResetButton, 0, Qt::AlignLeft);
    lower->addWidget(m_pApplyButton, 1, Qt::AlignRight);
    lower->addWidget(m_pCloseButton, 0, Qt::AlignRight);
    main->addLayout(lower);
    connect(m_pResetButton, &QPushButton::clicked, this, &CRawModule::OnResetToDefaults);
    connect(m_pApplyButton, &QPushButton::clicked, this, &CRawModule::OnFinish);
    connect(m_pCloseButton, &QPushButton::clicked, this, &CRawModule::OnClose);

    connect(m_pControls, &CRawModuleControls::SigUpdate, this, &CRawModule::OnUpdate);
    connect(m_pSelector, &CRawModuleSelector::SigGroupSelected, m_pControls, &CRawModuleControls::OnGroupSelected);
    // wiring: raw live preview (thumbnail column, image and options report
    // SigUpdate here; the options' SigResetZoom, the panel's SigPipette and
    // the image's SigSetColor and SigPipette go between image and panel;
    // the profile controls' SigProfileDataSet reaches OnProfileDataSet)

    // Until a camera profile provides them, the values start at the defaults.
    m_Data.m_Values = m_pControls->m_DefaultData.m_Values;
}

CRawModule::~CRawModule() {
    if (m_bCaptured) EndCapture();
    if (RawModuleActiveLists() == m_pValueContainer) SetRawModuleActiveLists(nullptr);
    if (g_pRawModule == this) g_pRawModule = nullptr;
}

QWidget* CRawModule::ImageView() const { return m_pImageLabel; }

void CRawModule::Show() {
    CExposureSeries* series = kfraw::RawModuleHost().CurrentSeries();
    if (!series || series->GetExposureCount() == 0) return;
    m_pSeries = series;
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
    line("Active float-values: ", int(m_pValueContainer->ActiveFloatValues().size()), floats);
    line("Active bool-values: ", int(m_pValueContainer->ActiveBoolValues().size()), bools);
    line("Active groups: ", int(m_pValueContainer->ActiveGroups().size()), groups);

    // wiring: raw live preview (the options' preview mode and smooth
    // transformation switched on)
    m_pControls->ResetState();
    m_pSelector->SelectAll();
    // wiring: raw live preview (image Reset, thumbnail column Fill, histogram
    // Clear, camera profiles UpdateProfiles)
    ShowPicture(series);

    const EShowResult result = GUI::CDialog::Show();
    if (result == eACCEPTED) {
        const SRawModuleValues values = m_Data.m_Values;
        kfraw::RawModuleHost().ApplyRawDevelopment(&values);
    }
    // wiring: raw live preview (thumbnail column Clear)
    m_pImageLabel->setPixmap(QPixmap());
    m_pSeries = nullptr;
}

void CRawModule::ShowPicture(CExposureSeries* series) {
    CExposure* shown = series->m_pMaster;
    if (!shown || shown->m_bSynthetic) {
        shown = nullptr;
        for (int i = 0; i < series->GetExposureCount() && !shown; ++i) {
            CExposure* e = series->GetExposure(i);
            if (e && !e->m_bSynthetic) shown = e;
        }
    }
    const QSize box = m_pImageLabel->size();
    m_pImageLabel->setPixmap(shown && !box.isEmpty() ? shown->GetPixmap(box.width() - 2, box.height() - 2)
                                                     : QPixmap());
}

void CRawModule::SetShortcuts(CShortcutManager* manager) {
    if (!manager) return;
    manager->SetCategory(QStringLiteral("RawModule"));
    delete m_pZoomIn;
    delete m_pZoomOut;
    m_pZoomIn = manager->CreateShortcut(ImageView(), QStringLiteral("zoomIn"));
    m_pZoomOut = manager->CreateShortcut(ImageView(), QStringLiteral("zoomOut"));
    // wiring: raw live preview (activated() to the image's OnZoomIn() and
    // OnZoomOut())
}

void CRawModule::OnUpdate(quint32 uiUpdateFlags) {
    // wiring: raw live preview (the profile controls' UpdateButtons)
    const bool atDefaults = m_Data.IsEqual(m_pControls->m_DefaultData);
    m_pResetButton->setEnabled(!atDefaults);
    m_pApplyButton->setEnabled(!atDefaults);
    // wiring: raw live preview (the options' Update)
    m_pControls->UpdateFromValues((uiUpdateFlags & 4) != 0);
    // wiring: raw live preview (the image's RequestPreview with bit 0 and
    // the selected thumbnail's exposure, the thumbnails' RequestPreviews with
    // bit 1; the image records whether it drew the grid)
    m_bGridDrawn = m_pControls->IsGridVisible();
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
    m_Data.m_Values = m_pControls->m_DefaultData.m_Values;
    m_pControls->SetDefaultsFromValues();
    m_pControls->m_bOpenModifiedGroups = true;
    OnUpdate(7);
}

void CRawModule::OnProfileDataSet(bool bOpenModifiedGroups, bool bUpdateImages) {
    // wiring: raw live preview (m_Data takes the profile controls' current
    // profile block: values, name, hash and versions)
    m_pControls->SetDefaultsFromValues();
    m_pControls->m_bOpenModifiedGroups = bOpenModifiedGroups;
    OnUpdate(bUpdateImages ? 7 : 4);
}

void CRawModule::OnClose() { reject(); }
void CRawModule::OnFinish() { accept(); }

void CRawModule::accept() {
    // wiring: raw live preview (the profile controls' SaveProfileQuestion)
    GUI::CDialog::accept();
}

void CRawModule::reject() {
    if (m_bCaptured) return;
    // wiring: raw live preview (the profile controls' SaveProfileQuestion)
    GUI::CDialog::reject();
}

void CRawModule::showEvent(QShowEvent* event) {
    // wiring: raw live preview (the camera's profile is selected here, which
    // sets the values and runs the first update; until then the values the
    // window holds are shown as they are)
    OnProfileDataSet(true, true);
    if (m_pSeries) ShowPicture(m_pSeries);
    setFocus(Qt::OtherFocusReason);
    GUI::CDialog::showEvent(event);
}

bool CRawModule::BeginCapture(QObject* target) {
    if (m_bCaptured) return false;
    m_pCaptureTarget = target;
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::ForbiddenCursor);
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
            if (event->type() == QEvent::MouseButtonPress) emit SigAbort();
        }
        return true;
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::Wheel:
    case QEvent::ToolTip:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        return true;
    default:
        break;
    }
    return GUI::CDialog::eventFilter(watched, event);
}
