// The geometry painter: the modal dialog in which the user draws the mask of
// one operator, up to 32 positive and negative shapes over the current
// image, with sliders for the selected shape's roundness, sharpness and
// strength. Every finished edit goes straight into the operator's geometry
// picker, which announces it by valueUpdated(); the dock recomputes and the
// main window refreshes the dialog through RefreshIfVisible.
#pragma once

#include <QTimer>

#include "dialogs/geometry/geometry_label.h"
#include "gui/controls.h"

class HDRPositionPicker;
class HDRSlider;
class QButtonGroup;
class QLabel;
class QPushButton;

class CGeometryPainter : public GUI::CDialog {
    Q_OBJECT
public:
    using ImageSource = CGeometryLabel::ImageSource;

    CGeometryPainter(QWidget* parent, ImageSource currentImage = ImageSource());
    ~CGeometryPainter() override;

    // Edits the picker's shapes; false for a null picker or when the
    // program closed the dialog (a new project), true otherwise.
    bool Show(HDRPositionPicker* picker, const QString& title);
    bool RefreshIfVisible();
    void UpdateControls();

    int m_iWidth = 0, m_iHeight = 0;
    double m_dTimeStamp = 0.0;
    SGeometryDisplay m_Display;
    HDRPositionPicker* m_pPicker = nullptr;
    CGeometryLabel* m_pLabel = nullptr;
    QLabel* m_pTitle = nullptr;
    HDRSlider* m_pExponent = nullptr;
    HDRSlider* m_pSharpness = nullptr;
    HDRSlider* m_pIntensity = nullptr;
    QPushButton* m_pReset = nullptr;
    QPushButton* m_pFinish = nullptr;
    QPushButton* m_pAddPositive = nullptr;
    QPushButton* m_pAddNegative = nullptr;
    QPushButton* m_pInvertSelected = nullptr;
    QPushButton* m_pDuplicate = nullptr;
    QPushButton* m_pDeleteSelected = nullptr;
    QPushButton* m_pInvertAll = nullptr;
    QPushButton* m_apDisplay[3] = {};
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pPrevious = nullptr;
    QButtonGroup* m_pDisplayGroup = nullptr;
    QTimer m_Timer;

public slots:
    void OnUpdate();
    void OnSliderControlUpdated();
    void OnSliderControlFinished();
    void OnReset();
    void OnAddPos();
    void OnAddNeg();
    void OnSelectOther(int iMode);
    void OnMoveGeometry(int iIdx);
    void OnInvertSelected();
    void OnDuplicateSelected();
    void OnDeleteSelected();
    void OnInvertAll();
    void OnFinish();
    void OnDisplayGeometriesChanged(int iButtonId);
    void OnContextmenu(int iId, const QPoint& rPos);
    void OnTimer();
    void OnUpdateGeometry();
    void OnSelectionChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SyncSlidersToShape();
    void LoadSlots();
    ImageSource m_CurrentImage;
};
