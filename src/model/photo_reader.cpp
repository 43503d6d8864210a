#include "model/photo_reader.h"
#include "decoder/exif_orientation.h"
#include "decoder/fork_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <seccomp.h>
#include <sys/klog.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/log.h"
#include "core/mp_settings.h"
#include "model/image_header.h"
#include "platform/file_names.h"

extern char** environ;

namespace kfload {

// A decoder process, the program's end of its session socket and the
// reading end of its log (its standard output and error).
struct SProcess {
    pid_t pid = -1;
    int socket = -1;
    int log = -1;
};

// What a decoder of a session wrote, read so far.
struct SDecoderLog {
    std::string part;  // a line not ended yet
    int lines = 0;
};

namespace {

using kfdec::EPurpose;
using kfdec::ERequest;
using kfdec::EStatus;
using kfdec::SReply;
using kfdec::SRequest;

std::atomic<quint64> g_sessions{0};
std::atomic<bool> g_forkServer{true};
std::atomic<qint64> g_serverProcess{-1};
thread_local const std::atomic<bool>* t_stop = nullptr;

// The user's stop, or the thread's loader giving up on its file.
bool stopRequested() { return MP_UI_GetAbort() != 0 || (t_stop && t_stop->load()); }

QString logName(const QString& path) { return DisplayName(path); }

// ---------------------------------------------------------------- a decoder at work

std::atomic<int> g_stallBoundMs{kDecoderStallBoundMs};
std::atomic<int> g_processorSeconds{0};
std::atomic<bool> g_toldWithoutDecoder{false};

// What a decoder process is doing: the processor time all its threads have
// used (clock ticks), and whether one of its threads runs or waits to run,
// or waits for the disk (a photo on a slow share is read that way).
struct SActivity {
    bool known = false;
    quint64 ticks = 0;
    bool busy = false;
};

// The state letter and used processor time of a /proc stat file.
bool readStat(const char* path, char* state, quint64* ticks) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[1024];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) return false;
    text[got] = '\0';
    // The name in parentheses may hold anything; the fields follow the last
    // ')': state, then utime and stime as the 12th and 13th.
    const char* at = std::strrchr(text, ')');
    if (!at || at[1] != ' ' || !at[2]) return false;
    *state = at[2];
    at += 3;
    quint64 fields[13] = {};
    for (int i = 1; i < 13; ++i) {
        char* end = nullptr;
        fields[i] = std::strtoull(at, &end, 10);
        if (end == at) return false;
        at = end;
    }
    *ticks = fields[11] + fields[12];
    return true;
}

SActivity activityOf(pid_t pid) {
    SActivity a;
    char path[64];
    char state = 0;
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    if (!readStat(path, &state, &a.ticks)) return a;
    a.known = true;
    a.busy = state == 'R' || state == 'D';
    if (a.busy) return a;
    // Another of its threads may be the one at work.
    std::snprintf(path, sizeof path, "/proc/%d/task", int(pid));
    DIR* tasks = ::opendir(path);
    if (!tasks) return a;
    while (const dirent* e = ::readdir(tasks)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        char taskPath[320];
        quint64 ticks = 0;
        std::snprintf(taskPath, sizeof taskPath, "/proc/%d/task/%s/stat", int(pid), e->d_name);
        if (readStat(taskPath, &state, &ticks) && (state == 'R' || state == 'D')) {
            a.busy = true;
            break;
        }
    }
    ::closedir(tasks);
    return a;
}

// The processor time a request may take: a look at the type or header
// little, a decode generously by the picture's size (a 100-megapixel camera
// RAW developed on a slow core, with all its threads, takes a fraction).
constexpr quint64 kLookProcessorSeconds = 30;
constexpr quint64 kDecodeProcessorSeconds = 60;
constexpr double kProcessorSecondsPerPixel = 2e-6;

quint64 processorSeconds(const SRequest& request, qint64 pixels) {
    if (const int set = g_processorSeconds.load(); set > 0) return quint64(set);
    if (request.kind != ERequest::Pixels) return kLookProcessorSeconds;
    return kDecodeProcessorSeconds + quint64(std::ceil(double(std::max<qint64>(0, pixels)) * kProcessorSecondsPerPixel));
}

// Bounds the decoder's processor time to `seconds` more than it has used
// (its soft limit: the system ends it by SIGXCPU there). Its hard limit
// stays: only a lower one could be set again for the next request.
void boundProcessorTime(pid_t pid, quint64 seconds) {
    const SActivity a = activityOf(pid);
    const long tick = ::sysconf(_SC_CLK_TCK);
    rlimit now{};
    if (!a.known || tick <= 0 || ::prlimit(pid, RLIMIT_CPU, nullptr, &now) != 0) return;
    const quint64 used = (a.ticks + quint64(tick) - 1) / quint64(tick);
    rlim_t soft = rlim_t(used + seconds);
    if (now.rlim_max != RLIM_INFINITY) soft = std::min(soft, now.rlim_max);
    now.rlim_cur = soft;
    ::prlimit(pid, RLIMIT_CPU, &now, nullptr);
}

// The system call a decoder stopped by its confinement tried ("openat"), as
// the kernel's audit record of the kill names it, where this process may
// read the kernel's log (the record is written a moment after the kill);
// empty where it may not.
QString forbiddenCall(pid_t pid) {
    const int size = ::klogctl(10 /* SYSLOG_ACTION_SIZE_BUFFER */, nullptr, 0);
    if (size <= 0) return QString();
    std::vector<char> buffer(size_t(size) + 1);
    const QByteArray mark = " pid=" + QByteArray::number(int(pid)) + " ";
    for (int attempt = 0; attempt < 25; ++attempt) {
        if (attempt > 0) ::usleep(8000);
        const int got = ::klogctl(3 /* SYSLOG_ACTION_READ_ALL */, buffer.data(), size);
        if (got <= 0) return QString();
        const QByteArray text = QByteArray::fromRawData(buffer.data(), got);
        for (qsizetype at = text.lastIndexOf(mark); at >= 0; at = at > 0 ? text.lastIndexOf(mark, at - 1) : -1) {
            const qsizetype begin = text.lastIndexOf('\n', at) + 1;
            qsizetype end = text.indexOf('\n', at);
            if (end < 0) end = text.size();
            const QByteArray line = text.mid(begin, end - begin);
            const qsizetype arch = line.indexOf(" arch="), call = line.indexOf(" syscall=");
            if (!line.contains("type=1326") || arch < 0 || call < 0) continue;
            bool archOk = false, callOk = false;
            const uint32_t archToken = line.mid(arch + 6, line.indexOf(' ', arch + 6) - arch - 6).toUInt(&archOk, 16);
            const int number = line.mid(call + 9, line.indexOf(' ', call + 9) - call - 9).toInt(&callOk);
            if (!archOk || !callOk) continue;
            char* name = ::seccomp_syscall_resolve_num_arch(archToken, number);
            const QString found = name ? QString::fromLatin1(name) : QStringLiteral("system call %1").arg(number);
            std::free(name);
            return found;
        }
    }
    return QString();
}

// Exit codes of a decoder that could not begin: the system could not run
// the program (126, 127: not executable, a library missing), it was not
// started as it expects (another program's decoder), or it could not
// confine itself.
bool couldNotBegin(int status) {
    if (!WIFEXITED(status)) return false;
    const int code = WEXITSTATUS(status);
    return code == 126 || code == 127 || code == kfdec::kExitBadStart || code == kfdec::kExitUnconfined;
}

// The lines a decoder writes go into the program's log under the file's
// name; at most kMaxLogLines of a session (the rest is read and dropped).
constexpr int kMaxLogLines = 400;
constexpr size_t kMaxLineBytes = 2000;

