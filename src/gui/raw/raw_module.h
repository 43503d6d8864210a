// The RAW adjust window: develops the current exposure series with the
// values of the parameter panel, dispatches the update requests of its
// sections, captures the user's input while a preview is calculated or the
// pipette is armed, and on acceptance hands the values to the program frame,
// which applies them to every exposure of the series.
#pragma once

#include <QPointer>

#include "gui/controls.h"
#include "model/raw_data.h"

class CExposureSeries;
class CRawModuleControls;
class CRawModuleExposureSeries;
class CRawModuleImage;
class CRawModuleOptions;
class CRawModuleProfileControls;
class CRawModuleTopControls;
class CRawModuleSelector;
class CRawModuleValueContainer;
class CShortcutManager;
class QLabel;
class QPushButton;
class QShortcut;

class CRawModule : public GUI::CDialog {
    Q_OBJECT
public:
    explicit CRawModule(QWidget* parent);
    ~CRawModule() override;

    // The one window of the program run (null before it is built).
    static CRawModule* Instance();

    // Prepares the window for the current series, runs it modally and
    // applies the values when the user accepts.
    void Show();
    void SetShortcuts(CShortcutManager* manager);
    bool BeginCapture(QObject* target);
    void EndCapture();
    bool IsCaptured() const { return m_bCaptured; }

    CRawModuleValueContainer* ValueContainer() const { return m_pValueContainer; }
    CRawModuleControls* Controls() const { return m_pControls; }
    CRawModuleSelector* Selector() const { return m_pSelector; }
    QPushButton* ResetButton() const { return m_pResetButton; }
    QPushButton* ApplyButton() const { return m_pApplyButton; }
    QPushButton* CloseButton() const { return m_pCloseButton; }
    QWidget* ImageView() const;
    CRawModuleImage* Image() const { return m_pImage; }
    CRawModuleExposureSeries* ExposureSeries() const { return m_pExposureSeries; }
    CRawModuleOptions* Options() const { return m_pOptions; }
    CRawModuleTopControls* TopControls() const { return m_pTopControls; }
    CRawModuleProfileControls* ProfileControls() const { return m_pProfileControls; }
    QObject* CaptureTarget() const { return m_pCaptureTarget; }
    QShortcut* ZoomInShortcut() const { return m_pZoomIn; }
    QShortcut* ZoomOutShortcut() const { return m_pZoomOut; }
    // Whether the image view drew the grid at its last paint.
    bool IsGridDrawn() const;

    int m_iWidth = 0;
    int m_iHeight = 0;
    SRawModuleData m_Data;

signals:
    void SigAbort();

public slots:
    void accept() override;
    void reject() override;
    void OnUpdate(quint32 uiUpdateFlags);
    void OnResetToDefaults();
    void OnProfileDataSet(bool bOpenModifiedGroups, bool bUpdateImages);
    void OnClose();
    void OnFinish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_bCaptured = false;
    // Set while the window closes: a finishing calculation starts no other.
    bool m_bFinishing = false;
    CRawModuleExposureSeries* m_pExposureSeries = nullptr;
    CRawModuleValueContainer* m_pValueContainer = nullptr;
    CRawModuleOptions* m_pOptions = nullptr;
    CRawModuleTopControls* m_pTopControls = nullptr;
    CRawModuleSelector* m_pSelector = nullptr;
    CRawModuleProfileControls* m_pProfileControls = nullptr;
    CRawModuleControls* m_pControls = nullptr;
    CRawModuleImage* m_pImage = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pApplyButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QPointer<QObject> m_pCaptureTarget;
    QShortcut* m_pZoomIn = nullptr;
    QShortcut* m_pZoomOut = nullptr;
};
