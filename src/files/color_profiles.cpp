#include "files/color_profiles.h"

#include <lcms2.h>

#include <QString>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

#include "core/log.h"
#include "core/mp_taskpool.h"
#include "files/metadata_carry.h"
#include "model/exposure.h"
#include "model/import_conversion.h"

namespace kf::files {

namespace {

using kfmodel::kColorSpaceCount;

bool writeDescription(cmsHPROFILE profile, const char* text) {
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    if (!mlu) return false;
    const bool ok = cmsMLUsetASCII(mlu, "en", "US", text) && cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
    return ok;
}

// The header's creation time (twelve bytes from offset 24, six big-endian
// numbers) is the moment the profile was made: fixed here, so that a space's
// profile is the same bytes in every file and every run.
void fixCreationTime(QByteArray& icc) {
    const uint16_t when[6] = {2026, 1, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        icc[24 + 2 * i] = char(when[i] >> 8);
        icc[25 + 2 * i] = char(when[i] & 0xFF);
    }
}

// An ICC version 2 display profile of the space: its primaries and white
// (Little CMS adapts them to the D50 connection space by Bradford and keeps
// the adaptation in a 'chad' tag), one pure power curve for all three
// channels (stored as 8.8 fixed point, which the table's exponents are
// exactly) and a description naming the space.
QByteArray buildProfile(const kfmodel::SColorSpace& s) {
    const cmsCIExyY white = {s.wx, s.wy, 1.0};
    const cmsCIExyYTRIPLE primaries = {{s.rx, s.ry, 1.0}, {s.gx, s.gy, 1.0}, {s.bx, s.by, 1.0}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, s.gamma);
    if (!curve) return {};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    if (!profile) return {};
    // Version 2: what every colour-managed reader knows, as the profiles
    // cameras embed in their JPEG files.
    cmsSetProfileVersion(profile, 2.1);
    QByteArray icc;
    cmsUInt32Number size = 0;
    if (writeDescription(profile, s.name) && cmsSaveProfileToMem(profile, nullptr, &size) && size > 128) {
        icc.resize(qsizetype(size));
        if (!cmsSaveProfileToMem(profile, icc.data(), &size)) icc.clear();
    }
    cmsCloseProfile(profile);
    if (icc.size() > 128) fixCreationTime(icc);
    else icc.clear();
    return icc;
}

const std::array<QByteArray, kColorSpaceCount>& builtProfiles() {
    static const std::array<QByteArray, kColorSpaceCount> profiles = [] {
        std::array<QByteArray, kColorSpaceCount> all;
        // sRGB's pictures are written as their files' are: no profile.
        for (int i = 1; i < kColorSpaceCount; ++i) {
            all[size_t(i)] = buildProfile(*kfmodel::ColorSpaceFacts(i));
            if (all[size_t(i)].isEmpty())
                kf::log::write("Colour profile of %s could not be built\n", kfmodel::ColorSpaceFacts(i)->name);
        }
        return all;
    }();
    return profiles;
}

// The profile a picture in its file's colour is converted from: the file's
// own (as its load read it) when it describes RGB, else none (sRGB).
QByteArray fileProfile(const CExposure& e) {
    const QByteArray icc = e.m_FileMetadata ? e.m_FileMetadata->icc : QByteArray();
    if (icc.isEmpty()) return icc;
    QString why;
    if (IsCarriableProfile(icc, &why)) return icc;
    kf::log::write("Colour profile of %s not used, its picture taken as sRGB: %s\n", qPrintable(e.GetFilePath()),
                   qPrintable(why));
    return {};
}

struct SProfile {
    cmsHPROFILE handle = nullptr;
    explicit SProfile(const QByteArray& icc)
        : handle(icc.isEmpty() ? cmsCreate_sRGBProfile()
                               : cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()))) {}
    ~SProfile() {
        if (handle) cmsCloseProfile(handle);
    }
    SProfile(const SProfile&) = delete;
    SProfile& operator=(const SProfile&) = delete;
};

struct SBandJob {
    cmsHTRANSFORM transform = nullptr;
    uint16_t* rgb = nullptr;
    int width = 0;
    std::atomic<int>* rowsDone = nullptr;
};

void convertBand(TaskFuncParams p) {
    const SBandJob& job = *static_cast<const SBandJob*>(p.args);
    for (int y = p.y0; y < p.y1; ++y) {
        uint16_t* row = job.rgb + size_t(y) * size_t(job.width) * 3;
        cmsDoTransform(job.transform, row, row, cmsUInt32Number(job.width));
    }
    job.rowsDone->fetch_add(p.y1 - p.y0);
}

}  // namespace

QByteArray ColorSpaceProfile(int index) {
    if (index <= 0 || index >= kColorSpaceCount) return {};
    return builtProfiles()[size_t(index)];
}

QByteArray PictureProfile(const CExposure* e) { return e ? ColorSpaceProfile(e->m_iColorSpace) : QByteArray(); }

bool CColorConversion::convert(CExposure* e, int space, QString* why) {
    auto fail = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    if (!e || e->m_iWidth <= 0 || e->m_iHeight <= 0 ||
        e->m_vImage.size() != size_t(e->m_iWidth) * size_t(e->m_iHeight) * 3)
        return fail(QStringLiteral("no picture"));
    if (space < 0 || space >= kColorSpaceCount) return fail(QStringLiteral("no colour space %1").arg(space));
    const QByteArray from = e->m_iColorSpace > 0    ? ColorSpaceProfile(e->m_iColorSpace)
                            : e->m_iColorSpace == 0 ? QByteArray()
                                                    : fileProfile(*e);
    const QByteArray to = ColorSpaceProfile(space);
    if ((e->m_iColorSpace > 0 && from.isEmpty()) || (space > 0 && to.isEmpty()))
        return fail(QStringLiteral("colour profile not built"));
    const SProfile source(from), target(to);
    if (!source.handle || !target.handle) return fail(QStringLiteral("Little CMS cannot open a profile"));
    // No cache: the pool's threads share the transform.
    cmsHTRANSFORM transform = cmsCreateTransform(source.handle, TYPE_RGB_16, target.handle, TYPE_RGB_16,
                                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    if (!transform) return fail(QStringLiteral("Little CMS cannot convert between the profiles"));
    std::atomic<int> rowsDone{0};
    SBandJob job{transform, e->m_vImage.data(), e->m_iWidth, &rowsDone};
    // Bands of about a quarter megapixel: the pool looks for a stop between them.
    const int rows = std::max(1, (1 << 18) / e->m_iWidth);
    TaskFuncParams band;
    band.args = &job;
    for (int y = 0; y < e->m_iHeight; y += rows) {
        band.y0 = y;
        band.y1 = std::min(e->m_iHeight, y + rows);
        MP_MT_StartTask(&convertBand, &band);
    }
    MP_MT_WaitAllTasks();
    cmsDeleteTransform(transform);
    if (rowsDone.load() != e->m_iHeight) return fail(QStringLiteral("stopped"));
    return true;
}

void InstallColorConversion() {
    static CColorConversion conversion;
    kfmodel::SetColorConversion(&conversion);
}

}  // namespace kf::files
