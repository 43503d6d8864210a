// The texture-content registry: every registered family fills its slots in
// the loader's size and depth, the same bytes on every run, with the
// structure its operator reads; ".dat" files round-trip and win over the
// generated content.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_buffers.h"
#include "operators/common/texture_content.h"

namespace {

using kf::textures::TextureFormat;

struct FamilyRow {
    int first;
    int count;
    int width, height, bytes;  // width 0: sizes per slot (puzzle)
    const char* firstFile;
    const char* lastFile;
};

const FamilyRow kFamilies[] = {
    {2, 1, 993, 993, 6, "2d_structure.dat", "2d_structure.dat"},
    {3, 1, 512, 512, 6, "2d_cubes.dat", "2d_cubes.dat"},
    {4, 7, 512, 512, 3, "2d_Fabric01.dat", "2d_Fabric07.dat"},
    {11, 7, 512, 512, 3, "2d_crack01.dat", "2d_crack07.dat"},
    {18, 7, 512, 512, 3, "2d_paper01.dat", "2d_paper07.dat"},
    {25, 7, 512, 512, 3, "2d_metal01.dat", "2d_metal07.dat"},
    {33, 7, 0, 0, 3, "2d_puzzle1.dat", "2d_puzzle7.dat"},
    {46, 7, 512, 512, 3, "2d_linen01.dat", "2d_linen07.dat"},
    {200, 28, 512, 512, 3, "an_stone01.dat", "an_stone28.dat"},
    {240, 21, 320, 320, 3, "an_vignette01.dat", "an_vignette21.dat"},
    {300, 30, 1024, 1024, 3, "an_frame01.dat", "an_frame30.dat"},
    {340, 6, 1024, 1024, 3, "an_obscura01.dat", "an_obscura06.dat"},
    {360, 32, 1024, 768, 3, "cd0_flag01.dat", "cd0_flag32.dat"},
    {400, 4, 1024, 1024, 3, "2d_wave01.dat", "2d_wave04.dat"},
    {420, 10, 1024, 768, 3, "cd0_motiv_01.dat", "cd0_motiv_10.dat"},
    {480, 18, 1024, 1024, 3, "cd2_hwmotiv01.dat", "cd2_hwmotiv18.dat"},
    {800, 64, 512, 512, 3, "sp_texture01.dat", "sp_texture64.dat"},
};

const int kPuzzleSizes[7][2] = {{1024, 768}, {768, 1024}, {512, 512}, {1024, 1024}, {1024, 768}, {768, 1024}, {512, 512}};

std::vector<unsigned char> generate(int slot) {
    TextureFormat f;
    if (!kf::textures::textureFormat(slot, &f)) return {};
    std::vector<unsigned char> data(f.bytes(), 0xAB);
    EXPECT_TRUE(kf::textures::generateTexture(slot, data.data()));
    return data;
}

// Mean of channel ch in 8-bit levels (16-bit slots: divided by 256).
double channelMean(const std::vector<unsigned char>& d, const TextureFormat& f, int ch) {
    double sum = 0.0;
    const size_t texels = size_t(f.width) * size_t(f.height);
    for (size_t i = 0; i < texels; ++i)
        sum += f.bytesPerTexel == 3 ? double(d[i * 3 + size_t(ch)])
                                    : double(reinterpret_cast<const uint16_t*>(d.data())[i * 3 + size_t(ch)]) / 256.0;
    return sum / double(texels);
}

class TextureContentTest : public CoreTest {
protected:
    void TearDown() override {
        MP_UI_FreeAllTextureSlots();
        CoreTest::TearDown();
    }
};

TEST_F(TextureContentTest, EveryFamilyHasTheLoadersSizeDepthAndFileNames) {
    for (const FamilyRow& row : kFamilies) {
        SCOPED_TRACE(row.firstFile);
        EXPECT_EQ(kf::textures::textureFileName(row.first), row.firstFile);
        EXPECT_EQ(kf::textures::textureFileName(row.first + row.count - 1), row.lastFile);
        for (int s = row.first; s < row.first + row.count; ++s) {
            TextureFormat f;
            ASSERT_TRUE(kf::textures::textureFormat(s, &f)) << s;
            const int w = row.width ? row.width : kPuzzleSizes[s - row.first][0];
            const int h = row.width ? row.height : kPuzzleSizes[s - row.first][1];
            EXPECT_EQ(f.width, w) << s;
            EXPECT_EQ(f.height, h) << s;
            EXPECT_EQ(f.bytesPerTexel, row.bytes) << s;
        }
        // The neighbours of the family belong to no family of this list.
        EXPECT_NE(kf::textures::findTextureFamily(row.first), nullptr);
    }
    EXPECT_EQ(kf::textures::findTextureFamily(0), nullptr);
    EXPECT_EQ(kf::textures::findTextureFamily(950), nullptr);
    EXPECT_EQ(kf::textures::findTextureFamily(1024), nullptr);
    EXPECT_EQ(kf::textures::textureFileName(53), "");
}

// Generated twice: the same bytes, every byte written; the time of one
// slot per family is printed for the record.
TEST_F(TextureContentTest, GeneratorsAreDeterministic) {
    for (const FamilyRow& row : kFamilies) {
        for (const int s : {row.first, row.first + row.count - 1}) {
            SCOPED_TRACE(s);
            const auto t0 = std::chrono::steady_clock::now();
            const std::vector<unsigned char> a = generate(s);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (s == row.first + row.count - 1) std::printf("texture %-18s %8.1f ms per slot\n", row.firstFile, ms);
            ASSERT_FALSE(a.empty());
            // A second buffer with other junk: nothing of it may survive.
            TextureFormat f;
            kf::textures::textureFormat(s, &f);
            std::vector<unsigned char> b(f.bytes(), 0x11);
            kf::textures::generateTexture(s, b.data());
            EXPECT_TRUE(a == b);
        }
        // Slots of a family differ from each other.
        if (row.count > 1) {
            EXPECT_FALSE(generate(row.first) == generate(row.first + 1)) << row.firstFile;
        }
    }
}

// The relief channels average out at their neutral value (within 2 levels),
// so a structure neither shifts nor shades the picture as a whole.
TEST_F(TextureContentTest, ReliefFamiliesAverageNeutral) {
    struct Relief {
        int first, count;
        std::vector<int> channels;
        double neutral;
    } const reliefs[] = {
        {2, 1, {0, 2}, 128.0},      // glass: R/B about 0.5
        {4, 7, {1}, 128.0},         // cloth
        {46, 7, {1}, 128.0},        // linen
        {11, 7, {1}, 128.0},        // crack
        {200, 28, {1}, 128.0},      // stone
        {18, 7, {0, 2}, 128.0},     // paper shift
        {25, 7, {0, 1, 2}, 128.0},  // metal slopes and tint
        {33, 7, {0, 2}, 128.0},     // puzzle slopes
        {400, 4, {0, 2}, 128.0},    // wave slopes
    };
    for (const Relief& r : reliefs)
        for (int s = r.first; s < r.first + r.count; s += (r.count > 7 ? 9 : 1)) {
            TextureFormat f;
            ASSERT_TRUE(kf::textures::textureFormat(s, &f));
            const std::vector<unsigned char> d = generate(s);
            for (int ch : r.channels) EXPECT_NEAR(channelMean(d, f, ch), r.neutral, 2.0) << "slot " << s << " ch " << ch;
            // And it is a relief, not a flat texture.
            double spread = 0.0;
            const size_t texels = size_t(f.width) * size_t(f.height);
            for (size_t i = 0; i < texels; i += 7) {
                const double v = f.bytesPerTexel == 3 ? double(d[i * 3 + size_t(r.channels[0])])
                                                      : double(reinterpret_cast<const uint16_t*>(d.data())[i * 3]) / 256.0;
                spread = std::max(spread, std::fabs(v - r.neutral));
            }
            EXPECT_GT(spread, 30.0) << "slot " << s;
        }
}

// The cube texture: a stamp in each of the 8 bands of 64 rows, marked by
// red above 0, in the band's top-left corner; the left face keeps colours
// (43,690).
TEST_F(TextureContentTest, CubeTextureHasEightStampBands) {
    TextureFormat f;
    ASSERT_TRUE(kf::textures::textureFormat(3, &f));
    const std::vector<unsigned char> d = generate(3);
    const auto* px = reinterpret_cast<const uint16_t*>(d.data());
    int bands = 0;
    bool neutralFace = false;
    for (int b = 0; b < 8; ++b) {
        int stamped = 0;
        for (int y = b * 64; y < b * 64 + 64; ++y)
            for (int x = 0; x < f.width; ++x) {
                const uint16_t* t = px + (size_t(y) * size_t(f.width) + size_t(x)) * 3;
                if (t[0] == 0) continue;
                ++stamped;
                neutralFace = neutralFace || t[1] == 43690;
                // Inside the smallest box of the band: 2 (2h + 1) texels.
                EXPECT_LT(x, 2 * (2 * (b + 1) + 1));
                EXPECT_LT(y - b * 64, 2 * (2 * (b + 1) + 1));
            }
        if (stamped > 0) ++bands;
    }
    EXPECT_EQ(bands, 8);
    EXPECT_TRUE(neutralFace);
}

// Written out and read back: the same bytes (8-bit slots widen to v * 257
// in the file); a file of another length is not used.
TEST_F(TextureContentTest, DatFilesRoundTripAndWinOverTheGenerator) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    for (const int slot : {3, 4, 33, 34, 360}) {
        SCOPED_TRACE(slot);
        TextureFormat f;
        ASSERT_TRUE(kf::textures::textureFormat(slot, &f));
        const std::vector<unsigned char> gen = generate(slot);
        const std::string path = folder + "/" + kf::textures::textureFileName(slot);
        ASSERT_TRUE(kf::textures::writeTextureFile(path, f, gen.data()));
        EXPECT_EQ(QFile(QString::fromStdString(path)).size(), qint64(f.width) * f.height * 6);
        std::vector<unsigned char> back(f.bytes(), 0);
        ASSERT_TRUE(kf::textures::readTextureFile(path, f, back.data()));
        EXPECT_TRUE(back == gen);
    }

