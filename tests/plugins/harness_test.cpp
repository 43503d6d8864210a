// The real built modules, loaded by our host library and run on documents,
// with a stand-in program (tests/plugins/fixture) in place of Keenframe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "plugin_test_support.h"
#include "plugins/common/exchange.h"
#include "plugins/host/plugin_host.h"

using kfhost::CPluginHost;
using kfhost::CPluginModule;
using kfhost::SDocument;
using kfhost::SHostOptions;
using kfpitest::CEnv;
using kfpitest::Exists;

namespace {

class HarnessTest : public testing::Test {
protected:
    // The ASSERTs end the set-up at once, and gtest then skips the test body, so the tests use
    // both modules without checking them again.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(filter.Load(KF_FILTER_MODULE, "8BFM", &error)) << error;
        ASSERT_TRUE(exporter.Load(KF_EXPORT_MODULE, "8BEM", &error)) << error;
        kfpitest::WritePluginIni(KF_FIXTURE_DIR);
        log = kfpitest::Home() + "/fixture.log";
        // The log may not exist yet, so the result of the removal is ignored.
        std::remove(log.c_str());
        ::setenv("KF_FIXTURE_LOG", log.c_str(), 1);
    }
    void TearDown() override { kfpitest::RemovePluginIni(); }

    std::string fixtureLog() const { return kfpitest::ReadFile(log); }
    std::string filterFile(const char* name) const {
        return kfpitest::ExchangeFolder(kfpi::kFilterFolder) + "/" + name;
    }

    CPluginModule filter, exporter;
    std::string log;
};

// Fills every sample from a fixed seed, so a failing run repeats with the same pixels. Values stay
// within each depth's range: 0..255, 0..32768, or 0..1 in steps of 0.001. The pixels are raw
// bytes, so wider samples go in by memcpy rather than through a cast pointer.
void fillRandom(SDocument* d, uint32_t seed) {
    std::mt19937 rng(seed);
    if (d->depth == 8) {
        for (uint8_t& b : d->pixels) b = uint8_t(rng());
    } else if (d->depth == 16) {
        for (size_t i = 0; i + 2 <= d->pixels.size(); i += 2) {
            // The divisor is 32769, not 32768, so that the host's full scale 32768 itself can
            // occur.
            const uint16_t v = uint16_t(rng() % 32769);
            std::memcpy(&d->pixels[i], &v, 2);
        }
    } else {
        for (size_t i = 0; i + 4 <= d->pixels.size(); i += 4) {
            const float v = float(rng() % 1001) / 1000.0f;
            std::memcpy(&d->pixels[i], &v, 4);
        }
    }
}

// The requests a module should make for a whole image: one row at a time, left to right, with
// bottom and right exclusive. pieces(2500, 2, 1000, 2) gives columns 0-1000, 1000-2000 and
// 2000-2500 for row 0, then the same for row 1, six in all.
std::vector<kfhost::SRequest> pieces(int32_t width, int32_t height, int32_t step, int16_t hi) {
    std::vector<kfhost::SRequest> out;
    for (int32_t r = 0; r < height; ++r)
        for (int32_t l = 0; l < width; l += step) out.push_back({r, l, r + 1, std::min(l + step, width), 0, hi});
    return out;
}

// Order counts as well as content. The elements are compared as raw bytes, so SRequest must stay
// free of padding, whose bytes could differ between equal requests.
bool sameRequests(const std::vector<kfhost::SRequest>& a, const std::vector<kfhost::SRequest>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0) return false;
    return true;
}

}  // namespace

TEST_F(HarnessTest, EightBitRgbComesBackInvertedPieceByPiece) {
    SDocument d = kfpitest::MakeDocument(plugInModeRGBColor, 8, 3, 2500, 2);
    fillRandom(&d, 1);
    const SDocument before = d;
    CPluginHost host;
    EXPECT_EQ(host.RunFilter(filter, &d), 0);
    // Written and read back in pieces of 1000, 1000 and 500 pixels, row 0 first.
    std::vector<kfhost::SRequest> expected = pieces(2500, 2, 1000, 2);
    // The six requests come once while the exchange image is written and once more while the
    // result is read back. Twelve in this order show that the writing is complete before the first
    // piece of the result goes into the document.
    const std::vector<kfhost::SRequest> twice = [&] {
        auto v = expected;
        v.insert(v.end(), expected.begin(), expected.end());
        return v;
    }();
    EXPECT_TRUE(sameRequests(host.Log().requests, twice));
    EXPECT_EQ(host.Log().bufferSpace, 0);
    // An 8-bit sample must survive the 16-bit file exactly: 1 has to come back as 254. ASSERT
    // stops at the first wrong byte instead of reporting up to 15000 of them.
    for (size_t i = 0; i < d.pixels.size(); ++i) ASSERT_EQ(d.pixels[i], 255 - before.pixels[i]) << i;
    // The program was started once, on the description.
    EXPECT_EQ(fixtureLog(), filterFile("Data.lif") + "\n");
    // The header "P6\n2500\n2\n65535\n" takes 3 + 5 + 2 + 6 = 16 bytes, and each pixel takes three
    // samples of two bytes.
    EXPECT_EQ(std::filesystem::file_size(filterFile("Unknown.ppm")), 16u + 2500u * 2u * 6u);
    EXPECT_TRUE(Exists(filterFile("Unknown_Processed.ppm")));
    // The state block went through the host's handles and was unlocked.
    EXPECT_EQ(host.Log().handlesAllocated, 1);
    EXPECT_GT(host.Log().handlesUnlocked, 0);
}

