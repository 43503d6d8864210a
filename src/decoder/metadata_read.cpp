#include "decoder/metadata_read.h"

#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>
#include <iconv.h>
#include <lcms2.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "decoder/decode_protocol.h"

namespace kfdec {

namespace {

// A colour profile larger than this is no camera's or editor's: refused
// before Little CMS looks at it.
constexpr size_t kMaxProfileBytes = size_t(16) << 20;
// The notes a reply carries are short; the libraries' messages beyond a few
// add nothing.
constexpr size_t kMaxNoteBytes = 1000;

// The libraries' messages while a file is read, for the notes: Exiv2's,
// and Little CMS's while it opens a profile.
std::string g_messages;
std::string g_profileMessages;

void note(std::string* notes, const std::string& text) {
    if (notes->size() >= kMaxNoteBytes) return;
    if (!notes->empty()) *notes += "; ";
    *notes += text;
    if (notes->size() > kMaxNoteBytes) notes->resize(kMaxNoteBytes);
}

void onExiv2Message(int, const char* text) {
    if (!text) return;
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) note(&g_messages, "Exiv2: " + line);
}

void onLcmsMessage(cmsContext, cmsUInt32Number, const char* text) {
    if (text) note(&g_profileMessages, text);
}

uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The density of a JPEG's JFIF header (APP0 right after the start), in dots
// per inch; 0 when the file has none or no absolute unit.
double jfifDpi(const SFileBytes& f) {
    const uint8_t* b = f.data;
    if (f.size < 18 || b[0] != 0xFF || b[1] != 0xD8 || b[2] != 0xFF || b[3] != 0xE0 ||
        std::memcmp(b + 6, "JFIF\0", 5) != 0)
        return 0;
    const int units = b[13];
    const double x = be16(b + 14);
    if (units == 1) return x;
    if (units == 2) return x * 2.54;
    return 0;
}

// The density of a PNG's pHYs chunk (which comes before the first IDAT), in
// dots per inch; 0 when the file has none or gives no absolute unit.
double pngPhysDpi(const SFileBytes& f) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (f.size < 8 || std::memcmp(f.data, kSignature, 8) != 0) return 0;
    uint64_t at = 8;
    // The chunks before the picture data are few and small; a bound keeps a
    // damaged file from being walked for long.
    for (int chunk = 0; chunk < 1000 && at + 8 <= f.size; ++chunk) {
        const uint32_t length = be32(f.data + at);
        const uint8_t* type = f.data + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0 || length > 0x7FFFFFFFu) return 0;
        if (std::memcmp(type, "pHYs", 4) == 0) {
            if (length != 9 || at + 17 > f.size || f.data[at + 16] != 1) return 0;  // 1: per metre
            return double(be32(f.data + at + 8)) * 0.0254;
        }
        at += uint64_t(length) + 12;
    }
    return 0;
}

// The file's bytes without its colour profile (a JPEG's ICC segments, a
// PNG's iCCP chunk); empty for other formats and files without one.
std::string withoutProfile(const SFileBytes& f) {
    const uint8_t* b = f.data;
    const uint64_t n = f.size;
    std::string out;
    if (n > 4 && b[0] == 0xFF && b[1] == 0xD8) {
        out.assign(reinterpret_cast<const char*>(b), 2);
        uint64_t at = 2;
        bool removed = false;
        while (at + 4 <= n && b[at] == 0xFF && b[at + 1] != 0xDA) {
            const uint64_t length = be16(b + at + 2);
            if (length < 2 || at + 2 + length > n) break;
            const bool icc = b[at + 1] == 0xE2 && length >= 14 && std::memcmp(b + at + 4, "ICC_PROFILE\0", 12) == 0;
            if (!icc) out.append(reinterpret_cast<const char*>(b + at), size_t(2 + length));
            removed |= icc;
            at += 2 + length;
        }
        if (!removed) return std::string();
        return out.append(reinterpret_cast<const char*>(b + at), size_t(n - at));
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n > 8 && std::memcmp(b, kSignature, 8) == 0) {
        out.assign(reinterpret_cast<const char*>(b), 8);
        uint64_t at = 8;
        bool removed = false;
        while (at + 12 <= n) {
            const uint64_t length = be32(b + at);
            if (at + 12 + length > n) break;
            const bool icc = std::memcmp(b + at + 4, "iCCP", 4) == 0;
            if (!icc) out.append(reinterpret_cast<const char*>(b + at), size_t(12 + length));
            removed |= icc;
            at += 12 + length;
        }
        if (!removed) return std::string();
        return out.append(reinterpret_cast<const char*>(b + at), size_t(n - at));
    }
    return std::string();
}

