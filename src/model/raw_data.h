// The RAW adjustment block: every setting of the RAW development in one
// value type. Its first 77 four-byte slots (75 values normalised to 0..1 over
// their control's range, and two switches held as 32-bit 0 or 1) lie
// contiguously and are what the preview, the main window and the exposure
// series copy and read by position; the header after them (name, hash,
// version) only matters for camera profiles.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

class QSettings;

// Float value identifiers, also the INI key names.
enum ERawModuleFloatValue : int {
    eWHITEBALANCE_TEMPERATURE = 0,
    eWHITEBALANCE_RED = 1,
    eWHITEBALANCE_GREEN = 2,
    eWHITEBALANCE_BLUE = 3,
    eDENOISE_QUALITY = 4,
    eDENOISE_NOISE = 5,
    eDENOISE_COLORCLOUDS = 6,
    eDENOISE_BANDING = 7,
    eDENOISE_SMOOTH = 8,
    eDENOISE_HOTPIXEL = 9,
    eDENOISE_SHARPEN = 10,
    eCOLORBALANCE_CR = 11,
    eCOLORBALANCE_MG = 12,
    eCOLORBALANCE_YB = 13,
    eCOLORBALANCE_WHITE = 14,
    eCOLORBALANCE_WHITE_CR = 15,
    eCOLORBALANCE_WHITE_MG = 16,
    eCOLORBALANCE_WHITE_YB = 17,
    eCOLORBALANCE_BLACK = 18,
    eCOLORBALANCE_BLACK_CR = 19,
    eCOLORBALANCE_BLACK_MG = 20,
    eCOLORBALANCE_BLACK_YB = 21,
    eEXPOSE_BRILLIANCE = 22,
    eEXPOSE_GAMMA = 23,
    eEXPOSE_DYN_BRIGHTNESS = 24,
    eEXPOSE_CONTRAST = 25,
    eEXPOSE_SHADOWS = 26,
    eEXPOSE_LIGHTS = 27,
    eEXPOSE_BLACKPOINT = 28,
    eEXPOSE_WHITEPOINT = 29,
    eDETAIL_CLARITY = 30,
    eDETAIL_CLARITY_SHADOWS = 31,
    eDETAIL_CLARITY_MIDTONES = 32,
    eDETAIL_CLARITY_LIGHTS = 33,
    eDETAIL_MICRODETAIL = 34,
    eDETAIL_MICRODETAIL_SHADOWS = 35,
    eDETAIL_MICRODETAIL_MIDTONES = 36,
    eDETAIL_MICRODETAIL_LIGHTS = 37,
    eCOLOR_CA_GREEN = 38,
    eCOLOR_CA_BLUE = 39,
    eCOLOR_CA_RED = 40,
    eCOLOR_ABERRATION = 41,
    eCOLOR_DYNAMIC = 42,
    eCOLOR_INTENSITY = 43,
    eCOLOR_SHADOWS = 44,
    eCOLOR_LIGHTS = 45,
    ePALETTE_RED = 46,
    ePALETTE_ORANGE = 47,
    ePALETTE_YELLOW = 48,
    ePALETTE_GREEN = 49,
    ePALETTE_CYAN = 50,
    ePALETTE_BLUE = 51,
    ePALETTE_PURPLE = 52,
    ePALETTE_MAGENTA = 53,
    eDISTORTION_VIGNETTE = 54,
    eDISTORTION_LENS = 55,
    eDISTORTION_ROTATE = 56,
    eDISTORTION_VERTICAL = 57,
    eDISTORTION_HORIZONTAL = 58,
    eDISTORTION_ZOOM = 59,
    eDISTORTION_TRAPEZH = 60,
    eDISTORTION_TRAPEZV = 61,
    eDISTORTION_STRETCHV = 62,
    eDISTORTION_STRETCHH = 63,
    eDISTORTION_ASPECT = 64,
    eDISTORTION_SCROLLH = 65,
    eDISTORTION_SCROLLV = 66,
    eFX_FOG = 67,
    eFX_HIGHLIGHTS = 68,
    eFX_SEPIA = 69,
    eFX_GRAIN = 70,
    eFX_ND_TOP = 71,
    eFX_ND_BOTTOM = 72,
    eFX_ND_LEFT = 73,
    eFX_ND_RIGHT = 74,
};

