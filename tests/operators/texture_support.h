// Texture slots for tests that run operators which read them: the
// operator's whole slot range filled with the program's procedural content
// for the length of a scope, and freed again afterwards (only the slots the
// scope filled).
#pragma once

#include <vector>

#include "core/mp_buffers.h"
#include "operators/common/texture_content.h"

namespace kftest {

class ScopedOperatorTextures {
public:
    explicit ScopedOperatorTextures(const char* kernelName) {
        int first = 0, count = 0;
        if (!kf::textures::operatorTextureRange(kernelName, &first, &count)) return;
        for (int s = first; s < first + count; ++s) {
            if (MP_UI_GetTextureSlotData(s)) continue;
            if (kf::textures::fillTextureSlot(s, "")) filled_.push_back(s);
        }
    }
    ~ScopedOperatorTextures() {
        for (int s : filled_) MP_UI_FreeTextureSlot(s);
    }
    ScopedOperatorTextures(const ScopedOperatorTextures&) = delete;
    ScopedOperatorTextures& operator=(const ScopedOperatorTextures&) = delete;

private:
    std::vector<int> filled_;
};

}  // namespace kftest
