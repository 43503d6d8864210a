#include "decoder/confinement.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace kfdec {

namespace {

std::string failed(const char* what, int error = errno) { return std::string(what) + ": " + std::strerror(error); }

// Writes `text` into one of the kernel's files of /proc/self (before the
// file system goes); never through a link.
bool writeProcFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// A user namespace of its own (in which this process keeps its user and
// group, mapped to themselves), and with it a mount, network and IPC
// namespace: no network but an unconnected loopback, none of the user's
// System V IPC. The system may not let an ordinary user make them (a
// setting, a container's own filter): then the filter confines alone.
bool enterNamespaces(std::string* note) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET | CLONE_NEWIPC) != 0) {
        *note = failed("no namespaces of its own");
        return false;
    }
    // Without "deny" an ordinary user may not map its group (older kernels
    // have no such file).
    writeProcFile("/proc/self/setgroups", "deny");
    if (!writeProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
        !writeProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n")) {
        *note = failed("its user and group not mapped");
        return false;
    }
    return true;
}

// An empty file system, read-only, as the root: a small file system made
// for this process alone is mounted, made the root, and the previous root
// is let go, so that no path leads anywhere. In a mount namespace of its
// own only.
bool emptyRoot(std::string* note) {
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        *note = failed("mounts not made private");
        return false;
    }
    // Any folder that exists serves as the place of the new root.
    const char* at = nullptr;
    for (const char* folder : {"/tmp", "/mnt", "/dev"})
        if (::mount("kf_decode", folder, "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC, "mode=0555,size=4k") ==
            0) {
            at = folder;
            break;
        }
    if (!at) {
        *note = failed("no empty file system");
        return false;
    }
    // pivot_root(".", ".") stacks the old root on the new one; letting go of
    // the mount on top leaves the new root alone.
    if (::chdir(at) != 0 || ::syscall(SYS_pivot_root, ".", ".") != 0 || ::umount2(".", MNT_DETACH) != 0 ||
        ::chdir("/") != 0) {
        *note = failed("the empty file system not made the root");
        return false;
    }
    return true;
}

// Every capability let go: those of the user namespace (or, without one,
// the root user's), the bounding and the ambient set.
void dropCapabilities() {
    for (int cap = 0; ::prctl(PR_CAPBSET_READ, cap, 0, 0, 0) >= 0; ++cap) ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    ::syscall(SYS_capset, &header, data);
}

// A condition on a system call's argument `arg`: compared by `op` with `a`
// (masked by `a`, compared with `b`, for SCMP_CMP_MASKED_EQ).
scmp_arg_cmp argument(unsigned arg, scmp_compare op, scmp_datum_t a, scmp_datum_t b = 0) {
    return scmp_arg_cmp{arg, op, a, b};
}

// The filter. Its default kills the whole process; what is allowed:
class CFilter {
public:
    CFilter() : m_ctx(::seccomp_init(SCMP_ACT_KILL_PROCESS)) {}
    ~CFilter() {
        if (m_ctx) ::seccomp_release(m_ctx);
    }
    CFilter(const CFilter&) = delete;
    CFilter& operator=(const CFilter&) = delete;

    bool made() const { return m_ctx != nullptr && m_error == 0; }
    int error() const { return m_error; }
    scmp_filter_ctx ctx() const { return m_ctx; }

    // A system call by its name, with conditions on its arguments (all must
    // hold). A name the machine does not know is left out.
    void allow(const char* name, std::initializer_list<scmp_arg_cmp> conditions = {}) {
        add(SCMP_ACT_ALLOW, name, conditions);
    }
    void refuse(const char* name, int error) { add(SCMP_ACT_ERRNO(uint32_t(error)), name, {}); }
    void attribute(scmp_filter_attr which, uint32_t value) {
        if (m_ctx && m_error == 0) m_error = -::seccomp_attr_set(m_ctx, which, value);
    }

private:
    void add(uint32_t action, const char* name, std::initializer_list<scmp_arg_cmp> conditions) {
        if (!m_ctx || m_error != 0) return;
        const int call = ::seccomp_syscall_resolve_name(name);
        if (call < 0) return;
        const int rc = ::seccomp_rule_add_array(m_ctx, action, call, unsigned(conditions.size()),
                                                conditions.size() ? conditions.begin() : nullptr);
        if (rc != 0) m_error = -rc;
    }