void logLine(SDecoderLog& log, const QString& file, std::string line) {
    ++log.lines;
    if (log.lines > kMaxLogLines + 1) return;
    if (log.lines == kMaxLogLines + 1) {
        kf::log::write("Decoder: %s: its further lines left out\n", qPrintable(file));
        return;
    }
    // What a decoder writes is outside input too: no control characters
    // reach the log.
    for (char& c : line)
        if ((unsigned char)c < 0x20 && c != '\t') c = '?';
    kf::log::write("Decoder: %s: it writes: %s\n", qPrintable(file), line.c_str());
}

// Reads what the decoder wrote so far (the log's end never blocks); with
// `last`, a line left unfinished is written too.
void drainLog(int fd, SDecoderLog& log, const QString& file, bool last) {
    if (fd < 0) return;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        log.part.append(chunk, size_t(got));
        size_t from = 0;
        for (size_t end; (end = log.part.find('\n', from)) != std::string::npos; from = end + 1)
            logLine(log, file, log.part.substr(from, end - from));
        log.part.erase(0, from);
        if (log.part.size() > kMaxLineBytes) {
            logLine(log, file, log.part.substr(0, kMaxLineBytes));
            log.part.clear();
        }
    }
    if (last && !log.part.empty()) {
        logLine(log, file, log.part);
        log.part.clear();
    }
}

// ---------------------------------------------------------------- processes

// Ends a decoder process for good: killed (it may have ended already) and
// reaped, waiting a little at most, or not at all without `wait`; one that
// takes longer is reaped later.
void bury(SProcess p, bool wait = true);

QString signalText(int signal);

// The decoders of this process: the one kept waiting, the starts asked for,
// and the ended ones not reaped yet. Starts happen on a thread of its own
// that lives as long as the program: the parent-death signal a decoder asks
// for is tied to the thread that started it.
class CDecoderPool {
public:
    // The pool of this process (a forked child gets a new one: the parent's
    // decoders and starter are not its own).
    static CDecoderPool& instance() {
        static std::mutex lock;
        static CDecoderPool* pool = nullptr;
        static pid_t owner = 0;
        const std::lock_guard<std::mutex> guard(lock);
        if (!pool || owner != ::getpid()) {
            pool = new CDecoderPool();  // kept to the end: a decoder may be starting as the program ends
            owner = ::getpid();
        }
        return *pool;
    }

    // A started decoder of `program` waiting for its session; false (with
    // the reason) when none could be started.
    bool take(const std::string& program, SProcess* out, std::string* why) {
        std::unique_lock<std::mutex> lock(m_lock);
        reapBuried();
        if (program != m_program) {
            // Another decoder program set (a test's stand-in): the waiting
            // ones are of the old one.
            for (const SProcess& p : m_ready) m_buried.push_back(p);
            m_ready.clear();
            m_program = program;
            reapBuried();
        }
        m_keepReady = true;
        if (!m_ready.empty()) {
            *out = m_ready.front();
            m_ready.pop_front();
            m_wake.notify_all();
            return true;
        }
        SStart start;
        m_starts.push_back(&start);
        m_wake.notify_all();
        m_wake.wait(lock, [&] { return start.done; });
        *out = start.process;
        *why = start.error;
        return out->pid > 0;
    }

    void keepReady(const std::string& program) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (program != m_program) return;
        m_keepReady = true;
        m_wake.notify_all();
    }

    void setProgram(const std::string& program) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (program == m_program) return;
        for (const SProcess& p : m_ready) m_buried.push_back(p);
        m_ready.clear();
        m_program = program;
        m_wake.notify_all();
    }

    void buryLater(pid_t pid) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_buried.push_back(SProcess{pid, -1, -1});
    }

    // Until the pool's thread has nothing under way: no start asked for
    // and the decoder kept ready there (or none wanted).
    void waitIdle() {
        std::unique_lock<std::mutex> lock(m_lock);
        m_wake.wait(lock, [&] { return !m_starting && m_starts.empty() && !wantsOne(); });
    }

