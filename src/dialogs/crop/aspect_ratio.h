// The crop window's aspect-ratio presets: the table of 72 fixed ratios (and
// the free one, the image's own one and the editable one), the current A : B
// pair and the locked ratio that follows from them.
#pragma once

#include <QMetaType>
#include <QString>

class CAspectRatio {
public:
    enum ERatios : int {
        eFree = 0,
        eImage = 1,
        eCustom = 2,
        eCount = 72,
    };
    static constexpr float kMinValue = 1.0f;
    static constexpr float kMaxValue = 999.99f;

    // One row of the preset table. The key is translated in the crop
    // window's context, the suffix is literal, and an upright format ends
    // in the translated "(hoch)".
    struct SPreset {
        int id;
        const char* key;
        const char* suffix;
        bool upright;
        float a;
        float b;
        bool separatorBefore;
    };
    static const SPreset& Preset(int id);

    // Stores A and B, each clamped into [1, 999.99], and the id.
    void Set(float a, float b, int id);
    // The preset's A and B (the image's own pair for id 1; the free preset
    // reads 1 : 1); an id outside the table selects the free preset.
    void SelectPreset(int id);
    void SetFree() {
        fA = fB = -1.0f;
        Set(-1.0f, -1.0f, eFree);
    }
    // Width / height the frame is locked to, -1 for free.
    float Aspect() const { return (eRatio != eFree && fA > 0.0f && fB > 0.0f) ? fA / fB : -1.0f; }

    // Field A (0) or B (1) was typed: the other value follows so that A / B
    // stays within [minAspect, maxAspect], rounded to two decimals. False
    // (nothing changed) for any other field.
    static bool FollowTypedValue(int field, float& a, float& b, float minAspect, float maxAspect);

    int eRatio = eFree;
    float fCustomA = 1.0f;
    float fCustomB = 1.0f;
    float fA = 1.0f;
    float fB = 1.0f;
};

Q_DECLARE_METATYPE(CAspectRatio::ERatios)
