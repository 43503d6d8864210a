/*
 * Reads fixed offsets for the Photo CD name and the picture's turn, each function checking the
 * length first.
 */
#include "decoder/formats/pcd.h"

#include <cstring>

namespace kfdec {

EExtent PcdStructure(const SBytes& b) {
    return b.has(0x800, 7) && std::memcmp(b.d + 0x800, "PCD_IPI", 7) == 0 ? EExtent::Holds : EExtent::Foreign;
}

bool PcdSigned(const SFileBytes& file) { return file.size > 0x807 && std::memcmp(file.data + 0x800, "PCD_IPI", 7) == 0; }

int PcdTurn(const SFileBytes& file) {
    if (file.size <= 0xE02) return 0;
    // Higher bits are ignored: 0x07 masks to 3 and gives 6.
    switch (file.data[0xE02] & 3) {
        case 1: return 8;
        case 3: return 6;
        default: return 0;
    }
}

// A file without byte 72 counts as upside down; 0x48 masks to 8 and does not.
bool PcdUpsideDown(const SFileBytes& file) { return file.size <= 72 || (file.data[72] & 63) != 8; }

}  // namespace kfdec
