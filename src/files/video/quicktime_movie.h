// The QuickTime container of the before/after video: the JPEG frames copied
// byte for byte as Motion-JPEG samples of one video track, every box written
// by the program itself. No video library and no external program is
// involved.
//
// Layout: ftyp (20 bytes), wide (8), the mdat header (8), the frames in
// order, then the moov box with the sample table. Movie, track, edit and
// media all count the same length: the samples last 1024 units of a 15360
// time scale each (15 frames per second), and the movie time scale of 1000
// rounds that length up to whole milliseconds.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace kf::files {

constexpr int kMovieHeaderBytes = 36;
constexpr uint32_t kMovieTimeScale = 1000;
constexpr uint32_t kMediaTimeScale = 15360;
constexpr uint32_t kSampleDuration = 1024;
// The sample description's vendor code and the length of the program text
// in the user data (both fixed, so every box keeps its size).
constexpr const char* kMovieVendor = "KNFR";
constexpr int kMovieProgramTextBytes = 13;

// Movie, track and edit length in movie units for a number of samples.
uint32_t MovieDuration(int samples);

// The 36 bytes in front of the frames; payload is the sum of the frame sizes.
QByteArray QuickTimeHeader(uint32_t payload);

// The moov box for frames of the given sizes (in order) and picture size.
// The program text is cut or padded with blanks to 13 bytes. With 14
// samples the box is 736 bytes long.
QByteArray QuickTimeMovieBox(const QList<uint32_t>& sampleSizes, int width, int height,
                             const QByteArray& programText);

// Writes the movie of the JPEG files (in order) to path through the safe
// writer, a frame at a time: the new file replaces the old one only when
// complete, and a link at path (a name the user chose) is replaced, never
// written through. False, with the old file left at path, when there is no
// frame, a frame cannot be read or is empty, the frames exceed the
// container's 32-bit sizes, or the file cannot be written; *error then says
// why (when given).
bool WriteQuickTimeMovie(const QString& path, const QStringList& frameFiles, int width, int height,
                         const QByteArray& programText, QString* error = nullptr);

}  // namespace kf::files
