/*
 * Averages a list of photographs into one master frame. StackFrames goes through the list in
 * batches: it decodes in parallel, converts to 16 bit, matches brightness, turns frames and queues
 * them for alignment, aligns in parallel and adds the batch to a 32-bit sum, which is divided by
 * the number of used frames at the end. The first bitmap that decodes fixes the size, and the
 * first frame accepted is the reference for the later ones, so the order of the list matters.
 * Frames that fail to decode or differ in size are left out and the run goes on.
 */
#include "files/stacking/frame_stack.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/image_ops.h"
#include "core/log.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "core/statistics.h"
#include "merge/align_maps.h"
#include "merge/alignment_jobs.h"
#include "model/exposure.h"
#include "model/helpers.h"

namespace kf::files {

namespace {

// Returns null for a count of 0 as well as for a failed allocation, so callers test the pointer
// instead of catching an exception. The elements are not initialised; the sum, which must start at
// zero, is therefore allocated separately.
template <typename T>
std::unique_ptr<T[]> allocate(size_t count) {
    return std::unique_ptr<T[]>(count ? new (std::nothrow) T[count] : nullptr);
}

double seconds(double startStamp) { return MP_UI_GetElapsedMs(startStamp) / 1000.0; }

// The alignment's fixed settings for stacked light frames.
constexpr float kStackMinMatch = 0.9f;
constexpr int kStackCellSize = 64;

}  // namespace

// Sorting comes before the cut, so the sorted order decides which frames stay and which one is
// tried first as master. The comparison goes character by character: "IMG_10.tif" comes before
// "IMG_2.tif".
QStringList PrepareStackList(QStringList files) {
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxStackFrames) files.resize(kMaxStackFrames);
    return files;
}

// Both branches meet at 0.5 (0.5 * 0.6 + 0.2 = 0.5), so the mapping has no jump. The lower half is
// squeezed into 0.2 to 0.5: 0 gives 0.2 and 0.25 gives 0.35.
float MapAlignSlider(float v) { return v < 0.5f ? v * 0.6f + 0.2f : v; }

// Example: "C:\Fotos\Nacht.tif" with 5 used frames and the type word "Light" gives
// "Nacht_plus_4_Light". The ending is cut only if its dot lies behind the last slash, so a dot in
// a folder name does no harm.
QString StackedImageName(const QString& masterPath, int used, const QString& typeWord) {
    QString name = masterPath;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (dot > slash) name = name.left(dot);
    name += QStringLiteral("_plus_%1").arg(used - 1);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty()) name = QStringLiteral("MyImage");
    return name + QLatin1Char('_') + typeWord;
}

// Both buffers must hold width * height * 3 values. The steps add up to less than 0.5 (0.25 +
// 0.125 + ...), so e stays between 0 and 1 whatever the measurements say.
float MatchFrameBrightness(uint16_t* frame, uint16_t* scratch, int width, int height, float reference,
                           QString* log) {
    const size_t values = size_t(width) * size_t(height) * 3;
    float e = 0.5f, step = 0.25f, g = 0.0f;
    for (int round = 0; round < 10; ++round) {
        // Each round starts again from the untouched frame. Re-exposing the previous trial would
        // pile up the changes and their rounding, and e would no longer describe the whole step
        // from the original.
        std::memcpy(scratch, frame, values * sizeof(uint16_t));
        kfexposure::ReExposeBuffer(scratch, width, height, 0.5f, e);
        g = MP_MT_GetAverageLuminance(float(width), float(height), scratch);
        if (log) *log += QString::asprintf(" %f ", g);
        if (std::fabs(g - reference) < 0.001f) break;
        // The search takes a larger e to mean a brighter picture. Too dark at 0.5 leads to 0.75;
        // if that is too bright, the next trial is 0.625.
        e += g > reference ? -step : step;
        step *= 0.5f;
    }
    kfexposure::ReExposeBuffer(frame, width, height, 0.5f, e);
    if (log) *log += QString::asprintf("-> %f (changed)", g);
    return e;
}

