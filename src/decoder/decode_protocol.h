// The conversation between the program and its decoder process (kf_decode).
//
// A photo file is outside input, and the libraries that decode it are not
// hardened against damaged files: they read, write and allocate what the
// file's fields tell them. So no decoding library reads a photo's bytes in
// the program. The program opens the file (regular files only) and hands
// the open descriptor to a decoder process; the decoder never opens a photo
// by name. One process serves one session, one photo: whatever a damaged
// file does to it ends with it.
//
// The session runs over a socket pair of the kind SOCK_SEQPACKET (each
// message arrives whole or not at all); the decoder's end is its descriptor
// kSessionDescriptor. Each request gets one reply:
//   Open    (the photo's descriptor attached; the file's name follows the
//           request, for the type by its ending): the type, from the content,
//           else from the name;
//   Inspect: the look at the file before its pixels (decoder/photo_walk.h):
//           the walk of its structure, the picture's size from its header
//           and whether the file can hold that picture, as a verdict with
//           its reason;
//   Pixels: the decoded picture. With `deliver` the reply brings a sealed
//           shared memory block (memfd) holding the rows; without, the
//           decoder only decodes and keeps the picture for a later Pixels
//           request of the same session.
//   Metadata (before the pixels are delivered; also for a file of no type
//           the decoder reads, whose session serves nothing else): the
//           file's metadata as Exiv2 wrote what it read into an .exv block,
//           then its colour profile as Little CMS saved it again
//           (decoder/metadata_read.h), both in one sealed memfd, with what
//           the reply's `metadata` says besides.
// The program ends the session by closing its end; the decoder then ends.
// Everything a reply says is checked by the program like any outside input.
//
// Plain structures of fixed size: both ends are built from this header.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kfdec {

constexpr uint32_t kProtocolMagic = 0x3251464Bu;  // "KFQ2"
// The decoder's end of the session socket.
constexpr int kSessionDescriptor = 3;
// A file name's last bytes sent with Open: only its ending matters.
constexpr size_t kMaxNameBytes = 512;
// A decoder report's text in a reply, at most (longer ones are cut).
constexpr size_t kReportBytes = 200;

// Exit codes of the decoder process besides 0.
constexpr int kExitBadStart = 5;     // not started by the program as it expects
constexpr int kExitMemoryBound = 7;  // its memory bound reached (the allocator gave up)
constexpr int kExitUnconfined = 8;   // it could not confine itself (confinement.h), so read nothing

enum class ERequest : uint32_t { Open = 1, Inspect = 2, Pixels = 3, Metadata = 4 };

// What the pixels are for.
enum class EPurpose : uint32_t {
    // The photo to work on: JPEG decoded accurately, camera RAW developed,
    // every picture upright by its orientation.
    Photo = 1,
    // A quick look (the batch's list): JPEG decoded fast, camera RAW by its
    // embedded preview (upright), others as stored.
    Preview = 2,
};

// LibRaw's output colour spaces (its `output_color`) the program develops
// into; the decoder refuses any other code.
constexpr uint32_t kRawSRGB = 1;
constexpr uint32_t kRawAdobeRGB = 2;
constexpr uint32_t kRawWideGamutRGB = 3;
constexpr uint32_t kRawProPhotoRGB = 4;

// How a camera RAW file is developed.
struct SRawOptions {
    // Half the size in each direction (a quick development for a preview).
    uint32_t halfSize = 0;
    // The colour space the picture is developed into (kRawSRGB ..
    // kRawProPhotoRGB) and its tone curve (LibRaw's `gamm`: the curve's
    // power, and the slope of its linear toe, 0 for a pure power). The
    // default is sRGB with its own curve.
    uint32_t outputColor = kRawSRGB;
    double gammaPower = 1.0 / 2.4;
    double toeSlope = 12.92;
};

// Whether the decoder develops with these options: a colour space of the
// list, a curve's power between 1/10 and 1 (a gamma of 1 to 10) and a toe
// slope of 0 or between 1 and 100; anything else (NaN included) is refused.
inline bool RawOptionsValid(const SRawOptions& o) {
    return o.halfSize <= 1 && o.outputColor >= kRawSRGB && o.outputColor <= kRawProPhotoRGB &&
           o.gammaPower >= 0.1 && o.gammaPower <= 1.0 &&
           (o.toeSlope == 0.0 || (o.toeSlope >= 1.0 && o.toeSlope <= 100.0));
}

struct SRequest {
    uint32_t magic = kProtocolMagic;
    ERequest kind = ERequest::Open;
    // Open: bytes of address space the decoder may use (0: no bound) and the
    // length of the name that follows this structure in the message.
    uint64_t memoryLimit = 0;
    uint32_t nameBytes = 0;
    // Pixels:
    EPurpose purpose = EPurpose::Photo;
    uint32_t deliver = 1;
    uint64_t maxPixels = 0;  // a larger picture is not delivered
    SRawOptions raw;
};

enum class EStatus : uint32_t {
    Ok = 0,
    NotAnImage = 1,      // Open: no type the decoder reads; Pixels: no picture came out
    EndsEarly = 3,       // Pixels: the decoder read beyond the file's end
    TooLarge = 4,        // Pixels: more pixels than asked for at most
    MemoryBound = 5,     // the decoder's memory bound stopped it
    BadRequest = 6,      // a request out of order or malformed
    Failed = 7,          // the shared memory could not be made or sent
};

// What a decoding library's messages said about the picture (the first
// such message's text is in the reply).
enum class EReportKind : uint32_t { None = 0, MissingData = 1, WrongPixels = 2 };

