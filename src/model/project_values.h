// Reading a project file as outside input: strict numbers, finite floats,
// data files checked against the size their header declares before anything
// is allocated, and a digest that ties a data file to its exposure's size.
#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>

class QSettings;

namespace kfproject {

// The value of `key` as a whole decimal integer (surrounding blanks allowed)
// within [min, max]. False for a missing key, any other text and any value
// outside the range: "4294967896" is no width, not 600.
bool ReadInt(QSettings* settings, const QString& key, qint64 min, qint64 max, qint64* out);

// An optional integer: a missing key gives `fallback` silently; a bad text or
// a value outside [min, max] gives `fallback` with a log line naming `where`.
qint64 ReadIntOr(QSettings* settings, const QString& key, qint64 min, qint64 max, qint64 fallback,
                 const QString& where);

// A float within [min, max]: a missing key gives `fallback`; NaN, an infinity
// or a text that is no number gives `fallback` with a log line; a finite
// value outside the range is clamped, with a log line.
float ReadFloat(QSettings* settings, const QString& key, float fallback, float min, float max,
                const QString& where);

// State of a buffer file that must hold `bytes` bytes, plain (exactly that
// size) or as one qCompress block (4-byte big-endian length equal to `bytes`
// and at least as many packed bytes as zlib needs for that length).
enum class DataFile { Ok, Missing, NotAFile, WrongSize };
DataFile CheckBufferFile(const QString& path, qint64 bytes);

// 64-bit digest of a data file's bytes, seeded with the exposure's width and
// height. Stored beside each data file so that swapped files or a swapped
// width and height are noticed; written as 16 hex digits.
class CDigest {
public:
    CDigest(int width, int height);
    void Add(const void* data, size_t bytes);
    quint64 Value() const { return m_uState ^ (m_uState >> 29); }
    QString Text() const;

private:
    quint64 m_uState;
    quint64 m_uLength = 0;
};

}  // namespace kfproject
