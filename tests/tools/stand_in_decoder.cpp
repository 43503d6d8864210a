// A stand-in for kf_decode that misbehaves on purpose, for the tests of the
// program's side of a decoder session: it speaks the session's protocol
// (decoder/decode_protocol.h) and, by the name of the photo it is handed
// (what comes before the first dot), crashes, hangs, works without end,
// eats memory, lies about the picture or leaves early ("write-later" leaves
// a process behind that writes to the delivered block afterwards). "good"
// behaves. Every file is taken for a 64 x 48 PNG (the tests hand it one);
// "big" behaves with a grey 640 x 520 picture, large enough for a photo a
// batch processes. A metadata request gets no block, but from the
// "metadata-..." modes, which crash on it or hand over a block that is not
// what the reply says (and then deliver a good picture).
//
// With KF_STAND_IN_PIDS set, it appends its process id to that file when a
// session begins, so that a test can see the process is gone afterwards.
#include <FreeImage.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "decoder/decode_protocol.h"

using namespace kfdec;

namespace {

// The picture every session describes and delivers.
uint32_t g_width = 64, g_height = 48;

bool receive(int socket, SRequest* request, std::string* name) {
    std::vector<char> buffer(sizeof(SRequest) + kMaxNameBytes);
    iovec part{buffer.data(), buffer.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    msghdr m{};
    m.msg_iov = &part;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(socket, &m, MSG_CMSG_CLOEXEC);
    if (got < ssize_t(sizeof(SRequest))) return false;
    std::memcpy(request, buffer.data(), sizeof(SRequest));
    name->assign(buffer.data() + sizeof(SRequest), size_t(got) - sizeof(SRequest));
    return true;
}

void send(int socket, const SReply& reply, const std::vector<int>& fds = {}) {
    iovec part{const_cast<SReply*>(&reply), sizeof reply};
    std::vector<char> control(CMSG_SPACE(sizeof(int) * (fds.empty() ? 1 : fds.size())));
    msghdr m{};
    m.msg_iov = &part;
    m.msg_iovlen = 1;
    if (!fds.empty()) {
        m.msg_control = control.data();
        m.msg_controllen = control.size();
        cmsghdr* c = CMSG_FIRSTHDR(&m);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
        std::memcpy(CMSG_DATA(c), fds.data(), sizeof(int) * fds.size());
    }
    ::sendmsg(socket, &m, MSG_NOSIGNAL);
}

// A grey 24-bit picture of `bytes` bytes in a memfd, sealed when asked.
int pictureBlock(uint64_t bytes, bool seal) {
    const int fd = ::memfd_create("stand-in picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (::ftruncate(fd, off_t(bytes)) != 0) std::_Exit(9);
    void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    std::memset(at, 0x80, bytes);
    ::munmap(at, bytes);
    if (seal) ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK);
    return fd;
}

void hang() {
    for (;;) ::pause();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) std::_Exit(kExitBadStart);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const int socket = kSessionDescriptor;
    SRequest request;
    std::string name;
    // Ended with _Exit throughout: a sanitizer's check at the end must not
    // change the exit codes the tests look for.
    if (!receive(socket, &request, &name)) std::_Exit(0);
    if (const char* pids = std::getenv("KF_STAND_IN_PIDS")) {
        if (std::FILE* f = std::fopen(pids, "a")) {
            std::fprintf(f, "%d\n", int(::getpid()));
            std::fclose(f);
        }
    }
    const std::string mode = name.substr(0, name.find('.'));
    if (mode == "big") {
        g_width = 640;
        g_height = 520;
    }
#if !defined(__SANITIZE_ADDRESS__)
    if (request.memoryLimit > 0) {
        const rlimit bound{rlim_t(request.memoryLimit), rlim_t(request.memoryLimit)};
        ::setrlimit(RLIMIT_AS, &bound);
    }
#endif
    if (mode == "close-early") std::_Exit(3);
    SReply reply;
    reply.kind = ERequest::Open;
    reply.type = mode == "wrong-type" ? 999 : int32_t(FIF_PNG);
    reply.byContent = 1;
    reply.headerReader = 1;
    send(socket, reply);
    for (;;) {
        if (!receive(socket, &request, &name)) std::_Exit(0);
        reply = SReply();
        reply.kind = request.kind;
        reply.type = int32_t(FIF_PNG);
        if (request.kind == ERequest::Metadata) {
            if (mode == "metadata-abort") std::abort();
            SMetadataFacts& m = reply.metadata;
            std::vector<int> fds;
            if (mode.rfind("metadata-", 0) == 0) {
                // A block of 100 bytes, none of them an .exv block's.
                const int fd = ::memfd_create("stand-in metadata", MFD_CLOEXEC | MFD_ALLOW_SEALING);
                const std::string junk(100, 'x');
                if (::write(fd, junk.data(), junk.size()) != ssize_t(junk.size())) std::_Exit(9);
                if (mode != "metadata-unsealed")
                    ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE);
                m.exvBytes = mode == "metadata-huge" ? kMaxMetadataBytes + 1 : mode == "metadata-short" ? 200 : 100;
                std::strcpy(m.notes, "a note from the stand-in");
                fds.push_back(fd);
            }
            send(socket, reply, fds);
            continue;
        }
        if (request.kind == ERequest::Inspect) {
            if (mode == "header-abort") std::abort();
            if (mode == "header-hang") hang();
            reply.inspection.sized = 1;
            reply.inspection.width = g_width;
            reply.inspection.height = g_height;
            if (mode == "lying-walk") reply.inspection.verdict = EVerdict(17);
            if (mode == "sizeless-walk") reply.inspection.sized = 0;
            if (mode == "giant-walk") reply.inspection.width = uint64_t(1) << 40;
            send(socket, reply);
            continue;
        }
        if (mode == "abort") std::abort();
        if (mode == "segfault") std::raise(SIGSEGV);
        if (mode == "loop") hang();
        if (mode == "work") {
            // Busy without end, as a decoder caught in a loop.
            volatile uint64_t turns = 0;
            for (;;) turns = turns + 1;
        }
        if (mode == "allocate") {
            // Memory without end, touched, until the bound stops it (counted
            // too: under AddressSanitizer the bound is not set).
            for (uint64_t taken = 0;; taken += 64 << 20) {
                auto* p = static_cast<char*>(std::malloc(64 << 20));
                if (!p || taken > request.memoryLimit) std::_Exit(kExitMemoryBound);
                std::memset(p, 1, 64 << 20);
            }
        }
        if (mode == "leave") {
            // Closes the session and stays.
            ::close(socket);
            hang();
        }
        SPicture& p = reply.picture;
        p.imageType = FIT_BITMAP;
        p.bpp = 24;
        p.width = g_width;
        p.height = g_height;
        p.pitch = g_width * 3;
        p.redMask = FI_RGBA_RED_MASK;
        p.greenMask = FI_RGBA_GREEN_MASK;
        p.blueMask = FI_RGBA_BLUE_MASK;
        uint64_t blockBytes = p.pitch * g_height;
        bool seal = true;
        if (mode == "huge-width") p.width = 1u << 20;
        if (mode == "small-pitch") p.pitch = g_width * 3 - 4;
        if (mode == "small-block") blockBytes -= 1;
        if (mode == "no-seals") seal = false;
        if (mode == "far-offset") p.offset = blockBytes;
        if (mode == "palette") p.colours = 16;
        if (!request.deliver) {
            send(socket, reply);
            continue;
        }
        std::vector<int> fds{pictureBlock(blockBytes, seal)};
        if (mode == "no-block") fds.clear();
        if (mode == "many-blocks") {
            fds.push_back(pictureBlock(4096, true));
            fds.push_back(pictureBlock(4096, true));
        }
        if (mode == "write-later" && ::fork() == 0) {
            // A process that keeps the block (unsealed against writing) and
            // writes to it after the delivery, once the session is over.
            ::close(socket);
            void* at = ::mmap(nullptr, blockBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fds[0], 0);
            ::usleep(300 * 1000);
            if (at != MAP_FAILED) std::memset(at, 0x11, blockBytes);
            std::_Exit(0);
        }
        send(socket, reply, fds);
        std::_Exit(0);
    }
}
