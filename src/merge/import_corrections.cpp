/*
 * Fits an imported exposure to the master of its series: the picture is aligned, its brightness
 * matched, and areas that disagree with the master get negative weight corrections. The pixel work
 * runs as jobs. A pool is filled, Run is called, and results are read from the jobs only
 * afterwards. The order of the steps matters, since brightness matching reads the mean luminance
 * refreshed after the alignment, and de-ghosting compares previews that must already show the
 * corrected pictures. Some inputs travel through core settings instead of job fields and are set
 * before the jobs that use them. The congruence rating stands apart and only compares two
 * previews.
 */
#include "merge/import_corrections.h"

#include <QCoreApplication>
#include <QVector>
#include <algorithm>
#include <vector>

#include "core/heap_block.h"
#include "core/log.h"
#include "core/mp_align_settings.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "core/mp_types.h"
#include "merge/align.h"
#include "merge/align_maps.h"
#include "merge/alignment_jobs.h"
#include "merge/deghost.h"
#include "model/exposure_series.h"

namespace kf::merge {
namespace {

// Texts the user reads in the progress log, translated with the series'
// texts; the literals are marked where they stand.
QString utf8(const char* s) { return QCoreApplication::translate("CExposureSeries", s); }

// Cell size and required share of the detail alignment at import.
constexpr int kImportCellSize = 64;
constexpr float kImportMinMatch = 0.9f;
// Radius and passes of the blur of a de-ghosted exposure's correction maps
// at preview size; the full-size blur scales the radius with the image.
constexpr float kDeGhostBlurRadius = 8.0f;
constexpr float kDeGhostBlurPasses = 2.0f;

// Accepts null pointers and answers false for them. An empty image also fails, so two exposures
// without pixels do not count as equal. Alignment needs this because one width and height describe
// both buffers in a job.
bool sameSize(const CExposure* a, const CExposure* b) {
    return a && b && a->m_iWidth == b->m_iWidth && a->m_iHeight == b->m_iHeight && !a->m_vImage.empty() &&
           a->m_vImage.size() == b->m_vImage.size();
}

// The blurred level map alignment compares with.
std::vector<uint8_t> levelMap(const uint16_t* image, int w, int h) {
    // scratch may take its size from map because declarators are initialised from left to right;
    // swapping the two would read an unconstructed vector.
    std::vector<uint8_t> map(size_t(w) * size_t(h)), scratch(map.size());
    MP_UI_ConvertRGB16ToGrey8(image, map.data(), w, h, nullptr, nullptr, nullptr);
    MP_UI_ReduceGrey8(2, w, h, map.data(), scratch.data());
    return map;
}

// Aligns e's full-size image to the master's with the chosen ops, one after
// another; returns the last op's result and the content rectangle all of
// them leave (the intersection of the steps' rectangles).
int alignExposure(const kfmodel::SImportSettings& st, CExposure* master, CExposure* e, int* x0, int* y0, int* x1,
                  int* y1) {
    // The rectangle starts as the whole image and can only shrink. If one op leaves columns 10 to
    // 1000 and the next 0 to 980, the result is 10 to 980. An empty rectangle from a job is
    // ignored, as intersecting with it would wipe out the content.
    const int w = e->m_iWidth, h = e->m_iHeight;
    *x0 = *y0 = 0;
    *x1 = w;
    *y1 = h;
    // Built once for all ops, because the master stays fixed while e's image is what the ops work
    // on.
    const std::vector<uint8_t> reference = levelMap(master->GetImage(), w, h);
    int result = MP_ALIGN_NOGAIN;
    for (int op : AlignmentOps(st)) {
        // A new pool for each op keeps them strictly in sequence: the next op must start from the
        // picture the previous one left, so they cannot share one Run.
        CAlignmentThreadPool pool(1);
        CAlignmentThread* j = pool.AddJob(op);
        j->m_pReference = master->GetImage();
        j->m_pImage = e->GetImage();
        j->m_iWidth = w;
        j->m_iHeight = h;
        // The job field is not const, but the vector is, so an op may only read these levels;
        // writing through the pointer would be undefined behaviour.
        j->m_pReferenceLevels = const_cast<uint8_t*>(reference.data());
        j->m_fQuality = std::clamp(st.accuracy, 0.0f, 1.0f);
        j->m_fRadius = std::clamp(st.searchRadius, 0.0f, 1.0f);
        j->m_iInterpolation = st.reduceArtifacts;
        j->m_iCellSize = kImportCellSize;
        j->m_fMinMatch = kImportMinMatch;
        pool.Run();
        result = j->m_iResult;
        // Detail ops leave the rectangle as it was (all zero).
        if (op != eALIGN_DETAIL && op != eALIGN_MICRODETAIL && j->m_iX1 > j->m_iX0 && j->m_iY1 > j->m_iY0) {
            *x0 = std::max(*x0, j->m_iX0);
            *y0 = std::max(*y0, j->m_iY0);
            *x1 = std::min(*x1, j->m_iX1);
            *y1 = std::min(*y1, j->m_iY1);
        }
        // These two codes end the sequence. Other results, such as no gain, let the remaining ops
        // try.
        if (result == MP_OUTOFMEMORY || result == MP_ZEROPOINTER) break;
    }
    return result;
}

// Blurs the maps of the exposures in place, one job per map (op 9).
void blurMaps(const std::vector<int16_t*>& maps, int w, int h, float radius) {
    // One parameter block serves all the jobs by pointer, so it has to live until Run has
    // returned.
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = radius;
    p.p[1][0] = kDeGhostBlurPasses;
    CAlignmentThreadPool pool(int(maps.size()));
    for (int16_t* m : maps) {
        CAlignmentThread* j = pool.AddJob(eBLUR_MASK);
        j->m_pMask = m;
        j->m_iWidth = w;
        j->m_iHeight = h;
        j->m_pParams = &p;
    }
    pool.Run();
}

}  // namespace

QVector<int> AlignmentOps(const kfmodel::SImportSettings& st) {
    QVector<int> ops;
    if (!st.alignment) return ops;
    if (st.alignShift && st.alignRotation && st.alignZoom) {
        // The genetic flag counts only here. With shift and zoom on but rotation off, the list is
        // scroll then zoom, whatever the flag says.
        ops << (st.alignGenetic ? eALIGN_ROTATE_SCROLL_ZOOM : eALIGN_SCROLL_ROTATE_ZOOM);
    } else {
        if (st.alignShift) ops << eALIGN_SCROLL;
        if (st.alignRotation) ops << eALIGN_ROTATE;
        if (st.alignZoom) ops << eALIGN_ZOOM;
    }
    if (st.alignDetail) ops << eALIGN_DETAIL;
    if (st.alignMicroDetail) ops << eALIGN_MICRODETAIL;
    return ops;
}

// Also used for the result of the brightness job. Codes without a case, MP_OUTOFMEMORY among them,
// get the memory text, so a new result code needs a case of its own.
QString AlignmentMessage(int result) {
    switch (result) {
        case 0: return utf8(QT_TRANSLATE_NOOP("CExposureSeries", "wurde erfolgreich ausgerichtet"));
        case MP_ALIGN_NOGAIN: return utf8(QT_TRANSLATE_NOOP("CExposureSeries", "erreichte keine Verbesserung"));
        case MP_ALIGN_ALIGNED: return utf8(QT_TRANSLATE_NOOP("CExposureSeries", "benötigt keine Ausrichtung"));
        case MP_ALIGN_NOINFORMATION: return utf8(QT_TRANSLATE_NOOP("CExposureSeries", "enthält zu wenig Information"));
        case MP_ZEROPOINTER: return utf8(QT_TRANSLATE_NOOP("CExposureSeries", "enthält einen Leerzeiger"));
        default: return utf8(QT_TRANSLATE_NOOP("CExposureSeries", "nicht genug freier Speicher verfügbar"));
    }
}

void CImportCorrections::applyImportOptions(CExposureSeries* s, CExposure* e) {
    if (!s || !e) return;
    const kfmodel::SImportSettings st = kfmodel::ImportSettings().settings();
    CExposure* master = s->m_pMaster;
    // Gates all three corrections below: without a master, for the master itself or for a
    // different image size, nothing is changed.
    const bool other = master && master != e && sameSize(master, e);
    kfmodel::IProgressSink& progress = kfmodel::Progress();

    // Alignment to the master (the master is the reference).
    if (other && !AlignmentOps(st).isEmpty()) {
        MP_UI_SetAlignQuality(st.alignmentQuality);
        // The table belongs to the same interpolation value that the jobs receive as
        // m_iInterpolation, so it must be ready before they run.
        if (st.reduceArtifacts >= 1) MP_UI_CalcZoomTable(st.reduceArtifacts);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const int rc = alignExposure(st, master, e, &x0, &y0, &x1, &y1);
        progress.info(kDeGhostProgressStep, e->GetFileName() + " " + AlignmentMessage(rc), -1.0f);
        kf::log::write("%s %s\n", e->GetFileName().toUtf8().constData(), AlignmentMessage(rc).toUtf8().constData());
        if (rc == 0) {
            // Cropping needs a rectangle that cuts at least one edge and still has an area. In a
            // 4000 pixel wide image, 12 to 4000 crops, while the full rectangle only refreshes the
            // preview. The crop goes to the series, not to e alone, because exposures are compared
            // at equal size.
            if (st.autoCrop && (x0 > 0 || y0 > 0 || x1 < e->m_iWidth || y1 < e->m_iHeight) && x1 > x0 && y1 > y0)
                s->Resize(x0, y0, x1, y1, true);
            else
                e->UpdatePreview();
            e->UpdateAverageLuminance();
        }
    }

    // Brightness towards the master's mean luminance. A synthetic
    // re-exposure is left alone: its brightness is what it is made for.
    if (other && st.optimize && st.optimizeExposure && !e->m_bSynthetic) {
        CAlignmentThreadPool pool(1);
        CAlignmentThread* j = pool.AddJob(eMATCH_BRIGHTNESS);
        // Here the reference field carries e's own image; the master enters only through its mean
        // luminance. The preview goes into the same job, as no UpdatePreview follows.
        j->m_pReference = e->GetImage();
        j->m_iWidth = e->m_iWidth;
        j->m_iHeight = e->m_iHeight;
        j->m_pImage2 = e->GetPreviewImage();
        j->m_iWidth2 = e->m_iPreviewWidth;
        j->m_iHeight2 = e->m_iPreviewHeight;
        j->m_fLuminance = e->m_fAverageLuminance;
        j->m_fTargetLuminance = master->m_fAverageLuminance;
        pool.Run();
        if (j->m_iResult == 0) e->UpdateAverageLuminance();
        else progress.error(kDeGhostProgressStep, e->GetFileName() + " " + AlignmentMessage(j->m_iResult));
    }

    if (other && st.deGhost) {
        // Must come before the de-ghosting, whose bitmap builder is chosen by this flag.
        MP_UI_SetDeGhostBitmapMode(st.deGhostLocal ? 1 : 0);
        s->AutomaticDeGhosting(std::clamp(st.deGhostStrength, 0.0f, 1.0f));
    }
}

void CImportCorrections::automaticDeGhosting(CExposureSeries* s, float strength) {
    if (!s || !s->m_pMaster) return;
    kf::log::write("Automatic De-Ghosting\n");
    CExposure* reference = s->m_pMaster;
    const int pw = reference->m_iPreviewWidth, ph = reference->m_iPreviewHeight;
    if (reference->m_vPreviewImage.size() != size_t(pw) * size_t(ph) * 3 || pw <= 0 || ph <= 0) return;
    kfmodel::IProgressSink& progress = kfmodel::Progress();
    // The local flag comes from the import options (already in the core
    // settings); the local method is always the first.
    DeGhostLocalMethod(0);

    double t = MP_UI_GetTimeStamp();
    // Shared by all the de-ghosting jobs, so it must outlive the pool's Run.
    auto bitmap = kf::core::allocBlock<uint8_t>(size_t(pw) * size_t(ph));
    if (!bitmap) {
        progress.error(kDeGhostProgressStep, utf8(QT_TRANSLATE_NOOP("CExposureSeries", "Es steht nicht genug Arbeitsspeicher zur Verfügung.")));
        return;
    }
    MP_CalcDeGhostBitmap(reference->GetPreviewImage(), bitmap.get(), pw, ph, nullptr, nullptr);
    kf::log::write("%11.4f ms Reference MTB\n", MP_UI_GetElapsedMs(t));
    progress.progress(kDeGhostProgressStep, 0.2f);

    t = MP_UI_GetTimeStamp();
    // Only exposures matching the reference's preview size, with complete image and correction
    // buffers, take part, because pw and ph are used for all of them.
    std::vector<CExposure*> others;
    for (CExposure* e : s->m_vExposures)
        if (e && e != reference && e->m_iPreviewWidth == pw && e->m_iPreviewHeight == ph &&
            e->m_vPreviewImage.size() == size_t(pw) * size_t(ph) * 3 &&
            e->m_vPreviewWeightCorrection.size() == size_t(pw) * size_t(ph))
            others.push_back(e);
    CAlignmentThreadPool pool(int(others.size()));
    for (size_t i = 0; i < others.size(); ++i) {
        CExposure* e = others[i];
        CAlignmentThread* j = pool.AddJob(eDEGHOST);
        // Leads from a finished job back to its exposure in others.
        j->m_iIndex = int(i);
        j->m_iWidth2 = pw;
        j->m_iHeight2 = ph;
        // The full-size plane is made for the strokes when the exposure has
        // none yet (its series' first full-size merge has not run).
        const bool full = e->EnsureFullCorrection();
        // Without a full-size plane the job gets zero dimensions and a null mask. The exposure is
        // then corrected at preview size only, and the null mask keeps it out of fullMaps below.
        j->m_iWidth = full ? e->m_iWidth : 0;
        j->m_iHeight = full ? e->m_iHeight : 0;
        j->m_pImage = e->GetPreviewImage();
        j->m_pReferenceLevels = bitmap.get();
        j->m_pMask2 = e->m_vPreviewWeightCorrection.data();
        // Taken after EnsureFullCorrection, since creating the plane would invalidate an earlier
        // pointer.
        j->m_pMask = full ? e->m_vWeightCorrection.data() : nullptr;
        j->m_fStrength = strength;
    }
    pool.Run();
    kf::log::write("%11.4f ms CalcDeGhostWeights()\n", MP_UI_GetElapsedMs(t));

    std::vector<int16_t*> fullMaps, previewMaps;
    int fw = 0, fh = 0;
    for (const CAlignmentThread* j : pool.m_vJobs) {
        if (j->m_iResult == MP_OUTOFMEMORY)
            progress.error(kDeGhostProgressStep, utf8(QT_TRANSLATE_NOOP("CExposureSeries", "Es steht nicht genug Arbeitsspeicher zur Verfügung.")));
        // Only maps that received new strokes are blurred; blurring an unchanged one would soften
        // the corrections it already holds.
        if (j->m_iResult != 1) continue;
        CExposure* e = others[size_t(j->m_iIndex)];
        previewMaps.push_back(e->m_vPreviewWeightCorrection.data());
        if (j->m_pMask) {
            fullMaps.push_back(e->m_vWeightCorrection.data());
            // One size serves the blur of all full maps, so it relies on the exposures sharing
            // their full size.
            fw = e->m_iWidth;
            fh = e->m_iHeight;
        }
    }
    if (previewMaps.empty()) return;
    progress.info(kDeGhostProgressStep, utf8(QT_TRANSLATE_NOOP("CExposureSeries", "Glätte Geisterbildbereiche")), 0.6f);
    t = MP_UI_GetTimeStamp();
    // Scales the radius so that both blurs cover the same part of the picture: a 1000 pixel
    // preview of a 4000 pixel image gives k = 0.25 and a full-size radius of 8 / 0.25 = 32. With
    // no full map, k stays 0 and the division is never reached.
    const float k = fw > 0 ? float(pw) / float(fw) : 0.0f;
    if (!fullMaps.empty() && k > 0.0f) blurMaps(fullMaps, fw, fh, kDeGhostBlurRadius / k);
    kf::log::write("%11.4f ms CalcDeGhostBlur()-Fullsize\n", MP_UI_GetElapsedMs(t));
    t = MP_UI_GetTimeStamp();
    blurMaps(previewMaps, pw, ph, kDeGhostBlurRadius);
    kf::log::write("%11.4f ms CalcDeGhostBlur()-Preview\n", MP_UI_GetElapsedMs(t));
    progress.progress(kDeGhostProgressStep, 1.0f);
}

// Returns the neutral weight 1 whenever there is nothing to compare: no master, the master itself,
// or previews of different or incomplete size. Otherwise both previews become level maps and their
// congruence, held to 0..1, is the weight.
float CImportCorrections::congruenceWeight(CExposureSeries* s, CExposure* e) {
    if (!s || !e || !s->m_pMaster) return 1.0f;
    CExposure* m = s->m_pMaster;
    if (m == e) return 1.0f;
    const int w = e->m_iPreviewWidth, h = e->m_iPreviewHeight;
    if (w <= 0 || h <= 0 || m->m_iPreviewWidth != w || m->m_iPreviewHeight != h ||
        e->m_vPreviewImage.size() != size_t(w) * size_t(h) * 3 || m->m_vPreviewImage.size() != e->m_vPreviewImage.size())
        return 1.0f;
    const std::vector<uint8_t> a = levelMap(m->GetPreviewImage(), w, h);
    const std::vector<uint8_t> b = levelMap(e->GetPreviewImage(), w, h);
    return std::clamp(MP_UI_CalcBitmapCongruenceFull(a.data(), b.data(), w, h), 0.0f, 1.0f);
}

void InstallImportCorrections() {
    // Static because the model is handed its address; the class has no data members, so one object
    // serves every series.
    static CImportCorrections corrections;
    kfmodel::SetImportCorrections(&corrections);
}

}  // namespace kf::merge
