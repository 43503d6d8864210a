// Texture content of the core's texture slots. A texture file holds only
// pixels, and where no file is installed the program makes the pixels
// itself: each operator family registers, for every slot range its
// operators read, the format the slots have, the file names the loader
// looks for and a generator that fills a slot deterministically with the
// structure the family's operators read (relief, slopes, shading, stamps,
// pictures). The loader of the add-on textures asks here before anything
// else, and the post-processing run's default texture hook fills empty
// slots from here, so no family needs a header of a higher layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kf::textures {

// Size and depth of one slot as the operators read it: 3 bytes per texel for
// the families kept as 8-bit RGB, 6 for 16-bit RGB.
struct TextureFormat {
    int width = 0;
    int height = 0;
    int bytesPerTexel = 0;
    size_t bytes() const { return size_t(width) * size_t(height) * size_t(bytesPerTexel); }
};

// Fills `data` (format.bytes() bytes) for slot `slot`; the same arguments
// give the same bytes on every run.
using TextureGenerator = void (*)(int slot, const TextureFormat& format, unsigned char* data);
// The format of slot `slot` of a family whose slots differ in size.
using TextureFormatOf = TextureFormat (*)(int slot);

struct TextureFamily {
    int firstSlot = 0;
    int count = 0;
    TextureFormat format{};              // the format of every slot ...
    TextureFormatOf formatOf = nullptr;  // ... unless this gives it per slot
    // File name of the slot with index i (1-based): printf pattern with one
    // %d (for instance "2d_Fabric%02d.dat"), case as installed.
    const char* filePattern = nullptr;
    TextureGenerator generate = nullptr;
};

// Adds or replaces (same first slot) one family. Families register while the
// operator registry is built.
void registerTextureFamily(const TextureFamily& family);

// The family that covers `slot`, null when none does.
const TextureFamily* findTextureFamily(int slot);
// Format and file name of `slot`; false / empty when no family covers it.
bool textureFormat(int slot, TextureFormat* format);
std::string textureFileName(int slot);

// Generates the content of `slot` into `data` (format.bytes() bytes, the
// slot's own format). False when no family covers the slot.
bool generateTexture(int slot, unsigned char* data);

// Texture files are headerless 16-bit RGB (6 bytes per texel); 8-bit slots
// take the high byte of each sample, and a slot written out widens each
// byte to v * 257 so that reading it back gives the same bytes.
// Reads `path` into `data` in the slot's format; false (data untouched)
// when the file cannot be read or has not exactly width * height * 6 bytes.
bool readTextureFile(const std::string& path, const TextureFormat& format, unsigned char* data);
// Writes slot content in the file format; false on any write error (a file
// that was begun is removed).
bool writeTextureFile(const std::string& path, const TextureFormat& format, const unsigned char* data);

// Fills slot `slot` when it is empty: allocates it in the family's format
// and takes its file from `folder` (the family's file name; no folder: the
// core's textures folder) when that file is there and whole, else the
// generator's content. A slot that already holds a texture is left as it
// is. Returns true when the slot holds a texture afterwards.
bool fillTextureSlot(int slot, const char* folder = nullptr);

// Enables slots first .. first + count - 1 (clamped to the slot table) and
// fills each empty one with fillTextureSlot. Returns the number of slots of
// the range that hold a texture afterwards.
int ensureTextureSlots(int first, int count, const char* folder = nullptr);

// The slot range the operator named `kernelName` reads (from its registered
// facts); false when it reads no texture slots.
bool operatorTextureRange(const char* kernelName, int* first, int* count);

}  // namespace kf::textures
