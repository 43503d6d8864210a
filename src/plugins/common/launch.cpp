/*
 * Cuts a small CR LF settings text into entries, finds the program folder among them and spawns
 * the program there with one argument. Entries are offsets into the reader's own buffer, so a
 * value from Lookup lasts only until the next Reset or the reader's end; FindProgramFolder copies
 * it out before that. StartKeenframe returns at once or polls the child, running the host's pump
 * between looks. Children it stops watching go into a process-wide table, which the next call goes
 * through first.
 */
#include "plugins/common/launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "plugins/common/exchange.h"
#include "plugins/common/piutil.h"

extern char** environ;

namespace kfpi {

void CIniReader::Reset() {
    if (file_ != -1) CloseFile(&file_);
    size_ = 0;
    count_ = 0;
    for (SEntry& e : entries_) e = SEntry{};
    std::memset(text_, 0, sizeof text_);
}

bool CIniReader::Load(const std::string& path) {
    Reset();
    file_ = OpenForReading(path);
    if (file_ < 0) {
        file_ = -1;
        return false;
    }
    const int64_t length = FileLength(file_);
    bool ok = false;
    // The bound leaves room for the terminator: the longest accepted text, 1022 bytes, puts its
    // NUL at index 1022 of 1024.
    if (length >= 1 && length <= int64_t(kTextSize - 2)) {
        if (ReadExactly(file_, text_, size_t(length))) {
            size_ = uint32_t(length);
            text_[size_] = '\0';
            ok = parse();
        }
    }
    CloseFile(&file_);
    return ok;
}

bool CIniReader::LoadText(const char* text, uint32_t size) {
    // Reset comes before the checks, so a refused text leaves the reader empty; `text` must not
    // point into this reader's own buffer, which Reset has just zeroed.
    Reset();
    if (!text || size < 1 || size > kTextSize - 2) return false;
    std::memcpy(text_, text, size);
    size_ = size;
    text_[size_] = '\0';
    return parse();
}

namespace {
// Overwrites blanks and tabs at both ends with NULs; the offset of the
// first kept character.
int32_t trim(char* text, int32_t begin) {
    // The caller must already have put a NUL where the piece ends. An all-blank piece gives the
    // offset of an empty string, not -1.
    int32_t end = begin + int32_t(std::strlen(text + begin));
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) text[--end] = '\0';
    while (text[begin] == ' ' || text[begin] == '\t') text[begin++] = '\0';
    return begin;
}
}  // namespace

bool CIniReader::parse() {
    bool any = false;
    uint32_t pos = 0;
    while (count_ < kMaxEntries && pos < size_) {
        // The search starts past the NULs written over earlier line ends. A NUL inside the text
        // itself ends the parse, since strstr sees nothing behind it.
        char* crlf = std::strstr(text_ + pos, "\r\n");
        if (!crlf) break;  // text after the last line end is ignored
        crlf[0] = '\0';
        crlf[1] = '\0';
        const uint32_t next = uint32_t(crlf - text_) + 2;
        char* line = text_ + pos;
        SEntry e;
        char* open = std::strchr(line, '[');
        char* close = std::strchr(line, ']');
        // Brackets are tested before "=", so "a[1]=b" becomes a section named "a 1 =b".
        // "[General]" turns into " General " and is trimmed to "General".
        if (open && close) {
            *open = ' ';
            *close = ' ';
            e = SEntry{kSection, trim(text_, int32_t(pos)), -1};
        } else if (char* eq = std::strchr(line, '=')) {
            *eq = '\0';
            // The first "=" splits the line; later ones stay in the value. With "Name = x" at
            // offset 0, the "=" is at 5, valueStart is 6, the name keeps offset 0 and the trimmed
            // value starts at 7.
            const int32_t valueStart = int32_t(eq - text_) + 1;
            const int32_t name = trim(text_, int32_t(pos));
            e = SEntry{kKey, name, trim(text_, valueStart)};
        }
        // A line with neither a bracket pair nor "=" keeps kind kNone and takes up no entry.
        const bool valid = e.nameOffset != -1 && (e.kind == kSection || (e.kind == kKey && e.valueOffset != -1));
        if (valid) {
            entries_[count_++] = e;
            any = true;
        }
        pos = next;
    }
    return any;
}

