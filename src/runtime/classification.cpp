#include "runtime/classification.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "core/mp_settings.h"
#include "core/safe_convert.h"
#include "runtime/kernel_settings.h"
#include "runtime/mp_params.h"
#include "runtime/operator_table.h"

// Every function matches the kernel name exactly: names come from preset and
// operator-definition files, and a truncated or empty name must classify as
// an unknown operator instead of taking the values of every name it is a
// prefix of.

namespace {

std::string_view nameOf(const char* kernelName) {
    if (!kernelName) return {};
    // Bounded scan: names of 256 characters or more are unknown.
    const size_t length = strnlen(kernelName, MP_MAX_KERNEL_NAME_LENGTH);
    if (length >= MP_MAX_KERNEL_NAME_LENGTH) return {};
    return std::string_view(kernelName, length);
}

template <typename T>
using NameMap = std::unordered_map<std::string_view, T>;

template <typename T>
NameMap<T> buildMap(std::initializer_list<std::pair<const char*, T>> rows) {
    NameMap<T> m;
    for (const auto& r : rows) m[r.first] = r.second;
    return m;
}

template <typename T>
bool lookup(const NameMap<T>& m, std::string_view name, T* value) {
    if (name.empty()) return false;
    const auto it = m.find(name);
    if (it == m.end()) return false;
    *value = it->second;
    return true;
}

NameMap<int> setOf(std::initializer_list<const char*> names, int value = 1) {
    NameMap<int> m;
    for (const char* n : names) m[n] = value;
    return m;
}

const NameMap<int>& geometricKernels() {
    static const NameMap<int> m = setOf({
        "MP_calcPixelRAWGeometry",
        "MP_calcPixelRotate",
        "MP_calcPixelChromaticZoom",
        "MP_calcPixelKaleidoskop",
        "MP_calcPixelAddFrame",
        "MP_calcPixelTrapez",
        "MP_calcPixelPerspective",
        "MP_calcPixelHorizon",
        "MP_calcPixelPointilize",
        "MP_calcPixelDissolve",
        "MP_calcPixelHorMirror",
        "MP_calcPixelVerMirror",
        "MP_calcPixelTwirl",
        "MP_calcPixelVignette",
        "MP_calcPixelMagnet",
        "MP_calcPixelWarp",
        "MP_calcPixelDirBlur",
        "MP_calcPixelDirSharpen",
        "MP_calcPixelGradientSharpen",
        "MP_calcPixelKernelSharpen",
        "MP_calcPixelAirbag",
        "MP_calcPixelFocus",
        "MP_calcPixelBorder",
        "MP_calcPixelRadialBlur",
        "MP_calcPixelLensCorrection",
        "MP_calcPixelChromaticMove",
        "MP_calcPixelUnderWater",
        "MP_calcPixelWaveDistort",
        "MP_calcPixelCenterLight",
        "MP_calcPixelTiltFog",
        "MP_calcPixelFlash",
        "MP_calcPixelTiltColor",
        "MP_calcPixelTiltGamma",
        "MP_calcPixelTiltShift",
        "MP_calcPixelMandelbrot",
        "MP_calcPixelPopart",
        "MP_calcPixelOelbild",
        "MP_calcPixelPaintbrush",
        "MP_calcPixelChalkPaint",
        "MP_calcPixelKirlian",
        "MP_calcPixelFire",
        "MP_calcPixelSmoke",
        "MP_calcPixelSoftKirlian",
        "MP_calcPixelFluidKirlian",
        "MP_calcPixelGaussSmooth",
        "MP_calcPixelGaussAura",
        "MP_calcPixelFotoMosaik",
        "MP_calcPixelThemeMosaik",
        "MP_calcPixelLightPaint",
    });
    return m;
}

const NameMap<int>& maskKernels() {
    static const NameMap<int> m = setOf({
        "MP_calcPixelMaskRemove",
        "MP_calcPixelMaskDetail",
        "MP_calcPixelMaskLuminance",
        "MP_calcPixelMaskSaturation",
        "MP_calcPixelMaskColor",
        "MP_calcPixelMaskHighlights",
        "MP_calcPixelMaskShadows",
        "MP_calcPixelMaskChannelR",
        "MP_calcPixelMaskChannelG",
        "MP_calcPixelMaskChannelB",
        "MP_calcPixelMaskMinMax",
    });
    return m;
}

const NameMap<int>& tonemappingKernels() {
    static const NameMap<int> m = setOf({
        "MP_calcPixelTMmeandiff",
        "MP_calcPixelTMmeanlog",
        "MP_calcPixelTMmeanlin",
        "MP_calcPixelTMmeanexp",
        "MP_calcPixelTMfattal",
        "MP_calcPixelTMgradlum",
        "MP_calcPixelTMconstgradlum",
        "MP_calcPixelTMsigmoid",
        "MP_calcPixelTMlummeangrad",
        "MP_calcPixelTMintense",
        "MP_calcPixelTMitercontrast",
        "MP_calcPixelTMiterbrillance",
        "MP_calcPixelTMiterHDcontrast",
        "MP_calcPixelTMiterHDbrillance",
        "MP_calcPixelRetinex",
        "MP_calcPixelLumRetinex",
    });
    return m;
}

const NameMap<int>& originalImageKernels() {
    static const NameMap<int> m = setOf({
        "MP_calcPixelOriginalBlend",
        "MP_calcPixelDeNoiseRecover",
    });
    return m;
}

const NameMap<int>& loopstep09Kernels() {
    static const NameMap<int> m = setOf({
        "MP_calcPixelTMfattal",
        "MP_calcPixelTMgradlum",
        "MP_calcPixelTMconstgradlum",
        "MP_calcPixelTMmeanlog",
        "MP_calcPixelTMmeanexp",
        "MP_calcPixelTMlummeangrad",
        "MP_calcPixelTMmeanlin",
        "MP_calcPixelTMmeandiff",
        "MP_calcPixelTMitercontrast",
        "MP_calcPixelTMiterbrillance",
        "MP_calcPixelTMiterHDcontrast",
        "MP_calcPixelTMiterHDbrillance",
    });
    return m;
}

// Operators whose force-CPU flag decides.
const NameMap<int>& fullImageByFlag() {
    static const NameMap<int> m = setOf({
        "MP_calcPixelDeNoiseMedian",
        "MP_calcPixelDeNoiseLumHD",
        "MP_calcPixelSyntheticExposePicture",
        "MP_calcPixelReExposePicture",
        "MP_calcPixelHDLumSharpen",
        "MP_calcPixelColorSpaceConversion",
        "MP_calcPixelHDRlumentropy",
        "MP_calcPixelHDRlumrgb",
        "MP_calcPixelHDRlinear",
        "MP_calcPixelHDRloglinear",
        "MP_calcPixelHDRquadriclinear",
        "MP_calcPixelHDRsatlig",
    });
    return m;
}

// Operators that may run on an OpenCL device (TMintense is handled apart).
const NameMap<int>& deviceKernels() {
    static const NameMap<int> m = setOf({
        "MP_calcPixelChromaticAberration",
        "MP_calcPixelPencilPaint",
        "MP_calcPixelColorClouds",
        "MP_calcPixelDeNoiseBanding",
        "MP_calcPixelWarp",
        "MP_calcPixelHDRfocusstacklin",
        "MP_calcPixelHDRfocusstacklum",
        "MP_calcPixelHDRfocusstackrgb",
        "MP_calcPixelHDRfocusstackvar",
        "MP_calcPixelHDRfocusstackmse",
        "MP_calcPixelHDRfocusstackmce",
    });
    return m;
}

const NameMap<int>& splineRows() {
    static const NameMap<int> m = [] {
        NameMap<int> r;
        for (const char* n : {
                 "MP_calcPixelGradationLagrange",
                 "MP_calcPixelLogGradationLagrange",
                 "MP_calcPixelColorGradation",
                 "MP_calcPixelLogColorGradation",
                 "MP_calcPixelSepia",
             })
            r[n] = 0;
        for (const char* n : {
                 "MP_calcPixelDeNoiseAverage",
                 "MP_calcPixelDeNoiseMedian",
                 "MP_calcPixelDeNoiseMinMax",
                 "MP_calcPixelOriginalBlend",
                 "MP_calcPixelColorIntensity",
                 "MP_calcPixelColorVibrance",
                 "MP_calcPixelColorTemperature",
                 "MP_calcPixelDaytime",
                 "MP_calcPixelColorTint",
                 "MP_calcPixelSharpen",
             })
            r[n] = 1;
        for (const char* n : {
                 "MP_calcPixelDeNoiseVariance",
                 "MP_calcPixelDeNoiseHD",
                 "MP_calcPixelDeNoiseLumHD",
                 "MP_calcPixelDeNoiseLumUHD",
                 "MP_calcPixelPencilPaint",
                 "MP_calcPixelColorPencilPaint",
                 "MP_calcPixelImageSmooth",
                 "MP_calcPixelVeilingGlare",
                 "MP_calcPixelLocalContrast",
                 "MP_calcPixelMaskLocalContrast",
                 "MP_calcPixelLocalContour",
                 "MP_calcPixelColorContrast",
                 "MP_calcPixelColorClouds",
                 "MP_calcPixelBalanceChroma",
                 "MP_calcPixelDeNoiseBanding",
                 "MP_calcPixelDeNoiseColor",
                 "MP_calcPixelDeNoiseFlatten",
                 "MP_calcPixelDeNoiseRecover",
                 "MP_calcPixelHDSharpen",
                 "MP_calcPixelHDLumSharpen",
                 "MP_calcPixelUHDLumSharpen",
                 "MP_calcPixelBleachBypass",
                 "MP_calcPixelDirBlur",
                 "MP_calcPixelDirSharpen",
                 "MP_calcPixelSoftContrast",
                 "MP_calcPixelSoftDetail",
                 "MP_calcPixelSoftContour",
                 "MP_calcPixelSoftRGBContrast",
                 "MP_calcPixelSoftBorderlight",
                 "MP_calcPixelErode",
                 "MP_calcPixelDilate",
                 "MP_calcPixelDoppler",
             })
            r[n] = 2;
        for (const char* n : {
                 "MP_calcPixelEnhance",
                 "MP_calcPixelDeNoiseGapfill",
                 "MP_calcPixelDeNoiseIterative",
                 "MP_calcPixelDeNoiseLumIterHD",
                 "MP_calcPixelImageBloom",
                 "MP_calcPixelBasicTools",
                 "MP_calcPixelHSL",
                 "MP_calcPixelWarp",
                 "MP_calcPixelPsycho",
                 "MP_calcPixelLuminanceContrast",
             })
            r[n] = 3;
        for (const char* n : {
                 "MP_calcPixelGradientHDSharpen",
                 "MP_calcPixelGradientSoften",
             })
            r[n] = 4;
        for (const char* n : {
                 "MP_calcPixelTMmeandiff",
                 "MP_calcPixelTMmeanlog",
                 "MP_calcPixelTMmeanlin",
                 "MP_calcPixelTMmeanexp",
                 "MP_calcPixelTMfattal",
                 "MP_calcPixelTMgradlum",
                 "MP_calcPixelTMconstgradlum",
                 "MP_calcPixelTMsigmoid",
                 "MP_calcPixelTMlummeangrad",
                 "MP_calcPixelTMintense",
                 "MP_calcPixelTMitercontrast",
                 "MP_calcPixelTMiterbrillance",
                 "MP_calcPixelTMiterHDcontrast",
                 "MP_calcPixelTMiterHDbrillance",
                 "MP_calcPixelRetinex",
                 "MP_calcPixelLumRetinex",
                 "MP_calcPixelWaveDistort",
                 "MP_calcPixelStructureLight",
                 "MP_calcPixelStructureDouble",
             })
            r[n] = 5;
        for (const char* n : {
                 "MP_calcPixelMaskDeNoiseLumHD",
                 "MP_calcPixelMaskHDLumSharpen",
                 "MP_calcPixelLightBorder",
                 "MP_calcPixelFaultExposure",
                 "MP_calcPixelStructureTone",
                 "MP_calcPixelStructureGlow",
             })
            r[n] = 7;
        return r;
    }();
    return m;
}

const NameMap<int>& geometryRows() {
    static const NameMap<int> m = [] {
        NameMap<int> r;
        for (const char* n : {
                 "MP_calcPixelMaskRemove",
                 "MP_calcPixelautomaticbwpoint",
                 "MP_calcPixelNegative",
             })
            r[n] = 1;
        for (const char* n : {
                 "MP_calcPixelDitherFS",
                 "MP_calcPixelHistogramEqualize",
                 "MP_calcPixelGradationLagrange",
                 "MP_calcPixelLogGradationLagrange",
                 "MP_calcPixelWeighedBW",
                 "MP_calcPixelReduceFog",
                 "MP_calcPixelWhitebalance",
                 "MP_calcPixelC64",
                 "MP_calcPixelYeartime",
                 "MP_calcPixelRedEyes",
                 "MP_calcPixelGaussSmooth",
                 "MP_calcPixelOilpaint",
                 "MP_calcPixelColorSolarize",
                 "MP_calcPixelPosterize",
                 "MP_calcPixelUnderWater",
                 "MP_calcPixel3dshowz",
             })
            r[n] = 2;
        for (const char* n : {
                 "MP_calcPixelSharpen",
                 "MP_calcPixelDeNoiseAverage",
                 "MP_calcPixelDeNoiseMedian",
                 "MP_calcPixelDeNoiseMinMax",
                 "MP_calcPixelAddFrame",
                 "MP_calcPixelPointilize",
                 "MP_calcPixelHorMirror",
                 "MP_calcPixelVerMirror",
                 "MP_calcPixelLensCorrection",
                 "MP_calcPixelmanualbwpoint",
                 "MP_calcPixelDynamicLuminance",
                 "MP_calcPixelStructureFilmframe",
                 "MP_calcPixelFlags",
                 "MP_calcPixelMotiv",
                 "MP_calcPixelHWMotiv",
                 "MP_calcPixelOriginalBlend",
                 "MP_calcPixelLocalWhitebalance",
                 "MP_calcPixelChromaticAberration",
                 "MP_calcPixelColorIntensity",
                 "MP_calcPixelColorVibrance",
                 "MP_calcPixelColorMix",
                 "MP_calcPixelColorTemperature",
                 "MP_calcPixelColorTint",
                 "MP_calcPixelColorLightShadow",
                 "MP_calcPixelAddReflector",
                 "MP_calcPixelSepia",
                 "MP_calcPixelAutoRGBTransform",
                 "MP_calcPixelDaytime",
                 "MP_calcPixelRadialBlur",
                 "MP_calcPixelArtworkEnhance",
                 "MP_calcPixelSinCity",
                 "MP_calcPixelInvSinCity",
                 "MP_calcPixelPainting",
                 "MP_calcPixel3dsmooth",
                 "MP_calcPixel3dstereo",
             })
            r[n] = 3;
        for (const char* n : {
                 "MP_calcPixelDeNoiseVariance",
                 "MP_calcPixelSkySmooth",
                 "MP_calcPixelDeNoiseHD",
                 "MP_calcPixelDeNoiseLumHD",
                 "MP_calcPixelDeNoiseLumUHD",
                 "MP_calcPixelRemoveArtifacts",
                 "MP_calcPixelDirSharpen",
                 "MP_calcPixelHDSharpen",
                 "MP_calcPixelHDLumSharpen",
                 "MP_calcPixelUHDLumSharpen",
                 "MP_calcPixelHorizon",
                 "MP_calcPixelDissolve",
                 "MP_calcPixelAirbag",
                 "MP_calcPixelGlasStruct",
                 "MP_calcPixelHighlightProtect",
                 "MP_calcPixelHighlightRecover",
                 "MP_calcPixelLightTuner",
                 "MP_calcPixelColorGradation",
                 "MP_calcPixelLogColorGradation",
                 "MP_calcPixelColorFilter",
                 "MP_calcPixelAddGrain",
                 "MP_calcPixelBleachBypass",
                 "MP_calcPixelVeilingGlare",
                 "MP_calcPixelLocalContrast",
                 "MP_calcPixelLocalContour",
                 "MP_calcPixelBlackWhite",
                 "MP_calcPixelSoftContrast",
                 "MP_calcPixelSoftDetail",
                 "MP_calcPixelSoftContour",
                 "MP_calcPixelSoftRGBContrast",
                 "MP_calcPixelpercentbwpoint",
                 "MP_calcPixelErode",
                 "MP_calcPixelDilate",
                 "MP_calcPixelDoppler",
                 "MP_calcPixelWeighedRGB",
                 "MP_calcPixelGammaColor",
                 "MP_calcPixelColorBalance",
                 "MP_calcPixelColorExchange",
                 "MP_calcPixelHalftone",
                 "MP_calcPixelTiltGamma",
                 "MP_calcPixelPolfilter",
                 "MP_calcPixelColorContrast",
                 "MP_calcPixelColorClouds",
                 "MP_calcPixelBalanceChroma",
                 "MP_calcPixelDeNoiseBanding",
                 "MP_calcPixelDeNoiseColor",
                 "MP_calcPixelDeNoiseFlatten",
                 "MP_calcPixelDeNoiseRecover",
                 "MP_calcPixelStyleOrton",
                 "MP_calcPixelStyleInfrared",
                 "MP_calcPixelImageSmooth",
                 "MP_calcPixelGaussAura",
                 "MP_calcPixelColorSmooth",
                 "MP_calcPixelFocus",
                 "MP_calcPixelDirBlur",
                 "MP_calcPixelWaxPaint",
                 "MP_calcPixelSoftKirlian",
                 "MP_calcPixelFluidKirlian",
                 "MP_calcPixelPlastics",
                 "MP_calcPixelPencilPaint",
                 "MP_calcPixelColorPencilPaint",
                 "MP_calcPixelBorder",
                 "MP_calcPixelBubble",
                 "MP_calcPixelSnow",
                 "MP_calcPixelFotoMosaik",
                 "MP_calcPixelThemeMosaik",
                 "MP_calcPixel3dfocallength",
                 "MP_calcPixel3ddepthfog",
             })
            r[n] = 4;
        for (const char* n : {
                 "MP_calcPixelEnhance",
                 "MP_calcPixelColorEnhance",
                 "MP_calcPixelDeNoiseGapfill",
                 "MP_calcPixelDeNoiseIterative",
                 "MP_calcPixelDeNoiseLumIterHD",
                 "MP_calcPixelRotate",
                 "MP_calcPixelTrapez",
                 "MP_calcPixelPerspective",
                 "MP_calcPixelMagnet",
                 "MP_calcPixelTwirl",
                 "MP_calcPixelBasicTools",
                 "MP_calcPixelLightShadow",
                 "MP_calcPixelFractalGrain",
                 "MP_calcPixelStructureProjection",
                 "MP_calcPixelStructureVignette",
                 "MP_calcPixelStructureCloth",
                 "MP_calcPixelStructureLinen",
                 "MP_calcPixelStructureCrack",
                 "MP_calcPixelStructurePaper",
                 "MP_calcPixelStructureWave",
                 "MP_calcPixelStructurePuzzle",
                 "MP_calcPixelCenterLight",
                 "MP_calcPixelLuminanceContrast",
                 "MP_calcPixelFlattenLuminance",
                 "MP_calcPixelHSL",
                 "MP_calcPixelTiltColor",
                 "MP_calcPixelStyleButtercream",
                 "MP_calcPixelStyleHolga",
                 "MP_calcPixelStyleLomo",
                 "MP_calcPixelStyleDragan",
                 "MP_calcPixelStyleLithPrint",
                 "MP_calcPixelStyleLowKey",
                 "MP_calcPixelImageBloom",
                 "MP_calcPixelNeonLight",
                 "MP_calcPixelChannelSmooth",
                 "MP_calcPixelWarp",
                 "MP_calcPixelOelbild",
                 "MP_calcPixelTiltShift",
                 "MP_calcPixelReflection",
                 "MP_calcPixelCubify",
                 "MP_calcPixelRain",
                 "MP_calcPixelHatching",
                 "MP_calcPixelPsycho",
             })
            r[n] = 5;
        for (const char* n : {
                 "MP_calcPixelMaskDetail",
                 "MP_calcPixelMaskLuminance",
                 "MP_calcPixelMaskSaturation",
                 "MP_calcPixelMaskHighlights",
                 "MP_calcPixelMaskShadows",
                 "MP_calcPixelMaskChannelR",
                 "MP_calcPixelMaskChannelG",
                 "MP_calcPixelMaskChannelB",
                 "MP_calcPixelGradientHDSharpen",
                 "MP_calcPixelGradientSoften",
                 "MP_calcPixelChromaticZoom",
                 "MP_calcPixelKaleidoskop",
                 "MP_calcPixelChromaticMove",
                 "MP_calcPixelVignette",
                 "MP_calcPixelStructureStone",
                 "MP_calcPixelStructureMetal",
                 "MP_calcPixelAdjustHSL",
                 "MP_calcPixelStyleIndianSummer",
                 "MP_calcPixelStyleHighKey",
                 "MP_calcPixelBokehBlur",
                 "MP_calcPixelBokehLight",
                 "MP_calcPixelLightPaint",
                 "MP_calcPixelComicPaint",
                 "MP_calcPixelStars",
                 "MP_calcPixelMandelbrot",
                 "MP_calcPixelAirBubbles",
                 "MP_calcPixelSoapBubbles",
                 "MP_calcPixelPopart",
                 "MP_calcPixel3dlight",
                 "MP_calcPixel3dsnowcover",
             })
            r[n] = 6;
        for (const char* n : {
                 "MP_calcPixelTMfattal",
                 "MP_calcPixelTMgradlum",
                 "MP_calcPixelTMconstgradlum",
                 "MP_calcPixelTMmeanlog",
                 "MP_calcPixelTMmeanexp",
                 "MP_calcPixelTMlummeangrad",
                 "MP_calcPixelTMmeanlin",
                 "MP_calcPixelTMsigmoid",
                 "MP_calcPixelTMmeandiff",
                 "MP_calcPixelTMintense",
                 "MP_calcPixelTMitercontrast",
                 "MP_calcPixelTMiterbrillance",
                 "MP_calcPixelTMiterHDcontrast",
                 "MP_calcPixelTMiterHDbrillance",
                 "MP_calcPixelRetinex",
                 "MP_calcPixelLumRetinex",
                 "MP_calcPixelMaskColor",
                 "MP_calcPixelMaskMinMax",
                 "MP_calcPixelGradientSharpen",
                 "MP_calcPixelGreyscale",
                 "MP_calcPixelAnalogGrain",
                 "MP_calcPixelStructureDust",
                 "MP_calcPixelStructureLight",
                 "MP_calcPixelStructureDouble",
                 "MP_calcPixelSigmoidColor",
                 "MP_calcPixelHueShift",
                 "MP_calcPixelHueExpose",
                 "MP_calcPixelManualRGBpoint",
                 "MP_calcPixelStyleCross",
                 "MP_calcPixelSoftRelief",
                 "MP_calcPixelChalkPaint",
                 "MP_calcPixelWaveDistort",
                 "MP_calcPixelTiltFog",
                 "MP_calcPixelMoon",
                 "MP_calcPixelRegenbogen",
                 "MP_calcPixelPolarLight",
                 "MP_calcPixel3dstructure",
             })
            r[n] = 7;
        for (const char* n : {
                 "MP_calcPixelKernelSharpen",
                 "MP_calcPixelStructureSpot",
                 "MP_calcPixelSoftBorderlight",
                 "MP_calcPixelToneCalibrate",
                 "MP_calcPixelPaintbrush",
                 "MP_calcPixelLensFlare",
                 "MP_calcPixelLensGlow",
             })
            r[n] = 8;
        for (const char* n : {
                 "MP_calcPixelMaskDeNoiseLumHD",
                 "MP_calcPixelPolygonize",
                 "MP_calcPixelMaskHDLumSharpen",
                 "MP_calcPixelAdjustLuminance",
                 "MP_calcPixelMaskLocalContrast",
                 "MP_calcPixelLightBorder",
                 "MP_calcPixelFaultExposure",
                 "MP_calcPixelStructureTone",
                 "MP_calcPixelStructureGlow",
                 "MP_calcPixelStructureFirework",
                 "MP_calcPixelColorPalette",
                 "MP_calcPixelColorSpectrum",
                 "MP_calcPixelBWcorrection",
                 "MP_calcPixelKirlian",
                 "MP_calcPixelFire",
                 "MP_calcPixelSmoke",
                 "MP_calcPixelFlash",
                 "MP_calcPixelOrnament",
                 "MP_calcPixel3draytrace",
                 "MP_calcPixel3ddof",
                 "MP_calcPixel3drotation",
             })
            r[n] = 9;
        for (const char* n : {
                 "MP_calcPixelRGBTransform",
             })
            r[n] = 10;
        return r;
    }();
    return m;
}

enum class RadiusRule { Constant, P00Scaled, P00Third, Scaled, P00 };
struct RadiusEntry {
    RadiusRule rule;
    float k;
};

const NameMap<RadiusEntry>& radiusRules() {
    static const NameMap<RadiusEntry> m = [] {
        NameMap<RadiusEntry> r;
        for (const char* n : {
                 "MP_calcPixelRAWGeometry",
                 "MP_calcPixelOriginalBlend",
                 "MP_calcPixelSyntheticExposePicture",
                 "MP_calcPixelReExposePicture",
                 "MP_calcPixelColorIntensity",
                 "MP_calcPixelColorVibrance",
                 "MP_calcPixelColorMix",
                 "MP_calcPixelColorTemperature",
                 "MP_calcPixelDaytime",
                 "MP_calcPixelYeartime",
                 "MP_calcPixelWeighedBW",
                 "MP_calcPixelWeighedRGB",
                 "MP_calcPixelFlattenLuminance",
                 "MP_calcPixelColorTint",
                 "MP_calcPixelbwpoint",
                 "MP_calcPixelmanualbwpoint",
                 "MP_calcPixelautomaticbwpoint",
                 "MP_calcPixelManualRGBpoint",
                 "MP_calcPixelLightShadow",
                 "MP_calcPixelColorLightShadow",
                 "MP_calcPixelLightPaint",
                 "MP_calcPixelGaussSmooth",
                 "MP_calcPixelGaussAura",
                 "MP_calcPixelBalanceChroma",
                 "MP_calcPixelNeonLight",
                 "MP_calcPixelBasicTools",
                 "MP_calcPixelHighlightProtect",
                 "MP_calcPixelHighlightRecover",
                 "MP_calcPixelAddGrain",
                 "MP_calcPixelFractalGrain",
                 "MP_calcPixelAnalogGrain",
                 "MP_calcPixelHSL",
                 "MP_calcPixelAdjustHSL",
                 "MP_calcPixelHueShift",
                 "MP_calcPixelHueExpose",
                 "MP_calcPixelVignette",
                 "MP_calcPixelCenterLight",
                 "MP_calcPixelLensCorrection",
                 "MP_calcPixelChromaticMove",
                 "MP_calcPixelTiltFog",
                 "MP_calcPixelFlash",
                 "MP_calcPixelTiltColor",
                 "MP_calcPixelTiltGamma",
                 "MP_calcPixelBWcorrection",
                 "MP_calcPixelToneCalibrate",
                 "MP_calcPixelRGBTransform",
                 "MP_calcPixelAutoRGBTransform",
                 "MP_calcPixelRetinex",
                 "MP_calcPixelLumRetinex",
                 "MP_calcPixelHistogramEqualize",
                 "MP_calcPixelWhitebalance",
                 "MP_calcPixelGradationLagrange",
                 "MP_calcPixelLogGradationLagrange",
                 "MP_calcPixelAdjustLuminance",
                 "MP_calcPixelColorGradation",
                 "MP_calcPixelLogColorGradation",
                 "MP_calcPixelDynamicLuminance",
                 "MP_calcPixelBleachBypass",
                 "MP_calcPixelPosterize",
                 "MP_calcPixelChalkPaint",
                 "MP_calcPixelUnderWater",
                 "MP_calcPixelColorSolarize",
                 "MP_calcPixelGreyscale",
                 "MP_calcPixelColorFilter",
                 "MP_calcPixelNegative",
                 "MP_calcPixelGammaColor",
                 "MP_calcPixelSigmoidColor",
                 "MP_calcPixelSepia",
                 "MP_calcPixelColorBalance",
                 "MP_calcPixelColorExchange",
                 "MP_calcPixelColorPalette",
                 "MP_calcPixelColorSpectrum",
                 "MP_calcPixelMandelbrot",
                 "MP_calcPixelC64",
                 "MP_calcPixelHalftone",
                 "MP_calcPixelPainting",
                 "MP_calcPixelBubble",
                 "MP_calcPixelAirbag",
                 "MP_calcPixelRotate",
                 "MP_calcPixelChromaticZoom",
                 "MP_calcPixelKaleidoskop",
                 "MP_calcPixelAddFrame",
                 "MP_calcPixelTrapez",
                 "MP_calcPixelPerspective",
                 "MP_calcPixelHorizon",
                 "MP_calcPixelPointilize",
                 "MP_calcPixelDissolve",
                 "MP_calcPixelHorMirror",
                 "MP_calcPixelVerMirror",
                 "MP_calcPixelTwirl",
                 "MP_calcPixelMagnet",
                 "MP_calcPixelWaveDistort",
                 "MP_calcPixelBorder",
                 "MP_calcPixelColorSpaceConversion",
                 "MP_calcPixelSinCity",
                 "MP_calcPixelInvSinCity",
                 "MP_calcPixelStars",
                 "MP_calcPixelOrnament",
                 "MP_calcPixelReflection",
                 "MP_calcPixelMoon",
                 "MP_calcPixelGlasStruct",
                 "MP_calcPixelCubify",
                 "MP_calcPixelLightBorder",
                 "MP_calcPixelFaultExposure",
                 "MP_calcPixelStructureTone",
                 "MP_calcPixelStructureDust",
                 "MP_calcPixelStructureLight",
                 "MP_calcPixelStructureGlow",
                 "MP_calcPixelStructureSpot",
                 "MP_calcPixelStructureFirework",
                 "MP_calcPixelStructureDouble",
                 "MP_calcPixelStructureFilmframe",
                 "MP_calcPixelStructureProjection",
                 "MP_calcPixelStructureVignette",
                 "MP_calcPixelStructureCloth",
                 "MP_calcPixelStructureLinen",
                 "MP_calcPixelStructureCrack",
                 "MP_calcPixelStructureStone",
                 "MP_calcPixelStructurePaper",
                 "MP_calcPixelStructureMetal",
                 "MP_calcPixelStructureWave",
                 "MP_calcPixelStructurePuzzle",
                 "MP_calcPixelFlags",
                 "MP_calcPixelMotiv",
                 "MP_calcPixelHWMotiv",
                 "MP_calcPixelLensFlare",
                 "MP_calcPixelLensGlow",
                 "MP_calcPixelRain",
                 "MP_calcPixelHatching",
                 "MP_calcPixelSnow",
                 "MP_calcPixelAirBubbles",
                 "MP_calcPixelSoapBubbles",
                 "MP_calcPixelRegenbogen",
                 "MP_calcPixelPolarLight",
                 "MP_calcPixelPopart",
                 "MP_calcPixelPsycho",
                 "MP_calcPixelSoftContrast",
                 "MP_calcPixelLuminanceContrast",
                 "MP_calcPixelSoftDetail",
                 "MP_calcPixelSoftContour",
                 "MP_calcPixelSoftRGBContrast",
                 "MP_calcPixelSoftBorderlight",
                 "MP_calcPixelRemoveArtifacts",
                 "MP_calcPixelDitherFS",
                 "MP_calcPixelpercentbwpoint",
                 "MP_calcPixelRedEyes",
                 "MP_calcPixelFotoMosaik",
                 "MP_calcPixelThemeMosaik",
                 "MP_calcPixelHDRaverage",
                 "MP_calcPixelFastHDRentropy",
                 "MP_calcPixelFastHDRdistance",
                 "MP_calcPixelFastHDRrgrbgb",
                 "MP_calcPixelFastHDRabsdist",
                 "MP_calcPixelFastHDRrgbabsdist",
                 "MP_calcPixelFastHDRmaxentropy",
             })
            r[n] = RadiusEntry{RadiusRule::Constant, 0.0f};
        for (const char* n : {
                 "MP_calcPixelMaskRemove",
                 "MP_calcPixelMaskDetail",
                 "MP_calcPixelMaskLuminance",
                 "MP_calcPixelMaskSaturation",
                 "MP_calcPixelMaskColor",
                 "MP_calcPixelMaskHighlights",
                 "MP_calcPixelMaskShadows",
                 "MP_calcPixelMaskChannelR",
                 "MP_calcPixelMaskChannelG",
                 "MP_calcPixelMaskChannelB",
                 "MP_calcPixelMaskMinMax",
                 "MP_calcPixelDeNoiseMedian",
                 "MP_calcPixelDeNoiseGapfill",
                 "MP_calcPixelDeNoiseMinMax",
                 "MP_calcPixelSharpen",
                 "MP_calcPixelSubSharpen",
             })
            r[n] = RadiusEntry{RadiusRule::Constant, 1.0f};
        for (const char* n : {
                 "MP_calcPixelCombinedPrePass",
                 "MP_calcPixelDeNoiseAverage",
                 "MP_calcPixelSubDeNoiseAverage",
             })
            r[n] = RadiusEntry{RadiusRule::Constant, 2.0f};
        for (const char* n : {
                 "MP_calcPixelErode",
                 "MP_calcPixelDilate",
                 "MP_calcPixelDoppler",
             })
            r[n] = RadiusEntry{RadiusRule::Constant, 10.0f};
        for (const char* n : {
                 "MP_calcPixelGradientSharpen",
                 "MP_calcPixelKernelSharpen",
             })
            r[n] = RadiusEntry{RadiusRule::Constant, 25.0f};
        for (const char* n : {
                 "MP_calcPixelDeNoiseHD",
                 "MP_calcPixelDeNoiseLumHD",
                 "MP_calcPixelMaskDeNoiseLumHD",
                 "MP_calcPixelDeNoiseLumIterHD",
                 "MP_calcPixelDeNoiseLumUHD",
                 "MP_calcPixelHDSharpen",
                 "MP_calcPixelHDLumSharpen",
                 "MP_calcPixelMaskHDLumSharpen",
                 "MP_calcPixelUHDLumSharpen",
             })
            r[n] = RadiusEntry{RadiusRule::Constant, 80.0f};
        for (const char* n : {
                 "MP_calcPixelBokehBlur",
                 "MP_calcPixelBokehLight",
             })
            r[n] = RadiusEntry{RadiusRule::Constant, 256.0f};
        for (const char* n : {
                 "MP_calcPixelEnhance",
                 "MP_calcPixelColorEnhance",
                 "MP_calcPixelArtworkEnhance",
                 "MP_calcPixelOilpaint",
                 "MP_calcPixelTMmeandiff",
                 "MP_calcPixelTMmeanlog",
                 "MP_calcPixelTMmeanlin",
                 "MP_calcPixelTMmeanexp",
                 "MP_calcPixelTMfattal",
                 "MP_calcPixelTMgradlum",
                 "MP_calcPixelTMconstgradlum",
                 "MP_calcPixelTMsigmoid",
                 "MP_calcPixelTMlummeangrad",
                 "MP_calcPixelTMintense",
                 "MP_calcPixelTMitercontrast",
                 "MP_calcPixelTMiterbrillance",
                 "MP_calcPixelTMiterHDcontrast",
                 "MP_calcPixelTMiterHDbrillance",
                 "MP_calcPixelLocalWhitebalance",
                 "MP_calcPixelPolfilter",
                 "MP_calcPixelReduceFog",
                 "MP_calcPixelChannelSmooth",
                 "MP_calcPixelImageSmooth",
                 "MP_calcPixelVeilingGlare",
                 "MP_calcPixelLocalContrast",
                 "MP_calcPixelMaskLocalContrast",
                 "MP_calcPixelLocalContour",
                 "MP_calcPixelColorContrast",
                 "MP_calcPixelColorClouds",
                 "MP_calcPixelDeNoiseBanding",
                 "MP_calcPixelColorSmooth",
                 "MP_calcPixelSkySmooth",
                 "MP_calcPixelImageBloom",
                 "MP_calcPixelFocus",
                 "MP_calcPixelTiltShift",
                 "MP_calcPixelWarp",
                 "MP_calcPixelBlackWhite",
             })
            r[n] = RadiusEntry{RadiusRule::P00Scaled, 500.0f};
        for (const char* n : {
                 "MP_calcPixelRadialBlur",
             })
            r[n] = RadiusEntry{RadiusRule::P00Scaled, 200.0f};
        for (const char* n : {
                 "MP_calcPixelDeNoiseVariance",
                 "MP_calcPixelDeNoiseIterative",
                 "MP_calcPixelComicPaint",
                 "MP_calcPixelDeNoiseFlatten",
                 "MP_calcPixelDeNoiseRecover",
                 "MP_calcPixelLightTuner",
                 "MP_calcPixelWaxPaint",
                 "MP_calcPixelGradientHDSharpen",
                 "MP_calcPixelGradientSoften",
                 "MP_calcPixelSoftRelief",
                 "MP_calcPixelOelbild",
                 "MP_calcPixelPlastics",
                 "MP_calcPixelPolygonize",
                 "MP_calcPixelHDRlumentropy",
                 "MP_calcPixelHDRlumrgb",
                 "MP_calcPixelHDRlinear",
                 "MP_calcPixelHDRloglinear",
                 "MP_calcPixelHDRquadriclinear",
                 "MP_calcPixelHDRsatlig",
                 "MP_calcPixelHDRdetail",
                 "MP_calcPixelHDRrgbdetail",
                 "MP_calcPixelHDRfocusstacklin",
                 "MP_calcPixelHDRfocusstacklum",
                 "MP_calcPixelHDRfocusstackrgb",
                 "MP_calcPixelHDRfocusstackvar",
                 "MP_calcPixelHDRfocusstackmse",
                 "MP_calcPixelHDRfocusstackmce",
                 "MP_calcPixelHDRfocusstackpyramidmse",
                 "MP_calcPixelHDRfocusstackpyramidmce",
             })
            r[n] = RadiusEntry{RadiusRule::P00Scaled, 50.0f};
        for (const char* n : {
                 "MP_calcPixelChromaticAberration",
             })
            r[n] = RadiusEntry{RadiusRule::P00Scaled, 30.0f};
        for (const char* n : {
                 "MP_calcPixelDeNoiseColor",
             })
            r[n] = RadiusEntry{RadiusRule::P00Third, 50.0f};
        for (const char* n : {
                 "MP_calcPixelDirBlur",
                 "MP_calcPixelDirSharpen",
                 "MP_calcPixelStyleIndianSummer",
                 "MP_calcPixelStyleDragan",
                 "MP_calcPixelStyleLithPrint",
                 "MP_calcPixelStyleInfrared",
                 "MP_calcPixelStyleHighKey",
                 "MP_calcPixelStyleLowKey",
                 "MP_calcPixelStyleCross",
             })
            r[n] = RadiusEntry{RadiusRule::Scaled, 500.0f};
        for (const char* n : {
                 "MP_calcPixelStyleOrton",
                 "MP_calcPixelStyleLomo",
             })
            r[n] = RadiusEntry{RadiusRule::Scaled, 100.0f};
        for (const char* n : {
                 "MP_calcPixelStyleHolga",
             })
            r[n] = RadiusEntry{RadiusRule::Scaled, 80.0f};
        for (const char* n : {
                 "MP_calcPixelStyleButtercream",
             })
            r[n] = RadiusEntry{RadiusRule::Scaled, 50.0f};
        for (const char* n : {
                 "MP_calcPixelPencilPaint",
                 "MP_calcPixelColorPencilPaint",
                 "MP_calcPixelKirlian",
                 "MP_calcPixelFire",
                 "MP_calcPixelSmoke",
                 "MP_calcPixelSoftKirlian",
                 "MP_calcPixelFluidKirlian",
                 "MP_calcPixelAddReflector",
             })
            r[n] = RadiusEntry{RadiusRule::Scaled, 25.0f};
        for (const char* n : {
                 "MP_calcPixelPaintbrush",
             })
            r[n] = RadiusEntry{RadiusRule::Scaled, 5.0f};
        for (const char* n : {
                 "MP_calcPixelHDRlinBlurHorVer",
             })
            r[n] = RadiusEntry{RadiusRule::P00, 0.0f};
        return r;
    }();
    return m;
}

// Conditions of the neutral-parameter test. Bounds are single-precision
// constants; "near" compares the single-precision difference in double
// precision against the single-precision 0.001.
constexpr float kEps = 0.001f;
bool low(float v) { return v <= kEps; }
bool high(float v) { return v >= 0.999f; }
bool mid(float v) { return v >= 0.499f && v <= 0.501f; }
bool near(float a, float b) { return double(std::fabs(a - b)) <= double(kEps); }

using NeutralTest = bool (*)(const float (*p)[MP_MAX_PARAMETERSETS]);

bool neutralLowRows02(const float (*p)[MP_MAX_PARAMETERSETS]) { return low(p[0][0]) && low(p[2][0]); }
bool neutralHSL(const float (*p)[MP_MAX_PARAMETERSETS]) {
    return mid(p[0][0]) && mid(p[1][0]) && mid(p[2][0]) && low(p[4][0]);
}
bool neutralPalette(const float (*p)[MP_MAX_PARAMETERSETS]) {
    for (int r = 0; r < 8; ++r)
        if (!mid(p[r][0])) return false;
    return low(p[8][0]);
}
bool neutralHueShift(const float (*p)[MP_MAX_PARAMETERSETS]) {
    for (int r = 0; r < 6; ++r)
        if (!mid(p[r][0])) return false;
    return low(p[6][0]);
}
bool neutralGradation(const float (*p)[MP_MAX_PARAMETERSETS]) {
    for (int k = 0; k < 6; ++k)
        if (!near(p[0][2 * k], p[0][2 * k + 1])) return false;
    return low(p[1][0]);
}

const NameMap<NeutralTest>& neutralTests() {
    static const NameMap<NeutralTest> m = buildMap<NeutralTest>({
        {"MP_calcPixelSharpen", neutralLowRows02},
        {"MP_calcPixelDeNoiseAverage", neutralLowRows02},
        {"MP_calcPixelDeNoiseMedian", neutralLowRows02},
        {"MP_calcPixelDeNoiseMinMax", neutralLowRows02},
        {"MP_calcPixelAddGrain", [](const float (*p)[MP_MAX_PARAMETERSETS]) { return low(p[0][0]) && low(p[3][0]); }},
        {"MP_calcPixelLightShadow",
         [](const float (*p)[MP_MAX_PARAMETERSETS]) {
             return high(p[0][0]) && low(p[1][0]) && mid(p[2][0]) && mid(p[3][0]) && low(p[4][0]);
         }},
        {"MP_calcPixelmanualbwpoint",
         [](const float (*p)[MP_MAX_PARAMETERSETS]) { return low(p[0][0]) && high(p[1][0]) && low(p[2][0]); }},
        {"MP_calcPixelColorTint", neutralLowRows02},
        {"MP_calcPixelRedEyes", [](const float (*p)[MP_MAX_PARAMETERSETS]) { return low(p[0][0]) && low(p[1][0]); }},
        {"MP_calcPixelLocalWhitebalance",
         [](const float (*p)[MP_MAX_PARAMETERSETS]) { return low(p[1][0]) && low(p[2][0]); }},
        {"MP_calcPixelColorBalance",
         [](const float (*p)[MP_MAX_PARAMETERSETS]) {
             return mid(p[0][0]) && mid(p[1][0]) && mid(p[2][0]) && low(p[3][0]);
         }},
        // The mix is neutral only at exactly zero strength.
        {"MP_calcPixelColorMix", [](const float (*p)[MP_MAX_PARAMETERSETS]) { return p[0][0] <= 0.0f && low(p[2][0]); }},
        {"MP_calcPixelColorPalette", neutralPalette},
        {"MP_calcPixelColorSpectrum", neutralPalette},
        {"MP_calcPixelHSL", neutralHSL},
        {"MP_calcPixelHueShift", neutralHueShift},
        {"MP_calcPixelHueExpose", neutralHueShift},
        {"MP_calcPixelColorLightShadow",
         [](const float (*p)[MP_MAX_PARAMETERSETS]) { return mid(p[0][0]) && mid(p[1][0]) && low(p[2][0]); }},
        {"MP_calcPixelWhitebalance",
         [](const float (*p)[MP_MAX_PARAMETERSETS]) {
             return near(p[0][2], p[0][3]) && near(p[0][2], p[0][4]) && near(p[0][3], p[0][4]) && low(p[1][0]);
         }},
        {"MP_calcPixelImageBloom", [](const float (*p)[MP_MAX_PARAMETERSETS]) { return low(p[1][0]) && low(p[4][0]); }},
        {"MP_calcPixelRadialBlur",
         [](const float (*p)[MP_MAX_PARAMETERSETS]) { return low(p[0][0]) && mid(p[1][0]) && low(p[2][0]); }},
        {"MP_calcPixelBasicTools", neutralHSL},
        {"MP_calcPixelColorTemperature",
         [](const float (*p)[MP_MAX_PARAMETERSETS]) { return near(p[0][0], 0.35385185f) && low(p[2][0]); }},
        {"MP_calcPixelImageSmooth", [](const float (*p)[MP_MAX_PARAMETERSETS]) { return low(p[1][0]) && low(p[3][0]); }},
        {"MP_calcPixelGradationLagrange", neutralGradation},
        {"MP_calcPixelLogGradationLagrange", neutralGradation},
        {"MP_calcPixelBWcorrection",
         [](const float (*p)[MP_MAX_PARAMETERSETS]) {
             for (int r = 0; r < 8; ++r)
                 if (!(p[r][0] >= 0.4999f && p[r][0] <= 0.5001f)) return false;
             return low(p[8][0]);
         }},
        {"MP_calcPixelSoftContrast", [](const float (*p)[MP_MAX_PARAMETERSETS]) { return near(p[1][0], 0.5f) && low(p[3][0]); }},
        {"MP_calcPixelSoftDetail", [](const float (*p)[MP_MAX_PARAMETERSETS]) { return near(p[1][0], 0.5f) && low(p[3][0]); }},
        {"MP_calcPixelSoftRGBContrast",
         [](const float (*p)[MP_MAX_PARAMETERSETS]) { return near(p[1][0], 0.0f) && low(p[3][0]); }},
        {"MP_calcPixelLocalContrast",
         [](const float (*p)[MP_MAX_PARAMETERSETS]) { return near(p[1][0], 0.25f) && low(p[3][0]); }},
        {"MP_calcPixelLocalContour", [](const float (*p)[MP_MAX_PARAMETERSETS]) { return near(p[1][0], 0.5f) && low(p[3][0]); }},
        {"MP_calcPixelColorContrast",
         [](const float (*p)[MP_MAX_PARAMETERSETS]) { return near(p[1][0], 0.25f) && low(p[3][0]); }},
    });
    return m;
}

int flagOr(const NameMap<int>& m, const char* kernelName, int fallback) {
    int v = 0;
    return lookup(m, nameOf(kernelName), &v) ? v : fallback;
}

}  // namespace

