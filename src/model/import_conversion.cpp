#include "model/import_conversion.h"

#include <algorithm>
#include <array>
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

struct SColorSpace {
    float rx, ry, gx, gy, bx, by;  // primaries
    float wx, wy;                  // white point
    float gamma;
};

constexpr float kD65x = 0.3127f, kD65y = 0.3290f;
constexpr float kD50x = 0.3457f, kD50y = 0.3585f;
constexpr float kCx = 0.3101f, kCy = 0.3162f;
constexpr float kEx = 1.0f / 3.0f, kEy = 1.0f / 3.0f;

// In the order of the dialog's list.
const SColorSpace kSpaces[kColorSpaceCount] = {
    {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, kD65x, kD65y, 2.2f},            // sRGB
    {0.64f, 0.33f, 0.21f, 0.71f, 0.15f, 0.06f, kD65x, kD65y, 2.2f},            // Adobe RGB
    {0.7347f, 0.2653f, 0.1596f, 0.8404f, 0.0366f, 0.0001f, kD50x, kD50y, 1.8f},  // ProPhoto RGB
    {0.625f, 0.34f, 0.28f, 0.595f, 0.155f, 0.07f, kD65x, kD65y, 1.8f},         // Apple RGB
    {0.7347f, 0.2653f, 0.215f, 0.775f, 0.13f, 0.035f, kD50x, kD50y, 2.2f},     // Best RGB
    {0.735f, 0.265f, 0.115f, 0.826f, 0.157f, 0.018f, kD50x, kD50y, 2.2f},      // Wide Gamut RGB
    {0.63f, 0.34f, 0.295f, 0.605f, 0.15f, 0.075f, kD50x, kD50y, 1.8f},         // ColorMatch RGB
    {0.67f, 0.33f, 0.21f, 0.71f, 0.14f, 0.08f, kCx, kCy, 2.2f},                // NTSC RGB
    {0.64f, 0.33f, 0.29f, 0.60f, 0.15f, 0.06f, kD65x, kD65y, 2.2f},            // PAL/SECAM RGB
    {0.6888f, 0.3112f, 0.1986f, 0.7551f, 0.1265f, 0.0352f, kD50x, kD50y, 2.2f},  // Beta RGB
    {0.64f, 0.33f, 0.28f, 0.65f, 0.15f, 0.06f, kD65x, kD65y, 2.2f},            // Bruce RGB
    {0.735f, 0.265f, 0.274f, 0.717f, 0.167f, 0.009f, kEx, kEy, 2.2f},          // CIE RGB
    {0.696f, 0.300f, 0.215f, 0.765f, 0.130f, 0.035f, kD50x, kD50y, 2.2f},      // Don RGB 4
    {0.67f, 0.33f, 0.21f, 0.71f, 0.14f, 0.08f, kD50x, kD50y, 2.2f},            // ECI RGB
    {0.695f, 0.305f, 0.26f, 0.70f, 0.11f, 0.005f, kD50x, kD50y, 2.2f},         // Ekta Space PS5
    {0.63f, 0.34f, 0.31f, 0.595f, 0.155f, 0.07f, kD65x, kD65y, 2.2f},          // SMPTE-C RGB
};

using M3 = std::array<double, 9>;

M3 mul(const M3& a, const M3& b) {
    M3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[size_t(i * 3 + j)] += a[size_t(i * 3 + k)] * b[size_t(k * 3 + j)];
    return r;
}

