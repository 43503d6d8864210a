// The variants browser: up to 512 small renderings of the current image in a
// grid (one per film type, layer mode or preset), zoomed and panned with the
// mouse or shortcuts, from which the user double-clicks one. The callers
// compute the variants, register their 8-bit RGB buffers, run the dialog and
// free the buffers afterwards; the browser only draws them while it is shown.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QScrollArea>
#include <QStringList>

#include "gui/window_bases.h"

class QTimer;
class QPushButton;
class CShortcutManager;

// Canvas of the variants browser and the panorama viewer: the pixmap scaled
// over the whole label, nothing while there is none.
class algorithmviewQLabel : public QLabel {
    Q_OBJECT
public:
    explicit algorithmviewQLabel(QWidget* parent = nullptr) : QLabel(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

class algorithmviewQScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit algorithmviewQScrollArea(QWidget* parent = nullptr) : QScrollArea(parent) {}

    QPoint m_CurrentPos;
    QPoint m_PreviousPos;
    QPoint m_PressPos;
    int m_iScrollX = 0;
    int m_iScrollY = 0;
    bool m_bDragging = false;
    bool m_bRightButton = false;

signals:
    void doubleClick();
    void wheelZoom(qint32 delta);
    void cursorDrag(qint32 dx, qint32 dy);
    void mousePressed(qint32 x, qint32 y);
    void mouseReferenceReleased(qint32 x, qint32 y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

class HDRAlgorithmBrowser : public HDRInfoDialog {
    Q_OBJECT
public:
    static constexpr int kMaxVariants = 512;

    explicit HDRAlgorithmBrowser(QWidget* parent = nullptr);

    // Registers variant `index` (0..511): 8-bit RGB, rows of 3 x width bytes,
    // not owned. A null buffer or an index outside the range is ignored.
    void SetVariantImage(const unsigned char* pixels, int index, int width, int height);
    // Ends the dialog with the result -2 (a new project replaces the image).
    void Cancel();
    void CreateShortcuts(CShortcutManager* manager);

    // Grid (columns x rows) for n variants; 0 x 0 for none.
    static void GridSize(int n, bool portrait, int& columns, int& rows);
    // Frame interval (ms) for a measured redraw time t (ms, already x 1.5).
    static float FrameIntervalFor(float t);

    int m_iVariantCount = 0;
    int m_iResult = -1;
    QStringList m_VariantNames;

    // State for the main window and the tests.
    QSize ViewSize() const { return QSize(m_iViewWidth, m_iViewHeight); }
    float FrameInterval() const { return m_fFrameInterval; }
    float Zoom() const { return m_fZoom; }
    float ZoomTarget() const { return m_fZoomTarget; }
    float MaxZoom() const { return m_fMaxZoom; }
    float PanTargetX() const { return m_fPanTargetX; }
    float PanTargetY() const { return m_fPanTargetY; }
    int Columns() const { return m_iColumns; }
    int Rows() const { return m_iRows; }
    int HoveredVariant() const { return m_iHovered; }
    const unsigned char* VariantImage(int index) const;
    int TilesDrawn() const { return m_iTilesDrawn; }
    algorithmviewQScrollArea* ScrollArea() const { return m_pScrollArea; }
    algorithmviewQLabel* Canvas() const { return m_pCanvas; }
    QTimer* Timer() const { return m_pTimer; }

public slots:
    void calcView();
    void exitClicked();
    void doubleClick();
    void wheelZoom(qint32 delta);
    void cursorDrag(qint32 dx, qint32 dy);
    void mousePressed(qint32 x, qint32 y);
    void mouseReferenceReleased(qint32 x, qint32 y);
    void shortcutZoomIn();
    void shortcutZoomOut();
    void shortcutMoveLeft();
    void shortcutMoveRight();
    void shortcutMoveUp();
    void shortcutMoveDown();
    void shortcutToStart();
    void shortcutToCenter();
    void shortcutSelect();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void movePan(float& target, float step, float limit);

    algorithmviewQScrollArea* m_pScrollArea = nullptr;
    algorithmviewQLabel* m_pCanvas = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QTimer* m_pTimer = nullptr;
    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    int m_iColumns = 1;
    int m_iRows = 1;
    float m_fFrameInterval = 1.0f;
    const unsigned char* m_apImages[kMaxVariants] = {};
    int m_aiWidths[kMaxVariants] = {};
    int m_aiHeights[kMaxVariants] = {};
    float m_afGrowth[kMaxVariants] = {};
    int m_iHovered = -1;
    int m_iTilesDrawn = 0;
    float m_fZoomTarget = 1.0f;
    float m_fPanTargetX = 0.5f;
    float m_fPanTargetY = 0.5f;
    float m_fZoom = 1.0f;
    float m_fPanX = 0.5f;
    float m_fPanY = 0.5f;
    float m_fMaxZoom = 2.2f;
    float m_fPanLimitX = 0.1f;
    float m_fPanLimitY = 0.1f;
};
