// The options dialog and, at the same time, the program-wide holder of the
// user's settings: the values live in the dialog's controls, other parts read
// them through the accessors or from the public controls at the moment of
// use, and "options.ini" in the per-user folder keeps them between runs.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <vector>

#include "gui/window_bases.h"

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class HDRSlider;

namespace GUI {
class CComboBox;
class QLineEditExt;
}  // namespace GUI

class HDROptionsWindow : public HDRInfoDialog {
    Q_OBJECT
public:
    explicit HDROptionsWindow(QWidget* parent = nullptr);
    ~HDROptionsWindow() override;

    // The one instance (null before it is built and after it is gone).
    static HDROptionsWindow* Instance();

    // ---- store ----
    void readOptions();
    void setTabDefaults(bool program, bool exportPage, bool calculation, bool fileFormat, bool automatics);
    // Path of "options.ini".
    static QString OptionsFilePath();

    // ---- accessors ----
    QString getPath(int index) const;
    QString getProjectsPath() const { return getPath(0); }
    QString getSeriesPath() const { return getPath(1); }
    QString getSingleImagesPath() const { return getPath(2); }
    QString getResultsPath() const { return getPath(3); }
    QString getPresetsPath() const { return getPath(4); }
    // The editor program when it names an existing executable file, else "".
    QString getEditorPath(int index) const;
    QString getSelectedEditorPath() const { return getEditorPath(m_iEditorIndex); }
    QString getEditorName(int index) const;
    void selectEditor(unsigned index);
    QString getExportPrefix() const;
    QString getExportSuffix() const;
    // ".tif", ".jpg" or ".tiff" by the export format (".tiff" for any other).
    QString getExportExtension() const;
    int getUndoLevelCount() const;
    // JPEG quality 10..100, the compression level 0..5 and the TM3d rounds
    // 0..20, each from its slider's whole value.
    int getJpegQuality() const;
    int getCompressionLevel() const;
    int getTM3dLevel() const;
    void applyLuminanceWeights();
    void setLuminanceWeights(float r, float g, float b);

    bool m_bApplied = false;

    // ---- pages ----
    QWidget* m_pProgramPage = nullptr;
    QWidget* m_pExportPage = nullptr;
    QWidget* m_pCalculationPage = nullptr;
    QWidget* m_pFileFormatPage = nullptr;
    QWidget* m_pAutomaticsPage = nullptr;

    // ---- program page ----
    QLabel* m_pPathLabel[5] = {};
    GUI::QLineEditExt* m_pPathLineEdit[5] = {};
    QPushButton* m_pPathButton[5] = {};
    QGroupBox* m_pPathGroup = nullptr;
    QGroupBox* m_pGammaGroup = nullptr;
    QDoubleSpinBox* m_pGammaSpinBox = nullptr;
    QCheckBox* m_pGammaViewCheckBox = nullptr;
    QGroupBox* m_pLanguageGroup = nullptr;
    QLabel* m_pLanguageLabel = nullptr;
    GUI::CComboBox* m_pLanguageComboBox = nullptr;
    QLabel* m_pRestartLabel = nullptr;
    QGroupBox* m_pOpenCLGroup = nullptr;
    QCheckBox* m_pOpenCLCheckBox = nullptr;
    QCheckBox* m_pToolTipsCheckBox = nullptr;
    QLabel* m_pProgressLabel = nullptr;
    GUI::CComboBox* m_pProgressBarComboBox = nullptr;
    HDRSlider* m_pCompressionSlider = nullptr;
    QCheckBox* m_pUndoSaveCheckBox = nullptr;
    GUI::CComboBox* m_pUndoMaxAmount = nullptr;
    QDoubleSpinBox* m_pUndoSafetySpinBox = nullptr;
    QGroupBox* m_pPreviewSizeGroup = nullptr;
    QDoubleSpinBox* m_pPreviewSizeSpinBox = nullptr;
    QPushButton* m_pPreviewSize1to1Button = nullptr;
    QPushButton* m_pPreviewSizeFastButton = nullptr;

    // ---- export page ----
    int m_iEditorIndex = 0;
    QCheckBox* m_pOriginalPathCheckBox = nullptr;
    QLabel* m_pExportFormatLabel = nullptr;
    GUI::CComboBox* m_pExportFormatComboBox = nullptr;
    QString m_sEditorName[4];
    QCheckBox* m_pEditorCheckBox[4] = {};
    GUI::QLineEditExt* m_pEditorLineEdit[4] = {};
    QPushButton* m_pEditorButton[4] = {};
    QLabel* m_pExportPrefixLabel = nullptr;
    GUI::QLineEditExt* m_pExportPrefixLineEdit = nullptr;
    QLabel* m_pExportSuffixLabel = nullptr;
    GUI::QLineEditExt* m_pExportSuffixLineEdit = nullptr;
    QLabel* m_pExportExampleLabel = nullptr;

