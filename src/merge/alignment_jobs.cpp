/*
 * Runs image jobs, from alignment, blurring and brushing to file transfer, on worker threads. A
 * caller adds jobs to a pool, fills in their fields and calls Run, which starts them in batches
 * and returns once they have ended. Each thread passes itself to one central switch, which reads
 * its inputs from the job and leaves results there. An optional observer, shared by all pools,
 * hears of the start and end of a threaded job. The pool owns the jobs, so results must be read
 * before it is destroyed.
 */
#include "merge/alignment_jobs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/blur.h"
#include "core/heap_block.h"
#include "core/image_ops.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "core/mp_types.h"
#include "core/statistics.h"
#include "merge/align.h"
#include "merge/buffer_coding.h"
#include "merge/deghost.h"
#include "merge/merge_record.h"
#include "merge/weight_brush.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/image_loader.h"
#include "operators/merge/merge_entries.h"
#include "platform/safe_file.h"

namespace kf::merge {
namespace {
// Atomic because it can be set on one thread while workers read it in run().
std::atomic<JobObserver> g_observer{nullptr};
}
void SetJobObserver(JobObserver observer) { g_observer.store(observer); }
}  // namespace kf::merge

namespace {

// Ops 1, 23, 24, 28 and 29 start from the whole image as content.
void resetRect(CAlignmentThread& j) {
    j.m_iX0 = j.m_iY0 = 0;
    j.m_iX1 = j.m_iWidth;
    j.m_iY1 = j.m_iHeight;
}

int scroll(CAlignmentThread& j) {
    return AlignScroll(j.m_pScratch, j.m_pReference, j.m_pImage, j.m_iWidth, j.m_iHeight, j.m_fRadius,
                       &j.m_fScoreBefore, &j.m_fScoreAfter, &j.m_iX0, &j.m_iY0, &j.m_iX1, &j.m_iY1,
                       j.m_pReferenceLevels);
}
int rotate(CAlignmentThread& j) {
    return AlignRotate(j.m_pScratch, j.m_pReference, j.m_pImage, j.m_iWidth, j.m_iHeight, j.m_iInterpolation,
                       &j.m_fScoreBefore, &j.m_fScoreAfter, &j.m_iX0, &j.m_iY0, &j.m_iX1, &j.m_iY1,
                       j.m_pReferenceLevels);
}
int zoom(CAlignmentThread& j) {
    return AlignZoom(j.m_pScratch, j.m_pReference, j.m_pImage, j.m_iWidth, j.m_iHeight, j.m_iInterpolation,
                     &j.m_fScoreBefore, &j.m_fScoreAfter, &j.m_iX0, &j.m_iY0, &j.m_iX1, &j.m_iY1,
                     j.m_pReferenceLevels);
}

// Up to `times` calls of step, the later ones skipped once one found no gain.
int repeated(CAlignmentThread& j, int (*step)(CAlignmentThread&), int times) {
    // Returns the code of the last call made. Only MP_ALIGN_NOGAIN ends the loop early; after
    // other codes the step is tried again until the count is used up.
    int rc = 0;
    for (int i = 0; i < times; ++i) {
        rc = step(j);
        if (rc == MP_ALIGN_NOGAIN) break;
    }
    return rc;
}

// The preview of an exposure rebuilt from its full size: image and, when
// imageToo is false, only the correction map.
void updatePreview(CExposure* e, bool imageToo) {
    if (!e) return;
    if (imageToo) {
        e->UpdatePreview();
        return;
    }
    const size_t pn = size_t(e->m_iPreviewWidth) * size_t(e->m_iPreviewHeight);
    // The shrink reads and writes through raw pointers, so both maps must already have exactly the
    // size of their image. An exposure without a correction map is left as it is.
    if (e->m_vWeightCorrection.size() != size_t(e->m_iWidth) * size_t(e->m_iHeight) ||
        e->m_vPreviewWeightCorrection.size() != pn || pn == 0)
        return;
    MP_UI_ShrinkGrey16(float(e->m_iPreviewWidth), float(e->m_iPreviewHeight), float(e->m_iPreviewWidth),
                       float(e->m_iWidth), float(e->m_iHeight), 0.0f, 0.0f, float(e->m_iWidth), float(e->m_iHeight),
                       e->m_vWeightCorrection.data(), e->m_vPreviewWeightCorrection.data());
}

// A brush stroke, repeated across a panorama's seam at x - w, then x + w.
template <typename Stroke>
void strokeWrapped(const CAlignmentThread& j, Stroke stroke) {
    stroke(j.m_fBrushX);
    // The copies paint the part of the brush that crosses the seam. With width 1000, x 990 and
    // radius 20, the stroke at -10 reaches the columns at the left edge, while the one at 1990
    // lies outside.
    if (MP_UI_GetPanoramaSource() == 1) {
        stroke(j.m_fBrushX - float(j.m_iWidth));
        stroke(j.m_fBrushX + float(j.m_iWidth));
    }
}

// Whether a job's buffer of w x h x bytesPerPixel fits in memory terms.
bool bufferBytes(int w, int h, int bytesPerPixel, qint64* bytes) {
    // On false the output is not written, so callers set it beforehand. The product is formed in
    // 64 bits, since 30000 x 30000 x 6 is 5.4 billion and would overflow an int.
    if (w <= 0 || h <= 0 || bytesPerPixel <= 0) return false;
    *bytes = qint64(w) * qint64(h) * qint64(bytesPerPixel);
    return true;
}

}  // namespace

