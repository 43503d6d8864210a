/*
 * Writes a synthetic camera RAW picture as a DNG through libtiff. WriteDng first sets the tags
 * that describe the samples, then asks the scene callback for each stored pixel, undoes the sRGB
 * curve, applies the neutral and quantises to the tagged black and white levels. The main
 * directory has to be on disk before an Exif directory can be created, so it is written once with
 * a placeholder and rewritten when the Exif offset is known.
 */
#include "dng_fixtures.h"

#include <tiffio.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kfdngtest {

// The two branches meet at 0.04045, which maps to about 0.0031308, the threshold of the inverse
// below. An encoded 0.5 becomes about 0.214.
double SrgbToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double LinearToSrgb(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; }

bool WriteDng(const QString& path, const SDngSpec& s) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif) return false;
    const int channels = s.mosaic ? 1 : 3;
    // Camera RGB is the scene's linear RGB scaled by the neutral: XYZ (D65)
    // -> scene RGB -> camera, so a development by this matrix and the
    // neutral gives the scene.
    float matrix[9];
    // Each row is scaled by its own channel's neutral, the same factor the pixel loop applies, so
    // tag and samples agree.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrix[r * 3 + c] = float(s.neutral[size_t(r)] * s.xyzToScene[size_t(r * 3 + c)]);
    const float neutral[3] = {float(s.neutral[0]), float(s.neutral[1]), float(s.neutral[2])};
    const float black = float(s.black);
    const uint32_t white = uint32_t(s.white);
    const uint8_t version[4] = {1, 4, 0, 0};

    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(s.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(s.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, s.mosaic ? PHOTOMETRIC_CFA : 34892 /* LinearRaw */);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(s.height));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, s.orientation);
    TIFFSetField(tif, TIFFTAG_MAKE, s.make.toLatin1().constData());
    TIFFSetField(tif, TIFFTAG_MODEL, s.model.toLatin1().constData());
    if (!s.dateTime.isEmpty()) TIFFSetField(tif, TIFFTAG_DATETIME, s.dateTime.toLatin1().constData());
    if (s.mosaic) {
        const uint16_t dim[2] = {2, 2};
        const uint8_t rggb[4] = {0, 1, 1, 2};
        TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, dim);
        TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, rggb);
    }
    TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, s.model.toLatin1().constData());
    TIFFSetField(tif, TIFFTAG_BLACKLEVEL, 1, &black);
    TIFFSetField(tif, TIFFTAG_WHITELEVEL, 1, &white);
    TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, matrix);
    TIFFSetField(tif, TIFFTAG_CALIBRATIONILLUMINANT1, 21);  // D65
    TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    const bool exif = s.iso > 0 || !s.dateTime.isEmpty();
    // The condition is kept in a variable because the block after the pixels must run exactly when
    // this placeholder was set.
    if (exif) TIFFSetField(tif, TIFFTAG_EXIFIFD, uint64_t(0));  // filled in below

    std::vector<uint16_t> row(size_t(s.width) * size_t(channels));
    const double range = double(s.white - s.black);
    auto level = [&](double linear) {
        // With the default levels, white in a channel of neutral 0.5 gives 512 + 0.5 * 15871 =
        // 8447.5, stored as 8448. Values outside 0..1 end at the black or white level.
        return uint16_t(std::clamp(std::lround(s.black + std::clamp(linear, 0.0, 1.0) * range), 0L, 65535L));
    };
    bool ok = true;
    for (int y = 0; y < s.height && ok; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const std::array<double, 3> c = s.scene(x, y);
            double cam[3];
            for (int k = 0; k < 3; ++k) cam[k] = SrgbToLinear(c[size_t(k)]) * s.neutral[size_t(k)];
            if (s.mosaic) {
                // Even rows alternate red and green, odd rows green and blue. This must match the
                // pattern tag above, or readers would swap colours.
                const int k = (y & 1) == 0 ? ((x & 1) == 0 ? 0 : 1) : ((x & 1) == 0 ? 1 : 2);
                row[size_t(x)] = level(cam[k]);
            } else {
                for (int k = 0; k < 3; ++k) row[size_t(x) * 3 + size_t(k)] = level(cam[k]);
            }
        }
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
    }
    ok = ok && TIFFWriteDirectory(tif);
    if (ok && exif) {
        // The Exif directory, then IFD0 once more with its offset.
        uint64_t exifOffset = 0;
        // This libtiff call returns 0 on success, unlike the others here.
        ok = TIFFCreateEXIFDirectory(tif) == 0;
        if (ok && s.iso > 0) {
            const uint16_t iso = uint16_t(s.iso);
            TIFFSetField(tif, EXIFTAG_ISOSPEEDRATINGS, 1, &iso);
        }
        if (ok && !s.dateTime.isEmpty())
            TIFFSetField(tif, EXIFTAG_DATETIMEORIGINAL, s.dateTime.toLatin1().constData());
        ok = ok && TIFFWriteCustomDirectory(tif, &exifOffset);
        // The Exif directory is current until now, so the offset would land in the wrong directory
        // without this step back.
        ok = ok && TIFFSetDirectory(tif, 0);
        ok = ok && TIFFSetField(tif, TIFFTAG_EXIFIFD, exifOffset);
        ok = ok && TIFFRewriteDirectory(tif);
    }
    // Reached after failures too, so a false result can leave a partial file behind.
    TIFFClose(tif);
    return ok;
}

}  // namespace kfdngtest
