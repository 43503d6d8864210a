#pragma once
// The filter module: writes the host's pixels into the exchange image,
// describes the hand-off in "Data.lif", starts Keenframe on it, waits for it
// to end and reads the processed image back into the host, all inside one
// Start call.

#include <cstdint>

#include "plugins/common/exchange.h"
#include "plugins/common/host_api.h"
#include "plugins/filter/convert.h"

namespace kfpi::filter {

// The state of one invocation, kept in the host's data slot between calls.
struct SFilterGlobals {
    int16_t* result;
    FilterRecord* record;
    int32_t kind;  // 1: filter
    int32_t outFile;
    int32_t inFile;
    IConvertBuffer* converter;
    char imagePath[kPathField];
    char resultPath[kPathField];
    char descriptionPath[kPathField];
};

int32_t DocumentFormat(const FilterRecord* record);
// The whole entry point behind PluginMain.
void FilterEntry(int16_t selector, void* record, intptr_t* data, int16_t* result);

}  // namespace kfpi::filter
