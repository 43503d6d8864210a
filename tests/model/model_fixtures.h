// Image files for the model tests, written with FreeImage into a temporary
// folder: 8/16-bit TIFF and PNG, JPEG with an EXIF block, float images.
#pragma once

#include <FreeImage.h>
#include <QByteArray>
#include <QString>
#include <sys/types.h>

#include <cstdint>

namespace kfmodeltest {

// EXIF content of a fixture; empty texts and negative numbers are left out.
struct SExifSpec {
    int orientation = -1;
    QString make, model, dateTime;
    int iso = -1;
    int xResolution = -1;
    // Degrees, minutes, seconds and reference letters; no GPS when latRef is empty.
    double lat[3] = {0, 0, 0}, lon[3] = {0, 0, 0};
    QString latRef, lonRef;
};

// "Exif\0\0" + little-endian TIFF structure with IFD0, Exif IFD and GPS IFD,
// as stored in a JPEG APP1 segment.
QByteArray BuildExifBlock(const SExifSpec& spec);

// Attaches the block as the bitmap's raw EXIF profile (written into JPEG files).
bool AttachExif(FIBITMAP* bmp, const QByteArray& block);

// Test pattern of w x h: a gradient with pixel (0, 0) set to the given
// 16-bit colour and a 32 x 32 marker block at the top-left corner.
// type: FIT_BITMAP (24 bits; the colour's high bytes), FIT_RGB16 or FIT_RGBF
// (colour / 65535).
FIBITMAP* MakePattern(FREE_IMAGE_TYPE type, int w, int h, const uint16_t first[3]);

// Saves and unloads; returns the path written (empty on failure).
QString SaveAndUnload(FIBITMAP* bmp, FREE_IMAGE_FORMAT fif, const QString& path, int flags = 0);

// Writes a minimal linear DNG (16-bit RGB, uncompressed, DNG tags) of w x h.
bool WriteLinearDng(const QString& path, int w, int h, const uint16_t first[3]);

// Writes MakePattern(FIT_RGB16, w, h, first) as a baseline little-endian RGB
// TIFF (16 bits, uncompressed, one strip) whose IFD0 carries the Orientation
// tag (274) with the given value; no tag when orientation <= 0. The pixels are
// stored as given (not turned).
bool WriteOrientedTiff(const QString& path, int w, int h, const uint16_t first[3], int orientation);

// A line of /proc/<pid>/status, without its name ("Seccomp:\t2" gives "2").
QByteArray ProcStatusValue(pid_t pid, const QByteArray& name);

// What a symbolic link of /proc says (a namespace's name and number).
QByteArray ProcLinkText(const QString& path);

}  // namespace kfmodeltest
