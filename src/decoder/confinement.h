// The decoder process's confinement: what a photo crafted to take over a
// decoding library could do from inside kf_decode.
//
// Confine() is called once the libraries are started (they open their
// files, plug-ins and tables while starting) and before the first photo
// byte is read. From then on the process
//   - cannot gain privileges (no new privileges, every capability dropped);
//   - may make only the system calls decoding needs (a seccomp filter): its
//     memory, threads of its own, clocks, reading the descriptors it holds,
//     sending and receiving on its session socket, writing its log, shared
//     memory blocks and their seals. Anything else ends the process at once
//     (SIGSYS): opening or creating any file, sockets, starting programs or
//     processes, signalling or tracing other processes;
//   - where the system lets an ordinary user make namespaces: has a user
//     namespace of its own, no network, no System V IPC of the user's, and
//     an empty read-only file system as its root;
//   - holds few descriptors.
// The filter applies to every thread of the process, those started later
// included.
#pragma once

#include <string>

namespace kfdec {

// How far a confinement went (the filter is always in place once Confine
// succeeds).
struct SConfinement {
    bool namespaces = false;  // own user, mount, network and IPC namespaces
    bool emptyRoot = false;   // an empty read-only file system as the root
    std::string note;         // why a step the system refused was left out
};

// Which process is confined.
enum class EConfinedAs {
    // A decoder started on its own: every step above.
    Decoder,
    // The fork server (fork_server.h): every step above; its filter lets it
    // also fork decoders, and lets those take the first steps of their own
    // confinement (set their parent-death signal, arrange their
    // descriptors, install their own filter). Its session socket is its
    // control socket.
    ForkServer,
    // A decoder forked from the confined fork server: its namespaces, empty
    // root and dropped capabilities are the server's already; it takes its
    // own descriptor bound and its own filter, the decoder's, on top of the
    // server's.
    ForkedDecoder,
};

// The descriptors a confined decoder keeps using.
struct SConfinementPlan {
    int session = -1;  // the session socket: the only one messages go over
    int log = -1;      // its messages; standard output and error go there too
    EConfinedAs as = EConfinedAs::Decoder;
};

// Confines the calling process as described above. Call it while the
// process has a single thread: a user namespace can be entered only then
// (a process forked from a threaded one has a single thread). False, with
// the reason, when the filter could not be installed: the process must not
// read a photo then.
bool Confine(const SConfinementPlan& plan, SConfinement* done, std::string* why);

// The most descriptors a confined decoder may hold at once (its memory
// blocks each take one).
constexpr int kConfinedDescriptors = 128;
// The fork server's own (its standard ones, its control socket and the two
// a request brings); its decoders take kConfinedDescriptors again.
constexpr int kForkServerDescriptors = 16;

}  // namespace kfdec
