// The filter hand-off with the built program, offscreen: the picture and
// "Data.lif" written with the modules' own writers, the program started on
// them, its finish-and-export button pressed (KEENFRAME_FINISH_AFTER_MS),
// and the file it leaves for the waiting host read back. The real filter
// module runs the whole trip through our host; a driver in its place covers
// what the module never writes (a ".tif32" target, no export folder).
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "plugin_test_support.h"
#include "plugins/common/exchange.h"
#include "plugins/common/lif.h"
#include "plugins/host/plugin_host.h"

extern char** environ;

#ifdef KF_PROGRAM
namespace {

using kfpitest::CEnv;

// Large enough for the program's smallest picture (500 x 500).
constexpr int kW = 640, kH = 520;

// A smooth gradient within the host's 16-bit range (0..32768).
uint16_t sample(int x, int y, int p) { return uint16_t(1000 + x * 20 + y * (10 + 5 * p)); }

// The exchange picture as the filter module writes it: 16-bit PPM, top row
// first, big-endian samples.
bool writePpm(const std::string& path) {
    int fd = kfpi::OpenForWriting(path);
    if (fd < 0) return false;
    kfpi::SPnmHeader h;
    h.magic = "P6";
    h.width = kW;
    h.height = kH;
    h.maxval = 65535;
    bool ok = kfpi::WriteHeader(fd, h, 32) == 0;
    std::vector<uint8_t> row(size_t(kW) * 6);
    for (int y = 0; ok && y < kH; ++y) {
        for (int x = 0; x < kW; ++x)
            for (int p = 0; p < 3; ++p) {
                const uint16_t v = uint16_t(sample(x, y, p) * 2);
                row[size_t(x) * 6 + p * 2] = uint8_t(v >> 8);
                row[size_t(x) * 6 + p * 2 + 1] = uint8_t(v & 0xFF);
            }
        ok = kfpi::WriteExactly(fd, row.data(), row.size());
    }
    return kfpi::CloseFile(&fd) && ok;
}

// "Data.lif" in the filter module's element order, with the export folder
// and image name given.
bool writeLif(const std::string& path, const std::string& folder, const std::string& exportPath,
              const std::string& exportImage) {
    kfpi::CLifWriter w;
    if (!w.Open(path)) return false;
    w.OpenTag("General", true);
    w.Element("SourceApplication", std::string("Photoshop"));
    w.Element("PluginType", std::string("FILTER"));
    w.Element("ImageCount", 1u);
    w.Element("ImportPath", folder);
    w.Element("SourcePath", std::string("NA"));
    w.OpenTag("ImageList", true);
    w.Element("Image0000", kfpi::FilterImageName(false));
    w.CloseTag("ImageList");
    w.Element("ExportPath", exportPath);
    w.Element("ExportImage", exportImage);
    w.CloseTag("General");
    const bool ok = w.Flush();
    w.Close();
    return ok;
}

// Runs the program on the hand-off file; its exit code, -1 when it was still
// running after `seconds` (or once its output holds `until`, when given) and
// was ended, -2 when it did not start, -3 when it died on a signal.
int runProgram(const std::string& lif, int seconds, std::string* outputPath = nullptr, const char* until = nullptr) {
    std::vector<std::string> args = {KF_PROGRAM, lif};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log = kfpitest::Home() + "/program-output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (outputPath) *outputPath = log;
    if (rc != 0) return -2;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
        if (until && kfpitest::ReadFile(log).find(until) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 20; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// The picture a file holds as float RGB (0..1, 16-bit files scaled); null
// when it does not read.
FIBITMAP* loadRgbF(const std::string& path) {
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
    FIBITMAP* b = fif == FIF_UNKNOWN ? nullptr : FreeImage_Load(fif, path.c_str(), 0);
    if (!b) return nullptr;
    FIBITMAP* rgb = FreeImage_ConvertToRGBF(b);
    FreeImage_Unload(b);
    return rgb;
}

// The 16-bit exchange picture the program leaves for the module: samples
// top row first, or empty.
std::vector<uint16_t> readPpm(const std::string& path, kfpi::SPnmHeader* h) {
    std::vector<uint16_t> v;
    int fd = kfpi::OpenForReading(path);
    if (fd < 0) return v;
    if (kfpi::ReadHeader(fd, h) == 0 && h->maxval > 255 && h->width > 0 && h->height > 0) {
        std::vector<uint8_t> bytes(size_t(h->width) * h->height * 6);
        if (kfpi::ReadExactly(fd, bytes.data(), bytes.size()))
            for (size_t i = 0; i + 1 < bytes.size(); i += 2) v.push_back(uint16_t(bytes[i] << 8 | bytes[i + 1]));
    }
    kfpi::CloseFile(&fd);
    return v;
}

class FilterRoundTrip : public testing::Test {
protected:
    void SetUp() override {
        if (::access(KF_PROGRAM, X_OK) != 0) GTEST_SKIP() << "the program is not built";
        std::string programFolder = KF_PROGRAM;
        programFolder.resize(programFolder.rfind('/'));
        kfpitest::WritePluginIni(programFolder);
        ASSERT_TRUE(kfpi::PrepareExchangeFolder(kfpi::kFilterFolder, true, &folder));
    }
    void TearDown() override { kfpitest::RemovePluginIni(); }

    std::string folder;
    CEnv offscreen{"QT_QPA_PLATFORM", "offscreen"};
    CEnv finish{"KEENFRAME_FINISH_AFTER_MS", "500"};
};

}  // namespace

TEST_F(FilterRoundTrip, TheFilterModuleGetsTheProgramsResultBack) {
    kfhost::CPluginModule filter;
    std::string error;
    ASSERT_TRUE(filter.Load(KF_FILTER_MODULE, "8BFM", &error)) << error;
    kfhost::SDocument d = kfpitest::MakeDocument(plugInModeRGB48, 16, 3, kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int p = 0; p < 3; ++p) {
                const uint16_t v = sample(x, y, p);
                std::memcpy(d.Sample(x, y, p), &v, 2);
            }
    kfhost::CPluginHost host;
    EXPECT_EQ(host.RunFilter(filter, &d), 0);
    // The program wrote its result where the description said (its default
    // finish sharpens a little), and the module read exactly that file into
    // the document, in the host's 16-bit range.
    const std::string result = folder + "/" + kfpi::FilterResultName(false);
    kfpi::SPnmHeader h;
    const std::vector<uint16_t> written = readPpm(result, &h);
    ASSERT_EQ(written.size(), size_t(kW) * kH * 3) << result;
    EXPECT_EQ(h.width, kW);
    EXPECT_EQ(h.height, kH);
    int differs = 0;
    double distance = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint16_t v = 0;
            std::memcpy(&v, d.Sample(x, y, 1), 2);
            const uint16_t file = written[(size_t(y) * kW + x) * 3 + 1];
            if (std::abs(int(v) - int((uint32_t(file) * 32768u + 32767u) / 65535u)) > 1) ++differs;
            distance += std::abs(int(v) - int(sample(x, y, 1)));
        }
    EXPECT_EQ(differs, 0);
    // Still the picture that was sent.
    EXPECT_LT(distance / (kW * kH), 600.0);
}

TEST_F(FilterRoundTrip, ATif32TargetIsWrittenAsTifAndReplacesTheOldFile) {
    const std::string picture = folder + "/" + kfpi::FilterImageName(false);
    ASSERT_TRUE(writePpm(picture));
    const std::string lif = folder + "/Data.lif";
    ASSERT_TRUE(writeLif(lif, folder, folder, "Ergebnis.tif32"));
    kfpitest::WriteFile(folder + "/Ergebnis.tif", "old");
    std::string output;
    ASSERT_EQ(runProgram(lif, 120, &output), 0) << kfpitest::ReadFile(output);
    EXPECT_FALSE(kfpitest::Exists(folder + "/Ergebnis.tif32"));
    // A 32-bit float TIFF under the ".tif" name, holding the picture (its
    // float form is linear, so only the order of brightness is compared).
    const std::string tif = folder + "/Ergebnis.tif";
    FIBITMAP* raw = FreeImage_Load(FIF_TIFF, tif.c_str(), 0);
    ASSERT_NE(raw, nullptr) << kfpitest::ReadFile(tif).substr(0, 8);
    EXPECT_EQ(FreeImage_GetImageType(raw), FIT_RGBF);
    FreeImage_Unload(raw);
    FIBITMAP* b = loadRgbF(tif);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(int(FreeImage_GetWidth(b)), kW);
    EXPECT_EQ(int(FreeImage_GetHeight(b)), kH);
    // Top row first in the exchange picture; FreeImage keeps rows bottom-up.
    auto green = [b](int x, int y) { return reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(b, kH - 1 - y))[x].green; };
    EXPECT_GT(green(20, 20), 0.0f);
    EXPECT_LT(green(20, 20), green(300, 200));
    EXPECT_LT(green(300, 200), green(600, 400));
    EXPECT_LE(green(600, 400), 1.0f);
    FreeImage_Unload(b);
}

TEST_F(FilterRoundTrip, WithoutAnExportFolderTheWindowStaysOpenAndNothingIsWritten) {
    const std::string picture = folder + "/" + kfpi::FilterImageName(false);
    ASSERT_TRUE(writePpm(picture));
    const std::string lif = folder + "/Data.lif";
    ASSERT_TRUE(writeLif(lif, folder, "", "Ergebnis.tif"));
    // The program waits with its error for the user: once the finish is
    // refused it is still running (the test ends it) and has written nothing.
    std::string output;
    EXPECT_EQ(runProgram(lif, 25, &output, "SendTo: "), -1) << kfpitest::ReadFile(output);
    const std::string log = kfpitest::ReadFile(output);
    // The finish was pressed and refused with the reason.
    EXPECT_NE(log.find("SendTo: "), std::string::npos) << log;
    EXPECT_FALSE(kfpitest::Exists(folder + "/Ergebnis.tif"));
    EXPECT_FALSE(kfpitest::Exists("Ergebnis.tif"));
}
#endif
