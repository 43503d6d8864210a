// Shared drawing and value helpers of the program's widgets, labels and
// dialogs, and small records for normalised positions and pixel-buffer views.
// Everything runs on the GUI thread and reports failure only through its
// result.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <vector>

#include "files/clamped_records.h"
#include "gui/growing_buffer.h"
#include "gui/image_buffer.h"

class QPainter;

namespace Helper {

// ---- drawing (shadow colour #2E2E2E, offset one pixel right and down) ----
void DrawCircle(QPainter* p, const QPoint& centre, int r);
void DrawArc(QPainter* p, const QPoint& centre, int r, int startDeg, int spanDeg);
void DrawPolygon(QPainter* p, const QPoint* points, unsigned count);
void DrawCross(QPainter* p, const QPointF& centre, float size);
void DrawShadowedLine(QPainter* p, const QLine& line, int penWidth);
void DrawShadowedCircle(QPainter* p, const QPoint& centre, int r, int penWidth);
void DrawShadowedArc(QPainter* p, const QPoint& centre, int r, int startDeg, int spanDeg, int penWidth);
void DrawShadowedArcInRect(QPainter* p, const QRect& rect, int startDeg, int spanDeg, int penWidth);
void DrawShadowedCross(QPainter* p, const QPointF& centre, float size, int penWidth);

// ---- tests ----
bool IsValidPixmap(const QPixmap* pixmap);
bool IsLeftButton(int button);
bool IsRightButton(int button);
bool HasLeftButton(int buttons);
bool IsValidIndex(int index, int count);
bool IsRectLargerThan(const QRect& rect, const QPoint& size);
bool IsEqualF(float a, float b);
// Sort predicate: a before b when the lower-case copies order so (by UTF-16
// code units); "ABC" and "abc" are equivalent.
bool CaseInsensitiveLessThan(const QString& a, const QString& b);

// ---- numbers; "rounded" is half away from zero, clamping between two
// bounds accepts them in either order ----
int Round(float x);
float RoundToDecimals(float x, unsigned decimals);
float LogBase(float base, float x);
int Interpolate(const int& a, const int& b, float t);
uint16_t InterpolateU16(const uint16_t& a, const uint16_t& b, float t);
int InterpolatePingPong(int a, int b, float t);
QColor InterpolateColor(const QColor& c1, const QColor& c2, float t);
float NormalizedPhase(float value, float period, float offset);
int WrapIntoRange(int v, int lo, int hi);
int ScalePixels(int pixels);

// ---- geometry ----
QSizeF FitToAspectF(const QSizeF& size, const QSizeF& aspect);
QSize FitToAspect(const QSize& size, const QSize& aspect);
QPoint ToPoint(const QPointF& p, bool round);
QPoint MinPoint(const QPoint& a, const QPoint& b);
QPoint MaxPoint(const QPoint& a, const QPoint& b);
QPoint ClampPoint(const QPoint& p, const QPoint& c1, const QPoint& c2);
QPointF ClampPointF(const QPointF& p, const QPointF& c1, const QPointF& c2);
void ClampRectToRect(QRect& rect, const QRect& bounds);

// ---- text ----
// A tool tip in the program's rich form: the (translated) text as a small
// heading followed by an empty paragraph.
QString RichToolTip(const QString& text);
QString ElideMiddle(const QString& text, const QString& ellipsis, int n);
QString ElideToWidth(const QString& text, const QString& ellipsis, const QFont& font, int width);
QString FormatMemorySize(uint64_t bytes);

// ---- files and system ----
// The user's application-data folder (the generic configuration folder).
QString GetAppDataPath();
bool CopyRecursive(const QString& source, const QString& target, bool overwrite);
void SleepMs(int ms);

// ---- images ----
bool FillCheckerboard(QImage& image, int cells, const QColor& base, const QColor& cell);
void ConvertARGB32ToRGB48(const QSize& size, uint16_t* target, const uint8_t* source);


// ---- records ----

// A view onto 16-bit samples owned elsewhere.
struct SImageBufferRef {
    uint16_t* data = nullptr;
    int width = 0;
    int height = 0;

