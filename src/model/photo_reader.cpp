#include "model/photo_reader.h"
#include "decoder/exif_orientation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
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

// A decoder process and the program's end of its session socket.
struct SProcess {
    pid_t pid = -1;
    int socket = -1;
};

namespace {

using kfdec::EPurpose;
using kfdec::ERequest;
using kfdec::EStatus;
using kfdec::SReply;
using kfdec::SRequest;

std::atomic<quint64> g_sessions{0};
thread_local const std::atomic<bool>* t_stop = nullptr;

// The user's stop, or the thread's loader giving up on its file.
bool stopRequested() { return MP_UI_GetAbort() != 0 || (t_stop && t_stop->load()); }

QString logName(const QString& path) { return DisplayName(path); }

// ---------------------------------------------------------------- processes

// Ends a decoder process for good: killed (it may have ended already) and
// reaped, waiting a little at most, or not at all without `wait`; one that
// takes longer is reaped later.
void bury(SProcess p, bool wait = true);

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
        m_buried.push_back(SProcess{pid, -1});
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
            lock.unlock();
            SProcess p;
            std::string error;
            const bool started = spawn(program, &p, &error);
            lock.lock();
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
        }
    }

    bool wantsOne() const { return m_keepReady && !m_program.empty() && m_ready.empty(); }

    // Started with posix_spawn (no copy of this threaded program's memory),
    // its end of the socket as descriptor 3, nothing else of ours open,
    // standard output discarded, every signal as a fresh program has it.
    static bool spawn(const std::string& program, SProcess* out, std::string* error) {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
            *error = std::string("no socket: ") + std::strerror(errno);
            return false;
        }
        int theirs = ends[1];
        if (theirs == kfdec::kSessionDescriptor) {
            theirs = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
            ::close(ends[1]);
        }
        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_adddup2(&actions, theirs, kfdec::kSessionDescriptor);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&actions, kfdec::kSessionDescriptor + 1);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const std::string parent = std::to_string(::getpid());
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--session"),
                        const_cast<char*>(parent.c_str()), nullptr};
        pid_t pid = -1;
        const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(theirs);
        if (rc != 0) {
            ::close(ends[0]);
            *error = program + ": " + std::strerror(rc);
            return false;
        }
        out->pid = pid;
        out->socket = ends[0];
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
    std::deque<SProcess> m_ready;
    std::deque<SStart*> m_starts;
    std::vector<SProcess> m_buried;
};

void bury(SProcess p, bool wait) {
    if (p.socket >= 0) ::close(p.socket);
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

quint64 DecoderSessionsBegun() { return g_sessions.load(); }

CStopScope::CStopScope(const std::atomic<bool>* stop) : m_previous(t_stop) { t_stop = stop; }
CStopScope::~CStopScope() { t_stop = m_previous; }

// The decoder process of a reader and its socket.
struct CPhotoReader::SSession {
    SProcess process;
    bool ended = false;  // the process has been reaped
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
    SProcess p = m_session->process;
    if (m_session->ended) p.pid = -1;
    m_session.reset();
    bury(p, wait);
}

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
            return EDecoderAnswer::Failed;
        }
        m_session = std::make_unique<SSession>();
        m_session->process = p;
        ++g_sessions;
        QByteArray message(reinterpret_cast<const char*>(&request), sizeof request);
        message += name;
        if (kfdec::SendMessage(p.socket, message.constData(), size_t(message.size()), m_fd)) break;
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
    // The answer, waited for in short steps: the user's stop ends the
    // decoder at once, the time bound ends it after its time.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (stopRequested()) {
            end();
            return EDecoderAnswer::Stopped;
        }
        const qint64 left = qint64(boundMs) - clock.elapsed();
        if (left <= 0) {
            kf::log::write("Decoder: %s: no answer within %d ms, ended\n", qPrintable(file), boundMs);
            end();
            return EDecoderAnswer::Failed;
        }
        pollfd wait{p.socket, POLLIN, 0};
        const int ready = ::poll(&wait, 1, int(std::min<qint64>(20, left)));
        if (ready < 0 && errno != EINTR) {
            end();
            return EDecoderAnswer::Failed;
        }
        if (ready > 0) break;
    }
    // One message; anything else it carries is closed.
    std::vector<char> buffer(sizeof(SReply) + 1);
    bool cut = false;
    const ssize_t got = kfdec::ReceiveMessage(p.socket, buffer.data(), buffer.size(), MSG_DONTWAIT, fd, &cut);
    if (got <= 0) {
        // The decoder closed the session without an answer: it ended (a
        // crash, an abort, its memory bound) or let go of the socket.
        QString what = QStringLiteral("ended the session without an answer");
        QElapsedTimer waited;
        waited.start();
        int status = 0;
        pid_t done = 0;
        while ((done = ::waitpid(p.pid, &status, WNOHANG)) == 0 && waited.elapsed() < 1000 && !stopRequested())
            ::usleep(2000);
        if (done == p.pid) {
            m_session->ended = true;
            if (WIFSIGNALED(status))
                what = QStringLiteral("the decoder was ended by signal ") + signalText(WTERMSIG(status));
            else if (WIFEXITED(status) && WEXITSTATUS(status) == kfdec::kExitMemoryBound)
                what = QStringLiteral("the decoder reached its memory bound");
            else if (WIFEXITED(status))
                what = QStringLiteral("the decoder ended with exit code %1").arg(WEXITSTATUS(status));
        }
        const bool stopped = stopRequested();
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
        end();
        if (stopped) return EDecoderAnswer::Stopped;
        kf::log::write("Decoder: %s: %s\n", qPrintable(file), qPrintable(what));
        return EDecoderAnswer::Failed;
    }
    if (got != ssize_t(sizeof(SReply)) || cut) {
        kf::log::write("Decoder: %s: an answer of %lld bytes refused\n", qPrintable(file), (long long)got);
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
        end();
        return EDecoderAnswer::Failed;
    }
    std::memcpy(reply, buffer.data(), sizeof(SReply));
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
