// Geometry masks as the painter edits them: the row of 256 floats that an
// operator's geometry picker holds (32 shapes of 8 floats: type, half width,
// half height, sharpness, exponent, intensity, centre x, centre y, sizes and
// centres as fractions of the image), one slot per shape with its eight
// resize handles, and the mouse rules by which a slot is moved and resized.
// The view that owns the slots is CGeometryLabel (geometry_label.h).
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include "files/clamped_records.h"

class HDRPositionPicker;
class QMouseEvent;
class QPainter;
class QColor;
class CGeometryLabel;
class CGeometry;

constexpr int kGeometryShapes = 32;
constexpr int kGeometryRowFloats = 8 * kGeometryShapes;

enum EGeometryType { eGEOMETRY_UNUSED = 0, eGEOMETRY_POSITIVE = 1, eGEOMETRY_NEGATIVE = 2 };

struct SGeometryShape {
    int iType = eGEOMETRY_UNUSED;
    Helper::SClampedValue fHalfWidth, fHalfHeight, fSharpness, fExponent, fIntensity, fCenterX, fCenterY;

    SGeometryShape() { Reset(); }
    // Type unused, every value 0 in [0, 1].
    void Reset();
    // The eight floats of the row (the type read as 1.0 / 2.0 / 0.0).
    void ToRow(float* eight) const;
    // From the eight floats of a row: the type rounded half away from zero.
    void FromRow(const float* eight);
    bool Used() const { return iType != eGEOMETRY_UNUSED; }
};

// One resize handle. Side bits: 1 left, 2 top, 4 right, 8 bottom.
struct CGeometryHandle {
    CGeometry* m_pOwner = nullptr;
    int m_iEdges = 0;
    bool m_bVisible = false, m_bHovered = false, m_bDragging = false;
    QPoint m_ptPos, m_ptGrab;

    void Reset();
    void Place();
    int MinSpacing() const;
    bool HitTest(const QPoint& p) const;
    void OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons);
    void Paint(QPainter* painter) const;
};

class CGeometry : public QObject {
    Q_OBJECT
public:
    enum EGeometryState { eIDLE = 0, eHOVER = 1, eSELECTED = 2, eMOVING = 3, eRESIZING = 4 };
    static constexpr int kHoverRadius = 30;
    static constexpr int kMinHalfExtent = 11;

    CGeometry(CGeometryLabel* label, int index);

    void LoadFromPicker(const HDRPositionPicker* picker);
    void StoreToPicker(HDRPositionPicker* picker) const;
    void InitNew(bool positive);
    void CopyFrom(const CGeometry& other);
    void WriteOverlay(float* row256, bool all) const;
    void PlaceHandles();
    // State, drag offset, shape and handles back to nothing.
    void ResetAll();

    void OnMousePress(const QPoint& pos, Qt::MouseButton button);
    void OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons);
    void OnMouseRelease(const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons);
    void ClearHover();

    // Pixel mapping through the label's image rectangle.
    bool HasImageRect() const;
    QPoint Center() const;
    QPoint HalfExtents() const;
    QRect BoundingBox() const;  // left, top, right, bottom inclusive
    void SetCenter(const QPoint& p);
    void SetHalfExtents(int hx, int hy);

    bool Selected() const { return m_eState >= eSELECTED; }
    bool Used() const { return m_Shape.Used(); }
    static QColor TypeColour(int type);

    void DrawBounds(QPainter* painter) const;
    void DrawCross(QPainter* painter) const;
    void DrawCenter(QPainter* painter, float phase) const;

    int m_iIndex;
    CGeometryLabel* m_pLabel;
    int m_eState = eIDLE;
    QPoint m_ptDragOffset;
    CGeometryHandle m_aHandles[8];
    SGeometryShape m_Shape;

signals:
    void SigUpdateGeometry();
    void SigSelectionChanged();

private:
    bool InBody(const QPoint& p) const;
    void PressSelected(const QPoint& pos, bool waived);
};
