// The post-processing dock: the window in which the user works on the current
// operator stack. It reads the operator definitions at start-up and builds a
// parameter page for each, keeps the stack list and the current
// CPostProcessing in step, and carries every activation, reordering,
// parameter change and reset into that stack before it asks the main window
// to recompute (through the dock host, whose main-window implementation holds
// the run lock).
//
// GUI thread only, except the IPostProcessingDock answers, which read values
// fixed at construction.
#pragma once

#include <QList>
#include <QMap>
#include <QStringList>
#include <QVarLengthArray>
#include <vector>

#include "gui/window_bases.h"
#include "model/project.h"
#include "pipeline/pipeline_services.h"
#include "pipeline/post_processing.h"

class HDRCollapsible;
class HDRPostProcessListWidget;
class HDRSlider;
class HDRTonemappingListWidget;
class QComboBox;
class QDomDocument;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPushButton;
class QCheckBox;
class QStackedWidget;
class _QListWidget;
class _QRadarLabel;
namespace GUI {
class CComboBox;
class CDoubleSpinBox;
}
namespace kfpp {
class CParameterPicker;
}

// The widgets of one parameter page, by kind, each in document order.
struct SPPOperatorControls {
    QVarLengthArray<GUI::CComboBox*, 256> vComboBoxes;
    QVarLengthArray<GUI::CDoubleSpinBox*, 256> vOpacitySpinBoxes;
    QVarLengthArray<HDRSlider*, 256> vSliders;
    QVarLengthArray<QPushButton*, 256> vTextureButtons;
    QVarLengthArray<kfpp::CParameterPicker*, 256> vPositionPickers;
    QVarLengthArray<kfpp::CParameterPicker*, 256> vLinePickers;
    QVarLengthArray<kfpp::CParameterPicker*, 256> vColorPickers;
    QVarLengthArray<kfpp::CParameterPicker*, 256> vSplinePickers;
    QVarLengthArray<kfpp::CParameterPicker*, 256> vGeometryPickers;
    QVarLengthArray<QPushButton*, 256> vGeometryEditButtons;
    QVarLengthArray<QPushButton*, 256> vGeometryCopyButtons;
    QVarLengthArray<QPushButton*, 256> vGeometryPasteButtons;
    QVarLengthArray<QPushButton*, 256> vGeometryDeleteButtons;
};

