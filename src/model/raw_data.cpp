/*
 * Gives checked access by identifier to a block of RAW values and moves that block to and from
 * QSettings. Store() and Restore() handle the header themselves, then pass each identifier to a
 * per-value step, which finds the slot through the pointer getters and the key through the name
 * tables. Those steps depend on one process-wide pointer to the active lists, so it has to be
 * installed before either call for values to be transferred. Float values are clamped both when
 * written and when read.
 */
#include "model/raw_data.h"

#include <QSettings>
#include <atomic>
#include <cmath>

#include "core/log.h"

namespace {

// Indexed by ERawModuleFloatValue, so the order must follow the enum exactly. The strings are also
// the keys under "Param/": renaming one makes Restore() miss the value in existing files and take
// the default.
const char* const kFloatNames[75] = {
    "eWHITEBALANCE_TEMPERATURE",
    "eWHITEBALANCE_RED",
    "eWHITEBALANCE_GREEN",
    "eWHITEBALANCE_BLUE",
    "eDENOISE_QUALITY",
    "eDENOISE_NOISE",
    "eDENOISE_COLORCLOUDS",
    "eDENOISE_BANDING",
    "eDENOISE_SMOOTH",
    "eDENOISE_HOTPIXEL",
    "eDENOISE_SHARPEN",
    "eCOLORBALANCE_CR",
    "eCOLORBALANCE_MG",
    "eCOLORBALANCE_YB",
    "eCOLORBALANCE_WHITE",
    "eCOLORBALANCE_WHITE_CR",
    "eCOLORBALANCE_WHITE_MG",
    "eCOLORBALANCE_WHITE_YB",
    "eCOLORBALANCE_BLACK",
    "eCOLORBALANCE_BLACK_CR",
    "eCOLORBALANCE_BLACK_MG",
    "eCOLORBALANCE_BLACK_YB",
    "eEXPOSE_BRILLIANCE",
    "eEXPOSE_GAMMA",
    "eEXPOSE_DYN_BRIGHTNESS",
    "eEXPOSE_CONTRAST",
    "eEXPOSE_SHADOWS",
    "eEXPOSE_LIGHTS",
    "eEXPOSE_BLACKPOINT",
    "eEXPOSE_WHITEPOINT",
    "eDETAIL_CLARITY",
    "eDETAIL_CLARITY_SHADOWS",
    "eDETAIL_CLARITY_MIDTONES",
    "eDETAIL_CLARITY_LIGHTS",
    "eDETAIL_MICRODETAIL",
    "eDETAIL_MICRODETAIL_SHADOWS",
    "eDETAIL_MICRODETAIL_MIDTONES",
    "eDETAIL_MICRODETAIL_LIGHTS",
    "eCOLOR_CA_GREEN",
    "eCOLOR_CA_BLUE",
    "eCOLOR_CA_RED",
    "eCOLOR_ABERRATION",
    "eCOLOR_DYNAMIC",
    "eCOLOR_INTENSITY",
    "eCOLOR_SHADOWS",
    "eCOLOR_LIGHTS",
    "ePALETTE_RED",
    "ePALETTE_ORANGE",
    "ePALETTE_YELLOW",
    "ePALETTE_GREEN",
    "ePALETTE_CYAN",
    "ePALETTE_BLUE",
    "ePALETTE_PURPLE",
    "ePALETTE_MAGENTA",
    "eDISTORTION_VIGNETTE",
    "eDISTORTION_LENS",
    "eDISTORTION_ROTATE",
    "eDISTORTION_VERTICAL",
    "eDISTORTION_HORIZONTAL",
    "eDISTORTION_ZOOM",
    "eDISTORTION_TRAPEZH",
    "eDISTORTION_TRAPEZV",
    "eDISTORTION_STRETCHV",
    "eDISTORTION_STRETCHH",
    "eDISTORTION_ASPECT",
    "eDISTORTION_SCROLLH",
    "eDISTORTION_SCROLLV",
    "eFX_FOG",
    "eFX_HIGHLIGHTS",
    "eFX_SEPIA",
    "eFX_GRAIN",
    "eFX_ND_TOP",
    "eFX_ND_BOTTOM",
    "eFX_ND_LEFT",
    "eFX_ND_RIGHT",
};
// Indexed by ERawModuleBoolValue, a separate numbering that also starts at 0.
const char* const kBoolNames[2] = {"eDISTORTION_AUTOFIT", "ePANORAMA_MODE"};

// Not owned: nothing here deletes the object, so whoever installs it must keep it alive until
// another pointer or null replaces it. The atomic covers only the exchange of the pointer, not the
// object's lifetime.
std::atomic<const IRawModuleActiveLists*> g_activeLists{nullptr};

// The text goes in as an argument of "%s", so a percent sign in a file or profile name isn't taken
// as a format directive.
void logLineRawData(const QString& line) { kf::log::write("%s\n", line.toLocal8Bit().constData()); }

// QSettings takes the part before the slash as the group, so "Header/strName" is the key strName
// in the group Header.
const QString kHeader = QStringLiteral("Header/");
const QString kParam = QStringLiteral("Param/");

}  // namespace

