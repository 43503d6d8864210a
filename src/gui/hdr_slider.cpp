/*
 * Joins captions, a number field and a horizontal bar into one slider. The composite, the field
 * and the bar each hold the value, and setQuantizedValue writes all three with their signals
 * blocked so that they do not trigger each other. Changes of the bar arrive in sliderUpdated and
 * changes of the field in spinboxUpdated; both emit valueUpdated only when the bar's value differs
 * from m_iLastEmitted. The constructors differ only in what they pass to init, which builds the
 * parts. A slider with m_bRadius set also adapts its range whenever it is painted.
 */
#include "gui/hdr_slider.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "gui/frame_host.h"
#include "gui/helper.h"
#include "gui/log.h"
#include "gui/spin_boxes.h"

namespace {
const char* const kHiddenButtons =
    "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";

// The stops go into the gradient unchanged, so they must be in style sheet syntax, such as "stop:0
// #000000, stop:1 #ffffff".
QString grooveStyle(const QString& stops) {
    return QStringLiteral("QSlider::groove:horizontal { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, ") + stops +
           QStringLiteral("); }");
}
}  // namespace

// ---- bar ----

_QSlider::_QSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void _QSlider::mousePressEvent(QMouseEvent* e) { QSlider::mousePressEvent(e); }

QRect _QSlider::handleRect() const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
}

void _QSlider::mouseReleaseEvent(QMouseEvent* e) {
    // The slider is not down when the press did not take hold of the handle; the value then jumps
    // to the mouse position.
    if (!isSliderDown() && width() > 0) {
        const double x = e->position().x();
        // The range is widened by one at both ends so that truncation still reaches the limits.
        // With 200 pixels and 0 to 100, x = 100 gives 0.5 * 102 - 1 = 50, x = 0 gives -1, clamped
        // to 0, and x = 199 gives 100.49, so 100; a plain 0.995 * 100 would stop at 99.
        const int v = int(x / double(width()) * double(maximum() - minimum() + 2) + double(minimum() - 1));
        setValue(Helper::ClampBetween(v, minimum(), maximum()));
    }
    QSlider::mouseReleaseEvent(e);
}

// Without focus the event is ignored and goes on to the parent, so scrolling a panel does not
// change the sliders under the mouse.
void _QSlider::wheelEvent(QWheelEvent* e) {
    if (hasFocus()) QSlider::wheelEvent(e);
    else e->ignore();
}

void _QSlider::keyPressEvent(QKeyEvent* e) {
    // Only accepted keys set the time stamp, so a held key steps at a steady pace; 0 means that no
    // key was accepted yet.
    if (m_dLastKeyTime != 0.0 && MP_UI_GetElapsedMs(m_dLastKeyTime) < m_dKeyInterval) return;
    m_dLastKeyTime = MP_UI_GetTimeStamp();
    QAbstractSlider::keyPressEvent(e);
}

// ---- labelled slider ----

HDRSlider::HDRSlider(QWidget* parent, const QString& name, const QString& leftCaption, const QString& rightCaption,
                     const QString& unit, int minimum, int maximum, int singleStep, int quantisation,
                     bool emitWhileDragging, QString gradientStops, bool centred)
    : QAbstractSlider(parent) {
    m_bLiveTracking = emitWhileDragging;
    init(name, leftCaption, rightCaption, unit, minimum, maximum, singleStep, quantisation, gradientStops, true,
         centred);
}

HDRSlider::HDRSlider(QWidget* parent, const QString& name, const QString& leftCaption, const QString& rightCaption,
                     bool centred)
    : QAbstractSlider(parent) {
    // The step of 5 makes init choose one from the range, which for 0 to 100 is 5 again.
    init(name, leftCaption, rightCaption, tr("%"), 0, 100, 5, 1, QString(), true, centred);
}

// Shows only the two captions and the bar; name, number and unit are created but hidden.
HDRSlider::HDRSlider(QWidget* parent, const QString& leftCaption, const QString& rightCaption)
    : QAbstractSlider(parent) {
    init(QStringLiteral("UNDEFINED"), leftCaption, rightCaption, QStringLiteral("UNDEFINED"), 0, 100, 5, 1,
         QString(), false, false);
}

