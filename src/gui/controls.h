// Small controls of the widget library: check box, dialog base, image label
// base, exclusive button group, combo box, line edit, push button and section
// frame.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRectF>
#include <vector>

class QAbstractButton;

namespace GUI {

// Reports changes once through SigValueChanged(), can be set silently, and
// colours its indicator while its state differs from a reference state.
class CCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CCheckBox(QWidget* parent = nullptr);
    void SetValue(bool checked, bool silent = false);
    bool GetChecked() const { return isChecked(); }
    void SetHasReference(bool on) { m_bHasReference = on; }
    void SetReferenceState(bool state) { m_bReferenceState = state; }
    void SetColor(const QColor& colour) { m_IndicatorColor = colour; }
    void SetBaseStyleSheet(const QString& sheet) { m_sBaseStyle = sheet; }
    bool IsAtReference() const { return m_bHasReference && isChecked() == m_bReferenceState; }

signals:
    void SigValueChanged();

public slots:
    void Toggled(bool checked);

private:
    void UpdateStyleSheet();
    bool m_bHasReference = false;
    bool m_bReferenceState = false;
    bool m_bLastState = false;
    QColor m_IndicatorColor;
    QString m_sBaseStyle;
};

// Base of the modal tool dialogs: Show() runs the dialog and tells how it
// ended; CloseControlled() closes it from outside.
class CDialog : public QDialog {
    Q_OBJECT
public:
    enum EShowResult { eACCEPTED = 0, eREJECTED = 1, eCONTROLLED_CLOSED = 2 };
    explicit CDialog(QWidget* parent = nullptr) : QDialog(parent) {}
    EShowResult Show();
    void CloseControlled();

private:
    bool m_bControlledClose = false;
};

// Base of the image labels: a border width and the geometry to paint inside
// it and to map mouse positions to relative coordinates. The float forms
// serve the image views, the integer forms the mask-painting windows.
class CBaseLabel : public QLabel {
    Q_OBJECT
public:
    explicit CBaseLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    void SetBorder(float width) { m_fBorder = width > 0.0f ? width : 0.0f; }
    float Border() const { return m_fBorder; }
    void DrawBorder(QPainter* painter) const;
    QColor BackgroundColor() const;
    QRectF PixmapRect() const;
    QRectF InnerRectF() const;
    QPointF RelativePosF(const QPoint& pos) const;

    QRect ContentsRect() const { return contentsRect(); }
    QRect InnerRect() const;
    QPointF RelativePos(const QPoint& pos) const;

private:
    float m_fBorder = 0.0f;
};
// The mask-painting windows' name for the same label base.
using iCBaseLabel = CBaseLabel;

// Exclusive group of checkable buttons: reports the id of the pressed
// button, or -1 when the click cleared the selection.
class CButtonGroup : public QObject {
    Q_OBJECT
public:
    explicit CButtonGroup(QObject* parent = nullptr) : QObject(parent) {}
    // Appends the button with its id and connects its click.
    void AddButton(QAbstractButton* button, int id);
    void Select(int index);
    void ClearSelection(bool silent = false);
    void SetEnabled(bool enabled);
    int Count() const { return int(m_Buttons.size()); }

signals:
    void SigButtonPressed(int id);

public slots:
    void OnButtonClicked();

private:
    std::vector<QAbstractButton*> m_Buttons;
    std::vector<int> m_Ids;
};

// Combo box that takes the wheel only while it has the focus.
class CComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CComboBox(QWidget* parent = nullptr);
    void SetCurrentIndex(int index, bool silent = false);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// Line edit that reports the end of an edit once, for Return, Enter and Tab
// only, and keeps Return and Enter from reaching the dialog.
class QLineEditExt : public QLineEdit {
    Q_OBJECT
public:
    explicit QLineEditExt(QWidget* parent = nullptr);

signals:
    void SigEditingFinished();

public slots:
    void OnEditingFinished();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_bFocusLost = false;
};

// Push button with a coloured frame on demand and silent checking.
class CPushButton : public QPushButton {
    Q_OBJECT
public:
    explicit CPushButton(QWidget* parent = nullptr);
    void SetCheckedSilent(bool checked, bool silent = true);
    void SetFrameHighlight(bool on);
    void SetColor(const QColor& colour) { m_FrameColor = colour; }

private:
    QColor m_FrameColor;
};

// Frame named "Frame" with a one-pixel border in the theme's border colour.
class CSectionFrame : public QFrame {
    Q_OBJECT
public:
    explicit CSectionFrame(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace GUI
