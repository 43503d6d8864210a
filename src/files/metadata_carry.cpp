#include "files/metadata_carry.h"

#include <lcms2.h>

#include <array>
#include <cmath>
#include <set>
#include <stdexcept>

#include "core/log.h"
#include "decoder/decode_protocol.h"
#include "files/program_tags.h"
#include "model/metadata.h"
#include "model/metadata_file.h"

namespace kf::files {

namespace {

enum Block { kExif = 1, kIptc = 2, kXmp = 4, kIcc = 8 };

const char* blockName(int b) {
    switch (b) {
        case kExif: return "EXIF";
        case kIptc: return "IPTC";
        case kXmp: return "XMP";
        default: return "ICC";
    }
}

// Main-IFD fields that describe the source's stored pixels, point elsewhere
// in the source or carry blocks written separately: never copied.
bool layoutOrPointer(uint16_t tag) {
    static const std::set<uint16_t> skipped = {
        254, 255, 256, 257, 258, 259, 262, 263, 266, 273, 274, 277, 278, 279, 280, 281, 282, 283, 284, 296,
        317, 320, 322, 323, 324, 325, 330, 338, 339, 340, 341, 513, 514, 530, 531, 532, 700, 33421, 33422,
        33723, 34377, 34665, 34675, 34853, 37399, 40965};
    // 50706 and up: the raw-sensor fields of DNG files.
    return skipped.count(tag) != 0 || tag >= 50706;
}

bool carriedGroup(const std::string& group) {
    return group == "Image" || group == "Photo" || group == "GPSInfo" || group == "Iop" ||
           Exiv2::ExifTags::isMakerGroup(group);
}

// What the source gives, prepared for the output.
struct SSourceBlocks {
    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    Exiv2::XmpData xmp;
    // The profile written (the source file's bytes, or the picture's own
    // profile) and the copy Little CMS reads of it (the decoder's, saved
    // anew): the program never parses a photo's own profile bytes.
    QByteArray icc;
    QByteArray iccRead;
    int present = 0;
    int refused = 0;  // blocks the source has that cannot be carried at all
};

SSourceBlocks readSource(const SCarryTarget& target) {
    SSourceBlocks s;
    Exiv2::Image::AutoPtr source = target.source ? kfmeta::OpenMetadata(*target.source) : Exiv2::Image::AutoPtr();
    const Exiv2::URational dpi(uint32_t(std::lround(std::max(1.0, target.dpi))), 1);
    if (source.get()) {
        try {
            for (const Exiv2::Exifdatum& d : source->exifData()) {
                if (!carriedGroup(d.groupName())) continue;
                if (d.groupName() == "Image" && layoutOrPointer(d.tag())) continue;
                s.exif.add(d);
            }
            s.iptc = source->iptcData();
            s.xmp = source->xmpData();
            const Exiv2::DataBuf* icc = source->iccProfileDefined() ? source->iccProfile() : nullptr;
            if (icc && icc->pData_ && icc->size_ > 0 && !target.source->icc.isEmpty()) {
                s.icc = QByteArray(reinterpret_cast<const char*>(icc->pData_), qsizetype(icc->size_));
                s.iccRead = target.source->icc;
            }
        } catch (const std::exception& e) {
            kf::log::write("Metadata of %s not read: %s\n", qPrintable(target.sourceName), e.what());
            s = SSourceBlocks();
        }
    }
    if (!target.profile.isEmpty()) {
        s.icc = s.iccRead = target.profile;
    } else if (target.source && target.source->profileRefused) {
        // The source holds a profile its load could not take: the output
        // goes without one, and the user is told so.
        s.refused |= kIcc;
    }
    // Written even for a source without EXIF: a JPEG 2000 file has no other
    // header that states the resolution.
    {
        s.exif["Exif.Image.Orientation"] = uint16_t(1);
        s.exif["Exif.Image.XResolution"] = dpi;
        s.exif["Exif.Image.YResolution"] = dpi;
        s.exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
        for (const char* key : {"Exif.Photo.PixelXDimension", "Exif.Photo.PixelYDimension"}) {
            auto it = s.exif.findKey(Exiv2::ExifKey(key));
            if (it != s.exif.end()) s.exif.erase(it);
        }
        s.exif["Exif.Photo.PixelXDimension"] = uint32_t(std::max(0, target.width));
        s.exif["Exif.Photo.PixelYDimension"] = uint32_t(std::max(0, target.height));
        s.present |= kExif;
    }
    if (target.programTags) {
        s.iptc["Iptc.Envelope.CharacterSet"] = "\x1b%G";  // UTF-8
        s.iptc["Iptc.Application2.Program"] = ProgramTagName().toStdString();
        s.iptc["Iptc.Application2.ProgramVersion"] = ProgramTagVersion().toStdString();
    }
    if (!s.iptc.empty()) s.present |= kIptc;
    if (!s.xmp.empty()) {
        // The same rules as for EXIF: the source's layout goes, the
        // orientation is upright, resolution and size are the output's.
        for (const char* key : {"Xmp.tiff.ImageWidth", "Xmp.tiff.ImageLength", "Xmp.tiff.BitsPerSample",
                                "Xmp.tiff.Compression", "Xmp.tiff.PhotometricInterpretation",
                                "Xmp.tiff.SamplesPerPixel", "Xmp.tiff.PlanarConfiguration"}) {
            auto it = s.xmp.findKey(Exiv2::XmpKey(key));
            if (it != s.xmp.end()) s.xmp.erase(it);
        }
        auto replace = [&s](const char* key, const std::string& value) {
            auto it = s.xmp.findKey(Exiv2::XmpKey(key));
            if (it != s.xmp.end()) it->setValue(value);
        };
        replace("Xmp.tiff.Orientation", "1");
        replace("Xmp.tiff.XResolution", std::to_string(dpi.first) + "/1");
        replace("Xmp.tiff.YResolution", std::to_string(dpi.first) + "/1");
        replace("Xmp.tiff.ResolutionUnit", "2");
        replace("Xmp.exif.PixelXDimension", std::to_string(std::max(0, target.width)));
        replace("Xmp.exif.PixelYDimension", std::to_string(std::max(0, target.height)));
        s.present |= kXmp;
    }
    if (!s.icc.isEmpty()) {
        QString why;
        if (IsCarriableProfile(s.iccRead, &why)) {
            s.present |= kIcc;
        } else {
            kf::log::write("Colour profile of %s left out: %s\n", qPrintable(target.sourceName), qPrintable(why));
            s.icc.clear();
            s.iccRead.clear();
            s.refused |= kIcc;
        }
    }
    return s;
}

// Takes the maker note out of the EXIF fields; false when there was none.
bool withoutMakerNote(Exiv2::ExifData& exif) {
    bool removed = false;
    for (auto it = exif.begin(); it != exif.end();) {
        if (Exiv2::ExifTags::isMakerGroup(it->groupName()) || it->groupName() == "MakerNote" ||
            (it->groupName() == "Photo" && it->tag() == 0x927C)) {
            it = exif.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

// ---- PNG: the colour profile and EXIF go into chunks of their own ----
//
// The metadata library writes a PNG's EXIF as a hex-coded text chunk that
// only a few readers know, and its colour profile chunk with an empty name,
// which the PNG format forbids (readers built on libpng then drop the
// profile). Both chunks are therefore written here: EXIF as an eXIf chunk,
// the profile as an iCCP chunk named after the profile's description.

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

uint32_t crc32Of(const QByteArray& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes) c = table[(c ^ uint8_t(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray bigEndian32(uint32_t v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}

QByteArray pngChunk(const char* type, const QByteArray& body) {
    const QByteArray typed = QByteArray(type, 4) + body;
    return bigEndian32(uint32_t(body.size())) + typed + bigEndian32(crc32Of(typed));
}

// The chunks of a PNG file: type and the whole chunk (length, type, body,
// CRC). Throws for a file whose chunks do not add up.
std::vector<std::pair<QByteArray, QByteArray>> pngChunks(const QByteArray& png) {
    if (!png.startsWith(kPngSignature)) throw std::runtime_error("not a PNG file");
    std::vector<std::pair<QByteArray, QByteArray>> out;
    qsizetype at = kPngSignature.size();
    while (at < png.size()) {
        if (at + 12 > png.size()) throw std::runtime_error("PNG chunk cut short");
        const auto* p = reinterpret_cast<const uint8_t*>(png.constData() + at);
        const qsizetype length = qsizetype(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
        if (length < 0 || length > png.size() - at - 12) throw std::runtime_error("PNG chunk cut short");
        out.emplace_back(png.mid(at + 4, 4), png.mid(at, length + 12));
        at += length + 12;
    }
    return out;
}

}  // namespace

QByteArray PngProfileName(const QByteArray& icc) {
    QByteArray name;
    cmsHPROFILE profile = icc.size() >= 128 ? cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()))
                                            : nullptr;
    if (profile) {
        char text[256] = {};
        if (cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof(text)) > 0) {
            // A keyword is printable Latin-1 without leading, trailing or
            // doubled spaces. The text comes as ASCII: every other byte
            // (a tab, a line break) counts as a space.
            for (const char* c = text; *c; ++c) {
                const uint8_t b = uint8_t(*c);
                if (b >= 0x21 && b <= 0x7E) name.append(char(b));
                else if (!name.isEmpty() && !name.endsWith(' ')) name.append(' ');
            }
            name.truncate(79);
            while (name.endsWith(' ')) name.chop(1);
        }
        cmsCloseProfile(profile);
    }
    return name.isEmpty() ? QByteArray("ICC profile") : name;
}

namespace {

// The PNG with any colour profile and EXIF chunks replaced by `icc` (an
// iCCP chunk named after `iccRead`, the copy Little CMS reads) and
// `exifTiff` (an eXIf chunk, the EXIF block's TIFF structure), either left
// out when empty; both right behind the header, so before the picture data
// as the format asks.
QByteArray withPngProfileAndExif(const QByteArray& png, const QByteArray& icc, const QByteArray& iccRead,
                                 const QByteArray& exifTiff) {
    QByteArray out = kPngSignature;
    for (const auto& [type, chunk] : pngChunks(png)) {
        // A file names either a profile or sRGB, never both.
        if (type == "iCCP" || type == "eXIf" || (type == "sRGB" && !icc.isEmpty())) continue;
        out += chunk;
        if (type != "IHDR") continue;
        if (!icc.isEmpty()) {
            // Name, its terminator, compression method 0 (deflate), the
            // zlib stream (qCompress puts the length in front of it).
            out += pngChunk("iCCP", PngProfileName(iccRead) + QByteArray(2, '\0') + qCompress(icc, 9).mid(4));
        }
        if (!exifTiff.isEmpty()) out += pngChunk("eXIf", exifTiff);
    }
    return out;
}

// The encoded image with the chosen blocks written into it, handed to sink.
// Throws what the library throws.
bool writeBlocks(const QByteArray& encoded, SSourceBlocks& s, int blocks, const ByteSink& sink) {
    Exiv2::Image::AutoPtr image =
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(encoded.constData()), long(encoded.size()));
    if (!image.get()) throw std::runtime_error("unknown image type");
    image->readMetadata();
    const bool png = encoded.startsWith(kPngSignature);
    QByteArray exifTiff;
    if (blocks & kExif) {
        // The output's own fields (its pixel layout) stay; the source's are
        // laid over them.
        Exiv2::ExifData exif = image->exifData();
        for (const Exiv2::Exifdatum& d : s.exif) exif[d.key()].setValue(&d.value());
        if (png) {
            Exiv2::Blob blob;
            Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
            if (blob.empty()) throw std::runtime_error("EXIF block not encoded");
            exifTiff = QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
        } else {
            image->setExifData(exif);
        }
    }
    if (png) {
        image->clearExifData();
        image->clearIccProfile();
    }
    if (blocks & kIptc) image->setIptcData(s.iptc);
    if (blocks & kXmp) image->setXmpData(s.xmp);
    if ((blocks & kIcc) && !png) {
        Exiv2::DataBuf icc(reinterpret_cast<const Exiv2::byte*>(s.icc.constData()), long(s.icc.size()));
        image->setIccProfile(icc, false);
    }
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    if (io.open() != 0) throw std::runtime_error("written image not readable");
    const long size = io.size();
    const Exiv2::byte* data = io.mmap(false);
    if (png) {
        QByteArray written;
        try {
            written = withPngProfileAndExif(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                            (blocks & kIcc) ? s.icc : QByteArray(), s.iccRead, exifTiff);
        } catch (...) {
            io.munmap();
            io.close();
            throw;
        }
        io.munmap();
        io.close();
        return sink(written.constData(), written.size());
    }
    const bool ok = sink(reinterpret_cast<const char*>(data), qint64(size));
    io.munmap();
    io.close();
    return ok;
}

}  // namespace

bool IsCarriableProfile(const QByteArray& icc, QString* why) {
    cmsHPROFILE profile = icc.size() >= 128 ? cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()))
                                            : nullptr;
    if (!profile) {
        if (why) *why = QStringLiteral("not a valid ICC profile");
        return false;
    }
    const bool rgb = cmsGetColorSpace(profile) == cmsSigRgbData;
    cmsCloseProfile(profile);
    if (!rgb && why) *why = QStringLiteral("not an RGB profile");
    return rgb;
}

QByteArray ReadSourceProfile(const QString& sourcePath) {
    const kfmeta::PhotoMetadata m = kfmeta::ReadPhotoMetadata(sourcePath);
    Exiv2::Image::AutoPtr block = kfmeta::OpenMetadata(*m);
    if (!block.get() || m->icc.isEmpty()) return {};
    try {
        const Exiv2::DataBuf* icc = block->iccProfileDefined() ? block->iccProfile() : nullptr;
        if (icc && icc->pData_ && icc->size_ > 0)
            return QByteArray(reinterpret_cast<const char*>(icc->pData_), qsizetype(icc->size_));
    } catch (const std::exception& e) {
        kf::log::write("Colour profile of %s not read: %s\n", qPrintable(sourcePath), e.what());
    }
    return {};
}

bool WriteWithMetadata(const QByteArray& encoded, const SCarryTarget& target, const ByteSink& sink,
                       QStringList* leftOut) {
    kfmeta::InitMetadataLibrary();
    SSourceBlocks s = readSource(target);
    // A block the source holds but no output can carry (a colour profile
    // Little CMS refuses, a part too large for the load's block) is named
    // like one that would not go in.
    QStringList refused;
    if (s.refused & kIcc) refused << QString::fromLatin1(blockName(kIcc));
    const quint32 loadLeftOut = target.source ? target.source->leftOut : 0;
    if (loadLeftOut & kfdec::kMetadataExif) refused << QStringLiteral("EXIF");
    else if (loadLeftOut & kfdec::kMetadataMakerNote) refused << QStringLiteral("EXIF maker note");
    if (loadLeftOut & kfdec::kMetadataIptc) refused << QStringLiteral("IPTC");
    if (loadLeftOut & kfdec::kMetadataXmp) refused << QStringLiteral("XMP");
    if (leftOut) *leftOut = refused;
    if (s.present == 0) return sink(encoded.constData(), encoded.size());
    bool sinkFailed = false;
    auto attempt = [&](int blocks) {
        try {
            if (!writeBlocks(encoded, s, blocks, sink)) sinkFailed = true;
            return true;
        } catch (const std::exception& e) {
            kf::log::write("Metadata (%s) not written: %s\n", qPrintable(QString::number(blocks)), e.what());
            return false;
        }
    };
    if (attempt(s.present)) return !sinkFailed;
    // Something would not go in: the blocks one after another, each kept
    // only when it can be written with those before it.
    int written = 0;
    QStringList missing = refused;
    for (int b : {kIcc, kExif, kIptc, kXmp}) {
        if (!(s.present & b)) continue;
        auto fits = [&] {
            try {
                writeBlocks(encoded, s, written | b, [](const char*, qint64) { return true; });
                return true;
            } catch (const std::exception&) {
                return false;
            }
        };
        if (fits()) {
            written |= b;
        } else if (b == kExif && withoutMakerNote(s.exif) && fits()) {
            // The camera's private block is what would not go in.
            written |= b;
            missing << QStringLiteral("EXIF maker note");
        } else {
            missing << QString::fromLatin1(blockName(b));
        }
    }
    if (leftOut) *leftOut = missing;
    if (written == 0) return sink(encoded.constData(), encoded.size());
    if (attempt(written)) return !sinkFailed;
    if (leftOut) {
        *leftOut = refused;
        for (int b : {kIcc, kExif, kIptc, kXmp})
            if (s.present & b) *leftOut << QString::fromLatin1(blockName(b));
    }
    return sink(encoded.constData(), encoded.size());
}

}  // namespace kf::files
