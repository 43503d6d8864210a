/*
 * Keeps one integer in step between a slider and an optional spin box, and tells listeners when it
 * changes and when a change is complete. Build creates the widgets for both constructors. User
 * input arrives through SliderUpdated and SpinBoxUpdated, program input through SetValue and
 * SetValueF, and these paths meet in Apply, the one place that changes the value after
 * construction. The methods ending in F work on the position within the range, from 0 to 1,
 * instead of the integer.
 */
#include "gui/slider.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "gui/helper.h"
#include "gui/log.h"
#include "gui/opacity_widgets.h"
#include "gui/spin_boxes.h"

namespace GUI {

namespace {
template <typename L>
L* newLayout() {
    auto* l = new L();
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}
}  // namespace

QVBoxLayout* NewVBoxLayout() { return newLayout<QVBoxLayout>(); }
QHBoxLayout* NewHBoxLayout() { return newLayout<QHBoxLayout>(); }
QGridLayout* NewGridLayout() { return newLayout<QGridLayout>(); }

CSlider::CSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText)
    : QWidget(parent) {
    Build(title, leftText, rightText, QString(), 0, 100, false, 0);
}

CSlider::CSlider(QWidget* parent, const QString& title, const QString& leftText, const QString& rightText,
                 const QString& unitText, int min, int max, int spinBoxWidth)
    : QWidget(parent) {
    Build(title, leftText, rightText, unitText, min, max, true, spinBoxWidth);
}

// Takes the first row whose threshold the range reaches, so the rows must stay in descending
// order. A range of 0..100 reaches 60 and steps by 5; one below 30 steps by 1.
int CSlider::SingleStepForRange(int min, int max) {
    const int d = max - min;
    static const std::pair<int, int> table[] = {{15000, 1000}, {7500, 500}, {3000, 250}, {1500, 100}, {750, 50},
                                                {300, 25},     {150, 10},   {60, 5},     {30, 2}};
    for (const auto& [from, step] : table)
        if (d >= from) return step;
    return 1;
}

