// Runs one test of this test program again in a child process, to measure
// what a single case costs (peak memory, wall time) in a fresh process, or to
// keep a case that might hang or take the machine down away from the rest.
#pragma once

#include <QString>
#include <QStringList>

namespace kftest {

struct SChildResult {
    bool started = false;
    bool timedOut = false;   // killed after the time bound
    int exitCode = -1;       // -1 when it did not exit normally
    long maxRssKiB = 0;      // peak resident memory of the child
    double ms = 0.0;         // wall time from start to end
};

// Starts this program with `--gtest_filter=<test>` (disabled tests included)
// and the extra environment entries "NAME=value" (each replacing an inherited
// entry of its name); kills it after boundMs.
SChildResult RunChildTest(const QString& test, const QStringList& env, int boundMs);

// True when the program runs with AddressSanitizer, whose shadow memory and
// quarantine raise every peak.
bool UnderAddressSanitizer();

}  // namespace kftest
