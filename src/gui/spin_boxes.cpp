/*
 * Reports a change of the spin box value once, whether it comes from the user or from code.
 * SetValue and ValueChanged both compare with m_iLastValue and emit SigValueChanged only on a
 * difference, unless SetValue is called silently. UpdateStyleSheet colours the text while the
 * value differs from an active reference.
 */
#include "gui/spin_boxes.h"

#include "gui/helper.h"

namespace GUI {

QString CSpinBoxExt::HiddenButtonsStyle() {
    return QStringLiteral(
        "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }");
}

CSpinBoxExt::CSpinBoxExt(QWidget* parent, int min, int max) : CSpinBoxBase<QSpinBox>(parent) {
    m_TextColor = Qt::red;
    const int mid = (min + max) / 2;
    m_iDefaultValue = m_iReferenceValue = m_iLastValue = mid;
    m_sBaseStyle = HiddenButtonsStyle();
    setRange(std::min(min, max), std::max(min, max));
    setValue(mid);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Connected last, so the setup above does not reach ValueChanged.
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this, &CSpinBoxExt::ValueChanged);
}

void CSpinBoxExt::SetValue(int v, bool silent) {
    {
        // Stops valueChanged from running ValueChanged, which knows nothing of the silent flag.
        // The block must end before SigValueChanged below, since it mutes that signal too.
        const QSignalBlocker block(this);
        setValue(Helper::ClampBetween(v, minimum(), maximum()));
    }
    if (value() != m_iLastValue) {
        m_iLastValue = value();
        if (!silent) emit SigValueChanged();
    }
    // A hidden field catches up in showEvent.
    if (isVisible()) UpdateStyleSheet();
}

void CSpinBoxExt::ResetToDefault(bool silent) {
    if (value() != m_iDefaultValue) SetValue(m_iDefaultValue, silent);
}

void CSpinBoxExt::SetDefaultValue(int v) { m_iDefaultValue = Helper::ClampBetween(v, minimum(), maximum()); }
void CSpinBoxExt::SetReferenceValue(int v) { m_iReferenceValue = Helper::ClampBetween(v, minimum(), maximum()); }

void CSpinBoxExt::ValueChanged() {
    if (isVisible()) UpdateStyleSheet();
    if (value() != m_iLastValue) {
        m_iLastValue = value();
        emit SigValueChanged();
    }
}

void CSpinBoxExt::showEvent(QShowEvent* e) {
    UpdateStyleSheet();
    QAbstractSpinBox::showEvent(e);
}

void CSpinBoxExt::UpdateStyleSheet() {
    QString sheet = m_sBaseStyle;
    if (m_bHasReference && value() != m_iReferenceValue)
        sheet += QStringLiteral("QSpinBox { color: COLOR_TAG; }").replace(QStringLiteral("COLOR_TAG"), m_TextColor.name());
    // Setting a style sheet makes Qt restyle the widget, so an unchanged one is skipped.
    if (sheet != styleSheet()) setStyleSheet(sheet);
}

}  // namespace GUI