class HDRPostProcessingDockWidget : public HDRDockWidget, public IProject, public kfpipeline::IPostProcessingDock {
    Q_OBJECT
public:
    HDRPostProcessingDockWidget(const QString& title, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRPostProcessingDockWidget() override;

    // ---- operator definitions ----
    // Reads one definition document; `source` names it in messages.
    void AddEffectsToStackedWidget(const QDomDocument& doc);
    // Index of the definition whose prototype item carries the hash; -1
    // when none does (such a row has no page and takes no edits).
    int GetOperatorIndexByHash(unsigned hash) const;
    // Whether a definition of the kernel was loaded, ignoring letter case.
    bool IsOperatorKernelKnown(const QString& kernel) const;
    // The loaded definition's own spelling of a kernel, found ignoring case;
    // empty when there is none.
    QString CanonicalKernelName(const QString& kernel) const;
    static void FillBlendModeComboBox(QComboBox* box);
    // The type colour of an operator type (alpha 28); index 8 is the
    // panorama filter's.
    static QColor TypeColor(int type);
    // The built-in definition file the next dock reads; empty restores
    // ":/operators/PPOperators.xml". For tests of other definition sets.
    static void SetDefinitionFile(const QString& path);

    // ---- stack ----
    void SetPostProcessing(CPostProcessing* stack);
    CPostProcessing* GetPostProcessing() const { return m_pPostProcessing; }
    void ClearOperatorStack();
    void UpdateLayerModeIcons();
    void SetLayerModeIcon(QListWidgetItem* item, int layerMode);

    // ---- layout by mode, headers, radar ----
    void SetupDockWidgetByMode();
    void updateListHeader();
    void SetDynamicStyleSheets();
    void SetAutoButtonStyleSheets();
    void ResetAllFilterButtons();
    void UpdateRadar(float x, float y);
    void ResetRadar();
    void SetRadarToolTip(const QString& keyText);
    void SetUserFolder(const QString& folder) { m_strUserFolder = folder; }
    void SaveRadarState();
    void LoadRadarState();
    void SetImportApplication(const QString& application, const QString& pluginType);

    // ---- HDRDockWidget, IProject ----
    void getInfoText(QString& text) override;
    void Save(QSettings* settings, const QString& dataFolder) override;
    void Load(QSettings* settings, const QString& dataFolder) override;

    // ---- IPostProcessingDock: the values the run reads ----
    bool HasOperator(const QString& kernel) const override { return IsOperatorKernelKnown(kernel); }
    QString OperatorKernelSpelling(const QString& kernel) const override {
        const QString own = CanonicalKernelName(kernel);
        return own.isEmpty() ? kernel : own;
    }
    float GetSharpenGeneralFog() const override { return 0.0f; }
    float GetSharpenGeneralBrillance() const override { return 0.0f; }
    float GetSharpenGeneralBrightness() const override { return 0.5f; }
    float GetSharpenGeneralColor() const override { return 0.5f; }
    float GetSharpenGeneralDetail() const override { return 0.5f; }
    int GetSharpenCategory() const override { return 0; }
    int GetSharpenCat1Typ() const override { return 0; }
    float GetSharpenCat1Intensity() const override { return 0.0f; }
    float GetSharpenCat1Quality() const override { return 0.0f; }
    float GetSharpenCat1DeNoise() const override { return 0.0f; }
    float GetSharpenCat2Intensity() const override { return 0.0f; }
    float GetSharpenCat2Radius() const override { return 0.0f; }
    float GetSharpenCat2Quality() const override { return 0.0f; }
    float GetSharpenCat2Feinheit() const override { return 0.0f; }
    float GetSharpenCat2DeNoise() const override { return 0.0f; }
    float GetSharpenCat3Intensity() const override { return 0.0f; }
    float GetSharpenCat3Feinheit() const override { return 0.0f; }
    float GetSharpenCat3DeNoise() const override { return 0.0f; }
    bool AutomaticLuminanceWeights() const override { return false; }
    int GetFilmTypeSelection() const override { return 0; }
    float GetFilmIntensity() const override { return 0.0f; }
    float GetFilmGraining() const override { return 0.0f; }
    int GetFilmTypeCount() const override { return 0; }
    const float* GetFilmTypeRecord(int) const override { return nullptr; }
    void SetPSFEstimate(float) override {}
    void SetLuminanceLevels(float, float, float) override {}

    // ---- members that more than one part of the dock uses ----
    CPostProcessing* m_pPostProcessing = nullptr;
    _QListWidget* m_pFilterStackList = nullptr;
    HDRTonemappingListWidget* m_pTonemappingList = nullptr;
    HDRPostProcessListWidget* m_pPostProcessList = nullptr;
    QPushButton* m_pExpertButton = nullptr;
    QPushButton* m_pFinishButton = nullptr;
    QStackedWidget* m_pParameterPages = nullptr;
    std::vector<SPPOperator> m_vOperatorDefinitions;
    QVarLengthArray<SPPOperatorControls, 256> m_vOperatorControls;
    QVarLengthArray<QListWidgetItem*, 256> m_vOperatorItems;
    QVarLengthArray<bool, 256> m_vActiveStates;
    QStringList m_lKernelNames;
    QStringList m_lTypeNames;
    QMap<QString, QList<QListWidgetItem*>> m_mItemsByType;
    float m_aGeometryClipboard[256] = {};
    float m_aStructureTypValues[11][4] = {};
    struct SOptimizerRow {
        float fBase = 0.5f;
        float fTrend = 0.0f;
        float fTrendProposal = 0.0f;
    };
    SOptimizerRow m_aOptimizer[5];
    QString m_strInfoText;
    QString m_strUserFolder;

    // ---- operator offer lists and their filter ----
    HDRCollapsible* m_pTonemappingCollapsible = nullptr;
    HDRCollapsible* m_pFilterCollapsible = nullptr;
    QHBoxLayout* m_pFilterButtonRow = nullptr;
    QPushButton* m_pFilterAllButton = nullptr;
    QPushButton* m_pFilterMaskButton = nullptr;
    QPushButton* m_pFilterEnhanceButton = nullptr;
    QPushButton* m_pFilterGeometryButton = nullptr;
    QPushButton* m_pFilterExposureButton = nullptr;
    QPushButton* m_pFilterColorizeButton = nullptr;
    QPushButton* m_pFilterSmoothButton = nullptr;
    QPushButton* m_pFilterArtisticButton = nullptr;
    QPushButton* m_pFilterPanoramaButton = nullptr;
    QPushButton* m_pFilterNoneButton = nullptr;

    // ---- stack group ----
    QGroupBox* m_pChoosenFilterGroupBox = nullptr;
    QPushButton* m_pStackAllActiveButton = nullptr;
    QPushButton* m_pStackUpToThisButton = nullptr;
    QPushButton* m_pStackOnlyThisButton = nullptr;
    QPushButton* m_pStackAllInActiveButton = nullptr;
    int m_pStackListMaxRows = 200;
    QCheckBox* m_pPanoramaModeCheckBox = nullptr;
    QPushButton* m_pRadiusDisplayButton = nullptr;

    // ---- web animation ----
    QGroupBox* m_pWebAnimGroupBox = nullptr;
    QLineEdit* m_pWebAnimTitleEdit = nullptr;
    QLineEdit* m_pWebAnimAuthorEdit = nullptr;
    HDRSlider* m_pWebAnimJpgQualitySlider = nullptr;
    QPushButton* m_pWebAnimSaveButton = nullptr;

    // ---- radar ----
    HDRCollapsible* m_pRadarCollapsible = nullptr;
    _QRadarLabel* m_pRadarLabel = nullptr;
    int m_iRadarMode = 0;
    float m_fRadarActualX = 0.5f;
    float m_fRadarActualY = 0.5f;
    bool m_bRadarLocked = false;
    float m_fRadarLastX = 0.5f;
    float m_fRadarLastY = 0.5f;

    // ---- groups of the panels built by the sharpening, grey, film-type,
    // structure, optimiser, stencil and export builders (null until they
    // exist) ----
    QGroupBox* m_pGreyGroupBox = nullptr;
    QGroupBox* m_pLightEffectGroupBox = nullptr;
    QGroupBox* m_pOptimizeGroupBox = nullptr;
    QGroupBox* m_pFilmTypGroupBox = nullptr;
    QGroupBox* m_pStructureGroupBox = nullptr;
    QGroupBox* m_pStencilGroupBox = nullptr;
    QPushButton* m_pStencilActiveButton = nullptr;
    QPushButton* m_pExportLRButton = nullptr;
    QPushButton* m_pExportPSButton = nullptr;
    QPushButton* m_pExportPSEButton = nullptr;
    QPushButton* m_pExportCancelButton = nullptr;
    QPushButton* m_pSharpenCat1AutoButton = nullptr;
    QPushButton* m_pSharpenCat2AutoButton = nullptr;
    QPushButton* m_pSharpenCat3AutoButton = nullptr;

    // The page's row index of a control, or -1 when the sender is not a
    // control of the page of definition `definition`.
    int ParameterRowOfControl(int definition, QObject* control, int* kind) const;

signals:
    void updateCurrentPostProcessing();

public slots:
    // operator stack
    QListWidgetItem* addOperator(QListWidgetItem* prototype, bool select);
    QListWidgetItem* addOperator(QListWidgetItem* prototype);
    QListWidgetItem* addNewOperator(QListWidgetItem* item);
    QListWidgetItem* copyOperator(QListWidgetItem* item);
    void removeAllOperators();
    void removeOperator(QListWidgetItem* item);
    void resetOperator(QListWidgetItem* item);
    void operatorItemChanged(QListWidgetItem* item);
    void selectOperator(int row);
    void operatorOrderChanged();
    void opactiySpinBoxValueChanged();
    void parameterValueChanged();
    // parameter-page buttons
    void textureButtonPressed();
    void geometryButtonPressed();
    void sliderButtonPressed();
    void layermodeTypBrowserButtonClicked();
    // operator lists and filters
    void updateFilterList();
    void filterButtonClicked();
    void choosenFilterButtonClicked();
    void listItemEntered(QListWidgetItem* item);
    void removeFilterButtonMargins();
    void panoramaModeClicked();
    void radiusDisplayClicked();
    // editing mode
    void finishModeButtonClicked();
    void modeButtonClicked();
    // export
    void exportLRButtonClicked();
    void exportPSButtonClicked();
    void exportPSEButtonClicked();
    void exportCancelButtonClicked();
    // grey conversion and colour
    void GreyScaleChanged();
    void farbfilterButtonClicked();
    void ColorTonesChanged();
    void colortonesButtonClicked();
    void PPIntensityChanged();
    void farbspektrumSliderChanged();
    void farbspectrumButtonClicked();
    void farbspectrumResetButtonClicked();
    // film types
    void filmTypeTypBrowserButtonClicked();
    void filmTypResetButtonClicked();
    void handleFilmTypIndexChanged();
    void filmTypIndexChanged();
    void filmTypPreButtonClicked();
    void filmTypPostButtonClicked();
    void filmTypIntensitySliderChanged();
    void filmTypGrainingSliderChanged();
    void SetFilmTypPrePost();
    // tone mapping
    void tonemappingMultipleButtonClicked();
    void tonemappingEdgeProtectSliderClicked();
    // structure detection
    void structureTypToZeroButtonClicked();
    void structureTypToFullButtonClicked();
    void structureTypButtonClicked();
    void structureSliderChanged();
    // radar
    void radarTypIndexChanged();
    void RadarLabelClicked();
    void OnRadarLock();
    // stencil and web animation
    void stencilActiveButtonClicked();
    void stencilOpenButtonClicked();
    void webAnimSaveButtonClicked();
    void webAnimVideoSaveButtonClicked();
    void webAnimResetButtonClicked();
    void webAnimDetailsButtonClicked();
    void webAnimAnaglyphButtonClicked();
    void webAnimLightButtonClicked();
    void webAnim3DButtonClicked();
    void webAnimFocusButtonClicked();
    void vrmlResetButtonClicked();
    void vrmlExportButtonClicked();
    void infoAreaClearButtonClicked();
    // sharpening
    void ClearSharpenCategoryRestoreValues();
    void SetSharpenCategoryRestoreValues();
    bool IsRestoreSharpenCategoryValuesFilled();
    void RestoreSharpenCategoryValues();
    void SetSharpenDefaultCategory();
    void SetSharpenPresetComboBoxByCategory();
    void SetSharpenPresetByIndex(int index);
    void SetSharpenPresetByComboBoxIndex();
    void SharpenPresetComboBoxChanged(int index);
    void SharpenPresetComboBoxToIndex(int index);
    void SharpenRecalcImage();
    void SharpenSetVisibleCategoryElements();
    void SharpenRGBButtonClicked();
    void SetSharpenRGBByButtonState();
    void ResetSharpenRGBButtons();
    void SharpenResetGeneralButtonEnable();
    void SharpenResetGeneralSliderValues();
    void SharpenGeneralResetButtonClicked();
    void SharpenGeneralSliderChanged();
    void SharpenCatButtonClicked();
    void SharpenTypButtonClicked();
    void SharpenResetCat1ButtonEnable();
    void SharpenCat1SliderChanged();
    void SharpenCat1SliderEnabled();
    void SharpenResetCat1SliderValues();
    void SharpenCat1ResetButtonClicked();
    void SharpenCat1AutoButtonClicked();
    void SharpenResetCat2ButtonEnable();
    void SharpenCat2SliderChanged();
    void SharpenCat2SliderEnabled();
    void SharpenResetCat2SliderValues();
    void SharpenCat2ResetButtonClicked();
    void SharpenCat2AutoButtonClicked();
    void SharpenResetCat3ButtonEnable();
    void SharpenCat3SliderChanged();
    void SharpenCat3SliderEnabled();
    void SharpenResetCat3SliderValues();
    void SharpenCat3ResetButtonClicked();
    void SharpenCat3AutoButtonClicked();
    void SharpenCat1TypButtonClicked();
    // optimiser
    void optimizeTypBrowserButtonClicked();
    void optimizeResetButtonClicked();
    void optimizeAllActiveButtonClicked();
    void optimizeAllInActiveButtonClicked();
    void optimizeTypComboBoxChanged(int index);
    void optimizeOpacitySliderChanged();
    void optimizeDenoiseButtonClicked();
    void optimizeDenoiseSliderChanged();
    void optimizeGammaButtonClicked();
    void optimizeGammaSliderChanged();
    void optimizeContrastButtonClicked();
    void optimizeContrastSliderChanged();
    void optimizeColorButtonClicked();
    void optimizeColorSliderChanged();
    void optimizeSharpenButtonClicked();
    void optimizeSharpenSliderChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void InitializeEditingMode();
    void InitializeTonemappingPostprocessList();
    void InitializeRadarLabel();
    void InitializeWebAnimArea();
    void InitializeFilterStack(QObject* mainWindow);
    void AddEffectsToListWidgets();
    void readOperatorFile(const QString& path, bool resource);
    void rebuildActiveStates();
    void requestUpdate();
    // The current stack's operator of a row, null without one.
    SPPOperator* operatorOfRow(int row);
    // Puts operator row's values into the page controls of its definition.
    void pushValuesToPage(int definition, const SPPOperator& op);
    bool m_bConstructed = false;
};

// The one dock, set when its construction starts; null before.
extern HDRPostProcessingDockWidget* g_pPostProcessingDock;
