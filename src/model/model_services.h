// Services the exposure model calls into but does not own: the progress
// window, the GUI-thread pixmap bridge, the import corrections, the colour
// conversion of an import, the merge, the pixel-file coding and the RAW
// adjustment chain. Each is a small interface
// with a default that does nothing visible, so the model runs headless; the
// application installs the real implementations at start-up.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <vector>

#include "platform/default_hooks.h"

class CExposure;
class CExposureSeries;

namespace kfmodel {

// Progress window of the running job. Steps and fractions follow the
// program's progress service; messages of type error are shown to the user.
class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    virtual void setTitle(int step, const QString& title) {
        kf::hooks::NoteDefault("IProgressSink::setTitle");
        (void)step;
        (void)title;
    }
    virtual void info(int step, const QString& text, float fraction) {
        kf::hooks::NoteDefault("IProgressSink::info");
        (void)step; (void)text; (void)fraction;
    }
    virtual void error(int step, const QString& text) {
        kf::hooks::NoteDefault("IProgressSink::error");
        (void)step;
        (void)text;
    }
    virtual void progress(int step, float fraction) {
        kf::hooks::NoteDefault("IProgressSink::progress");
        (void)step;
        (void)fraction;
    }
};

// Creates a pixmap from a finished ARGB32 image on the GUI thread (the main
// window's thread-safe pixmap bridge). The default converts on the calling
// thread when that is the application's thread and returns a null pixmap
// otherwise (a QPixmap must never be made on a worker thread).
class IPixmapFactory {
public:
    virtual ~IPixmapFactory() = default;
    virtual QPixmap fromImage(const QImage& image);
    // For a GUI thread that must wait (for the run lock, for a worker):
    // serves one worker request waiting for the GUI thread, so that the
    // worker it waits for is not itself waiting for it. Returns whether it
    // served one. The default has no waiting requests: it makes no pixmap
    // off the GUI thread.
    virtual bool servePendingRequest() { return false; }
};

// Settings of the RAW development (preparation) dialog that loading reads.
// The defaults are the dialog's defaults.
struct SImportSettings {
    bool rotateByExifOrientation = false;  // orientation check box (unchecked)
    int scalePercent = 100;                 // scale spin box
    int scaleFilter = 4;                    // scale combo box index ("O-Spline")

    // Alignment group and its five correction check boxes (shift, rotation,
    // zoom, detail, micro detail), all off.
    bool alignment = false;
    bool alignShift = false;
    bool alignRotation = false;
    bool alignZoom = false;
    bool alignDetail = false;
    bool alignMicroDetail = false;
    bool alignGenetic = false;
    bool autoCrop = false;
    // Quality 0 fast, 1 normal, 2 high, 3 ultra (the normal button is checked).
    int alignmentQuality = 1;
    float searchRadius = 0.5f;  // search-radius slider, 0..1 (50 %)
    float accuracy = 0.5f;      // accuracy slider, 0..1 (50 %)
    int reduceArtifacts = 0;    // reduce-artifacts combo box index
    // Exposure optimisation group (off) with its exposure check box (on).
    bool optimize = false;
    bool optimizeExposure = true;
    // De-ghosting group (off), its local check box (on) and strength (50 %).
    bool deGhost = false;
    bool deGhostLocal = true;
    float deGhostStrength = 0.5f;
    // De-ghosting intensity slider, 0..1 (0.5: each weight correction about
    // as painted); the merge shapes its correction table with it.
    float deGhostIntensity = 0.5f;
    // Conversion of a loaded image (each runs only while its group is checked).
    bool denoise = false;                   // denoise group
    int denoiseQuality = 0;                 // 0 normal, 1 high, 2 ultra
    float denoiseSharpness = 24.0f / 99.0f; // denoise slider, normalised (25 of 1..100)
    bool denoiseDark = true;                // "dunkle Bilder stärker entrauschen"
    bool denoiseHotPixels = false;          // "Hotpixel korrigieren"
    bool optimizeDarkAreas = false;         // optimisation group and "dunkle Bereiche farblich optimieren"
    bool whiteBalance = false;              // white-balance group
    float whiteBalanceKelvin = -1.0f;       // colour temperature; below 0 means automatic
    bool colorSpace = false;                // colour-space group: the space pictures are brought into
    int colorSpaceIndex = 1;                // 0 sRGB (no conversion) .. 15
};

