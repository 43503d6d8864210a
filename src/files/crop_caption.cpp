/*
 * Lays out a caption inside a rectangle and paints it, with sizes, margins and padding all derived
 * from that rectangle. The whole-device variant only builds a rectangle of the device's size and
 * hands it on.
 */
#include "files/crop_caption.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Halves move away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundHalfAway(float x) { return int(x < 0.0f ? std::ceil(x - 0.5f) : std::floor(x + 0.5f)); }

}  // namespace

float SubTitlePointSize(int w, int h, int sizeClass) {
    int divisor = 0;
    switch (sizeClass) {
    case 0: divisor = 40; break;
    case 1: divisor = 30; break;
    case 2: divisor = 20; break;
    default: return 0.0f;
    }
    // The shorter side decides: 1000 x 800 in class 1 gives 800 / 30, about 26.7. The lower limit
    // keeps the size positive, as QFont requires, and distinct from the 0 of an unknown class.
    const float pt = float(std::min(w, h)) / float(divisor);
    return pt > 0.01f ? pt : 0.01f;
}

void DrawSubTitle(QPainter* p, const Helper::SClampedRectT<int>& c, const SCropData& d, bool boxAllowed) {
    if (!p || !p->device()) return;
    const int left = c.x1.value, top = c.y1.value;
    const int w = c.x2.value - left, h = c.y2.value - top;
    if (w <= 0 || h <= 0) return;
    const float pt = SubTitlePointSize(w, h, d.iSubTitleSize);
    if (pt <= 0.0f) return;
    // A height of 800 gives a margin of 40 and leaves 720 for the text box.
    const int margin = std::max(h / 20, 1);
    QPaintDevice* device = p->device();
    const QRect box(left, top + margin, std::min(w, device->width()), std::min(h - 2 * margin, device->height()));
    const int align = Qt::AlignHCenter | (d.bSubTitleBottom ? Qt::AlignBottom : Qt::AlignTop);

    p->save();
    QFont font(d.strFont);
    font.setItalic(false);
    font.setPointSizeF(double(pt));
    p->setFont(font);
    p->setRenderHint(QPainter::Antialiasing, false);
    if (boxAllowed && !d.strText.isEmpty() && d.bSubTitleBackground) {
        // Measured with the device's own metrics, so the box fits the text as drawn there. At 20
        // points it grows by 7 left, 5 right, 4 above and 3 below, but not past the rectangle.
        QRect k = QFontMetrics(font, device).boundingRect(box, align, d.strText);
        k.setLeft(std::max(k.left() - roundHalfAway(pt * 0.35f), left));
        k.setRight(std::min(k.right() + roundHalfAway(pt * 0.25f), c.x2.value));
        k.setTop(std::max(k.top() - roundHalfAway(pt * 0.2f), top));
        k.setBottom(std::min(k.bottom() + roundHalfAway(pt * 0.15f), c.y2.value));
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->setPen(Qt::NoPen);
        p->setBrush(QBrush(QColor(64, 64, 64, 128), Qt::SolidPattern));
        p->drawRect(k);
    }
    p->setPen(QColor(255, 255, 255, 255));
    // The box needs SourceOver to blend with the picture; the text is drawn after it, in Source
    // mode, so it lies on top.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawText(box, align, d.strText);
    p->restore();
}

void PaintSubTitleOnDevice(QPainter* p, const SCropData& d) {
    if (!p || !p->device()) return;
    const int w = p->device()->width(), h = p->device()->height();
    if (w <= 0 || h <= 0) return;
    Helper::SClampedRectT<int> c;
    // The bounds must be set before the values: with the default bounds of 0, Set would clamp each
    // corner to 0 and nothing would be drawn.
    c.x1.min = c.x2.min = 0;
    c.x1.max = c.x2.max = w;
    c.y1.min = c.y2.min = 0;
    c.y1.max = c.y2.max = h;
    c.Set(0, 0, w, h);
    DrawSubTitle(p, c, d, false);
}
