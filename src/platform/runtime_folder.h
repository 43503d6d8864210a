// A folder private to the current user for sockets and lock files.
#pragma once
#include <QString>

namespace kf::platform {
// $XDG_RUNTIME_DIR when it is a real folder owned by the user and closed to
// everybody else; otherwise "<temp>/keenframe-<uid>", created with mode 0700
// and checked the same way. Empty when neither is safe to use.
QString privateRuntimeFolder();
// The numeric id of the current user.
unsigned currentUserId();
}  // namespace kf::platform
