/*
 * Picks the converter class for a kind number and passes its ownership to the caller; an unknown
 * kind and a failed allocation both give null.
 */
#include "plugins/export/convert.h"

#include <new>

namespace kfpi::exporter {

std::unique_ptr<IConvertBuffer> MakeConverter(int32_t kind) {
    switch (kind) {
    case kKind16From8: return std::unique_ptr<IConvertBuffer>(new (std::nothrow) CConvertBuffer<uint16_t, uint8_t>);
    case kKind16From16: return std::unique_ptr<IConvertBuffer>(new (std::nothrow) CConvertBuffer<uint16_t, uint16_t>);
    case kKindFloat: return std::unique_ptr<IConvertBuffer>(new (std::nothrow) CConvertBuffer<float, float>);
    default: return nullptr;
    }
}

}  // namespace kfpi::exporter
