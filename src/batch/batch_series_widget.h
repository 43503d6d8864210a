// One series of the batch window's list: a checkable group box with the
// thumbnails of the series' images and, to their right, a small preview of
// the series' result after the batch preset and sharpening. It owns the
// series (a batch series, never the program's current series) and the list
// of the series' files, and offers the two output steps of a batch run.
#pragma once

#include <QGroupBox>
#include <QImage>
#include <QVarLengthArray>
#include <functional>
#include <memory>
#include <vector>

#include "gui/exposure_label.h"
#include "model/image_loader.h"
#include "pipeline/run_state.h"

class CExposure;
class CExposureSeries;
class CPostProcessing;
class QAction;
class QLabel;
class QMenu;
class HDRBatchWindow;

// A thumbnail: its picture scaled into the label (fast, keeping the aspect),
// no text.
class _HDRExposureLabel : public HDRExposureLabel {
public:
    explicit _HDRExposureLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The result preview of a series; a double click asks to open the series.
class HDRPreviewLabel : public _HDRExposureLabel {
    Q_OBJECT
public:
    explicit HDRPreviewLabel(QWidget* parent = nullptr);

signals:
    void SigDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The settings a batch series computes with: the merge operator's kernel and
// parameters (none: the model's defaults), the preset stack and whether a
// preset applies at all. Taken on the GUI thread; a run works on its copy.
struct SBatchSettings {
    bool hasOperator = false;
    QString kernel;
    std::vector<float> params;  // CExposureSeries::kParamRows x kParamColumns
    float dynamics = 0.5f;      // the result's dynamics, 0..1
    std::shared_ptr<const CPostProcessing> preset;  // null: no preset stack
    // The post-processing run's inputs, read on the GUI thread when the
    // settings are taken; null: a run without dock, options or stencils.
    std::shared_ptr<const kfpipeline::SRunInputs> inputs;
};

// State shared by every series widget (GUI thread only).
extern QLabel* g_pBatchHoverLabel;
extern QLabel* g_pBatchHoverSource;
extern bool g_bBatchContextMenuOpen;
extern int g_iBatchPresetIndex;

class HDRBatchExposureWidget : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kThumbnails = 15;

    explicit HDRBatchExposureWidget(int browserMode);
    ~HDRBatchExposureWidget() override;

    // ---- for the batch window (GUI thread) ----
    // Appends a loaded preview exposure; false (nothing changed, the caller
    // keeps the exposure) when the series is full or of another size.
    bool AddExposure(CExposure* exposure);
    // Whether AddExposure would take one more image.
    bool CanTakeExposure() const;
    // Removes the image shown by the label; deleted with `deleteIt` (null
    // returned), else handed to the caller. Null when the label shows none.
    CExposure* TakeExposure(HDRExposureLabel* label, bool deleteIt);
    void RefreshThumbnails();
    // Where RefreshThumbnails takes the merge operator from (the batch window
    // installs its CurrentSettings); without one the series keep the model's
    // defaults.
    static void SetOperatorSource(std::function<SBatchSettings()> source);
    // Recomputes the result preview with the settings (with `recalculate`
    // the series result first).
    void UpdatePreview(bool recalculate, const SBatchSettings& settings);
    float CalcSimilarity(CExposure* exposure) const;
    void BuildFileList();
    void ReleaseSeries();
    void UpdateTitle();
    // A file the run cannot process (unreadable, too small): the widget is
    // unchecked and greyed, and its title and tooltip give the refusal. The
    // run and the grouping leave it alone.
    void MarkRefused(const QString& refusal);
    bool IsRefused() const { return !m_sRefusal.isEmpty(); }
    QString Refusal() const { return m_sRefusal; }
    VecSExp GetFileList() const { return m_VecSExp; }
    int ExposureCount() const;
    CExposureSeries* Series() const { return m_pExposureSeries; }
    QString Title() const { return title(); }
    HDRExposureLabel* Thumbnail(int i) const { return i >= 0 && i < m_vLabels.size() ? m_vLabels[i] : nullptr; }
    HDRPreviewLabel* PreviewLabel() const { return m_pPreviewLabel; }
    // The menu the context menu shows (the caller owns it; for tests too).
    QMenu* BuildContextMenu(QWidget* parent, const QPoint& globalPos);
    QAction* Action(int i) const { return i >= 0 && i < 7 ? m_pActions[i] : nullptr; }

    // ---- output steps (batch process thread) ----
    // They read no widget: the files, title and settings are the run's copy.
    // Bitmaps already decoded in the file list are taken over (and unloaded)
    // instead of reading their files again.
    // What the output file takes of the series' master exposure besides its
    // pixels: its file's name, the metadata its load read, its resolution
    // and the profile of the values when they are not in its file's colour
    // (kf::files::PictureProfile).
    struct SOutputMaster {
        QString path;
        kfmeta::PhotoMetadata metadata;
        int dpi = 0;
        QByteArray colorProfile;
    };
    // Loads the files at full size and runs the settings' operator, preset
    // and sharpening; *result receives the run's buffer (16-bit RGB, width x
    // height), *master what the output takes of the master. False when the
    // series could not be loaded or the run was stopped.
    static bool LoadAndProcess(const VecSExp& files, const SBatchSettings& settings, const QString& title,
                               kf::core::HeapBlock<uint16_t>* result, int* width, int* height,
                               SOutputMaster* master);
    // Loads the files at full size and merges them into a float RGB bitmap
    // (the caller unloads it); null when it cannot be built (*loaded tells
    // whether the images loaded at all). *master as LoadAndProcess's.
    static FIBITMAP* LoadAndMerge32(const VecSExp& files, const SBatchSettings& settings, const QString& title,
                                    bool* loaded, SOutputMaster* master);

    bool m_bPreviewsReady = false;

signals:
    void openSeriesAsProject();
    void removeSeries();
    void createNewSeries(HDRExposureLabel* label);
    void cutExposure(HDRExposureLabel* label);
    void pasteExposure();
    void removeExposure(HDRExposureLabel* label);

public slots:
    void contextMenuClicked();
    void labelEntered();
    void labelLeft();
    void OnPreviewDoubleClicked();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    HDRExposureLabel* FindLabel(QObject* sender) const;
    // Loads the file list into a fresh detached series at full size (run
    // lock held by the caller); null, with the warning, when no image loaded.
    static std::unique_ptr<CExposureSeries> LoadFullSeries(const VecSExp& files, const SBatchSettings& settings,
                                                           const QString& title);
    static void ApplyOperatorSettings(CExposureSeries* series, const SBatchSettings& settings);

    QVarLengthArray<_HDRExposureLabel*, 256> m_vLabels;
    HDRPreviewLabel* m_pPreviewLabel = nullptr;
    CExposureSeries* m_pExposureSeries = nullptr;
    VecSExp m_VecSExp;
    QAction* m_pActions[7] = {};
    HDRExposureLabel* m_pContextLabel = nullptr;
    int m_iBrowserMode = 0;
    QString m_sRefusal;
};
