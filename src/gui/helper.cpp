/*
 * Paints outlines with a one-pixel shadow and does small number, geometry, text, file and image
 * jobs, keeping no state between calls. The shadowed drawing functions share one order: save the
 * painter, set the shadow pen, draw the shifted shape, put the old pen back, draw the shape
 * itself, restore. Most of the number code ends in Round and then ClampBetween, so a factor
 * outside its normal range still gives a result within the bounds. For the checkerboard, an 8-bit
 * image is painted first and then widened into a 16-bit buffer that must already have been
 * created.
 */
#include "gui/helper.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QThread>
#include <cmath>
#include <cstdio>

#include "platform/safe_file.h"
#include "platform/user_paths.h"

namespace Helper {
namespace {
// fromRgb ignores the alpha byte, so this colour is opaque although its top byte is 0.
const QColor kShadow = QColor::fromRgb(0x2E2E2E);

// QRect includes both corner points, so the width is 2r + 1 and the centre pixel lies exactly in
// the middle: centre 10 with r = 3 spans 7 to 13, which is 7 pixels.
QRect circleRect(const QPoint& c, int r) { return QRect(QPoint(c.x() - r, c.y() - r), QPoint(c.x() + r, c.y() + r)); }

// Sets the shadow pen (a copy of the current pen in the shadow colour, with
// the given width when it is above 0) and returns the pen to restore.
QPen setShadowPen(QPainter* p, int penWidth) {
    const QPen old = p->pen();
    QPen shadow = old;
    shadow.setColor(kShadow);
    if (penWidth > 0) shadow.setWidth(penWidth);
    p->setPen(shadow);
    return old;
}
}  // namespace

void DrawCircle(QPainter* p, const QPoint& centre, int r) {
    if (!p || r <= 0) return;
    p->drawEllipse(circleRect(centre, r));
}

void DrawArc(QPainter* p, const QPoint& centre, int r, int startDeg, int spanDeg) {
    if (!p || r < 1) return;
    // Qt counts arc angles in sixteenths of a degree, so 90 degrees is passed as 1440.
    p->drawArc(QRectF(circleRect(centre, r)), startDeg * 16, spanDeg * 16);
}

void DrawPolygon(QPainter* p, const QPoint* points, unsigned count) {
    if (!p || !points || count == 0) return;
    p->save();
    p->drawPolygon(points, int(count), Qt::OddEvenFill);
    p->restore();
}

void DrawCross(QPainter* p, const QPointF& centre, float size) {
    if (!p) return;
    // Only the centre is snapped to whole pixels; the half size may keep a fraction, so size 5
    // around x = 10.4 runs from 7.5 to 12.5.
    const float cx = float(Round(float(centre.x())));
    const float cy = float(Round(float(centre.y())));
    const float h = size / 2.0f;
    p->drawLine(QPointF(cx - h, cy - h), QPointF(cx + h, cy + h));
    p->drawLine(QPointF(cx - h, cy + h), QPointF(cx + h, cy - h));
}

void DrawShadowedLine(QPainter* p, const QLine& line, int penWidth) {
    if (!p) return;
    p->save();
    const QPen old = setShadowPen(p, penWidth);
    p->drawLine(line.translated(1, 1));
    // The shadow has to be drawn first, because the real line must cover it where the two overlap.
    p->setPen(old);
    p->drawLine(line);
    p->restore();
}

void DrawShadowedCircle(QPainter* p, const QPoint& centre, int r, int penWidth) {
    if (!p || r <= 0) return;
    p->save();
    const QPen old = setShadowPen(p, penWidth);
    p->drawEllipse(circleRect(centre, r).translated(1, 1));
    p->setPen(old);
    DrawCircle(p, centre, r);
    p->restore();
}

void DrawShadowedArc(QPainter* p, const QPoint& centre, int r, int startDeg, int spanDeg, int penWidth) {
    if (!p) return;
    p->save();
    const QPen old = setShadowPen(p, penWidth);
    // The radius is tested here because this call bypasses DrawArc, which makes its own test for
    // the second pass.
    if (r > 0) p->drawArc(QRectF(circleRect(centre, r).translated(1, 1)), startDeg * 16, spanDeg * 16);
    p->setPen(old);
    DrawArc(p, centre, r, startDeg, spanDeg);
    p->restore();
}

void DrawShadowedArcInRect(QPainter* p, const QRect& rect, int startDeg, int spanDeg, int penWidth) {
    if (!p) return;
    p->save();
    const QPen old = setShadowPen(p, penWidth);
    p->drawArc(rect.translated(1, 1), startDeg * 16, spanDeg * 16);
    p->setPen(old);
    p->drawArc(rect, startDeg * 16, spanDeg * 16);
    p->restore();
}

void DrawShadowedCross(QPainter* p, const QPointF& centre, float size, int penWidth) {
    if (!p) return;
    p->save();
    const QPen old = setShadowPen(p, penWidth);
    DrawCross(p, centre + QPointF(1, 1), size);
    p->setPen(old);
    DrawCross(p, centre, size);
    p->restore();
}

bool IsValidPixmap(const QPixmap* pixmap) { return pixmap && !pixmap->isNull(); }
bool IsLeftButton(int button) { return button == Qt::LeftButton; }
bool IsRightButton(int button) { return button == Qt::RightButton; }
// Takes a mask of held buttons, so it is also true when other buttons are down; IsLeftButton
// compares with a single button value.
bool HasLeftButton(int buttons) { return (buttons & Qt::LeftButton) != 0; }
bool IsValidIndex(int index, int count) { return index >= 0 && index < count; }

// Both comparisons are strict: a rectangle from 0 to 9 is 10 wide, so a size of 9 passes and 10
// does not. An empty rectangle gives false.
bool IsRectLargerThan(const QRect& r, const QPoint& size) {
    if (r.right() < r.left() || r.bottom() < r.top()) return false;
    const int w = r.right() - r.left() + 1;
    const int h = r.bottom() - r.top() + 1;
    return size.x() < w && size.y() < h;
}

// The tolerance is absolute, not relative. From 16 upwards neighbouring floats lie further apart
// than this, so there only identical values pass.
bool IsEqualF(float a, float b) { return std::fabs(a - b) < 1.1920929e-6f; }
bool CaseInsensitiveLessThan(const QString& a, const QString& b) { return a.toLower() < b.toLower(); }

// The cast truncates towards zero, so half is added with the sign of x: 2.5 gives 3 and -2.5 gives
// -3. The result must fit an int.
int Round(float x) { return x >= 0.0f ? int(x + 0.5f) : int(x - 0.5f); }

// Scales, rounds and scales back: 1.26 with n = 1 becomes 12.6, then 13, then 1.3. Since Round
// returns an int, x times 10 to the power n must fit one; above 8 decimals x is returned
// unchanged.
float RoundToDecimals(float x, unsigned n) {
    if (n > 8) return x;
    if (n == 0) return float(Round(x));
    const float f = std::pow(10.0f, float(n));
    return float(Round(x * f)) / f;
}

// The result is never negative: an x below 1 or a base of 1 or less gives 0. Base 2 with x = 8
// gives 3.
float LogBase(float base, float x) {
    if (base > 1.0f && x >= 1.0f) return std::log(x) / std::log(base);
    return 0.0f;
}

int Interpolate(const int& a, const int& b, float t) {
    // t itself is not limited, the result is: from 10 to 20, t = 0.25 gives 12.5 and so 13, while
    // t = 1.5 gives 25 and is cut to 20.
    return ClampBetween(Round(float(a) + float(b - a) * t), a, b);
}

uint16_t InterpolateU16(const uint16_t& a, const uint16_t& b, float t) {
    const int v = Round(float(a) + (float(b) - float(a)) * t);
    // Clamping must come before the narrowing cast, otherwise a t above 1 could push the value
    // past 65535 and wrap it to a small number.
    return uint16_t(ClampBetween(v, int(a), int(b)));
}

int InterpolatePingPong(int a, int b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The factor rises from 0 to 1 at t = 0.5 and falls back to 0, so both ends give a and the
    // middle gives b; t = 0.75 gives 0.5.
    const float f = t <= 0.5f ? 2.0f * t : 1.0f - 2.0f * (t - 0.5f);
    return ClampBetween(Round(float(a) + float(b - a) * f), a, b);
}

QColor InterpolateColor(const QColor& c1, const QColor& c2, float t) {
    return QColor(InterpolatePingPong(c1.red(), c2.red(), t), InterpolatePingPong(c1.green(), c2.green(), t),
                  InterpolatePingPong(c1.blue(), c2.blue(), t), InterpolatePingPong(c1.alpha(), c2.alpha(), t));
}

float NormalizedPhase(float value, float period, float offset) {
    if (value <= 0.0f || period <= 0.0f) return 0.0f;
    float p = value / period;
    // Only a positive offset wraps the phase: value 5, period 4 and offset 0.25 give 1.5 and so
    // 0.5. Without an offset the 1.25 is clamped to 1.
    if (offset > 0.0f) p = (p + offset) - std::floor(p + offset);
    return std::clamp(p, 0.0f, 1.0f);
}

int WrapIntoRange(int v, int lo, int hi) {
    const int n = hi - lo + 1;
    if (n > 0) {
        // Moves v by whole multiples of the range length n. For 0 to 9, -1 gains one 10 and
        // becomes 9, while 25 gets floor(-1.6) = -2 lengths and becomes 5. When hi is below lo, n
        // is not positive and only the clamp applies.
        if (v < lo) v += int(std::ceil(double(lo - v) / n)) * n;
        else if (v > hi) v += int(std::floor(double(hi - v) / n)) * n;
    }
    return ClampBetween(v, lo, hi);
}

int ScalePixels(int pixels) { return pixels; }

QSizeF FitToAspectF(const QSizeF& size, const QSizeF& aspect) {
    QSizeF out = size;
    if (size.width() > 0 && size.height() > 0 && aspect.width() > 0 && aspect.height() > 0) {
        const float a = float(aspect.width()) / float(aspect.height());
        const float r = float(size.width()) / float(size.height());
        // Only the side that is too long is shortened, so the result never exceeds the input: 400
        // x 200 at aspect 1:1 becomes 200 x 200. Sizes or aspects that are not positive leave the
        // input unchanged.
        if (r > a) out.setWidth(a * size.height());
        else if (r < a) out.setHeight(size.width() / a);
    }
    return out;
}

QSize FitToAspect(const QSize& size, const QSize& aspect) { return FitToAspectF(QSizeF(size), QSizeF(aspect)).toSize(); }

QPoint ToPoint(const QPointF& p, bool round) {
    if (round) return QPoint(Round(float(p.x())), Round(float(p.y())));
    // The casts cut towards zero, so -1.7 becomes -1 here but -2 with rounding.
    return QPoint(int(p.x()), int(p.y()));
}

QPoint MinPoint(const QPoint& a, const QPoint& b) { return QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())); }
QPoint MaxPoint(const QPoint& a, const QPoint& b) { return QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())); }

