#include "decoder/decode_formats.h"
#include "decoder/decode_session.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "decoder/formats/pcd.h"
#include "decoder/formats/tiff.h"
#include "decoder/jp2_read.h"
#include "decoder/jxr_read.h"

namespace kfdec {

namespace {

// LibRaw's turn of a camera RAW picture as an EXIF orientation: its bits
// swap the axes (4), then mirror the rows (2) and the columns (1).
int orientationOfFlip(int flip) {
    switch (flip & 7) {
        case 1: return 2;
        case 2: return 4;
        case 3: return 3;
        case 4: return 5;
        case 5: return 8;
        case 6: return 6;
        case 7: return 7;
        default: return 1;
    }
}

// The camera's embedded preview, upright as the developed picture is; null
// when the file holds none that reads.
FIBITMAP* rawPreview(const SFileBytes& file) {
    SRawThumbnail thumbnail;
    if (!RawThumbnail(file.data, size_t(file.size), &thumbnail)) return nullptr;
    FIBITMAP* bmp = nullptr;
    if (thumbnail.jpeg) {
        FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(thumbnail.data), DWORD(thumbnail.size));
        if (!memory) return nullptr;
        if (FreeImage_GetFileTypeFromMemory(memory, 0) == FIF_JPEG) bmp = FreeImage_LoadFromMemory(FIF_JPEG, memory, 0);
        FreeImage_CloseMemory(memory);
    } else {
        bmp = FreeImage_Allocate(thumbnail.width, thumbnail.height, 24);
        if (!bmp) return nullptr;
        for (int y = 0; y < thumbnail.height; ++y) {
            const uint8_t* in = thumbnail.data + size_t(y) * size_t(thumbnail.width) * 3;
            BYTE* row = FreeImage_GetScanLine(bmp, thumbnail.height - 1 - y);
            for (int x = 0; x < thumbnail.width; ++x) {
                row[x * 3 + FI_RGBA_RED] = in[x * 3];
                row[x * 3 + FI_RGBA_GREEN] = in[x * 3 + 1];
                row[x * 3 + FI_RGBA_BLUE] = in[x * 3 + 2];
            }
        }
    }
    if (!bmp) return nullptr;
    int orientation = orientationOfFlip(thumbnail.flip);
    // A camera that stored its preview turned already: its shape is the
    // developed picture's.
    const bool quarter = orientation >= 5;
    const bool landscape = FreeImage_GetWidth(bmp) > FreeImage_GetHeight(bmp);
    if (quarter && thumbnail.uprightWidth > 0 && landscape == (thumbnail.uprightWidth > thumbnail.uprightHeight))
        orientation = 1;
    bool turned = false;
    return TurnByOrientation(bmp, orientation, &turned);
}

// A 16-bit RGB bitmap of the size, or null. Its block is one the decoder
// can hand over (a shared one), and clearing it leaves its pages to be made
// on the allocator's helper threads.
FIBITMAP* developedPicture(uint64_t width, uint64_t height) {
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return nullptr;
    const CLargeBlocksShared shared(true);
    return FreeImage_AllocateT(FIT_RGB16, int(width), int(height));
}

// The camera RAW file developed into a bitmap, written bottom row first as
// FreeImage stores it: the program maps it as it maps every other picture.
// The bitmap of the full development is made before LibRaw begins, of the
// size the header tells: its pages are made while LibRaw works (which
// takes seconds, on one core mostly) rather than as its rows are written.
// A development of another size gets a bitmap of its own. Null when
// nothing was developed (the reason in *notes).
FIBITMAP* developedBitmap(const SFileBytes& file, const SRawOptions& options, SDevelopedRaw* notes) {
    FIBITMAP* ahead = nullptr;
    uint64_t w = 0, h = 0;
    if (!options.halfSize && RawPictureSize(file.data, size_t(file.size), &w, &h)) ahead = developedPicture(w, h);
    FIBITMAP* bmp = nullptr;
    const RawRows rows = [&](int width, int height, std::ptrdiff_t* step) -> uint8_t* {
        if (ahead && FreeImage_GetWidth(ahead) == unsigned(width) && FreeImage_GetHeight(ahead) == unsigned(height))
            std::swap(bmp, ahead);
        else
            bmp = developedPicture(uint64_t(width), uint64_t(height));
        if (ahead) FreeImage_Unload(ahead);
        ahead = nullptr;
        if (!bmp) return nullptr;
        *step = -std::ptrdiff_t(FreeImage_GetPitch(bmp));
        return FreeImage_GetScanLine(bmp, height - 1);
    };
    const bool developed = DevelopRaw(file.data, size_t(file.size), options, rows, notes);
    if (ahead) FreeImage_Unload(ahead);
    if (!developed && bmp) {
        FreeImage_Unload(bmp);
        bmp = nullptr;
    }
    return bmp;
}

}  // namespace

