// Reading XML that comes from outside (operator definition files of the
// program and of add-on packages) within fixed bounds: a document nested
// deeper, or with more elements, than any real one is refused where the
// bound is crossed, so a hostile file costs neither minutes nor gigabytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class QDomDocument;

namespace kf::files {

struct SXmlLimits {
    int maxDepth = 32;
    int64_t maxElements = 200000;
};

enum class XmlRead { Ok, Malformed, TooDeep, TooManyElements };

struct SXmlReadResult {
    XmlRead status = XmlRead::Ok;
    QString message;  // the reader's or the bound's words; empty when Ok
    int line = 0, column = 0;
    bool ok() const { return status == XmlRead::Ok; }
};

// Operator files nest a few levels and hold a few thousand elements; the
// program's own file stays far below both bounds.
SXmlLimits OperatorFileLimits();
// Largest operator file read at all.
constexpr int64_t kMaxOperatorFileBytes = 16 * 1024 * 1024;

// Reads data element by element into doc (when doc is not null), keeping
// every element with its attributes; text is not kept. On a fault or a
// crossed bound the elements read before it stay in the document and the
// result names the fault with its line and column. One pass, linear in the
// size of data.
SXmlReadResult ReadXmlBounded(const QByteArray& data, const SXmlLimits& limits, QDomDocument* doc);

}  // namespace kf::files
