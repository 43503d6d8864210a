/*
 * Holds the four About texts as constants and picks one by module and build variant. The pointer
 * returned refers to static storage, so it stays valid and must not be freed.
 */
#include "plugins/common/resources.h"

namespace kfpi {

namespace {
// The notice is joined to each text at compile time. The escapes are UTF-8 bytes; a hex escape
// swallows every hex digit after it, so the character following must not be one.
#define KF_MAKER_NOTICE "\xC2\xA9 Keenframe developers. Hands the image to Keenframe and takes the result back."
constexpr const char* kFilter64 = "Keenframe Plugin (64-Bit) v1.11\n\n\n"
                                  "A Filter plug-in module for Adobe Photoshop\xC2\xAE.\n\n" KF_MAKER_NOTICE;
constexpr const char* kFilter32 = "Keenframe Plugin (32-Bit) v1.21\n\n\n"
                                  "A Filter plug-in module for Adobe Photoshop\xC2\xAE.\n\n" KF_MAKER_NOTICE;
constexpr const char* kExport64 = "Keenframe Plugin (64-Bit) v1.71\n\n\n"
                                  "An Export plug-in module for Adobe Photoshop\xC2\xAE.\n\n" KF_MAKER_NOTICE;
constexpr const char* kExport32 = "Keenframe Plugin (32-Bit) v1.51\n\n\n"
                                  "An Export plug-in module for Adobe Photoshop\xC2\xAE.\n\n" KF_MAKER_NOTICE;
#undef KF_MAKER_NOTICE
}  // namespace

const char* AboutText(EModule module, EVariant variant) {
    if (module == EModule::Filter) return variant == EVariant::X64 ? kFilter64 : kFilter32;
    return variant == EVariant::X64 ? kExport64 : kExport32;
}

}  // namespace kfpi