    // ---- calculation page (never shown; live state only) ----
    QGroupBox* m_pCalcGroups[4] = {};
    HDRSlider* m_pQualitySlider = nullptr;
    HDRSlider* m_pSuperquadricSlider = nullptr;
    QLabel* m_pQualityLabel = nullptr;
    QPushButton* m_pSampleRateButton[6] = {};
    QLabel* m_pBlurModeLabel = nullptr;
    GUI::CComboBox* m_pBlurModeComboBox = nullptr;
    HDRSlider* m_pOptimizeSlider = nullptr;
    QLabel* m_pOptimizeLabel = nullptr;
    HDRSlider* m_pTM3dRSlider = nullptr;
    QLabel* m_pLuminancePresetsLabel = nullptr;
    GUI::CComboBox* m_pLuminancePresetsComboBox = nullptr;
    HDRSlider* m_pLuminanceRSlider = nullptr;
    HDRSlider* m_pLuminanceGSlider = nullptr;
    HDRSlider* m_pLuminanceBSlider = nullptr;
    QLabel* m_pLuminanceColorLabel = nullptr;
    QLabel* m_pLuminanceArrowLabel = nullptr;
    QLabel* m_pLuminanceGrayLabel = nullptr;
    std::vector<uint32_t> m_ColorFieldBuffer;  // the colour field, drawn once
    // Copies of the luminance sliders' positions, for calculations that
    // start on other threads (batch processing).
    std::atomic<float> m_fLuminanceWeight[3] = {1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f};

    // ---- file-format page ----
    HDRSlider* m_pFFjpgQualitySlider = nullptr;
    QCheckBox* m_pFFjpgProgressiveCheckBox = nullptr;
    QCheckBox* m_pFFjpgOptimizeCheckBox = nullptr;
    GUI::CComboBox* m_pFFtifCompressionComboBox = nullptr;
    GUI::CComboBox* m_pFFpngCompressionComboBox = nullptr;
    QCheckBox* m_pFFpngInterlaceCheckBox = nullptr;

    // ---- automatics page ----
    QGroupBox* m_pAutoFirstImageGroup = nullptr;
    GUI::CComboBox* m_pAutoFirstImageComboBox = nullptr;
    QCheckBox* m_pAutoSafeBoxCheckBox = nullptr;
    QCheckBox* m_pAutoUndoRAWCheckBox = nullptr;
    QCheckBox* m_pAutoUndoHDRpaintCheckBox = nullptr;
    QCheckBox* m_pAutoUndoStencilCheckBox = nullptr;
    QCheckBox* m_pAutoUndoSelectivePaintCheckBox = nullptr;
    QCheckBox* m_pAutoRawDevOnImportCheckBox = nullptr;
    QCheckBox* m_pAutoSaveImageCropWindowCheckBox = nullptr;
    QCheckBox* m_pBatchRecsursiveCheckBox = nullptr;
    QCheckBox* m_pBatchAutoLoadCheckBox = nullptr;

    // ---- buttons ----
    QPushButton* m_pDefaultButton = nullptr;
    QPushButton* m_pConfirmButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pApplyButton = nullptr;
    QTabWidget* m_pTabWidget = nullptr;

public slots:
    void selectPathClicked();
    void selectExternalCheckboxClicked();
    void selectExternalClicked();
    void defaultClicked();
    void confirmClicked();
    void cancelClicked();
    void applyClicked();
    void CompressionLevelChanged();
    void UndoSaveChanged();
    void previewSizeClicked();
    void sampleRateClicked();
    void qualityChanged();
    void optimizeChanged();
    void TM3dChanged();
    void luminancePresetSelected();
    void luminanceSliderUpdated();
    void luminanceUpdated();
    void tabChanged(int index);
    void anythingChanged();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildProgramPage();
    void buildExportPage();
    void buildCalculationPage();
    void buildFileFormatPage();
    void buildAutomaticsPage();
    QHBoxLayout* buildButtons();
    QString helpText(int tab) const;
    // Hands the progress-bar setting to the progress service's watchdog.
    void publishProgressSetting();
    // The sender of the running slot, or the one remembered by a slot that
    // called anythingChanged() itself.
    QObject* changeSender() const;
    void setDiskSizeRange();
    // Shows a pixmap made from a w x h ARGB32 buffer in the label.
    static void showArgb(QLabel* label, const uint32_t* pixels, int w, int h);
    void storeLuminanceWeights();

    QObject* m_pForwardedSender = nullptr;
    QString m_sRememberedInfoText;
};

// The global pointer other parts use to reach the options.
extern HDROptionsWindow* g_pOptionsWindow;
