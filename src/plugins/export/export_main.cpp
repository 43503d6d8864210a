// The module's two exported symbols: the entry point and the property list
// the host reads before it loads the entry. Everything else is hidden.
#include "plugins/common/resources.h"
#include "plugins/export/export.h"

extern "C" {
__attribute__((visibility("default"))) void PluginMain(int16_t selector, void* record, intptr_t* data,
                                                       int16_t* result) {
    kfpi::exporter::ExportEntry(selector, record, data, result);
}
__attribute__((visibility("default"))) extern const kfpi::SPiplBlob PiPL;
constinit const kfpi::SPiplBlob PiPL = kfpi::BuildPipl(kfpi::EModule::Export, kfpi::kThisVariant);
}
