/*
 * Holds one exposure of a series: its picture, weight map and weight correction, each at full size
 * and as a smaller preview, along with the file's metadata. A decoded bitmap is converted to
 * 16-bit RGB, stored, and then shrunk to the preview from which the average luminance is measured.
 * Display code picks one of the two sizes by preview mode, by what is in memory and by the size
 * asked for. Full-size maps are created only on demand, so a plane's element count, compared with
 * the current width and height, tells whether it is usable. Operations that change the geometry
 * therefore have to keep planes and sizes in step.
 */
#include "model/exposure.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "core/calculation_lock.h"
#include "core/image_ops.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/statistics.h"
#include "model/helpers.h"
#include "model/image_loader.h"
#include "model/import_conversion.h"
#include "model/model_services.h"
#include "model/photo_reader.h"
#include "runtime/opencl_manager.h"

namespace {
constexpr uint16_t kNeutralWeight = 32768;

// A full-size buffer is made resident on every core before it is filled:
// clearing a 24 MP photo's fresh pages one after the other on the GUI thread
// was most of the time it took to open it. With endOnStop a stop while it
// fills gives it up (v empty, false).
template <typename T>
bool tryResize(std::vector<T>& v, size_t n, T value = T(), bool endOnStop = false) {
    // Running out of memory is reported as false, so callers can give up without handling
    // exceptions. The swap with an empty vector also hands back the storage the vector held
    // before.
    try {
        if (endOnStop) return MP_AssignResidentUnlessStopped(v, n, value);
        MP_AssignResident(v, n, value);
        return true;
    } catch (const std::bad_alloc&) {
        std::vector<T>().swap(v);
        return false;
    }
}
}  // namespace

// ---------------------------------------------------------------- IExposure

const uint16_t* IExposure::GetCurrentImage(int* w, int* h) const {
    // Size and pixels come from the same choice, so they always belong together. With no pixels
    // the result is null, although w and h are still filled in from the stored sizes.
    const bool preview = kfmodel::PreviewMode() || m_vImage.empty();
    if (w) *w = preview ? m_iPreviewWidth : m_iWidth;
    if (h) *h = preview ? m_iPreviewHeight : m_iHeight;
    const std::vector<uint16_t>& v = preview ? m_vPreviewImage : m_vImage;
    return v.empty() ? nullptr : v.data();
}

// Both sides end up between 1 and the source side: a small photo is never enlarged, and a very
// narrow one keeps at least one pixel across.
void IExposure::CalcPreviewSize(int w, int h, int* pw, int* ph) {
    if (w <= 0 || h <= 0) {
        *pw = *ph = 0;
        return;
    }
    // The megapixel fitting also sets the scaling factor of the working
    // image, which a preview must not change.
    const float keep = MP_UI_GetScalingFactor();
    float fw = 0, fh = 0;
    MP_UI_FitMegapixel((float)w, (float)h, MP_UI_GetPreviewMegapixel(), &fw, &fh, nullptr);
    MP_UI_SetScalingFactor(keep);
    *pw = std::clamp((int)fw, 1, w);
    *ph = std::clamp((int)fh, 1, h);
}

QPixmap IExposure::GetPixmap(int width, int height, int measureBorder) {
    int sw = 0, sh = 0;
    const uint16_t* src = GetCurrentImage(&sw, &sh);
    if (!src) return QPixmap();
    int bw = width, bh = height;
    const bool natural = !Helper::FitSizeIntoBox(&bw, &bh, sw, sh);
    // One short side is enough to switch: a fitted size of 800 x 400 is drawn from the preview.
    // The fitted size was worked out from the first source and is kept, so switching sources does
    // not alter the size asked for.
    if ((bw < 500 || bh < 500) && !m_vPreviewImage.empty()) {
        src = m_vPreviewImage.data();
        sw = m_iPreviewWidth;
        sh = m_iPreviewHeight;
    }
    // A negative measureBorder leaves the choice to the fit: the border is measured when
    // FitSizeIntoBox returned false. Otherwise zero means no and any other value yes. Without a
    // measurement the grey 46 is what gets published as border colour.
    const bool measure = measureBorder < 0 ? natural : measureBorder != 0;
    unsigned char border[3] = {46, 46, 46};
    QPixmap pm = Helper::PixmapFromRGB48(src, sw, sh, bw, bh, kfmodel::DisplayGamma(), measure ? border : nullptr);
    kfmodel::SetBorderColor(border[0], border[1], border[2]);
    return pm;
}

