// kf_plugin_host: loads a filter or export module and runs it on a picture
// as a host would, for trying the modules out without the real host.
//
//   kf_plugin_host filter <module> in.png out.png
//   kf_plugin_host export <module> in.png
//   kf_plugin_host about <module>
//
// The result code of the run is printed; the exit code is 0 only when the
// module reported success. The picture is read by the program's decoder
// process, kf_decode, which must lie beside this tool as beside the program.
#include <FreeImage.h>
#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/image_header.h"
#include "model/image_loader.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"
#include "plugins/host/plugin_host.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: kf_plugin_host filter <module> in.png out.png\n"
                 "       kf_plugin_host export <module> in.png\n"
                 "       kf_plugin_host about <module>\n");
    return 2;
}

const char* refusal(kfload::EHeader state) {
    switch (state) {
        case kfload::EHeader::NotAFile: return "not a regular file, or it cannot be opened";
        case kfload::EHeader::NotAnImage: return "not a picture the decoder reads";
        case kfload::EHeader::TooLarge: return "larger than any picture the program reads";
        case kfload::EHeader::NotEnoughMemory: return "not enough memory for the picture";
        case kfload::EHeader::Damaged: return "damaged";
        case kfload::EHeader::Changed: return "changed while it was read";
        case kfload::EHeader::NoDecoder: return "kf_decode is missing beside this tool or cannot start";
        case kfload::EHeader::Ok: break;
    }
    return "cannot be read";
}

// The picture is read as the program reads a photo: by the confined decoder
// process kf_decode beside this tool (model/photo_reader.h), which hands the
// pixels back checked; no byte of the file is read in this process, since
// the decoding libraries are not hardened against damaged files. It comes
// upright as the program shows it. 8- and 16-bit grey, RGB and RGBA
// pictures; 16-bit samples are brought into the host's range 0..32768.
bool loadPicture(const char* path, kfhost::SDocument* d) {
    kfload::EHeader state = kfload::EHeader::NotAnImage;
    FIBITMAP* bitmap = kfload::LoadImageToFiBitmap(kf::platform::decodeFileName(QByteArray(path)), nullptr, &state);
    if (!bitmap) {
        std::fprintf(stderr, "%s: %s\n", path, refusal(state));
        return false;
    }
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
    const unsigned bpp = FreeImage_GetBPP(bitmap);
    bool ok = true;
    if (type == FIT_BITMAP && bpp != 8 && bpp != 24 && bpp != 32) {
        FIBITMAP* c = FreeImage_ConvertTo24Bits(bitmap);
        FreeImage_Unload(bitmap);
        bitmap = c;
    }
    const FREE_IMAGE_TYPE t = FreeImage_GetImageType(bitmap);
    const unsigned b = FreeImage_GetBPP(bitmap);
    d->width = int32_t(FreeImage_GetWidth(bitmap));
    d->height = int32_t(FreeImage_GetHeight(bitmap));
    if (t == FIT_BITMAP) {
        d->depth = 8;
        d->planes = int16_t(b / 8);
        d->mode = d->planes == 1 ? plugInModeGrayScale : plugInModeRGBColor;
    } else if (t == FIT_UINT16 || t == FIT_RGB16 || t == FIT_RGBA16) {
        d->depth = 16;
        d->planes = int16_t(t == FIT_UINT16 ? 1 : t == FIT_RGB16 ? 3 : 4);
        d->mode = d->planes == 1 ? plugInModeGray16 : plugInModeRGB48;
    } else {
        ok = false;
    }
    if (ok) {
        d->Allocate();
        for (int32_t y = 0; y < d->height; ++y) {
            const uint8_t* line = FreeImage_GetScanLine(bitmap, unsigned(d->height - 1 - y));
            for (int32_t x = 0; x < d->width; ++x)
                for (int p = 0; p < d->planes; ++p) {
                    if (d->depth == 8) {
                        // FreeImage keeps blue first on this platform.
                        const int src = d->planes >= 3 && p < 3 ? 2 - p : p;
                        *d->Sample(x, y, p) = line[x * d->planes + src];
                    } else {
                        const uint16_t v = reinterpret_cast<const uint16_t*>(line)[x * d->planes + p];
                        const uint16_t h = uint16_t((uint32_t(v) * 32768u + 32767u) / 65535u);
                        std::memcpy(d->Sample(x, y, p), &h, 2);
                    }
                }
        }
    }
    FreeImage_Unload(bitmap);
    return ok;
}

