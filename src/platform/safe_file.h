// Writing and reading files in folders other people can hand us (received
// projects, settings folders, presets) without being led elsewhere.
//
// Writing: the new content goes to a hidden temporary file in the target's
// own folder (created exclusively, never through a link), is flushed to the
// disk and renamed over the target in one step. A link or anything but a
// regular file in the target's place is refused by default: in a folder
// someone handed over, a link may lead anywhere. The program's own per-user
// files follow a link the user made (dotfile managers keep settings files
// elsewhere and link them in): a link to a regular file of the user's has
// that file replaced in its own folder, the link stays; a link to anything
// else is refused. An interrupted write leaves the old file and at most a
// temporary file, which the journal of temporary files names: every
// temporary file is recorded before it has its name, so that no kill
// leaves one the next start does not know of. Where the file system can
// (O_TMPFILE), the file is made without a name, recorded with its device,
// inode and birth time, and only then linked under its name; elsewhere its
// name is recorded as pending before the file is created under it, and its
// identity once it exists. A record is marked done when the file is renamed
// or removed; only a recorded file that is still the very file recorded
// (for a pending record: an empty file of the user's, for the owner alone,
// made after the record) is ever cleaned up, so a user's file that merely
// looks like a temporary name is never touched.
//
// Reading: files are read only when they are regular files within a size
// bound; a pipe, a device or a huge file is refused without blocking (and
// without being opened, as far as a look at it beforehand tells). The
// program's own per-user files follow a link to a regular file as well, and
// refuse a link that leads nowhere; each refusal leaves a log line naming
// the file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>

#include "platform/runtime_folder.h"

