#include "core/mp_buffers.h"

#include <QByteArray>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "core/calculation_lock.h"
#include "core/heap_block.h"
#include "core/mp_taskpool.h"
#include "core/scratch_pool.h"
#include "core/texture_convert.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace {

using kf::core::HeapBlock;

HeapBlock<uint16_t> g_image;
HeapBlock<uint16_t> g_mask;
HeapBlock<uint16_t> g_workMask;
int g_bufW = 0;
int g_bufH = 0;

// The scratch buffer's block comes from the scratch pool and goes back to it
// between the steps of a run (MP_UI_ReturnBuffer), so that the next step's
// planes are cut from it instead of being allocated beside it.
// Never destroyed: handing a block to the pool at exit could find the pool
// gone already (the core's exit frees it, MP_UI_FreeBuffer).
kf::core::PooledBlock& g_scratch = *new kf::core::PooledBlock();
size_t g_scratchSize = 0;

struct TextureSlot {
    HeapBlock<unsigned char> data;
    int width = -1;
    int height = -1;
    int bytesPerPixel = 0;
    int tag = 0;
    int enabled = 0;
};
TextureSlot g_slots[MP_TEXTURE_SLOTS];

bool validSlot(int index) { return index >= 0 && index < MP_TEXTURE_SLOTS; }

}  // namespace

void MP_UI_AllocGlobalBuffers(int width, int height) {
    // Buffers of another size would be too small or too large for the
    // operators that write width x height values into them.
    if (g_image && g_mask && g_workMask && g_bufW == width && g_bufH == height) return;
    MP_UI_FreeGlobalBuffers();
    if (width <= 0 || height <= 0) return;
    const size_t px = size_t(width) * size_t(height);
    g_image = kf::core::allocBlock<uint16_t>(px * 3);
    g_mask = kf::core::allocBlock<uint16_t>(px);
    g_workMask = kf::core::allocBlock<uint16_t>(px);
    if (!g_image || !g_mask || !g_workMask) {
        MP_UI_FreeGlobalBuffers();
        return;
    }
    g_bufW = width;
    g_bufH = height;
    std::memset(g_mask.get(), 0xFF, px * sizeof(uint16_t));
}

void MP_UI_FreeGlobalBuffers() {
    g_image.reset();
    g_mask.reset();
    g_workMask.reset();
    g_bufW = g_bufH = 0;
}

uint16_t* MP_UI_GetGlobalImageBuffer() { return g_image.get(); }
uint16_t* MP_UI_GetGlobalMaskBuffer() { return g_mask.get(); }
uint16_t* MP_UI_GetGlobalWorkMaskBuffer() { return g_workMask.get(); }
int MP_UI_GetGlobalBufferWidth() { return g_bufW; }
int MP_UI_GetGlobalBufferHeight() { return g_bufH; }

void* MP_UI_GetBuffer(size_t size) {
    if (g_scratch && g_scratchSize >= size) return g_scratch.get();
    if (g_scratch && g_scratch.capacity() >= size) {
        g_scratchSize = size;
        return g_scratch.get();
    }
    g_scratch.reset();
    g_scratchSize = 0;
    if (size == 0) return nullptr;
    g_scratch = kf::core::acquirePooled(size);
    if (g_scratch) g_scratchSize = size;
    return g_scratch.get();
}

void MP_UI_FreeBuffer() {
    g_scratch.release();
    g_scratchSize = 0;
}

void MP_UI_ReturnBuffer() {
    // Not while an operator of another thread works in it.
    const MP_CalculationLock oneAtATime;
    g_scratch.reset();
    g_scratchSize = 0;
}

size_t MP_UI_GetBufferSize() { return g_scratchSize; }

void MP_UI_ResetTextureSlots() {
    for (auto& s : g_slots) {
        // Forgets the blocks without freeing them, as core start always did.
        (void)s.data.release();
        s.width = -1;
        s.height = -1;
        s.enabled = 0;
    }
}

