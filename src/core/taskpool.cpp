#include "core/mp_taskpool.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "core/mp_settings.h"
#include "core/progress_hook.h"

static_assert(mp_detail::kFillSlicesAfterStop == MP_STOPWORK_FILL_SLICES);

namespace {

// A pass of row bands hands its jobs to the pool hundreds of times per
// picture, most of them a fraction of a millisecond long at preview size.
// Through a general-purpose thread pool every job cost a wake-up of a
// sleeping thread (a system call on the starting thread and a scheduler
// round trip before the job ran), more than many of the jobs themselves. So
// the pool keeps its own threads, which look for the next job for a short
// while after they ran out of work before they sleep: back-to-back passes
// find them awake, and a job is handed over through memory alone. The wait
// likewise watches its count for a moment before it sleeps.
//
// The jobs a thread started since its last wait form one batch per thread: a
// thread waits for its own jobs only, so two threads that start jobs at once
// neither share nor corrupt a batch. A job is a record the batch keeps and
// reuses (no allocation per job), and the waiting thread runs the jobs no
// pool thread has taken yet itself instead of waiting for a thread to come
// for them.

// How long an idle thread keeps looking for work, and how long a wait
// watches its count, before sleeping: longer than the usual serial step
// between two passes of a chain of operators (a table, a block of settings,
// a small picture made on the starting thread), short enough that an idle
// program gives its cores back at once and a busy machine loses little to
// threads that wait for nothing. With 50 microseconds the threads were
// asleep before most passes of a preview run, and waking them (a system
// call per job on the starting thread) took a fifth of that thread's time:
// a 1 MP preview took 100 ms on eight cores instead of 62.
constexpr auto kSpinTime = std::chrono::microseconds(200);
// How often a pool thread beyond the set thread count looks whether the
// count was raised.
constexpr auto kIdleRecheck = std::chrono::milliseconds(100);
// Bound on the threads a caller may ask the pool for.
constexpr int kMaxThreads = 256;

inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until ready() or the spin time is over; true when ready.
template <typename Ready>
bool spinFor(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (unsigned i = 1;; ++i) {
        if (ready()) return true;
        cpuRelax();
        if ((i & 63) == 0) {
            if (std::chrono::steady_clock::now() >= until) return ready();
            // On a busy machine a thread with work may be waiting for this
            // core: it goes first.
            std::this_thread::yield();
        }
    }
}

struct Batch;

struct Job {
    void run();

    Batch* batch = nullptr;
    MP_TaskFunc worker = nullptr;
    TaskFuncParams params{};
    bool held = false;  // kept for the waiting thread, never handed to the pool
};

// The pool's queue is held for a few instructions at a time by threads that
// are all awake: a lock that sleeps in the kernel when it is taken would
// cost more than the jobs it hands over.
class SpinLock {
public:
    void lock() {
        for (unsigned i = 1; m_flag.exchange(true, std::memory_order_acquire); ++i) {
            while (m_flag.load(std::memory_order_relaxed)) {
                cpuRelax();
                // The holder lost its core (a busy machine): let it run.
                if ((++i & 1023) == 0) std::this_thread::yield();
            }
        }
    }
    void unlock() { m_flag.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_flag{false};
};

class Pool {
public:
    static Pool& instance() {
        // Never destroyed: its threads may still be looking for work while
        // the program's statics go away at exit.
        static Pool* pool = new Pool();
        return *pool;
    }

    void push(Job* job) {
        {
            std::lock_guard<SpinLock> lock(m_lock);
            m_queue.push_back(job);
            m_queued.store(m_queue.size(), std::memory_order_seq_cst);
        }
        // Pairs with the sleeper, which counts itself before it looks at the
        // queue a last time: one of the two sees the other.
        if (m_sleepers.load(std::memory_order_seq_cst) > 0) {
            std::lock_guard<std::mutex> lock(m_sleepMutex);
            m_wake.notify_one();
        }
    }

    int threads() const { return m_threads.load(std::memory_order_acquire); }

    // Starts threads until there are `wanted` (it never shrinks; threads
    // beyond the set thread count wait, see loop()).
    void growTo(int wanted) {
        wanted = std::min(wanted, kMaxThreads);
        if (wanted <= threads() || m_refused.load(std::memory_order_relaxed)) return;
        std::lock_guard<std::mutex> lock(m_growMutex);
        while (m_threads.load(std::memory_order_relaxed) < wanted && !m_refused.load(std::memory_order_relaxed))
            startThread();
    }

