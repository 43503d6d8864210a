// A photo's metadata, read here in the decoder from the bytes the session
// holds, beside its pixels: EXIF (with the camera's maker note where Exiv2
// keeps it), IPTC, XMP, the comment (a PNG's "Description" text among
// them) and the embedded colour profile. Exiv2 parses the container and
// writes what it understood into an .exv block; the program reads only
// that block: what Exiv2 wrote, never the file's own container.
//
// The colour profile goes into the block as the file holds it (outputs
// carry it byte for byte), once Little CMS has opened it here and read
// every tag it holds; beside the block comes the profile as Little CMS then
// saves it again, every tag written anew from what it read (a tag it cannot
// read is dropped). That copy is the one the program's own Little CMS
// reads (its colour space, description, primaries, conversions): it never
// parses the bytes of a photo's profile.
//
// What Exiv2 cannot read (XML it could not parse, an EXIF directory that
// points past its end) is left out and named in the notes; a part it read
// but cannot write into the block (a segment beyond 64 KB) and a profile
// Little CMS refuses are left out and said so as well (leftOut,
// profileRefused), so that a save can tell the user. The rest stays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decoder/freeimage_load.h"

namespace kfdec {

// Starts what the metadata libraries would otherwise set up, and may load
// from the file system, on their first use: Exiv2's XMP toolkit and its
// message handler, the character set conversions (iconv's modules) its
// readers use, and Little CMS's error handler. Called once when the
// process starts, before the session takes a photo: reading a photo's
// metadata afterwards opens no file.
void StartMetadataLibraries();

struct SMetadataRead {
    // The .exv block (the file's colour profile inside); empty when the file
    // holds nothing Exiv2 reads or the block could not be written.
    std::vector<uint8_t> exv;
    // The profile as Little CMS saved it again; empty when the block holds
    // none.
    std::vector<uint8_t> icc;
    // The file holds a colour profile Little CMS refuses (left out).
    bool profileRefused = false;
    // The parts read but left out of the block (kMetadataExif ...).
    uint32_t leftOut = 0;
    // A JPEG's JFIF density or a PNG's pHYs chunk in dots per inch; 0 when
    // the file states none in an absolute unit.
    double densityDpi = 0;
    // What was left out and why, one sentence each, for the program's log.
    std::string notes;
};

// The metadata of the file's bytes. `exvOnly`: the bytes are a stored block
// (a project keeps its photo's metadata so), no other container is read.
void ReadMetadata(const SFileBytes& file, bool exvOnly, SMetadataRead* out);

}  // namespace kfdec
