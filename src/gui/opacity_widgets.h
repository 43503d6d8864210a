// Controls that can be faded: a group that does not apply at the moment is
// painted at a lower opacity instead of being hidden. The slider is also the
// bar of the slider-with-spin-box composite.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace GUI {

template <typename T>
class COpacityBase : public T {
public:
    explicit COpacityBase(QWidget* parent = nullptr) : T(parent) {}
    // Repaints at once when the opacity changes.
    void SetOpacity(float opacity) {
        if (opacity == m_fOpacity) return;
        m_fOpacity = opacity;
        QWidget::repaint();
    }
    float Opacity() const { return m_fOpacity; }

protected:
    float m_fOpacity = 1.0f;
};

// Paints only its text, at the top left of its contents rectangle.
class COpacityLabel : public COpacityBase<QLabel> {
    Q_OBJECT
public:
    explicit COpacityLabel(const QString& text = QString(), QWidget* parent = nullptr);
    // Style sheet applied when the label is shown.
    void SetDeferredStyleSheet(const QString& sheet) { m_sDeferredStyleSheet = sheet; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_sDeferredStyleSheet;
};

class COpacityGroupBox : public COpacityBase<QGroupBox> {
    Q_OBJECT
public:
    explicit COpacityGroupBox(QWidget* parent = nullptr) : COpacityBase<QGroupBox>(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

class COpacityPushButton : public COpacityBase<QPushButton> {
    Q_OBJECT
public:
    explicit COpacityPushButton(QWidget* parent = nullptr) : COpacityBase<QPushButton>(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Horizontal slider that takes the wheel only with the focus, throttles held
// keys (other than Left and Right) to one step per 100 ms, jumps to a click on
// the groove, returns to its default on a double click on the handle and
// colours its handle while its value differs from a reference.
class COpacitySlider : public COpacityBase<QSlider> {
    Q_OBJECT
public:
    COpacitySlider(int min = 0, int max = 100, QWidget* parent = nullptr);

    void SetValue(int value, bool silent = false);
    void SetDefaultValue(int value);
    void SetReferenceValue(int value);
    void SetHasReference(bool on) { m_bHasReference = on; }
    void SetColor(const QColor& colour) { m_HandleColor = colour; }
    bool IsAtReference() const { return m_bHasReference && value() == m_iReferenceValue; }
    void SetGrooveGradient(const QString& stops);
    int DefaultValue() const { return m_iDefaultValue; }
    int ReferenceValue() const { return m_iReferenceValue; }
    // The handle's rectangle in the current style.
    QRect HandleRect() const;

signals:
    void SigValueChanged();
    void SigSliderReleased();

public slots:
    void SingleStepMinus();
    void SingleStepPlus();

private slots:
    void ValueChanged();
    void SliderReleased();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateStyleSheet();
    void UpdateHoverPart(const QPoint& pos);
    void JumpTo(int x);
    bool IsOnHandle(const QPoint& pos) const;
    int ClampBetweenRange(int v) const;

    bool m_bDoubleClicked = false;
    bool m_bJumped = false;
    bool m_bHasReference = false;
    int m_iDefaultValue = 0;
    int m_iReferenceValue = 0;
    int m_iLastValue = 0;
    QTimer* m_pKeyTimer = nullptr;
    int m_iHoverPart = 0;
    QColor m_HandleColor;
    QString m_sGrooveStyle;
};

// Push button that reports a right click with its id (-1: no context menu).
class CContextMenuPushButton : public QPushButton {
    Q_OBJECT
public:
    explicit CContextMenuPushButton(QWidget* parent = nullptr) : QPushButton(parent) {}
    void SetId(int id) { m_iId = id; }
    void SetOnlyWhenChecked(bool on) { m_bOnlyWhenChecked = on; }

signals:
    void SigContextMenu(int id, const QPoint& globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_iId = -1;
    bool m_bOnlyWhenChecked = false;
};

}  // namespace GUI
