/*
 * Runs a window-modal dialog in which the user places clone patches on a 16-bit, three-channel
 * image that the caller lends for the duration of Show. The stencil list lives inside the view;
 * the slots here change that list or a display flag, mark the cached pixmaps dirty where the
 * pixels change, and call UpdateAll, which clamps, requests repaints, refreshes the controls and
 * publishes. Rendering is lazy: CreatePixmap rebuilds its two pixmaps only when asked for one
 * while they are dirty. Other threads never touch the list; they get a copy of the last published
 * table, guarded by a mutex.
 */
#include "dialogs/stencil/stencil_painter.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "core/log.h"
#include "core/mp_timing.h"
#include "core/progress_hook.h"
#include "core/split_preview.h"
#include "dialogs/tool_dialog_options.h"
#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "gui/hdr_slider.h"
#include "gui/helper.h"
#include "gui/icons.h"
#include "gui/info_windows.h"
#include "gui/opacity_widgets.h"
#include "gui/shortcut_manager.h"
#include "gui/slider.h"

namespace {

// Passed to both beginStep and stepProgress in OnRecalcAll; the two calls must carry the same
// value.
constexpr int kRecalcStep = 19;

QString tipStencilPainter(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

// B needs a constructor taking the parent plus the QPushButton setters, which is why the plain and
// the fading buttons can share this.
template <typename B>
B* makeButton(QWidget* parent, const char* icon, const QString& tooltip, int w, int h, bool checkable) {
    auto* b = new B(parent);
    b->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tipStencilPainter(tooltip));
    b->setFixedSize(w, h);
    b->setCheckable(checkable);
    // The icon name doubles as the object name, so a button can be found by findChild or addressed
    // in a style sheet.
    b->setObjectName(QLatin1String(icon));
    return b;
}

}  // namespace

