// What the post-processing dock tests share: a dock host that counts the
// recompute requests and offers add-on operator files from a temporary user
// folder, stacks built from the dock's own definitions, and a fixture that
// builds one dock per test.
#pragma once

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QString>
#include <QTemporaryDir>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "gui/dialog_service.h"
#include "gui/gui_support.h"
#include "model/model_services.h"
#include "pipeline/post_processing.h"
#include "pipeline/presets_link.h"
#include "postprocessing/postprocessing_dock.h"
#include "postprocessing/postprocessing_host.h"

namespace kfpptest {

class RecordingHost : public kfpp::IPostProcessingDockHost {
public:
    int updates = 0;
    bool safety = true;
    QString userFolder;
    // Add-on slot i: its operator file name (empty: none) and active flag.
    std::vector<std::pair<QString, bool>> addons;
    const unsigned short* merged = nullptr;
    const unsigned short* result = nullptr;
    int width = 0, height = 0;

    std::vector<int> webQualities;
    void UpdateCurrentPostProcessing() override { ++updates; }
    void SaveWebAnimation(int quality, const QString&, const QString&) override { webQualities.push_back(quality); }
    bool SafetyQuestions() const override { return safety; }
    QString UserFolder() const override { return userFolder; }
    bool IsAddonActive(int i) const override { return i < int(addons.size()) && addons[i].second; }
    QString AddonOperatorFile(int i) const override { return i < int(addons.size()) ? addons[i].first : QString(); }
    const unsigned short* GetHDRImage(int& w, int& h) const override {
        w = width;
        h = height;
        return merged;
    }
    const unsigned short* GetResultImage(int& w, int& h) const override {
        w = resultWidth > 0 ? resultWidth : width;
        h = resultHeight > 0 ? resultHeight : height;
        return result;
    }

    // The result's own size when it differs from the merged image's.
    int resultWidth = 0, resultHeight = 0;
    // Luminance weights handed on, preview-mode toggles, painter answers.
    std::vector<std::array<float, 3>> weights;
    int toggles = 0;
    std::vector<int> painterAnswers;
    int painterCalls = 0;
    bool stencilFlagWhilePainting = false;
    int undoPoints = 0;
    bool autoUndo = false;
    QStringList statistics;
    int sends = 0;
    int closes = 0;
    void SetLuminanceWeights(float r, float g, float b) override { weights.push_back({r, g, b}); }
    // What the main window's preview-mode switch does: the mode flips and
    // the stack is computed again.
    void TogglePreviewMode() override {
        ++toggles;
        kfmodel::SetPreviewMode(!kfmodel::PreviewMode());
        UpdateCurrentPostProcessing();
    }
    int ShowStencilPainter(const unsigned short*, int, int) override;
    bool AutoUndoBeforeStencil() const override { return autoUndo; }
    void SetUndo() override { ++undoPoints; }
    void CountStatistic(const QString& name) override { statistics << name; }
    void SendResultToImportApplication() override { ++sends; }
    void CloseMainWindow() override { ++closes; }

    // The variants browser: what it was shown and the answer it gives.
    int browserCalls = 0;
    int browserAnswer = -1;
    std::vector<kfpp::SVariantTile> browserTiles;
    QStringList browserNames;
    int browserHighlighted = -1;
    int RunVariantBrowser(const std::vector<kfpp::SVariantTile>& tiles, const QStringList& names,
                          int highlighted) override {
        ++browserCalls;
        browserTiles = tiles;
        browserNames = names;
        browserHighlighted = highlighted;
        return browserAnswer;
    }
    // The texture chooser's and the geometry painter's answers.
    int textureAnswer = -1;
    HDRSlider* textureSlider = nullptr;
    int SelectTexture(HDRSlider* slider) override {
        textureSlider = slider;
        return textureAnswer;
    }
    int geometryAnswer = 0;
    int geometryCalls = 0;
    QString geometryTitle;
    int ShowGeometryPainter(kfpp::CParameterPicker*, const QString& title) override {
        ++geometryCalls;
        geometryTitle = title;
        return geometryAnswer;
    }
    bool stageActive = true;
    bool PostProcessingStageActive() const override { return stageActive; }
    // A stencil painter of 200 slots.
    std::vector<kfpp::SStencilParams> stencils;
    int stencilResets = 0;
    int StencilCount() const override { return int(stencils.size()); }
    kfpp::SStencilParams Stencil(int i) const override {
        return i >= 0 && i < int(stencils.size()) ? stencils[size_t(i)] : kfpp::SStencilParams();
    }
    void ResetStencils() override {
        ++stencilResets;
        stencils.clear();
    }
    void SetStencil(int i, const kfpp::SStencilParams& p) override {
        if (i < 0 || i >= kfpp::kStencilSlots) return;
        if (i >= int(stencils.size())) stencils.resize(size_t(i) + 1);
        stencils[size_t(i)] = p;
    }
};

// A presets dock that records what the post-processing dock hands it.
class RecordingPresets : public kfpipeline::IPresetsDock {
public:
    int stops = 0;
    std::vector<int> recalculations;
    std::vector<std::pair<float, float>> greyScales;
    std::vector<int> filmTypes;
    struct SStructure {
        int type;
        float smooth, v[4];
        bool show;
        int colours[4];
    };
    std::vector<SStructure> structures;
    void StopTileTimer() override {}
    void StartTileTimer(int) override {}
    void StopPreviewTimer() override { ++stops; }
    void RecalculatePresets(int mode) override { recalculations.push_back(mode); }
    void SetGreyScaleForAll(float hue, float intensity) override { greyScales.push_back({hue, intensity}); }
    void SetFilmTypeForAll(int filmType) override { filmTypes.push_back(filmType); }
    void SetStructureForAll(int type, float smooth, float v1, float v2, float v3, float v4, bool show, int c1, int c2,
                            int c3, int c4) override {
        structures.push_back({type, smooth, {v1, v2, v3, v4}, show, {c1, c2, c3, c4}});
    }
};

// One stack operator of the dock's definition `kernel`, with one parameter
// row per element in the row order (sliders at their defaults, a combo at
// normal/100 %, pickers at their defaults).
SPPOperator MakeOperator(const HDRPostProcessingDockWidget& dock, const QString& kernel, bool active = true);

class DockTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the dock (after the test set up the host and the add-ons).
    HDRPostProcessingDockWidget* Build();
    // Writes an add-on operator file into the user's "Addons/xml/" folder.
    void WriteAddon(const QString& name, const QByteArray& content);
    // A stack of the five kernels; operators 2 and 4 inactive.
    void MakeFiveStack();

    QTemporaryDir m_home;
    RecordingHost m_host;
    GUI::CAnsweringDialogService m_dialogs;
    kftest::FakeFrameHost m_frame;
    std::unique_ptr<QMainWindow> m_main;
    HDRPostProcessingDockWidget* m_dock = nullptr;
    CPostProcessing m_stack;
};

// The operators of the built-in definitions used by the stack tests.
extern const char* const kFiveKernels[5];

}  // namespace kfpptest
