// The program's one top-level window. Its constructor builds every dock,
// secondary window, action and menu in a fixed order and writes one timing
// line per step on standard output; its slots are the road from a user's
// command to the windows and docks it opens.
#pragma once

#include <FreeImage.h>

#include <QDateTime>
#include <QLocale>
#include <QMainWindow>
#include <QMutex>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>

#include "document/edit_document.h"
#include "files/addons/addon_info.h"
#include "files/image_writer.h"
#include "mainwindow/installed_hosts.h"
#include "model/image_loader.h"
#include "model/model_services.h"
#include "pipeline/run_state.h"
// The central preview and its docks (the window's central widget).
#include "preview/image_preview.h"

class QAction;
class FileDownloader;
class QDialog;
class QDockWidget;
class QMenu;
class QPushButton;
class QToolBar;
class QShortcut;
class QTimer;
class CExposure;
class CExposureSeries;
class CPostProcessing;
class HDRPresetGroupBox;
class IExposure;
struct SPixmapRequest;
class HDRAboutWindow;
class HDRDockWidget;
class HDRPostProcessingDockWidget;
class HDROperatorDockWidget;
class HDRHistoryView;
class HDROptionsWindow;
class HDRRAWDevelopmentWindow;
class HDRRawformatWindow;
class HDRShortcutWindow;
class HDRStatistic;
class HDRStatisticWindow;
class HDRStyleSelectWindow;
class HDRWelcomeWindow;
class HDRTimelineDockWidget;
class ITimelineHost;
struct SCropData;
class CSelectivePainter;

namespace SelectivePainting {
class IPainterHost;
}  // namespace SelectivePainting

namespace GUI {
class CComboBox;
struct SThreadSafePixmap;
}  // namespace GUI

class HDRMainWindow : public QMainWindow {
    Q_OBJECT
public:
    // commandLine: the program's arguments after its path, joined with single
    // blanks; osText: the operating-system text shown by the benchmark report.
    HDRMainWindow(const QString& commandLine, const QString& osText);
    ~HDRMainWindow() override;

    // The program's main window (null before construction and after it is gone).
    static HDRMainWindow* Instance();

    bool IsFilterPluginMode() const { return m_strPluginType == QLatin1String("FILTER"); }
    QString getUserFolder() const { return m_strUserFolder; }
    // The user's home folder (ends in "/").
    QString getHomeFolder() const;
    QString getHomepageUrl() const { return m_strHomepageUrl; }

    // ---- title, undo indicator, plug-in guard ----
    void UpdateWindowTitle();
    void SetUndoLevel(int level);
    void CheckUndoSpace(bool ask);
    void ShowFilterPluginModeMessage(int index);
    void SetImportApplication(const QString& application, const QString& pluginType);
    // The plug-in type of the hand-off ("FILTER" for the filter module).
    void SetPluginType(const QString& type) { m_strPluginType = type; }
    // Icon name of the undo indicator for a level.
    static QString UndoIconName(int level);
    // Title without the document part's collapse: see UpdateWindowTitle.
    static QString BuildWindowTitle(const QString& captionSuffix, const QString& documentPart);

    // ---- image file utilities (any thread) ----
    FIBITMAP* RotateByExifOrientation(FIBITMAP* bitmap) const;
    // Whether loaders turn images by their EXIF orientation; set on the GUI
    // thread, read by loader threads.
    static void SetRotateByExifOrientation(bool on);
    static bool RotateByExifOrientationEnabled();

    // ---- window state and workflow docks ----
    void SaveOrRestoreWindowState(bool save);
    void ShowStartScreen();
    void ShowWorkflowDocks(int stage);
    void SetShowInfo(bool show);
    void SyncTimelineWindow();
    void GetHoverPreviewSize(int& width, int& height) const;
    // Shows or hides the EXIF or histogram dock. Floating at its default
    // place, it takes that place (beside the post-processing dock) when it
    // first shows; one asked for while the window is hidden shows with it.
    void ShowSideDock(QDockWidget* dock, bool visible);

    // ---- undo levels and their timeline (mainwindow_undo.cpp) ----
    // The timeline dock (null before construction).
    HDRTimelineDockWidget* Timeline() const;
    // Writes the open project as a new undo level with its pictures and
    // adds it to the timeline; false (nothing counted, nothing left on disk)
    // when the level could not be written.
    bool SaveUndoPoint();
    // Replaces the open project by level n, keeping the project path, the
    // hand-off fields, the undo level and the timeline; false, with the open
    // project untouched, when the level is missing or incomplete.
    bool LoadUndoPoint(int level);
    // The date and time text of a new undo level (the locale's text formats
    // unless a test sets it).
    std::function<QString()> m_fnUndoDateTimeText;
    // The hover preview size for a screen width: a third of it, 4:3.
    static void HoverPreviewSizeForWidth(int screenWidth, int& width, int& height);

