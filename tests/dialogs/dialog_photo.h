// A photograph of python3-skimage as the 16-bit RGB current image of the
// tool dialogs, scaled to the size asked for (a colour ramp where the
// photographs are not installed).
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace kftest {

struct DialogPhoto {
    DialogPhoto(int w, int h, const char* file = "chelsea.png")
        : width(w), height(h), pixels(size_t(w) * size_t(h) * 3) {
        QImage photo(QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/") + QLatin1String(file));
        if (!photo.isNull())
            photo = photo.convertToFormat(QImage::Format_RGB32).scaled(w, h, Qt::IgnoreAspectRatio,
                                                                        Qt::SmoothTransformation);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = photo.isNull() ? qRgb(x * 255 / w, y * 255 / h, 128) : photo.pixel(x, y);
                uint16_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 3];
                p[0] = uint16_t(qRed(c) * 257);
                p[1] = uint16_t(qGreen(c) * 257);
                p[2] = uint16_t(qBlue(c) * 257);
            }
    }
    // The image source of the crop and geometry windows.
    std::function<const unsigned short*(int&, int&)> source() {
        return [this](int& w, int& h) -> const unsigned short* {
            w = width;
            h = height;
            return pixels.empty() ? nullptr : pixels.data();
        };
    }
    int width, height;
    std::vector<uint16_t> pixels;
};

}  // namespace kftest