M3 inverse(const M3& m) {
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    return {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
            (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
            (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
}

void xyz(double x, double y, double out[3]) {
    out[0] = x / y;
    out[1] = 1.0;
    out[2] = (1.0 - x - y) / y;
}

// Linear RGB to XYZ of a set of primaries with its white.
M3 rgbToXyz(const SColorSpace& s) {
    double r[3], g[3], b[3], w[3];
    xyz(s.rx, s.ry, r);
    xyz(s.gx, s.gy, g);
    xyz(s.bx, s.by, b);
    xyz(s.wx, s.wy, w);
    const M3 p = {r[0], g[0], b[0], r[1], g[1], b[1], r[2], g[2], b[2]};
    const M3 pi = inverse(p);
    double k[3];
    for (int i = 0; i < 3; ++i) k[i] = pi[size_t(i * 3)] * w[0] + pi[size_t(i * 3 + 1)] * w[1] + pi[size_t(i * 3 + 2)] * w[2];
    return {p[0] * k[0], p[1] * k[1], p[2] * k[2], p[3] * k[0], p[4] * k[1], p[5] * k[2],
            p[6] * k[0], p[7] * k[1], p[8] * k[2]};
}

// Bradford adaptation from one white to another.
M3 adaptation(double sx, double sy, double dx, double dy) {
    const M3 bradford = {0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296};
    double s[3], d[3];
    xyz(sx, sy, s);
    xyz(dx, dy, d);
    double cs[3], cd[3];
    for (int i = 0; i < 3; ++i) {
        cs[i] = bradford[size_t(i * 3)] * s[0] + bradford[size_t(i * 3 + 1)] * s[1] + bradford[size_t(i * 3 + 2)] * s[2];
        cd[i] = bradford[size_t(i * 3)] * d[0] + bradford[size_t(i * 3 + 1)] * d[1] + bradford[size_t(i * 3 + 2)] * d[2];
    }
    const M3 scale = {cd[0] / cs[0], 0, 0, 0, cd[1] / cs[1], 0, 0, 0, cd[2] / cs[2]};
    return mul(inverse(bradford), mul(scale, bradford));
}

void identity(float m[9]) {
    for (int i = 0; i < 9; ++i) m[i] = i % 4 == 0 ? 1.0f : 0.0f;
}

// A 65536-entry table from one tone curve to another.
std::vector<uint16_t> toneTable(float fromGamma, float toGamma, bool toLinear) {
    std::vector<uint16_t> t(65536);
    for (int i = 0; i < 65536; ++i) {
        const double v = double(i) / 65535.0;
        const double out = toLinear ? std::pow(v, double(fromGamma)) : std::pow(v, 1.0 / double(toGamma));
        t[size_t(i)] = uint16_t(std::lround(std::clamp(out, 0.0, 1.0) * 65535.0));
    }
    return t;
}

void applyTable(std::vector<uint16_t>& image, const std::vector<uint16_t>& table) {
    for (uint16_t& v : image) v = table[v];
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

void ColorSpaceToSRGB(int index, float matrix[9]) {
    identity(matrix);
    if (index <= 0 || index >= kColorSpaceCount) return;
    const SColorSpace& s = kSpaces[index];
    M3 toXyz = rgbToXyz(s);
    if (std::fabs(s.wx - kD65x) > 1e-4f || std::fabs(s.wy - kD65y) > 1e-4f)
        toXyz = mul(adaptation(s.wx, s.wy, kD65x, kD65y), toXyz);
    const M3 m = mul(inverse(rgbToXyz(kSpaces[0])), toXyz);
    for (int i = 0; i < 9; ++i) matrix[i] = float(m[size_t(i)]);
}

float ColorSpaceGamma(int index) {
    return index >= 0 && index < kColorSpaceCount ? kSpaces[index].gamma : kSpaces[0].gamma;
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
    const int space = s.colorSpace && s.colorSpaceIndex > 0 && s.colorSpaceIndex < kColorSpaceCount ? s.colorSpaceIndex : 0;
    const bool prePass = s.optimizeDarkAreas || s.whiteBalance || space != 0;
    if (!s.denoise && !prePass) return 0;
    std::vector<uint16_t>& image = e->m_vImage;
    int status = 0;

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
        ColorSpaceToSRGB(space, p->p[3]);
        identity(p->p[4]);
        // The colour space is converted in linear light.
        if (space != 0) applyTable(image, toneTable(ColorSpaceGamma(space), 0.0f, true));
        status = runOperator("MP_calcPixelCombinedPrePass", p.get(), image, w, h);
        if (space != 0) applyTable(image, toneTable(0.0f, ColorSpaceGamma(0), false));
    }
    e->UpdatePreview();
    e->UpdateAverageLuminance();
    return status;
}

}  // namespace kfmodel
