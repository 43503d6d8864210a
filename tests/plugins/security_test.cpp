#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "plugin_test_support.h"
#include "plugins/common/exchange.h"

using namespace kfpi;
using kfpitest::CEnv;
using kfpitest::Exists;

TEST(ExchangeSecurity, EmptyingRemovesLinksNeverTheirTargets) {
    std::string folder;
    ASSERT_TRUE(PrepareExchangeFolder(kFilterFolder, true, &folder));
    EXPECT_EQ(folder, kfpitest::ExchangeFolder(kFilterFolder));
    // A victim file and folder outside, links to them planted inside, a
    // plain file and a subfolder with content.
    const std::string victimDir = kfpitest::Home() + "/victim";
    std::filesystem::create_directories(victimDir);
    kfpitest::WriteFile(victimDir + "/precious.txt", "keep me");
    ASSERT_EQ(::symlink((victimDir + "/precious.txt").c_str(), (folder + "/Unknown.ppm").c_str()), 0);
    ASSERT_EQ(::symlink(victimDir.c_str(), (folder + "/dirlink").c_str()), 0);
    kfpitest::WriteFile(folder + "/Data.lif", "old");
    std::filesystem::create_directories(folder + "/sub");
    kfpitest::WriteFile(folder + "/sub/inner.txt", "stays");

    ASSERT_TRUE(PrepareExchangeFolder(kFilterFolder, true, &folder));
    EXPECT_FALSE(Exists(folder + "/Unknown.ppm"));
    EXPECT_FALSE(Exists(folder + "/dirlink"));
    EXPECT_FALSE(Exists(folder + "/Data.lif"));
    EXPECT_EQ(kfpitest::ReadFile(folder + "/sub/inner.txt"), "stays");
    EXPECT_EQ(kfpitest::ReadFile(victimDir + "/precious.txt"), "keep me");

    // A link planted where a file will be written is not followed either.
    ASSERT_EQ(::symlink((victimDir + "/precious.txt").c_str(), (folder + "/planted").c_str()), 0);
    EXPECT_LT(OpenForWriting(folder + "/planted"), 0);
    EXPECT_EQ(kfpitest::ReadFile(victimDir + "/precious.txt"), "keep me");
    std::filesystem::remove_all(folder + "/sub");
    ::unlink((folder + "/planted").c_str());
}

TEST(ExchangeSecurity, ForeignOrOpenBaseFoldersAreRefused) {
    const std::string base = kfpitest::Home() + "/runtime-probe";
    std::filesystem::create_directories(base);
    CEnv runtime("XDG_RUNTIME_DIR", base);

    ::chmod(base.c_str(), 0777);
    EXPECT_FALSE(ExchangeBase(nullptr));
    EXPECT_FALSE(PrepareExchangeFolder(kFilterFolder, true, nullptr));
    ::chmod(base.c_str(), 0700);
    EXPECT_TRUE(ExchangeBase(nullptr));

    // The exchange folder itself as a link to elsewhere is refused.
    const std::string elsewhere = kfpitest::Home() + "/elsewhere";
    std::filesystem::create_directories(elsewhere);
    ::chmod(elsewhere.c_str(), 0700);
    ASSERT_EQ(::symlink(elsewhere.c_str(), (base + "/" + kExportFolder).c_str()), 0);
    EXPECT_FALSE(PrepareExchangeFolder(kExportFolder, true, nullptr));

    // Owned by someone else (only root can hand a folder over).
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(base.c_str(), 4242, 4242), 0);
        EXPECT_FALSE(ExchangeBase(nullptr));
        ASSERT_EQ(::chown(base.c_str(), 0, 0), 0);
    }

    // Without a runtime folder: <tmp>/keenframe-<uid>, made private, and a
    // planted one with open permissions is refused.
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string tmp = kfpitest::Home() + "/tmp";
    std::filesystem::create_directories(tmp);
    CEnv tmpdir("TMPDIR", tmp);
    std::string made;
    ASSERT_TRUE(ExchangeBase(&made));
    EXPECT_EQ(made, tmp + "/keenframe-" + std::to_string(::getuid()));
    struct stat st {};
    ASSERT_EQ(::lstat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ::chmod(made.c_str(), 0755);
    EXPECT_FALSE(ExchangeBase(nullptr));
}
