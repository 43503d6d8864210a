// Build-time generator of the theme's indicator pictures and the theme's
// resource file: the check-box indicators (checked and unchecked, each plain,
// hover, pressed and disabled) and the combo-box arrows (closed and open,
// each enabled and disabled), drawn in neutral greys that sit on every theme.
// Usage: kf_themeimagegen <output folder> <style sheet path>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// Draws the indicator pictures, saves them as PNG files and writes a resource list naming them
// together with the style sheet. main calls checkBox and comboArrow for each variant and passes
// the picture to save, which writes it and appends its entry to one shared string. That string is
// written out last, so a picture that fails ends the run with code 1 before the list is touched.
// Missing arguments give code 2.
struct SShade {
    QColor frameTop, frameBottom, fillTop, fillBottom, mark;
};

// Frame and fill of a state; the mark is light on the dark fill.
SShade shade(const QString& state) {
    // The state strings are the file name suffixes main passes in; a string that matches none of
    // them, such as the empty one, gets the plain shades at the end.
    if (state == QLatin1String("_hover"))
        return {QColor(0xb4, 0xb4, 0xb4), QColor(0x8c, 0x8c, 0x8c), QColor(0x4a, 0x4a, 0x4a),
                QColor(0x3c, 0x3c, 0x3c), QColor(0xf2, 0xf2, 0xf2)};
    if (state == QLatin1String("_pressed"))
        return {QColor(0x8c, 0x8c, 0x8c), QColor(0x6e, 0x6e, 0x6e), QColor(0x2a, 0x2a, 0x2a),
                QColor(0x34, 0x34, 0x34), QColor(0xd8, 0xd8, 0xd8)};
    if (state == QLatin1String("_disabled"))
        return {QColor(0x5a, 0x5a, 0x5a), QColor(0x50, 0x50, 0x50), QColor(0x38, 0x38, 0x38),
                QColor(0x34, 0x34, 0x34), QColor(0x78, 0x78, 0x78)};
    return {QColor(0x9a, 0x9a, 0x9a), QColor(0x78, 0x78, 0x78), QColor(0x3e, 0x3e, 0x3e), QColor(0x32, 0x32, 0x32),
            QColor(0xe6, 0xe6, 0xe6)};
}

QImage checkBox(bool checked, const QString& state) {
    QImage image(15, 15, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared before the painter starts; the area
    // outside the rounded corners stays transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const SShade s = shade(state);
    QLinearGradient frame(0, 0, 0, 15);
    frame.setColorAt(0, s.frameTop);
    frame.setColorAt(1, s.frameBottom);
    QLinearGradient fill(0, 0, 0, 15);
    fill.setColorAt(0, s.fillTop);
    fill.setColorAt(1, s.fillBottom);
    p.setPen(QPen(QBrush(frame), 1.0));
    p.setBrush(fill);
    // The half-pixel offset puts the one-pixel pen exactly on the outer pixels: centred on 0.5 it
    // covers 0 to 1, and on 14.5 it covers 14 to 15. Whole coordinates would smear the line over
    // two pixels.
    p.drawRoundedRect(QRectF(0.5, 0.5, 14, 14), 2.5, 2.5);
    if (checked) {
        QPainterPath tick;
        tick.moveTo(3.6, 7.6);
        tick.lineTo(6.2, 10.4);
        tick.lineTo(11.4, 4.4);
        p.setPen(QPen(s.mark, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Without this the fill gradient would still be active, and drawPath would fill the area
        // between the tick's ends.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    return image;
}

QImage comboArrow(bool open, bool disabled) {
    QImage image(9, 9, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = disabled ? QColor(0x6e, 0x6e, 0x6e) : QColor(0xd2, 0xd2, 0xd2);
    QPainterPath arrow;
    if (open) {
        // y grows downwards, so a base at 6.5 and a tip at 2.0 point up for the open list; the
        // closed one has its tip at 7.0 and points down.
        arrow.moveTo(0.5, 6.5);
        arrow.lineTo(8.5, 6.5);
        arrow.lineTo(4.5, 2.0);
    } else {
        arrow.moveTo(0.5, 2.5);
        arrow.lineTo(8.5, 2.5);
        arrow.lineTo(4.5, 7.0);
    }
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(arrow);
    return image;
}

bool save(const QImage& image, const QString& folder, const QString& name, QString& qrc) {
    if (!image.save(folder + QLatin1Char('/') + name, "PNG")) {
        std::fprintf(stderr, "kf_themeimagegen: cannot write %s\n", qPrintable(name));
        return false;
    }
    // Added only once the picture is written. The bare name is enough because the list lies in the
    // same folder and rcc resolves relative paths from there.
    qrc += QStringLiteral("<file>%1</file>\n").arg(name);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: kf_themeimagegen <output folder> <style sheet>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString sheet = QString::fromLocal8Bit(argv[2]);
    // The result is not checked; if the folder cannot be made, the first save fails and ends the
    // run.
    QDir().mkpath(folder);
    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    for (const char* state : {"", "_hover", "_pressed", "_disabled"}) {
        const QString suffix = QLatin1String(state);
        if (!save(checkBox(true, suffix), folder, QStringLiteral("checkbox_checked%1.png").arg(suffix), qrc)) return 1;
        if (!save(checkBox(false, suffix), folder, QStringLiteral("checkbox_unchecked%1.png").arg(suffix), qrc))
            return 1;
    }
    const struct {
        const char* name;
        bool open, disabled;
    } arrows[] = {{"combobox_downarrow.png", false, false},
                  {"combobox_downarrow_disabled.png", false, true},
                  {"combobox_downarrow_on.png", true, false},
                  {"combobox_downarrow_on_disabled.png", true, true}};
    for (const auto& a : arrows)
        if (!save(comboArrow(a.open, a.disabled), folder, QLatin1String(a.name), qrc)) return 1;
    // The alias fixes the resource path as ":/styles/style_flat.css", which setStyleSheetFromCSS
    // opens, wherever the sheet lies on disk. A relative sheet path would be resolved from the
    // output folder, not from the working directory.
    qrc += QStringLiteral("<file alias=\"styles/style_flat.css\">%1</file>\n").arg(sheet);
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    QFile out(folder + QStringLiteral("/theme_resources.qrc"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(qrc.toUtf8()) < 0) {
        std::fprintf(stderr, "kf_themeimagegen: cannot write the resource file\n");
        return 1;
    }
    return 0;
}
