// Decoding image files into FreeImage bitmaps, on loader threads.
#pragma once

#include <FreeImage.h>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

#include "decoder/decode_protocol.h"
#include "model/image_header.h"
#include "model/metadata.h"
#include "model/photo_reader.h"

// One file to load: its path and an already decoded bitmap (null: the
// series decodes the file itself).
struct SExp {
    QString path;
    FIBITMAP* bitmap = nullptr;
    // The type the bitmap was decoded as (a bitmap decoded ahead by the
    // loader); unknown: read from the file again.
    FREE_IMAGE_FORMAT type = FIF_UNKNOWN;
    // The file as the check before the load opened it, its decoder waiting
    // for the pixels (null: the decode opens the file afresh).
    std::shared_ptr<kfload::CPhotoReader> reader = nullptr;
    // With a bitmap decoded ahead: the metadata its decoder session read.
    kfmeta::PhotoMetadata metadata;
};
using VecSExp = std::vector<SExp>;

namespace kfload {

// The type the decoder reads the file as: from the content, else from the
// name; FIF_UNKNOWN when neither gives a type it can read and for anything
// but a readable regular file.
FREE_IMAGE_FORMAT ReadableType(const QString& path);

// Decodes a file (in the decoder process): JPEG accurately; a camera RAW
// file developed with the camera's white balance, upright (one log line:
// decoder, colour space, camera, size, time), sRGB-encoded, or for an
// import's target colour space `rawTarget` (the options dialog's index) as
// kfmodel::RawDevelopmentFor says, and marked with the space it is in
// (kfmodel::MarkColorSpace); any other readable type plainly (a TIFF by its
// file's Orientation tag, which FreeImage does not pass on). Every picture
// but a camera RAW one and those of the formats FreeImage decodes with its
// own small readers comes upright by its orientation, all eight values, and
// then carries EXIF "Orientation" 1. Null when the file cannot be read.
// *type receives the decoded type when given. The header is inspected first
// (InspectImageFile): *state tells why a file was refused and *header holds
// what its header says. With `metadata`, the file's metadata come from the
// same decoder session (kfmeta::TakePhotoMetadata), before the pixels.
FIBITMAP* LoadImageToFiBitmap(const QString& path, FREE_IMAGE_FORMAT* type = nullptr, EHeader* state = nullptr,
                              SHeaderInfo* header = nullptr, int rawTarget = 0,
                              kfmeta::PhotoMetadata* metadata = nullptr);

// The pixels of the photo whose header InspectPhoto passed, from the same
// decoder session, for the purpose (a Preview: JPEG decoded fast, a camera
// RAW file's embedded preview, upright, and the other formats as stored,
// carrying the orientation they have). A refusal sets *state (Damaged) and
// header->damage (EndsEarly when the data ran out before the picture's end,
// Undecodable otherwise); a decoder report is logged with the file's name.
// A camera RAW photo is developed for the target colour space `rawTarget`
// as LoadImageToFiBitmap does it (a Preview stays sRGB). With `metadata`,
// the file's metadata are read in the session first (a road that keeps
// them asks; one that does not, does not).
FIBITMAP* DecodePhoto(CPhotoReader& reader, kfdec::EPurpose purpose, int boundMs, EHeader* state,
                      SHeaderInfo* header, int rawTarget = 0, kfmeta::PhotoMetadata* metadata = nullptr);

// A small picture of the program's own (a history thumbnail) as an image,
// read through the decoder; null when it cannot be read or the file is
// larger than maxFileBytes.
QImage LoadSmallPicture(const QString& path, qint64 maxFileBytes);

// Tells the user that a file was refused (an error in the progress log):
// RefusalMessage, except that a missing decoder's advice to reinstall is
// given once, and later refusals for it name the reason briefly
// (ShortRefusalMessage).
void ReportRefusal(const QString& path, EHeader state, const SHeaderInfo& info);

// Turns the bitmap upright by its EXIF "Orientation" (the four unmirrored
// orientations; mirrored ones stay). Returns the bitmap to use: either the
// given one or a new one (the given one is then unloaded).
FIBITMAP* RotateByExifOrientation(FIBITMAP* bmp);

}  // namespace kfload

// Parallel loader and checker. Files are added with AddFile; Load runs one
// thread per file (at most the ideal thread count at once) and returns when
// all are done. It loads exposures: a camera RAW file is developed for the
// import settings' colour space (kfmodel::TargetColorSpace). In check mode
// (decodePixels false) only the header is read and a refused file yields
// its progress error ("<file name>: Datei ist kein Bild", or the size
// message) and an empty result; a file that passes keeps
// its decoder waiting in Result::reader, for a decode that takes it
// (AddFile with that reader): one decoder process per file from the check
// to the picture.
//
// A decoder that stalls or uses up its processor time is ended by its
// reader (photo_reader.h) and the file refused as damaged; so is one that
// has not answered within its time bound (the check or the decode bound),
// an outer guard for a decoder that works on but ever so slowly. Work of
// this process that outlasts that bound by a second counts as no image
// (refused as such). A stop of the loading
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
        // Check mode: the file passed, opened, its decoder waiting for the
        // pixels. Decode mode: the reader the file was added with.
        std::shared_ptr<kfload::CPhotoReader> reader;
        // Decode mode: the file's metadata, read by the decoder session that
        // decoded the pixels (every decode-mode load keeps them).
        kfmeta::PhotoMetadata metadata;
    };

    CImageLoader() = default;
    ~CImageLoader();  // unloads bitmaps nobody took
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

    // `reader`: the file as a check opened it (decode mode), its decoder
    // waiting for the pixels.
    void AddFile(const QString& path, bool decodePixels, std::shared_ptr<kfload::CPhotoReader> reader = nullptr);
    void Load();
    int Count() const { return (int)m_vFiles.size(); }
    const Result& GetResult(int i) const { return m_vResults[(size_t)i]; }
    // Hands the decoded bitmap of file i to the caller.
    FIBITMAP* TakeBitmap(int i);
    // Hands the reader of file i (check mode: its decoder waiting) to the caller.
    std::shared_ptr<kfload::CPhotoReader> TakeReader(int i);

    // Time bounds of one file in milliseconds: header check and full decode
    // (by default 2 and 10 minutes).
    static void SetTimeBounds(int checkMs, int decodeMs);
    static int CheckBoundMs();
    static int DecodeBoundMs();
    // Test seam: replaces the work done per file (null restores it). The
    // result comes with the reader the file was added with.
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
