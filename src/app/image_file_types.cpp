/*
 * Keeps two constant tables: the dialog's filter text and the list of endings are built from the
 * groups, while the MIME types are handed out as they stand. Endings are stored as space-separated
 * text and split anew on each call. No code links the two tables, so an ending added to a group
 * also needs a check that some MIME type covers it.
 */
#include "app/image_file_types.h"

#include <iterator>

namespace kfapp {
namespace {

// Kind of file and its endings, in the order the dialog lists them.
struct SGroup {
    // Goes into the filter untranslated and is read as Latin-1, so it has to stay within that
    // character set.
    const char* name;
    const char* endings;
};
// An ending may stand in more than one group, as "rwl" does under Leica and Panasonic, so that
// each group's filter is complete.
const SGroup kGroups[] = {
    {"JPEG", "jpeg jpg jp2 jif"},
    {"TIFF", "tif tiff tif32"},
    {"Jpeg-XR", "jxr hdp wdp"},
    {"BMP", "bmp"},
    {"PNG", "png"},
    {"PSD", "psd"},
    {"PCX", "pcx"},
    {"TARGA", "tga"},
    {"Open EXR", "exr"},
    {"Radiance RGBE", "hdr"},
    {"Portable Floatmap", "pfm"},
    {"Digital Negative", "dng"},
    {"Canon RAW", "cr2 crw"},
    {"Fuji RAW", "raf"},
    {"Hasselblad RAW", "fff 3fr"},
    {"Leica RAW", "rwl"},
    {"Kodak RAW", "kdc dcr"},
    {"Mamiya Leaf RAW", "iiq"},
    {"Minolta RAW", "mrw"},
    {"Nikon RAW", "nef nrw nrf"},
    {"Olympus RAW", "orf"},
    {"Panasonic RAW", "rw2 raw rwl"},
    {"Pentax RAW", "pef"},
    {"Sigma RAW", "x3f"},
    {"Samsung RAW", "srw"},
    {"Sony RAW", "sr2 srf arw"},
    {"Photo CD", "pcd"},
    {"Portable Pixmap", "ppm"},
    {"others", "koa iff lbm pict pct pic sgi"},
};

// The desktop's shared-MIME database (freedesktop.org's package) names most
// of these; the rest are declared by the program's own package.
const SImageMimeType kTypes[] = {
    {"image/jpeg", "jif", "", ""},
    {"image/tiff", "tif32", "", ""},
    {"image/png", "", "", ""},
    {"image/bmp", "", "", ""},
    {"image/jp2", "", "", ""},
    {"image/x-portable-pixmap", "", "", ""},
    {"image/x-portable-floatmap", "pfm", "Portable float map image", "Portable-Floatmap-Bild"},
    {"image/x-exr", "", "", ""},
    {"image/vnd.radiance", "hdr", "Radiance HDR image", "Radiance-HDR-Bild"},
    {"image/x-tga", "", "", ""},
    {"image/vnd.zbrush.pcx", "", "", ""},
    {"image/vnd.adobe.photoshop", "", "", ""},
    {"image/jxr", "jxr hdp wdp", "JPEG XR image", "JPEG-XR-Bild"},
    {"image/x-photo-cd", "", "", ""},
    {"image/x-pict", "pic", "", ""},
    {"image/x-sgi", "", "", ""},
    {"image/x-ilbm", "", "", ""},
    {"image/x-koala", "koa", "Koala Painter image", "Koala-Painter-Bild"},
    {"image/x-adobe-dng", "", "", ""},
    {"image/x-canon-cr2", "", "", ""},
    {"image/x-canon-crw", "", "", ""},
    {"image/x-nikon-nef", "", "", ""},
    {"image/x-sony-arw", "", "", ""},
    {"image/x-olympus-orf", "", "", ""},
    {"image/x-panasonic-rw2", "", "", ""},
    {"image/x-pentax-pef", "", "", ""},
    {"image/x-fuji-raf", "", "", ""},
    {"image/x-kodak-dcr", "", "", ""},
    {"image/x-kodak-kdc", "", "", ""},
    {"image/x-minolta-mrw", "", "", ""},
    {"image/x-nikon-nrw", "", "", ""},
    {"image/x-panasonic-rw", "", "", ""},
    {"image/x-sigma-x3f", "", "", ""},
    {"image/x-sony-srf", "", "", ""},
    {"image/x-sony-sr2", "", "", ""},
    {"image/x-hasselblad-3fr", "3fr", "Hasselblad RAW image", "Hasselblad-RAW-Bild"},
    {"image/x-hasselblad-fff", "fff", "Hasselblad RAW image", "Hasselblad-RAW-Bild"},
    {"image/x-leica-rwl", "rwl", "Leica RAW image", "Leica-RAW-Bild"},
    {"image/x-phaseone-iiq", "iiq", "Phase One RAW image", "Phase-One-RAW-Bild"},
    {"image/x-nikon-nrf", "nrf", "Nikon RAW image", "Nikon-RAW-Bild"},
    {"image/x-samsung-srw", "srw", "Samsung RAW image", "Samsung-RAW-Bild"},
};

// "cr2 crw" gives two entries. Skipping empty parts keeps a doubled space from producing an empty
// ending, which would become the pattern "*." in the filter.
QStringList endingsOf(const char* endings) {
    return QString::fromLatin1(endings).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace

// Groups are joined by ";;", Qt's separator between filters: the text after the first entry begins
// ";;JPEG (*.jpeg *.jpg *.jp2 *.jif);;TIFF (".
QString ImageOpenFilter(const QString& allFiles) {
    QString filter = allFiles + QStringLiteral(" (*.*)");
    for (const SGroup& g : kGroups) {
        QStringList patterns;
        for (const QString& e : endingsOf(g.endings)) patterns << QStringLiteral("*.") + e;
        filter += QStringLiteral(";;%1 (%2)").arg(QLatin1String(g.name), patterns.join(QLatin1Char(' ')));
    }
    return filter;
}

// Keeps the order of first appearance: "rwl" takes its place from the Leica group and is passed
// over at Panasonic.
QStringList ImageOpenEndings() {
    QStringList out;
    for (const SGroup& g : kGroups)
        for (const QString& e : endingsOf(g.endings))
            if (!out.contains(e)) out << e;
    return out;
}

// The count is written unconditionally, so the pointer must not be null. The returned array is
// static: the caller neither frees it nor needs to copy it.
const SImageMimeType* ImageMimeTypes(int* count) {
    *count = int(std::size(kTypes));
    return kTypes;
}

}  // namespace kfapp
