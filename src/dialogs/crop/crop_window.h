// The crop window: a frame on the current image, locked to an aspect preset
// or a typed ratio, with composition guides and, in the output mode, the
// caption printed into the saved image. Mode 0 crops and captions a saved
// result ("Speichern"), mode 1 crops the exposure series ("Übernehmen", no
// caption row). Every showing starts from the defaults; Show hands the
// choice back as an SCropResult.
#pragma once

#include <QSize>
#include <functional>

#include "dialogs/crop/aspect_ratio.h"
#include "dialogs/crop/crop_label.h"
#include "files/crop_data.h"
#include "gui/controls.h"
#include "gui/growing_buffer.h"

class CShortcutManager;
class QButtonGroup;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QWidget;

// What the callers of a crop window need of it: one modal run that ends in a
// crop record (the save, the web animation and send-to take this seam).
class ICropDialog {
public:
    virtual ~ICropDialog() = default;
    virtual SCropResult Show() = 0;
};

class CCropWindow : public GUI::CDialog, public ICropDialog {
    Q_OBJECT
public:
    // The current 16-bit RGB image and its size, null without one.
    using ImageSource = std::function<const unsigned short*(int& width, int& height)>;

    CCropWindow(QWidget* parent, int windowMode, ImageSource currentImage = ImageSource());
    ~CCropWindow() override;

    SCropResult Show() override;
    void Reset();
    // Bit 0 refreshes the controls, bit 1 moves the focus out of the A and
    // B fields while doing so; the view is rendered again in any case.
    void Update(quint32 uiUpdateFlags);
    // The keyboard moves of the frame, with the configured keys and their
    // Shift and Ctrl variants.
    void InitShortcuts(CShortcutManager* manager);
    // The record's caption over the painter's whole device (white, without
    // the box); the image writer paints the same through the caption
    // painter of the files.
    static void PaintSubTitle(QPainter* painter, const SCropData& data);

    void SetUpAspectRatios();
    void UpdateControls(bool refocus);

    // The screen the dialog sizes itself by (80 % of it) and takes its
    // handle size from; an empty size returns to the primary screen.
    static void SetScreenSize(const QSize& size);
    static QSize ScreenSize();
    static int HandleSizeFor(int screenWidth);

    int m_iWindowMode;
    int m_iHandleSize = 3;
    SCropData m_CropData;
    CAspectRatio m_AspectRatio;
    Helper::CGrowingBuffer<quint32> m_ViewBuffer;

    // Controls, in the rows' order.
    QPushButton* m_pAspectReset = nullptr;
    GUI::CComboBox* m_pAspectList = nullptr;
    QDoubleSpinBox* m_pValueA = nullptr;
    QLabel* m_pValueSeparator = nullptr;
    QDoubleSpinBox* m_pValueB = nullptr;
    QButtonGroup* m_pGuideGroup = nullptr;
    QPushButton* m_pCenterMark = nullptr;
    QPushButton* m_pFlipX = nullptr;
    QPushButton* m_pFlipY = nullptr;
    CCropLabel* m_pView = nullptr;
    QWidget* m_pCaptionRow = nullptr;
    QLineEdit* m_pCaptionText = nullptr;
    QPushButton* m_pBackground = nullptr;
    QButtonGroup* m_pSizeGroup = nullptr;
    QButtonGroup* m_pPositionGroup = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pAcceptButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;

public slots:
    void OnUpdate(quint32 uiUpdateFlags);
    void OnAspectSelected(int iIdx);
    void OnAspectValueChanged(int field);
    void OnAspectReset();
    void OnHelperChanged(int iButtonId);
    void OnEnableCenter(bool bState);
    void OnHelperFlipX(bool on);
    void OnHelperFlipY(bool on);
    void OnBackgroundChanged(bool on);
    void OnSubTitleChanged(const QString& strSubTitle);
    void OnSizeChanged(int iButtonId);
    void OnPositionChanged(int iButtonId);
    void OnResetClicked();
    void OnAccept();
    void OnReject();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString Tr(const char* key) const;
    QString Tooltip(const char* key) const;
    CCropSelection* Selection() const { return m_pView->Selection(); }
    void BuildAspectRow(class QVBoxLayout* layout);
    void BuildCaptionRow(class QVBoxLayout* layout);
    void BuildButtonRow(class QVBoxLayout* layout);

    ImageSource m_CurrentImage;
};
