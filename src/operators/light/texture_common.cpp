/*
 * Turns an operator's choice value into a clamped slot or cube size index, and hands out a slot's
 * texture only when its data, size and depth fit.
 */
#include <algorithm>

#include "core/mp_buffers.h"
#include "core/safe_convert.h"
#include "operators/light/light_internal.h"
#include "operators/light/texture_frame.h"

namespace kf::light {

int textureSlotIndex(float choice, int first, int count) {
    if (count <= 1) return first;
    // With 5 slots, 0.5 gives 2.05 and so first + 2; the 0.05 absorbs rounding just below a whole
    // number.
    return first + MP_TruncToRange(choice * float(count - 1) + 0.05f, 0, count - 1);
}

int cubifySizeIndex(float choice) { return MP_TruncToRange(choice * 7.0f + 1.0f, 1, kCubeBands); }

bool pickTexture(float choice, int first, int count, int bytesPerTexel, TextureRef* out) {
    const int slot = textureSlotIndex(choice, first, count);
    const unsigned char* data = MP_UI_GetTextureSlotData(slot);
    const int w = MP_UI_GetTextureSlotWidth(slot), h = MP_UI_GetTextureSlotHeight(slot);
    if (!data || w <= 0 || h <= 0 || MP_UI_GetTextureSlotBytesPerPixel(slot) != bytesPerTexel) return false;
    out->data = data;
    out->width = w;
    out->height = h;
    out->slot = slot;
    return true;
}

}  // namespace kf::light
