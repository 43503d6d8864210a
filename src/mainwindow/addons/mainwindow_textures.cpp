// Texture loading: the texture groups that active add-ons ask for go into
// the core's texture slots once per run, from ".dat" files where there are
// any, else with the program's own content for the slot.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <algorithm>
#include <memory>

#include "core/heap_block.h"
#include "core/mp_buffers.h"
#include "core/texture_convert.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "mainwindow/addons/texture_table.h"
#include "mainwindow/mainwindow.h"
#include "operators/common/texture_content.h"
#include "pipeline/pipeline_services.h"

using kfaddons::STextureRow;
using kfaddons::TextureTable;

namespace {

// The slots the table fills, with the index of the row of each slot in every
// group (-1: none).
struct SSlotRows {
    int row[kfaddons::eTexGroupCount];
};

const std::vector<SSlotRows>& slotRows() {
    static const std::vector<SSlotRows> rows = [] {
        std::vector<SSlotRows> v(MP_TEXTURE_SLOTS);
        for (auto& s : v)
            for (int& r : s.row) r = -1;
        const auto& table = TextureTable();
        for (size_t i = 0; i < table.size(); ++i) v[size_t(table[i].slot)].row[table[i].group] = int(i);
        return v;
    }();
    return rows;
}

bool inTable(int slot) {
    if (slot < 0 || slot >= MP_TEXTURE_SLOTS) return false;
    for (int r : slotRows()[size_t(slot)].row)
        if (r >= 0) return true;
    return false;
}

// The run's texture hook while a main window exists: the table's slots hold
// what the add-ons asked for and nothing else; other slots keep the operator
// families' own content.
class CMainTextureSlots : public kfpipeline::ITextureSlots {
public:
    explicit CMainTextureSlots(HDRMainWindow* window) : m_pWindow(window) {}
    void EnsureTextureSlots(int first, int count) override {
        const long long end = std::min<long long>(static_cast<long long>(first) + count, MP_TEXTURE_SLOTS);
        for (long long s = std::max(first, 0); s < end; ++s) {
            const int slot = int(s);
            if (!inTable(slot)) {
                kf::textures::ensureTextureSlots(slot, 1);
                continue;
            }
            MP_UI_SetTextureSlotEnabled(slot, 1);
            HDRMainWindow* w = m_pWindow;
            // Before the first working view the loader fills the slot itself
            // (it is enabled now); afterwards a slot enabled late is filled
            // here once, from the last flagged group that names it.
            if (!w->m_bTexturesLoaded || MP_UI_GetTextureSlotData(slot)) continue;
            int last = -1;
            for (int g = 0; g < kfaddons::eTexGroupCount; ++g) {
                const int r = slotRows()[size_t(slot)].row[g];
                if (r >= 0 && w->IsTextureGroupFlagged(g)) last = r;
            }
            if (last < 0) continue;
            const STextureRow& row = TextureTable()[size_t(last)];
            w->LoadTexture(row.fileName, row.slot, row.width, row.height, row.bytesPerPixel, row.previewKind,
                           row.to8Bit);
        }
    }

private:
    HDRMainWindow* m_pWindow;
};

std::unique_ptr<CMainTextureSlots> g_textureSlots;

}  // namespace

namespace kfmain {
void InstallTextureSlots(HDRMainWindow* window) {
    kfpipeline::SetTextureSlots(nullptr);
    g_textureSlots = window ? std::make_unique<CMainTextureSlots>(window) : nullptr;
    if (g_textureSlots) kfpipeline::SetTextureSlots(g_textureSlots.get());
}
}  // namespace kfmain

bool HDRMainWindow::IsTextureGroupFlagged(int group) const {
    if (group < 0 || group >= kfaddons::eTexGroupCount) return false;
    for (const kf::files::addons::SAddonInfo& r : m_aAddons)
        if (r.active && kfaddons::RecordWantsGroup(r, kfaddons::ETextureGroup(group))) return true;
    return false;
}