// The picture in the shared memory block.
struct SPicture {
    uint32_t imageType = 0;  // FreeImage's FREE_IMAGE_TYPE
    uint32_t bpp = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t pitch = 0;      // bytes from one stored row to the next
    uint64_t offset = 0;     // where the first stored row begins
    uint32_t topDown = 0;    // rows stored top row first; else bottom row first, as FreeImage keeps them
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    uint32_t colours = 0;    // palette entries (at most 256), in `palette`
    // The EXIF orientation the pixels still carry: 1 upright (turned by the
    // decoder, or stored so), 2 to 8 as stored, 0 none given.
    uint32_t orientation = 0;
    uint32_t cmyk = 0;       // samples are C, M, Y, K (FreeImage's CMYK flag)
    uint8_t palette[256 * 4] = {};
};

// What the look at a photo file before its pixels found (Inspect).
enum class EVerdict : uint32_t {
    Holds = 0,        // the structure holds and can hold the header's picture
    TooFewBytes = 1,  // no compression gets the claimed picture into the file's bytes
    EndsEarly = 2,    // the file, or where its data points, ends before the picture does
    Broken = 3,       // the structure does not add up: the picture cannot be read right
    Foreign = 4,      // the bytes are not of the type at all (a file merely named so)
    NoSize = 5,       // the header gives no picture size (a damaged header, or none)
};
constexpr uint32_t kVerdictCount = 6;

struct SInspection {
    EVerdict verdict = EVerdict::Holds;
    // The look got as far as the header: width and height are its picture
    // size (at least 1 x 1, within 32 bits each).
    uint32_t sized = 0;
    uint64_t width = 0, height = 0;
    // Why the verdict is what it is (a header reader's own words for
    // NoSize, where it has some).
    char reason[kReportBytes] = {};
};

// A camera RAW development, for the program's log line.
struct SRawDevelopment {
    uint32_t tried = 0;      // the file was developed (or tried)
    uint32_t developed = 0;  // and a picture came out
    char failure[64] = {};   // else why not
    char make[64] = {};
    char model[64] = {};
    char library[32] = {};
    uint64_t milliseconds = 0;
};

// A metadata block, or its profile, larger than this is refused by the
// program (the block's segments hold 64 KB each; a colour profile up to
// 16 MB spans many).
constexpr uint64_t kMaxMetadataBytes = uint64_t(24) << 20;
// The notes on what a metadata block left out, at most.
constexpr size_t kMetadataNoteBytes = 600;

// The parts of a file's metadata the decoder read but could not write into
// its block (too large for it): the program names them when a save goes
// without them.
constexpr uint32_t kMetadataExif = 1, kMetadataMakerNote = 2, kMetadataIptc = 4, kMetadataXmp = 8;

// What a Metadata reply says besides its block.
struct SMetadataFacts {
    uint64_t exvBytes = 0;        // the block's size; 0: no block (and no memfd)
    uint64_t iccBytes = 0;        // the profile's, right behind it (0: none)
    uint32_t profileRefused = 0;  // the file holds a colour profile Little CMS refuses
    uint32_t leftOut = 0;         // kMetadataExif ... read, but left out of the block
    double densityDpi = 0;        // JFIF or pHYs density in dots per inch, 0 none
    char notes[kMetadataNoteBytes] = {};
};

struct SReply {
    uint32_t magic = kProtocolMagic;
    ERequest kind = ERequest::Open;
    EStatus status = EStatus::Ok;
    // Open:
    int32_t type = -1;          // FreeImage's FREE_IMAGE_FORMAT, -1 unknown
    uint32_t byContent = 0;     // the bytes say what it is (not merely its name)
    uint32_t headerReader = 0;  // the format's header can be read without the pixels
    // Pixels: the picture's size.
    uint64_t width = 0, height = 0;
    // Pixels (a shared memory block attached when delivered); Inspect: what
    // the photo's picture will most likely be (no palette; imageType 0 when
    // the header does not tell), so that the program can make its bitmap
    // while the decoder decodes.
    SPicture picture;
    SRawDevelopment raw;
    EReportKind report = EReportKind::None;
    char reportText[kReportBytes] = {};
    // Inspect:
    SInspection inspection;
    // Metadata:
    SMetadataFacts metadata;
};

// Sends one message of the session: `bytes` at `data`, with the descriptor
// `fd` attached when it is one (>= 0). True when the whole message went
// (retried on EINTR; a closed peer is no signal). Both ends of the session
// send their messages this way.
inline bool SendMessage(int socket, const void* data, size_t bytes, int fd = -1) {
    iovec part{const_cast<void*>(data), bytes};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    if (fd >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&message);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof(int));
    }
    ssize_t sent = 0;
    do {
        sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent == ssize_t(bytes);
}

// Receives one message of the session into `buffer` and the first descriptor
// it carries into *fd (-1 when none; every further one is closed, so that a
// peer cannot make the receiver hold descriptors). Returns recvmsg's count
// (retried on EINTR); *cut tells that the message or its descriptors did
// not fit. Both ends of the session read their messages this way.
inline ssize_t ReceiveMessage(int socket, void* buffer, size_t size, int flags, int* fd, bool* cut) {
    *fd = -1;
    iovec part{buffer, size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 8)] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got = 0;
    do {
        got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC | flags);
    } while (got < 0 && errno == EINTR);
    // Nothing received (an error, nothing waiting, the peer gone): the
    // control area was not filled in, and what stands there names no
    // descriptor of ours to take or close.
    if (got < 0 || (got == 0 && message.msg_controllen == sizeof control)) {
        *cut = false;
        return got;
    }
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int received = -1;
            std::memcpy(&received, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
            if (*fd < 0) *fd = received;
            else ::close(received);
        }
    }
    *cut = (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0;
    return got;
}

}  // namespace kfdec
