// Decoding image files into FreeImage bitmaps, on loader threads.
#pragma once

#include <FreeImage.h>
#include <QString>
#include <memory>
#include <vector>

#include "model/image_header.h"

// One file to load: its path and an already decoded bitmap (null: the
// series decodes the file itself).
struct SExp {
    QString path;
    FIBITMAP* bitmap = nullptr;
    // The type the bitmap was decoded as (a bitmap decoded ahead by the
    // loader); unknown: read from the file again.
    FREE_IMAGE_FORMAT type = FIF_UNKNOWN;
};
using VecSExp = std::vector<SExp>;

namespace kfload {

// The type FreeImage reads the file as: from the content, else from the
// name; FIF_UNKNOWN when neither gives a type FreeImage can read and for
// anything but a readable regular file.
FREE_IMAGE_FORMAT ReadableType(const QString& path);

// Decodes a file: JPEG accurately; a camera RAW file developed by
// DevelopRaw with the camera's white balance, sRGB-encoded, or for an
// import's target colour space `rawTarget` (the options dialog's index) as
// kfmodel::RawDevelopmentFor says, marked with the space it is in
// (kfmodel::MarkColorSpace); any other
// readable type plainly (a TIFF reads its file's Orientation tag, which the
// decoder does not pass on). Every picture but a camera RAW one (whose
// developer turns it itself) comes upright by its orientation, all eight
// values, and then carries EXIF "Orientation" 1. Null when the file cannot be read. *type receives the decoded type when given.
// The header is inspected first (InspectImageFile): *state tells why a file
// was refused and *header holds what its header says.
FIBITMAP* LoadImageToFiBitmap(const QString& path, FREE_IMAGE_FORMAT* type = nullptr, EHeader* state = nullptr,
                              SHeaderInfo* header = nullptr, int rawTarget = 0);

// Turns the bitmap upright by its EXIF "Orientation" (the four unmirrored
// orientations; mirrored ones stay). Returns the bitmap to use: either the
// given one or a new one (the given one is then unloaded).
FIBITMAP* RotateByExifOrientation(FIBITMAP* bmp);

}  // namespace kfload

// Parallel loader and checker. Files are added with AddFile; Load runs one
// thread per file (at most the ideal thread count at once) and returns when
// all are done. It loads exposures: a camera RAW file is developed for the
// import settings' colour space (kfmodel::TargetColorSpace). In check mode (decodePixels false) only the header is read
// and a refused file yields its progress error ("<file name>: Datei ist kein
// Bild", or the size message) and an empty result.
//
// Decoders are third-party code: a file whose work does not end within its
// time bound counts as no image (refused as such). A stop of the loading
// (the core's abort flag: the user's stop, or a newer file replacing the
// load) gives up every file still running and any whose work the stop cut
// short: they get no result and no refusal, only a log line, since the stop
// says nothing about them. A thread given up on is left to finish on its
// own and then frees what it decoded.
class CImageLoader {
public:
    struct Result {
        bool ok = false;             // check mode: the file is a readable image
        FIBITMAP* bitmap = nullptr;  // decode mode: owned by the caller after Load
        FREE_IMAGE_FORMAT type = FIF_UNKNOWN;
        kfload::EHeader state = kfload::EHeader::NotAnImage;  // why a file was refused
        kfload::SHeaderInfo header;
        bool abandoned = false;      // out of time, or stopped before its end
    };

    CImageLoader() = default;
    ~CImageLoader();  // unloads bitmaps nobody took
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

    void AddFile(const QString& path, bool decodePixels);
    void Load();
    int Count() const { return (int)m_vFiles.size(); }
    const Result& GetResult(int i) const { return m_vResults[(size_t)i]; }
    // Hands the decoded bitmap of file i to the caller.
    FIBITMAP* TakeBitmap(int i);

    // Time bounds of one file in milliseconds: header check and full decode.
    static void SetTimeBounds(int checkMs, int decodeMs);
    static int CheckBoundMs();
    static int DecodeBoundMs();
    // Test seam: replaces the work done per file (null restores it).
    using Worker = void (*)(const QString& path, bool decode, Result* result);
    static void SetWorkerForTest(Worker w);
    // Loader threads of the process still running, those given up on
    // included: a program that ends while one decodes must not wait for it,
    // nor tear down what it uses beneath it.
    static int ThreadsRunning();

    struct Entry;

private:
    std::vector<std::shared_ptr<Entry>> m_vFiles;
    std::vector<Result> m_vResults;
};
