/*
 * Builds the scrolling panel of RAW controls from the descriptions in the value container and
 * keeps the controls and the window's value block in step. A user change runs from a control
 * through OnControlUpdated and StoreValue into the block, and SigUpdate then requests the refresh;
 * in the other direction UpdateFromValues loads the block into the controls. The window and its
 * value container must exist before the panel is constructed, because without them no value
 * controls are built. Group selection and the opening of modified groups are only noted at first
 * and take effect in the next UpdateFromValues that gets through.
 */
#include "gui/raw/raw_module_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalMapper>
#include <QVBoxLayout>
#include <cmath>

#include "core/mp_settings.h"
#include "gui/dialog_service.h"
#include "gui/helper.h"
#include "gui/icons.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_host.h"

namespace {

// fromRgb ignores any alpha in the value and yields an opaque colour.
QColor accentColour() { return QColor::fromRgb(QRgb(MP_UI_GetAccentColor())); }

// A widget rather than a layout spacer, so that ApplyGroupSelection can hide the gap together with
// its group.
QWidget* spacer(QWidget* parent, int w, int h) {
    auto* s = new QWidget(parent);
    s->setFixedSize(w, h);
    return s;
}

// Null while there is no window; the callers test for that before they read descriptions.
CRawModuleValueContainer* container() {
    CRawModule* w = CRawModule::Instance();
    return w ? w->ValueContainer() : nullptr;
}

// The window's current values; a panel without window edits a block of its own.
SRawModuleData& currentData() {
    // Static, so the returned reference stays valid and all calls without a window see the same
    // block.
    static SRawModuleData orphan;
    CRawModule* w = CRawModule::Instance();
    return w ? w->m_Data : orphan;
}

QPushButton* flatButton(QWidget* parent, int w, int h, const char* icon, const QString& tip) {
    auto* b = new QPushButton(parent);
    b->setFlat(true);
    b->setFixedSize(w, h);
    b->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
    b->setToolTip(Helper::RichToolTip(tip));
    return b;
}

}  // namespace

// ---- controls ----

CRawModuleSlider::CRawModuleSlider(QWidget* parent, const SRawModuleSliderDesc& desc)
    : CRawModuleControl(desc, parent, desc.caption, desc.leftText, desc.rightText, desc.unit, desc.minimum,
                        desc.maximum, 40) {}

CRawModuleSpinBox::CRawModuleSpinBox(QWidget* parent, const SRawModuleSpinBoxDesc& desc)
    : CRawModuleControl(desc, parent, desc.minimum, desc.maximum) {}

CRawModuleCheckBox::CRawModuleCheckBox(QWidget* parent, const SRawModuleCheckBoxDesc& desc)
    : CRawModuleControl(desc, parent) {}

// ---- panel ----

CRawModuleControls::CRawModuleControls(QWidget* parent) : QScrollArea(parent) {
    // The groups are 310 wide; with the side margins of 8 and 4 that makes 322, which leaves 18 of
    // the 340 for the vertical scroll bar. Wider contents would be cut off, because the horizontal
    // bar is switched off.
    setFixedWidth(340);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    // The panel scrolls: its contents must not make the fixed-size window taller.
    setMinimumHeight(120);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(this);
    m_pLayout = new QVBoxLayout(content);
    m_pLayout->setSpacing(0);
    m_pLayout->setContentsMargins(8, 4, 4, 4);
    // The contents take exactly the size hint of their layout, so they grow and shrink as groups
    // open, close or disappear.
    m_pLayout->setSizeConstraint(QLayout::SetFixedSize);

    // CreateGroups has to precede the steps that look groups up with GetGroup. Widgets are added
    // to a group in the order of these calls, so the default buttons come last.
    InitDefaultValues();
    CreateGroups();
    CreateGridControls();
    CreateSliders();
    CreateCheckBoxes();
    CreateColorControls();
    CreateDefaultButtons();
    // QScrollArea needs the layout in place before setWidget, otherwise the contents stay
    // invisible.
    setWidget(content);
    // Comes after the Create calls because it walks the finished control and group lists.
    ResetState();
}