// The containers whose metadata is read: the photo formats Exiv2 knows.
// Its readers of video and PostScript files are never given a photo's bytes.
bool photoContainer(int type) {
    namespace T = Exiv2::ImageType;
    switch (type) {
        case T::jpeg: case T::exv: case T::tiff: case T::crw: case T::mrw: case T::png: case T::cr2:
        case T::raf: case T::orf: case T::gif: case T::psd: case T::tga: case T::bmp: case T::jp2:
        case T::rw2: case T::pgf: case T::webp:
            return true;
        default:
            return false;
    }
}

// What the block may hold; each can be left out on its own.
enum EPart { kProfile = 1, kExif = 2, kMakerNote = 4, kIptc = 8, kXmp = 16, kComment = 32 };

// The protocol's name for a part left out of the block.
uint32_t leftOutBit(int part) {
    switch (part) {
        case kExif: return kMetadataExif;
        case kMakerNote: return kMetadataMakerNote;
        case kIptc: return kMetadataIptc;
        case kXmp: return kMetadataXmp;
        default: return 0;
    }
}

const char* partName(int part) {
    switch (part) {
        case kProfile: return "the colour profile";
        case kExif: return "EXIF";
        case kMakerNote: return "the EXIF maker note";
        case kIptc: return "IPTC";
        case kXmp: return "XMP";
        default: return "the comment";
    }
}

struct SParts {
    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    Exiv2::XmpData xmp;
    std::string comment;
    std::vector<uint8_t> icc;
    int present = 0;
};

bool makerNoteField(const Exiv2::Exifdatum& d) {
    return Exiv2::ExifTags::isMakerGroup(d.groupName()) || d.groupName() == "MakerNote" ||
           (d.groupName() == "Photo" && d.tag() == 0x927C);
}

// The block holding `parts`; false (with the library's reason) when it
// cannot be written.
bool writeBlock(const SParts& p, int parts, std::vector<uint8_t>* out, std::string* why) {
    try {
        Exiv2::Image::AutoPtr exv = Exiv2::ImageFactory::create(Exiv2::ImageType::exv);
        if (!exv.get()) throw std::runtime_error("no block");
        if (parts & kExif) {
            Exiv2::ExifData exif = p.exif;
            if (!(parts & kMakerNote))
                for (auto it = exif.begin(); it != exif.end();) it = makerNoteField(*it) ? exif.erase(it) : std::next(it);
            exv->setExifData(exif);
        }
        if (parts & kIptc) exv->setIptcData(p.iptc);
        if (parts & kXmp) exv->setXmpData(p.xmp);
        if (parts & kComment) exv->setComment(p.comment);
        if (parts & kProfile) {
            Exiv2::DataBuf icc(p.icc.data(), long(p.icc.size()));
            exv->setIccProfile(icc, false);
        }
        exv->writeMetadata();
        Exiv2::BasicIo& io = exv->io();
        if (io.open() != 0) throw std::runtime_error("the written block cannot be read");
        const long size = io.size();
        out->resize(size_t(std::max(0L, size)));
        const long got = size > 0 ? io.read(out->data(), size) : 0;
        io.close();
        if (got != size) throw std::runtime_error("the written block cannot be read");
        // The program reads it as written: it must read back here.
        Exiv2::Image::AutoPtr back = Exiv2::ImageFactory::open(out->data(), long(out->size()));
        if (!back.get()) throw std::runtime_error("the written block does not read back");
        back->readMetadata();
        return true;
    } catch (const std::exception& e) {
        *why = e.what();
        out->clear();
        return false;
    }
}

