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

// 16-bit RGB image buffer (interleaved R, G, B, rows top-down) of the
// mask-painting windows.
class CRGB48Buffer {
public:
    CRGB48Buffer() = default;
    explicit CRGB48Buffer(const QSize& size) { Resize(size); }
    void Resize(const QSize& size);
    uint16_t* Data() { return m_data.empty() ? nullptr : m_data.data(); }
    const uint16_t* Data() const { return m_data.empty() ? nullptr : m_data.data(); }
    QSize Size() const { return m_size; }
    // Fills the buffer with a grey checkerboard of 24 cells; logs the call.
    bool SetCheckerboard();

private:
    std::vector<uint16_t> m_data;
    QSize m_size;
};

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


struct SClampedPointI : SClampedPointT<int> {
    QPoint GetPoint() const { return QPoint(x.value, y.value); }
};
struct SClampedRectI : SClampedRectT<int> {
    QRect GetRect() const { return QRect(QPoint(x1.value, y1.value), QPoint(x2.value, y2.value)); }
};
// The crop, geometry and compare windows know these records by these names.
using CClampedPoint = SClampedPointI;
using CClampedRect = SClampedRectI;

}  // namespace Helper
