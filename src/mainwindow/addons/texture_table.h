// The texture files the main window loads into the core's texture slots:
// one row per file with its slot, size, preview kind and whether the slot is
// kept at 8 bits, in six groups that active add-ons switch on.
#pragma once

#include <QString>
#include <vector>

namespace kf::files::addons {
struct SAddonInfo;
}

namespace kfaddons {

using kf::files::addons::SAddonInfo;

// Loading order of the groups.
enum ETextureGroup { eTex2d, eTexCd0, eTexCd2, eTexAn, eTexNat, eTexLi, eTexGroupCount };

struct STextureRow {
    ETextureGroup group;
    QString fileName;
    int slot;
    int width;
    int height;
    int bytesPerPixel;  // 6 in every row: files hold 16-bit RGB
    int previewKind;
    bool to8Bit;
};

// Every row, groups in loading order, rows in table order within a group.
const std::vector<STextureRow>& TextureTable();
// The descriptor flag of a group ("textures_2d", ...).
const char* TextureGroupFlag(ETextureGroup group);
// Whether the record asks for the group.
bool RecordWantsGroup(const SAddonInfo& record, ETextureGroup group);

// Fills `data` with the slot's own content for the row, in the row's final
// layout (3 bytes per texel when the row converts to 8 bit, else 6): the
// same bytes at every call. Where an operator family registered content for
// the slot in this size, that content is used, so the operators get the
// structure they expect; otherwise deterministic noise shaped by the name.
void GenerateRowTexture(const STextureRow& row, unsigned char* data);

}  // namespace kfaddons
