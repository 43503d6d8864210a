// kf_decode: reads photo files for the program, one per process.
//
// The program keeps one of these processes started and waiting; a session
// (decode_protocol.h) brings it the descriptor of the photo's file, and it
// tells the type, reads the header and metadata and decodes the pixels
// there, out of the program's reach: a decoder that crashes, corrupts
// memory, hangs or asks for more memory than its bound ends this process
// only, and the program refuses the file. The process serves that one
// session and ends.
//
// A photo crafted to take over a decoding library finds the process
// confined (confinement.h) before it reads the first byte: no files, no
// network, no other processes, no privileges.
//
// Started by the program only:
//   kf_decode --session <the program's process id>
// with its end of the session socket as descriptor 3 and its standard
// output and error going to the program's log. It dies with the program
// (the parent-death signal, and the socket's end). Or, as the fork server
// (fork_server.h) that forks such a decoder for each session:
//   kf_decode --server <the program's process id>
// with its end of the control socket as descriptor 3.
#include <FreeImage.h>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "decoder/confinement.h"
#include "decoder/decode_protocol.h"
#include "decoder/decode_session.h"
#include "decoder/fork_server.h"
#include "decoder/metadata_read.h"

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer glibc's allocator (and so the program's own, which
// keeps every block zero-filled) is replaced by the sanitizer's: it fills
// every block with zeros instead, so a picture still never holds memory the
// file did not fill.
extern "C" const char* __asan_default_options() {
    return "malloc_fill_byte=0:max_malloc_fill_size=4294967295:allocator_may_return_null=1";
}
#endif

int main(int argc, char** argv) {
    const bool server = argc == 3 && std::strcmp(argv[1], "--server") == 0;
    if (argc != 3 || (!server && std::strcmp(argv[1], "--session") != 0)) return kfdec::kExitBadStart;
    // Ends with the program, even when the program is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    char* end = nullptr;
    const long parent = std::strtol(argv[2], &end, 10);
    if (!end || *end || parent <= 0 || ::getppid() != pid_t(parent)) return kfdec::kExitBadStart;
    // A crash leaves no core file behind: a damaged photo is no fault of ours to keep.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    struct stat st {};
    if (::fstat(kfdec::kSessionDescriptor, &st) != 0 || !S_ISSOCK(st.st_mode)) return kfdec::kExitBadStart;
#if !defined(__SANITIZE_ADDRESS__)
    // Few heaps: each thread's own would reserve 64 MB of the address space
    // the memory bound counts.
    ::mallopt(M_ARENA_MAX, 2);
#endif
    // A decoder that gives up for want of memory (an exception nobody
    // catches) tells the program that its bound stopped it.
    std::set_terminate([] {
        if (kfdec::MemoryBoundReached()) std::_Exit(kfdec::kExitMemoryBound);
        std::abort();
    });
    // The libraries start while the file system is there; then the process
    // is confined, still with a single thread, and only then do threads
    // start.
    FreeImage_Initialise(FALSE);
    // Exiv2 and Little CMS load what they need from the file system now,
    // not while they read the photo; the time zone, which LibRaw's and
    // Exiv2's reading of a camera's time stamps looks up, is named and read
    // there too.
    kfdec::StartMetadataLibraries();
    kfdec::SConfinement confinement;
    std::string why;
    kfdec::EConfinedAs as = kfdec::EConfinedAs::Decoder;
    if (server) {
        // Confined as the server, it forks a decoder for each session; it
        // returns here in that decoder only, which confines itself too.
        if (!kfdec::ReadyToFork(&why) ||
            !kfdec::Confine(kfdec::SConfinementPlan{kfdec::kControlDescriptor, STDERR_FILENO,
                                                    kfdec::EConfinedAs::ForkServer},
                            &confinement, &why)) {
            std::fprintf(stderr, "kf_decode: no fork server: %s\n", why.c_str());
            std::_Exit(kfdec::kExitUnconfined);
        }
        int code = 0;
        if (!kfdec::ServeForks(kfdec::kControlDescriptor, pid_t(parent), &code)) std::_Exit(code);
        as = kfdec::EConfinedAs::ForkedDecoder;
    }
    if (!kfdec::Confine(kfdec::SConfinementPlan{kfdec::kSessionDescriptor, STDERR_FILENO, as}, &confinement, &why)) {
        std::fprintf(stderr, "kf_decode: not confined, so no photo is read: %s\n", why.c_str());
        std::_Exit(kfdec::kExitUnconfined);
    }
    kfdec::StartLargeBlockHelpers();
    const int code = kfdec::ServeSession(kfdec::kSessionDescriptor);
    // Nothing to tear down: the picture went its way.
    std::_Exit(code);
}