enum ERawModuleBoolValue : int {
    eDISTORTION_AUTOFIT = 0,
    ePANORAMA_MODE = 1,
};

inline constexpr int kRawFloatValueCount = 75;
inline constexpr int kRawBoolValueCount = 2;

// The marker of an unset name, hash or profile file name.
inline constexpr const char* kRawEmptyMarker = "___EMPTY___";
// The name of an identifier or group number outside its range.
inline constexpr const char* kRawUnknownName = "___UNKNOWN___";
// Two values count as equal when they differ by less than this (ten times
// the single-precision epsilon).
inline constexpr float kRawValueEpsilon = 1.1920929e-06f;

// The 77 value slots in their fixed order: float identifiers 0..66, the
// automatic fit switch, float identifiers 67..74, the panorama switch.
struct SRawModuleValues {
    float afLow[67];
    int32_t iDistortionAutofit;
    float afHigh[8];
    int32_t iPanoramaMode;
};
static_assert(sizeof(SRawModuleValues) == 77 * 4, "77 contiguous four-byte slots");
static_assert(offsetof(SRawModuleValues, iDistortionAutofit) == 67 * 4);
static_assert(offsetof(SRawModuleValues, iPanoramaMode) == 76 * 4);

// Which values take part in storing and reading (those of the controls that
// apply to the current image). The RAW adjust window installs its value
// container; without one the per-value steps write and read nothing.
class IRawModuleActiveLists {
public:
    virtual ~IRawModuleActiveLists() = default;
    virtual bool IsFloatActive(int id) const = 0;
    virtual bool IsBoolActive(int id) const = 0;
};
const IRawModuleActiveLists* RawModuleActiveLists();
void SetRawModuleActiveLists(const IRawModuleActiveLists* lists);

struct SRawModuleData {
    SRawModuleValues m_Values{};
    QString strName;
    QString strHash;
    int32_t iVersionMajor = 1;
    int32_t iVersionMinor = 0;

    SRawModuleData() { Clear(); }

    // Versions 1 and 0, name and hash the empty marker, every value 0.
    void Clear();

    // The member of a float identifier (0..74) or switch identifier (0..1);
    // null outside the range.
    float* GetFloatPtr(int id);
    const float* GetFloatPtr(int id) const;
    int32_t* GetBoolPtr(int id);
    const int32_t* GetBoolPtr(int id) const;
    // A float value clamped to 0..1 (0 for an identifier without member), and
    // a switch as a bool (false without member).
    float GetFloat(int id) const;
    bool GetBool(int id) const;
    static QString GetFloatName(int id);
    static QString GetBoolName(int id);

    // The 77 value slots, for the callers that copy them whole.
    const void* ValueSlots() const { return &m_Values; }
    static constexpr size_t kValueBytes = sizeof(SRawModuleValues);

    // Same values (clamped, within the epsilon; switches as bools); the
    // header is not compared.
    bool IsEqual(const SRawModuleData& other) const;
    // The test of a block read from a profile file; logs why it fails.
    bool IsValid(const QString& expectedHash) const;

    // Writes the header and the active values (INI groups "Header" and
    // "Param"); keys of inactive values are left as the file has them.
    void Store(QSettings& settings) const;
    // Clears the block, then reads the header and the active values; values
    // that are inactive or absent take the defaults block's value.
    void Restore(QSettings& settings, const SRawModuleData& defaults);
    void WriteToSettings(ERawModuleFloatValue id, QSettings& settings) const;
    void WriteToSettings(ERawModuleBoolValue id, QSettings& settings) const;
    void ReadFromSettings(ERawModuleFloatValue id, QSettings& settings, const SRawModuleData& defaults);
    void ReadFromSettings(ERawModuleBoolValue id, QSettings& settings, const SRawModuleData& defaults);
};

// Clamps a RAW value to 0..1; a value that is not a number (a damaged
// profile file) counts as 0.
inline float RawClamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
