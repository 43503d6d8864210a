/*
 * Holds the exposures of one picture together with the result image computed from them, and
 * carries both from import through editing to the project file and back. A photo is decoded,
 * checked, scaled and turned into a CExposure, then CalculateHDR fills the preview result and,
 * outside preview mode, the full-size one through the merge engine or a plain copy. The series
 * owns its exposures through raw pointers and keeps one of them as master, the source of synthetic
 * re-exposures. Geometry steps change the exposures, the result buffers and the stored sizes
 * together. Saving hands the pixel files to a job service as tasks; loading checks values, file
 * sizes and digests before it replaces what the series held.
 */
#include "model/exposure_series.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "core/heap_block.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/scratch_pool.h"
#include "core/statistics.h"
#include "model/camera_table.h"
#include "model/helpers.h"
#include "model/import_conversion.h"
#include "model/model_services.h"
#include "model/project_values.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace {
// Live series, oldest first. The current series is the newest live one, so
// the pointer never names a deleted series.
QMutex g_seriesLock;
// The pointers are not owned. A series built with becomesCurrent false stays out of the list until
// BecomeCurrent puts it in.
std::vector<CExposureSeries*> g_liveSeries;

// Step numbers handed to the progress sink, 3 by CalculateHDR and 9 by Save.
constexpr int kProgressStepCalc = 3;
constexpr int kProgressStepSave = 9;
constexpr int kMinSide = 500;

// Texts the user reads in the progress log, translated in the series' own
// context; the literals are marked where they stand.
QString tr8(const char* s) { return QCoreApplication::translate("CExposureSeries", s); }

// The digest of an exposure's working picture (16-bit RGB samples).
QString pictureDigest(const CExposure& e) {
    // Save stores this text as PictureDigest and Load computes it again over the decoded samples,
    // so both sides must feed the same sizes and the same sample bytes in the same order.
    kfproject::CDigest digest(e.m_iWidth, e.m_iHeight);
    digest.Add(e.m_vImage.data(), e.m_vImage.size() * sizeof(uint16_t));
    return digest.Text();
}

// The setting's index is not FreeImage's enum value: index 1 is bilinear here, while FreeImage
// numbers bicubic as 1. Index 4 and every unknown value fall to the default, Catmull-Rom, so a bad
// setting still gives a usable filter.
FREE_IMAGE_FILTER scaleFilter(int index) {
    switch (index) {
        case 0: return FILTER_BOX;
        case 1: return FILTER_BILINEAR;
        case 2: return FILTER_BSPLINE;
        case 3: return FILTER_BICUBIC;
        case 5: return FILTER_LANCZOS3;
        default: return FILTER_CATMULLROM;
    }
}
}  // namespace

CExposureSeries::CExposureSeries(bool becomesCurrent) {
    // CaptureState copies the whole table and HasCalcStateChanged compares it byte by byte, so
    // each entry needs a defined value from the start.
    std::memset(m_fParams, 0, sizeof(m_fParams));
    if (!becomesCurrent) return;
    QMutexLocker lock(&g_seriesLock);
    g_liveSeries.push_back(this);
}

CExposureSeries::~CExposureSeries() {
    {
        // Unregistered before anything is freed, so GetCurrent cannot hand out a series that is
        // being taken apart. The inner scope releases the lock before the exposures are deleted,
        // which can take a while and needs no lock.
        QMutexLocker lock(&g_seriesLock);
        g_liveSeries.erase(std::remove(g_liveSeries.begin(), g_liveSeries.end(), this), g_liveSeries.end());
    }
    ClearExposures();
    // The operators' pooled working blocks were sized for this picture.
    MP_UI_FreeScratchPool();
}

CExposureSeries* CExposureSeries::GetCurrent() {
    // The lock covers the lookup and not the use of the result: the caller has to keep the series
    // alive for as long as it works with the pointer.
    QMutexLocker lock(&g_seriesLock);
    return g_liveSeries.empty() ? nullptr : g_liveSeries.back();
}

void CExposureSeries::BecomeCurrent() {
    QMutexLocker lock(&g_seriesLock);
    // Erasing before appending keeps each series in the list once and also registers one that was
    // built outside it. With A, B, C in the list, A.BecomeCurrent() gives B, C, A; when A is
    // deleted later, C is current again.
    g_liveSeries.erase(std::remove(g_liveSeries.begin(), g_liveSeries.end(), this), g_liveSeries.end());
    g_liveSeries.push_back(this);
}

CExposure* CExposureSeries::GetExposure(int i) const {
    if (m_vExposures.empty()) return nullptr;
    // An index out of range gives the nearest exposure and not null: with three exposures, -1
    // gives the first and 7 the last. A null result therefore means an empty list or an empty
    // slot, and a loop cannot use it to find the end.
    i = std::clamp(i, 0, (int)m_vExposures.size() - 1);
    return m_vExposures[(size_t)i];
}

int CExposureSeries::GetActiveCount() const {
    int n = 0;
    for (const CExposure* e : m_vExposures) n += e && e->m_bActive;
    return n;
}

void CExposureSeries::ClearExposures() {
    // The series owns its exposures, so every pointer handed out earlier is dead after this. The
    // master points into the same list and has to be reset with it.
    for (CExposure* e : m_vExposures) delete e;
    m_vExposures.clear();
    m_pMaster = nullptr;
}

// Brings m_pMaster and the m_bMaster flags into line after a change of the list. The first flagged
// exposure wins and the flag of later ones is cleared, so afterwards exactly one exposure is
// flagged unless the list holds none.
void CExposureSeries::UpdateMaster() {
    m_pMaster = nullptr;
    for (CExposure* e : m_vExposures)
        if (e && e->m_bMaster && !m_pMaster) m_pMaster = e;
        else if (e) e->m_bMaster = false;
    if (!m_pMaster) {
        // The first exposure loaded from a file, else the first one.
        for (CExposure* e : m_vExposures)
            if (e && !e->m_bSynthetic) { m_pMaster = e; break; }
        // Reached when all exposures are synthetic: any exposure is better as master than none,
        // since similarity, the camera label and new synthetic exposures need one.
        if (!m_pMaster)
            for (CExposure* e : m_vExposures)
                if (e) { m_pMaster = e; break; }
        if (m_pMaster) m_pMaster->m_bMaster = true;
    }
}

// Darkest first; exposures of equal luminance keep their order, and empty slots count as 0.
// Pointers stay valid, but an index taken before the call may name another exposure afterwards.
void CExposureSeries::SortByLuminance() {
    std::stable_sort(m_vExposures.begin(), m_vExposures.end(), [](const CExposure* a, const CExposure* b) {
        return (a ? a->m_fAverageLuminance : 0.0f) < (b ? b->m_fAverageLuminance : 0.0f);
    });
}

void CExposureSeries::LogTime(const char* what, qint64 ns) const {
    kf::log::verbose("%11.4f ms %s\n", (double)ns / 1e6, what);
}

// ---------------------------------------------------------------- loading

