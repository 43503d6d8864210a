// Photographs in and out of the main window's tests: an exposure made from a
// photograph in memory, a saved file read back, and the two measures the
// end-to-end tests judge a sharpened result by (edge gradient, noise in the
// flat areas).
#pragma once

#include <FreeImage.h>

#include <QFile>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>

#include "common/test_images.h"
#include "model/exposure.h"

namespace kfphototest {

// The photograph as an exposure of its own, re-exposed by the model to ev
// (0.5: as taken).
inline CExposure* PhotoExposure(const kftest::Rgb16Image& photo, const QString& name, float ev) {
    auto* e = new CExposure();
    if (!e->Allocate(photo.width, photo.height)) return e;
    std::copy(photo.px.begin(), photo.px.end(), e->m_vImage.begin());
    e->m_sFileName = name;
    e->UpdatePreview();
    e->UpdateAverageLuminance();
    if (ev != 0.5f) e->ReExpose(ev);
    return e;
}

// The picture as a 16-bit RGB TIFF (rows bottom-up for FreeImage); the
// path, or an empty string when it could not be written.
inline QString writeTiff16(const QString& path, const kftest::Rgb16Image& img) {
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, img.width, img.height);
    if (!bmp) return QString();
    for (int y = 0; y < img.height; ++y) {
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, img.height - 1 - y));
        for (int x = 0; x < img.width; ++x) {
            row[x].red = img.at(x, y, 0);
            row[x].green = img.at(x, y, 1);
            row[x].blue = img.at(x, y, 2);
        }
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return ok ? path : QString();
}

// A saved picture read back through FreeImage as 8-bit RGB; `sixteenBit`
// tells whether the file held 16 bits per channel.
inline QImage readBack(const QString& path, bool* sixteenBit) {
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
    FIBITMAP* bmp = FreeImage_Load(fif, name.constData(), 0);
    if (!bmp) return QImage();
    if (sixteenBit) *sixteenBit = FreeImage_GetImageType(bmp) == FIT_RGB16;
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(bmp);
    FreeImage_Unload(bmp);
    if (!rgb) return QImage();
    const int w = int(FreeImage_GetWidth(rgb)), h = int(FreeImage_GetHeight(rgb));
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const BYTE* row = FreeImage_GetScanLine(rgb, h - 1 - y);
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(row[x * 3 + FI_RGBA_RED], row[x * 3 + FI_RGBA_GREEN], row[x * 3 + FI_RGBA_BLUE]));
    }
    FreeImage_Unload(rgb);
    return img;
}

// A 16-bit RGB buffer as an 8-bit picture.
inline QImage toQImage(const unsigned short* rgb, int width, int height) {
    QImage out(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned short* p = rgb + (size_t(y) * size_t(width) + size_t(x)) * 3;
            out.setPixel(x, y, qRgb(p[0] >> 8, p[1] >> 8, p[2] >> 8));
        }
    return out;
}

inline QImage toQImage(const kftest::Rgb16Image& img) { return toQImage(img.data(), img.width, img.height); }

// Mean gradient magnitude of the luminance (central differences).
inline double meanEdgeGradient(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    auto lum = [&](int x, int y) {
        const QRgb p = img.pixel(x, y);
        return 0.3 * qRed(p) + 0.5 * qGreen(p) + 0.2 * qBlue(p);
    };
    double sum = 0;
    int n = 0;
    for (int y = 1; y + 1 < img.height(); ++y)
        for (int x = 1; x + 1 < img.width(); ++x) {
            const double gx = lum(x + 1, y) - lum(x - 1, y);
            const double gy = lum(x, y + 1) - lum(x, y - 1);
            sum += std::sqrt(gx * gx + gy * gy);
            ++n;
        }
    return n ? sum / n : 0.0;
}

// Standard deviation of the luminance in the 8 x 8 blocks whose standard
// deviation in `reference` is below `flat`, averaged; the number of such
// blocks in `count`.
inline double flatBlockNoise(const QImage& picture, const QImage& reference, double flat, int* count) {
    auto blockStd = [](const QImage& img, int bx, int by) {
        double s = 0, s2 = 0;
        for (int y = by; y < by + 8; ++y)
            for (int x = bx; x < bx + 8; ++x) {
                const QRgb p = img.pixel(x, y);
                const double l = 0.3 * qRed(p) + 0.5 * qGreen(p) + 0.2 * qBlue(p);
                s += l;
                s2 += l * l;
            }
        const double m = s / 64.0;
        return std::sqrt(std::max(0.0, s2 / 64.0 - m * m));
    };
    double sum = 0;
    int n = 0;
    for (int by = 0; by + 8 <= reference.height(); by += 8)
        for (int bx = 0; bx + 8 <= reference.width(); bx += 8) {
            if (blockStd(reference, bx, by) >= flat) continue;
            sum += blockStd(picture, bx, by);
            ++n;
        }
    if (count) *count = n;
    return n ? sum / n : 0.0;
}

}  // namespace kfphototest
