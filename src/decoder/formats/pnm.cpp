#include "decoder/formats/pnm.h"

#include <algorithm>

namespace kfdec {

namespace {

// The header's numbers, separated by white space and comments; *data
// receives the offset of the first data byte (one white-space character
// after the last number).
bool pnmNumbers(const SBytes& b, int count, int64_t* values, int64_t* data) {
    int64_t at = 2;
    for (int i = 0; i < count; ++i) {
        for (;;) {
            if (!b.has(at, 1)) return false;
            const uint8_t c = b.d[at];
            if (c == '#') {
                while (b.has(at, 1) && b.d[at] != '\n' && b.d[at] != '\r') ++at;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                ++at;
            } else {
                break;
            }
        }
        int64_t v = 0;
        int digits = 0;
        while (b.has(at, 1) && b.d[at] >= '0' && b.d[at] <= '9' && digits < 12) {
            v = v * 10 + (b.d[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0) return false;
        values[i] = v;
    }
    *data = at + 1;
    return true;
}

// The largest sample value a PGM or PPM header gives (its third number) and
// where its digits lie; 0 when the header does not give one.
uint32_t pnmMaxValue(const uint8_t* d, uint64_t n, uint64_t* digits, uint64_t* digitsEnd) {
    if (n < 3 || d[0] != 'P' || (d[1] != '2' && d[1] != '3' && d[1] != '5' && d[1] != '6')) return 0;
    uint64_t at = 2;
    uint64_t value = 0;
    for (int number = 0; number < 3; ++number) {
        for (;;) {
            if (at >= n) return 0;
            if (d[at] == '#') {
                while (at < n && d[at] != '\n' && d[at] != '\r') ++at;
            } else if (d[at] == ' ' || d[at] == '\t' || d[at] == '\n' || d[at] == '\r' || d[at] == '\v' || d[at] == '\f') {
                ++at;
            } else {
                break;
            }
        }
        *digits = at;
        value = 0;
        while (at < n && d[at] >= '0' && d[at] <= '9' && value <= 65535) value = value * 10 + uint64_t(d[at++] - '0');
        if (at == *digits) return 0;
    }
    *digitsEnd = at;
    return value >= 1 && value <= 65535 ? uint32_t(value) : 0;
}

// The pixels of a plain (text) bitmap: a 0 or 1 each, white space
// between them optional, comments to the end of their line. Any other
// character is no pixel of it (a text PPM or PGM whose magic number was
// damaged to P1): the image library reads its numbers' digits as pixels
// anyhow, each other reader a picture of its own or none.
EExtent bilevelText(const SBytes& b, int64_t at, int64_t pixels) {
    for (int64_t given = 0; given < pixels; ++at) {
        if (!b.has(at, 1)) return EExtent::EndsEarly;
        const uint8_t c = b.d[at];
        if (c == '0' || c == '1') {
            ++given;
        } else if (c == '#') {
            while (b.has(at + 1, 1) && b.d[at + 1] != '\n' && b.d[at + 1] != '\r') ++at;
        } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') {
            return EExtent::Broken;
        }
    }
    return EExtent::Holds;
}

}  // namespace

EExtent PnmExtent(const SBytes& b) {
    if (!b.has(0, 2) || b.d[0] != 'P' || b.d[1] < '1' || b.d[1] > '6') return EExtent::Holds;
    const int kind = b.d[1] - '0';
    const bool bilevel = kind == 1 || kind == 4;
    int64_t v[3] = {0, 0, 1};
    int64_t data = 0;
    if (!pnmNumbers(b, bilevel ? 2 : 3, v, &data)) return EExtent::EndsEarly;
    const int64_t width = v[0], height = v[1], maxValue = v[2];
    if (width <= 0 || height <= 0 || maxValue <= 0) return EExtent::Holds;
    if (width > kLargestSide || height > kLargestSide) return EExtent::TooFewBytes;
    const int64_t samples = width * height * (kind == 3 || kind == 6 ? 3 : 1);
    int64_t need = 0;
    switch (kind) {
        case 1: need = samples; break;                  // a digit per pixel, spaces optional
        case 2: case 3: need = samples * 2 - 1; break;  // a digit and a space per sample
        case 4: need = (width + 7) / 8 * height; break;
        default: need = samples * (maxValue > 255 ? 2 : 1); break;
    }
    if (!b.has(data, need)) return EExtent::EndsEarly;
    return kind == 1 ? bilevelText(b, data - 1, width * height) : EExtent::Holds;
}

EExtent PfmExtent(const SBytes& b) {
    if (!b.has(0, 2) || b.d[0] != 'P' || (b.d[1] != 'F' && b.d[1] != 'f')) return EExtent::Holds;
    int64_t v[2] = {0, 0};
    int64_t at = 0;
    if (!pnmNumbers(b, 2, v, &at)) return EExtent::EndsEarly;
    if (v[0] > kLargestSide || v[1] > kLargestSide) return EExtent::TooFewBytes;
    // The scale, a decimal number, and one white-space character.
    while (b.has(at, 1) && (b.d[at] == ' ' || b.d[at] == '\t' || b.d[at] == '\n' || b.d[at] == '\r')) ++at;
    while (b.has(at, 1) && b.d[at] != '\n' && b.d[at] != '\r' && b.d[at] != ' ' && b.d[at] != '\t') ++at;
    const int64_t need = v[0] * v[1] * (b.d[1] == 'F' ? 3 : 1) * 4;
    return b.has(at + 1, need) ? EExtent::Holds : EExtent::EndsEarly;
}

void ShapePnmStream(const SFileBytes& file, SStreamShape* shape) {
    uint64_t digits = 0, digitsEnd = 0;
    const uint32_t maxValue = pnmMaxValue(file.data, shape->size, &digits, &digitsEnd);
    if (maxValue != 0 && maxValue != 255 && maxValue != 65535) {
        shape->head.assign(reinterpret_cast<const char*>(file.data), digits);
        shape->head += maxValue < 256 ? "255" : "65535";
        shape->from = digitsEnd;
        shape->storedMaxValue = maxValue;
    }
}

void ScaleToMaxValue(FIBITMAP* bmp, uint32_t maxValue) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bmp);
    const unsigned width = FreeImage_GetWidth(bmp), height = FreeImage_GetHeight(bmp);
    if (type == FIT_UINT16 || type == FIT_RGB16) {
        const unsigned samples = width * (type == FIT_RGB16 ? 3 : 1);
        for (unsigned y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(bmp, int(y)));
            for (unsigned x = 0; x < samples; ++x)
                row[x] = uint16_t(std::min<uint64_t>(65535, uint64_t(row[x]) * 65535 / maxValue));
        }
    } else if (type == FIT_BITMAP && (FreeImage_GetBPP(bmp) == 8 || FreeImage_GetBPP(bmp) == 24)) {
        const unsigned samples = width * FreeImage_GetBPP(bmp) / 8;
        for (unsigned y = 0; y < height; ++y) {
            uint8_t* row = FreeImage_GetScanLine(bmp, int(y));
            for (unsigned x = 0; x < samples; ++x)
                row[x] = uint8_t(std::min<uint32_t>(255, uint32_t(row[x]) * 255 / maxValue));
        }
    }
}

}  // namespace kfdec