    // Takes `job` back if no thread has taken it yet.
    bool take(Job* job) {
        if (m_queued.load(std::memory_order_acquire) == 0) return false;
        std::lock_guard<SpinLock> lock(m_lock);
        for (auto it = m_queue.end(); it != m_queue.begin();) {
            --it;
            if (*it == job) {
                m_queue.erase(it);
                m_queued.store(m_queue.size(), std::memory_order_release);
                return true;
            }
        }
        return false;
    }

private:
    Pool() {
        // The thread that waits for a pass runs jobs of it too. A thread the
        // system refuses (a limit on threads or address space) is one less;
        // with none at all the waiting threads run every job.
        const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount() - 1);
        while (m_threads.load(std::memory_order_relaxed) < threads && !m_refused.load(std::memory_order_relaxed))
            startThread();
    }

    void startThread() {
        const int index = m_threads.load(std::memory_order_relaxed);
        try {
            std::thread([this, index] { loop(index); }).detach();
        } catch (const std::system_error&) {
            m_refused.store(true, std::memory_order_relaxed);
            return;
        }
        m_threads.store(index + 1, std::memory_order_release);
    }

    Job* pop() {
        if (m_queued.load(std::memory_order_acquire) == 0) return nullptr;
        std::lock_guard<SpinLock> lock(m_lock);
        if (m_queue.empty()) return nullptr;
        Job* job = m_queue.front();
        m_queue.pop_front();
        m_queued.store(m_queue.size(), std::memory_order_release);
        return job;
    }

    void loop(int index) {
        for (;;) {
            // The set thread count holds however many jobs a pass starts:
            // with the waiting thread, only the first count - 1 pool threads
            // run jobs (at least one, for the jobs of a thread that ended
            // without waiting). The others look again now and then, as the
            // count may be raised; they never sleep on the wake-up, so a
            // push always wakes a thread that may run it.
            if (index >= std::max(1, MP_UI_GetThreadCount() - 1)) {
                std::this_thread::sleep_for(kIdleRecheck);
                continue;
            }
            if (Job* job = pop()) {
                job->run();
                continue;
            }
            if (spinFor([this] { return m_queued.load(std::memory_order_acquire) != 0; })) continue;
            std::unique_lock<std::mutex> lock(m_sleepMutex);
            m_sleepers.fetch_add(1, std::memory_order_seq_cst);
            m_wake.wait(lock, [this] { return m_queued.load(std::memory_order_seq_cst) != 0; });
            m_sleepers.fetch_sub(1, std::memory_order_relaxed);
        }
    }

    SpinLock m_lock;
    std::deque<Job*> m_queue;
    std::atomic<size_t> m_queued{0};
    std::mutex m_sleepMutex;
    std::condition_variable m_wake;
    std::atomic<int> m_sleepers{0};
    std::mutex m_growMutex;
    std::atomic<int> m_threads{0};
    std::atomic<bool> m_refused{false};  // the system refused a thread: no more tries
};

struct Batch {
    std::vector<std::unique_ptr<Job>> jobs;  // the first `used` belong to the running pass
    size_t used = 0;
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<size_t> pending{0};   // started and not finished
    std::atomic<int> finishing{0};    // jobs between their count and their last touch of the batch
    std::exception_ptr error;         // the first exception of a job, thrown by the wait (under the mutex)

