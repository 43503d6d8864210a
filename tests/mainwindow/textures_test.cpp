// Texture loading: the table, the groups that active add-ons switch on, the
// three folders, the 8-bit conversion, short files and the program's own
// content for slots without a file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <set>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "gui_support.h"
#include "mainwindow/addons/texture_table.h"
#include "mainwindow/mainwindow.h"
#include "pipeline/pipeline_services.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace textures_test {

using kfaddons::STextureRow;
using kfaddons::TextureTable;

namespace {

QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }

// The slots belong to the whole program and not to a window, so content and switches would carry
// over from test to test. Both are reset here.
void clearSlots() {
    MP_UI_FreeAllTextureSlots();
    for (int s = 0; s < MP_TEXTURE_SLOTS; ++s) MP_UI_SetTextureSlotEnabled(s, 0);
}

// A missing name marks the test as failed but still returns a row of zeros, so the caller can go
// on. That row is static because a reference to it leaves the function.
const STextureRow& rowNamed(const QString& name) {
    for (const STextureRow& r : TextureTable())
        if (r.fileName == name) return r;
    static STextureRow none{};
    ADD_FAILURE() << "no row " << name.toStdString();
    return none;
}

// A 16-bit texture file whose every sample is value.
QByteArray datFile(int width, int height, uint16_t value, qint64 bytes = -1) {
    // A pixel takes 6 bytes, three samples of two bytes each. A count given in bytes replaces the
    // full size and makes a file that ends early.
    QByteArray b(bytes < 0 ? qint64(width) * height * 6 : bytes, Qt::Uninitialized);
    // Samples are written low byte first. With an odd size the last byte stays unset, so a test
    // must not depend on its value.
    for (qint64 i = 0; i + 1 < b.size(); i += 2) {
        b[i] = char(value & 0xFF);
        b[i + 1] = char(value >> 8);
    }
    return b;
}

// Creates the folders on the way. The file is closed when f goes out of scope, so the content is
// on disk before the caller loads it. A failed open ends only this helper, though the test is
// marked as failed.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(userFolder() + QStringLiteral("Addons")).removeRecursively();
        QDir(userFolder() + QStringLiteral("textures")).removeRecursively();
        window = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        // Comes after the window is built, so that nothing its constructor put into the slots is
        // left when the test begins.
        clearSlots();
    }
    void TearDown() override {
        window.reset();
        clearSlots();
        QDir(userFolder() + QStringLiteral("Addons")).removeRecursively();
        QDir(userFolder() + QStringLiteral("textures")).removeRecursively();
    }
    // Makes record 0 an active add-on asking for the given groups.
    void flag(std::initializer_list<bool kf::files::addons::SAddonInfo::*> groups) {
        // The groups are passed as pointers to members, so a test names the fields it wants set.
        // The record must be active as well, or its groups are ignored.
        kf::files::addons::SAddonInfo& r = window->m_aAddons[0];
        r.active = true;
        for (auto g : groups) r.*g = true;
    }
    std::unique_ptr<HDRMainWindow> window;
};

}  // namespace

TEST(TextureTable, GroupsSlotsAndSizesAsListed) {
    const auto& t = TextureTable();
    ASSERT_EQ(t.size(), 455u);
    int count[kfaddons::eTexGroupCount] = {};
    std::set<int> distinct;
    int lastGroup = 0;
    for (const STextureRow& r : t) {
        ++count[r.group];
        // The order of the groups decides which file a shared slot ends up with: the later group
        // wins, as a test below shows.
        EXPECT_GE(int(r.group), lastGroup) << "groups in loading order";
        lastGroup = r.group;
        distinct.insert(r.slot);
        EXPECT_EQ(r.bytesPerPixel, 6);
        EXPECT_TRUE(r.slot >= 1 && r.slot <= 767) << r.slot;
        EXPECT_TRUE(r.fileName.endsWith(QLatin1String(".dat")));
        EXPECT_TRUE(r.previewKind >= 0 && r.previewKind <= 3);
    }
    // The six counts add up to the 455 rows asserted above, so no row lies in a group beyond
    // these.
    EXPECT_EQ((std::vector<int>(count, count + 6)), (std::vector<int>{94, 42, 18, 215, 10, 76}));
    // 455 rows but 438 slots: 17 rows name a slot that another row has already taken.
    EXPECT_EQ(distinct.size(), 438u);
    // Rows picked from several groups, with both bit depths and with widths that differ from
    // heights, so that swapped or shifted columns are noticed.
    struct Probe {
        const char* name;
        int slot, width, height;
        bool to8;
    } probes[] = {{"2d_structure.dat", 2, 993, 993, false}, {"2d_puzzle2.dat", 34, 768, 1024, true},
                  {"2d_pbrush32.dat", 471, 64, 64, false},  {"cd0_motiv_10.dat", 429, 1024, 768, true},
                  {"an_paper07.dat", 24, 512, 512, true},   {"an_Staub01.dat", 61, 512, 512, false},
                  {"nat_moon.dat", 1, 1000, 1000, true},    {"li_glow12.dat", 611, 600, 600, true},
                  {"li_lierr10.dat", 689, 1024, 1024, true}, {"li_spot08.dat", 767, 600, 600, true}};
    for (const Probe& p : probes) {
        const STextureRow& r = rowNamed(QString::fromLatin1(p.name));
        EXPECT_EQ(r.slot, p.slot) << p.name;
        EXPECT_EQ(r.width, p.width) << p.name;
        EXPECT_EQ(r.height, p.height) << p.name;
        EXPECT_EQ(r.to8Bit, p.to8) << p.name;
    }
}