// A program that ends without leaving a result is no error: the module returns 0 and the document
// keeps its pixels.
TEST_F(HarnessTest, ExchangeImageBytesAndNoResultLeaveTheImage) {
    CEnv mode("KF_FIXTURE_MODE", "none");
    SDocument d = kfpitest::MakeDocument(plugInModeRGBColor, 8, 3, 640, 480);
    *d.Sample(0, 0, 0) = 255;
    *d.Sample(0, 0, 1) = 1;
    const SDocument before = d;
    CPluginHost host;
    EXPECT_EQ(host.RunFilter(filter, &d), 0);
    EXPECT_EQ(d.pixels, before.pixels);
    const std::string file = kfpitest::ReadFile(filterFile("Unknown.ppm"));
    const std::string header = "P6\n640\n480\n65535\n";
    ASSERT_EQ(file.size(), header.size() + 640u * 480u * 6u);
    EXPECT_EQ(file.substr(0, header.size()), header);
    // The 8-bit value fills both bytes of the 16-bit sample (v * 257), so 255 becomes FF FF and 1
    // becomes 01 01. The third sample was never set and is 0. The explicit length 6 is needed
    // because the literal contains zero bytes.
    EXPECT_EQ(file.substr(header.size(), 6), std::string("\xFF\xFF\x01\x01\x00\x00", 6));
    // The folder keeps the exchange image and the description.
    EXPECT_TRUE(Exists(filterFile("Data.lif")));
    // Tests in one process share the exchange folder, so this also requires that a result left by
    // an earlier run is gone.
    EXPECT_FALSE(Exists(filterFile("Unknown_Processed.ppm")));
}

