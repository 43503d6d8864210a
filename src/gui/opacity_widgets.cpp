/*
 * Redraws Qt's label, group box, push button and slider through a painter set to m_fOpacity. Most
 * of the code is the slider. Its value changes either through SetValue, with Qt's signals blocked,
 * or through Qt's own valueChanged; both ways compare with m_iLastValue, so that a change is
 * reported once by SigValueChanged. Press, release and double click are tied together by m_bJumped
 * and m_bDoubleClicked. The colours of handle and groove are applied as a style sheet.
 */
#include "gui/opacity_widgets.h"

#include <QContextMenuEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QTextOption>
#include <QWheelEvent>

#include "gui/helper.h"
#include "gui/log.h"

namespace GUI {

COpacityLabel::COpacityLabel(const QString& text, QWidget* parent) : COpacityBase<QLabel>(parent) {
    QLabel::setText(text);
}

void COpacityLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(m_fOpacity);
    const QRect r = contentsRect();
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawText(QRectF(r.x(), r.y(), r.right() - r.left() + 1, r.bottom() - r.top() + 1), text(), QTextOption());
}

void COpacityLabel::showEvent(QShowEvent* event) {
    // An empty deferred sheet means that none was set, so it does not remove a sheet already
    // applied.
    if (!m_sDeferredStyleSheet.isEmpty() && m_sDeferredStyleSheet != styleSheet()) setStyleSheet(m_sDeferredStyleSheet);
    QWidget::showEvent(event);
}

// The painter covers this widget alone; child widgets paint themselves and have to be faded one by
// one.
void COpacityGroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(m_fOpacity);
    QStyleOptionGroupBox opt;
    initStyleOption(&opt);
    style()->drawComplexControl(QStyle::CC_GroupBox, &opt, &p, this);
}

void COpacityPushButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(m_fOpacity);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
}

COpacitySlider::COpacitySlider(int min, int max, QWidget* parent) : COpacityBase<QSlider>(parent) {
    m_HandleColor = Qt::red;
    const int mid = (min + max) / 2;
    m_iDefaultValue = m_iReferenceValue = m_iLastValue = mid;
    setRange(min, max);
    setValue(mid);
    setOrientation(Qt::Horizontal);
    setSingleStep(1);
    // With a page step of 0 Qt's page action moves nothing; a click on the groove is left to
    // JumpTo at release.
    setPageStep(0);
    setAttribute(Qt::WA_Hover);
    m_pKeyTimer = new QTimer(this);
    m_pKeyTimer->setSingleShot(true);
    m_pKeyTimer->setInterval(100);
    // Connected last, so that setting the range and the middle value above emits no
    // SigValueChanged.
    connect(this, &QSlider::valueChanged, this, &COpacitySlider::ValueChanged);
    connect(this, &QSlider::sliderReleased, this, &COpacitySlider::SliderReleased);
}

// In a range of 0 to 100 at 50, SetValue(130) sets 100 and emits once; repeating it emits nothing.
// A silent call still updates m_iLastValue, so the change is not reported later. Qt's valueChanged
// is blocked here, so listeners need SigValueChanged.
void COpacitySlider::SetValue(int v, bool silent) {
    v = ClampBetweenRange(v);
    {
        const QSignalBlocker block(this);
        setValue(v);
    }
    if (value() != m_iLastValue) {
        m_iLastValue = value();
        if (!silent) emit SigValueChanged();
    }
    // While hidden the sheet is left alone; showEvent brings it up to date.
    if (isVisible()) UpdateStyleSheet();
}

int COpacitySlider::ClampBetweenRange(int v) const { return Helper::ClampBetween(v, minimum(), maximum()); }

void COpacitySlider::SetDefaultValue(int v) { m_iDefaultValue = ClampBetweenRange(v); }
void COpacitySlider::SetReferenceValue(int v) { m_iReferenceValue = ClampBetweenRange(v); }

// The stops are put straight into qlineargradient(), so they have to read like "stop:0 black,
// stop:1 white"; an empty string removes the groove rule.
void COpacitySlider::SetGrooveGradient(const QString& stops) {
    setProperty("kfGradient", !stops.isEmpty());
    if (stops.isEmpty()) m_sGrooveStyle.clear();
    else
        m_sGrooveStyle = QStringLiteral("QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, ") +
                         stops + QStringLiteral("); }");
    if (isVisible()) UpdateStyleSheet();
}

void COpacitySlider::UpdateStyleSheet() {
    QString sheet = m_sGrooveStyle;
    if (m_bHasReference && value() != m_iReferenceValue) {
        QString handle = QStringLiteral("QSlider::handle:horizontal { background: COLOR_TAG0; }"
                                        "QSlider::handle:horizontal:hover { background: COLOR_TAG1; }");
        handle.replace(QStringLiteral("COLOR_TAG0"), m_HandleColor.name());
        handle.replace(QStringLiteral("COLOR_TAG1"), m_HandleColor.lighter(130).name());
        sheet += handle;
    }
    if (sheet != styleSheet()) setStyleSheet(sheet);
}

