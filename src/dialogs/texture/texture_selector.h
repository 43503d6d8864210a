// The texture selector: a modal grid of thumbnails of the texture slots a
// texture slider ranges over. The slider's minimum and maximum are the
// slots shown; the slot clicked comes back as the slider's new value.
#pragma once

#include <QDialog>

#include "gui/growing_buffer.h"

class QAbstractSlider;
class QButtonGroup;
class QPushButton;

struct STextureGrid {
    int iColumns = 0, iRows = 0, iCellSize = 0, iMargin = 0;
};

class CTextureSelector : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLayouts = 17;
    static constexpr int kButtons = 50;

    explicit CTextureSelector(QWidget* parent = nullptr);
    ~CTextureSelector() override;

    // The chosen slot, or the slider's own value when the dialog was closed
    // otherwise or the slider's range is unusable.
    int SelectTexture(QAbstractSlider* slider);
    // The layouts for a maximum area (0.7 of the screen).
    void BuildGrids();
    // Index of the smallest layout that holds count slots (16 when none does).
    int ChooseGrid(int count) const;
    void FillButtons();
    void ResetButtons();

    int m_iGrid = 0;
    int m_iMaxWidth = 0, m_iMaxHeight = 0;
    int m_iValue = -1, m_iMinimum = -1, m_iMaximum = -1, m_iCount = 0;
    Helper::CGrowingBuffer<unsigned int> m_ViewBuffer;
    STextureGrid m_aGrids[kLayouts];
    QPushButton* m_apButtons[kButtons] = {};
    QButtonGroup* m_pButtonGroup = nullptr;

public slots:
    void OnTextureSelected(int iTextureIdx);

protected:
    void showEvent(QShowEvent* event) override;
};
