/*
 * Builds the dialog around a CGeometryLabel and keeps three copies of the editing state in step:
 * the picker, the label's slots and the sliders. Show loads the picker into the slots; the edits
 * change the slots, and OnUpdateGeometry writes them all back and announces the change. A new
 * selection carries a shape's values to the sliders, and SyncSlidersToShape carries them back.
 * UpdateControls renders the view and derives the enabled states without writing to the picker, so
 * it can answer any refresh. The display record is shared with the label by pointer, and a timer
 * that runs only while the dialog is shown drives the label's phase.
 */
#include "dialogs/geometry/geometry_painter.h"

#include <QButtonGroup>
#include <QCursor>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalMapper>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/mp_timing.h"
#include "dialogs/tool_dialog_options.h"
#include "gui/dialog_service.h"
#include "gui/hdr_slider.h"
#include "gui/helper.h"
#include "gui/icons.h"
#include "gui/info_windows.h"
#include "gui/opacity_widgets.h"
#include "preview/position_picker.h"

namespace {

// The markup makes Qt treat the tooltip as rich text, which it wraps into lines, unlike plain
// text.
QString tipGeometryPainter(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

}  // namespace

CGeometryPainter::CGeometryPainter(QWidget* parent, ImageSource currentImage)
    : GUI::CDialog(parent), m_CurrentImage(std::move(currentImage)) {
    const QSize screen = GUI::DefaultScreenSize();
    // The dialog takes 80 % of the screen in each direction: 1920 x 1080 gives 1536 x 864.
    m_iWidth = int(float(screen.width()) * 0.8f);
    m_iHeight = int(float(screen.height()) * 0.8f);

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Title row.
    auto* titleRow = new QHBoxLayout();
    m_pTitle = new QLabel(this);
    QFont f = m_pTitle->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setUnderline(true);
    m_pTitle->setFont(f);
    titleRow->addWidget(m_pTitle, 0, Qt::AlignHCenter);
    layout->addLayout(titleRow);
    layout->addSpacing(10);

    // Slider row.
    auto* sliderRow = new QHBoxLayout();
    // The gap between the sliders is 2.6 % of the dialog's width but at least 20 pixels; a width
    // of 1536 gives about 40.
    const int gap = std::max(Helper::Round(0.026f * float(m_iWidth)), 20);
    // This spacer and its twin behind the last slider share the spare width and so keep the group
    // centred.
    sliderRow->addSpacerItem(new QSpacerItem(0, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    auto slider = [&](const QString& title, const QString& low, const QString& high, const QString& tooltip) {
        auto* s = new HDRSlider(this, title, low, high, tr("%"), 0, 100, 1, 1, true, QLatin1String(kGreyGrooveGradient), true);
        s->setFixedWidth(200);
        s->setSpinBoxWidth(28);
        s->setDefaultValueF(0.5f);
        s->setLiveTracking(true);
        s->setToolTip(tipGeometryPainter(tooltip));
        // The two signals differ in cost: an update only changes the shape and renders the view,
        // while the finish also writes the picker and announces it.
        connect(s, &HDRSlider::controlUpdated, this, &CGeometryPainter::OnSliderControlUpdated);
        connect(s, &HDRSlider::controlFinished, this, &CGeometryPainter::OnSliderControlFinished);
        return s;
    };
    m_pExponent = slider(tr("Rundung"), tr("Raute"), tr("Rechteck"), tr("tooltip Geometry Window Exponent"));
    m_pSharpness = slider(tr("Schärfe"), tr("Weich"), tr("Scharf"), tr("tooltip Geometry Window Sharpness"));
    m_pIntensity = slider(tr("Stärke"), tr("Gering"), tr("Hoch"), tr("tooltip Geometry Window Intensity"));
    sliderRow->addWidget(m_pExponent, 0, Qt::AlignCenter);
    sliderRow->addSpacing(gap);
    sliderRow->addWidget(m_pSharpness, 0, Qt::AlignCenter);
    sliderRow->addSpacing(gap);
    sliderRow->addWidget(m_pIntensity, 0, Qt::AlignCenter);
    sliderRow->addSpacerItem(new QSpacerItem(0, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    layout->addLayout(sliderRow);

    // View row.
    auto* viewRow = new QHBoxLayout();
    // The label keeps the address of m_Display, so a change of the mouse flag or the display mode
    // takes effect at its next rendering without a setter.
    m_pLabel = new CGeometryLabel(this, &m_Display, m_CurrentImage);
    // Replaces the fixed policy from the label's constructor, so that the view takes the height
    // the other rows leave.
    m_pLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    for (int i = 0; i < kGeometryShapes; ++i) {
        // The slots are created once in the label's constructor and reused for each picker, so
        // connecting them here once is enough.
        connect(m_pLabel->Slot(i), &CGeometry::SigUpdateGeometry, this, &CGeometryPainter::OnUpdateGeometry);
        connect(m_pLabel->Slot(i), &CGeometry::SigSelectionChanged, this, &CGeometryPainter::OnSelectionChanged);
    }
    // Mouse activity in the view only renders again; the picker is written when a slot emits
    // SigUpdateGeometry.
    connect(m_pLabel, &CGeometryLabel::SigUpdate, this, &CGeometryPainter::OnUpdate);
    viewRow->addWidget(m_pLabel);
    layout->addLayout(viewRow, 1);

    // Button row.
    auto* outer = new QHBoxLayout();
    outer->addSpacing(4);
    m_pReset = new QPushButton(tr("Reset"), this);
    m_pReset->setFixedSize(76, 34);
    m_pReset->setToolTip(tipGeometryPainter(tr("tooltip Geometry Window Reset")));
    connect(m_pReset, &QPushButton::clicked, this, &CGeometryPainter::OnReset);
    outer->addWidget(m_pReset, 1, Qt::AlignLeft);
    auto* inner = new QHBoxLayout();
    // Buttons join the inner row in the order of the calls. The icon's name also becomes the
    // object name, by which a button can be found.
    auto iconButton = [&](const char* icon, const QString& tooltip, bool contextMenu = false) -> QPushButton* {
        QPushButton* b = contextMenu ? new GUI::CContextMenuPushButton(this) : new QPushButton(this);
        b->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
        b->setIconSize(QSize(24, 24));
        b->setFixedSize(34, 34);
        b->setToolTip(tipGeometryPainter(tooltip));
        b->setObjectName(QLatin1String(icon));
        inner->addWidget(b, 0, Qt::AlignCenter);
        return b;
    };
    m_pAddPositive = iconButton("GeometryAddPositive", tr("tooltip Geometry Window Add Positive"));
    m_pAddNegative = iconButton("GeometryAddNegative", tr("tooltip Geometry Window Add Negative"));
    inner->addSpacing(10);
    m_pInvertSelected = iconButton("GeometryInvert", tr("tooltip Geometry Window Invert Selected"));
    m_pDuplicate = iconButton("GeometryDuplicate", tr("tooltip Geometry Window Duplicate Selected"));
    m_pDeleteSelected = iconButton("GeometrySingleDelete", tr("tooltip Geometry Window Delete Selected"));
    inner->addSpacing(10);
    m_pInvertAll = iconButton("GeometryInvertAll", tr("tooltip Geometry Window Invert All"));
    inner->addSpacing(50);
    m_pDisplayGroup = new QButtonGroup(this);
    m_pDisplayGroup->setExclusive(true);
    const char* displayIcons[3] = {"GeometryShowNone", "GeometryShowSingle", "GeometryShowAll"};
    const QString displayTips[3] = {tr("tooltip Geometry Window Display Geometries None"),
                                    tr("tooltip Geometry Window Display Geometries Single"),
                                    tr("tooltip Geometry Window Display Geometries All")};
    const int menuIds[3] = {-1, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // The cast holds only because the last argument makes iconButton create a
        // CContextMenuPushButton.
        auto* b = static_cast<GUI::CContextMenuPushButton*>(iconButton(displayIcons[i], displayTips[i], true));
        b->setCheckable(true);
        b->SetId(menuIds[i]);
        b->SetOnlyWhenChecked(true);
        connect(b, &GUI::CContextMenuPushButton::SigContextMenu, this, &CGeometryPainter::OnContextmenu);
        // The button ids 0, 1 and 2 are the display modes that OnDisplayGeometriesChanged stores.
        m_pDisplayGroup->addButton(b, i);
        m_apDisplay[i] = b;
    }
    // idPressed comes when the mouse button goes down, before the click is completed, and
    // setChecked from code does not raise it.
    connect(m_pDisplayGroup, &QButtonGroup::idPressed, this, &CGeometryPainter::OnDisplayGeometriesChanged);
    inner->addSpacing(50);
    m_pNext = iconButton("GeometrySelectNext", tr("tooltip Geometry Window Select Next Geometry"));
    m_pPrevious = iconButton("GeometrySelectPrevious", tr("tooltip Geometry Window Select Previous Geometry"));
    auto* mapper = new QSignalMapper(this);
    // map is overloaded, and qOverload<>() picks the variant without arguments, which looks up the
    // sending button.
    connect(m_pNext, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
    connect(m_pPrevious, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
    // OnSelectOther reads any value other than 0 as "next".
    mapper->setMapping(m_pNext, 1);
    mapper->setMapping(m_pPrevious, 0);
    connect(mapper, &QSignalMapper::mappedInt, this, &CGeometryPainter::OnSelectOther);
    connect(m_pAddPositive, &QPushButton::clicked, this, &CGeometryPainter::OnAddPos);
    connect(m_pAddNegative, &QPushButton::clicked, this, &CGeometryPainter::OnAddNeg);
    connect(m_pInvertSelected, &QPushButton::clicked, this, &CGeometryPainter::OnInvertSelected);
    connect(m_pDuplicate, &QPushButton::clicked, this, &CGeometryPainter::OnDuplicateSelected);
    connect(m_pDeleteSelected, &QPushButton::clicked, this, &CGeometryPainter::OnDeleteSelected);
    connect(m_pInvertAll, &QPushButton::clicked, this, &CGeometryPainter::OnInvertAll);
    outer->addLayout(inner);
    m_pFinish = new QPushButton(tr("Beenden"), this);
    m_pFinish->setFixedSize(76, 34);
    m_pFinish->setToolTip(tipGeometryPainter(tr("tooltip Geometry Window Beenden")));
    connect(m_pFinish, &QPushButton::clicked, this, &CGeometryPainter::OnFinish);
    outer->addWidget(m_pFinish, 1, Qt::AlignRight);
    outer->addSpacing(4);
    layout->addLayout(outer);

    // CustomizeWindowHint drops the default title bar buttons, so only the title and the close
    // button named here appear.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(m_iWidth, m_iHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Geometry Painter"));

    m_Timer.setInterval(100);
    connect(&m_Timer, &QTimer::timeout, this, &CGeometryPainter::OnTimer);

    for (HDRSlider* s : {m_pExponent, m_pSharpness, m_pIntensity}) s->setValueF(0.5f);
    // The mode is set by hand next to the checked button, since setChecked does not reach
    // OnDisplayGeometriesChanged.
    m_Display.iDisplayMode = 0;
    m_apDisplay[0]->setChecked(true);
}

CGeometryPainter::~CGeometryPainter() = default;

void CGeometryPainter::LoadSlots() {
    for (int i = 0; i < kGeometryShapes; ++i) m_pLabel->Slot(i)->LoadFromPicker(m_pPicker);
}

// A null picker leaves the previous one in place. The slots are loaded before the modal run
// because showEvent already renders them. The pointer is not cleared after the run, so the picker
// has to stay valid as long as slots of this dialog may still be called.
bool CGeometryPainter::Show(HDRPositionPicker* picker, const QString& title) {
    if (!picker) {
        kf::log::write("CGeometryPainter::Show() -> Return value: 0\n");
        return false;
    }
    m_pPicker = picker;
    m_pTitle->setText(title);
    LoadSlots();
    const bool result = GUI::CDialog::Show() != GUI::CDialog::eCONTROLLED_CLOSED;
    kf::log::write("CGeometryPainter::Show() -> Return value: %d\n", result ? 1 : 0);
    return result;
}

// Redraws from the slots and does not load the picker again, so a refresh that follows the
// dialog's own announcement starts no new one.
bool CGeometryPainter::RefreshIfVisible() {
    if (!isVisible()) return false;
    UpdateControls();
    return true;
}

// The view comes first, then the states from the selection, the number of used slots and the first
// free one. Duplicating needs both a selection and a free slot; stepping needs at least two
// shapes.
void CGeometryPainter::UpdateControls() {
    m_pLabel->RenderView();
    const bool sel = m_pLabel->SelectedIndex() >= 0;
    const int n = m_pLabel->UsedCount();
    const bool free = m_pLabel->FirstUnused() >= 0;
    for (HDRSlider* s : {m_pExponent, m_pSharpness, m_pIntensity}) s->setEnabledSilent(sel);
    m_pReset->setEnabled(n > 0);
    m_pInvertAll->setEnabled(n > 0);
    m_pAddPositive->setEnabled(free);
    m_pAddNegative->setEnabled(free);
    m_pInvertSelected->setEnabled(sel);
    m_pDeleteSelected->setEnabled(sel);
    m_pDuplicate->setEnabled(sel && free);
    m_pNext->setEnabled(n > 1);
    m_pPrevious->setEnabled(n > 1);
    update();
}

// Writes into the selected slot only; the picker learns of it through OnUpdateGeometry. Without a
// selection the slider values go nowhere.
void CGeometryPainter::SyncSlidersToShape() {
    const int s = m_pLabel->SelectedIndex();
    if (s < 0) return;
    SGeometryShape& shape = m_pLabel->Slot(s)->m_Shape;
    shape.fExponent.Set(m_pExponent->getValueF());
    shape.fSharpness.Set(m_pSharpness->getValueF());
    shape.fIntensity.Set(m_pIntensity->getValueF());
}

// ---- slots ----

void CGeometryPainter::OnUpdate() { UpdateControls(); }

// Runs while a slider is being changed: the view follows, but the picker is not announced yet.
void CGeometryPainter::OnSliderControlUpdated() {
    SyncSlidersToShape();
    UpdateControls();
}

void CGeometryPainter::OnSliderControlFinished() {
    SyncSlidersToShape();
    OnUpdateGeometry();
}

void CGeometryPainter::OnReset() {
    if (!m_pPicker) return;
    if (kfdialogs::SafetyQuestions()) {
        if (!GUI::Dialogs().Question(this, tr("Alle Geometrien löschen"),
                                     tr("Sollen alle Geometrien wirklich gelöscht werden?"), tr("Ja"), tr("Nein")))
            return;
    } else {
        kf::log::write("CGeometryPainter::OnReset() -> Security query suppressed.\n");
    }
    // The picker is cleared first and the slots are then read back from it. Without LoadSlots,
    // OnUpdateGeometry would write the old shapes straight back.
    m_pPicker->ResetToDefault(true);
    LoadSlots();
    OnUpdateGeometry();
}

void CGeometryPainter::OnAddPos() {
    if (!m_pPicker) return;
    // AddGeometry selects the new shape and emits SigSelectionChanged, so the sliders already show
    // its values when the picker is written.
    m_pLabel->AddGeometry(true);
    OnUpdateGeometry();
}

void CGeometryPainter::OnAddNeg() {
    if (!m_pPicker) return;
    m_pLabel->AddGeometry(false);
    OnUpdateGeometry();
}

// Only the selection moves and no shape changes, so the picker is neither written nor announced.
void CGeometryPainter::OnSelectOther(int iMode) {
    m_pLabel->SelectOther(iMode != 0);
    UpdateControls();
}

void CGeometryPainter::OnMoveGeometry(int iIdx) {
    // Three groups of left, right, up and down, with steps of 1, 5 and 10 pixels, so the index is
    // 4 * group + direction. Index 6 = 4 * 1 + 2 moves five pixels up.
    static const int steps[12][2] = {{-1, 0}, {1, 0},   {0, -1}, {0, 1},   {-5, 0}, {5, 0},
                                     {0, -5}, {0, 5},   {-10, 0}, {10, 0}, {0, -10}, {0, 10}};
    const int s = m_pLabel->SelectedIndex();
    // Only a shape at rest in the selected state moves; one that is being resized with the mouse
    // is left alone.
    if (s >= 0 && iIdx >= 0 && iIdx < 12 && m_pLabel->Slot(s)->m_eState == CGeometry::eSELECTED) {
        CGeometry* g = m_pLabel->Slot(s);
        g->SetCenter(g->Center() + QPoint(steps[iIdx][0], steps[iIdx][1]));
    }
    OnUpdateGeometry();
}

void CGeometryPainter::OnInvertSelected() {
    if (!m_pPicker) return;
    const int s = m_pLabel->SelectedIndex();
    if (s >= 0) m_pLabel->InvertGeometry(unsigned(s));
    OnUpdateGeometry();
}

void CGeometryPainter::OnDuplicateSelected() {
    if (!m_pPicker) return;
    m_pLabel->DuplicateSelected();
    OnUpdateGeometry();
}

void CGeometryPainter::OnDeleteSelected() {
    if (!m_pPicker) return;
    // When the last shape goes, no selection signal comes, and the sliders keep their values while
    // UpdateControls disables them.
    m_pLabel->DeleteSelected();
    OnUpdateGeometry();
}

void CGeometryPainter::OnInvertAll() {
    if (!m_pPicker) return;
    // InvertGeometry skips unused slots, so all indices can be passed; the picker is announced
    // once for the whole set.
    for (int i = 0; i < kGeometryShapes; ++i) m_pLabel->InvertGeometry(unsigned(i));
    OnUpdateGeometry();
}

void CGeometryPainter::OnFinish() { accept(); }

void CGeometryPainter::OnDisplayGeometriesChanged(int iButtonId) {
    // Any id other than 1 and 2 falls back to mode 0, which shows no overlay.
    m_Display.iDisplayMode = iButtonId == 1 ? 1 : iButtonId == 2 ? 2 : 0;
    UpdateControls();
}

// A right click on a checked display button offers nothing yet.
void CGeometryPainter::OnContextmenu(int, const QPoint&) {}

void CGeometryPainter::OnTimer() {
    if (!m_pPicker || !isVisible()) return;
    // The phase advances by the measured time and not by the nominal 100 ms, so late timer events
    // do not slow it down.
    m_pLabel->AdvancePhase(float(MP_UI_GetElapsedMs(m_dTimeStamp)));
    m_dTimeStamp = MP_UI_GetTimeStamp();
    // A repaint is enough here, because paintEvent draws the phase over the stored pixmap without
    // rendering the mask again.
    m_pLabel->update();
}

// Rewrites the picker as a whole: the reset comes first so that no deleted shape survives, then
// all slots are stored, and a single announcement follows, so listeners do not meet a half-filled
// picker.
void CGeometryPainter::OnUpdateGeometry() {
    if (!m_pPicker) return;
    m_pPicker->ResetToDefault(true);
    for (int i = 0; i < kGeometryShapes; ++i) m_pLabel->Slot(i)->StoreToPicker(m_pPicker);
    m_pPicker->EmitValueUpdated();
    UpdateControls();
}

// The counterpart of SyncSlidersToShape: the sliders take the values of the newly selected shape.
// The signal has to come after the slot's state is set, or SelectedIndex() would miss it.
void CGeometryPainter::OnSelectionChanged() {
    const int s = m_pLabel->SelectedIndex();
    if (s < 0) return;
    const SGeometryShape& shape = m_pLabel->Slot(s)->m_Shape;
    m_pExponent->setValueF(shape.fExponent.value);
    m_pSharpness->setValueF(shape.fSharpness.value);
    m_pIntensity->setValueF(shape.fIntensity.value);
}

// ---- events ----

void CGeometryPainter::showEvent(QShowEvent* event) {
    int w = 0, h = 0;
    // Called for the size alone; the pixels are fetched again by RenderView. Without an image
    // source the size stays 0 x 0 and nothing is rendered.
    if (m_CurrentImage) m_CurrentImage(w, h);
    m_pLabel->SetImageSize(w, h);
    // A fresh time stamp keeps the time the dialog was hidden out of the first phase step.
    m_dTimeStamp = MP_UI_GetTimeStamp();
    m_Timer.start(100);
    UpdateControls();
    // The dialog itself takes the focus, so that none of its buttons or sliders holds it at the
    // start.
    setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void CGeometryPainter::hideEvent(QHideEvent* event) {
    // A size of 0 makes RenderView return early, so a refresh of the hidden dialog does not draw
    // the image.
    m_pLabel->SetImageSize(0, 0);
    m_Timer.stop();
    QDialog::hideEvent(event);
}

// The label reads this flag through its pointer; from here on it draws the shapes and, depending
// on the mode, the veil.
void CGeometryPainter::enterEvent(QEnterEvent* event) {
    m_Display.bMouseInside = true;
    UpdateControls();
    QDialog::enterEvent(event);
}

void CGeometryPainter::leaveEvent(QEvent* event) {
    // A leave event can also arrive while the cursor is still over the dialog, for instance when a
    // popup opens, so the real position decides whether the shapes disappear.
    if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_Display.bMouseInside = false;
        UpdateControls();
    }
    QDialog::leaveEvent(event);
}
