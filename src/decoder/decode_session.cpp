#include "decoder/decode_session.h"

#include <FreeImage.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "decoder/decode_formats.h"
#include "decoder/decode_protocol.h"
#include "decoder/decoder_reports.h"
#include "decoder/freeimage_load.h"
#include "decoder/metadata_read.h"
#include "decoder/photo_walk.h"

namespace kfdec {

namespace {

std::atomic<SharedBlockTaker> g_taker{nullptr};
std::atomic<bool> g_largeShared{true};
std::atomic<bool> g_memoryBound{false};

// ---- the decoding libraries' messages ----

// Looked at only while the pixels are decoded; the first message that says
// something about the picture is kept.
bool g_listening = false;
EReport g_report = EReport::Note;
char g_reportText[kReportBytes] = {};

void DLL_CALLCONV onMessage(FREE_IMAGE_FORMAT type, const char* message) {
    if (!g_listening || !message || g_report != EReport::Note) return;
    const EReport report = ClassifyDecoderMessage(type, message);
    if (report == EReport::Note) return;
    g_report = report;
    std::strncpy(g_reportText, message, sizeof g_reportText - 1);
    g_reportText[sizeof g_reportText - 1] = '\0';
}

// ---- messages ----

// One message from the program and the descriptor it carries (-1: none;
// any further ones are closed). False when the program closed its end or
// sent something that is no request.
bool receive(int socket, SRequest* request, std::string* name, int* fd) {
    std::vector<char> buffer(sizeof(SRequest) + kMaxNameBytes);
    bool cut = false;
    const ssize_t got = ReceiveMessage(socket, buffer.data(), buffer.size(), 0, fd, &cut);
    const bool whole = got >= ssize_t(sizeof(SRequest)) && !cut;
    if (whole) std::memcpy(request, buffer.data(), sizeof(SRequest));
    if (!whole || request->magic != kProtocolMagic || request->nameBytes > kMaxNameBytes ||
        size_t(got) != sizeof(SRequest) + request->nameBytes) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
        return false;
    }
    name->assign(buffer.data() + sizeof(SRequest), request->nameBytes);
    return true;
}

bool send(int socket, const SReply& reply, int fd = -1) { return SendMessage(socket, &reply, sizeof reply, fd); }

// ---- the file ----

// The bound the program sets on this process's memory: a file that makes
// the decoder ask for more gets no memory, and the decode fails instead of
// filling the machine. A build with AddressSanitizer reserves far more
// address space for its own bookkeeping than any bound would allow, so it
// goes without.
void limitMemory(uint64_t bytes) {
#if !defined(__SANITIZE_ADDRESS__)
    if (bytes == 0) return;
    const rlimit bound{rlim_t(bytes), rlim_t(bytes)};
    ::setrlimit(RLIMIT_AS, &bound);
#else
    (void)bytes;
#endif
}

// The photo's bytes from the descriptor (never by the file's name): the
// file's own pages, mapped and made present at once. The pages are most
// often in the system's cache already, and mapping them costs far less than
// reading them into memory of this process's, whose every page must be
// made first; made present in one call, no reader faults on them one by
// one. A file that shrinks meanwhile ends this process (a signal) when a
// walk or a reader touches what is gone: the program, which sees the file
// changed, refuses it as changed while it was read.
struct SFileInMemory {
    SFileBytes bytes;
    void* memory = nullptr;
    size_t memoryBytes = 0;
    bool open(int fd) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
        const uint64_t size = uint64_t(st.st_size);
        if (size == 0) return true;
        memoryBytes = size_t(size);
        memory = ::mmap(nullptr, memoryBytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (memory == MAP_FAILED) {
            memory = nullptr;
            return false;
        }
        bytes.data = static_cast<const uint8_t*>(memory);
        bytes.size = size;
        return true;
    }
};

// ---- the picture ----

// The seals of a block handed over: it can neither shrink (the program
// would fault on its mapping) nor grow; nor be written, once no writable
// mapping of it is left (the kernel refuses that seal before).
bool seal(int fd, bool writing) {
    const int seals = F_SEAL_SHRINK | F_SEAL_GROW | (writing ? F_SEAL_WRITE : 0);
    return ::fcntl(fd, F_ADD_SEALS, seals) == 0;
}

// The bytes from `first` on in a sealed shared memory block, whose
// descriptor is returned (the caller's to close): the block the allocator
// keeps them in, taken from it (still mapped here: *taken says where), or
// a new one they are copied into, sealed against writing too.
int share(const uint8_t* first, uint64_t bytes, uint64_t* offset, SSharedBlock* taken) {
    SSharedBlock block;
    const SharedBlockTaker taker = g_taker.load();
    *taken = SSharedBlock();
    if (taker && taker(first, bytes, &block)) {
        *taken = block;
        if (!seal(block.fd, false)) {
            ::close(block.fd);
            return -1;
        }
        *offset = block.offset;
        return block.fd;
    }
    const int fd = ::memfd_create("kf picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return -1;
    void* to = MAP_FAILED;
    if (::ftruncate(fd, off_t(bytes)) == 0)
        to = ::mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (to == MAP_FAILED) {
        ::close(fd);
        return -1;
    }
    std::memcpy(to, first, size_t(bytes));
    ::munmap(to, size_t(bytes));
    if (!seal(fd, true)) {
        ::close(fd);
        return -1;
    }
    *offset = 0;
    return fd;
}

// Describes the picture in `reply` and sends it with its block.
bool deliver(int socket, SDecoded& decoded, SReply* reply) {
    SPicture& p = reply->picture;
    FIBITMAP* bmp = decoded.bitmap;
    p.imageType = uint32_t(FreeImage_GetImageType(bmp));
    p.bpp = FreeImage_GetBPP(bmp);
    p.width = FreeImage_GetWidth(bmp);
    p.height = FreeImage_GetHeight(bmp);
    p.pitch = FreeImage_GetPitch(bmp);
    p.topDown = 0;
    p.redMask = FreeImage_GetRedMask(bmp);
    p.greenMask = FreeImage_GetGreenMask(bmp);
    p.blueMask = FreeImage_GetBlueMask(bmp);
    const RGBQUAD* palette = FreeImage_GetPalette(bmp);
    p.colours = p.bpp <= 8 && palette ? std::min(256u, FreeImage_GetColorsUsed(bmp)) : 0;
    if (p.colours) std::memcpy(p.palette, palette, size_t(p.colours) * 4);
    const FIICCPROFILE* profile = FreeImage_GetICCProfile(bmp);
    p.cmyk = profile && (profile->flags & FIICC_COLOR_IS_CMYK) ? 1 : 0;
    const uint8_t* first = FreeImage_GetBits(bmp);
    p.orientation = uint32_t(decoded.orientation);
    const uint64_t bytes = p.pitch * p.height;
    SSharedBlock taken;
    const int fd = first && bytes > 0 ? share(first, bytes, &p.offset, &taken) : -1;
    if (taken.fd >= 0) {
        // The picture's memory went with its block: the decoder must not
        // free it (the process ends after the delivery).
        decoded.bitmap = nullptr;
    }
    if (fd < 0) {
        reply->status = EStatus::Failed;
        return send(socket, *reply);
    }
    const bool sent = send(socket, *reply, fd);
    if (sent && taken.fd >= 0) {
        // The block the decoder wrote into is sealed against writing once
        // it is no longer mapped here: done after the answer, while the
        // program maps it (unmapping a large picture takes a while). The
        // program waits for the session's end, then looks at the seals.
        ::munmap(const_cast<uint8_t*>(first) - taken.offset, size_t(taken.size));
        seal(fd, true);
    }
    ::close(fd);
    return sent;
}

void copyText(char* to, size_t size, const std::string& text) {
    std::strncpy(to, text.c_str(), size - 1);
    to[size - 1] = '\0';
}

// The bytes in a new shared memory block sealed against every change; -1
// when it cannot be made. Filled through a mapping, as the pictures are:
// the confined decoder writes to no descriptor but its log.
int sealedCopy(const std::vector<uint8_t>& bytes) {
    const int fd = ::memfd_create("kf metadata", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return -1;
    bool filled = ::ftruncate(fd, off_t(bytes.size())) == 0;
    if (filled && !bytes.empty()) {
        void* to = ::mmap(nullptr, bytes.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        filled = to != MAP_FAILED;
        if (filled) {
            std::memcpy(to, bytes.data(), bytes.size());
            ::munmap(to, bytes.size());
        }
    }
    if (!filled || ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Answers a Metadata request: the block in a sealed memory block of its
// own, what was left out in the notes.
bool sendMetadata(int socket, const SFileBytes& file, FREE_IMAGE_FORMAT type) {
    SReply reply;
    reply.kind = ERequest::Metadata;
    reply.type = int32_t(type);
    SMetadataRead read;
    // A file of no type read here is a stored block or nothing.
    ReadMetadata(file, type == FIF_UNKNOWN, &read);
    reply.metadata.profileRefused = read.profileRefused ? 1 : 0;
    reply.metadata.leftOut = read.leftOut;
    reply.metadata.densityDpi = read.densityDpi;
    int fd = -1;
    if (read.exv.size() > kMaxMetadataBytes || read.icc.size() > kMaxMetadataBytes) {
        read.notes += (read.notes.empty() ? "" : "; ") + std::string("a block of ") + std::to_string(read.exv.size()) +
                      " bytes left out";
    } else if (!read.exv.empty()) {
        const size_t exvBytes = read.exv.size();
        read.exv.insert(read.exv.end(), read.icc.begin(), read.icc.end());
        fd = sealedCopy(read.exv);
        if (fd >= 0) {
            reply.metadata.exvBytes = exvBytes;
            reply.metadata.iccBytes = read.icc.size();
        } else {
            read.notes += (read.notes.empty() ? "" : "; ") + std::string("no memory block for it");
        }
    }
    copyText(reply.metadata.notes, sizeof reply.metadata.notes, read.notes);
    const bool sent = send(socket, reply, fd);
    if (fd >= 0) ::close(fd);
    return sent;
}

}  // namespace

void SetSharedBlockTaker(SharedBlockTaker taker) { g_taker = taker; }
void NoteMemoryBoundReached() { g_memoryBound = true; }
void SetLargeBlocksShared(bool shared) { g_largeShared.store(shared, std::memory_order_relaxed); }
bool LargeBlocksShared() { return g_largeShared.load(std::memory_order_relaxed); }
bool MemoryBoundReached() { return g_memoryBound; }

int ServeSession(int socket) {
    // Set by a test that changes a file while its walk runs.
    const bool pauseBeforeWalk = std::getenv("KF_DECODE_PAUSE_BEFORE_WALK") != nullptr;
    FreeImage_SetOutputMessage(onMessage);
    RouteTiffMessages(onMessage);
    SRequest request;
    std::string name;
    int fd = -1;
    // Waiting here, ready: the program ending (or letting it go) closes the
    // socket.
    if (!receive(socket, &request, &name, &fd)) return 0;
    SReply reply;
    reply.kind = request.kind;
    if (request.kind != ERequest::Open || fd < 0) {
        if (fd >= 0) ::close(fd);
        reply.status = EStatus::BadRequest;
        send(socket, reply);
        return kExitBadStart;
    }
    limitMemory(request.memoryLimit);
    SFileInMemory file;
    const bool opened = file.open(fd);
    ::close(fd);
    bool byContent = false;
    const FREE_IMAGE_FORMAT type = opened ? IdentifyType(file.bytes, name.c_str(), &byContent) : FIF_UNKNOWN;
    reply.type = int32_t(type);
    reply.byContent = byContent ? 1 : 0;
    reply.headerReader = type != FIF_UNKNOWN && HasHeaderReader(type) ? 1 : 0;
    reply.status = type == FIF_UNKNOWN ? EStatus::NotAnImage : EStatus::Ok;
    if (!send(socket, reply)) return 0;

    SDecoded kept;
    bool decoded = false;
    for (;;) {
        if (!receive(socket, &request, &name, &fd)) return 0;
        if (fd >= 0) ::close(fd);
        reply = SReply();
        reply.kind = request.kind;
        reply.type = int32_t(type);
        if (request.kind == ERequest::Metadata) {
            if (!sendMetadata(socket, file.bytes, type)) return 0;
            continue;
        }
        // A file of no type read here is served its metadata alone.
        if (type == FIF_UNKNOWN) {
            reply.status = EStatus::BadRequest;
            send(socket, reply);
            return 0;
        }
        if (request.kind == ERequest::Inspect) {
            // A test's pause: the file can be changed under the decoder
            // right as its walk begins (the process stops itself; a SIGCONT
            // lets it go on).
            if (pauseBeforeWalk) ::raise(SIGSTOP);
            const SWalkResult walk = WalkPhoto(type, file.bytes);
            SInspection& inspection = reply.inspection;
            inspection.verdict = walk.verdict;
            inspection.sized = walk.sized ? 1 : 0;
            inspection.width = walk.width;
            inspection.height = walk.height;
            copyText(inspection.reason, sizeof inspection.reason, walk.reason);
            reply.picture = walk.photo;
            if (!send(socket, reply)) return 0;
            continue;
        }
        // A development the decoder does not make (a colour space or a
        // tone curve out of range) is a malformed request.
        if (request.kind != ERequest::Pixels || !RawOptionsValid(request.raw)) {
            reply.status = EStatus::BadRequest;
            send(socket, reply);
            return 0;
        }
        if (!decoded) {
            decoded = true;

            g_listening = type != FIF_RAW || request.purpose != EPurpose::Preview;
            DecodePicture(type, file.bytes, request.purpose, request.raw, &kept);
            g_listening = false;
            // A decoder that says itself why no picture came out reports it
            // as the libraries' messages are reported.
            if (!kept.failure.empty() && g_report == EReport::Note) {
                g_report = kept.cutShort ? EReport::MissingData : EReport::WrongPixels;
                copyText(g_reportText, sizeof g_reportText, kept.failure);
            }
        }
        if (kept.raw) {
            SRawDevelopment& r = reply.raw;
            r.tried = 1;
            r.developed = kept.raw->developed && kept.bitmap ? 1 : 0;
            copyText(r.failure, sizeof r.failure, kept.raw->failure);
            copyText(r.make, sizeof r.make, kept.raw->make);
            copyText(r.model, sizeof r.model, kept.raw->model);
            copyText(r.library, sizeof r.library, kept.raw->library);
            r.milliseconds = uint64_t(std::max<int64_t>(0, kept.raw->milliseconds));
        }
        reply.report = g_report == EReport::MissingData   ? EReportKind::MissingData
                       : g_report == EReport::WrongPixels ? EReportKind::WrongPixels
                                                          : EReportKind::None;
        std::memcpy(reply.reportText, g_reportText, sizeof reply.reportText);
        const uint64_t w = kept.bitmap ? FreeImage_GetWidth(kept.bitmap) : 0;
        const uint64_t h = kept.bitmap ? FreeImage_GetHeight(kept.bitmap) : 0;
        reply.width = w;
        reply.height = h;
        if (kept.empty() || (kept.bitmap && !FreeImage_HasPixels(kept.bitmap)) || w == 0 || h == 0)
            reply.status = g_memoryBound ? EStatus::MemoryBound : EStatus::NotAnImage;
        else if (kept.endsEarly)
            reply.status = EStatus::EndsEarly;
        else if (w * h > request.maxPixels)
            reply.status = EStatus::TooLarge;
        // A picture the reports condemn, or one only checked, is not sent.
        if (reply.status != EStatus::Ok || reply.report != EReportKind::None || !request.deliver) {
            if (!send(socket, reply)) return 0;
            continue;
        }
        deliver(socket, kept, &reply);
        // Delivered: the session is over (the program sees it closed), and
        // the memory goes back at once.
        ::close(socket);
        return 0;
    }
}

}  // namespace kfdec