TEST_F(TextureTest, NothingWithoutAnActiveAddonAndOnlyOncePerRun) {
    // The memory line is expected in the log, so verbose output is on before loading and is
    // switched off again after the text is read.
    MP_UI_SetVerbose(1);
    kftest::StdoutCapture capture;
    window->LoadAllTextures();
    const QString log = capture.Text();
    MP_UI_SetVerbose(0);
    EXPECT_TRUE(log.contains(QStringLiteral(" ms - LoadAllTextures - Texture Memory: 0 MB"))) << log.toStdString();
    EXPECT_EQ(MP_UI_GetTextureMemory(), 0.0);
    // The mark is set even though nothing was loaded.
    EXPECT_TRUE(window->m_bTexturesLoaded);
    // An inactive record asks for nothing.
    window->m_aAddons[0].textures_nat = true;
    EXPECT_FALSE(window->IsTextureGroupFlagged(kfaddons::eTexNat));
}

TEST_F(TextureTest, NatGroupWithDefaultEnablesLoadsSnowAt16AndMoonAt8Bits) {
    flag({&kf::files::addons::SAddonInfo::textures_nat});
    window->LoadAllTextures();
    // bpp counts bytes per pixel: 6 for three 16-bit samples, 3 after the conversion to 8 bits.
    struct Expect {
        int slot, width, height, bpp, tag;
    } expected[] = {{32, 576, 640, 6, 1}, {1, 1000, 1000, 3, 0}};
    for (const Expect& e : expected) {
        EXPECT_NE(MP_UI_GetTextureSlotData(e.slot), nullptr) << e.slot;
        EXPECT_EQ(MP_UI_GetTextureSlotWidth(e.slot), e.width);
        EXPECT_EQ(MP_UI_GetTextureSlotHeight(e.slot), e.height);
        EXPECT_EQ(MP_UI_GetTextureSlotBytesPerPixel(e.slot), e.bpp);
        EXPECT_EQ(MP_UI_GetTextureSlotTag(e.slot), e.tag);
    }
    // These slots stay empty although their group is asked for, because a slot must also be
    // enabled to be filled.
    for (int s = 520; s < 528; ++s) EXPECT_EQ(MP_UI_GetTextureSlotData(s), nullptr) << "not enabled: " << s;
    // Memory is counted in bytes after conversion: 2211840 for the snow and 3000000 for the moon,
    // 5211840 together. Whole numbers of this size are exact in a double, so they can be compared
    // directly.
    EXPECT_EQ(MP_UI_GetTextureMemory(), 576.0 * 640 * 6 + 1000.0 * 1000 * 3);
}

TEST_F(TextureTest, TwoDOnlyLoadsItsOwnFixedSlotsAt16Bits) {
    flag({&kf::files::addons::SAddonInfo::textures_2d});
    window->LoadAllTextures();
    // All slots are looked at, so one filled by mistake fails the test just as a missing one does.
    std::set<int> filled;
    for (int s = 0; s < MP_TEXTURE_SLOTS; ++s)
        if (MP_UI_GetTextureSlotData(s)) filled.insert(s);
    EXPECT_EQ(filled, (std::set<int>{2, 3, 40, 41, 42, 43, 44, 45}));
    for (int s : filled) EXPECT_EQ(MP_UI_GetTextureSlotBytesPerPixel(s), 6) << s;
}

