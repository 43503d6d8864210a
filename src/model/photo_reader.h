// Reading a photo file: the one way the program does it.
//
// Photo files are outside input, and the libraries that decode them
// (FreeImage with all its readers, jxrlib, OpenEXR, OpenJPEG, libwebp,
// LibRaw) are not hardened against damaged files. None of them reads a
// photo's bytes in this process: a decoder process (kf_decode, src/decoder)
// does, one photo per process, in a session over a socket
// (decoder/decode_protocol.h). The program opens the file (regular files
// only, without blocking) and hands the open descriptor over; the decoder
// tells the type, walks the file's structure and reads the header
// (decoder/photo_walk.h), the program judges the size, and only then asks
// for the pixels, all in the same decoder process. The program reads no
// byte of the photo itself. The pixels come back in a sealed shared memory
// block that the program checks (seals, size, every field of the
// description) before it maps it: the picture's bitmap is FreeImage's
// header over those very pages, copy-on-write, taken as the program's own
// once the block is sealed against writing (FreeImage_Unload gives them
// back). A picture that cannot be mapped so is copied into a bitmap of its
// own.
//
// A crash, an abort, a memory overrun, a call its confinement forbids
// (decoder/confinement.h), more processor time than the request may take
// or a stall (neither answering nor working for DecoderStallBoundMs) of the
// decoder ends that process only: the file is refused as damaged
// (EDamage::Undecodable), with a log line saying what happened. What the
// decoder writes (its libraries' messages, a sanitizer's report) goes to
// the program's log under the file's name. The user's stop (the core's
// abort flag) ends the decoder at once and refuses nothing. A decoder
// program that is missing or cannot start is no fault of the file's: its
// refusal says so (EDecoderAnswer::NoDecoder).
// A file that shrinks, grows, is written to or is replaced under its name
// while the decoder reads it (a shrink may end the decoder with a signal)
// is refused as changed while it was read, whatever the decoder said: the
// program compares the file as it finds it after each answer with the file
// it opened.
//
// One decoder process is kept started and waiting, so that a load does not
// wait for one to start; more are started when several loads run at once.
// They are forked by a decoder kept ready for that (the fork server, started
// at the first session and again when it ended), each still a child of the
// program and confined on its own. They end with the program.
#pragma once

#include <FreeImage.h>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>

#include "decoder/decode_protocol.h"

namespace kfload {

// Absolute path of kf_decode: next to the running program unless set (tests
// set it, or a stand-in).
QString DecodeProgram();
void SetDecodeProgram(const QString& absolutePath);

// Starts the decoder kept waiting, when none is (a load then finds it
// ready).
void KeepDecoderReady();
// Returns once the thread that starts decoders has nothing under way. A
// process forked without exec (a test's child) must not catch that thread
// inside the allocator: the child would wait on its lock forever.
void WaitForIdleDecoderPool();

// Decoder sessions (decoder processes) begun by this process so far.
quint64 DecoderSessionsBegun();

// Whether a decoder is forked by the fork server (decoder/fork_server.h,
// the default) or started as a program for each session. Either way one
// process serves one photo; where the server cannot start, every session
// starts the program (logged once).
void SetDecoderForkServer(bool on);
// The fork server's process id; -1 while there is none.
qint64 DecoderForkServer();

// A decoder that neither answers nor works (uses no processor time and
// waits for no disk) this long is ended: stopped, or stuck waiting for
// itself. Tests shorten it.
constexpr int kDecoderStallBoundMs = 10000;
int DecoderStallBoundMs();
void SetDecoderStallBoundMs(int ms);

// The processor time a decoder may use for one request, in seconds: 0 (the
// default) for the program's own bound, generous for the picture's size;
// tests set one.
void SetDecoderProcessorSeconds(int seconds);

// Whether a refusal because the decoder is missing or cannot start is the
// first since a decoder last answered: it is told in full once, later
// ones briefly.
bool FirstRefusalWithoutDecoder();

// While one lives, the readers of the calling thread also end their decoder
// when `*stop` turns true: a loader that gave up on the thread's file (a
// stop it took, or its time bound) ends the decoder at once, even when the
// core's abort flag is lowered again meanwhile.
class CStopScope {
public:
    explicit CStopScope(const std::atomic<bool>* stop);
    ~CStopScope();
    CStopScope(const CStopScope&) = delete;
    CStopScope& operator=(const CStopScope&) = delete;

private:
    const std::atomic<bool>* m_previous;
};

// What a request to the decoder came to.
enum class EDecoderAnswer {
    Ok,
    NotAnImage,      // no type it reads; or no picture came out of the file
    EndsEarly,       // the decoder ran out of the file's data before the picture's end
    TooLarge,        // more pixels than allowed
    Failed,          // the decoder crashed, hung, ran out of memory or time, broke its confinement or lied (logged)
    Stopped,         // the user's stop ended it
    Changed,         // the file changed while it was read (logged)
    NoDecoder,       // the decoder program is missing or cannot start (logged)
};

// The decoder's look at the file before its pixels: the verdict of its walk
// and, when it got as far as the header, the picture's size.
struct SInspected {
    kfdec::EVerdict verdict = kfdec::EVerdict::Holds;
    bool sized = false;
    qint64 width = 0, height = 0;
    QString reason;
};

// What the decoder said besides the picture.
struct SDecoderNotes {
    // The decoding library's report that the picture is not the file's
    // (its text in `reportText`).
    kfdec::EReportKind report = kfdec::EReportKind::None;
    QString reportText;
    kfdec::SRawDevelopment raw;
};

// One photo file, opened, and its decoder session.
class CPhotoReader {
public:
    // Opens the file: a regular file only (a pipe, a device or a folder is
    // not opened), by the name's bytes. The decoder starts with the first
    // request.
    explicit CPhotoReader(const QString& path);
    ~CPhotoReader();
    CPhotoReader(const CPhotoReader&) = delete;
    CPhotoReader& operator=(const CPhotoReader&) = delete;

