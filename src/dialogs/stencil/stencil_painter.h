// The stencil painter: the window in which the user repairs the
// post-processing result with clone patches. It owns the stencil list
// (through its view), renders the preview with the stencils painted (or the
// variation map), and offers the entry points through which the project
// save and load and the post-processing run reach the list.
#pragma once

#include <QPixmap>
#include <mutex>

#include "dialogs/stencil/stencil_view.h"
#include "gui/opacity_widgets.h"
#include "gui/controls.h"
#include "gui/growing_buffer.h"

class CShortcutManager;
class HDRSlider;
class QPushButton;
class QShortcut;
namespace GUI {
class CSlider;
class COpacityGroupBox;
class COpacityLabel;
class COpacityPushButton;
}  // namespace GUI

class CStencilPainter : public GUI::CDialog {
    Q_OBJECT
public:
    explicit CStencilPainter(QWidget* parent);
    ~CStencilPainter() override;

    // Edits the stencils on the 16-bit RGB image (not owned, must live
    // while the window runs). False without an image or when the program
    // closed the window (a new project); true for "Beenden" and the close
    // button.
    bool Show(const uint16_t* image, int width, int height);
    void Reset();
    unsigned GetStencilCount() const;
    const SStencilParams& GetStencil(unsigned index) const;
    void SetStencil(unsigned index, const SStencilParams& params);
    // A copy of the table as last published by the GUI thread; safe on any
    // thread (the post-processing run reads it, also on the batch thread).
    SStencilTable GetStencilTable() const;
    void InitShortcuts(CShortcutManager* manager);

    QPixmap CreatePixmap(int index);
    void UpdateAll();
    void UpdateControls();

    const uint16_t* ImageData() const { return m_pImage; }
    int ImageWidth() const { return m_iImageWidth; }
    int ImageHeight() const { return m_iImageHeight; }
    bool PointerInDialog() const { return m_bPointerInDialog; }
    bool NewStencilMode() const { return m_bNewStencilMode; }
    bool ShowSources() const { return m_bShowSources; }
    const SStencilParams& Template() const { return m_Template; }
    CStencilLabel* View() const { return m_pView; }

    int m_iWidth = 0, m_iHeight = 0;
    float m_fIntensity = 0.5f;
    bool m_bShortcutsCreated = false;
    bool m_bPixmapsDirty = true;
    bool m_bPointerInDialog = false;
    bool m_bNewStencilMode = false;
    bool m_bShowVariation = false;
    bool m_bStencilsEnabled = true;
    bool m_bShowSources = false;
    SStencilParams m_Template;

    CStencilLabel* m_pView = nullptr;
    CStencilPainterRadarLabel* m_pRadar = nullptr;
    QPushButton* m_pStencilsEnabled = nullptr;
    QPushButton* m_pShowSourcesButton = nullptr;
    QPushButton* m_pShowVariationButton = nullptr;
    QPushButton* m_pRecalcAll = nullptr;
    QPushButton* m_pDeleteAll = nullptr;
    GUI::COpacityPushButton* m_pNewStencil = nullptr;
    GUI::COpacityPushButton* m_pBestMatch = nullptr;
    GUI::COpacityPushButton* m_pDelete = nullptr;
    QPushButton* m_pFinish = nullptr;
    GUI::CSlider* m_pNewSize = nullptr;
    GUI::CSlider* m_pSelectedSize = nullptr;
    GUI::CSlider* m_pZoom = nullptr;
    HDRSlider* m_pIntensitySlider = nullptr;
    GUI::COpacityGroupBox* m_pStencilGroup = nullptr;
    GUI::COpacityLabel* m_pSelectedLabel = nullptr;
    QList<QShortcut*> m_Shortcuts;
    QShortcut* m_pZoomInShortcut = nullptr;
    QShortcut* m_pZoomOutShortcut = nullptr;
    QShortcut* m_pEnableShortcut = nullptr;

public slots:
    void OnUpdate();
    void OnSetNewStencil(bool on);
    void OnCreatePixmap();
    void OnZoomUpdated();
    void OnEnableVariation(bool on);
    void OnVariationIntensityUpdated();
    void OnEnableStencils(bool on);
    void OnShowSources(bool on);
    void OnRecalcAll();
    void OnDeleteAll();
    void OnNewStencil(bool on);
    void OnNewSizeUpdated();
    void OnSizeUpdated();
    void OnSizeUpdateFinished();
    void OnBestMatch();
    void OnToggleBestMatch();
    void OnDeleteSelected();
    void OnFinish();
    void OnSelectOther(int next);
    void OnMoveStencil(int id);
    void OnSizePlus();
    void OnSizeMinus();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FreePreview();
    void Publish();
    void SetSelectedRadius(bool finished);
    void SetSelectedBestMatch(bool toggle);
    void UpdateShortcutStates();

    const uint16_t* m_pImage = nullptr;
    int m_iImageWidth = -1, m_iImageHeight = -1;
    Helper::CGrowingBuffer<unsigned int> m_ViewBuffer;
    Helper::CGrowingBuffer<unsigned short> m_WorkingCopy;
    QPixmap m_aPixmaps[2];
    bool m_bPreviewReady = false;

    mutable std::mutex m_TableMutex;
    SStencilTable m_Published;
};
