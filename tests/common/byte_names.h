// Folders whose names are no UTF-8, handled by their bytes: Qt's file
// classes (and so QTemporaryDir) cannot reach such names, so tests list and
// remove them through the system's own calls.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cstring>

namespace kftest {

// The names in a folder, as bytes, sorted.
inline QList<QByteArray> ByteListing(const QByteArray& folder) {
    QList<QByteArray> names;
    if (DIR* d = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names << QByteArray(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes a file, a link or a whole folder by its bytes.
inline void RemoveByteTree(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        for (const QByteArray& n : ByteListing(path)) RemoveByteTree(path + "/" + n);
        ::rmdir(path.constData());
    } else {
        ::unlink(path.constData());
    }
}

}  // namespace kftest
