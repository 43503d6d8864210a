// Long-lived memory of the core: global image/mask buffers, the grow-only
// scratch buffer and the 1024 texture slots.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int MP_TEXTURE_SLOTS = 1024;

// Keeps the three global buffers when they exist for this size; otherwise
// (re)allocates them with the mask all 65535.
void MP_UI_AllocGlobalBuffers(int width, int height);
void MP_UI_FreeGlobalBuffers();
uint16_t* MP_UI_GetGlobalImageBuffer();
uint16_t* MP_UI_GetGlobalMaskBuffer();
uint16_t* MP_UI_GetGlobalWorkMaskBuffer();
int MP_UI_GetGlobalBufferWidth();
int MP_UI_GetGlobalBufferHeight();

// The grow-only scratch buffer of an operator: at least size bytes, kept
// (with its contents) until a larger one is asked for or it is given up.
void* MP_UI_GetBuffer(size_t size);
// Gives the scratch buffer's memory back to the system.
void MP_UI_FreeBuffer();
// Hands the scratch buffer to the scratch pool (kept there for the next
// request of its size or less, by this or any other operator); its contents
// are not kept.
void MP_UI_ReturnBuffer();
size_t MP_UI_GetBufferSize();

void MP_UI_ResetTextureSlots();
void MP_UI_SetTextureSlotEnabled(int index, int enabled);
int MP_UI_IsTextureSlotEnabled(int index);
void MP_UI_AllocTextureSlot(int index, int width, int height, int bytesPerPixel, int tag);
void MP_UI_SetTextureSlot(int index, int width, int height, unsigned char* data, int bytesPerPixel);
void MP_UI_FreeTextureSlot(int index);
void MP_UI_FreeAllTextureSlots();
unsigned char* MP_UI_GetTextureSlotData(int index);
int MP_UI_GetTextureSlotWidth(int index);
int MP_UI_GetTextureSlotHeight(int index);
int MP_UI_GetTextureSlotBytesPerPixel(int index);
int MP_UI_GetTextureSlotTag(int index);
double MP_UI_GetTextureMemory();
// Loads a headerless texture file into an allocated slot; a missing or short
// file leaves the rest of the slot zero-filled. Returns true when the whole
// block was read.
bool MP_UI_LoadTextureSlotFromFile(int index, const char* path);
