/*
 * Builds the painter window, connects its components and runs one painting session from set-up to
 * accept or cancel. SetUp sizes masks, images and painter output to the viewer host's result
 * image, and the sizes have to agree from then on. A change travels as a SigUpdate with flags into
 * OnUpdate, which passes them to the view and the main controls and refreshes the other panels.
 * The central area shows either the image or the texture selector, and OnUpdate locks the main
 * controls and the Accept and Cancel buttons while the selector is open. Both ways out store the
 * settings, but only OnClose copies the painter's output for the opener.
 */
#include "selectivepainting/sepa_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "files/ini_file.h"
#include "gui/dialog_service.h"
#include "gui/helper.h"
#include "gui/icons.h"
#include "gui/log.h"
#include "gui/slider.h"
#include "preview/viewer_host.h"
#include "selectivepainting/sepa_host.h"
#include "selectivepainting/sepa_thumbnail.h"
#include "platform/safe_file.h"

namespace {
// StoreSettings writes both numbers, while SetUp compares just the major one with the stored value
// and logs a difference.
constexpr int kSettingsVersionMajor = 1;
constexpr int kSettingsVersionMinor = 0;

// An empty folder gives an empty path, which StoreSettings takes as the sign not to write. The
// file name is appended without a separator, so the folder has to end with one for the file to
// land inside it.
QString settingsPath() {
    const QString folder = SelectivePainting::PainterHost().SettingsFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("selectivepainter.ini");
}
}  // namespace

// ---- central controls ----

