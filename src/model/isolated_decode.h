// Decoding in a process of its own (the program kf_decode next to the
// program) for the formats that FreeImage decodes with its own code: those
// decoders are not hardened against damaged files and can write outside
// their buffers. A crash, a memory error or a hang then ends that process
// only, and the file counts as no image.
#pragma once

#include <FreeImage.h>
#include <QString>
#include <QtGlobal>

namespace kfload {

// True for the formats decoded in kf_decode: Photoshop, BMP, icons, Targa,
// GIF, the PNM family, Sun raster, SGI, PCX, Kodak PhotoCD, PICT, IFF,
// Koala, Dr. Halo, XBM, XPM, WBMP, DirectDraw surfaces, Radiance HDR, PFM
// and the MNG/JNG formats.
bool DecodedInOwnProcess(FREE_IMAGE_FORMAT type);

// Absolute path of kf_decode: next to the running program unless set.
QString DecodeProgram();
void SetDecodeProgram(const QString& absolutePath);

// EndsEarly: the decoder ran out of the file's data before the picture's
// end.
enum class EChildResult { Ok, NotAnImage, TooLarge, Failed, EndsEarly };

// The picture's size from its header, read in kf_decode.
EChildResult ReadSizeInOwnProcess(const QString& path, FREE_IMAGE_FORMAT type, qint64* width, qint64* height,
                                  int boundMs);

// Decodes in kf_decode and rebuilds the bitmap from its pixels (no
// metadata). Null for no picture, more than maxPixels, a missing program, a
// crash, a run longer than boundMs or a stop by the user (the core's abort
// flag). With pixels false the file is only decoded there and a 1x1 bitmap
// returned on success.
FIBITMAP* DecodeInOwnProcess(const QString& path, FREE_IMAGE_FORMAT type, qint64 maxPixels, int boundMs,
                             bool pixels = true, EChildResult* result = nullptr);

}  // namespace kfload