    scmp_filter_ctx m_ctx;
    int m_error = 0;
};

bool installFilter(const SConfinementPlan& plan, std::string* why) {
    CFilter f;
    if (!f.made()) {
        *why = "no seccomp filter could be made";
        return false;
    }
    // A system call of another architecture's numbering (the 32-bit entry)
    // ends the process too; and the filter holds for every thread.
    f.attribute(SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS);
    f.attribute(SCMP_FLTATR_CTL_TSYNC, 1);
    f.attribute(SCMP_FLTATR_CTL_NNP, 1);
    const auto fd = [](int n) { return argument(0, SCMP_CMP_EQ, scmp_datum_t(n)); };

    // Memory: the heap, mappings (of the photo, of shared blocks), never
    // executable ones (no code comes in after the start), their advice.
#if !defined(__SANITIZE_ADDRESS__)
    const scmp_arg_cmp notExecutable = argument(2, SCMP_CMP_MASKED_EQ, PROT_EXEC, 0);
    f.allow("mmap", {notExecutable});
    f.allow("mprotect", {notExecutable});
#else
    f.allow("mmap");
    f.allow("mprotect");
#endif
    for (const char* call : {"munmap", "mremap", "madvise", "brk"}) f.allow(call);
    // Shared memory blocks for the picture and the allocator's large
    // blocks: made, sized, sealed, their holes found.
    f.allow("memfd_create");
    f.allow("ftruncate");
    for (const int command : {F_GETFD, F_SETFD, F_GETFL, F_ADD_SEALS, F_GET_SEALS})
        f.allow("fcntl", {argument(1, SCMP_CMP_EQ, scmp_datum_t(command))});
    // The descriptors it holds (the photo, its blocks): read, looked at,
    // closed. fstat comes as newfstatat(fd, "", AT_EMPTY_PATH); the flag
    // alone can be checked, not that the path is empty.
    for (const char* call : {"read", "pread64", "readv", "lseek", "close", "fstat"}) f.allow(call);
    f.allow("newfstatat", {argument(3, SCMP_CMP_EQ, AT_EMPTY_PATH)});
    // Its session and its log.
    for (const char* call : {"recvmsg", "sendmsg"}) f.allow(call, {fd(plan.session)});
    std::vector<int> logs{STDOUT_FILENO, STDERR_FILENO};
    if (plan.log > STDERR_FILENO) logs.push_back(plan.log);
    for (const int to : logs)
        for (const char* call : {"write", "writev"}) f.allow(call, {fd(to)});
    // Threads of its own: clone only for a thread; clone3, whose flags a
    // filter cannot see, is answered as missing, and the C library falls
    // back to clone.
    f.allow("clone", {argument(0, SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)});
    f.refuse("clone3", ENOSYS);
    for (const char* call : {"futex", "set_robust_list", "rseq", "set_tid_address", "sched_yield",
                             "sched_getaffinity", "exit", "exit_group", "gettid", "getpid", "restart_syscall"})
        f.allow(call);
    // A thread library told to pin its threads is refused rather than
    // ended (the program starts the decoder without such settings).
    f.refuse("sched_setaffinity", EPERM);
    // Signals to itself only (an abort), its own handlers and masks.
    f.allow("tgkill", {argument(0, SCMP_CMP_EQ, scmp_datum_t(::getpid()))});
    for (const char* call : {"rt_sigaction", "rt_sigprocmask", "rt_sigreturn", "sigaltstack"}) f.allow(call);
    // Clocks and randomness.
    for (const char* call : {"clock_gettime", "clock_getres", "gettimeofday", "time", "nanosleep", "clock_nanosleep",
                             "getrandom"})
        f.allow(call);
    // Its own limits: read any, and set its memory bound (the session sets
    // it); the program's CPU bound stays as the program set it.
    f.allow("prlimit64", {argument(0, SCMP_CMP_EQ, 0), argument(2, SCMP_CMP_EQ, 0)});
    f.allow("prlimit64", {argument(0, SCMP_CMP_EQ, 0), argument(1, SCMP_CMP_EQ, RLIMIT_AS)});
    // The machine's memory size (the C library's sort asks for it).
    f.allow("sysinfo");
    if (plan.as == EConfinedAs::ForkServer) {
        // The fork server forks each decoder as a sibling, a child of the
        // program (CLONE_PARENT), never a thread or anything else.
        f.allow("clone", {argument(0, SCMP_CMP_EQ, scmp_datum_t(CLONE_PARENT | SIGCHLD))});
        // What a forked decoder does before its own filter holds it: its
        // parent-death signal, a look at its parent, its descriptors moved
        // into place and the rest closed, its signals reset, its
        // descriptor bound, and its filter installed. Its own filter then
        // holds its signals to itself, as the server's filter holds the
        // server's: the decoder's pid is not known here.
        for (const int option : {PR_SET_PDEATHSIG, PR_SET_NO_NEW_PRIVS, PR_GET_SECCOMP, PR_SET_SECCOMP})
            f.allow("prctl", {argument(0, SCMP_CMP_EQ, scmp_datum_t(option))});
        for (const char* call : {"seccomp", "getppid", "dup2", "dup3", "close_range", "tgkill", "pipe2"}) f.allow(call);
        f.allow("prlimit64", {argument(0, SCMP_CMP_EQ, 0), argument(1, SCMP_CMP_EQ, RLIMIT_NOFILE)});
    }
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's reports read the process's mappings and its
    // libraries (for the names in a stack) and may go to a file of their
    // own: in the sanitizer build the file system stays, and may be opened.
    // Its runtime also tries whether memory can be read by writing it into
    // a pipe of its own.
    for (const char* call : {"open", "openat", "readlink", "readlinkat", "stat", "lstat", "access", "faccessat",
                             "getdents64", "getppid", "prctl", "sched_getparam", "sched_getscheduler", "uname",
                             "getrlimit", "setrlimit", "ioctl", "newfstatat", "pipe", "pipe2", "write", "writev"})
        f.allow(call);
#endif
    if (!f.made()) {
        *why = failed("the seccomp filter not made", f.error());
        return false;
    }
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        *why = failed("no new privileges not set");
        return false;
    }
    const int rc = ::seccomp_load(f.ctx());
    if (rc != 0) {
        *why = failed("the seccomp filter not installed", -rc);
        return false;
    }
    return true;
}

}  // namespace

bool Confine(const SConfinementPlan& plan, SConfinement* done, std::string* why) {
    *done = SConfinement();
    if (plan.as == EConfinedAs::ForkedDecoder) {
        done->note = "its namespaces are the fork server's";
    } else {
        done->namespaces = enterNamespaces(&done->note);
#if !defined(__SANITIZE_ADDRESS__)
        if (done->namespaces) done->emptyRoot = emptyRoot(&done->note);
#endif
        dropCapabilities();
    }
    // The server keeps few for itself but may give its decoders their
    // bound back (the hard limit stays theirs).
    const rlim_t own = plan.as == EConfinedAs::ForkServer ? kForkServerDescriptors : kConfinedDescriptors;
    const rlimit few{own, rlim_t(kConfinedDescriptors)};
    if (::setrlimit(RLIMIT_NOFILE, &few) != 0 && plan.as == EConfinedAs::ForkedDecoder) {
        *why = failed("its descriptor bound not set");
        return false;
    }
    return installFilter(plan, why);
}

}  // namespace kfdec
