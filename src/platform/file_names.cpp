/*
 * Carries file names between the system's bytes and QString without loss, and runs the file and
 * folder calls on those bytes. decodeFileName and encodeFileName are the pair the rest is built
 * on: a path is encoded just before a system call, and names that come back are decoded. The
 * recursive listing stays in bytes throughout and decodes only the paths it hands out. Failures
 * show in the return value alone, as false, an empty result or EntryKind::Missing.
 */
#include "platform/file_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kf::platform {

namespace {

// Length of the valid UTF-8 sequence at p (shortest form, no surrogates,
// at most U+10FFFF); 0 when there is none.
int validSequence(const unsigned char* p, qsizetype left) {
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    int n = 0;
    unsigned min = 0, cp = 0;
    if ((c & 0xE0) == 0xC0) n = 2, min = 0x80, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 3, min = 0x800, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 4, min = 0x10000, cp = c & 0x07;
    else return 0;
    if (left < n) return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // An overlong form falls below min: C0 AF gives 0x2F, under 0x80. Surrogates must fail too,
    // since ED B2 80 would give U+DC80, the unit that stands for a lone byte 80, and would encode
    // back as one byte instead of three.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

QString decodeFileName(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const int n = validSequence(p + i, size - i);
        if (n == 0) {
            // ASCII bytes always pass validSequence, so p[i] is at least 0x80 and the unit lies in
            // U+DC80 to U+DCFF, the range encodeFileName looks for: E9 becomes U+DCE9. Only one
            // byte is consumed, so valid text right after it is still recognised.
            out += QChar(char16_t(0xDC00 + p[i]));
            ++i;
            continue;
        }
        out += QString::fromUtf8(reinterpret_cast<const char*>(p + i), n);
        i += n;
    }
    return out;
}

QString fileNameFromUrl(const QUrl& url) {
    if (!url.isLocalFile()) return QString();
    // The path as the URL carries it: bytes that are no UTF-8 stay
    // percent-coded there and come back as the bytes themselves.
    return decodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString currentFolder() {
    QByteArray buffer(4096, Qt::Uninitialized);
    while (!::getcwd(buffer.data(), size_t(buffer.size()))) {
        // Only a path too long for the buffer is worth another try; the size doubles from 4096 and
        // the last attempt has 2 MiB.
        if (errno != ERANGE || buffer.size() > (1 << 20)) return QString();
        buffer.resize(buffer.size() * 2);
    }
    return decodeFileName(QByteArray(buffer.constData()));
}

QVariant fileNameSetting(const QString& name) {
    const QByteArray bytes = encodeFileName(name);
    // The two encodings differ when the name holds a unit standing for a raw byte, which toUtf8
    // cannot restore. The QByteArray type then tells fileNameFromSetting to decode.
    if (bytes == name.toUtf8()) return name;
    return bytes;
}

QString fileNameFromSetting(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray) return decodeFileName(value.toByteArray());
    return value.toString();
}

QByteArray encodeFileName(const QString& name) {
    QByteArray out;
    out.reserve(name.size());
    const qsizetype size = name.size();
    qsizetype start = 0;  // start of the run of ordinary text
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = name.at(i).unicode();
        const bool lowSurrogate = u >= 0xDC80 && u <= 0xDCFF;
        // A low surrogate after a high one is half of an ordinary character, not a kept byte:
        // U+1F480 is D83D DC80 and must go out as F0 9F 92 80.
        const bool paired = i > 0 && name.at(i - 1).isHighSurrogate();
        if (!lowSurrogate || paired) continue;
        out += QStringView(name).sliced(start, i - start).toUtf8();
        out += char(u - 0xDC00);
        start = i + 1;
    }
    out += QStringView(name).sliced(start).toUtf8();
    return out;
}

bool isFolder(const QString& path) {
    struct stat st {};
    return ::stat(encodeFileName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool pathExists(const QString& path) {
    struct stat st {};
    return ::lstat(encodeFileName(path).constData(), &st) == 0;
}

bool makeFolders(const QString& path) {
    const QByteArray bytes = encodeFileName(path);
    if (bytes.isEmpty()) return false;
    // Each folder from the top down; one that exists already is fine.
    for (qsizetype slash = bytes.indexOf('/', 1); ; slash = bytes.indexOf('/', slash + 1)) {
        // For "/a/b" this makes "/a", then "/a/b"; the search starts at 1 to pass over the root's
        // slash.
        const QByteArray part = slash < 0 ? bytes : bytes.left(slash);
        if (!part.isEmpty() && ::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) return false;
        if (slash < 0) break;
    }
    // EEXIST is also what mkdir reports for a plain file, so only this check proves that a folder
    // stands there.
    struct stat st {};
    return ::stat(bytes.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

EntryKind entryKind(const QString& path) {
    struct stat st {};
    if (::lstat(encodeFileName(path).constData(), &st) != 0) return EntryKind::Missing;
    if (S_ISLNK(st.st_mode)) return EntryKind::Link;
    if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
    if (S_ISREG(st.st_mode)) return EntryKind::RegularFile;
    return EntryKind::Other;
}

QStringList namesInFolder(const QString& folder) {
    QStringList out;
    DIR* dir = ::opendir(encodeFileName(folder).constData());
    if (!dir) return out;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") out << decodeFileName(name);
    }
    ::closedir(dir);
    return out;
}

bool removeFile(const QString& path) {
    const QByteArray bytes = encodeFileName(path);
    return ::unlink(bytes.constData()) == 0 || errno == ENOENT;
}

bool removeEmptyFolder(const QString& path) {
    const QByteArray bytes = encodeFileName(path);
    return ::rmdir(bytes.constData()) == 0 || errno == ENOENT;
}

QString linkTarget(const QString& path) {
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(encodeFileName(path).constData(), target.data(), size_t(target.size()));
    // readlink cuts a long target without an error, so a count that fills the buffer is refused as
    // possibly incomplete. It writes no final NUL either, hence the truncate.
    if (n <= 0 || n >= target.size()) return QString();
    target.truncate(n);
    return decodeFileName(target);
}

bool makeLink(const QString& target, const QString& path) {
    return ::symlink(encodeFileName(target).constData(), encodeFileName(path).constData()) == 0;
}

namespace {

// Appends to out depth first, each level keeping its folder open while it descends. A folder that
// cannot be opened adds nothing and does not stop the rest. Once cancel is set, every level leaves
// its loop at its next entry and still closes its folder.
void listInto(const QByteArray& folder, bool recursive, const std::atomic<bool>* cancel, QStringList* out) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (cancel && cancel->load()) break;
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") continue;
        const QByteArray path = folder.endsWith('/') ? folder + name : folder + '/' + name;
        struct stat st {};
        if (::stat(path.constData(), &st) != 0) continue;  // a dangling link
        if (!S_ISDIR(st.st_mode)) {
            out->append(decodeFileName(path));
            continue;
        }
        // st describes the target of a link, so a second look at the entry itself is needed;
        // skipping links to folders also keeps a link to a parent from recursing without end.
        struct stat own {};
        if (recursive && ::lstat(path.constData(), &own) == 0 && !S_ISLNK(own.st_mode))
            listInto(path, true, cancel, out);
    }
    ::closedir(dir);
}

}  // namespace

QStringList filesInFolder(const QString& folder, bool recursive, const std::atomic<bool>* cancel) {
    QStringList out;
    listInto(encodeFileName(folder), recursive, cancel, &out);
    return out;
}

}  // namespace kf::platform
