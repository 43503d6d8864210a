// The merge operator dock ("HDR Algorithmen"): the operator that turns the
// exposure series into its result image, its parameters one by one or
// through named presets, the smoothing choice, and the hidden groups that
// still hold state: fusion method, de-ghosting (a mirror of the RAW
// development options dialog), depth map and dynamics. During a hand-off
// from another program it shows the send-to buttons. It keeps its state in
// project files under "OperatorDock".
//
// GUI thread only. The main window copies the kernel name, the parameter
// block and the dynamics value into the series before a calculation; the
// merge and the batch read the series, never this dock.
#pragma once

#include <QByteArray>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <array>
#include <vector>

#include "gui/docks/operator_definitions.h"
#include "gui/window_bases.h"
#include "model/project.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class HDRSlider;
class HDRRAWDevelopmentWindow;

namespace GUI {
class CComboBox;
}

// The operator list: a context menu with one reset entry over an item.
class _QListWidgetWithContextMenu : public QListWidget {
    Q_OBJECT
public:
    explicit _QListWidgetWithContextMenu(QWidget* parent = nullptr);

    QAction* m_pResetAction = nullptr;
    QListWidgetItem* m_pContextItem = nullptr;

signals:
    void itemContextResetClicked(QListWidgetItem* item);

public slots:
    void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class HDROperatorDockWidget : public HDRDockWidget, public IProject {
    Q_OBJECT
public:
    HDROperatorDockWidget(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // The same with another operator definition document than the shipped
    // one (the dock is otherwise identical).
    HDROperatorDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags, const QByteArray& definitions);
    ~HDROperatorDockWidget() override;

    // ---- operators and parameters ----
    QString GetOperatorKernel() const;
    // Fills kParameterSlots x kParameterColumns floats.
    void GetOperatorParameters(float* block) const;
    // The dynamics slider's normalised value, 0..1 (0.5: no change).
    float GetDynamics() const;
    void ResetOperators();
    void ResetPreset();
    void ResetOperatorParameters(int row);
    // What the dock's merge settings are made of (preset, operator, every
    // operator's sliders, dynamics), to be put back exactly: a caller may try
    // a reset to read the settings it gives, and undo it. Putting back sends
    // no signal and refreshes what the dock shows.
    struct SSettingsState {
        int preset = -1;
        int row = -1;
        std::vector<int> values;  // every slot of every operator, row by row (0 where there is no slider)
        int dynamics = 0;
    };
    SSettingsState CaptureSettings() const;
    void RestoreSettings(const SSettingsState& state);
    void getInfoText(QString& text) override;
    void UpdateStyleSheet();
    void UpdateSmoothingGroup();
    bool IsPresetModified() const;
    int OperatorCount() const { return int(m_iOperatorCount); }
    // The slider of an accepted operator's slot; null when it has none.
    HDRSlider* ParameterSlider(int row, int slot) const;

    // ---- hand-off, de-ghosting, dynamics ----
    void SetImportApplication(const QString& application, const QString& kind);
    void SyncDeGhostOptions();
    void UpdateDynamicRangeLabel();
    void UpdateSendToButtonStyles();
    void OptimizeDynamics(float exponent);
    void UpdateDynamicsIllustration();
    // The RAW development options dialog whose de-ghosting group this dock
    // mirrors (both directions); null: no mirror.
    void SetDevelopmentWindow(HDRRAWDevelopmentWindow* window);
    HDRRAWDevelopmentWindow* DevelopmentWindow() const;
    // The main window's new-project reset of the depth-map controls.
    void ResetDepthMap();

    // ---- project keys ----
    void Save(QSettings* settings, const QString& dataFolder) override;
    void Load(QSettings* settings, const QString& dataFolder) override;

    // Members in their declared order.
    QGroupBox* m_pPresetGroupBox = nullptr;
    GUI::CComboBox* m_pPresetComboBox = nullptr;
    _QListWidgetWithContextMenu* m_pOperatorList = nullptr;
    QGroupBox* m_pSmoothingGroupBox = nullptr;
    GUI::CComboBox* m_pSmoothingComboBox = nullptr;
    QGroupBox* m_pParameterGroupBox = nullptr;
    QStackedWidget* m_pParameterStack = nullptr;
    std::vector<std::array<HDRSlider*, kfops::kParameterSlots>> m_pParameterSliders;
    QPushButton* m_pExportLRButton = nullptr;
    QPushButton* m_pExportPSButton = nullptr;
    QPushButton* m_pExportPSEButton = nullptr;
    QPushButton* m_pExportCancelButton = nullptr;
    QGroupBox* m_pFusionGroupBox = nullptr;
    GUI::CComboBox* m_pFusionComboBox = nullptr;
    QPushButton* m_pHDRMode1Button = nullptr;
    QPushButton* m_pHDRMode2Button = nullptr;
    QLabel* m_pMetricLabel = nullptr;
    GUI::CComboBox* m_pMetricComboBox = nullptr;
    QGroupBox* m_pSigmoidGroupBox = nullptr;
    HDRSlider* m_pSigmoidSlider = nullptr;
    QLabel* m_pSigmoidIllustrationLabel = nullptr;
    QPushButton* m_pSigmoidDarkButton = nullptr;
    QPushButton* m_pSigmoidOptimalButton = nullptr;
    QPushButton* m_pSigmoidBrightButton = nullptr;
    QLabel* m_pDynamicRangeLabel = nullptr;
    QGroupBox* m_pDeGhostGroupBox = nullptr;
    QCheckBox* m_pDeGhostLocalCheckBox = nullptr;
    GUI::CComboBox* m_pDeGhostLocalComboBox = nullptr;
    HDRSlider* m_pDeGhostBlendSlider = nullptr;
    HDRSlider* m_pDeGhostSlider = nullptr;
    QCheckBox* m_pDeGhostPanoramaCheckBox = nullptr;
    QGroupBox* m_pDepthmapGroupBox = nullptr;
    HDRSlider* m_pDepthmapSmoothSlider = nullptr;
    QPushButton* m_pDepthmapInvertButton = nullptr;
    QPushButton* m_pDepthmapSaveButton = nullptr;
    quint32 m_iOperatorCount = 0;
    // While a project's values are set: the preset logic of the list, the
    // combo and the sliders stays out, so the stored state is taken as it is.
    bool m_bLoadingProject = false;

signals:
    void operatorUpdated();
    void operatorUpdatedForced();

public slots:
    void deGhostGroupBoxClicked();
    void deGhostLocalCheckBoxClicked();
    void deGhostLocalComboBoxIndexChanged(int index);
    void deGhostPanoramaCheckBoxClicked();
    void deGhostSliderValueChanged();
    void deGhostBlendSliderValueChanged();
    void deghostOptimizeButtonClicked();
    void hdrFusionButtonClicked();
    void fusionMetricComboBoxIndexChanged(int index);
    void fusionComboBoxIndexChanged(int index);
    void comboBoxIndexChanged(int index);
    void operatorSelected(int row);
    void parameterSliderValueChanged();
    void depthmapSmoothSliderValueChanged();
    void depthmapInvertButtonClicked();
    void depthmapSaveButtonClicked();
    void sigmoidSliderValueChanged();
    void sigmoidDarkButtonClicked();
    void sigmoidOptimalButtonClicked();
    void sigmoidBrightButtonClicked();
    void bwCheckBoxChanged();
    void itemDoubleClicked(QListWidgetItem* item);
    void listItemEntered(QListWidgetItem* item);
    void smoothingSelected(int index);
    void exportLRButtonClicked();
    void exportPSButtonClicked();
    void exportPSEButtonClicked();
    void exportCancelButtonClicked();

private:
    void build(const QByteArray& definitions);
    void CreateSendToButtons();
    void createFusionGroup();
    void createParameterPanels(const std::vector<kfops::SOperatorDefinition>& operators);
    void createDeGhostGroup();
    void createDepthmapGroup();
    void createDynamicsGroup();
    void UpdateFusionMode();
    void UpdateDeGhostMethodEnabled();
    void syncDeGhostIntoDialog();
    // Preset combo back to index 0 with its signal live (may apply row 1).
    void presetBackToFirst();

    QPointer<HDRRAWDevelopmentWindow> m_pDevelopmentWindow;
};