    // ---- image files: the writer and exports, the series crop and the
    // remembered choices with their file dialogs (mainwindow_save.cpp,
    // remembered_choices.cpp) ----
    // The options window's format settings, copied for a writer (GUI thread).
    kf::files::SImageFormatOptions GetImageFormatOptions() const;
    // Writes a 16-bit RGB buffer by the path's ending (see kf::files); the
    // series' master gives metadata and resolution. A link at path is
    // replaced for a name the user chose, refused (replaceLink false) for
    // one the program chose itself. The source's metadata blocks the file
    // went out without are named in *leftOut where given. colorProfile: the
    // profile of the buffer's values when they are not in the master file's
    // colour (kf::files::PictureProfile). masterMetadata: the master's
    // metadata as its load read them (those the output carries). GUI thread.
    bool SaveImageFile(const QString& path, const unsigned short* buffer, int quality, bool seriesResult, int width,
                       int height, const QString& masterPath, const SCropData* crop, bool replaceLink = true,
                       QStringList* leftOut = nullptr, const QByteArray& colorProfile = QByteArray(),
                       const kfmeta::PhotoMetadata& masterMetadata = kfmeta::PhotoMetadata());
    bool SaveHDRBitmapFile(const QString& path, FIBITMAP* bitmap);
    // Tells the user that the saved file lacks these metadata blocks of the
    // source ("ICC", "EXIF", "IPTC", "XMP").
    void ShowMetadataLeftOut(const QString& path, const QStringList& blocks);
    bool SaveExposureImageFile(const QString& path, const unsigned short* image, const unsigned short* weight,
                               const short* correction, unsigned width, unsigned height, int alphaFlag,
                               const QString& masterPath, const QByteArray& colorProfile = QByteArray(),
                               const kfmeta::PhotoMetadata& masterMetadata = kfmeta::PhotoMetadata());
    int CalcCropRectCoordsFromCropData(const SCropData* crop, int* x1, int* x2, int* y1, int* y2);
    void CropExposureSeriesFromCropData(const SCropData* crop);
    // Asks for a file and writes a grey 16-bit mask (rows top-down); the
    // caller keeps the mask.
    void SaveMask(int width, int height, const unsigned short* mask);
    void SetLastUsedValue(QString value, const QString& key, bool folderOnly);
    QString GetLastUsedValue(const QString& key) const;
    // Where a file dialog starts: the remembered dialog folder; with nothing
    // remembered (or a folder gone since), the open photo's folder, else the
    // pictures folder, else the home folder - never the file system's root.
    QString DialogStartFolder() const;
    void SetLastFileFilter(const QString& filter);
    QString GetLastFileFilter() const;
    void RestoreSelectedLumoraApplication();
    QString GetOpenImageFileName();
    QString GetOpenCurveFileName();
    QString GetSaveCurveFileName();
public slots:
    void SaveDepthMap();

    // ---- the before/after video and the exposure series
    // (mainwindow_video.cpp, mainwindow_series.cpp) ----
    // The wipe between the unprocessed and the processed image as a
    // QuickTime movie of 14 JPEG frames (quality 1..99, otherwise the
    // options' JPEG quality), opened with the desktop's default application;
    // true when the movie was written. Note the order: author before title.
    bool ExportVideo(int quality, QString author, QString title);
    // 3, 5 or 9 versions of the current image by power curves, numbered after
    // the path (asked for when empty), then the question whether the editor
    // opens them; true when every file was written.
    bool createExposureSeries(QString path = QString());
    // The series' exposures as RGBA TIFFs with their weights in alpha, handed
    // to the editor without asking; true when every file was written.
    bool exportExposureSeries(QString path = QString());
public:
    // The video dialog's proposed name: program, date and time.
    static QString DefaultVideoName(const QDateTime& now);
    // The theme's sheet of question boxes with several buttons (tags replaced).
    QString MessageBoxStyleSheet(int buttonMinWidth) const;
private:
    class CFullSizeScope;
    QString askSeriesPath();
    // Asks before numbered files that exist already are replaced.
    bool confirmSeriesFiles(const QString& path, int count);
    // The options' editor (asked for when none is set) started with the files.
    bool startSelectedEditor(const QStringList& files);
public:
    // After a save dialog: asks before an existing file is replaced where the
    // dialog could not have asked - under a name the program completed (an
    // ending appended), or under a name whose bytes are no UTF-8, which Qt's
    // dialog neither lists nor sees. text takes the path as %1. True to go on.
    bool confirmCompletedName(const QString& chosen, const QString& path, const QString& title,
                              const QString& text);
public slots:
    // ---- sending the result to other programs (mainwindow_sendto.cpp) ----
    // Writes the result (the plug-in's file in filter plug-in mode, next to
    // the source or into the private export folder otherwise) and starts the
    // program with it, or, in filter plug-in mode, closes the window for the
    // waiting plug-in. The program is started and the window closed only
    // when the file was written; true then.
    bool saveResultImageAndSendTo(QString program, bool nextToSource, QString ending);
    void sendResultImageTo();
    void sendResultImageToNo1();
    void sendResultImageToNo2();
    void sendResultImageToNo3();
    void sendResultImageToNo4();
    // As the numbered slots, refused in filter plug-in mode.
    void sendResultImageToNo1Action();
    void sendResultImageToNo2Action();
    void sendResultImageToNo3Action();
    void sendResultImageToNo4Action();
    void sendResultImageToLumora();
public:
    // Finish-and-export of a plug-in hand-off: the full-size result to the
    // application that started the program (Lightroom, Photoshop or
    // Photoshop Elements); nothing for any other.
    void SendResultToImportApplication();
    // The moment of an export's time stamp (the system clock unless a test
    // sets it).
    std::function<QDateTime()> m_fnExportNow;

    // ---- the web animation (mainwindow_webanim.cpp) ----
    // A folder with 14 JPEG frames of the wipe between the image before and
    // after post-processing and "Web.html" showing them, opened in the
    // browser; quality 1..100 (100: the options' JPEG quality). True when
    // the page was written.
    bool SaveWebAnimation(int quality, QString author, QString title);
    // The moment and locale of the page's folder name and date line (the
    // system's unless a test sets them).
    std::function<QDateTime()> m_fnWebAnimationNow;
    QLocale m_webAnimationLocale = QLocale::system();

