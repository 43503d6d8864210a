// kf_texture_dat: writes the procedural content of texture slots as ".dat"
// files, in the size and under the name the texture loader looks for, so
// that the file path of the loader can be exercised (and a texture set
// edited by hand).
//
//   kf_texture_dat <slot> [<slot> ...] <folder>
//   kf_texture_dat --file <slot> <path>
//
// Exit code 0 when every slot was written, 1 for a slot without registered
// content or a write error, 2 for a usage error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "operators/common/texture_content.h"
#include "operators/families.h"

namespace {

bool parseSlot(const char* s, int* slot) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!end || *end || end == s || v < 0 || v > 1023) return false;
    *slot = int(v);
    return true;
}

bool writeSlot(int slot, const std::string& path) {
    kf::textures::TextureFormat fmt;
    if (!kf::textures::textureFormat(slot, &fmt)) {
        std::fprintf(stderr, "slot %d: no texture content registered\n", slot);
        return false;
    }
    std::vector<unsigned char> data(fmt.bytes());
    if (!kf::textures::generateTexture(slot, data.data()) || !kf::textures::writeTextureFile(path, fmt, data.data())) {
        std::fprintf(stderr, "slot %d: cannot write %s\n", slot, path.c_str());
        return false;
    }
    std::printf("slot %d: %s (%d x %d)\n", slot, path.c_str(), fmt.width, fmt.height);
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: kf_texture_dat <slot> [<slot> ...] <folder>\n"
                         "       kf_texture_dat --file <slot> <path>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    kf::operators::installAllFamilies();
    if (argc == 4 && std::strcmp(argv[1], "--file") == 0) {
        int slot = 0;
        if (!parseSlot(argv[2], &slot)) return usage();
        return writeSlot(slot, argv[3]) ? 0 : 1;
    }
    if (argc < 3) return usage();
    std::string folder = argv[argc - 1];
    if (!folder.empty() && folder.back() != '/') folder += '/';
    bool ok = true;
    for (int i = 1; i < argc - 1; ++i) {
        int slot = 0;
        if (!parseSlot(argv[i], &slot)) return usage();
        const std::string name = kf::textures::textureFileName(slot);
        if (name.empty()) {
            std::fprintf(stderr, "slot %d: no texture content registered\n", slot);
            ok = false;
            continue;
        }
        ok = writeSlot(slot, folder + name) && ok;
    }
    return ok ? 0 : 1;
}
