// JPEG 2000 files whose components differ in size (YCbCr with its chroma
// subsampled, as several writers store photographs): they decode to the
// colour picture at full size, each chroma sample covering its cell of the
// reference grid, YCbCr turned into RGB where the file means it, samples
// of more than 8 bits as the image library keeps them. The fixtures are
// coded losslessly with OpenJPEG here, so every expected sample is known.
// Files of one component size stay with the image library, and damaged
// files are refused without a crash.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "decoder/decode_formats.h"
#include "decoder/jp2_read.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace jp2_read_test {
namespace {

using Bytes = std::vector<unsigned char>;

// The encoder's output, grown as it writes.
struct SOutput {
    Bytes bytes;
    size_t at = 0;
};

OPJ_SIZE_T writeOut(void* buffer, OPJ_SIZE_T n, void* user) {
    auto* o = static_cast<SOutput*>(user);
    if (o->bytes.size() < o->at + n) o->bytes.resize(o->at + n);
    std::memcpy(o->bytes.data() + o->at, buffer, n);
    o->at += n;
    return n;
}
OPJ_OFF_T skipOut(OPJ_OFF_T n, void* user) {
    auto* o = static_cast<SOutput*>(user);
    o->at += size_t(n);
    if (o->bytes.size() < o->at) o->bytes.resize(o->at);
    return n;
}
OPJ_BOOL seekOut(OPJ_OFF_T to, void* user) {
    auto* o = static_cast<SOutput*>(user);
    o->at = size_t(to);
    if (o->bytes.size() < o->at) o->bytes.resize(o->at);
    return OPJ_TRUE;
}

// One fixture: the picture's place on the reference grid, the chroma
// components' sampling, depth, colour space and container.
struct SShape {
    const char* name;
    bool jp2;
    OPJ_COLOR_SPACE space;
    uint32_t chromaDx, chromaDy;
    uint32_t depth;
    uint32_t x0, y0;  // the picture's origin on the grid
    bool ycc;         // the reader is to convert YCbCr to RGB
    uint32_t extra = 0;  // full-size components after the three (alpha, a fourth ink)
};

constexpr uint32_t kWidth = 37, kHeight = 23;  // odd: the last chroma cell is cut by the picture's edge

uint32_t ceilDiv(uint32_t a, uint32_t b) { return (a + b - 1) / b; }

// The component's sample at (i, j) of its own grid: distinct values that
// move across the picture, so a sample taken from the wrong cell shows.
int32_t sampleOf(int component, uint32_t i, uint32_t j, uint32_t depth) {
    const int32_t top = (int32_t(1) << depth) - 1;
    const int32_t v = component == 0 ? int32_t(i * 5 + j * 9 + 20)
                    : component == 1 ? int32_t(128 + (int32_t(i) * 7 % 50) - int32_t(j) * 3)
                                     : int32_t(100 + int32_t(j) * 11 % 60 + int32_t(i) * 2);
    return std::clamp(depth > 8 ? v << (depth - 8) : v, int32_t(0), top);
}

Bytes encode(const SShape& s) {
    const int count = 3 + int(s.extra);
    opj_image_cmptparm_t parts[6];
    std::memset(parts, 0, sizeof parts);
    const uint32_t x1 = s.x0 + kWidth, y1 = s.y0 + kHeight;
    for (int c = 0; c < count; ++c) {
        const uint32_t dx = c == 0 || c > 2 ? 1 : s.chromaDx, dy = c == 0 || c > 2 ? 1 : s.chromaDy;
        parts[c].dx = dx;
        parts[c].dy = dy;
        parts[c].w = ceilDiv(x1, dx) - ceilDiv(s.x0, dx);
        parts[c].h = ceilDiv(y1, dy) - ceilDiv(s.y0, dy);
        parts[c].x0 = s.x0;
        parts[c].y0 = s.y0;
        parts[c].prec = s.depth;
        parts[c].sgnd = 0;
    }
    opj_image_t* image = opj_image_create(OPJ_UINT32(count), parts, s.space);
    if (!image) return {};
    image->x0 = s.x0;
    image->y0 = s.y0;
    image->x1 = x1;
    image->y1 = y1;
    for (int c = 0; c < count; ++c)
        for (uint32_t j = 0; j < parts[c].h; ++j)
            for (uint32_t i = 0; i < parts[c].w; ++i)
                image->comps[c].data[j * parts[c].w + i] = sampleOf(c, i, j, s.depth);
    opj_cparameters_t p;
    opj_set_default_encoder_parameters(&p);
    p.tcp_numlayers = 1;
    p.tcp_rates[0] = 0;  // lossless
    p.cp_disto_alloc = 1;
    p.numresolution = 2;
    p.tcp_mct = 0;
    opj_codec_t* codec = opj_create_compress(s.jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    SOutput out;
    opj_stream_t* stream = opj_stream_create(1 << 16, OPJ_FALSE);
    opj_stream_set_write_function(stream, &writeOut);
    opj_stream_set_skip_function(stream, &skipOut);
    opj_stream_set_seek_function(stream, &seekOut);
    opj_stream_set_user_data(stream, &out, nullptr);
    const bool ok = opj_setup_encoder(codec, &p, image) && opj_start_compress(codec, image, stream) &&
                    opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok ? out.bytes : Bytes{};
}

// What the pixel at (x, y) of the picture is to become, per channel.
void expected(const SShape& s, uint32_t x, uint32_t y, double rgb[3]) {
    double v[3];
    for (int c = 0; c < 3; ++c) {
        const uint32_t dx = c == 0 ? 1 : s.chromaDx, dy = c == 0 ? 1 : s.chromaDy;
        // The sample whose cell on the grid holds the pixel, counted from
        // the component's first sample.
        const uint32_t i = (s.x0 + x) / dx - ceilDiv(s.x0, dx), j = (s.y0 + y) / dy - ceilDiv(s.y0, dy);
        v[c] = sampleOf(c, i, j, s.depth);
    }
    const double top = double((1u << s.depth) - 1), middle = double(1u << (s.depth - 1));
    if (s.ycc) {
        const double cb = v[1] - middle, cr = v[2] - middle;
        rgb[0] = v[0] + 1.402 * cr;
        rgb[1] = v[0] - 0.344136 * cb - 0.714136 * cr;
        rgb[2] = v[0] + 1.772 * cb;
    } else {
        std::copy(v, v + 3, rgb);
    }
    for (int c = 0; c < 3; ++c) rgb[c] = std::clamp(rgb[c], 0.0, top);
}

FREE_IMAGE_FORMAT typeOf(bool jp2) { return jp2 ? FIF_JP2 : FIF_J2K; }

// The fixture of the shape made and decoded as a photo; false when the
// encoder could not make it.
bool decodeShape(const SShape& s, kfdec::SDecoded* out) {
    const Bytes file = encode(s);
    if (file.empty()) return false;
    kfdec::DecodePicture(typeOf(s.jp2), {file.data(), file.size()}, kfdec::EPurpose::Photo, {}, out);
    return true;
}

}  // namespace

TEST(Jpeg2000Subsampled, DecodesToFullSizeColour) {
    const SShape shapes[] = {
        {"4:2:0 codestream, no colour space", false, OPJ_CLRSPC_UNSPECIFIED, 2, 2, 8, 0, 0, true},
        {"4:2:2 JP2 said to be sYCC", true, OPJ_CLRSPC_SYCC, 2, 1, 8, 0, 0, true},
        {"4:2:0 JP2 said to be sRGB", true, OPJ_CLRSPC_SRGB, 2, 2, 8, 0, 0, false},
        {"4:2:0 with the picture off the grid's origin", false, OPJ_CLRSPC_UNSPECIFIED, 2, 2, 8, 2, 4, true},
        {"4:1:0 JP2, 12 bits", true, OPJ_CLRSPC_SYCC, 4, 2, 12, 0, 0, true},
        // Alpha is left aside, as the program leaves it aside.
        {"4:2:0 codestream with alpha", false, OPJ_CLRSPC_UNSPECIFIED, 2, 2, 8, 0, 0, true, 1},
        {"4:2:2 JP2 said to be sYCC, with alpha", true, OPJ_CLRSPC_SYCC, 2, 1, 8, 0, 0, true, 1},
    };
    for (const SShape& s : shapes) {
        SCOPED_TRACE(s.name);
        kfdec::SDecoded out;
        ASSERT_TRUE(decodeShape(s, &out));
        ASSERT_NE(out.bitmap, nullptr) << out.failure;
        const bool deep = s.depth > 8;
        ASSERT_EQ(FreeImage_GetImageType(out.bitmap), deep ? FIT_RGB16 : FIT_BITMAP);
        ASSERT_EQ(FreeImage_GetBPP(out.bitmap), deep ? 48u : 24u);
        ASSERT_EQ(FreeImage_GetWidth(out.bitmap), kWidth);
        ASSERT_EQ(FreeImage_GetHeight(out.bitmap), kHeight);
        double worst = 0;
        for (uint32_t y = 0; y < kHeight; ++y) {
            const BYTE* line = FreeImage_GetScanLine(out.bitmap, int(kHeight - 1 - y));  // rows bottom-up
            for (uint32_t x = 0; x < kWidth; ++x) {
                double want[3];
                expected(s, x, y, want);
                double got[3];
                if (deep) {
                    const auto* px = reinterpret_cast<const FIRGB16*>(line) + x;
                    got[0] = px->red, got[1] = px->green, got[2] = px->blue;
                } else {
                    const BYTE* px = line + x * 3;
                    got[0] = px[FI_RGBA_RED], got[1] = px[FI_RGBA_GREEN], got[2] = px[FI_RGBA_BLUE];
                }
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(got[c] - want[c]));
            }
        }
        // Lossless: only the conversion's rounding may move a level.
        EXPECT_LE(worst, 0.5 + 1e-9);
    }
}