private:
    struct SStart {
        SProcess process;
        std::string error;
        bool done = false;
    };

    CDecoderPool() { std::thread([this] { run(); }).detach(); }

    void run() {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [&] { return !m_starts.empty() || wantsOne(); });
            const std::string program = m_program;
            SStart* start = nullptr;
            if (!m_starts.empty()) {
                start = m_starts.front();
                m_starts.pop_front();
            }
            m_starting = true;
            lock.unlock();
            SProcess p;
            std::string error;
            const bool started = startDecoder(program, &p, &error);
            lock.lock();
            m_starting = false;
            if (start) {
                start->process = p;
                start->error = error;
                start->done = true;
                m_wake.notify_all();
            } else if (started && program == m_program) {
                m_ready.push_back(p);
            } else {
                if (started) m_buried.push_back(p);
                // A program that does not start is not tried again until
                // a load asks for it.
                m_keepReady = false;
            }
            m_wake.notify_all();
        }
    }

    bool wantsOne() const { return m_keepReady && !m_program.empty() && m_ready.empty(); }

    // A decoder for one session: forked by the fork server of `program`
    // (decoder/fork_server.h), started anew when there is none or it
    // ended; the program started for the session where no server serves.
    // Called on the pool's thread only, which alone touches the server.
    bool startDecoder(const std::string& program, SProcess* out, std::string* error) {
        if (m_server.pid > 0 && (program != m_serverProgram || !g_forkServer.load())) endServer();
        if (program != m_serverProgram) {
            m_serverProgram = program;
            m_serverRefused = false;
        }
        if (g_forkServer.load() && !m_serverRefused) {
            // A server that ended or stopped answering since the last
            // session is replaced once; one that cannot start is not tried
            // again for this program.
            for (int attempt = 0; attempt < 2; ++attempt) {
                const bool fresh = m_server.pid <= 0;
                std::string why;
                // A program that cannot be started at all is told as such by
                // the start of the session's own below.
                if (fresh && !spawn(program, "--server", &m_server, &why)) break;
                g_serverProcess = m_server.pid;
                if (forkFromServer(fresh ? kServerStartMs : kServerAnswerMs, out, &why)) return true;
                endServer(&why);
                if (fresh) {
                    refuseServer(program, why);
                    break;
                }
                kf::log::write("Decoder: the fork server ended (%s); a new one starts\n", why.c_str());
            }
        }
        return spawn(program, "--session", out, error);
    }

    // A fork server's first answer comes once its libraries are started; a
    // running one answers at once. Generous bounds: they end only a server
    // that hangs or was stopped.
    static constexpr int kServerStartMs = 20000;
    static constexpr int kServerAnswerMs = 3000;

    // Asks the server for a decoder: a new session socket's end goes over,
    // the decoder's process id and its log's reading end come back. The
    // decoder must be this process's child.
    bool forkFromServer(int answerMs, SProcess* out, std::string* why) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
            *why = std::string("no socket: ") + std::strerror(errno);
            return false;
        }
        const kfdec::SForkRequest request;
        const bool sent = kfdec::SendMessage(m_server.socket, &request, sizeof request, ends[1]);
        ::close(ends[1]);
        kfdec::SForkReply reply;
        int log = -1;
        if (!sent || !serverAnswer(answerMs, &reply, &log, why)) {
            if (!sent) *why = "it takes no request";
            ::close(ends[0]);
            return false;
        }
        // Its pid names a child of this process that has not been waited
        // for (the look leaves its end, if any, to the session).
        siginfo_t info{};
        if (reply.pid <= 0 || log < 0 ||
            ::waitid(P_PID, id_t(reply.pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
            *why = reply.pid <= 0 ? std::string("no decoder forked: ") + std::strerror(reply.error)
                                  : std::string("the decoder it names is not ours");
            if (log >= 0) ::close(log);
            ::close(ends[0]);
            return false;
        }
        ::fcntl(log, F_SETFL, O_NONBLOCK);
        *out = SProcess{pid_t(reply.pid), ends[0], log};
        return true;
    }

    // The server's reply to a request, waiting `answerMs` at most.
    bool serverAnswer(int answerMs, kfdec::SForkReply* reply, int* log, std::string* why) {
        pollfd look{m_server.socket, POLLIN, 0};
        int ready = 0;
        QElapsedTimer waited;
        waited.start();
        do {
            ready = ::poll(&look, 1, int(std::max<qint64>(0, answerMs - waited.elapsed())));
        } while (ready < 0 && errno == EINTR);
        if (ready <= 0) {
            *why = "no answer within " + std::to_string(answerMs) + " ms";
            return false;
        }
        bool cut = false;
        const ssize_t got = kfdec::ReceiveMessage(m_server.socket, reply, sizeof *reply, MSG_DONTWAIT, log, &cut);
        if (got == ssize_t(sizeof *reply) && !cut && reply->magic == kfdec::kForkMagic) return true;
        *why = got == 0 ? "it ended" : "its answer is not a fork server's";
        if (*log >= 0) ::close(*log);
        *log = -1;
        // A decoder it did fork is ours to end.
        if (got == ssize_t(sizeof *reply) && reply->magic == kfdec::kForkMagic && reply->pid > 0)
            bury(SProcess{pid_t(reply->pid), -1, -1});
        return false;
    }

    // Ends the fork server (its decoders live on: they are this process's
    // children), logging what it wrote and how it ended.
    void endServer(std::string* why = nullptr) {
        if (m_server.pid <= 0) return;
        // A reply it sent before it was stopped names a decoder nobody
        // would wait for.
        kfdec::SForkReply late;
        int lateLog = -1;
        bool cut = false;
        if (kfdec::ReceiveMessage(m_server.socket, &late, sizeof late, MSG_DONTWAIT, &lateLog, &cut) ==
                ssize_t(sizeof late) &&
            late.magic == kfdec::kForkMagic && late.pid > 0)
            bury(SProcess{pid_t(late.pid), -1, -1});
        if (lateLog >= 0) ::close(lateLog);
        ::kill(m_server.pid, SIGKILL);
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 200 && (done = ::waitpid(m_server.pid, &status, WNOHANG)) == 0; ++i) ::usleep(1000);
        SDecoderLog log;
        drainLog(m_server.log, log, QStringLiteral("fork server"), true);
        if (why && done == m_server.pid) {
            if (WIFEXITED(status)) *why += ", exit code " + std::to_string(WEXITSTATUS(status));
            else if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL)
                *why += ", " + signalText(WTERMSIG(status)).toStdString();
        }
        if (done == 0) CDecoderPool::instance().buryLater(m_server.pid);
        ::close(m_server.socket);
        ::close(m_server.log);
        m_server = SProcess();
        g_serverProcess = -1;
    }

    void refuseServer(const std::string& program, const std::string& why) {
        m_serverRefused = true;
        g_serverProcess = -1;
        kf::log::write("Decoder: no fork server of %s (%s); each photo starts the decoder program\n",
                       program.c_str(), why.c_str());
    }

    // Started with posix_spawn (no copy of this threaded program's memory),
    // its end of the socket as descriptor 3, standard input empty, standard
    // output and error into a pipe the program reads into its log, nothing
    // else of ours open, every signal as a fresh program has it. `mode` is
    // its first argument: a decoder for one session, or the fork server.
    static bool spawn(const std::string& program, const char* mode, SProcess* out, std::string* error) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
            *error = std::string("no socket: ") + std::strerror(errno);
            return false;
        }
        int log[2];
        if (::pipe2(log, O_CLOEXEC) != 0) {
            *error = std::string("no pipe: ") + std::strerror(errno);
            ::close(ends[0]);
            ::close(ends[1]);
            return false;
        }
        ::fcntl(log[0], F_SETFL, O_NONBLOCK);
        // The child's descriptors land on 1 to 3: one already there would
        // keep its close-on-exec flag (dup2 onto itself changes nothing), or
        // be overwritten first.
        const auto above = [](int fd) {
            if (fd > kfdec::kSessionDescriptor) return fd;
            const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
            ::close(fd);
            return moved;
        };
        const int theirs = above(ends[1]);
        const int writes = above(log[1]);
        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, writes, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, writes, STDERR_FILENO);
        posix_spawn_file_actions_adddup2(&actions, theirs, kfdec::kSessionDescriptor);
        posix_spawn_file_actions_addclosefrom_np(&actions, kfdec::kSessionDescriptor + 1);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // The program's environment, but for the thread library's pinning of
        // its threads: the decoder's filter refuses that, and the library
        // would give up.
        std::vector<char*> environment;
        for (char** e = environ; e && *e; ++e)
            if (std::strncmp(*e, "OMP_PROC_BIND=", 14) != 0 && std::strncmp(*e, "OMP_PLACES=", 11) != 0 &&
                std::strncmp(*e, "GOMP_CPU_AFFINITY=", 18) != 0)
                environment.push_back(*e);
        environment.push_back(nullptr);
        const std::string parent = std::to_string(::getpid());
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(mode),
                        const_cast<char*>(parent.c_str()), nullptr};
        pid_t pid = -1;
        const int rc = (theirs < 0 || writes < 0)
                           ? EMFILE
                           : ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environment.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (theirs >= 0) ::close(theirs);
        if (writes >= 0) ::close(writes);
        if (rc != 0) {
            ::close(ends[0]);
            ::close(log[0]);
            *error = program + ": " + std::strerror(rc);
            return false;
        }
        out->pid = pid;
        out->socket = ends[0];
        out->log = log[0];
        return true;
    }

    void reapBuried() {
        for (size_t i = 0; i < m_buried.size();) {
            SProcess& p = m_buried[i];
            if (p.socket >= 0) {
                ::close(p.socket);
                p.socket = -1;
                ::kill(p.pid, SIGKILL);
            }
            if (p.log >= 0) {
                ::close(p.log);
                p.log = -1;
            }
            if (::waitpid(p.pid, nullptr, WNOHANG) != 0) {
                m_buried[i] = m_buried.back();
                m_buried.pop_back();
            } else {
                ++i;
            }
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::string m_program;
    bool m_keepReady = false;
    bool m_starting = false;  // the thread is starting a decoder, the lock let go
    std::deque<SProcess> m_ready;
    std::deque<SStart*> m_starts;
    std::vector<SProcess> m_buried;
    // The fork server (the pool's thread's alone).
    SProcess m_server;
    std::string m_serverProgram;
    bool m_serverRefused = false;
};

void bury(SProcess p, bool wait) {
    if (p.socket >= 0) ::close(p.socket);
    if (p.log >= 0) ::close(p.log);
    if (p.pid <= 0) return;
    ::kill(p.pid, SIGKILL);
    for (int i = 0; i < (wait ? 50 : 1); ++i) {
        if (::waitpid(p.pid, nullptr, WNOHANG) != 0) return;
        ::usleep(1000);
    }
    CDecoderPool::instance().buryLater(p.pid);
}

QString g_program;
std::mutex g_programLock;

std::string programBytes() { return kf::platform::encodeFileName(DecodeProgram()).toStdString(); }

// ---------------------------------------------------------------- checks

qint64 lineBytes(const kfdec::SPicture& p) { return (qint64(p.width) * p.bpp + 7) / 8; }

// Whether the bits per pixel are those of the image type (false for a type
// not known).
bool typeAndDepthAgree(uint32_t type, uint32_t bpp) {
    switch (FREE_IMAGE_TYPE(type)) {
        case FIT_BITMAP: return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
        case FIT_UINT16: case FIT_INT16: return bpp == 16;
        case FIT_UINT32: case FIT_INT32: case FIT_FLOAT: return bpp == 32;
        case FIT_DOUBLE: return bpp == 64;
        case FIT_COMPLEX: return bpp == 128;
        case FIT_RGB16: return bpp == 48;
        case FIT_RGBA16: return bpp == 64;
        case FIT_RGBF: return bpp == 96;
        case FIT_RGBAF: return bpp == 128;
        default: return false;
    }
}

bool masksAgree(const kfdec::SPicture& p) {
    if (FREE_IMAGE_TYPE(p.imageType) == FIT_BITMAP && p.bpp == 16)
        return (p.redMask == FI16_555_RED_MASK && p.greenMask == FI16_555_GREEN_MASK &&
                p.blueMask == FI16_555_BLUE_MASK) ||
               (p.redMask == FI16_565_RED_MASK && p.greenMask == FI16_565_GREEN_MASK &&
                p.blueMask == FI16_565_BLUE_MASK);
    if (FREE_IMAGE_TYPE(p.imageType) == FIT_BITMAP && p.bpp >= 24)
        return p.redMask == FI_RGBA_RED_MASK && p.greenMask == FI_RGBA_GREEN_MASK && p.blueMask == FI_RGBA_BLUE_MASK;
    return p.redMask == 0 && p.greenMask == 0 && p.blueMask == 0;
}

// Why the description of a delivered picture cannot be taken; empty when
// it can.
QString descriptionFault(const kfdec::SPicture& p, qint64 maxPixels) {
    if (!typeAndDepthAgree(p.imageType, p.bpp))
        return QStringLiteral("image type %1 with %2 bits per pixel").arg(p.imageType).arg(p.bpp);
    if (p.width == 0 || p.height == 0 || p.width > kMaxPictureSide || p.height > kMaxPictureSide ||
        qint64(p.width) * p.height > maxPixels)
        return QStringLiteral("a picture of %1 x %2 pixels").arg(p.width).arg(p.height);
    const qint64 line = lineBytes(p);
    if (p.pitch < quint64(line) || p.pitch > quint64(line) + 64) return QStringLiteral("rows %1 bytes apart").arg(p.pitch);
    if (!masksAgree(p)) return QStringLiteral("colour masks of a %1-bit picture").arg(p.bpp);
    if (p.colours > 256 || (p.colours > 0 && (FREE_IMAGE_TYPE(p.imageType) != FIT_BITMAP || p.bpp > 8 ||
                                               p.colours > (1u << p.bpp))))
        return QStringLiteral("a palette of %1 colours").arg(p.colours);
    if (p.topDown > 1 || p.orientation > 8 || p.cmyk > 1) return QStringLiteral("row order, orientation or kind");
    if (p.offset > (quint64(1) << 40)) return QStringLiteral("pixels at offset %1").arg(p.offset);
    return QString();
}


// Reads bytes of the block at `from` into `to`; false when it cannot (a
// block that is shorter than it was checked to be).
bool readBlock(int fd, uint8_t* to, quint64 bytes, quint64 from) {
    while (bytes > 0) {
        const ssize_t n = ::pread(fd, to, size_t(std::min<quint64>(bytes, quint64(1) << 30)), off_t(from));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        to += n;
        from += quint64(n);
        bytes -= quint64(n);
    }
    return true;
}

// The copy is read from the block (a read is a copy the system makes without
// mapping the block's pages here, which would cost more than the copy on a
// large picture), in parts side by side for a large picture.
constexpr quint64 kPartBytes = quint64(16) << 20;

// Runs work(part) for every part in [0, parts), side by side on up to three
// helper threads beside the caller when there are four parts or more (the
// cores this process may use, not the machine's). A helper that cannot be
// started leaves its parts to the others.
void inParts(quint32 parts, const std::function<void(quint32)>& work) {
    std::atomic<quint32> next{0};
    auto take = [&] {
        for (quint32 part = next++; part < parts; part = next++) work(part);
    };
    const unsigned helpers = parts >= 4 ? unsigned(std::clamp(QThread::idealThreadCount() - 1, 0, 3)) : 0;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(take);
        } catch (const std::system_error&) {
            break;
        }
    }
    take();
    for (std::thread& t : threads) t.join();
}

