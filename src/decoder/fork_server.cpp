#include "decoder/fork_server.h"

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "decoder/decode_protocol.h"

namespace kfdec {

namespace {

// In the forked decoder: its descriptors and signals as a started decoder
// has them. False when its parent is not the program (the program ended
// meanwhile): it must end then.
bool becomeDecoder(int session, int log, pid_t program) {
    // Ends with the program, as a started decoder does; the signal is asked
    // for before the look at the parent, so that the program cannot end
    // unnoticed in between.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != program) return false;
    // Its log as standard output and error, its session as descriptor 3
    // (where the server's control socket was); nothing else of the
    // server's stays open (standard input is the server's empty one).
    if (::dup2(log, STDOUT_FILENO) < 0 || ::dup2(log, STDERR_FILENO) < 0 || ::dup2(session, kSessionDescriptor) < 0)
        return false;
    if (::syscall(SYS_close_range, kSessionDescriptor + 1, ~0u, 0) != 0)
        for (int fd = kSessionDescriptor + 1; fd < 1024; ++fd) ::close(fd);
    // Every signal as a fresh program has it: none blocked, each by its
    // default (the server changed none, but owes its decoders no trust).
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s = 1; s < NSIG; ++s)
        if (s != SIGKILL && s != SIGSTOP) ::signal(s, SIG_DFL);
    return true;
}

// A file of /proc/self, whole (they state no size; a few hundred kB at
// most).
bool readProcFile(const char* path, std::string* text) {
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    char chunk[16384];
    ssize_t got = 0;
    while (text->size() < (size_t(16) << 20)) {
        got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text->append(chunk, size_t(got));
    }
    ::close(fd);
    return got == 0;
}

void reply(int control, const SForkReply& answer, int fd) {
    SendMessage(control, &answer, sizeof answer, fd);
}

}  // namespace

bool ReadyToFork(std::string* why) {
    std::string status, maps;
    if (!readProcFile("/proc/self/status", &status) || !readProcFile("/proc/self/maps", &maps) || maps.empty()) {
        *why = "its threads and memory cannot be looked at";
        return false;
    }
    const size_t threads = status.find("\nThreads:");
    if (threads == std::string::npos || std::atoi(status.c_str() + threads + 9) != 1) {
        *why = "it runs more than one thread";
        return false;
    }
    // "address perms offset device inode name" a line: a mapping both
    // shared and writable would be one memory for the server and every
    // decoder.
    for (size_t line = 0; line < maps.size();) {
        size_t end = maps.find('\n', line);
        if (end == std::string::npos) end = maps.size();
        const size_t perms = maps.find(' ', line);
        if (perms != std::string::npos && perms + 4 < end && maps[perms + 2] == 'w' && maps[perms + 4] == 's') {
            *why = "it holds writable shared memory (" + maps.substr(line, perms - line) + ")";
            return false;
        }
        line = end + 1;
    }
    return true;
}

bool ServeForks(int control, pid_t program, int* exitCode) {
    *exitCode = 0;
    for (;;) {
        SForkRequest request;
        int session = -1;
        bool cut = false;
        const ssize_t got = ReceiveMessage(control, &request, sizeof request, 0, &session, &cut);
        // The program closed its end (or is gone): the server's work is
        // done.
        if (got <= 0) {
            if (session >= 0) ::close(session);
            return false;
        }
        if (got != ssize_t(sizeof request) || cut || request.magic != kForkMagic || session < 0) {
            if (session >= 0) ::close(session);
            *exitCode = kExitBadStart;
            return false;
        }
        SForkReply answer;
        int log[2];
        if (::pipe2(log, O_CLOEXEC) != 0) {
            answer.error = errno;
            ::close(session);
            reply(control, answer, -1);
            continue;
        }
        // A raw clone: the C library's fork() has no way to make the
        // decoder the program's child. The server has a single thread, so
        // no lock is held by another one, and the C library asks the kernel
        // for the process and thread ids afresh.
        const long pid = ::syscall(SYS_clone, CLONE_PARENT | SIGCHLD, nullptr, nullptr, nullptr, nullptr);
        if (pid == 0) {
            ::close(log[0]);
            if (!becomeDecoder(session, log[1], program)) std::_Exit(kExitBadStart);
            return true;
        }
        if (pid < 0) answer.error = errno;
        else answer.pid = int32_t(pid);
        ::close(session);
        ::close(log[1]);
        reply(control, answer, pid > 0 ? log[0] : -1);
        ::close(log[0]);
    }
}

}  // namespace kfdec