TEST_F(TextureTest, LaterGroupsFileWinsAndTheAddonFolderComesFirst) {
    flag({&kf::files::addons::SAddonInfo::textures_2d, &kf::files::addons::SAddonInfo::textures_an, &kf::files::addons::SAddonInfo::textures_li});
    // The flags alone do not fill these slots; each has to be switched on before loading.
    for (int s = 18; s <= 24; ++s) MP_UI_SetTextureSlotEnabled(s, 1);
    MP_UI_SetTextureSlotEnabled(680, 1);
    const QString addon = userFolder() + QStringLiteral("Addons/textures/");
    const QString user = userFolder() + QStringLiteral("textures/");
    // Every file gets its own value, so the first byte of a slot tells which file it came from.
    writeFile(addon + QStringLiteral("2d_paper01.dat"), datFile(512, 512, 0x1100));
    writeFile(user + QStringLiteral("an_paper01.dat"), datFile(512, 512, 0x2200));
    writeFile(addon + QStringLiteral("an_paper01.dat"), datFile(512, 512, 0x3300));
    writeFile(addon + QStringLiteral("an_lierr01.dat"), datFile(1024, 1024, 0x4400));
    writeFile(addon + QStringLiteral("li_lierr01.dat"), datFile(1024, 1024, 0x5500));
    window->LoadAllTextures();
    // Three files compete for slot 18. A value of 0x3300 kept at 16 bits would begin with its low
    // byte, 0x00, so reading 0x33 also proves the conversion.
    EXPECT_EQ(MP_UI_GetTextureSlotData(18)[0], 0x33);  // an_paper01, from the add-on folder
    EXPECT_EQ(MP_UI_GetTextureSlotData(680)[0], 0x55);  // li_lierr01
    // Slot 19 has no file: the an_paper02 content, at 8 bits.
    const STextureRow& row = rowNamed(QStringLiteral("an_paper02.dat"));
    std::vector<unsigned char> own(512 * 512 * 3);
    kfaddons::GenerateRowTexture(row, own.data());
    EXPECT_EQ(MP_UI_GetTextureSlotBytesPerPixel(19), 3);
    EXPECT_EQ(std::memcmp(MP_UI_GetTextureSlotData(19), own.data(), own.size()), 0);
    std::vector<unsigned char> other(512 * 512 * 3);
    kfaddons::GenerateRowTexture(rowNamed(QStringLiteral("2d_paper02.dat")), other.data());
    // Makes sure the comparison above means something: were both rows to give the same picture, it
    // could not tell which one was used.
    EXPECT_NE(own, other);
}

TEST_F(TextureTest, ConvertedSlotsCountHalfAndShortFilesFillOnlyTheirStart) {
    flag({&kf::files::addons::SAddonInfo::textures_cd0, &kf::files::addons::SAddonInfo::textures_nat});
    // Slot 360 has no file here, so it is filled with the program's own content.
    MP_UI_SetTextureSlotEnabled(360, 1);
    MP_UI_SetVerbose(1);
    kftest::StdoutCapture capture;
    // nat_snow.dat only half there; the moon (8 bit) a third.
    const QString addon = userFolder() + QStringLiteral("Addons/textures/");
    writeFile(addon + QStringLiteral("nat_snow.dat"), datFile(576, 640, 0xABCD, 576 * 320 * 6));
    writeFile(addon + QStringLiteral("nat_moon.dat"), datFile(1000, 1000, 0x7F01, 1000 * 333 * 6 + 3));
    window->LoadAllTextures();
    const QString log = capture.Text();
    MP_UI_SetVerbose(0);
    EXPECT_EQ(MP_UI_GetTextureSlotBytesPerPixel(360), 3);
    // The first figure is slot 360 after conversion, 1024 * 768 * 3 bytes. The short files count
    // at full size, because the slot is as large as its row says: 7571136 bytes in all.
    const double expected = 2359296.0 + 576.0 * 640 * 6 + 1000.0 * 1000 * 3;
    EXPECT_EQ(MP_UI_GetTextureMemory(), expected);
    EXPECT_TRUE(log.contains(QStringLiteral(" ms - LoadAllTextures - Texture Memory: ") +
                             QString::number(expected / 1048576.0) + QStringLiteral(" MB")));
    const auto* snow = reinterpret_cast<const uint16_t*>(MP_UI_GetTextureSlotData(32));
    // Counted in samples, not bytes: 576 * 320 pixels of three samples are 552960, the upper half
    // of the picture.
    const size_t half = 576 * 320 * 3;
    EXPECT_EQ(snow[0], 0xABCD);
    EXPECT_EQ(snow[half - 1], 0xABCD);
    // Stops at the first wrong sample, so a failure does not print hundreds of thousands of lines.
    for (size_t i = half; i < size_t(576) * 640 * 3; ++i)
        if (snow[i] != 0) FAIL() << "sample " << i << " beyond the file is not zero";
    const unsigned char* moon = MP_UI_GetTextureSlotData(1);
    EXPECT_EQ(moon[0], 0x7F);
    // Three bytes past whole rows: one whole sample, then only a low byte.
    EXPECT_EQ(moon[1000 * 333 * 3], 0x7F);
    // The conversion keeps the high byte. The file ends before this sample's high byte, which
    // therefore stays zero.
    EXPECT_EQ(moon[1000 * 333 * 3 + 1], 0);
    EXPECT_EQ(moon[1000 * 1000 * 3 - 1], 0);
}

