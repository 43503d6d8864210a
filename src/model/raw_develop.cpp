#include "model/raw_develop.h"

#include <libraw/libraw.h>

#include <QElapsedTimer>
#include <memory>
#include <mutex>

#include "core/log.h"
#include "model/camera_table.h"
#include "model/image_header.h"
#include "platform/file_names.h"

namespace kfload {

namespace {

// Camera white balance and colour matrix, the output's colour space and tone
// curve (by default sRGB: power 1/2.4 with a linear toe of slope 12.92), 16
// bits, the camera's white level as white (no brightening by the
// histogram), AHD demosaicing as FreeImage asks for it.
void setDevelopment(libraw_output_params_t& p, const SRawOutput& output) {
    p.use_camera_wb = 1;
    p.use_auto_wb = 0;
    p.use_camera_matrix = 1;
    p.output_color = output.outputColor;
    p.output_bps = 16;
    p.gamm[0] = output.gammaPower;
    p.gamm[1] = output.toeSlope;
    p.no_auto_bright = 1;
    p.user_qual = 3;
}

const char* outputName(int outputColor) {
    switch (outputColor) {
        case 1: return "sRGB";
        case 2: return "Adobe RGB";
        case 3: return "Wide Gamut RGB";
        case 4: return "ProPhoto RGB";
        default: return "another colour space";
    }
}

QString cameraText(const libraw_iparams_t& id) {
    const kfcamera::SCamera camera = kfcamera::Recognise(QString::fromUtf8(id.make), QString::fromUtf8(id.model));
    if (camera.name().isEmpty()) return QStringLiteral("unknown camera");
    return camera.name() + (camera.known() ? QStringLiteral(" (in the camera table)")
                                           : QStringLiteral(" (not in the camera table)"));
}

// The library's decoders keep some state per process: one file at a time.
std::mutex g_libraw;

}  // namespace

bool DevelopRaw(const QString& path, const RawPictureSink& sink, const SRawOutput& output) {
    QElapsedTimer clock;
    clock.start();
    const QByteArray file = kf::platform::encodeFileName(path);
    const std::lock_guard<std::mutex> oneAtATime(g_libraw);
    auto raw = std::make_unique<LibRaw>();
    setDevelopment(raw->imgdata.params, output);
    int rc = raw->open_file(file.constData());
    if (rc == LIBRAW_SUCCESS) rc = raw->unpack();
    if (rc == LIBRAW_SUCCESS) rc = raw->dcraw_process();
    libraw_processed_image_t* image = rc == LIBRAW_SUCCESS ? raw->dcraw_make_mem_image(&rc) : nullptr;
    const QString decoder = QStringLiteral("LibRaw ") + QString::fromLatin1(LibRaw::version());
    if (!image || image->type != LIBRAW_IMAGE_BITMAP || image->colors != 3 || image->bits != 16) {
        kf::log::write("RAW development: %s: %s cannot develop it (%s)\n", qPrintable(DisplayName(path)),
                       qPrintable(decoder), rc == LIBRAW_SUCCESS ? "no 16-bit RGB picture" : libraw_strerror(rc));
        if (image) LibRaw::dcraw_clear_mem(image);
        return false;
    }
    const int w = image->width, h = image->height;
    // Samples in the machine's byte order.
    const bool taken = sink(w, h, reinterpret_cast<const uint16_t*>(image->data));
    LibRaw::dcraw_clear_mem(image);
    if (!taken) return false;
    kf::log::write("RAW development: %s: %s, camera white balance, %s; %s; %d x %d pixels; %lld ms\n",
                   qPrintable(DisplayName(path)), qPrintable(decoder), outputName(output.outputColor),
                   qPrintable(cameraText(raw->imgdata.idata)), w, h, (long long)clock.elapsed());
    return true;
}

bool RawPictureSize(const QString& path, qint64* width, qint64* height) {
    const QByteArray file = kf::platform::encodeFileName(path);
    const std::lock_guard<std::mutex> oneAtATime(g_libraw);
    auto raw = std::make_unique<LibRaw>();
    setDevelopment(raw->imgdata.params, SRawOutput());
    if (raw->open_file(file.constData()) != LIBRAW_SUCCESS || raw->adjust_sizes_info_only() != LIBRAW_SUCCESS)
        return false;
    // Turned by the orientation as the development turns the picture.
    *width = raw->imgdata.sizes.iwidth;
    *height = raw->imgdata.sizes.iheight;
    return true;
}

}  // namespace kfload