QPixmap IExposure::GetHistogramPixmap(int width, int height, bool lum, bool r, bool g, bool b, bool cumulative) {
    int sw = 0, sh = 0;
    const uint16_t* src = GetCurrentImage(&sw, &sh);
    if (!src) return QPixmap();
    // Only two negative sides ask for the source's own size. The test for the preview comes
    // afterwards, so a natural size below 500 also reads the preview.
    if (width < 0 && height < 0) {
        width = sw;
        height = sh;
    }
    if ((width < 500 || height < 500) && !m_vPreviewImage.empty()) {
        src = m_vPreviewImage.data();
        sw = m_iPreviewWidth;
        sh = m_iPreviewHeight;
    }
    return Helper::HistogramPixmapFromRGB48(src, sw, sh, width, height, lum, r, g, b, cumulative);
}

// Does nothing outside preview mode, where GetCurrentImage still serves the full picture. The
// stored width and height stay, and the swap frees the memory, which clear() would keep reserved.
void IExposure::ReleaseFullBuffer() {
    if (!kfmodel::PreviewMode()) return;
    std::vector<uint16_t>().swap(m_vImage);
}

// ---------------------------------------------------------------- helpers

namespace kfexposure {

// Works in place: the same buffer is source and target of the kernel. The old and the new exposure
// value travel in the first elements of the first two parameter rows.
int ReExposeBuffer(uint16_t* rgb, int w, int h, float from, float to) {
    if (!rgb || w <= 0 || h <= 0) return MP_ZEROPOINTER;
    auto params = std::make_unique<MP_Params>();
    MP_InitParams(params.get(), MP_UI_CalcPreviewScalingFactor(w, h, w, h));
    params->p[0][0] = from;
    params->p[1][0] = to;
    return OpenCLManager::getInstance()->executeKernel("MP_calcPixelReExposePicture", (unsigned)w, (unsigned)h,
                                                        rgb, rgb, 6, 6, params.get(), -1, 0.0f, 1.0f);
}

}  // namespace kfexposure

// ---------------------------------------------------------------- CExposure

CExposure::CExposure() = default;
CExposure::~CExposure() = default;

void CExposure::SetFile(const QString& path) {
    kfmeta::PhotoMetadata metadata;
    FREE_IMAGE_FORMAT type = FIF_UNKNOWN;
    if (!path.isEmpty()) {
        kfload::CPhotoReader reader(path);
        bool byContent = false, headerReader = false;
        // A file that cannot be identified keeps its path but gets an unknown type, and its
        // metadata is then not read at all.
        if (reader.identify(kfload::HeaderBoundMs(), &type, &byContent, &headerReader) != kfload::EDecoderAnswer::Ok)
            type = FIF_UNKNOWN;
        if (type != FIF_UNKNOWN) metadata = kfmeta::TakePhotoMetadata(reader, kfload::HeaderBoundMs());
    }
    SetFile(path, type, std::move(metadata));
}

// An empty path resets type and metadata whatever was passed in. The EXIF record is cleared as
// well, so that GetExif reads it again for the new file; the plain metadata fields keep their old
// values until ReadMetadata runs.
void CExposure::SetFile(const QString& path, FREE_IMAGE_FORMAT type, kfmeta::PhotoMetadata metadata) {
    m_sFilePath = path;
    m_sFileName = path.isEmpty() ? QString() : QFileInfo(path).fileName();
    m_eFileType = path.isEmpty() ? FIF_UNKNOWN : type;
    m_FileMetadata = path.isEmpty() ? nullptr : std::move(metadata);
    m_Exif = SExifRecord();
}

void CExposure::ReadMetadata() {
    m_Metadata = kfmeta::MetadataOf(m_FileMetadata.get());
    const SImageMetadata& m = m_Metadata;
    m_sCameraMake = m.make;
    m_sCameraModel = m.model;
    m_iIso = m.iso;
    m_iResolutionDpi = m.resolutionDpi;
    m_sGPSLatitude = m.gpsLatitude;
    m_sGPSLongitude = m.gpsLongitude;
    m_iCaptureTime = m.captureTime;
}

// Read on first demand and then kept. The camera make is passed along, so ReadMetadata has to run
// before the first call.
const SExifRecord& CExposure::GetExif() {
    if (!m_Exif.read) m_Exif = kfmeta::ExifRecordOf(m_FileMetadata.get(), m_sCameraMake);
    return m_Exif;
}