// Builds the side column from top to bottom and wires it up. Start values go into the sliders
// before their signals are connected, because the slots end in UpdateAll, which touches widgets
// that are created further down.
CStencilPainter::CStencilPainter(QWidget* parent) : GUI::CDialog(parent) {
    const QSize screen = GUI::DefaultScreenSize();
    // The dialog takes 85 % of the screen in each direction, so 1920 x 1080 gives a fixed 1632 x
    // 918.
    m_iWidth = int(float(screen.width()) * 0.85f);
    m_iHeight = int(float(screen.height()) * 0.85f);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(m_iWidth, m_iHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Stencil Painter"));

    // The side column's gaps shrink on short screens so that its groups
    // never overlap.
    const float gapScale = std::min(1.0f, float(m_iHeight) / 900.0f);
    // A dialog 450 high gives a scale of 0.5, so a gap of 40 becomes 20 and one of 6 becomes 3;
    // from 900 upwards the gaps stay as written. No gap falls below 2.
    auto gap = [gapScale](int px) { return std::max(2, Helper::Round(float(px) * gapScale)); };
    auto* layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* viewColumn = new QVBoxLayout();
    m_pView = new CStencilLabel(this);
    m_pView->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    viewColumn->addWidget(m_pView);
    layout->addLayout(viewColumn, 1);
    auto* side = new QVBoxLayout();
    layout->addLayout(side);

    // Group 1: overview, zoom, variation view, stencils on/off, sources.
    auto* g1 = new QGroupBox(this);
    g1->setFixedWidth(192);
    auto* l1 = new QVBoxLayout(g1);
    m_pRadar = new CStencilPainterRadarLabel(this);
    // The overview gets the proportions of the whole dialog, not of the image: at 1632 x 918 it is
    // 172 wide and about 97 high.
    m_pRadar->setFixedSize(172, Helper::Round(float(m_iHeight) / float(m_iWidth) * 172.0f));
    l1->addWidget(m_pRadar);
    l1->addSpacing(gap(6));
    m_pZoom = new GUI::CSlider(this, tr("Zoom"), tr("-"), tr("+"));
    m_pZoom->SetDefaultValueF(0.0f);
    m_pZoom->SetTracking(true);
    m_pZoom->setToolTip(tipStencilPainter(tr("tooltip Stencil Window Zoom")));
    connect(m_pZoom, &GUI::CSlider::SigValueChanged, this, &CStencilPainter::OnZoomUpdated);
    l1->addWidget(m_pZoom);
    l1->addSpacing(gap(20));
    auto* r1 = new QHBoxLayout();
    m_pShowVariationButton = makeButton<QPushButton>(this, "StencilShowVariation",
                                                     tr("tooltip Stencil Window Show Variation"), 34, 34, true);
    connect(m_pShowVariationButton, &QPushButton::toggled, this, &CStencilPainter::OnEnableVariation);
    m_pIntensitySlider = new HDRSlider(this, tr("-"), tr("+"));
    m_pIntensitySlider->setGrooveGradient(QLatin1String(kGreyGrooveGradient));
    m_pIntensitySlider->setFixedWidth(104);
    m_pIntensitySlider->setSpinBoxVisible(false);
    m_pIntensitySlider->setDefaultValueF(0.5f);
    m_pIntensitySlider->setValueF(0.5f);
    m_pIntensitySlider->setLiveTracking(true);
    m_pIntensitySlider->setToolTip(tipStencilPainter(tr("tooltip Stencil Window Variation Intensity")));
    connect(m_pIntensitySlider, &HDRSlider::valueUpdated, this, &CStencilPainter::OnVariationIntensityUpdated);
    r1->addWidget(m_pShowVariationButton);
    r1->addWidget(m_pIntensitySlider);
    l1->addLayout(r1);
    l1->addSpacing(gap(4));
    auto* r2 = new QHBoxLayout();
    m_pStencilsEnabled = makeButton<QPushButton>(this, "StencilActive", tr("tooltip Stencil Window Stencil Active"),
                                                 76, 34, true);
    connect(m_pStencilsEnabled, &QPushButton::toggled, this, &CStencilPainter::OnEnableStencils);
    m_pShowSourcesButton = makeButton<QPushButton>(this, "StencilShowSources",
                                                   tr("tooltip Stencil Window Show Sources"), 76, 34, true);
    connect(m_pShowSourcesButton, &QPushButton::toggled, this, &CStencilPainter::OnShowSources);
    r2->addWidget(m_pStencilsEnabled);
    r2->addWidget(m_pShowSourcesButton);
    l1->addLayout(r2);
    side->addWidget(g1);

    // Group 2: all stencils.
    auto* g2 = new QGroupBox(this);
    g2->setFixedWidth(192);
    auto* l2 = new QHBoxLayout(g2);
    m_pRecalcAll = makeButton<QPushButton>(this, "StencilRecalcAll", tr("tooltip Stencil Window Recalc All"), 76, 34,
                                           false);
    connect(m_pRecalcAll, &QPushButton::clicked, this, &CStencilPainter::OnRecalcAll);
    m_pDeleteAll = makeButton<QPushButton>(this, "StencilDeleteAll", tr("tooltip Stencil Window Delete All"), 76, 34,
                                           false);
    connect(m_pDeleteAll, &QPushButton::clicked, this, &CStencilPainter::OnDeleteAll);
    l2->addWidget(m_pRecalcAll);
    l2->addWidget(m_pDeleteAll);
    side->addWidget(g2);

    // Group 3: new stencil and the selected one.
    m_pStencilGroup = new GUI::COpacityGroupBox(this);
    // Stands only until UpdateControls first runs and writes the real title with the number of
    // used stencils, such as ( 3/200 ).
    m_pStencilGroup->setTitle(QStringLiteral("Placeholder"));
    m_pStencilGroup->setFixedWidth(192);
    auto* l3 = new QVBoxLayout(m_pStencilGroup);
    auto* r3 = new QHBoxLayout();
    m_pNewStencil = makeButton<GUI::COpacityPushButton>(this, "StencilNew", tr("tooltip Stencil Window New Stencil"),
                                                        34, 34, true);
    connect(m_pNewStencil, &QPushButton::toggled, this, &CStencilPainter::OnNewStencil);
    m_pNewSize = new GUI::CSlider(this, tr("Größe"), tr("-"), tr("+"));
    m_pNewSize->SetGrooveGradient(QLatin1String(kGreyGrooveGradient));
    m_pNewSize->setFixedWidth(104);
    m_pNewSize->SetDefaultValueF(StencilRadiusToSlider(m_Template.fRadius));
    m_pNewSize->SetValueF(StencilRadiusToSlider(m_Template.fRadius), true);
    m_pNewSize->SetTracking(true);
    m_pNewSize->setToolTip(tipStencilPainter(tr("tooltip Stencil Window New Stencil Size")));
    connect(m_pNewSize, &GUI::CSlider::SigValueChanged, this, &CStencilPainter::OnNewSizeUpdated);
    r3->addWidget(m_pNewStencil);
    r3->addWidget(m_pNewSize);
    l3->addLayout(r3);
    l3->addSpacing(gap(40));
    m_pSelectedLabel = new GUI::COpacityLabel(tr("Selektierter Bereich"), this);
    m_pSelectedLabel->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    l3->addWidget(m_pSelectedLabel);
    m_pSelectedSize = new GUI::CSlider(this, tr("Größe"), tr("-"), tr("+"));
    m_pSelectedSize->SetGrooveGradient(QLatin1String(kGreyGrooveGradient));
    m_pSelectedSize->setFixedWidth(172);
    m_pSelectedSize->SetDefaultValueF(StencilRadiusToSlider(m_Template.fRadius));
    m_pSelectedSize->SetTracking(true);
    m_pSelectedSize->setToolTip(tipStencilPainter(tr("tooltip Stencil Window Stencil Size")));
    connect(m_pSelectedSize, &GUI::CSlider::SigValueChanged, this, &CStencilPainter::OnSizeUpdated);
    // Dragging only writes the radius; the source search and the size ordering wait for this
    // second signal, so they run once per adjustment instead of on each slider step.
    connect(m_pSelectedSize, &GUI::CSlider::SigControlFinished, this, &CStencilPainter::OnSizeUpdateFinished);
    l3->addWidget(m_pSelectedSize);
    l3->addSpacing(gap(20));
    auto* r4 = new QHBoxLayout();
    m_pBestMatch = makeButton<GUI::COpacityPushButton>(this, "StencilBestMatch", tr("tooltip Stencil Window Best Match"),
                                                       76, 34, false);
    connect(m_pBestMatch, &QPushButton::clicked, this, &CStencilPainter::OnBestMatch);
    m_pDelete = makeButton<GUI::COpacityPushButton>(this, "StencilDelete", tr("tooltip Stencil Window Delete"), 76, 34,
                                                    false);
    connect(m_pDelete, &QPushButton::clicked, this, &CStencilPainter::OnDeleteSelected);
    r4->addWidget(m_pBestMatch);
    r4->addWidget(m_pDelete);
    l3->addLayout(r4);
    side->addWidget(m_pStencilGroup);
    side->addSpacerItem(new QSpacerItem(172, 0, QSizePolicy::Fixed, QSizePolicy::Expanding));

    // Group 4: finish.
    auto* g4 = new QGroupBox(this);
    g4->setFixedWidth(192);
    auto* l4 = new QVBoxLayout(g4);
    m_pFinish = new QPushButton(tr("Beenden"), this);
    m_pFinish->setFixedSize(172, 34);
    m_pFinish->setToolTip(tipStencilPainter(tr("tooltip Stencil Window Finish")));
    connect(m_pFinish, &QPushButton::clicked, this, &CStencilPainter::OnFinish);
    l4->addWidget(m_pFinish);
    side->addWidget(g4);

    connect(m_pView, &CStencilLabel::SigUpdate, this, &CStencilPainter::OnUpdate);
    // Direct connections run the slot inside the emit, so the new mode, or the dirty flag in the
    // case of SigCreatePixmap, is already set when the view's next statement runs.
    connect(m_pView, &CStencilLabel::SigSetNewStencil, this, &CStencilPainter::OnSetNewStencil, Qt::DirectConnection);
    connect(m_pView, &CStencilLabel::SigToggleBestMatch, this, &CStencilPainter::OnToggleBestMatch);
    connect(m_pView, &CStencilLabel::SigCreatePixmap, this, &CStencilPainter::OnCreatePixmap, Qt::DirectConnection);
    // The overview talks straight to the view; the dialog has no slot of its own in between.
    connect(m_pRadar, &CStencilPainterRadarLabel::SigSetZoomCenter, m_pView, &CStencilLabel::OnSetZoomCenter);
    connect(m_pRadar, &CStencilPainterRadarLabel::SigWheel, m_pView, &CStencilLabel::OnWheel);
    // Has to come last: checking the stencil button inside Reset emits toggled and so runs
    // UpdateAll, which uses the view, the overview and the side controls.
    Reset();
}

CStencilPainter::~CStencilPainter() {
    FreePreview();
    m_ViewBuffer.Destroy();
    m_WorkingCopy.Destroy();
}

// ---- entry points ----

void CStencilPainter::Reset() {
    // The flags are written directly as well as through the buttons, because setChecked emits
    // toggled only when the state really changes; on a button that already stands right no slot
    // would run.
    m_pView->List().ClearAll();
    m_fIntensity = 0.5f;
    m_Template = SStencilParams();
    m_bShowVariation = false;
    m_pShowVariationButton->setChecked(false);
    m_bStencilsEnabled = true;
    m_pStencilsEnabled->setChecked(true);
    m_bShowSources = false;
    m_pShowSourcesButton->setChecked(false);
    m_pView->ResetView();
    m_bPixmapsDirty = true;
    m_bNewStencilMode = false;
    m_pNewStencil->setChecked(false);
    // UpdateAll may not have run above if no button changed state, so the emptied table is
    // published explicitly.
    Publish();
}

unsigned CStencilPainter::GetStencilCount() const { return unsigned(m_pView->List().CountUsed()); }

// Out-of-range values are turned into -1 before the cast, so a huge unsigned index cannot wrap
// into some other int; the list then decides what to return for it.
const SStencilParams& CStencilPainter::GetStencil(unsigned index) const {
    return m_pView->List().Get(index < unsigned(CStencilList::kPositions) ? int(index) : -1);
}

// An index outside the list is ignored. A valid one is stored and published at once, but neither
// the view nor the controls are refreshed here; that happens with the next UpdateAll.
void CStencilPainter::SetStencil(unsigned index, const SStencilParams& params) {
    if (index >= unsigned(CStencilList::kPositions)) return;
    m_pView->List().Set(int(index), params);
    m_bPixmapsDirty = true;
    Publish();
}

// Call on the GUI thread, since BuildTable reads the list without a lock. The table is built
// before the mutex is taken, so readers wait only for the copy.
void CStencilPainter::Publish() {
    const SStencilTable t = m_pView->List().BuildTable();
    std::lock_guard<std::mutex> lock(m_TableMutex);
    m_Published = t;
}

// May be called from other threads. The return value is copied before the guard is released, so a
// caller gets one whole table even if Publish runs right afterwards.
SStencilTable CStencilPainter::GetStencilTable() const {
    std::lock_guard<std::mutex> lock(m_TableMutex);
    return m_Published;
}

// Drops the pixmaps and makes CreatePixmap return null pixmaps from here on. The two pixel buffers
// are not released here but in the destructor.
void CStencilPainter::FreePreview() {
    m_aPixmaps[0] = m_aPixmaps[1] = QPixmap();
    m_bPreviewReady = false;
}

// The image is borrowed: it must stay valid until this returns, and no pointer to it is kept
// afterwards. A null or empty image returns false without opening the dialog; otherwise any result
// except eCONTROLLED_CLOSED counts as true.
bool CStencilPainter::Show(const uint16_t* image, int width, int height) {
    bool result = false;
    if (image && width > 0 && height > 0) {
        FreePreview();
        // One buffer holds three 16-bit values per pixel for painting, the other one 32-bit value
        // per pixel for display.
        m_WorkingCopy.Create(size_t(width) * size_t(height) * 3);
        m_ViewBuffer.Create(size_t(width) * size_t(height));
        // Must follow FreePreview, which clears it, and precede the dialog, because CreatePixmap
        // delivers nothing without it.
        m_bPreviewReady = true;
        m_pImage = image;
        m_iImageWidth = width;
        m_iImageHeight = height;
        m_pView->List().SetImage(image, width, height);
        result = GUI::CDialog::Show() != GUI::CDialog::eCONTROLLED_CLOSED;
        // The list keeps the image-bound clamping of the last update.
        m_pView->List().ClampAllToImage();
        FreePreview();
        m_pImage = nullptr;
        m_iImageWidth = m_iImageHeight = -1;
        // Only after the clamping above, which needs the real width and height. Publish comes last
        // so that other threads get the clamped values.
        m_pView->List().SetImage(nullptr, 0, 0);
        Publish();
    }
    kf::log::write("CStencilPainter::Show() -> Return value: %d\n", result ? 1 : 0);
    return result;
}

// Index 0 is the corrected image, with the variation view on top if switched on; index 1 is the
// unchanged image. Outside Show, or for another index, the result is a null pixmap. One dirty flag
// covers both, so after a change the first request renders both and the second, for the other
// index, comes from the cache.
QPixmap CStencilPainter::CreatePixmap(int index) {
    if (index < 0 || index > 1 || !m_bPreviewReady || !m_WorkingCopy.m_pData || !m_ViewBuffer.m_pData || !m_pImage ||
        m_iImageWidth <= 0 || m_iImageHeight <= 0)
        return QPixmap();
    const int w = m_iImageWidth, h = m_iImageHeight;
    for (int i = 0; i < 2; ++i) {
        if (!m_bPixmapsDirty && !m_aPixmaps[i].isNull()) continue;
        // Six bytes per pixel, three channels of two bytes. The size_t casts matter for large
        // images: 20000 x 20000 needs 2,400,000,000 bytes, more than a 32-bit int can hold.
        std::memcpy(m_WorkingCopy.m_pData, m_pImage, size_t(w) * size_t(h) * 6);
        if (i == 0) {
            if (m_bStencilsEnabled) {
                const SStencilTable t = m_pView->List().BuildTable();
                MP_StencilPaint(int(t.count), t.dstx, t.dsty, t.radius, t.srcx, t.srcy, w, h, m_WorkingCopy.m_pData,
                                m_pImage);
            }
            // Runs after the stencils and in place, so the variation view shows the corrected
            // image, or the original one when the stencils are switched off.
            if (m_bShowVariation) MP_StencilVariation(m_fIntensity, w, h, m_WorkingCopy.m_pData, m_WorkingCopy.m_pData);
        }
        MP_UI_RGB16ToARGB32(w, h, m_WorkingCopy.m_pData, m_ViewBuffer.m_pData);
        // The QImage only wraps the view buffer and copies nothing. The next pass overwrites that
        // buffer, so the image must not be kept beyond this one.
        const QImage img(reinterpret_cast<const uchar*>(m_ViewBuffer.m_pData), w, h, w * 4, QImage::Format_ARGB32);
        GUI::SThreadSafePixmap pm(&img);
        m_aPixmaps[i] = pm.m_Pixmap;
    }
    // Cleared only after both passes; clearing it inside the loop would skip the second pixmap and
    // leave it showing the old state.
    m_bPixmapsDirty = false;
    return m_aPixmaps[index];
}

// The common end of nearly every slot. It does not mark the pixmaps dirty, so a caller that
// changes pixels must see to that itself. Clamping comes before the controls are refreshed and the
// table is published, so both see values that fit the image.
void CStencilPainter::UpdateAll() {
    m_pView->UpdateView();
    m_pView->List().ClampAllToImage();
    m_pView->update();
    m_pRadar->UpdateLayout();
    m_pRadar->update();
    UpdateControls();
    Publish();
}

// Brings the widgets in line with the list, the mode and the flags. The slider writes must not
// come back as change signals, since those slots call UpdateAll, which leads here again.
void CStencilPainter::UpdateControls() {
    const CStencilList& list = m_pView->List();
    const int n = list.CountUsed();
    const bool editable = m_pView->Editable();
    m_pNewStencil->setEnabled(editable && n < CStencilList::kPositions);
    m_pNewSize->SetEnabled(editable && m_bNewStencilMode);
    const int sel = list.Selected();
    if (editable && !m_bNewStencilMode && sel >= 0) {
        m_pSelectedSize->SetValueF(StencilRadiusToSlider(list.At(sel).m_Params.fRadius), true);
        m_pSelectedSize->SetEnabled(true);
        m_pDelete->setEnabled(true);
        // The button can only switch the automatic search on, so it has no use while the flag is
        // already set.
        m_pBestMatch->setEnabled(!list.At(sel).m_Params.bFindBestMatch);
    } else {
        m_pSelectedSize->SetEnabled(false);
        m_pDelete->setEnabled(false);
        m_pBestMatch->setEnabled(false);
    }
    // The fading depends on the view being editable alone; a control disabled just for lack of a
    // selection keeps full opacity.
    const float opacity = editable ? 1.0f : 0.25f;
    m_pStencilGroup->SetOpacity(opacity);
    m_pNewStencil->SetOpacity(opacity);
    m_pBestMatch->SetOpacity(opacity);
    m_pDelete->SetOpacity(opacity);
    m_pNewSize->SetOpacity(opacity);
    m_pSelectedSize->SetOpacity(opacity);
    m_pSelectedLabel->SetOpacity(opacity);
    m_pZoom->SetValueF(m_pView->SliderPositionOfZoom(), true);
    m_pIntensitySlider->setEnabledSilent(m_bShowVariation);
    m_pIntensitySlider->setValueFSilent(m_fIntensity);
    m_pStencilGroup->setTitle(tr("Korrektureinheiten") + QStringLiteral("  ") +
                              QStringLiteral("( %1/%2 )").arg(n).arg(CStencilList::kPositions));
    m_pNewSize->SetValueF(StencilRadiusToSlider(m_Template.fRadius), true);
    m_pRecalcAll->setEnabled(n > 0);
    m_pDeleteAll->setEnabled(n > 0);
    UpdateShortcutStates();
}

// Zoom keys work at any time, the stencil switch needs the pointer over the dialog, and the rest
// also need an editable view. Until InitShortcuts has finished there is nothing to do.
void CStencilPainter::UpdateShortcutStates() {
    if (!m_bShortcutsCreated) return;
    const bool editable = m_pView->Editable();
    for (QShortcut* s : m_Shortcuts) {
        if (s == m_pZoomInShortcut || s == m_pZoomOutShortcut) s->setEnabled(true);
        else if (s == m_pEnableShortcut) s->setEnabled(m_bPointerInDialog);
        else s->setEnabled(m_bPointerInDialog && editable);
    }
}

void CStencilPainter::InitShortcuts(CShortcutManager* manager) {
    if (!manager) return;
    manager->SetCategory(QStringLiteral("StencilPainter"));
    auto make = [&](const char* name, int kind, auto action) -> QShortcut* {
        QShortcut* s = manager->CreateShortcut(this, QLatin1String(name), kind);
        // A name without a key sequence in the table gives no shortcut.
        if (!s) return nullptr;
        // Stays disabled until UpdateShortcutStates, called at the end, has checked the pointer
        // and the view.
        s->setEnabled(false);
        connect(s, &QShortcut::activated, this, action);
        m_Shortcuts.append(s);
        return s;
    };
    m_pZoomInShortcut = make("zoomIn", 0, [this] { m_pView->OnZoomIn(); });
    m_pZoomOutShortcut = make("zoomOut", 0, [this] { m_pView->OnZoomOut(); });
    m_pEnableShortcut = make("enableStencils", 0, [this] { m_pStencilsEnabled->click(); });
    make("newStencil", 0, [this] { m_pNewStencil->click(); });
    // click() does nothing on a disabled button, so the key obeys the conditions UpdateControls
    // sets for the button and asks the same question before deleting.
    make("deleteSelected", 0, [this] { m_pDelete->click(); });
    make("sizePlus", 0, [this] { OnSizePlus(); });
    make("sizeMinus", 0, [this] { OnSizeMinus(); });
    make("selectPrevious", 0, [this] { OnSelectOther(0); });
    make("selectNext", 0, [this] { OnSelectOther(1); });
    const char* moves[4] = {"moveLeft", "moveRight", "moveUp", "moveDown"};
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < 4; ++i) {
            // Rows of the step table in OnMoveStencil: the kind picks the step size and i the
            // direction, so both orders must match that table. Kind 1 with moveUp gives 4 * 1 + 2
            // = 6.
            const int id = 4 * kind + i;
            // Without auto-repeat one key press makes one move, however long the key is held.
            if (QShortcut* s = make(moves[i], kind, [this, id] { OnMoveStencil(id); })) s->setAutoRepeat(false);
        }
    m_bShortcutsCreated = true;
    UpdateShortcutStates();
}

