/*
 * Hands out composite images by index, with an emptied fallback for unavailable slots, and frees
 * them.
 */
#include "selectivepainting/sepa_buffers.h"

Helper::CRGB48Buffer& CSePa_ImageContainer::GetImage(unsigned index) {
    if (m_bInitialized && index < 4) return m_Slots[index];
    m_Fallback.Destroy();
    m_Fallback.SetContent(false);
    return m_Fallback;
}

void CSePa_ImageContainer::Clear() { DestroySlots(); }
