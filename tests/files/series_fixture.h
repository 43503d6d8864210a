// Small photographs on disk and a real exposure series loaded from them,
// for the tests of the history store and the project writer.
#pragma once

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <memory>

#include "model/exposure.h"
#include "model/exposure_series.h"

namespace kftest {

// `count` PNG pictures of w x h in a folder of their own: a colour ramp with
// a bright disc, each a little brighter than the one before.
class FixtureImages {
public:
    FixtureImages(int count, int w, int h, const QString& stem = QStringLiteral("shot")) {
        EXPECT_TRUE(m_dir.isValid());
        for (int k = 0; k < count; ++k) {
            QImage img(w, h, QImage::Format_RGB888);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int dx = x - w / 2, dy = y - h / 2;
                    const bool disc = dx * dx + dy * dy < (h / 4) * (h / 4);
                    const int base = 40 + 30 * k;
                    img.setPixel(x, y, qRgb(std::min(255, base + 150 * x / w), std::min(255, base + 100 * y / h),
                                            disc ? 230 : std::min(255, base)));
                }
            const QString path = m_dir.path() + QStringLiteral("/%1_%2.png").arg(stem).arg(k);
            EXPECT_TRUE(img.save(path));
            m_paths << path;
        }
    }
    const QStringList& paths() const { return m_paths; }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QStringList m_paths;
};

// A series of the pictures, loaded as the program loads them (decoded,
// converted to 16-bit RGB, sorted by brightness); its result image is the
// master's picture, as after a merge of a single exposure.
inline std::unique_ptr<CExposureSeries> LoadSeries(const QStringList& paths) {
    auto series = std::make_unique<CExposureSeries>();
    for (const QString& path : paths) {
        const QByteArray name = QFile::encodeName(path);
        FIBITMAP* bmp = FreeImage_Load(FreeImage_GetFileType(name.constData()), name.constData());
        EXPECT_NE(bmp, nullptr) << path.toStdString();
        auto* e = new CExposure();
        EXPECT_TRUE(e->SetFromBitmap(bmp));
        FreeImage_Unload(bmp);
        e->SetFile(path);
        EXPECT_TRUE(series->AppendExposure(e));
    }
    if (CExposure* m = series->m_pMaster) {
        series->m_vImage = m->m_vImage;
        series->m_vPreviewImage = m->m_vPreviewImage;
    }
    return series;
}

}  // namespace kftest