bool copyRows(const kfdec::SPicture& p, int fd, FIBITMAP* bmp) {
    const quint64 line = quint64(lineBytes(p));
    const bool whole = !p.topDown && p.pitch == FreeImage_GetPitch(bmp);
    // Parts of whole rows, each about kPartBytes.
    const quint32 rowsPerPart = quint32(std::max<quint64>(1, kPartBytes / std::max<quint64>(1, p.pitch)));
    const quint32 parts = (p.height + rowsPerPart - 1) / rowsPerPart;
    std::atomic<bool> ok{true};
    inParts(parts, [&](quint32 part) {
        if (!ok) return;
        const quint32 first = part * rowsPerPart, last = std::min(p.height, first + rowsPerPart);
        const quint64 from = p.offset + p.pitch * first;
        if (whole) {
            ok = ok && readBlock(fd, FreeImage_GetScanLine(bmp, int(first)), p.pitch * (last - first), from);
        } else {
            for (quint32 row = first; row < last && ok; ++row)
                ok = ok && readBlock(fd, FreeImage_GetScanLine(bmp, p.topDown ? int(p.height - 1 - row) : int(row)),
                                     line, p.offset + p.pitch * row);
        }
    });
    return ok;
}

// ---------------------------------------------------------------- pictures over the decoder's pages

// A picture whose rows are the very pages the decoder wrote, mapped here
// copy-on-write: making and filling a bitmap of its own would fault in
// every page of the picture a second time (the most of what the decoder
// process costs beyond decoding in the program) and copy it. Its bitmap is
// FreeImage's header over the mapping; FreeImage_Unload (below) unmaps the
// rows with the header, wherever in the program the bitmap is released.
struct SMappedPicture {
    FIBITMAP* bmp;
    void* base;
    size_t bytes;
    bool writeSealed;  // no process can write to the block any more
};

std::mutex g_mappedLock;
std::vector<SMappedPicture>& mappedPictures() {
    static auto* pictures = new std::vector<SMappedPicture>();  // kept to the end: bitmaps may outlive statics
    return *pictures;
}
std::atomic<int> g_mappedCount{0};

using UnloadFunction = void(DLL_CALLCONV*)(FIBITMAP*);

// FreeImage's own FreeImage_Unload, the one this program's stands in front
// of; null when it cannot be found (no picture is mapped then).
UnloadFunction libraryUnload() {
    static const UnloadFunction found = [] {
        auto* f = reinterpret_cast<UnloadFunction>(::dlsym(RTLD_NEXT, "FreeImage_Unload"));
        return f == &::FreeImage_Unload ? nullptr : f;
    }();
    return found;
}

// The pages of the mapped picture `bmp`, forgotten; {null, 0} for any other
// bitmap.
SMappedPicture forgetMapped(FIBITMAP* bmp) {
    if (!bmp || g_mappedCount.load(std::memory_order_acquire) == 0) return SMappedPicture{nullptr, nullptr, 0, false};
    const std::lock_guard<std::mutex> lock(g_mappedLock);
    std::vector<SMappedPicture>& all = mappedPictures();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].bmp == bmp) {
            const SMappedPicture found = all[i];
            all[i] = all.back();
            all.pop_back();
            g_mappedCount.fetch_sub(1, std::memory_order_release);
            return found;
        }
    return SMappedPicture{nullptr, nullptr, 0, false};
}

// How long a delivering decoder is given to seal its block against writing.
constexpr int kSealWaitMs = 1000;

// Notes that the block under the mapped picture `bmp` is sealed against
// writing.
void markWriteSealed(FIBITMAP* bmp) {
    const std::lock_guard<std::mutex> lock(g_mappedLock);
    for (SMappedPicture& m : mappedPictures())
        if (m.bmp == bmp) m.writeSealed = true;
}