bool CountsReadsPastEnd(FREE_IMAGE_FORMAT type) {
    switch (type) {
        case FIF_BMP: case FIF_ICO: case FIF_JNG: case FIF_KOALA: case FIF_IFF: case FIF_MNG:
        case FIF_PBM: case FIF_PBMRAW: case FIF_PCD: case FIF_PCX: case FIF_PGM: case FIF_PGMRAW:
        case FIF_PPM: case FIF_PPMRAW: case FIF_RAS: case FIF_TARGA: case FIF_WBMP: case FIF_PSD:
        case FIF_CUT: case FIF_XBM: case FIF_XPM: case FIF_DDS: case FIF_GIF: case FIF_HDR:
        case FIF_SGI: case FIF_PFM: case FIF_PICT:
            return true;
        default:
            return false;
    }
}

bool HasHeaderReader(FREE_IMAGE_FORMAT type) {
    return type == FIF_RAW || type == FIF_JXR || FreeImage_FIFSupportsNoPixels(type);
}

bool ReadHeader(FREE_IMAGE_FORMAT type, const SFileBytes& file, uint64_t* width, uint64_t* height, SPicture* photo,
                std::string* why) {
    if (type == FIF_RAW) {
        if (!RawPictureSize(file.data, size_t(file.size), width, height)) return false;
        // Developed upright, 16-bit RGB.
        if (photo && *width <= 0xFFFFFFFFu && *height <= 0xFFFFFFFFu) {
            photo->imageType = uint32_t(FIT_RGB16);
            photo->bpp = 48;
            photo->width = uint32_t(*width);
            photo->height = uint32_t(*height);
        }
        return true;
    }
    FIBITMAP* head = nullptr;
    if (type == FIF_JXR) {
        // jxrlib, never FreeImage's reader: the file's structure is checked
        // before jxrlib sees it, and the header costs no decode.
        std::string fault;
        head = DecodeJxr(file.data, size_t(file.size), true, &fault);
        if (!head && why) *why = fault;
    } else {
        head = LoadBitmap(type, file, FIF_LOAD_NOPIXELS);
    }
    if (!head) return false;
    *width = FreeImage_GetWidth(head);
    *height = FreeImage_GetHeight(head);
    if (photo) {
        // Turned upright as DecodePicture turns a photo: a quarter turn
        // swaps the sides.
        int orientation = 0;
        if (!CountsReadsPastEnd(type)) {
            orientation = ExifOrientation(head);
            if (orientation == 0 && type == FIF_TIFF) orientation = TiffOrientation(file);
        }
        if (type == FIF_PCD) orientation = PcdTurn(file);
        const bool quarter = orientation >= 5;
        photo->imageType = uint32_t(FreeImage_GetImageType(head));
        photo->bpp = FreeImage_GetBPP(head);
        photo->width = quarter ? FreeImage_GetHeight(head) : FreeImage_GetWidth(head);
        photo->height = quarter ? FreeImage_GetWidth(head) : FreeImage_GetHeight(head);
        photo->redMask = FreeImage_GetRedMask(head);
        photo->greenMask = FreeImage_GetGreenMask(head);
        photo->blueMask = FreeImage_GetBlueMask(head);
    }
    FreeImage_Unload(head);
    return true;
}

SDecoded::~SDecoded() {
    if (bitmap) FreeImage_Unload(bitmap);
}

int ExifOrientation(FIBITMAP* bmp) {
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bmp, "Orientation", &tag) || !tag) return 0;
    if (FreeImage_GetTagType(tag) != FIDT_SHORT || FreeImage_GetTagCount(tag) < 1 || !FreeImage_GetTagValue(tag))
        return 0;
    const int v = int(*static_cast<const WORD*>(FreeImage_GetTagValue(tag)));
    return v >= 1 && v <= 8 ? v : 0;
}