// Fills m_DefaultData with the default of each description, put through RawNormalise like the
// other values of the block. OnGroupDefaults copies from here. An id without a field yields null
// and is skipped.
void CRawModuleControls::InitDefaultValues() {
    m_DefaultData.Clear();
    CRawModuleValueContainer* c = container();
    if (!c) return;
    for (int i = 0; i < c->Sliders().GetCount(); ++i) {
        const SRawModuleSliderDesc& d = c->Sliders().GetDesc(i);
        if (float* p = m_DefaultData.GetFloatPtr(d.id)) *p = RawNormalise(d.defaultValue, d.minimum, d.maximum);
    }
    for (int i = 0; i < c->SpinBoxes().GetCount(); ++i) {
        const SRawModuleSpinBoxDesc& d = c->SpinBoxes().GetDesc(i);
        if (float* p = m_DefaultData.GetFloatPtr(d.id)) *p = RawNormalise(d.defaultValue, d.minimum, d.maximum);
    }
    for (int i = 0; i < c->CheckBoxes().GetCount(); ++i) {
        const SRawModuleCheckBoxDesc& d = c->CheckBoxes().GetDesc(i);
        if (int32_t* p = m_DefaultData.GetBoolPtr(d.id)) *p = d.defaultState ? 1 : 0;
    }
}

void CRawModuleControls::CreateGroups() {
    for (int i = 0; i < kRawGroupCount; ++i) {
        // Groups left out here have no entry in m_Groups, so a list position is not a group
        // number: if only group 2 is missing, group 3 sits at position 2. GetGroupIndex does the
        // translation.
        if (!AvailableGroups().contains(i)) continue;
        // The gap above a group: none for group 0, 16 pixels for group 9, 6 for the others.
        const int h = i == 0 ? 0 : (i == 9 ? 16 : 6);
        QWidget* content = m_pLayout->parentWidget();
        QWidget* s = spacer(content, 0, h);
        auto* g = new CRawModuleGroup(content);
        g->setFixedWidth(310);
        g->setStyleSheet(QStringLiteral("QGroupBox { padding-top: 0px; }"));
        g->setTitle(CRawModuleValueContainer::GetGroupName(i));
        g->m_iGroup = i;
        connect(g, &HDRCollapsible::collapse, this, &CRawModuleControls::OnCollapseGroup);
        // Spacer and group are appended as a pair, because ApplyGroupSelection reads both lists
        // with the same index.
        m_GroupSpacers.append(s);
        m_Groups.append(g);
        m_pLayout->addWidget(s);
        m_pLayout->addWidget(g);
    }
}

// Null when the group was not built; callers then leave the control unplaced or skip their work.
CRawModuleGroup* CRawModuleControls::GetGroup(int group) const {
    const int k = GetGroupIndex(group);
    return k >= 0 ? m_Groups.at(k) : nullptr;
}

// Searches by group number. The result -1 covers a group that was not built as well as a number
// that names no group.
int CRawModuleControls::GetGroupIndex(int group) const {
    for (int k = 0; k < m_Groups.size(); ++k)
        if (m_Groups.at(k)->m_iGroup == group) return k;
    return -1;
}