    // A thread that ends without waiting for its jobs must not leave them
    // running on a freed batch, nor held ones never run.
    ~Batch() {
        for (size_t i = 0; i < used; ++i)
            if (jobs[i]->held) {
                jobs[i]->held = false;
                if (Pool::instance().threads() > 0) Pool::instance().push(jobs[i].get());
                else jobs[i]->run();
            }
        {
            std::unique_lock<std::mutex> lock(mutex);
            done.wait(lock, [this] { return pending.load() == 0; });
        }
        while (finishing.load(std::memory_order_acquire) != 0) cpuRelax();
    }
};

// The batches of a thread, one per level: a job the waiting thread runs
// itself may start and wait for jobs of its own, which must not join the
// batch that is being waited for.
struct BatchStack {
    std::vector<std::unique_ptr<Batch>> levels;
    size_t depth = 0;
};

BatchStack& threadBatches() {
    thread_local BatchStack stack;
    return stack;
}

Batch& threadBatch() {
    BatchStack& s = threadBatches();
    while (s.levels.size() <= s.depth) s.levels.push_back(std::make_unique<Batch>());
    return *s.levels[s.depth];
}

void Job::run() {
    std::exception_ptr failed;
    try {
        // A job still queued when a stop is requested is left out, as one
        // started after it is (see MP_MT_StartTask).
        if (MP_UI_GetAbort() == 0) {
            MP_UI_CountWorkAfterStop(MP_STOPWORK_JOBS);
            worker(params);
        }
    } catch (...) {
        failed = std::current_exception();
    }
    // Nothing of the job is touched after the count drops: the waiting
    // thread may reuse it at once. The batch outlives the notification: its
    // thread ends only after `finishing` is back to 0.
    Batch& b = *batch;
    if (failed) {
        std::lock_guard<std::mutex> lock(b.mutex);
        if (!b.error) b.error = failed;
    }
    b.finishing.fetch_add(1, std::memory_order_acq_rel);
    if (b.pending.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::lock_guard<std::mutex> lock(b.mutex);
        b.done.notify_all();
    }
    b.finishing.fetch_sub(1, std::memory_order_release);
}

// Runs a job of the waiting thread's batch on that thread, one level down.
void runOwn(Job* job) {
    BatchStack& stack = threadBatches();
    ++stack.depth;
    job->run();  // catches whatever the worker throws
    --stack.depth;
}

// Lets the progress receiver take the user's input in the middle of a wait.
// Whatever it runs meanwhile that starts jobs of its own (a handler of the
// input) starts them one level down, in a batch of its own: the one being
// waited for is not touched.
void takeUserInputWhileWaiting() {
    BatchStack& stack = threadBatches();
    ++stack.depth;
    kf::core::takeUserInput();
    --stack.depth;
}

// How often a wait for jobs of other threads lets the user's input in: a
// pool thread may take long over its job (a long band, or a core another
// program holds), and a stop must not wait for it.
constexpr auto kInputWhileWaiting = std::chrono::milliseconds(10);

}  // namespace

void MP_MT_StartTask(MP_TaskFunc worker, const TaskFuncParams* job) {
    if (MP_UI_GetAbort() || !worker || !job) return;
    Batch& b = threadBatch();
    if (b.used == b.jobs.size()) b.jobs.push_back(std::make_unique<Job>());
    Job* j = b.jobs[b.used++].get();
    j->batch = &b;
    j->worker = worker;
    j->params = *job;
    b.pending.fetch_add(1, std::memory_order_relaxed);
    // On one thread the jobs would only travel to a pool thread and back:
    // the wait runs them.
    j->held = MP_UI_GetThreadCount() <= 1 || Pool::instance().threads() == 0;
    if (!j->held) Pool::instance().push(j);
}

void MP_MT_EnsurePoolThreads(int threads) { Pool::instance().growTo(threads); }

void MP_MT_TakeInput() { kf::core::takeUserInput(); }

void MP_MT_WaitAllTasks() {
    Batch& b = threadBatch();
    if (b.used == 0) return;
    // The last started are the likeliest still queued.
    Pool& pool = Pool::instance();
    for (size_t i = b.used; i-- > 0;) {
        Job* j = b.jobs[i].get();
        bool ran = false;
        if (j->held) {
            j->held = false;
            runOwn(j);
            ran = true;
        } else if (pool.take(j)) {
            runOwn(j);
            ran = true;
        }
        // Between two jobs of a pass this thread runs itself, the user's
        // stop is taken too: a pass of many jobs need not end first.
        if (ran && i > 0) takeUserInputWhileWaiting();
    }
    spinFor([&b] { return b.pending.load(std::memory_order_acquire) == 0; });
    std::exception_ptr error;
    {
        std::unique_lock<std::mutex> lock(b.mutex);
        while (!b.done.wait_for(lock, kInputWhileWaiting,
                                [&b] { return b.pending.load(std::memory_order_acquire) == 0; })) {
            lock.unlock();
            takeUserInputWhileWaiting();
            lock.lock();
        }
        error = std::exchange(b.error, nullptr);
    }
    b.used = 0;
    if (error) std::rethrow_exception(error);
    // Between two passes of the thread's own work: a stop the user asks for
    // is taken here, so that it reaches the abort flag while the run goes
    // on, whatever its passes report.
    kf::core::takeUserInput();
}

