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
#include "model/exposure.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "pipeline/run_state.h"

class CExposureSeries;
class CPostProcessing;
class QAction;
class QLabel;
class QMenu;
class QThread;
class HDRBatchWindow;

// A picture as a list label shows it: drawn into the label (scaled fast into
// the label less its frame, keeping the aspect). A listed photo keeps only
// this; its enlarged preview is made while a hover shows it (HoverOf).
struct SListPicture {
    QPixmap drawn;
    QSize label;  // the size of label `drawn` was made for
    bool isNull() const { return drawn.isNull(); }
    qint64 Bytes() const;
};

// A thumbnail: its picture scaled into the label (fast, keeping the aspect),
// no text.
class _HDRExposureLabel : public HDRExposureLabel {
public:
    explicit _HDRExposureLabel(QWidget* parent = nullptr);
    // The label's picture made from a pixmap of any size.
    SListPicture MakePicture(const QPixmap& picture) const;
    // The enlarged preview of a pixmap of any size: at most
    // kfbatch::kHoverSide on a side, scaled smoothly.
    static QPixmap HoverOf(const QPixmap& picture);
    // Shows the picture; pixmap() is then the picture as drawn.
    void SetPicture(const SListPicture& picture);
    void ClearPicture();
    const SListPicture& Picture() const { return m_Picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SListPicture m_Picture;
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
    // Which settings these are: the batch window counts the changes of its
    // choices, and a preview made with settings of the same generation is
    // not made again. -1: unknown, a preview is always made.
    int generation = -1;
};

// A photo decoded for the list (by the loader threads, the previews thread
// and a series that loads its pictures again): its picture, null when it
// gave none, the reason and what its header says. A picture nobody took is
// unloaded with it.
struct SListDecode {
    QString path;
    FIBITMAP* bitmap = nullptr;
    kfload::EHeader state = kfload::EHeader::Ok;
    kfload::SHeaderInfo header;
    // The file's metadata, read by the decoder session that gave the
    // preview (the list groups and shows exposures by them).
    kfmeta::PhotoMetadata metadata;
    SListDecode() = default;
    SListDecode(const SListDecode&) = delete;
    SListDecode& operator=(const SListDecode&) = delete;
    SListDecode(SListDecode&& other) noexcept;
    SListDecode& operator=(SListDecode&& other) noexcept;
    ~SListDecode();
    FIBITMAP* Take();
};

// Decodes a photo as the list shows it. The header is looked at first, so a
// small file that claims a giant picture, a pipe or a damaged file never
// reaches the decoder's pixels; then the same decoder process gives a quick
// preview (JPEG decoded fast, a camera RAW file's embedded preview), turned
// upright when the import settings ask for it. A damaged file, a decoder
// that crashes or whose data run out before the picture's end (a grey or
// black lower part) is refused.
SListDecode DecodeForList(const QString& path);

// An image of the list: the exposure with its thumbnail's picture, which
// stays when the exposure's pictures are given back and moves with the
// exposure from series to series.
class CListedExposure : public CExposureBatch {
public:
    SListPicture m_Thumbnail;
};

// State shared by every series widget (GUI thread only).
extern QLabel* g_pBatchHoverLabel;
extern QLabel* g_pBatchHoverSource;
extern bool g_bBatchContextMenuOpen;
extern int g_iBatchPresetIndex;

class HDRBatchExposureWidget : public QGroupBox {
    Q_OBJECT
public:
    // The row has room for 15 thumbnails; a series shows at most three
    // images, and the rest of the row is empty space of the same width (a
    // label apiece would cost each listed photo more than its pictures).
    static constexpr int kThumbnails = 15;
    static constexpr int kShownThumbnails = 3;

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
    // The thumbnails from the images' kept pictures (made from the images'
    // pictures where missing) and, while the series holds its pictures, the
    // series' result computed and shown. A series whose pictures were given
    // back shows its last result until its next preview.
    void RefreshThumbnails();
    // Where RefreshThumbnails takes the merge operator from (the batch window
    // installs its CurrentSettings); without one the series keep the model's
    // defaults.
    static void SetOperatorSource(std::function<SBatchSettings()> source);
    // Recomputes the result preview with the settings (with `recalculate`
    // the series result first), unless the preview shown was made with
    // settings of the same generation and the series has not changed since.
    // Pictures the series gave back are loaded again first, from `decoded`
    // where it holds them (decoded ahead off the GUI thread), else from the
    // files; a file that no longer gives its picture marks the series
    // refused. Afterwards the series gives its pictures back: the widget
    // keeps only its labels' pictures.
    void UpdatePreview(bool recalculate, const SBatchSettings& settings, std::vector<SListDecode> decoded = {});
    // The settings generation of the result preview shown (-1: none, or the
    // series changed since it was made).
    int PreviewGeneration() const { return m_iPreviewGeneration; }
    // The files of the images whose pictures were given back.
    QStringList FilesToReload() const;
    // Gives back the pictures of the series and its images (the labels keep
    // theirs); they are loaded again when the series computes.
    void ReleasePictures();
    // The enlarged preview of one of the widget's labels as the hover shows
    // it, made from the pictures the series holds; null when a picture it
    // needs was given back (*files: the photos to decode for it) or, for
    // the result, while a run holds the run lock (*busy set).
    QPixmap HoverPicture(HDRExposureLabel* label, QStringList* files, bool* busy);
    // Only the full-size pictures and maps go (a series that may still take
    // an image keeps its previews).
    void ReleaseFullSize();
    // The bytes of pictures the widget holds: its series' and images'
    // pictures and maps and its labels' pictures.
    qint64 HeldBytes() const;
    float CalcSimilarity(CExposure* exposure) const;
    void BuildFileList();
    void ReleaseSeries();
    void UpdateTitle();
    // A file the run cannot process (unreadable, too small): the widget is
    // unchecked and greyed, and its title and tooltip give the refusal. The
    // run and the grouping leave it alone.
    void MarkRefused(const QString& refusal);
    bool IsRefused() const { return !m_sRefusal.isEmpty(); }
    // Hidden from the list (a new series is hidden only until the list's
    // next layout pass shows it).
    bool IsRemoved() const { return isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide); }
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
    // Loads the images' pictures that were given back again (decoded ones
    // first, the rest from their files); false, with the widget refused,
    // when a file no longer gives its picture.
    bool ReloadPictures(std::vector<SListDecode> decoded);
    // The series' result with the settings' preset stack, from the pictures
    // the series holds (run lock held by the caller); null when the run was
    // stopped.
    QPixmap ResultPixmap(bool recalculate, const SBatchSettings& settings);
    // Shows the enlarged preview of the hovered label when its picture can
    // be made; else decodes what it needs off the GUI thread (or waits for
    // a run to let go of the run lock) and tries again then, as long as the
    // pointer rests on one of the widget's labels.
    void ShowHover(HDRExposureLabel* label, std::vector<SListDecode> decoded = {});
    void HoverDecoded();
    // Loads the file list into a fresh detached series at full size (run
    // lock held by the caller); null, with the warning, when no image loaded.
    static std::unique_ptr<CExposureSeries> LoadFullSeries(const VecSExp& files, const SBatchSettings& settings,
                                                           const QString& title);
    static void ApplyOperatorSettings(CExposureSeries* series, const SBatchSettings& settings);

