// The main window's central widget: the image of the moment (result,
// exposure, weight map or large histogram, always one pixmap) in a zoomable
// view scrolled by dragging, the buttons of the image tool bar, the status row
// that describes the image and the pixel under the mouse, the before/after
// swap on the right mouse button and the coloured frame around the image.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <QtGlobal>

class QAction;
class QLabel;
class QPushButton;
class QToolBar;
class HDRSlider;
class _QScrollArea;
class _QPreviewLabel;

class HDRImagePreview : public QWidget {
    Q_OBJECT
public:
    // toolBar: where the buttons go; without one the preview makes its own
    // tool bar above the view (the flag is then unused as well).
    HDRImagePreview(QWidget* parent, QToolBar* toolBar, bool flag);
    ~HDRImagePreview() override;

    // Shows the pixmap; a new pixmap of the label's current size keeps the
    // scroll position, another size centres the view.
    void SetPixmap(const QPixmap& pixmap);
    void Clear();
    void SetResultChanged(bool changed);
    // The picture on show is outdated: the run that was to renew it was
    // stopped. While set, a note over the picture says so.
    void SetAborted(bool aborted);
    bool IsAborted() const { return m_bAborted; }
    QLabel* OutdatedNote() const { return m_pOutdatedNote; }
    // The note's text, which the window gives for the stage it shows, naming
    // what renews the picture there (by default it only says that the
    // picture is outdated). Empty: the stage shows no computed picture and
    // the note stays hidden there, the mark kept.
    void SetOutdatedNoteText(const QString& text);
    void HidePreviewModeButton();
    void ResetToolButtons();
    void ShowLimitsButton();
    void HideLimitsButton();
    void EnsureFitToScreen(bool fit);
    void ForceFitToScreen();

    bool IsEmpty() const { return m_bEmpty; }
    // Set only while the large histogram is on display.
    bool IsFitOnce() const { return m_bFitOnce; }
    bool FrameFollowsImage() const { return m_bFrameFollowsImage; }
    QSize PixmapSize() const { return QSize(m_iPixmapWidth, m_iPixmapHeight); }
    int Zoom() const;

    // Parts the main window and the tests reach.
    QToolBar* ToolBar() const { return m_pToolBar; }
    _QScrollArea* ScrollArea() const { return m_pScrollArea; }
    _QPreviewLabel* Label() const { return m_pLabel; }
    HDRSlider* ZoomSlider() const { return m_pZoomSlider; }
    QPushButton* PreviewModeButton() const { return m_pPreviewModeButton; }
    QAction* PreviewModeAction() const { return m_pPreviewModeAction; }
    QPushButton* DisplayQualityButton() const { return m_pDisplayQualityButton; }
    QPushButton* LimitsButton() const { return m_pLimitsButton; }
    QAction* LimitsAction() const { return m_pLimitsAction; }
    QPushButton* ActualSizeButton() const { return m_pActualSizeButton; }
    QPushButton* FitButton() const { return m_pFitButton; }
    QPushButton* AdditionalButton() const { return m_pAdditionalButton; }
    QAction* AdditionalSpacerAction() const { return m_pAdditionalSpacerAction; }
    QPushButton* CropButton() const { return m_pCropButton; }
    QPushButton* MirrorButton() const { return m_pMirrorButton; }
    QPushButton* FlipButton() const { return m_pFlipButton; }
    QPushButton* RotateLeftButton() const { return m_pRotateLeftButton; }
    QPushButton* RotateRightButton() const { return m_pRotateRightButton; }
    QList<QAction*> AdditionalActions() const { return m_AdditionalActions; }
    enum EStatusLabel { eFileInfo, eCameraInfo, ePositionCaption, eCoordinates, eRed, eGreen, eBlue, eSwatch, eStatusCount };
    QLabel* StatusLabel(int i) const { return (i >= 0 && i < eStatusCount) ? m_pStatus[i] : nullptr; }

