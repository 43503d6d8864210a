// The RAW development options dialog: the import options applied to an image
// while it is loaded (image type, scaling, colour space, white balance, RAW
// options, denoising, exposure optimisation, alignment and de-ghosting), the
// panorama-source flag and whether the dialog comes up by itself before a
// load. Only the colour-space and white-balance groups and the button row are
// shown; the other groups exist hidden, keep their values in "rawdev.ini" and
// are read by the loading code all the same.
#pragma once

#include <QMutex>
#include <QPointer>
#include <QString>

#include "gui/window_bases.h"
#include "model/model_services.h"

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class HDRSlider;
class HDROperatorDockWidget;
class HDRWhiteBalanceLabel;
class HDRWhiteBalanceSpinBox;

namespace GUI {
class CComboBox;
}

typedef float f32;

class HDRRAWDevelopmentWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    explicit HDRRAWDevelopmentWindow(QWidget* parent = nullptr);
    ~HDRRAWDevelopmentWindow() override;

    // 1..9: the first checked image-type button; 0 when none is checked.
    int GetImageType() const;
    // 2 ultra, 1 high, 0 normal (the highest checked button); 1 when none is.
    int GetDenoiseQuality() const;
    // 3 ultra, 2 high, 1 normal, 0 fast (the highest checked); 1 when none is.
    int GetAlignmentQuality() const;

    // Remember, restore and clear the check states of the seven option groups
    // (colour space, white balance, RAW options, denoise, optimisation,
    // alignment, de-ghosting).
    void SaveGroupStates();
    void RestoreGroupStates();
    void ClearGroupStates();

    // The settings file "<user folder>/<name>.ini".
    void LoadSettings(const QString& name);
    void SaveSettings(const QString& name);
    static QString SettingsPath(const QString& name);

    // The import corrections that add a step to a load's progress: alignment
    // with a shift or detail correction, exposure optimisation, de-ghosting.
    bool AlignsOnImport() const;
    bool OptimizesOnImport() const { return IsGroupChecked(m_pOptimizeGroupBox); }
    bool DeGhostsOnImport() const { return IsGroupChecked(m_pDeGhostGroupBox); }
    static bool IsGroupChecked(const QGroupBox* group);

    // Copies the merge operator dock's de-ghosting settings into this dialog.
    void SyncDeGhostFromOperatorDock();
    // The merge operator dock that mirrors this dialog's de-ghosting group
    // (set by the dock's SetDevelopmentWindow); null: no mirror.
    void SetOperatorDock(HDROperatorDockWidget* dock);

    // The colour strip and m_fWhiteBalanceKelvin for a temperature (-1: automatic).
    void UpdateWhiteBalanceIllustration(float kelvin);

    // The options the loading code reads, as last copied on the GUI thread;
    // safe to call from any thread.
    kfmodel::SImportSettings ImportSettingsCopy() const;

    // -- widgets (readable by the loading code and the main window) --
    QGroupBox* m_pScaleGroupBox = nullptr;
    QDoubleSpinBox* m_pScaleSpinBox = nullptr;
    GUI::CComboBox* m_pScaleComboBox = nullptr;
    bool m_bColorspaceGroupState = false;
    QGroupBox* m_pColorspaceGroupBox = nullptr;
    GUI::CComboBox* m_pColorspaceComboBox = nullptr;
    bool m_bRAWOptionsGroupState = false;
    QGroupBox* m_pRAWOptionsGroupBox = nullptr;
    QCheckBox* m_pRAWOptimizeCheckBox = nullptr;
    QCheckBox* m_pOrientationCheckBox = nullptr;
    bool m_bWhiteBalanceGroupState = false;
    QGroupBox* m_pWhiteBalanceGroupBox = nullptr;
    QListWidget* m_pWhiteBalanceListWidget = nullptr;
    QLabel* m_pWhiteBalanceMinLabel = nullptr;
    QLabel* m_pWhiteBalanceTitleLabel = nullptr;
    HDRWhiteBalanceSpinBox* m_pWhiteBalanceSpinBox = nullptr;
    QLabel* m_pWhiteBalanceMaxLabel = nullptr;
    HDRWhiteBalanceLabel* m_pWhiteBalanceLabel = nullptr;
    float m_fWhiteBalanceKelvin = -1.0f;
    bool m_bDenoiseGroupState = false;
    QGroupBox* m_pDenoiseGroupBox = nullptr;
    QPushButton* m_pDenoiseQualityButton1 = nullptr;
    QPushButton* m_pDenoiseQualityButton2 = nullptr;
    QPushButton* m_pDenoiseQualityButton3 = nullptr;
    HDRSlider* m_pDenoiseSlider = nullptr;
    QCheckBox* m_pDenoiseDarkCheckBox = nullptr;
    QCheckBox* m_pDenoiseHotPixelCheckBox = nullptr;
    bool m_bOptimizeGroupState = false;
    QGroupBox* m_pOptimizeGroupBox = nullptr;
    QCheckBox* m_pOptimizeExposureCheckBox = nullptr;
    QCheckBox* m_pOptimizeDarkGreyCheckBox = nullptr;
    QCheckBox* m_pOptimizeLightsCheckBox = nullptr;
    QCheckBox* m_pOptimizeUseSensorDataCheckBox = nullptr;
    bool m_bAlignmentGroupState = false;
    QGroupBox* m_pAlignmentGroupBox = nullptr;
    QPushButton* m_pAlignmentQualityButton1 = nullptr;
    QPushButton* m_pAlignmentQualityButton2 = nullptr;
    QPushButton* m_pAlignmentQualityButton3 = nullptr;
    QPushButton* m_pAlignmentQualityButton4 = nullptr;
    QCheckBox* m_pAlignmentDisplacementCheckBox = nullptr;
    QCheckBox* m_pAlignmentRotateCheckBox = nullptr;
    QCheckBox* m_pAlignmentZoomCheckBox = nullptr;
    QCheckBox* m_pAlignmentDetailCheckBox = nullptr;
    QCheckBox* m_pAlignmentMicroDetailsCheckBox = nullptr;
    HDRSlider* m_pAlignmentSearchRadiusSlider = nullptr;
    HDRSlider* m_pAlignmentAccuracySlider = nullptr;
    QCheckBox* m_pAlignmentAlignGeneticCheckBox = nullptr;
    QCheckBox* m_pAlignmentAutoCropCheckBox = nullptr;
    GUI::CComboBox* m_pAlignmentReduceArtifactsComboBox = nullptr;
    bool m_bDeGhostGroupState = false;
    QGroupBox* m_pDeGhostGroupBox = nullptr;
    QCheckBox* m_pDeGhostLocalCheckBox = nullptr;
    GUI::CComboBox* m_pDeGhostLocalComboBox = nullptr;
    HDRSlider* m_pDeGhostBlendSlider = nullptr;
    HDRSlider* m_pDeGhostSlider = nullptr;
    QCheckBox* m_pDeGhostPanoramaCheckBox = nullptr;
    QPushButton* m_pConfirmButton = nullptr;
    QPushButton* m_pDefaultButton = nullptr;
    QGroupBox* m_pImageTypeGroupBox = nullptr;
    QPushButton* m_pTyp1Button = nullptr;
    QPushButton* m_pTyp2Button = nullptr;
    QPushButton* m_pTyp3Button = nullptr;
    QPushButton* m_pTyp4Button = nullptr;
    QPushButton* m_pTyp5Button = nullptr;
    QPushButton* m_pTyp6Button = nullptr;
    QPushButton* m_pTyp7Button = nullptr;
    QPushButton* m_pTyp8Button = nullptr;
    QPushButton* m_pTyp9Button = nullptr;
    QCheckBox* m_pShowAgainCheckBox = nullptr;
    bool m_bConfirmed = false;

