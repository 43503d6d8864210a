// Helpers of the painted, mosaic, retro and bubble looks' tests: the core's
// thread count for a scope and synthetic texture slots.
#pragma once

#include <QThread>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/heap_block.h"
#include "core/mp_buffers.h"
#include "core/mp_core.h"

namespace kfpaint {

// Runs with `threads` core threads until the end of the scope.
class ScopedThreads {
public:
    explicit ScopedThreads(int threads) {
        MP_UI_ApplyStartValues(threads);
        MP_UI_SetVerbose(0);
    }
    ~ScopedThreads() {
        MP_UI_ApplyStartValues(QThread::idealThreadCount());
        MP_UI_SetVerbose(0);
    }
};

// A texture slot holding `texels` (bytesPerTexel 3 or 6) for the scope;
// the slot is empty again afterwards. An empty vector leaves it empty.
class ScopedSlot {
public:
    ScopedSlot(int slot, int width, int height, int bytesPerTexel, const void* texels) : slot_(slot) {
        MP_UI_FreeTextureSlot(slot);
        if (!texels) return;
        const size_t bytes = size_t(width) * size_t(height) * size_t(bytesPerTexel);
        auto block = kf::core::allocBlock<unsigned char>(bytes);
        std::memcpy(block.get(), texels, bytes);
        MP_UI_SetTextureSlot(slot, width, height, block.release(), bytesPerTexel);
    }
    ~ScopedSlot() { MP_UI_FreeTextureSlot(slot_); }
    ScopedSlot(const ScopedSlot&) = delete;
    ScopedSlot& operator=(const ScopedSlot&) = delete;

private:
    int slot_;
};

}  // namespace kfpaint
