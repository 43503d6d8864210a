// The crop frame on the crop view, without a widget: the image rectangle in
// label pixels, the initial and current frame, the nine handles with their
// hover and drag states, the aspect lock and minimum size of drags,
// keyboard steps, and the painting of the frame, its composition guides and
// its handles. The view feeds it label positions and paints it.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

#include "files/crop_data.h"
#include "gui/helper.h"

class CAspectRatio;
class CCropSelection;
class QPainter;

// Side masks of the handles.
enum ECropEdge : int { eEdgeLeft = 1, eEdgeTop = 2, eEdgeRight = 4, eEdgeBottom = 8, eEdgeMove = 16 };

class CCropHandle {
public:
    CCropHandle(const CCropSelection* selection, int edges) : m_pSelection(selection), m_iEdges(edges) {}
    bool IsCorner() const;
    bool IsMove() const { return m_iEdges == eEdgeMove; }
    bool HitTest(const QPoint& pos) const;
    void Paint(QPainter* painter) const;
    // Invisible, idle, at (0, 0).
    void Clear();

    const CCropSelection* m_pSelection;
    bool m_bVisible = false;
    bool m_bHovered = false;
    bool m_bDragging = false;
    int m_iEdges;
    QPoint m_ptPos;
    QPoint m_ptGrab;
};

// Inclusive integer rectangle of the spiral construction.
struct SSpiralRect {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool IsEmpty() const { return left > right || top > bottom; }
    bool operator==(const SSpiralRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
// One step of the golden spiral: the square part with its arc and quadrant,
// and the rest the next step continues with.
struct SSpiralStep {
    int kind = 0;
    SSpiralRect square;
    SSpiralRect rest;
    int quadrant = 0;
    QRect arcBox;
    int startAngle = 0;
};
void SplitRectX(const SSpiralRect& r, float t, SSpiralRect* left, SSpiralRect* right);
void SplitRectY(const SSpiralRect& r, float t, SSpiralRect* top, SSpiralRect* bottom);
// The arc's ellipse box and start angle (degrees) of quadrant q over the
// square; draws it when a painter is given.
void DrawSpiralArc(QPainter* painter, const SSpiralRect& square, int quadrant, QRect* box = nullptr,
                   int* startAngle = nullptr);

class CCropSelection {
public:
    // The handle size s sets every margin, hit radius and the minimum frame
    // side 12 s + 4. The crop record supplies the locked aspect and the
    // guides, the presets whether the image's own ratio is chosen; both are
    // read, never changed, and outlive the selection.
    CCropSelection(int handleSize, const SCropData* data, const CAspectRatio* aspect);
    CCropSelection(const CCropSelection&) = delete;
    CCropSelection& operator=(const CCropSelection&) = delete;

    int HandleSize() const { return m_iHandleSize; }
    int MinimumSide() const { return 12 * m_iHandleSize + 4; }

    // Places the image and the initial frame once after each reset; P is the
    // image placement in label pixels with an exclusive right and bottom.
    void SetFrame(const Helper::CClampedRect& placement);
    void Reset();
    bool IsImageValid() const;
    bool IsUsed() const;
    Helper::SClampedRectF GetRelativeCrop() const;
    void UpdateHandles();
    void MoveBy(const QPoint& step);
    // Keyboard step of a mapping id 0..11 (left, right, up, down by 1, then
    // by 5, then by 10 pixels); other ids give (0, 0).
    static QPoint KeyboardStep(int id);

    void OnMousePress(const QPoint& pos, Qt::MouseButton button);
    void OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons);
    void OnMouseRelease(const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons);
    void OnLeave();
    // A double-click inside a used frame puts it back; true when it did.
    bool OnDoubleClick(const QPoint& pos);
    bool HitFrame(const QPoint& pos) const;
    bool IsDragging() const;

    void Paint(QPainter* painter);
    void PaintGuides(QPainter* painter);
    void PaintCenterMark(QPainter* painter);
    void PaintHelpLines(QPainter* painter);
    void PaintGoldenSpiral(QPainter* painter);
    // The spiral's steps for the current frame without painting (the
    // orientation is updated as by painting).
    std::vector<SSpiralStep> SpiralSteps();
    // Landscape (0) or portrait (1) from the frame's width / height, with a
    // band in which the previous orientation holds.
    int UpdateSpiralOrientation(float widthByHeight);

    const Helper::CClampedRect& Image() const { return m_rcImage; }
    const Helper::CClampedRect& Initial() const { return m_rcInitial; }
    const Helper::CClampedRect& Frame() const { return m_rcFrame; }
    // Sets the frame (clamped into the image) and lays out the handles.
    void SetFrameRect(int left, int top, int right, int bottom);
    const CCropHandle& Handle(int index) const { return m_Handles[size_t(index)]; }
    float Aspect() const;

    bool m_bEnabled = false;
    float m_fMinAspect = 1.0f;
    float m_fMaxAspect = 1.0f;
    int m_iSpiralOrientation = -1;
    std::vector<int> m_DrawnX;
    std::vector<int> m_DrawnY;

private:
    Helper::CClampedRect MaxFrameForAspect(const Helper::CClampedRect& image) const;
    void PaintSpiralStep(QPainter* painter, int kind, const SSpiralRect& r, int depth, std::vector<SSpiralStep>* out);
    void DrawRectEdgesOnce(QPainter* painter, const SSpiralRect& r);
    void FitEdgeToAspect(Helper::CClampedRect& r, int edges, int cx, int cy, float aspect) const;

    int m_iHandleSize;
    const SCropData* m_pData;
    const CAspectRatio* m_pAspect;
    Helper::CClampedRect m_rcImage;
    Helper::CClampedRect m_rcInitial;
    Helper::CClampedRect m_rcFrame;
    std::vector<CCropHandle> m_Handles;
};
