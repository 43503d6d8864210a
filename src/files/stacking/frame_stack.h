// Stacking a sequence of equally sized photographs of one kind into a master
// frame: dark frames are averaged as they are, flat frames are first brought
// to the brightness of the first one, light frames in addition are turned by
// 180 degrees where that fits the first one better and aligned to it.
// Frames are decoded and aligned on the alignment job pool, batch by batch,
// so only the sum and one batch of frames are held at a time.
#pragma once

#include <FreeImage.h>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/metadata.h"

namespace kf::files {

enum EFrameType { eDarkFrames = 1, eFlatFrames = 2, eLightFrames = 3 };

constexpr int kMaxStackFrames = 30000;

// The list as it is stacked: sorted (ordinary case-sensitive order), at
// most the first kMaxStackFrames entries.
QStringList PrepareStackList(QStringList files);

// The alignment sliders' value as the alignment takes it: values below 0.5
// become v * 0.6 + 0.2, the others stay.
float MapAlignSlider(float v);

// The proposed name of the master: the master path's file name without its
// ending, "_plus_<used - 1>", "_" + the type word ("MyImage" when the name
// is empty).
QString StackedImageName(const QString& masterPath, int used, const QString& typeWord);

// Brightness of a flat or light frame matched to the reference luminance:
// the re-exposure value e is searched by halving steps from 0.5 (step 0.25,
// at most 10 rounds, done below a difference of 0.001) on the copy in
// `scratch`, then applied to the frame. Returns e; the measured luminances
// are appended to `log`.
float MatchFrameBrightness(uint16_t* frame, uint16_t* scratch, int width, int height, float reference,
                           QString* log);

struct SStackSettings {
    int type = eDarkFrames;
    float accuracy = 0.5f;  // "Genauigkeit", mapped
    float radius = 0.5f;    // "Suchradius", mapped
    int interpolation = 0;
    int batch = 1;  // frames per batch (the core's thread count)
};

struct SStackHooks {
    // The EXIF orientation applied to a decoded bitmap (may return another
    // bitmap; the old one is then released by the hook).
    std::function<FIBITMAP*(FIBITMAP*)> rotate;
    // Before frame j of count.
    std::function<void(int j, int count)> progress;
    // A failure worth telling the user (out of memory).
    std::function<void(const QString&)> error;
    // The automatic luminance weights of the first light frame.
    std::function<void(float r, float g, float b)> setLuminanceWeights;
};

struct SStackTimes {
    double load = 0, convert = 0, luminance = 0, rotation = 0, alignment = 0, memory = 0, total = 0;
};

struct SStackResult {
    int width = 0, height = 0;
    int used = 0;  // frames in the mean
    QString masterPath;
    // The master frame's metadata, read with its pixels (what the stacked
    // picture carries).
    kfmeta::PhotoMetadata masterMetadata;
    std::vector<uint16_t> image;  // the mean, 16-bit RGB; empty when nothing was stacked
    SStackTimes times;
};

SStackResult StackFrames(const QStringList& files, const SStackSettings& settings, const SStackHooks& hooks);

// The timing summary as written after stacking (seconds; calibration,
// sigma-clipping and temp files are steps the stacking does not make: 0).
QString StackTimingSummary(const SStackTimes& times);

}  // namespace kf::files