// Whether `bmp` is a mapped picture whose block is not sealed against
// writing (a process holding it could still change the picture).
bool isMappedUnsealed(FIBITMAP* bmp) {
    if (g_mappedCount.load(std::memory_order_acquire) == 0) return false;
    const std::lock_guard<std::mutex> lock(g_mappedLock);
    for (const SMappedPicture& m : mappedPictures())
        if (m.bmp == bmp) return !m.writeSealed;
    return false;
}

// Makes the mapped pages of a picture present at once (they exist
// already: the decoder wrote them), rather than a fault on each first look;
// a large picture's in parts side by side (mapping pages that exist scales
// with the cores, unlike making them).
void mapPages(uint8_t* base, size_t bytes) {
#if defined(MADV_POPULATE_READ)
    constexpr int kPopulateRead = MADV_POPULATE_READ;
#else
    constexpr int kPopulateRead = 22;  // Linux 5.14; an older kernel ignores it
#endif
    constexpr size_t kMapPartBytes = size_t(8) << 20;  // a multiple of the page size
    const quint32 parts = quint32((bytes + kMapPartBytes - 1) / kMapPartBytes);
    inParts(parts, [&](quint32 part) {
        const size_t from = size_t(part) * kMapPartBytes;
        ::madvise(base + from, std::min(kMapPartBytes, bytes - from), kPopulateRead);
    });
}

// A bitmap over the delivered rows themselves, or null when this picture
// is copied instead: rows stored bottom row first at FreeImage's own pitch
// (so the bitmap is in every way the one FreeImage would make), in a block
// sealed against shrinking (which would fault the program). A block not
// sealed against writing yet is the caller's to look at again: it takes
// such a picture as its own only once the seal is there.
FIBITMAP* mapPicture(const kfdec::SPicture& p, int fd, int seals) {
    const quint64 standardPitch = (quint64(lineBytes(p)) + 3) & ~quint64(3);
    if (p.topDown || p.pitch != standardPitch || (seals & F_SEAL_SHRINK) == 0 || !libraryUnload()) return nullptr;
    const quint64 page = quint64(::sysconf(_SC_PAGESIZE));
    const quint64 first = p.offset / page * page;
    const size_t bytes = size_t(p.offset - first + p.pitch * p.height);
    // Private: the program may write to its picture (its own copies of
    // those pages then), the block stays as the decoder left it.
    void* base = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, off_t(first));
    if (base == MAP_FAILED) return nullptr;
    // FreeImage's header over the rows, not a copy of them.
    FIBITMAP* bmp = FreeImage_ConvertFromRawBitsEx(FALSE, static_cast<BYTE*>(base) + (p.offset - first),
                                                   FREE_IMAGE_TYPE(p.imageType), int(p.width), int(p.height),
                                                   int(p.pitch), p.bpp, p.redMask, p.greenMask, p.blueMask, FALSE);
    if (!bmp || FreeImage_GetPitch(bmp) != p.pitch) {
        if (bmp) FreeImage_Unload(bmp);
        ::munmap(base, bytes);
        return nullptr;
    }
    {
        const std::lock_guard<std::mutex> lock(g_mappedLock);
        mappedPictures().push_back(SMappedPicture{bmp, base, bytes, (seals & F_SEAL_WRITE) != 0});
        g_mappedCount.fetch_add(1, std::memory_order_release);
    }
    mapPages(static_cast<uint8_t*>(base), bytes);
    return bmp;
}

// The picture the decoder delivered in the shared memory block `fd`,
// checked as outside input: its description, the block's seals (it cannot
// shrink under the copy) and its size; null with the reason in *why.
FIBITMAP* takePicture(const kfdec::SPicture& p, int fd, qint64 maxPixels, QString* why) {
    *why = descriptionFault(p, maxPixels);
    if (!why->isEmpty()) return nullptr;
    const int seals = ::fcntl(fd, F_GET_SEALS);
    if (seals < 0 || !(seals & F_SEAL_SHRINK)) {
        *why = QStringLiteral("a memory block that is not sealed against shrinking");
        return nullptr;
    }
    struct stat st {};
    const quint64 end = p.offset + p.pitch * p.height;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 || quint64(st.st_size) < end) {
        *why = QStringLiteral("a memory block of %1 bytes for %2").arg(qint64(st.st_size)).arg(end);
        return nullptr;
    }
    FIBITMAP* bmp = mapPicture(p, fd, seals);
    if (!bmp) {
        bmp = FreeImage_AllocateT(FREE_IMAGE_TYPE(p.imageType), int(p.width), int(p.height), int(p.bpp), p.redMask,
                                  p.greenMask, p.blueMask);
        if (!bmp) {
            *why = QStringLiteral("no memory for %1 x %2 pixels here").arg(p.width).arg(p.height);
            return nullptr;
        }
        if (!copyRows(p, fd, bmp)) {
            FreeImage_Unload(bmp);
            *why = QStringLiteral("a memory block that cannot be read");
            return nullptr;
        }
    }
    if (p.colours > 0 && FreeImage_GetPalette(bmp))
        std::memcpy(FreeImage_GetPalette(bmp), p.palette, size_t(p.colours) * 4);
    if (p.cmyk) FreeImage_GetICCProfile(bmp)->flags |= FIICC_COLOR_IS_CMYK;
    if (p.orientation >= 1) kfdec::SetExifOrientation(bmp, WORD(p.orientation));
    return bmp;
}

QString signalText(int signal) {
    const char* name = ::strsignal(signal);
    return QStringLiteral("%1 (%2)").arg(signal).arg(QString::fromLocal8Bit(name ? name : "?"));
}

}  // namespace

// ---------------------------------------------------------------- public

QString DecodeProgram() {
    const std::lock_guard<std::mutex> lock(g_programLock);
    if (!g_program.isEmpty()) return g_program;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("kf_decode"));
}

void SetDecodeProgram(const QString& absolutePath) {
    // The decoders kept waiting for another program are let go at the next
    // session.
    const std::lock_guard<std::mutex> lock(g_programLock);
    g_program = absolutePath;
}

void KeepDecoderReady() {
    CDecoderPool& pool = CDecoderPool::instance();
    pool.setProgram(programBytes());
    pool.keepReady(programBytes());
}

void WaitForIdleDecoderPool() { CDecoderPool::instance().waitIdle(); }

quint64 DecoderSessionsBegun() { return g_sessions.load(); }

void SetDecoderForkServer(bool on) { g_forkServer = on; }
qint64 DecoderForkServer() { return g_serverProcess.load(); }

int DecoderStallBoundMs() { return g_stallBoundMs.load(); }
void SetDecoderStallBoundMs(int ms) { g_stallBoundMs = std::max(1, ms); }
void SetDecoderProcessorSeconds(int seconds) { g_processorSeconds = std::max(0, seconds); }
bool FirstRefusalWithoutDecoder() { return !g_toldWithoutDecoder.exchange(true); }

CStopScope::CStopScope(const std::atomic<bool>* stop) : m_previous(t_stop) { t_stop = stop; }
CStopScope::~CStopScope() { t_stop = m_previous; }

// The decoder process of a reader, its socket and its log.
struct CPhotoReader::SSession {
    SProcess process;
    bool ended = false;     // the process has been reaped
    bool answered = false;  // it answered a request (it began, confined)
    SDecoderLog log;
};

CPhotoReader::CPhotoReader(const QString& path) : m_path(path) {
    if (path.isEmpty()) return;
    const QByteArray name = kf::platform::encodeFileName(path);
    // Non-blocking: opening a pipe must not wait for a writer; anything but
    // a regular file, checked on the open descriptor, is let go.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_fileBytes = qint64(st.st_size);
    m_changedSeconds = qint64(st.st_mtim.tv_sec);
    m_changedNanoseconds = qint64(st.st_mtim.tv_nsec);
    m_device = quint64(st.st_dev);
    m_inode = quint64(st.st_ino);
}

CPhotoReader::~CPhotoReader() {
    close();
    if (m_fd >= 0) ::close(m_fd);
}

