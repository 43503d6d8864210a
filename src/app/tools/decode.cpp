// kf_decode: decodes one image file in a process of its own.
//
// The image formats FreeImage decodes with its own code (Photoshop, BMP,
// Targa, GIF, the PNM family and the other small formats) are not hardened
// against damaged files: a broken Photoshop file makes the decoder write
// outside its buffers. The program therefore lets this process decode such a
// file and takes only the finished pixels: a decoder that crashes or
// corrupts memory takes this process down, not the program, and one that
// hangs is killed after a time bound.
//
// Usage:
//   kf_decode header <format> <image file> <output file>
//     reads the header alone (or decodes, for formats without a header
//     reader) and writes "KFH1", width and height;
//   kf_decode pixels <format> <image file> <output file> <largest pixel count>
//     decodes and writes "KFD1", then type, bits per pixel, width, height,
//     pitch, red mask, green mask, blue mask and palette size, the palette
//     (4 bytes per entry) and the rows as FreeImage stores them;
//   kf_decode check <format> <image file> <largest pixel count>
//     decodes and writes nothing.
// <image file> and <output file> are the names' bytes percent-encoded: the
// process start takes arguments as text, which would change the bytes of a
// name that are no UTF-8 (an old Latin-1 name).
// <format> is FreeImage's format number; numbers are little-endian 32-bit
// words. Exit code 0 on success; 2 when the file is no picture, 3 when it is
// larger than allowed, 4 when the output cannot be written, 5 for wrong
// arguments, 6 when the decoder ran out of the file's data before the
// picture's end (it asked for bytes beyond the end: these decoders fill the
// rest with whatever their buffers held and report nothing). The memory it
// may use is bounded (KF_DECODE_MEMORY_LIMIT).
#include <FreeImage.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "decoder/bmp_files.h"

