#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/progress_hook.h"

namespace {

struct Band { int y0, y1; };
std::mutex g_bandsMutex;
std::vector<Band> g_bands;

void recordBand(TaskFuncParams job) {
    std::lock_guard<std::mutex> lock(g_bandsMutex);
    g_bands.push_back({job.y0, job.y1});
}

std::atomic<int> g_count{0};
void countJob(TaskFuncParams) { g_count.fetch_add(1); }

std::mutex g_threadsMutex;
std::set<Qt::HANDLE> g_threads;
std::atomic<int> g_running{0};
std::atomic<int> g_maxRunning{0};
void parallelJob(TaskFuncParams) {
    const int now = g_running.fetch_add(1) + 1;
    int seen = g_maxRunning.load();
    while (now > seen && !g_maxRunning.compare_exchange_weak(seen, now)) {
    }
    {
        std::lock_guard<std::mutex> lock(g_threadsMutex);
        g_threads.insert(QThread::currentThreadId());
    }
    // Wait (bounded) until a second job runs beside this one, so the test
    // does not depend on how busy the machine is.
    for (int i = 0; i < 400 && g_maxRunning.load() < 2; ++i) QThread::msleep(5);
    g_running.fetch_sub(1);
}

// Counts how many jobs run at once; each holds its thread a moment, and
// (bounded) until a second job ran beside one, so a busy machine cannot
// keep the pool's thread from ever overlapping the waiting one.
void heldJob(TaskFuncParams) {
    const int now = g_running.fetch_add(1) + 1;
    int seen = g_maxRunning.load();
    while (now > seen && !g_maxRunning.compare_exchange_weak(seen, now)) {
    }
    QThread::msleep(2);
    for (int i = 0; i < 400 && g_maxRunning.load() < 2; ++i) QThread::msleep(5);
    g_running.fetch_sub(1);
}

std::atomic<int> g_nestedDone{0};
void innerJob(TaskFuncParams) { g_nestedDone.fetch_add(1); }
// A job that runs a pass of its own: its jobs are its thread's, apart from
// the caller's.
void outerJob(TaskFuncParams) {
    TaskFuncParams inner;
    for (int i = 0; i < 5; ++i) MP_MT_StartTask(innerJob, &inner);
    MP_MT_WaitAllTasks();
    g_nestedDone.fetch_add(100);
}

void failingJob(TaskFuncParams job) {
    if (job.jobIndex == 3) throw std::runtime_error("job 3 failed");
    g_count.fetch_add(1);
}

std::vector<Band> bandsFor(int h) {
    g_bands.clear();
    MP_MT_RunRowBands(recordBand, TaskFuncParams{}, h);
    std::sort(g_bands.begin(), g_bands.end(), [](const Band& a, const Band& b) { return a.y0 < b.y0; });
    return g_bands;
}

}  // namespace

class TaskPoolTest : public CoreTest {};

TEST_F(TaskPoolTest, RowSplitRule) {
    // N = 8, H = 5: ends for i = 1..8 are 0,1,1,2,3,3,4,5 -> five one-row jobs.
    MP_UI_Init("", 8);
    MP_UI_SetVerbose(0);
    const auto five = bandsFor(5);
    ASSERT_EQ(five.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(five[i].y0, i);
        EXPECT_EQ(five[i].y1, i + 1);
    }
    EXPECT_TRUE(bandsFor(0).empty());
    const auto big = bandsFor(1000);
    ASSERT_EQ(big.size(), 8u);
    EXPECT_EQ(big.front().y0, 0);
    EXPECT_EQ(big.back().y1, 1000);
    for (size_t i = 1; i < big.size(); ++i) EXPECT_EQ(big[i].y0, big[i - 1].y1);
    EXPECT_EQ(MP_MT_BandEnd(3, 8, 1000), 375);
}

TEST_F(TaskPoolTest, AbortFlagBlocksStart) {
    g_count = 0;
    MP_UI_SetAbort(1);
    TaskFuncParams job;
    MP_MT_StartTask(countJob, &job);
    MP_MT_WaitAllTasks();  // nothing started: returns at once
    EXPECT_EQ(g_count.load(), 0);
    MP_UI_SetAbort(0);
    MP_MT_StartTask(countJob, &job);
    MP_MT_WaitAllTasks();
    EXPECT_EQ(g_count.load(), 1);
}