QPoint ClampPoint(const QPoint& p, const QPoint& c1, const QPoint& c2) {
    return QPoint(ClampBetween(p.x(), c1.x(), c2.x()), ClampBetween(p.y(), c1.y(), c2.y()));
}

QPointF ClampPointF(const QPointF& p, const QPointF& c1, const QPointF& c2) {
    return QPointF(ClampBetween(p.x(), c1.x(), c2.x()), ClampBetween(p.y(), c1.y(), c2.y()));
}

// Each edge is clamped by itself, so a rectangle wholly outside does not become empty but
// collapses onto the nearest edge: 20 to 30 against 0 to 9 becomes 9 to 9, one pixel wide.
void ClampRectToRect(QRect& r, const QRect& b) {
    r.setLeft(ClampBetween(r.left(), b.left(), b.right()));
    r.setRight(ClampBetween(r.right(), b.left(), b.right()));
    r.setTop(ClampBetween(r.top(), b.top(), b.bottom()));
    r.setBottom(ClampBetween(r.bottom(), b.top(), b.bottom()));
}

QString RichToolTip(const QString& text) {
    return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>");
}

// n counts the kept characters without the ellipsis, and the tail gets the odd one: n = 5 keeps 2
// at the start and 3 at the end. Below 2 a longer text is dropped completely, ellipsis included.
QString ElideMiddle(const QString& text, const QString& ellipsis, int n) {
    if (text.size() <= n) return text;
    if (n < 2) return QString();
    return text.left(n / 2) + ellipsis + text.right(n - n / 2);
}

