#pragma once
// The small utility layer both modules stand on: the argument/state error
// they throw, the alert texts with their "^0".."^2" slots, the centring rule
// of their boxes, the state block kept through the host's handle procedures
// and the way texts reach the user (the host's "show text" callback).

#include <cstddef>
#include <cstdint>
#include <string>

#include "plugins/common/host_api.h"

namespace kfpi {

// Thrown by every argument or state check; the selector dispatch turns it
// into the call's result.
enum EError : int16_t { kError = kfModuleErr };

// Alert strings 16990..16994.
enum EAlert { kAlertInteger = 16990, kAlertDecimal, kAlertHostVersion, kAlertIncompatible, kAlertSuite };
const char* AlertString(int id);  // null for other ids
// Replaces "^0", "^1" and "^2" by the given values (null: left empty); any
// other "^" stays.
std::string SubstituteAlert(const char* text, const char* a0, const char* a1, const char* a2);
// Shows a text through the host (nothing when the host offers no callback).
void ShowText(const PlatformData* platform, const char* caption, const char* text);
// The alert of a host lacking a required function ("3.0" for ^1).
void ShowHostVersionAlert(const PlatformData* platform);

struct SBox {
    int32_t left, top, right, bottom;
};
// Centres a box of the given size horizontally over the owner and a third of
// the free height from its top, then moves it back onto the screen.
SBox CentreBox(int32_t width, int32_t height, const SBox& owner, const SBox& screen);

// The per-invocation state block, held as a host handle in the host's data
// slot. Without host handle procedures it is a malloc block.
struct SStateBlock {
    Handle handle = nullptr;
    void* pointer = nullptr;
    bool created = false;
};
// Reuses the handle in *data, or allocates a block of `size` bytes and
// stores its handle there. pointer stays null when no block can be had.
SStateBlock ObtainStateBlock(const HandleProcs* procs, intptr_t* data, size_t size);
void UnlockHandle(const HandleProcs* procs, Handle h);

// Copies text into a fixed field; false (field emptied) when it does not fit
// with its terminating NUL: a cut path would name another file.
bool CopyField(char* field, size_t fieldSize, const std::string& text);

}  // namespace kfpi

namespace kfpi {
// The About box: -50 without a host window, else the text goes to the host.
OSErr ShowAboutText(const AboutRecord* record, const char* text);
}  // namespace kfpi
