// Shared pieces of the preview tests: a program frame that records what the
// preview asks of the main window, a JPEG with a known EXIF block, and the
// photograph the screenshots show.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include "preview/preview_host.h"

namespace kfpreviewtest {

class RecordingPreviewHost : public Preview::IPreviewHost {
public:
    RecordingPreviewHost() { Preview::SetPreviewHost(this); }
    ~RecordingPreviewHost() override { Preview::SetPreviewHost(nullptr); }

    void PreviewModeToggled(bool on) override { calls << QStringLiteral("PreviewModeToggled(%1)").arg(on); }
    void ImageCrop() override { calls << QStringLiteral("ImageCrop"); }
    void Mirror() override { calls << QStringLiteral("Mirror"); }
    void Flip() override { calls << QStringLiteral("Flip"); }
    void RotateLeft() override { calls << QStringLiteral("RotateLeft"); }
    void RotateRight() override { calls << QStringLiteral("RotateRight"); }
    QPixmap CreateSwapBeforePixmap() override {
        calls << QStringLiteral("before");
        return before;
    }
    QPixmap CreateSwapAfterPixmap() override {
        calls << QStringLiteral("after");
        return after;
    }
    void EnableSaveProject() override { calls << QStringLiteral("EnableSaveProject"); }
    int CountResultChange() override { return ++changes; }
    void ClearTimelineSelection() override { calls << QStringLiteral("ClearTimelineSelection"); }
    void UpdateWindowTitle() override { calls << QStringLiteral("UpdateWindowTitle"); }
    void CountStatistic(const char* name) override { calls << QStringLiteral("count ") + QLatin1String(name); }
    bool HasPostProcessingDock() const override { return postProcessingDock; }
    void UpdateRadar(float fx, float fy) override {
        calls << QStringLiteral("UpdateRadar");
        radarX = fx;
        radarY = fy;
    }

    QStringList calls;
    QPixmap before, after;
    int changes = 0;
    bool postProcessingDock = false;
    float radarX = -1.0f, radarY = -1.0f;
};

// Writes a JPEG whose EXIF main group holds exactly `mainRows` tags (at
// least 12; one of them, the image description, is `description`) and, with
// gps, a GPS group at 48 8' 15.5" N, 11 34' 30" E. Returns the path.
QString WriteExifJpeg(const QString& path, int mainRows, const QString& description, bool gps);
// A plain JPEG without metadata.
QString WritePlainJpeg(const QString& path);

// The program's English texts while it lives (from the build's translation
// folder next to the tests; the German source texts when it is missing).
class EnglishTexts {
public:
    EnglishTexts();
    ~EnglishTexts();
    // Whether the English catalogue was found and installed.
    bool loaded() const { return m_pTranslator != nullptr; }

private:
    QTranslator* m_pTranslator = nullptr;
};

// A photograph of w x h (scaled from the test photograph).
QPixmap Photo(int w, int h);

}  // namespace kfpreviewtest
