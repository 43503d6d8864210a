// The rows of the three RAW control tables as plain data; the descriptor
// containers turn them into descriptors with translated texts.
#pragma once

struct SRawSliderRow {
    int id, group, minImageSide, minimum, maximum, defaultValue, spaceBefore;
    const char* grooveGradient;
    const char* caption;
    const char* leftText;
    const char* rightText;
    const char* unit;  // UTF-8, not translated
    const char* tooltip;
};

struct SRawSpinBoxRow {
    int id, group, minImageSide, minimum, maximum, defaultValue;
    const char* styleSheet;
    const char* tooltip;
};

struct SRawCheckBoxRow {
    int id, group, minImageSide;
    bool defaultState;
    int spaceBefore;
    const char* caption;
    const char* tooltip;
};

inline constexpr int kRawSliderRowCount = 72;
inline constexpr int kRawSpinBoxRowCount = 3;
inline constexpr int kRawCheckBoxRowCount = 2;
extern const SRawSliderRow kRawSliderRows[kRawSliderRowCount];
extern const SRawSpinBoxRow kRawSpinBoxRows[kRawSpinBoxRowCount];
extern const SRawCheckBoxRow kRawCheckBoxRows[kRawCheckBoxRowCount];
