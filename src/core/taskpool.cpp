#include "core/mp_taskpool.h"

#include <QRunnable>
#include <QThreadPool>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/mp_settings.h"

namespace {

// The jobs a thread started since its last wait. One batch per thread: a
// thread waits for its own jobs only, so two threads that start jobs at once
// neither share nor corrupt a batch.
//
// A pass of row bands hands its jobs to the pool thousands of times per
// picture, so a job is a plain runnable the batch keeps and reuses (no
// future, no allocation per job), the batch counts the jobs still running
// under one lock, and the waiting thread runs the jobs no pool thread has
// taken yet itself instead of waiting for a thread to wake up for them.
struct Batch;

class Job final : public QRunnable {
public:
    Job() { setAutoDelete(false); }
    void run() override;

    Batch* batch = nullptr;
    MP_TaskFunc worker = nullptr;
    TaskFuncParams params{};
};

struct Batch {
    std::vector<std::unique_ptr<Job>> jobs;  // the first `used` belong to the running pass
    size_t used = 0;
    std::mutex mutex;
    std::condition_variable done;
    size_t pending = 0;        // started and not finished
    std::exception_ptr error;  // the first exception of a job, thrown by the wait

    // A thread that ends without waiting for its jobs must not leave them
    // running on a freed batch.
    ~Batch() {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [this] { return pending == 0; });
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
        worker(params);
    } catch (...) {
        failed = std::current_exception();
    }
    // Nothing of the job is touched after the count drops: the waiting
    // thread may reuse it at once.
    Batch& b = *batch;
    std::lock_guard<std::mutex> lock(b.mutex);
    if (failed && !b.error) b.error = failed;
    if (--b.pending == 0) b.done.notify_all();
}

}  // namespace

void MP_MT_StartTask(MP_TaskFunc worker, const TaskFuncParams* job) {
    if (MP_UI_GetAbort() || !worker || !job) return;
    Batch& b = threadBatch();
    if (b.used == b.jobs.size()) b.jobs.push_back(std::make_unique<Job>());
    Job* j = b.jobs[b.used++].get();
    j->batch = &b;
    j->worker = worker;
    j->params = *job;
    {
        std::lock_guard<std::mutex> lock(b.mutex);
        ++b.pending;
    }
    QThreadPool::globalInstance()->start(j);
}

void MP_MT_WaitAllTasks() {
    Batch& b = threadBatch();
    if (b.used == 0) return;
    // The last started are the likeliest still queued.
    QThreadPool* pool = QThreadPool::globalInstance();
    BatchStack& stack = threadBatches();
    for (size_t i = b.used; i-- > 0;) {
        Job* j = b.jobs[i].get();
        if (pool->tryTake(j)) {
            ++stack.depth;
            j->run();
            --stack.depth;
        }
    }
    std::exception_ptr error;
    {
        std::unique_lock<std::mutex> lock(b.mutex);
        b.done.wait(lock, [&b] { return b.pending == 0; });
        error = std::exchange(b.error, nullptr);
    }
    b.used = 0;
    if (error) std::rethrow_exception(error);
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