    QVarLengthArray<_HDRExposureLabel*, kShownThumbnails> m_vLabels;
    HDRPreviewLabel* m_pPreviewLabel = nullptr;
    CExposureSeries* m_pExposureSeries = nullptr;
    VecSExp m_VecSExp;
    QAction* m_pActions[7] = {};
    HDRExposureLabel* m_pContextLabel = nullptr;
    int m_iBrowserMode = 0;
    QString m_sRefusal;
    int m_iPreviewGeneration = -1;
    // How the result preview shown was made, for its enlarged preview: the
    // operator's result alone, or with a preset stack and run inputs (kept
    // as shared, not the whole settings: their operator parameters are 11 KB
    // a photo, and the series has applied them already).
    enum class EResult { None, OperatorOnly, WithSettings };
    EResult m_eResult = EResult::None;
    std::shared_ptr<const CPostProcessing> m_pResultPreset;
    std::shared_ptr<const kfpipeline::SRunInputs> m_pResultInputs;
    // Decodes the photos a hover needs; its pictures are handed over when it
    // ends (GUI thread), and a widget going away waits for it.
    std::unique_ptr<QThread> m_pHoverDecode;
    std::vector<SListDecode> m_HoverDecoded;
    // The series holds pictures loaded for a hover that waits for the run lock.
    bool m_bHoverLoaded = false;
};
