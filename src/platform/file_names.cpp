#include "platform/file_names.h"

namespace kf::platform {

namespace {

// Length of the valid UTF-8 sequence at p (shortest form, no surrogates,
// at most U+10FFFF); 0 when there is none.
int validSequence(const unsigned char* p, qsizetype left) {
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    int n = 0;
    unsigned min = 0, cp = 0;
    if ((c & 0xE0) == 0xC0) n = 2, min = 0x80, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 3, min = 0x800, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 4, min = 0x10000, cp = c & 0x07;
    else return 0;
    if (left < n) return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

QString decodeFileName(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const int n = validSequence(p + i, size - i);
        if (n == 0) {
            out += QChar(char16_t(0xDC00 + p[i]));
            ++i;
            continue;
        }
        out += QString::fromUtf8(reinterpret_cast<const char*>(p + i), n);
        i += n;
    }
    return out;
}

QByteArray encodeFileName(const QString& name) {
    QByteArray out;
    out.reserve(name.size());
    const qsizetype size = name.size();
    qsizetype start = 0;  // start of the run of ordinary text
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = name.at(i).unicode();
        const bool lowSurrogate = u >= 0xDC80 && u <= 0xDCFF;
        const bool paired = i > 0 && name.at(i - 1).isHighSurrogate();
        if (!lowSurrogate || paired) continue;
        out += QStringView(name).sliced(start, i - start).toUtf8();
        out += char(u - 0xDC00);
        start = i + 1;
    }
    out += QStringView(name).sliced(start).toUtf8();
    return out;
}

}  // namespace kf::platform