void MP_MT_CopyBytes(void* dst, const void* src, size_t bytes) {
    // Below a few megabytes the hand-over costs more than it saves.
    constexpr size_t kParallelFrom = size_t(4) << 20;
    const int n = MP_UI_GetThreadCount();
    if (bytes < kParallelFrom || n <= 1 || !dst || !src) {
        if (bytes) std::memcpy(dst, src, bytes);
        return;
    }
    struct Part {
        char* dst;
        const char* src;
        size_t bytes;
        std::atomic<bool> done{false};
    };
    // At least one part per thread, and none much larger than a few
    // megabytes: the waiting thread takes the user's input between the
    // parts it copies itself, as between any jobs.
    constexpr size_t kPartBytes = size_t(8) << 20;
    const int count = int(std::clamp<size_t>((bytes + kPartBytes - 1) / kPartBytes, size_t(n), size_t(256)));
    std::vector<Part> parts(static_cast<size_t>(count));
    // Parts end on page boundaries, so no page is shared by two threads.
    const size_t page = 4096, per = (bytes / size_t(count) + page - 1) / page * page;
    for (int i = 0; i < count; ++i) {
        const size_t from = std::min(bytes, per * size_t(i)), to = std::min(bytes, per * size_t(i + 1));
        parts[size_t(i)].dst = static_cast<char*>(dst) + from;
        parts[size_t(i)].src = static_cast<const char*>(src) + from;
        parts[size_t(i)].bytes = to - from;
    }
    TaskFuncParams tmpl;
    for (int i = 0; i < count; ++i) {
        if (parts[size_t(i)].bytes == 0) continue;
        tmpl.args = &parts[size_t(i)];
        MP_MT_StartTask(
            [](TaskFuncParams p) {
                Part& part = *static_cast<Part*>(p.args);
                std::memcpy(part.dst, part.src, part.bytes);
                part.done.store(true, std::memory_order_release);
            },
            &tmpl);
    }
    MP_MT_WaitAllTasks();
    for (Part& part : parts)
        if (part.bytes && !part.done.load(std::memory_order_acquire)) std::memcpy(part.dst, part.src, part.bytes);
}

void MP_MT_Prefault(void* block, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    constexpr size_t kParallelFrom = size_t(4) << 20;
    // Parts on large-page boundaries, so no large page is split between threads.
    constexpr size_t kLargePage = size_t(2) << 20;
    // A round's share per thread: a picture-sized block takes several
    // rounds, and between two the user's stop is within reach.
    constexpr size_t kRoundPerThread = size_t(2) << 20;
    const int n = MP_UI_GetThreadCount();
    if (!block || bytes < kParallelFrom || n <= 1) return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = uintptr_t(block) & ~(page - 1);
    const uintptr_t end = (uintptr_t(block) + bytes + page - 1) & ~(page - 1);
    struct Range {
        uintptr_t from, to;
    };
    const uintptr_t round = uintptr_t(kRoundPerThread) * uintptr_t(n);
    TaskFuncParams tmpl;
    std::vector<Range> ranges;
    ranges.reserve(size_t(n));
    for (uintptr_t first = begin; first < end;) {
        // Round ends on a large-page boundary too (the last one at the end).
        const uintptr_t last = std::min(end, (first + round + kLargePage - 1) & ~(kLargePage - 1));
        ranges.clear();
        uintptr_t from = first;
        for (int i = 1; i <= n && from < last; ++i) {
            const uintptr_t to =
                i == n ? last
                       : std::min(last, (first + (last - first) / uintptr_t(n) * uintptr_t(i) + kLargePage - 1) &
                                            ~(kLargePage - 1));
            if (to > from) ranges.push_back({from, to});
            from = std::max(from, to);
        }
        for (Range& r : ranges) {
            tmpl.args = &r;
            MP_MT_StartTask(
                [](TaskFuncParams p) {
                    const Range& r = *static_cast<const Range*>(p.args);
                    // Errors only mean the pages fault in on first write instead.
                    (void)madvise(reinterpret_cast<void*>(r.from), r.to - r.from, MADV_POPULATE_WRITE);
                },
                &tmpl);
        }
        MP_MT_WaitAllTasks();
        first = last;
    }
#else
    (void)block;
    (void)bytes;
#endif
}

int MP_MT_BandEnd(int i, int n, int h) {
    if (n <= 0) return h;
    const int end = int(float(i) * float(h) / float(n));
    return end > h ? h : end;
}

void MP_MT_RunRowBands(MP_TaskFunc worker, TaskFuncParams tmpl, int h) {
    const int n = MP_UI_GetThreadCount();
    int start = 0;
    for (int i = 1; i <= n; ++i) {
        const int end = MP_MT_BandEnd(i, n, h);
        if (end > start) {
            tmpl.y0 = start;
            tmpl.y1 = end;
            MP_MT_StartTask(worker, &tmpl);
            start = end;
        }
    }
    MP_MT_WaitAllTasks();
}

void MP_MT_RunRowBandsAll(MP_TaskFunc worker, TaskFuncParams tmpl, int h) {
    const int n = MP_UI_GetThreadCount();
    int start = 0;
    for (int i = 1; i <= n; ++i) {
        const int end = MP_MT_BandEnd(i, n, h);
        tmpl.y0 = start;
        tmpl.y1 = end;
        MP_MT_StartTask(worker, &tmpl);
        start = end > start ? end : start;
    }
    MP_MT_WaitAllTasks();
}
