/*
 * Checks the data and small rules that the plug-in modules are built on, without starting a
 * program. Built property lists are parsed back by the host's own parser and compared with literal
 * keys and bytes. Texts, box placement and the state block are then checked with plain calls. The
 * tests share no state, and the handle procedures are replaced by lambdas over a static buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugins/common/piutil.h"
#include "plugins/common/resources.h"
#include "plugins/host/plugin_host.h"

using namespace kfpi;

namespace {

// Little-endian, whatever the machine. It reads d[0] to d[3] unchecked, so the data must hold at
// least four bytes: 0, 0, 4, 0 gives 4 << 16.
uint32_t u32(const std::vector<uint8_t>& d) {
    return uint32_t(d[0]) | (uint32_t(d[1]) << 8) | (uint32_t(d[2]) << 16) | (uint32_t(d[3]) << 24);
}

// Properties and their data, in order, from a blob.
std::vector<kfhost::SPiplProperty> parse(const SPiplBlob& blob) {
    std::vector<kfhost::SPiplProperty> p;
    // EXPECT, not ASSERT, since a function that returns a value cannot use ASSERT; after a failure
    // the caller gets whatever was parsed.
    EXPECT_TRUE(kfhost::ParsePipl(blob.bytes, blob.size, &p));
    return p;
}

std::string keys(const std::vector<kfhost::SPiplProperty>& props) {
    std::string out;
    for (const auto& p : props) {
        // Top byte first, so 0x6B696E64 prints as "kind". A space follows each key, the last one
        // too, which is why the expected strings end in a space.
        for (int i = 3; i >= 0; --i) out += char(p.key >> (8 * i));
        out += ' ';
    }
    return out;
}

}  // namespace

TEST(PluginResources, PropertyListsOfTheFourBuilds) {
    struct Case {
        EModule module;
        EVariant variant;
        const char* keys;
        const char* codeKey;
    };
    const Case cases[] = {
        {EModule::Filter, EVariant::X64, "kind name catg vers 8664 mode enbl ms32 flly fici ", "8664"},
        {EModule::Filter, EVariant::X86, "kind name catg vers wx86 mode enbl ms32 flly fici ", "wx86"},
        {EModule::Export, EVariant::X64, "kind name vers 8664 mode enbl ", "8664"},
        {EModule::Export, EVariant::X86, "kind name vers wx86 mode enbl ", "wx86"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const SPiplBlob blob = BuildPipl(c.module, c.variant);
        // Header: 1, version 0, count.
        EXPECT_EQ(blob.bytes[0], 1);
        EXPECT_EQ(blob.bytes[1], 0);
        // The version fills bytes 2 to 5 and the count starts at byte 6, so the properties begin
        // at offset 10.
        for (int i = 2; i < 6; ++i) EXPECT_EQ(blob.bytes[i], 0);
        const auto props = parse(blob);
        // The low byte of the count is enough: the longest list here has ten properties.
        EXPECT_EQ(uint32_t(blob.bytes[6]), props.size());
        EXPECT_EQ(keys(props), c.keys);
        // Each property padded to 4: the sizes add up to the blob.
        size_t total = 10;
        for (const auto& p : props) {
            EXPECT_EQ(p.vendor, kfhost::FourCharCode("8BIM"));
            // 16 bytes precede the data of a property. The 13 bytes of "name" pad to (13 + 3) / 4
            // * 4 = 16, so that property takes 32 bytes.
            total += 16 + (p.data.size() + 3) / 4 * 4;
        }
        EXPECT_EQ(total, blob.size);
        // Returns a copy of the data without its padding, or an empty vector when the key is
        // absent.
        const auto find = [&](const char* k) {
            for (const auto& p : props)
                if (p.key == kfhost::FourCharCode(k)) return p.data;
            return std::vector<uint8_t>{};
        };
        EXPECT_EQ(u32(find("kind")), kfhost::FourCharCode(c.module == EModule::Filter ? "8BFM" : "8BEM"));
        EXPECT_EQ(find(c.codeKey), (std::vector<uint8_t>{'P', 'l', 'u', 'g', 'i', 'n', 'M', 'a', 'i', 'n', 0}));
        // A length byte, then the text with no terminator: 12 and "Keenframe...", 13 bytes
        // together.
        const auto name = find("name");
        EXPECT_EQ(std::string(name.begin() + 1, name.end()), "Keenframe...");
        EXPECT_EQ(name[0], 12);
        EXPECT_EQ(u32(find("vers")), 4u << 16);
        EXPECT_EQ(find("mode"), (std::vector<uint8_t>{0x50, 0, 0, 0}));
        const auto enbl = find("enbl");
        // Unlike the name, the expression has no length byte in front.
        EXPECT_EQ(std::string(enbl.begin(), enbl.end()), std::string(kEnableExpression));
        if (c.module == EModule::Filter) {
            const auto catg = find("catg");
            EXPECT_EQ(std::string(catg.begin() + 1, catg.end()), "Brelmont");
            const auto ms = find("ms32");
            // ASSERT, because u32 below reads four bytes unchecked.
            ASSERT_EQ(ms.size(), 8u);
            EXPECT_EQ(u32(ms), 2000000u);
            EXPECT_EQ(find("flly"), (std::vector<uint8_t>{0x80, 0, 0, 0}));
            EXPECT_EQ(find("fici"), (std::vector<uint8_t>{4, 4, 0x06, 0, 4, 4, 0x0E, 0, 4, 4, 0x0E, 0, 4, 4, 0x06, 0,
                                                          4, 4, 0x0E, 0, 4, 4, 0x06, 0, 4, 4, 0x0E, 0}));
        }
    }
}

TEST(PluginResources, AboutTextsAndAlerts) {
    struct Case {
        EModule module;
        EVariant variant;
        const char* start;
    };
    const Case cases[] = {
        {EModule::Filter, EVariant::X64,
         "Keenframe Plugin (64-Bit) v1.11\n\n\nA Filter plug-in module for Adobe Photoshop\xC2\xAE.\n\n"},
        {EModule::Filter, EVariant::X86,
         "Keenframe Plugin (32-Bit) v1.21\n\n\nA Filter plug-in module for Adobe Photoshop\xC2\xAE.\n\n"},
        {EModule::Export, EVariant::X64,
         "Keenframe Plugin (64-Bit) v1.71\n\n\nAn Export plug-in module for Adobe Photoshop\xC2\xAE.\n\n"},
        {EModule::Export, EVariant::X86,
         "Keenframe Plugin (32-Bit) v1.51\n\n\nAn Export plug-in module for Adobe Photoshop\xC2\xAE.\n\n"},
    };
    for (const Case& c : cases) {
        const std::string text = AboutText(c.module, c.variant);
        // rfind with position 0 can match at the start alone, so this is a "starts with" test.
        EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
        EXPECT_GT(text.size(), std::strlen(c.start));  // the maker's line follows
        EXPECT_LT(text.size(), 500u);                   // fits the 500-character buffer
    }

    // The arguments stand for ^0, ^1 and ^2, counted from zero: "3.0" is passed second and fills
    // ^1.
    EXPECT_EQ(SubstituteAlert(AlertString(kAlertHostVersion), nullptr, "3.0", nullptr),
              "This plug-in requires Adobe Photoshop\xC2\xAE 3.0 or later functionality.");
    EXPECT_EQ(SubstituteAlert(AlertString(kAlertInteger), "x", "1", "10"), "An integer is required between 1 and 10.");
    EXPECT_EQ(SubstituteAlert(AlertString(kAlertSuite), "PICA", nullptr, nullptr),
              "the required suite \\'PICA\\' is unavailable");
    // ^3 has no argument and stays. In ^^1 the first caret stays and ^1 becomes the second
    // argument, "b". A caret at the end stays too.
    EXPECT_EQ(SubstituteAlert("^3 ^^1 ^", "a", "b", "c"), "^3 ^b ^");
    EXPECT_EQ(AlertString(16995), nullptr);
}

TEST(PluginResources, CentringRule) {
    const SBox screen{0, 0, 1920, 1080};
    struct Case {
        SBox owner;
        int32_t w, h;
        SBox expected;
    };
    // First row: left is 100 + (800 - 400) / 2 = 300, top is 100 + (600 - 300) / 3 = 200. Second
    // row: left would be 1600 and the right edge 2000, so the box moves back to 1520. In the last
    // row the left/top limit has to win over the right/bottom one, or the box would start at a
    // negative position.
    const Case cases[] = {
        {{100, 100, 900, 700}, 400, 300, {300, 200, 700, 500}},   // centred, a third of the free height
        {{1700, 900, 1900, 1000}, 400, 300, {1520, 780, 1920, 1080}},  // pushed back from the right/bottom
        {{-300, -200, 0, 0}, 400, 300, {0, 0, 400, 300}},         // and from the left/top
        {{0, 0, 100, 100}, 3000, 2000, {0, 0, 3000, 2000}},       // larger than the screen: top-left stays
    };
    for (const Case& c : cases) {
        const SBox b = CentreBox(c.w, c.h, c.owner, screen);
        EXPECT_EQ(b.left, c.expected.left);
        EXPECT_EQ(b.top, c.expected.top);
        EXPECT_EQ(b.right, c.expected.right);
        EXPECT_EQ(b.bottom, c.expected.bottom);
    }
}

TEST(PluginResources, StateBlockThroughHandlesOrMalloc) {
    // Static, because a lambda that becomes a plain function pointer cannot capture locals.
    static int allocated = 0;
    static char block[64];
    HandleProcs procs{};
    procs.newProc = [](int32_t size) -> Handle {
        ++allocated;
        return size <= 64 ? block : nullptr;
    };
    // The handle doubles as the pointer here, so both can be compared with block.
    procs.lockProc = [](Handle h, Boolean) -> Ptr { return static_cast<Ptr>(h); };
    intptr_t slot = 0;
    SStateBlock b = ObtainStateBlock(&procs, &slot, 48);
    EXPECT_TRUE(b.created);
    EXPECT_EQ(b.pointer, block);
    EXPECT_EQ(slot, reinterpret_cast<intptr_t>(block));
    // The slot is no longer 0, so the block is found again and newProc is not called a second
    // time.
    b = ObtainStateBlock(&procs, &slot, 48);  // reused
    EXPECT_FALSE(b.created);
    EXPECT_EQ(allocated, 1);
    intptr_t other = 0;
    // 100 is over the 64 bytes that newProc grants; the slot must stay 0 after the refusal.
    EXPECT_EQ(ObtainStateBlock(&procs, &other, 100).pointer, nullptr);  // host refuses
    EXPECT_EQ(other, 0);
    intptr_t plain = 0;
    b = ObtainStateBlock(nullptr, &plain, 48);  // no handle procedures: malloc
    ASSERT_NE(b.pointer, nullptr);
    EXPECT_TRUE(b.created);
    // A block made without handle procedures comes from malloc, so free releases it.
    std::free(b.pointer);
}
