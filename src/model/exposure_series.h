// The exposure series: its exposures, the result image computed from them
// and its part of a project. In this program a series holds one loaded image
// and up to two synthetic re-exposures of it.
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

#include "model/exposure.h"
#include "model/image_loader.h"
#include "model/project.h"

namespace kfproject {
class CDigest;
}

class CExposureSeries : public IExposure, public IProject {
public:
    static constexpr int kMaxExposures = 3;
    static constexpr int kParamRows = 11;
    static constexpr int kParamColumns = 256;
    // Largest side and pixel count accepted from a project file.
    static constexpr int kMaxSide = 65535;
    static constexpr qint64 kMaxPixels = 1ll << 30;

    // A detached series (becomesCurrent false) never becomes the program's
    // current series: batch and browser series live beside the open project
    // without the main window or the RAW window ever seeing them.
    explicit CExposureSeries(bool becomesCurrent = true);
    ~CExposureSeries() override;

    // The program's current series: the newest series alive that may become
    // current, null when none.
    static CExposureSeries* GetCurrent();
    // A detached series becomes the program's current one: a photo prepared
    // beside the open one takes its place only once it is complete.
    void BecomeCurrent();

    // --- exposures ---
    std::vector<CExposure*> m_vExposures;
    CExposure* m_pMaster = nullptr;
    QString m_sMergeKernel;
    float m_fParams[kParamRows][kParamColumns];
    // Depth map (16-bit RGB); nothing in the program computes one.
    int m_iDepthWidth = 0;
    int m_iDepthHeight = 0;
    std::vector<uint16_t> m_vDepthMap;
    float m_fDynamicRangeRatio = 1.0f;
    // Dynamics of the result, 0..1 (0.5: the merged image as it is); the HDR
    // operator dock's value is copied in before each calculation.
    float m_fDynamics = 0.5f;
    bool m_bPanoramaSource = false;

    int GetExposureCount() const { return (int)m_vExposures.size(); }
    CExposure* GetExposure(int i) const;
    int GetActiveCount() const;

    // --- loading ---
    // Decodes the files on loader threads, applies the size rules (one image
    // of at least 500 x 500 pixels), converts it, applies the import
    // corrections and computes the first result. Bitmaps in the list are
    // taken over and unloaded. Returns the number of images loaded; refused
    // files leave the series as it was. The core's abort flag (the user's
    // stop) ends the work at its next step: the count is then that of the
    // images taken so far, and the result is not computed.
    int LoadImages(VecSExp& list);
    // The size rule of LoadImages: both sides at least 500 pixels; and the
    // text (translated) that refuses a smaller picture.
    static bool LargeEnough(qint64 width, qint64 height);
    static QString TooSmallText();
    // The refusal of a file whose picture is too small: "<name>: " and the text.
    static QString TooSmallRefusal(const QString& path);
    // Appends a loaded exposure (the first sets the sizes); refused at three
    // or when its size differs. Sorted by average luminance afterwards.
    bool AppendExposure(CExposure* e);
    float CalcSimilarity(CExposure* e) const;
    void ApplyImportOptions(CExposure* e);
    void AutomaticDeGhosting(float strength);

    // --- result ---
    bool CalculateHDR(bool force, bool unused = false);
    void StoreCalcState();
    bool HasCalcStateChanged(bool reset);

    // --- editing ---
    void ClearWeightCorrections();
    void ToggleSynthetic(CExposure* e, float ev = -1.0f, bool recompute = true, bool applyImport = true);
    void UpdateSyntheticExposures();
    void RemoveExposure(CExposure* e, bool deleteIt, bool allowMaster);
    void ApplyWeightPreset(int n);

    // --- geometry ---
    void Mirror();
    void Flip();
    void RotateLeft();
    void RotateRight();
    int Resize(int x1, int y1, int x2, int y2, bool flag);

