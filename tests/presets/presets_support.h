// What the presets tests share: a main window stand-in whose
// updatePostProcessing slots run the real post-processing run inside the
// preview pause, a presets host that records, a series with a synthetic
// picture and a fixture with a temporary program folder.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "gui/dialog_service.h"
#include "gui/gui_support.h"
#include "model/exposure_series.h"
#include "pipeline/post_processing.h"
#include "pipeline/presets_link.h"
#include "pipeline/run_lock.h"
#include "presets/preset_group_box.h"
#include "presets/presets_dock.h"
#include "pipeline/run_state.h"
#include "presets/presets_host.h"

namespace kfpresettest {

// The main window's two apply slots, as the dock reaches them.
class FakeMain : public QMainWindow {
    Q_OBJECT
public:
    struct SCall {
        CPostProcessing* stack;
        HDRPresetGroupBox* tile;
        bool preview;
        bool viaProgress;
    };
    std::vector<SCall> calls;
    int pauseSeen = 0;  // the highest pause count seen inside a slot
    bool runPipeline = true;
    CPostProcessing* current = nullptr;
    // The working buffers of the fake window's runs.
    kfpipeline::CRunState runState;

    int previewRuns() const {
        int n = 0;
        for (const SCall& c : calls) n += c.preview ? 1 : 0;
        return n;
    }
    int applyRuns() const { return int(calls.size()) - previewRuns(); }

public slots:
    void updatePostProcessing(CPostProcessing* stack, HDRPresetGroupBox* tile, bool preview);
    void updatePostProcessing(CPostProcessing* stack, HDRPresetGroupBox* tile);
};

class FakeHost : public kfpresets::IPresetsHost {
public:
    // The fake window's working buffers, whose main picture is the current
    // image.
    const kfpipeline::CRunState* runState = nullptr;
    QString userFolder;
    bool safety = false;
    QString presetsPath, resultsPath, lastDialogPath;
    bool preview = true;
    int toggles = 0;
    std::vector<std::pair<QString, int>> counts;
    QStringList written;
    int browserResult = -1;
    int browserStart = -99;
    QStringList browserNames;
    int browserImages = 0;
    QString camera;
    int iso = 0;

    QString UserFolder() const override { return userFolder; }
    QString GetLastUsedValue(const QString& key) const override {
        return key == QLatin1String("lastDialogPath") ? lastDialogPath : QString();
    }
    bool SafetyQuestions() const override { return safety; }
    QString PresetsPath() const override { return presetsPath; }
    QString ResultsPath() const override { return resultsPath; }
    void Count(const QString& name, int value) override { counts.push_back({name, value}); }
    int count(const QString& name) const {
        int n = 0;
        for (const auto& c : counts) n += c.first == name ? c.second : 0;
        return n;
    }
    bool PreviewMode() const override { return preview; }
    void TogglePreviewMode() override {
        preview = !preview;
        ++toggles;
    }
    const unsigned short* GetCurrentImage(int& w, int& h) const override;
    const unsigned short* GetMasterImage(int& w, int& h) const override;
    bool SaveImageFile(const QString& path, const unsigned short* rgb16, int quality, int w, int h) override;
    int RunVariantsBrowser(const std::vector<kfpresets::SBrowserImage>& images, const QStringList& names,
                           int start) override {
        browserImages = int(images.size());
        browserNames = names;
        browserStart = start;
        return browserResult;
    }
    QString CameraModel() const override { return camera; }
    int Iso() const override { return iso; }
};

// Writes a preset file with the given operators (kernel names) and keys.
void WritePreset(const QString& path, const QString& category, const QString& name, int stamp,
                 const QStringList& kernels = {QStringLiteral("MP_calcPixelSharpen")});

class PresetsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the dock (after the settings folder is filled).
    HDRPresetsDockWidget* MakeDock();
    // The standard set: system presets natural, landscape, other and two
    // user presets.
    void StandardPresets();
    QString SystemFile(const QString& name) const { return program.path() + QStringLiteral("/settings/") + name; }
    QString UserFile(const QString& name) const { return host.userFolder + name; }
    HDRPresetGroupBox* Tile(int i) const { return dock->GetPresetGroupBox(i); }
    void ShowDock();

    QTemporaryDir program;
    QTemporaryDir user;
    QString previousDir;
    kftest::FakeFrameHost frame;
    FakeHost host;
    GUI::CAnsweringDialogService dialogs;
    std::unique_ptr<FakeMain> main;
    HDRPresetsDockWidget* dock = nullptr;
    std::unique_ptr<CExposureSeries> series;
};

}  // namespace kfpresettest
