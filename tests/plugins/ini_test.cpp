/*
 * Checks how the plug-ins find and start the program by way of plugin.ini. The first test feeds
 * text straight to CIniReader; the second puts files in the settings folder and asks
 * FindProgramFolder; the third calls StartKeenframe only in set-ups it must refuse, so nothing is
 * started. The last two share one plugin.ini path and remove the file when they finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin_test_support.h"
#include "plugins/common/launch.h"
#include "plugins/common/piutil.h"

using namespace kfpi;

TEST(PluginIni, ReaderCases) {
    struct Case {
        const char* what;
        std::string text;
        bool loads;
        const char* value;  // General/ApplicationPath, null: none
    };
    // Only a line ended by CR LF counts, so an unended last line is dropped and a text with bare
    // line feeds does not load at all. A lookup starts at the named section but does not stop at
    // the next one, which is why General finds the path under [Later].
    const std::vector<Case> cases = {
        {"two lines", "[General]\r\nApplicationPath=/opt/kf\r\n", true, "/opt/kf"},
        {"blanks and tabs trimmed", "  [ General ]\t\r\n\tApplicationPath = /opt/k f \r\n", true, "/opt/k f"},
        {"last line without CR LF", "[General]\r\nApplicationPath=/opt/kf", true, nullptr},
        {"line feeds only", "[General]\nApplicationPath=/opt/kf\n", false, nullptr},
        {"other section first", "[Other]\r\nApplicationPath=/wrong\r\n[General]\r\nApplicationPath=/right\r\n", true,
         "/right"},
        {"later section after General", "[General]\r\nMaxImages=1\r\n[Later]\r\nApplicationPath=/later\r\n", true,
         "/later"},
        {"value with brackets is a section", "[General]\r\nApplicationPath=/opt/[x]\r\n", true, nullptr},
        {"case-sensitive names", "[general]\r\napplicationpath=/opt\r\n", true, nullptr},
        {"empty value", "[General]\r\nApplicationPath=\r\n", true, ""},
        {"only other lines", "hello\r\n\r\n", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CIniReader r;
        EXPECT_EQ(r.LoadText(c.text.data(), uint32_t(c.text.size())), c.loads);
        if (!c.loads) {
            // A reader that failed to load throws, whereas null means it loaded but has no such
            // entry.
            EXPECT_THROW(r.Lookup("General", "ApplicationPath"), EError);
            continue;
        }
        const char* v = r.Lookup("General", "ApplicationPath");
        if (c.value) {
            ASSERT_NE(v, nullptr);
            EXPECT_STREQ(v, c.value);
        } else {
            EXPECT_EQ(v, nullptr);
        }
    }

    // Sixteen entries at most.
    std::string many;
    // Twenty entries are offered; the load still succeeds and the surplus four are dropped.
    for (int i = 0; i < 20; ++i) many += "K" + std::to_string(i) + "=v\r\n";
    CIniReader r;
    ASSERT_TRUE(r.LoadText(many.data(), uint32_t(many.size())));
    EXPECT_EQ(r.Count(), 16u);
    EXPECT_THROW(r.Lookup(nullptr, "x"), EError);
}

TEST(PluginIni, FileSizesAndProgramFolder) {
    using kfpitest::WriteFile;
    std::filesystem::create_directories(kfpitest::SettingsFolder());
    const std::string ini = kfpitest::SettingsFolder() + "/plugin.ini";
    EXPECT_EQ(PluginIniPath(), ini);
    std::string folder;

    kfpitest::RemovePluginIni();
    EXPECT_FALSE(FindProgramFolder(&folder));
    WriteFile(ini, "");
    EXPECT_FALSE(FindProgramFolder(&folder));
    // 1022 bytes is the largest file read.
    std::string text = "[General]\r\nApplicationPath=/opt/kf\r\n";
    // The text takes 36 bytes and the final CR LF 2, which leaves 984 filler characters on a line
    // without "=", ignored by the reader.
    std::string padded = text + std::string(1022 - text.size() - 2, 'x') + "\r\n";
    ASSERT_EQ(padded.size(), 1022u);
    WriteFile(ini, padded);
    EXPECT_TRUE(FindProgramFolder(&folder));
    EXPECT_EQ(folder, "/opt/kf/");
    // One byte more and the whole file is refused, not read in part.
    WriteFile(ini, padded + "x");
    EXPECT_FALSE(FindProgramFolder(&folder));
    kfpitest::WritePluginIni("/opt/with/slash/");
    EXPECT_TRUE(FindProgramFolder(&folder));
    // The folder comes back with exactly one slash at its end, whether or not the file had it.
    EXPECT_EQ(folder, "/opt/with/slash/");
    kfpitest::RemovePluginIni();
}

// The four refusals in turn: no plugin.ini, no platform data, no program in the folder, and a
// folder path that is too long. Each gives the same kfLaunchErr.
TEST(PluginLaunch, RefusedWithoutWindowSettingsOrWithLongPaths) {
    PlatformData platform{1, nullptr, nullptr, nullptr};
    kfpitest::RemovePluginIni();
    EXPECT_EQ(StartKeenframe("/tmp/x", false, &platform), kfLaunchErr);
    kfpitest::WritePluginIni("/bin");  // no program named like ours there
    EXPECT_EQ(StartKeenframe("/tmp/x", false, nullptr), kfLaunchErr);
    EXPECT_EQ(StartKeenframe("/tmp/x", false, &platform), kfLaunchErr);
    // A path that does not fit the 260-character fields is never cut.
    kfpitest::WritePluginIni("/" + std::string(300, 'a'));
    EXPECT_EQ(StartKeenframe("/tmp/x", false, &platform), kfLaunchErr);
    kfpitest::RemovePluginIni();
}
