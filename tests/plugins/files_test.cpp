/*
 * Checks the file side of the exchange with the external program: image names, image headers,
 * opening and closing of files, and the XML description of a hand-off. The file tests work on real
 * files in the test runtime folder, and each header case overwrites the same file, so it must be
 * closed before its bytes are read back. Most failures show as an OSErr code or a descriptor of
 * -1, but the exact read and write helpers throw EError on bad arguments.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "plugin_test_support.h"
#include "plugins/common/exchange.h"
#include "plugins/common/lif.h"
#include "plugins/common/piutil.h"

using namespace kfpi;
using kfpitest::ReadFile;

// The folder part goes, up to the last slash or backslash, then the ending after the last dot.
// Remaining dots, spaces and non-ASCII bytes become underscores, one per byte: the two letters in
// the fourth case take two UTF-8 bytes each, hence four underscores. If no stem is left, the
// result is empty, without an ending.
TEST(ExchangeNames, ExportNamesFromTheDocument) {
    struct Case {
        std::string filename;
        bool pfm;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Holiday photo.final.tif", false, "Holiday_photo_final.ppm"},
        {"C:\\Bilder\\Beach.psd", false, "Beach.ppm"},
        {"/home/a/Beach.psd", true, "Beach.pfm"},
        {"Grüße+(1)-x.psd", false, "Gr____e+(1)-x.ppm"},
        {"NoDot", false, "NoDot.ppm"},
        {".tif", false, ""},
        {"", false, ""},
        {"folder\\", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filename);
        unsigned char pascal[256] = {};
        // A Pascal string holds its length in the first byte, so a case name may have at most 255
        // bytes.
        pascal[0] = uint8_t(c.filename.size());
        std::copy(c.filename.begin(), c.filename.end(), pascal + 1);
        EXPECT_EQ(ExportImageName(pascal, c.pfm), c.expected);
    }
    EXPECT_EQ(FilterImageName(false), "Unknown.ppm");
    EXPECT_EQ(FilterResultName(true), "Unknown_Processed.pfm");
    EXPECT_EQ(JoinPath("", "a"), "a");
    EXPECT_EQ(JoinPath("/x/", "a"), "/x/a");
    EXPECT_EQ(JoinPath("/x", "a"), "/x/a");
    // An empty path stays empty; a slash added here would turn it into the root folder.
    EXPECT_EQ(AddTrailingSlash(""), "");
    // Just one slash is removed, even if several follow each other.
    EXPECT_EQ(RemoveTrailingSlash("/x//"), "/x/");
}

TEST(ExchangeFiles, HeadersWrittenAndReadBack) {
    const std::string path = kfpitest::Runtime() + "/header-test";
    struct Case {
        SPnmHeader header;
        size_t limit;
        // With a null scale the header's last number is written as an integer; otherwise this text
        // takes its place.
        const char* scale;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {{"P6", 640, 480, 65535}, 32, nullptr, "P6\n640\n480\n65535\n"},
        {{"PF", 2, 3, -1}, 32, nullptr, "PF\n2\n3\n-1\n"},
        {{"PF", 2, 3, -1}, 31, "-1.0000", "PF\n2\n3\n-1.0000\n"},
    };
    for (const Case& c : cases) {
        int fd = OpenForWriting(path);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(WriteHeader(fd, c.header, c.limit, c.scale), noErr);
        ASSERT_TRUE(CloseFile(&fd));
        // CloseFile resets the caller's variable, so a closed descriptor number cannot be used
        // again by mistake.
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(ReadFile(path), c.bytes);
        fd = OpenForReading(path);
        SPnmHeader back;
        EXPECT_EQ(ReadHeader(fd, &back), noErr);
        EXPECT_TRUE(SameHeader(back, c.header)) << c.bytes;  // "-1.0000" reads as -1 too
        CloseFile(&fd);
    }
    // A token at the limit is refused.
    int fd = OpenForWriting(path);
    // A token must be shorter than the limit: 31 characters fail at 31 and pass at 32.
    EXPECT_EQ(WriteHeader(fd, SPnmHeader{std::string(31, 'P'), 1, 1, 1}, 31), paramErr);
    EXPECT_EQ(WriteHeader(fd, SPnmHeader{std::string(31, 'P'), 1, 1, 1}, 32), noErr);
    CloseFile(&fd);

    struct ReadCase {
        std::string bytes;
        OSErr code;
        int32_t width;
    };
    // Each single white-space character ends a token, so a doubled line feed yields an empty one,
    // which reads as 0. A negative width also reads as 0 with noErr, so callers cannot take noErr
    // as proof of a usable size.
    const std::vector<ReadCase> reads = {
        {"P6\n\n2\n3\n65535\n", noErr, 0},  // a second line feed: empty width token
        {"P6 7 8 65535 ", noErr, 7},
        {"P6\n-5\n8\n65535\n", noErr, 0},
        {"P6\n640", paramErr, 0},  // ends inside the header
        {std::string(40, 'x') + "\n", paramErr, 0},
    };
    for (const ReadCase& r : reads) {
        kfpitest::WriteFile(path, r.bytes);
        fd = OpenForReading(path);
        SPnmHeader h;
        EXPECT_EQ(ReadHeader(fd, &h), r.code) << r.bytes;
        // The width is compared only after a successful read; the 0 in the failing rows is a
        // filler.
        if (r.code == noErr) {
            EXPECT_EQ(h.width, r.width) << r.bytes;
        }
        CloseFile(&fd);
    }
    EXPECT_THROW(WriteExactly(-1, "x", 1), EError);
    EXPECT_THROW(ReadExactly(0, nullptr, 1), EError);
    int closed = -1;
    // Closing a descriptor that is already -1 counts as success.
    EXPECT_TRUE(CloseFile(&closed));
    ::unlink(path.c_str());
}

TEST(ExchangeFiles, OnlyRegularFilesAreOpenedForReading) {
    // A pipe in the result file's place must not hang the host program, nor
    // may a device or a link lead the read elsewhere.
    const std::string folder = kfpitest::Runtime();
    const std::string fifo = folder + "/result_fifo.ppm";
    const std::string link = folder + "/result_link.ppm";
    const std::string plain = folder + "/result_plain.ppm";
    ::unlink(fifo.c_str());
    ::unlink(link.c_str());
    // mkfifo and symlink fail if the path exists, which is why leftovers are removed first.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
    kfpitest::WriteFile(plain, "P6\n1\n1\n255\n");
    // A pipe, a link to a device, a folder and a device itself. Nothing writes to the pipe, so a
    // blocking open would hang this test instead of failing it.
    for (const std::string& path : {fifo, link, folder, std::string("/dev/zero")})
        EXPECT_EQ(OpenForReading(path), -1) << path;
    // The counterpart: a regular file in the same folder opens, so the refusals above depend on
    // the file type.
    int fd = OpenForReading(plain);
    EXPECT_GE(fd, 0);
    CloseFile(&fd);
    for (const std::string& path : {fifo, link, plain}) ::unlink(path.c_str());
}

// Without the flag, a program started through exec would inherit the open file. It belongs to each
// descriptor, so opening for writing and for reading are checked separately.
TEST(ExchangeFiles, DescriptorsAreClosedOnExec) {
    const std::string path = kfpitest::Runtime() + "/cloexec";
    int fd = OpenForWriting(path);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    CloseFile(&fd);
    fd = OpenForReading(path);
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    CloseFile(&fd);
    ::unlink(path.c_str());
}

TEST(HandOffDescription, ThirteenLinesByteForByte) {
    const std::string expected8 =
        "<?xml version=\"1.0\"?>\r\n"
        "<General>\r\n"
        "<SourceApplication>Photoshop</SourceApplication>\r\n"
        "<PluginType>FILTER</PluginType>\r\n"
        "<ImageCount>1</ImageCount>\r\n"
        "<ImportPath>/run/user/1000/keenframefilter</ImportPath>\r\n"
        "<SourcePath>NA</SourcePath>\r\n"
        "<ImageList>\r\n"
        "<Image0000>Unknown.ppm</Image0000>\r\n"
        "</ImageList>\r\n"
        "<ExportPath>/run/user/1000/keenframefilter</ExportPath>\r\n"
        "<ExportImage>Unknown_Processed.ppm</ExportImage>\r\n"
        "</General>\r\n";
    // The slash at the end of the folder is dropped in both path elements; the call further down
    // passes the folder without one and expects the same form.
    EXPECT_EQ(DescriptionText(1, "/run/user/1000/keenframefilter/", false), expected8);

    std::string expected32 = expected8;
    for (const char* from : {"Unknown.ppm", "Unknown_Processed.ppm"}) {
        std::string f = from;
        const size_t at = expected32.find(f);
        // Replaces the last three characters of the name found. The first name does not match
        // inside the second, because an underscore follows "Unknown" there.
        expected32.replace(at + f.size() - 3, 3, "pfm");
    }
    EXPECT_EQ(DescriptionText(1, "/run/user/1000/keenframefilter", true), expected32);

    // A folder with "&" and "<" stays well-formed.
    const std::string odd = DescriptionText(1, "/home/R&D <x>/keenframefilter", false);
    EXPECT_NE(odd.find("<ImportPath>/home/R&amp;D &lt;x&gt;/keenframefilter</ImportPath>\r\n"), std::string::npos);
    EXPECT_NE(odd.find("<ExportPath>/home/R&amp;D &lt;x&gt;/keenframefilter</ExportPath>\r\n"), std::string::npos);
    // The std::string wrapper makes this a comparison of text, not of pointers. A number without a
    // known kind gives UNKNOWN.
    EXPECT_EQ(std::string(PluginKindText(0)), "EXPORT");
    EXPECT_EQ(std::string(PluginKindText(7)), "UNKNOWN");

    // Written into the exchange folder.
    std::string path;
    // The remaining checks need the path filled in by this call, so a failure ends the test.
    ASSERT_EQ(WriteDescription(1, false, &path), noErr);
    EXPECT_EQ(path, kfpitest::ExchangeFolder(kFilterFolder) + "/Data.lif");
    EXPECT_EQ(ReadFile(path), DescriptionText(1, kfpitest::ExchangeFolder(kFilterFolder), false));
}