    // ---- stacking dark, flat and light frames (mainwindow_stacking.cpp) ----
public slots:
    void loadAndStackImages();
public:
    void StackImages();
private:
    void sendResultImageToSlot(int slot, bool refuseInFilterMode);
    void showExampleExportRefusal();
public:

    // ---- result history and project files (mainwindow_projects.cpp; the
    // store and the writer live in files/history and files/project) ----
    // The history folder: the user folder + "History/".
    QString GetHistoryFolder() const;
    // Records an entry of the current series (project: the saved project at
    // the document's m_strProjectPath) with a thumbnail of the picture shown; false when
    // nothing was recorded (batch window open, recording off).
    bool AddHistoryEntry(bool project);
    // The paths of all valid entries, oldest first; with progress under the
    // progress service (step 27, 125 ms).
    void CreateHistoryLists(QStringList* projects, QStringList* images, bool collectProjects, bool collectImages,
                            bool progress);
    void ClearHistoryFolder();
    // The store's counter, validity, readers (entry file path, defaults for
    // missing keys), duplicate removal and trimming (files/history).
    unsigned GetHistoryIndex() const;
    void SetHistoryIndex(unsigned index);
    bool IsHistoryEntryProject(unsigned n) const;
    bool IsHistoryEntryValid(unsigned n) const;
    static bool IsHistoryFileValid(const QString& entryPath);
    static QString GetHistoryDateTime(const QString& entryPath);
    static int GetHistoryImageCount(const QString& entryPath);
    static qint64 GetHistoryNumberOfDay(const QString& entryPath);
    static QString GetHistoryCameraData(const QString& entryPath);
    static int GetHistoryWidth(const QString& entryPath);
    static int GetHistoryHeight(const QString& entryPath);
    static QString GetHistoryProjectPath(const QString& entryPath);
    static QStringList GetHistoryImagePaths(const QString& entryPath);
    void RemoveDuplicateHistoryEntries(unsigned n);
    void CleanupHistoryEntries();
    // Writes the project at the document's m_strProjectPath with its data folder and, while
    // the undo-save option is on, the undo levels; true when the project
    // file was written (then the save action is disabled). A failure is
    // reported in the progress window and leaves an older file as it was.
    bool WriteProjectFile();
    // The moment and locale whose long formats date history entries (the
    // system clock and locale unless a test sets them).
    std::function<QDateTime()> m_fnHistoryNow;
    QLocale m_historyLocale = QLocale::system();
    // ---- saving the result image (mainwindow_result.cpp) ----
    // The save dialog's six entries, joined by ";;".
    static QString ResultSaveFilter();
    // The format code of a chosen path (0..9), -1 for an ending of no code.
    static int ResultFormatCode(const QString& path);
    // The dialog entry preselected for a code; empty outside 0..9.
    static QString ResultFormatFilterText(int code);
public slots:
    // An empty path asks with the save dialog; sendTo writes a fixed path
    // without touching the remembered format. True when a file was written.
    bool saveResultImage(QString path, bool sendTo);
    bool saveResultImage(QString path) { return saveResultImage(path, false); }
    bool saveResultImage() { return saveResultImage(QString(), false); }
    void OnImageCrop();
public slots:
    // Asks for a project file and writes it; false when cancelled or failed.
    bool saveProjectAs();
    bool copyDir(const QString& source, const QString& destination, bool overwrite);
    bool removeDir(const QString& folder);
    // Deletes the undo levels of the user folder (the close handling).
    void clearUndo();
public:

    // ---- members other parts reach ----
    // The photo being edited and its runs; the window fills its inputs,
    // shows its results and tells it the stage.
    kfdocument::CEditDocument& Document() { return m_Document; }
    const kfdocument::CEditDocument& Document() const { return m_Document; }
    // The working buffers of the document's runs: the main run's result that
    // the preview, the histograms and a save read, and its preset tiles.
    const kfpipeline::CRunState& RunState() const { return m_Document.RunState(); }
private:
    kfdocument::CEditDocument m_Document;
    // The hosts this window installed into the layers below it.
    kfmain::CInstalledHosts m_Hosts;
    SelectivePainting::IPainterHost* m_pPainterHost = nullptr;
public:
    // Work docks; each subsystem that builds its dock narrows the type.
    // The merge operator dock; null until it is built (or when a test put a
    // stand-in in its place).
    HDROperatorDockWidget* OperatorDock() const;
    HDRDockWidget* m_pExposureSeriesDock = nullptr;
    HDRDockWidget* m_pHDROperatorDock = nullptr;
    HDRDockWidget* m_pExifDock = nullptr;
    HDRDockWidget* m_pHistogramDock = nullptr;
    HDRDockWidget* m_pPresetsDockWidget = nullptr;
    HDRPostProcessingDockWidget* m_pPostProcessingDockWidget = nullptr;
    QDockWidget* m_pInfoDockWidget = nullptr;
    QDockWidget* m_pInfoDockWidgetStart = nullptr;
    QDockWidget* m_pCompareDock = nullptr;
    QDockWidget* m_pTimelineDock = nullptr;