// The profile as Little CMS saves it again, every tag read and written
// anew (one it cannot read is dropped); empty when it refuses the profile
// (*why says why).
std::vector<uint8_t> savedProfile(const uint8_t* data, size_t size, std::string* why) {
    if (size > kMaxProfileBytes) {
        *why = "a profile of " + std::to_string(size) + " bytes";
        return {};
    }
    g_profileMessages.clear();
    cmsHPROFILE profile = size >= 128 ? cmsOpenProfileFromMem(data, cmsUInt32Number(size)) : nullptr;
    if (profile) {
        // A tag it has not read would be copied as the file holds it.
        std::vector<cmsTagSignature> tags;
        const cmsInt32Number count = cmsGetTagCount(profile);
        for (cmsInt32Number i = 0; i < count; ++i) tags.push_back(cmsGetTagSignature(profile, cmsUInt32Number(i)));
        for (const cmsTagSignature tag : tags)
            if (!cmsReadTag(profile, tag)) cmsWriteTag(profile, tag, nullptr);
    }
    std::vector<uint8_t> out;
    cmsUInt32Number bytes = 0;
    if (profile && cmsSaveProfileToMem(profile, nullptr, &bytes) && bytes >= 128 && bytes <= kMaxProfileBytes) {
        out.resize(bytes);
        if (!cmsSaveProfileToMem(profile, out.data(), &bytes) || bytes != out.size()) out.clear();
    }
    if (profile) cmsCloseProfile(profile);
    if (out.empty())
        *why = g_profileMessages.empty() ? std::string("Little CMS cannot open it") : "Little CMS: " + g_profileMessages;
    g_profileMessages.clear();
    return out;
}

// The parts of the image Exiv2 read.
void takeParts(Exiv2::Image& image, SParts* p, SMetadataRead* out) {
    const Exiv2::ExifData& exif = image.exifData();
    const uint8_t* icc = nullptr;
    size_t iccBytes = 0;
    std::vector<uint8_t> fromExif;
    if (image.iccProfileDefined() && image.iccProfile()->pData_ && image.iccProfile()->size_ > 0) {
        icc = image.iccProfile()->pData_;
        iccBytes = size_t(image.iccProfile()->size_);
    } else {
        // Camera RAW files keep an embedded profile as a plain main-IFD field.
        const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.InterColorProfile"));
        if (it != exif.end() && it->size() > 0 && size_t(it->size()) <= kMaxProfileBytes) {
            fromExif.resize(size_t(it->size()));
            it->copy(fromExif.data(), Exiv2::invalidByteOrder);
            icc = fromExif.data();
            iccBytes = fromExif.size();
        }
    }
    if (icc) {
        std::string why;
        out->icc = savedProfile(icc, iccBytes, &why);
        if (out->icc.empty()) {
            out->profileRefused = true;
            note(&out->notes, "colour profile left out: " + why);
        } else {
            p->icc.assign(icc, icc + iccBytes);
            p->present |= kProfile;
        }
    }
    // Fields the block need not repeat: the profile goes in its own place,
    // XMP, IPTC and Photoshop's resources are read into their own parts.
    for (const Exiv2::Exifdatum& d : exif) {
        const uint16_t tag = d.tag();
        if (d.groupName() == "Image" && (tag == 34675 || tag == 700 || tag == 33723 || tag == 34377)) continue;
        p->exif.add(d);
        if (makerNoteField(d)) p->present |= kMakerNote;
    }
    if (!p->exif.empty()) p->present |= kExif;
    p->iptc = image.iptcData();
    if (!p->iptc.empty()) p->present |= kIptc;
    p->xmp = image.xmpData();
    if (!p->xmp.empty()) p->present |= kXmp;
    p->comment = image.comment();
    if (!p->comment.empty()) p->present |= kComment;
}

}  // namespace

