#include "model/image_header.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log.h"
#include "core/mp_settings.h"
#include "model/photo_reader.h"
#include "platform/file_names.h"
#include "platform/memory_info.h"
#include "platform/safe_file.h"

namespace kfload {

bool IsReadableRegularFile(const QString& path) {
    if (path.isEmpty()) return false;
    const QByteArray p = kf::platform::encodeFileName(path);
    // Non-blocking: opening a pipe must not wait for a writer.
    const int fd = ::open(p.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

namespace {
std::atomic<int> g_headerBoundMs{60000};
}

static std::atomic<qint64> g_availableMemory{-1};

int HeaderBoundMs() { return g_headerBoundMs; }

qint64 WorkingBytes(qint64 width, qint64 height) { return width * height * kWorkingBytesPerPixel; }

qint64 WorkingBytes(qint64 width, qint64 height, FREE_IMAGE_FORMAT type) {
    (void)type;
    return width * height * kDecodedWorkingBytesPerPixel;
}

qint64 AvailableMemoryBytes() {
    const qint64 set = g_availableMemory;
    return set >= 0 ? set : (qint64)kf::platform::availableMemoryBytes();
}

void SetAvailableMemoryBytes(qint64 bytes) { g_availableMemory = bytes; }
void SetHeaderBoundMs(int ms) { g_headerBoundMs = std::max(1, ms); }

qint64 MaxPicturePixels() {
    double mp = MP_UI_GetMaxPictureMegapixel(MP_UI_GetCalcMode());
    if (!(mp > 0.0)) mp = MP_UI_GetMaxPictureMegapixel(MP_CALCMODE_CPU);
    const double pixels = mp > 0.0 ? std::floor(mp * 1e6) : (double)kMaxPicturePixels;
    return (qint64)std::min(pixels, (double)kMaxPicturePixels);
}

EHeader InspectPhoto(CPhotoReader& reader, SHeaderInfo* info, int boundMs) {
    SHeaderInfo local;
    SHeaderInfo& out = info ? *info : local;
    out = SHeaderInfo();
    if (!reader.isOpen()) return EHeader::NotAFile;
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return int(std::max<qint64>(1, boundMs - clock.elapsed())); };
    auto damaged = [&out](EDamage how) {
        out.damage = how;
        return EHeader::Damaged;
    };
    // The type, told by the decoder: a decoder that crashes, hangs or runs
    // out of memory on the file (the type checks of some formats run their
    // decoder) refuses it as damaged.
    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    bool byContent = false, headerReader = false;
    switch (reader.identify(left(), &fif, &byContent, &headerReader)) {
        case EDecoderAnswer::Ok: break;
        case EDecoderAnswer::NotAnImage: return EHeader::NotAnImage;
        case EDecoderAnswer::Changed: return EHeader::Changed;
        case EDecoderAnswer::NoDecoder: return EHeader::NoDecoder;
        default: return damaged(EDamage::Undecodable);
    }
    // A file whose bytes say what it is is a picture of that kind, damaged
    // when it does not hold; one merely named so may be anything.
    out.type = fif;
    out.fileBytes = reader.fileBytes();
    // The decoder's walk of the file's structure, the header's picture size
    // (for a camera RAW file the developed one) and whether the file can
    // hold that picture; a decoder that fails on it refuses it as damaged.
    SInspected inspected;
    switch (reader.inspect(left(), &inspected)) {
        case EDecoderAnswer::Ok: break;
        case EDecoderAnswer::Changed: return EHeader::Changed;
        default: return damaged(EDamage::Undecodable);
    }
    if (inspected.sized) {
        out.width = inspected.width;
        out.height = inspected.height;
    }
    const QString name = DisplayName(reader.path());
    if (inspected.verdict == kfdec::EVerdict::NoSize) {
        kf::log::write("Decoder: %s: its header cannot be read: %s\n", qPrintable(name),
                       qPrintable(inspected.reason.simplified()));
        // A damaged picture of the kind the bytes announce.
        return byContent ? damaged(EDamage::Undecodable) : EHeader::NotAnImage;
    }
    if (inspected.verdict != kfdec::EVerdict::Holds)
        kf::log::write("Decoder: %s: %s\n", qPrintable(name), qPrintable(inspected.reason.simplified()));
    // Before the size limit: a file that cannot hold its picture is
    // damaged, not too large.
    switch (inspected.verdict) {
        case kfdec::EVerdict::Holds: break;
        case kfdec::EVerdict::Foreign: return EHeader::NotAnImage;
        case kfdec::EVerdict::TooFewBytes: return damaged(EDamage::TooFewBytes);
        case kfdec::EVerdict::EndsEarly: return damaged(EDamage::EndsEarly);
        default: return damaged(EDamage::Undecodable);
    }
    const qint64 w = out.width, h = out.height;
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > MaxPicturePixels()) return EHeader::TooLarge;
    // Refused before the decoder allocates anything: a small file can
    // declare a picture the machine cannot hold.
    const qint64 available = AvailableMemoryBytes();
    if (available >= 0 && WorkingBytes(w, h, fif) > available) return EHeader::NotEnoughMemory;
    return EHeader::Ok;
}

EHeader InspectImageFile(const QString& path, SHeaderInfo* info) {
    CPhotoReader reader(path);
    return InspectPhoto(reader, info, HeaderBoundMs());
}

QString DisplayName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QString RefusalMessage(const QString& path, EHeader state, const SHeaderInfo& info) {
    // The user reads these in the progress log, in the chosen language.
    const auto text = [](const char* source) { return QCoreApplication::translate("ImageHeader", source); };
    if (path.trimmed().isEmpty()) return text(QT_TRANSLATE_NOOP("ImageHeader", "Kein Dateiname angegeben"));
    if (state == EHeader::TooLarge) {
        const qint64 limit = MaxPicturePixels();
        return DisplayName(path) + ": " +
               text(QT_TRANSLATE_NOOP("ImageHeader", "Bild ist zu groß (%1 × %2 Pixel, höchstens %3 Megapixel)."))
                   .arg(info.width)
                   .arg(info.height)
                   .arg(std::max<qint64>(1, limit / 1000000));
    }
    if (state == EHeader::NotEnoughMemory) {
        const double gib = 1024.0 * 1024.0 * 1024.0;
        return DisplayName(path) + ": " +
               text(QT_TRANSLATE_NOOP("ImageHeader",
                                      "Nicht genug Arbeitsspeicher für %1 × %2 Pixel (%3 GB nötig, %4 GB verfügbar)."))
                   .arg(info.width)
                   .arg(info.height)
                   .arg(double(WorkingBytes(info.width, info.height, info.type)) / gib, 0, 'f', 1)
                   .arg(double(std::max<qint64>(0, AvailableMemoryBytes())) / gib, 0, 'f', 1);
    }
    if (state == EHeader::Damaged) {
        QString how;
        if (info.damage == EDamage::TooFewBytes)
            how = text(QT_TRANSLATE_NOOP("ImageHeader", "ihre %1 Bytes können kein Bild von %2 × %3 Pixeln enthalten."))
                      .arg(info.fileBytes)
                      .arg(info.width)
                      .arg(info.height);
        else if (info.damage == EDamage::Undecodable)
            how = text(QT_TRANSLATE_NOOP("ImageHeader", "ihr Bild lässt sich nicht lesen."));
        else
            how = text(QT_TRANSLATE_NOOP("ImageHeader", "sie endet vor dem Ende des Bildes."));
        return DisplayName(path) + ": " +
               text(QT_TRANSLATE_NOOP("ImageHeader", "Datei ist beschädigt oder abgeschnitten:")) + QLatin1Char(' ') +
               how;
    }
    if (state == EHeader::Changed)
        return DisplayName(path) + ": " +
               text(QT_TRANSLATE_NOOP("ImageHeader", "Datei wurde verändert, während sie gelesen wurde."));
    if (state == EHeader::NoDecoder)
        return DisplayName(path) + ": " +
               text(QT_TRANSLATE_NOOP("ImageHeader",
                                      "Der Decoder des Programms (kf_decode) fehlt oder startet nicht; bitte installieren Sie Keenframe neu."));
    if (state == EHeader::NotAFile) {
        // By the name's bytes: a Latin-1 name is found where Qt's classes see none.
        if (kf::platform::checkRegularFile(path, INT64_MAX) == kf::platform::FileRead::Missing) return DisplayName(path) + ": " + text(QT_TRANSLATE_NOOP("ImageHeader", "Datei nicht gefunden"));
        if (kf::platform::isFolder(path)) return DisplayName(path) + ": " + text(QT_TRANSLATE_NOOP("ImageHeader", "Ist ein Ordner, keine Datei"));
        return DisplayName(path) + ": " + text(QT_TRANSLATE_NOOP("ImageHeader", "Datei kann nicht gelesen werden"));
    }
    return DisplayName(path) + ": " + text(QT_TRANSLATE_NOOP("ImageHeader", "Datei ist kein Bild"));
}

QString ShortRefusalMessage(const QString& path, EHeader state, const SHeaderInfo& info) {
    if (state != EHeader::NoDecoder || path.trimmed().isEmpty()) return RefusalMessage(path, state, info);
    const auto text = [](const char* source) { return QCoreApplication::translate("ImageHeader", source); };
    return DisplayName(path) + ": " +
           text(QT_TRANSLATE_NOOP("ImageHeader", "Der Decoder des Programms (kf_decode) fehlt oder startet nicht."));
}

}  // namespace kfload
