// The panel of the exposure list dock that shows one exposure of the current
// series: its file name as the title of a checkable box whose tick is the
// exposure's Active flag, a colour and a weight-map thumbnail that switch the
// central preview, the master marker, the synthetic switch, the delete button
// and the sliders of the global weight and the exposure value.
//
// The box changes nothing in the model itself: every edit leaves as a signal
// that the main window answers by changing the exposure, recomputing and
// refreshing the dock.
#pragma once

#include <QGroupBox>

class CExposure;
class HDRExposureLabel;
class HDRSlider;
class QCheckBox;
class QLabel;
class QPushButton;

class HDRExposureGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit HDRExposureGroupBox(QWidget* parent = nullptr);

    // Fills the box from the exposure, or empties and hides it for null.
    // With thumbnailsOnly only the two pictures are redrawn (nothing for null).
    void SetExposure(CExposure* exposure, bool thumbnailsOnly);
    // Selects or unselects the two thumbnails.
    void SetLabelHighlights(bool colour, bool weight);

    CExposure* Exposure() const { return m_pExposure; }
    bool DisplayToggle() const { return m_bDisplayToggle; }
    void ResetDisplayToggle() { m_bDisplayToggle = false; }

    QLabel* MasterLabel() const { return m_pMasterLabel; }
    QCheckBox* SyntheticCheckBox() const { return m_pSyntheticCheckBox; }
    QPushButton* DeleteButton() const { return m_pDeleteButton; }
    HDRExposureLabel* ColourLabel() const { return m_pColourLabel; }
    HDRExposureLabel* WeightLabel() const { return m_pWeightLabel; }
    HDRSlider* WeightSlider() const { return m_pWeightSlider; }
    HDRSlider* ExposureValueSlider() const { return m_pExposureValueSlider; }
    QWidget* Spacer() const { return m_pSpacer; }

signals:
    void activateExposure(CExposure* exposure, bool on);
    void syntheticExposure(CExposure* exposure);
    void deleteExposure(CExposure* exposure);
    void displayExposureColour(CExposure* exposure);
    void displayExposureWeightmap(CExposure* exposure);
    // The float parameters are the program's 32-bit weights and exposure
    // values (0..1).
    void globalWeightChanged(CExposure* exposure, float weight);
    void synExposureValueChanged(CExposure* exposure, float value);

public slots:
    void activateClicked(bool on);
    void syntheticClicked();
    void deleteClicked();
    void labelClicked();
    void sliderWeightValueChanged();
    void sliderSynExposureValueChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void enableControls(bool on);

    CExposure* m_pExposure = nullptr;  // belongs to the series
    QLabel* m_pMasterLabel = nullptr;
    QCheckBox* m_pSyntheticCheckBox = nullptr;
    QPushButton* m_pDeleteButton = nullptr;
    HDRExposureLabel* m_pColourLabel = nullptr;
    HDRExposureLabel* m_pWeightLabel = nullptr;
    HDRSlider* m_pWeightSlider = nullptr;
    HDRSlider* m_pExposureValueSlider = nullptr;
    QWidget* m_pSpacer = nullptr;
    // The selection the last click gave a thumbnail.
    bool m_bDisplayToggle = false;
    bool m_bStyled = false;
};
