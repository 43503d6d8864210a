/*
 * Holds the global tuning values of the alignment and builds a tone lookup table. One function
 * overwrites the whole set of tuning values from one of four quality levels, so they change
 * together. Separately, a curve function maps a 16-bit input to 0..16384, and a fill loop stores
 * its result for every possible input in the shared MP_ZoomTable. The two halves share no state.
 */
#include "core/mp_align_settings.h"

#include <cmath>
#include <cstdio>

#include "core/log.h"
#include "core/mp_init.h"
#include "core/mp_settings.h"

// These starting values equal quality level 1, so code that runs before the first
// MP_UI_SetAlignQuality call sees that preset. Change them together with column 1 of the tables
// below.
float MP_align_scroll_radius = 0.1f;
int MP_align_scroll_abtastrate = 37;
int MP_align_scroll_patience = 30;
float MP_align_zoom_percent = 0.1f;
int MP_align_zoom_steps = 20;
int MP_align_zoom_centersteps = 3;
int MP_align_zoom_abtastrate = 100;
float MP_align_rotate_maxangle = 5.0f;
int MP_align_rotate_anglesteps = 10;
int MP_align_rotate_centersteps = 2;
int MP_align_rotate_abtastrate = 100;
int MP_align_detail_patience = 30;
int MP_align_maxiterations = 5;
float MP_align_maxscore = 0.99f;
float MP_align_mingain = 0.001f;
float MP_align_minscore = 0.5f;
float MP_align_iterationgain = 0.002f;
int MP_align_markunaligned = 1;

void MP_UI_SetAlignQuality(int q) {
    // Keeps q a valid index into the four-entry tables; the log below then shows the replaced
    // level, so a call with 7 reports 1.
    if (q < 0 || q > 3) q = 1;
    static const float scrollRadius[4] = {0.06f, 0.1f, 0.16f, 0.24f};
    static const int scrollPatience[4] = {20, 30, 40, 50};
    static const float zoomPercent[4] = {0.08f, 0.1f, 0.12f, 0.15f};
    static const int zoomSteps[4] = {10, 20, 30, 40};
    static const int zoomCenter[4] = {2, 3, 4, 5};
    static const int zoomRate[4] = {80, 100, 100, 100};
    static const float rotAngle[4] = {4, 5, 6, 7};
    static const int rotSteps[4] = {8, 10, 12, 14};
    static const int rotCenter[4] = {1, 2, 3, 4};
    static const int rotRate[4] = {80, 100, 100, 100};
    static const int detailPatience[4] = {20, 30, 60, 90};
    static const int maxIter[4] = {4, 5, 6, 7};

    MP_align_scroll_radius = scrollRadius[q];
    // The same at each level, but assigned anyway so that a call also resets a value changed
    // elsewhere.
    MP_align_scroll_abtastrate = 37;
    MP_align_scroll_patience = scrollPatience[q];
    MP_align_zoom_percent = zoomPercent[q];
    MP_align_zoom_steps = zoomSteps[q];
    MP_align_zoom_centersteps = zoomCenter[q];
    MP_align_zoom_abtastrate = zoomRate[q];
    MP_align_rotate_maxangle = rotAngle[q];
    MP_align_rotate_anglesteps = rotSteps[q];
    MP_align_rotate_centersteps = rotCenter[q];
    MP_align_rotate_abtastrate = rotRate[q];
    MP_align_detail_patience = detailPatience[q];
    MP_align_maxiterations = maxIter[q];
    MP_align_maxscore = 0.99f;
    MP_align_mingain = 0.001f;
    MP_align_minscore = 0.5f;
    MP_align_iterationgain = 0.002f;
    MP_align_markunaligned = 1;

    if (kf::log::verboseOn()) {
        kf::log::write("------------------------------------ \r\n");
        kf::log::write("Align Quality: %d\r\n", q);
        kf::log::write("---------------- \r\n");
        kf::log::write("MP_align_scroll_radius: %f\r\n", double(MP_align_scroll_radius));
        kf::log::write("MP_align_scroll_abtastrate: %d\r\n", MP_align_scroll_abtastrate);
        kf::log::write("\r\n");
        kf::log::write("MP_align_zoom_percent: %f\r\n", double(MP_align_zoom_percent));
        kf::log::write("MP_align_zoom_steps: %d\r\n", MP_align_zoom_steps);
        kf::log::write("MP_align_zoom_centersteps: %d\r\n", MP_align_zoom_centersteps);
        kf::log::write("MP_align_zoom_abtastrate: %d\r\n", MP_align_zoom_abtastrate);
        kf::log::write("\r\n");
        kf::log::write("MP_align_rotate_maxangle: %f\r\n", double(MP_align_rotate_maxangle));
        kf::log::write("MP_align_rotate_anglesteps: %d\r\n", MP_align_rotate_anglesteps);
        kf::log::write("MP_align_rotate_centersteps: %d\r\n", MP_align_rotate_centersteps);
        kf::log::write("MP_align_rotate_abtastrate: %d\r\n", MP_align_rotate_abtastrate);
        kf::log::write("------------------------------------ \r\n");
    }
}

// Curves 2 to 6 work on the signed distance from mid-scale, so they are symmetric about 0.5. With
// kind 2 and a = 0.625: b = 0.125, m = 0.25, its root is 0.5, v = 0.75 and the result is about
// 12288.
int MP_ZoomTableValue(int kind, int i) {
    const float a = float(i) / 65535.0f;
    const float b = a - 0.5f;
    // The sign is kept apart because sqrt and a fractional pow give NaN for negative input.
    const float s = b > 0.0f ? 1.0f : (b < 0.0f ? -1.0f : 0.0f);
    const float m = 2.0f * std::fabs(b);
    const float pi = 3.14159265358979f;
    float v;
    switch (kind) {
    case 1: v = a; break;
    case 2: v = (s * std::sqrt(m) + 1.0f) * 0.5f; break;
    case 3: v = (s * std::pow(m, 0.333f) + 1.0f) * 0.5f; break;
    case 4: v = (std::sin(b * pi) + 1.0f) * 0.5f; break;
    // The root stays within 0..1, so the sine argument stays within a quarter turn either side of
    // zero and the curve keeps rising.
    case 5: v = (std::sin(s * std::sqrt(m) * 0.5f * pi) + 1.0f) * 0.5f; break;
    case 6: v = (std::sin(s * std::pow(m, 0.333f) * 0.5f * pi) + 1.0f) * 0.5f; break;
    // An unknown kind yields a table of zeros.
    default: v = 0.0f; break;
    }
    if (v < 0.0f) v = 0.0f;
    if (v > 1.0f) v = 1.0f;
    // Truncates; full scale gives exactly 16384, one more than 14 bits can hold.
    return int(v * 16384.0f);
}

void MP_UI_CalcZoomTable(int kind) {
    for (int i = 0; i < 65536; ++i) MP_ZoomTable[i] = MP_ZoomTableValue(kind, i);
    kf::log::verbose("MP_UI_CalcZoomTable: %d\r\n", kind);
}
