/*
 * Builds 16-bit test pictures and whole exposure series in memory, so viewer tests need no
 * exposure files. Pictures are interleaved red, green, blue, row by row, and the photograph made
 * here also supplies the pixels of each series. The fake host registers itself when constructed,
 * so it has to exist before a viewer that relies on it.
 */
#include "viewer_fixtures.h"

#include <QImage>
#include <QPixmap>
#include <algorithm>

#include "gui/cursors.h"
#include "model/exposure.h"
#include "preview_fixtures.h"

namespace kfviewertest {

FakeViewerHost::FakeViewerHost() {
    InitGlobalCursors();
    Preview::SetViewerHost(this);
}


// Widens 8 bits to 16 with the factor 257, so 255 becomes exactly 65535. The warm variant is
// clamped before that: a red of 200 gives 270 and is held at 255.
Picture PhotoPicture(int w, int h, bool warm) {
    const QImage img = kfpreviewtest::Photo(w, h).toImage().convertToFormat(QImage::Format_RGB32);
    Picture p;
    p.width = w;
    p.height = h;
    p.px.resize(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        // The cast to QRgb relies on the conversion to Format_RGB32 above, which stores one 32-bit
        // value per pixel.
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            float c[3] = {float(qRed(line[x])), float(qGreen(line[x])), float(qBlue(line[x]))};
            if (warm) {
                c[0] = std::min(255.0f, c[0] * 1.25f + 20.0f);
                c[1] = std::min(255.0f, c[1] * 1.1f + 12.0f);
                c[2] = c[2] * 0.8f;
            }
            for (int k = 0; k < 3; ++k) p.px[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(k)] = (unsigned short)(c[k] * 257.0f);
        }
    }
    return p;
}

Picture UniformPicture(int w, int h, unsigned short r, unsigned short g, unsigned short b) {
    Picture p;
    p.width = w;
    p.height = h;
    p.px.resize(size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i < p.px.size(); i += 3) {
        p.px[i] = r;
        p.px[i + 1] = g;
        p.px[i + 2] = b;
    }
    return p;
}

std::unique_ptr<CExposureSeries> MakeSeries(int n, int w, int h) {
    auto s = std::make_unique<CExposureSeries>();
    const Picture photo = PhotoPicture(w, h);
    // Previews are a quarter of the size in each direction, but at least one pixel, so tiny series
    // still have one.
    const Picture pw = PhotoPicture(std::max(1, w / 4), std::max(1, h / 4));
    s->m_iWidth = w;
    s->m_iHeight = h;
    s->m_iPreviewWidth = pw.width;
    s->m_iPreviewHeight = pw.height;
    s->m_vImage = photo.px;
    s->m_vPreviewImage = pw.px;
    const float gains[3] = {0.45f, 1.0f, 1.6f};
    for (int i = 0; i < n; ++i) {
        auto* e = new CExposure();
        e->SetFile(QStringLiteral("/photos/exposure_%1.jpg").arg(i + 1));
        e->m_iWidth = w;
        e->m_iHeight = h;
        e->m_iPreviewWidth = pw.width;
        e->m_iPreviewHeight = pw.height;
        auto scaled = [&](const Picture& src) {
            std::vector<uint16_t> v(src.px.size());
            // The gains repeat after three exposures. Values beyond 16 bits are held at 65535
            // instead of wrapping: 50000 * 1.6 = 80000 is cut.
            for (size_t k = 0; k < v.size(); ++k) v[k] = uint16_t(std::min(65535.0f, float(src.px[k]) * gains[i % 3]));
            return v;
        };
        e->m_vImage = scaled(photo);
        e->m_vPreviewImage = scaled(pw);
        // One constant weight per pixel, different for each exposure: 20000, 35000, 50000, 65000
        // for the first four.
        e->m_vWeightMap.assign(size_t(w) * size_t(h), uint16_t(20000 + 15000 * i));
        e->m_vPreviewWeightMap.assign(size_t(pw.width) * size_t(pw.height), uint16_t(20000 + 15000 * i));
        e->m_vWeightCorrection.assign(size_t(w) * size_t(h), 0);
        e->m_vPreviewWeightCorrection.assign(size_t(pw.width) * size_t(pw.height), 0);
        s->m_vExposures.push_back(e);
    }
    if (!s->m_vExposures.empty()) s->m_pMaster = s->m_vExposures[0];
    return s;
}

}  // namespace kfviewertest