    // The tooltip text of the program: "<H4><p>" + text + "</p></H4><p></p>".
    static QString TooltipText(const QString& text);

signals:
    void showLimitsClicked();
    void showHeatmapClicked();
    void geometryClicked();
    void alignScrollClicked();
    void alignRotateClicked();
    void alignZoomClicked();
    void alignDetailClicked();
    void alignMikroClicked();
    void weightSliderUpdated();
    void brushOpacitySliderUpdated();
    void brushSliderUpdated();

public slots:
    void zoomOutClicked();
    void zoomInClicked();
    void actualSizeClicked();
    void fitToScreenClicked();
    void fitToScreenResize();
    void wheelZoom(qint32 delta, QPoint pos);
    void cursorDrag(qint32 dx, qint32 dy, quint32 hs, quint32 vs);
    void doubleClick();
    void previewModeToggled(bool on);
    void realTimeModeToggled(bool) {}
    void sliderValueUpdated();
    void resizeLabel(bool keep);
    void resizeLabel() { resizeLabel(true); }
    void updateFrameColor(bool follow);
    void updateDisplayQuality();
    void updateShowLimits();
    void updateShowHeatmap() {}
    void updateMirror();
    void updateFlip();
    void updateRotateLeft();
    void updateRotateRight();
    void updateAlignScroll() {}
    void updateAlignRotate() {}
    void updateAlignZoom() {}
    void updateAlignDetail() {}
    void updateAlignMikro() {}
    void weightZeroClicked() {}
    void weightFullClicked() {}
    void brushTypeIndexChanged() {}
    void weightSliderValueUpdated() {}
    void brushOpacitySliderValueUpdated() {}
    void brushSliderValueUpdated() {}
    void updateStatusBar(QPoint pos, QRgb rgb);
    void clearStatusBar();
    void additionalButtonToggled(bool on);
    void OnSwapImage(bool before);

private:
    // The outdated note over the view's top left corner: one line where the
    // view is wide enough, else wrapped to its width.
    void placeOutdatedNote();
    void buildToolBar(QToolBar* bar);
    QPushButton* toolButton(const char* icon, const QString& tooltip);
    void setZoom(int z);
    // (x + 0.5, y + 0.5) of a pixmap pixel over the display size of the
    // current series; false without a series.
    bool relativePosition(const QPoint& pos, float* fx, float* fy) const;

    QToolBar* m_pToolBar = nullptr;
    QPushButton* m_pPreviewModeButton = nullptr;
    QAction* m_pPreviewModeAction = nullptr;
    QPushButton* m_pDisplayQualityButton = nullptr;
    QAction* m_pDisplayQualityAction = nullptr;
    QPushButton* m_pLimitsButton = nullptr;
    QAction* m_pLimitsAction = nullptr;
    QPushButton* m_pActualSizeButton = nullptr;
    HDRSlider* m_pZoomSlider = nullptr;
    QPushButton* m_pFitButton = nullptr;
    QPushButton* m_pAdditionalButton = nullptr;
    QWidget* m_pAdditionalSpacer = nullptr;
    QAction* m_pAdditionalSpacerAction = nullptr;
    QPushButton* m_pCropButton = nullptr;
    QPushButton* m_pMirrorButton = nullptr;
    QPushButton* m_pFlipButton = nullptr;
    QPushButton* m_pRotateLeftButton = nullptr;
    QPushButton* m_pRotateRightButton = nullptr;
    QList<QAction*> m_AdditionalActions;
    _QScrollArea* m_pScrollArea = nullptr;
    _QPreviewLabel* m_pLabel = nullptr;
    QLabel* m_pStatus[eStatusCount] = {};
    QLabel* m_pOutdatedNote = nullptr;
    int m_iPixmapWidth = -1;
    int m_iPixmapHeight = -1;
    bool m_bEmpty = true;
    bool m_bFitOnce = false;
    bool m_bFrameFollowsImage = false;
    unsigned char m_FrameColor[3] = {46, 46, 46};
    bool m_bAborted = false;
};
