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
    QShortcut* ZoomInShortcut() const { return m_pZoomIn; }
    QShortcut* ZoomOutShortcut() const { return m_pZoomOut; }
    // Whether the image view shows the grid now.
    bool IsGridDrawn() const { return m_bGridDrawn; }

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
    // wiring: raw live preview (the image view draws the selected
    // exposure's developed preview; until then the picture is the
    // exposure's own)
    void ShowPicture(CExposureSeries* series);

    bool m_bCaptured = false;
    bool m_bGridDrawn = false;
    CExposureSeries* m_pSeries = nullptr;
    CRawModuleValueContainer* m_pValueContainer = nullptr;
    CRawModuleSelector* m_pSelector = nullptr;
    CRawModuleControls* m_pControls = nullptr;
    // wiring: raw live preview (the image view CRawModuleImage takes this
    // place; the thumbnail column, options, top controls and profile
    // controls take theirs in the layout)
    GUI::CSectionFrame* m_pImageFrame = nullptr;
    QLabel* m_pImageLabel = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pApplyButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QPointer<QObject> m_pCaptureTarget;
    QShortcut* m_pZoomIn = nullptr;
    QShortcut* m_pZoomOut = nullptr;
};