// What the log and the stop tests read: the work begun while a stop is
// pending, counted afresh from each stop.
TEST_F(TaskPoolTest, WorkBegunAfterAStopIsCountedFromThatStop) {
    auto work = [](int kind) { return MP_UI_WorkAfterStop(kind); };
    TaskFuncParams job;
    std::vector<uint16_t> picture;
    // Without a stop nothing counts.
    MP_UI_SetAbort(1);
    MP_UI_SetAbort(0);
    MP_MT_StartTask(countJob, &job);
    MP_MT_WaitAllTasks();
    MP_AssignResident(picture, size_t(24) << 20, uint16_t(1));
    EXPECT_EQ(work(MP_STOPWORK_JOBS) + work(MP_STOPWORK_FILL_SLICES), 0);

    MP_UI_SetAbort(1);
    // The pool begins no job; a stoppable fill gives up before its first
    // slice, one that is not stoppable fills its slices of 16 MB on.
    MP_MT_StartTask(countJob, &job);
    MP_MT_WaitAllTasks();
    EXPECT_FALSE(MP_AssignResidentUnlessStopped(picture, size_t(24) << 20, uint16_t(2)));
    EXPECT_EQ(work(MP_STOPWORK_JOBS), 0);
    EXPECT_EQ(work(MP_STOPWORK_FILL_SLICES), 0);
    MP_AssignResident(picture, size_t(24) << 20, uint16_t(3));
    EXPECT_EQ(work(MP_STOPWORK_FILL_SLICES), 3);
    // A band that takes the stop reaches one block of rows; one that looks
    // and goes on, one every 16 rows.
    for (int y = 0; y < 64; ++y)
        if (kf::core::stopRequestedAtRow(y)) break;
    EXPECT_EQ(work(MP_STOPWORK_ROW_BLOCKS), 1);
    for (int y = 0; y < 64; ++y) (void)kf::core::stopRequestedAtRow(y);
    EXPECT_EQ(work(MP_STOPWORK_ROW_BLOCKS), 5);
    EXPECT_EQ(kf::core::workAfterStopText(),
              QStringLiteral("work begun after the stop: 0 pool jobs, 0 operator runs, 3 fill slices, 5 row blocks"));
    // Raised again while up: the same stop. Lowered, the counts stay to be
    // read; the next stop starts them afresh.
    MP_UI_SetAbort(1);
    EXPECT_EQ(work(MP_STOPWORK_ROW_BLOCKS), 5);
    MP_UI_SetAbort(0);
    EXPECT_EQ(work(MP_STOPWORK_FILL_SLICES), 3);
    MP_UI_SetAbort(1);
    EXPECT_EQ(work(MP_STOPWORK_FILL_SLICES) + work(MP_STOPWORK_ROW_BLOCKS), 0);
    MP_UI_SetAbort(0);
}

TEST_F(TaskPoolTest, ManyJobsBeforeOneWaitAllComplete) {
    g_count = 0;
    TaskFuncParams job;
    for (int i = 0; i < 300; ++i) MP_MT_StartTask(countJob, &job);
    MP_MT_WaitAllTasks();
    EXPECT_EQ(g_count.load(), 300);
    MP_MT_WaitAllTasks();  // empty list
}

TEST_F(TaskPoolTest, JobsRunInParallelOnTheGlobalPool) {
    // Two threads at least, however many cores the machine has.
    MP_UI_ApplyStartValues(std::max(2, MP_UI_GetThreadCount()));
    g_threads.clear();
    g_maxRunning = 0;
    TaskFuncParams job;
    for (int i = 0; i < 4; ++i) MP_MT_StartTask(parallelJob, &job);
    MP_MT_WaitAllTasks();
    EXPECT_GE(g_maxRunning.load(), 2);
    // Pool threads ran jobs. A job still queued when the caller waits may be
    // run by the waiting thread itself (the wait takes it over),
    // which on a machine of two cores can leave one pool thread beside it.
    EXPECT_GE(g_threads.size() - g_threads.count(QThread::currentThreadId()), 1u);
}

TEST_F(TaskPoolTest, JobRecordLayout) {
    static_assert(sizeof(TaskFuncParams) == 6 * 4 + 2 * 8 + 2 * sizeof(void*));
    static_assert(offsetof(TaskFuncParams, reserved0) == 24);
    static_assert(offsetof(TaskFuncParams, params) == 40);
    SUCCEED();
}

TEST_F(TaskPoolTest, NestedPassesAndAFailingJobSurfaceAtTheWait) {
    g_nestedDone = 0;
    TaskFuncParams job;
    for (int round = 0; round < 50; ++round)
        for (int i = 0; i < 8; ++i) MP_MT_StartTask(outerJob, &job);
    MP_MT_WaitAllTasks();
    EXPECT_EQ(g_nestedDone.load(), 50 * 8 * 105);

    // The other jobs of the pass still run; the failure comes out of the
    // wait, once, and the next pass starts clean.
    g_count = 0;
    for (int i = 0; i < 8; ++i) {
        job.jobIndex = i;
        MP_MT_StartTask(failingJob, &job);
    }
    EXPECT_THROW(MP_MT_WaitAllTasks(), std::runtime_error);
    EXPECT_EQ(g_count.load(), 7);
    job.jobIndex = 0;
    MP_MT_StartTask(countJob, &job);
    EXPECT_NO_THROW(MP_MT_WaitAllTasks());
    EXPECT_EQ(g_count.load(), 8);
}

