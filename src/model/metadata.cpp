#include "model/metadata.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <cmath>

namespace kfmeta {

namespace {

FITAG* findTag(FIBITMAP* bmp, FREE_IMAGE_MDMODEL model, const char* key) {
    FITAG* tag = nullptr;
    if (!bmp || !FreeImage_GetMetadata(model, bmp, key, &tag)) return nullptr;
    return tag;
}

// First numeric value of a tag of any integer or rational type.
bool tagNumber(FITAG* tag, int index, double* out) {
    if (!tag || (int)FreeImage_GetTagCount(tag) <= index) return false;
    const void* v = FreeImage_GetTagValue(tag);
    if (!v) return false;
    switch (FreeImage_GetTagType(tag)) {
        case FIDT_BYTE: *out = ((const BYTE*)v)[index]; return true;
        case FIDT_SHORT: *out = ((const WORD*)v)[index]; return true;
        case FIDT_SSHORT: *out = ((const short*)v)[index]; return true;
        case FIDT_LONG: *out = ((const DWORD*)v)[index]; return true;
        case FIDT_SLONG: *out = ((const LONG*)v)[index]; return true;
        case FIDT_RATIONAL: {
            const DWORD* r = (const DWORD*)v + 2 * index;
            if (r[1] == 0) return false;
            *out = (double)r[0] / (double)r[1];
            return true;
        }
        case FIDT_SRATIONAL: {
            const LONG* r = (const LONG*)v + 2 * index;
            if (r[1] == 0) return false;
            *out = (double)r[0] / (double)r[1];
            return true;
        }
        case FIDT_FLOAT: *out = ((const float*)v)[index]; return true;
        case FIDT_DOUBLE: *out = ((const double*)v)[index]; return true;
        default: return false;
    }
}

QString asciiTag(FITAG* tag) {
    if (!tag || FreeImage_GetTagType(tag) != FIDT_ASCII) return QString();
    const char* s = (const char*)FreeImage_GetTagValue(tag);
    if (!s) return QString();
    // The count includes the terminating zero; never read beyond it.
    const int len = (int)qstrnlen(s, FreeImage_GetTagLength(tag));
    return QString::fromLatin1(s, len).trimmed();
}

}  // namespace

QString TagText(FIBITMAP* bmp, FREE_IMAGE_MDMODEL model, const char* key) {
    FITAG* tag = findTag(bmp, model, key);
    if (!tag) return QString();
    if (FreeImage_GetTagType(tag) == FIDT_ASCII) return asciiTag(tag);
    const char* s = FreeImage_TagToString(model, tag, nullptr);
    return s ? QString::fromLatin1(s).trimmed() : QString();
}

qint64 ParseCaptureTime(const QString& text) {
    // "YYYY:MM:DD HH:MM:SS"
    const QString t = text.trimmed();
    if (t.size() < 19) return -1;
    bool ok[6];
    const int year = t.mid(0, 4).toInt(&ok[0]);
    const int month = t.mid(5, 2).toInt(&ok[1]);
    const int day = t.mid(8, 2).toInt(&ok[2]);
    const int hour = t.mid(11, 2).toInt(&ok[3]);
    const int minute = t.mid(14, 2).toInt(&ok[4]);
    const int second = t.mid(17, 2).toInt(&ok[5]);
    for (bool b : ok)
        if (!b) return -1;
    if (year < 1980 || year > 2054) return -1;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) return -1;
    const QDateTime epoch(QDate(1980, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime when(date, time, Qt::UTC);
    return epoch.secsTo(when);
}

QString GpsCoordinate(FIBITMAP* bmp, const char* valueKey, const char* refKey) {
    FITAG* tag = findTag(bmp, FIMD_EXIF_GPS, valueKey);
    if (!tag) return QString();
    double parts[3] = {0, 0, 0};
    const int n = std::min<int>(3, (int)FreeImage_GetTagCount(tag));
    if (n < 1) return QString();
    for (int i = 0; i < n; ++i)
        if (!tagNumber(tag, i, &parts[i])) return QString();
    double deg = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
    const QString ref = asciiTag(findTag(bmp, FIMD_EXIF_GPS, refKey)).toUpper();
    if (ref.startsWith('S') || ref.startsWith('W')) deg = -deg;
    if (!std::isfinite(deg)) return QString();
    return QString::asprintf("%.8f", deg);
}

SImageMetadata ReadMetadata(FIBITMAP* bmp) {
    SImageMetadata m;
    if (!bmp) return m;
    m.make = TagText(bmp, FIMD_EXIF_MAIN, "Make");
    m.model = TagText(bmp, FIMD_EXIF_MAIN, "Model");
    double v = 0;
    FITAG* iso = findTag(bmp, FIMD_EXIF_EXIF, "ISOSpeedRatings");
    if (!iso) iso = findTag(bmp, FIMD_EXIF_EXIF, "PhotographicSensitivity");
    if (tagNumber(iso, 0, &v) && v >= 0 && v < 1e7) m.iso = (int)v;
    if ((tagNumber(findTag(bmp, FIMD_EXIF_MAIN, "XResolution"), 0, &v) ||
         tagNumber(findTag(bmp, FIMD_EXIF_MAIN, "YResolution"), 0, &v)) &&
        v >= 1 && v < 1e6)
        m.resolutionDpi = (int)std::lround(v);
    m.gpsLatitude = GpsCoordinate(bmp, "GPSLatitude", "GPSLatitudeRef");
    m.gpsLongitude = GpsCoordinate(bmp, "GPSLongitude", "GPSLongitudeRef");
    QString when = TagText(bmp, FIMD_EXIF_MAIN, "DateTime");
    if (when.isEmpty()) when = TagText(bmp, FIMD_EXIF_EXIF, "DateTimeOriginal");
    m.captureTime = ParseCaptureTime(when);
    return m;
}

bool TypeHasMetadata(FREE_IMAGE_FORMAT fif) {
    switch (fif) {
        case FIF_JPEG: case FIF_TIFF: case FIF_RAW: case FIF_PNG: case FIF_JXR: case FIF_WEBP:
            return true;
        default:
            return false;
    }
}

SExifRecord BuildExifRecord(FIBITMAP* bmp, const QString& make) {
    SExifRecord rec;
    rec.read = true;
    if (!bmp) return rec;
    struct Group { int index; FREE_IMAGE_MDMODEL model; QString title; };
    const Group groups[] = {
        {0, FIMD_COMMENTS, "Comments"},
        {1, FIMD_EXIF_MAIN, "Exif - main info"},
        {2, FIMD_EXIF_EXIF, "Exif - advanced info"},
        {3, FIMD_EXIF_GPS, "Exif GPS"},
        {4, FIMD_EXIF_MAKERNOTE, make + " Makernote"},
        {5, FIMD_EXIF_INTEROP, "Exif interoperability"},
        {6, FIMD_IPTC, "IPTC/NAA"},
        {8, FIMD_GEOTIFF, "GEOTIFF"},
    };
    for (const Group& g : groups) {
        if (FreeImage_GetMetadataCount(g.model, bmp) == 0) continue;
        QString html = "<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">";
        int rows = 0;
        FITAG* tag = nullptr;
        FIMETADATA* it = FreeImage_FindFirstMetadata(g.model, bmp, &tag);
        if (it) {
            do {
                const char* key = FreeImage_GetTagKey(tag);
                const char* value = FreeImage_TagToString(g.model, tag, nullptr);
                const char* desc = FreeImage_GetTagDescription(tag);
                // Texts come from the file: escape them so that they cannot
                // inject markup into the dock's browser.
                const QString d = desc && *desc ? QString::fromLatin1(desc).toHtmlEscaped() : "&nbsp;";
                html += "<tr><td width=\"125\">" + QString::fromLatin1(key ? key : "").toHtmlEscaped() +
                        "</td><td width=\"200\">" + QString::fromLatin1(value ? value : "").toHtmlEscaped() +
                        "</td><td width=\"200\">" + d + "</td></tr>";
                ++rows;
            } while (FreeImage_FindNextMetadata(it, &tag));
            FreeImage_FindCloseMetadata(it);
        }
        html += "</table>";
        if (rows == 0) continue;
        rec.titles.insert(g.index, g.title);
        rec.tables.insert(g.index, html);
    }
    return rec;
}

}  // namespace kfmeta
