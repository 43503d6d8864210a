/*
 * Turns the metadata block of a decoder's answer into the fields and HTML tables the program uses.
 * Both ways in, from a reader already open or from a path, end in fromAnswer, which keeps the
 * block only if Exiv2 can open it. MetadataOf and ExifRecordOf then open the stored block anew at
 * each call and collect what they find; they hold no library object between calls. OpenMetadata
 * sets the library up first, so its log handler and XMP lock are in place before anything is
 * parsed.
 */
#include "model/metadata.h"
#include "model/metadata_file.h"

#include <exiv2/exiv2.hpp>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/log.h"
#include "model/image_header.h"
#include "model/photo_reader.h"

namespace kfmeta {

namespace {

// At namespace scope because the library gets a plain function as its lock callback, which can't
// capture anything. Not recursive: one thread must not take it twice.
std::mutex g_xmpLock;

// Exiv2 calls this with true before and false after its use of the XMP toolkit, on the same
// thread, as std::mutex demands.
void lockXmp(void*, bool lock) {
    if (lock) g_xmpLock.lock();
    else g_xmpLock.unlock();
}

// The library's warnings about odd files go to the verbose log instead of
// the terminal.
void logLibraryMessage(int, const char* text) {
    // The message goes in as an argument and never as the format, since it can quote file text
    // with percent signs.
    if (text) kf::log::verbose("Exiv2: %s", text);
}

// A missing tag and a blank one both give an empty string. ExifKey throws for a key it doesn't
// know, so call this inside a try block.
QString text(const Exiv2::ExifData& exif, const char* key) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end()) return QString();
    return QString::fromStdString(it->toString()).trimmed();
}

