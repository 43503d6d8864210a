// The clickable picture of the exposure list, also the picture of every
// preset tile, the batch window's thumbnails and the timeline's entries: a
// fixed-size framed picture whose selection shows as a themed border. Its
// users set the public switches directly after construction.
#pragma once

#include <QLabel>

class HDRExposureLabel : public QLabel {
    Q_OBJECT
public:
    explicit HDRExposureLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Stores and shows the state; nothing when the label is not selectable.
    void SetSelected(bool selected);
    bool IsSelected() const { return m_bSelected; }
    // Shows the selected or unselected border only: neither looks at
    // m_bSelectable nor changes m_bSelected.
    void ApplySelectionStyle(bool selected);

    bool m_bSelected = false;
    // false: neither a click nor SetSelected changes the state or the look.
    bool m_bSelectable = true;
    // A click on a selected label leaves it selected.
    bool m_bKeepSelected = false;
    // A press does its base handling only: no signal, no change.
    bool m_bIgnoreClicks = false;
    // The selected border is this plus 2 pixels wide.
    int m_iBorderWidth = 2;

signals:
    void clicked();
    void doubleClicked();
    // The mouse entered or left the label.
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