int MP_HasKernelEffect(const char* kernelName, const MP_Params* params) {
    NeutralTest test = nullptr;
    if (!params || !lookup(neutralTests(), nameOf(kernelName), &test)) return 1;
    return test(params->p) ? 0 : 1;
}

int MP_IsGeometricKernel(const char* kernelName) { return flagOr(geometricKernels(), kernelName, 0); }

int MP_IsFullImageKernel(const char* kernelName) {
    const std::string_view name = nameOf(kernelName);
    int v = 0;
    if (lookup(fullImageByFlag(), name, &v)) return MP_GetForceCPUFlag(name);
    if (lookup(deviceKernels(), name, &v)) return 0;
    if (name == "MP_calcPixelTMintense") return MP_UI_GetPrePassFlags() >= 1 ? 1 : 0;
    return MP_FindOperator(name) >= 0 ? 1 : 0;
}

int MP_IsMaskKernel(const char* kernelName) { return flagOr(maskKernels(), kernelName, 0); }

int MP_IsTonemappingKernel(const char* kernelName) { return flagOr(tonemappingKernels(), kernelName, 0); }

int MP_NeedsOriginalImage(const char* kernelName) { return flagOr(originalImageKernels(), kernelName, 0); }

int MP_GetKernelRadius(const char* kernelName, const MP_Params* params) {
    RadiusEntry e{};
    if (!lookup(radiusRules(), nameOf(kernelName), &e)) return 500;
    if (e.rule == RadiusRule::Constant) return int(e.k);
    if (!params) return 500;
    const float p00 = params->p[0][0];
    const float psf = params->previewscalingfactor;
    // Single-precision products, multiplied from left to right; any value
    // of the block gives a defined radius.
    switch (e.rule) {
        case RadiusRule::P00Scaled: return MP_TruncToInt(p00 * e.k * psf);
        case RadiusRule::P00Third: return MP_TruncToInt(p00 * e.k / 3.0f * psf);
        case RadiusRule::Scaled: return MP_TruncToInt(psf * e.k);
        case RadiusRule::P00: return MP_TruncToInt(p00);
        case RadiusRule::Constant: break;
    }
    return 500;
}

int MP_GetSplineRow(const char* kernelName) { return flagOr(splineRows(), kernelName, -1); }

int MP_GetGeometryRow(const char* kernelName) { return flagOr(geometryRows(), kernelName, -1); }

float MP_GetLoopstepFactor(const char* kernelName) {
    return flagOr(loopstep09Kernels(), kernelName, 0) ? 0.9f : 1.0f;
}