// Writes *out only on success, so a caller can preset a default and ignore the result. The end
// test must come first: the count of an end iterator can't be read.
bool number(const Exiv2::ExifData::const_iterator& it, const Exiv2::ExifData& exif, long index, double* out) {
    if (it == exif.end() || it->count() <= index) return false;
    const double v = double(it->toFloat(index));
    // Floating-point tags can hold infinity or NaN, which would pass into later sums and integer
    // conversions.
    if (!std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Degrees, minutes and seconds become signed decimal degrees: 48, 30, 36 with reference S gives 48
// + 0.5 + 0.01 = 48.51, then "-48.51000000".
QString gpsCoordinate(const Exiv2::ExifData& exif, const char* valueKey, const char* refKey) {
    const auto it = exif.findKey(Exiv2::ExifKey(valueKey));
    if (it == exif.end() || it->count() < 1) return QString();
    double parts[3] = {0, 0, 0};
    // One or two components are enough; those absent count as zero. Parts beyond the third are
    // ignored.
    const long n = std::min<long>(3, it->count());
    // One unreadable part drops the whole coordinate, as a position without its minutes would look
    // valid but be wrong.
    for (long i = 0; i < n; ++i)
        if (!number(it, exif, i, &parts[i])) return QString();
    double deg = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
    const QString ref = text(exif, refKey).toUpper();
    // South and west are negative. Without a reference the value stays positive.
    if (ref.startsWith('S') || ref.startsWith('W')) deg = -deg;
    if (!std::isfinite(deg)) return QString();
    return QString::asprintf("%.8f", deg);
}

// Dots per inch of the IFD0 resolution (a TIFF file's own resolution tags,
// a JPEG's EXIF block); 0 when absent or meaningless.
double exifDpi(const Exiv2::ExifData& exif) {
    double v = 0;
    auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.XResolution"));
    if (!number(it, exif, 0, &v)) {
        it = exif.findKey(Exiv2::ExifKey("Exif.Image.YResolution"));
        if (!number(it, exif, 0, &v)) return 0;
    }
    // TIFF takes inches (2) when the unit tag is absent; number() leaves this preset alone in that
    // case.
    double unit = 2;
    number(exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit")), exif, 0, &unit);
    // Unit 3 is dots per centimetre: 118.11 * 2.54 gives about 300 dots per inch.
    if (unit == 3) v *= 2.54;
    else if (unit != 2) return 0;  // no absolute unit
    return v;
}

// Pointers to other IFDs: structure, not information.
bool isPointer(const Exiv2::Exifdatum& d) {
    // The Exif, GPS, interoperability and sub-image directory tags, whose values are offsets in
    // the file.
    const uint16_t tag = d.tag();
    return tag == 0x8769 || tag == 0x8825 || tag == 0xA005 || tag == 0x014A;
}

// Takes raw text: a value escaped beforehand would be escaped twice. An empty description becomes
// a non-breaking space, so that its cell isn't empty.
QString rowOf(const QString& key, const QString& value, const QString& description) {
    // Texts come from the file: escaped so that they cannot inject markup
    // into the dock's browser.
    const QString d = description.isEmpty() ? QStringLiteral("&nbsp;") : description.toHtmlEscaped();
    return "<tr><td width=\"125\">" + key.toHtmlEscaped() + "</td><td width=\"200\">" + value.toHtmlEscaped() +
           "</td><td width=\"200\">" + d + "</td></tr>";
}

// A value as the dock shows it: long binary values are cut.
QString shownValue(const std::string& printed) {
    // Cutting comes before rowOf escapes the text, so no HTML entity is split. The longest result
    // is 203 characters.
    QString v = QString::fromStdString(printed).trimmed();
    if (v.size() > 200) v = v.left(200) + QStringLiteral("...");
    return v;
}

}  // namespace

// Each failure, thrown or not, ends in a null pointer, so callers test only that.
Exiv2::Image::AutoPtr OpenMetadata(const SPhotoMetadata& metadata) {
    InitMetadataLibrary();
    if (metadata.exv.isEmpty()) return Exiv2::Image::AutoPtr();
    try {
        const auto* bytes = reinterpret_cast<const Exiv2::byte*>(metadata.exv.constData());
        const long size = long(metadata.exv.size());
        // Only the block the decoder writes: no other reader of the library's.
        if (Exiv2::ImageFactory::getType(bytes, size) != Exiv2::ImageType::exv) return Exiv2::Image::AutoPtr();
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(bytes, size);
        if (!image.get()) return Exiv2::Image::AutoPtr();
        // open() only creates the image object; the tags are there after this call.
        image->readMetadata();
        return image;
    } catch (const std::exception& e) {
        kf::log::write("Metadata block not read: %s\n", e.what());
    }
    return Exiv2::Image::AutoPtr();
}

namespace {

// The metadata from what a decoder answered: the block checked by opening
// it, the facts as told.
PhotoMetadata fromAnswer(const QByteArray& exv, const QByteArray& icc, const kfdec::SMetadataFacts& facts,
                         const QString& file) {
    auto m = std::make_shared<SPhotoMetadata>();
    m->exv = exv;
    m->icc = icc;
    m->profileRefused = facts.profileRefused != 0;
    // Keeps the four known part bits and drops any others in the answer.
    m->leftOut = facts.leftOut & (kfdec::kMetadataExif | kfdec::kMetadataMakerNote | kfdec::kMetadataIptc |
                                  kfdec::kMetadataXmp);
    m->densityDpi = facts.densityDpi;
    // simplified() turns line breaks into spaces, so a note stays on one log line.
    if (facts.notes[0])
        kf::log::write("Metadata of %s: %s\n", qPrintable(file),
                       qPrintable(QString::fromUtf8(facts.notes).simplified()));
    // The opened image is thrown away; only whether it opens counts. A refused block takes the
    // profile with it, while the density and the flags stay.
    if (!m->exv.isEmpty() && !OpenMetadata(*m).get()) {
        kf::log::write("Metadata of %s: the decoder's block refused\n", qPrintable(file));
        m->exv.clear();
        m->icc.clear();
    }
    return m;
}

}  // namespace

PhotoMetadata TakePhotoMetadata(kfload::CPhotoReader& reader, int boundMs) {
    const QString file = kfload::DisplayName(reader.path());
    QByteArray exv, icc;
    kfdec::SMetadataFacts facts;
    const kfload::EDecoderAnswer answer = reader.metadata(boundMs, &exv, &icc, &facts);
    // Null is kept for the user's stop; other failures return an empty record, so callers can tell
    // them apart.
    if (answer == kfload::EDecoderAnswer::Stopped) return nullptr;
    if (answer == kfload::EDecoderAnswer::Ok) return fromAnswer(exv, icc, facts, file);
    // The decoder ended over the metadata (the reader logged how): the
    // photo comes without them, from a new decoder for the same open file.
    kf::log::write("Metadata of %s: not read, the photo is read without them\n", qPrintable(file));
    reader.reopen(boundMs);
    return std::make_shared<SPhotoMetadata>();
}

// Never returns null: a stop, a failure and a file without metadata all give an empty record.
PhotoMetadata ReadPhotoMetadata(const QString& path) {
    kfload::CPhotoReader reader(path);
    if (!reader.isOpen()) return std::make_shared<SPhotoMetadata>();
    FREE_IMAGE_FORMAT type = FIF_UNKNOWN;
    bool byContent = false, headerReader = false;
    // Only the answer matters here, not the type found. This step and the metadata step each get
    // the full header time limit.
    const kfload::EDecoderAnswer answer =
        reader.identify(kfload::HeaderBoundMs(), &type, &byContent, &headerReader);
    // A file of no type the decoder reads may still be a stored block.
    if (answer != kfload::EDecoderAnswer::Ok && answer != kfload::EDecoderAnswer::NotAnImage)
        return std::make_shared<SPhotoMetadata>();
    QByteArray exv, icc;
    kfdec::SMetadataFacts facts;
    if (reader.metadata(kfload::HeaderBoundMs(), &exv, &icc, &facts) != kfload::EDecoderAnswer::Ok)
        return std::make_shared<SPhotoMetadata>();
    return fromAnswer(exv, icc, facts, kfload::DisplayName(path));
}

void InitMetadataLibrary() {
    static std::once_flag once;
    // Threads arriving during the first call wait until it is done, so none gets past here with
    // the library half set up.
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
        Exiv2::LogMsg::setHandler(logLibraryMessage);
        Exiv2::XmpParser::initialize(lockXmp, nullptr);
    });
}

