// Writing and reading files in folders other people can hand us (received
// projects, settings folders, presets) without being led elsewhere.
//
// Writing: the new content goes to a hidden temporary file in the target's
// own folder (created exclusively, never through a link), is flushed to the
// disk and renamed over the target in one step. A link or anything but a
// regular file in the target's place is refused: renaming over a link would
// be safe for its target, but the user linked it for a reason and a silent
// replacement is as surprising as writing through it. An interrupted write
// leaves the old file and at most a temporary file, which the journal of
// temporary files lets the next start remove.
//
// Reading: outside files are read only when they are regular files within a
// size bound; a pipe, a device or a huge file is refused without blocking.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>

namespace kf::platform {

enum class FileWrite { Ok, TargetIsLink, TargetNotRegular, CannotCreate, WriteFailed, ReplaceFailed, SourceUnreadable };

// A text for the log and for messages naming the file: "<path>: <reason>".
QString describe(FileWrite result, const QString& path);

class CSafeFileWriter {
public:
    explicit CSafeFileWriter(QString path);
    ~CSafeFileWriter();  // an uncommitted temporary file is removed
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    // A link in the target's place is replaced by the new file (the link
    // itself, its pointee stays untouched) instead of refused: for a file
    // the user chose to write, as a picture saved over a linked name.
    void setReplaceLink(bool replace) { m_replaceLink = replace; }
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
    // whatever it holds. Usually the temporary file itself; in a folder whose
    // name Qt's file classes cannot reach (bytes that are no UTF-8) a scratch
    // file of a private folder, whose content commit() moves into the
    // temporary file.
    QString temporaryPath() const;
    // Closes the temporary file after write() so that a writer by name
    // (QSettings) can go on with what was written; commit() reopens it.
    void closeTemporary();
    // Empties the temporary file (after a writer by name used it as scratch
    // space, as to let the settings library encode values) so that write()
    // starts it afresh.
    bool restart();
    // Flushes the temporary file, checks the target once more and renames
    // the temporary file over it; the folder is flushed too (neither flush
    // when not durable).
    bool commit();
    FileWrite result() const { return m_result; }
    QString errorText() const { return describe(m_result, m_path); }

private:
    QString m_path, m_temp;
    mutable std::unique_ptr<QTemporaryDir> m_scratch;
    mutable QString m_scratchFile;
    int m_fd = -1;
    unsigned m_mode = 0644;
    bool m_committed = false;
    bool m_replaceLink = false;
    bool m_durable = true;
    FileWrite m_result = FileWrite::Ok;
};

// The whole content at once through a CSafeFileWriter.
FileWrite writeFileSafely(const QString& path, const QByteArray& content);

// Copies the regular file from (links followed, by the name's bytes) to to
// through a CSafeFileWriter, in chunks: files of any size, never held whole
// in memory. SourceUnreadable when from is missing, no regular file or fails
// while being read; the target is then left as it was.
FileWrite copyFileSafely(const QString& from, const QString& to);

// Sets keys of an INI file through a CSafeFileWriter: the file's other keys
// are kept (its old content is the temporary file's start), change() sets
// the new ones on the temporary file. A link or a non-regular file in the
// target's place is refused and left alone. With start, the new file starts
// from that content instead of the old file's (a copy with changed keys).
FileWrite updateIniSafely(const QString& path, const std::function<void(QSettings&)>& change,
                          const QByteArray* start = nullptr);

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

// Every step of every safe write (creating, writing, flushing, renaming)
// calls the hook with the step's name first. Tests install one that stops
// the process at a chosen step to prove a sequence of writes atomic.
using WriteStepHook = void (*)(const char* step);
void setWriteStepHook(WriteStepHook hook);
void writeStep(const char* step);
// Tests make one step ("create", "write", "sync" or "rename") of every later
// safe write fail as a full or read-only disk would, to see what a failed
// write leaves; nullptr lets every step run again.
void setFailingWriteStep(const char* step);

// The journal of temporary files: a file in the settings folder that lists
// every temporary file created. removeJournalledLeftovers() (at start,
// before anything is written) removes those still there - only regular
// files, only names of temporary files - and empties the journal.
void setTemporaryFileJournal(const QString& journalPath);
int removeJournalledLeftovers();
// True for the names this module and the project writer give temporary
// files (".<name>.XXXXXX.part", "<name>.XXXXXX.saving").
bool isTemporaryFileName(const QString& fileName);
// Removes from folder the temporary files of writers that were killed: the
// names CSafeFileWriter gives, regular files only, whose lock no living
// writer holds and which are at least minAgeSeconds old (a writer locks its
// file right after creating it). Returns how many were removed.
int removeAbandonedTemporaryFiles(const QString& folder, int minAgeSeconds = 2);

enum class FileRead { Ok, Missing, NotRegular, TooLarge, Unreadable };

// Whether path (links followed) is a regular file of at most maxBytes.
FileRead checkRegularFile(const QString& path, int64_t maxBytes);
// Reads a regular file of at most maxBytes whole; never blocks on a pipe.
FileRead readRegularFile(const QString& path, int64_t maxBytes, QByteArray* content);
// Opens a regular file of at most maxBytes (links followed) for reading in
// *file, which then owns it: by the name's bytes, so also in a folder whose
// name Qt's file classes cannot reach, and checked on the open file, so a
// swap after a check cannot lead the read elsewhere.
FileRead openRegularFile(const QString& path, int64_t maxBytes, QFile* file);

// Bound for small text files the program reads (settings, hand-off lists,
// plug-in results, kernel settings): far above any real one.
constexpr int64_t kMaxSettingsFileBytes = 16 * 1024 * 1024;

// Reading an outside INI file: the file itself when it is a regular file
// within the bound (in a folder whose name Qt's classes cannot reach, a
// private copy read by the name's bytes), otherwise (with the reason in
// status()) an empty set of settings, so every value takes its default.
class CBoundedSettings {
public:
    explicit CBoundedSettings(const QString& path, int64_t maxBytes = kMaxSettingsFileBytes);
    QSettings& settings() { return *m_settings; }
    const QSettings& settings() const { return *m_settings; }
    FileRead status() const { return m_status; }

private:
    FileRead m_status;
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<QSettings> m_settings;
};

}  // namespace kf::platform
