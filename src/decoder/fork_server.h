// The fork server: a decoder that is ready, and gives each photo a fresh
// process of its own by forking instead of starting the decoder program.
//
// Starting kf_decode for a photo costs an exec, the linking of its
// libraries and their start (FreeImage with its plug-ins, LibRaw, the time
// zone) before the first byte is read. The program instead starts one
//   kf_decode --server <the program's process id>
// with its end of a control socket (SOCK_SEQPACKET) as descriptor 3. It
// starts the libraries as a decoder does, confines itself
// (EConfinedAs::ForkServer) and, still with a single thread, waits for
// requests. Each request brings the program's end of a new session socket;
// the server forks a decoder for it and replies with the decoder's process
// id and the reading end of the decoder's log (a pipe whose writing end is
// the decoder's standard output and error).
//
// The decoder is forked as the program's own child (CLONE_PARENT): the
// program waits for it, reads its exit status and bounds its processor
// time as for a decoder it started itself, and it ends with the program.
// It keeps only its session socket (descriptor 3) and its log, takes its
// own filter on top of the server's and serves its one session as a
// started decoder does: one photo per process, whatever a photo does to it
// touches no other photo and not the server. The server never reads a
// photo: its memory stays as it was when it started.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace kfdec {

// The server's end of its control socket.
constexpr int kControlDescriptor = 3;

constexpr uint32_t kForkMagic = 0x4B46464Bu;  // "KFFK"

// A request: the session socket's end attached.
struct SForkRequest {
    uint32_t magic = kForkMagic;
    uint32_t spare = 0;
};

// Its reply: the decoder's process id (0 with the error number when none
// could be forked); the log's reading end attached with a decoder.
struct SForkReply {
    uint32_t magic = kForkMagic;
    int32_t pid = 0;
    int32_t error = 0;
    uint32_t spare = 0;
};

// Whether this process may serve as a fork server: a single thread (a fork
// takes only the calling one along), and no shared memory it could write
// (it would be shared by all its decoders). Called before the confinement,
// while /proc can be read; else false with the reason.
bool ReadyToFork(std::string* why);

// Serves fork requests on `control` until the program closes its end.
// Returns false in the server, which then ends with *exitCode; returns
// true in a forked decoder: its session socket is kSessionDescriptor, its
// log standard output and error, every other descriptor closed, its
// signals as a started program has them, its parent-death signal set and
// its parent checked to be `program`. It still has to confine itself
// (EConfinedAs::ForkedDecoder).
bool ServeForks(int control, pid_t program, int* exitCode);

}  // namespace kfdec
