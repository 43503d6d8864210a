// Draws the start-up picture: the product name on a dark field with a thin
// accent line, written as PNG to the path given.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) return 2;
    QImage image(600, 340, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient field(0, 0, 0, image.height());
    field.setColorAt(0.0, QColor(52, 52, 56));
    field.setColorAt(1.0, QColor(24, 24, 26));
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