TEST(Jpeg2000Subsampled, ComponentsOfOneSizeStayWithTheImageLibrary) {
    const SShape same = {"4:4:4", false, OPJ_CLRSPC_SRGB, 1, 1, 8, 0, 0, false};
    const Bytes file = encode(same);
    ASSERT_FALSE(file.empty());
    FIBITMAP* bitmap = nullptr;
    std::string error;
    EXPECT_EQ(kfdec::DecodeSubsampledJpeg2000(FIF_J2K, file.data(), file.size(), &bitmap, &error),
              kfdec::EJp2Outcome::NotMine);
    EXPECT_EQ(bitmap, nullptr);
}

// A shape the image library would give as its first component in grey,
// which is not the photo: refused with what it is.
TEST(Jpeg2000Subsampled, OtherShapesAreRefusedNotOpenedGrey) {
    const SShape shapes[] = {
        {"six components", false, OPJ_CLRSPC_UNSPECIFIED, 2, 2, 8, 0, 0, false, 3},
    };
    for (const SShape& s : shapes) {
        SCOPED_TRACE(s.name);
        kfdec::SDecoded out;
        ASSERT_TRUE(decodeShape(s, &out));
        EXPECT_EQ(out.bitmap, nullptr);
        EXPECT_NE(out.failure.find("components differ in size"), std::string::npos) << out.failure;
    }
}

