// A camera RAW file developed in the calling process, as the program did
// before the decoder process: LibRaw's open, unpack and processing with the
// program's development (camera white balance, sRGB, 16 bits), handed to
// the sink. LibRaw's header and FreeImage's do not go together: this one
// includes neither.
#pragma once

#include <cstdint>
#include <functional>

namespace benchraw {

bool DevelopInProcess(const char* path, const std::function<bool(int width, int height, const uint16_t* rgb)>& sink);

}  // namespace benchraw