signals:
    void closed();

public slots:
    void whiteBalanceSelected(int row);
    void whiteBalanceSelected(f32 kelvin);
    void whiteBalanceSpinboxUpdated();
    void whiteBalanceSpinboxChanged();
    void alignmentAlgorithmSelected();
    void confirmClicked();
    void defaultClicked();
    void imageTypeClicked();
    void deGhostLocalClicked();
    void denoiseQualityClicked();
    void alignQualityClicked();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildImageTypeGroup(class QVBoxLayout* column);
    void buildLeftColumn(class QVBoxLayout* column);
    void buildRightColumn(class QVBoxLayout* column);
    void buildWhiteBalanceGroup(class QVBoxLayout* layout);
    void buildBottomRow(class QVBoxLayout* column);
    void applyDeGhostRule();
    // Renews the copy of the import options that other threads read.
    void refreshImportSettings();
    void watchForChanges();

    QString m_sSavedInfoText;
    QPointer<HDROperatorDockWidget> m_pOperatorDock;
    mutable QMutex m_SettingsMutex;
    kfmodel::SImportSettings m_ImportSettings;
};

// The one dialog, set by its constructor (null before and after it lives).
extern HDRRAWDevelopmentWindow* g_pRAWDevelopmentWindow;

namespace GUI {
// Answers the model's import-settings questions from the dialog's copy; with
// no dialog the model's defaults.
class CRawDevelopmentSettingsProvider : public kfmodel::IImportSettingsProvider {
public:
    kfmodel::SImportSettings settings() const override;
};
}  // namespace GUI
