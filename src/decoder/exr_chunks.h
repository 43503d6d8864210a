// The rows one chunk of an OpenEXR file of scan lines holds, by its
// compression; 0 for a compression the format does not know. Shared by the
// program's structure walk and the decoder.
#pragma once

namespace kfdec {

inline int ExrLinesPerChunk(int compression) {
    switch (compression) {
        case 0: case 1: case 2: return 1;           // none, RLE, ZIPS
        case 3: case 5: return 16;                  // ZIP, PXR24
        case 4: case 6: case 7: case 8: return 32;  // PIZ, B44, B44A, DWAA
        case 9: return 256;                         // DWAB
        default: return 0;
    }
}

}  // namespace kfdec