TEST_F(TextureTest, ProceduralContentIsTheSameEveryRunAndCanBeWrittenAsAFile) {
    // Every row of the table: same bytes twice, not blank.
    for (const STextureRow& r : TextureTable()) {
        // Only the rows of these six slots are generated. Rows that share a slot are all taken.
        if (r.slot != 2 && r.slot != 360 && r.slot != 680 && r.slot != 605 && r.slot != 1 && r.slot != 440) continue;
        const size_t bytes = size_t(r.width) * r.height * (r.to8Bit ? 3 : 6);
        // The buffers start with different content, 0 and 0xEE, so a byte the generator leaves
        // unwritten makes them differ.
        std::vector<unsigned char> a(bytes), b(bytes, 0xEE);
        kfaddons::GenerateRowTexture(r, a.data());
        kfaddons::GenerateRowTexture(r, b.data());
        EXPECT_EQ(a, b) << r.fileName.toStdString();
        EXPECT_NE(*std::max_element(a.begin(), a.end()), *std::min_element(a.begin(), a.end()))
            << r.fileName.toStdString();
    }
    // The content written as a ".dat" file loads back to the same slot.
    flag({&kf::files::addons::SAddonInfo::textures_nat});
    window->LoadAllTextures();
    const int bytes = 576 * 640 * 6;
    // QByteArray copies the bytes here. That is needed because clearSlots frees the slot before
    // they are compared.
    const QByteArray made(reinterpret_cast<const char*>(MP_UI_GetTextureSlotData(32)), bytes);
    writeFile(userFolder() + QStringLiteral("textures/nat_snow.dat"), made);
    clearSlots();
    // clearSlots has switched the slot off as well, so it is enabled again before loading.
    MP_UI_SetTextureSlotEnabled(32, 1);
    // The arguments repeat the values of the snow slot: 576 by 640, 6 bytes per pixel, tag 1 and
    // no conversion.
    window->LoadTexture(QStringLiteral("nat_snow.dat"), 32, 576, 640, 6, 1, false);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(MP_UI_GetTextureSlotData(32)), bytes), made);
}

TEST_F(TextureTest, RunHookLeavesUnflaggedTableSlotsEmptyAndFillsLateOnesOnce) {
    flag({&kf::files::addons::SAddonInfo::textures_nat});
    window->LoadAllTextures();
    // Fog slots enabled after loading: filled when a run asks for them.
    kfpipeline::TextureSlots().EnsureTextureSlots(520, 2);
    EXPECT_EQ(MP_UI_GetTextureSlotBytesPerPixel(520), 3);
    // The address is kept to compare with the one after the second request. If it is unchanged,
    // the slot was not allocated anew and pointers held by a run stay valid.
    unsigned char* first = MP_UI_GetTextureSlotData(520);
    ASSERT_NE(first, nullptr);
    kfpipeline::TextureSlots().EnsureTextureSlots(520, 1);
    EXPECT_EQ(MP_UI_GetTextureSlotData(520), first);
    // A group no add-on asks for stays empty.
    kfpipeline::TextureSlots().EnsureTextureSlots(360, 2);
    EXPECT_EQ(MP_UI_GetTextureSlotData(360), nullptr);
    // Being enabled and being filled are separate states: this slot is switched on and still has
    // no data, so code that reads a slot must check the pointer.
    EXPECT_TRUE(MP_UI_IsTextureSlotEnabled(360));
}

}  // namespace textures_test
