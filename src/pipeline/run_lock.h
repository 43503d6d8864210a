// The program-wide run lock of post-processing runs. The core's global image
// and mask buffers and its run flags (calculation running, abort, project
// run, forced mode, panorama mode) are shared by every run and unguarded, so
// runs must never overlap: main runs, preset-tile previews, the preset
// combine window and batch processing all hold this lock around their whole
// sequence (each over its own working buffers, run_state.h)
//     SetExposureSeries -> state.InitBuffer -> Process -> state.Pixmap.
//
//     { kfpipeline::CRunGuard guard;              // a main run: waits
//       state.InitBuffer(...); p.Process(inputs, state, ...); ... }
//
//     kfpipeline::CRunGuard guard(kfpipeline::CRunGuard::TryOnly);
//     if (!guard.owns()) return;                  // a tile tick: skips
//
// A preset-tile tick runs on the GUI thread and must never wait there: it
// uses the try form and skips its tick when a run (for example a batch run
// on its thread) holds the lock. The lock is recursive, so InitBuffer,
// Process and the pixmap functions take it again inside a sequence.
//
// This is not the core's calculation lock (core/calculation_lock.h): that one
// is held by the dispatcher for one operator call; this one spans a whole run
// of many calls and the working buffers between them.
#pragma once

#include <QRecursiveMutex>

namespace kfpipeline {

QRecursiveMutex& RunMutex();

class CRunGuard {
public:
    enum TryTag { TryOnly };
    CRunGuard() : m_owns(true) { RunMutex().lock(); }
    explicit CRunGuard(TryTag) : m_owns(RunMutex().tryLock()) {}
    ~CRunGuard() {
        if (m_owns) RunMutex().unlock();
    }
    bool owns() const { return m_owns; }
    CRunGuard(const CRunGuard&) = delete;
    CRunGuard& operator=(const CRunGuard&) = delete;

private:
    bool m_owns;
};

// The run lock taken by the GUI thread without ever blocking a worker that
// holds the lock and waits for a pixmap: while the GUI thread waits for the
// lock it serves the model's pending pixmap request. On any other thread it
// simply waits. Recursive, like the lock itself.
class CGuiRunGuard {
public:
    CGuiRunGuard();
    ~CGuiRunGuard() { RunMutex().unlock(); }
    CGuiRunGuard(const CGuiRunGuard&) = delete;
    CGuiRunGuard& operator=(const CGuiRunGuard&) = delete;
};

}  // namespace kfpipeline