bool savePicture(const char* path, kfhost::SDocument& d) {
    FIBITMAP* bitmap = nullptr;
    if (d.depth == 8)
        bitmap = FreeImage_Allocate(d.width, d.height, d.planes * 8);
    else
        bitmap = FreeImage_AllocateT(d.planes == 1 ? FIT_UINT16 : d.planes == 3 ? FIT_RGB16 : FIT_RGBA16, d.width,
                                     d.height);
    if (!bitmap) return false;
    for (int32_t y = 0; y < d.height; ++y) {
        uint8_t* line = FreeImage_GetScanLine(bitmap, unsigned(d.height - 1 - y));
        for (int32_t x = 0; x < d.width; ++x)
            for (int p = 0; p < d.planes; ++p) {
                if (d.depth == 8) {
                    const int dst = d.planes >= 3 && p < 3 ? 2 - p : p;
                    line[x * d.planes + dst] = *d.Sample(x, y, p);
                } else {
                    uint16_t h = 0;
                    std::memcpy(&h, d.Sample(x, y, p), 2);
                    const uint32_t v = std::min<uint32_t>(65535u, (uint32_t(h) * 65535u + 16384u) / 32768u);
                    reinterpret_cast<uint16_t*>(line)[x * d.planes + p] = uint16_t(v);
                }
            }
    }
    // Encoded in memory and written through the safe writer: a run that fails
    // half-way never leaves a cut picture in the target's place.
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path);
    bool ok = false;
    if (format != FIF_UNKNOWN) {
        FIMEMORY* memory = FreeImage_OpenMemory();
        BYTE* data = nullptr;
        DWORD size = 0;
        if (memory && FreeImage_SaveToMemory(format, bitmap, memory, 0) &&
            FreeImage_AcquireMemory(memory, &data, &size)) {
            const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
            ok = kf::platform::writeFileSafely(QString::fromLocal8Bit(path), content) == kf::platform::FileWrite::Ok;
        }
        if (memory) FreeImage_CloseMemory(memory);
    }
    FreeImage_Unload(bitmap);
    return ok;
}

void printTexts(const kfhost::CPluginHost& host) {
    for (const std::string& t : host.Log().texts) std::printf("%s\n", t.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // The decoder program is found beside this tool, as beside the program.
    QCoreApplication app(argc, argv);
    if (argc < 3) return usage();
    const std::string command = argv[1];
    const bool filter = command == "filter" || command == "about";
    if (!(command == "filter" && argc == 5) && !(command == "export" && argc == 4) && !(command == "about" && argc == 3))
        return usage();
    kfhost::CPluginModule module;
    std::string error;
    if (!module.Load(argv[2], filter ? "8BFM" : "8BEM", &error) &&
        !(command == "about" && module.Load(argv[2], "8BEM", &error))) {
        std::fprintf(stderr, "kf_plugin_host: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    kfhost::SHostOptions options;
    if (command == "export") {
        const char* name = std::strrchr(argv[3], '/');
        options.documentName = name ? name + 1 : argv[3];
    }
    kfhost::CPluginHost host(options);
    if (command == "about") {
        const int16_t result = host.RunAbout(module);
        printTexts(host);
        std::printf("result %d\n", result);
        return result == 0 ? 0 : 1;
    }
    FreeImage_Initialise(FALSE);
    kfhost::SDocument document;
    if (!loadPicture(argv[3], &document)) {
        std::fprintf(stderr, "kf_plugin_host: cannot read %s\n", argv[3]);
        return 1;
    }
    int16_t result = 0;
    if (command == "filter") {
        result = host.RunFilter(module, &document);
        if (!savePicture(argv[4], document)) {
            std::fprintf(stderr, "kf_plugin_host: cannot write %s\n", argv[4]);
            return 1;
        }
    } else {
        result = host.RunExport(module, document);
    }
    printTexts(host);
    std::printf("result %d\n", result);
    FreeImage_DeInitialise();
    return result == 0 ? 0 : 1;
}