// Takes about a twentieth of the range and snaps it to a round step: 0 to 100 gives n = 5 and step
// 5, 0 to 1000 gives n = 50 and step 50, 0 to 30 gives n = 1 and step 1.
int HDRSlider::automaticSingleStep(int minimum, int maximum) {
    const int n = int((maximum - minimum) / 20.0 + 0.1);
    static const std::pair<int, int> table[] = {{750, 1000}, {375, 500}, {175, 250}, {75, 100}, {37, 50},
                                                {16, 25},    {8, 10},    {3, 5},     {2, 2}};
    // The first threshold reached wins, so the table must stay in descending order.
    for (const auto& [from, step] : table)
        if (n >= from) return step;
    return 1;
}

// Rounds to the nearest multiple of q, halves upwards: with q = 10, 14 gives 10, 15 gives 20 and
// -15 gives -10. The 64-bit arithmetic keeps value + step / 2 from overflowing.
int HDRSlider::quantize(int value, unsigned q) {
    if (q <= 1) return value;
    const int64_t step = int64_t(q);
    const int64_t shifted = int64_t(value) + step / 2;
    // Floor division, so that negative values find their nearest multiple too.
    int64_t k = shifted / step;
    // C++ division truncates towards zero: -14 with q = 10 is shifted to -9, which divides to 0
    // and has to become -1 to give -10.
    if (shifted % step != 0 && shifted < 0) --k;
    const int64_t r = k * step;
    return int(std::clamp<int64_t>(r, INT_MIN, INT_MAX));
}