QString CPhotoReader::changeSinceOpen() const {
    struct stat now {};
    if (::fstat(m_fd, &now) != 0) return QStringLiteral("it cannot be looked at any more");
    if (qint64(now.st_size) != m_fileBytes)
        return QStringLiteral("%1 bytes where it had %2").arg(qint64(now.st_size)).arg(m_fileBytes);
    if (qint64(now.st_mtim.tv_sec) != m_changedSeconds || qint64(now.st_mtim.tv_nsec) != m_changedNanoseconds)
        return QStringLiteral("written to");
    // Another file put in its place under its name (a file moved away or
    // deleted meanwhile is still the one that was read whole).
    struct stat named {};
    if (::stat(kf::platform::encodeFileName(m_path).constData(), &named) == 0 &&
        (quint64(named.st_dev) != m_device || quint64(named.st_ino) != m_inode))
        return QStringLiteral("replaced by another file");
    return QString();
}

void CPhotoReader::close() { endSession(true); }

void CPhotoReader::endSession(bool wait) {
    if (!m_session) return;
    // Its last lines (written after its last answer) first.
    drainLog(m_session->process.log, m_session->log, logName(m_path), true);
    SProcess p = m_session->process;
    if (m_session->ended) p.pid = -1;
    m_session.reset();
    bury(p, wait);
}

qint64 CPhotoReader::decoderProcess() const { return m_session && !m_session->ended ? m_session->process.pid : -1; }

void CPhotoReader::end(bool wait) {
    m_ended = true;
    endSession(wait);
}

EDecoderAnswer CPhotoReader::ask(const SRequest& request, const QByteArray& name, int boundMs, SReply* reply, int* fd) {
    const EDecoderAnswer answer = exchange(request, name, boundMs, reply, fd);
    if (answer == EDecoderAnswer::Stopped || m_fd < 0) return answer;
    // Whatever the decoder said (or how it ended: a file that shrank under
    // it may have ended it with a signal), a file that is not the one it
    // was given any more is refused as such.
    const QString change = changeSinceOpen();
    if (change.isEmpty()) return answer;
    kf::log::write("Decoder: %s: the file changed while it was read (%s)\n", qPrintable(logName(m_path)),
                   qPrintable(change));
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
    end();
    return EDecoderAnswer::Changed;
}

EDecoderAnswer CPhotoReader::waitForAnswer(int boundMs) {
    const QString file = logName(m_path);
    const SProcess p = m_session->process;
    // Waited for in short steps, its log read meanwhile: the user's stop
    // ends the decoder at once; one that neither answers nor works (no
    // processor time used, no thread running or reading) is ended after
    // the stall bound; the time bound is an outer guard. Its processor time
    // is bounded by the system (SIGXCPU).
    QElapsedTimer clock, sinceWork, sinceLook;
    clock.start();
    sinceWork.start();
    sinceLook.start();
    quint64 ticks = ~quint64(0);
    const int stallMs = g_stallBoundMs.load();
    for (;;) {
        if (stopRequested()) {
            end();
            return EDecoderAnswer::Stopped;
        }
        const qint64 left = qint64(boundMs) - clock.elapsed();
        if (left <= 0) {
            drainLog(p.log, m_session->log, file, true);
            kf::log::write("Decoder: %s: no answer within %d ms, ended\n", qPrintable(file), boundMs);
            end();
            return EDecoderAnswer::Failed;
        }
        if (sinceLook.elapsed() >= std::min(200, stallMs / 4 + 1)) {
            sinceLook.restart();
            const SActivity a = activityOf(p.pid);
            if (!a.known || a.busy || a.ticks != ticks) {
                ticks = a.ticks;
                sinceWork.restart();
            } else if (sinceWork.elapsed() >= stallMs) {
                drainLog(p.log, m_session->log, file, true);
                kf::log::write("Decoder: %s: the decoder stopped answering (no work for %lld ms), ended\n",
                               qPrintable(file), (long long)sinceWork.elapsed());
                end();
                return EDecoderAnswer::Failed;
            }
        }
        pollfd wait[2] = {{p.socket, POLLIN, 0}, {p.log, POLLIN, 0}};
        const int ready = ::poll(wait, p.log >= 0 ? 2 : 1, int(std::min<qint64>(20, left)));
        if (ready < 0 && errno != EINTR) {
            end();
            return EDecoderAnswer::Failed;
        }
        if (ready > 0 && wait[1].revents) drainLog(p.log, m_session->log, file, false);
        if (ready > 0 && wait[0].revents) return EDecoderAnswer::Ok;
    }
}

EDecoderAnswer CPhotoReader::endWithoutAnswer(const QString& file) {
    const SProcess p = m_session->process;
    QString what = QStringLiteral("ended the session without an answer");
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    pid_t done = 0;
    // Its last words (a sanitizer's report may be long) are read while it
    // ends.
    while ((done = ::waitpid(p.pid, &status, WNOHANG)) == 0 && waited.elapsed() < 1000 && !stopRequested()) {
        drainLog(p.log, m_session->log, file, false);
        ::usleep(2000);
    }
    drainLog(p.log, m_session->log, file, true);
    bool noDecoder = false;
    if (done == p.pid) {
        m_session->ended = true;
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) {
            const QString call = forbiddenCall(p.pid);
            what = QStringLiteral("the decoder was stopped by its confinement: ") +
                   (call.isEmpty() ? QStringLiteral("a system call it may not make") : call);
        } else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
            what = QStringLiteral("the decoder used up its processor time, ended");
        } else if (WIFSIGNALED(status)) {
            what = QStringLiteral("the decoder was ended by signal ") + signalText(WTERMSIG(status));
        } else if (!m_session->answered && couldNotBegin(status)) {
            noDecoder = true;
            what = QStringLiteral("the decoder program could not begin (exit code %1)").arg(WEXITSTATUS(status));
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == kfdec::kExitMemoryBound) {
            what = QStringLiteral("the decoder reached its memory bound");
        } else if (WIFEXITED(status)) {
            what = QStringLiteral("the decoder ended with exit code %1").arg(WEXITSTATUS(status));
        }
    }
    const bool stopped = stopRequested();
    end();
    if (stopped) return EDecoderAnswer::Stopped;
    kf::log::write("Decoder: %s: %s\n", qPrintable(file), qPrintable(what));
    return noDecoder ? EDecoderAnswer::NoDecoder : EDecoderAnswer::Failed;
}

EDecoderAnswer CPhotoReader::endOfUnanswered(const QString& file) {
    const SProcess p = m_session->process;
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 100 && (done = ::waitpid(p.pid, &status, WNOHANG)) == 0; ++i) ::usleep(1000);
    if (done != p.pid) return EDecoderAnswer::Ok;
    m_session->ended = true;
    if (!couldNotBegin(status)) return EDecoderAnswer::Ok;
    drainLog(p.log, m_session->log, file, true);
    kf::log::write("Decoder: %s: the decoder program could not begin (exit code %d)\n", qPrintable(file),
                   WEXITSTATUS(status));
    end();
    return EDecoderAnswer::NoDecoder;
}

