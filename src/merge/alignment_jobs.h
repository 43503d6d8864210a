// The job pool of the exposure model: every long per-exposure task
// (alignment, de-ghosting, weight-map work, brightness matching, crops and
// rotations, the pixel files of a project, image loading) runs as a job in
// parallel. The caller adds jobs to a pool, fills their fields, runs the pool
// (the calling thread blocks until every job has finished), reads each job's
// outputs and destroys the pool. Jobs start in the order they were added, in
// batches of at most m_iMaxConcurrent; a batch ends before the next starts,
// so callers hand out at most that many scratch blocks in turn.
//
// Every pointer field is borrowed: the caller keeps the buffers alive until
// the pool has run, and two jobs of one batch never share a written buffer or
// a scratch block.
#pragma once

#include <FreeImage.h>
#include <QString>
#include <QThread>
#include <QVector>
#include <cstdint>

#include "core/mp_params.h"
#include "model/metadata.h"
#include "model/model_services.h"

class CExposure;

namespace kf::merge {
struct SMergeData;
}

// Op codes. Codes 0 and 33 and above do nothing.
enum EAlignmentJob : int {
    eALIGN_SCROLL = 1,
    eALIGN_DETAIL = 2,
    eALIGN_MICRODETAIL = 3,
    eCROP = 4,
    eUPDATE_PREVIEW = 5,
    eBLUR_WEIGHTS = 6,
    eFUSE_ROWS = 7,
    eNONE = 8,
    eBLUR_MASK = 9,
    eDEGHOST = 10,
    eMATCH_BRIGHTNESS = 11,
    eBRUSH_SOFT = 12,
    eBRUSH_HARD = 13,
    eSHRINK_WEIGHTS = 14,
    eWRITE_BUFFERS = 15,
    eREAD_BUFFERS = 16,
    eUPDATE_PREVIEW2 = 17,
    eROTATE_LEFT = 18,
    eROTATE_RIGHT = 19,
    eMIRROR = 20,
    eFLIP = 21,
    eLUMINANCE_MAP_ROWS = 22,
    eALIGN_ROTATE = 23,
    eALIGN_ZOOM = 24,
    eNORMALIZE_ROWS = 25,
    eCROP_PREVIEW = 26,
    eLOAD_IMAGE = 27,
    eALIGN_ROTATE_SCROLL_ZOOM = 28,
    eALIGN_SCROLL_ROTATE_ZOOM = 29,
    eWRITE_BUFFER = 30,
    eREAD_BUFFER = 31,
    eSAVE_JPEG = 32,
};

// Most jobs that run at once.
constexpr int kMaxConcurrentJobs = 32;

class CAlignmentThread : public QThread {
public:
    CAlignmentThread() = default;
    ~CAlignmentThread() override;

    int m_eJob = 0;
    int m_iResult = 0;
    CExposure* m_pExposure = nullptr;
    uint16_t* m_pReference = nullptr;  // reference of the alignment ops; source of op 6; A of op 11; op 32's image
    uint16_t* m_pImage = nullptr;      // aligned in place; destination of op 6; preview of op 10
    uint16_t* m_pImage2 = nullptr;     // B of op 11
    int m_iWidth = 0, m_iHeight = 0;
    int m_iWidth2 = 0, m_iHeight2 = 0;
    float m_fQuality = 0.0f;
    float m_fRadius = 0.0f;
    int m_iCellSize = 0;
    float m_fMinMatch = 0.0f;
    float m_fScoreBefore = 0.0f;
    float m_fScoreAfter = 1.0f;
    int m_iX0 = 0, m_iY0 = 0, m_iX1 = 0, m_iY1 = 0;
    uint8_t* m_pReferenceLevels = nullptr;  // level map; the reference threshold bitmap in op 10
    int m_iIndex = -1;
    MP_Params* m_pParams = nullptr;
    kf::merge::SMergeData* m_pMergeData = nullptr;
    int m_iFirstRow = 0, m_iEndRow = 0;
    int16_t* m_pMask = nullptr;   // correction map of ops 9, 12, 13; full-size map of op 10
    int16_t* m_pMask2 = nullptr;  // preview map of op 10
    float m_fStrength = 0.5f;
    float m_fLuminance = 0.5f, m_fTargetLuminance = 0.5f;
    float m_fBrushRadius = 1.0f;
    float m_fBrushX = 0.0f, m_fBrushY = 0.0f;
    QString m_sFileName;
    QString m_sWeightFileName;
    float m_fBrushStrength = 0.0f;
    int m_iFlag = 0;
    uint8_t* m_pScratch = nullptr;
    int m_iInterpolation = 0;
    FIBITMAP* m_pBitmap = nullptr;
    QString m_sFilePath;
    // A file's load (eLOAD_IMAGE): with m_bTakeMetadata its metadata come
    // from the decoder session of its pixels, into m_Metadata.
    bool m_bTakeMetadata = false;
    kfmeta::PhotoMetadata m_Metadata;
    int m_iBytesPerPixel = 0;
    // Ops 15 and 16: the project's coding mode and, when written or read,
    // the digests of the two files (empty when a file was not touched).
    int m_iCodingMode = kfmodel::kLosslessCodingMode;
    QString m_sImageDigest;
    QString m_sWeightDigest;

protected:
    void run() override;
};

class CAlignmentThreadPool {
public:
    // At most `requested` (1..32) jobs run at once while multithreading is
    // on; one at a time otherwise.
    explicit CAlignmentThreadPool(int requested = kMaxConcurrentJobs);
    ~CAlignmentThreadPool();
    CAlignmentThreadPool(const CAlignmentThreadPool&) = delete;
    CAlignmentThreadPool& operator=(const CAlignmentThreadPool&) = delete;

    CAlignmentThread* AddJob(int op);
    // Runs every job to its end; returns when none is running.
    void Run();

    int m_iMaxConcurrent = 1;
    QVector<CAlignmentThread*> m_vJobs;
};

// Brings the mean luminance of an exposure from `current` to `target` with
// the brightness curve, searched on a quarter-size copy of b (the preview)
// and applied to a (full size) and b. 0, or -1 (both unchanged) when its
// buffers cannot be had.
int MP_MatchBrightness(uint16_t* a, int aWidth, int aHeight, uint16_t* b, int bWidth, int bHeight, float current,
                       float target);

// Writes a 24-bit JPEG (FreeImage save flags, e.g. the quality) from the
// high bytes of a 16-bit RGB image when the path ends in ".jpg" (any case);
// any other path writes nothing and gives 0. 0 written, non-zero failed. It
// uses no shared buffer of the core, so jobs call it at once.
int MP_SaveRGB16AsJpeg(const QString& path, const uint16_t* rgb, int width, int height, int flags);

// Runs one job's op on the calling thread (what CAlignmentThread::run does).
void MP_RunAlignmentJob(CAlignmentThread& job);

namespace kf::merge {

// Observer of job starts and ends (index in the pool's order); null for
// none. For tests that check the pool's schedule.
using JobObserver = void (*)(int jobIndex, bool started);
void SetJobObserver(JobObserver observer);

}  // namespace kf::merge
