// The parts of batch processing that touch no widget: which files a folder
// scan offers, the titles and output names of series, the name masks of the
// copy-only resort pass and the remaining-time line of a run. The batch
// window, its threads and the tests use them alike.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>

namespace kfbatch {

// File-type groups of the file type combo; "alle Bilder" is all six bits.
enum EExtensionGroup {
    eGroupJpeg = 1,
    eGroupTif = 2,
    eGroupHdr = 4,
    eGroupRaw = 8,
    eGroupPng = 16,
    eGroupOther = 32,
    eGroupAll = 63,
};

// The lower-case endings (with the dot) the groups in `bits` accept.
QStringList EndingsOfGroups(int bits);

// Every file of the folder (with its subfolders when `recursive`), as full
// paths, in descending order of their lower-case forms. A set cancel flag
// ends the listing early; the list is then incomplete and must be dropped.
QStringList ListFolderFiles(const QString& folder, bool recursive, const std::atomic<bool>* cancel = nullptr);

// The paths that end in one of the groups' endings (any case) and, for a
// non-empty text, whose last part from the last "/" on contains the text
// (any case). The order is kept.
QStringList FilterFiles(const QStringList& paths, int groupBits, const QString& text);

// The title of a series from its first file's name: base and ending joined
// by "_" ("IMG_0001.CR2" -> "IMG_0001_CR2"; without a dot the name twice).
QString SeriesTitle(const QString& fileName);

// The output file of a series: folder + "/" + title + extension, or, when the
// file that would be written exists already, title + "_0", "_1", ... with
// the first number whose file does not exist. The check looks at the name
// the writer actually writes (".tif32" is written as ".tif"), and the
// returned path is the one to hand to the writer.
QString FreeOutputPath(const QString& folder, const QString& title, const QString& extension);

// The printf form of a resort name mask: every run of "#" becomes a
// zero-padded integer field of the run's width; a mask with fewer than two
// fields gets "_%03d" and/or "_%02d" appended.
QString ResortFormatOfMask(const QString& mask);
// The mask's format filled with the series and image numbers.
QString ResortName(const QString& format, int series, int image);
// The mask with every character outside letters, digits and "-+()_ #&$"
// replaced by "_".
QString CleanNameMask(const QString& mask);

// "k/j abgeschlossen", followed by the estimated remaining time when there
// is one (sumMs: the time the k finished series took together).
QString ProgressLine(int k, int j, double sumMs);

// The largest enlarged preview of a list label: a listed photo keeps its
// pictures at most this size (the thumbnail and the result preview), so a
// folder of thousands lists in little memory.
constexpr int kHoverSide = 300;

// Where the enlarged preview of a hovered label goes (global coordinates):
// centred 10 pixels above the label; where the screen has no room for it
// there, below it, then right of it, then left of it, moved along that side
// to stay on the screen. Where no side holds the whole picture it is scaled
// down (aspect kept) into the side that holds it largest. It never covers
// the label, where the pointer rests, so it cannot take the label's clicks.
// An empty rectangle when the picture or the screen is empty.
QRect HoverGeometry(const QRect& label, const QSize& picture, const QRect& screen);

}  // namespace kfbatch