void CSlider::Build(const QString& title, const QString& leftText, const QString& rightText, const QString& unitText,
                    int min, int max, bool withSpinBox, int spinBoxWidth) {
    m_iMin = min;
    m_iMax = max;
    m_iValue = m_iLastValue = (min + max) / 2;
    m_bWithSpinBox = withSpinBox;

    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    auto* a = new QHBoxLayout();
    auto* b = new QHBoxLayout();
    auto* c = new QHBoxLayout();
    auto* d = new QHBoxLayout();
    grid->addLayout(a, 0, 0);
    grid->addLayout(b, 0, 1);
    grid->addLayout(c, 0, 2);
    v->setSpacing(4);
    v->addLayout(grid);
    v->addLayout(d);

    m_pLeftLabel = new COpacityLabel(leftText, this);
    m_pLeftLabel->SetDeferredStyleSheet(QStringLiteral("font: 9px;"));
    m_pRightLabel = new COpacityLabel(rightText, this);
    m_pRightLabel->SetDeferredStyleSheet(QStringLiteral("font: 9px;"));
    m_pTitleLabel = new COpacityLabel(title, this);
    m_pTitleLabel->SetDeferredStyleSheet(QStringLiteral("font: 10px;"));

    a->addWidget(m_pLeftLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    a->addStretch();
    // With a spin box the title moves to the left cell, the middle cell is only a 2-pixel gap, and
    // the right cell holds the box, the unit and the right caption. Without one the title stands
    // centred in the middle cell.
    if (withSpinBox) {
        b->addSpacing(2);
        m_pUnitLabel = new COpacityLabel(unitText, this);
        m_pUnitLabel->SetDeferredStyleSheet(QStringLiteral("font: 10px;"));
        a->addWidget(m_pTitleLabel, 0, Qt::AlignRight | Qt::AlignVCenter);
        m_pSpinBox = new CSpinBoxExt(this, min, max);
        if (spinBoxWidth > 0) m_pSpinBox->setFixedWidth(spinBoxWidth);
        m_pSpinBox->SetValue((min + max) / 2, true);
        c->addWidget(m_pSpinBox, 0, Qt::AlignLeft | Qt::AlignVCenter);
        connect(m_pSpinBox, &CSpinBoxExt::SigValueChanged, this, &CSlider::SpinBoxUpdated);
        c->addSpacing(2);
        c->addWidget(m_pUnitLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        b->addWidget(m_pTitleLabel, 0, Qt::AlignCenter);
    }
    c->addStretch();
    c->addWidget(m_pRightLabel, 0, Qt::AlignRight | Qt::AlignBottom);

    m_pSlider = new COpacitySlider(min, max, this);
    m_pSlider->SetValue((min + max) / 2, true);
    d->addWidget(m_pSlider);
    connect(m_pSlider, &COpacitySlider::SigValueChanged, this, &CSlider::SliderUpdated);
    // The release needs the same slot, because Apply sends SigControlFinished only when the handle
    // is no longer held.
    connect(m_pSlider, &COpacitySlider::SigSliderReleased, this, &CSlider::SliderUpdated);
    m_pSlider->setSingleStep(std::clamp(SingleStepForRange(min, max), 1, 1000));
    SetOpacity(1.0f);
}

// Relative position of the value: 25 in 0..100 gives 0.25. An empty or reversed range gives 0
// instead of a division by zero.
float CSlider::GetValueF() const {
    const int span = m_iMax - m_iMin;
    if (span <= 0) return 0.0f;
    return std::clamp(float(m_iValue - m_iMin) / float(span), 0.0f, 1.0f);
}

void CSlider::SetValueF(float x, bool silent) { SetValue(Helper::Interpolate(m_iMin, m_iMax, x), silent); }

// m_iLastValue is the value last reported or silently accepted, not the last one shown. While the
// handle is held, changes are reported only with tracking on. Dragging from 50 over 60 to 70 with
// tracking off gives one SigValueChanged and one SigControlFinished on release; with tracking on,
// 60 and 70 are reported during the drag and the release adds only SigControlFinished.
void CSlider::Apply(int v, bool held, bool emitSignals) {
    v = Helper::ClampBetween(v, m_iMin, m_iMax);
    if (m_pSlider) m_pSlider->SetValue(v, true);
    // The silent flag keeps the spin box from sending SigValueChanged back into Apply through
    // SpinBoxUpdated.
    if (m_pSpinBox) m_pSpinBox->SetValue(v, true);
    m_iValue = v;
    if (held) {
        if (m_bTracking && m_iValue != m_iLastValue) {
            m_iLastValue = m_iValue;
            m_bChangePending = true;
            emit SigValueChanged();
        }
        return;
    }
    if (m_iValue != m_iLastValue) {
        // A silent call takes over the value here and clears the pending mark below, so its change
        // is not reported later.
        m_iLastValue = m_iValue;
        m_bChangePending = true;
        if (emitSignals) emit SigValueChanged();
    }
    if (m_bChangePending) {
        m_bChangePending = false;
        if (emitSignals) emit SigControlFinished();
    }
}

void CSlider::SetValue(int value, bool silent) { Apply(value, false, !silent); }

void CSlider::SliderUpdated() {
    if (m_pSlider) Apply(m_pSlider->value(), m_pSlider->isSliderDown(), true);
}

void CSlider::SpinBoxUpdated() {
    if (m_pSpinBox) Apply(m_pSpinBox->value(), false, true);
}

void CSlider::SetEnabled(bool enabled) {
    if (m_pSlider) m_pSlider->setEnabled(enabled);
    if (m_pSpinBox) m_pSpinBox->setEnabled(enabled);
}

void CSlider::SetDefaultValueF(float x) {
    if (m_pSlider) m_pSlider->SetDefaultValue(Helper::Interpolate(m_iMin, m_iMax, x));
}

void CSlider::SetHasReference(bool on) {
    if (m_pSlider) m_pSlider->SetHasReference(on);
}

void CSlider::SetReferenceValueF(float x) {
    if (m_pSlider) m_pSlider->SetReferenceValue(Helper::Interpolate(m_iMin, m_iMax, x));
}

bool CSlider::IsAtReference() const { return m_pSlider && m_pSlider->IsAtReference(); }

void CSlider::SetColor(const QColor& colour) {
    if (m_pSlider) m_pSlider->SetColor(colour);
}

void CSlider::SetGrooveGradient(const QString& stops) {
    if (m_pSlider) m_pSlider->SetGrooveGradient(stops);
}

void CSlider::TriggerAction(QAbstractSlider::SliderAction action) {
    if (m_pSlider) m_pSlider->triggerAction(action);
}

// The step acts on the slider alone; m_iValue follows once the slider's signal runs SliderUpdated.
void CSlider::SingleStepMinus() {
    if (m_pSlider) m_pSlider->SingleStepMinus();
}

void CSlider::SingleStepPlus() {
    if (m_pSlider) m_pSlider->SingleStepPlus();
}

void CSlider::SetOpacity(float opacity) {
    // The spin box is never faded, so a slider with one stays opaque.
    if (m_bWithSpinBox) opacity = 1.0f;
    for (COpacityLabel* l : {m_pLeftLabel, m_pRightLabel, m_pTitleLabel, m_pUnitLabel})
        if (l) l->SetOpacity(opacity);
    if (m_pSlider) m_pSlider->SetOpacity(opacity);
}

bool CSlider::event(QEvent* e) {
    // Key presses that the child widgets do not accept arrive here. Return and Enter are consumed
    // so that they do not travel on to the dialog, where they could press its default button. If
    // the spin box has the focus, it passes to the slider, which ends the editing.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_pSpinBox && m_pSpinBox->hasFocus() && m_pSlider) {
                m_pSlider->setFocus(Qt::OtherFocusReason);
                Log(QStringLiteral("GUI::CSlider::event() -> Focus of spinbox removed."));
            }
            e->accept();
            return true;
        }
        return false;
    }
    return QWidget::event(e);
}

}  // namespace GUI
