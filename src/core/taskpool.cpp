#include "core/mp_taskpool.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <vector>

#include "core/mp_settings.h"

namespace {
// Futures of every job the calling thread started since its last wait. One
// list per thread: a thread waits for its own jobs only, so two threads that
// start jobs at once neither share nor corrupt a list.
std::vector<QFuture<void>>& futureList() {
    thread_local std::vector<QFuture<void>> list = [] {
        std::vector<QFuture<void>> v;
        v.reserve(256);
        return v;
    }();
    return list;
}
}  // namespace

void MP_MT_StartTask(MP_TaskFunc worker, const TaskFuncParams* job) {
    if (MP_UI_GetAbort() || !worker || !job) return;
    const TaskFuncParams copy = *job;
    futureList().push_back(QtConcurrent::run(QThreadPool::globalInstance(), worker, copy));
}

void MP_MT_WaitAllTasks() {
    auto& list = futureList();
    for (auto& f : list) f.waitForFinished();
    list.clear();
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