// Without a distortion group no grid controls are built, hence the null tests in the grid slots
// and in UpdateFromValues.
void CRawModuleControls::CreateGridControls() {
    CRawModuleGroup* g = GetGroup(kRawGroupDistortion);
    if (!g) return;
    g->addWidget(spacer(g, 0, 10));
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout();
    left->setContentsMargins(0, 0, 0, 0);
    m_pGridButton = flatButton(g, 26, 52, "RAWadjust_grid", tr("tooltip Raw Adjust Window Grid"));
    m_pGridButton->setCheckable(true);
    connect(m_pGridButton, &QPushButton::toggled, this, &CRawModuleControls::OnGridEnable);
    left->addWidget(m_pGridButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    g->registerWidget(m_pGridButton);
    auto* right = new QVBoxLayout();
    right->setContentsMargins(0, 0, 0, 0);
    // Builds one slider line with an indent of 12 pixels. The value is set before the signal is
    // connected, so the start value cannot reach the slot.
    auto makeSlider = [&](const QString& caption, const QString& tip, float value, void (CRawModuleControls::*slot)()) {
        auto* line = new QHBoxLayout();
        line->setContentsMargins(0, 0, 0, 0);
        QWidget* s = spacer(g, 12, 0);
        line->addWidget(s, 0, Qt::AlignLeft);
        g->registerWidget(s);
        auto* slider = new GUI::CSlider(g, caption, QStringLiteral("-"), QStringLiteral("+"));
        slider->setToolTip(Helper::RichToolTip(tip));
        slider->SetGrooveGradient(QStringLiteral("stop:0 #3f3f3f, stop:1 #dfdfdf"));
        slider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
        // The same 0.5 that ResetState gives to grid size and opacity.
        slider->SetDefaultValueF(0.5f);
        slider->SetValueF(value, true);
        slider->SetTracking(true);
        connect(slider, &GUI::CSlider::SigValueChanged, this, slot);
        line->addWidget(slider);
        g->registerWidget(slider);
        right->addLayout(line);
        return slider;
    };
    m_pGridSizeSlider = makeSlider(tr("Größe"), tr("tooltip Raw Adjust Window Grid Size"), m_fGridSize,
                                   &CRawModuleControls::OnGridSize);
    m_pGridOpacitySlider = makeSlider(tr("Sichtbarkeit"), tr("tooltip Raw Adjust Window Grid Visibility"),
                                      m_fGridOpacity, &CRawModuleControls::OnGridOpacity);
    row->addLayout(left);
    row->addLayout(right);
    g->addLayout(row, true);
    g->addWidget(spacer(g, 0, 15));
}

void CRawModuleControls::CreateSliders() {
    CRawModuleValueContainer* c = container();
    if (!c) return;
    const QColor accent = accentColour();
    for (int i = 0; i < c->Sliders().GetCount(); ++i) {
        const SRawModuleSliderDesc& d = c->Sliders().GetDesc(i);
        // Values outside AvailableFloatValues get no slider, yet InitDefaultValues and
        // OnGroupDefaults still cover them, because those walk the descriptions.
        if (!AvailableFloatValues().contains(d.id)) continue;
        auto* s = new CRawModuleSlider(this, d);
        s->SetGrooveGradient(d.grooveGradient);
        s->setFixedWidth(286);
        s->SetValueF(0.0f, true);
        // Default and reference are separate marks. The reference is the described default, and
        // UpdateChangedGroups tests against it; the default value set here lasts only until
        // SetDefaultsFromValues replaces it with a value from the block.
        s->SetDefaultValueF(0.0f);
        s->SetHasReference(true);
        s->SetReferenceValueF(RawNormalise(d.defaultValue, d.minimum, d.maximum));
        s->SetColor(accent);
        s->setToolTip(Helper::RichToolTip(d.tooltip));
        if (CRawModuleGroup* g = GetGroup(d.group)) {
            if (d.spaceBefore > 0) g->addWidget(spacer(g, 0, d.spaceBefore));
            g->addWidget(s);
        }
        // A slider whose group was not built still joins the list and so takes part in storing and
        // updating.
        m_Sliders.append(s);
        connect(s, &GUI::CSlider::SigControlFinished, this, &CRawModuleControls::OnControlUpdated);
    }
}

// Works like CreateSliders, with a state as the reference. Check boxes are given no default value
// of their own, so SetDefaultsFromValues leaves them out.
void CRawModuleControls::CreateCheckBoxes() {
    CRawModuleValueContainer* c = container();
    if (!c) return;
    const QColor accent = accentColour();
    for (int i = 0; i < c->CheckBoxes().GetCount(); ++i) {
        const SRawModuleCheckBoxDesc& d = c->CheckBoxes().GetDesc(i);
        if (!AvailableBoolValues().contains(d.id)) continue;
        auto* b = new CRawModuleCheckBox(this, d);
        b->setText(d.caption);
        b->SetHasReference(true);
        b->SetReferenceState(d.defaultState);
        b->SetColor(accent);
        b->setToolTip(Helper::RichToolTip(d.tooltip));
        if (CRawModuleGroup* g = GetGroup(d.group)) {
            if (d.spaceBefore > 0) g->addWidget(spacer(g, 0, d.spaceBefore));
            g->addWidget(b);
        }
        m_CheckBoxes.append(b);
        connect(b, &GUI::CCheckBox::SigValueChanged, this, &CRawModuleControls::OnControlUpdated);
    }
}

void CRawModuleControls::CreateColorControls() {
    CRawModuleGroup* g = GetGroup(kRawGroupWhiteBalance);
    CRawModuleValueContainer* c = container();
    if (!g || !c) return;
    g->addWidget(spacer(g, 0, 15));
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("Farbe"), g);
    // Stretch 1 gives the caption the spare width and pushes the buttons and spin boxes to the
    // right.
    row->addWidget(label, 1, Qt::AlignLeft);
    g->registerWidget(label);
    m_pPipetteButton = flatButton(g, 22, 22, "Pipette", tr("tooltip Raw Adjust Window Weißabgleich Farbe Pipette"));
    m_pPipetteButton->setCheckable(true);
    m_pPipetteButton->setChecked(false);
    // Connected after the state is set, so building the panel emits no SigPipette.
    connect(m_pPipetteButton, &QPushButton::toggled, this, &CRawModuleControls::OnPipette);
    m_pColorResetButton =
        flatButton(g, 22, 22, "Reset", tr("tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen"));
    connect(m_pColorResetButton, &QPushButton::clicked, this, &CRawModuleControls::OnResetColor);
    QWidget* gap1 = spacer(g, 22, 0);
    QWidget* gap2 = spacer(g, 10, 0);
    for (QWidget* w : {static_cast<QWidget*>(m_pPipetteButton), gap1, static_cast<QWidget*>(m_pColorResetButton),
                       gap2}) {
        row->addWidget(w, 0, Qt::AlignRight);
        g->registerWidget(w);
    }
    const QColor accent = accentColour();
    // Unlike sliders and check boxes, spin boxes pass no availability filter. The order of the
    // descriptions matters, since OnSetColor assigns the colour channels by index.
    for (int i = 0; i < c->SpinBoxes().GetCount(); ++i) {
        const SRawModuleSpinBoxDesc& d = c->SpinBoxes().GetDesc(i);
        auto* s = new CRawModuleSpinBox(g, d);
        s->setFixedWidth(34);
        s->SetHasReference(true);
        // Reference and start value are given in the units of the description here, not in the
        // normalised form that the sliders take.
        s->SetReferenceValue(d.defaultValue);
        s->SetColor(accent);
        s->SetValue(d.minimum, true);
        s->SetBaseStyleSheet(d.styleSheet + QStringLiteral(" QSpinBox::up-button { width: 0px; height: 0px; } "
                                                           "QSpinBox::down-button { width: 0px; height: 0px; }"));
        s->setToolTip(Helper::RichToolTip(d.tooltip));
        if (GetGroup(d.group)) {
            row->addWidget(s, 0, Qt::AlignRight);
            g->registerWidget(s);
        }
        m_SpinBoxes.append(s);
        connect(s, &GUI::CSpinBoxExt::SigValueChanged, this, &CRawModuleControls::OnControlUpdated);
    }
    g->addLayout(row, true);
    // Tab goes from the reset button to the pipette, against their order in the row.
    setTabOrder(m_pColorResetButton, m_pPipetteButton);
}