void MP_UI_SetTextureSlotEnabled(int index, int enabled) {
    if (validSlot(index)) g_slots[index].enabled = enabled;
}

int MP_UI_IsTextureSlotEnabled(int index) { return validSlot(index) ? g_slots[index].enabled : 0; }

void MP_UI_AllocTextureSlot(int index, int width, int height, int bytesPerPixel, int tag) {
    if (!validSlot(index)) return;
    MP_UI_FreeTextureSlot(index);
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0) return;
    const size_t bytes = size_t(width) * size_t(height) * size_t(bytesPerPixel);
    // Zero-filled so that a texture whose file is missing reads as black,
    // never as left-over memory.
    auto block = kf::core::allocZeroedBlock<unsigned char>(bytes);
    if (!block) return;
    auto& s = g_slots[index];
    s.data = std::move(block);
    s.width = width;
    s.height = height;
    s.bytesPerPixel = bytesPerPixel;
    s.tag = tag;
}

void MP_UI_SetTextureSlot(int index, int width, int height, unsigned char* data, int bytesPerPixel) {
    if (!validSlot(index)) return;
    auto& s = g_slots[index];
    // The slot takes the caller's block; the caller has freed the old one.
    (void)s.data.release();
    s.data.reset(data);
    s.width = width;
    s.height = height;
    s.bytesPerPixel = bytesPerPixel;
}

void MP_UI_FreeTextureSlot(int index) {
    if (!validSlot(index)) return;
    auto& s = g_slots[index];
    if (!s.data) return;
    s.data.reset();
    s.width = -1;
    s.height = -1;
    s.bytesPerPixel = 0;
    s.tag = -1;
}

void MP_UI_FreeAllTextureSlots() {
    for (auto& s : g_slots) {
        s.data.reset();
        s.width = -1;
        s.height = -1;
    }
}

unsigned char* MP_UI_GetTextureSlotData(int index) { return validSlot(index) ? g_slots[index].data.get() : nullptr; }
int MP_UI_GetTextureSlotWidth(int index) {
    return (validSlot(index) && g_slots[index].data) ? g_slots[index].width : -1;
}
int MP_UI_GetTextureSlotHeight(int index) {
    return (validSlot(index) && g_slots[index].data) ? g_slots[index].height : -1;
}
int MP_UI_GetTextureSlotBytesPerPixel(int index) { return validSlot(index) ? g_slots[index].bytesPerPixel : 0; }
int MP_UI_GetTextureSlotTag(int index) { return validSlot(index) ? g_slots[index].tag : 0; }

double MP_UI_GetTextureMemory() {
    double sum = 0;
    for (const auto& s : g_slots)
        if (s.data) sum += double(size_t(s.width) * size_t(s.height) * size_t(s.bytesPerPixel));
    return sum;
}

bool MP_UI_LoadTextureSlotFromFile(int index, const char* path) {
    if (!validSlot(index) || !g_slots[index].data || !path) return false;
    const auto& s = g_slots[index];
    const size_t bytes = size_t(s.width) * size_t(s.height) * size_t(s.bytesPerPixel);
    // Only a regular file, never blocking on a pipe in its place.
    FILE* f = kf::platform::openRegularStream(kf::platform::decodeFileName(QByteArray(path)),
                                              std::numeric_limits<int64_t>::max());
    if (!f) return false;  // the block stays zero-filled
    const size_t got = std::fread(s.data.get(), 1, bytes, f);
    std::fclose(f);
    return got == bytes;
}

void MP_UI_TextureToRGB24(const unsigned char* source, unsigned char* destination, int width, int height) {
    if (!source || !destination || width <= 0 || height <= 0) return;
    const size_t rowSamples = size_t(width) * 3;
    MP_MT_ForRowBands(0, height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const unsigned char* s = source + size_t(y) * rowSamples * 2;
            unsigned char* d = destination + size_t(y) * rowSamples;
            // Little-endian samples: the high byte is the second of each pair.
            for (size_t i = 0; i < rowSamples; ++i) d[i] = s[i * 2 + 1];
        }
    });
}