TEST(Jpeg2000Subsampled, DamagedFilesAreRefusedWithoutACrash) {
    const SShape s = {"4:2:0", true, OPJ_CLRSPC_SYCC, 2, 2, 8, 0, 0, true};
    const Bytes whole = encode(s);
    ASSERT_GT(whole.size(), 200u);
    std::vector<Bytes> damaged;
    for (size_t keep : {size_t(40), size_t(120), whole.size() / 2, whole.size() - 3})
        damaged.emplace_back(whole.begin(), whole.begin() + std::ptrdiff_t(keep));
    // Bytes changed through the headers and the coded data.
    for (size_t at = 30; at < whole.size(); at += 7) {
        Bytes b = whole;
        b[at] ^= 0xA5;
        damaged.push_back(b);
    }
    // The size segment claiming a picture of 2^24 x 2^24 (its Xsiz and Ysiz
    // behind the codestream's start).
    {
        Bytes b = whole;
        const unsigned char siz[] = {0xFF, 0x4F, 0xFF, 0x51};
        auto at = std::search(b.begin(), b.end(), siz, siz + 4);
        ASSERT_NE(at, b.end());
        const size_t p = size_t(at - b.begin()) + 8;
        for (size_t k : {p, p + 4}) b[k] = 0x01, b[k + 1] = 0, b[k + 2] = 0, b[k + 3] = 0;
        damaged.push_back(b);
    }
    int refused = 0;
    for (const Bytes& b : damaged) {
        FIBITMAP* bitmap = nullptr;
        std::string error;
        const auto outcome = kfdec::DecodeSubsampledJpeg2000(FIF_JP2, b.data(), b.size(), &bitmap, &error);
        if (outcome == kfdec::EJp2Outcome::Refused) {
            ++refused;
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(bitmap, nullptr);
        }
        if (outcome == kfdec::EJp2Outcome::Decoded) {
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(FreeImage_GetWidth(bitmap), kWidth);
            EXPECT_EQ(FreeImage_GetHeight(bitmap), kHeight);
        }
        if (bitmap) FreeImage_Unload(bitmap);
    }
    // The file cut in its coded data is among those refused.
    EXPECT_GT(refused, 0);
}

}  // namespace jp2_read_test
