// The core's interface to Qt's global thread pool.
#pragma once

#include "core/mp_types.h"

// Starts worker(copy of *job) on the global pool unless the abort flag is set.
void MP_MT_StartTask(MP_TaskFunc worker, const TaskFuncParams* job);
// Waits for every job started since the last wait.
void MP_MT_WaitAllTasks();

// Row split of the core's own multi-threaded functions: runs worker over
// rows 0..h-1 in at most N = MP_UI_GetThreadCount() bands and waits.
// The template's other fields are passed through unchanged.
void MP_MT_RunRowBands(MP_TaskFunc worker, TaskFuncParams tmpl, int h);
// Same rule, but starts a job for every i even when its range is empty
// (used by the resampling twins).
void MP_MT_RunRowBandsAll(MP_TaskFunc worker, TaskFuncParams tmpl, int h);
// Band end for job i (1-based) of n over h rows: (int)(i * h / n) in float, capped at h.
int MP_MT_BandEnd(int i, int n, int h);
