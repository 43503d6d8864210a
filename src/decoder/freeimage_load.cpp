#include "decoder/freeimage_load.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace kfdec {
namespace {

constexpr uint16_t kIptcTag = 33723;
constexpr uint16_t kProfileTag = 34675;
constexpr uint16_t kSubImagesTag = 330;

const uint8_t kJpegEnd[2] = {0xFF, 0xD9};
const uint8_t kPngEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

std::vector<uint64_t> HiddenTiffTypeFields(const SFileBytes& file) {
    std::vector<uint64_t> out;
    const uint8_t* d = file.data;
    const uint64_t n = file.size;
    if (n < 8) return out;
    const bool little = d[0] == 'I' && d[1] == 'I';
    if (!little && !(d[0] == 'M' && d[1] == 'M')) return out;
    auto u16 = [little](const uint8_t* p) { return uint16_t(little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]); };
    auto u32 = [little](const uint8_t* p) {
        return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                      : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    if (u16(d + 2) != 42) return out;  // BigTIFF: the library does not read it
    std::vector<uint32_t> subImages;
    // Scans one directory; the first one also names the sub-images.
    auto scan = [&](uint64_t ifd, bool first) {
        if (ifd < 8 || ifd + 2 > n) return;
        const unsigned count = u16(d + ifd);
        if (count == 0 || ifd + 2 + uint64_t(count) * 12 > n) return;
        for (unsigned i = 0; i < count; ++i) {
            const uint8_t* entry = d + ifd + 2 + uint64_t(i) * 12;
            const uint16_t tag = u16(entry), type = u16(entry + 2);
            const uint32_t values = u32(entry + 4);
            if (tag == kIptcTag || tag == kProfileTag) out.push_back(ifd + 2 + uint64_t(i) * 12 + 2);
            if (!first || tag != kSubImagesTag || (type != 4 && type != 13) || values == 0 || values > 16) continue;
            if (values == 1) {
                subImages.push_back(u32(entry + 8));
            } else {
                const uint64_t at = u32(entry + 8);
                if (at + uint64_t(values) * 4 <= n)
                    for (uint32_t k = 0; k < values; ++k) subImages.push_back(u32(d + at + 4 * k));
            }
        }
    };
    scan(u32(d + 4), true);
    for (const uint32_t sub : subImages) scan(sub, false);
    return out;
}

CPhotoStream::CPhotoStream(const SFileBytes& file, FREE_IMAGE_FORMAT type) {
    m_io.read_proc = &CPhotoStream::read;
    m_io.write_proc = &CPhotoStream::write;
    m_io.seek_proc = &CPhotoStream::seek;
    m_io.tell_proc = &CPhotoStream::tell;
    m_data = file.data;
    m_size = file.size;
    m_length = file.size;
    if (type == FIF_JPEG || type == FIF_PNG) {
        const uint8_t* end = type == FIF_PNG ? kPngEnd : kJpegEnd;
        const uint64_t endBytes = type == FIF_PNG ? sizeof kPngEnd : sizeof kJpegEnd;
        // Behind a file with an end marker earlier (and data after it) the
        // added one is never read.
        const bool ended = m_size >= endBytes && std::memcmp(m_data + m_size - endBytes, end, endBytes) == 0;
        if (!ended) {
            m_end = end;
            m_length = m_size + endBytes;
        }
    } else if (type == FIF_WEBP) {
        const uint64_t riffEnd = m_size >= 12 ? 8 + uint64_t(le32(m_data + 4)) : ~uint64_t(0);
        m_usable = riffEnd <= m_size;
        if (m_usable) m_size = m_length = riffEnd;
    } else if (type == FIF_TIFF) {
        m_masked = HiddenTiffTypeFields(file);
    }
}

unsigned DLL_CALLCONV CPhotoStream::read(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* s = static_cast<CPhotoStream*>(handle);
    if (size == 0 || count == 0) return 0;
    if (s->m_at >= s->m_length) {
        ++s->m_pastEnd;
        return 0;
    }
    const uint64_t wanted = std::min<uint64_t>(uint64_t(size) * count, s->m_length - s->m_at);
    auto* out = static_cast<uint8_t*>(buffer);
    const uint64_t fromFile = s->m_at < s->m_size ? std::min(wanted, s->m_size - s->m_at) : 0;
    if (fromFile > 0) std::memcpy(out, s->m_data + s->m_at, fromFile);
    for (uint64_t k = fromFile; k < wanted; ++k) out[k] = s->m_end[s->m_at + k - s->m_size];
    for (const uint64_t field : s->m_masked)
        for (uint64_t p = field; p < field + 2; ++p)
            if (p >= s->m_at && p < s->m_at + wanted) out[p - s->m_at] = 0;
    // Whole items only, as a stream would count them; the position moves by
    // what was copied.
    s->m_at += wanted;
    return unsigned(wanted / size);
}

unsigned DLL_CALLCONV CPhotoStream::write(void*, unsigned, unsigned, fi_handle) { return 0; }

int DLL_CALLCONV CPhotoStream::seek(fi_handle handle, long offset, int origin) {
    auto* s = static_cast<CPhotoStream*>(handle);
    const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? int64_t(s->m_at) : int64_t(s->m_length);
    const int64_t to = base + int64_t(offset);
    // A position behind the end may be taken (as a file allows); reading
    // there reads nothing.
    if (to < 0) return -1;
    s->m_at = uint64_t(to);
    return 0;
}

long DLL_CALLCONV CPhotoStream::tell(fi_handle handle) { return long(static_cast<CPhotoStream*>(handle)->m_at); }

FREE_IMAGE_FORMAT IdentifyType(const SFileBytes& file, const char* name, bool* byContent) {
    *byContent = false;
    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    {
        CPhotoStream stream(file, FIF_UNKNOWN);
        fif = FreeImage_GetFileTypeFromHandle(stream.io(), stream.handle(), 0);
    }
    if (fif != FIF_UNKNOWN) {
        *byContent = true;
    } else if (name && *name) {
        fif = FreeImage_GetFIFFromFilename(name);
    }
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) return FIF_UNKNOWN;
    return fif;
}

FIBITMAP* LoadBitmap(FREE_IMAGE_FORMAT type, const SFileBytes& file, int flags, int* pastEnd) {
    CPhotoStream stream(file, type);
    if (!stream.usable()) return nullptr;
    FIBITMAP* bmp = FreeImage_LoadFromHandle(type, stream.io(), stream.handle(), flags);
    if (pastEnd) *pastEnd = stream.readsPastEnd();
    return bmp;
}

}  // namespace kfdec
