// File names as the system gives them: bytes, usually but not always UTF-8.
// A name with bytes that are no UTF-8 (an old Latin-1 name, say) must still
// reach the file: each such byte b is kept as the lone code unit U+DC00 + b,
// which no valid text contains, and turned back into b when the name is
// encoded for the system. Valid UTF-8 decodes and encodes as everywhere.
#pragma once

#include <QByteArray>
#include <QString>

namespace kf::platform {

QString decodeFileName(const QByteArray& bytes);
QByteArray encodeFileName(const QString& name);

}  // namespace kf::platform