const IRawModuleActiveLists* RawModuleActiveLists() { return g_activeLists.load(); }
void SetRawModuleActiveLists(const IRawModuleActiveLists* lists) { g_activeLists = lists; }

// A cleared block fails IsValid() because its name is the marker.
void SRawModuleData::Clear() {
    iVersionMajor = 1;
    iVersionMinor = 0;
    strName = QLatin1String(kRawEmptyMarker);
    strHash = QLatin1String(kRawEmptyMarker);
    m_Values = SRawModuleValues{};
}

// The cast to const picks the other overload; without it the call would recurse into itself.
// Removing const from the result is sound because this object isn't const.
float* SRawModuleData::GetFloatPtr(int id) {
    return const_cast<float*>(static_cast<const SRawModuleData*>(this)->GetFloatPtr(id));
}

// The autofit switch sits between the two arrays, so identifiers from 67 on are one slot further
// than their number. Identifier 66 is afLow[66], 67 is afHigh[0] (slot 68 of the block) and 74 is
// afHigh[7].
const float* SRawModuleData::GetFloatPtr(int id) const {
    if (id >= 0 && id < 67) return &m_Values.afLow[id];
    if (id >= 67 && id < kRawFloatValueCount) return &m_Values.afHigh[id - 67];
    return nullptr;
}

int32_t* SRawModuleData::GetBoolPtr(int id) {
    return const_cast<int32_t*>(static_cast<const SRawModuleData*>(this)->GetBoolPtr(id));
}

const int32_t* SRawModuleData::GetBoolPtr(int id) const {
    if (id == eDISTORTION_AUTOFIT) return &m_Values.iDistortionAutofit;
    if (id == ePANORAMA_MODE) return &m_Values.iPanoramaMode;
    return nullptr;
}

// Slots can be written unchecked through GetFloatPtr(), so the limit is applied on reading: a
// stored 1.7 reads as 1, and -0.2 as 0.
float SRawModuleData::GetFloat(int id) const {
    const float* p = GetFloatPtr(id);
    return p ? RawClamp01(*p) : 0.0f;
}

bool SRawModuleData::GetBool(int id) const {
    const int32_t* p = GetBoolPtr(id);
    return p && *p != 0;
}

QString SRawModuleData::GetFloatName(int id) {
    if (id < 0 || id >= kRawFloatValueCount) return QLatin1String(kRawUnknownName);
    return QLatin1String(kFloatNames[id]);
}

QString SRawModuleData::GetBoolName(int id) {
    if (id < 0 || id >= kRawBoolValueCount) return QLatin1String(kRawUnknownName);
    return QLatin1String(kBoolNames[id]);
}

bool SRawModuleData::IsEqual(const SRawModuleData& other) const {
    for (int id = 0; id < kRawFloatValueCount; ++id)
        if (!(std::fabs(GetFloat(id) - other.GetFloat(id)) < kRawValueEpsilon)) return false;
    for (int id = 0; id < kRawBoolValueCount; ++id)
        if (GetBool(id) != other.GetBool(id)) return false;
    return true;
}

// The checks stop at the first failure, so only that one is logged.
bool SRawModuleData::IsValid(const QString& expectedHash) const {
    if (strName == QLatin1String(kRawEmptyMarker)) {
        logLineRawData(QStringLiteral("strName isn't valid: ") + strName);
        return false;
    }
    if (strHash != expectedHash) {
        logLineRawData(QStringLiteral("strHash isn't valid: ") + strHash);
        return false;
    }
    // Restore() reads a missing major version as 0, so a file without that key is rejected here.
    if (iVersionMajor < 1) {
        logLineRawData(QStringLiteral("iVersionMajor isn't valid: ") + QString::number(iVersionMajor));
        return false;
    }
    return true;
}

