// The geometry painter's view: the current image fitted into the label with
// the mask of the shapes as a veil, each used shape's outline, centre marker
// and handles on top, and the 32 shape slots that the mouse edits.
#pragma once

#include <functional>

#include "dialogs/geometry/geometry_shape.h"
#include "gui/controls.h"
#include "gui/growing_buffer.h"
#include "gui/helper.h"

// What the dialog tells the view: whether the mouse is over the dialog and
// which shapes the mask overlay shows (0 none, 1 hovered or selected, 2 all).
struct SGeometryDisplay {
    bool bMouseInside = false;
    int iDisplayMode = 0;
    float fOverlayWeight = 0.5f;
};

class CGeometryLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    // The current 16-bit RGB image and its size, null without one.
    using ImageSource = std::function<const unsigned short*(int& width, int& height)>;

    CGeometryLabel(QWidget* parent, const SGeometryDisplay* display, ImageSource image);
    ~CGeometryLabel() override;

    void Reset();
    void RenderView();
    void AdvancePhase(float ms);
    void SetImageSize(int width, int height);

    // List operations on the 32 slots.
    void DeselectAll();
    void AddGeometry(bool positive);
    void SelectGeometry(unsigned i);
    void SelectOther(bool next);
    void DuplicateSelected();
    void DeleteSelected();
    void InvertGeometry(unsigned i);
    SGeometryShape GetSelectedShape() const;
    int SelectedIndex() const;  // -1 without one
    int UsedCount() const;
    int FirstUnused() const;  // -1 when all are used

    CGeometry* Slot(int i) const { return m_apGeometry[i]; }
    const Helper::CClampedRect& ImageRect() const { return m_rcImage; }
    const Helper::CClampedRect& OuterRect() const { return m_rcOuter; }
    // Places the image in label pixels directly (what RenderView does from
    // the label's size); the slots map their fractions through it.
    void SetImageRect(const QRect& image, const QRect& outer);
    float Phase() const { return m_fPhase; }
    const SGeometryDisplay& Display() const { return *m_pDisplay; }

    float m_fPhase = 0.0f;
    int m_iImageWidth = 0, m_iImageHeight = 0;

signals:
    void SigUpdate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool HasPixmap() const;

    const SGeometryDisplay* m_pDisplay;
    SGeometryDisplay m_OwnDisplay;
    ImageSource m_Image;
    Helper::CGrowingBuffer<unsigned int> m_ViewBuffer;
    Helper::CClampedRect m_rcOuter, m_rcImage;
    CGeometry* m_apGeometry[kGeometryShapes] = {};
    float m_afOverlay[kGeometryRowFloats] = {};
};
