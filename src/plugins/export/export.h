#pragma once
// The export module: writes the current document as an exchange image named
// after the document into its exchange folder and starts Keenframe on that
// image without waiting. Nothing comes back to the host.

#include <cstdint>

#include "plugins/common/exchange.h"
#include "plugins/common/host_api.h"
#include "plugins/export/convert.h"

namespace kfpi::exporter {

struct SExportGlobals {
    int16_t* result;
    ExportRecord* record;
    int32_t outFile;
    IConvertBuffer* converter;
    char imagePath[kPathField];
};

void ExportEntry(int16_t selector, void* record, intptr_t* data, int16_t* result);

}  // namespace kfpi::exporter