// ---- selected stencil ----

void CStencilPainter::SetSelectedRadius(bool finished) {
    // Works on the first stencil with a selected handle and does nothing without one. Changing the
    // size also switches the automatic source search back on, even if the user had turned it off.
    CStencilList& list = m_pView->List();
    const int s = list.Selected();
    if (s < 0) return;
    list.At(s).m_Params.fRadius = StencilSliderToRadius(m_pSelectedSize->GetValueF());
    list.At(s).m_Params.bFindBestMatch = true;
    m_bPixmapsDirty = true;
    if (finished) {
        list.FindBestMatch(s);
        list.RematchOverlapping(s);
        // Ordering must come last because it can change positions. If the stencil at 2 has become
        // the largest it moves to 0, and s would then name a different one.
        list.SortByRadius();
    }
}

// With toggle the flag is flipped, without it the flag is forced on. Switching it off starts no
// search, so the source stays where it is.
void CStencilPainter::SetSelectedBestMatch(bool toggle) {
    CStencilList& list = m_pView->List();
    const int s = list.Selected();
    if (s < 0) return;
    // A reference into the list, so the assignment below changes the stencil itself.
    bool& flag = list.At(s).m_Params.bFindBestMatch;
    flag = toggle ? !flag : true;
    if (flag) {
        list.FindBestMatch(s);
        list.RematchOverlapping(s);
    }
    m_bPixmapsDirty = true;
}