QString ElideToWidth(const QString& text, const QString& ellipsis, const QFont& font, int width) {
    QString result;
    const QFontMetrics fm(font);
    const int available = width - 2 * fm.averageCharWidth();
    if (available <= 0) return result;
    for (int n = int(text.size()); n >= 0; --n) {
        // The first pass tries the whole text, and each further one drops a character. At the
        // latest ElideMiddle returns an empty string, which has width 0, so the loop ends with a
        // result that fits.
        result = ElideMiddle(text, ellipsis, n);
        if (fm.horizontalAdvance(result) <= available) break;
    }
    return result;
}

QString FormatMemorySize(uint64_t bytes) {
    float number = float(bytes) / 1048576.0f;
    QString unit = QStringLiteral("MB");
    // The unit changes at 1000, not 1024, to avoid four-digit MB figures; 1000 MB is then 0.977 GB
    // and shows as 1 GB.
    if (number >= 1000.0f) {
        unit = QStringLiteral("GB");
        number /= 1024.0f;
    }
    const double rounded = double(Round(number * 10.0f)) / 10.0;
    return QStringLiteral("%1 %2").arg(rounded).arg(unit);
}

QString GetAppDataPath() { return kf::platform::appDataPath(); }

// Existing folders are merged into, and only the last folder level of the target is created, so
// its parent must exist. The first failure stops the copy and leaves what was already copied in
// place.
bool CopyRecursive(const QString& source, const QString& target, bool overwrite) {
    const QFileInfo src(source);
    if (src.isDir()) {
        const QString name = QFileInfo(target).fileName();
        QDir parent(target);
        parent.cdUp();
        if (!parent.exists(name) && !parent.mkdir(name)) return false;
        // NoDotAndDotDot is essential: with "." in the list the recursion would enter the same
        // folder again and again.
        const QStringList entries = QDir(source).entryList(
            QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QString& e : entries) {
            if (!CopyRecursive(source + QLatin1Char('/') + e, target + QLatin1Char('/') + e, overwrite)) return false;
        }
        return true;
    }
    // A file that is kept counts as success, so the rest of the folder is still copied.
    if (QFileInfo::exists(target) && !overwrite) return true;
    // An existing file is replaced in one step; a link in its place is refused.
    return kf::platform::copyFileSafely(source, target) == kf::platform::FileWrite::Ok;
}

