// Draws the start-up picture: the product name on a dark field with a thin
// accent line, written as PNG to the path given.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {
// The start page's picture: a lens-like ring and the product name, on a
// transparent field so the page's theme colour shows around it.
int drawStartPagePicture(const QString& path) {
    // The alpha channel is needed for the transparent field and the fading rim. A new QImage holds
    // uninitialised pixels, so the fill has to come before any drawing.
    QImage image(520, 360, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(260, 150);
    // The stops are fractions of the radius 110: 0.7 lies 77 pixels out, just inside the ring of
    // radius 78, and from there the glass fades to full transparency at the rim.
    QRadialGradient glass(centre, 110);
    glass.setColorAt(0.0, QColor(90, 96, 108, 230));
    glass.setColorAt(0.7, QColor(40, 42, 48, 230));
    glass.setColorAt(1.0, QColor(20, 20, 22, 0));
    p.setBrush(glass);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, 110, 110);
    // Without this reset the two rings below would be filled with the glass gradient again.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 140, 40), 4));
    p.drawEllipse(centre, 78, 78);
    p.setPen(QPen(QColor(200, 200, 205, 160), 2));
    p.drawEllipse(centre, 52, 52);
    p.setPen(QPen(QColor(240, 240, 240, 200), 3));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: the
    // highlight starts at 100 degrees and spans 60, which puts it at the upper left.
    p.drawArc(QRectF(centre.x() - 40, centre.y() - 40, 80, 80), 100 * 16, 60 * 16);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(235, 235, 235));
    p.drawText(QRect(0, 270, image.width(), 50), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Keenframe"));
    // The painter has to let go of the image before it is saved.
    p.end();
    return image.save(path, "PNG") ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    // Drawing text needs the application object, so it is built before either picture.
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--start-page") return drawStartPagePicture(QString::fromLocal8Bit(argv[2]));
    // Exit code 2 means no path was given; 1 means saving failed.
    if (argc < 2) return 2;
    QImage image(600, 340, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient field(0, 0, 0, image.height());
    field.setColorAt(0.0, QColor(52, 52, 56));
    field.setColorAt(1.0, QColor(24, 24, 26));
    // Covers every pixel, so this image needs no fill beforehand.
    p.fillRect(image.rect(), field);
    p.setPen(QPen(QColor(230, 140, 40), 3));
    p.drawLine(60, 200, 540, 200);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(64);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(240, 240, 240));
    p.drawText(QRect(0, 90, image.width(), 100), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Keenframe"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(18);
    p.setFont(sub);
    p.setPen(QColor(180, 180, 185));
    p.drawText(QRect(0, 210, image.width(), 30), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Photo sharpening and finishing"));
    p.end();
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