namespace {

void quiet(FREE_IMAGE_FORMAT, const char*) {}

// The caller's bound of this process's memory (KF_DECODE_MEMORY_LIMIT, in
// bytes): a file that makes the decoder ask for more gets no memory, and the
// decode fails instead of filling the machine. A build with AddressSanitizer
// reserves far more address space for its own bookkeeping than any bound
// would allow, so it goes without.
void limitMemory() {
#if !defined(__SANITIZE_ADDRESS__)
    const char* text = std::getenv("KF_DECODE_MEMORY_LIMIT");
    if (!text || !*text) return;
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(text, &end, 10);
    if (!end || *end || bytes == 0) return;
    const rlimit bound{rlim_t(bytes), rlim_t(bytes)};
    setrlimit(RLIMIT_AS, &bound);
#endif
}

bool put32(FILE* f, uint32_t v) {
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return std::fwrite(b, 1, 4, f) == 4;
}

// A percent-encoded argument's bytes; empty for a malformed one.
std::string percentDecoded(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        auto digit = [](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        const int high = p[1] ? digit(p[1]) : -1, low = high >= 0 && p[2] ? digit(p[2]) : -1;
        if (high < 0 || low < 0) return {};
        out += char(high * 16 + low);
        p += 2;
    }
    return out;
}

// The image file as the decoder reads it, counting the reads that begin at
// or beyond its end. Some whole files are given as the image library's
// reader takes them: a BMP with a newer header behind the version 3 one,
// and an RLE8 BMP's code that ends its last row as the end of the picture
// (decoder/bmp_files.h); a GIF without its trailer with one behind its last
// byte (the reader refuses a file that ends without it, whole as its
// picture is).
struct Source {
    std::FILE* file = nullptr;
    long size = 0;           // the file's bytes
    std::string head;        // read in place of the file's first `from` bytes
    long from = 0;
    long length = 0;         // as the decoder sees the file: the head, the rest, the tail
    long at = 0;             // where the decoder reads
    long filePos = 0;        // where the file stands (-1: not known)
    int pastEnd = 0;
    long endOfPicture = -1;  // the offset of the byte read as 1, as the decoder sees the file
    int tail = -1;           // the byte behind the file's end, -1 for none
};

unsigned DLL_CALLCONV readSource(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* s = static_cast<Source*>(handle);
    if (size == 0 || count == 0) return 0;
    if (s->at >= s->length) ++s->pastEnd;
    auto* out = static_cast<unsigned char*>(buffer);
    const long wanted = long(size) * long(count), headSize = long(s->head.size());
    const long body = s->size - s->from + headSize;  // the end of the file's bytes as seen
    long got = 0;
    for (; got < wanted && s->at + got < headSize; ++got) out[got] = static_cast<unsigned char>(s->head[size_t(s->at + got)]);
    if (got < wanted && s->at + got < body) {
        const long real = s->at + got - headSize + s->from;
        // Seeking only when the decoder moved: a seek empties the stream's buffer.
        if (s->filePos != real && std::fseek(s->file, real, SEEK_SET) != 0) {
            s->filePos = -1;
            return unsigned(got / long(size));
        }
        const long n = long(std::fread(out + got, 1, size_t(std::min(wanted - got, body - (s->at + got))), s->file));
        s->filePos = real + n;
        got += n;
    }
    if (got < wanted && s->at + got == body && s->length > body) out[got++] = static_cast<unsigned char>(s->tail);
    if (s->endOfPicture >= s->at && s->endOfPicture < s->at + got) out[s->endOfPicture - s->at] = 1;
    s->at += got;
    return unsigned(got / long(size));
}
unsigned DLL_CALLCONV writeSource(void*, unsigned, unsigned, fi_handle) { return 0; }
int DLL_CALLCONV seekSource(fi_handle handle, long offset, int origin) {
    auto* s = static_cast<Source*>(handle);
    const long to = origin == SEEK_SET ? offset : origin == SEEK_CUR ? s->at + offset : s->length + offset;
    if (to < 0) return -1;
    s->at = to;
    return 0;
}
long DLL_CALLCONV tellSource(fi_handle handle) { return static_cast<Source*>(handle)->at; }

// The file opened only when it is a regular one (a pipe would hold the
// read).
bool openSource(const char* path, Source* s) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    s->file = ::fdopen(fd, "rb");
    if (!s->file) {
        ::close(fd);
        return false;
    }
    s->size = long(st.st_size);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return 5;
    const char* mode = argv[1];
    const bool header = std::strcmp(mode, "header") == 0, pixels = std::strcmp(mode, "pixels") == 0,
               check = std::strcmp(mode, "check") == 0;
    if ((header && argc != 5) || (pixels && argc != 6) || (check && argc != 5) || !(header || pixels || check))
        return 5;
    char* end = nullptr;
    const long format = std::strtol(argv[2], &end, 10);
    if (!end || *end || format < 0 || format >= 64) return 5;
    unsigned long long largest = ~0ull;
    if (!header) {
        largest = std::strtoull(argv[pixels ? 5 : 4], &end, 10);
        if (!end || *end) return 5;
    }
    const std::string image = percentDecoded(argv[3]);
    const std::string output = header || pixels ? percentDecoded(argv[4]) : std::string();
    if (image.empty() || image.size() != std::strlen(image.c_str()) || ((header || pixels) && output.empty()) ||
        output.size() != std::strlen(output.c_str()))
        return 5;
    limitMemory();
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage(quiet);
    const auto fif = FREE_IMAGE_FORMAT(format);
    if (!FreeImage_FIFSupportsReading(fif)) return 2;
    const int flags = header && FreeImage_FIFSupportsNoPixels(fif) ? FIF_LOAD_NOPIXELS : 0;
    Source source;
    if (!openSource(image.c_str(), &source)) return 2;
    if (fif == FIF_BMP) {
        kfdec::SBmpHead version3;
        if (kfdec::Version3Head(source.file, source.size, &version3)) {
            source.head = version3.head;
            source.from = version3.from;
        }
        const long end = kfdec::Rle8LastRowEnd(source.file, source.size);
        if (end >= source.from) source.endOfPicture = end - source.from + long(source.head.size());
    }
    if (fif == FIF_GIF) {
        unsigned char last = 0;
        if (source.size > 0 && std::fseek(source.file, source.size - 1, SEEK_SET) == 0 &&
            std::fread(&last, 1, 1, source.file) == 1 && last != 0x3B)
            source.tail = 0x3B;
    }
    source.length = source.size - source.from + long(source.head.size()) + (source.tail >= 0 ? 1 : 0);
    source.filePos = -1;
    FreeImageIO io;
    io.read_proc = readSource;
    io.write_proc = writeSource;
    io.seek_proc = seekSource;
    io.tell_proc = tellSource;
    FIBITMAP* bmp = FreeImage_LoadFromHandle(fif, &io, static_cast<fi_handle>(&source), flags);
    std::fclose(source.file);
    if (!bmp || (!header && !FreeImage_HasPixels(bmp))) return 2;
    if (!header && source.pastEnd > 0) return 6;
    const uint32_t w = FreeImage_GetWidth(bmp), h = FreeImage_GetHeight(bmp);
    if (w == 0 || h == 0) return 2;
    if (uint64_t(w) * h > largest) return 3;
    if (check) return 0;
    // The caller made the hand-off file (fresh, private); it is only opened
    // here, never created, and a link put in its place is refused.
    const int fd = ::open(output.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    FILE* out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!out) {
        if (fd >= 0) ::close(fd);
        return 4;
    }
    if (header) {
        const bool ok = std::fwrite("KFH1", 1, 4, out) == 4 && put32(out, w) && put32(out, h);
        return std::fclose(out) == 0 && ok ? 0 : 4;
    }
    const uint32_t pitch = FreeImage_GetPitch(bmp), bpp = FreeImage_GetBPP(bmp);
    const uint32_t colours = bpp <= 8 && FreeImage_GetPalette(bmp) ? FreeImage_GetColorsUsed(bmp) : 0;
    bool ok = std::fwrite("KFD1", 1, 4, out) == 4 && put32(out, uint32_t(FreeImage_GetImageType(bmp))) &&
              put32(out, bpp) && put32(out, w) && put32(out, h) && put32(out, pitch) &&
              put32(out, FreeImage_GetRedMask(bmp)) && put32(out, FreeImage_GetGreenMask(bmp)) &&
              put32(out, FreeImage_GetBlueMask(bmp)) && put32(out, colours);
    if (ok && colours) ok = std::fwrite(FreeImage_GetPalette(bmp), 4, colours, out) == colours;
    for (uint32_t y = 0; ok && y < h; ++y) ok = std::fwrite(FreeImage_GetScanLine(bmp, int(y)), 1, pitch, out) == pitch;
    ok = std::fclose(out) == 0 && ok;
    return ok ? 0 : 4;
}