// Runs the filter once per row of the table. Whatever the code, and however far the run came, the
// document must keep its pixels.
TEST_F(HarnessTest, FailuresAndTheirCodes) {
    struct Case {
        const char* what;
        const char* mode;
        SHostOptions options;
        int16_t imageMode;
        bool pluginIni;
        int16_t result;
        bool description;  // Data.lif written
        bool started;
    };
    SHostOptions cancel;
    cancel.cancelAfter = 2;
    SHostOptions noBig;
    noBig.bigDocument = false;
    SHostOptions shortRows;
    // A single byte less than the piece needs is already enough for the refusal.
    shortRows.outRowBytesShortBy = 1;
    SHostOptions noWindow;
    noWindow.window = false;
    // The last two columns show how far each run gets. Cancelling, a Lab document and missing
    // big-document data stop it before the program starts; a missing plugin.ini or window stops it
    // after the description is written; the wrong width and the short rows only show once the
    // program has run.
    const std::vector<Case> cases = {
        {"missing plugin.ini", "invert", {}, plugInModeRGBColor, false, -30901, true, false},
        {"processed image of another width", "wrongwidth", {}, plugInModeRGBColor, true, -19, true, true},
        {"cancel while writing", "invert", cancel, plugInModeRGBColor, true, -128, false, false},
        {"Lab document", "invert", {}, plugInModeLabColor, true, -30201, false, false},
        {"no big-document data", "invert", noBig, plugInModeRGBColor, true, -50, false, false},
        {"output rows smaller than a piece", "invert", shortRows, plugInModeRGBColor, true, -50, true, true},
        {"no host window: nothing started", "invert", noWindow, plugInModeRGBColor, true, -30901, true, false},
        {"program already running ends at once", "exit", {}, plugInModeRGBColor, true, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a start logged by the previous case would count for this one.
        std::remove(log.c_str());
        if (c.pluginIni)
            kfpitest::WritePluginIni(KF_FIXTURE_DIR);
        else
            kfpitest::RemovePluginIni();
        CEnv mode("KF_FIXTURE_MODE", c.mode);
        // At 1500 pixels a row takes two pieces, so the runs cover more than one request per row.
        SDocument d = kfpitest::MakeDocument(c.imageMode, 8, 3, 1500, 3);
        fillRandom(&d, 7);
        const SDocument before = d;
        // An earlier run's files must not count for this one.
        kfpitest::WriteFile(filterFile("Data.lif"), "stale");
        CPluginHost host(c.options);
        EXPECT_EQ(host.RunFilter(filter, &d), c.result);
        EXPECT_EQ(d.pixels, before.pixels);
        // True only when this run wrote the file: both a deleted file and one still holding the
        // old text count as not written.
        const bool description = Exists(filterFile("Data.lif")) && kfpitest::ReadFile(filterFile("Data.lif")) != "stale";
        // For the codes -30201 and -50 the description column is not compared.
        if (c.result != -30201 && c.result != -50) {
            EXPECT_EQ(description, c.description);
        }
        EXPECT_EQ(!fixtureLog().empty(), c.started);
    }
}

// The module keeps calling the host's pump while it waits for the program. The first run lets the
// wait finish normally; the two cases after it end the wait from the pump, once by a quit and once
// by an error.
TEST_F(HarnessTest, PumpRunsDuringTheWaitAndCanEndIt) {
    CEnv mode("KF_FIXTURE_MODE", "slow");
    SDocument d = kfpitest::MakeDocument(plugInModeRGBColor, 8, 3, 10, 2);
    fillRandom(&d, 3);
    const SDocument before = d;
    {
        CPluginHost host;
        EXPECT_EQ(host.RunFilter(filter, &d), 0);
        EXPECT_GE(host.Log().pumpCalls, 3);  // about one per 100 ms of the half-second run
        EXPECT_EQ(d.pixels[0], 255 - before.pixels[0]);
    }
    // -1 switches a setting off, so each case triggers just one of the two ways to end the wait.
    // Both act on the first pump, hence exactly one call below.
    struct Case {
        const char* what;
        int quitAfter, failFrom;
        int16_t result;
    };
    for (const Case& c : {Case{"quit", 1, -1, -30901}, Case{"failing pump", -1, 1, -50}}) {
        SCOPED_TRACE(c.what);
        SHostOptions o;
        o.quitAfterPumps = c.quitAfter;
        o.failPumpsFrom = c.failFrom;
        // Each case starts from the unprocessed pixels, because d was already inverted by the
        // first run.
        SDocument e = before;
        CPluginHost host(o);
        EXPECT_EQ(host.RunFilter(filter, &e), c.result);
        EXPECT_EQ(host.Log().pumpCalls, 1);
        EXPECT_EQ(e.pixels, before.pixels);
        // The program keeps running; let it finish before the next run.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
}

TEST_F(HarnessTest, DepthsPlanesAndHostVariants) {
    CEnv mode("KF_FIXTURE_MODE", "copy");
    // 16-bit grey through the file unchanged: within one level (2 comes back
    // as 1, 32768 as 32768).
    {
        SDocument d = kfpitest::MakeDocument(plugInModeGray16, 16, 1, 1200, 2);
        fillRandom(&d, 5);
        // The low probe shows the loss, the high one that full scale is exact. With fractions cut
        // off, 2 / 32768 * 65535 = 3.9999 becomes 3, and 3 / 65535 * 32768 = 1.5 becomes 1.
        const uint16_t probes[2] = {2, 32768};
        std::memcpy(d.Sample(0, 0, 0), &probes[0], 2);
        std::memcpy(d.Sample(1, 0, 0), &probes[1], 2);
        const SDocument before = d;
        SHostOptions o;
        o.handleProcs = false;  // the state block falls back to malloc
        CPluginHost host(o);
        EXPECT_EQ(host.RunFilter(filter, &d), 0);
        EXPECT_EQ(host.Log().handlesAllocated, 0);
        for (size_t i = 0; i < d.pixels.size(); i += 2) {
            uint16_t a, b;
            std::memcpy(&a, &before.pixels[i], 2);
            std::memcpy(&b, &d.pixels[i], 2);
            // The trip may lose one level but must not gain any. Both operands are promoted to
            // int, so a gain shows up as a negative difference and does not wrap around.
            ASSERT_LE(a - b, 1) << i;
            ASSERT_GE(a - b, 0) << i;
        }
        uint16_t v;
        std::memcpy(&v, d.Sample(0, 0, 0), 2);
        EXPECT_EQ(v, 1);
        std::memcpy(&v, d.Sample(1, 0, 0), 2);
        EXPECT_EQ(v, 32768);
    }
    // RGB with transparency: planes 0..2 travel, the fourth stays.
    {
        // Overrides the outer "copy" for this block only. The float block below needs "copy"
        // again, so CEnv has to put the previous value back when it goes out of scope.
        CEnv invert("KF_FIXTURE_MODE", "invert");
        SDocument d = kfpitest::MakeDocument(plugInModeRGBColor, 8, 4, 5, 1);
        fillRandom(&d, 9);
        const SDocument before = d;
        CPluginHost host;
        EXPECT_EQ(host.RunFilter(filter, &d), 0);
        // front() on an empty list is undefined, so the test must stop here if nothing was
        // requested.
        ASSERT_FALSE(host.Log().requests.empty());
        EXPECT_EQ(host.Log().requests.front().hi, 2);
        for (int x = 0; x < 5; ++x) {
            // Samples are interleaved, four to a pixel, so the transparency of pixel x lies at x *
            // 4 + 3.
            EXPECT_EQ(*d.Sample(x, 0, 3), before.pixels[size_t(x) * 4 + 3]);
            EXPECT_EQ(*d.Sample(x, 0, 0), 255 - before.pixels[size_t(x) * 4]);
        }
    }
    // 32-bit float: a PFM with "-1", read back unchanged by the copy.
    {
        SDocument d = kfpitest::MakeDocument(plugInModeRGB96, 32, 3, 3, 2);
        fillRandom(&d, 11);
        const SDocument before = d;
        CPluginHost host;
        EXPECT_EQ(host.RunFilter(filter, &d), 0);
        EXPECT_EQ(d.pixels, before.pixels);
        // Nine characters reach just past "-1", so the rest of the scale line is left open. In a
        // PFM header a negative scale marks little-endian samples.
        EXPECT_EQ(kfpitest::ReadFile(filterFile("Unknown.pfm")).substr(0, 9), "PF\n3\n2\n-1");
        EXPECT_NE(kfpitest::ReadFile(filterFile("Data.lif")).find("<ExportImage>Unknown_Processed.pfm<"),
                  std::string::npos);
    }
    // A host without advanceState gets the host-version alert.
    {
        SHostOptions o;
        o.advanceState = false;
        SDocument d = kfpitest::MakeDocument(plugInModeRGBColor, 8, 3, 3, 1);
        CPluginHost host(o);
        EXPECT_EQ(host.RunFilter(filter, &d), -50);
        ASSERT_EQ(host.Log().texts.size(), 1u);
        EXPECT_NE(host.Log().texts[0].find("Photoshop\xC2\xAE 3.0 or later"), std::string::npos);
    }
}

// One host shows both boxes, so its texts are in call order, filter first. rfind with position 0
// is a prefix test: only the start of each text is fixed.
TEST_F(HarnessTest, AboutBoxesAndModuleKinds) {
    CPluginHost host;
    EXPECT_EQ(host.RunAbout(filter), 0);
    EXPECT_EQ(host.RunAbout(exporter), 0);
    ASSERT_EQ(host.Log().texts.size(), 2u);
    EXPECT_EQ(host.Log().texts[0].rfind("About...\nKeenframe Plugin (64-Bit) v1.11", 0), 0u);
    EXPECT_EQ(host.Log().texts[1].rfind("About...\nKeenframe Plugin (64-Bit) v1.71", 0), 0u);
    SHostOptions o;
    o.window = false;
    CPluginHost windowless(o);
    EXPECT_EQ(windowless.RunAbout(filter), -50);

    // A module that exists but is of the other kind is refused with a message naming the kind; a
    // path with no file also just returns false.
    CPluginModule wrong;
    std::string error;
    EXPECT_FALSE(wrong.Load(KF_EXPORT_MODULE, "8BFM", &error));
    EXPECT_NE(error.find("kind"), std::string::npos);
    CPluginModule missing;
    EXPECT_FALSE(missing.Load("/nonexistent/KeenframeFilter64.8bf", "8BFM", &error));
}

// Unlike the filter, the export takes the file name from the document (Beach.psd gives Beach.ppm),
// passes the program the image itself instead of a description, and does not wait for it.
TEST_F(HarnessTest, ExportWritesTheDocumentAndStartsTheProgram) {
    // A file of an earlier export goes; only the new image is left.
    std::string folder;
    ASSERT_TRUE(kfpi::PrepareExchangeFolder(kfpi::kExportFolder, false, &folder));
    kfpitest::WriteFile(folder + "/Earlier.ppm", "old");

    SDocument d = kfpitest::MakeDocument(plugInModeRGB48, 16, 3, 12000, 3);
    fillRandom(&d, 13);
    SHostOptions o;
    o.documentName = "Beach.psd";
    CPluginHost host(o);
    EXPECT_EQ(host.RunExport(exporter, d), 0);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, but with a single name expected it does not matter.
    EXPECT_EQ(names, std::vector<std::string>{"Beach.ppm"});
    // Export pieces are up to 10000 pixels wide, so each row of 12000 needs one of 10000 and one
    // of 2000.
    EXPECT_TRUE(sameRequests(host.Log().requests, pieces(12000, 3, 10000, 2)));
    // Progress is reported once per row as rows done and total, starting at 0, so the final pair
    // is {2, 3} and not {3, 3}.
    EXPECT_EQ(host.Log().progress, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_EQ(host.Log().maxData, 524288);
    const std::string file = kfpitest::ReadFile(folder + "/Beach.ppm");
    const std::string header = "P6\n12000\n3\n65535\n";
    ASSERT_EQ(file.size(), header.size() + 12000u * 3u * 6u);
    uint16_t host0;
    std::memcpy(&host0, d.Sample(0, 0, 0), 2);
    // The casts to uint8_t keep bytes of 0x80 and above from being sign-extended where char is
    // signed.
    const uint16_t file0 = uint16_t((uint8_t(file[header.size()]) << 8) | uint8_t(file[header.size() + 1]));
    // Host values are scaled from 0..32768 to 0..65535 and cut, not rounded: 16384 gives 32767.5
    // and is stored as 32767. Anything above 32768 would be held at 65535.
    EXPECT_EQ(file0, uint16_t(std::min(float(host0) / 32768.0f, 1.0f) * 65535.0f));
    // Started without waiting; the stand-in logs its argument at once.
    for (int i = 0; i < 50 && fixtureLog().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(fixtureLog(), folder + "/Beach.ppm\n");
}

TEST_F(HarnessTest, ExportVariants) {
    // Grey 32-bit: "-1.0000" and three equal floats per pixel.
    {
        SDocument d = kfpitest::MakeDocument(plugInModeGray32, 32, 1, 2, 1);
        // Both values are exact in binary, so the floats read back can be compared for equality.
        const float v[2] = {0.25f, 0.75f};
        std::memcpy(d.pixels.data(), v, 8);
        SHostOptions o;
        o.documentName = "Grau.tif";
        CPluginHost host(o);
        EXPECT_EQ(host.RunExport(exporter, d), 0);
        const std::string file = kfpitest::ReadFile(kfpitest::ExchangeFolder(kfpi::kExportFolder) + "/Grau.pfm");
        const std::string header = "PF\n2\n1\n-1.0000\n";
        // Two pixels of three 4-byte floats make 24 bytes.
        ASSERT_EQ(file.size(), header.size() + 24u);
        EXPECT_EQ(file.substr(0, header.size()), header);
        float f[6];
        std::memcpy(f, file.data() + header.size(), 24);
        EXPECT_EQ(std::vector<float>(f, f + 6), (std::vector<float>{0.25f, 0.25f, 0.25f, 0.75f, 0.75f, 0.75f}));
    }
    struct Case {
        const char* what;
        SHostOptions options;
        int16_t mode;
        int16_t result;
    };
    SHostOptions no32;
    no32.bigDocument = false;
    SHostOptions badName;
    // Nothing is left of this name once the extension is taken off, so there is no file name to
    // write to.
    badName.documentName = ".tif";
    SHostOptions cancel;
    cancel.cancelAfter = 1;
    const std::vector<Case> cases = {
        {"no 32-bit coordinates", no32, plugInModeRGBColor, -50},
        {"CMYK", {}, plugInModeCMYKColor, -30201},
        {"empty name", badName, plugInModeRGBColor, -50},
        {"cancel", cancel, plugInModeRGBColor, -128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDocument d = kfpitest::MakeDocument(c.mode, 8, 3, 4, 2);
        CPluginHost host(c.options);
        EXPECT_EQ(host.RunExport(exporter, d), c.result);
    }
    kfpitest::RemovePluginIni();
    SDocument d = kfpitest::MakeDocument(plugInModeRGBColor, 8, 3, 4, 2);
    CPluginHost host;
    // The image is written before the launch is tried, so a failed launch still leaves the file
    // behind.
    EXPECT_EQ(host.RunExport(exporter, d), -30901);  // image written, nothing started
    EXPECT_TRUE(Exists(kfpitest::ExchangeFolder(kfpi::kExportFolder) + "/Untitled.ppm"));
}
