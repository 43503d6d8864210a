// The hexcone colour model (hue, saturation, value) of the hue operators:
// the program's one pair of conversions. Channels are 0..1, hue in degrees
// 0 <= H < 360, saturation and value 0..1. Single precision throughout.
#pragma once

// How a conversion treats the two cases in which its users differ.
struct MP_HsvOptions {
    // RGB -> HSV: clamp V to 0..1 (for callers whose channels may leave the
    // range); off: V is the largest channel as it is.
    bool clampValue = false;
    // HSV -> RGB: a sector index of 6 (h reaching 6 by rounding just below
    // 360 degrees) is taken as sector 0; off: the conversion reports that it
    // made no colour and the caller keeps its source colour.
    bool wrapSector6 = false;
};

// V = max(r, g, b); the spread max - min, taken as 0.001 when not above 0,
// so a grey pixel gets H = 0 and S = 0.001 / V. Black gives (0, 0, 0). Red
// wins ties, then green.
void MP_calcRGBToHSV(float r, float g, float b, float* h, float* s, float* v, MP_HsvOptions options = {});

// The six sectors of the hexcone. Returns false (and writes nothing) for a
// sector outside 0..5 unless options.wrapSector6 takes sector 6 as 0.
bool MP_calcHSVToRGB(float h, float s, float v, float* r, float* g, float* b, MP_HsvOptions options = {});
