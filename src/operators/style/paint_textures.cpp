// Procedural content of the brush, chalk and theme slots, for slots without
// an installed texture file. Everything depends only on the slot and the
// texel position, so a slot is the same on every run:
//   brushes (440..471, 64 x 64, 16-bit)  coverage in G (R and B the same):
//       soft round dabs, flat strokes with frayed ends and bristle fans; a
//       texel is brush from 1024 on, and the rim fades below that
//   chalk (510..513, 512 x 512, 8-bit)   grain of several scales in all
//       three channels: a fine tooth over coarser clouds, tileable
//   themes (540..543, 384 x 384, 16-bit) 6 x 6 small pictures, each a
//       simple motif (disc, ring, square, diamond, stripes, triangle ...)
//       in its own colours on a background of its own tone
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "operators/common/texture_content.h"
#include "operators/style/paint_entries.h"
#include "operators/style/paint_shared.h"

namespace kf::style {

namespace {

using kf::textures::TextureFormat;

constexpr float kPi = 3.14159265f;

uint32_t mix32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Hash value 0..1 of a lattice point.
float lattice(int x, int y, uint32_t seed) {
    return float(mix32(uint32_t(x) * 0x9E3779B1u ^ mix32(uint32_t(y) + seed * 0x85EBCA77u)) & 0xFFFFu) / 65535.0f;
}

// Smooth value noise with a period of `period` lattice cells.
float valueNoise(float x, float y, int period, uint32_t seed) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const float fx = x - float(xi), fy = y - float(yi);
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    auto at = [&](int i, int j) {
        return lattice(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float a = at(xi, yi), b = at(xi + 1, yi), c = at(xi, yi + 1), d = at(xi + 1, yi + 1);
    return (a * (1.0f - sx) + b * sx) * (1.0f - sy) + (c * (1.0f - sx) + d * sx) * sy;
}

void putGrey16(unsigned char* data, int width, int x, int y, float v) {
    const uint16_t g = uint16_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
    auto* p = reinterpret_cast<uint16_t*>(data) + (size_t(y) * size_t(width) + size_t(x)) * 3;
    p[0] = p[1] = p[2] = g;
}

// ---- brushes ----

// Coverage 0..1 of brush `index` (0..31) at (u, v) in -1..1.
float brushCoverage(int index, float u, float v, uint32_t seed) {
    const int kind = index % 3;
    const float variant = float(index / 3) / 10.0f;  // 0 .. 1
    if (kind == 0) {
        // Soft round dab; harder edge and a slight ellipse with the variant.
        const float squash = 1.0f + 0.4f * variant;
        const float d = std::sqrt(u * u + (v * squash) * (v * squash));
        const float edge = 0.55f + 0.35f * variant;
        const float rough = 0.06f * (valueNoise((u + 1.0f) * 8.0f, (v + 1.0f) * 8.0f, 16, seed) - 0.5f);
        const float r = d + rough;
        if (r >= 0.95f) return 0.0f;
        if (r <= edge) return 1.0f;
        const float t = (r - edge) / (0.95f - edge);
        return 1.0f - t * t * (3.0f - 2.0f * t);
    }
    // Rotated frame for flat strokes and fans.
    const float angle = variant * kPi;
    const float ru = u * std::cos(angle) + v * std::sin(angle);
    const float rv = -u * std::sin(angle) + v * std::cos(angle);
    if (kind == 1) {
        // Flat stroke: a wide band with frayed ends and faint streaks.
        const float halfWidth = 0.35f + 0.2f * variant;
        const float fray = 0.15f * valueNoise((rv + 1.0f) * 12.0f, 0.5f, 32, seed);
        const float along = std::fabs(ru) + fray;
        const float across = std::fabs(rv) / halfWidth;
        if (along >= 0.95f || across >= 1.0f) return 0.0f;
        const float streak = 0.75f + 0.25f * valueNoise(0.5f, (rv + 1.0f) * 20.0f, 64, seed + 7u);
        const float endFade = std::clamp((0.95f - along) / 0.2f, 0.0f, 1.0f);
        const float sideFade = std::clamp((1.0f - across) / 0.25f, 0.0f, 1.0f);
        return streak * endFade * sideFade;
    }
    // Bristle fan: thin lines of varying length radiating from the handle.
    const float baseV = -0.9f;
    const float dv = rv - baseV;
    if (dv <= 0.0f) return 0.0f;
    const float spread = 0.5f + 0.4f * variant;
    const float slope = ru / (dv + 0.05f);
    if (std::fabs(slope) > spread) return 0.0f;
    const int bristles = 9 + index % 7;
    const float pos = (slope / spread * 0.5f + 0.5f) * float(bristles);
    const int which = std::min(bristles - 1, int(pos));
    const float within = pos - float(which);
    const float length = 1.2f + 0.6f * lattice(which, index, seed);
    if (dv > length) return 0.0f;
    const float core = 1.0f - std::fabs(within - 0.5f) * 2.0f;  // 1 at the bristle's middle
    const float tip = std::clamp((length - dv) / 0.3f, 0.0f, 1.0f);
    return std::clamp(core * 1.6f - 0.2f, 0.0f, 1.0f) * tip;
}

void generateBrush(int slot, const TextureFormat& f, unsigned char* data) {
    const int index = slot - KF_ST_BRUSH_FIRST_SLOT;
    const uint32_t seed = uint32_t(slot) * 2654435761u;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const float u = (float(x) + 0.5f) / float(f.width) * 2.0f - 1.0f;
            const float v = (float(y) + 0.5f) / float(f.height) * 2.0f - 1.0f;
            float c = brushCoverage(index, u, v, seed);
            // Below the brush threshold the texel is empty.
            if (c * 65535.0f < 1024.0f) c = 0.0f;
            putGrey16(data, f.width, x, y, c);
        }
}

// ---- chalk ----

void generateChalk(int slot, const TextureFormat& f, unsigned char* data) {
    const int index = slot - KF_ST_CHALK_FIRST_SLOT;
    const uint32_t seed = uint32_t(slot) * 40503u + 11u;
    // Scales (cells across the texture) and weights of the octaves; each
    // chalk has its own balance of coarse clouds and fine tooth.
    static const int kCells[4][4] = {{4, 16, 64, 256}, {8, 32, 128, 256}, {2, 8, 64, 128}, {16, 64, 128, 256}};
    static const float kWeights[4][4] = {
        {0.15f, 0.2f, 0.3f, 0.35f}, {0.1f, 0.3f, 0.3f, 0.3f}, {0.3f, 0.2f, 0.25f, 0.25f}, {0.05f, 0.2f, 0.35f, 0.4f}};
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            float v = 0.0f;
            for (int o = 0; o < 4; ++o) {
                const int cells = kCells[index & 3][o];
                const float s = float(cells) / float(f.width);
                v += kWeights[index & 3][o] * valueNoise(float(x) * s, float(y) * s, cells, seed + uint32_t(o));
            }
            // Paper tooth: most texels take chalk, the pits do not.
            const float tooth = std::clamp((v - 0.3f) / 0.45f, 0.0f, 1.0f);
            const unsigned char b = static_cast<unsigned char>(std::lround(std::sqrt(tooth) * 255.0f));
            unsigned char* p = data + (size_t(y) * size_t(f.width) + size_t(x)) * 3;
            p[0] = p[1] = p[2] = b;
        }
}

// ---- themes ----

QColor hsv(float h, float s, float v) {
    return QColor::fromHsvF(std::fmod(h + 1.0f, 1.0f), std::clamp(s, 0.0f, 1.0f), std::clamp(v, 0.0f, 1.0f));
}

void drawMotif(QPainter& p, const QRectF& r, int motif, uint32_t seed) {
    const float hue = lattice(motif, 1, seed);
    const float tone = 0.15f + 0.75f * lattice(motif, 2, seed);
    const float sat = 0.25f + 0.7f * lattice(motif, 3, seed);
    const QColor back = hsv(hue, sat * 0.6f, tone);
    const QColor fore = hsv(hue + 0.33f + 0.3f * lattice(motif, 4, seed), sat, 1.15f - tone);
    const QColor accent = hsv(hue + 0.6f, 0.8f, 0.5f + 0.5f * lattice(motif, 5, seed));
    p.fillRect(r, back);
    p.setPen(Qt::NoPen);
    const QPointF c = r.center();
    const double s = r.width();
    switch (motif % 9) {
        case 0:  // disc
            p.setBrush(fore);
            p.drawEllipse(c, s * 0.32, s * 0.32);
            break;
        case 1:  // ring with a dot
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(fore, s * 0.1));
            p.drawEllipse(c, s * 0.3, s * 0.3);
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            p.drawEllipse(c, s * 0.1, s * 0.1);
            break;
        case 2:  // square
            p.setBrush(fore);
            p.drawRect(QRectF(r.x() + s * 0.2, r.y() + s * 0.2, s * 0.6, s * 0.6));
            break;
        case 3: {  // diamond
            p.setBrush(fore);
            const QPolygonF d{QPointF(c.x(), r.y() + s * 0.1), QPointF(r.right() - s * 0.1, c.y()),
                              QPointF(c.x(), r.bottom() - s * 0.1), QPointF(r.x() + s * 0.1, c.y())};
            p.drawPolygon(d);
            break;
        }
        case 4:  // stripes
            p.setBrush(fore);
            for (int i = 0; i < 4; ++i) p.drawRect(QRectF(r.x(), r.y() + s * (0.05 + 0.25 * i), s, s * 0.12));
            break;
        case 5: {  // triangle
            p.setBrush(fore);
            const QPolygonF t{QPointF(c.x(), r.y() + s * 0.12), QPointF(r.right() - s * 0.1, r.bottom() - s * 0.15),
                              QPointF(r.x() + s * 0.1, r.bottom() - s * 0.15)};
            p.drawPolygon(t);
            break;
        }
        case 6:  // checker
            p.setBrush(fore);
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    if ((i + j) % 2 == 0) p.drawRect(QRectF(r.x() + s * 0.25 * i, r.y() + s * 0.25 * j, s * 0.25, s * 0.25));
            break;
        case 7: {  // sun: disc with rays
            p.setBrush(fore);
            p.drawEllipse(c, s * 0.18, s * 0.18);
            p.setPen(QPen(accent, s * 0.05));
            for (int i = 0; i < 8; ++i) {
                const double a = double(i) * kPi / 4.0;
                p.drawLine(QPointF(c.x() + std::cos(a) * s * 0.26, c.y() + std::sin(a) * s * 0.26),
                           QPointF(c.x() + std::cos(a) * s * 0.42, c.y() + std::sin(a) * s * 0.42));
            }
            p.setPen(Qt::NoPen);
            break;
        }
        default: {  // wave band
            QPainterPath path;
            path.moveTo(r.x(), c.y());
            for (int i = 0; i <= 16; ++i) {
                const double x = r.x() + s * i / 16.0;
                path.lineTo(x, c.y() + std::sin(i * kPi / 4.0) * s * 0.18);
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(fore, s * 0.14));
            p.drawPath(path);
            p.setPen(Qt::NoPen);
            break;
        }
    }
}