void StartMetadataLibraries() {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
    Exiv2::LogMsg::setHandler(onExiv2Message);
    Exiv2::XmpParser::initialize();
    // The first of Exiv2's translated messages looks for its catalogue
    // beside the program (a link under /proc): looked for now.
    (void)Exiv2::exvGettext("");
    cmsSetLogErrorHandler(onLcmsMessage);
    // iconv reads its module table on its first use and loads a module for
    // a character set it does not know built in; the conversions Exiv2's
    // readers make are opened here once and kept, so their modules stay.
    static const char* const kConversions[][2] = {
        {"UTF-8", "UCS-2LE"}, {"UTF-8", "UCS-2BE"}, {"UCS-2LE", "UTF-8"}, {"UCS-2BE", "UTF-8"},
        {"UTF-8", "ISO-8859-1"}, {"ISO-8859-1", "UTF-8"}, {"UTF-8", "ASCII"}};
    for (const auto& c : kConversions) (void)iconv_open(c[0], c[1]);
    // Exiv2 (and LibRaw) turn dates into local time, and without TZ the C
    // library looks at the zone file again at every such turn: the zone is
    // named and read once, here.
    if (!std::getenv("TZ")) ::setenv("TZ", ":/etc/localtime", 1);
    ::tzset();
}

void ReadMetadata(const SFileBytes& file, bool exvOnly, SMetadataRead* out) {
    *out = SMetadataRead();
    out->densityDpi = jfifDpi(file);
    if (out->densityDpi < 1) out->densityDpi = pngPhysDpi(file);
    if (!file.data || file.size == 0 || file.size > uint64_t(LONG_MAX)) return;
    g_messages.clear();
    int type = Exiv2::ImageType::none;
    try {
        type = Exiv2::ImageFactory::getType(file.data, long(file.size));
    } catch (const std::exception&) {
        type = Exiv2::ImageType::none;
    }
    if (exvOnly ? type != Exiv2::ImageType::exv : !photoContainer(type)) return;
    SParts parts;
    auto readParts = [&](const uint8_t* data, uint64_t size) {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(data, long(size));
        if (!image.get()) throw std::runtime_error("no reader");
        image->readMetadata();
        takeParts(*image, &parts, out);
    };
    try {
        readParts(file.data, file.size);
    } catch (const std::exception& e) {
        // Exiv2 refuses a whole file for a damaged colour profile: the rest
        // is read without it.
        const std::string reason = e.what();
        parts = SParts();
        const std::string stripped = withoutProfile(file);
        bool read = false;
        if (!stripped.empty()) {
            try {
                readParts(reinterpret_cast<const uint8_t*>(stripped.data()), stripped.size());
                read = true;
                out->profileRefused = true;
                note(&out->notes, "read without its colour profile (" + reason + ")");
            } catch (const std::exception&) {
                parts = SParts();
            }
        }
        if (!read) {
            note(&out->notes, "not read: " + reason);
            note(&out->notes, g_messages);
            g_messages.clear();
            return;
        }
    }
    const std::string readMessages = g_messages;
    g_messages.clear();
    if (parts.present == 0) {
        if (!readMessages.empty()) note(&out->notes, readMessages);
        out->icc.clear();
        return;
    }
    std::string why;
    int written = parts.present;
    if (!writeBlock(parts, parts.present, &out->exv, &why)) {
        // Something would not go in: the parts one after another, each kept
        // only when it can be written with those before it.
        written = 0;
        for (int part : {kProfile, kExif, kMakerNote, kIptc, kXmp, kComment}) {
            if (!(parts.present & part) || (part == kMakerNote && !(written & kExif))) continue;
            std::string partWhy;
            std::vector<uint8_t> trial;
            if (writeBlock(parts, written | part, &trial, &partWhy)) {
                written |= part;
            } else {
                note(&out->notes, std::string(partName(part)) + " left out: " + partWhy);
                out->leftOut |= leftOutBit(part);
            }
        }
        if (written != 0 && !writeBlock(parts, written, &out->exv, &why)) {
            for (int part : {kExif, kMakerNote, kIptc, kXmp})
                if (written & part) out->leftOut |= leftOutBit(part);
            written = 0;
            note(&out->notes, "no block written: " + why);
        }
        if (written == 0) out->exv.clear();
    }
    // The program's copy of the profile goes with the profile in the block.
    if (out->exv.empty() || !(written & kProfile)) out->icc.clear();
    // XML Exiv2 could not parse, a directory it could not follow: said
    // while it read, and what it read of the rest is in the block.
    if (!readMessages.empty()) note(&out->notes, readMessages);
    g_messages.clear();
}

}  // namespace kfdec