const char* CIniReader::Lookup(const char* section, const char* key) const {
    if (!section || !key || size_ == 0 || count_ == 0) throw kError;
    bool inSection = false;
    for (uint32_t i = 0; i < count_; ++i) {
        const SEntry& e = entries_[i];
        const char* name = Text(e.nameOffset);
        if (!inSection) {
            // Once set, inSection stays set: the key search goes on to the last entry, across
            // later section lines, and the first match wins.
            if (name && std::strcmp(name, section) == 0) inSection = true;
            continue;
        }
        if (name && std::strcmp(name, key) == 0) return Text(e.valueOffset);
    }
    return nullptr;
}

std::string PluginIniPath() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return JoinPath(JoinPath(AddTrailingSlash(home), KF_USER_FOLDER_NAME), "plugin.ini");
}

bool FindProgramFolder(std::string* folder) {
    const std::string path = PluginIniPath();
    if (path.empty()) return false;
    CIniReader reader;
    if (!reader.Load(path)) return false;
    const char* value = reader.Lookup("General", "ApplicationPath");
    if (!value) return false;
    // A null `folder` only asks whether the setting exists.
    if (folder) *folder = AddTrailingSlash(value);
    return true;
}

namespace {

void sleep100ms() {
    timespec t{0, 100 * 1000 * 1000};
    // nanosleep stores the time left in t, so a signal resumes the wait instead of starting it
    // over.
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

bool ended(pid_t pid) {
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    // waitpid gives 0 while the child runs. ECHILD means there is no such child left to wait for,
    // for instance because it was reaped elsewhere; it counts as ended, or the polling would never
    // stop.
    return r == pid || (r < 0 && errno == ECHILD);
}

// Programs started without waiting are reaped at later calls, so a host
// that exports many times collects no finished children.
pid_t g_unreaped[16] = {};

void reapFinished() {
    for (pid_t& p : g_unreaped)
        if (p > 0 && ended(p)) p = 0;
}

void remember(pid_t pid) {
    for (pid_t& p : g_unreaped)
        if (p == 0) {
            p = pid;
            return;
        }
}

}  // namespace

OSErr StartKeenframe(const std::string& argument, bool wait, const PlatformData* platform) {
    // Comes before every early return, so even a call that fails frees the slots of ended
    // programs.
    reapFinished();
    if (!platform) return kfLaunchErr;
    std::string folder;
    if (!FindProgramFolder(&folder)) return kfLaunchErr;
    const std::string program = JoinPath(folder, KF_PROGRAM_FILE_NAME);
    // The paths travel whole or not at all.
    if (program.size() >= kPathField || argument.empty() || argument.size() >= kPathField) return kfLaunchErr;
    char* argv[3] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawn returns its error code directly, so any nonzero value means failure.
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return kfLaunchErr;
    if (!wait) {
        remember(pid);
        return noErr;
    }
    // There is no time limit: the loop ends with the process, a quit or a failing pump. Without a
    // pump only the end of the process counts.
    for (;;) {
        sleep100ms();
        if (ended(pid)) return noErr;
        const int pumped = platform->pump ? platform->pump(platform->context) : 1;
        if (pumped == 0) {
            // The host asks to quit: the program keeps running, reaped later.
            remember(pid);
            return kfLaunchErr;
        }
        if (pumped < 0) {
            // The process may have ended while the pump ran; that still counts as success.
            if (ended(pid)) return noErr;
            remember(pid);
            return paramErr;
        }
    }
}

}  // namespace kfpi
