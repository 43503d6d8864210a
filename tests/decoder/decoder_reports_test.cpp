/*
 * Checks how decoder messages are graded, and that libtiff's own messages get through to a
 * callback. The first test is a plain table run through ClassifyDecoderMessage, with no picture
 * decoded. The second builds tiny TIFF files in memory, loads them while `hear` is installed, and
 * grades what was collected with that same classifier. The two halves meet in the global g_heard,
 * so the order counts: the route is set before a load, and the list is emptied before each file.
 */
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <string>
#include <vector>

#include <QByteArray>
#include <QtEndian>

#include "decoder/decoder_reports.h"
#include "decoder/freeimage_load.h"

namespace decoder_reports_test {

// ---- the decoders' messages ----

// Messages as the libraries print them, the image library's own among them.
TEST(DecoderReports, MessagesAreClassifiedAsTheLibrariesPrintThem) {
    using kfdec::EReport;
    struct Case {
        FREE_IMAGE_FORMAT type;
        const char* message;
        EReport report;
    };
    // The rows come in near pairs because a prefix alone does not settle the grade: "Corrupt JPEG
    // data:" is a Note with extraneous bytes but MissingData with a bad Huffman code, and "CRC
    // error" is a Note for pHYs but WrongPixels for IDAT. A change to the matching has to keep
    // both sides of such pairs apart. The last two rows pin a null message to Note.
    const Case cases[] = {
        // libtiff, with the module it names.
        {FIF_TIFF, "TIFFFieldWithTag: Internal error, unknown tag 0x829a", EReport::Note},
        {FIF_TIFF, "TIFFReadDirectory: Unknown field with tag 317 (0x13d) encountered", EReport::Note},
        {FIF_TIFF, "TIFFFetchNormalTag: ASCII value for tag \"ImageDescription\" does not end in null byte. Forcing it to be null",
         EReport::Note},
        {FIF_TIFF, "TIFFReadDirectory: Incorrect count for \"ColorMap\"; tag ignored", EReport::Note},
        {FIF_TIFF, "TIFFReadDirectory: Bogus \"StripByteCounts\" field, ignoring and calculating from imagelength",
         EReport::Note},
        // Offsets dropped for a count short of the strips or tiles; a
        // single strip's byte count dropped so is worked out and reads whole.
        {FIF_TIFF, "TIFFFetchStripThing: Incorrect count for \"StripOffsets\"; tag ignored", EReport::WrongPixels},
        {FIF_TIFF, "TIFFFetchStripThing: Incorrect count for \"TileOffsets\"; tag ignored", EReport::WrongPixels},
        {FIF_TIFF, "TIFFFetchStripThing: Incorrect count for \"StripByteCounts\"; tag ignored", EReport::Note},
        {FIF_TIFF, "TIFFFillStrip: Invalid strip byte count 0, strip 8", EReport::WrongPixels},
        {FIF_TIFF, "TIFFFillTile: 0: Invalid tile byte count, tile 3", EReport::WrongPixels},
        {FIF_TIFF, "Compression scheme 4097 strip decoding is not implemented", EReport::WrongPixels},
        {FIF_TIFF, "Sorry, requested compression method is not configured", EReport::WrongPixels},
        {FIF_TIFF, "Using code not yet in table", EReport::WrongPixels},
        {FIF_TIFF, "LZWDecode: Corrupted LZW table at scanline 96", EReport::WrongPixels},
        {FIF_TIFF, "ZIPDecode: Decoding error at scanline 144", EReport::WrongPixels},
        {FIF_TIFF, "LZWDecode: Not enough data at scanline 336 (short 2 bytes)", EReport::MissingData},
        {FIF_TIFF, "LZWDecode: LZWDecode: Strip 37 not terminated with EOI code", EReport::MissingData},
        {FIF_TIFF, "TIFFFillStrip: Read error on strip 12; got 100 bytes, expected 3072", EReport::MissingData},
        {FIF_TIFF, "PackBitsDecode: Not enough data for scanline 40", EReport::MissingData},
        {FIF_TIFF, "Warning: parsing error. Image may be incomplete or contain invalid data !", EReport::WrongPixels},
        // libjpeg inside libtiff, for a strip of a JPEG-compressed TIFF.
        {FIF_TIFF, "Premature end of JPEG file", EReport::MissingData},
        // libjpeg.
        {FIF_JPEG, "Corrupt JPEG data: 39 extraneous bytes before marker 0xd9", EReport::Note},
        {FIF_JPEG, "Warning: unknown JFIF revision number 1.03", EReport::Note},
        {FIF_JPEG, "Premature end of JPEG file", EReport::MissingData},
        {FIF_JPEG, "Corrupt JPEG data: premature end of data segment", EReport::MissingData},
        {FIF_JPEG, "Corrupt JPEG data: bad Huffman code", EReport::MissingData},
        {FIF_JPEG, "Corrupt JPEG data: found marker 0xd9 instead of RST3", EReport::MissingData},
        // A marker it does not know, which the image library passes over.
        {FIF_JPEG, "Unsupported marker type 0x80", EReport::WrongPixels},
        // libpng names the chunk.
        {FIF_PNG, "pHYs: CRC error", EReport::Note},
        {FIF_PNG, "tEXt: CRC error", EReport::Note},
        {FIF_PNG, "iCCP: known incorrect sRGB profile", EReport::Note},
        {FIF_PNG, "IDAT: Extra compressed data", EReport::Note},
        {FIF_PNG, "IDAT: CRC error", EReport::WrongPixels},
        {FIF_PNG, "IDAT: invalid literal/lengths set", EReport::WrongPixels},
        {FIF_PNG, "bad adaptive filter value", EReport::WrongPixels},
        {FIF_PNG, "Not enough image data", EReport::MissingData},
        {FIF_PNG, "Read error: invalid or corrupted PNG file", EReport::MissingData},
        {FIF_PNG, "Read Error", EReport::MissingData},
        // The image library's other readers.
        {FIF_PSD, "Warning: file header reserved member is not equal to zero", EReport::Note},
        {FIF_PSD, "This file contains damaged data causing an unexpected end-of-file - stop reading resources",
         EReport::MissingData},
        {FIF_PSD, "Error in Image Resource", EReport::WrongPixels},
        {FIF_BMP, "Error encountered while decoding RLE8 BMP data", EReport::WrongPixels},
        {FIF_GIF, "Invalid GIF block found", EReport::WrongPixels},
        {FIF_HDR, "RGBE bad file format: bad scanline data", EReport::WrongPixels},
        {FIF_J2K, "Error: Stream too short", EReport::MissingData},
        {FIF_J2K, "Error: Tile part length size inconsistent with stream length", EReport::MissingData},
        {FIF_J2K, "Warning: Unknown marker", EReport::Note},
        {FIF_EXR, "Error reading pixel data from image file \"x.exr\". Unexpected data block y coordinate.",
         EReport::WrongPixels},
        {FIF_WEBP, "Failed to decode image!", EReport::WrongPixels},
        {FIF_TIFF, nullptr, EReport::Note},
        {FIF_JPEG, nullptr, EReport::Note},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it. The grades are
    // compared as ints, which a failure prints as numbers, and a null message is swapped for
    // "(none)" because a null char pointer must not be streamed.
    for (const Case& c : cases)
        EXPECT_EQ(int(kfdec::ClassifyDecoderMessage(c.type, c.message)), int(c.report))
            << FreeImage_GetFormatFromFIF(c.type) << ": " << (c.message ? c.message : "(none)");
}

// ---- libtiff's messages reach the receiver ----

template <typename T>
QByteArray le(T v) {
    // The array gets its full size first, since qToLittleEndian writes sizeof(T) bytes straight
    // through the pointer. T alone sets the width: 24 as uint32_t gives 18 00 00 00, and 4097 as
    // uint16_t gives 01 10.
    QByteArray d(sizeof(T), '\0');
    qToLittleEndian(v, d.data());
    return d;
}

// An 8 x 2 grey TIFF in one strip whose Compression tag holds `compression`
// (the strip's bytes as they are).
QByteArray grey8x2Tiff(uint16_t compression) {
    const int w = 8, h = 2;
    QByteArray pixels;
    // Values run from 0 to 15 * 16 = 240, so each fits in one byte and no two pixels are alike.
    for (int i = 0; i < w * h; ++i) pixels.append(char(i * 16));
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    // The pixels follow the 8-byte header directly: 4 bytes of signature and 4 of directory
    // offset.
    const uint32_t dataAt = 8;
    // Kept in ascending tag order, as TIFF requires of a directory. Rows per strip equals the
    // height, so there is one strip, and its offset and byte count fit in their entries without
    // separate arrays.
    const std::vector<Entry> entries = {
        {256, 3, 1, uint32_t(w)},  {257, 3, 1, uint32_t(h)},          {258, 3, 1, 8},
        {259, 3, 1, compression},  {262, 3, 1, 1},                     {273, 4, 1, dataAt},
        {277, 3, 1, 1},            {278, 3, 1, uint32_t(h)},           {279, 4, 1, uint32_t(pixels.size())},
    };
    // The length is given because the signature ends in a zero byte, which a plain C string would
    // lose.
    QByteArray d("II*\0", 4);
    // The directory comes after the pixels, at 8 + 16 = 24, an even offset as TIFF asks.
    d += le<uint32_t>(dataAt + uint32_t(pixels.size()));
    d += pixels;
    d += le<uint16_t>(uint16_t(entries.size()));
    for (const Entry& e : entries) {
        d += le<uint16_t>(e.tag);
        d += le<uint16_t>(e.type);
        d += le<uint32_t>(e.count);
        // A 16-bit value sits in the first two bytes of the 4-byte field and the rest is padding,
        // so each entry stays 12 bytes long. Compression 4097 becomes 01 10 00 00.
        d += e.type == 3 ? le<uint16_t>(uint16_t(e.value)) + QByteArray(2, '\0') : le<uint32_t>(e.value);
    }
    // A zero offset to the next directory ends the chain, so the file holds one picture.
    d += le<uint32_t>(0);
    return d;
}

std::vector<std::string> g_heard;
// DLL_CALLCONV has to stay, as the function's address is handed over as a callback with that
// calling convention. The text is copied into a std::string, so it can be read after the load
// returns, and null is filtered out because a std::string cannot be built from it.
void DLL_CALLCONV hear(FREE_IMAGE_FORMAT type, const char* message) {
    if (type == FIF_TIFF && message) g_heard.push_back(message);
}

// The image library drops libtiff's messages; routed, the one saying a
// strip cannot be decoded reaches the receiver and refuses the picture,
// where the library alone gives it black without a word.
TEST(DecoderReports, TiffLibraryMessagesReachTheReceiver) {
    // Stops the test here on failure, as the second case depends on messages arriving in `hear`.
    ASSERT_TRUE(kfdec::RouteTiffMessages(hear));
    struct Case {
        uint16_t compression;
        kfdec::EReport worst;
    };
    // Both files carry the same raw pixel bytes and differ only in the Compression tag, so a
    // different grade can come only from that tag.
    const Case cases[] = {
        {1, kfdec::EReport::Note},            // whole: nothing said about the pixels
        {4097, kfdec::EReport::WrongPixels},  // a compression no decoder knows
    };
    for (const Case& c : cases) {
        // Otherwise messages from the previous file would count towards this one.
        g_heard.clear();
        const QByteArray file = grey8x2Tiff(c.compression);
        // A view onto the bytes of `file`, not a copy, so `file` has to outlive the load.
        const kfdec::SFileBytes bytes{reinterpret_cast<const uint8_t*>(file.constData()), uint64_t(file.size())};
        FIBITMAP* bmp = kfdec::LoadBitmap(FIF_TIFF, bytes, 0);
        // Either outcome of the load is accepted, a bitmap or null; the test judges the messages
        // alone.
        if (bmp) FreeImage_Unload(bmp);
        kfdec::EReport worst = kfdec::EReport::Note;
        for (const std::string& m : g_heard) {
            const kfdec::EReport r = kfdec::ClassifyDecoderMessage(FIF_TIFF, m.c_str());
            // A Note heard after a graver message leaves that grade in place. With nothing heard,
            // the result stays Note.
            if (r != kfdec::EReport::Note) worst = r;
        }
        EXPECT_EQ(int(worst), int(c.worst)) << "compression " << c.compression << ", heard " << g_heard.size();
        // The uncompressed file may be silent or draw mere notes, so a message is demanded only
        // where the pixels are at stake.
        if (c.worst != kfdec::EReport::Note) {
            EXPECT_FALSE(g_heard.empty());
        }
    }
    // The checks in the loop are all EXPECT, which do not return, so this is reached even after a
    // mismatch and `hear` is not left as the receiver passed last.
    kfdec::RouteTiffMessages(nullptr);
}

}  // namespace decoder_reports_test