EDecoderAnswer CPhotoReader::exchange(const SRequest& request, const QByteArray& name, int boundMs, SReply* reply,
                                      int* fd) {
    *fd = -1;
    if (m_ended) return EDecoderAnswer::Failed;
    const QString file = logName(m_path);
    // The session begins with the first request: a decoder kept waiting
    // takes it (one that died while it waited is replaced once).
    for (int attempt = 0; !m_session; ++attempt) {
        SProcess p;
        std::string why;
        if (!CDecoderPool::instance().take(programBytes(), &p, &why)) {
            kf::log::write("Decoder: %s: no decoder process (%s)\n", qPrintable(file), why.c_str());
            end();
            return EDecoderAnswer::NoDecoder;
        }
        m_session = std::make_unique<SSession>();
        m_session->process = p;
        ++g_sessions;
        QByteArray message(reinterpret_cast<const char*>(&request), sizeof request);
        message += name;
        if (kfdec::SendMessage(p.socket, message.constData(), size_t(message.size()), m_fd)) break;
        // It ended while it waited: one that could not begin is no
        // decoder; another one is tried once.
        if (const EDecoderAnswer gone = endOfUnanswered(file); gone != EDecoderAnswer::Ok) return gone;
        close();
        if (attempt >= 1) {
            kf::log::write("Decoder: %s: the decoder process took no request\n", qPrintable(file));
            end();
            return EDecoderAnswer::Failed;
        }
    }
    const SProcess p = m_session->process;
    if (request.kind != ERequest::Open && !kfdec::SendMessage(p.socket, &request, sizeof request)) {
        kf::log::write("Decoder: %s: the decoder process took no request\n", qPrintable(file));
        end();
        return EDecoderAnswer::Failed;
    }
    boundProcessorTime(p.pid, processorSeconds(request, m_pixelsAhead > 0 ? m_pixelsAhead : qint64(request.maxPixels)));
    if (const EDecoderAnswer waited = waitForAnswer(boundMs); waited != EDecoderAnswer::Ok) return waited;
    // One message; anything else it carries is closed.
    std::vector<char> buffer(sizeof(SReply) + 1);
    bool cut = false;
    const ssize_t got = kfdec::ReceiveMessage(p.socket, buffer.data(), buffer.size(), MSG_DONTWAIT, fd, &cut);
    if (got <= 0) {
        // The decoder closed the session without an answer: it ended (a
        // crash, an abort, its memory bound, its confinement or processor
        // time) or let go of the socket.
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
        return endWithoutAnswer(file);
    }
    if (got != ssize_t(sizeof(SReply)) || cut) {
        kf::log::write("Decoder: %s: an answer of %lld bytes refused\n", qPrintable(file), (long long)got);
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
        end();
        return EDecoderAnswer::Failed;
    }
    std::memcpy(reply, buffer.data(), sizeof(SReply));
    drainLog(p.log, m_session->log, file, false);
    if (reply->magic != kfdec::kProtocolMagic || reply->kind != request.kind) {
        kf::log::write("Decoder: %s: an answer to another question refused\n", qPrintable(file));
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
        end();
        return EDecoderAnswer::Failed;
    }
    reply->reportText[sizeof reply->reportText - 1] = '\0';
    reply->raw.failure[sizeof reply->raw.failure - 1] = '\0';
    reply->raw.make[sizeof reply->raw.make - 1] = '\0';
    reply->raw.model[sizeof reply->raw.model - 1] = '\0';
    reply->raw.library[sizeof reply->raw.library - 1] = '\0';
    // A decoder that answers is there: a later failure to start one is told
    // in full again.
    m_session->answered = true;
    g_toldWithoutDecoder = false;
    switch (reply->status) {
        case EStatus::Ok: return EDecoderAnswer::Ok;
        case EStatus::NotAnImage: return EDecoderAnswer::NotAnImage;
        case EStatus::EndsEarly: return EDecoderAnswer::EndsEarly;
        case EStatus::TooLarge: return EDecoderAnswer::TooLarge;
        case EStatus::MemoryBound:
            kf::log::write("Decoder: %s: the decoder reached its memory bound\n", qPrintable(file));
            return EDecoderAnswer::Failed;
        default:
            kf::log::write("Decoder: %s: the decoder failed (status %u)\n", qPrintable(file), unsigned(reply->status));
            return EDecoderAnswer::Failed;
    }
}

namespace {

// The memory a decoder may use: what a picture of the largest allowed size
// takes there (16 bytes a pixel is FreeImage's widest pixel type; a camera
// RAW development takes about as much) and the program's own footprint, but
// never more than the machine can give now. A decoder that asks for more
// gets no memory and fails; the file then is refused rather than filling
// the machine.
constexpr qint64 kChildBaseBytes = qint64(384) << 20;
constexpr qint64 kChildBytesPerPixel = 16;

quint64 decoderMemoryLimit() {
    qint64 limit = kChildBaseBytes + std::max<qint64>(0, MaxPicturePixels()) * kChildBytesPerPixel;
    const qint64 available = AvailableMemoryBytes();
    if (available > 0) limit = std::min(limit, kChildBaseBytes + available);
    return quint64(limit);
}

}  // namespace

EDecoderAnswer CPhotoReader::identify(int boundMs, FREE_IMAGE_FORMAT* type, bool* byContent, bool* headerReader) {
    *type = FIF_UNKNOWN;
    *byContent = false;
    *headerReader = false;
    if (m_fd < 0) return EDecoderAnswer::NotAnImage;
    SRequest request;
    request.kind = ERequest::Open;
    request.memoryLimit = decoderMemoryLimit();
    // The name's last bytes: its ending tells the type of a file whose
    // content does not.
    QByteArray name = kf::platform::encodeFileName(QFileInfo(m_path).fileName());
    if (name.size() > qsizetype(kfdec::kMaxNameBytes)) name = name.right(qsizetype(kfdec::kMaxNameBytes));
    request.nameBytes = uint32_t(name.size());
    SReply reply;
    int fd = -1;
    const EDecoderAnswer answer = ask(request, name, boundMs, &reply, &fd);
    if (fd >= 0) ::close(fd);
    if (answer != EDecoderAnswer::Ok) return answer;
    const FREE_IMAGE_FORMAT fif = FREE_IMAGE_FORMAT(reply.type);
    if (fif <= FIF_UNKNOWN || fif >= FreeImage_GetFIFCount() || !FreeImage_FIFSupportsReading(fif)) {
        kf::log::write("Decoder: %s: a type not known refused (%d)\n", qPrintable(logName(m_path)), int(reply.type));
        end();
        return EDecoderAnswer::Failed;
    }
    *type = m_type = fif;
    *byContent = reply.byContent != 0;
    *headerReader = m_headerReader = reply.headerReader != 0;
    return EDecoderAnswer::Ok;
}

EDecoderAnswer CPhotoReader::inspect(int boundMs, SInspected* out) {
    SRequest request;
    request.kind = ERequest::Inspect;
    SReply reply;
    int fd = -1;
    const EDecoderAnswer answer = ask(request, QByteArray(), boundMs, &reply, &fd);
    if (fd >= 0) ::close(fd);
    if (answer != EDecoderAnswer::Ok) return answer;
    // The verdict is one of the walk's; a size is there exactly when the
    // look got as far as the header (a verdict that holds needs one), each
    // side at least 1 and within 32 bits.
    const kfdec::SInspection& i = reply.inspection;
    const bool sizeRight =
        i.sized == 0 || (i.sized == 1 && i.width >= 1 && i.height >= 1 && i.width <= 0xFFFFFFFFull &&
                         i.height <= 0xFFFFFFFFull);
    if (uint32_t(i.verdict) >= kfdec::kVerdictCount || !sizeRight ||
        (i.verdict == kfdec::EVerdict::Holds && i.sized == 0) ||
        (i.verdict == kfdec::EVerdict::NoSize && i.sized != 0)) {
        kf::log::write("Decoder: %s: an inspection refused (verdict %u, size %u: %llu x %llu)\n",
                       qPrintable(logName(m_path)), unsigned(i.verdict), unsigned(i.sized),
                       (unsigned long long)i.width, (unsigned long long)i.height);
        end();
        return EDecoderAnswer::Failed;
    }
    reply.inspection.reason[sizeof reply.inspection.reason - 1] = '\0';
    out->verdict = i.verdict;
    out->sized = i.sized == 1;
    out->width = out->sized ? qint64(i.width) : 0;
    out->height = out->sized ? qint64(i.height) : 0;
    out->reason = QString::fromUtf8(i.reason);
    m_pixelsAhead = out->width * out->height;
    return EDecoderAnswer::Ok;
}