void generateTheme(int slot, const TextureFormat& f, unsigned char* data) {
    const uint32_t seed = uint32_t(slot) * 97u + 3u;
    QImage img(f.width, f.height, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        const double cw = double(f.width) / 6.0, ch = double(f.height) / 6.0;
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 6; ++i) {
                const int motif = j * 6 + i;
                // Every picture its own motif kind and colours.
                drawMotif(p, QRectF(i * cw, j * ch, cw, ch), motif * 5 + int(seed % 9u), seed);
            }
    }
    auto* out = reinterpret_cast<uint16_t*>(data);
    for (int y = 0; y < f.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < f.width; ++x) {
            uint16_t* px = out + (size_t(y) * size_t(f.width) + size_t(x)) * 3;
            px[0] = uint16_t(qRed(line[x]) * 257);
            px[1] = uint16_t(qGreen(line[x]) * 257);
            px[2] = uint16_t(qBlue(line[x]) * 257);
        }
    }
}

}  // namespace

void registerPaintTextures() {
    using kf::textures::registerTextureFamily;
    registerTextureFamily({KF_ST_BRUSH_FIRST_SLOT, KF_ST_BRUSH_SLOT_COUNT,
                           {KF_ST_BRUSH_SIDE, KF_ST_BRUSH_SIDE, 6}, nullptr, "2d_pbrush%02d.dat", generateBrush});
    registerTextureFamily({KF_ST_CHALK_FIRST_SLOT, KF_ST_CHALK_SLOT_COUNT,
                           {KF_ST_CHALK_SIDE, KF_ST_CHALK_SIDE, 3}, nullptr, "2d_chalk%02d.dat", generateChalk});
    registerTextureFamily({KF_ST_THEME_FIRST_SLOT, KF_ST_THEME_SLOT_COUNT,
                           {KF_ST_THEME_SIDE, KF_ST_THEME_SIDE, 6}, nullptr, "2d_theme%02d.dat", generateTheme});
}

}  // namespace kf::style