// The hooks are optional and each is tested before its call, since calling an empty std::function
// throws. The caller recognises failure by an empty image in the result; masterPath can be set
// even then.
SStackResult StackFrames(const QStringList& files, const SStackSettings& settings, const SStackHooks& hooks) {
    SStackResult result;
    SStackTimes& t = result.times;
    const double start = MP_UI_GetTimeStamp();
    const int count = int(files.size());
    // At least 1: with a step of 0 the batch loop would never advance, and a negative one would
    // run backwards.
    const int batch = std::max(1, settings.batch);
    const bool matchBrightness = settings.type != eDarkFrames;
    const bool light = settings.type >= eLightFrames;
    int w = 0, h = 0;
    std::unique_ptr<uint32_t[]> sum;
    bool sized = false;
    std::unique_ptr<uint16_t[]> scratch;  // one frame, for the brightness search
    std::unique_ptr<uint8_t[]> highlightRef, greyRef, highlight;
    bool haveReference = false;
    float reference = 0.0f;
    // The texts are marked with QT_TRANSLATE_NOOP in the context "HDRMainWindow"; the context here
    // has to be the same one or the translation is not found.
    auto error = [&](const char* text) {
        if (hooks.error) hooks.error(QCoreApplication::translate("HDRMainWindow", text));
    };

    for (int first = 0; first < count; first += batch) {
        const int end = std::min(count, first + batch);
        if (hooks.progress) hooks.progress(first, count);
        MP_UI_FreeBuffer();

        double stamp = MP_UI_GetTimeStamp();
        std::vector<FIBITMAP*> bitmaps(size_t(end - first), nullptr);
        std::vector<kfmeta::PhotoMetadata> metadata(size_t(end - first));
        {
            CAlignmentThreadPool loaders;
            for (int j = first; j < end; ++j) {
                CAlignmentThread* job = loaders.AddJob(eLOAD_IMAGE);
                job->m_sFilePath = files.at(j);
                // The master is among these frames until one is found.
                job->m_bTakeMetadata = !sized;
            }
            loaders.Run();
            // Results are matched to files by position alone: job i belongs to files[first + i]. A
            // failed load therefore keeps its place as a null bitmap. From here on this function
            // releases the bitmaps.
            for (int i = 0; i < int(loaders.m_vJobs.size()); ++i) {
                bitmaps[size_t(i)] = loaders.m_vJobs[i]->m_pBitmap;
                metadata[size_t(i)] = loaders.m_vJobs[i]->m_Metadata;
            }
        }
        t.load += seconds(stamp);

        std::vector<std::unique_ptr<uint16_t[]>> frames;
        std::vector<QString> framePaths;
        CAlignmentThreadPool aligners;
        for (size_t i = 0; i < bitmaps.size(); ++i) {
            FIBITMAP* bmp = bitmaps[i];
            if (!bmp) continue;
            const QString path = files.at(first + int(i));
            if (hooks.rotate) bmp = hooks.rotate(bmp);
            if (!bmp) continue;
            const int bw = int(FreeImage_GetWidth(bmp)), bh = int(FreeImage_GetHeight(bmp));
            // Happens once per run, with the first bitmap that is still there after the rotate
            // hook. Width and height are taken after the rotation, so an upright picture is
            // compared in its turned size.
            if (!sized) {
                sized = true;
                w = bw;
                h = bh;
                stamp = MP_UI_GetTimeStamp();
                // The trailing () zeroes the sum, which the accumulation relies on. 32 bits hold
                // 65537 frames of pure white (65537 * 65535 = 2^32 - 1), well above
                // kMaxStackFrames.
                sum.reset(new (std::nothrow) uint32_t[size_t(w) * size_t(h) * 3]());
                t.memory += seconds(stamp);
                if (!sum) error(QT_TRANSLATE_NOOP("HDRMainWindow", "Nicht genug Speicher für das Stacking-Ergebnisbild"));
                result.masterPath = path;
                result.masterMetadata = metadata[i];
            }
            // If the sum could not be allocated, sized stays true and every later bitmap ends
            // here, so the error is reported once and the result stays empty.
            if (!sum || bw != w || bh != h) {
                FreeImage_Unload(bmp);
                continue;
            }
            stamp = MP_UI_GetTimeStamp();
            auto frame = allocate<uint16_t>(size_t(w) * size_t(h) * 3);
            t.memory += seconds(stamp);
            if (!frame) {
                error(QT_TRANSLATE_NOOP("HDRMainWindow", "Nicht genug Speicher für die Bildverrechnung"));
                FreeImage_Unload(bmp);
                continue;
            }
            stamp = MP_UI_GetTimeStamp();
            own_FreeImage_ConvertToRGB16(bmp, frame.get());
            FreeImage_Unload(bmp);
            t.convert += seconds(stamp);

            stamp = MP_UI_GetTimeStamp();
            // The first light frame's own luminance weights hold for the
            // whole stack. They are set before its brightness is measured:
            // a reference taken with the weights of before would make every
            // later frame, measured with the new ones, brighter or darker
            // than the first one.
            if (light && result.used == 0) {
                MP_UI_CalcAutoLuminanceWeights(frame.get(), w, h, 1);
                float r = 0, g = 0, b = 0;
                MP_UI_GetLuminanceWeights(&r, &g, &b);
                if (hooks.setLuminanceWeights) hooks.setLuminanceWeights(r, g, b);
            }
            // Dark frames skip this step and are averaged with the brightness they have. The first
            // accepted frame only supplies the reference and is not changed; if scratch cannot be
            // allocated, later frames are added unmatched.
            if (matchBrightness) {
                const double matchStart = MP_UI_GetTimeStamp();
                if (result.used == 0) {
                    reference = MP_UI_GetAverageLuminanceFull(float(w), float(h), frame.get());
                    kf::log::write("%s - %f", path.toUtf8().constData(), reference);
                } else {
                    const float mean = MP_UI_GetAverageLuminanceFull(float(w), float(h), frame.get());
                    QString line = QString::asprintf("%s - %f", path.toUtf8().constData(), mean);
                    if (!scratch) scratch = allocate<uint16_t>(size_t(w) * size_t(h) * 3);
                    if (scratch) MatchFrameBrightness(frame.get(), scratch.get(), w, h, reference, &line);
                    kf::log::write("%s", line.toUtf8().constData());
                }
                kf::log::write(" -> %f ms\n", MP_UI_GetElapsedMs(matchStart));
            }
            t.luminance += seconds(stamp);

            if (light) {
                const size_t n = size_t(w) * size_t(h);
                if (result.used == 0) {
                    highlightRef = allocate<uint8_t>(n);
                    greyRef = allocate<uint8_t>(n);
                    highlight = allocate<uint8_t>(n);
                    // All three maps are needed for turning and aligning. If one is missing,
                    // haveReference stays false and the later light frames are added without
                    // either step.
                    if (highlightRef && greyRef && highlight) {
                        MP_UI_CalcHighlightBitmap(frame.get(), highlightRef.get(), w, h, nullptr, nullptr, nullptr);
                        const float m = MP_UI_GetAverageLuminanceFull(float(w), float(h), frame.get());
                        // The grey map is taken from a re-exposed frame, for a mean of 0.2 with
                        // the values 0.5 and 0.8. The call after it swaps the two values to bring
                        // the frame back before it is added to the sum.
                        kfexposure::ReExposeBuffer(frame.get(), w, h, 0.5f, 1.0f - m);
                        MP_UI_ConvertRGB16ToGrey8(frame.get(), greyRef.get(), w, h, nullptr, nullptr, nullptr);
                        // The alignment compares with the blurred level map.
                        MP_UI_ReduceGrey8(2, w, h, greyRef.get(), highlight.get());
                        kfexposure::ReExposeBuffer(frame.get(), w, h, 1.0f - m, 0.5f);
                        haveReference = true;
                    }
                } else if (haveReference) {
                    stamp = MP_UI_GetTimeStamp();
                    MP_UI_CalcHighlightBitmap(frame.get(), highlight.get(), w, h, nullptr, nullptr, nullptr);
                    const float c0 = MP_MT_CalcBitmapCongruence(highlightRef.get(), highlight.get(), w, h);
                    // Mirroring plus flipping is a turn by 180 degrees. It is tried on the small
                    // highlight map first, and the 16-bit frame is turned only if the turned map
                    // agrees better with the reference. The map may stay turned, since the next
                    // frame overwrites it.
                    MP_MT_MirrorGrey8(highlight.get(), w, h);
                    MP_MT_FlipGrey8(highlight.get(), w, h);
                    const float c1 = MP_MT_CalcBitmapCongruence(highlightRef.get(), highlight.get(), w, h);
                    if (c1 > c0) {
                        MP_MT_MirrorRGB16(frame.get(), w, h);
                        MP_MT_FlipRGB16(frame.get(), w, h);
                    }
                    kf::log::write("%s: 180 Congruence: %f - %f%s -> %f ms\n", path.toUtf8().constData(), c0, c1,
                                   c0 > c1 ? " - not flipped" : " - flipped", MP_UI_GetElapsedMs(stamp));
                    t.rotation += seconds(stamp);
                    CAlignmentThread* job = aligners.AddJob(eALIGN_SCROLL_ROTATE_ZOOM);
                    // The reference image is only tested for null; the level
                    // map carries the comparison.
                    job->m_pReference = frame.get();
                    // The job keeps a plain pointer into the frame. Moving the unique_ptr into
                    // frames below leaves the array where it is, so the pointer stays valid until
                    // the pool has run. greyRef lives outside the batch loop because later batches
                    // compare with it too.
                    job->m_pImage = frame.get();
                    job->m_iWidth = w;
                    job->m_iHeight = h;
                    job->m_pReferenceLevels = greyRef.get();
                    job->m_fQuality = settings.accuracy;
                    job->m_fRadius = settings.radius;
                    job->m_iInterpolation = settings.interpolation;
                    job->m_fMinMatch = kStackMinMatch;
                    job->m_iCellSize = kStackCellSize;
                }
            }
            // Counted only after the steps above, which use used == 0 to recognise the reference
            // frame.
            ++result.used;
            frames.push_back(std::move(frame));
            framePaths.push_back(path);
        }

        stamp = MP_UI_GetTimeStamp();
        // Has to come before the accumulation: the sum reads the same buffers that were handed to
        // the jobs as their images.
        aligners.Run();
        t.alignment += seconds(stamp);

        for (size_t i = 0; i < frames.size(); ++i) {
            if (hooks.progress) hooks.progress(first + int(i), count);
            stamp = MP_UI_GetTimeStamp();
            MP_MT_AccumulateRGB16(w, h, frames[i].get(), sum.get());
            kf::log::write("Add to Stack: %f ms\n", MP_UI_GetElapsedMs(stamp));
            t.memory += seconds(stamp);
        }
    }
    MP_UI_FreeBuffer();

    if (sum && result.used > 0) {
        const size_t values = size_t(w) * size_t(h) * 3;
        // If this allocation fails, the image stays empty and width and height stay 0, although
        // used still holds the number of frames added.
        try {
            result.image.resize(values);
        } catch (const std::bad_alloc&) {
            error(QT_TRANSLATE_NOOP("HDRMainWindow", "Nicht genug Speicher für das Stacking-Ergebnisbild"));
        }
        if (!result.image.empty()) {
            const uint32_t used = uint32_t(result.used);
            // Integer division truncates: values of 100, 101 and 101 add up to 302 and give 100.
            // The test of used above rules out a division by zero.
            for (size_t i = 0; i < values; ++i) result.image[i] = uint16_t(sum[i] / used);
            result.width = w;
            result.height = h;
        }
    }
    t.total = seconds(start);
    return result;
}

// The rows need not add up to the total. Building the reference maps of the first light frame and
// the final division, for example, count only in the total.
QString StackTimingSummary(const SStackTimes& t) {
    const QString line = QString(37, QLatin1Char('-')) + QLatin1Char('\n');
    QString s = line;
    auto row = [&s](double v, const char* what) { s += QString::asprintf("%10.3f sec - %s\n", v, what); };
    row(t.load, "Load Images");
    row(t.convert, "Convert to 16-Bit");
    row(t.luminance, "Luminance Correction");
    row(0.0, "Darkframe Calibration");
    row(0.0, "Flatframe Calibration");
    s += QString::asprintf("%10.3f sec - ", t.rotation) + QStringLiteral("180\u00B0 Rotation\n");
    row(t.alignment, "Alignment");
    row(0.0, "Sigma-Clipping");
    row(0.0, "Temp-File handling");
    row(t.memory, "Memory handling");
    s += line;
    row(t.total, "Full Stacking Time");
    return s;
}

}  // namespace kf::files