// Adds one button per group in the order of m_Groups; UpdateDefaultButtons relies on that to pair
// them by index.
void CRawModuleControls::CreateDefaultButtons() {
    for (CRawModuleGroup* g : m_Groups) {
        g->addWidget(spacer(g, 0, 20));
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        auto* mapper = new QSignalMapper(this);
        connect(mapper, &QSignalMapper::mappedInt, this, &CRawModuleControls::OnGroupDefaults);
        QPushButton* b =
            flatButton(this, 26, 26, "RAWToDefault", tr("tooltip Raw Adjust Window Group Defaults"));
        row->addWidget(b, 0, Qt::AlignLeft);
        m_DefaultButtons.append(b);
        g->registerWidget(b);
        // The mapped number is the group number, not the list position, because OnGroupDefaults
        // compares it with the group of each description.
        mapper->setMapping(b, g->m_iGroup);
        // The parameterless map() identifies the button through sender(), so it must be triggered
        // by the button's own signal.
        connect(b, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
        g->addLayout(row, true);
    }
}

// Returns the view state to a closed list with no selection and no grid, and reads the active
// flags anew. The value block is not touched. Marking the selection as changed makes the next
// effective UpdateFromValues lay out the groups again.
void CRawModuleControls::ResetState() {
    m_bOpenModifiedGroups = false;
    m_bSelectionChanged = true;
    m_iSelectedGroup = -1;
    m_bGridEnabled = false;
    m_fGridSize = 0.5f;
    m_fGridOpacity = 0.5f;
    CRawModuleValueContainer* c = container();
    // Without a container the controls count as inactive.
    for (CRawModuleSlider* s : m_Sliders) s->m_bActive = c && c->IsFloatActive(s->m_Desc.id);
    for (CRawModuleSpinBox* s : m_SpinBoxes) s->m_bActive = c && c->IsFloatActive(s->m_Desc.id);
    for (CRawModuleCheckBox* b : m_CheckBoxes) b->m_bActive = c && c->IsBoolActive(b->m_Desc.id);
    for (CRawModuleGroup* g : m_Groups) g->setExpanded(false);
}

// Writes x to the field of this id and returns whether that was a real change. Differences below
// kRawValueEpsilon are ignored, so a control that merely shows the stored value triggers no
// update. The comparison uses the clamped stored value: a stored 1.2 counts as 1.0, and a control
// at 1.0 reports no change.
bool CRawModuleControls::StoreValue(int id, float x) {
    float* p = currentData().GetFloatPtr(id);
    const float stored = p ? RawClamp01(*p) : 0.0f;
    if (std::fabs(x - stored) < kRawValueEpsilon || !p) return false;
    *p = RawClamp01(x);
    return true;
}

// Does not ask which control sent the signal: it compares all of them with the block and sends at
// most one request, however many differ.
void CRawModuleControls::OnControlUpdated() {
    bool changed = false;
    // The |= evaluates its right side even when changed is already true; a short-circuiting ||
    // would stop storing after the first difference.
    for (CRawModuleSlider* s : m_Sliders) changed |= StoreValue(s->m_Desc.id, s->GetValueF());
    for (CRawModuleSpinBox* s : m_SpinBoxes) changed |= StoreValue(s->m_Desc.id, s->GetValueF());
    for (CRawModuleCheckBox* b : m_CheckBoxes) {
        int32_t* p = currentData().GetBoolPtr(b->m_Desc.id);
        if (!p || b->isChecked() == (*p != 0)) continue;
        *p = b->isChecked() ? 1 : 0;
        changed = true;
    }
    // Value changes send 7, while changes to the grid or the group selection send 4.
    if (changed) emit SigUpdate(7);
}

// If the button itself was toggled, the states already agree. For any other caller the button is
// brought into line with its signals blocked, since its toggled signal would run this slot again
// and SigPipette would go out twice.
void CRawModuleControls::OnPipette(bool bState) {
    if (m_pPipetteButton && m_pPipetteButton->isChecked() != bState) {
        const bool blocked = m_pPipetteButton->blockSignals(true);
        m_pPipetteButton->setChecked(bState);
        m_pPipetteButton->blockSignals(blocked);
    }
    emit SigPipette(bState);
}

// Writes the colour straight into the block, past the spin boxes, which show it after the next
// effective UpdateFromValues. Unlike OnControlUpdated, it requests an update even if the colour is
// the same.
void CRawModuleControls::OnSetColor(QColor Color) {
    CRawModuleValueContainer* c = container();
    if (c) {
        const int channels[3] = {Color.red(), Color.green(), Color.blue()};
        // Red, green and blue go to the first three descriptions in this order; with fewer
        // descriptions the remaining channels are dropped.
        for (int k = 0; k < 3 && k < c->SpinBoxes().GetCount(); ++k) {
            const SRawModuleSpinBoxDesc& d = c->SpinBoxes().GetDesc(k);
            if (float* p = currentData().GetFloatPtr(d.id)) *p = RawNormalise(channels[k], d.minimum, d.maximum);
        }
    }
    emit SigUpdate(7);
}

// Goes back to the values last set by SetDefaultsFromValues, which can differ from the reference.
// If no spin box had to move and the block already agrees, OnControlUpdated sends nothing.
void CRawModuleControls::OnResetColor() {
    for (CRawModuleSpinBox* s : m_SpinBoxes)
        if (!s->IsDefault()) s->ResetToDefault(true);
    OnControlUpdated();
}

// A number outside 0 to kRawGroupCount - 1 selects the whole list, and returning to it also opens
// the modified groups. The switch itself waits for ApplyGroupSelection.
void CRawModuleControls::OnGroupSelected(int iSelectedGroup) {
    if (!m_Groups.isEmpty() && (iSelectedGroup < 0 || iSelectedGroup >= kRawGroupCount))
        m_bOpenModifiedGroups = true;
    m_bSelectionChanged = true;
    m_iSelectedGroup = iSelectedGroup;
    emit SigUpdate(4);
}

// Only records the state; the grid sliders are enabled or disabled in UpdateFromValues.
void CRawModuleControls::OnGridEnable(bool bState) {
    m_bGridEnabled = bState;
    emit SigUpdate(4);
}

void CRawModuleControls::OnGridSize() {
    if (m_pGridSizeSlider) m_fGridSize = m_pGridSizeSlider->GetValueF();
    emit SigUpdate(4);
}

void CRawModuleControls::OnGridOpacity() {
    if (m_pGridOpacitySlider) m_fGridOpacity = m_pGridOpacitySlider->GetValueF();
    emit SigUpdate(4);
}

// Requests a redraw only if opening or closing a group changed whether the grid should be seen.
// Example: the grid is on and drawn, the whole list is shown and the distortion group is closed;
// IsGridVisible turns false while IsGridDrawn is still true, so 0 is sent. Closing another group
// leaves both equal and sends nothing.
void CRawModuleControls::OnCollapseGroup() {
    CRawModule* w = CRawModule::Instance();
    if (!w || w->IsGridDrawn() == IsGridVisible()) return;
    GUI::Log(QStringLiteral("CRawModuleControls::OnCollapseGroup -> Redraw grid."));
    emit SigUpdate(0);
}

// Resets one group in the block, not in the controls, which follow with the next effective
// UpdateFromValues. If the question is declined, nothing changes and no request is sent.
void CRawModuleControls::OnGroupDefaults(int iGroup) {
    GUI::Log(QStringLiteral("CRawModuleControls::OnGroupDefaults: ") + QString::number(iGroup));
    if (iGroup < 0 || iGroup >= kRawGroupCount) return;
    if (kfraw::RawModuleHost().SafetyQuestions()) {
        if (!GUI::Dialogs().Question(this, tr("Bereich zurücksetzen"),
                                     tr("Sollen die Einstellungen von diesem Bereich auf Standardwerte "
                                        "zurückgesetzt werden?"),
                                     tr("Ja"), tr("Nein")))
            return;
    } else {
        GUI::Log(QStringLiteral("CRawModuleControls::OnGroupDefaults() -> Security query suppressed."));
    }
    SRawModuleData& data = currentData();
    if (CRawModuleValueContainer* c = container()) {
        // Walks the descriptions rather than the panel's controls, so values of the group that
        // have no control are reset as well.
        for (int i = 0; i < c->Sliders().GetCount(); ++i) {
            const SRawModuleSliderDesc& d = c->Sliders().GetDesc(i);
            if (d.group != iGroup) continue;
            if (float* p = data.GetFloatPtr(d.id)) *p = m_DefaultData.GetFloat(d.id);
        }
        for (int i = 0; i < c->SpinBoxes().GetCount(); ++i) {
            const SRawModuleSpinBoxDesc& d = c->SpinBoxes().GetDesc(i);
            if (d.group != iGroup) continue;
            if (float* p = data.GetFloatPtr(d.id)) *p = m_DefaultData.GetFloat(d.id);
        }
        for (int i = 0; i < c->CheckBoxes().GetCount(); ++i) {
            const SRawModuleCheckBoxDesc& d = c->CheckBoxes().GetDesc(i);
            if (d.group != iGroup) continue;
            if (int32_t* p = data.GetBoolPtr(d.id)) *p = m_DefaultData.GetBool(d.id) ? 1 : 0;
        }
    }
    // Must follow the copying, because it takes the new values from the block.
    SetDefaultsFromValues();
    emit SigUpdate(7);
}

// Makes the current block values the defaults of sliders and spin boxes in all groups; the
// reference marks stay as they are. Spin boxes take their default in display units, hence the
// RawDenormalise.
void CRawModuleControls::SetDefaultsFromValues() {
    const SRawModuleData& data = currentData();
    for (CRawModuleSlider* s : m_Sliders) s->SetDefaultValueF(data.GetFloat(s->m_Desc.id));
    for (CRawModuleSpinBox* s : m_SpinBoxes)
        s->SetDefaultValue(RawDenormalise(data.GetFloat(s->m_Desc.id), s->m_Desc.minimum, s->m_Desc.maximum));
}

void CRawModuleControls::UpdateFromValues(bool setControls) {
    // A skipped call loses no pending work: m_bSelectionChanged and m_bOpenModifiedGroups stay set
    // until a call gets through.
    if (!isVisible() || !setControls) return;
    const SRawModuleData& data = currentData();
    for (CRawModuleSlider* s : m_Sliders) s->SetValueF(data.GetFloat(s->m_Desc.id), true);
    bool colourChanged = false;
    for (CRawModuleSpinBox* s : m_SpinBoxes) {
        s->SetValueF(data.GetFloat(s->m_Desc.id), true);
        // The same test as in OnResetColor, so the reset button is enabled exactly when a spin box
        // has something to reset.
        colourChanged |= !s->IsDefault();
    }
    if (m_pColorResetButton) m_pColorResetButton->setEnabled(colourChanged);
    for (CRawModuleCheckBox* b : m_CheckBoxes) b->SetValue(data.GetBool(b->m_Desc.id), true);
    if (m_pGridButton && m_pGridButton->isChecked() != m_bGridEnabled) {
        // With signals on, setChecked would run OnGridEnable and request another update from
        // within this one.
        const bool blocked = m_pGridButton->blockSignals(true);
        m_pGridButton->setChecked(m_bGridEnabled);
        m_pGridButton->blockSignals(blocked);
    }
    for (GUI::CSlider* s : {m_pGridSizeSlider, m_pGridOpacitySlider})
        if (s) s->SetEnabled(m_bGridEnabled);
    if (m_pGridSizeSlider) m_pGridSizeSlider->SetValueF(m_fGridSize, true);
    if (m_pGridOpacitySlider) m_pGridOpacitySlider->SetValueF(m_fGridOpacity, true);
    // The order matters: the changed marks are read from the controls set above, and both the
    // opening of groups and the default buttons depend on those marks.
    ApplyGroupSelection();
    UpdateChangedGroups();
    ExpandChangedGroups();
    UpdateDefaultButtons();
}

// Shows either the one selected group, fixed open without its gap, or the active groups as a
// collapsible list. It runs once per selection change, so other updates leave the layout alone.
void CRawModuleControls::ApplyGroupSelection() {
    if (!m_bSelectionChanged) return;
    CRawModuleValueContainer* c = container();
    // A valid number whose group was not built also gives -1 here and therefore shows the list.
    const int k = GetGroupIndex(m_iSelectedGroup);
    for (int j = 0; j < m_Groups.size(); ++j) {
        CRawModuleGroup* g = m_Groups.at(j);
        const bool active = c && c->IsGroupActive(g->m_iGroup);
        if (k >= 0) {
            m_GroupSpacers.at(j)->setVisible(false);
            g->setVisible(j == k && active);
            g->setCollapsible(false);
        } else {
            m_GroupSpacers.at(j)->setVisible(active);
            g->setVisible(active);
            g->setCollapsible(active);
        }
    }
    m_bSelectionChanged = false;
}

// Clears the marks first, then sets them for groups with at least one control off its reference; a
// group returned to its defaults thus loses its mark.
void CRawModuleControls::UpdateChangedGroups() {
    for (CRawModuleGroup* g : m_Groups) g->setChanged(false);
    auto mark = [&](int group) {
        if (CRawModuleGroup* g = GetGroup(group)) g->setChanged(true);
    };
    for (CRawModuleSlider* s : m_Sliders)
        if (!s->IsAtReference()) mark(s->m_Desc.group);
    for (CRawModuleSpinBox* s : m_SpinBoxes)
        if (!s->IsAtReference()) mark(s->m_Desc.group);
    for (CRawModuleCheckBox* b : m_CheckBoxes)
        if (!b->IsAtReference()) mark(b->m_Desc.group);
}

// Acts once per request and also closes groups without changes. Clearing the flag keeps later
// updates from overriding what the user opens or closes.
void CRawModuleControls::ExpandChangedGroups() {
    if (!m_bOpenModifiedGroups) return;
    for (CRawModuleGroup* g : m_Groups) g->setExpanded(g->isChanged());
    m_bOpenModifiedGroups = false;
}

void CRawModuleControls::UpdateDefaultButtons() {
    if (m_DefaultButtons.isEmpty() || m_DefaultButtons.size() != m_Groups.size()) return;
    for (int k = 0; k < m_DefaultButtons.size(); ++k) {
        // Focus is dropped first, since Qt would otherwise pass it on to another widget when a
        // focused button is disabled.
        m_DefaultButtons.at(k)->clearFocus();
        m_DefaultButtons.at(k)->setEnabled(m_Groups.at(k)->isChanged());
    }
}

// With a single group selected, the grid shows only for the distortion group, and its expanded
// state is not asked. In the list the distortion group must exist and be open. With the grid on
// and no selection, a closed distortion group gives false.
bool CRawModuleControls::IsGridVisible() const {
    if (m_iSelectedGroup >= 0 && m_iSelectedGroup < kRawGroupCount)
        return m_bGridEnabled && m_iSelectedGroup == kRawGroupDistortion;
    CRawModuleGroup* g = GetGroup(kRawGroupDistortion);
    return m_bGridEnabled && g && g->isExpanded();
}