void HDRMainWindow::LoadAllTextures() {
    const double t = MP_UI_GetTimeStamp();
    bool flagged[kfaddons::eTexGroupCount];
    for (int g = 0; g < kfaddons::eTexGroupCount; ++g) flagged[g] = IsTextureGroupFlagged(g);
    const auto& table = TextureTable();
    for (int g = 0; g < kfaddons::eTexGroupCount; ++g) {
        if (!flagged[g]) continue;
        if (g == kfaddons::eTex2d) {
            for (int s : {2, 3, 40, 41, 42, 43, 44, 45}) MP_UI_SetTextureSlotEnabled(s, 1);
        } else if (g == kfaddons::eTexNat) {
            MP_UI_SetTextureSlotEnabled(32, 1);
            MP_UI_SetTextureSlotEnabled(1, 1);
        }
        for (size_t i = 0; i < table.size(); ++i) {
            const STextureRow& row = table[i];
            if (row.group != g) continue;
            // A later flagged group fills the same slot anyway: its file is
            // the one that stays, so this one is not made at all.
            bool replaced = false;
            for (int later = g + 1; later < kfaddons::eTexGroupCount; ++later)
                if (flagged[later] && slotRows()[size_t(row.slot)].row[later] >= 0) replaced = true;
            if (replaced) continue;
            LoadTexture(row.fileName, row.slot, row.width, row.height, row.bytesPerPixel, row.previewKind,
                        row.to8Bit);
        }
    }
    if (MP_UI_GetVerbose()) {
        std::printf("%d ms - LoadAllTextures - Texture Memory: %s MB\n", int(MP_UI_GetElapsedMs(t)),
                    QString::number(MP_UI_GetTextureMemory() / 1048576.0).toLatin1().constData());
        std::fflush(stdout);
    }
    m_bTexturesLoaded = true;
}

QString HDRMainWindow::FindTextureFile(const QString& fileName) const {
    for (const QString& folder : {m_strUserFolder + QStringLiteral("Addons/textures/"),
                                  m_strUserFolder + QStringLiteral("textures/"),
                                  QDir::currentPath() + QStringLiteral("/textures/")}) {
        const QString path = folder + fileName;
        if (QFileInfo(path).isFile()) return path;
    }
    return QString();
}

void HDRMainWindow::LoadTexture(const QString& fileName, int slot, int width, int height, int bytesPerPixel,
                                int previewKind, bool to8Bit) {
    if (!MP_UI_IsTextureSlotEnabled(slot)) return;
    const QString path = FindTextureFile(fileName);
    if (path.isEmpty() && bytesPerPixel == 6) {
        // No file: the slot gets the program's own content, made straight in
        // the layout the slot keeps.
        const STextureRow row{kfaddons::eTex2d, fileName, slot, width, height, 6, previewKind, to8Bit};
        MP_UI_AllocTextureSlot(slot, width, height, to8Bit ? 3 : 6, previewKind);
        unsigned char* data = MP_UI_GetTextureSlotData(slot);
        if (data) kfaddons::GenerateRowTexture(row, data);
        return;
    }
    MP_UI_AllocTextureSlot(slot, width, height, bytesPerPixel, previewKind);
    unsigned char* data = MP_UI_GetTextureSlotData(slot);
    if (!data) return;
    // Reads at most the slot's bytes; a short file leaves the rest zero.
    if (!path.isEmpty()) MP_UI_LoadTextureSlotFromFile(slot, QFile::encodeName(path).constData());
    if (!to8Bit || bytesPerPixel != 6) return;
    auto rgb = kf::core::allocBlock<unsigned char>(size_t(width) * size_t(height) * 3);
    if (!rgb) return;  // stays at 16 bits
    MP_UI_TextureToRGB24(data, rgb.get(), width, height);
    // The slot takes the new block and lets go of the old one, which is
    // freed here; its preview kind stays.
    kf::core::HeapBlock<unsigned char> old(data);
    MP_UI_SetTextureSlot(slot, width, height, rgb.release(), 3);
}