// A negative time would turn into a huge unsigned one, hence the lower limit of 0. The calling
// thread is blocked meanwhile.
void SleepMs(int ms) { QThread::msleep(ulong(std::max(0, ms))); }

bool FillCheckerboard(QImage& image, int cells, const QColor& base, const QColor& cell) {
    if (image.isNull() || cells <= 0 || !base.isValid() || !cell.isValid()) return false;
    const int w = image.width(), h = image.height();
    QPainter p(&image);
    // Source mode replaces pixels instead of blending, so translucent colours arrive in the image
    // with their own alpha.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(QPoint(0, 0), QPoint(w - 1, h - 1)), base);
    float c = float(std::max(w, h)) / float(cells);
    // Squares are at least 16 pixels: 200 x 100 with 24 cells would give 8.3 and uses 16. Squares
    // that then start outside the image are skipped below.
    if (c <= 16.0f) c = 16.0f;
    for (int i = 0; i < cells; ++i) {
        // Even rows start at column 1 and odd rows at column 0, which leaves the top left square
        // in the base colour.
        for (int j = (i % 2 == 0) ? 1 : 0; j < cells; j += 2) {
            if (float(j) * c < float(w) && float(i) * c < float(h)) {
                // The last column and row reach one pixel further, so that rounding in c leaves no
                // uncovered strip at the edge.
                const float ej = j >= cells - 1 ? 1.0f : 0.0f;
                const float ei = i >= cells - 1 ? 1.0f : 0.0f;
                p.fillRect(QRectF(float(j) * c, float(i) * c, c + ej, c + ei), cell);
            }
        }
    }
    return true;
}

// Expects source rows without padding and room for three samples per pixel in target; alpha is
// dropped. The factor 257 maps the full 8-bit range onto the full 16-bit one: 255 becomes 65535.
void ConvertARGB32ToRGB48(const QSize& size, uint16_t* target, const uint8_t* source) {
    if (!target || !source || size.height() <= 0 || size.width() <= 0) return;
    const size_t n = size_t(size.width()) * size_t(size.height());
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* s = source + i * 4;  // B, G, R, A
        target[i * 3 + 0] = uint16_t(s[2] * 257);
        target[i * 3 + 1] = uint16_t(s[1] * 257);
        target[i * 3 + 2] = uint16_t(s[0] * 257);
    }
}

// Needs storage from an earlier Create or Resize and returns false without it. The content flag is
// left as it was.
bool CRGB48Buffer::SetCheckerboard() {
    std::printf("CRGB48Buffer::SetCheckerboard()\n");
    std::fflush(stdout);
    if (!Data()) return false;
    QImage image(Size(), QImage::Format_RGB32);
    if (!FillCheckerboard(image, 24, QColor::fromRgb(0x585858), QColor::fromRgb(0xA8A8A8))) return false;
    // Rows of an RGB32 image are exactly width * 4 bytes.
    ConvertARGB32ToRGB48(Size(), Data(), image.constBits());
    return true;
}

}  // namespace Helper