    SImageBufferRef() = default;
    SImageBufferRef(uint16_t* d, const QSize& size) : data(d), width(size.width()), height(size.height()) {}
    void SetNull() { Assign(nullptr, QSize(0, 0)); }
    // Marks the view as cleared: no data and a size of -1 x -1.
    void Clear() { Assign(nullptr, QSize(-1, -1)); }
    void Assign(uint16_t* d, const QSize& size) {
        data = d;
        width = size.width();
        height = size.height();
    }
    bool IsValid() const { return data && width > 0 && height > 0; }
    bool IsEqual(const SImageBufferRef& o) const { return data == o.data && width == o.width && height == o.height; }
};


// Integer point and rectangle whose every coordinate keeps its own bounds
// and is always stored clamped between them (in either order), so that a view
// can set its ranges once and then store mouse positions without checks.
struct SClampedPointI : SClampedPointT<int> {
    QPoint GetPoint() const { return QPoint(x.value, y.value); }
};
// Left, top, right, bottom are x1, y1, x2, y2. Nothing keeps left <= right:
// users treat a rectangle with right - left <= 0 or bottom - top <= 0 as empty.
struct SClampedRectI : SClampedRectT<int> {
    QRect GetRect() const { return QRect(QPoint(x1.value, y1.value), QPoint(x2.value, y2.value)); }
    int Left() const { return x1.value; }
    int Top() const { return y1.value; }
    int Right() const { return x2.value; }
    int Bottom() const { return y2.value; }
    void SetLeft(int v) { x1.Set(v); }
    void SetTop(int v) { y1.Set(v); }
    void SetRight(int v) { x2.Set(v); }
    void SetBottom(int v) { y2.Set(v); }
    // Left's and right's bounds become (minimum, maximum); both values are
    // clamped again.
    void SetHorizontalRange(int minimum, int maximum) {
        x1.min = x2.min = minimum;
        x1.max = x2.max = maximum;
        x1.Set(x1.value);
        x2.Set(x2.value);
    }
    void SetVerticalRange(int minimum, int maximum) {
        y1.min = y2.min = minimum;
        y1.max = y2.max = maximum;
        y1.Set(y1.value);
        y2.Set(y2.value);
    }
    // The rectangle fills its bounds.
    void SetToRange() { Set(x1.min, y1.min, x2.max, y2.max); }
    // The current rectangle becomes the allowed area (the values stay).
    void SetRangeToRect() {
        const int l = x1.value, t = y1.value, r = x2.value, b = y2.value;
        SetHorizontalRange(l, r);
        SetVerticalRange(t, b);
    }
    // A rectangle placed inside reference by the relative corners of rel
    // (normally 0..1); its bounds are the reference's left and top bounds. A
    // reference with right left of left (or bottom above top) counts as 0 wide
    // (high). Products are taken in single precision and rounded half away
    // from zero.
    static SClampedRectI FromRelative(const SClampedRectI& reference, const SClampedRectT<float>& rel) {
        SClampedRectI r;
        r.SetHorizontalRange(reference.x1.min, reference.x1.max);
        r.SetVerticalRange(reference.y1.min, reference.y1.max);
        const int w = reference.x2.value - reference.x1.value > 0 ? reference.x2.value - reference.x1.value : 0;
        const int h = reference.y2.value - reference.y1.value > 0 ? reference.y2.value - reference.y1.value : 0;
        r.Set(reference.x1.value + Round(float(w) * rel.x1.value), reference.y1.value + Round(float(h) * rel.y1.value),
              reference.x1.value + Round(float(w) * rel.x2.value), reference.y1.value + Round(float(h) * rel.y2.value));
        return r;
    }
};
// The crop, geometry and compare windows know these records by these names.
using CClampedPoint = SClampedPointI;
using CClampedRect = SClampedRectI;

}  // namespace Helper