    const QString& path() const { return m_path; }
    bool isOpen() const { return m_fd >= 0; }
    qint64 fileBytes() const { return m_fileBytes; }

    // The type by the file's content, else by its name. *byContent: the
    // bytes say what it is; *headerReader: the format's library reads the
    // size from the header without the pixels (for the others the decoder
    // reads the header itself, and only decoding proves the rest).
    EDecoderAnswer identify(int boundMs, FREE_IMAGE_FORMAT* type, bool* byContent, bool* headerReader);
    // What identify() found (FIF_UNKNOWN and false before).
    FREE_IMAGE_FORMAT type() const { return m_type; }
    bool headerReader() const { return m_headerReader; }
    // The decoder's look at the file after identify(): the walk of its
    // structure, the header's picture size and whether the file can hold
    // it (decoder/photo_walk.h), checked (*out is left as it is unless Ok).
    EDecoderAnswer inspect(int boundMs, SInspected* out);
    // Decodes the pixels without taking them (a proof that the file
    // decodes); a later pixels() of the same reader takes that picture.
    EDecoderAnswer check(int boundMs, qint64 maxPixels, SDecoderNotes* notes);
    // The decoded picture, or null with the reason in *answer. The decoder
    // ends with it.
    FIBITMAP* pixels(kfdec::EPurpose purpose, int boundMs, qint64 maxPixels, EDecoderAnswer* answer,
                     SDecoderNotes* notes, const kfdec::SRawOptions& raw = kfdec::SRawOptions());
    // The file's metadata as the decoder's Exiv2 wrote what it read (an
    // .exv block) and its colour profile as the decoder's Little CMS saved
    // it again (decoder/metadata_read.h), checked as outside input: a block
    // or profile larger than kfdec::kMaxMetadataBytes, or in a memory block
    // not sealed against every change, is refused (*exv and *icc empty,
    // logged). Asked before the pixels are delivered; for a file of no type
    // the decoder reads too (a project's stored block).
    EDecoderAnswer metadata(int boundMs, QByteArray* exv, QByteArray* icc, kfdec::SMetadataFacts* facts);
    // A new session with a new decoder for the same open file, after its
    // decoder ended (it crashed reading the metadata): the pixels are still
    // to be had. False when the new decoder does not read the file as the
    // first did.
    bool reopen(int boundMs);
    // Ends the session: the decoder process ends.
    void close();
    // The decoder process of the session; -1 when there is none.
    qint64 decoderProcess() const;

    struct SSession;

private:
    EDecoderAnswer exchange(const kfdec::SRequest& request, const QByteArray& name, int boundMs,
                            kfdec::SReply* reply, int* fd);
    // exchange(), and a file changed since it was opened refused as such.
    EDecoderAnswer ask(const kfdec::SRequest& request, const QByteArray& name, int boundMs, kfdec::SReply* reply,
                       int* fd);
    // What changed about the file since it was opened (its size, its last
    // change, or the file its name names); empty when nothing did.
    QString changeSinceOpen() const;
    // Ok once the answer (or the session's end) is there; else the decoder
    // has been ended and the answer says why.
    EDecoderAnswer waitForAnswer(int boundMs);
    // The session ended without an answer: the decoder's end, logged.
    EDecoderAnswer endWithoutAnswer(const QString& file);
    // The decoder took no request: NoDecoder when it could not begin, else
    // Ok (another one may be tried).
    EDecoderAnswer endOfUnanswered(const QString& file);
    // Ends the session for good (the decoder is gone), waiting a little for
    // the decoder process to end or not.
    void end(bool wait = true);
    void endSession(bool wait);

    QString m_path;
    int m_fd = -1;
    qint64 m_fileBytes = 0;
    // The file as it was opened: its last change and identity.
    qint64 m_changedSeconds = 0, m_changedNanoseconds = 0;
    quint64 m_device = 0, m_inode = 0;
    FREE_IMAGE_FORMAT m_type = FIF_UNKNOWN;
    bool m_headerReader = false;
    qint64 m_pixelsAhead = 0;      // the header's picture size in pixels (0: not read)
    std::unique_ptr<SSession> m_session;
    bool m_ended = false;  // the decoder is gone (failed, stopped or done)
};

}  // namespace kfload
