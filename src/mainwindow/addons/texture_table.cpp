/*
 * Builds the fixed list of texture rows once, on first use, and produces the pixels of a row on
 * request. A request first looks for content registered for the row's slot; if its size matches,
 * that content is taken and brought to the row's depth, otherwise noise is drawn from a seed
 * hashed out of the file name. Two rows may name the same slot, so a slot number alone does not
 * identify a row.
 */
#include "mainwindow/addons/texture_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/mp_buffers.h"
#include "core/texture_convert.h"
#include "files/addons/addon_info.h"
#include "operators/common/texture_content.h"

namespace kfaddons {

namespace {

// Adds one row for each number from first to last, both included; slot belongs to the first file
// and rises with the number. "2d_Fabric%02d.dat" with 1, 7 and slot 4 gives 2d_Fabric01.dat in
// slot 4 up to 2d_Fabric07.dat in slot 10. The pattern must take exactly one int.
void addRun(std::vector<STextureRow>& t, ETextureGroup g, const char* pattern, int first, int last, int slot, int w,
            int h, int preview, bool to8) {
    for (int n = first; n <= last; ++n)
        t.push_back({g, QString::asprintf(pattern, n), slot + (n - first), w, h, 6, preview, to8});
}

std::vector<STextureRow> buildTable() {
    std::vector<STextureRow> t;
    // The rows below add up to 455, so the vector does not reallocate while it fills; a wrong
    // figure would cost time, not rows.
    t.reserve(455);
    // 2d
    t.push_back({eTex2d, QStringLiteral("2d_structure.dat"), 2, 993, 993, 6, 0, false});
    t.push_back({eTex2d, QStringLiteral("2d_cubes.dat"), 3, 512, 512, 6, 0, false});
    addRun(t, eTex2d, "2d_Fabric%02d.dat", 1, 7, 4, 512, 512, 0, true);
    addRun(t, eTex2d, "2d_crack%02d.dat", 1, 7, 11, 512, 512, 0, true);
    // Slots 18 to 24 come back below for an_paper in the eTexAn group.
    addRun(t, eTex2d, "2d_paper%02d.dat", 1, 7, 18, 512, 512, 0, true);
    addRun(t, eTex2d, "2d_metal%02d.dat", 1, 7, 25, 512, 512, 0, true);
    const int puzzle[7][2] = {{1024, 768}, {768, 1024}, {512, 512}, {1024, 1024},
                              {1024, 768}, {768, 1024}, {512, 512}};
    // The sizes differ from file to file, so addRun does not fit; file number i + 1 goes to slot
    // 33 + i.
    for (int i = 0; i < 7; ++i)
        t.push_back({eTex2d, QString::asprintf("2d_puzzle%d.dat", i + 1), 33 + i, puzzle[i][0], puzzle[i][1], 6, 0,
                     true});
    addRun(t, eTex2d, "2d_bubble%d.dat", 1, 6, 40, 128, 128, 0, false);
    addRun(t, eTex2d, "2d_linen%02d.dat", 1, 7, 46, 512, 512, 0, true);
    addRun(t, eTex2d, "2d_wave%02d.dat", 1, 4, 400, 1024, 1024, 0, true);
    addRun(t, eTex2d, "2d_pbrush%02d.dat", 1, 32, 440, 64, 64, 0, false);
    addRun(t, eTex2d, "2d_chalk%02d.dat", 1, 4, 510, 512, 512, 1, true);
    addRun(t, eTex2d, "2d_theme%02d.dat", 1, 4, 540, 384, 384, 1, false);
    // cd0, cd2
    addRun(t, eTexCd0, "cd0_flag%02d.dat", 1, 32, 360, 1024, 768, 1, true);
    addRun(t, eTexCd0, "cd0_motiv_%02d.dat", 1, 10, 420, 1024, 768, 1, true);
    addRun(t, eTexCd2, "cd2_hwmotiv%02d.dat", 1, 18, 480, 1024, 1024, 1, true);
    // an
    addRun(t, eTexAn, "an_paper%02d.dat", 1, 7, 18, 512, 512, 0, true);
    addRun(t, eTexAn, "an_lierr%02d.dat", 1, 10, 680, 1024, 1024, 1, true);
    addRun(t, eTexAn, "an_stone%02d.dat", 1, 28, 200, 512, 512, 0, true);
    addRun(t, eTexAn, "an_Staub%02d.dat", 1, 7, 61, 512, 512, 0, false);
    addRun(t, eTexAn, "an_Bokeh%02d.dat", 1, 32, 68, 64, 64, 0, false);
    addRun(t, eTexAn, "an_light%02d.dat", 1, 30, 110, 512, 512, 1, false);
    addRun(t, eTexAn, "an_tone%02d.dat", 1, 32, 140, 128, 128, 1, false);
    addRun(t, eTexAn, "an_vignette%02d.dat", 1, 21, 240, 320, 320, 1, true);
    addRun(t, eTexAn, "an_double%02d.dat", 1, 12, 280, 768, 768, 2, true);
    addRun(t, eTexAn, "an_frame%02d.dat", 1, 30, 300, 1024, 1024, 1, true);
    addRun(t, eTexAn, "an_obscura%02d.dat", 1, 6, 340, 1024, 1024, 3, true);
    // nat
    t.push_back({eTexNat, QStringLiteral("nat_snow.dat"), 32, 576, 640, 6, 1, false});
    t.push_back({eTexNat, QStringLiteral("nat_moon.dat"), 1, 1000, 1000, 6, 0, true});
    addRun(t, eTexNat, "nat_fog%02d.dat", 1, 8, 520, 512, 512, 1, true);
    // li
    const int glow[12] = {1400, 1200, 1000, 1200, 1200, 900, 1100, 900, 1200, 1100, 1300, 600};
    for (int i = 0; i < 12; ++i)
        t.push_back({eTexLi, QString::asprintf("li_glow%02d.dat", i + 1), 600 + i, glow[i], glow[i], 6, 1, true});
    addRun(t, eTexLi, "li_border%02d.dat", 1, 10, 630, 1000, 1000, 1, true);
    addRun(t, eTexLi, "li_bokeh%02d.dat", 1, 18, 660, 64, 64, 0, false);
    // The same slots, 680 to 689, as an_lierr in the eTexAn group.
    addRun(t, eTexLi, "li_lierr%02d.dat", 1, 10, 680, 1024, 1024, 1, true);
    addRun(t, eTexLi, "li_firework%02d.dat", 1, 18, 720, 512, 512, 1, true);
    addRun(t, eTexLi, "li_spot%02d.dat", 1, 8, 760, 600, 600, 1, true);
    return t;
}

// FNV-1a over the UTF-16 units of the name, with unsigned wrap-around intended. Case counts, so
// renaming a file, even only in case, changes its noise.
uint32_t hashName(const QString& name) {
    uint32_t h = 2166136261u;
    for (QChar c : name) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

// Scrambles the bits so that neighbouring inputs give unrelated outputs. Each step can be undone,
// so two different inputs never collide; 0 stays 0.
uint32_t mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Smooth value noise over a coarse lattice plus fine grain, tinted per name.
void generateNoise(const STextureRow& row, unsigned char* data) {
    const uint32_t seed = hashName(row.fileName);
    // The lattice spacing is 16 to 63 pixels, depending on the name.
    const int cell = 16 + int(seed % 48u);
    // Two extra nodes, because the last pixel also reads the node to its right and below. With
    // width 512 and cell 20 there are 27 columns: pixel 511 lies in cell 25 and reads nodes 25 and
    // 26.
    const int gw = row.width / cell + 2, gh = row.height / cell + 2;
    std::vector<float> lattice(size_t(gw) * size_t(gh));
    for (size_t i = 0; i < lattice.size(); ++i) lattice[i] = float(mix(seed ^ uint32_t(i * 2654435761u)) & 0xFFFF) / 65535.0f;
    // Each channel is scaled by 0.85 to 1.0, taken from its own byte of the seed; no factor
    // exceeds 1, so the values below stay in range.
    const float tint[3] = {0.85f + 0.15f * float((seed >> 8) & 0xFF) / 255.0f,
                           0.85f + 0.15f * float((seed >> 16) & 0xFF) / 255.0f,
                           0.85f + 0.15f * float((seed >> 24) & 0xFF) / 255.0f};
    const int bpp = row.to8Bit ? 3 : 6;
    for (int y = 0; y < row.height; ++y) {
        const float fy = float(y) / float(cell);
        const int iy = int(fy);
        const float ty = fy - float(iy);
        // Smoothstep weight: its slope is 0 at both ends of a cell, which hides the lattice lines
        // that plain linear blending would show.
        const float sy = ty * ty * (3.0f - 2.0f * ty);
        for (int x = 0; x < row.width; ++x) {
            const float fx = float(x) / float(cell);
            const int ix = int(fx);
            const float tx = fx - float(ix);
            const float sx = tx * tx * (3.0f - 2.0f * tx);
            const float* l0 = &lattice[size_t(iy) * size_t(gw) + size_t(ix)];
            const float* l1 = l0 + gw;
            const float top = l0[0] + (l0[1] - l0[0]) * sx;
            const float bottom = l1[0] + (l1[1] - l1[0]) * sx;
            // The grain depends only on the seed and the position, so the loop order does not
            // affect the picture.
            const float grain = float(mix(seed + uint32_t(y) * 40503u + uint32_t(x) * 9973u) & 0xFF) / 255.0f;
            const float v = std::clamp(0.75f * (top + (bottom - top) * sy) + 0.25f * grain, 0.0f, 1.0f);
            const size_t o = (size_t(y) * size_t(row.width) + size_t(x)) * size_t(bpp);
            for (int c = 0; c < 3; ++c) {
                const float s = v * tint[c];
                if (bpp == 3) {
                    data[o + size_t(c)] = uint8_t(std::lround(s * 255.0f));
                } else {
                    const auto w16 = uint16_t(std::lround(s * 65535.0f));
                    // Copied bytewise, as data is a byte pointer with no promised 16-bit
                    // alignment; the sample keeps the machine's byte order.
                    std::memcpy(data + o + size_t(c) * 2, &w16, 2);
                }
            }
        }
    }
}

}  // namespace

const std::vector<STextureRow>& TextureTable() {
    // A local static is initialised once even when several threads arrive together, and the
    // returned reference stays valid until the program ends.
    static const std::vector<STextureRow> table = buildTable();
    return table;
}

const char* TextureGroupFlag(ETextureGroup group) {
    // Indexed by the enum value, so the order must follow ETextureGroup.
    static const char* const flags[eTexGroupCount] = {"textures_2d", "textures_cd0", "textures_cd2",
                                                      "textures_an", "textures_nat", "textures_li"};
    return group >= 0 && group < eTexGroupCount ? flags[group] : "";
}

bool RecordWantsGroup(const SAddonInfo& r, ETextureGroup group) {
    switch (group) {
    case eTex2d: return r.textures_2d;
    case eTexCd0: return r.textures_cd0;
    case eTexCd2: return r.textures_cd2;
    case eTexAn: return r.textures_an;
    case eTexNat: return r.textures_nat;
    case eTexLi: return r.textures_li;
    // Reached by eTexGroupCount, which is a count and not a group.
    default: return false;
    }
}

void GenerateRowTexture(const STextureRow& row, unsigned char* data) {
    const int bpp = row.to8Bit ? 3 : 6;
    const size_t texels = size_t(row.width) * size_t(row.height);
    kf::textures::TextureFormat fmt;
    // Content of another size is refused, since the caller's buffer is measured by the row and not
    // by the registered format.
    if (!kf::textures::textureFormat(row.slot, &fmt) || fmt.width != row.width || fmt.height != row.height) {
        generateNoise(row, data);
        return;
    }
    if (fmt.bytesPerTexel == bpp) {
        kf::textures::generateTexture(row.slot, data);
    } else {
        // The depths differ, so the content is first made in a buffer of its own format; if memory
        // runs out, the row still gets a picture from the noise.
        std::unique_ptr<unsigned char[]> own(new (std::nothrow) unsigned char[fmt.bytes()]);
        if (!own) {
            generateNoise(row, data);
            return;
        }
        kf::textures::generateTexture(row.slot, own.get());
        // Six bytes here mean that the row wants three, as equal depths were handled above.
        if (fmt.bytesPerTexel == 6) {
            MP_UI_TextureToRGB24(own.get(), data, row.width, row.height);
        } else {
            for (size_t i = 0; i < texels * 3; ++i) {
                // Times 257 spreads 8 bits over the full 16-bit range: 0 stays 0, 128 becomes
                // 32896 and 255 becomes 65535.
                const auto w16 = uint16_t(own[i] * 257u);
                std::memcpy(data + i * 2, &w16, 2);
            }
        }
    }
    // A second file of the same slot (another group's set) is the family's
    // picture mirrored top to bottom, so the two sets differ.
    const QString familyName = QString::fromStdString(kf::textures::textureFileName(row.slot));
    // Case is ignored, so a name that differs only in capitals still counts as the family's own
    // file. Noise rows have returned before this point and are not mirrored.
    if (familyName.compare(row.fileName, Qt::CaseInsensitive) != 0) {
        const size_t rowBytes = size_t(row.width) * size_t(bpp);
        std::vector<unsigned char> tmp(rowBytes);
        // Swaps rows from the outside inwards, for height 1000 from 0 with 999 to 499 with 500;
        // the middle row of an odd height stays in place.
        for (int y = 0; y < row.height / 2; ++y) {
            unsigned char* a = data + size_t(y) * rowBytes;
            unsigned char* b = data + size_t(row.height - 1 - y) * rowBytes;
            std::memcpy(tmp.data(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, tmp.data(), rowBytes);
        }
    }
}

}  // namespace kfaddons
