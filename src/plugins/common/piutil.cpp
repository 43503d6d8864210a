/*
 * Serves both modules with alert texts, box placement, a state block that outlives a single call
 * and bounded copies into fixed fields. An alert goes from AlertString through SubstituteAlert to
 * ShowText, which hands it to the host. ObtainStateBlock leaves the block's handle in the host's
 * data slot, where the next call finds it; a block it locked stays locked until UnlockHandle.
 */
#include "plugins/common/piutil.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kfpi {

const char* AlertString(int id) {
    switch (id) {
    case kAlertInteger: return "An integer is required between ^1 and ^2.";
    case kAlertDecimal: return "A decimal number is required between ^1 and ^2.";
    case kAlertHostVersion: return "This plug-in requires Adobe Photoshop\xC2\xAE ^1 or later functionality.";
    case kAlertIncompatible: return "This plug-in is incompatible with this version of the host program.";
    case kAlertSuite: return "the required suite \\'^0\\' is unavailable";
    default: return nullptr;
    }
}

std::string SubstituteAlert(const char* text, const char* a0, const char* a1, const char* a2) {
    std::string out;
    if (!text) return out;
    const char* args[3] = {a0, a1, a2};
    for (const char* p = text; *p; ++p) {
        // For a "^" at the very end, p[1] is the terminating NUL, which fails the digit test, so
        // the "^" is kept. Inserted values are not scanned for slots again.
        if (p[0] == '^' && p[1] >= '0' && p[1] <= '2') {
            if (const char* a = args[p[1] - '0']) out += a;
            ++p;
            continue;
        }
        out += *p;
    }
    return out;
}

void ShowText(const PlatformData* platform, const char* caption, const char* text) {
    if (platform && platform->showText) platform->showText(platform->context, caption, text);
}

void ShowHostVersionAlert(const PlatformData* platform) {
    const std::string text = SubstituteAlert(AlertString(kAlertHostVersion), nullptr, "3.0", nullptr);
    ShowText(platform, "Keenframe", text.c_str());
}

// Example: a 300 by 200 box over an owner from (500, 100) to (900, 500) starts at left 550 and top
// 100 + 200 / 3 = 166. On an 800 by 600 screen left drops to 500, and top stays.
SBox CentreBox(int32_t width, int32_t height, const SBox& owner, const SBox& screen) {
    const int32_t ownerW = owner.right - owner.left, ownerH = owner.bottom - owner.top;
    int32_t left = owner.left + (ownerW - width) / 2;
    int32_t top = owner.top + (ownerH - height) / 3;
    // Back onto the screen: right and bottom edges first, then left and top,
    // so a box larger than the screen keeps its top-left corner visible.
    left = std::min(left, screen.right - width);
    top = std::min(top, screen.bottom - height);
    left = std::max(left, screen.left);
    top = std::max(top, screen.top);
    return SBox{left, top, left + width, top + height};
}

namespace {
// Only these two procedures decide between host memory and calloc; the dispose and unlock
// procedures are optional and tested where they are used.
bool hasProcs(const HandleProcs* procs) { return procs && procs->newProc && procs->lockProc; }
}  // namespace

SStateBlock ObtainStateBlock(const HandleProcs* procs, intptr_t* data, size_t size) {
    SStateBlock b;
    if (!data) return b;
    // The slot does not record how its block was made, so the same kind of procs must come with
    // every call: a calloc block must not reach lockProc. `size` is not compared with the existing
    // block.
    if (*data) {
        b.handle = reinterpret_cast<Handle>(*data);
        b.pointer = hasProcs(procs) ? static_cast<void*>(procs->lockProc(b.handle, 0)) : b.handle;
        return b;
    }
    if (hasProcs(procs)) {
        b.handle = procs->newProc(int32_t(size));
        if (!b.handle) return b;
        b.pointer = procs->lockProc(b.handle, 0);
        if (!b.pointer) {
            // The slot has not been written yet, so the handle must be given back here or it would
            // be lost.
            if (procs->disposeProc) procs->disposeProc(b.handle);
            b.handle = nullptr;
            return b;
        }
    } else {
        b.pointer = std::calloc(1, size);
        b.handle = b.pointer;
        if (!b.pointer) return b;
    }
    // Tells the caller that the block is new and needs its first values: calloc clears memory, but
    // nothing here clears what newProc returns.
    b.created = true;
    *data = reinterpret_cast<intptr_t>(b.handle);
    return b;
}

void UnlockHandle(const HandleProcs* procs, Handle h) {
    if (h && procs && procs->unlockProc) procs->unlockProc(h);
}

bool CopyField(char* field, size_t fieldSize, const std::string& text) {
    if (!field || fieldSize == 0) return false;
    field[0] = '\0';
    // The NUL counts too: a 260-byte field takes at most 259 characters.
    if (text.size() + 1 > fieldSize) return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace kfpi

namespace kfpi {
OSErr ShowAboutText(const AboutRecord* record, const char* text) {
    // Only a missing record or platformData is an error; without a showText callback nothing
    // appears and the result is still noErr.
    if (!record || !record->platformData) return paramErr;
    ShowText(record->platformData, "About...", text);
    return noErr;
}
}  // namespace kfpi
