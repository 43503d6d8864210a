// The core's interface to Qt's global thread pool.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "core/mp_types.h"
#include "platform/large_pages.h"

// Starts worker(copy of *job) on the global pool unless the abort flag is
// set; a job that has not begun when the flag is set is left out as well.
// A stopped pass therefore leaves any of its jobs' parts untouched.
void MP_MT_StartTask(MP_TaskFunc worker, const TaskFuncParams* job);
// Waits for every job started since the last wait. The calling thread runs
// the jobs no pool thread has taken yet; between them, every few
// milliseconds while it waits for the others and after the pass it lets the
// installed progress receiver take the user's input
// (kf::core::takeUserInput), so that a stop reaches the abort flag while a
// long pass runs.
void MP_MT_WaitAllTasks();
// The pool starts one thread fewer than the machine has cores. This gives it
// at least `threads` (at most 256), so that a test can see the set thread
// count cap the jobs running at once on a machine of any size.
void MP_MT_EnsurePoolThreads(int threads);

// Row split of the core's own multi-threaded functions: runs worker over
// rows 0..h-1 in at most N = MP_UI_GetThreadCount() bands and waits.
// The template's other fields are passed through unchanged.
void MP_MT_RunRowBands(MP_TaskFunc worker, TaskFuncParams tmpl, int h);
// Same rule, but starts a job for every i even when its range is empty
// (used by the resampling twins).
void MP_MT_RunRowBandsAll(MP_TaskFunc worker, TaskFuncParams tmpl, int h);
// memcpy of a block in parts of a few megabytes on the pool. A fresh destination of a large
// picture is then faulted in and cleared by the kernel on every core at
// once, not page after page on the calling thread. Small blocks, and parts
// the pool skipped because a stop was requested, are copied by the caller:
// the copy is always complete.
void MP_MT_CopyBytes(void* dst, const void* src, size_t bytes);
// Makes the pages of a fresh block resident, in parts on the pool, before
// it is first written: the kernel then clears them on every core at once,
// not fault after fault on the calling thread. Changes no byte; does nothing
// where the system cannot (the first write then faults them in as usual).
void MP_MT_Prefault(void* block, size_t bytes);
// Gives the progress receiver the chance to take the user's input (a stop)
// on the thread that calls it: between the slices of a long stretch of work
// that reports no progress of its own.
void MP_MT_TakeInput();
int MP_UI_GetAbort();
void MP_UI_CountWorkAfterStop(int kind);
namespace mp_detail {
// MP_STOPWORK_FILL_SLICES of core/mp_settings.h.
constexpr int kFillSlicesAfterStop = 2;
template <typename T>
bool assignResident(std::vector<T>& v, size_t n, T value, bool endOnStop) {
    if (v.capacity() < n) {
        std::vector<T>().swap(v);
        v.reserve(n);
        kf::platform::adviseLargePages(v.data(), n * sizeof(T));
        MP_MT_Prefault(v.data(), n * sizeof(T));
    }
    constexpr size_t kSlice = (size_t(16) << 20) / sizeof(T);
    if (n <= kSlice) {
        v.assign(n, value);
        return true;
    }
    v.clear();
    while (v.size() < n) {
        if (endOnStop && MP_UI_GetAbort() != 0) {
            std::vector<T>().swap(v);
            return false;
        }
        MP_UI_CountWorkAfterStop(kFillSlicesAfterStop);
        v.insert(v.end(), std::min(kSlice, n - v.size()), value);
        MP_MT_TakeInput();
    }
    return true;
}
}  // namespace mp_detail
// v.assign(n, value), with fresh storage marked for large pages and made
// resident by MP_MT_Prefault first. Throws std::bad_alloc as assign does.
// A picture-sized block is filled in slices, so that filling it keeps the
// user's stop within reach.
template <typename T>
void MP_AssignResident(std::vector<T>& v, size_t n, T value) {
    mp_detail::assignResident(v, n, value, false);
}
// The same for a block whose work is given up when the user stops: a stop
// requested before or while it fills leaves v empty and answers false (a
// picture-sized fill on a busy machine takes most of a second).
template <typename T>
bool MP_AssignResidentUnlessStopped(std::vector<T>& v, size_t n, T value) {
    return mp_detail::assignResident(v, n, value, true);
}
// Band end for job i (1-based) of n over h rows: (int)(i * h / n) in float, capped at h.
int MP_MT_BandEnd(int i, int n, int h);

// Runs fn(y0, y1) over rows first..last-1 in MP_UI_GetThreadCount() bands on
// the task pool and waits: band i of n covers first + (i - 1) * (last - first)
// / n up to first + i * (last - first) / n (integer). Empty bands are not
// started. fn must be safe to call from several workers at once.
int MP_UI_GetThreadCount();
template <typename Fn>
void MP_MT_ForRowBands(int first, int last, Fn&& fn) {
    if (last <= first) return;
    using F = std::remove_reference_t<Fn>;
    const int n = MP_UI_GetThreadCount() > 0 ? MP_UI_GetThreadCount() : 1;
    const long long span = (long long)last - first;
    TaskFuncParams tmpl;
    tmpl.args = const_cast<void*>(static_cast<const void*>(&fn));
    const MP_TaskFunc worker = [](TaskFuncParams p) { (*static_cast<F*>(p.args))(p.y0, p.y1); };
    for (int i = 1; i <= n; ++i) {
        tmpl.y0 = first + int((i - 1) * span / n);
        tmpl.y1 = first + int(i * span / n);
        if (tmpl.y1 > tmpl.y0) MP_MT_StartTask(worker, &tmpl);
    }
    MP_MT_WaitAllTasks();
}