// ---- slots ----

void CStencilPainter::OnUpdate() { UpdateAll(); }

void CStencilPainter::OnSetNewStencil(bool on) {
    m_bNewStencilMode = on;
    // Otherwise setChecked would emit toggled and OnNewStencil would run UpdateAll in the middle
    // of the view's direct call, and would also clear the selection when the mode is being
    // switched on.
    const QSignalBlocker block(m_pNewStencil);
    m_pNewStencil->setChecked(on);
}

// Only marks the pixmaps; the rendering waits until CreatePixmap is next asked for one.
void CStencilPainter::OnCreatePixmap() { m_bPixmapsDirty = true; }

// The pixmaps have the size of the image whatever the zoom, so they are not marked dirty here.
void CStencilPainter::OnZoomUpdated() {
    m_pView->SetZoomFromSlider(m_pZoom->GetValueF());
    UpdateAll();
}

void CStencilPainter::OnEnableVariation(bool on) {
    m_bShowVariation = on;
    m_bPixmapsDirty = true;
    UpdateAll();
}

void CStencilPainter::OnVariationIntensityUpdated() {
    m_fIntensity = m_pIntensitySlider->getValueF();
    m_bPixmapsDirty = true;
    UpdateAll();
}

void CStencilPainter::OnEnableStencils(bool on) {
    m_bStencilsEnabled = on;
    m_bPixmapsDirty = true;
    UpdateAll();
}

