// One calculation at a time. The core keeps per-run state in process-wide
// variables (operator argument blocks, shared tables, the scratch buffer,
// the progress context), so a second thread that starts an operator while
// one runs waits here for its turn instead of overwriting that state. The
// lock is recursive: the kernel dispatcher holds it while it calls the CPU
// dispatcher, and composite operators call other operators' entries.
// Worker jobs never take it.
#pragma once

#include <QRecursiveMutex>

QRecursiveMutex& MP_CalculationMutex();

class MP_CalculationLock {
public:
    MP_CalculationLock() { MP_CalculationMutex().lock(); }
    ~MP_CalculationLock() { MP_CalculationMutex().unlock(); }
    MP_CalculationLock(const MP_CalculationLock&) = delete;
    MP_CalculationLock& operator=(const MP_CalculationLock&) = delete;
};
