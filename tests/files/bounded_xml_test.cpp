// The bounded XML reader that operator files of the program and of add-ons
// go through: documents within the bounds come through whole, a crossed
// bound or a fault stops the reading there and keeps what came before.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QElapsedTimer>

#include "files/bounded_xml.h"

namespace bounded_xml_test {

using kf::files::ReadXmlBounded;
using kf::files::SXmlLimits;
using kf::files::XmlRead;

namespace {

QByteArray nested(int depth) { return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth); }

// Counts the elements below the node, not the node itself; given a document, the root element
// counts as one. Text and the document type are skipped. It recurses once per level, so the
// 100,000-level case stays shallow only because the reader keeps 32 levels.
int elementCount(const QDomNode& node) {
    int n = 0;
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) n += 1 + elementCount(e);
    return n;
}

}  // namespace

TEST(BoundedXml, ReadsWithinTheBoundsAndStopsWhereOneIsCrossed) {
    // The operator files' depth; an element bound small enough to cross
    // quickly.
    ASSERT_EQ(kf::files::OperatorFileLimits().maxDepth, 32);
    ASSERT_GE(kf::files::OperatorFileLimits().maxElements, 100000);
    const SXmlLimits limits{32, 1000};
    struct Case {
        const char* what;
        QByteArray data;
        XmlRead status;
        // Elements left in the document after the reading stopped. In the case with too many, the
        // root and 1000 children make 1001 against a bound of 1000, so the root and 999 children
        // stay.
        int elementsKept;
        int line;
    } cases[] = {
        {"operator file",
         "<operators>\n <operator name=\"a\" visible=\"1\">\n  <slider min=\"0\" max=\"2\"/>\n </operator>\n"
         " <operator name=\"b\"/>\n</operators>\n",
         XmlRead::Ok, 4, 0},
        {"32 levels", nested(32), XmlRead::Ok, 32, 0},
        {"33 levels", nested(33), XmlRead::TooDeep, 32, 1},
        {"100,000 levels", nested(100000), XmlRead::TooDeep, 32, 1},
        {"too many elements", "<r>" + QByteArray("<e/>").repeated(int(limits.maxElements)) + "</r>",
         XmlRead::TooManyElements, int(limits.maxElements), 1},
        {"unclosed element", "<operators>\n<operator name=\"a\"/>\n<operator name=\"b\">\n", XmlRead::Malformed, 3, 4},
        {"garbage after an element", "<operators><operator/></operators>\n<x", XmlRead::Malformed, 2, 2},
        {"empty", "", XmlRead::Malformed, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case, so that elements kept from the one before cannot add to
        // the count.
        QDomDocument doc(QStringLiteral("operators"));
        const kf::files::SXmlReadResult r = ReadXmlBounded(c.data, limits, &doc);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.ok(), c.status == XmlRead::Ok);
        EXPECT_EQ(elementCount(doc), c.elementsKept);
        EXPECT_EQ(r.message.isEmpty(), c.status == XmlRead::Ok) << r.message.toStdString();
        if (c.status != XmlRead::Ok) {
            EXPECT_EQ(r.line, c.line);
        }
        // Checking alone (no document) comes to the same verdict.
        EXPECT_EQ(ReadXmlBounded(c.data, limits, nullptr).status, c.status);
    }
}

TEST(BoundedXml, KeepsAttributesAndNesting) {
    QDomDocument doc(QStringLiteral("operators"));
    const QByteArray data = "<operators><operator name=\"Glow\" hash=\"12\"><combo id=\"1\" text=\"a &amp; b\"/>"
                            "</operator></operators>";
    ASSERT_TRUE(ReadXmlBounded(data, kf::files::OperatorFileLimits(), &doc).ok());
    // A missing element would come back null with empty attributes, so the checks below would fail
    // rather than crash.
    const QDomElement op = doc.documentElement().firstChildElement(QStringLiteral("operator"));
    EXPECT_EQ(op.attribute(QStringLiteral("name")), QStringLiteral("Glow"));
    EXPECT_EQ(op.attribute(QStringLiteral("hash")), QStringLiteral("12"));
    EXPECT_EQ(op.firstChildElement(QStringLiteral("combo")).attribute(QStringLiteral("text")), QStringLiteral("a & b"));
}

TEST(BoundedXml, MessageNamesTheDepthBound) {
    // 40 elements stay under the bound of 100, so only the depth can stop this reading.
    const kf::files::SXmlReadResult r = ReadXmlBounded(nested(40), SXmlLimits{32, 100}, nullptr);
    EXPECT_EQ(r.message, QStringLiteral("elements nested deeper than 32 levels"));
    // The 33rd start tag crosses the bound, and 33 tags of three characters end at column 99.
    EXPECT_EQ(r.column, 3 * 33);
}

}  // namespace bounded_xml_test