// Everything is allocated in local vectors and swapped in only once all of them exist, so a
// failure leaves the exposure as it was. Without withImage the full picture ends up empty. The
// full-size maps are always dropped, as they belong to the previous picture; EnsureFullMaps makes
// new ones.
bool CExposure::Allocate(int w, int h, bool withImage) {
    if (w <= 0 || h <= 0) return false;
    int pw = 0, ph = 0;
    CalcPreviewSize(w, h, &pw, &ph);
    const size_t n = (size_t)w * (size_t)h, pn = (size_t)pw * (size_t)ph;
    std::vector<uint16_t> img, prev, pwm;
    std::vector<int16_t> pwc;
    if ((withImage && !tryResize(img, n * 3)) || !tryResize(prev, pn * 3) || !tryResize(pwm, pn, kNeutralWeight) ||
        !tryResize(pwc, pn))
        return false;
    m_vImage.swap(img);
    m_vPreviewImage.swap(prev);
    std::vector<uint16_t>().swap(m_vWeightMap);
    m_vPreviewWeightMap.swap(pwm);
    std::vector<int16_t>().swap(m_vWeightCorrection);
    m_vPreviewWeightCorrection.swap(pwc);
    m_iWidth = w;
    m_iHeight = h;
    m_iPreviewWidth = pw;
    m_iPreviewHeight = ph;
    return true;
}

// A map of the right element count is kept with its contents; any other is replaced by a neutral
// one. Negative sizes are raised to 0 first, because converted to size_t they would become huge.
bool CExposure::EnsureFullMaps() {
    const size_t n = size_t(std::max(0, m_iWidth)) * size_t(std::max(0, m_iHeight));
    if (n == 0) return false;
    return (m_vWeightMap.size() == n || tryResize(m_vWeightMap, n, kNeutralWeight)) && EnsureFullCorrection();
}

// Separate from EnsureFullMaps so that the correction can be had without the weight map. A new
// plane starts at 0, no correction.
bool CExposure::EnsureFullCorrection() {
    const size_t n = size_t(std::max(0, m_iWidth)) * size_t(std::max(0, m_iHeight));
    return n > 0 && (m_vWeightCorrection.size() == n || tryResize(m_vWeightCorrection, n));
}

// The picture is converted into a local buffer, so up to the call of Allocate a failed or stopped
// load leaves the previous picture in place.
bool CExposure::SetFromBitmap(FIBITMAP* bmp, bool endOnStop) {
    if (!bmp) return false;
    const int w = (int)FreeImage_GetWidth(bmp), h = (int)FreeImage_GetHeight(bmp);
    if (w <= 0 || h <= 0) return false;
    // Filling a picture-sized block on a busy machine takes most of a
    // second; a stopped load gives it up between slices.
    std::vector<uint16_t> img;
    const size_t n = (size_t)w * h * 3;
    if (!tryResize(img, n, uint16_t(0), endOnStop)) return false;
    {
        // The converter shares the core's process-wide state (a loader
        // thread may still be converting a preview).
        const MP_CalculationLock oneAtATime;
        if (!own_FreeImage_ConvertToRGB16(bmp, img.data(), true)) return false;
    }
    // A conversion that was stopped left parts of the picture unwritten.
    if (endOnStop && MP_UI_GetAbort() != 0) return false;
    // Sets the new sizes and preview planes without a full picture, since the converted one is
    // swapped in next. UpdatePreview needs both, and the luminance is then taken from the fresh
    // preview.
    if (!Allocate(w, h, false)) return false;
    m_vImage.swap(img);
    m_iColorSpace = kfmodel::MarkedColorSpace(bmp);
    UpdatePreview();
    UpdateAverageLuminance();
    return true;
}

void CExposure::UpdatePreview() {
    if (m_vImage.empty() || m_iPreviewWidth <= 0 || m_iPreviewHeight <= 0) return;
    const size_t pn = (size_t)m_iPreviewWidth * m_iPreviewHeight;
    if (m_vPreviewImage.size() != pn * 3 && !tryResize(m_vPreviewImage, pn * 3)) return;
    MP_UI_zoomPreviewPicture((float)m_iPreviewWidth, (float)m_iPreviewHeight, (float)m_iPreviewWidth,
                             (float)m_iWidth, (float)m_iHeight, 0.0f, 0.0f, (float)m_iWidth, (float)m_iHeight,
                             m_vImage.data(), m_vPreviewImage.data());
    // The correction is shrunk along with the picture only if a full-size one exists for the
    // current size; otherwise the preview's own correction stays untouched. The preview weight map
    // is not derived here.
    if (m_vWeightCorrection.size() == (size_t)m_iWidth * m_iHeight &&
        (m_vPreviewWeightCorrection.size() == pn || tryResize(m_vPreviewWeightCorrection, pn)))
        MP_UI_ShrinkGrey16((float)m_iPreviewWidth, (float)m_iPreviewHeight, (float)m_iPreviewWidth,
                           (float)m_iWidth, (float)m_iHeight, 0.0f, 0.0f, (float)m_iWidth, (float)m_iHeight,
                           m_vWeightCorrection.data(), m_vPreviewWeightCorrection.data());
}