namespace {
std::mutex g_ranOnMutex;
std::vector<Qt::HANDLE> g_ranOn;
void recordThreadJob(TaskFuncParams) {
    std::lock_guard<std::mutex> lock(g_ranOnMutex);
    g_ranOn.push_back(QThread::currentThreadId());
}
}  // namespace

// The set thread count caps the jobs that run at once, however many a pass
// starts (the waiting thread counts as one). The pool gets threads beyond
// the cap, whatever the machine.
TEST_F(TaskPoolTest, TheThreadCountCapsTheJobsRunningAtOnce) {
    MP_MT_EnsurePoolThreads(4);
    for (const int threads : {2, 3}) {
        SCOPED_TRACE(threads);
        MP_UI_ApplyStartValues(threads);
        // Pool threads beyond the old count notice the new one within their
        // recheck time.
        QThread::msleep(250);
        g_maxRunning = 0;
        TaskFuncParams job;
        for (int i = 0; i < 24; ++i) MP_MT_StartTask(heldJob, &job);
        MP_MT_WaitAllTasks();
        EXPECT_LE(g_maxRunning.load(), threads);
        EXPECT_GE(g_maxRunning.load(), 2);
    }
}

TEST_F(TaskPoolTest, OnOneThreadTheWaitingThreadRunsEveryJob) {
    MP_UI_ApplyStartValues(1);
    g_ranOn.clear();
    TaskFuncParams job;
    for (int i = 0; i < 5; ++i) MP_MT_StartTask(recordThreadJob, &job);
    MP_MT_WaitAllTasks();
    ASSERT_EQ(g_ranOn.size(), 5u);
    for (const Qt::HANDLE t : g_ranOn) EXPECT_EQ(t, QThread::currentThreadId());
}

// A thread that ends without waiting for its jobs: they still run, whether
// they were handed to the pool or kept for a wait that never came.
TEST_F(TaskPoolTest, JobsOfAThreadThatEndsWithoutWaitingStillRun) {
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        MP_UI_ApplyStartValues(threads);
        g_count = 0;
        std::thread t([] {
            TaskFuncParams job;
            for (int i = 0; i < 6; ++i) MP_MT_StartTask(countJob, &job);
        });
        t.join();
        EXPECT_EQ(g_count.load(), 6);
    }
}

// Passes far enough apart that the pool's threads have gone to sleep in
// between: each pass wakes them and completes.
TEST_F(TaskPoolTest, PassesAfterTheThreadsFellAsleepComplete) {
    g_count = 0;
    TaskFuncParams job;
    for (int pass = 0; pass < 20; ++pass) {
        for (int i = 0; i < 8; ++i) MP_MT_StartTask(countJob, &job);
        MP_MT_WaitAllTasks();
        EXPECT_EQ(g_count.load(), 8 * (pass + 1));
        QThread::msleep(2);
    }
}

// The parted copy equals memcpy for sizes around the parting threshold and
// odd ends, at every thread count, and also when a stop request keeps the
// pool from starting its parts; making a block resident keeps its bytes.
TEST_F(TaskPoolTest, PartedCopyAndPrefaultKeepEveryByteForEverySizeSplitAndStop) {
    const size_t sizes[] = {0, 1, 4095, (size_t(4) << 20) - 1, (size_t(4) << 20) + 4097, (size_t(9) << 20) + 3};
    std::vector<unsigned char> source((size_t(9) << 20) + 3);

    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    for (const int threads : {1, 2, 7}) {
        MP_UI_ApplyStartValues(threads);
        for (const bool stop : {false, true}) {
            for (const size_t bytes : sizes) {
                SCOPED_TRACE(testing::Message() << threads << " threads, " << bytes << " bytes, stop " << stop);
                std::vector<unsigned char> target(bytes + 2, 0xA5);
                MP_UI_SetAbort(stop ? 1 : 0);
                MP_MT_CopyBytes(target.data() + 1, source.data(), bytes);
                MP_UI_SetAbort(0);
                EXPECT_EQ(target.front(), 0xA5);
                EXPECT_EQ(target.back(), 0xA5);
                EXPECT_TRUE(std::equal(source.begin(), source.begin() + std::ptrdiff_t(bytes), target.begin() + 1));
                // Making the pages resident changes no byte, also at an odd start.
                MP_MT_Prefault(target.data() + 1, bytes);
                EXPECT_EQ(target.front(), 0xA5);
                EXPECT_TRUE(std::equal(source.begin(), source.begin() + std::ptrdiff_t(bytes), target.begin() + 1));
            }
        }
    }
}