    HDROptionsWindow* m_pOptionsWindow = nullptr;
    HDRWelcomeWindow* m_pWelcomeWindow = nullptr;
    HDRRAWDevelopmentWindow* m_pRAWDevelopmentWindow = nullptr;
    HDRAboutWindow* m_pAboutWindow = nullptr;
    HDRShortcutWindow* m_pShortcutWindow = nullptr;
    HDRRawformatWindow* m_pRawformatWindow = nullptr;
    QDialog* m_pGradientWindow = nullptr;
    HDRStyleSelectWindow* m_pStyleSelectWindow = nullptr;
    QDialog* m_pPanoramaView = nullptr;
    HDRHistoryView* m_pHistoryView = nullptr;
    QDialog* m_pAlgorithmBrowser = nullptr;
    QDialog* m_pGeometryPainter = nullptr;
    QDialog* m_pStencilPainter = nullptr;
    QDialog* m_pSequencePlayer = nullptr;
    QDialog* m_pRawModule = nullptr;
    QDialog* m_pTextureSelector = nullptr;
    HDRStatisticWindow* m_pStatisticWindow = nullptr;
    QDialog* m_pBenchmarkWindow = nullptr;
    QDialog* m_pCropWindow = nullptr;
    QDialog* m_pCropWindowSeries = nullptr;
    QDialog* m_pBatchWindow = nullptr;
    // The main window's close box was pressed while the batch window was
    // open: once that window has closed, this one closes.
    bool m_bCloseAfterBatchWindow = false;
    QDialog* m_pPresetCombineWindow = nullptr;
    HDRImagePreview* m_pImagePreview = nullptr;
    HDRStatistic* m_pHDRStatistic = nullptr;

    QString m_strUserFolder;
    QString m_strSourcePath, m_strImportApplication, m_strPluginType, m_strExportImage, m_strImportPath,
        m_strExportPath;
    QString m_strImageOpenFilter, m_strImageSaveFilter, m_strProjectOpenFilter, m_strProjectSaveFilter;
    int m_iSaveMode = kfmodel::kLosslessCodingMode;
    bool m_bWelcomeShown = false;
    bool m_bTexturesLoaded = false;
    bool m_bFitOnFirstResult = true;
    // The state a new photo was prepared in (prepareSeries).
    kfdocument::SMergeSettings m_PreparedMerge;
    bool m_bPreparedInPreviewMode = false;
    // Messages kept while a job ran, and their idle check.
    QStringList m_DeferredMessages;
    QTimer* m_pDeferredMessageTimer = nullptr;
    // The window was asked to close during a job: the job is stopped and the
    // close follows once the program is idle (closeEvent).
    bool m_bCloseRequested = false;
    QTimer* m_pCloseTimer = nullptr;
    // The close stopped the single-instance channel's listening (given back
    // when the close is cancelled).
    bool m_bListeningStoppedForClose = false;
    QString m_strOSVersion;
    QString m_strOpenCLVersion;
    QString m_strCaptionSuffix;
    QString m_strHomepageUrl;
    QString m_strUpdatePageUrl;
    QStringList m_listLumoraNames;
    QStringList m_lstAddonsActivated, m_lstAddonsDeactivated;
    QString m_strStartPage;
    double m_dDownloadStart = 0.0;

    // The EXIF and histogram docks float at their default places, beside the
    // post-processing dock on the window's right: places taken from the
    // window once it shows (a floating dock placed before lands in the
    // screen's corner), when either dock first shows or the layout is kept.
    void placeSideDocks();
    bool m_bSideDocksUnplaced = false;
    // Asked to show while the window was hidden: they show with it.
    bool m_bExifDockWaits = false;
    bool m_bHistogramDockWaits = false;

    // Full-screen state.
    QRect m_rectNormalGeometry;
    bool m_bWasMaximized = false;
    enum EFullscreenFlag {
        eFsExposure, eFsOperator, eFsPresets, eFsPostProcessing, eFsHistogram, eFsExif, eFsInfo, eFsToolBar,
        eFsCompare, eFsTimeline, eFsCount
    };
    bool m_bFullscreenVisible[eFsCount] = {};

    // Theme (filled by the theme engine).
    int m_iStyleCode = 0;
    int m_iStyleColor = 0;
    bool m_bStyleBorder = true;
    int m_iStyleFontSize = 1;

    // Pixmap bridge (worker threads).
    GUI::SThreadSafePixmap* m_pPixmapRequest = nullptr;
    QMutex m_PixmapMutex;
    QWaitCondition m_PixmapWaitCondition;
    bool m_bPixmapDone = false;

