#include "files/video/quicktime_movie.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <vector>

#include "platform/safe_file.h"

namespace kf::files {

namespace {

// Big-endian writer with nested boxes whose sizes are filled in when the
// box is closed.
class CBoxWriter {
public:
    void u8(uint32_t v) { m_data.append(char(v & 0xFF)); }
    void u16(uint32_t v) {
        u8(v >> 8);
        u8(v);
    }
    void u32(uint32_t v) {
        u16(v >> 16);
        u16(v & 0xFFFF);
    }
    void zeros(int n) { m_data.append(QByteArray(n, '\0')); }
    void tag(const char* fourCc) { m_data.append(fourCc, 4); }
    void bytes(const QByteArray& b) { m_data.append(b); }
    // A counted string: its length byte, then the text.
    void pascal(const char* text) {
        const QByteArray b(text);
        u8(uint32_t(b.size()));
        bytes(b);
    }
    // The 3 x 3 identity matrix of 16.16 and 2.30 values.
    void identityMatrix() {
        const uint32_t m[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
        for (uint32_t v : m) u32(v);
    }
    void open(const char* type) {
        m_open.push_back(m_data.size());
        u32(0);
        tag(type);
    }
    void close() {
        const qsizetype start = m_open.back();
        m_open.pop_back();
        const uint32_t size = uint32_t(m_data.size() - start);
        for (int i = 0; i < 4; ++i) m_data[start + i] = char((size >> (24 - 8 * i)) & 0xFF);
    }
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
    std::vector<qsizetype> m_open;
};

QByteArray fixedProgramText(const QByteArray& text) {
    QByteArray t = text.left(kMovieProgramTextBytes);
    while (t.size() < kMovieProgramTextBytes) t.append(' ');
    return t;
}

void fail(QString* error, const QString& text) {
    if (error) *error = text;
}

}  // namespace

uint32_t MovieDuration(int samples) {
    const uint64_t media = uint64_t(std::max(samples, 0)) * kSampleDuration;
    return uint32_t((media * kMovieTimeScale + kMediaTimeScale - 1) / kMediaTimeScale);
}

QByteArray QuickTimeHeader(uint32_t payload) {
    CBoxWriter w;
    w.open("ftyp");
    w.tag("qt  ");
    w.u32(512);
    w.tag("qt  ");
    w.close();
    w.open("wide");
    w.close();
    // The mdat header counts its own 8 bytes and the frames that follow.
    w.u32(payload + 8);
    w.tag("mdat");
    return w.data();
}

QByteArray QuickTimeMovieBox(const QList<uint32_t>& sampleSizes, int width, int height,
                             const QByteArray& programText) {
    const uint32_t samples = uint32_t(sampleSizes.size());
    const uint32_t duration = MovieDuration(int(samples));
    CBoxWriter w;
    w.open("moov");

    w.open("mvhd");
    w.u32(0);  // version, flags
    w.u32(0);  // creation time
    w.u32(0);  // modification time
    w.u32(kMovieTimeScale);
    w.u32(duration);
    w.u32(0x00010000);  // preferred rate 1.0
    w.u16(0x0100);      // preferred volume 1.0
    w.zeros(10);
    w.identityMatrix();
    w.zeros(24);  // preview time and duration, poster, selection time and duration, current time
    w.u32(2);     // next track id
    w.close();

    w.open("trak");
    w.open("tkhd");
    w.u32(3);  // version 0, flags: enabled, in movie
    w.u32(0);
    w.u32(0);
    w.u32(1);  // track id
    w.u32(0);
    w.u32(duration);
    w.zeros(8);
    w.u16(0);  // layer
    w.u16(0);  // alternate group
    w.u16(0);  // volume
    w.u16(0);
    w.identityMatrix();
    w.u32(uint32_t(width) << 16);
    w.u32(uint32_t(height) << 16);
    w.close();

    w.open("edts");
    w.open("elst");
    w.u32(0);
    w.u32(1);
    w.u32(duration);    // track duration
    w.u32(0);           // media time
    w.u32(0x00010000);  // media rate 1.0
    w.close();
    w.close();

    w.open("mdia");
    w.open("mdhd");
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.u32(kMediaTimeScale);
    w.u32(samples * kSampleDuration);
    w.u16(0);  // language
    w.u16(0);  // quality
    w.close();

    w.open("hdlr");
    w.u32(0);
    w.tag("mhlr");
    w.tag("vide");
    w.zeros(12);  // manufacturer, flags, flags mask
    w.pascal("VideoHandler");
    w.close();

    w.open("minf");
    w.open("vmhd");
    w.u32(1);  // version 0, flags 1
    w.u16(0);  // graphics mode
    w.zeros(6);
    w.close();

    w.open("hdlr");
    w.u32(0);
    w.tag("dhlr");
    w.tag("url ");
    w.zeros(12);
    w.pascal("DataHandler");
    w.close();

    w.open("dinf");
    w.open("dref");
    w.u32(0);
    w.u32(1);
    w.u32(12);
    w.tag("url ");
    w.u32(1);  // version 0, flags 1: the data are in this file
    w.close();
    w.close();

    w.open("stbl");
    w.open("stsd");
    w.u32(0);
    w.u32(1);
    w.open("jpeg");
    w.zeros(6);
    w.u16(1);  // data reference index
    w.u16(0);  // version
    w.u16(0);  // revision
    w.tag(kMovieVendor);
    w.u32(512);  // temporal quality
    w.u32(512);  // spatial quality
    w.u16(uint32_t(width));
    w.u16(uint32_t(height));
    w.u32(72u << 16);  // horizontal resolution
    w.u32(72u << 16);  // vertical resolution
    w.u32(0);          // data size
    w.u16(1);          // frames per sample
    w.zeros(32);       // compressor name
    w.u16(24);         // depth
    w.u16(0xFFFF);     // colour table id -1
    w.close();
    w.close();

    w.open("stts");
    w.u32(0);
    w.u32(1);
    w.u32(samples);
    w.u32(kSampleDuration);
    w.close();

    w.open("stsc");
    w.u32(0);
    w.u32(1);
    w.u32(1);  // first chunk
    w.u32(samples);
    w.u32(1);  // sample description
    w.close();

    w.open("stsz");
    w.u32(0);
    w.u32(0);  // sizes differ: one entry each
    w.u32(samples);
    for (uint32_t s : sampleSizes) w.u32(s);
    w.close();

    w.open("stco");
    w.u32(0);
    w.u32(1);
    w.u32(kMovieHeaderBytes);  // the one chunk starts right after the mdat header
    w.close();
    w.close();  // stbl
    w.close();  // minf
    w.close();  // mdia
    w.close();  // trak

    w.open("udta");
    static const char kSoftware[4] = {char(0xA9), 's', 'w', 'r'};
    w.open(kSoftware);
    w.u16(kMovieProgramTextBytes);
    w.u16(0x55C4);  // language
    w.bytes(fixedProgramText(programText));
    w.close();
    w.close();

    w.close();  // moov
    return w.data();
}

bool WriteQuickTimeMovie(const QString& path, const QStringList& frameFiles, int width, int height,
                         const QByteArray& programText, QString* error) {
    if (frameFiles.isEmpty()) {
        fail(error, QStringLiteral("no frames"));
        return false;
    }
    QList<uint32_t> sizes;
    uint64_t total = 0;
    for (const QString& f : frameFiles) {
        const QFileInfo info(f);
        // An empty or missing frame would leave a sample no player can decode.
        if (!info.isFile() || info.size() <= 0) {
            fail(error, QStringLiteral("frame missing or empty: ") + f);
            return false;
        }
        total += uint64_t(info.size());
        sizes.append(uint32_t(std::min<qint64>(info.size(), std::numeric_limits<uint32_t>::max())));
    }
    if (total > uint64_t(std::numeric_limits<uint32_t>::max()) - 8 - kMovieHeaderBytes) {
        fail(error, QStringLiteral("frames too large for the container"));
        return false;
    }

    // Streamed: a frame at a time, never the whole movie in memory. The
    // user named the movie, so a link standing at that name is replaced by
    // it (the link, not what it points to).
    kf::platform::removeAbandonedTemporaryFiles(QFileInfo(path).absolutePath());
    kf::platform::CSafeFileWriter out(path);
    out.setReplaceLink(true);
    if (!out.open()) {
        fail(error, out.errorText());
        return false;
    }
    const QByteArray header = QuickTimeHeader(uint32_t(total));
    bool ok = out.write(header.constData(), header.size());
    for (int i = 0; ok && i < frameFiles.size(); ++i) {
        QFile in;
        if (kf::platform::openRegularFile(frameFiles.at(i), std::numeric_limits<int64_t>::max(), &in) !=
            kf::platform::FileRead::Ok) {
            fail(error, QStringLiteral("frame unreadable: ") + frameFiles.at(i));
            return false;
        }
        const QByteArray data = in.readAll();
        // The size recorded in the sample table must be the size copied.
        if (data.size() != qsizetype(sizes.at(i))) {
            fail(error, QStringLiteral("frame changed while writing: ") + frameFiles.at(i));
            return false;
        }
        ok = out.write(data.constData(), data.size());
    }
    const QByteArray moov = QuickTimeMovieBox(sizes, width, height, programText);
    ok = ok && out.write(moov.constData(), moov.size()) && out.commit();
    if (!ok) {
        fail(error, out.errorText());
        return false;
    }
    return true;
}

}  // namespace kf::files