EDecoderAnswer CPhotoReader::metadata(int boundMs, QByteArray* exv, QByteArray* icc, kfdec::SMetadataFacts* facts) {
    exv->clear();
    icc->clear();
    *facts = kfdec::SMetadataFacts();
    SRequest request;
    request.kind = ERequest::Metadata;
    SReply reply;
    int fd = -1;
    // Not looked at for a change of the file here: the pixels' request that
    // follows in the session compares the file with the one opened, and a
    // photo changed meanwhile is refused there with its metadata.
    const EDecoderAnswer answer = exchange(request, QByteArray(), boundMs, &reply, &fd);
    struct SClose {
        int fd;
        ~SClose() {
            if (fd >= 0) ::close(fd);
        }
    } closing{fd};
    if (answer != EDecoderAnswer::Ok) return answer;
    *facts = reply.metadata;
    facts->notes[sizeof facts->notes - 1] = '\0';
    if (!std::isfinite(facts->densityDpi) || facts->densityDpi < 0) facts->densityDpi = 0;
    const quint64 exvBytes = facts->exvBytes, iccBytes = facts->iccBytes;
    facts->exvBytes = facts->iccBytes = 0;
    if (exvBytes == 0) return EDecoderAnswer::Ok;
    // The block is outside input like the pixels: bounded, in a memory
    // block nobody can change any more, and read whole.
    const int wanted = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;
    struct stat st {};
    QString why;
    if (exvBytes > kfdec::kMaxMetadataBytes || iccBytes > kfdec::kMaxMetadataBytes)
        why = QStringLiteral("a block of %1 and a profile of %2 bytes").arg(exvBytes).arg(iccBytes);
    else if (fd < 0)
        why = QStringLiteral("a block without its memory");
    else if ((::fcntl(fd, F_GET_SEALS) & wanted) != wanted)
        why = QStringLiteral("a memory block that is not sealed");
    else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || quint64(st.st_size) != exvBytes + iccBytes)
        why = QStringLiteral("a memory block of another size than told");
    QByteArray bytes;
    if (why.isEmpty()) {
        try {
            bytes.resize(qsizetype(exvBytes + iccBytes));
        } catch (const std::bad_alloc&) {
            why = QStringLiteral("no memory for its %1 bytes").arg(exvBytes + iccBytes);
        }
    }
    qint64 done = 0;
    while (why.isEmpty() && done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) why = QStringLiteral("a memory block that cannot be read");
        else done += n;
    }
    if (!why.isEmpty()) {
        kf::log::write("Decoder: %s: the metadata refused: %s\n", qPrintable(logName(m_path)), qPrintable(why));
        return EDecoderAnswer::Ok;
    }
    *exv = bytes.left(qsizetype(exvBytes));
    *icc = bytes.mid(qsizetype(exvBytes));
    facts->exvBytes = exvBytes;
    facts->iccBytes = iccBytes;
    return EDecoderAnswer::Ok;
}

bool CPhotoReader::reopen(int boundMs) {
    if (m_fd < 0 || m_type == FIF_UNKNOWN) return false;
    close();
    m_ended = false;
    const FREE_IMAGE_FORMAT before = m_type;
    FREE_IMAGE_FORMAT type = FIF_UNKNOWN;
    bool byContent = false, headerReader = false;
    if (identify(boundMs, &type, &byContent, &headerReader) == EDecoderAnswer::Ok && type == before) return true;
    end();
    return false;
}

EDecoderAnswer CPhotoReader::check(int boundMs, qint64 maxPixels, SDecoderNotes* notes) {
    SRequest request;
    request.kind = ERequest::Pixels;
    request.purpose = EPurpose::Photo;
    request.deliver = 0;
    request.maxPixels = quint64(std::max<qint64>(0, maxPixels));
    SReply reply;
    int fd = -1;
    const EDecoderAnswer answer = ask(request, QByteArray(), boundMs, &reply, &fd);
    if (fd >= 0) ::close(fd);
    if (notes) {
        notes->report = reply.report;
        notes->reportText = QString::fromUtf8(reply.reportText);
        notes->raw = reply.raw;
    }
    return answer;
}

FIBITMAP* CPhotoReader::pixels(EPurpose purpose, int boundMs, qint64 maxPixels, EDecoderAnswer* answer,
                               SDecoderNotes* notes, const kfdec::SRawOptions& raw) {
    SRequest request;
    request.kind = ERequest::Pixels;
    request.purpose = purpose;
    request.deliver = 1;
    request.maxPixels = quint64(std::max<qint64>(0, maxPixels));
    request.raw = raw;
    SReply reply;
    int fd = -1;
    *answer = ask(request, QByteArray(), boundMs, &reply, &fd);
    if (notes) {
        notes->report = reply.report;
        notes->reportText = QString::fromUtf8(reply.reportText);
        notes->raw = reply.raw;
    }
    FIBITMAP* bmp = nullptr;
    if (*answer == EDecoderAnswer::Ok && reply.report == kfdec::EReportKind::None) {
        if (fd < 0) {
            kf::log::write("Decoder: %s: a picture without its pixels refused\n", qPrintable(logName(m_path)));
            *answer = EDecoderAnswer::Failed;
        } else {
            QString why;
            bmp = takePicture(reply.picture, fd, maxPixels, &why);
            if (!bmp) {
                kf::log::write("Decoder: %s: the picture refused: %s\n", qPrintable(logName(m_path)), qPrintable(why));
                *answer = EDecoderAnswer::Failed;
            }
        }
    }
    // A picture mapped from the block the decoder wrote into is the
    // program's only once that block is sealed against writing: the decoder
    // seals it as soon as it no longer maps it itself, and then lets go of
    // the session. Waited for here (the session's end), a little at most;
    // an unsealed block's picture is copied after all, so that no process
    // can change the program's picture afterwards.
    if (bmp && m_session && isMappedUnsealed(bmp)) {
        QElapsedTimer clock;
        clock.start();
        pollfd session{m_session->process.socket, POLLIN, 0};
        while (!stopRequested() && clock.elapsed() < kSealWaitMs && ::poll(&session, 1, 5) == 0) {
        }
        const int seals = ::fcntl(fd, F_GET_SEALS);
        if (seals >= 0 && (seals & F_SEAL_WRITE)) markWriteSealed(bmp);
    }
    // Closing a copied block gives its pages back, which takes a while for a
    // large picture: done aside, the picture is the caller's at once. (A
    // mapped picture keeps its pages until it is unloaded.)
    if (fd >= 0) std::thread([fd] { ::close(fd); }).detach();
    // The session is over: the decoder ends. One that delivered ends on its
    // own, giving back its memory, which takes a while: it is not waited for.
    end(bmp == nullptr);
    if (bmp && isMappedUnsealed(bmp)) {
        FIBITMAP* own = FreeImage_Clone(bmp);
        FreeImage_Unload(bmp);
        bmp = own;
        if (!bmp) {
            kf::log::write("Decoder: %s: no memory for a copy of the picture here\n", qPrintable(logName(m_path)));
            *answer = EDecoderAnswer::Failed;
        }
    }
    return bmp;
}

}  // namespace kfload

// Every bitmap of the program is released here (FreeImage's own release
// stands behind this one): a picture over the decoder's pages gives them
// back with its header.
extern "C" DLL_API void DLL_CALLCONV FreeImage_Unload(FIBITMAP* dib) {
    const kfload::SMappedPicture mapped = kfload::forgetMapped(dib);
    const kfload::UnloadFunction unload = kfload::libraryUnload();
    if (!unload) {
        // Cannot be: FreeImage is a library of this program's.
        std::fputs("FreeImage_Unload: FreeImage's own release not found\n", stderr);
        std::abort();
    }
    unload(dib);
    if (mapped.base) ::munmap(mapped.base, mapped.bytes);
}