// Frees the pixel planes only: sizes, metadata and the average luminance stay. GetCurrentImage
// returns null until pictures are loaded again.
void CExposure::ReleasePictures() {
    std::vector<uint16_t>().swap(m_vImage);
    std::vector<uint16_t>().swap(m_vPreviewImage);
    std::vector<uint16_t>().swap(m_vWeightMap);
    std::vector<uint16_t>().swap(m_vPreviewWeightMap);
    std::vector<int16_t>().swap(m_vWeightCorrection);
    std::vector<int16_t>().swap(m_vPreviewWeightCorrection);
}

// The preview is preferred because it has fewer pixels to read. With neither picture in memory the
// last value stands.
void CExposure::UpdateAverageLuminance() {
    if (!m_vPreviewImage.empty())
        m_fAverageLuminance =
            MP_UI_GetAverageLuminance((float)m_iPreviewWidth, (float)m_iPreviewHeight, m_vPreviewImage.data());
    else if (!m_vImage.empty())
        m_fAverageLuminance = MP_UI_GetAverageLuminance((float)m_iWidth, (float)m_iHeight, m_vImage.data());
}

void CExposure::Convert() { kfmodel::ImportCorrections().convert(this); }

void CExposure::ReExpose(float ev) {
    // The pixels carry the old value, so it is needed as the starting point and may be overwritten
    // only after both buffers are done. Preview and full picture get the same change and stay
    // comparable; the luminance comes last because it reads the result.
    const float from = m_fExposureValue;
    if (!m_vPreviewImage.empty())
        kfexposure::ReExposeBuffer(m_vPreviewImage.data(), m_iPreviewWidth, m_iPreviewHeight, from, ev);
    if (!m_vImage.empty()) kfexposure::ReExposeBuffer(m_vImage.data(), m_iWidth, m_iHeight, from, ev);
    m_fExposureValue = ev;
    UpdateAverageLuminance();
}

