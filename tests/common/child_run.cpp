#include "common/child_run.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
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
    std::vector<std::string> args = {self, "--gtest_filter=" + test.toStdString(), "--gtest_also_run_disabled_tests"};
    std::vector<std::string> envs;
    // An entry given here replaces the inherited one of the same name.
    const auto givenHere = [&env](const char* entry) {
        const std::string name = std::string(entry).substr(0, std::string(entry).find('='));
        for (const QString& e : env)
            if (e.section(QLatin1Char('='), 0, 0).toStdString() == name) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!givenHere(*e)) envs.emplace_back(*e);
    for (const QString& e : env) envs.push_back(e.toStdString());
    static int children = 0;
    const std::string peakFile = "/tmp/kf_child_peak_" + std::to_string(getpid()) + "_" + std::to_string(++children);
    std::remove(peakFile.c_str());
    envs.push_back("KF_CHILD_PEAK_FILE=" + peakFile);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);

    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        // Quiet child: its own test report is not wanted here.
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            close(devnull);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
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
    return r;
}

}  // namespace kftest
