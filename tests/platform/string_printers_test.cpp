// A failed comparison of Qt's strings names the texts (common/qt_printers.h,
// which every test source sees first), not the bytes of the objects: what a
// test of file names and log lines prints when it fails is readable.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/file_names.h"

namespace string_printers_test {

TEST(StringPrinters, QtStringsPrintAsTheirText) {
    const struct {
        std::string printed, expected;
    } cases[] = {
        {::testing::PrintToString(QStringLiteral("Posición")), "\"Posición\""},
        {::testing::PrintToString(QStringLiteral("a \"b\"\\c\nd\te")), "\"a \\\"b\\\"\\\\c\\nd\\te\""},
        {::testing::PrintToString(QString(QChar(u'\0')) + QStringLiteral("x")), "\"\\x00x\""},
        // A name's byte that is no UTF-8 as that byte.
        {::testing::PrintToString(kf::platform::decodeFileName("caf\xe9.tif")), "\"caf\\xE9.tif\""},
        {::testing::PrintToString(QByteArray("ok\n")), "\"ok\\n\""},
        {::testing::PrintToString(QByteArray("\xff\x01", 2)), "\"\\xFF\\x01\""},
        {::testing::PrintToString(QStringList{QStringLiteral("a.jpg"), QStringLiteral("b c.png")}),
         "{ \"a.jpg\", \"b c.png\" }"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.printed, c.expected);
}

}  // namespace string_printers_test
