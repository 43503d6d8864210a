/*
 * Turns the text in a project's settings into bounded numbers, checks a buffer file by its size
 * and digests data bytes. Both integer readers share one strict parser; ReadInt just returns false
 * on bad text, while the readers with a fallback log what they replace. The file check reads no
 * more than the four length bytes, so altered contents of the right size pass it and show only in
 * the digest.
 */
#include "model/project_values.h"

#include <QFile>
#include <QSettings>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/log.h"
#include "platform/safe_file.h"

namespace kfproject {

namespace {

void logLine(const QString& where, const QString& key, const QString& text, const QString& used) {
    const QString name = where.isEmpty() ? key : where + "/" + key;
    kf::log::write("CExposureSeries::Load() -> %s \"%s\" is invalid, using %s.\n", qPrintable(name),
                   qPrintable(text.left(40)), qPrintable(used));
    std::fflush(stdout);
}

bool parseInt(const QString& text, qint64 min, qint64 max, qint64* out) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    // toLongLong clears ok on overflow too, so a number too long for 64 bits fails here instead of
    // wrapping; *out is then left untouched.
    if (!ok || v < min || v > max) return false;
    *out = v;
    return true;
}

// zlib stores at most about 1032 input bytes per output byte; a block that
// declares more is cut short or forged.
constexpr qint64 kMaxDeflateRatio = 1032;

}  // namespace

bool ReadInt(QSettings* settings, const QString& key, qint64 min, qint64 max, qint64* out) {
    if (!settings || !out || !settings->contains(key)) return false;
    return parseInt(settings->value(key).toString(), min, max, out);
}

qint64 ReadIntOr(QSettings* settings, const QString& key, qint64 min, qint64 max, qint64 fallback,
                 const QString& where) {
    if (!settings || !settings->contains(key)) return fallback;
    const QString text = settings->value(key).toString();
    qint64 v = 0;
    if (parseInt(text, min, max, &v)) return v;
    logLine(where, key, text, QString::number(fallback));
    return fallback;
}

float ReadFloat(QSettings* settings, const QString& key, float fallback, float min, float max,
                const QString& where) {
    if (!settings || !settings->contains(key)) return fallback;
    const QString text = settings->value(key).toString();
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        logLine(where, key, text, QString::number(fallback));
        return fallback;
    }
    // Compared as double before narrowing, so 1e300 is clamped to max rather than overflowing the
    // float.
    if (v < min || v > max) {
        const float clamped = v < min ? min : max;
        logLine(where, key, text, QString::number(clamped));
        return clamped;
    }
    return (float)v;
}

DataFile CheckBufferFile(const QString& path, qint64 bytes) {
    // By the name's bytes: the project may lie in a folder whose name Qt's
    // file classes cannot reach.
    QFile f;
    switch (kf::platform::openRegularFile(path, std::numeric_limits<int64_t>::max(), &f)) {
        case kf::platform::FileRead::Ok: break;
        case kf::platform::FileRead::NotRegular: return DataFile::NotAFile;
        default: return DataFile::Missing;
    }
    const qint64 size = f.size();
    if (size == bytes) return DataFile::Ok;
    // Four length bytes plus eight, the size of the smallest zlib stream.
    if (size < 4 + 8) return DataFile::WrongSize;
    const QByteArray head = f.read(4);
    if (head.size() != 4) return DataFile::WrongSize;
    // Through uchar, since a signed char of 0x80 or more would spread its sign over the higher
    // bytes; 00 00 02 58 gives 600.
    const quint64 declared = ((quint64)(uchar)head[0] << 24) | ((quint64)(uchar)head[1] << 16) |
                             ((quint64)(uchar)head[2] << 8) | (quint64)(uchar)head[3];
    if ((qint64)declared != bytes) return DataFile::WrongSize;
    // For 1000000 declared bytes, 969 packed bytes are enough (969 * 1032 = 1000008) and 968 are
    // not.
    if ((size - 4) * kMaxDeflateRatio < bytes) return DataFile::WrongSize;
    return DataFile::Ok;
}

// Width fills the upper half and height the lower, so 600x400 and 400x600 start from different
// states.
CDigest::CDigest(int width, int height)
    : m_uState(0x9E3779B97F4A7C15ull ^ ((quint64)(quint32)width << 32) ^ (quint64)(quint32)height) {}

void CDigest::Add(const void* data, size_t bytes) {
    constexpr quint64 k1 = 0xFF51AFD7ED558CCDull, k2 = 0xC4CEB9FE1A85EC53ull;
    const auto* p = static_cast<const unsigned char*>(data);
    quint64 h = m_uState;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        h ^= w * k1;
        h = ((h << 31) | (h >> 33)) * k2;
    }
    if (i < bytes) {
        quint64 w = 0;
        std::memcpy(&w, p + i, bytes - i);
        // The + 1 lets a tail of zero bytes still change the state.
        h ^= (w + 1) * k1;
        h = ((h << 31) | (h >> 33)) * k2;
    }
    // The running length is mixed in at the end of each call, so the digest depends on how the
    // data is split: writer and checker must pass the same pieces in the same order.
    m_uLength += bytes;
    m_uState = h ^ (m_uLength * k2);
}

QString CDigest::Text() const { return QString::asprintf("%016llx", (unsigned long long)Value()); }

}  // namespace kfproject