class IImportSettingsProvider {
public:
    virtual ~IImportSettingsProvider() = default;
    virtual SImportSettings settings() const {
        kf::hooks::NoteDefault("IImportSettingsProvider::settings");
        return SImportSettings();
    }
};

// Conversion and import corrections that need operators or the alignment:
// denoise, white balance, colour space (on one converted exposure) and
// alignment, latitude optimisation, de-ghosting (on the whole series). The
// default converts by the import settings (ConvertImport) and leaves the
// series as it is.
class IImportCorrections {
public:
    virtual ~IImportCorrections() = default;
    virtual void convert(CExposure* e);
    virtual void applyImportOptions(CExposureSeries* s, CExposure* e) {
        kf::hooks::NoteDefault("IImportCorrections::applyImportOptions");
        (void)s;
        (void)e;
    }
    virtual void automaticDeGhosting(CExposureSeries* s, float strength) {
        kf::hooks::NoteDefault("IImportCorrections::automaticDeGhosting");
        (void)s;
        (void)strength;
    }
    // Global weight of an exposure by its congruence with the master (0..1).
    virtual float congruenceWeight(CExposureSeries* s, CExposure* e) {
        kf::hooks::NoteDefault("IImportCorrections::congruenceWeight");
        (void)s;
        (void)e;
        return 1.0f;
    }
};

// Conversion of an imported exposure's picture into one of the options
// dialog's colour spaces (1 .. kColorSpaceCount - 1 of
// model/import_conversion.h). It needs colour profiles, which the model does
// not build: from the space the picture is in (the exposure's
// m_iColorSpace), or for -1 from its file's own colour profile (sRGB when it
// has none that describes RGB). Returns whether the picture is now in
// `space`; false leaves it as it was (*why tells why). The default converts
// nothing.
class IColorConversion {
public:
    virtual ~IColorConversion() = default;
    virtual bool convert(CExposure* e, int space, QString* why) {
        kf::hooks::NoteDefault("IColorConversion::convert");
        (void)e;
        (void)space;
        if (why) *why = QStringLiteral("no colour conversion installed");
        return false;
    }
};

// Merge of the active exposures into the series' result image, for the
// preview (preview == true) or the full size. Returns false when it did not
// fill the result; the series then copies its master.
class IMergeEngine {
public:
    virtual ~IMergeEngine() = default;
    virtual bool merge(CExposureSeries* s, bool preview) {
        kf::hooks::NoteDefault("IMergeEngine::merge");
        (void)s;
        (void)preview;
        return false;
    }
    // Computes the full-size weight maps of the active exposures that have
    // none (a single exposure's merge keeps none), as the full-size merge
    // computes them, with zero corrections where none are held. False when
    // they could not be had.
    virtual bool buildWeightMaps(CExposureSeries* s) {
        kf::hooks::NoteDefault("IMergeEngine::buildWeightMaps");
        (void)s;
        return false;
    }
};

// Coding of an exposure image for its pixel file (mode = the project's coding
// mode). encode codes a copy: dst receives src coded, src is never touched
// (the coding is lossy, and the working image must not degrade with every
// save). decode restores a read image in place. Both return 0 on success and
// non-zero when the coding could not run completely (then nothing may be
// written, or the read image is unusable). The default copies and keeps.
class IBufferCodec {
public:
    virtual ~IBufferCodec() = default;
    virtual int encode(const unsigned short* src, unsigned short* dst, int w, int h, int mode);
    virtual int decode(unsigned short* rgb, int w, int h, int mode) { (void)rgb; (void)w; (void)h; (void)mode; return 0; }
};

