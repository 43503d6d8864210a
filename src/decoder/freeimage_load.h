// FreeImage's readers over a photo file held in memory (the descriptor the
// program handed over, mapped read-only): no system call per read, the reads
// that begin at or beyond the file's end counted, and the file shown to the
// readers as they can take it:
//
// - A JPEG or PNG file without its end marker (JPEG's two bytes, PNG's end
//   chunk) is read as if it had one: a whole picture lacking only that
//   decodes without a warning, and a cut one shows as such in the reports.
//   A PNG file is read up to its last whole chunk: one cut inside its end
//   chunk, or inside any chunk behind its picture data, gets an end chunk
//   of its own there.
// - A GIF file is read up to its first picture's end (the picture the
//   program takes), with its trailer behind: the reader refuses a file that
//   ends without it, or whose later blocks are damaged, whole as that
//   picture is.
// - A BMP file with a newer header, or an RLE8 picture ended after its last
//   row, is shown as the reader takes it (decoder/bmp_files.h).
// - A WebP file is read up to the end its container names: the library's
//   reader refuses a file with anything behind it.
// - TIFF: the library reads a file's IPTC block (tag 33723) as a count of
//   32-bit words, while the TIFF library it sits on hands the block out as a
//   count of bytes: the reader then copies up to four times the block's size
//   from a buffer of the block's size. Every TIFF with captions or keywords
//   from another program would make it read past the end of that buffer.
//   The reader also takes the address of the colour profile (tag 34675) from
//   the first directory, then reads the EXIF and GPS directories, which
//   frees that directory's fields, and copies the profile from the freed
//   address afterwards. Both entries (in the first directory and in the
//   sub-images it lists) are therefore hidden from the reader: their type
//   field reads as 0, a type the TIFF library drops with a warning. The
//   program carries the file's own metadata, read by its metadata library.
#pragma once

#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kfdec {

// The photo file's bytes.
struct SFileBytes {
    const uint8_t* data = nullptr;
    uint64_t size = 0;
};

// The file as one reader sees it, through FreeImage's handle interface.
class CPhotoStream {
public:
    // The whole file for `type` (JPEG, PNG and GIF with their end marker,
    // WebP up to its container's end, TIFF with its entries hidden, BMP as
    // the reader takes it).
    CPhotoStream(const SFileBytes& file, FREE_IMAGE_FORMAT type);
    FreeImageIO* io() { return &m_io; }
    fi_handle handle() { return static_cast<fi_handle>(this); }
    // False when the file cannot be shown as the type needs (a WebP whose
    // container claims more than the file holds).
    bool usable() const { return m_usable; }
    // Reads that began at or beyond the end: a decoder that ran out of the
    // file's data (those of several formats fill the rest with whatever their
    // buffers held and report nothing).
    int readsPastEnd() const { return m_pastEnd; }
    // The largest sample value of a PGM or PPM file shown to the reader as
    // the full value (255 or 65535): its samples come as stored and are the
    // caller's to scale; 0 for any other file.
    uint32_t storedMaxValue() const { return m_pnmMaxValue; }

private:
    static unsigned DLL_CALLCONV read(void* buffer, unsigned size, unsigned count, fi_handle handle);
    static unsigned DLL_CALLCONV write(void*, unsigned, unsigned, fi_handle);
    static int DLL_CALLCONV seek(fi_handle handle, long offset, int origin);
    static long DLL_CALLCONV tell(fi_handle handle);

    FreeImageIO m_io{};
    const uint8_t* m_data = nullptr;
    uint64_t m_size = 0;             // the file's bytes shown, from m_from on
    std::string m_head;              // shown in place of the file's first m_from bytes
    uint64_t m_from = 0;
    uint64_t m_length = 0;           // as the reader sees the file: the head, the file's bytes, the end
    const uint8_t* m_end = nullptr;  // the end marker added behind them
    uint64_t m_endBytes = 0;
    int64_t m_endOfPicture = -1;     // the offset of the byte shown as 1, as the reader sees the file
    uint64_t m_at = 0;
    int m_pastEnd = 0;
    bool m_usable = true;
    std::vector<uint64_t> m_masked;  // offsets of two-byte type fields shown as 0
    uint32_t m_pnmMaxValue = 0;
};

// The type FreeImage reads the file as: by its content, else (*byContent
// false) by the name's ending; FIF_UNKNOWN when neither gives a type it
// reads.
FREE_IMAGE_FORMAT IdentifyType(const SFileBytes& file, const char* name, bool* byContent);

// FreeImage_LoadFromHandle over the file shown as CPhotoStream shows it;
// *pastEnd (when given) receives its reads beyond the end.
FIBITMAP* LoadBitmap(FREE_IMAGE_FORMAT type, const SFileBytes& file, int flags, int* pastEnd = nullptr);

// Hands the TIFF library's warnings and errors ("module: text") to
// `receiver` as messages of FIF_TIFF. The image library installs handlers
// of its own that drop them all, though some say that a strip or tile could
// not be decoded (and the reader then gives it black). False when the TIFF
// library is not loaded in this process.
bool RouteTiffMessages(FreeImage_OutputMessageFunction receiver);

// The TIFF entries hidden from the reader: offsets of their type fields.
std::vector<uint64_t> HiddenTiffTypeFields(const SFileBytes& file);

}  // namespace kfdec
