// The selective painter window: the user paints masks over the current
// result image, each mask applying one effect to the painted area, and takes
// the painted result with Accept. The window owns its components and passes
// one update call with flags to all of them whenever something changes:
//   1 the result changed (rebuild the shown image), 2 rebuild the radar,
//   4 the brush moved (rebuild it; while painting apply a dab), 8 pick
//   preview at the pointer, 16 repaint only the brush cursor (ignored with
//   1), 0 refresh the controls.
// Masks have the size of the result image. GUI thread only.
#pragma once

#include <QSize>
#include <exception>
#include <vector>

#include "gui/controls.h"
#include "gui/image_buffer.h"
#include "selectivepainting/sepa_buffers.h"
#include "selectivepainting/sepa_controls.h"
#include "selectivepainting/sepa_masks.h"
#include "selectivepainting/sepa_painter.h"
#include "selectivepainting/sepa_view.h"

class CSePa_Selector;
class QShortcut;
class QStackedWidget;
class QToolButton;

namespace SePa {
constexpr quint32 kResult = 1;
constexpr quint32 kRadar = 2;
constexpr quint32 kBrush = 4;
constexpr quint32 kPick = 8;
constexpr quint32 kCursorOnly = 16;
}  // namespace SePa

class CSePa_CentralControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CSePa_CentralControls(CSelectivePainter* owner);
    bool IsImagePage() const;
    CSePa_Image* ImageView() const { return m_pImage; }
    CSePa_Selector* Selector() const { return m_pSelector; }
    QShortcut* CloseShortcut() const { return m_pShortcut; }

signals:
    void SigStopPainting();
    void SigUpdate(quint32 flags);

public slots:
    void OnOpenSelector(int textureId);
    void OnCloseSelector();

private:
    QStackedWidget* m_pStack = nullptr;
    CSePa_Image* m_pImage = nullptr;
    CSePa_Selector* m_pSelector = nullptr;
    QShortcut* m_pShortcut = nullptr;
};

class CSePa_MainControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CSePa_MainControls(CSelectivePainter* owner);
    void Update(quint32 flags);
    CSePa_Radar* Radar() const { return m_pRadar; }
    QPushButton* OneToOneButton() const { return m_pOneToOne; }
    GUI::CSlider* ZoomSlider() const { return m_pZoom; }
    QPushButton* InputButton() const { return m_pInput; }

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnZoom();

private:
    CSelectivePainter* m_pOwner = nullptr;
    CSePa_Radar* m_pRadar = nullptr;
    QPushButton* m_pOneToOne = nullptr;
    GUI::CSlider* m_pZoom = nullptr;
    QPushButton* m_pInput = nullptr;
};

class CSePa_PageControls : public GUI::CSectionFrame {
    Q_OBJECT
public:
    explicit CSePa_PageControls(QWidget* parent = nullptr);
    QPushButton* AcceptButton() const { return m_pAccept; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    QPushButton* m_pAccept = nullptr;
    QPushButton* m_pCancel = nullptr;
};

class CSelectivePainter : public GUI::CDialog {
    Q_OBJECT
public:
    explicit CSelectivePainter(QWidget* parent = nullptr);
    ~CSelectivePainter() override;

    // Set-up on the current result image (of the viewer host): masks, images
    // and output at its size, the brush size range, the catalogue. False
    // (with a log line) without a result image.
    bool SetUp();
    void Clear();
    void ReportException(const std::exception& e, bool clear);
    // The painted result after Accept: 16-bit RGB at the image size (empty
    // when the window was not accepted).
    const Helper::CRGB48Buffer& AcceptedOutput() const { return m_Accepted; }
    // The result image (viewer host) when it has the masks' size; null else.
    const uint16_t* ResultImage(QSize* size = nullptr) const;

    CSePa_MaskContainer* MaskContainer() const { return m_pMaskContainer; }
    CSePa_ImageContainer* ImageContainer() const { return m_pImageContainer; }
    CSePa_Painter* Painter() const { return m_pPainter; }
    CSePa_CentralControls* CentralControls() const { return m_pCentral; }
    CSePa_PaintControls* PaintControls() const { return m_pPaintControls; }
    CSePa_MainControls* MainControls() const { return m_pMainControls; }
    CSePa_MaskDisplayControls* MaskDisplayControls() const { return m_pDisplayControls; }
    CSePa_MaskControls* MaskControls() const { return m_pMaskControls; }
    CSePa_PageControls* PageControls() const { return m_pPageControls; }
    CSePa_Image* ImageView() const { return m_pCentral->ImageView(); }
    bool IsImagePage() const { return m_pCentral && m_pCentral->IsImagePage(); }
    // The flags of every update so far (tests read them).
    const std::vector<quint32>& UpdateLog() const { return m_UpdateLog; }

public slots:
    void reject() override;
    void OnClose();
    void OnUpdate(quint32 flags);

private:
    void StoreSettings();

    CSePa_MaskContainer* m_pMaskContainer = nullptr;
    CSePa_ImageContainer* m_pImageContainer = nullptr;
    CSePa_Painter* m_pPainter = nullptr;
    CSePa_CentralControls* m_pCentral = nullptr;
    CSePa_PaintControls* m_pPaintControls = nullptr;
    CSePa_MainControls* m_pMainControls = nullptr;
    CSePa_MaskDisplayControls* m_pDisplayControls = nullptr;
    CSePa_MaskControls* m_pMaskControls = nullptr;
    CSePa_PageControls* m_pPageControls = nullptr;
    Helper::CRGB48Buffer m_Accepted;
    std::vector<quint32> m_UpdateLog;
};