    // ---- actions ----
    QAction *newProjectAct = nullptr, *openProjectAct = nullptr, *example1Act = nullptr, *example2Act = nullptr,
            *example3Act = nullptr, *saveProjectAct = nullptr, *saveProjectAsAct = nullptr,
            *loadImageAct = nullptr, *exposureSeriesBrowseAct = nullptr, *historyShowAct = nullptr,
            *saveResultImageAct = nullptr, *printResultImageAct = nullptr, *sendResultImageToLumoraAct = nullptr,
            *sendResultImageToAct = nullptr, *setUndoAct = nullptr, *getUndoAct = nullptr,
            *timelineWindowAct = nullptr, *sequencePlayerAct = nullptr, *panoramaViewAct = nullptr,
            *compareWindowAct = nullptr, *exitAct = nullptr, *postProcessingAct = nullptr,
            *rawDevelopmentAct = nullptr, *restoreDefaultWindowStateAct = nullptr, *propertiesAct = nullptr,
            *homepageAct = nullptr, *updatePageAct = nullptr, *statisticAct = nullptr, *benchmarkAct = nullptr,
            *aboutAct = nullptr, *shortcutAct = nullptr, *rawformatAct = nullptr, *showInfoAct = nullptr,
            *showExifAct = nullptr, *showHistogramAct = nullptr, *showFullscreenAct = nullptr,
            *showHistogramMenuAct = nullptr, *styleSheet1Act = nullptr, *styleSheet2Act = nullptr,
            *styleSheet3Act = nullptr, *styleSheet4Act = nullptr, *styleSheet5Act = nullptr,
            *styleSheet6Act = nullptr, *styleSheet7Act = nullptr, *styleSheetFreeAct = nullptr,
            *fontSize1Act = nullptr, *fontSize2Act = nullptr, *fontSize3Act = nullptr, *frameColorAct = nullptr,
            *importAddonAct = nullptr, *removeAddonAct = nullptr, *infoAddonAct = nullptr,
            *createExposureSeriesAct = nullptr, *exportExposureSeriesAct = nullptr, *batchProcessingAct = nullptr,
            *batchProcessingHDR32Act = nullptr, *rawModuleAct = nullptr;
    QPushButton* logoButton = nullptr;
    GUI::CComboBox* m_pLumoraComboBox = nullptr;
    QMenu* sendResultImageToMenu = nullptr;
    QMenu *fileMenu = nullptr, *editMenu = nullptr, *viewMenu = nullptr, *extrasMenu = nullptr,
          *infoMenu = nullptr, *addonsMenu = nullptr, *projectMenu = nullptr, *styleMenu = nullptr,
          *fontMenu = nullptr;
    QToolBar* toolBar = nullptr;
    QToolBar* toolBarImage = nullptr;
    QShortcut *zoomIn = nullptr, *zoomOut = nullptr, *zoomActualSize = nullptr, *magnifierLock = nullptr;

    // ---- theme, tool bars, shortcuts and family applications ----
    // (theme/mainwindow_theme.cpp, mainwindow_toolbars.cpp,
    // mainwindow_shortcuts.cpp, mainwindow_family.cpp)
    // The style text with every tag replaced for the current theme; groups is
    // a mask of kftheme::ETagGroup bits (all by default).
    QString ReplaceStyleTags(const QString& text, int groups = 0x7FFFFFFF) const;
    QString ReplaceColorTags(const QString& text, int r, int g, int b, bool rounded, int groups) const;
    static QString ScaledColorHex(int r, int g, int b, float factor);
    int StyleCodeFromFolderSettings() const;
    int StyleColorFromFolderSettings() const;
    bool StyleBorderFromFolderSettings() const;
    int StyleFontSizeFromFolderSettings() const;
    void StyleToFolderSettings(int code, int colour, bool border, int fontSize);
    void UpdateStyleMenu();
    void UpdateFontSizeMenu();
    void UpdateSendToMenuStyle();
    void SetGreenButtonStyle(QPushButton* button);
    void SetRedButtonStyle(QPushButton* button);
    // Starts another program detached; false (and a log line) when it could
    // not be started.
    bool StartDetached(const QString& program, const QStringList& arguments);
    void StoreSelectedLumoraApplication();
    // The executables of the family applications, parallel to m_listLumoraNames.
    QStringList m_listLumoraApplications;

    // Every action of the window in creation order, with its member name.
    QList<QPair<QString, QAction*>> NamedActions() const;
    // The example a call of exampleProject asked for (1..3; 0 before any).
    int LastExampleRequested() const { return m_iLastExample; }

    // Test seam for the command-line interpretation: given the message and
    // the start-up flag, true when a project or image was loaded. Null
    // restores the program's own interpretation.
    using MessageInterpreter = std::function<bool(HDRMainWindow*, const QString&, bool)>;
    static void SetMessageInterpreterForTests(MessageInterpreter interpreter);

