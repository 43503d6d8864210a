// The plug-in tests run with HOME and the per-user runtime folder in fresh
// temporary folders, so no real settings or exchange folder is touched.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    char home[] = "/tmp/kf-plugins-home-XXXXXX";
    char runtime[] = "/tmp/kf-plugins-run-XXXXXX";
    if (!mkdtemp(home) || !mkdtemp(runtime)) return 1;
    chmod(runtime, 0700);
    setenv("HOME", home, 1);
    setenv("XDG_RUNTIME_DIR", runtime, 1);
    unsetenv("KF_FIXTURE_MODE");
    unsetenv("KF_FIXTURE_LOG");
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    std::filesystem::remove_all(runtime, ignored);
    return result;
}
