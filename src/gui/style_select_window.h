// The dialog in which the user picks the base colour and the border form of
// the custom interface style.
#pragma once

#include <QLabel>
#include <QRgb>
#include <vector>

#include "gui/window_bases.h"

class QCheckBox;
class QPushButton;

// A picture label that reports presses and drags as positions in
// [0.001, 0.999] of its size.
class HDRStyleColorLabel : public QLabel {
    Q_OBJECT
public:
    explicit HDRStyleColorLabel(QWidget* parent = nullptr) : QLabel(parent) {}

signals:
    void valueSelected(float x, float y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void report(const QPointF& pos);
};

class HDRStyleSelectWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    explicit HDRStyleSelectWindow(QWidget* parent = nullptr);

    // Hands in the current style before each opening.
    void setColorAndBorder(QRgb colour, bool border);
    // The main window's form of the same call (the corner flag is the border).
    void SetStyle(int colour, bool corner) { setColorAndBorder(QRgb(colour), corner); }

    QRgb confirmedColor() const { return m_ConfirmedColor; }
    bool confirmedBorder() const { return m_bConfirmedBorder; }
    QRgb selectedColor() const { return m_SelectedColor; }
    bool selectedBorder() const { return m_bSelectedBorder; }
    float fieldX() const { return m_fX; }
    float fieldY() const { return m_fY; }

    HDRStyleColorLabel* colorField() const { return m_pColorField; }
    HDRStyleColorLabel* swatch() const { return m_pSwatch; }
    QCheckBox* brightCheckBox() const { return m_pBrightCheckBox; }
    QCheckBox* borderCheckBox() const { return m_pBorderCheckBox; }
    QPushButton* confirmButton() const { return m_pConfirmButton; }
    QPushButton* discardButton() const { return m_pDiscardButton; }

public slots:
    void styleColorSelected(float x, float y);
    void brightCheckBoxClicked();
    void borderCheckBoxClicked();
    void discardClicked();
    void confirmClicked();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void renderColorField(float x, float y);

    QRgb m_ConfirmedColor = 0;
    bool m_bConfirmedBorder = true;
    QRgb m_SelectedColor = 0;
    bool m_bSelectedBorder = true;
    float m_fX = 0.5f;
    float m_fY = 0.5f;
    HDRStyleColorLabel* m_pColorField = nullptr;
    HDRStyleColorLabel* m_pSwatch = nullptr;
    QCheckBox* m_pBorderCheckBox = nullptr;
    QCheckBox* m_pBrightCheckBox = nullptr;
    QPushButton* m_pDiscardButton = nullptr;
    QPushButton* m_pConfirmButton = nullptr;
    std::vector<uint32_t> m_Field;
    std::vector<uint32_t> m_SwatchPixels;
};
