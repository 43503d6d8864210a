// The cameras whose RAW files the program develops: a fixed table of
// "<maker> <model>" entries (the supported-camera window lists it) and the
// look-up of a file's Make and Model in it.
#pragma once

#include <QString>

namespace kfcamera {

// The table of "<maker> <model>" entries in the order the list shows them;
// a maker's name holds no blank.
extern const char* const kRawCameras[];
extern const int kRawCameraCount;

// A camera as the program names it.
struct SCamera {
    QString maker;   // the table's spelling when the file's maker is one of its makers
    QString model;   // without the maker's name in front
    int entry = -1;  // index into kRawCameras, -1 when the table does not hold it

    bool known() const { return entry >= 0; }
    // "maker model", trimmed; empty when both are.
    QString name() const;
};

// Recognises a camera from the Make and Model texts of a file. The maker is
// one of the table's makers when the Make names it as a word or words
// ("NIKON CORPORATION", "Phase One A/S", "EASTMAN KODAK COMPANY"); other
// makers lose company suffixes and shouting capitals. The model loses a
// leading maker name ("Canon EOS 5D Mark III" -> "EOS 5D Mark III") and is
// then looked up among the maker's entries, whole or as one of the names
// an entry gives between " / ".
SCamera Recognise(const QString& make, const QString& model);

}  // namespace kfcamera