FIBITMAP* TurnByOrientation(FIBITMAP* bmp, int orientation, bool* turned) {
    *turned = orientation == 1;
    if (orientation <= 1 || orientation > 8) return bmp;
    FIBITMAP* out = bmp;
    // FreeImage_Rotate turns counter-clockwise for positive angles.
    auto rotate = [&](double angle) {
        FIBITMAP* r = FreeImage_Rotate(out, angle, nullptr);
        if (!r) return false;
        if (out != bmp) FreeImage_Unload(out);
        out = r;
        return true;
    };
    bool ok = true;
    switch (orientation) {
        case 2: ok = FreeImage_FlipHorizontal(out) != 0; break;
        case 3: ok = rotate(180.0); break;
        case 4: ok = FreeImage_FlipVertical(out) != 0; break;
        case 5: ok = rotate(-90.0) && FreeImage_FlipHorizontal(out); break;  // transpose
        case 6: ok = rotate(-90.0); break;
        case 7: ok = rotate(-90.0) && FreeImage_FlipVertical(out); break;  // transverse
        case 8: ok = rotate(90.0); break;
        default: break;
    }
    if (!ok) {
        if (out != bmp) FreeImage_Unload(out);
        return bmp;
    }
    if (out != bmp) FreeImage_Unload(bmp);
    *turned = true;
    return out;
}

void DecodePicture(FREE_IMAGE_FORMAT type, const SFileBytes& file, EPurpose purpose, const SRawOptions& raw,
                   SDecoded* out) {
    const bool preview = purpose == EPurpose::Preview;
    if (type == FIF_RAW) {
        if (preview) {
            out->bitmap = rawPreview(file);
            if (out->bitmap) {
                out->orientation = 1;
                return;
            }
        }
        // Developed to the brightness and colour of the scene as the camera
        // saw it, upright (a file without a preview gets a quick development).
        SRawOptions options = raw;
        if (preview) options.halfSize = 1;
        out->raw = std::make_unique<SDevelopedRaw>();
        out->bitmap = developedBitmap(file, options, out->raw.get());
        return;
    }
    if (CountsReadsPastEnd(type)) {
        int pastEnd = 0;
        out->bitmap = LoadBitmap(type, file, 0, &pastEnd);
        out->endsEarly = pastEnd > 0;
        // PFM stores its rows bottom to top; the library reads the first
        // stored row as the top one, so its picture comes upside down.
        if (out->bitmap && (type == FIF_PFM || (type == FIF_PCD && PcdUpsideDown(file))) &&
            !FreeImage_FlipVertical(out->bitmap)) {
            FreeImage_Unload(out->bitmap);
            out->bitmap = nullptr;
        }
        if (out->bitmap && type == FIF_PCD) {
            const int turn = PcdTurn(file);
            bool turned = false;
            out->bitmap = TurnByOrientation(out->bitmap, turn, &turned);
            out->orientation = 1;
            // A turn that could not be made leaves the picture on its side:
            // no picture rather than one the header does not describe.
            if (turn != 0 && !turned) {
                FreeImage_Unload(out->bitmap);
                out->bitmap = nullptr;
            }
        }
        return;
    }
    if (type == FIF_JPEG) {
        if (preview) {
            // A scaled picture is all a preview needs.
            out->bitmap = LoadBitmap(type, file, JPEG_FAST);
            if (out->bitmap) out->orientation = ExifOrientation(out->bitmap);
        } else {
            // The library turns it upright by its orientation itself.
            out->bitmap = LoadBitmap(type, file, JPEG_ACCURATE | JPEG_EXIFROTATE);
            if (out->bitmap) out->orientation = ExifOrientation(out->bitmap) >= 1 ? 1 : 0;
        }
        return;
    }
    EJp2Outcome jp2 = EJp2Outcome::NotMine;
    if (type == FIF_J2K || type == FIF_JP2)
        jp2 = DecodeSubsampledJpeg2000(type, file.data, size_t(file.size), &out->bitmap, &out->failure);
    if (type == FIF_JXR) {
        out->bitmap = DecodeJxr(file.data, size_t(file.size), false, &out->failure);
        out->cutShort = !out->bitmap && out->failure.find("cut short") != std::string::npos;
    } else if (jp2 != EJp2Outcome::NotMine) {
        // Components of different sizes: the image library would give only
        // the first of them, in grey.
    } else {
        // A PNG's pixels as stored, whatever its gAMA chunk says: the library
        // would correct them for a display gamma of 2.2, which no other
        // reader does (a damaged chunk made the picture darker or lighter).
        out->bitmap = LoadBitmap(type, file, type == FIF_PNG ? PNG_IGNOREGAMMA : 0);
    }
    if (!out->bitmap) return;
    if (preview) {
        out->orientation = ExifOrientation(out->bitmap);
        return;
    }
    // Upright by its orientation (a TIFF's from its own tag), so the
    // picture is the same whatever format it came in.
    int orientation = ExifOrientation(out->bitmap);
    if (orientation == 0 && type == FIF_TIFF) orientation = TiffOrientation(file);
    bool turned = false;
    out->bitmap = TurnByOrientation(out->bitmap, orientation, &turned);
    out->orientation = turned ? 1 : orientation;
}

}  // namespace kfdec
