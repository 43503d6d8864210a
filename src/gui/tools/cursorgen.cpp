// Build-time generator of the program's cursor pictures (32 x 32 PNG with
// alpha) and their resource file. Every picture puts its active point at the
// hot spot the program assigns it: the arrow, brush, smudge, ghost and eraser
// tips at (0, 0), the pipette tip at (0, 31), the hands and the drag arrows
// around (8, 8), the bucket's drop at (10, 21) and the cross at the centre.
// Usage: kf_cursorgen <output folder>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cstdio>
#include <functional>

namespace {
// Near-white fill and near-black line together keep a shape visible on both light and dark ground.
const QColor kFill(250, 250, 250);
const QColor kLine(20, 20, 20);

// The pen is centred on the path, so half its width lies outside the shape: 0.7 pixels at the
// default 1.4. The pen and brush stay set on the painter afterwards, so a caller that goes on
// drawing sets its own.
void outlined(QPainter& p, const QPainterPath& path, const QColor& fill = kFill, qreal width = 1.4) {
    p.setPen(QPen(kLine, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath polygon(std::initializer_list<QPointF> pts) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : pts) {
        if (first) path.moveTo(pt);
        else path.lineTo(pt);
        first = false;
    }
    // Closing the path joins the last point to the first, so that corner gets the same round join
    // as the others instead of two loose line ends.
    path.closeSubpath();
    return path;
}

void arrow(QPainter& p) {
    // The tip starts at 0.7, half of the pen width of 1.4, so the outer edge of the outline
    // reaches the picture's corner at 0.
    outlined(p, polygon({{0.7, 0.7}, {0.7, 21}, {5.5, 16.5}, {9, 24.5}, {12.2, 23}, {8.8, 15.3}, {15, 15.3}}));
}

// A tool held diagonally with its tip at (0, 0): a tip shape and a handle.
void diagonalTool(QPainter& p, const QColor& tipColour, bool rubber) {
    p.save();
    // The shift comes before the turn, so the tool turns about its own tip. The local downward
    // axis then runs to the lower right: the handle's end at y = 24 lands near (18, 18), because
    // 24 * 0.707 + 1 is about 18.
    p.translate(1, 1);
    p.rotate(-45);  // the tool points up-left
    QPainterPath handle;
    // The handle starts at y = 10 and both tip shapes end at 10.5. The tip is painted second and
    // covers the seam.
    handle.addRoundedRect(QRectF(-3, 10, 6, 14), 2, 2);
    outlined(p, handle, QColor(120, 90, 60));
    QPainterPath tip;
    if (rubber) tip.addRoundedRect(QRectF(-3.5, 0.5, 7, 10), 1.5, 1.5);
    else tip = polygon({{0, 0.5}, {3.5, 7}, {3.5, 10.5}, {-3.5, 10.5}, {-3.5, 7}});
    outlined(p, tip, tipColour);
    p.restore();
}

void stampMark(QPainter& p) {
    QPainterPath box;
    box.addRoundedRect(QRectF(19.5, 19.5, 11, 11), 2, 2);
    outlined(p, box);
    p.setPen(QPen(kLine, 1.6));
    p.drawLine(QPointF(25, 22), QPointF(25, 28));
    p.drawLine(QPointF(22, 25), QPointF(28, 25));
}

void pipette(QPainter& p) {
    p.save();
    // Local upward becomes up-right after the turn, so the bulb's far end at y = -27 lands near
    // (20, 12). The bulb begins half a unit inside the tube and is painted over it, which hides
    // the joint.
    p.translate(0.8, 31.2);
    p.rotate(45);  // the tube points down-left to (0, 31)
    const QPainterPath tube = polygon({{0, 0}, {1.6, -3}, {1.6, -17}, {-1.6, -17}, {-1.6, -3}});
    outlined(p, tube, QColor(200, 225, 245));
    QPainterPath bulb;
    bulb.addRoundedRect(QRectF(-3.6, -27, 7.2, 10.5), 3, 3);
    outlined(p, bulb, QColor(70, 70, 70));
    p.restore();
}

void hand(QPainter& p, bool open) {
    p.save();
    p.translate(8, 8);
    QPainterPath palm;
    palm.addRoundedRect(QRectF(-5.5, -1.5, 11, 9), 3, 3);
    // Only the finger length and the thumb differ between the two hands, so switching between them
    // leaves the palm in place.
    const qreal len = open ? 7.5 : 3.0;
    for (int i = 0; i < 4; ++i) {
        QPainterPath finger;
        // Each finger reaches 3 units into the palm, so the union leaves no gap. The fourth starts
        // at -5.5 + 3 * 2.8 = 2.9 and ends at 5.5, exactly the palm's right edge.
        finger.addRoundedRect(QRectF(-5.5 + i * 2.8, -1.5 - len, 2.6, len + 3), 1.3, 1.3);
        palm = palm.united(finger);
    }
    QPainterPath thumb;
    // Both thumbs end at x = -3.5, inside the palm; the open one only starts further left. Uniting
    // all parts before drawing gives one outline without inner lines.
    thumb.addRoundedRect(QRectF(open ? -9.5 : -7.5, 0, open ? 6 : 4, 2.8), 1.3, 1.3);
    palm = palm.united(thumb);
    outlined(p, palm, QColor(252, 252, 252), 1.2);
    p.restore();
}

void cross(QPainter& p) {
    // The same four arms are drawn twice, first dark and wide, then light and narrow. This leaves
    // a dark border of (3.4 - 1.4) / 2 = 1 pixel along each side. The arms stop 3.5 pixels short
    // of the centre, which keeps the target around the small ring free.
    for (const auto& [pen, w] : {std::pair{kLine, 3.4}, std::pair{kFill, 1.4}}) {
        p.setPen(QPen(pen, w, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(16, 3), QPointF(16, 12.5));
        p.drawLine(QPointF(16, 19.5), QPointF(16, 29));
        p.drawLine(QPointF(3, 16), QPointF(12.5, 16));
        p.drawLine(QPointF(19.5, 16), QPointF(29, 16));
    }
    p.setPen(QPen(kLine, 1));
    p.setBrush(kFill);
    p.drawEllipse(QPointF(16, 16), 1.5, 1.5);
}

void ghost(QPainter& p) {
    // A ghost whose pointed head marks (0, 0).
    QPainterPath g;
    g.moveTo(0.7, 0.7);
    g.cubicTo(14, 2, 19, 7, 18, 17);
    g.lineTo(15, 15);
    g.lineTo(13, 19);
    g.lineTo(10, 15.5);
    g.lineTo(7, 18.5);
    g.lineTo(5, 14);
    g.lineTo(2, 15);
    // The last curve returns to the starting point, so the outline is closed without a separate
    // step.
    g.cubicTo(0, 10, 0, 5, 0.7, 0.7);
    outlined(p, g, QColor(235, 240, 255));
    // The eyes are plain dark spots; without this they would get the outline pen that outlined
    // left behind.
    p.setPen(Qt::NoPen);
    p.setBrush(kLine);
    p.drawEllipse(QPointF(7.5, 7), 1.2, 1.5);
    p.drawEllipse(QPointF(11.5, 8.5), 1.2, 1.5);
}

void dragDirection(QPainter& p) {
    p.save();
    p.translate(8, 8);
    QPainterPath path;
    for (int i = 0; i < 4; ++i) {
        QTransform t;
        t.rotate(90 * i);
        // One upward arrow is turned by 0, 90, 180 and 270 degrees and merged. The shafts all
        // reach the local origin and overlap there, so the union is a single shape. After the
        // shift its tips lie 8 pixels from (8, 8), for example at (8, 0).
        path = path.united(t.map(polygon({{0, -8}, {3.5, -4.5}, {1.2, -4.5}, {1.2, 0}, {-1.2, 0}, {-1.2, -4.5}, {-3.5, -4.5}})));
    }
    outlined(p, path, kFill, 1.1);
    p.restore();
}

void bucket(QPainter& p) {
    // A tilted bucket pouring one drop whose tip is at (10, 21).
    p.save();
    p.translate(19, 12);
    p.rotate(-30);
    QPainterPath body = polygon({{-7, -4}, {7, -4}, {5.5, 9}, {-5.5, 9}});
    outlined(p, body, QColor(230, 230, 230));
    p.setPen(QPen(kLine, 1.4));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half circle. Its
    // centre is (0, -4) and its radius 6, so both ends of the handle sit on the bucket's rim.
    p.drawArc(QRectF(-6, -10, 12, 12), 0, 180 * 16);
    // The drop is given in picture coordinates, so the bucket's shift and tilt must be undone
    // first.
    p.restore();
    QPainterPath drop;
    drop.moveTo(10, 21);
    drop.cubicTo(7.5, 17.5, 8.5, 14, 11.5, 12.5);
    drop.cubicTo(13, 15, 12.5, 18.5, 10, 21);
    outlined(p, drop, QColor(70, 140, 220), 1.1);
}

bool save(const QString& folder, const QString& name, const std::function<void(QPainter&)>& draw) {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without this fill the background would be random instead
    // of transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // The painter has to finish with the image before the image is written.
    p.end();
    return image.save(folder + QStringLiteral("/Cursor_") + name + QStringLiteral(".png"), "PNG");
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kf_cursorgen <output folder>\n");
        return 2;
    }
    // Must be set before the application object exists, because its constructor picks the platform
    // plugin. The offscreen one lets the tool run on a build machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder + QStringLiteral("/cursor"));
    const QString out = folder + QStringLiteral("/cursor");
    // The name is used twice, for the picture's file name and for its resource entry, so the two
    // can't drift apart.
    const std::pair<const char*, std::function<void(QPainter&)>> pictures[] = {
        {"Arrow", arrow},
        {"Pipette", pipette},
        {"ClosedHand", [](QPainter& p) { hand(p, false); }},
        {"OpenHand", [](QPainter& p) { hand(p, true); }},
        {"Cross", cross},
        {"Paint", [](QPainter& p) { diagonalTool(p, QColor(80, 160, 240), false); }},
        {"PaintStamp", [](QPainter& p) { diagonalTool(p, QColor(80, 160, 240), false); stampMark(p); }},
        {"Smooth", [](QPainter& p) { diagonalTool(p, QColor(120, 210, 140), false); }},
        {"SmoothStamp", [](QPainter& p) { diagonalTool(p, QColor(120, 210, 140), false); stampMark(p); }},
        {"DeGhost", ghost},
        {"Clear", [](QPainter& p) { diagonalTool(p, QColor(240, 150, 160), true); }},
        {"ClearStamp", [](QPainter& p) { diagonalTool(p, QColor(240, 150, 160), true); stampMark(p); }},
        {"DragDirection", dragDirection},
        {"Fill", bucket},
    };
    // The file entries are relative to the resource file, which is why it lies beside the cursor
    // folder. The arrow ends up as ":/cursor/Cursor_Arrow.png".
    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    for (const auto& [name, draw] : pictures) {
        if (!save(out, QString::fromLatin1(name), draw)) {
            std::fprintf(stderr, "kf_cursorgen: cannot write %s\n", name);
            return 1;
        }
        qrc += QStringLiteral("<file>cursor/Cursor_%1.png</file>\n").arg(QString::fromLatin1(name));
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    // Written last, so a failed picture ends the run with code 1 before the resource list is
    // touched.
    QFile f(folder + QStringLiteral("/cursors.qrc"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    f.write(qrc.toUtf8());
    return 0;
}
