/*
 * Turns folders, names and numbers into the file lists, output names, progress text and preview
 * positions of batch processing. A scan runs through ListFolderFiles and then FilterFiles, which
 * gets its endings from EndingsOfGroups. A series' title from SeriesTitle can serve as the title
 * FreeOutputPath makes unique on disk. A name mask has to pass CleanNameMask, then
 * ResortFormatOfMask, then ResortName, as the last step trusts the first to have removed any "%".
 * The functions share no changing state; only the folder listing and the output path check look at
 * the disk.
 */
#include "batch/batch_logic.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "files/image_writer.h"
#include "platform/file_names.h"

namespace kfbatch {

QStringList EndingsOfGroups(int bits) {
    static const struct {
        int bit;
        const char* endings;
    } groups[] = {
        {eGroupJpeg, ".jpg .jpeg .jif"},
        {eGroupTif, ".tif .tiff .tif32"},
        {eGroupPng, ".png"},
        {eGroupOther, ".jp2 .bmp .psd .pcx .tga .pcd .ppm .koa .iff .lbm .pict .pct .pic .sgi"},
        {eGroupHdr, ".exr .hdr .pfm"},
        {eGroupRaw,
         ".dng .cr2 .crw .raf .fff .3fr .iiq .kdc .dcr .mrw .nef .nrw .nrf .orf .rw2 .raw .rwl .pef .x3f .srw "
         ".sr2 .srf .arw"},
    };
    QStringList out;
    for (const auto& g : groups)
        if (bits & g.bit) out += QString::fromLatin1(g.endings).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return out;
}

QStringList ListFolderFiles(const QString& folder, bool recursive, const std::atomic<bool>* cancel) {
    QStringList paths;
    if (folder.isEmpty()) return paths;
    // By the names' bytes: Qt's folder classes lose names that are no UTF-8.
    if (recursive) {
        paths = kf::platform::filesInFolder(folder, true, cancel);
    } else {
        for (const QString& p : kf::platform::filesInFolder(folder, false, cancel)) {
            // Cut after the last "/" so that a dot in a folder's name does not count as an ending.
            const QString name = p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
            if (name.contains(QLatin1Char('.'))) paths << p;
        }
    }
    // Descending by the lower-case forms: together with the list's
    // bottom-to-top layout the series read in ascending order from the top.
    std::vector<std::pair<QString, QString>> keyed;
    // The lower-case key is made once per path rather than in each comparison. The swapped
    // operands sort downwards, "c.jpg" before "B.jpg", and the stable sort keeps the listing order
    // of paths that differ only in case.
    keyed.reserve(size_t(paths.size()));
    for (const QString& p : paths) keyed.emplace_back(p.toLower(), p);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
    paths.clear();
    for (const auto& k : keyed) paths << k.second;
    return paths;
}

QStringList FilterFiles(const QStringList& paths, int groupBits, const QString& text) {
    // Group bits of 0 give no endings, so nothing is kept.
    const QStringList endings = EndingsOfGroups(groupBits);
    QStringList kept;
    for (const QString& p : paths) {
        bool ok = false;
        for (const QString& e : endings)
            if (p.endsWith(e, Qt::CaseInsensitive)) {
                ok = true;
                break;
            }
        if (!ok) continue;
        if (!text.isEmpty()) {
            // The slash itself stays in the searched part, so the text "/img" matches only names
            // that begin with "img". A path without a slash is searched whole.
            const int slash = p.lastIndexOf(QLatin1Char('/'));
            if (!p.mid(std::max(0, slash)).contains(text, Qt::CaseInsensitive)) continue;
        }
        kept << p;
    }
    return kept;
}

// Splits at the last dot, so "a.b.CR2" becomes "a.b_CR2". Keeping the ending gives a raw file and
// a JPEG of the same base name different titles.
QString SeriesTitle(const QString& fileName) {
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return fileName + QLatin1Char('_') + fileName;
    return fileName.left(dot) + QLatin1Char('_') + fileName.mid(dot + 1);
}

QString FreeOutputPath(const QString& folder, const QString& title, const QString& extension) {
    const auto written = [](const QString& path) {
        return kf::files::OutputPathFor(path, kf::files::ImageEndingOf(path));
    };
    const auto taken = [&](const QString& path) { return kf::platform::pathExists(written(path)); };
    const QString plain = folder + QLatin1Char('/') + title + extension;
    if (!taken(plain)) return plain;
    for (int n = 0;; ++n) {
        // Joined, never formatted: a "%1" in the title is part of the name.
        const QString candidate = folder + QLatin1Char('/') + title + QLatin1Char('_') + QString::number(n) + extension;
        if (!taken(candidate)) return candidate;
    }
}

// "IMG_####" becomes "IMG_%04d" and, with one run found, "IMG_%04d_%02d"; a mask without "#" gets
// both fields. The inserted text holds no "#", so each pass removes one run and the loop ends.
QString ResortFormatOfMask(const QString& mask) {
    QString out = mask;
    int runs = 0;
    for (int f = out.indexOf(QLatin1Char('#')); f >= 0; f = out.indexOf(QLatin1Char('#'))) {
        int k = 0;
        while (f + k < out.size() && out[f + k] == QLatin1Char('#')) ++k;
        out.replace(f, k, QStringLiteral("%0") + QString::number(k) + QLatin1Char('d'));
        ++runs;
    }
    if (runs < 1) out += QStringLiteral("_%03d");
    if (runs < 2) out += QStringLiteral("_%02d");
    return out;
}

// Fields are filled in order, the series first and then the image: "IMG_%04d_%02d" with 7 and 3
// gives "IMG_0007_03". The width is a minimum, so 12345 in a field of three keeps all its digits.
QString ResortName(const QString& format, int series, int image) {
    // Only the integer fields the mask form made can hold a "%": the mask
    // edit admits no "%" of its own (CleanNameMask).
    QString out;
    int value = 0;
    const int values[2] = {series, image};
    for (int i = 0; i < format.size(); ++i) {
        if (format[i] != QLatin1Char('%')) {
            out += format[i];
            continue;
        }
        int j = i + 1;
        int width = 0;
        while (j < format.size() && format[j].isDigit()) width = width * 10 + format[j++].digitValue();
        if (j < format.size() && format[j] == QLatin1Char('d')) {
            // A mask with more than two runs of "#" gets 0 in the further fields.
            const int v = value < 2 ? values[value] : 0;
            ++value;
            out += QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
            i = j;
        } else {
            out += format[i];
        }
    }
    return out;
}

// "#" has to stay allowed, as it marks the number fields, and "%" must stay out, as ResortName
// would read it as a field.
QString CleanNameMask(const QString& mask) {
    static const QString allowed =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+()_ #&$");
    QString out = mask;
    for (QChar& c : out)
        if (!allowed.contains(c)) c = QLatin1Char('_');
    return out;
}

QString ProgressLine(int k, int j, double sumMs) {
    QString line = QStringLiteral("%1/%2 ").arg(k).arg(j) + QCoreApplication::translate("HDRBatchWindow", "abgeschlossen");
    // Also keeps the division below from a zero count.
    if (k <= 0) return line;
    // The mean time per finished series times the series left: 2 of 5 done in 60000 ms leaves 3 *
    // 60000 / 2 = 90000 ms, shown as 1 minute and 30 seconds. Under one second no estimate is
    // added.
    const double t = double(j - k) * sumMs / double(k);
    const int minutes = int(std::trunc(t / 60000.0));
    const int seconds = int(std::trunc(t / 1000.0)) % 60;
    if (minutes <= 0 && seconds <= 0) return line;
    line += QStringLiteral(" - ") + QCoreApplication::translate("HDRBatchWindow", "geschätze Restzeit") + QStringLiteral(": ");
    if (minutes > 1)
        line += QStringLiteral("%1").arg(minutes) + QLatin1Char(' ') + QCoreApplication::translate("HDRBatchWindow", "Minuten") + QLatin1Char(' ');
    else if (minutes == 1)
        line += QStringLiteral("%1").arg(minutes) + QLatin1Char(' ') + QCoreApplication::translate("HDRBatchWindow", "Minute") + QLatin1Char(' ');
    if (seconds > 1)
        line += QStringLiteral("%1").arg(seconds) + QLatin1Char(' ') + QCoreApplication::translate("HDRBatchWindow", "Sekunden");
    else if (seconds == 1)
        line += QStringLiteral("%1").arg(seconds) + QLatin1Char(' ') + QCoreApplication::translate("HDRBatchWindow", "Sekunde");
    return line;
}

// For a 1920x1080 screen at the origin, a 120x90 label at (100, 50) and a 300x200 picture, only 40
// pixels are free above, a scale of 0.2. Below starts at 150 and holds the full size, so the
// result is 300x200 at (10, 150).
QRect HoverGeometry(const QRect& label, const QSize& picture, const QRect& screen) {
    if (picture.isEmpty() || screen.isEmpty()) return {};
    constexpr int kGap = 10;
    enum ESide { eAbove, eBelow, eRight, eLeft };
    // The room on each side of the label within the screen, in the order of
    // preference (a label partly off the screen has room along the screen).
    const int aboveEnd = std::min(label.top() - kGap, screen.bottom() + 1);
    // QRect's bottom() and right() name the last pixel inside, hence the + 1 wherever an edge just
    // past the rectangle is meant.
    const int belowStart = std::max(label.bottom() + 1 + kGap, screen.top());
    const int rightStart = std::max(label.right() + 1 + kGap, screen.left());
    const int leftEnd = std::min(label.left() - kGap, screen.right() + 1);
    const QSize room[4] = {
        QSize(screen.width(), aboveEnd - screen.top()),
        QSize(screen.width(), screen.bottom() + 1 - belowStart),
        QSize(screen.right() + 1 - rightStart, screen.height()),
        QSize(leftEnd - screen.left(), screen.height()),
    };
    int side = -1;
    double scale = 0.0;
    for (int s = 0; s < 4; ++s) {
        if (room[s].width() <= 0 || room[s].height() <= 0) continue;
        const double f = std::min({1.0, double(room[s].width()) / double(picture.width()),
                                   double(room[s].height()) / double(picture.height())});
        // Strictly greater, so of two sides with equal scale the earlier, preferred one wins.
        if (f > scale) {
            side = s;
            scale = f;
        }
        if (f >= 1.0) break;
    }
    // No side has any room, for instance when the label fills the screen.
    if (side < 0) return {};
    // Rounding down could leave a very flat picture with no pixels on one side, so each side keeps
    // at least one.
    const QSize size(std::max(1, int(double(picture.width()) * scale)), std::max(1, int(double(picture.height()) * scale)));
    const auto clampInto = [](int v, int low, int high) { return std::max(low, std::min(v, high)); };
    int x = 0, y = 0;
    if (side == eAbove || side == eBelow) {
        x = clampInto(label.left() + label.width() / 2 - size.width() / 2, screen.left(),
                      screen.right() + 1 - size.width());
        // Above and left are measured back from the end of their room, so a scaled picture still
        // sits next to the label.
        y = side == eAbove ? aboveEnd - size.height() : belowStart;
    } else {
        y = clampInto(label.top() + label.height() / 2 - size.height() / 2, screen.top(),
                      screen.bottom() + 1 - size.height());
        x = side == eRight ? rightStart : leftEnd - size.width();
    }
    return QRect(QPoint(x, y), size);
}

}  // namespace kfbatch