// The pixel files of one exposure of a project: the image file (empty: the
// exposure keeps no pixels of its own) and the correction-map file (empty:
// none), the coding mode, and what the work gives back: the digests of the
// files written or read and the status (0, or the bits kPixelFileImageFailed
// and kPixelFileMapFailed).
struct SPixelFileTask {
    CExposure* exposure = nullptr;
    QString imageFile;
    QString mapFile;
    int mode = 8;
    QString imageDigest;
    QString mapDigest;
    int result = 0;
};
constexpr int kPixelFileImageFailed = 1;
constexpr int kPixelFileMapFailed = 2;

// Runs the pixel-file work of a project's exposures. The default works
// through the list on the calling thread; the application installs the job
// pool, which writes or reads every exposure's files at once.
class IPixelFileJobs {
public:
    virtual ~IPixelFileJobs() = default;
    virtual void write(std::vector<SPixelFileTask>& tasks);
    virtual void read(std::vector<SPixelFileTask>& tasks);
};

// The fixed chain of RAW-adjust operators run on a buffer in place
// (dst already holds the source). The default runs nothing.
class IRawAdjustChain {
public:
    virtual ~IRawAdjustChain() = default;
    virtual void run(const void* values77, int width, int height, unsigned short* dst, int progressStep,
                     float progressStart, float progressShare, float divisor) {
        (void)values77; (void)width; (void)height; (void)dst; (void)progressStep;
        (void)progressStart; (void)progressShare; (void)divisor;
    }
};

// The program's usage statistics, for what the model itself counts (the
// size of the largest picture loaded). Callable from any thread.
class IUsageCounter {
public:
    virtual ~IUsageCounter() = default;
    virtual void count(const char* name, int value) {
        kf::hooks::NoteDefault("IUsageCounter::count");
        (void)name;
        (void)value;
    }
};

// Installed services; passing null restores the default. The objects are not
// owned by the model.
IProgressSink& Progress();
void SetProgressSink(IProgressSink* sink);
IPixmapFactory& Pixmaps();
void SetPixmapFactory(IPixmapFactory* f);
IImportSettingsProvider& ImportSettings();
void SetImportSettingsProvider(IImportSettingsProvider* p);
IImportCorrections& ImportCorrections();
void SetImportCorrections(IImportCorrections* c);
IColorConversion& ColorConversion();
void SetColorConversion(IColorConversion* c);
IMergeEngine& Merge();
void SetMergeEngine(IMergeEngine* m);
IBufferCodec& BufferCodec();
void SetBufferCodec(IBufferCodec* c);
IPixelFileJobs& PixelFileJobs();
void SetPixelFileJobs(IPixelFileJobs* j);
IRawAdjustChain& RawAdjustChain();
void SetRawAdjustChain(IRawAdjustChain* c);
IUsageCounter& Usage();
void SetUsageCounter(IUsageCounter* c);

// The program's preview mode: callers and the model use the preview buffers
// while it is on.
bool PreviewMode();
void SetPreviewMode(bool on);

// The options window's gamma check box: views are rendered with the display
// gamma while it is on.
bool DisplayGamma();
void SetDisplayGamma(bool on);

// The coding mode of the pixel files written with a project: exact row
// deltas and byte planes, so a saved project gives back every sample.
constexpr int kLosslessCodingMode = 17;

// The main window's project coding mode for pixel files (kLosslessCodingMode
// when a project is written, from the "SaveMode" key or 3 when a project is
// read).
int ProjectCodingMode();
void SetProjectCodingMode(int mode);

// A project save writes its pixel files under their names with this suffix
// added, and the project writer renames them into place only after the
// project file that names their digests is in place; empty: the files are
// written under their own names. Set and read on the saving thread.
QString PixelFileStaging();
void SetPixelFileStaging(const QString& suffix);
// Whether a pixel file of the last series save failed.
bool PixelFileSaveFailed();
void SetPixelFileSaveFailed(bool failed);

// The main window's change counter (window title, timeline).
int ChangeCounter();
void CountChange();
// Back to 0 for a new project.
void ResetChangeCounter();
// A new undo level starts the count again at its own value.
void SetChangeCounter(int value);

// Program-wide border colour of the last rendered view (46, 46, 46 reset).
void GetBorderColor(unsigned char* r, unsigned char* g, unsigned char* b);
void SetBorderColor(unsigned char r, unsigned char g, unsigned char b);

}  // namespace kfmodel
