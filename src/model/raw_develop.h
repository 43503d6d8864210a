// Development of camera RAW files. FreeImage's RAW decoder balances every
// photo by its average colour (automatic white balance) and hands over
// linear light; the program's pictures are sRGB-encoded as every other
// image file brings them. So the RAW data are developed here, through the
// same LibRaw that FreeImage embeds: the camera's own white balance (as
// shot) and colour matrix, demosaicked, in the output colour space asked
// for (sRGB primaries with the sRGB transfer curve unless asked otherwise),
// 16 bits per channel, no automatic brightening, upright by the file's
// orientation.
// LibRaw's and FreeImage's headers declare the same integer names
// differently, so this header includes neither and its source is compiled
// on its own.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace kfload {

// Receives the developed picture: width, height and its RGB samples, 16
// bits each, rows top-down without gaps (valid during the call only).
// Returns whether it took the picture.
using RawPictureSink = std::function<bool(int width, int height, const uint16_t* rgb)>;

// The colour of the developed picture: LibRaw's output colour space
// (`output_color`: 1 sRGB, 2 Adobe RGB, 3 Wide Gamut RGB, 4 ProPhoto RGB)
// and its tone curve (`gamm`: the power of the curve and the slope of its
// linear toe, 0 for a pure power). The default is sRGB with its own curve.
struct SRawOutput {
    int outputColor = 1;
    double gammaPower = 1.0 / 2.4;
    double toeSlope = 12.92;
};

// Develops the file and hands the picture to the sink; false when LibRaw
// cannot read it or the sink refused it. Logs one line: the decoder, the
// camera as the camera table recognises it, the output colour space, the
// size and the time taken.
bool DevelopRaw(const QString& path, const RawPictureSink& sink, const SRawOutput& output = SRawOutput());

// The size of the developed picture (upright, as DevelopRaw gives it) from
// the file's header alone; false when LibRaw cannot read the header.
bool RawPictureSize(const QString& path, qint64* width, qint64* height);

}  // namespace kfload