void CStencilPainter::OnShowSources(bool on) {
    m_bShowSources = on;
    m_bPixmapsDirty = true;
    UpdateAll();
}

// Searches again for each used stencil in position order, and after each one lets the stencils
// overlapping it be matched again. Radii do not change, so no new ordering is needed.
void CStencilPainter::OnRecalcAll() {
    CStencilList& list = m_pView->List();
    const int n = list.CountUsed();
    if (n > 0) {
        const double t0 = MP_UI_GetTimeStamp();
        kf::core::beginStep(kRecalcStep, false);
        kf::core::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Neuberechnung"));
        int done = 0;
        for (int i = 0; i < CStencilList::kPositions; ++i) {
            if (!list.At(i).m_bUsed) continue;
            list.FindBestMatch(i);
            list.RematchOverlapping(i);
            // The count is raised before the division, so four stencils report 0.25, 0.5, 0.75 and
            // finally 1.0.
            kf::core::stepProgress(kRecalcStep, float(++done) / float(n));
        }
        kf::log::write("OnRecalcAll: %.0f ms\n", MP_UI_GetElapsedMs(t0));
    }
    UpdateAll();
}

void CStencilPainter::OnDeleteAll() {
    // The question appears only if safety questions are switched on; answering no leaves the list
    // untouched. With them off the deletion goes ahead and the log notes that nobody was asked.
    if (kfdialogs::SafetyQuestions()) {
        if (!GUI::Dialogs().Question(this, tr("Alle Korrekturen löschen"),
                                     tr("Sollen alle Korrekturen wirklich gelöscht werden?"), tr("Ja"), tr("Nein")))
            return;
    } else {
        kf::log::write("CStencilPainter::OnDeleteAll() -> Security query suppressed.\n");
    }
    m_pView->List().ClearAll();
    m_bPixmapsDirty = true;
    UpdateAll();
}