void COpacitySlider::ValueChanged() {
    UpdateStyleSheet();
    if (value() != m_iLastValue) {
        m_iLastValue = value();
        emit SigValueChanged();
    }
}

void COpacitySlider::SliderReleased() {
    UpdateStyleSheet();
    emit SigSliderReleased();
}

void COpacitySlider::SingleStepMinus() {
    if (!isEnabled()) return;
    Log(QStringLiteral("GUI::COpacitySlider::SingleStepMinus()"));
    SetValue(value() - singleStep(), false);
}

void COpacitySlider::SingleStepPlus() {
    if (!isEnabled()) return;
    Log(QStringLiteral("GUI::COpacitySlider::SingleStepPlus() -> Quantisation: Disabled"));
    SetValue(value() + singleStep(), false);
}

QRect COpacitySlider::HandleRect() const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
}

bool COpacitySlider::IsOnHandle(const QPoint& pos) const { return HandleRect().contains(pos); }

void COpacitySlider::UpdateHoverPart(const QPoint& pos) {
    const int part = IsOnHandle(pos) ? int(QStyle::SC_SliderHandle) : 0;
    if (part != m_iHoverPart) {
        m_iHoverPart = part;
        repaint();
    }
}

bool COpacitySlider::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Left) {
            SingleStepMinus();
            e->accept();
            return true;
        }
        if (k->key() == Qt::Key_Right) {
            SingleStepPlus();
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverMove || e->type() == QEvent::HoverLeave)
        UpdateHoverPart(static_cast<QHoverEvent*>(e)->position().toPoint());
    return QSlider::event(e);
}

void COpacitySlider::keyPressEvent(QKeyEvent* e) {
    // With key repeats every 30 ms, the press at 0 is handled, those at 30, 60 and 90 are dropped
    // and the one at 120 is handled.
    if (m_pKeyTimer->isActive()) return;
    QAbstractSlider::keyPressEvent(e);
    m_pKeyTimer->start();
}

void COpacitySlider::wheelEvent(QWheelEvent* e) {
    // Without the focus the ignored event goes on to the parent, so a scroll area around the
    // slider can scroll instead.
    if (hasFocus()) QAbstractSlider::wheelEvent(e);
    else e->ignore();
}

void COpacitySlider::focusInEvent(QFocusEvent* e) {
    setFocusPolicy(Qt::WheelFocus);
    QSlider::focusInEvent(e);
}

void COpacitySlider::focusOutEvent(QFocusEvent* e) {
    setFocusPolicy(Qt::StrongFocus);
    QSlider::focusOutEvent(e);
}

void COpacitySlider::mousePressEvent(QMouseEvent* e) {
    m_bJumped = false;
    QSlider::mousePressEvent(e);
}

void COpacitySlider::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // After a double click has reset the value, the handle may have moved away from the mouse.
    // m_bDoubleClicked keeps the release that follows from jumping straight back.
    if (!IsOnHandle(pos) && !m_bDoubleClicked) {
        JumpTo(pos.x());
        UpdateHoverPart(pos);
        m_bJumped = true;
    }
    m_bDoubleClicked = false;
    QSlider::mouseReleaseEvent(e);
}

void COpacitySlider::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // A first click on the groove brings the handle under the mouse, so the double click then
    // lands on it; m_bJumped keeps that from resetting the value.
    if (IsOnHandle(pos) && !m_bJumped) {
        QAbstractSlider::setValue(m_iDefaultValue);
        UpdateHoverPart(pos);
        m_bDoubleClicked = true;
    }
    // QWidget's default calls mousePressEvent, which clears m_bJumped, so this has to come after
    // the test above.
    QWidget::mouseDoubleClickEvent(e);
}

// Places the handle's middle under x. With a groove from 0 to 110 and a handle from 0 to 9, last
// is 100 and half is 4; x = 54 gives p = 50, which is 50 in a range of 0 to 100. Clicks beyond the
// ends give the minimum or maximum.
void COpacitySlider::JumpTo(int x) {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const int handleWidth = handle.right() - handle.left() + 1;
    const int first = groove.left();
    const int last = std::max(groove.right() - handleWidth, groove.left());
    const int span = last - first;
    // A groove no wider than the handle has no positions to map to.
    if (span <= 0) return;
    const int half = (handle.right() + handle.left()) / 2 - handle.left();
    const int p = Helper::ClampBetween(x - half, first, last);
    const float v = float(minimum()) + float(maximum() - minimum()) * (float(p - first) / float(span));
    SetValue(Helper::Round(v), false);
}

void COpacitySlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(m_fOpacity);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    opt.activeSubControls = QStyle::SubControl(m_iHoverPart);
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);
}

void COpacitySlider::showEvent(QShowEvent* e) {
    UpdateStyleSheet();
    QWidget::showEvent(e);
}

void CContextMenuPushButton::contextMenuEvent(QContextMenuEvent* e) {
    if (isEnabled() && m_iId != -1 && (!m_bOnlyWhenChecked || isChecked())) emit SigContextMenu(m_iId, e->globalPos());
    // QWidget's handler ignores the event, so it goes on to the parent whether or not the signal
    // was emitted.
    QWidget::contextMenuEvent(e);
}

}  // namespace GUI
