#include "common/child_run.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kftest {

bool UnderAddressSanitizer() {
    // Asked at run time: the test code may be compiled plainly and linked
    // with instrumented libraries and the sanitizer runtime.
    return dlsym(RTLD_DEFAULT, "__asan_init") != nullptr;
}

namespace {

// The child's own peak: ru_maxrss of a forked and exec'd child starts at the
// parent's resident size at the fork (the kernel carries the old image's
// high-water mark over the exec), so a parent that has grown over earlier
// tests would be charged to the child. After the exec, VmHWM counts only the
// child's own image; the child writes it on exit to the file the parent names.
void WritePeakOnExit() {
    const char* out = std::getenv("KF_CHILD_PEAK_FILE");
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!out || !status) return;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof(line), status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(status);
    if (FILE* f = kib >= 0 ? std::fopen(out, "w") : nullptr) {
        std::fprintf(f, "%ld\n", kib);
        std::fclose(f);
    }
}

const bool g_peakOnExit = std::getenv("KF_CHILD_PEAK_FILE") && std::atexit(WritePeakOnExit) == 0;

}  // namespace

SChildResult RunChildTest(const QString& test, const QStringList& env, int boundMs) {
    SChildResult r;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) return r;
    self[n] = 0;

    // Everything the child needs is prepared before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<std::string> args = {self, "--gtest_filter=" + test.toStdString(), "--gtest_also_run_disabled_tests",
                                     "--gtest_color=no"};
    std::vector<std::string> envs;
    // An entry given here replaces the inherited one of the same name.
    const auto givenHere = [&env](const char* entry) {
        const std::string name = std::string(entry).substr(0, std::string(entry).find('='));
        for (const QString& e : env)
            if (e.section(QLatin1Char('='), 0, 0).toStdString() == name) return true;
        return false;
    };
    // The parent's own gtest settings stay with the parent: a shard index
    // of the parent would deal the child's single test to shard 0 only, and
    // every other shard's child would run nothing.
    for (char** e = environ; *e; ++e)
        if (!givenHere(*e) && std::strncmp(*e, "GTEST_", 6) != 0) envs.emplace_back(*e);
    for (const QString& e : env) envs.push_back(e.toStdString());
    static int children = 0;
    const std::string peakFile = "/tmp/kf_child_peak_" + std::to_string(getpid()) + "_" + std::to_string(++children);
    std::remove(peakFile.c_str());
    envs.push_back("KF_CHILD_PEAK_FILE=" + peakFile);
    // The child's report goes to a file (a pipe could fill up and stop a
    // child that writes much); the parent reads which tests ran from it.
    const std::string outFile = "/tmp/kf_child_out_" + std::to_string(getpid()) + "_" + std::to_string(children);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) return r;
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);

    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid < 0) {
        close(out);
        std::remove(outFile.c_str());
        return r;
    }
    if (pid == 0) {
        dup2(out, 1);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(out);
    r.started = true;
    int status = 0;
    struct rusage usage {};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return r;
        if (clock.elapsed() > boundMs) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            r.timedOut = true;
            break;
        }
        const struct timespec pause {0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    r.ms = (double)clock.nsecsElapsed() / 1e6;
    r.maxRssKiB = usage.ru_maxrss;
    if (FILE* f = std::fopen(peakFile.c_str(), "r")) {
        long kib = 0;
        if (std::fscanf(f, "%ld", &kib) == 1 && kib > 0) r.maxRssKiB = kib;
        std::fclose(f);
        std::remove(peakFile.c_str());
    }
    if (!r.timedOut && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    QFile report(QString::fromStdString(outFile));
    if (report.open(QIODevice::ReadOnly)) r.output = QString::fromUtf8(report.readAll());
    report.remove();
    // gtest's lines, wherever they stand: a test's own output without a line
    // break may precede them on their line.
    static const QRegularExpression started(QStringLiteral("\\[ RUN      \\] (\\S+)"));
    static const QRegularExpression ok(QStringLiteral("\\[       OK \\] (\\S+)"));
    for (auto it = started.globalMatch(r.output); it.hasNext();) r.ran << it.next().captured(1);
    for (auto it = ok.globalMatch(r.output); it.hasNext();) r.passed << it.next().captured(1);
    return r;
}

::testing::AssertionResult RanOnly(const SChildResult& r, const QString& test) {
    if (!r.started) return ::testing::AssertionFailure() << "the child for " << test.toStdString() << " did not start";
    if (r.ran != QStringList{test})
        return ::testing::AssertionFailure()
               << "the child was to run " << test.toStdString() << " alone but ran "
               << (r.ran.isEmpty() ? std::string("no test") : r.ran.join(QStringLiteral(", ")).toStdString());
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PassedAlone(const SChildResult& r, const QString& test) {
    ::testing::AssertionResult alone = RanOnly(r, test);
    if (!alone) return alone;
    if (r.timedOut) return ::testing::AssertionFailure() << test.toStdString() << " did not end within its bound";
    if (r.passed != QStringList{test} || r.exitCode != 0)
        return ::testing::AssertionFailure() << test.toStdString() << " failed in the child (exit code " << r.exitCode
                                             << "):\n"
                                             << r.output.right(4000).toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace kftest
