#pragma once
// The modules' resources: the property list a host reads to find a module
// (its kind, names, entry point, modes and, for the filter, how it treats
// selections and transparency) and the About texts. The property list is a
// byte blob made at compile time from the property table below; the module
// exports it beside its entry point as the data symbol "PiPL".
//
// Blob layout (little-endian): int16 1, int32 0, int32 property count, then
// each property as vendor, key (four-character codes, stored as 32-bit
// integers with the first character in the high byte), int32 0, int32 data
// length, and the data padded with zeros to a multiple of 4 bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kfpi {

enum class EModule { Filter, Export };
enum class EVariant { X64, X86 };

constexpr size_t kPiplCapacity = 512;

struct SPiplBlob {
    uint32_t size;
    unsigned char bytes[kPiplCapacity];
};

constexpr uint32_t FourCC(const char (&c)[5]) {
    return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
           uint32_t(uint8_t(c[3]));
}

constexpr std::string_view kEntryName = "PluginMain";
constexpr std::string_view kEnableExpression =
    "in (PSHOP_ImageMode,GrayScaleMode,Gray16Mode,Gray32Mode,RGBMode,RGB48Mode,RGB96Mode)";

namespace detail {
struct Writer {
    SPiplBlob blob{};
    uint32_t count = 0;
    constexpr void byte(uint8_t b) {
        if (blob.size >= kPiplCapacity) throw "PiPL capacity";
        blob.bytes[blob.size++] = b;
    }
    constexpr void u16(uint16_t v) {
        byte(uint8_t(v));
        byte(uint8_t(v >> 8));
    }
    constexpr void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) byte(uint8_t(v >> (8 * i)));
    }
    constexpr void put(uint32_t key, const uint8_t* data, uint32_t length) {
        u32(FourCC("8BIM"));
        u32(key);
        u32(0);
        u32(length);
        for (uint32_t i = 0; i < length; ++i) byte(data[i]);
        while (length % 4) {
            byte(0);
            ++length;
        }
        ++count;
    }
    constexpr void putCode(uint32_t key, uint32_t code) {
        const uint8_t d[4] = {uint8_t(code), uint8_t(code >> 8), uint8_t(code >> 16), uint8_t(code >> 24)};
        put(key, d, 4);
    }
    constexpr void putPascal(uint32_t key, std::string_view s) {
        uint8_t d[256] = {};
        d[0] = uint8_t(s.size());
        for (size_t i = 0; i < s.size(); ++i) d[i + 1] = uint8_t(s[i]);
        put(key, d, uint32_t(s.size() + 1));
    }
    constexpr void putText(uint32_t key, std::string_view s, bool nul) {
        uint8_t d[256] = {};
        for (size_t i = 0; i < s.size(); ++i) d[i] = uint8_t(s[i]);
        put(key, d, uint32_t(s.size() + (nul ? 1 : 0)));
    }
};
}  // namespace detail

constexpr SPiplBlob BuildPipl(EModule module, EVariant variant) {
    detail::Writer w;
    w.u16(1);
    w.u32(0);
    w.u32(0);  // count, patched below
    const bool filter = module == EModule::Filter;
    w.putCode(FourCC("kind"), filter ? FourCC("8BFM") : FourCC("8BEM"));
    w.putPascal(FourCC("name"), "Keenframe...");
    if (filter) w.putPascal(FourCC("catg"), "Brelmont");
    {
        const uint32_t version = (4u << 16) | 0u;
        w.putCode(FourCC("vers"), version);
    }
    w.putText(variant == EVariant::X64 ? FourCC("8664") : FourCC("wx86"), kEntryName, true);
    {
        const uint8_t modes[4] = {0x50, 0, 0, 0};
        w.put(FourCC("mode"), modes, 4);
    }
    w.putText(FourCC("enbl"), kEnableExpression, false);
    if (filter) {
        const uint32_t largest = 2000000;
        const uint8_t ms[8] = {uint8_t(largest), uint8_t(largest >> 8), uint8_t(largest >> 16), uint8_t(largest >> 24),
                               uint8_t(largest), uint8_t(largest >> 8), uint8_t(largest >> 16), uint8_t(largest >> 24)};
        w.put(FourCC("ms32"), ms, 8);
        const uint8_t layers[4] = {0x80, 0, 0, 0};
        w.put(FourCC("flly"), layers, 4);
        // Seven cases (flat, flat with selection, floating selection, editable
        // transparency without/with selection, protected transparency
        // without/with selection): white matte in and out; the cases with a
        // selection also write outside it.
        uint8_t cases[28] = {};
        const uint8_t flags[7] = {0x06, 0x0E, 0x0E, 0x06, 0x0E, 0x06, 0x0E};
        for (int i = 0; i < 7; ++i) {
            cases[4 * i] = 4;
            cases[4 * i + 1] = 4;
            cases[4 * i + 2] = flags[i];
        }
        w.put(FourCC("fici"), cases, 28);
    }
    const uint32_t count = w.count;
    for (int i = 0; i < 4; ++i) w.blob.bytes[6 + i] = uint8_t(count >> (8 * i));
    return w.blob;
}

// The About text of a module build.
const char* AboutText(EModule module, EVariant variant);
constexpr const char* kAboutCaption = "About...";

// The build this translation unit belongs to.
constexpr EVariant kThisVariant = sizeof(void*) == 8 ? EVariant::X64 : EVariant::X86;

}  // namespace kfpi