    // ==== image access, view refresh, pixmap bridge, post-processing and
    // exposure-stage slots (mainwindow_image.cpp, pixmap_bridge.cpp,
    // mainwindow_postprocessing.cpp, mainwindow_stages.cpp) ====
public:
    // The image getters write the buffer's size and return its first 16-bit
    // sample (not owned; valid until the next recomputation, load or change
    // of the preview mode); null and 0 by 0 when there is none.
    unsigned short* GetCurrentImage(int& width, int& height) const;
    unsigned short* GetHDRImage(int& width, int& height) const;
    unsigned short* GetMasterImage(int& width, int& height) const;
    unsigned short* GetResultImage(int& width, int& height) const;
    // The before and after pictures of the preview's swap view (null when
    // there is nothing to show).
    QPixmap CreateSwapBeforePixmap();
    QPixmap CreateSwapAfterPixmap();
    // Switches: show the displayed exposure, renew the preview picture,
    // rebuild the exposure thumbnails.
    void RefreshView(bool showDisplayed, bool renew, bool thumbnails);
    // Opens the selective painter on the current result, window-modal
    // without blocking; Accept puts the painted result in place of the
    // result and shows it, Cancel leaves it. Null without a result image.
    CSelectivePainter* OpenSelectivePainter();
    void RefreshCompareDock();
    void RefreshExposureDock();
    void FitPreviewOnFirstResult();
    // Milliseconds before a progress window shows: 0 above the preview
    // megapixel budget, else 500.
    int GetProgressDelay() const;
    // Any thread: the record's pixmap is set on return (null while the
    // program is shutting down).
    void CreatePixmapThreadSafe(GUI::SThreadSafePixmap* request);
    // Histogram pictures of an exposure or the series, or (use-result) of the
    // post-processing result, into the histogram dock or the preview.
    void UpdateHistogramPixmaps(IExposure* image, bool useResult, int width, int height, bool toDock);
    // After loading exposures (false, false) or a project (true, its stage).
    void SwitchToWorkingView(bool fromProject, bool postProcessingStage);
    // Copies the merge operator into the series, creating the series first
    // when there is none; false when the RAW development was cancelled.
    // askPreparation false: the preparation dialog was already answered.
    bool PrepareSeriesForOperator(bool askPreparation = true);
    // The preparation dialog shown before new pictures are loaded, when the
    // options ask for it; false when the user cancelled it.
    bool AskImportPreparation();
    // The exposure stage: the exposure dock is shown (its own visibility).
    bool IsExposureStage() const;
    // The picture last handed to the central preview and the histogram
    // picture last made for the dock or the preview.
    QPixmap LastViewPixmap() const { return m_LastViewPixmap; }
    QPixmap LastHistogramPixmap() const { return m_LastHistogramPixmap; }
    // The size of the histogram dock's picture area.
    QSize HistogramAreaSize() const;
    // Where printing draws an image into the printer's viewport: fitted with
    // its aspect ratio, 15 device units inside on every side.
    static QRect PrintTargetRect(const QRect& viewport, const QSize& image);
    // Switches the preview mode the one way every caller takes: through the
    // central preview's preview-mode button, whose toggle sets the mode and
    // recomputes, so that the button, the mode and the picture agree.
    void TogglePreviewModeSwitch();
    // After a stopped run the picture on show is marked outdated; this
    // computes it anew (as a refresh does). False when that run was
    // stopped as well.
    bool RenewOutdatedResult();

public slots:
    void showResultImage();
    void updateCurrentPostProcessing();
    void updatePostProcessing(CPostProcessing* stack, HDRPresetGroupBox* tile, bool tileOnly);
    void updatePostProcessing(CPostProcessing* stack, HDRPresetGroupBox* tile);
    void postProcessing();
    void refreshClicked();
    void realTimeModeToggled(bool on);
    void previewModeToggled(bool on);
    void showLimitsClicked();
    void showHeatmapClicked();
    void geometryClicked();
    void properties();
    void Mirror();
    void Flip();
    void RotateLeft();
    void RotateRight();
    void printResultImage();
    // Ends every pending and later worker request of the bridge.
    void EndPixmapRequests();

    void activateExposure(CExposure* exposure, bool on);
    void syntheticExposure(CExposure* exposure);
    void deleteExposure(CExposure* exposure);
    void displayExposureColour(CExposure* exposure);
    void displayExposureWeightmap(CExposure* exposure);
    void globalWeightChanged(CExposure* exposure, float weight);
    void synExposureValueChanged(CExposure* exposure, float value);
    void weightSliderUpdated();
    void operatorUpdated();
    void operatorUpdatedForced();
    void RecalculateHDR(bool refresh);
    void AutoDeGhost(bool rerunOperator);
    void ResetDeGhosting(bool rerunOperator);
    void UpdateOperatorIfLoaded();
    void editExposureLatitude();
    void editWeightMaps(bool unused);
    void rawDevelopment();
    // A RAW adjustment block of 308 bytes.
    void ApplyRawDevelopment(const void* rawModuleData);

public:
    // Worker requests of the bridge waiting for the GUI thread, each with a
    // record of its own (under m_PixmapMutex).
    QList<SPixmapRequest*> m_PixmapQueue;
    bool m_bPixmapShutdown = false;  // under m_PixmapMutex
    // The RAW development dialog's confirmed flag (true until the dialog exists).
    bool m_bRawDevelopmentConfirmed = true;

private:
    void markChanged(bool changed);
    void showViewPixmap(const QPixmap& pixmap);
    void clearView();
    // The exposure's weight map at natural size for the view, from the
    // full-size maps where the preview mode asks for them (a photo alone in
    // its series has them made).
    QPixmap weightMapView(CExposure* exposure);
    void showPostProcessingResult();
    void postProcessingCompanions();
    void postProcessingProgressTexts();
    // The document's main run, with the dock's controls passing input.
    void mainRun(CPostProcessing* stack);
    // A run's inputs, read from the post-processing dock, the options and
    // the stencil painter before it starts.
    kfpipeline::SRunInputs runInputs() const;
    // A main run's bookkeeping before it starts: fit of the first result,
    // save action, change count, timeline selection, title.
    void mainRunBookkeeping();
    // After a run: its measurements to the dock and, when it was stopped,
    // the preview's marks.
    void takeRunOutputs(const kfpipeline::SRunOutputs& outputs);
    // The outdated note for the stage shown: in the post-processing stage it
    // names the command that saves (which computes the picture first) and
    // the next change of a setting, the only ways to renew the picture there;
    // the exposure stage shows the series, not the computed picture, and no
    // note.
    void updateOutdatedNote();
    // The document's signals to the preview, the docks and the bookkeeping.
    void connectDocument();
    // The main buffer's histogram into the histogram dock.
    void showResultHistogram();
    bool seriesImage(const unsigned short*& buffer, int& width, int& height) const;
    void refreshHistogramOf(IExposure* image);
    void setResultActionsEnabled(bool enabled);
    void connectExposureStage();
    void installToolDialogSafetyQuestions();
    void installSelectivePainterHost();
    kfdocument::SMergeSettings mergeSettings() const;
    void showDisplayedExposure(CExposure* exposure, bool colour);
    void turnImage(int step, const char* title, const char* counter, void (CExposureSeries::*turn)(),
                   bool guarded);
    void connectImageSlots();

