// Runs on other threads: a run calls nothing of the windows from there, and
// a preset-tile tick never waits for a run of another thread.
#include <QEventLoop>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include "pipeline/run_lock.h"
#include "pipeline_support.h"

using namespace kftest;

class RunThreads : public PipelineTest {
protected:
    // Runs `work` on a new thread while this (GUI) thread spins its event
    // loop until the thread has finished and the queued calls are through.
    static void runOnWorker(std::function<void()> work) {
        QThread* t = QThread::create(std::move(work));
        QEventLoop loop;
        QObject::connect(t, &QThread::finished, &loop, &QEventLoop::quit);
        t->start();
        loop.exec();
        t->wait();
        delete t;
        QCoreApplication::processEvents();
    }
};

TEST_F(RunThreads, MainRunOnWorkerCallsNothingUp) {
    fill(600, 400, false);
    CPostProcessing p;
    p.m_vOperators = {op("MP_calcPixelSharpen", {row(eSLIDER, {0.5f}), row(eGEO, {})})};
    runner.onCall = [](const SKernelCall&) { MP_UI_SetAbort(1); };
    kfpipeline::SRunOutputs outputs;
    runOnWorker([&] { outputs = p.Process(kfpipeline::SRunInputs(), kftest::runState(), 600, 400, false); });
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(outputs.stopped);
    EXPECT_FALSE(runner.calls.empty());
}

TEST_F(RunThreads, TileTickSkipsWhileABatchRunHoldsTheLock) {
    fill(600, 400, false);
    CPostProcessing batch;
    batch.m_vOperators = {op("MP_calcPixelSharpen", {row(eSLIDER, {0.5f}), row(eGEO, {})})};
    QSemaphore inRun, tried;
    bool first = true;
    runner.onCall = [&](const SKernelCall&) {
        if (!first) return;
        first = false;
        inRun.release();
        tried.acquire();
    };
    QThread* t = QThread::create([&] {
        kfpipeline::CRunGuard guard;
        kftest::runStack(batch, 600, 400, false);
    });
    t->start();
    inRun.acquire();
    bool skipped = false;
    {
        kfpipeline::CRunGuard tick(kfpipeline::CRunGuard::TryOnly);
        skipped = !tick.owns();
    }
    tried.release();
    // A main run waits for its turn and then gets the lock.
    {
        kfpipeline::CRunGuard main;
        EXPECT_TRUE(main.owns());
    }
    t->wait();
    delete t;
    QCoreApplication::processEvents();
    EXPECT_TRUE(skipped);
    kfpipeline::CRunGuard after(kfpipeline::CRunGuard::TryOnly);
    EXPECT_TRUE(after.owns());
}

TEST_F(RunThreads, NoMemoryForTheBufferLeavesTheRunOut) {
    const int huge[2] = {1 << 30, 1 << 22};
    const int box[2] = {-1, -1};
    const uint16_t pixel[3] = {1, 2, 3};
    testing::internal::CaptureStdout();
    kftest::runState().InitBuffer(pixel, huge, box, false);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(kftest::runState().WorkBuffer(), nullptr);
    EXPECT_NE(out.find("no memory"), std::string::npos);
    EXPECT_EQ(host.calls, std::vector<std::string>{"memory"});
    CPostProcessing p;
    kftest::runStack(p, 100, 100, false);
    EXPECT_TRUE(runner.calls.empty());

    host.calls.clear();
    runOnWorker([&] { kftest::runState().InitBuffer(pixel, huge, box, true); });
    EXPECT_EQ(host.calls, std::vector<std::string>{"memory"});
    EXPECT_EQ(host.offGuiThread.load(), 0);
}
