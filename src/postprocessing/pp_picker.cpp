#include "postprocessing/pp_picker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace kfpp {

namespace {
constexpr int kSplinePoints = 6;
QColor curveColour(unsigned c) {
    switch (c) {
    case 1: return QColor(0xe0, 0x60, 0x60);
    case 2: return QColor(0x60, 0xd0, 0x60);
    case 3: return QColor(0x70, 0x90, 0xf0);
    default: return QColor(0xd8, 0xd8, 0xd8);
    }
}
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

CParameterPicker::CParameterPicker(EKind kind, const QString& name, QWidget* parent)
    : QWidget(parent), m_eKind(kind), m_sName(name) {
    setFixedWidth(230);
    setFixedHeight(kind == eColor ? 60 : (kind == eGeometry ? 40 : 110));
    setToolTipDuration(-1);
    if (kind == eSpline) SetSplinePreset(0, 0);
}

void CParameterPicker::SetValues(const float* values) {
    std::memcpy(m_afValues, values, sizeof(m_afValues));
    update();
}

void CParameterPicker::SetPoint(int index, float x, float y) {
    if (index < 0 || index >= kValues / 2) return;
    m_afValues[2 * index] = x;
    m_afValues[2 * index + 1] = y;
}

void CParameterPicker::SetDefaultPoint(int index, float x, float y) {
    if (index < 0 || index >= kValues / 2) return;
    m_afDefaults[2 * index] = x;
    m_afDefaults[2 * index + 1] = y;
}

void CParameterPicker::ResetToDefaults(bool redraw) {
    std::memcpy(m_afValues, m_afDefaults, sizeof(m_afValues));
    if (redraw) update();
}

void CParameterPicker::SetColor(float r, float g, float b) {
    m_afValues[2] = r;
    m_afValues[3] = g;
    m_afValues[4] = b;
}

void CParameterPicker::SetDefaultColor(int r, int g, int b) {
    m_afDefaults[2] = float(r) / 255.0f;
    m_afDefaults[3] = float(g) / 255.0f;
    m_afDefaults[4] = float(b) / 255.0f;
}

void CParameterPicker::SetSplinePreset(unsigned category, unsigned index) {
    (void)category;
    // Index 0 rises from black to white; every other preset is the flat
    // curve at full value, the neutral mask of an operator's gradation.
    for (int i = 0; i < kSplinePoints; ++i) {
        const float x = float(i) * 0.2f;
        SetDefaultPoint(i, x, index == 0 ? x : 1.0f);
    }
}

void CParameterPicker::UpdateImageSize(int width, int height) {
    m_iImageWidth = width;
    m_iImageHeight = height;
}

QSize CParameterPicker::sizeHint() const { return QSize(230, height()); }

int CParameterPicker::pointCount() const {
    switch (m_eKind) {
    case ePosition: return 1;
    case eLine: return 2;
    case eSpline: return kSplinePoints;
    default: return 0;
    }
}

QRectF CParameterPicker::field() const {
    const int top = 16;
    return QRectF(4.5, top + 0.5, width() - 9.0, height() - top - 5.0);
}

QPointF CParameterPicker::toWidget(float x, float y) const {
    const QRectF f = field();
    return QPointF(f.left() + clamp01(x) * f.width(), f.bottom() - clamp01(y) * f.height());
}

void CParameterPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().color(QPalette::WindowText));
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(4, 0, width() - 8, 15), Qt::AlignLeft | Qt::AlignVCenter, m_sName);
    const QRectF r = field();
    QLinearGradient bg(r.topLeft(), r.bottomLeft());
    bg.setColorAt(0, QColor(0x3a, 0x3a, 0x3a));
    bg.setColorAt(1, QColor(0x2a, 0x2a, 0x2a));
    p.setBrush(bg);
    p.setPen(QColor(0x1e, 0x1e, 0x1e));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QPen(QColor(0x48, 0x48, 0x48), 1, Qt::DotLine));
    for (int i = 1; i < 4; ++i) {
        const double x = r.left() + r.width() * i / 4.0;
        const double y = r.top() + r.height() * i / 4.0;
        p.drawLine(QPointF(x, r.top() + 1), QPointF(x, r.bottom() - 1));
        p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
    }
    if (m_eKind == eColor) {
        const QColor c = QColor::fromRgbF(clamp01(m_afValues[2]), clamp01(m_afValues[3]), clamp01(m_afValues[4]));
        p.setBrush(c);
        p.setPen(QColor(0x1e, 0x1e, 0x1e));
        p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 2, 2);
        return;
    }
    const int n = pointCount();
    if (n == 0) return;
    const QColor line = curveColour(m_uCurveColor);
    if (n > 1) {
        QPainterPath path(toWidget(m_afValues[0], m_afValues[1]));
        for (int i = 1; i < n; ++i) path.lineTo(toWidget(m_afValues[2 * i], m_afValues[2 * i + 1]));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(line, 1.5));
        p.drawPath(path);
    }
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.setBrush(line);
    for (int i = 0; i < n; ++i) p.drawEllipse(toWidget(m_afValues[2 * i], m_afValues[2 * i + 1]), 3.5, 3.5);
}

void CParameterPicker::mousePressEvent(QMouseEvent* e) {
    m_iDragged = -1;
    double best = 12.0 * 12.0;
    for (int i = 0; i < pointCount(); ++i) {
        const QPointF d = toWidget(m_afValues[2 * i], m_afValues[2 * i + 1]) - e->position();
        const double dist = d.x() * d.x() + d.y() * d.y();
        if (dist < best) {
            best = dist;
            m_iDragged = i;
        }
    }
}

void CParameterPicker::mouseMoveEvent(QMouseEvent* e) {
    if (m_iDragged < 0) return;
    const QRectF r = field();
    float x = clamp01(float((e->position().x() - r.left()) / r.width()));
    const float y = clamp01(float((r.bottom() - e->position().y()) / r.height()));
    // The curve's end points stay at the ends; inner points keep their order.
    if (m_eKind == eSpline) x = m_afValues[2 * m_iDragged];
    SetPoint(m_iDragged, x, y);
    update();
    emit valueUpdated();
}

void CParameterPicker::mouseReleaseEvent(QMouseEvent*) { m_iDragged = -1; }

}  // namespace kfpp
