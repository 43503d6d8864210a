// Runs with real pictures and real programs: the 16-bit photograph through
// the filter module, the command-line host as a user would start it, and the
// built program's own "plugin.ini" and single-instance hand-over.
#include <FreeImage.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "plugin_test_support.h"
#include "plugins/common/exchange.h"
#include "plugins/common/launch.h"
#include "plugins/host/plugin_host.h"

extern char** environ;

using kfpitest::CEnv;

namespace {

struct SChild {
    pid_t pid = -1;
    int out = -1;  // its standard output
};

// withErrors: its standard error comes through `out` too.
SChild spawn(const std::vector<std::string>& args, bool withErrors = false) {
    SChild c;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return c;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    if (withErrors) posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (::posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    c.out = fds[0];
    return c;
}

// Waits for the end and returns its exit code (-1 on a signal); its output
// is appended to *output.
int finish(SChild& c, std::string* output = nullptr) {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(c.out, buffer, sizeof buffer)) > 0)
        if (output) output->append(buffer, size_t(n));
    ::close(c.out);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readLine(int fd) {
    std::string line;
    char ch;
    while (::read(fd, &ch, 1) == 1 && ch != '\n') line += ch;
    return line;
}

// The photograph as a 16-bit RGB document (host range 0..32768).
bool loadCoffee16(kfhost::SDocument* d) {
    FIBITMAP* b = FreeImage_Load(FIF_PNG, KF_TEST_COFFEE, 0);
    if (!b) return false;
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(b);
    FreeImage_Unload(b);
    *d = kfpitest::MakeDocument(plugInModeRGB48, 16, 3, int32_t(FreeImage_GetWidth(rgb)),
                                int32_t(FreeImage_GetHeight(rgb)));
    for (int32_t y = 0; y < d->height; ++y) {
        const uint8_t* line = FreeImage_GetScanLine(rgb, unsigned(d->height - 1 - y));
        for (int32_t x = 0; x < d->width; ++x)
            for (int p = 0; p < 3; ++p) {
                const uint8_t v8 = line[x * 3 + (2 - p)];
                const uint16_t v = uint16_t((uint32_t(v8) * 257u * 32768u + 32767u) / 65535u);
                std::memcpy(d->Sample(x, y, p), &v, 2);
            }
    }
    FreeImage_Unload(rgb);
    return true;
}

uint16_t sample(const kfhost::SDocument& d, size_t i) {
    uint16_t v;
    std::memcpy(&v, d.pixels.data() + 2 * i, 2);
    return v;
}

class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        if (::access(KF_TEST_COFFEE, R_OK) != 0) FAIL() << "python3-skimage's coffee.png is not installed (the set-up installs python3-skimage)";
        std::string error;
        ASSERT_TRUE(filter.Load(KF_FILTER_MODULE, "8BFM", &error)) << error;
        kfpitest::WritePluginIni(KF_FIXTURE_DIR);
        ::unsetenv("KF_FIXTURE_LOG");
    }
    void TearDown() override { kfpitest::RemovePluginIni(); }
    kfhost::CPluginModule filter;
};

}  // namespace

TEST_F(ProgramTest, PhotographThroughTheFilterEqualsWhatTheProgramWrote) {
    kfhost::SDocument input;
    ASSERT_TRUE(loadCoffee16(&input));
    // Processed (inverted): the document holds exactly the written file's
    // values, mapped back into the host's range.
    {
        CEnv mode("KF_FIXTURE_MODE", "invert");
        kfhost::SDocument d = input;
        kfhost::CPluginHost host;
        ASSERT_EQ(host.RunFilter(filter, &d), 0);
        const std::string file =
            kfpitest::ReadFile(kfpitest::ExchangeFolder(kfpi::kFilterFolder) + "/Unknown_Processed.ppm");
        const std::string header =
            "P6\n" + std::to_string(d.width) + "\n" + std::to_string(d.height) + "\n65535\n";
        ASSERT_EQ(file.size(), header.size() + d.pixels.size());
        const float k2 = float(32768.0 / 65535.0);
        size_t differing = 0;
        for (size_t i = 0; i < d.pixels.size() / 2; ++i) {
            const uint16_t v = uint16_t((uint8_t(file[header.size() + 2 * i]) << 8) |
                                        uint8_t(file[header.size() + 2 * i + 1]));
            ASSERT_EQ(sample(d, i), uint16_t(float(v) * k2)) << i;
            differing += sample(d, i) != sample(input, i);
        }
        EXPECT_GT(differing, d.pixels.size() / 4);
    }
    // Finished without changes: the input within one level.
    {
        CEnv mode("KF_FIXTURE_MODE", "copy");
        kfhost::SDocument d = input;
        kfhost::CPluginHost host;
        ASSERT_EQ(host.RunFilter(filter, &d), 0);
        for (size_t i = 0; i < d.pixels.size() / 2; ++i) {
            const int diff = int(sample(input, i)) - int(sample(d, i));
            ASSERT_TRUE(diff == 0 || diff == 1) << i;
        }
    }
}