namespace kf::platform {

enum class FileWrite {
    Ok,
    TargetIsLink,
    TargetNotRegular,
    CannotCreate,
    WriteFailed,
    ReplaceFailed,
    SourceUnreadable,
    // A link the writer would follow leads to nothing, round in a circle, to
    // another user's file, or changed while the file was written.
    LinkNotFollowed,
    // An INI file to update is beyond the bound of the readers: its other
    // keys cannot be kept, so it is not replaced.
    TargetTooLarge
};

// What a write does with a symbolic link in the target's place.
enum class LinkAtTarget {
    // Refused, left as it is (files in folders others hand us).
    Refuse,
    // The link itself is replaced by the new file, its pointee stays (a file
    // the user chose to write, as a picture saved over a linked name).
    Replace,
    // Followed (the program's own per-user files): when the link leads to a
    // regular file of this user, that file is replaced, in one step, by a
    // temporary file made in its own folder; the link stays. A link to
    // anything else is refused.
    Follow
};

// A text for the log and for messages naming the file: "<path>: <reason>".
QString describe(FileWrite result, const QString& path);

class CSafeFileWriter {
public:
    explicit CSafeFileWriter(QString path);
    ~CSafeFileWriter();  // an uncommitted temporary file is removed
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    // What happens to a link in the target's place (refused unless set).
    void setLinkAtTarget(LinkAtTarget links) { m_links = links; }
    // A link in the target's place is replaced by the new file (the link
    // itself, its pointee stays untouched) instead of refused: for a file
    // the user chose to write, as a picture saved over a linked name.
    void setReplaceLink(bool replace) { m_links = replace ? LinkAtTarget::Replace : LinkAtTarget::Refuse; }
    // Durable (the default): the new file and its folder are on the disk
    // before commit() returns. Not durable: still replaced in one step, so
    // a crash of the program never leaves half a file, but without waiting
    // for the disk; for files rewritten very often that may lose the last
    // change when the machine stops.
    void setDurable(bool durable) { m_durable = durable; }
    // Checks the target and creates the temporary file, locked against
    // removeAbandonedTemporaryFiles while this writer lives. The new file
    // gets the permissions of the one it replaces (an ordinary file's
    // otherwise).
    bool open();
    bool write(const void* data, int64_t bytes);
    // For writers that open files by name (QSettings): the file to write,
    // valid after open(); it starts with what write() wrote. commit() takes
    // whatever it holds. A scratch file in a folder of its own within the
    // process's scratch folder (processScratchFolder(): private, locked while
    // the process lives, removed by the next process when a kill left it),
    // never the temporary file beside the target: that one stays open and
    // locked by this writer, the very file its journal record names, while a
    // writer by name is free to replace the scratch file (as the settings
    // library does). Empty when no scratch folder can be made.
    QString temporaryPath() const;
    // Empties the temporary file and forgets the scratch file (after a writer
    // by name used it as scratch space, as to let the settings library
    // encode values) so that write() starts afresh.
    bool restart();
    // Flushes the temporary file, checks the target once more and renames
    // the temporary file over it; the folder is flushed too (neither flush
    // when not durable).
    bool commit();
    FileWrite result() const { return m_result; }
    QString errorText() const { return describe(m_result, m_path); }
    // The file the write replaces, valid after open(): the path given, or
    // the regular file a followed link leads to.
    QString targetPath() const { return m_target; }

private:
    QString m_path, m_target, m_temp;
    mutable std::unique_ptr<CScratchFolder> m_scratch;
    mutable QString m_scratchFile;
    int m_fd = -1;
    uint64_t m_device = 0, m_inode = 0, m_born = 0;  // of the temporary file, as recorded
    unsigned m_mode = 0644;
    bool m_committed = false;
    LinkAtTarget m_links = LinkAtTarget::Refuse;
    bool m_durable = true;
    FileWrite m_result = FileWrite::Ok;
};

// The whole content at once through a CSafeFileWriter.
FileWrite writeFileSafely(const QString& path, const QByteArray& content,
                          LinkAtTarget links = LinkAtTarget::Refuse);

// Copies the regular file from (links followed, by the name's bytes) to to
// through a CSafeFileWriter, in chunks: files of any size, never held whole
// in memory. SourceUnreadable when from is missing, no regular file or fails
// while being read; the target is then left as it was.
FileWrite copyFileSafely(const QString& from, const QString& to);

// Sets keys of an INI file through a CSafeFileWriter: the file's other keys
// are kept (its old content is the temporary file's start), change() sets
// the new ones on the temporary file. A non-regular file in the target's
// place is refused and left alone, a link as links says, and so is a file
// that cannot be read (beyond the bound, unreadable): its keys would be
// lost. With start, the new file starts from that content instead of the
// old file's (a copy with changed keys).
FileWrite updateIniSafely(const QString& path, const std::function<void(QSettings&)>& change,
                          const QByteArray* start = nullptr, LinkAtTarget links = LinkAtTarget::Refuse);

// The writes of the program's own per-user files (settings, history, undo
// levels, the desktop's registration files): a link the user made there is
// followed to a regular file of the user's (LinkAtTarget::Follow).
inline FileWrite writeUserFile(const QString& path, const QByteArray& content) {
    return writeFileSafely(path, content, LinkAtTarget::Follow);
}
inline FileWrite updateUserIni(const QString& path, const std::function<void(QSettings&)>& change,
                               const QByteArray* start = nullptr) {
    return updateIniSafely(path, change, start, LinkAtTarget::Follow);
}

// Opens a log file for appending (or, with truncate, for writing afresh),
// never through a link and never anything but a regular file; -1 with the
// reason in *result otherwise. The caller closes the descriptor.
int openLogFile(const QString& path, bool truncate, FileWrite* result);

// Ok when nothing or a regular file (not a link) stands at path.
FileWrite checkWriteTarget(const QString& path);

// Renames from over to (one step), refusing a link (unless replaceLink:
// then the link itself is replaced) or a non-regular file in to's place; the
// folder is flushed. Both in the same folder.
FileWrite replaceSafely(const QString& from, const QString& to, bool replaceLink = false);

// Flushes a file or a folder to the disk; false when it could not be opened.
bool syncPath(const QString& path, bool folder);

// Every step of every safe write calls the hook with the step's name first:
// "create"; "create unnamed" (the file made without a name), "record" (the
// journal names the file, or its name as pending), "name" (the file gets its
// name), "record identity" (a file created under a pending name is
// recorded); "write", "sync", "rename", "sync folder". Tests install one
// that stops the process at a chosen step to prove a sequence of writes
// atomic.
using WriteStepHook = void (*)(const char* step);
void setWriteStepHook(WriteStepHook hook);
void writeStep(const char* step);
// Tests make one step ("create", "name", "write", "sync" or "rename") of
// every later safe write fail as a full or read-only disk would, to see
// what a failed write leaves; "create unnamed" fails as on a file system
// without O_TMPFILE (the temporary file is then created under a pending
// name). nullptr lets every step run again.
void setFailingWriteStep(const char* step);

// The journal of temporary files: a file in the settings folder with a line
// for every temporary file (device, inode, birth time and path; or its name
// as pending, before it is created under it) and one when it is done with
// (renamed over its target or removed). Without a journal set
// nothing is recorded, and nothing is ever cleaned up. It is one of the
// per-user files: read within a bound (kMaxJournalBytes), a link to a
// regular file followed, anything else refused with a log line. A journal
// beyond the bound is no journal this program wrote (it keeps its journal
// small): it is emptied with a log line and recording starts afresh; the
// temporary files it may have named stay where they are.
void setTemporaryFileJournal(const QString& journalPath);
// At start, before anything is written: removes every recorded temporary
// file that is not done, still the file recorded (same device, inode and
// birth time, a regular file, not a link; under a pending name, the empty
// file the writer alone can have made there) and held by no living writer;
// the journal then keeps only what is still in use; the same for the own
// journals of ended processes in the journal's folder (below), which then
// go. Returns how many were removed.
int removeJournalledLeftovers();
// A process that writes while another program holds the per-user folder (an
// installation run, a second start) never touches that program's journal:
// its writes are recorded in a journal of its own in the folder,
// "temporary-files.XXXXXX.journal", which it holds locked while it lives,
// so that no process takes it for an ended one's. Made after what ended
// processes' own journals left is removed (with a log line). False when
// none can be made there (nothing is recorded then).
bool useOwnTemporaryFileJournal(const QString& folder);
// Recording in the own journal ends; the journal goes once every write it
// names is done. A kill leaves it with what it names: the next
// useOwnTemporaryFileJournal or removeJournalledLeftovers removes both.
void endOwnTemporaryFileJournal();
// True for the names this module and the project writer give temporary
// files (".<name>.XXXXXX.part", "<name>.XXXXXX.saving"). A name alone proves
// nothing: a user may give a file such a name.
bool isTemporaryFileName(const QString& fileName);
// The same clean-up as removeJournalledLeftovers() for the recorded
// temporary files of one folder, while the program runs: those of writers
// that were killed (their lock is free). Files the journal does not name,
// or names with another inode, stay whatever their names. Returns how many
// were removed.
int removeAbandonedTemporaryFiles(const QString& folder);

enum class FileRead { Ok, Missing, NotRegular, TooLarge, Unreadable, Link, BrokenLink };

// What a reader does with a link at the path's last component.
enum class Links {
    // Followed (files the user hands over); one that leads nowhere reads as
    // a missing file.
    Follow,
    // Refused whatever it leads to (Link).
    Refuse,
    // Followed to a regular file (the program's own per-user files, which a
    // user may keep elsewhere and link in); one that leads nowhere is a
    // fault to tell (BrokenLink), not a missing file whose defaults go
    // without a word.
    FollowOwn
};

// A text for the log: "<path>: <reason>".
QString describe(FileRead result, const QString& path);

// Whether path (links followed) is a regular file of at most maxBytes.
FileRead checkRegularFile(const QString& path, int64_t maxBytes);
// Reads a regular file of at most maxBytes whole; never blocks on a pipe.
FileRead readRegularFile(const QString& path, int64_t maxBytes, QByteArray* content, Links links = Links::Follow);
// Opens a regular file of at most maxBytes for reading in *file, which then
// owns it: by the name's bytes, so also in a folder whose name Qt's file
// classes cannot reach, and checked on the open file, so a swap after a
// check cannot lead the read elsewhere.
FileRead openRegularFile(const QString& path, int64_t maxBytes, QFile* file, Links links = Links::Follow);
// The same as a C stream (for libraries that read from one); nullptr with
// the reason in *result otherwise. The caller closes it.
FILE* openRegularStream(const QString& path, int64_t maxBytes, FileRead* result = nullptr);

// Bound for small text files the program reads (settings, hand-off lists,
// plug-in results, kernel settings): far above any real one.
constexpr int64_t kMaxSettingsFileBytes = 16 * 1024 * 1024;

// Bound for the journal of temporary files: the program keeps it far
// smaller (it is compacted as it grows and emptied at every start).
constexpr int64_t kMaxJournalBytes = 4 * 1024 * 1024;

// Reads one of the program's per-user files: a regular file within the
// bound, a link the user made followed to one (Links::FollowOwn); anything
// else in its place is refused with a log line naming it (a missing file is
// no fault and says nothing).
FileRead readUserFile(const QString& path, int64_t maxBytes, QByteArray* content);

// Reading an INI file: its bytes are read through the bounded reader and the
// settings library parses a private copy of them, never the file by its name
// (which would block on a pipe put there after any check). The copy lives in
// the process's scratch folder (processScratchFolder()) while the object
// does; a kill leaves it to the next process to remove. A file that is
// not a regular file within the bound (with the reason in status() and a log
// line naming it) reads as an empty set of settings, so every value takes
// its default. Meant for reading: a value set here reaches no file.
class CBoundedSettings {
public:
    explicit CBoundedSettings(const QString& path, int64_t maxBytes = kMaxSettingsFileBytes,
                              Links links = Links::Follow);
    ~CBoundedSettings();
    CBoundedSettings(const CBoundedSettings&) = delete;
    CBoundedSettings& operator=(const CBoundedSettings&) = delete;
    QSettings& settings() { return *m_settings; }
    const QSettings& settings() const { return *m_settings; }
    FileRead status() const { return m_status; }

private:
    FileRead m_status;
    QString m_copy;  // the private copy, removed with the object
    std::unique_ptr<QSettings> m_settings;
};

// One of the program's per-user INI files (in the settings folder, the
// history, the undo levels): a link the user made in its place is followed
// to a regular file, one that leads nowhere is refused (Links::FollowOwn).
class CUserSettingsFile : public CBoundedSettings {
public:
    explicit CUserSettingsFile(const QString& path) : CBoundedSettings(path, kMaxSettingsFileBytes, Links::FollowOwn) {}
};

}  // namespace kf::platform
