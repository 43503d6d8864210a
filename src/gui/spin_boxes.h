// Spin boxes of the widget library: no context menu, typed values committed
// when editing ends, wheel only with the focus.
#pragma once

#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QSpinBox>
#include <QWheelEvent>

namespace GUI {

template <typename T>
class CSpinBoxBase : public T {
public:
    explicit CSpinBoxBase(QWidget* parent = nullptr) : T(parent) {
        T::setContextMenuPolicy(Qt::NoContextMenu);
        T::setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
        T::setKeyboardTracking(false);
        T::setFocusPolicy(Qt::StrongFocus);
        // A style sheet that hides the arrow buttons also takes the field's
        // height with them; the field keeps the height of a plain one.
        T::setMinimumHeight(T::sizeHint().height());
    }

protected:
    void wheelEvent(QWheelEvent* e) override {
        if (T::hasFocus()) QAbstractSpinBox::wheelEvent(e);
        else e->ignore();
    }
    void focusInEvent(QFocusEvent* e) override {
        T::setFocusPolicy(Qt::WheelFocus);
        T::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        T::setFocusPolicy(Qt::StrongFocus);
        T::focusOutEvent(e);
    }
};

// The number field of the labelled slider.
class CSpinBox : public CSpinBoxBase<QSpinBox> {
    Q_OBJECT
public:
    explicit CSpinBox(QWidget* parent = nullptr) : CSpinBoxBase<QSpinBox>(parent) {}
};

// The opacity field of a layer-mode row.
class CDoubleSpinBox : public CSpinBoxBase<QDoubleSpinBox> {
    Q_OBJECT
public:
    explicit CDoubleSpinBox(QWidget* parent = nullptr) : CSpinBoxBase<QDoubleSpinBox>(parent) {}
};

// Spin box without arrow buttons that reports changes once, can be set
// silently, has a default value and colours its text while its value differs
// from a reference value.
class CSpinBoxExt : public CSpinBoxBase<QSpinBox> {
    Q_OBJECT
public:
    CSpinBoxExt(QWidget* parent, int min, int max);

    int GetValue() const { return value(); }
    void SetValue(int value, bool silent = false);
    void ResetToDefault(bool silent = false);
    bool IsDefault() const { return value() == m_iDefaultValue; }
    void SetDefaultValue(int value);
    void SetReferenceValue(int value);
    void SetHasReference(bool on) { m_bHasReference = on; }
    bool IsAtReference() const { return m_bHasReference && value() == m_iReferenceValue; }
    void SetColor(const QColor& colour) { m_TextColor = colour; }
    void SetBaseStyleSheet(const QString& sheet) { m_sBaseStyle = sheet; }
    static QString HiddenButtonsStyle();

signals:
    void SigValueChanged();

public slots:
    void ValueChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateStyleSheet();
    int m_iDefaultValue = 0;
    int m_iReferenceValue = 0;
    int m_iLastValue = 0;
    bool m_bHasReference = false;
    QColor m_TextColor;
    QString m_sBaseStyle;
};

}  // namespace GUI