void HDRSlider::init(const QString& name, const QString& leftCaption, const QString& rightCaption,
                     const QString& unit, int minimum, int maximum, int step, int quantisation,
                     const QString& gradientStops, bool showName, bool centred) {
    // The range comes first because the default value and the value handed to the parts below
    // depend on it.
    QAbstractSlider::setRange(minimum, maximum);
    m_bPartStylesApplied = false;
    m_dLastPressTime = 0.0;
    m_iLastEmitted = INT_MAX;
    m_iInitialMinimum = minimum;
    m_iInitialMaximum = maximum;
    m_bRadius = false;
    // A step of 5 stands for automatic: with a range of 0 to 1000 it becomes 50. Other steps are
    // taken as given.
    setSingleStep(step == 5 ? automaticSingleStep(minimum, maximum) : step);
    // With no page step a press in the groove moves nothing; the bar's mouseReleaseEvent sets the
    // value instead.
    setPageStep(0);
    setDefaultValueF(0.5f);
    m_uQuantisation = quantisation == 0 ? 1u : unsigned(std::max(1, quantisation));

    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignTop);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout();
    auto* bottom = new QHBoxLayout();
    for (QHBoxLayout* row : {top, bottom}) {
        row->setSpacing(0);
        row->setContentsMargins(0, 0, 0, 0);
        column->addLayout(row);
    }

    m_pLeftCaption = new QLabel(leftCaption, this);
    m_pLeftCaption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_pRightCaption = new QLabel(rightCaption, this);
    m_pRightCaption->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_pNameLabel = new QLabel(name, this);
    m_pUnitLabel = new QLabel(unit, this);
    m_pSpinBox = new GUI::CSpinBox(this);
    m_pSpinBox->setFixedWidth(40);
    m_pSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pSpinBox->setRange(minimum, maximum);
    m_pSpinBox->setValue(value());

    top->addWidget(m_pLeftCaption);
    if (!centred) {
        m_pNameLabel->setMinimumWidth(90);
        m_pNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pUnitLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        top->addWidget(m_pNameLabel);
        top->addSpacing(2);
        top->addWidget(m_pSpinBox);
        top->addSpacing(2);
        top->addWidget(m_pUnitLabel);
    } else {
        auto* block = new QHBoxLayout();
        m_pNameLabel->setAlignment(Qt::AlignVCenter);
        m_pUnitLabel->setAlignment(Qt::AlignVCenter);
        m_pSpinBox->setAlignment(Qt::AlignVCenter);
        // Both gaps are kept as members so that setSpinBoxVisible can close them together with the
        // number.
        m_pLeftSpacer = new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_pRightSpacer = new QSpacerItem(4, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        block->addStretch(8);
        block->addWidget(m_pNameLabel);
        block->addSpacerItem(m_pLeftSpacer);
        block->addWidget(m_pSpinBox);
        block->addSpacerItem(m_pRightSpacer);
        block->addWidget(m_pUnitLabel);
        block->addStretch(8);
        top->addLayout(block, 1);
    }
    top->addWidget(m_pRightCaption);
    // Connected after range and value are set, so building the control does not run
    // spinboxUpdated.
    connect(m_pSpinBox, qOverload<int>(&QSpinBox::valueChanged), this, &HDRSlider::spinboxUpdated);
    m_sName = name;
    m_sUnit = unit;
    if (!showName) {
        m_pNameLabel->hide();
        setSpinBoxVisible(false);
    }

    m_pInnerSlider = new _QSlider(this);
    m_pInnerSlider->setFixedHeight(14);
    m_pInnerSlider->setRange(minimum, maximum);
    m_pInnerSlider->setSingleStep(singleStep());
    m_pInnerSlider->setPageStep(pageStep());
    m_pInnerSlider->setTracking(true);
    m_pInnerSlider->setValue(value());
    // Needs the bar to exist; before that the call would do nothing.
    setGrooveGradient(gradientStops);
    bottom->addWidget(m_pInnerSlider);

    // Slots run in the order of connection. The field is updated here first because sliderUpdated
    // does nothing during a drag without live tracking, and the number should still follow the
    // handle.
    connect(m_pInnerSlider, &QSlider::valueChanged, this, &HDRSlider::updateSpinBoxValue);
    connect(m_pInnerSlider, &QSlider::valueChanged, this, &HDRSlider::sliderUpdated);
    // A release changes no value and so sends no valueChanged; this connection is what reports the
    // end of a drag.
    connect(m_pInnerSlider, &QSlider::sliderReleased, this, &HDRSlider::sliderUpdated);
    connect(m_pInnerSlider, &QSlider::sliderPressed, this, &HDRSlider::sliderClicked);
    // The composite itself takes no focus; its parts do. Its rows keep their
    // height: a squeezed number field would clip its digits.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Writes one value to all three holders without emitting anything and leaves m_iLastEmitted alone,
// so callers can still detect the change. Each holder limits the value to its range after
// quantising: with 0 to 25 and steps of 10, 25 becomes 30 and is stored as 25, which keeps the
// maximum reachable.
void HDRSlider::setQuantizedValue(int v) {
    const int q = quantize(v, m_uQuantisation);
    {
        const QSignalBlocker block(this);
        QAbstractSlider::setValue(q);
    }
    if (m_pSpinBox) {
        const QSignalBlocker block(m_pSpinBox);
        m_pSpinBox->setValue(q);
    }
    if (m_pInnerSlider) {
        const QSignalBlocker block(m_pInnerSlider);
        m_pInnerSlider->setValue(q);
    }
}

// Position in the range as a fraction. An empty range divides 0 by 0 and gives NaN, which
// getValueClampedF avoids by testing the range first.
float HDRSlider::getValueF(const QAbstractSlider* s) {
    if (!s) return 0.0f;
    return float(s->value() - s->minimum()) / (float(s->maximum()) - float(s->minimum()));
}

float HDRSlider::getValueClampedF() const {
    if (maximum() - minimum() <= 0) return 0.0f;
    return std::clamp(getValueF(), 0.0f, 1.0f);
}

void HDRSlider::setValueF(float t) {
    // A NaN from an empty range is taken as 0.
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    // The extra 1 gives every integer an equal share of 0 to 1 under truncation: in 0 to 4, 0.5
    // gives int(2.5) = 2. A fraction of 1 gives 5, which the holders limit to 4.
    setQuantizedValue(minimum() + int(float(maximum() - minimum() + 1) * t));
}

// Also marks the value as already reported, so a later release at the same value sends no
// valueUpdated.
void HDRSlider::setValueFSilent(float t) {
    setValueF(t);
    if (m_pInnerSlider) m_iLastEmitted = m_pInnerSlider->value();
}

// Scales by the range itself, not by the range plus one as setValueF does, and limits the result
// instead of the fraction.
void HDRSlider::setValueRounded(float t) {
    const int v = minimum() + Helper::Round(float(maximum() - minimum()) * t);
    setQuantizedValue(Helper::ClampBetween(v, minimum(), maximum()));
}

void HDRSlider::setDefaultValue(int v) { m_iDefaultValue = Helper::ClampBetween(v, minimum(), maximum()); }

void HDRSlider::setDefaultValueF(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Truncates: half of 0 to 25 gives 12. The default is stored unquantised and quantised only
    // when it is applied.
    setDefaultValue(minimum() + int(float(maximum() - minimum()) * t));
}

void HDRSlider::setDefaultValueRoundedF(float t) {
    setDefaultValue(minimum() + Helper::Round(float(maximum() - minimum()) * t));
}

float HDRSlider::getDefaultValueF() const {
    return float(m_iDefaultValue - minimum()) / (float(maximum()) - float(minimum()));
}

void HDRSlider::resetToDefault() {
    setQuantizedValue(m_iDefaultValue);
    // INT_MAX stands for nothing reported yet, so the next sliderUpdated or spinboxUpdated emits
    // valueUpdated even if the value is the same as before.
    m_iLastEmitted = INT_MAX;
}

void HDRSlider::setValue(int v) { QAbstractSlider::setValue(v); }
void HDRSlider::setEnabled(bool enabled) { QWidget::setEnabled(enabled); }

void HDRSlider::setEnabledSilent(bool enabled) {
    {
        const QSignalBlocker block(this);
        QWidget::setEnabled(enabled);
    }
    // Has to follow the change, because the style is chosen by isEnabled().
    updateSpinBoxStyle();
}

void HDRSlider::updateSpinBoxStyle() {
    if (!m_pSpinBox) return;
    // setStyleSheet replaces the whole sheet, so the rules that hide the buttons must be repeated
    // each time.
    QString style = QString::fromLatin1(kHiddenButtons);
    if (!isEnabled()) {
        // The number disappears into the field's background.
        const QColor c = m_pSpinBox->palette().color(m_pSpinBox->backgroundRole());
        style += QStringLiteral(" QSpinBox { color : rgba( %1, %2, %3, %4 ); }")
                     .arg(c.red())
                     .arg(c.green())
                     .arg(c.blue())
                     .arg(c.alpha());
    }
    m_pSpinBox->setStyleSheet(style);
}

void HDRSlider::setGrooveGradient(QString stops) {
    // An empty or one-character text leaves the present groove as it is.
    if (m_pInnerSlider && stops.size() > 1) {
        // Set before the style sheet, whose change makes Qt match the rules again; the application
        // sheet then finds the property and makes the filled part transparent, so the gradient
        // stays visible.
        m_pInnerSlider->setProperty("kfGradient", true);
        m_pInnerSlider->setStyleSheet(grooveStyle(stops));
    }
}

void HDRSlider::setSpinBoxVisible(bool visible) {
    if (m_pSpinBox && m_pUnitLabel) {
        m_pSpinBox->setVisible(visible);
        m_pUnitLabel->setVisible(visible);
    }
    if (m_pLeftSpacer && m_pRightSpacer) {
        const int w = visible ? 4 : 0;
        m_pLeftSpacer->changeSize(w, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_pRightSpacer->changeSize(w, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // A layout does not notice that a spacer changed its size until it is invalidated.
        if (layout()) layout()->invalidate();
    }
}

void HDRSlider::setSpinBoxWidth(int width) {
    if (m_pSpinBox) m_pSpinBox->setFixedWidth(width);
}

void HDRSlider::setName(const QString& name) {
    m_sName = name;
    if (m_pNameLabel) m_pNameLabel->setText(name);
}

void HDRSlider::setKeyRepeatInterval(double ms) {
    if (m_pInnerSlider) m_pInnerSlider->setKeyInterval(ms);
}

double HDRSlider::keyRepeatInterval() const { return m_pInnerSlider ? m_pInnerSlider->keyInterval() : 100.0; }

// Runs for each change of the bar and for its release. While the handle is held without live
// tracking nothing is taken over or emitted; otherwise the value is quantised and reported once. A
// held handle ends in controlUpdated, anything else in controlFinished.
void HDRSlider::sliderUpdated() {
    if (!m_pInnerSlider) return;
    const bool held = m_pInnerSlider->isSliderDown();
    if (!held || m_bLiveTracking) {
        setQuantizedValue(m_pInnerSlider->value());
        if (m_pInnerSlider->value() != m_iLastEmitted) {
            m_iLastEmitted = m_pInnerSlider->value();
            // True only while valueUpdated is being emitted for a double click's return to the
            // default, so that connected slots can tell it from an ordinary change.
            m_bRestoringDefault = m_bRestorePending && m_iLastEmitted == m_iDefaultValue;
            emit valueUpdated();
            m_bRestoringDefault = false;
        }
    }
    if (!held) {
        m_bRestorePending = false;
        emit controlFinished();
    } else if (m_bLiveTracking) {
        emit controlUpdated();
    }
}

void HDRSlider::updateSpinBoxValue(int v) {
    if (!m_pSpinBox) return;
    const QSignalBlocker block(m_pSpinBox);
    m_pSpinBox->setValue(v);
}

void HDRSlider::sliderClicked() {
    // A second press on the handle within 200 ms counts as a double click and brings back the
    // default.
    if (m_bDoubleClickReset && m_dLastPressTime != 0.0 && MP_UI_GetElapsedMs(m_dLastPressTime) <= 200.0) {
        setQuantizedValue(m_iDefaultValue);
        // Nothing is emitted here. Forgetting the last reported value makes the following
        // sliderUpdated report the default even if it equals that value.
        m_iLastEmitted = INT_MAX;
        m_bRestorePending = true;
    }
    m_dLastPressTime = MP_UI_GetTimeStamp();
}

void HDRSlider::spinboxUpdated() {
    if (!m_pSpinBox) return;
    // Also corrects the typed number, so 47 turns into 50 with steps of 10. The bar's signals are
    // blocked meanwhile and sliderUpdated does not run, which is why the signals are emitted
    // below.
    setQuantizedValue(m_pSpinBox->value());
    const QSignalBlocker block(m_pSpinBox);
    if (m_pInnerSlider && m_pInnerSlider->value() != m_iLastEmitted) {
        m_iLastEmitted = m_pInnerSlider->value();
        emit valueUpdated();
    }
    emit controlFinished();
}

void HDRSlider::wheelEvent(QWheelEvent* e) {
    if (hasFocus()) QAbstractSlider::wheelEvent(e);
    else e->ignore();
}

void HDRSlider::showEvent(QShowEvent* e) {
    // Limited to the first show, so that a sheet set later by updateSpinBoxStyle survives hiding
    // and showing again.
    if (!m_bPartStylesApplied && m_pInnerSlider) {
        m_bPartStylesApplied = true;
        m_pNameLabel->setStyleSheet(QStringLiteral("font: 10px;"));
        m_pSpinBox->setStyleSheet(QString::fromLatin1(kHiddenButtons));
        m_pUnitLabel->setStyleSheet(QStringLiteral("font: 11px;"));
        m_pLeftCaption->setStyleSheet(QStringLiteral("font: 9px;"));
        m_pRightCaption->setStyleSheet(QStringLiteral("font: 9px;"));
    }
    QWidget::showEvent(e);
}

// Rescales a radius slider to the current kernel multiplier, keeping the handle's relative
// position and the default in proportion. With an initial maximum of 50, a multiplier of 1 gives
// 100 and 0.5 gives 50; starting from the initial maximum keeps repeated calls from compounding.
void HDRSlider::adaptRadiusRange() {
    const int newMax = int(MP_UI_GetUnitKernelMultiplier() * float(m_iInitialMaximum) * 2.0f + 0.5f);
    const int oldMax = maximum();
    if (newMax == oldMax) return;
    GUI::Log(QStringLiteral("SliderMax from %1 to %2").arg(oldMax).arg(newMax));
    const QSignalBlocker b1(this);
    // A smaller range can change the bar's value, and its valueChanged would run sliderUpdated in
    // the middle of a paint.
    const QSignalBlocker b2(m_pInnerSlider);
    const QSignalBlocker b3(m_pSpinBox);
    // Read before the range changes: 25 in 0 to 50 is 0.5, which setValueF turns into int(101 *
    // 0.5) = 50 in 0 to 100. A default of 20 becomes 40 likewise.
    const float t = getValueF();
    const int oldDefault = m_iDefaultValue;
    QAbstractSlider::setRange(m_iInitialMinimum, newMax);
    if (oldMax > 0)
        setDefaultValue(int(double(oldDefault - m_iInitialMinimum) * (double(newMax) / double(oldMax)) +
                            m_iInitialMinimum + 0.5));
    if (m_pInnerSlider) m_pInnerSlider->setRange(m_iInitialMinimum, newMax);
    if (m_pSpinBox) m_pSpinBox->setRange(m_iInitialMinimum, newMax);
    setValueF(t);
}

void HDRSlider::paintEvent(QPaintEvent* e) {
    if (m_bRadius) {
        // Adapted before the value is passed on, so that the number sent belongs to the new range.
        adaptRadiusRange();
        GUI::FrameHost().SetRadiusName(m_sName);
        MP_UI_SetSliderValue(float(minimum()) + getValueF() * float(maximum() - minimum()));
    }
    QWidget::paintEvent(e);
}