    // --- queries ---
    QString GetCameraLabel(int fileNameSafe) const;
    QString GetDefaultFileName(int maxLen, bool flag = true) const;
    uint16_t* GetExposureImage(int i) const;
    // The maps of the preview mode's size; full-size maps a single photo's
    // merge did not keep are built first (null when that fails).
    uint16_t* GetExposureWeightMap(int i);
    int16_t* GetExposureWeightCorrection(int i);
    // Makes sure every exposure holds its full-size weight and correction
    // maps, built as the full-size merge builds them where they are missing
    // (a photo alone in its series keeps none). False when memory runs out.
    bool EnsureFullWeightMaps();
    QString GetExposureFileName(int i) const;
    static void CalcThumbnailSize(unsigned w, unsigned h, int* tw, int* th);

    void ReleaseFullBuffer() override;
    // Gives back the result pictures and every exposure's pictures and maps
    // (CExposure::ReleasePictures); the exposures stay. Until each exposure
    // holds its pictures again, CalculateHDR computes nothing.
    void ReleasePictures();
    // Every exposure holds its pictures.
    bool HoldsPictures() const;
    // Gives back the pixels of the series and of its exposures (result,
    // previews, weight maps): for a caller that took its picture out and
    // keeps the series only for its depth map and sizes. The exposures go.
    void ReleasePixels();

    // --- RAW adjustment ---
    static void CalcRAWAdjustOnBuffer(const void* values77, int width, int height, const unsigned short* src,
                                      unsigned short* dst, int progressStep, float progressStart,
                                      float progressShare, float divisor);
    void ApplyRAWDevelopment(const void* values77);

    // --- buffer files ---
    // Writes the bytes, compressed with qCompress when the core's compression
    // flag is on. 0 on success, non-zero when the file cannot be written.
    // The bytes written go into *digest when given.
    static int WriteBufferFile(const void* buf, qint64 bytes, const QString& path,
                               kfproject::CDigest* digest = nullptr);
    // Reads a buffer file written by WriteBufferFile, compressed or not (told
    // apart by the file itself). 0 on success; -1 when the file cannot be
    // opened, -2 when it is short or corrupt (the buffer is then zeroed). The
    // file's bytes go into *digest when given.
    static int ReadBufferFile(void* buf, qint64 bytes, const QString& path, bool* wasCompressed = nullptr,
                              kfproject::CDigest* digest = nullptr);

    // The pixel files of one exposure (an empty name skips that file): the
    // image, coded by the project's coding mode while the core's compression
    // flag is on, and the weight-correction map. The working image is never
    // changed by writing. 0, or the kfmodel::kPixelFile*Failed bits of the
    // files that could not be written or read whole (a refused coding buffer
    // writes no image file). The digests of the files go where given.
    static int WriteExposureFiles(CExposure* e, const QString& imageFile, const QString& mapFile, int mode,
                                  QString* imageDigest, QString* mapDigest);
    static int ReadExposureFiles(CExposure* e, const QString& imageFile, const QString& mapFile, int mode,
                                 QString* imageDigest, QString* mapDigest);

    // --- project ---
    void Save(QSettings* settings, const QString& dataFolder) override;
    void Load(QSettings* settings, const QString& dataFolder) override;
    // Whether the last Load failed (the caller falls back).
    bool LastLoadFailed() const { return m_bLoadFailed; }

private:
    struct SExposureState {
        const CExposure* id;
        float luminance, weight, ev;
        bool active, master, synthetic;
        bool operator==(const SExposureState&) const = default;
    };
    struct SCalcState {
        bool valid = false;
        std::vector<SExposureState> exposures;
        QString kernel;
        std::vector<float> params;
        float dynamics = 0.5f;
    };
    SCalcState CaptureState() const;
    void ComputeResult(bool preview);
    bool EnsureResultBuffers();
    void UpdateMaster();
    void ClearExposures();
    void SortByLuminance();
    void LogTime(const char* what, qint64 ns) const;

    SCalcState m_Snapshot;
    bool m_bLoadFailed = false;
};