void SRawModuleData::Store(QSettings& settings) const {
    settings.setValue(kHeader + QStringLiteral("iVersionMajor"), iVersionMajor);
    settings.setValue(kHeader + QStringLiteral("iVersionMinor"), iVersionMinor);
    settings.setValue(kHeader + QStringLiteral("strName"), strName);
    settings.setValue(kHeader + QStringLiteral("strHash"), strHash);
    logLineRawData(QStringLiteral("SRawModuleData::Store() -> File: ") + settings.fileName());
    // The cast to the enum type selects the float or the switch overload of the per-value step.
    for (int id = 0; id < kRawFloatValueCount; ++id) WriteToSettings(ERawModuleFloatValue(id), settings);
    for (int id = 0; id < kRawBoolValueCount; ++id) WriteToSettings(ERawModuleBoolValue(id), settings);
}

// The defaults must be a different block from this one, because Clear() runs before they are read.
// With no active lists installed, the values stay at the 0 set by Clear() and don't take the
// defaults.
void SRawModuleData::Restore(QSettings& settings, const SRawModuleData& defaults) {
    Clear();
    iVersionMajor = settings.value(kHeader + QStringLiteral("iVersionMajor"), 0).toInt();
    iVersionMinor = settings.value(kHeader + QStringLiteral("iVersionMinor"), 0).toInt();
    strName = settings.value(kHeader + QStringLiteral("strName"), QLatin1String(kRawEmptyMarker)).toString();
    strHash = settings.value(kHeader + QStringLiteral("strHash"), QLatin1String(kRawEmptyMarker)).toString();
    logLineRawData(QStringLiteral("SRawModuleData::Restore() -> File: ") + settings.fileName());
    for (int id = 0; id < kRawFloatValueCount; ++id) ReadFromSettings(ERawModuleFloatValue(id), settings, defaults);
    for (int id = 0; id < kRawBoolValueCount; ++id) ReadFromSettings(ERawModuleBoolValue(id), settings, defaults);
}

// The pointer is loaded once, so the null test and the query use the same object even if another
// is installed meanwhile.
void SRawModuleData::WriteToSettings(ERawModuleFloatValue id, QSettings& settings) const {
    const IRawModuleActiveLists* lists = RawModuleActiveLists();
    const float* p = GetFloatPtr(id);
    if (!lists || !p) return;
    if (!lists->IsFloatActive(id)) {
        logLineRawData(QStringLiteral("  SRawModuleData::WriteToSettings() -> Skipping unused value '") + GetFloatName(id) +
                QStringLiteral("'."));
        return;
    }
    settings.setValue(kParam + GetFloatName(id), double(RawClamp01(*p)));
}

// Any nonzero slot is written as true.
void SRawModuleData::WriteToSettings(ERawModuleBoolValue id, QSettings& settings) const {
    const IRawModuleActiveLists* lists = RawModuleActiveLists();
    const int32_t* p = GetBoolPtr(id);
    if (!lists || !p) return;
    if (!lists->IsBoolActive(id)) {
        logLineRawData(QStringLiteral("  SRawModuleData::WriteToSettings() -> Skipping unused value '") + GetBoolName(id) +
                QStringLiteral("'."));
        return;
    }
    settings.setValue(kParam + GetBoolName(id), *p != 0);
}

void SRawModuleData::ReadFromSettings(ERawModuleFloatValue id, QSettings& settings, const SRawModuleData& defaults) {
    const IRawModuleActiveLists* lists = RawModuleActiveLists();
    float* p = GetFloatPtr(id);
    if (!lists || !p) return;
    // Already clamped by GetFloat(), so the inactive branch can assign it directly.
    const float d = defaults.GetFloat(id);
    // An inactive value takes the default even when the file holds a key for it.
    if (!lists->IsFloatActive(id)) {
        logLineRawData(QStringLiteral("  SRawModuleData::ReadFromSettings() -> Skipping unused value '") + GetFloatName(id) +
                QStringLiteral("' -> Using default."));
        *p = d;
        return;
    }
    *p = RawClamp01(settings.value(kParam + GetFloatName(id), double(d)).toFloat());
}

// Normalises the slot to exactly 0 or 1, as callers that copy the slots whole see the raw integer.
void SRawModuleData::ReadFromSettings(ERawModuleBoolValue id, QSettings& settings, const SRawModuleData& defaults) {
    const IRawModuleActiveLists* lists = RawModuleActiveLists();
    int32_t* p = GetBoolPtr(id);
    if (!lists || !p) return;
    const bool d = defaults.GetBool(id);
    if (!lists->IsBoolActive(id)) {
        logLineRawData(QStringLiteral("  SRawModuleData::ReadFromSettings() -> Skipping unused value '") + GetBoolName(id) +
                QStringLiteral("' -> Using default."));
        *p = d ? 1 : 0;
        return;
    }
    *p = settings.value(kParam + GetBoolName(id), d).toBool() ? 1 : 0;
}
