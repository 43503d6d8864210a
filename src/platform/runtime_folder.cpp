#include "platform/runtime_folder.h"

#include <QDir>
#include <sys/stat.h>
#include <unistd.h>

namespace kf::platform {
namespace {
// A directory (not a link to one), owned by the user, with no rights for
// group or others.
bool isPrivateFolder(const QByteArray& path) {
    struct stat st {};
    if (path.isEmpty() || lstat(path.constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}
}  // namespace

unsigned currentUserId() { return unsigned(getuid()); }

QString privateRuntimeFolder() {
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (isPrivateFolder(xdg)) return QString::fromLocal8Bit(xdg);
    const QByteArray own = QFile::encodeName(QDir::tempPath() + QStringLiteral("/keenframe-%1").arg(getuid()));
    // mkdir fails harmlessly when the folder exists; the check below decides.
    (void)mkdir(own.constData(), 0700);
    if (isPrivateFolder(own)) return QFile::decodeName(own);
    return QString();
}
}  // namespace kf::platform
