/*
 * Walks the XML as a stream and builds the tree by hand, so that depth and element count are
 * checked before each element is added. Malformed input and crossed bounds leave through the same
 * tail, which fills in message and position.
 */
#include "files/bounded_xml.h"

#include <QDomDocument>
#include <QXmlStreamReader>

namespace kf::files {

SXmlLimits OperatorFileLimits() { return SXmlLimits{32, 200000}; }

SXmlReadResult ReadXmlBounded(const QByteArray& data, const SXmlLimits& limits, QDomDocument* doc) {
    SXmlReadResult result;
    QXmlStreamReader reader(data);
    QDomNode current;
    // A QDomNode is a shared handle, so what is appended through current lands in the caller's
    // document.
    if (doc) current = *doc;
    int depth = 0;
    int64_t elements = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (++depth > limits.maxDepth) {
                result.status = XmlRead::TooDeep;
                // Raising the error on the reader makes the tail below report this position too.
                // With maxDepth 32, the 33rd nested level ends up here.
                reader.raiseError(QStringLiteral("elements nested deeper than %1 levels").arg(limits.maxDepth));
                break;
            }
            if (++elements > limits.maxElements) {
                result.status = XmlRead::TooManyElements;
                reader.raiseError(QStringLiteral("more than %1 elements").arg(limits.maxElements));
                break;
            }
            if (!doc) continue;
            QDomElement e = doc->createElement(reader.name().toString());
            for (const QXmlStreamAttribute& a : reader.attributes())
                e.setAttribute(a.qualifiedName().toString(), a.value().toString());
            current.appendChild(e);
            current = e;
        } else if (reader.isEndElement()) {
            --depth;
            if (doc) current = current.parentNode();
        }
    }
    if (!reader.hasError()) return result;
    // A status still Ok here means the parser itself failed, not a bound.
    if (result.status == XmlRead::Ok) result.status = XmlRead::Malformed;
    result.message = reader.errorString();
    result.line = int(reader.lineNumber());
    result.column = int(reader.columnNumber());
    return result;
}

}  // namespace kf::files