    // A file of its own content in the folder fills the slot instead of the
    // generator; the exact, case-sensitive name counts.
    TextureFormat f;
    ASSERT_TRUE(kf::textures::textureFormat(5, &f));
    std::vector<unsigned char> own(f.bytes());
    for (size_t i = 0; i < own.size(); ++i) own[i] = static_cast<unsigned char>(i * 31 % 251);
    ASSERT_TRUE(kf::textures::writeTextureFile(folder + "/2d_Fabric02.dat", f, own.data()));
    ASSERT_TRUE(kf::textures::fillTextureSlot(5, folder.c_str()));
    ASSERT_NE(MP_UI_GetTextureSlotData(5), nullptr);
    EXPECT_EQ(std::memcmp(MP_UI_GetTextureSlotData(5), own.data(), own.size()), 0);
    EXPECT_EQ(MP_UI_GetTextureSlotBytesPerPixel(5), 3);
    // A filled slot is kept as it is.
    EXPECT_TRUE(kf::textures::fillTextureSlot(5, nullptr));
    EXPECT_EQ(std::memcmp(MP_UI_GetTextureSlotData(5), own.data(), own.size()), 0);

    // Wrong case, and a truncated file: the generator's content.
    ASSERT_TRUE(kf::textures::writeTextureFile(folder + "/2d_fabric03.dat", f, own.data()));
    QFile cut(QString::fromStdString(folder + "/2d_Fabric04.dat"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(QByteArray(1000, 'x'));
    cut.close();
    for (const int slot : {6, 7}) {
        ASSERT_TRUE(kf::textures::fillTextureSlot(slot, folder.c_str()));
        const std::vector<unsigned char> gen = generate(slot);
        EXPECT_EQ(std::memcmp(MP_UI_GetTextureSlotData(slot), gen.data(), gen.size()), 0) << slot;
    }
    // ensureTextureSlots enables the range and fills what is empty.
    EXPECT_EQ(kf::textures::ensureTextureSlots(4, 7, folder.c_str()), 7);
    for (int s = 4; s < 11; ++s) EXPECT_EQ(MP_UI_IsTextureSlotEnabled(s), 1);
    EXPECT_EQ(std::memcmp(MP_UI_GetTextureSlotData(5), own.data(), own.size()), 0);
    // A slot no family covers stays empty.
    EXPECT_EQ(kf::textures::ensureTextureSlots(1020, 10, folder.c_str()), 0);
    EXPECT_EQ(MP_UI_GetTextureSlotData(1020), nullptr);
}

// The slot ranges come with the operators' facts.
TEST_F(TextureContentTest, OperatorsNameTheirSlotRanges) {
    struct {
        const char* name;
        int first, count;
    } const rows[] = {{"MP_calcPixelStructureCloth", 4, 7}, {"MP_calcPixelCubify", 3, 1},
                      {"MP_calcPixelStructureStone", 200, 28}, {"MP_calcPixelFlags", 360, 32},
                      {"MP_calcPixelStructurePuzzle", 33, 7}, {"MP_calcPixelHWMotiv", 480, 18}};
    for (const auto& r : rows) {
        int first = -1, count = -1;
        ASSERT_TRUE(kf::textures::operatorTextureRange(r.name, &first, &count)) << r.name;
        EXPECT_EQ(first, r.first);
        EXPECT_EQ(count, r.count);
    }
    EXPECT_FALSE(kf::textures::operatorTextureRange("MP_calcPixelSharpen", nullptr, nullptr));
    EXPECT_FALSE(kf::textures::operatorTextureRange("MP_calcPixelNoSuchThing", nullptr, nullptr));
}

}  // namespace
