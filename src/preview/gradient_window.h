// The gradient preset picker: a grid of 56 preset buttons and a close
// button. A click on a preset records its index and closes the window; the
// caller reads the index afterwards (-1 when none was chosen).
#pragma once

#include <QVector>

#include "gui/window_bases.h"

class QPushButton;

class HDRGradientWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    static constexpr int kPresets = 56;

    explicit HDRGradientWindow(QWidget* parent = nullptr);

    int m_iSelectedPreset = -1;

    QPushButton* PresetButton(int index) const { return index >= 0 && index < m_Buttons.size() ? m_Buttons[index] : nullptr; }
    QPushButton* CloseButton() const { return m_pCloseButton; }

public slots:
    void gradientButtonClicked();
    void confirmClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVector<QPushButton*> m_Buttons;
    QPushButton* m_pCloseButton = nullptr;
};
