#include "model/import_conversion.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/log.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_types.h"
#include "core/statistics.h"
#include "model/exposure.h"
#include "runtime/combined_prepass.h"
#include "runtime/dispatcher.h"
#include "runtime/operator_registry.h"

namespace kfmodel {
namespace {

constexpr double kD65x = 0.3127, kD65y = 0.3290;
constexpr double kD50x = 0.3457, kD50y = 0.3585;
constexpr double kCx = 0.3101, kCy = 0.3162;
constexpr double kEx = 1.0 / 3.0, kEy = 1.0 / 3.0;
// The tone curves' exponents as a profile stores them (8.8 fixed point):
// 2.2 is 563/256, which is Adobe RGB's own exponent, 1.8 is 461/256.
constexpr double kGamma22 = 563.0 / 256.0;
constexpr double kGamma18 = 461.0 / 256.0;

// In the order of the dialog's list.
const SColorSpace kSpaces[kColorSpaceCount] = {
    {0.64, 0.33, 0.30, 0.60, 0.15, 0.06, kD65x, kD65y, kGamma22, kfdec::kRawSRGB, "sRGB"},
    {0.64, 0.33, 0.21, 0.71, 0.15, 0.06, kD65x, kD65y, kGamma22, kfdec::kRawAdobeRGB, "Adobe RGB (1998)"},
    {0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001, kD50x, kD50y, kGamma18, kfdec::kRawProPhotoRGB, "ProPhoto RGB"},
    {0.625, 0.34, 0.28, 0.595, 0.155, 0.07, kD65x, kD65y, kGamma18, 0, "Apple RGB"},
    {0.7347, 0.2653, 0.215, 0.775, 0.13, 0.035, kD50x, kD50y, kGamma22, 0, "Best RGB"},
    {0.7347, 0.2653, 0.1152, 0.8264, 0.1566, 0.0177, kD50x, kD50y, kGamma22, kfdec::kRawWideGamutRGB, "Wide Gamut RGB"},
    {0.63, 0.34, 0.295, 0.605, 0.15, 0.075, kD50x, kD50y, kGamma18, 0, "ColorMatch RGB"},
    {0.67, 0.33, 0.21, 0.71, 0.14, 0.08, kCx, kCy, kGamma22, 0, "NTSC RGB"},
    {0.64, 0.33, 0.29, 0.60, 0.15, 0.06, kD65x, kD65y, kGamma22, 0, "PAL/SECAM RGB"},
    {0.6888, 0.3112, 0.1986, 0.7551, 0.1265, 0.0352, kD50x, kD50y, kGamma22, 0, "Beta RGB"},
    {0.64, 0.33, 0.28, 0.65, 0.15, 0.06, kD65x, kD65y, kGamma22, 0, "Bruce RGB"},
    {0.735, 0.265, 0.274, 0.717, 0.167, 0.009, kEx, kEy, kGamma22, 0, "CIE RGB"},
    {0.696, 0.300, 0.215, 0.765, 0.130, 0.035, kD50x, kD50y, kGamma22, 0, "Don RGB 4"},
    {0.67, 0.33, 0.21, 0.71, 0.14, 0.08, kD50x, kD50y, kGamma22, 0, "ECI RGB"},
    {0.695, 0.305, 0.26, 0.70, 0.11, 0.005, kD50x, kD50y, kGamma22, 0, "Ekta Space PS5"},
    {0.63, 0.34, 0.31, 0.595, 0.155, 0.07, kD65x, kD65y, kGamma22, 0, "SMPTE-C RGB"},
};

// Where LibRaw lacks a space, it develops into this one: the widest it has
// that is not linear.
constexpr int kWideDevelopment = 2;

// The key of the colour-space mark on a decoded bitmap.
const char* const kSpaceMark = "KeenframeColorSpace";

// The name of the space a picture is in, for the log.
const char* spaceName(int space) {
    return space >= 0 && space < kColorSpaceCount ? kSpaces[space].name : "its file's colour";
}

void identity(float m[9]) {
    for (int i = 0; i < 9; ++i) m[i] = i % 4 == 0 ? 1.0f : 0.0f;
}

// A gradation curve through six points (x, y) at x = 0, 0.2 .. 1.
void setCurve(MP_Params* p, int row, const float ys[6]) {
    if (row < 0 || row >= MP_MAX_PARAMETER) return;
    for (int k = 0; k < 6; ++k) {
        p->p[row][2 * k] = float(k) * 0.2f;
        p->p[row][2 * k + 1] = ys[k];
    }
}

// Full opacity, no blending.
void setLayer(MP_Params* p, int row) {
    if (row < 0 || row >= MP_MAX_PARAMETER) return;
    p->p[row][0] = 0.0f;
    p->p[row][1] = 100.0f;
}

// Runs an operator on the image; the result replaces it.
int runOperator(const char* name, MP_Params* params, std::vector<uint16_t>& image, int w, int h) {
    std::vector<uint16_t> out(image.size());
    const int status = MP_calcPixelOnCPU(name, unsigned(w), unsigned(h), image.data(), out.data(), 6, 6, params, -1,
                                         0.0f, 1.0f);
    if (status == MP_SUCCESS) image.swap(out);
    else kf::log::write("Import conversion: %s returned %d\n", name, status);
    return status;
}

std::unique_ptr<MP_Params> freshParams(const char* name, int w, int h, const float curve[6]) {
    auto p = std::make_unique<MP_Params>();
    MP_InitParams(p.get(), MP_UI_CalcPreviewScalingFactor(w, h, w, h));
    if (const kf::runtime::OperatorFacts* f = kf::runtime::findFacts(name)) {
        setCurve(p.get(), f->splineRow, curve);
        setLayer(p.get(), f->layerRow);
    }
    return p;
}

}  // namespace

const SColorSpace* ColorSpaceFacts(int index) {
    return index >= 0 && index < kColorSpaceCount ? &kSpaces[index] : nullptr;
}

int TargetColorSpace(const SImportSettings& s) {
    return s.colorSpace && s.colorSpaceIndex > 0 && s.colorSpaceIndex < kColorSpaceCount ? s.colorSpaceIndex : 0;
}

SRawDevelopment RawDevelopmentFor(int target) {
    SRawDevelopment d;
    if (target <= 0 || target >= kColorSpaceCount) return d;
    d.space = kSpaces[target].libRawCode > int(kfdec::kRawSRGB) ? target : kWideDevelopment;
    d.options.outputColor = uint32_t(kSpaces[d.space].libRawCode);
    d.options.gammaPower = 1.0 / kSpaces[d.space].gamma;
    d.options.toeSlope = 0.0;
    return d;
}

void MarkColorSpace(FIBITMAP* bitmap, int space) {
    if (!bitmap) return;
    const QByteArray value = QByteArray::number(space);
    FreeImage_SetMetadataKeyValue(FIMD_CUSTOM, bitmap, kSpaceMark, value.constData());
}

int MarkedColorSpace(FIBITMAP* bitmap) {
    FITAG* tag = nullptr;
    if (!bitmap || !FreeImage_GetMetadata(FIMD_CUSTOM, bitmap, kSpaceMark, &tag) || !tag) return -1;
    if (FreeImage_GetTagType(tag) != FIDT_ASCII || !FreeImage_GetTagValue(tag)) return -1;
    bool ok = false;
    const int space = QByteArray(static_cast<const char*>(FreeImage_GetTagValue(tag))).toInt(&ok);
    return ok && space >= 0 && space < kColorSpaceCount ? space : -1;
}

void WhiteBalanceGains(float kelvin, int width, int height, const uint16_t* rgb, float gains[3]) {
    float light[3] = {1.0f, 1.0f, 1.0f};
    float reference[3] = {1.0f, 1.0f, 1.0f};
    if (kelvin >= 0.0f) {
        MP_UI_KelvinToRGB(kelvin, &light[0], &light[1], &light[2]);
        // Daylight of 6500 K is neutral: it changes nothing.
        MP_UI_KelvinToRGB(6500.0f, &reference[0], &reference[1], &reference[2]);
    } else {
        MP_GetWhiteValue(-1.0f, float(width), float(height), rgb, &light[0], &light[1], &light[2]);
    }
    float sum = 0.0f;
    for (int c = 0; c < 3; ++c) {
        gains[c] = reference[c] / std::max(light[c], 0.001f);
        sum += gains[c];
    }
    for (int c = 0; c < 3; ++c) gains[c] = sum > 0.0f ? gains[c] * 3.0f / sum : 1.0f;
}

int ConvertImport(CExposure* e, const SImportSettings& s) {
    if (!e || e->m_vImage.empty() || e->m_iWidth <= 0 || e->m_iHeight <= 0) return 0;
    const int w = e->m_iWidth, h = e->m_iHeight;
    const int target = TargetColorSpace(s);
    // A developed RAW picture (in a space of the list) is brought into the
    // target, sRGB included: it was developed for the target unless the
    // options changed after its development. A picture in its file's own
    // colour is converted only into a target other than sRGB.
    const bool recolour = e->m_iColorSpace >= 0 ? e->m_iColorSpace != target : target > 0;
    const bool prePass = s.optimizeDarkAreas || s.whiteBalance;
    if (!recolour && !s.denoise && !prePass) return 0;
    std::vector<uint16_t>& image = e->m_vImage;
    int status = 0;

    // The colour space first: every later step works on the values as they
    // are saved.
    if (recolour) {
        QString why;
        const int from = e->m_iColorSpace;
        if (ColorConversion().convert(e, target, &why)) {
            e->m_iColorSpace = target;
            kf::log::write("Import conversion: %s converted from %s to %s\n", qPrintable(e->GetFileName()),
                           spaceName(from), spaceName(target));
        } else {
            kf::log::write("Import conversion: %s not converted to %s, stays in %s: %s\n",
                           qPrintable(e->GetFileName()), spaceName(target), spaceName(from), qPrintable(why));
        }
    }

    if (s.denoise) {
        const float flat[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        if (s.denoiseHotPixels) {
            auto p = freshParams("MP_calcPixelDeNoiseMedian", w, h, flat);
            p->p[0][0] = 1.0f;
            status = runOperator("MP_calcPixelDeNoiseMedian", p.get(), image, w, h);
        }
        if (status == 0) {
            // Dark images more: the dark tones get the full amount, the
            // light ones less.
            const float darker[6] = {1.0f, 1.0f, 0.9f, 0.8f, 0.7f, 0.6f};
            const float even[6] = {0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f};
            auto p = freshParams("MP_calcPixelDeNoiseLumHD", w, h, s.denoiseDark ? darker : even);
            const int quality = std::clamp(s.denoiseQuality, 0, 2);
            const float strength = std::clamp(s.denoiseSharpness, 0.0f, 1.0f);
            p->p[0][0] = quality == 2 ? std::min(1.0f, strength * 1.5f) : strength;
            p->p[1][0] = 0.2f + 0.3f * float(quality);
            status = runOperator("MP_calcPixelDeNoiseLumHD", p.get(), image, w, h);
        }
    }

    if (status == 0 && prePass) {
        auto p = std::make_unique<MP_Params>();
        MP_InitParams(p.get(), MP_UI_CalcPreviewScalingFactor(w, h, w, h));
        p->p[0][0] = -1.0f;  // no local equalisation
        p->p[1][0] = s.optimizeDarkAreas ? 1.0f : 0.0f;
        float gains[3] = {1.0f, 1.0f, 1.0f};
        if (s.whiteBalance) WhiteBalanceGains(s.whiteBalanceKelvin < 0.0f ? -1.0f : s.whiteBalanceKelvin, w, h, image.data(), gains);
        for (int c = 0; c < 3; ++c) p->p[2][c] = 1.0f - gains[c];
        // Its two colour matrices change nothing: the colour space is
        // converted above, with the profiles of both spaces.
        identity(p->p[3]);
        identity(p->p[4]);
        status = runOperator("MP_calcPixelCombinedPrePass", p.get(), image, w, h);
    }
    e->UpdatePreview();
    e->UpdateAverageLuminance();
    return status;
}

}  // namespace kfmodel
