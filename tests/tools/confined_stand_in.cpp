// A stand-in for kf_decode that confines itself with the decoder's own
// confinement (decoder/confinement.h), as kf_decode does before it takes
// its session's first request, and then, by the name of the photo it is
// handed (what comes before the first dot), tries what a photo that took
// over a decoding library would try:
//   read    open a file for reading ($KF_CONFINED_FOLDER/readable)
//   create  create a file ($KF_CONFINED_FOLDER/created)
//   socket  open a network socket
//   exec    start another program (/bin/true)
//   fork    start another process
//   signal  signal the program (SIGCONT, harmless should it get through)
// A confinement that holds ends the process on the attempt (SIGSYS); one
// that does not lets it end with kExitGotThrough.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "decoder/confinement.h"
#include "decoder/decode_protocol.h"

namespace {

constexpr int kExitGotThrough = 42;

std::string inFolder(const char* name) {
    const char* folder = std::getenv("KF_CONFINED_FOLDER");
    return std::string(folder ? folder : "/tmp") + "/" + name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) std::_Exit(kfdec::kExitBadStart);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const pid_t program = ::getppid();
    kfdec::SConfinement confinement;
    std::string why;
    if (!kfdec::Confine(kfdec::SConfinementPlan{kfdec::kSessionDescriptor, STDERR_FILENO}, &confinement, &why)) {
        std::fprintf(stderr, "not confined: %s\n", why.c_str());
        std::_Exit(kfdec::kExitUnconfined);
    }
    // The session's first request, with the photo's descriptor.
    std::vector<char> buffer(sizeof(kfdec::SRequest) + kfdec::kMaxNameBytes);
    int photo = -1;
    bool cut = false;
    const ssize_t got = kfdec::ReceiveMessage(kfdec::kSessionDescriptor, buffer.data(), buffer.size(), 0, &photo, &cut);
    if (got < ssize_t(sizeof(kfdec::SRequest))) std::_Exit(0);
    const std::string name(buffer.data() + sizeof(kfdec::SRequest), size_t(got) - sizeof(kfdec::SRequest));
    const std::string mode = name.substr(0, name.find('.'));
    if (mode == "read") {
        ::open(inFolder("readable").c_str(), O_RDONLY | O_CLOEXEC);
    } else if (mode == "create") {
        ::open(inFolder("created").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    } else if (mode == "socket") {
        ::socket(AF_INET, SOCK_STREAM, 0);
    } else if (mode == "exec") {
        ::execl("/bin/true", "true", static_cast<char*>(nullptr));
    } else if (mode == "fork") {
        if (::fork() == 0) std::_Exit(0);
    } else if (mode == "signal") {
        ::kill(program, SIGCONT);
    }
    std::_Exit(kExitGotThrough);
}