CSePa_CentralControls::CSePa_CentralControls(CSelectivePainter* owner) : GUI::CSectionFrame(owner) {
    setObjectName(QStringLiteral("sepa_central_controls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    m_pStack = new QStackedWidget(this);
    m_pImage = new CSePa_Image(owner);
    m_pSelector = new CSePa_Selector(64, 8, 64);
    // The order of the two addWidget calls fixes the page numbers: 0 is the image, 1 the selector.
    // IsImagePage and both slots rely on them.
    m_pStack->addWidget(m_pImage);
    auto* selectorPage = new QWidget(m_pStack);
    auto* selectorColumn = new QVBoxLayout(selectorPage);
    auto* title = new QLabel(tr("Textur auswählen (Esc schließt)"), selectorPage);
    title->setObjectName(QStringLiteral("sepa_section_title"));
    selectorColumn->addWidget(title);
    // The selector is created without a parent; adding it to the page's layout makes the page its
    // owner.
    selectorColumn->addWidget(m_pSelector, 0, Qt::AlignHCenter);
    selectorColumn->addStretch(1);
    m_pStack->addWidget(selectorPage);
    column->addWidget(m_pStack);
    m_pShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // With window scope the shortcut catches Escape wherever the focus is in the window. It is
    // therefore live only while the selector is open; at other times the key is left to the
    // dialog.
    m_pShortcut->setContext(Qt::WindowShortcut);
    m_pShortcut->setEnabled(false);
    connect(m_pShortcut, &QShortcut::activated, this, &CSePa_CentralControls::OnCloseSelector);
}

bool CSePa_CentralControls::IsImagePage() const { return m_pStack->currentIndex() == 0; }

// The page is switched before the signals go out, because SigUpdate(0) runs OnUpdate at once and
// that asks IsImagePage() whether to lock the other controls. Painting is stopped since the image
// is no longer in front.
void CSePa_CentralControls::OnOpenSelector(int textureId) {
    m_pShortcut->setEnabled(true);
    m_pStack->setCurrentIndex(1);
    m_pSelector->Fill(textureId);
    emit SigStopPainting();
    emit SigUpdate(0);
}

// Reached through Escape and through the selector's SigClose. The page changes before the signal
// here too, so that the same OnUpdate unlocks the controls again.
void CSePa_CentralControls::OnCloseSelector() {
    m_pShortcut->setEnabled(false);
    m_pStack->setCurrentIndex(0);
    emit SigUpdate(0);
}

// ---- main controls ----

CSePa_MainControls::CSePa_MainControls(CSelectivePainter* owner) : GUI::CSectionFrame(owner), m_pOwner(owner) {
    setObjectName(QStringLiteral("sepa_main_controls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    auto* title = new QLabel(tr("Übersicht"), this);
    title->setObjectName(QStringLiteral("sepa_section_title"));
    column->addWidget(title);
    // The radar is built with the window as parent and moves into this section when the layout
    // takes it.
    m_pRadar = new CSePa_Radar(owner);
    column->addWidget(m_pRadar, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    m_pOneToOne = new QPushButton(GUI::ThemeIcon(QStringLiteral("SP_Zoom1To1")), tr("1:1"), this);
    m_pOneToOne->setToolTip(tr("Originalgröße"));
    m_pInput = new QPushButton(GUI::ThemeIcon(QStringLiteral("SP_ShowInput")), tr("Vorher"), this);
    m_pInput->setCheckable(true);
    m_pInput->setToolTip(tr("Das unbearbeitete Bild zeigen"));
    row->addWidget(m_pOneToOne, 1);
    row->addWidget(m_pInput, 1);
    column->addLayout(row);
    m_pZoom = new GUI::CSlider(this, tr("Zoom"), tr("ganzes Bild"), tr("10:1"));
    column->addWidget(m_pZoom);
    connect(m_pZoom, &GUI::CSlider::SigValueChanged, this, &CSePa_MainControls::OnZoom);
    // The button is checkable, so the unedited image stays on view until a second click releases
    // it.
    connect(m_pInput, &QPushButton::toggled, this, [this](bool on) { m_pOwner->ImageView()->SetShowInput(on); });
}

// Only the radar image depends on the flags: 3 (kResult with kRadar) rebuilds it, 4 (kBrush)
// merely repaints it. The zoom controls are brought up to date on every call.
void CSePa_MainControls::Update(quint32 flags) {
    CSePa_Image* view = m_pOwner->ImageView();
    if (flags & SePa::kRadar) {
        // A failed rebuild is logged and goes no further, so the zoom controls below and the
        // panels that OnUpdate refreshes next still get their turn.
        try {
            m_pRadar->RebuildImage();
        } catch (const std::exception& e) {
            GUI::Log(QStringLiteral("CSePa_MainControls::Update() -> Radar: %1").arg(QLatin1String(e.what())));
        }
    }
    m_pRadar->update();
    // The view owns the zoom and the slider is set from it, since the 1:1 button changes the zoom
    // without touching the slider.
    m_pZoom->SetValueF(view->ZoomSliderPosition(), true);
    // The button is off while the view already stands at 1:1. The comparison goes through IsEqualF
    // because both values are computed floats.
    m_pOneToOne->setEnabled(!Helper::IsEqualF(view->Zoom(), view->OneToOneZoom(1.0f)));
    setEnabled(m_pOwner->IsImagePage());
}

// The way back from Update: the view converts between slider position and zoom in both directions,
// so the scale of the slider is defined in one place.
void CSePa_MainControls::OnZoom() { m_pOwner->ImageView()->SetZoomFromSlider(m_pZoom->GetValueF()); }

// ---- page controls ----

CSePa_PageControls::CSePa_PageControls(QWidget* parent) : GUI::CSectionFrame(parent) {
    setObjectName(QStringLiteral("sepa_page_controls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->addStretch(1);
    // The buttons get their actions in the window's constructor: Accept leads to OnClose, Cancel
    // to reject.
    m_pAccept = new QPushButton(GUI::ThemeIcon(QStringLiteral("SP_Accept")), tr("Übernehmen"), this);
    m_pCancel = new QPushButton(GUI::ThemeIcon(QStringLiteral("SP_Cancel")), tr("Abbrechen"), this);
    m_pAccept->setMinimumWidth(120);
    m_pCancel->setMinimumWidth(120);
    row->addWidget(m_pAccept);
    row->addWidget(m_pCancel);
}

// ---- window ----

CSelectivePainter::CSelectivePainter(QWidget* parent) : GUI::CDialog(parent) {
    // Lets a value of this type travel in a QVariant or through a queued connection.
    qRegisterMetaType<CSePa_MaskDescription>("CSePa_MaskDescription");
    setObjectName(QStringLiteral("selective_painter_window"));
    setWindowTitle(tr("Selektives Zeichnen"));
    // In the order the window owns them; the controls reach their siblings
    // through the window, so the display controls (mask colour) exist
    // before anything renders a mask.
    m_pMaskContainer = new CSePa_MaskContainer(this);
    m_pImageContainer = new CSePa_ImageContainer(this);
    m_pPainter = new CSePa_Painter(this);
    // ImageView() follows m_pCentral without a null check, so nothing may call it before this
    // line. IsImagePage() does check and answers false until then.
    m_pCentral = new CSePa_CentralControls(this);
    m_pPaintControls = new CSePa_PaintControls(this);
    m_pMainControls = new CSePa_MainControls(this);
    m_pDisplayControls = new CSePa_MaskDisplayControls(this);
    m_pMaskControls = new CSePa_MaskControls(this);
    m_pPageControls = new CSePa_PageControls(this);

    auto* left = new QVBoxLayout();
    left->setSpacing(4);
    left->addWidget(m_pPaintControls, 1);
    left->addWidget(m_pMainControls);
    left->addWidget(m_pDisplayControls);
    auto* leftHolder = new QWidget(this);
    leftHolder->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    leftHolder->setFixedWidth(262);
    auto* right = new QVBoxLayout();
    right->setSpacing(4);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(m_pMaskControls, 1);
    auto* rightHolder = new QWidget(this);
    rightHolder->setLayout(right);
    // The mask panel asks for the width of its longest row (longer in
    // German than in English); narrower, its buttons would be cut off.
    rightHolder->setFixedWidth(std::max(262, m_pMaskControls->minimumWidth()));
    auto* middle = new QHBoxLayout();
    middle->setSpacing(4);
    middle->addWidget(leftHolder);
    // Both side columns have a fixed width, so the stretch factor gives all additional width to
    // the image.
    middle->addWidget(m_pCentral, 1);
    middle->addWidget(rightHolder);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    column->addLayout(middle, 1);
    column->addWidget(m_pPageControls);
    setStyleSheet(QStringLiteral("QLabel#sepa_section_title{font-weight:bold;padding:1px 0 3px 0;}"));

    CSePa_Image* view = m_pCentral->ImageView();
    CSePa_Radar* radar = m_pMainControls->Radar();
    connect(m_pMaskControls, &CSePa_MaskControls::SigSelected, m_pMaskContainer, &CSePa_MaskContainer::OnSelectMask);
    // A texture choice makes a round trip: the mask controls ask for the selector with the current
    // id, the selector reports the pick straight back to them, and its SigClose brings the image
    // page back.
    connect(m_pMaskControls, &CSePa_MaskControls::SigSelectTexture, m_pCentral, &CSePa_CentralControls::OnOpenSelector);
    connect(m_pMaskControls, &CSePa_MaskControls::SigStopPainting, m_pPaintControls, &CSePa_PaintControls::OnStopPainting);
    connect(m_pCentral, &CSePa_CentralControls::SigStopPainting, m_pPaintControls, &CSePa_PaintControls::OnStopPainting);
    connect(m_pCentral->Selector(), &CSePa_Selector::SigTextureSelected, m_pMaskControls,
            &CSePa_MaskControls::OnTextureSelected);
    connect(m_pCentral->Selector(), &CSePa_Selector::SigClose, m_pCentral, &CSePa_CentralControls::OnCloseSelector);
    // Radar and view are linked both ways: the radar sends centre and wheel requests to the view,
    // and the view reports back through SigSetZoomAera.
    connect(radar, &CSePa_Radar::SigSetZoomCenter, view, &CSePa_Image::OnSetZoomCenter);
    connect(radar, &CSePa_Radar::SigWheel, view, &CSePa_Image::OnWheel);
    connect(view, &CSePa_Image::SigSetZoomAera, radar, &CSePa_Radar::OnSetZoomAera);
    connect(m_pMainControls->OneToOneButton(), &QPushButton::clicked, view, &CSePa_Image::OnZoom1To1);
    // These are direct calls within the GUI thread, so an emit returns only after the whole window
    // has been refreshed. A component must have its own state in order before it emits.
    connect(m_pMaskContainer, &CSePa_MaskContainer::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pPainter, &CSePa_Painter::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pCentral, &CSePa_CentralControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pPaintControls, &CSePa_PaintControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pMainControls, &CSePa_MainControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pDisplayControls, &CSePa_MaskDisplayControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pMaskControls, &CSePa_MaskControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(view, &CSePa_Image::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(radar, &CSePa_Radar::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pPageControls->AcceptButton(), &QPushButton::clicked, this, &CSelectivePainter::OnClose);
    connect(m_pPageControls->CancelButton(), &QPushButton::clicked, this, &CSelectivePainter::reject);

    // Nine tenths of the free screen area, but no more than 1400 by 900. A free area of 1366 by
    // 728 gives 1229 by 655; one of 1920 by 1040 gives the full 1400 by 900.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        resize(std::min(1400, avail.width() * 9 / 10), std::min(900, avail.height() * 9 / 10));
    }
    Clear();
}

CSelectivePainter::~CSelectivePainter() {
    // The components reach each other through the window while Qt deletes
    // its children; take the connections between them and the window down
    // first. Not every connection of the window: its destroyed() tells the
    // program's style sheet to forget it, which it would otherwise read
    // again when the sheet is next set.
    for (QObject* child : children()) {
        // One call for each direction: first the child's signals to the window, then the window's
        // signals to the child.
        child->disconnect(this);
        disconnect(child);
    }
}

// Gives the viewer host's pixels without copying them. The size is written only on success, so the
// caller has to test the pointer before using it. Until the masks are initialized there is no size
// to compare and the image is returned as it is.
const uint16_t* CSelectivePainter::ResultImage(QSize* size) const {
    int w = 0, h = 0;
    const unsigned short* rgb = Preview::ViewerHost().GetResultImage(w, h);
    if (!rgb || w <= 0 || h <= 0) return nullptr;
    // Every position the view hands to the engine is an image position
    // on masks of the image's size.
    if (m_pMaskContainer->IsInitialized() && m_pMaskContainer->Resolution() != QSize(w, h)) return nullptr;
    if (size) *size = QSize(w, h);
    return rgb;
}

// Starts from Clear(), so a false return leaves the components cleared: without an image nothing
// has been created yet, and after an exception ReportException clears what was half built.
bool CSelectivePainter::SetUp() {
    Clear();
    int w = 0, h = 0;
    if (!Preview::ViewerHost().GetResultImage(w, h) || w <= 0 || h <= 0) {
        GUI::Log(QStringLiteral("CSelectivePainter::SetUp() -> No result image."));
        return false;
    }
    const QSize size(w, h);
    try {
        m_pMaskContainer->Initialize(size);
        m_pImageContainer->InitializeLazily(size);
        m_pPainter->CreateOutput(size);
    } catch (const std::exception& e) {
        ReportException(e, true);
        return false;
    }
    m_pMaskContainer->SetUndoEnabled(SelectivePainting::PainterHost().AutoUndo());
    CSePa_PaintParam& params = m_pPaintControls->Params();
    params.minSize = 2;
    // The largest brush is a quarter of the image's shorter side: 6000 by 4000 gives 1000. For
    // tiny images the outer max keeps the range from turning over: 6 by 6 would give 1 and is
    // raised to the minimum of 2.
    params.maxSize = std::max(2, std::min(w, h) / 4);
    const auto& order = SePa::StandardDisplayOrder();
    m_pMaskControls->SetStandardDisplayOrder(std::vector<int>(order.begin(), order.end()));
    m_pPainter->CalcResult(SSePa_Brush());
    m_pMaskControls->OnTypeSelected(0, true);
    ImageView()->RebuildImage();
    ImageView()->SetZoom(QPointF(0.5, 0.5), 1.0f);
    // Comes last, when mask type and zoom are set, so that the panels read their final values.
    OnUpdate(SePa::kResult | SePa::kRadar);
    const kf::platform::CUserSettingsFile stored(settingsPath());
    // A missing entry falls back to the current major number, so a first run without a settings
    // file logs nothing. A different number only adds the log line; set-up still succeeds.
    const int major = stored.settings().value(QStringLiteral("SelectivePainter/VersionMajor"), kSettingsVersionMajor).toInt();
    if (major != kSettingsVersionMajor)
        GUI::Log(QStringLiteral("CSelectivePainter::SetUp() -> Settings of version %1 ignored.").arg(major));
    GUI::Log(QStringLiteral("CSelectivePainter::SetUp() -> Resolution: %1/%2").arg(w).arg(h));
    return true;
}

// Runs at the end of the constructor and at the start of each SetUp, so the calls have to work on
// components that were never initialized as well as on used ones.
void CSelectivePainter::Clear() {
    GUI::Log(QStringLiteral("CSelectivePainter::Clear()"));
    m_pDisplayControls->Reset();
    m_pPaintControls->Params().Reset();
    m_pPainter->ResetEffectParams();
    m_pMaskContainer->Clear();
    m_pImageContainer->Clear();
}

// Clearing comes before the notice, so the window is already emptied while the message is open.
// With clear false the current masks stay.
void CSelectivePainter::ReportException(const std::exception& e, bool clear) {
    if (clear) Clear();
    GUI::Dialogs().Notice(nullptr, tr("Critical Error"),
                          tr("A system error has occurred: %1.").arg(QString::fromLocal8Bit(e.what())), tr("OK"),
                          QMessageBox::Critical);
}

void CSelectivePainter::StoreSettings() {
    const QString path = settingsPath();
    if (path.isEmpty()) return;
    const QSize r = m_pMaskContainer->Resolution();
    QString composite;
    // Each slot with a path overwrites the one before, so the last one wins: with paths in slots 0
    // and 2, that of slot 2 is stored. Without a path the entry is left out below.
    for (int slot = 0; slot < SePa::kCompositeSlots; ++slot) {
        const CSePa_MaskSettings& s = m_pMaskContainer->GetSettings(CSePa_MaskDescription(1, SePa::MaskTypeAtSlot(1, slot)));
        if (!s.imagePath.isEmpty()) composite = s.imagePath;
    }
    std::vector<std::pair<QString, QVariant>> values = {
        {QStringLiteral("SelectivePainter/VersionMajor"), kSettingsVersionMajor},
        {QStringLiteral("SelectivePainter/VersionMinor"), kSettingsVersionMinor},
        {QStringLiteral("SelectivePainter/MaskResolution"), QStringLiteral("%1x%2").arg(r.width()).arg(r.height())}};
    if (!composite.isEmpty()) values.emplace_back(QStringLiteral("SelectivePainter/CompositeImage"), composite);
    kf::files::WriteIniValuesAtomically(path, values);
}

// Qt's dialog also calls this for Escape and the close button, so the settings are stored there
// just as with Cancel.
void CSelectivePainter::reject() {
    StoreSettings();
    GUI::CDialog::reject();
}

void CSelectivePainter::OnClose() {
    // The painted result goes back to the opener at the image's size.
    m_Accepted.Destroy();
    const Helper::CRGB48Buffer& out = m_pPainter->Output();
    QSize size;
    // ResultImage fills size before the comparison reads it, so the order of the conditions
    // matters. If one fails, m_Accepted stays empty although the dialog still ends as accepted;
    // the opener has to check the buffer.
    if (out.IsValid() && ResultImage(&size) && out.Size() == size) {
        m_Accepted.Create(size);
        m_Accepted.CopyFrom(out);
    }
    StoreSettings();
    accept();
}

void CSelectivePainter::OnUpdate(quint32 flags) {
    // Grows by one entry per update over the window's lifetime; Clear() does not empty it.
    m_UpdateLog.push_back(flags);
    // The view goes first because the main controls read their zoom from it.
    ImageView()->Update(flags);
    m_pMainControls->Update(flags);
    m_pDisplayControls->Refresh();
    m_pPaintControls->UpdateFromParams();
    m_pMaskControls->Update();
    m_pPageControls->setEnabled(IsImagePage());
}