    QPixmap m_LastViewPixmap;
    // Pictures the view was given so far (showViewPixmap).
    quint64 m_iViewPixmapsShown = 0;
    QPixmap m_LastHistogramPixmap;
    // ==== end of image access, view refresh and slots ====

signals:
    void CreatePixmapThreadSafeSignal();

public slots:
    // Theme and family-application slots (see the block above).
    void styleSheetActClicked();
    void SelectedLumoraComboBoxChanged(int index);

    void CreatePixmapThreadSafeSlot();
    // The command line of a second start, forwarded by the single-instance channel.
    void receiveMessage(QString message);
    // A message that came while a job ran: interpreted, in order, once the
    // program is idle again.
    void deferMessage(const QString& message);
    // One line of a command line, a second start or a dropped hand-off
    // file; true when something was loaded (mainwindow_load.cpp).
    bool InterpretReceivedMessage(const QString& message, bool startup);

    // ---- opening images and image lists (mainwindow_load.cpp) ----
    // An empty path or list asks with a file dialog; forceNewProject
    // replaces the open project: the question about its unsaved work comes
    // first (its cancel ends the load before anything is done), the project
    // itself is closed only once the new photo is complete. True when a
    // series was loaded.
    bool loadImageFromAction(QString path = QString(), bool forceNewProject = true);
    bool loadImage(QString path = QString(), bool forceNewProject = true);
    bool loadExposureLatitudeFromAction(QStringList paths = QStringList(), bool forceNewProject = true);
    bool loadExposureLatitude(QStringList paths = QStringList(), bool forceNewProject = true);
public:
    bool loadExposureLatitudeVecSExp(VecSExp& list, bool forceNewProject = true, bool preparationAnswered = false);
    // A new photo is built beside the open one, in a detached series, under
    // one progress window with a stop button (decoding, conversion, first
    // result); null when it was stopped, replaced by a second start's file or
    // gave no picture, with everything of the open photo as it was.
    std::unique_ptr<CExposureSeries> prepareSeries(VecSExp& list);
    // The prepared series becomes the document's (the open project is closed
    // already): the working view, the history entry, the title.
    bool installPreparedSeries(std::unique_ptr<CExposureSeries> prepared);
    // The merge settings the operator dock holds after a new project's
    // reset (what a photo that opens a new project is merged with); the dock
    // itself is left as it is.
    kfdocument::SMergeSettings newProjectMergeSettings();
    // The steps of a load's progress window.
    int loadSteps() const;
    static void logLoadStopped(const QString& path);
    // What follows a series load: statistics, working view, history, title.
    void finishSeriesLoad();
    // Decodes the listed files into their entries' bitmaps under a progress
    // window with a stop button; drops the entries that gave no picture or
    // one the series refuses for its size (with the refusal in the log).
    // False, with nothing decoded kept, when the user stopped it or no
    // picture is left.
    bool decodeAhead(VecSExp& list);
    static void unloadDecoded(VecSExp& list);
    // The question about the open project's unsaved work (when there is
    // any and asking is on); false when the user cancelled.
    bool AskAboutUnsavedWork();
    // A load that replaces the open photo asks about its unsaved work once,
    // first of all (before its file dialog and any decoding); the answer
    // holds until the outermost load ends, so newProject does not ask again.
    struct SUnsavedWorkAnswer;
    bool m_bUnsavedWorkAnswered = false;
    // A load whose question was answered gave way to a second start's newer
    // file: the answer holds for that file's load too (the photo it was
    // given for is still the open one), and for nothing after it.
    bool m_bUnsavedWorkCarried = false;
public slots:

    void exit();
    void exampleProject();

    // ---- the project's life: new, close, recover, undo, history, open and
    // save (mainwindow_project.cpp) ----
    // false when the user cancelled the question about unsaved work.
    bool newProject();
    bool newProjectFromAction();
    // An empty path asks with the open dialog; true when the project loaded.
    bool openProject(QString path = QString());
    bool openProjectFromAction(QString path = QString());
    // true when the project was written.
    bool saveProject();
    bool saveProjectUndo();
    void setUndo();
    void getUndo();
    void historyShow();
public:
    // 1 saved, 0 not saved, -1 cancelled (also when the save failed).
    int UnsavedProjectPrompt();
    // Writes the open project to the path without any question; false when
    // there is none or it could not be written. Safe inside the crash handler.
    bool SaveRecoveryProject(const QString& path);
    // Reads the project at the document's m_strProjectPath; true when it loaded.
    bool LoadProjectFile();
    bool OpenHistoryEntry(const QString& path);
    // The program folder (examples): KEENFRAME_PROGRAM_DIR when set.
    static QString ProgramFolder();
    // The highest undo level of a project's data folder that can be taken
    // over: the stored level, bounded by the temp folders really present.
    static int RecoverableUndoLevel(const QString& dataFolder, int stored);
    // The pixel-file coding a project names in "SaveMode"; -1 when the key
    // is missing or no valid mode.
    static int ProjectSaveMode(const QVariant& stored);
    static constexpr int kMaxUndoLevel = 49999;
private:
    void clearUndoLevels();
    // Fills the timeline with the levels 0..level of the user folder.
    void AddRecoveredUndoPoints(int level);
    ITimelineHost* m_pTimelineHost = nullptr;
    // The file and project actions to their slots.
    void connectFileSlots();
    // Copies a project's undo levels (its data folder's temp0..N) into the
    // user folder and rebuilds the timeline.
    void RecoverUndoLevels(const QString& dataFolder);
public slots:

