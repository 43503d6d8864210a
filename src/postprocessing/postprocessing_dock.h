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
#include <QMutex>
#include <QVarLengthArray>
#include <atomic>
#include <functional>
#include <array>
#include <memory>
#include <vector>

#include "gui/window_bases.h"
#include "model/project.h"
#include "pipeline/pipeline_services.h"
#include "pipeline/post_processing.h"
#include "postprocessing/sharpen_presets.h"

class HDRCollapsible;
class HDRMessageBox;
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
    // For texture button i, the index in vSliders of the slider it belongs
    // to (recorded when the page is built).
    QVarLengthArray<int, 256> vTextureSliderIndex;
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
    // The sharpening values come from the snapshot the GUI thread refreshes
    // after every sharpening change, so a batch or loader thread never
    // touches a widget.
    float GetSharpenGeneralFog() const override { return SharpenValues().fFog; }
    float GetSharpenGeneralBrillance() const override { return SharpenValues().fBrillance; }
    float GetSharpenGeneralBrightness() const override { return SharpenValues().fBrightness; }
    float GetSharpenGeneralColor() const override { return SharpenValues().fColor; }
    float GetSharpenGeneralDetail() const override { return SharpenValues().fDetail; }
    int GetSharpenCategory() const override { return SharpenValues().iCategory; }
    int GetSharpenCat1Typ() const override { return SharpenValues().iCat1Typ; }
    float GetSharpenCat1Intensity() const override { return SharpenValues().fCat1Intensity; }
    float GetSharpenCat1Quality() const override { return SharpenValues().fCat1Quality; }
    float GetSharpenCat1DeNoise() const override { return SharpenValues().fCat1DeNoise; }
    float GetSharpenCat2Intensity() const override { return SharpenValues().fCat2Intensity; }
    float GetSharpenCat2Radius() const override { return SharpenValues().fCat2Radius; }
    float GetSharpenCat2Quality() const override { return SharpenValues().fCat2Quality; }
    float GetSharpenCat2Feinheit() const override { return SharpenValues().fCat2Feinheit; }
    float GetSharpenCat2DeNoise() const override { return SharpenValues().fCat2DeNoise; }
    bool GetSharpenCat2PsfByHand() const override { return SharpenValues().bCat2PsfByHand; }
    float GetSharpenCat2PsfAnchorRadius() const override { return SharpenValues().fCat2PsfAnchorRadius; }
    float GetSharpenCat2PsfAnchorFeinheit() const override { return SharpenValues().fCat2PsfAnchorFeinheit; }
    float GetSharpenCat3Intensity() const override { return SharpenValues().fCat3Intensity; }
    float GetSharpenCat3Feinheit() const override { return SharpenValues().fCat3Feinheit; }
    float GetSharpenCat3DeNoise() const override { return SharpenValues().fCat3DeNoise; }
    bool AutomaticLuminanceWeights() const override { return SharpenValues().bAutoWeights; }
    // The film-type values come from atomics the GUI thread refreshes after
    // every film-type change; the table is written only during construction.
    int GetFilmTypeSelection() const override { return m_iFilmTypeSelection.load(); }
    float GetFilmIntensity() const override { return m_fFilmIntensity.load(); }
    float GetFilmGraining() const override { return m_fFilmGraining.load(); }
    int GetFilmTypeCount() const override { return int(m_aFilmTypes.size()); }
    const float* GetFilmTypeRecord(int t) const override {
        return t >= 0 && t < int(m_aFilmTypes.size()) ? m_aFilmTypes[size_t(t)].data() : nullptr;
    }
    void SetPSFEstimate(float psf) override { m_fPSFEstimate.store(psf); }
    void SetLuminanceLevels(float l5, float l50, float l95) override {
        m_fLuminanceLevel5.store(l5);
        m_fLuminanceLevel50.store(l50);
        m_fLuminanceLevel95.store(l95);
    }
    // A consistent copy of the sharpening values (any thread). A run takes
    // one copy at its start, so a change on the dock during a run reaches the
    // next run, never half of this one.
    kfpp::SSharpenValues SharpenValues() const override;
    // Reads the sharpening controls into the snapshot (GUI thread).
    void RefreshSharpenValues();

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
    // The optimiser's five rows in the order de-noise, gamma (tonal value),
    // contrast (clarity), colour (dynamics), sharpen. The slider stands at
    // base + trend (limited to 0..1); checking the button brings the trend
    // proposal back.
    enum EOptimizerRow { eOptimizerDeNoise, eOptimizerGamma, eOptimizerContrast, eOptimizerColor, eOptimizerSharpen };
    struct SOptimizerRow {
        float fBase = 0.5f;
        float fTrend = 0.0f;
        float fTrendProposal = 0.0f;
        QPushButton* pButton = nullptr;
        HDRSlider* pSlider = nullptr;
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
    QGroupBox* m_pLightEffectGroupBox = nullptr;
    QGroupBox* m_pOptimizeGroupBox = nullptr;
    QGroupBox* m_pFilmTypGroupBox = nullptr;
    QGroupBox* m_pStructureGroupBox = nullptr;

    // ---- optimiser (built hidden; only the project reads its values) ----
    QPushButton* m_pOptimizeTypBrowserButton = nullptr;
    GUI::CComboBox* m_pOptimizeTypComboBox = nullptr;
    QPushButton* m_pOptimizeResetButton = nullptr;
    QPushButton* m_pOptimizeAllActiveButton = nullptr;
    QPushButton* m_pOptimizeAllInActiveButton = nullptr;
    HDRSlider* m_pOptimizeOpacitySlider = nullptr;

    // ---- light effect: the core's tone-mapping multiple mode 0..2 and edge
    // protection ----
    QPushButton* m_pTMMultipleDayButton = nullptr;
    QPushButton* m_pTMMultipleDuskButton = nullptr;
    QPushButton* m_pTMMultipleNightButton = nullptr;
    HDRSlider* m_pTMEdgeProtectSlider = nullptr;

    // ---- structure assistant (type 0..10, four class weights, smoothing) ----
    QPushButton* m_pStructureTypButtons[11] = {};
    QPushButton* m_pStructureShowButton = nullptr;
    QPushButton* m_pStructureToZeroButton = nullptr;
    QPushButton* m_pStructureToFullButton = nullptr;
    QWidget* m_pStructureLines[2] = {};
    HDRSlider* m_pStructureSliders[4] = {};
    HDRSlider* m_pStructureSmoothSlider = nullptr;
    int m_aStructureColors[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

    // ---- film types: the table the pipeline's film-type stage reads, one
    // record per film type of the file (entry 0 means none) ----
    QPushButton* m_pFilmTypResetButton = nullptr;
    QPushButton* m_pFilmTypBrowserButton = nullptr;
    GUI::CComboBox* m_pFilmTypComboBox = nullptr;
    QPushButton* m_pFilmTypPreButton = nullptr;
    QPushButton* m_pFilmTypPostButton = nullptr;
    HDRSlider* m_pFilmTypIntensitySlider = nullptr;
    HDRSlider* m_pFilmTypGrainingSlider = nullptr;
    std::vector<std::array<float, kfpipeline::kFilmTypeValues>> m_aFilmTypes;
    std::atomic<int> m_iFilmTypeSelection{0};
    std::atomic<float> m_fFilmIntensity{1.0f};
    std::atomic<float> m_fFilmGraining{0.2f};

    // ---- grey conversion (its sliders are the grey-scale values every
    // stack gets; the group itself stays hidden) ----
    QGroupBox* m_pGreyGroupBox = nullptr;
    QPushButton* m_pFarbfilterResetButton = nullptr;
    QPushButton* m_pFarbfilterButtons[8] = {};
    HDRSlider* m_pGreyHueSlider = nullptr;
    HDRSlider* m_pGreyIntensitySlider = nullptr;

    // ---- stencil (scratch and sensor-dust corrections) ----
    QGroupBox* m_pStencilGroupBox = nullptr;
    QPushButton* m_pStencilOpenButton = nullptr;
    QPushButton* m_pStencilActiveButton = nullptr;

    // ---- finish-and-export row of a plug-in hand-off ----
    QPushButton* m_pExportLRButton = nullptr;
    QPushButton* m_pExportPSButton = nullptr;
    QPushButton* m_pExportPSEButton = nullptr;
    QPushButton* m_pExportCancelButton = nullptr;

    // ---- colour tones (built hidden; no run reads them) ----
    QGroupBox* m_pColorTonesGroupBox = nullptr;
    QPushButton* m_pColorTonesResetButton = nullptr;
    QPushButton* m_pColorTones1Button = nullptr;
    QPushButton* m_pColorTones2Button = nullptr;
    QPushButton* m_pColorTones3Button = nullptr;
    QPushButton* m_pColorTones4Button = nullptr;
    QPushButton* m_pColorTones5Button = nullptr;
    QPushButton* m_pColorTones6Button = nullptr;
    QPushButton* m_pColorTones7Button = nullptr;
    QPushButton* m_pColorTones8Button = nullptr;
    HDRSlider* m_pColorTonesOpacitySlider = nullptr;
    HDRSlider* m_pColorTonesSaturationSlider = nullptr;
    HDRSlider* m_pColorTonesAngleSlider = nullptr;

    // ---- sharpening ("Bildschärfe") ----
    // The member names are project keys and stay as they are. In
    // m_pSharpenPresetCat1..7Button "Cat" means preset category; in
    // m_pSharpenCategory1..3Button and the m_pSharpenCat1..3 controls it
    // means the sharpening method (general, deblur, portrait).
    QGroupBox* m_pSharpenGroupBox = nullptr;
    QPushButton* m_pSharpenPresetCat1Button = nullptr;
    QPushButton* m_pSharpenPresetCat2Button = nullptr;
    QPushButton* m_pSharpenPresetCat3Button = nullptr;
    QPushButton* m_pSharpenPresetCat4Button = nullptr;
    QPushButton* m_pSharpenPresetCat5Button = nullptr;
    QPushButton* m_pSharpenPresetCat6Button = nullptr;
    QPushButton* m_pSharpenPresetCat7Button = nullptr;
    GUI::CComboBox* m_pSharpenPresetComboBox = nullptr;
    QPushButton* m_pSharpenCat1AutoButton = nullptr;
    QPushButton* m_pSharpenCat2AutoButton = nullptr;
    QPushButton* m_pSharpenCat3AutoButton = nullptr;
    QLabel* m_pSharpenCategoryLabel = nullptr;
    QPushButton* m_pSharpenCategory1Button = nullptr;
    QPushButton* m_pSharpenCategory2Button = nullptr;
    QPushButton* m_pSharpenCategory3Button = nullptr;
    QLabel* m_pSharpenRGBLabel = nullptr;
    QPushButton* m_pSharpenRGB0Button = nullptr;
    QPushButton* m_pSharpenRGB1Button = nullptr;
    QPushButton* m_pSharpenRGB2Button = nullptr;
    QPushButton* m_pSharpenRGB3Button = nullptr;
    QPushButton* m_pSharpenRGB4Button = nullptr;
    QPushButton* m_pSharpenRGB5Button = nullptr;
    QPushButton* m_pSharpenRGB6Button = nullptr;
    QPushButton* m_pSharpenRGB7Button = nullptr;
    QPushButton* m_pSharpenRGB8Button = nullptr;
    QPushButton* m_pSharpenRGB9Button = nullptr;
    QPushButton* m_pSharpenCat1ResetButton = nullptr;
    QLabel* m_pSharpenCat1Label = nullptr;
    QPushButton* m_pSharpenCat1TypLumButton = nullptr;
    QPushButton* m_pSharpenCat1TypRGBButton = nullptr;
    HDRSlider* m_pSharpenCat1IntensitySlider = nullptr;
    HDRSlider* m_pSharpenCat1QualitySlider = nullptr;
    HDRSlider* m_pSharpenCat1DeNoiseSlider = nullptr;
    QPushButton* m_pSharpenCat2ResetButton = nullptr;
    QLabel* m_pSharpenCat2Label = nullptr;
    HDRSlider* m_pSharpenCat2IntensitySlider = nullptr;
    HDRSlider* m_pSharpenCat2RadiusSlider = nullptr;
    HDRSlider* m_pSharpenCat2QualitySlider = nullptr;
    HDRSlider* m_pSharpenCat2FeinheitSlider = nullptr;
    HDRSlider* m_pSharpenCat2DeNoiseSlider = nullptr;
    QPushButton* m_pSharpenCat3ResetButton = nullptr;
    QLabel* m_pSharpenCat3Label = nullptr;
    HDRSlider* m_pSharpenCat3IntensitySlider = nullptr;
    HDRSlider* m_pSharpenCat3FeinheitSlider = nullptr;
    HDRSlider* m_pSharpenCat3DeNoiseSlider = nullptr;
    QPushButton* m_pSharpenGeneralResetButton = nullptr;
    QLabel* m_pSharpenGeneralLabel = nullptr;
    HDRSlider* m_pSharpenGeneralFogSlider = nullptr;
    HDRSlider* m_pSharpenGeneralBrillanceSlider = nullptr;
    HDRSlider* m_pSharpenGeneralBrightnessSlider = nullptr;
    HDRSlider* m_pSharpenGeneralColorSlider = nullptr;
    HDRSlider* m_pSharpenGeneralDetailSlider = nullptr;

    // Restore slots, one per preset category (index 0..6).
    bool m_pSharpenGeneralActiveValues[7] = {};
    int m_pSharpenPresetComboBoxValues[7] = {};
    float m_pSharpenGeneralFogValues[7] = {};
    float m_pSharpenGeneralBrillanceValues[7] = {};
    float m_pSharpenGeneralBrightnessValues[7] = {};
    float m_pSharpenGeneralColorValues[7] = {};
    float m_pSharpenGeneralDetailValues[7] = {};
    bool m_pSharpenCategory1ButtonValues[7] = {};
    bool m_pSharpenCategory2ButtonValues[7] = {};
    bool m_pSharpenCategory3ButtonValues[7] = {};
    bool m_pSharpenCat1LumValues[7] = {};
    bool m_pSharpenCat1RGBValues[7] = {};
    float m_pSharpenCat1IntensityValues[7] = {};
    float m_pSharpenCat1QualityValues[7] = {};
    float m_pSharpenCat1DeNoiseValues[7] = {};
    float m_pSharpenCat2IntensityValues[7] = {};
    float m_pSharpenCat2RadiusValues[7] = {};
    float m_pSharpenCat2QualityValues[7] = {};
    float m_pSharpenCat2FeinheitValues[7] = {};
    float m_pSharpenCat2DeNoiseValues[7] = {};
    // Radius or fineness of the camera-shake block moved by hand since its
    // last preset or reset, and the radius and fineness the picture on show
    // was computed with before the first such move (the anchor; it follows
    // the sliders while the block is unmarked), per category slot as the
    // values above. A hand-set PSF starts from the anchor's picture and
    // follows the two controls from there, beyond the measured blur too.
    bool m_bSharpenCat2PsfByHand = false;
    float m_fSharpenCat2PsfAnchorRadius = 0.5f;
    float m_fSharpenCat2PsfAnchorFeinheit = 0.5f;
    bool m_pSharpenCat2PsfByHandValues[7] = {};
    float m_pSharpenCat2PsfAnchorRadiusValues[7] = {};
    float m_pSharpenCat2PsfAnchorFeinheitValues[7] = {};
    float m_pSharpenCat3IntensityValues[7] = {};
    float m_pSharpenCat3FeinheitValues[7] = {};
    float m_pSharpenCat3DeNoiseValues[7] = {};

    // Image measurements the main run writes (possibly off the GUI thread).
    std::atomic<float> m_fPSFEstimate{0.0f};
    std::atomic<float> m_fLuminanceLevel5{0.0f};
    std::atomic<float> m_fLuminanceLevel50{0.5f};
    std::atomic<float> m_fLuminanceLevel95{1.0f};

    // The checked preset category 0..6, -1 with none checked.
    int SharpenCategoryIndex() const;
    // The ten colour-space buttons in index order.
    std::array<QPushButton*, 10> SharpenRGBButtons() const;
    std::array<QPushButton*, 7> SharpenPresetCategoryButtons() const;
    std::array<QPushButton*, 8> ColorTonesButtons() const;
    // The recompute request every panel uses: pauses the preset tiles, marks
    // the current stack changed and has the main window recompute it, then
    // lets the selected preset tile recompute.
    void RequestRecompute();
    // What a new project does to the sharpening area; in batch mode only
    // the colour space is reset.
    void ResetSharpenForNewProject();
    // The empty radar picture of a new project.
    void ResetRadarImage();
    // The refusal box of the automatic buttons ("Ok" only).
    static std::unique_ptr<HDRMessageBox> MakeSharpenRefusalBox(QWidget* parent, const QString& text);
    // Tone colour of a hue fraction (0..1) and of the opposite hue, each
    // channel 0.1..1; either output may be null.
    static void GetColorToneColors(float hue, float rgb[3], float opposite[3] = nullptr);
    void UpdateColorTonesControls();
    void UpdateColorTonesSaturationGradient();

    // The page's row index of a control, or -1 when the sender is not a
    // control of the page of definition `definition`.
    int ParameterRowOfControl(int definition, QObject* control, int* kind) const;

    // ---- optimiser ----
    // A new automatic value (base) of a row: the slider moves to base + trend
    // (limited), base becomes its default and the groove marks the stretch.
    void SetOptimizerRowBase(int row, float base);
    // The groove's gradient stops for automatic position a and slider
    // position s (both already limited to 0.01 .. 0.99).
    static QString OptimizerGrooveGradient(float a, float s);
    // Deletes the user's "optimizer.ini", clears every trend and proposal and
    // puts the sliders back to their bases.
    void ResetOptimizer();

    // ---- grey conversion, light effect, structure, film types ----
    void GreyScaleResetButtonEnable();
    void SetToneMappingMultipleButtons();
    void SetStructureDetectionTyp(int type);
    int GetStructureDetectionTyp() const;
    void SetStructureDetectionValues(float smooth, float v1, float v2, float v3, float v4);
    // The film-type code of the combo box's current entry (0 without one).
    int CurrentFilmType() const;
    // The film-type file of the next dock; empty restores the program
    // folder's "settings/filmtypes_keenframe.xml". For tests.
    static void SetFilmTypeFile(const QString& path);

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
    void InitializeExportArea();
    void InitializeGreyConversion();
    void InitializeSharpenArea();
    void InitializeColorTones();
    void InitializeStencilPainter();
    void InitializeOptimizerArea();
    void InitializeMultipleTonemapping();
    void InitializeStructureDetection();
    void InitializeFilmtypes();
    // Update step of the assistant panels: marks the current stack changed
    // and has the main window recompute it (nothing without a stack).
    void MarkChangedAndUpdate();
    // Runs an optimiser row's slider or button slot.
    void OptimizerRowChanged(int row, bool fromButton);
    // Sends the structure settings to every preset's stack.
    void ApplyStructure(int type);
    // Copies the film-type values the pipeline reads into the atomics.
    void RefreshFilmTypeValues();
    // The variants browser of the film types, layer modes and optimiser
    // types: renders the current image once for each non-empty row
    // (showRow selects row b and recomputes), runs the browser with the
    // row texts and returns its result; rowOfVariant maps a tile to its row.
    int RunVariantBrowser(int rows, int entryRow, const std::function<QString(int)>& rowText,
                          const std::function<void(int)>& showRow, std::vector<int>& rowOfVariant);
    // After a variants browser: switches the preview mode back when the
    // browser switched it on, else recomputes once.
    void FinishVariantBrowser(bool previewModeOnEntry);
    // The controls of the stack list's current operator, null without one.
    SPPOperatorControls* CurrentOperatorControls();
    // The vSliders index of a texture button's slider, -1 when the button is
    // none of the page's.
    static int TextureSliderOf(const SPPOperatorControls* controls, QObject* button);
    // Selects the combo row that holds preset `code` (signals not blocked,
    // so the preset is applied); without such a row nothing changes.
    void SelectSharpenPresetCode(int code);
    // Shows the refusal box of the automatic buttons.
    void ShowSharpenRefusal(const QString& text);
    void SetSharpenSlidersFromSlot(int slot);
    void RefreshSharpenDependents();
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
    mutable QMutex m_sharpenMutex;
    kfpp::SSharpenValues m_sharpenValues;
};

// The one dock, set when its construction starts; null before.
extern HDRPostProcessingDockWidget* g_pPostProcessingDock;
