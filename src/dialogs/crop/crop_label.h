// The crop window's view: shows the rendered view image, turns mouse and
// keyboard input into frame changes of its selection and paints the caption
// preview, the frame, the guides and the handles over the image. Every
// change is reported through SigUpdate with the window's update flags.
#pragma once

#include <memory>

#include "dialogs/crop/crop_selection.h"
#include "gui/controls.h"
#include "gui/helper.h"

class CAspectRatio;

class CCropLabel : public GUI::CBaseLabel {
    Q_OBJECT
public:
    // The record and the presets belong to the crop window and outlive the
    // view.
    CCropLabel(QWidget* parent, int handleSize, const SCropData* data, const CAspectRatio* aspect);
    ~CCropLabel() override;

    // The renderer's image rectangle (fractions of the view image) becomes
    // the placement in label pixels, inside the margin of 2 s; the selection
    // places its initial frame when it has none.
    void SetImagePlacement(const Helper::SClampedRectF& placement);
    // Forgets the placement (the next update places it again).
    void ClearPlacement();
    const Helper::CClampedRect& Placement() const { return m_rcPlacement; }
    CCropSelection* Selection() const { return m_pSelection.get(); }
    int HandleSize() const { return m_iHandleSize; }

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnMoveSelection(int id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool HasViewImage() const;

    int m_iHandleSize;
    const SCropData* m_pData;
    Helper::CClampedRect m_rcPlacement;
    std::unique_ptr<CCropSelection> m_pSelection;
};
