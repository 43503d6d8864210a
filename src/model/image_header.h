// Looking at an image file before its pixels are decoded: only regular
// files are opened; the decoder process walks the file's structure and
// reads the picture's size from its header (decoder/photo_walk.h), and the
// size is compared with what the current calculation mode can hold, so that
// a small file claiming a giant picture is refused before the decoder
// allocates it.
#pragma once

#include <FreeImage.h>
#include <QString>
#include <QtGlobal>

namespace kfload {

class CPhotoReader;

enum class EHeader {
    Ok,
    NotAFile,   // missing, a folder, a pipe, a device or unreadable
    NotAnImage, // no type FreeImage reads, or a header that does not hold
    TooLarge,   // the decoded picture would exceed the size limit
    NotEnoughMemory,  // its working buffers exceed the memory the machine can give
    Damaged,    // the header holds, the picture behind it does not (see EDamage)
    Changed,    // the file shrank, grew, was written to or replaced while it was read
    NoDecoder,  // the program's decoder (kf_decode) is missing or cannot start: no fault of the file
};

enum class EDamage {
    None,
    TooFewBytes,  // far fewer bytes than any coding of the claimed picture needs
    EndsEarly,    // the file, or where its data points, ends before the picture does
    Undecodable,  // the decoder could not read the picture the header announced
};

struct SHeaderInfo {
    FREE_IMAGE_FORMAT type = FIF_UNKNOWN;
    qint64 width = 0;
    qint64 height = 0;
    qint64 fileBytes = 0;
    EDamage damage = EDamage::None;
};

// True for a path naming a regular file (after symbolic links) that this
// process may read. Pipes and devices are never opened: opening a pipe
// waits for a writer.
bool IsReadableRegularFile(const QString& path);

// Looks at the file without decoding pixels: its type (content first, then
// name); its structure, before any library reads it; the header's picture
// size; whether the file can hold that picture (all in the decoder
// process); and only then the size limit and the memory. A file whose bytes
// announce a format and do not hold is damaged; one merely named so is no
// image. *info receives what was found, also for a picture that is too
// large.
EHeader InspectImageFile(const QString& path, SHeaderInfo* info);
// The same look at the file a reader holds open, its decoder's answers
// bounded by boundMs in all; the reader's session stays open for the pixels
// (one decoder process from the type to the picture).
EHeader InspectPhoto(CPhotoReader& reader, SHeaderInfo* info, int boundMs);

// Largest picture, in pixels, that may be decoded: what the current
// calculation mode can hold (MP_UI_GetMaxPictureMegapixel), the CPU mode's
// limit when the current mode has none, and never more than 65535 per side
// and 2^30 pixels (the project file's limits).
qint64 MaxPicturePixels();
constexpr qint64 kMaxPictureSide = 65535;
constexpr qint64 kMaxPicturePixels = qint64(1) << 30;

// Memory a picture needs while it is loaded and worked on: the decoded
// bitmap, the 16-bit working image, its weight map and the result. Every
// picture comes from the decoder process; what the program holds on the
// way is its bitmap (made while the decoder decodes, filled by one copy),
// then the working buffers: measured at 12.8 bytes per pixel at its peak
// for a 24 MP JPEG, 16-bit TIFF and camera RAW file alike (bench_decode_path,
// BM_SeriesLoad). The decoder's own memory is bounded apart (its memory
// bound) and is given back before the working buffers are made.
constexpr qint64 kWorkingBytesPerPixel = 12;
constexpr qint64 kDecodedWorkingBytesPerPixel = 13;
qint64 WorkingBytes(qint64 width, qint64 height);
qint64 WorkingBytes(qint64 width, qint64 height, FREE_IMAGE_FORMAT type);

// The memory the machine can give now (the system's available memory);
// tests set a figure of their own (a negative one asks the system again).
qint64 AvailableMemoryBytes();
void SetAvailableMemoryBytes(qint64 bytes);

// Time bound of the decoder's answers about a file's type and header
// (milliseconds; by default a minute): an outer guard, since a decoder that
// stalls or uses up its processor time is ended sooner (photo_reader.h).
int HeaderBoundMs();
void SetHeaderBoundMs(int ms);

// The name a message shows for a file: its file name, the whole path when
// that has none (a path ending in "/").
QString DisplayName(const QString& path);

// The message for a refused file: "<name>: Datei ist kein Bild", for a path
// where nothing is "<name>: Datei nicht gefunden", for an empty path "Kein
// Dateiname angegeben", for a picture beyond the limit "<name>: Bild ist zu
// groß (W × H Pixel, höchstens N Megapixel)" (only for a file that could
// hold such a picture: a small one claiming it is damaged), and for one whose working
// buffers exceed the memory "<name>: Nicht genug Arbeitsspeicher für W × H
// Pixel (X GB nötig, Y GB verfügbar)"; a damaged file's message says that
// it is damaged or cut short, and how; a file that changed while it was
// read "<name>: Datei wurde verändert, während sie gelesen wurde."; without
// a decoder "<name>: Der Decoder des Programms (kf_decode) fehlt oder
// startet nicht; bitte installieren Sie Keenframe neu."
QString RefusalMessage(const QString& path, EHeader state, const SHeaderInfo& info);
// The same without the advice, for a refusal said before.
QString ShortRefusalMessage(const QString& path, EHeader state, const SHeaderInfo& info);

}  // namespace kfload