// Reads digits at fixed positions and doesn't check the separators or text after the 19th
// character. "1980:01:02 00:01:00" gives 86400 + 60 = 86460.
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
    // No year before 1980 passes, so a valid result is never negative and can't be confused with
    // -1.
    if (year < 1980 || year > 2054) return -1;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Catches what the digits alone allow, such as 30 February or hour 24.
    if (!date.isValid() || !time.isValid()) return -1;
    // Both ends are in UTC so that no daylight-saving change shifts the difference; the text
    // itself names no zone.
    const QDateTime epoch(QDate(1980, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime when(date, time, Qt::UTC);
    return epoch.secsTo(when);
}

SImageMetadata MetadataOf(const SPhotoMetadata* metadata) {
    SImageMetadata m;
    if (!metadata) return m;
    Exiv2::Image::AutoPtr image = OpenMetadata(*metadata);
    double dpi = 0;
    if (image.get()) {
        // If the library throws midway, the fields set so far are kept and the others stay at
        // their defaults.
        try {
            const Exiv2::ExifData& exif = image->exifData();
            const Exiv2::XmpData& xmp = image->xmpData();
            auto xmpText = [&xmp](const char* key) {
                const auto it = xmp.findKey(Exiv2::XmpKey(key));
                return it == xmp.end() ? QString() : QString::fromStdString(it->toString()).trimmed();
            };
            m.make = text(exif, "Exif.Image.Make");
            // XMP is asked only when the EXIF tag is missing or blank; the model below follows the
            // same order.
            if (m.make.isEmpty()) m.make = xmpText("Xmp.tiff.Make");
            m.model = text(exif, "Exif.Image.Model");
            if (m.model.isEmpty()) m.model = xmpText("Xmp.tiff.Model");
            double v = 0;
            // The limits keep the conversion to int in range. A value outside them leaves -1, like
            // a missing one.
            if (number(Exiv2::isoSpeed(exif), exif, 0, &v) && v >= 1 && v < 1e7) m.iso = int(v);
            if (number(Exiv2::exposureTime(exif), exif, 0, &v) && v > 0) m.exposureTime = v;
            if (number(Exiv2::fNumber(exif), exif, 0, &v) && v > 0) m.fNumber = v;
            const auto lens = Exiv2::lensName(exif);
            if (lens != exif.end()) {
                // print() gets all the EXIF data because naming a lens can depend on other tags.
                m.lens = QString::fromStdString(lens->print(&exif)).trimmed();
                // Maker notes print unknown lens numbers in parentheses.
                if (m.lens.startsWith('(') || m.lens == QLatin1String("0")) m.lens.clear();
            }
            if (number(Exiv2::orientation(exif), exif, 0, &v) && v >= 1 && v <= 8) m.orientation = int(v);
            dpi = exifDpi(exif);
            m.gpsLatitude = gpsCoordinate(exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef");
            m.gpsLongitude = gpsCoordinate(exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef");
            QString when = text(exif, "Exif.Image.DateTime");
            // Falls through for an unusable date too, not just an absent one: "0000:00:00
            // 00:00:00" fails on its year.
            if (ParseCaptureTime(when) < 0) when = text(exif, "Exif.Photo.DateTimeOriginal");
            m.captureTime = ParseCaptureTime(when);
        } catch (const std::exception& e) {
            kf::log::verbose("Metadata block not read: %s\n", e.what());
        }
    }
    // The container's density counts only when EXIF gave no usable resolution.
    if (dpi < 1 && std::isfinite(metadata->densityDpi)) dpi = metadata->densityDpi;
    // Rounds 299.9 to 300. Out-of-range values leave the default of 300.
    if (dpi >= 1 && dpi < 1e6) m.resolutionDpi = int(std::lround(dpi));
    return m;
}

// The temporary shared pointer lives until the full expression ends, so the raw pointer stays
// valid throughout MetadataOf.
SImageMetadata ReadFileMetadata(const QString& path) { return MetadataOf(ReadPhotoMetadata(path).get()); }

SExifRecord ExifRecordOf(const SPhotoMetadata* metadata, const QString& make) {
    SExifRecord rec;
    // Set before the early returns: a record without tables counts as read too.
    rec.read = true;
    if (!metadata) return rec;
    Exiv2::Image::AutoPtr image = OpenMetadata(*metadata);
    if (!image.get()) return rec;
    QMap<int, QString> rows;
    QMap<int, int> counts;
    // The first tag of a group creates its entry, which is why groups without tags get no table.
    auto add = [&](int group, const QString& key, const QString& value, const QString& description) {
        rows[group] += rowOf(key, value, description);
        ++counts[group];
    };
    try {
        const QString comment = QString::fromStdString(image->comment()).trimmed();
        if (!comment.isEmpty()) add(0, QStringLiteral("Comment"), comment, QString());
        const Exiv2::ExifData& exif = image->exifData();
        for (const Exiv2::Exifdatum& d : exif) {
            const std::string group = d.groupName();
            int index = -1;
            // The index is the group number and picks the title below. Groups matching no branch,
            // such as thumbnails, keep -1 and are skipped.
            if (group == "Image") index = 1;
            else if (group == "Photo") index = 2;
            else if (group == "GPSInfo") index = 3;
            else if (group == "Iop") index = 5;
            else if (Exiv2::ExifTags::isMakerGroup(group)) index = 4;
            if (index < 0 || isPointer(d)) continue;
            add(index, QString::fromStdString(d.tagName()), shownValue(d.print(&exif)),
                QString::fromStdString(d.tagLabel()));
        }
        for (const Exiv2::Iptcdatum& d : image->iptcData())
            add(6, QString::fromStdString(d.tagName()), shownValue(d.print()), QString::fromStdString(d.tagLabel()));
        // The namespace prefix goes into the key, as in "dc.title", because different namespaces
        // can use the same property name.
        for (const Exiv2::Xmpdatum& d : image->xmpData())
            add(7, QString::fromStdString(d.groupName() + "." + d.tagName()), shownValue(d.print()),
                QString::fromStdString(d.tagLabel()));
    } catch (const std::exception& e) {
        kf::log::verbose("Metadata block not read: %s\n", e.what());
    }
    // Indexed by group number, so the order must match the numbers given to add() above.
    const QString titles[] = {"Comments",           "Exif - main info",      "Exif - advanced info",
                              "Exif GPS",           make + " Makernote",     "Exif interoperability",
                              "IPTC/NAA",           "XMP"};
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        rec.titles.insert(it.key(), titles[it.key()]);
        rec.tables.insert(it.key(), "<table border=\"0\" cellspacing=\"0\" cellpadding=\"2\">" + it.value() + "</table>");
    }
    return rec;
}

}  // namespace kfmeta
