// Decoding image files into FreeImage bitmaps, on loader threads.
#pragma once

#include <FreeImage.h>
#include <QString>
#include <vector>

// One file to load: its path, an already decoded bitmap (null: the series
// decodes the file itself) and the brightness of a RAW file's embedded
// preview (-1 when not measured).
struct SExp {
    QString path;
    FIBITMAP* bitmap = nullptr;
    float luminance = -1.0f;
};
using VecSExp = std::vector<SExp>;

namespace kfload {

// The type FreeImage reads the file as: from the content, else from the
// name; FIF_UNKNOWN when neither gives a type FreeImage can read.
FREE_IMAGE_FORMAT ReadableType(const QString& path);

// Decodes a file: JPEG accurately and upright by its EXIF orientation; a
// camera RAW file first through its embedded preview for the luminance
// (stored into *luminance when given, -1 when the preview cannot be read),
// then with its full data; any other readable type plainly (a TIFF also
// gets its file's Orientation tag as EXIF "Orientation", which the decoder
// does not pass on). Null when the file cannot be read. *type receives the decoded type when given.
FIBITMAP* LoadImageToFiBitmap(const QString& path, float* luminance, FREE_IMAGE_FORMAT* type = nullptr);

// Turns the bitmap upright by its EXIF "Orientation" (the four unmirrored
// orientations; mirrored ones stay). Returns the bitmap to use: either the
// given one or a new one (the given one is then unloaded).
FIBITMAP* RotateByExifOrientation(FIBITMAP* bmp);

}  // namespace kfload

// Parallel loader and checker. Files are added with AddFile; Load runs the
// threads (at most the ideal thread count at once) and returns when all are
// done. In check mode (decodePixels false) a file that is no image yields
// the progress error "<file name>: Datei ist kein Bild" and an empty result.
class CImageLoader {
public:
    struct Result {
        bool ok = false;             // check mode: the file is a readable image
        FIBITMAP* bitmap = nullptr;  // decode mode: owned by the caller after Load
        float luminance = -1.0f;
        FREE_IMAGE_FORMAT type = FIF_UNKNOWN;
    };

    CImageLoader() = default;
    ~CImageLoader();  // unloads bitmaps nobody took
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

    void AddFile(const QString& path, bool decodePixels);
    void Load();
    int Count() const { return (int)m_vFiles.size(); }
    const Result& GetResult(int i) const { return m_vFiles[(size_t)i].result; }
    // Hands the decoded bitmap of file i to the caller.
    FIBITMAP* TakeBitmap(int i);

private:
    struct Entry {
        QString path;
        bool decode = false;
        Result result;
    };
    static void Process(Entry& e);
    std::vector<Entry> m_vFiles;
};
