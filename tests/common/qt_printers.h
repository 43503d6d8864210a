// How gtest prints Qt's strings in a failure: as the text they hold, in
// quotes, with line ends, tabs, quotes, backslashes and other control
// characters escaped, instead of the bytes of the object (a QString) or a
// list of single characters (a QByteArray). Every test source sees this
// header first (KF_TEST_PCH_HEADERS), so an EXPECT_EQ of two QStrings, or
// of two lists of them, says what differs.
#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>
#include <string>

namespace kftest {

// Text that is valid UTF-8 stays as it is, but for the characters above;
// bytes of anything else are written as \xNN.
inline std::string QuotedForTests(const QByteArray& bytes) {
    const bool text = bytes.isValidUtf8();
    std::string out = "\"";
    static const char kHex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            default: break;
        }
        if (b < 0x20 || b == 0x7f || (b >= 0x80 && !text)) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace kftest

// In the namespace of the types (Qt's are global), where gtest looks for
// PrintTo. A file name's byte that is no UTF-8 (kept as U+DC00 + the byte)
// comes out as that byte, so as \xNN.
inline void PrintTo(const QString& text, std::ostream* os) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        const bool paired = i > 0 && text.at(i - 1).isHighSurrogate();
        if (u >= 0xDC80 && u <= 0xDCFF && !paired) bytes += char(u - 0xDC00);
        else bytes += QStringView(text).sliced(i, text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1).toUtf8();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()) ++i;
    }
    *os << kftest::QuotedForTests(bytes);
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os) { *os << kftest::QuotedForTests(bytes); }
