/*
 * Keeps the list of texture families and fills texture slots from it. A slot number is looked up
 * in the list to get its format, file name and generator; filling a slot tries the file first and
 * falls back to the generator. The list is guarded by one mutex and the filling of slots by
 * another. Lookups build the operator registry first, because the families are added during that
 * build.
 */
#include "operators/common/texture_content.h"

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/heap_block.h"
#include "core/log.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"
#include "runtime/operator_registry.h"

namespace kf::textures {

namespace {

// A function-local static is constructed on first use, so registration works whatever the order of
// static initialisation.
std::mutex& familyMutex() {
    static std::mutex m;
    return m;
}

// Access only with familyMutex held.
std::vector<TextureFamily>& families() {
    static std::vector<TextureFamily> list;
    return list;
}

// The families register with the operator registry's build; any question
// about them builds it first.
void ensureFamilies() { kf::runtime::ensureRegistry(); }

// A per-slot callback takes precedence over the family's common format.
TextureFormat formatOfFamily(const TextureFamily& f, int slot) {
    return f.formatOf ? f.formatOf(slot) : f.format;
}

// The side limit keeps the largest slot at 16384 * 16384 * 6 = 1,610,612,736 bytes, which still
// fits a signed 32-bit integer.
bool validFormat(const TextureFormat& f) {
    return f.width > 0 && f.height > 0 && (f.bytesPerTexel == 3 || f.bytesPerTexel == 6) && f.width <= 16384 &&
           f.height <= 16384;
}

}  // namespace

void registerTextureFamily(const TextureFamily& family) {
    // A family that is empty or does not fit the slot table is dropped without a message.
    if (family.count <= 0 || family.firstSlot < 0 || family.firstSlot + family.count > MP_TEXTURE_SLOTS) return;
    std::lock_guard<std::mutex> lock(familyMutex());
    auto& list = families();
    // Only an equal first slot counts as a replacement. Families that overlap with different first
    // slots both stay, and the lookup then returns the one registered earlier.
    for (auto& f : list)
        if (f.firstSlot == family.firstSlot) {
            f = family;
            return;
        }
    list.push_back(family);
}

const TextureFamily* findTextureFamily(int slot) {
    // Must come before the lock: the build calls registerTextureFamily, which takes the same
    // non-recursive mutex.
    ensureFamilies();
    std::lock_guard<std::mutex> lock(familyMutex());
    for (const auto& f : families())
        if (slot >= f.firstSlot && slot < f.firstSlot + f.count) return &f;
    return nullptr;
}

bool textureFormat(int slot, TextureFormat* format) {
    const TextureFamily* f = findTextureFamily(slot);
    if (!f) return false;
    const TextureFormat fmt = formatOfFamily(*f, slot);
    if (!validFormat(fmt)) return false;
    if (format) *format = fmt;
    return true;
}

std::string textureFileName(int slot) {
    const TextureFamily* f = findTextureFamily(slot);
    if (!f || !f->filePattern) return {};
    char buf[128];
    // File numbers start at 1 within the family: slot 12 of a family starting at slot 10 is number
    // 3. Names longer than 127 characters are cut.
    std::snprintf(buf, sizeof buf, f->filePattern, slot - f->firstSlot + 1);
    return buf;
}

bool generateTexture(int slot, unsigned char* data) {
    const TextureFamily* f = findTextureFamily(slot);
    if (!f || !f->generate || !data) return false;
    const TextureFormat fmt = formatOfFamily(*f, slot);
    if (!validFormat(fmt)) return false;
    f->generate(slot, fmt, data);
    return true;
}

bool readTextureFile(const std::string& path, const TextureFormat& format, unsigned char* data) {
    if (!validFormat(format) || !data) return false;
    QFile file;
    const QString name = kf::platform::decodeFileName(QByteArray::fromStdString(path));
    if (kf::platform::openRegularFile(name, INT64_MAX, &file) != kf::platform::FileRead::Ok) return false;
    const qint64 expected = qint64(format.width) * qint64(format.height) * 6;
    // The files have no header, so the exact size is the only check that a file matches the slot.
    // A 512 x 512 slot needs 1,572,864 bytes, whether it keeps 8 or 16 bits per sample.
    if (file.size() != expected) {
        kf::log::write("Texture file %s has %lld bytes, %lld expected: not used\n", path.c_str(),
                       static_cast<long long>(file.size()), static_cast<long long>(expected));
        return false;
    }
    const size_t texels = size_t(format.width) * size_t(format.height);
    // The file goes into a block of its own first, so a short read leaves the caller's data
    // untouched.
    auto raw = kf::core::allocBlock<uint16_t>(texels * 3);
    if (!raw) return false;
    if (file.read(reinterpret_cast<char*>(raw.get()), expected) != expected) return false;
    if (format.bytesPerTexel == 6) {
        std::memcpy(data, raw.get(), texels * 6);
    } else {
        // Keeps the high byte: 0xABCD becomes 0xAB.
        for (size_t i = 0; i < texels * 3; ++i) data[i] = static_cast<unsigned char>(raw[i] >> 8);
    }
    return true;
}

bool writeTextureFile(const std::string& path, const TextureFormat& format, const unsigned char* data) {
    if (!validFormat(format) || !data) return false;
    const size_t samples = size_t(format.width) * size_t(format.height) * 3;
    auto raw = kf::core::allocBlock<uint16_t>(samples);
    if (!raw) return false;
    // Multiplying by 257 repeats the byte in both halves: 171 becomes 43947 (0xABAB), whose high
    // byte is 171 again.
    if (format.bytesPerTexel == 6)
        std::memcpy(raw.get(), data, samples * 2);
    else
        for (size_t i = 0; i < samples; ++i) raw[i] = static_cast<uint16_t>(data[i] * 257u);
    // A name the program chose: a link standing there is refused.
    const QString name = kf::platform::decodeFileName(QByteArray::fromStdString(path));
    // fromRawData does not copy the samples, so raw has to stay alive until the write returns.
    const kf::platform::FileWrite written = kf::platform::writeFileSafely(
        name, QByteArray::fromRawData(reinterpret_cast<const char*>(raw.get()), qsizetype(samples * 2)));
    if (written == kf::platform::FileWrite::Ok) return true;
    kf::log::write("%s\n", qPrintable(kf::platform::describe(written, name)));
    return false;
}

bool fillTextureSlot(int slot, const char* folder) {
    if (slot < 0 || slot >= MP_TEXTURE_SLOTS) return false;
    // One filler at a time: two runs asking for the same slot must not both
    // allocate it.
    static std::mutex fillMutex;
    std::lock_guard<std::mutex> lock(fillMutex);
    // Tested under the lock, so a caller that had to wait finds the texture the other one made and
    // leaves it alone.
    if (MP_UI_GetTextureSlotData(slot)) return true;
    TextureFormat fmt;
    if (!textureFormat(slot, &fmt)) return false;
    auto block = kf::core::allocBlock<unsigned char>(fmt.bytes());
    if (!block) {
        kf::log::write("Texture slot %d: no memory for %zu bytes\n", slot, fmt.bytes());
        return false;
    }
    // The main window's add-on loader fills the slots of active
    // add-on groups from its three folders before this point; here only the
    // one textures folder is looked at.
    std::string dir = folder ? folder : MP_UI_GetTexturePath();
    bool loaded = false;
    const std::string name = textureFileName(slot);
    if (!dir.empty() && !name.empty()) {
        if (dir.back() != '/') dir += '/';
        loaded = readTextureFile(dir + name, fmt, block.get());
    }
    // A missing, unreadable or wrongly sized file is not an error as long as the family has a
    // generator.
    if (!loaded && !generateTexture(slot, block.get())) return false;
    // The slot is set last, when the pixels are complete; release() gives up this function's
    // ownership of the block.
    MP_UI_SetTextureSlot(slot, fmt.width, fmt.height, block.release(), fmt.bytesPerTexel);
    return true;
}

int ensureTextureSlots(int first, int count, const char* folder) {
    const int lo = std::max(first, 0);
    // Uses the unclamped first slot, so first = -2 with count = 5 covers slots 0 to 2. The sum is
    // formed in 64 bits and cannot overflow.
    const int hi = std::min<long long>(static_cast<long long>(first) + count, MP_TEXTURE_SLOTS);
    int filled = 0;
    for (int s = lo; s < hi; ++s) {
        // Enabled even if the fill then fails; such a slot is just not counted.
        MP_UI_SetTextureSlotEnabled(s, 1);
        if (fillTextureSlot(s, folder)) ++filled;
    }
    return filled;
}

bool operatorTextureRange(const char* kernelName, int* first, int* count) {
    if (!kernelName) return false;
    const kf::runtime::OperatorFacts* f = kf::runtime::findFacts(kernelName);
    if (!f || f->textureSlotCount <= 0 || f->textureFirstSlot < 0) return false;
    if (first) *first = f->textureFirstSlot;
    if (count) *count = f->textureSlotCount;
    return true;
}

}  // namespace kf::textures
