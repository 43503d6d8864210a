// Runs one test of this test program again in a child process, to measure
// what a single case costs (peak memory, wall time) in a fresh process, or to
// keep a case that might hang or take the machine down away from the rest.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace kftest {

struct SChildResult {
    bool started = false;
    bool timedOut = false;   // killed after the time bound
    int exitCode = -1;       // -1 when it did not exit normally
    long maxRssKiB = 0;      // peak resident memory of the child
    double ms = 0.0;         // wall time from start to end
    QStringList ran;         // the tests the child started, in order
    QStringList passed;      // the tests the child reported as passed
    QString output;          // the child's standard output
};

// Starts this program with `--gtest_filter=<test>` (disabled tests included)
// and the extra environment entries "NAME=value" (each replacing an inherited
// entry of its name); kills it after boundMs. The parent's gtest settings
// (GTEST_* in the environment: sharding, filter, output) are not passed on,
// so the filter alone decides what the child runs.
SChildResult RunChildTest(const QString& test, const QStringList& env, int boundMs);

// Passes when the child started exactly `test` and no other test. A filter
// that matches nothing (a renamed test) makes the child run no test and
// exit with 0; this is what tells that apart.
::testing::AssertionResult RanOnly(const SChildResult& r, const QString& test);
// Passes when the child ran exactly `test`, within its time bound, the test
// passed and the child exited with 0.
::testing::AssertionResult PassedAlone(const SChildResult& r, const QString& test);

// True when the program runs with AddressSanitizer, whose shadow memory and
// quarantine raise every peak.
bool UnderAddressSanitizer();

}  // namespace kftest
