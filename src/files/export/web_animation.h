// The web animation: fourteen JPEG frames in which the processed image wipes
// in over the original and back (the frames of the before/after video,
// files/video/wipe_frames.h), and the self-contained XHTML page that shows
// them in a loop.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>

namespace kf::files {

constexpr int kWebAnimationFrames = 14;

// The frames' size for a w x h source: portrait images higher than 1024
// become 1024 high, other images wider than 1280 become 1280 wide (the other
// side truncated); smaller ones keep their size.
QSize WebAnimationSize(int width, int height);

// The page's folder: program + "_html_" + "YYYYMMDD" + "_" + the time
// "hh:mm:ss" without its colons.
QString WebAnimationFolderName(const QString& program, const QDateTime& now);

// What the page shows besides its fixed lines.
struct SWebPageTexts {
    QString pageTitle;  // "<program> <edition> - <version>"
    QString title;      // the user's title (may be empty)
    QString author;     // the user's author (may be empty)
    QString dateText;   // the date line's date
    QString timeText;   // the date line's time
    QString createdWith;  // "Erstellt mit", translated
    QString homepage;     // the homepage without "http://"
};

// The page in UTF-8 with every line ending in a single line feed. The
// user's texts and the program texts are HTML-escaped, and the head declares
// the charset, so a title such as "<b>Ä&" reads as typed and cannot add
// markup to a page meant for publishing.
QByteArray BuildWebAnimationPage(const SWebPageTexts& texts);

}  // namespace kf::files
