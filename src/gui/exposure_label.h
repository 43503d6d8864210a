// The picture label of the exposure list, also the preview picture of every
// preset tile: a fixed-size framed picture that can be selected by clicking.
#pragma once

#include <QLabel>

class HDRExposureLabel : public QLabel {
    Q_OBJECT
public:
    explicit HDRExposureLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Stores and shows the state; nothing when the label is not selectable.
    void SetSelected(bool selected);
    bool IsSelected() const { return m_bSelected; }
    // Shows the selected or unselected style; the stored state stays.
    void ShowStyle(bool selected);

    void SetSelectable(bool on) { m_bSelectable = on; }
    bool IsSelectable() const { return m_bSelectable; }
    // A click on a selected label keeps it selected.
    void SetStaysSelected(bool on) { m_bStaysSelected = on; }
    void SetIgnoreClicks(bool on) { m_bIgnoreClicks = on; }
    void SetBorderWidth(int width) { m_iBorderWidth = width; }
    int BorderWidth() const { return m_iBorderWidth; }

    bool m_bSelected = false;

signals:
    void clicked();
    // The mouse entered or left the label.
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_bSelectable = true;
    bool m_bStaysSelected = false;
    bool m_bIgnoreClicks = false;
    int m_iBorderWidth = 2;
};
