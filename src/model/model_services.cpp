/*
 * Keeps the services and program-wide settings that the model reads through free functions. Each
 * service has a slot for an installed object and a static default; the accessor returns the first
 * if set, else the second, so callers always get a usable reference. The default methods that need
 * other model code, for pixel files and import conversion, are defined here too. Most settings are
 * separate atomics: each is read and written whole, but nothing ties two of them together.
 */
#include "model/model_services.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstring>

#include "model/exposure_series.h"
#include "model/import_conversion.h"

namespace kfmodel {

QPixmap IPixmapFactory::fromImage(const QImage& image) {
    // Without an application object there is no GUI thread to compare with, so a headless run gets
    // a null pixmap.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return QPixmap();
    return QPixmap::fromImage(image);
}

int IBufferCodec::encode(const unsigned short* src, unsigned short* dst, int w, int h, int mode) {
    (void)mode;
    // Any non-zero value tells the caller that dst was not filled.
    if (!src || !dst || w <= 0 || h <= 0) return -2;
    // Three 16-bit samples per pixel: 100 x 50 needs 100 * 50 * 3 * 2 = 30000 bytes. Widening to
    // size_t first keeps the product out of int range limits. The buffers must not overlap.
    std::memcpy(dst, src, size_t(w) * size_t(h) * 3 * sizeof(unsigned short));
    return 0;
}

// A failed task doesn't stop the loop; each keeps its own status and digests, so the caller must
// look at every result.
void IPixelFileJobs::write(std::vector<SPixelFileTask>& tasks) {
    for (SPixelFileTask& t : tasks)
        t.result = CExposureSeries::WriteExposureFiles(t.exposure, t.imageFile, t.mapFile, t.mode, &t.imageDigest,
                                                       &t.mapDigest);
}

void IPixelFileJobs::read(std::vector<SPixelFileTask>& tasks) {
    for (SPixelFileTask& t : tasks)
        t.result = CExposureSeries::ReadExposureFiles(t.exposure, t.imageFile, t.mapFile, t.mode, &t.imageDigest,
                                                      &t.mapDigest);
}
// The settings are fetched anew for each exposure, from whichever provider is installed at that
// moment.
void IImportCorrections::convert(CExposure* e) { ConvertImport(e, ImportSettings().settings()); }

namespace {
IProgressSink g_nullProgress;
IPixmapFactory g_defaultPixmaps;
IImportSettingsProvider g_defaultImportSettings;
IImportCorrections g_identityCorrections;
IColorConversion g_noColorConversion;
IMergeEngine g_noMerge;
IBufferCodec g_identityCodec;
IRawAdjustChain g_noRawChain;
IPixelFileJobs g_serialPixelFiles;
IUsageCounter g_noUsage;

// Null means that the default above is in use.
std::atomic<IProgressSink*> g_progress{nullptr};
std::atomic<IPixmapFactory*> g_pixmaps{nullptr};
std::atomic<IImportSettingsProvider*> g_importSettings{nullptr};
std::atomic<IImportCorrections*> g_corrections{nullptr};
std::atomic<IColorConversion*> g_colorConversion{nullptr};
std::atomic<IMergeEngine*> g_merge{nullptr};
std::atomic<IBufferCodec*> g_codec{nullptr};
std::atomic<IRawAdjustChain*> g_rawChain{nullptr};
std::atomic<IPixelFileJobs*> g_pixelFiles{nullptr};
std::atomic<IUsageCounter*> g_usage{nullptr};

std::atomic<bool> g_previewMode{false};
std::atomic<int> g_codingMode{kLosslessCodingMode};
// Pictures hold display-ready values (8- and 16-bit files are already gamma
// encoded, float files are encoded on import): the views show them as they
// are unless the options ask for the extra gamma.
std::atomic<bool> g_displayGamma{false};
std::atomic<int> g_changes{0};
// Packed as 0xRRGGBB; each channel starts at 0x2E, which is 46.
std::atomic<unsigned> g_border{0x2E2E2Eu};

template <typename T>
T& pick(std::atomic<T*>& slot, T& fallback) {
    // Loads once, so the pointer tested is the one returned even if another thread changes the
    // slot. A caller may still hold the old reference after a change, so a replaced service must
    // outlive its users.
    T* p = slot.load();
    return p ? *p : fallback;
}
}  // namespace

IProgressSink& Progress() { return pick(g_progress, g_nullProgress); }
void SetProgressSink(IProgressSink* sink) { g_progress = sink; }
IPixmapFactory& Pixmaps() { return pick(g_pixmaps, g_defaultPixmaps); }
void SetPixmapFactory(IPixmapFactory* f) { g_pixmaps = f; }
IImportSettingsProvider& ImportSettings() { return pick(g_importSettings, g_defaultImportSettings); }
void SetImportSettingsProvider(IImportSettingsProvider* p) { g_importSettings = p; }
IImportCorrections& ImportCorrections() { return pick(g_corrections, g_identityCorrections); }
void SetImportCorrections(IImportCorrections* c) { g_corrections = c; }
IColorConversion& ColorConversion() { return pick(g_colorConversion, g_noColorConversion); }
void SetColorConversion(IColorConversion* c) { g_colorConversion = c; }
IMergeEngine& Merge() { return pick(g_merge, g_noMerge); }
void SetMergeEngine(IMergeEngine* m) { g_merge = m; }
IBufferCodec& BufferCodec() { return pick(g_codec, g_identityCodec); }
void SetBufferCodec(IBufferCodec* c) { g_codec = c; }
IPixelFileJobs& PixelFileJobs() { return pick(g_pixelFiles, g_serialPixelFiles); }
void SetPixelFileJobs(IPixelFileJobs* j) { g_pixelFiles = j; }
IRawAdjustChain& RawAdjustChain() { return pick(g_rawChain, g_noRawChain); }
void SetRawAdjustChain(IRawAdjustChain* c) { g_rawChain = c; }
IUsageCounter& Usage() { return pick(g_usage, g_noUsage); }
void SetUsageCounter(IUsageCounter* c) { g_usage = c; }

bool PreviewMode() { return g_previewMode; }
void SetPreviewMode(bool on) { g_previewMode = on; }
bool DisplayGamma() { return g_displayGamma; }
void SetDisplayGamma(bool on) { g_displayGamma = on; }
int ProjectCodingMode() { return g_codingMode; }
void SetProjectCodingMode(int mode) { g_codingMode = mode; }

namespace {
// A plain string without a lock, unlike the atomics around it: access from two threads at once
// would be a data race.
QString g_pixelFileStaging;
// Holds its last value until the setter is called again; reading it doesn't clear it.
std::atomic<bool> g_pixelFileSaveFailed{false};
}  // namespace
QString PixelFileStaging() { return g_pixelFileStaging; }
void SetPixelFileStaging(const QString& suffix) { g_pixelFileStaging = suffix; }
bool PixelFileSaveFailed() { return g_pixelFileSaveFailed; }
void SetPixelFileSaveFailed(bool failed) { g_pixelFileSaveFailed = failed; }
int ChangeCounter() { return g_changes; }
// An atomic increment, so changes counted on several threads at once are not lost.
void CountChange() { ++g_changes; }
void ResetChangeCounter() { g_changes = 0; }
void SetChangeCounter(int value) { g_changes = value; }

void GetBorderColor(unsigned char* r, unsigned char* g, unsigned char* b) {
    // One load for all three channels, so they belong to the same colour even while another thread
    // sets a new one.
    unsigned v = g_border;
    // Null pointers are skipped. The casts keep the low byte: from 0x123456, the shift by 8 gives
    // 0x1234 and green becomes 0x34.
    if (r) *r = (unsigned char)(v >> 16);
    if (g) *g = (unsigned char)(v >> 8);
    if (b) *b = (unsigned char)v;
}
void SetBorderColor(unsigned char r, unsigned char g, unsigned char b) {
    // Stored in one step, so a reader never sees a mix of the old and new colour.
    g_border = ((unsigned)r << 16) | ((unsigned)g << 8) | b;
}

}  // namespace kfmodel