// Builds this exposure from a copy of the master's pixels, re-exposed to ev, with neutral maps.
// The master needs its full picture in memory and cannot be the exposure itself. A negative ev is
// replaced by 0.5, while 0 is taken as given.
bool CExposure::SetSynthetic(CExposure* master, float ev) {
    if (!master || master == this || master->m_vImage.empty()) return false;
    if (ev < 0.0f) ev = 0.5f;
    const size_t n = (size_t)master->m_iWidth * master->m_iHeight;
    const size_t pn = (size_t)master->m_iPreviewWidth * master->m_iPreviewHeight;
    std::vector<uint16_t> img, prev, wm, pwm;
    std::vector<int16_t> wc, pwc;
    // All copies are made before the first swap, so running out of memory leaves this exposure
    // unchanged.
    try {
        img = master->m_vImage;
        prev = master->m_vPreviewImage;
        wm.assign(n, kNeutralWeight);
        pwm.assign(pn, kNeutralWeight);
        wc.assign(n, 0);
        pwc.assign(pn, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_vImage.swap(img);
    m_vPreviewImage.swap(prev);
    m_vWeightMap.swap(wm);
    m_vPreviewWeightMap.swap(pwm);
    m_vWeightCorrection.swap(wc);
    m_vPreviewWeightCorrection.swap(pwc);
    m_iWidth = master->m_iWidth;
    m_iHeight = master->m_iHeight;
    m_iColorSpace = master->m_iColorSpace;
    m_iPreviewWidth = master->m_iPreviewWidth;
    m_iPreviewHeight = master->m_iPreviewHeight;
    // The copied pixels are still exposed like the master, so its value must be in place before
    // ReExpose, which reads it as the starting point. With 1.0 in the master and an ev of 2.0 the
    // kernel gets 1.0 and 2.0.
    m_fExposureValue = master->m_fExposureValue;
    ReExpose(ev);
    m_bSynthetic = true;
    m_bNoPixelFile = true;
    m_bMaster = false;
    return true;
}

// The right and bottom edges are exclusive, and the rectangle is clipped to the picture: on 6000 x
// 4000, the corners (-10, 100) and (5000, 4200) give x 0 to 5000 and y 100 to 4000, a picture of
// 5000 x 3900. An empty rectangle or one covering the whole picture changes nothing.
void CExposure::Crop(int x0, int y0, int x1, int y1, bool rebuildPreview) {
    x0 = std::clamp(x0, 0, m_iWidth);
    x1 = std::clamp(x1, 0, m_iWidth);
    y0 = std::clamp(y0, 0, m_iHeight);
    y1 = std::clamp(y1, 0, m_iHeight);
    const int nw = x1 - x0, nh = y1 - y0;
    if (nw <= 0 || nh <= 0 || (nw == m_iWidth && nh == m_iHeight)) return;
    auto cropPlane = [&](auto& v, int c) {
        using T = typename std::decay_t<decltype(v)>::value_type;
        // Planes that are empty or of another size are skipped, so a map not yet created does no
        // harm.
        if (v.size() != (size_t)m_iWidth * m_iHeight * c) return;
        std::vector<T> out((size_t)nw * nh * c);
        // Rows are copied one by one from the old stride: with width 6000, x0 = 100, y0 = 50 and
        // three channels, the first row starts at sample (50 * 6000 + 100) * 3 = 900300.
        for (int y = 0; y < nh; ++y)
            std::copy_n(v.data() + ((size_t)(y0 + y) * m_iWidth + x0) * c, (size_t)nw * c,
                        out.data() + (size_t)y * nw * c);
        v.swap(out);
    };
    try {
        cropPlane(m_vImage, 3);
        cropPlane(m_vWeightMap, 1);
        cropPlane(m_vWeightCorrection, 1);
    } catch (const std::bad_alloc&) {
        return;
    }
    // The size changes only after the three planes are cut, because cropPlane uses the old width
    // as its stride and in its size test.
    m_iWidth = nw;
    m_iHeight = nh;
    int pw = 0, ph = 0;
    CalcPreviewSize(nw, nh, &pw, &ph);
    m_iPreviewWidth = pw;
    m_iPreviewHeight = ph;
    const size_t pn = (size_t)pw * ph;
    // The preview maps follow the new size; the weights are rebuilt by the
    // next result computation.
    tryResize(m_vPreviewWeightMap, pn, kNeutralWeight);
    if (m_vPreviewImage.size() != pn * 3) tryResize(m_vPreviewImage, pn * 3);
    if (m_vPreviewWeightCorrection.size() != pn) tryResize(m_vPreviewWeightCorrection, pn);
    // Without the rebuild the preview picture does not yet show the cropped area; the caller then
    // has to call UpdatePreview itself.
    if (rebuildPreview) UpdatePreview();
}

void CExposure::Rotate(bool right) {
    auto turn = [&](auto& v, int w, int h, int c) {
        using T = typename std::decay_t<decltype(v)>::value_type;
        if (v.empty() || v.size() != (size_t)w * h * c) return;
        std::vector<T> out(v.size());
        // The casts let the signed correction share the routine for unsigned samples: values are
        // only moved, so their bits stay the same.
        kfgeom::Rotate90((const uint16_t*)v.data(), (uint16_t*)out.data(), w, h, c, right);
        v.swap(out);
    };
    try {
        turn(m_vImage, m_iWidth, m_iHeight, 3);
        turn(m_vWeightMap, m_iWidth, m_iHeight, 1);
        turn(m_vWeightCorrection, m_iWidth, m_iHeight, 1);
        turn(m_vPreviewImage, m_iPreviewWidth, m_iPreviewHeight, 3);
        turn(m_vPreviewWeightMap, m_iPreviewWidth, m_iPreviewHeight, 1);
        turn(m_vPreviewWeightCorrection, m_iPreviewWidth, m_iPreviewHeight, 1);
    } catch (const std::bad_alloc&) {
        return;  // the turn of one plane failed before its swap: nothing changed for it
    }
    // The sides trade places only after all planes are turned, since turn needs the old ones: 6000
    // x 4000 becomes 4000 x 6000. The preview is turned itself rather than resampled from the full
    // picture.
    std::swap(m_iWidth, m_iHeight);
    std::swap(m_iPreviewWidth, m_iPreviewHeight);
}

void CExposure::RotateLeft() { Rotate(false); }
void CExposure::RotateRight() { Rotate(true); }

namespace {

// Calls fn(plane, width, height) for the weight map and the correction
// plane of the full size and of the preview, as 16-bit planes (null when
// empty): the operations that only move samples treat them alike.
template <class Fn>
void forEachWeightPlane(CExposure& e, Fn fn) {
    auto plane = [](auto& v) { return (uint16_t*)(v.empty() ? nullptr : v.data()); };
    fn(plane(e.m_vWeightMap), e.m_iWidth, e.m_iHeight);
    fn(plane(e.m_vWeightCorrection), e.m_iWidth, e.m_iHeight);
    fn(plane(e.m_vPreviewWeightMap), e.m_iPreviewWidth, e.m_iPreviewHeight);
    fn(plane(e.m_vPreviewWeightCorrection), e.m_iPreviewWidth, e.m_iPreviewHeight);
}

}  // namespace

// Full size and preview are mirrored separately, which keeps them matching without a new preview
// being computed. Width and height do not change, so no sizes need updating.
void CExposure::Mirror() {
    if (!m_vImage.empty()) MP_MT_MirrorRGB16(m_vImage.data(), m_iWidth, m_iHeight);
    if (!m_vPreviewImage.empty()) MP_MT_MirrorRGB16(m_vPreviewImage.data(), m_iPreviewWidth, m_iPreviewHeight);
    forEachWeightPlane(*this, [](uint16_t* p, int w, int h) { kfgeom::Mirror(p, w, h, 1); });
}

void CExposure::Flip() {
    if (!m_vImage.empty()) MP_MT_FlipRGB16(m_vImage.data(), m_iWidth, m_iHeight);
    if (!m_vPreviewImage.empty()) MP_MT_FlipRGB16(m_vPreviewImage.data(), m_iPreviewWidth, m_iPreviewHeight);
    forEachWeightPlane(*this, [](uint16_t* p, int w, int h) { kfgeom::Flip(p, w, h, 1); });
}

QPixmap CExposure::GetWeightMapPixmap(int width, int height, int measureBorder) {
    // The presence of the full weight map alone decides between full size and preview, and the
    // correction follows that choice, so both planes come from the same size.
    const bool preview = kfmodel::PreviewMode() || m_vWeightMap.empty();
    int sw = preview ? m_iPreviewWidth : m_iWidth, sh = preview ? m_iPreviewHeight : m_iHeight;
    const std::vector<uint16_t>* wm = preview ? &m_vPreviewWeightMap : &m_vWeightMap;
    const std::vector<int16_t>* wc = preview ? &m_vPreviewWeightCorrection : &m_vWeightCorrection;
    int bw = width, bh = height;
    const bool natural = !Helper::FitSizeIntoBox(&bw, &bh, sw, sh);
    if ((bw < 500 || bh < 500) && !m_vPreviewWeightMap.empty()) {
        sw = m_iPreviewWidth;
        sh = m_iPreviewHeight;
        wm = &m_vPreviewWeightMap;
        wc = &m_vPreviewWeightCorrection;
    }
    // Both planes must match the chosen size. A full weight map whose correction has not been
    // created yet therefore gives an empty pixmap, unless the small display size has already
    // switched both to the preview.
    if (wm->size() != (size_t)sw * sh || wc->size() != (size_t)sw * sh) return QPixmap();
    const bool measure = measureBorder < 0 ? natural : measureBorder != 0;
    unsigned char border[3] = {46, 46, 46};
    QPixmap pm = Helper::PixmapFromWeightMap(wm->data(), wc->data(), sw, sh, bw, bh, measure ? border : nullptr);
    kfmodel::SetBorderColor(border[0], border[1], border[2]);
    return pm;
}

// ---------------------------------------------------------------- CExposureBatch

bool CExposureBatch::Load(const QString& path, FREE_IMAGE_FORMAT type, kfmeta::PhotoMetadata metadata) {
    // Takes in the file's identity and metadata but no pixels; those arrive through SetImage.
    // SetFile has to come first, because ReadMetadata reads the block it stores.
    SetFile(path, type, std::move(metadata));
    ReadMetadata();
    return true;
}

bool CExposureBatch::SetImage(FIBITMAP* bitmap) {
    // The import corrections work on the stored exposure, so they run only after the bitmap has
    // been taken over; if that fails they are skipped.
    if (!SetFromBitmap(bitmap)) return false;
    Convert();
    return true;
}
