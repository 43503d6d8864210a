// Shared pieces of the viewer tests: a main window stand-in that hands the
// viewers their images, 16-bit pictures made from the test photograph and a
// series of synthetic exposures.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "model/exposure_series.h"
#include "preview/viewer_host.h"

namespace kfviewertest {

// 16-bit RGB picture of w x h.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned short> px;
    const unsigned short* data() const { return px.empty() ? nullptr : px.data(); }
};
// The test photograph at w x h; `warm` tints and lifts it (a "processed" look).
Picture PhotoPicture(int w, int h, bool warm = false);
Picture UniformPicture(int w, int h, unsigned short r, unsigned short g, unsigned short b);

class FakeViewerHost : public Preview::IViewerHost {
public:
    // Also builds the program's cursors, as the main window does at start.
    FakeViewerHost();
    ~FakeViewerHost() override { Preview::SetViewerHost(nullptr); }

    const unsigned short* GetMasterImage(int& w, int& h) const override { return give(master, w, h); }
    const unsigned short* GetHDRImage(int& w, int& h) const override { return give(hdr, w, h); }
    const unsigned short* GetResultImage(int& w, int& h) const override { return give(result, w, h); }
    const unsigned short* GetCurrentImage(int& w, int& h) const override { return give(current, w, h); }
    bool PostProcessingWorkflow() const override { return workflow; }
    bool HdrGammaInDisplay() const override { return gamma; }
    QString GetOpenCurveFileName() override {
        asked << QStringLiteral("open");
        return openPath;
    }
    QString GetSaveCurveFileName() override {
        asked << QStringLiteral("save");
        return savePath;
    }

    Picture master, hdr, result, current;
    bool workflow = false;
    bool gamma = false;
    QString openPath, savePath;
    QStringList asked;

private:
    static const unsigned short* give(const Picture& p, int& w, int& h) {
        w = p.width;
        h = p.height;
        return p.data();
    }
};

// A series of n exposures (n 1..3) of w x h made from the photograph at
// different brightness, with weight maps and corrections, named
// "exposure_1.jpg" and so on. It is the program's current series while it lives.
std::unique_ptr<CExposureSeries> MakeSeries(int n, int w, int h);

}  // namespace kfviewertest