    void restoreDefaultWindowState();
    void resetWindowState();
    void dockVisibilityChanged(bool visible);
    void highlightPresetsDockWidget();
    void highlightPostProcessingDockWidget();
    void showHistogram();
    void updateHistogram();
    void showInfoClicked();
    void showInfoClickedExternal(bool on);
    void infoDockClosed();
    void showExifClicked();
    void exifDockClosed();
    void showHistogramClicked();
    void histogramDockClosed();
    void OnCompareWindowAct();
    void OnCompareWindowClosed();
    void OnTimelineWindowAct();
    void OnTimelineWindowClosed();
    void showFullscreenClicked();
    void frameColorClicked(bool ambient);
    void presetCombineClicked();
    void showWelcomeWindow();
    void statistic();
    void about();
    void shortcut();
    void rawformat();
    void sequencePlayer();
    void panoramaView();
    void benchmark();
    void help();
    void rawModule();
    void batchProcessing();
    void batchProcessingHDR32();
    void exposureSeriesBrowse();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The close box's request while the batch window blocks this window
    // (app/blocked_close.h): the batch window's run stops, that window
    // closes, then this one (mainwindow_state.cpp).
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    // A dropped project, hand-off file, image or folder (mainwindow_load.cpp).
    void dropEvent(QDropEvent* event) override;
    // During a job: stops it and closes once it has ended. Then: stops
    // taking later starts' files, asks about unsaved work, clears the undo
    // levels and keeps the window state (mainwindow_project.cpp).
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBars();
public:
    // The main tool bar's start set (no image) or working set.
    void FillMainToolBar(bool working);
private:
    void createShortCuts();
    void buildFileFilters();
    void LoadAllLumoraSeriesIniInformation();
    void LoadAllLinkIniInformation();
    void setStyleSheetFromCSS();
    void askForRecoveryProject(QString& commandLine, bool& asked, bool& answeredYes);
    void removeRecoveryProject();

    // Creation of the docks and windows of the features still to come; each
    // leaves its members null until its feature exists (mainwindow_parts.cpp).
    void createExposureDock();
    void createHDROperatorDock();
    void createExifDock();
    void createHistogramDock();
    void createPostProcessingDock();
    void createPresetDock();
    void createInfoDock();
    void createInfoDockStart();
    void createRAWDevelopmentWindow();
    void createRawformatWindow();
    void createGradientWindow();
    void createPanoramaWindow();
    void createHistoryWindow();
    void createAlgorithmBrowserWindow();
    void createGeometryPainterWindow();
    void createStencilPainterWindow();
    void createSequencePlayerWindow();
    void createCompareDock();
    void createTimelineDock();
    void createRAWModule();
    void createTextureSelector();
    void createBenchmarkWindow();
    void createCropWindows();
    void createBatchWindow();
    void createPresetCombineWindow();
    void createImagePreview();

    void openBatchWindow(int refusal, const char* counter, int browserMode, int hdr32Mode);
    void pausePresets();
    void resumePresets();
    void countStatistic(const char* name);
    // "N ms - text" on standard output, N the whole milliseconds since start.
    static void logStep(double start, const char* text);

    int m_iLastExample = 0;

    // Theme and family-application helpers (see the public block).
    void ReadThemeFromFolderSettings();
    QList<QAction*> StyleActions() const;

    // ==== add-on packages and texture loading (addons/) ====
public:
    // The add-on table, read at start; record i belongs to the i-th installed
    // descriptor in name order.
    kf::files::addons::SAddonInfo m_aAddons[kf::files::addons::kMaxAddons];
    void ReadAddonInfo(const QString& path, kf::files::addons::SAddonInfo& record) const;
    bool IsAddonActive(int index) const;
    QString GetAddonPPXml(int index) const;
    QString GetAddonPresets(int index) const;
    // The two start-up steps: unclaimed preset and texture files go, then
    // the descriptors are read and checked.
    void RemoveUnusedAddonFiles();
    void LoadAddons();
    // Imports the package whose descriptor is at path.
    void ImportAddon(QString path);
    void importAddonClicked();
    void infoAddonClicked();
    void removeAddonClicked();
    // The text of the information box (HTML).
    QString AddonInformationText() const;
    // Fills the texture slots of every group an active add-on asks for.
    void LoadAllTextures();
    void LoadTexture(const QString& fileName, int slot, int width, int height, int bytesPerPixel, int previewKind,
                     bool to8Bit);
    // The first of the three texture folders that holds fileName; empty when
    // none does.
    QString FindTextureFile(const QString& fileName) const;
    // Whether an active add-on asks for texture group g (kfaddons::ETextureGroup).
    bool IsTextureGroupFlagged(int group) const;

    // ==== link file, web pages and downloaded texts (web/) ====
    void UpdateStartPage();
    void OpenHomepage();
    void homepage();
    void updatePage();
    void brelmontLogo();
    void getDownloadedWelcomeText();
    void getDownloadedVersionText();
    void getDownloadedStatText();
    // The maker's download folder (ends in "/").
    QString WebBase() const;
    // The product name keying the version list ("Keenframe Standard").
    static QString ProductName();
    QString m_strNewsText;
    QString m_strVersionNotice;
    FileDownloader* m_pWelcomeDownloader = nullptr;
    FileDownloader* m_pVersionDownloader = nullptr;
    FileDownloader* m_pStatDownloader = nullptr;

private:
    void startWelcomeDownload();
    void startVersionDownloads();
};

// The program-wide main-window pointer.
extern HDRMainWindow* g_pMainWindow;

namespace kfmain {
// Registers the main window with program start.
void InstallMainWindow();
// Makes the run's texture hook the window's (the add-on texture groups);
// null restores the default.
void InstallTextureSlots(HDRMainWindow* window);
}  // namespace kfmain
