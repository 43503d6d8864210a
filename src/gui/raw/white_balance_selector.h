// The white-balance selector of the RAW development options dialog: a spin
// box for the colour temperature that reports when it gains the focus, and a
// strip of the colours from 1000 K to 16500 K that turns a click or a drag
// into a temperature.
#pragma once

#include <QLabel>
#include <QSpinBox>

typedef float f32;

class HDRWhiteBalanceSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

signals:
    void gotFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
};

class HDRWhiteBalanceLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // 1000 + 15500 * x / width, not clamped (a drag may leave the strip).
    static f32 KelvinAt(int x, int width);

signals:
    void valueSelected(f32 kelvin);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

namespace GUI {
// Preset rows of the list: translation source text and Kelvin (-1 automatic;
// the last, hidden row 0 stands for a freely chosen temperature).
struct SWhiteBalancePreset {
    const char* text;
    int kelvin;
};
extern const SWhiteBalancePreset kWhiteBalancePresets[15];
}  // namespace GUI