int CExposureSeries::LoadImages(VecSExp& list) {
    kfmodel::IProgressSink& progress = kfmodel::Progress();
    CImageLoader loader;
    // Maps a list position to the loader's position, -1 for an entry that brought its bitmap
    // along. If the second of three entries has one, the values are 0, -1, 1.
    std::vector<int> loaderIndex(list.size(), -1);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].bitmap) continue;
        loaderIndex[i] = loader.Count();
        loader.AddFile(list[i].path, true, std::move(list[i].reader));
    }
    loader.Load();

    int loaded = 0;
    bool holdsFileImage = false;
    // Synthetic exposures do not count here. The series takes one photo from a file, so an
    // exposure already loaded from a file makes every further entry a refusal below.
    for (const CExposure* e : m_vExposures) holdsFileImage |= e && !e->m_bSynthetic;
    const kfmodel::SImportSettings settings = kfmodel::ImportSettings().settings();

    for (size_t i = 0; i < list.size(); ++i) {
        // Stopped: the files not reached yet are left (their bitmaps are
        // unloaded below).
        if (MP_UI_GetAbort() != 0) break;
        SExp& entry = list[i];
        const QString name = kfload::DisplayName(entry.path);
        FIBITMAP* bmp = entry.bitmap;
        FREE_IMAGE_FORMAT type =
            entry.bitmap ? (entry.type != FIF_UNKNOWN ? entry.type : kfload::ReadableType(entry.path)) : FIF_UNKNOWN;
        kfmeta::PhotoMetadata metadata = std::move(entry.metadata);
        // The bitmap now belongs to this pass of the loop, and each way out of it must unload bmp.
        // Clearing the entry keeps the clean-up loop at the end from unloading the same bitmap
        // again.
        entry.bitmap = nullptr;
        kfload::EHeader state = kfload::EHeader::NotAnImage;
        kfload::SHeaderInfo header;
        if (loaderIndex[i] >= 0) {
            bmp = loader.TakeBitmap(loaderIndex[i]);
            type = loader.GetResult(loaderIndex[i]).type;
            state = loader.GetResult(loaderIndex[i]).state;
            header = loader.GetResult(loaderIndex[i]).header;
            metadata = loader.GetResult(loaderIndex[i]).metadata;
        }
        if (!bmp) {
            kfload::ReportRefusal(entry.path, state, header);
            continue;
        }
        // Unloads bmp as well as reporting, so the caller has to leave this pass right after it
        // and must not touch the bitmap again.
        auto refuse = [&](const QString& text) {
            progress.error(-1, name + ": " + text);
            FreeImage_Unload(bmp);
        };
        if (holdsFileImage || loaded > 0 || (int)m_vExposures.size() >= kMaxExposures) {
            refuse(tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Nur ein Bild kann geladen werden.")));
            continue;
        }
        // The limit is tested on the size as decoded, before the import scale is applied.
        if (!LargeEnough(FreeImage_GetWidth(bmp), FreeImage_GetHeight(bmp))) {
            refuse(TooSmallText());
            continue;
        }
        // JPEG files are decoded upright already.
        if (settings.rotateByExifOrientation && type != FIF_JPEG) bmp = kfload::RotateByExifOrientation(bmp);
        float scale = 1.0f;
        if (settings.scalePercent != 100 && settings.scalePercent > 0) {
            scale = (float)settings.scalePercent / 100.0f;
            // 6000 x 4000 at 50 percent gives 3000 x 2000. The lower limit of 1 keeps a tiny
            // percentage from asking for an empty picture, and 64-bit sides keep the product in
            // the test below from overflowing.
            const qint64 nw = std::max<qint64>(1, std::llround((double)FreeImage_GetWidth(bmp) * scale));
            const qint64 nh = std::max<qint64>(1, std::llround((double)FreeImage_GetHeight(bmp) * scale));
            // Enlarging on import must not go beyond what may be decoded.
            if (nw > kfload::kMaxPictureSide || nh > kfload::kMaxPictureSide || nw * nh > kfload::MaxPicturePixels()) {
                kfload::SHeaderInfo scaled;
                scaled.width = nw;
                scaled.height = nh;
                progress.error(-1, kfload::RefusalMessage(entry.path, kfload::EHeader::TooLarge, scaled));
                FreeImage_Unload(bmp);
                continue;
            }
            FIBITMAP* scaled = FreeImage_Rescale(bmp, (int)nw, (int)nh, scaleFilter(settings.scaleFilter));
            if (scaled) {
                // The rescaled bitmap is a separate one, so the metadata has to be copied over
                // before the source is unloaded.
                FreeImage_CloneMetadata(scaled, bmp);
                FreeImage_Unload(bmp);
                bmp = scaled;
            }
        }

        auto* e = new CExposure();
        e->SetFile(entry.path, type, std::move(metadata));
        e->ReadMetadata();
        const bool ok = e->SetFromBitmap(bmp, true);
        // The exposure holds its own converted samples by now, so the bitmap goes whether the
        // conversion succeeded or not.
        FreeImage_Unload(bmp);
        if (!ok) {
            delete e;
            // A stop during the conversion is no lack of memory.
            if (MP_UI_GetAbort() == 0)
                progress.error(-1, name + ": " + tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Es steht nicht genug Arbeitsspeicher zur Verfügung.")));
            continue;
        }
        MP_UI_SetScalingFactor(scale);
        e->Convert();
        // The first exposure gives the series its size. EnsureResultBuffers sizes the result from
        // these fields, and AppendExposure refuses exposures that differ from them.
        if (m_vExposures.empty()) {
            m_iWidth = e->m_iWidth;
            m_iHeight = e->m_iHeight;
            m_iPreviewWidth = e->m_iPreviewWidth;
            m_iPreviewHeight = e->m_iPreviewHeight;
        }
        m_vExposures.push_back(e);
        e->m_bMaster = m_pMaster == nullptr;
        UpdateMaster();
        ++loaded;
        // Runs after the exposure has joined the list and the master is settled, because the
        // correction service is given the series along with the exposure.
        ApplyImportOptions(e);
    }
    // Bitmaps of entries that were never reached are not leaked.
    for (SExp& entry : list)
        if (entry.bitmap) {
            FreeImage_Unload(entry.bitmap);
            entry.bitmap = nullptr;
        }
    // After a stop the result stays uncomputed even when a photo was added; the return value still
    // counts that photo.
    if (loaded > 0 && MP_UI_GetAbort() == 0) {
        // The statistics keep the largest result picture ever loaded.
        const qint64 pixels = qint64(m_iWidth) * qint64(m_iHeight);
        kfmodel::Usage().count("m_iLargestImageLoaded", int(std::min<qint64>(pixels, INT_MAX)));
        CalculateHDR(true, true);
    }
    return loaded;
}

// Both sides must reach the limit and the limit itself passes: 500 x 500 is accepted, 499 x 4000
// is not.
bool CExposureSeries::LargeEnough(qint64 width, qint64 height) { return width >= kMinSide && height >= kMinSide; }

QString CExposureSeries::TooSmallText() {
    return tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Bild ist kleiner als 500 × 500 Pixel."));
}

QString CExposureSeries::TooSmallRefusal(const QString& path) {
    return kfload::DisplayName(path) + QStringLiteral(": ") + TooSmallText();
}

bool CExposureSeries::AppendExposure(CExposure* e) {
    // Ownership passes to the series just when true is returned; after false the caller still has
    // to delete the exposure. A refusal means a null pointer, a full list or a size other than the
    // series'.
    if (!e || (int)m_vExposures.size() >= kMaxExposures) return false;
    if (!m_vExposures.empty() && (e->m_iWidth != m_iWidth || e->m_iHeight != m_iHeight)) return false;
    if (m_vExposures.empty()) {
        m_iWidth = e->m_iWidth;
        m_iHeight = e->m_iHeight;
        m_iPreviewWidth = e->m_iPreviewWidth;
        m_iPreviewHeight = e->m_iPreviewHeight;
    }
    m_vExposures.push_back(e);
    // The new exposure is placed by its luminance, so it need not end up last. The result is not
    // recomputed here; that is left to the caller.
    SortByLuminance();
    UpdateMaster();
    return true;
}

float CExposureSeries::CalcSimilarity(CExposure* e) const {
    if (!e || !m_pMaster) return 0.0f;
    if (e->m_iWidth != m_iWidth || e->m_iHeight != m_iHeight) return 0.0f;
    float timeScore = 0.5f;
    if (e->m_iCaptureTime >= 0 && m_pMaster->m_iCaptureTime >= 0) {
        const double dt = std::fabs((double)(e->m_iCaptureTime - m_pMaster->m_iCaptureTime));
        timeScore = (float)(1.0 / (1.0 + dt / 10.0));
    }
    const float lumScore = 1.0f - std::min(1.0f, std::fabs(e->m_fAverageLuminance - m_pMaster->m_fAverageLuminance));
    return 0.5f * timeScore + 0.5f * lumScore;
}

void CExposureSeries::ApplyImportOptions(CExposure* e) { kfmodel::ImportCorrections().applyImportOptions(this, e); }

void CExposureSeries::AutomaticDeGhosting(float strength) {
    kfmodel::Progress().setTitle(8, tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Geisterbildkorrektur")));
    kfmodel::Progress().info(8, tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Ermittle Geisterbilder")), 0.0f);
    kfmodel::ImportCorrections().automaticDeGhosting(this, strength);
}

// ---------------------------------------------------------------- result

CExposureSeries::SCalcState CExposureSeries::CaptureState() const {
    // A copy by value of what the recompute check looks at. The exposure pointers serve as
    // identities for comparison. Pixels, weight maps and painted corrections are not part of it,
    // so after changing those CalculateHDR must be called with force.
    SCalcState s;
    s.valid = true;
    for (const CExposure* e : m_vExposures) {
        if (!e) {
            // An empty slot is recorded too, so the positions of the exposures after it still line
            // up when two states are compared.
            s.exposures.push_back({nullptr, 0, 0, 0, false, false, false});
            continue;
        }
        s.exposures.push_back({e, e->m_fAverageLuminance, e->m_fGlobalWeight, e->m_fExposureValue, e->m_bActive,
                               e->m_bMaster, e->m_bSynthetic});
    }
    s.kernel = m_sMergeKernel;
    s.dynamics = m_fDynamics;
    s.params.assign(&m_fParams[0][0], &m_fParams[0][0] + kParamRows * kParamColumns);
    return s;
}

void CExposureSeries::StoreCalcState() { m_Snapshot = CaptureState(); }

bool CExposureSeries::HasCalcStateChanged(bool reset) {
    // An empty snapshot differs from every state.
    const SCalcState now = CaptureState();
    // The valid flag is tested first, so memcmp does not run on the empty table of a snapshot that
    // was never stored. The table is compared by its bytes, which makes 0.0 and -0.0 count as
    // different.
    const bool changed = !m_Snapshot.valid || m_Snapshot.exposures != now.exposures ||
                         m_Snapshot.kernel != now.kernel || m_Snapshot.dynamics != now.dynamics ||
                         std::memcmp(m_Snapshot.params.data(), now.params.data(), now.params.size() * sizeof(float)) != 0;
    // Resetting uses the snapshot up: every later check reports a change until StoreCalcState
    // takes a new one.
    if (reset) m_Snapshot = SCalcState();
    return changed;
}

bool CExposureSeries::EnsureResultBuffers() {
    try {
        // The cast to size_t comes first so that the whole product is computed in that type; 30000
        // x 30000 x 3 would not fit an int. A buffer that already has the right size keeps its
        // contents.
        const size_t pn = (size_t)m_iPreviewWidth * m_iPreviewHeight * 3;
        if (m_vPreviewImage.size() != pn) m_vPreviewImage.assign(pn, 0);
        if (!kfmodel::PreviewMode()) {
            const size_t n = (size_t)m_iWidth * m_iHeight * 3;
            // A stop requested while it fills (a load the user stops as its
            // result is prepared) gives it up, as the exposures' fills do: the
            // series then has no full-size result, as in preview mode, until
            // it is computed again.
            if (m_vImage.size() != n) (void)MP_AssignResidentUnlessStopped(m_vImage, n, uint16_t(0));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CExposureSeries::ComputeResult(bool preview) {
    // The merge engine reports true when it has done the work; everything below is the fallback.
    if (kfmodel::Merge().merge(this, preview)) return;
    // Without a merge engine the result is the active master (or the first
    // active exposure).
    const CExposure* src = nullptr;
    if (m_pMaster && m_pMaster->m_bActive) src = m_pMaster;
    for (const CExposure* e : m_vExposures)
        if (!src && e && e->m_bActive) src = e;
    // With no exposure active, the inactive master is still shown rather than a black picture.
    if (!src) src = m_pMaster;
    std::vector<uint16_t>& dst = preview ? m_vPreviewImage : m_vImage;
    // The picture is copied just when its size matches the result buffer exactly. With no source,
    // or with one whose buffer is empty or of another size, the result is filled with black.
    const std::vector<uint16_t>* from = src ? (preview ? &src->m_vPreviewImage : &src->m_vImage) : nullptr;
    if (from && from->size() == dst.size())
        std::copy(from->begin(), from->end(), dst.begin());
    else
        std::fill(dst.begin(), dst.end(), 0);
}

bool CExposureSeries::CalculateHDR(bool force, bool /*unused*/) {
    // With force the snapshot is neither looked at nor used up. An unforced call clears it even
    // when a check below then returns false, so the next unforced call tries again.
    if (!force && !HasCalcStateChanged(true)) return false;
    if (m_vExposures.empty() || m_iWidth <= 0 || m_iHeight <= 0) return false;
    // Exposures whose pictures were given back would merge as black.
    if (!HoldsPictures()) return false;
    if (!EnsureResultBuffers()) {
        kfmodel::Progress().error(kProgressStepCalc, tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Es steht nicht genug Arbeitsspeicher zur Verfügung.")));
        return false;
    }
    kfmodel::Progress().setTitle(kProgressStepCalc, tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Bildvorbereitung")));
    // The panorama mode is a program-wide setting, changed just for the two passes of a panorama
    // source. A return added between here and the restoring call would leave it changed for
    // everything that follows.
    const int keepPanorama = MP_UI_GetPanoramaMode();
    if (m_bPanoramaSource) MP_UI_SetPanoramaMode(1);
    ComputeResult(true);
    kfmodel::Progress().progress(kProgressStepCalc, 0.5f);
    // The full-size buffer can be empty although EnsureResultBuffers succeeded: a stop while it
    // was being filled leaves the series with its preview alone.
    if (!kfmodel::PreviewMode() && !m_vImage.empty()) ComputeResult(false);
    MP_UI_SetPanoramaMode(keepPanorama);
    kfmodel::Progress().progress(kProgressStepCalc, 1.0f);
    kfmodel::CountChange();
    return true;
}

// ---------------------------------------------------------------- editing

void CExposureSeries::ClearWeightCorrections() {
    // The maps keep their size and are set to zero; a map that is empty stays empty, which means
    // no correction as well. Nothing is recomputed, and HasCalcStateChanged does not notice this
    // change.
    for (CExposure* e : m_vExposures) {
        if (!e) continue;
        std::fill(e->m_vWeightCorrection.begin(), e->m_vWeightCorrection.end(), 0);
        std::fill(e->m_vPreviewWeightCorrection.begin(), e->m_vPreviewWeightCorrection.end(), 0);
    }
}

// Three cases: a null e adds a new synthetic exposure made from the master, a synthetic e goes
// back to the pixels of its file, and a loaded e becomes a re-exposure of the master. An exposure
// of another series is ignored. Every failure returns before the recompute at the end.
void CExposureSeries::ToggleSynthetic(CExposure* e, float ev, bool recompute, bool applyImport) {
    if (!e) {
        if ((int)m_vExposures.size() >= kMaxExposures || !m_pMaster) return;
        auto* s = new CExposure();
        if (!s->SetSynthetic(m_pMaster, ev)) {
            delete s;
            kfmodel::Progress().error(-1, tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Es steht nicht genug Arbeitsspeicher zur Verfügung.")));
            return;
        }
        m_vExposures.push_back(s);
    } else if (std::find(m_vExposures.begin(), m_vExposures.end(), e) == m_vExposures.end()) {
        return;
    } else if (e->m_bSynthetic) {
        // Back to the pixels of its file.
        // A camera RAW file is developed for the colour space it is
        // converted into.
        const int target = kfmodel::TargetColorSpace(kfmodel::ImportSettings().settings());
        FIBITMAP* bmp = e->GetFilePath().isEmpty()
                            ? nullptr
                            : kfload::LoadImageToFiBitmap(e->GetFilePath(), nullptr, nullptr, nullptr, target);
        if (!bmp) return;
        // The size is compared before the conversion, so a file that does not fit leaves the
        // exposure as it was. This happens, for example, when a 6000 x 4000 photo was cropped to
        // 5000 x 4000 after loading: the file still decodes to the old size.
        const bool ok = (int)FreeImage_GetWidth(bmp) == m_iWidth && (int)FreeImage_GetHeight(bmp) == m_iHeight &&
                        e->SetFromBitmap(bmp);
        FreeImage_Unload(bmp);
        if (!ok) return;
        // With both flags cleared, Save writes the picture's pixels again instead of leaving them
        // to be computed at the next load.
        e->m_bSynthetic = false;
        e->m_bNoPixelFile = false;
        e->m_fExposureValue = 0.5f;
        e->Convert();
        if (applyImport) ApplyImportOptions(e);
    } else {
        // The master is the source of all synthetic exposures and cannot be computed from itself.
        if (e == m_pMaster) return;
        if (!e->SetSynthetic(m_pMaster, ev)) {
            kfmodel::Progress().error(-1, tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Es steht nicht genug Arbeitsspeicher zur Verfügung.")));
            return;
        }
    }
    if (recompute) CalculateHDR(true, true);
}

// To be called after the master's pixels have changed. Each synthetic exposure is made anew from
// the master with its own exposure value, so repeated calls do not add up. The merged result is
// left to the caller.
void CExposureSeries::UpdateSyntheticExposures() {
    for (CExposure* e : m_vExposures)
        if (e && e->m_bSynthetic && m_pMaster && e != m_pMaster) e->SetSynthetic(m_pMaster, e->m_fExposureValue);
}

void CExposureSeries::RemoveExposure(CExposure* e, bool deleteIt, bool allowMaster) {
    auto it = std::find(m_vExposures.begin(), m_vExposures.end(), e);
    if (!e || it == m_vExposures.end()) return;
    // The master goes just when the caller allows it; UpdateMaster then picks a successor.
    if (e == m_pMaster && !allowMaster) return;
    m_vExposures.erase(it);
    if (e == m_pMaster) {
        m_pMaster = nullptr;
        // An exposure that is kept by the caller must not carry the flag into another series,
        // where it would compete with that one's master.
        e->m_bMaster = false;
    }
    // With deleteIt false the caller becomes the owner. The comparison with the master above uses
    // the pointer and therefore has to come before the deletion.
    if (deleteIt) delete e;
    UpdateMaster();
    if (!m_vExposures.empty()) CalculateHDR(true, true);
}

// Sets the global weight of every exposure by one of four presets; other numbers change nothing.
// The result is not recomputed, but the weights are part of the calculation state, so the next
// unforced CalculateHDR sees the difference.
void CExposureSeries::ApplyWeightPreset(int n) {
    if (n <= 0 || n > 4) return;
    for (CExposure* e : m_vExposures) {
        if (!e) continue;
        // A triangle with its peak at middle grey: luminance 0.5 gives 1, 0.25 and 0.75 give 0.5,
        // and 0 and 1 give 0. Preset 4 multiplies it by the congruence, so 0.25 with a congruence
        // of 0.8 ends at 0.4.
        const float lumWeight = std::clamp(1.0f - 2.0f * std::fabs(e->m_fAverageLuminance - 0.5f), 0.0f, 1.0f);
        switch (n) {
            case 1: e->m_fGlobalWeight = 0.5f; break;
            case 2: e->m_fGlobalWeight = lumWeight; break;
            case 3: e->m_fGlobalWeight = std::clamp(kfmodel::ImportCorrections().congruenceWeight(this, e), 0.0f, 1.0f); break;
            case 4:
                e->m_fGlobalWeight =
                    lumWeight * std::clamp(kfmodel::ImportCorrections().congruenceWeight(this, e), 0.0f, 1.0f);
                break;
        }
    }
}

// ---------------------------------------------------------------- geometry

// A mirror or flip of every exposure (its own step) and of the series'
// result images (the plane operation op); the sizes stay.
static void reflectSeries(CExposureSeries& s, void (CExposure::*step)(), void (*op)(uint16_t*, int, int, int)) {
    for (CExposure* e : s.m_vExposures)
        if (e) (e->*step)();
    // GetImage and GetPreviewImage return null for an empty buffer, as the full-size result is in
    // preview mode, so op has to accept a null plane.
    op(s.GetImage(), s.m_iWidth, s.m_iHeight, 3);
    op(s.GetPreviewImage(), s.m_iPreviewWidth, s.m_iPreviewHeight, 3);
}

void CExposureSeries::Mirror() {
    QElapsedTimer t;
    t.start();
    reflectSeries(*this, &CExposure::Mirror, kfgeom::Mirror);
    LogTime("Mirror", t.nsecsElapsed());
}

void CExposureSeries::Flip() {
    QElapsedTimer t;
    t.start();
    reflectSeries(*this, &CExposure::Flip, kfgeom::Flip);
    LogTime("Flip", t.nsecsElapsed());
}

static void rotateResult(std::vector<uint16_t>& v, int w, int h, bool right) {
    // w and h are the sizes before the turn. A buffer that does not match them is left alone,
    // which covers the full-size result when it is empty.
    if (v.size() != (size_t)w * h * 3) return;
    // A quarter turn changes the row length, so it is written to a second buffer that then takes
    // the place of the first.
    std::vector<uint16_t> out(v.size());
    kfgeom::Rotate90(v.data(), out.data(), w, h, 3, right);
    v.swap(out);
}

// A quarter turn of the exposures and of the series' result images.
static void rotateSeries(CExposureSeries& s, bool right) {
    for (CExposure* e : s.m_vExposures) {
        if (!e) continue;
        if (right)
            e->RotateRight();
        else
            e->RotateLeft();
    }
    rotateResult(s.m_vImage, s.m_iWidth, s.m_iHeight, right);
    rotateResult(s.m_vPreviewImage, s.m_iPreviewWidth, s.m_iPreviewHeight, right);
    // Swapped last: the result images above are still read with their old row length. A 3000 x
    // 2000 series is 2000 x 3000 afterwards.
    std::swap(s.m_iWidth, s.m_iHeight);
    std::swap(s.m_iPreviewWidth, s.m_iPreviewHeight);
}

void CExposureSeries::RotateLeft() {
    QElapsedTimer t;
    t.start();
    rotateSeries(*this, false);
    LogTime("RotateLeft", t.nsecsElapsed());
}

void CExposureSeries::RotateRight() {
    QElapsedTimer t;
    t.start();
    rotateSeries(*this, true);
    LogTime("RotateRight", t.nsecsElapsed());
}

// Crops to the rectangle from x1, y1 up to but not including x2, y2, after clamping it to the
// picture: x1 = -20 and x2 = 500 leave a width of 500. An empty rectangle changes nothing. The
// flag tells each exposure whether to rebuild its preview. The return value is 0 in every case.
int CExposureSeries::Resize(int x1, int y1, int x2, int y2, bool flag) {
    x1 = std::clamp(x1, 0, m_iWidth);
    x2 = std::clamp(x2, 0, m_iWidth);
    y1 = std::clamp(y1, 0, m_iHeight);
    y2 = std::clamp(y2, 0, m_iHeight);
    if (x2 - x1 <= 0 || y2 - y1 <= 0) return 0;
    for (CExposure* e : m_vExposures)
        if (e) e->Crop(x1, y1, x2, y2, flag);
    m_iWidth = x2 - x1;
    m_iHeight = y2 - y1;
    CalcPreviewSize(m_iWidth, m_iHeight, &m_iPreviewWidth, &m_iPreviewHeight);
    try {
        // The old result no longer fits and is replaced by black, so the caller has to compute it
        // again. A missing full-size result stays missing, which saves its memory in preview mode.
        if (!m_vImage.empty()) m_vImage.assign((size_t)m_iWidth * m_iHeight * 3, 0);
        m_vPreviewImage.assign((size_t)m_iPreviewWidth * m_iPreviewHeight * 3, 0);
    } catch (const std::bad_alloc&) {
        // Without memory the full-size result is dropped rather than kept at a wrong size; outside
        // preview mode the next CalculateHDR tries to allocate it again.
        std::vector<uint16_t>().swap(m_vImage);
    }
    return 0;
}

// ---------------------------------------------------------------- queries

QString CExposureSeries::GetCameraLabel(int fileNameSafe) const {
    QString label;
    if (m_pMaster) {
        // The maker as the camera table spells it, the model without it.
        const kfcamera::SCamera camera = kfcamera::Recognise(m_pMaster->m_sCameraMake, m_pMaster->m_sCameraModel);
        label = (camera.maker.left(20) + " " + camera.model.left(25)).trimmed();
        // The ISO value is added just to a known camera and just from 1 upwards; the default of -1
        // means it was not read. The label has the form "Maker Model - ISO 100".
        if (!label.isEmpty() && m_pMaster->m_iIso >= 1) label += " - ISO " + QString::number(m_pMaster->m_iIso);
    }
    if (label.isEmpty()) label = "Unknown";
    if (fileNameSafe) {
        // Everything outside the listed ASCII characters becomes an underscore, accented letters
        // and slashes included: "A/B - ISO 100" turns into "A_B - ISO 100".
        for (QChar& c : label) {
            const ushort u = c.unicode();
            const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                              u == '-' || u == '+' || u == '(' || u == ')' || u == '_' || u == ' ';
            if (!keep) c = '_';
        }
        label = label.trimmed();
    }
    return label;
}

QString CExposureSeries::GetDefaultFileName(int maxLen, bool /*flag*/) const {
    // Joins the base names of the loaded photos: a1.jpg and a2.jpg give "a1_a2". If that exceeds
    // maxLen, the first name alone is used, cut to maxLen, so with a limit of 4 the result is
    // "a1". A limit of 0 or less means none, and without a named photo the text is empty.
    QStringList names;
    for (const CExposure* e : m_vExposures)
        if (e && !e->m_bSynthetic && !e->m_sFileName.isEmpty()) names << QFileInfo(e->m_sFileName).completeBaseName();
    if (names.isEmpty()) return QString();
    const QString joined = names.join("_");
    if (maxLen <= 0 || joined.size() <= maxLen) return joined;
    return names.first().left(maxLen);
}

uint16_t* CExposureSeries::GetExposureImage(int i) const {
    // The pointer leads into the exposure's own buffer and is good until that buffer is released
    // or resized. Its size is the preview size in preview mode and the full size otherwise, so the
    // caller must pick the matching width and height.
    CExposure* e = GetExposure(i);
    if (!e) return nullptr;
    return kfmodel::PreviewMode() ? e->GetPreviewImage() : e->GetImage();
}

bool CExposureSeries::EnsureFullWeightMaps() {
    const size_t pixels = size_t(std::max(0, m_iWidth)) * size_t(std::max(0, m_iHeight));
    bool missing = false;
    for (const CExposure* e : m_vExposures)
        missing |= e && (e->m_vWeightMap.size() != pixels || e->m_vWeightCorrection.size() != pixels);
    if (!missing) return true;
    // The active exposures' maps as the merge computes them; an inactive
    // one (and every one without a merge engine) has neutral maps.
    kfmodel::Merge().buildWeightMaps(this);
    // False when an exposure differs in size from the series or memory runs out; the loop still
    // serves the remaining exposures.
    bool held = true;
    for (CExposure* e : m_vExposures)
        if (e && (e->m_iWidth != m_iWidth || e->m_iHeight != m_iHeight || !e->EnsureFullMaps())) held = false;
    return held;
}

uint16_t* CExposureSeries::GetExposureWeightMap(int i) {
    CExposure* e = GetExposure(i);
    if (!e) return nullptr;
    // Full-size weight maps are made on first demand, which is why this getter is not const. In
    // preview mode the preview map is returned as it is.
    if (!kfmodel::PreviewMode() && e->m_vWeightMap.empty()) EnsureFullWeightMaps();
    std::vector<uint16_t>& v = kfmodel::PreviewMode() ? e->m_vPreviewWeightMap : e->m_vWeightMap;
    return v.empty() ? nullptr : v.data();
}

int16_t* CExposureSeries::GetExposureWeightCorrection(int i) {
    CExposure* e = GetExposure(i);
    if (!e) return nullptr;
    // An empty correction map is a normal state and means that nothing was painted. Asking for the
    // full-size pointer makes a real plane of two bytes per pixel, about 48 MB for 24 megapixels.
    if (!kfmodel::PreviewMode() && e->m_vWeightCorrection.empty()) EnsureFullWeightMaps();
    std::vector<int16_t>& v = kfmodel::PreviewMode() ? e->m_vPreviewWeightCorrection : e->m_vWeightCorrection;
    return v.empty() ? nullptr : v.data();
}

QString CExposureSeries::GetExposureFileName(int i) const {
    CExposure* e = GetExposure(i);
    return e ? e->GetFileName() : QString();
}

// Shrinks in steps of 0.1 percent until one side reaches its limit and then takes the step before,
// so the thumbnail covers 160 x 120 instead of fitting into it: 3000 x 1200 gives 300 x 120. A
// picture with either side already at or below its limit keeps its size. The step limit is just a
// guard; even the largest sizes need some tens of thousands of steps at most.
void CExposureSeries::CalcThumbnailSize(unsigned w, unsigned h, int* tw, int* th) {
    float fw = (float)w, fh = (float)h;
    if (w > 160 && h > 120) {
        float pw = fw, ph = fh;
        for (int i = 0; i < 1000000 && fw > 160.0f && fh > 120.0f; ++i) {
            pw = fw;
            ph = fh;
            fw *= 0.999f;
            fh *= 0.999f;
        }
        fw = pw;  // undo the last multiplication
        fh = ph;
    }
    if (tw) *tw = (int)fw;
    if (th) *th = (int)fh;
}

void CExposureSeries::ReleaseFullBuffer() {
    if (!kfmodel::PreviewMode()) return;
    IExposure::ReleaseFullBuffer();
    for (CExposure* e : m_vExposures)
        if (e) e->ReleaseFullBuffer();
}

void CExposureSeries::ReleasePictures() {
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity. Sizes and exposure data stay, but CalculateHDR refuses to run until the exposures
    // hold pictures again.
    std::vector<uint16_t>().swap(m_vImage);
    std::vector<uint16_t>().swap(m_vPreviewImage);
    for (CExposure* e : m_vExposures)
        if (e) e->ReleasePictures();
}

bool CExposureSeries::HoldsPictures() const {
    // True for an empty list; a single exposure without its preview picture makes it false.
    return std::all_of(m_vExposures.begin(), m_vExposures.end(), [](const CExposure* e) { return !e || e->HoldsPictures(); });
}

void CExposureSeries::ReleasePixels() {
    // Goes further than ReleasePictures: the exposures themselves are deleted, and pointers to
    // them with them.
    ClearExposures();
    std::vector<uint16_t>().swap(m_vImage);
    std::vector<uint16_t>().swap(m_vPreviewImage);
}

// ---------------------------------------------------------------- RAW adjustment

void CExposureSeries::CalcRAWAdjustOnBuffer(const void* values77, int width, int height, const unsigned short* src,
                                            unsigned short* dst, int progressStep, float progressStart,
                                            float progressShare, float divisor) {
    MP_UI_ResetProgress();
    if (!src || !dst || width <= 0 || height <= 0) return;
    QElapsedTimer t;
    t.start();
    // The chain works in place on dst, so a separate source is copied there first; 6 is three
    // samples of two bytes. Source and target may be the same buffer but must not overlap partly.
    // Without a settings block the copy is the whole result.
    if (src != dst) std::memcpy(dst, src, (size_t)width * height * 6);
    const int keepPanorama = MP_UI_GetPanoramaMode();
    const int keepVerbose = MP_UI_GetVerbose();
    if (values77) {
        // The block is 77 values of four bytes, and the last one, at byte 304, is an integer flag
        // for panorama. It is copied out because the block comes as an untyped pointer.
        int32_t panorama = 0;
        std::memcpy(&panorama, (const char*)values77 + 76 * 4, 4);
        MP_UI_SetPanoramaMode(panorama ? 1 : 0);
    }
    MP_UI_SetVerbose(0);
    if (values77)
        kfmodel::RawAdjustChain().run(values77, width, height, dst, progressStep, progressStart, progressShare,
                                      divisor);
    MP_UI_SetVerbose(keepVerbose);
    MP_UI_SetPanoramaMode(keepPanorama);
    MP_UI_SetProgress(1.0f);
    // Reports the end of this call's share of the step: a start of 0.5 and a share of 0.25 end at
    // 0.75. A negative step turns this report off.
    if (progressStep >= 0) kfmodel::Progress().progress(progressStep, progressStart + progressShare);
    kf::log::verbose("CalcRAWAdjustOnBuffer: %f ms\n", (double)t.nsecsElapsed() / 1e6);
}

void CExposureSeries::ApplyRAWDevelopment(const void* values77) {
    if (!values77) return;
    // Gathered first so that the title can show "1/3". Synthetic exposures are left out because
    // they derive from the master; UpdateSyntheticExposures brings them up to date afterwards.
    std::vector<CExposure*> todo;
    for (CExposure* e : m_vExposures)
        if (e && !e->m_bSynthetic && !e->m_vImage.empty()) todo.push_back(e);
    unsigned char block[77 * 4];
    for (size_t i = 0; i < todo.size(); ++i) {
        QElapsedTimer t;
        t.start();
        kfmodel::Progress().setTitle(22, tr8(QT_TRANSLATE_NOOP("CExposureSeries", "RAW-Entwicklung")) + QString::asprintf(" %d/%d", (int)i + 1, (int)todo.size()));
        // A fresh copy for each exposure, so every run starts from the same values.
        std::memcpy(block, values77, sizeof(block));
        CExposure* e = todo[i];
        // Source and target are the same buffer, so the full image is changed in place and a
        // second call develops the already developed picture again. The preview is then rebuilt
        // from the changed image.
        CalcRAWAdjustOnBuffer(block, e->m_iWidth, e->m_iHeight, e->GetImage(), e->GetImage(), 22, 0.0f, 1.0f, 1.0f);
        e->UpdatePreview();
        kf::log::verbose("RAW-Adjust %d/%d: %f ms\n", (int)i + 1, (int)todo.size(), (double)t.nsecsElapsed() / 1e6);
    }
}

// ---------------------------------------------------------------- buffer files

int CExposureSeries::WriteBufferFile(const void* buf, qint64 bytes, const QString& path, kfproject::CDigest* digest) {
    // Returns 0 on success, -1 when the file cannot be opened, -2 for bad arguments or a block too
    // large to compress, and -3 when writing or committing fails.
    if (!buf || bytes < 0) return -2;
    // Written beside the target and renamed over it: an interrupted write
    // leaves the old file, and a link in the file's place is refused rather
    // than written through.
    kf::platform::CSafeFileWriter f(path);
    if (!f.open()) {
        kf::log::write("%s\n", qPrintable(f.errorText()));
        return -1;
    }
    if (MP_UI_GetCompression()) {
        // qCompress takes at most 2^31 - 1 bytes per call.
        if (bytes > (qint64)std::numeric_limits<int>::max()) return -2;
        // Spreads the setting's 0 to 5 over zlib's 0 to 9: the values become 0, 1, 3, 5, 7, 9.
        // Multiplying before the integer division matters, since 9 / 5 alone would be 1.
        const int level = std::clamp(MP_UI_GetCompressionLevel(), 0, 5) * 9 / 5;
        const QByteArray packed = qCompress((const uchar*)buf, (qsizetype)bytes, level);
        if (!f.write(packed.constData(), packed.size())) return -3;
        // The digest covers the bytes as they stand in the file, here the packed ones, so the
        // reader has to feed it before unpacking.
        if (digest) digest->Add(packed.constData(), (size_t)packed.size());
    } else {
        if (!f.write(buf, bytes)) return -3;
        if (digest) digest->Add(buf, (size_t)bytes);
    }
    if (!f.commit()) {
        kf::log::write("%s\n", qPrintable(f.errorText()));
        return -3;
    }
    return 0;
}

int CExposureSeries::ReadBufferFile(void* buf, qint64 bytes, const QString& path, bool* wasCompressed,
                                    kfproject::CDigest* digest) {
    // Set before the first return so that the caller has a defined value on failure too. Given a
    // usable buffer, every failure also zeroes it whole, so that no half-read picture is left; -1
    // means the file could not be opened, -2 that its contents do not fit.
    if (wasCompressed) *wasCompressed = false;
    if (!buf || bytes < 0) return -2;
    // Only regular files: a folder or a pipe of that name is no data file.
    // Opened by the name's bytes, as the project's folder may have a name
    // Qt's file classes cannot reach.
    QFile f;
    if (kf::platform::openRegularFile(path, std::numeric_limits<int64_t>::max(), &f) != kf::platform::FileRead::Ok) {
        std::memset(buf, 0, (size_t)bytes);
        return -1;
    }
    const qint64 size = f.size();
    // A file of exactly the buffer's size was written plain; anything else
    // must be a qCompress block (4-byte big-endian length, then zlib data).
    // Deciding by the file and not by the current flag keeps reading
    // symmetric with how the file was written.
    if (size == bytes) {
        const qint64 got = f.read((char*)buf, bytes);
        if (got != bytes) {
            std::memset(buf, 0, (size_t)bytes);
            return -2;
        }
        if (digest) digest->Add(buf, (size_t)bytes);
        return 0;
    }
    // The block must declare exactly the buffer's size: a larger declaration
    // would have qUncompress allocate whatever the file claims.
    if (kfproject::CheckBufferFile(path, bytes) != kfproject::DataFile::Ok) {
        std::memset(buf, 0, (size_t)bytes);
        return -2;
    }
    const QByteArray packed = f.readAll();
    // A short read would otherwise go to the digest and to qUncompress as if it were the whole
    // block.
    if (packed.size() != size) {
        std::memset(buf, 0, (size_t)bytes);
        return -2;
    }
    if (digest) digest->Add(packed.constData(), (size_t)packed.size());
    const QByteArray plain = qUncompress(packed);
    // Also keeps the copy below within the buffer, as it takes exactly the expected number of
    // bytes.
    if (plain.size() != bytes) {  // corrupt or truncated stream
        std::memset(buf, 0, (size_t)bytes);
        return -2;
    }
    std::memcpy(buf, plain.constData(), (size_t)bytes);
    if (wasCompressed) *wasCompressed = true;
    return 0;
}

int CExposureSeries::WriteExposureFiles(CExposure* e, const QString& imageFile, const QString& mapFile, int mode,
                                        QString* imageDigest, QString* mapDigest) {
    // The result is a set of bits, so picture and map fail independently of each other. An empty
    // file name skips that part without counting as a failure, and a digest is handed out just for
    // a file that was written.
    if (!e) return kfmodel::kPixelFileImageFailed | kfmodel::kPixelFileMapFailed;
    const qint64 pixels = (qint64)e->m_iWidth * e->m_iHeight;
    int result = 0;
    if (!imageFile.isEmpty()) {
        const uint16_t* data = e->m_vImage.size() == (size_t)pixels * 3 ? e->m_vImage.data() : nullptr;
        // The coding is lossy: a coded copy goes to the file and the working
        // image stays exactly as it is. Without the copy or a complete
        // coding nothing is written.
        kf::core::PooledBlock coded;
        // WriteBufferFile looks at the same program-wide setting, and the reader takes a
        // compressed file as a coded one. The setting must therefore not change between this test
        // and the write.
        if (data && MP_UI_GetCompression()) {
            coded = kf::core::acquirePooled((size_t)pixels * 3 * sizeof(uint16_t));
            if (!coded || kfmodel::BufferCodec().encode(data, coded.as<uint16_t>(), e->m_iWidth, e->m_iHeight, mode) != 0)
                data = nullptr;
            else
                data = coded.as<uint16_t>();
        }
        kfproject::CDigest digest(e->m_iWidth, e->m_iHeight);
        if (!data || WriteBufferFile(data, pixels * 6, imageFile, &digest) != 0)
            result |= kfmodel::kPixelFileImageFailed;
        else if (imageDigest)
            *imageDigest = digest.Text();
    }
    if (!mapFile.isEmpty()) {
        kfproject::CDigest digest(e->m_iWidth, e->m_iHeight);
        // An exposure that holds no correction map has none painted: its
        // file is the plane of zeros (zero pages, read and never written).
        std::unique_ptr<int16_t, kf::core::FreeDeleter> zeros;
        const int16_t* map = e->m_vWeightCorrection.data();
        // Three cases: no map is written as zeros, a map of the picture's size as it is, and a map
        // of any other size counts as a failure.
        if (e->m_vWeightCorrection.empty() && pixels > 0) {
            zeros.reset(static_cast<int16_t*>(std::calloc((size_t)pixels, sizeof(int16_t))));
            map = zeros.get();
        } else if (e->m_vWeightCorrection.size() != (size_t)pixels) {
            map = nullptr;
        }
        if (!map || WriteBufferFile(map, pixels * 2, mapFile, &digest) != 0)
            result |= kfmodel::kPixelFileMapFailed;
        else if (mapDigest)
            *mapDigest = digest.Text();
    }
    return result;
}

int CExposureSeries::ReadExposureFiles(CExposure* e, const QString& imageFile, const QString& mapFile, int mode,
                                       QString* imageDigest, QString* mapDigest) {
    if (!e) return kfmodel::kPixelFileImageFailed | kfmodel::kPixelFileMapFailed;
    const qint64 pixels = (qint64)e->m_iWidth * e->m_iHeight;
    int result = 0;
    if (!imageFile.isEmpty()) {
        bool compressed = false;
        kfproject::CDigest digest(e->m_iWidth, e->m_iHeight);
        // The caller must have given the buffers their full size beforehand; nothing is allocated
        // here, and a buffer of another size is a failure. The same holds for the correction map
        // below.
        if (e->m_vImage.size() != (size_t)pixels * 3 ||
            ReadBufferFile(e->GetImage(), pixels * 6, imageFile, &compressed, &digest) != 0)
            result |= kfmodel::kPixelFileImageFailed;
        // Coded exactly when it was compressed on writing.
        else if (compressed && kfmodel::BufferCodec().decode(e->GetImage(), e->m_iWidth, e->m_iHeight, mode) != 0)
            result |= kfmodel::kPixelFileImageFailed;
        // Unlike on writing, the digest is handed out even after a failed read, so the caller has
        // to look at the result bits before comparing it.
        if (imageDigest) *imageDigest = digest.Text();
    }
    if (!mapFile.isEmpty()) {
        kfproject::CDigest digest(e->m_iWidth, e->m_iHeight);
        if (e->m_vWeightCorrection.size() != (size_t)pixels ||
            ReadBufferFile(e->m_vWeightCorrection.data(), pixels * 2, mapFile, nullptr, &digest) != 0)
            result |= kfmodel::kPixelFileMapFailed;
        if (mapDigest) *mapDigest = digest.Text();
    }
    return result;
}

// ---------------------------------------------------------------- project

void CExposureSeries::Save(QSettings* settings, const QString& dataFolder) {
    if (!settings) return;
    kfmodel::IProgressSink& progress = kfmodel::Progress();
    progress.info(kProgressStepSave, tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Speichere Projektdatei.")), 0.0f);
    settings->beginGroup("ExposureSeries");
    settings->setValue("Count", (int)m_vExposures.size());
    settings->setValue("Width", m_iWidth);
    settings->setValue("Height", m_iHeight);
    settings->setValue("ScalingFactor", (double)MP_UI_GetScalingFactor());
    settings->setValue("PanoramaSource", m_bPanoramaSource);
    settings->endGroup();
    const int mode = kfmodel::ProjectCodingMode();
    // This suffix goes on every data file's name, while Load builds the same names without it.
    // When it is not empty, the files need their plain names before the project can be opened.
    const QString staging = kfmodel::PixelFileStaging();
    int failures = 0;
    const int n = (int)m_vExposures.size();
    std::vector<kfmodel::SPixelFileTask> tasks;
    // Gives the exposure number of each task. Empty slots produce no task, so with slots 0 and 2
    // filled the two tasks belong to exposures 0 and 2, and the digest keys below must use those
    // numbers.
    std::vector<int> taskIndex;
    for (int i = 0; i < n; ++i) {
        CExposure* e = m_vExposures[(size_t)i];
        if (!e) continue;
        settings->beginGroup(QString::asprintf("Exposure%04i", i));
        settings->setValue("FileName", kf::platform::fileNameSetting(e->m_sFileName));
        settings->setValue("FilePath", kf::platform::fileNameSetting(e->m_sFilePath));
        settings->setValue("Active", e->m_bActive);
        settings->setValue("Master", e->m_bMaster);
        settings->setValue("Synthetic", e->m_bSynthetic);
        settings->setValue("NoPixelFile", e->m_bNoPixelFile);
        settings->setValue("GlobalWeight", (double)e->m_fGlobalWeight);
        settings->setValue("ExposureValue", (double)e->m_fExposureValue);
        settings->setValue("AverageLuminance", (double)e->m_fAverageLuminance);
        settings->setValue("Iso", e->m_iIso);
        settings->setValue("CameraMake", e->m_sCameraMake);
        settings->setValue("CameraModel", e->m_sCameraModel);
        settings->setValue("ResolutionDpi", e->m_iResolutionDpi);
        settings->setValue("ColorSpace", e->m_iColorSpace);
        settings->setValue("CaptureTime", (qlonglong)e->m_iCaptureTime);
        settings->setValue("GPSLatitude", e->m_sGPSLatitude);
        settings->setValue("GPSLongitude", e->m_sGPSLongitude);
        // The metadata its load read go along, so that the reopened project
        // carries them into its saves whatever became of the photo's file:
        // the block in a file of its own, what it says besides here.
        const kfmeta::PhotoMetadata& metadata = e->m_FileMetadata;
        // Becomes true just for a block that was written whole, so Load does not look for a file
        // that is not there. A failed write marks the save as failed but lets the remaining
        // exposures be stored.
        bool block = false;
        if (metadata && !metadata->exv.isEmpty()) {
            const QString file = dataFolder + QString::asprintf("/Meta%04i.exv", i) + staging;
            const kf::platform::FileWrite written = kf::platform::writeFileSafely(file, metadata->exv);
            block = written == kf::platform::FileWrite::Ok;
            if (!block) {
                kf::log::write("%s\n", qPrintable(kf::platform::describe(written, file)));
                failures = 1;
            }
        }
        // Two separate facts: whether metadata were kept at all, and whether there is a block
        // file. Load falls back to the photo's own file just when the first is false, so metadata
        // that were kept without a block are not read again.
        settings->setValue("Metadata", bool(metadata));
        settings->setValue("MetadataBlock", block);
        settings->setValue("MetadataDensity", metadata ? metadata->densityDpi : 0.0);
        settings->setValue("ProfileRefused", metadata && metadata->profileRefused);
        settings->setValue("MetadataLeftOut", metadata ? qint64(metadata->leftOut) : qint64(0));
        settings->endGroup();

        const qint64 pixels = (qint64)e->m_iWidth * e->m_iHeight;
        kfmodel::SPixelFileTask task;
        task.exposure = e;
        task.mode = mode;
        // An exposure marked m_bNoPixelFile gets no picture file, because Load computes its pixels
        // from the master.
        if (!e->m_bNoPixelFile && e->m_vImage.size() == (size_t)pixels * 3)
            task.imageFile = dataFolder + QString::asprintf("/CMap%04i.dat", i) + staging;
        // An empty correction map gets a file as well, which WriteExposureFiles fills with zeros;
        // Load drops such a plane again after reading it.
        if (pixels > 0 && (e->m_vWeightCorrection.size() == (size_t)pixels || e->m_vWeightCorrection.empty()))
            task.mapFile = dataFolder + QString::asprintf("/MWMap%04i.dat", i) + staging;
        tasks.push_back(task);
        taskIndex.push_back(i);
    }
    // Every exposure's files at once; the working images stay as they are.
    kfmodel::PixelFileJobs().write(tasks);
    // The results and digests are read from the tasks right away, so the write call must have
    // finished them all. The settings groups are closed by now, hence the full key paths.
    for (size_t t = 0; t < tasks.size(); ++t) {
        const kfmodel::SPixelFileTask& task = tasks[t];
        failures |= task.result != 0;
        // A digest only for a file that was written whole; a stale one
        // from an earlier save of the same project goes.
        const QString imageKey = QString::asprintf("Exposure%04i/CMapDigest", taskIndex[t]);
        const QString mapKey = QString::asprintf("Exposure%04i/MWMapDigest", taskIndex[t]);
        if (!task.imageFile.isEmpty() && !(task.result & kfmodel::kPixelFileImageFailed))
            settings->setValue(imageKey, task.imageDigest);
        else
            settings->remove(imageKey);
        if (!task.mapFile.isEmpty() && !(task.result & kfmodel::kPixelFileMapFailed))
            settings->setValue(mapKey, task.mapDigest);
        else
            settings->remove(mapKey);
        // The digest of the picture itself, which the coded file must give
        // back at the next open: the file's own digest cannot tell a file
        // decoded the wrong way (a wrong coding mode) from the right one.
        // Only for a coding that gives every sample back as it was.
        const QString pictureKey = QString::asprintf("Exposure%04i/PictureDigest", taskIndex[t]);
        if (!task.imageFile.isEmpty() && !(task.result & kfmodel::kPixelFileImageFailed) && mode == kfmodel::kLosslessCodingMode)
            settings->setValue(pictureKey, pictureDigest(*task.exposure));
        else
            settings->remove(pictureKey);
        progress.progress(kProgressStepSave, 0.75f * (float)(t + 1) / (float)tasks.size());
    }
    // Save returns nothing, so this flag tells the rest of the program how the pixel files went.
    // It is set on success too, which clears the failure of an earlier save.
    kfmodel::SetPixelFileSaveFailed(failures != 0);
    if (failures)
        progress.error(kProgressStepSave, tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Projektdatei konnte nicht gespeichert werden.")));
    progress.info(kProgressStepSave, tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Projekt gespeichert")), 0.75f);
}

namespace {

// The metadata a project keeps of an exposure's photo: its stored block,
// read by the decoder like any file from outside (the project may come from
// anyone), with what the project says besides. A project written before the
// metadata were kept has its photo's read from the photo's file, as its
// saves then did; null without one.
kfmeta::PhotoMetadata storedMetadata(bool kept, const QString& blockFile, double densityDpi, bool profileRefused,
                                     quint32 leftOut, const QString& photoFile) {
    if (!kept) return photoFile.isEmpty() ? nullptr : kfmeta::ReadPhotoMetadata(photoFile);
    auto m = std::make_shared<kfmeta::SPhotoMetadata>();
    if (!blockFile.isEmpty()) {
        const kfmeta::PhotoMetadata block = kfmeta::ReadPhotoMetadata(blockFile);
        if (block->exv.isEmpty()) kf::log::write("%s: no metadata read from it\n", qPrintable(blockFile));
        *m = *block;
    }
    // These three come from the project and go in after the block was copied, since the copy would
    // overwrite them.
    m->densityDpi = densityDpi;
    m->profileRefused = profileRefused;
    m->leftOut = leftOut;
    return m;
}

}  // namespace

void CExposureSeries::Load(QSettings* settings, const QString& dataFolder) {
    if (!settings) return;
    // Everything is read into local records and new exposures first, and the series is changed at
    // the very end. A failure on the way sets m_bLoadFailed and leaves the old exposures and
    // result untouched.
    m_bLoadFailed = false;
    kfmodel::IProgressSink& progress = kfmodel::Progress();
    // Reports and marks the failure but does not leave Load; each use is followed by a return.
    auto fail = [&](const QString& why) {
        progress.error(-1, why);
        m_bLoadFailed = true;
    };

    // Everything read here is outside input: every value is checked and
    // every data file's size compared with the declared size before the
    // first buffer is allocated.
    if (!settings->contains("ExposureSeries/Count")) return;  // the project holds no series
    qint64 count = 0, w = 0, h = 0;
    if (!kfproject::ReadInt(settings, "ExposureSeries/Count", 0, kMaxExposures, &count)) {
        fail(tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Projektdatei ist ungültig: Anzahl der Belichtungen.")));
        return;
    }
    // The order of the tests matters: the product is formed after both sides were read and found
    // in range. An empty series skips this and keeps 0 x 0.
    if (count > 0 && (!kfproject::ReadInt(settings, "ExposureSeries/Width", 1, kMaxSide, &w) ||
                      !kfproject::ReadInt(settings, "ExposureSeries/Height", 1, kMaxSide, &h) || w * h > kMaxPixels)) {
        fail(tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Projektdatei ist ungültig: Bildgröße.")));
        return;
    }
    // The import scale of the image: above 0 and at most 1.
    float scaling = kfproject::ReadFloat(settings, "ExposureSeries/ScalingFactor", 1.0f, -FLT_MAX, FLT_MAX, QString());
    // Written as a negated range so that a NaN, which fails both comparisons, is replaced as well.
    // A bad scale does not make the project unusable, so it is logged instead of refused.
    if (!(scaling > 0.0f && scaling <= 1.0f)) {
        kf::log::write("CExposureSeries::Load() -> ExposureSeries/ScalingFactor %g is invalid, using 1.\n", (double)scaling);
        scaling = 1.0f;
    }
    const bool panorama = settings->value("ExposureSeries/PanoramaSource", false).toBool();

    // The stored values of one exposure, held apart from CExposure so that the whole project can
    // be checked before memory for pictures is taken.
    struct SRecord {
        QString fileName, filePath, cameraMake, cameraModel, gpsLatitude, gpsLongitude;
        bool active = true, master = false, synthetic = false, noPixelFile = false;
        float globalWeight = 0.5f, exposureValue = 0.5f, averageLuminance = 0.0f;
        int iso = -1, dpi = 300, colorSpace = -1;
        qint64 captureTime = -1;
        QString imageFile, mapFile, imageDigest, mapDigest, pictureDigest;
        bool hasMap = false;
        // The metadata its photo's load read (none kept by projects written
        // before they were), the block in metadataFile when there is one.
        bool metadata = false;
        QString metadataFile;
        double densityDpi = 0;
        bool profileRefused = false;
        quint32 leftOut = 0;
    };
    std::vector<SRecord> records((size_t)count);
    const qint64 pixels = w * h;
    for (int i = 0; i < (int)count; ++i) {
        SRecord& r = records[(size_t)i];
        const QString group = QString::asprintf("Exposure%04i", i);
        settings->beginGroup(group);
        r.fileName = kf::platform::fileNameFromSetting(settings->value("FileName"));
        r.filePath = kf::platform::fileNameFromSetting(settings->value("FilePath"));
        r.active = settings->value("Active", true).toBool();
        r.master = settings->value("Master", false).toBool();
        r.synthetic = settings->value("Synthetic", false).toBool();
        r.noPixelFile = settings->value("NoPixelFile", false).toBool();
        r.globalWeight = kfproject::ReadFloat(settings, "GlobalWeight", 0.5f, -1.0f, 1.0f, group);
        r.exposureValue = kfproject::ReadFloat(settings, "ExposureValue", 0.5f, 0.0f, 1.0f, group);
        r.averageLuminance = kfproject::ReadFloat(settings, "AverageLuminance", 0.0f, 0.0f, 1.0f, group);
        r.iso = (int)kfproject::ReadIntOr(settings, "Iso", -1, 10000000, -1, group);
        r.cameraMake = settings->value("CameraMake").toString();
        r.cameraModel = settings->value("CameraModel").toString();
        r.dpi = (int)kfproject::ReadIntOr(settings, "ResolutionDpi", 1, 1000000, 300, group);
        // The colour space of the stored pixels; projects written before it
        // was kept hold their files' own colour.
        r.colorSpace = (int)kfproject::ReadIntOr(settings, "ColorSpace", -1, kfmodel::kColorSpaceCount - 1, -1, group);
        r.captureTime = kfproject::ReadIntOr(settings, "CaptureTime", -1, std::numeric_limits<qint64>::max(), -1, group);
        r.gpsLatitude = settings->value("GPSLatitude").toString();
        r.gpsLongitude = settings->value("GPSLongitude").toString();
        r.imageDigest = settings->value("CMapDigest").toString();
        r.mapDigest = settings->value("MWMapDigest").toString();
        r.pictureDigest = settings->value("PictureDigest").toString();
        r.metadata = settings->value("Metadata", false).toBool();
        if (r.metadata && settings->value("MetadataBlock", false).toBool())
            r.metadataFile = dataFolder + QString::asprintf("/Meta%04i.exv", i);
        r.densityDpi = kfproject::ReadFloat(settings, "MetadataDensity", 0.0f, 0.0f, 1e6f, group);
        r.profileRefused = settings->value("ProfileRefused", false).toBool();
        r.leftOut = quint32(kfproject::ReadIntOr(settings, "MetadataLeftOut", 0, 15, 0, group));
        settings->endGroup();
        r.imageFile = dataFolder + QString::asprintf("/CMap%04i.dat", i);
        r.mapFile = dataFolder + QString::asprintf("/MWMap%04i.dat", i);

        const QString incomplete = r.fileName + " " + tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Projektdaten sind unvollständig: "));
        // Only synthetic re-exposures are computed instead of stored.
        if (r.noPixelFile && !r.synthetic) {
            fail(tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Projektdatei ist ungültig: ")) + group + "/NoPixelFile");
            return;
        }
        if (!r.noPixelFile && kfproject::CheckBufferFile(r.imageFile, pixels * 6) != kfproject::DataFile::Ok) {
            fail(incomplete + QFileInfo(r.imageFile).fileName());
            return;
        }
        // A missing map file is allowed and means no correction. A map file that exists must have
        // the right size, or the project is refused.
        const kfproject::DataFile map = kfproject::CheckBufferFile(r.mapFile, pixels * 2);
        r.hasMap = map != kfproject::DataFile::Missing;
        if (r.hasMap && map != kfproject::DataFile::Ok) {
            fail(incomplete + QFileInfo(r.mapFile).fileName());
            return;
        }
    }
    // A computed exposure needs a stored one to be computed from.
    bool anyStored = false;
    for (const SRecord& r : records) anyStored |= !r.noPixelFile;
    if (count > 0 && !anyStored) {
        fail(tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Projektdatei ist ungültig: ")) + "NoPixelFile");
        return;
    }

    std::vector<CExposure*> loaded;
    // Until the series takes them over, the new exposures belong to this list, so every failure
    // from here on must call this before returning.
    auto discard = [&] {
        for (CExposure* e : loaded) delete e;
        loaded.clear();
    };
    const int mode = kfmodel::ProjectCodingMode();
    std::vector<kfmodel::SPixelFileTask> tasks;
    for (int i = 0; i < (int)count; ++i) {
        const SRecord& r = records[(size_t)i];
        auto* e = new CExposure();
        // Entered in the list before anything can fail, so that discard frees this exposure too.
        loaded.push_back(e);
        e->m_sFileName = r.fileName;
        e->m_sFilePath = r.filePath;
        e->m_bActive = r.active;
        e->m_bMaster = r.master;
        e->m_bSynthetic = r.synthetic;
        e->m_bNoPixelFile = r.noPixelFile;
        e->m_fGlobalWeight = r.globalWeight;
        e->m_fExposureValue = r.exposureValue;
        e->m_fAverageLuminance = r.averageLuminance;
        e->m_iIso = r.iso;
        e->m_sCameraMake = r.cameraMake;
        e->m_sCameraModel = r.cameraModel;
        e->m_iResolutionDpi = r.dpi;
        e->m_iColorSpace = r.colorSpace;
        e->m_iCaptureTime = r.captureTime;
        e->m_sGPSLatitude = r.gpsLatitude;
        e->m_sGPSLongitude = r.gpsLongitude;
        // The correction map is read into its plane (the weights are made
        // by the next merge).
        if (!e->Allocate((int)w, (int)h, !r.noPixelFile) ||
            (r.hasMap && !e->EnsureFullCorrection())) {
            discard();
            fail(tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Es steht nicht genug Arbeitsspeicher zur Verfügung.")));
            return;
        }
        kfmodel::SPixelFileTask task;
        task.exposure = e;
        task.mode = mode;
        if (!r.noPixelFile) task.imageFile = r.imageFile;
        if (r.hasMap) task.mapFile = r.mapFile;
        // Every exposure gets a task, even one without files, so records, loaded and tasks share
        // the same index in the loops below.
        tasks.push_back(task);
    }
    // Every exposure's files at once, then the checks in order.
    kfmodel::PixelFileJobs().read(tasks);
    for (int i = 0; i < (int)count; ++i) {
        const SRecord& r = records[(size_t)i];
        const kfmodel::SPixelFileTask& task = tasks[(size_t)i];
        const QString incomplete = r.fileName + " " + tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Projektdaten sind unvollständig: "));
        // The result bits are tested before the digest, because a failed read hands out a digest
        // too. An empty stored digest skips the comparison.
        if (!task.imageFile.isEmpty() && ((task.result & kfmodel::kPixelFileImageFailed) ||
                                          (!r.imageDigest.isEmpty() && r.imageDigest != task.imageDigest))) {
            discard();
            fail(incomplete + QFileInfo(r.imageFile).fileName());
            return;
        }
        if (!task.mapFile.isEmpty() && ((task.result & kfmodel::kPixelFileMapFailed) ||
                                        (!r.mapDigest.isEmpty() && r.mapDigest != task.mapDigest))) {
            discard();
            fail(incomplete + QFileInfo(r.mapFile).fileName());
            return;
        }
        // The decoded picture must be the one saved (projects written before
        // the picture's digest was kept open as they did).
        if (!task.imageFile.isEmpty() && !r.pictureDigest.isEmpty() &&
            r.pictureDigest != pictureDigest(*loaded[(size_t)i])) {
            discard();
            fail(r.fileName + " " +
                 tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Projektdaten passen nicht zum gespeicherten Bild: ")) +
                 QFileInfo(r.imageFile).fileName());
            return;
        }
    }

    // The pictures are the project's: now their metadata.
    for (int i = 0; i < (int)count; ++i) {
        const SRecord& r = records[(size_t)i];
        // A synthetic exposure passes no photo path, so without kept metadata it gets none instead
        // of those of the photo.
        loaded[(size_t)i]->m_FileMetadata = storedMetadata(r.metadata, r.metadataFile, r.densityDpi, r.profileRefused,
                                                           r.leftOut, r.synthetic ? QString() : r.filePath);
    }

    // A map without a painted correction is the one a merge makes itself
    // when it needs one: it is not kept (a photo's size in memory each).
    for (CExposure* e : loaded)
        if (std::all_of(e->m_vWeightCorrection.begin(), e->m_vWeightCorrection.end(), [](int16_t v) { return v == 0; }))
            std::vector<int16_t>().swap(e->m_vWeightCorrection);

    // Computed exposures are computed from the master, which is stored: the
    // one marked, else the first stored one.
    CExposure* master = nullptr;
    for (CExposure* e : loaded)
        if (e->m_bMaster && !e->m_bNoPixelFile && !master) master = e;
    // Without a usable mark, a loaded photo is preferred to a synthetic exposure that was stored
    // with its pixels; the next step accepts that one too. The check above made sure that at least
    // one exposure is stored.
    if (!master)
        for (CExposure* e : loaded)
            if (!e->m_bNoPixelFile && !e->m_bSynthetic) { master = e; break; }
    if (!master)
        for (CExposure* e : loaded)
            if (!e->m_bNoPixelFile) { master = e; break; }
    for (CExposure* e : loaded) {
        e->m_bMaster = e == master;
        if (e->m_bNoPixelFile && master) {
            const float ev = e->m_fExposureValue;
            // Taken aside because making the exposure synthetic may replace its map. The painted
            // corrections are put back when the size still matches.
            std::vector<int16_t> map = e->m_vWeightCorrection;
            if (!e->SetSynthetic(master, ev)) {
                discard();
                fail(tr8(QT_TRANSLATE_NOOP("CExposureSeries", "Es steht nicht genug Arbeitsspeicher zur Verfügung.")));
                return;
            }
            if (map.size() == e->m_vWeightCorrection.size()) e->m_vWeightCorrection.swap(map);
        }
        // The data files hold full-size planes, and Allocate left the preview zeroed, so the
        // preview picture and its correction map have to be made from them here.
        e->UpdatePreview();
        // A value of 0 is what a missing entry reads as, so it is measured from the picture
        // instead.
        if (e->m_fAverageLuminance <= 0.0f) e->UpdateAverageLuminance();
    }

    // Replace the series' exposures.
    ClearExposures();
    // The series owns the new exposures from here on, and nothing below can fail any more. Calling
    // discard after this point would delete exposures that are in use.
    m_vExposures = loaded;
    m_iWidth = (int)w;
    m_iHeight = (int)h;
    m_iPreviewWidth = m_iPreviewHeight = 0;
    if (count > 0) CalcPreviewSize((int)w, (int)h, &m_iPreviewWidth, &m_iPreviewHeight);
    // The old result belongs to the replaced exposures. The new one is not computed here: the
    // caller has to run CalculateHDR.
    std::vector<uint16_t>().swap(m_vImage);
    std::vector<uint16_t>().swap(m_vPreviewImage);
    m_bPanoramaSource = panorama;
    // Finds the exposure flagged above and sets m_pMaster, which ClearExposures had reset.
    UpdateMaster();
    MP_UI_SetScalingFactor(scaling);
}