void CStencilPainter::OnNewStencil(bool on) {
    // Entering the mode drops the selection; leaving it keeps whatever is selected, such as a
    // stencil just placed.
    if (on) m_pView->List().ClearSelection();
    m_bNewStencilMode = on;
    UpdateAll();
}

// Affects only stencils added later, so nothing has to be rendered again.
void CStencilPainter::OnNewSizeUpdated() {
    m_Template.fRadius = StencilSliderToRadius(m_pNewSize->GetValueF());
    UpdateAll();
}

void CStencilPainter::OnSizeUpdated() {
    SetSelectedRadius(false);
    UpdateAll();
}

void CStencilPainter::OnSizeUpdateFinished() {
    SetSelectedRadius(true);
    UpdateAll();
}

void CStencilPainter::OnBestMatch() {
    SetSelectedBestMatch(false);
    UpdateAll();
}

void CStencilPainter::OnToggleBestMatch() {
    SetSelectedBestMatch(true);
    UpdateAll();
}

void CStencilPainter::OnDeleteSelected() {
    if (kfdialogs::SafetyQuestions()) {
        if (!GUI::Dialogs().Question(this, tr("Korrektur löschen"),
                                     tr("Soll die ausgewählte Korrektur wirklich gelöscht werden?"), tr("Ja"),
                                     tr("Nein")))
            return;
    } else {
        kf::log::write("CStencilPainter::OnDeleteSelected() -> Security query suppressed.\n");
    }
    m_pView->List().DeleteSelected();
    UpdateAll();
}