namespace {
// Counts the moments the thread that installed it is offered the user's
// input; `onInput` runs at the first of them.
class InputCounter final : public kf::core::IProgressHook {
public:
    InputCounter() { kf::core::setProgressHook(this); }
    ~InputCounter() override { kf::core::setProgressHook(nullptr); }
    InputCounter(const InputCounter&) = delete;
    InputCounter& operator=(const InputCounter&) = delete;
    void takeUserInput() override {
        if (std::this_thread::get_id() != m_thread) return;
        if (m_count++ == 0 && onInput) onInput();
    }
    int count() const { return m_count; }
    std::function<void()> onInput;

private:
    std::thread::id m_thread = std::this_thread::get_id();
    int m_count = 0;
};

void slowJob(TaskFuncParams) {
    QThread::msleep(15);
    g_count.fetch_add(1);
}

// The first job to run asks for a stop and holds its thread a moment.
void stoppingJob(TaskFuncParams) {
    MP_UI_SetAbort(1);
    QThread::msleep(20);
    g_count.fetch_add(1);
}
}  // namespace

// A stop leaves out every job of the pass that has not begun, started or
// not: a pass of many jobs ends with the ones running.
TEST_F(TaskPoolTest, AStopLeavesOutTheJobsThatHaveNotBegun) {
    for (const int threads : {1, 2, 4}) {
        SCOPED_TRACE(threads);
        restore(threads);
        g_count = 0;
        TaskFuncParams job;
        for (int i = 0; i < 40; ++i) MP_MT_StartTask(stoppingJob, &job);
        MP_MT_WaitAllTasks();
        MP_UI_SetAbort(0);
        EXPECT_LE(g_count.load(), threads);
    }
}

// The thread that waits for a pass is offered the user's input between
// the jobs it runs itself, while it waits for the others and after the
// pass, so a stop asked for during a long pass reaches the abort flag. The
// input's handlers may run passes of their own meanwhile: such a pass is
// waited for apart (not with the rest of the pass being waited for), and
// that pass still runs every one of its jobs, once.
TEST_F(TaskPoolTest, TheWaitOffersTheUserInputWhileAPassRuns) {
    restore(2);
    InputCounter input;
    std::atomic<int> nested{0};
    int outerDoneThen = -1;
    input.onInput = [&] {
        TaskFuncParams job;
        g_nestedDone = 0;
        for (int i = 0; i < 6; ++i) MP_MT_StartTask(innerJob, &job);
        MP_MT_WaitAllTasks();
        nested = g_nestedDone.load();
        outerDoneThen = g_count.load();
    };
    g_count = 0;
    TaskFuncParams job;
    for (int i = 0; i < 12; ++i) MP_MT_StartTask(slowJob, &job);
    MP_MT_WaitAllTasks();
    EXPECT_EQ(g_count.load(), 12);
    EXPECT_EQ(nested.load(), 6);
    EXPECT_LT(outerDoneThen, 12) << "the handler's pass waited for the whole pass around it";
    // Twelve jobs of 15 ms on two threads: about 90 ms in which input was
    // offered every few milliseconds, and once after the pass.
    EXPECT_GE(input.count(), 4);
}

// A stop taken while a picture-sized block is filled: the fill of a load the
// user may stop ends at the next slice and leaves nothing behind; the plain
// fill, whose work is kept whatever happens, still completes.
TEST_F(TaskPoolTest, AStopWhileAPictureIsFilledEndsOnlyTheStoppableFill) {
    restore(2);
    const size_t n = size_t(60) << 20;  // 120 MB of 16-bit values
    for (const bool stoppable : {true, false}) {
        SCOPED_TRACE(stoppable);
        InputCounter input;
        input.onInput = [] { MP_UI_SetAbort(1); };
        std::vector<uint16_t> v;
        const bool filled = stoppable ? MP_AssignResidentUnlessStopped(v, n, uint16_t(7))
                                      : (MP_AssignResident(v, n, uint16_t(7)), true);
        MP_UI_SetAbort(0);
        EXPECT_GT(input.count(), 0) << "the fill never offered the user's input";
        if (stoppable) {
            EXPECT_FALSE(filled);
            EXPECT_TRUE(v.empty());
            EXPECT_EQ(v.capacity(), 0u);
        } else {
            ASSERT_EQ(v.size(), n);
            EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](uint16_t x) { return x == 7; }));
        }
    }
    // Without a stop the stoppable fill is a fill.
    std::vector<uint16_t> v;
    EXPECT_TRUE(MP_AssignResidentUnlessStopped(v, n, uint16_t(9)));
    ASSERT_EQ(v.size(), n);
    EXPECT_EQ(v.front(), 9);
    EXPECT_EQ(v.back(), 9);
}