int MP_SaveRGB16AsJpeg(const QString& path, const uint16_t* rgb, int width, int height, int flags) {
    if (!rgb || width <= 0 || height <= 0) return MP_ZEROPOINTER;
    // A name with another ending returns 0 without writing anything, so 0 alone does not prove
    // that a file exists.
    if (!path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) return 0;
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    if (!bitmap) return MP_OUTOFMEMORY;
    for (int i = 0; i < height; ++i) {
        BYTE* line = FreeImage_GetScanLine(bitmap, i);
        const uint16_t* src = rgb + size_t(height - 1 - i) * size_t(width) * 3;
        for (int x = 0; x < width; ++x) {
            // The FI_RGBA constants give the byte order FreeImage uses on this platform. The shift
            // keeps the high byte, so 65535 becomes 255 and 255 becomes 0.
            line[x * 3 + FI_RGBA_BLUE] = BYTE(src[x * 3 + 2] >> 8);
            line[x * 3 + FI_RGBA_GREEN] = BYTE(src[x * 3 + 1] >> 8);
            line[x * 3 + FI_RGBA_RED] = BYTE(src[x * 3 + 0] >> 8);
        }
    }
    // Encoded in memory and written through the safe writer: a link at the
    // name is refused, a failed write keeps the old file.
    FIMEMORY* memory = FreeImage_OpenMemory();
    BYTE* data = nullptr;
    DWORD size = 0;
    bool ok = memory && FreeImage_SaveToMemory(FIF_JPEG, bitmap, memory, flags) &&
              FreeImage_AcquireMemory(memory, &data, &size);
    // The encoded bytes live in the memory stream, so the bitmap can go before the file is
    // written.
    FreeImage_Unload(bitmap);
    if (ok) {
        // fromRawData does not copy: the bytes still belong to the memory stream, which must stay
        // open until the write has returned.
        const kf::platform::FileWrite written = kf::platform::writeFileSafely(
            path, QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
        ok = written == kf::platform::FileWrite::Ok;
        if (!ok) kf::log::write("%s\n", qPrintable(kf::platform::describe(written, path)));
    }
    if (memory) FreeImage_CloseMemory(memory);
    return ok ? 0 : 1;
}

int MP_MatchBrightness(uint16_t* a, int aWidth, int aHeight, uint16_t* b, int bWidth, int bHeight, float current,
                       float target) {
    if (!b || bWidth <= 0 || bHeight <= 0) return MP_ZEROPOINTER;
    // Trials run on a copy of b reduced to about a quarter per side, which makes each one cheap.
    // The first block keeps that copy unchanged and the second is overwritten per trial, so curves
    // never pile up and the real images stay untouched during the search.
    const int w = std::max(2, bWidth / 4), h = std::max(2, bHeight / 4);
    const size_t n = size_t(w) * size_t(h) * 3;
    auto first = kf::core::allocBlock<uint16_t>(n);
    auto second = kf::core::allocBlock<uint16_t>(n);
    if (!first || !second) return MP_OUTOFMEMORY;
    MP_UI_zoomPreviewPicture(float(w), float(h), float(w), float(bWidth), float(bHeight), 0.0f, 0.0f, float(bWidth),
                             float(bHeight), b, first.get());
    MP_Params p{};
    p.p[0][0] = 0.5f;
    // 0.5 stands for no change. bestMean starts at the current brightness, so a trial counts only
    // if it lands closer to the target than doing nothing; if none does, both images stay as they
    // are.
    float bestU = 0.5f, bestMean = current;
    int l = 64, s = 64;
    float e = std::fabs(current - target);
    // Halving search over l from 1 to 127, at most seven trials. It is skipped when current is
    // already within 0.001 of target, and it ends early once a trial gets that close.
    while (e > 0.001f) {
        std::memcpy(second.get(), first.get(), n * sizeof(uint16_t));
        // l is the distance from neutral and current against target picks the side. The first
        // trial, l 64, gives 1.0 when brightening and 0.0 when darkening.
        const float u = current > target ? 0.5f - float(l) / 128.0f : (current < target ? 0.5f + float(l) / 128.0f : 0.5f);
        p.p[1][0] = u;
        if (MP_UI_ApplyBrightnessCurve(w, h, second.get(), second.get(), 0, 0, &p) != MP_SUCCESS) return MP_OUTOFMEMORY;
        const float m = MP_UI_GetAverageLuminanceFull(float(w), float(h), second.get());
        e = std::fabs(m - target);
        if (std::fabs(bestMean - target) > e) {
            bestU = u;
            bestMean = m;
        }
        // The step goes 32, 16, 8, 4, 2, 1 and then 0, which ends the loop. The abs call drops the
        // sign left by the previous round.
        s = std::abs(s) == 1 ? 0 : s / 2;
        s = std::abs(s);
        if (target <= m) s = -s;
        // When brightening, a result that is too bright lowers l, for example from 64 to 32, so u
        // falls from 1.0 to 0.75. When darkening, the same result raises l to 96, which moves u
        // further below neutral.
        l = current <= target ? l + s : l - s;
        if (s == 0) break;
    }
    // The curve found on b is applied to a as well, so both images change by the same curve.
    if (bestU != 0.5f) {
        p.p[1][0] = bestU;
        // The table is had before either image changes, so both change or
        // neither does.
        if (a && aWidth > 0 && aHeight > 0 &&
            MP_UI_ApplyBrightnessCurve(aWidth, aHeight, a, a, 0, 0, &p) != MP_SUCCESS)
            return MP_OUTOFMEMORY;
        MP_UI_ApplyBrightnessCurve(bWidth, bHeight, b, b, 0, 0, &p);
    }
    return 0;
}

// Runs one job on the calling thread. Some operations assign m_iResult, some combine it with the
// value already there and some leave it alone, so it should hold a known value before the job
// starts.
void MP_RunAlignmentJob(CAlignmentThread& j) {
    switch (j.m_eJob) {
        case eALIGN_SCROLL:
            resetRect(j);
            j.m_iResult = scroll(j);
            break;
        case eALIGN_DETAIL:
            // Unlike the scroll, rotate and zoom jobs, this one leaves the content rectangle
            // alone.
            j.m_iResult = AlignDetail(j.m_pScratch, j.m_pReference, j.m_pImage, j.m_iWidth, j.m_iHeight,
                                      j.m_iInterpolation, j.m_fQuality, j.m_fRadius, j.m_iCellSize, j.m_fMinMatch,
                                      &j.m_fScoreBefore, &j.m_fScoreAfter, j.m_pReferenceLevels);
            break;
        case eALIGN_MICRODETAIL:
            j.m_iResult = AlignMicroDetail(j.m_pScratch, j.m_pReference, j.m_pImage, j.m_iWidth, j.m_iHeight,
                                           j.m_iInterpolation, &j.m_fScoreBefore, &j.m_fScoreAfter,
                                           j.m_pReferenceLevels);
            break;
        case eCROP:
        case eCROP_PREVIEW:
            if (j.m_pExposure) j.m_pExposure->Crop(j.m_iX0, j.m_iY0, j.m_iX1, j.m_iY1, j.m_eJob == eCROP_PREVIEW);
            break;
        case eUPDATE_PREVIEW:
        case eUPDATE_PREVIEW2:
            updatePreview(j.m_pExposure, true);
            break;
        case eSHRINK_WEIGHTS:
            updatePreview(j.m_pExposure, false);
            break;
        case eBLUR_WEIGHTS:
            // Checked before the casts below, where a negative size would turn into a huge
            // unsigned one.
            if (j.m_iWidth <= 0 || j.m_iHeight <= 0) {
                j.m_iResult = MP_RESULT_INVALID;
                break;
            }
            j.m_iResult = MP_calcPixelHDRlinBlurHorVer(unsigned(j.m_iWidth), unsigned(j.m_iHeight), j.m_pReference,
                                                       j.m_pImage, 2, 2, j.m_pParams);
            break;
        case eFUSE_ROWS:
        case eLUMINANCE_MAP_ROWS:
        case eNORMALIZE_ROWS:
            // The job code is cast straight to the row operation, so these three codes must keep
            // the same numbers in both enumerations.
            if (j.m_pMergeData)
                kf::merge::RunMergeRowOp(static_cast<kf::merge::EMergeRowOp>(j.m_eJob), *j.m_pMergeData,
                                         j.m_iFirstRow, j.m_iEndRow, j.m_iFlag);
            break;
        case eBLUR_MASK:
            if (!j.m_pMask || !j.m_pParams || j.m_iWidth <= 0 || j.m_iHeight <= 0) break;
            // The mask is blurred in place. For a panorama the wrapping variant is used, as its
            // left and right edges meet.
            if (MP_UI_GetPanoramaSource() == 1)
                MP_BoxBlurGrey16Wrap(j.m_iWidth, j.m_iHeight, j.m_pMask, j.m_pMask, 2, 2, j.m_pParams);
            else
                MP_BoxBlurGrey16(j.m_iWidth, j.m_iHeight, j.m_pMask, j.m_pMask, 2, 2, j.m_pParams);
            break;
        case eDEGHOST:
            j.m_iResult = DeGhost(j.m_iWidth2, j.m_iHeight2, j.m_iWidth, j.m_iHeight, j.m_pImage,
                                  j.m_pReferenceLevels, j.m_pMask2, j.m_pMask, j.m_fStrength);
            break;
        case eMATCH_BRIGHTNESS:
            // m_pReference is changed here too: it receives the curve that is worked out on
            // m_pImage2.
            j.m_iResult = MP_MatchBrightness(j.m_pReference, j.m_iWidth, j.m_iHeight, j.m_pImage2, j.m_iWidth2,
                                             j.m_iHeight2, j.m_fLuminance, j.m_fTargetLuminance);
            break;
        case eBRUSH_SOFT:
            strokeWrapped(j, [&](float x) {
                MP_UI_SmoothWeightCorrection(j.m_iWidth, j.m_iHeight, x, j.m_fBrushY, j.m_pMask, j.m_fBrushRadius);
            });
            break;
        case eBRUSH_HARD:
            strokeWrapped(j, [&](float x) {
                MP_UI_PaintWeightCorrection(j.m_iWidth, j.m_iHeight, x, j.m_fBrushY, j.m_pMask, j.m_fBrushRadius,
                                            j.m_fBrushStrength);
            });
            break;
        case eWRITE_BUFFERS:
        case eREAD_BUFFERS: {
            // An exposure without pixels of its own keeps only its map.
            // Unlike a plain buffer read, a short or missing file fails the
            // job: the project must not load half an image.
            if (!j.m_pExposure) break;
            const QString image = j.m_pExposure->m_bNoPixelFile ? QString() : j.m_sFileName;
            const auto files = j.m_eJob == eWRITE_BUFFERS ? &CExposureSeries::WriteExposureFiles
                                                          : &CExposureSeries::ReadExposureFiles;
            // Combined with the old value, so an error bit that is already set survives a
            // successful transfer.
            j.m_iResult |= files(j.m_pExposure, image, j.m_sWeightFileName, j.m_iCodingMode, &j.m_sImageDigest,
                                 &j.m_sWeightDigest);
            break;
        }
        case eROTATE_LEFT:
            if (j.m_pExposure) j.m_pExposure->RotateLeft();
            break;
        case eROTATE_RIGHT:
            if (j.m_pExposure) j.m_pExposure->RotateRight();
            break;
        case eMIRROR:
            if (j.m_pExposure) j.m_pExposure->Mirror();
            break;
        case eFLIP:
            if (j.m_pExposure) j.m_pExposure->Flip();
            break;
        case eALIGN_ROTATE:
            resetRect(j);
            j.m_iResult = rotate(j);
            break;
        case eALIGN_ZOOM:
            resetRect(j);
            j.m_iResult = zoom(j);
            break;
        case eLOAD_IMAGE:
            // m_iResult is not set; the outcome of the load is m_pBitmap. Metadata is requested
            // only when the flag is set.
            j.m_pBitmap = kfload::LoadImageToFiBitmap(j.m_sFilePath, nullptr, nullptr, nullptr, 0,
                                                      j.m_bTakeMetadata ? &j.m_Metadata : nullptr);
            break;
        case eALIGN_ROTATE_SCROLL_ZOOM:
            // Reset once for the whole chain, so the later steps build on the rectangle left by
            // the earlier ones. The codes of the rotate and scroll calls are dropped and the job
            // reports that of the zoom.
            resetRect(j);
            repeated(j, rotate, 3);
            repeated(j, scroll, 2);
            j.m_iResult = zoom(j);
            break;
        case eALIGN_SCROLL_ROTATE_ZOOM:
            resetRect(j);
            repeated(j, scroll, 3);
            rotate(j);
            j.m_iResult = zoom(j);
            break;
        case eWRITE_BUFFER: {
            qint64 bytes = 0;
            // m_pScratch is the data itself here, not working space, and must hold width x height
            // x bytes per pixel. An invalid size sets the error without touching the file.
            j.m_iResult |= bufferBytes(j.m_iWidth, j.m_iHeight, j.m_iBytesPerPixel, &bytes)
                               ? CExposureSeries::WriteBufferFile(j.m_pScratch, bytes, j.m_sFilePath)
                               : MP_RESULT_INVALID;
            break;
        }
        case eREAD_BUFFER: {
            qint64 bytes = 0;
            j.m_iResult |= bufferBytes(j.m_iWidth, j.m_iHeight, j.m_iBytesPerPixel, &bytes)
                               ? CExposureSeries::ReadBufferFile(j.m_pScratch, bytes, j.m_sFilePath)
                               : MP_RESULT_INVALID;
            break;
        }
        case eSAVE_JPEG:
            // FreeImage takes the 90 as the JPEG quality.
            j.m_iResult = MP_SaveRGB16AsJpeg(j.m_sFileName, j.m_pReference, j.m_iWidth, j.m_iHeight, 90);
            break;
        default:
            break;  // eNONE and unknown codes
    }
}

// A QThread must not be destroyed while it runs. Waiting here, before the members go, also keeps
// the fields the job is using alive; for a thread that was never started it returns at once.
CAlignmentThread::~CAlignmentThread() { wait(); }

void CAlignmentThread::run() {
    // Read once, so the start and end calls go to the same observer even if another is set in
    // between. Both calls come from the worker thread.
    const kf::merge::JobObserver observer = kf::merge::g_observer.load();
    if (observer) observer(m_iIndex, true);
    MP_RunAlignmentJob(*this);
    if (observer) observer(m_iIndex, false);
}

CAlignmentThreadPool::CAlignmentThreadPool(int requested) {
    // Each job may hold a scratch block of 8 bytes per pixel: 32 of them at
    // 24 MP are about 6 GB, so the caller's memory-based count is kept.
    m_iMaxConcurrent = MP_UI_GetMultiThreadedTasks() != 0 ? std::clamp(requested, 1, kMaxConcurrentJobs) : 1;
}

CAlignmentThreadPool::~CAlignmentThreadPool() {
    for (CAlignmentThread* j : m_vJobs) {
        j->wait();
        delete j;
    }
    m_vJobs.clear();
}

// The pool keeps ownership, so the caller must not delete the job. The caller fills in its fields
// before Run.
CAlignmentThread* CAlignmentThreadPool::AddJob(int op) {
    auto* j = new CAlignmentThread();
    j->m_eJob = op;
    m_vJobs.push_back(j);
    return j;
}

// Starts jobs in the order they were added and waits for a whole batch before the next: ten jobs
// with a limit of four run as 4, 4 and 2. No job may be added meanwhile, because done is sized
// once. It is also local, so a second call runs all the jobs again.
void CAlignmentThreadPool::Run() {
    // done[i]: job i has run. A thread the system refuses to start runs its
    // job on the calling thread instead, so Run always ends.
    std::vector<char> done(size_t(m_vJobs.size()), 0);
    for (;;) {
        std::vector<CAlignmentThread*> batch;
        for (qsizetype i = 0; i < m_vJobs.size(); ++i) {
            if (done[size_t(i)]) continue;
            CAlignmentThread* j = m_vJobs[i];
            j->start(QThread::InheritPriority);
            // A short job may already have ended by this point; without the isFinished test it
            // would be taken for a refused start and run twice.
            if (!j->isRunning() && !j->isFinished()) MP_RunAlignmentJob(*j);
            else batch.push_back(j);
            done[size_t(i)] = 1;
            // Jobs run on the calling thread are not in the batch and so take up no place in it.
            if (m_iMaxConcurrent > 0 && int(batch.size()) >= m_iMaxConcurrent) break;
        }
        if (batch.empty() && std::all_of(done.begin(), done.end(), [](char d) { return d != 0; })) return;
        // The wait also makes the workers' results visible to the caller.
        for (CAlignmentThread* j : batch) j->wait();
    }
}
