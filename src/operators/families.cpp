#include "operators/families.h"

#include "operators/color/color_entries.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/light/light_entries.h"
#include "operators/merge/merge_entries.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/selective/selective_effects.h"
#include "operators/sharpen/sharpen_entries.h"
#include "operators/style/style_entries.h"
#include "operators/tonemap/tonemap_entries.h"
#include "runtime/operator_registry.h"

namespace kf::operators {

void registerAllFamilies() {
    // One line per family folder, in no particular order: the registry
    // places every operator by its name.
    color::registerFamily();
    denoise::registerFamily();
    merge::registerFamily();
    sharpen::registerFamily();
    style::registerFamily();
    tonemap::registerFamily();
    painterly::registerFamily();
    light::registerFamily();
    selective::registerFamily();
}

void installAllFamilies() { kf::runtime::installFamilyRegistration(&registerAllFamilies); }

}  // namespace kf::operators
