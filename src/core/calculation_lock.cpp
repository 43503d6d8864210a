/*
 * Builds the single mutex behind MP_CalculationLock on first call, thread-safe by C++ static
 * initialization.
 */
#include "core/calculation_lock.h"

QRecursiveMutex& MP_CalculationMutex() {
    static QRecursiveMutex mutex;
    return mutex;
}