void CStencilPainter::OnFinish() { accept(); }

void CStencilPainter::OnSelectOther(int next) {
    m_pView->List().SelectOther(next != 0);
    UpdateAll();
}

// Four directions (left, right, up, down) in steps of 1, 5 and 10. Id 6 is the third entry of the
// second size, {0, -5}, five upwards. An id outside 0..11 moves nothing.
void CStencilPainter::OnMoveStencil(int id) {
    static const int steps[12][2] = {{-1, 0}, {1, 0},   {0, -1}, {0, 1},   {-5, 0}, {5, 0},
                                     {0, -5}, {0, 5},   {-10, 0}, {10, 0}, {0, -10}, {0, 10}};
    if (id >= 0 && id < 12) m_pView->List().MoveSelected(steps[id][0], steps[id][1]);
    m_bPixmapsDirty = true;
    UpdateAll();
}

// UpdateControls never enables both sliders together: the first needs the new-stencil mode, the
// second needs it switched off.
void CStencilPainter::OnSizePlus() {
    m_pNewSize->TriggerAction(QAbstractSlider::SliderSingleStepAdd);
    m_pSelectedSize->TriggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void CStencilPainter::OnSizeMinus() {
    m_pNewSize->TriggerAction(QAbstractSlider::SliderSingleStepSub);
    m_pSelectedSize->TriggerAction(QAbstractSlider::SliderSingleStepSub);
}

// ---- events ----

void CStencilPainter::enterEvent(QEnterEvent* event) {
    // Set before UpdateAll, which reads it when it switches the shortcuts.
    m_bPointerInDialog = true;
    UpdateAll();
    QDialog::enterEvent(event);
}

void CStencilPainter::leaveEvent(QEvent* event) {
    // A leave event can also arrive while the pointer is still within the dialog's area, for
    // instance when another window opens on top. The shortcuts are switched off only if the
    // pointer is really outside.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_bPointerInDialog = false;
        UpdateAll();
    }
    QDialog::leaveEvent(event);
}

// Each opening starts with a fresh view, freshly rendered pixmaps and the new-stencil mode off,
// while the stencils themselves are kept.
void CStencilPainter::showEvent(QShowEvent* event) {
    m_pView->ResetView();
    m_bPixmapsDirty = true;
    m_bNewStencilMode = false;
    {
        // The blocker keeps OnNewStencil from running UpdateAll before the layout is in place; the
        // braces end it before the calls below.
        const QSignalBlocker block(m_pNewStencil);
        m_pNewStencil->setChecked(false);
    }
    // Gives the view its final size first, so that UpdateView and the initial zoom do not work
    // with an outdated one.
    if (layout()) layout()->activate();
    m_pView->UpdateView();
    m_pView->SetZoom(m_pView->InitialZoom());
    // Read after SetZoom, so that the slider's default position is the zoom the dialog opens with.
    m_pZoom->SetDefaultValueF(m_pView->SliderPositionOfZoom());
    UpdateAll();
    setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}