TEST_F(ProgramTest, CommandLineHostRunsTheFilterOnAPicture) {
    CEnv mode("KF_FIXTURE_MODE", "invert");
    const std::string out = kfpitest::Home() + "/coffee-out.png";
    SChild tool = spawn({KF_PLUGIN_HOST_TOOL, "filter", KF_FILTER_MODULE, KF_TEST_COFFEE, out});
    ASSERT_GT(tool.pid, 0);
    std::string output;
    EXPECT_EQ(finish(tool, &output), 0);
    EXPECT_NE(output.find("result 0"), std::string::npos) << output;
    FIBITMAP* a = FreeImage_ConvertTo24Bits(FreeImage_Load(FIF_PNG, KF_TEST_COFFEE, 0));
    FIBITMAP* b = FreeImage_Load(FIF_PNG, out.c_str(), 0);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(FreeImage_GetWidth(a), FreeImage_GetWidth(b));
    const unsigned w = FreeImage_GetWidth(a), h = FreeImage_GetHeight(a);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w * 3; ++x)
            ASSERT_EQ(FreeImage_GetScanLine(b, y)[x], 255 - FreeImage_GetScanLine(a, y)[x]) << x << "," << y;
    FreeImage_Unload(a);
    FreeImage_Unload(b);

    // The other commands, and a module of the wrong kind.
    SChild about = spawn({KF_PLUGIN_HOST_TOOL, "about", KF_EXPORT_MODULE});
    output.clear();
    EXPECT_EQ(finish(about, &output), 0);
    EXPECT_NE(output.find("v1.71"), std::string::npos);
    SChild wrong = spawn({KF_PLUGIN_HOST_TOOL, "export", KF_FILTER_MODULE, KF_TEST_COFFEE});
    EXPECT_EQ(finish(wrong), 1);
    SChild usage = spawn({KF_PLUGIN_HOST_TOOL, "filter", KF_FILTER_MODULE});
    EXPECT_EQ(finish(usage), 2);
    // A pipe named as the picture is refused at once, not waited on.
    const std::string fifo = kfpitest::Home() + "/picture.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    SChild pipe = spawn({KF_PLUGIN_HOST_TOOL, "filter", KF_FILTER_MODULE, fifo, out});
    EXPECT_EQ(finish(pipe), 1);
}

// The tool reads its picture as the program reads a photo, through the
// decoder process beside it: a copy of it alone in a folder, without
// kf_decode, reads none and says why.
TEST_F(ProgramTest, CommandLineHostReadsThePictureOnlyThroughTheDecoder) {
    const std::string alone = kfpitest::Home() + "/tool-alone";
    ASSERT_EQ(::mkdir(alone.c_str(), 0700), 0);
    const std::string tool = alone + "/kf_plugin_host", out = alone + "/coffee-out.png";
    std::filesystem::copy_file(KF_PLUGIN_HOST_TOOL, tool);
    CEnv mode("KF_FIXTURE_MODE", "invert");
    SChild run = spawn({tool, "filter", KF_FILTER_MODULE, KF_TEST_COFFEE, out}, true);
    ASSERT_GT(run.pid, 0);
    std::string output;
    EXPECT_EQ(finish(run, &output), 1);
    EXPECT_NE(output.find("kf_decode is missing"), std::string::npos) << output;
    EXPECT_EQ(output.find("result"), std::string::npos) << output;
    EXPECT_NE(::access(out.c_str(), F_OK), 0);
}

#ifdef KF_PROGRAM
TEST_F(ProgramTest, TheBuiltProgramWritesPluginIniAndHandsOverToARunningInstance) {
    if (::access(KF_PROGRAM, X_OK) != 0 || ::access(KF_SINGLE_INSTANCE_HOST, X_OK) != 0)
        GTEST_SKIP() << "the program is not built";
    CEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    kfpitest::RemovePluginIni();
    SChild install = spawn({KF_PROGRAM, "-InitializeAndExit"});
    ASSERT_GT(install.pid, 0);
    ASSERT_EQ(finish(install), 0);
    // Written by the program with CR LF, read by the modules' reader.
    EXPECT_NE(kfpitest::ReadFile(kfpitest::SettingsFolder() + "/plugin.ini").find("\r\n"), std::string::npos);
    std::string folder;
    ASSERT_TRUE(kfpi::FindProgramFolder(&folder));
    const std::string program = KF_PROGRAM;
    EXPECT_EQ(folder + KF_PROGRAM_FILE_NAME, program);

    // An instance already runs: the started program hands the description
    // over and ends; the filter returns 0 with the image unchanged.
    SChild owner = spawn({KF_SINGLE_INSTANCE_HOST});
    ASSERT_GT(owner.pid, 0);
    ASSERT_EQ(readLine(owner.out), "Instance owner ready");
    kfhost::SDocument d;
    ASSERT_TRUE(loadCoffee16(&d));
    const kfhost::SDocument before = d;
    kfhost::CPluginHost host;
    EXPECT_EQ(host.RunFilter(filter, &d), 0);
    EXPECT_EQ(d.pixels, before.pixels);
    std::string output;
    EXPECT_EQ(finish(owner, &output), 0);
    EXPECT_NE(output.find("Message received: " + kfpitest::ExchangeFolder(kfpi::kFilterFolder) + "/Data.lif"),
              std::string::npos)
        << output;
}
#endif

TEST(PluginModules, ExportOnlyTheEntryAndThePropertyList) {
    for (const char* module : {KF_FILTER_MODULE, KF_EXPORT_MODULE}) {
        SChild nm = spawn({KF_NM, "-D", "--defined-only", "--format=just-symbols", module});
        ASSERT_GT(nm.pid, 0);
        std::string output;
        ASSERT_EQ(finish(nm, &output), 0);
        EXPECT_EQ(output, "PiPL\nPluginMain\n") << module;
    }
}
