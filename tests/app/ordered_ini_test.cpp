// The ordered INI writer: what it writes reads back through the settings
// library unchanged, in the order given, and a failed write keeps the old file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "app/ordered_ini.h"
#include "platform/safe_file.h"

namespace {

TEST(OrderedIniWriter, ValuesReadBackUnchanged) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/sub/werte.ini");
    const QList<QPair<QString, QVariant>> entries = {
        {"texte/leer", QString()},
        {"texte/einfach", QStringLiteral("/home/anna/Bilder")},
        {"texte/komma", QStringLiteral("a,b")},
        {"texte/semikolon", QStringLiteral("a;b")},
        {"texte/gleich", QStringLiteral("a=b")},
        {"texte/vorne", QStringLiteral("  vorne")},
        {"texte/hinten", QStringLiteral("hinten ")},
        {"texte/at", QStringLiteral("@Variant(nicht wirklich)")},
        {"texte/anfuehrung", QStringLiteral("sagte \"ja\"")},
        {"texte/rueckstrich", QStringLiteral("C:\\Programme\\Bild.exe")},
        {"texte/zeilen", QStringLiteral("eins\nzwei\r\tdrei")},
        {"texte/steuer", QString::fromUtf8("\x01" "a\x02" "7")},
        {"texte/umlaute", QStringLiteral("Ölfarbe – 日本")},
        {"zahlen/wahr", true},
        {"zahlen/falsch", false},
        {"zahlen/int", -5},
        {"zahlen/gross", 2147483647},
        {"zahlen/double", 2.2},
        {"zahlen/float", 0.6f},
        {"zahlen/winzig", 1e-30},
        {"andere/liste", QStringList{QStringLiteral("a"), QStringLiteral("b,c")}},
        {"andere/bytes", QByteArray("\0\1x", 3)},
        {"andere/groesse", QSize(3, 4)},
        {"oben", QStringLiteral("ohne Gruppe")},
        {"gruppe/tiefer/schluessel", 7},
        {"leer zeichen/ümlaut", QStringLiteral("x")},
    };
    kfapp::COrderedIniWriter out;
    for (const auto& [k, v] : entries) out.set(k, v);
    out.set(QStringLiteral("zahlen/int"), -6);  // a key set twice keeps its place
    ASSERT_TRUE(out.write(path));

    QSettings in(path, QSettings::IniFormat);
    EXPECT_EQ(in.allKeys().size(), entries.size());
    for (const auto& [k, v] : entries) {
        const QVariant back = in.value(k);
        if (k == QLatin1String("zahlen/int")) EXPECT_EQ(back.toInt(), -6);
        else if (v.typeId() == QMetaType::Float) EXPECT_EQ(back.toFloat(), v.toFloat()) << qPrintable(k);
        else if (v.typeId() == QMetaType::Double) EXPECT_EQ(back.toDouble(), v.toDouble()) << qPrintable(k);
        else if (v.typeId() == QMetaType::Bool) EXPECT_EQ(back.toBool(), v.toBool()) << qPrintable(k);
        else if (v.typeId() == QMetaType::Int) EXPECT_EQ(back.toInt(), v.toInt()) << qPrintable(k);
        else EXPECT_EQ(back, v) << qPrintable(k);
    }

    // Sections in the order of their first key.
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    QList<QByteArray> sections;
    for (const QByteArray& line : raw.readAll().split('\n'))
        if (line.startsWith('[')) sections << line;
    EXPECT_EQ(sections, (QList<QByteArray>{"[texte]", "[zahlen]", "[andere]", "[General]", "[gruppe]",
                                           "[leer%20zeichen]"}));
}

TEST(OrderedIniWriter, AFailedWriteLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/alt.ini");
    kfapp::COrderedIniWriter first;
    first.set(QStringLiteral("a"), 1);
    ASSERT_TRUE(first.write(path));
    // The disk refuses one step of the next write, as a full or read-only
    // one would (a permission cannot stop root).
    for (const char* step : {"create", "write", "sync", "rename"}) {
        SCOPED_TRACE(step);
        kf::platform::setFailingWriteStep(step);
        kfapp::COrderedIniWriter second;
        second.set(QStringLiteral("a"), 2);
        const bool written = second.write(path);
        kf::platform::setFailingWriteStep(nullptr);
        EXPECT_FALSE(written);
        EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("a").toInt(), 1);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("alt.ini")});
    }
}

TEST(OrderedIniWriter, FloatsAsNumbersOrVariants) {
    float f = 0.0f;
    EXPECT_TRUE(kfapp::VariantToFloat(QVariant(QStringLiteral("0.6")), &f));
    EXPECT_EQ(f, 0.6f);
    EXPECT_TRUE(kfapp::VariantToFloat(QVariant(0.25f), &f));
    EXPECT_EQ(f, 0.25f);
    EXPECT_FALSE(kfapp::VariantToFloat(QVariant(QStringLiteral("hoch")), &f));
    EXPECT_FALSE(kfapp::VariantToFloat(QVariant(QStringLiteral("nan")), &f));
    EXPECT_FALSE(kfapp::VariantToFloat(QVariant(), &f));
}

}  // namespace

namespace {

// "options.ini" and every other file of this writer: a link the user made to
// a regular file of theirs (a dotfile manager's) is written through, the
// file it leads to replaced and the link kept; a special file in its place,
// or a link to one or to nothing, is refused (durable or not) and left as
// it was.
TEST(OrderedIniWriter, ALinkTheUserMadeIsWrittenThroughASpecialFileIsRefused) {
    QTemporaryDir dir;
    const QString kept = dir.path() + QStringLiteral("/dotfiles/options.ini");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(kept).absolutePath()));
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\na=0\n");
    }
    const QString link = dir.path() + QStringLiteral("/options.ini");
    ASSERT_TRUE(QFile::link(kept, link));
    const QString fifo = dir.path() + QStringLiteral("/fifo.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString fifoLink = dir.path() + QStringLiteral("/fifolink.ini");
    ASSERT_TRUE(QFile::link(fifo, fifoLink));
    const QString dangling = dir.path() + QStringLiteral("/dangling.ini");
    const QString nothing = dir.path() + QStringLiteral("/nothing.ini");
    ASSERT_TRUE(QFile::link(nothing, dangling));
    for (bool durable : {true, false}) {
        for (const QString& path : {fifo, fifoLink, dangling}) {
            kfapp::COrderedIniWriter out;
            out.setDurable(durable);
            out.set(QStringLiteral("a"), 1);
            EXPECT_FALSE(out.write(path)) << path.toStdString() << durable;
        }
        kfapp::COrderedIniWriter out;
        out.setDurable(durable);
        out.set(QStringLiteral("a"), durable ? 2 : 3);
        EXPECT_TRUE(out.write(link));
        // Read as text: QSettings keeps a file it read in a cache of its own,
        // which a rewrite of the same size within its time stamp's
        // granularity does not invalidate.
        QFile written(kept);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().contains(durable ? "a=2" : "a=3"));
        EXPECT_EQ(QFile::symLinkTarget(link), kept);
    }
    EXPECT_FALSE(QFileInfo::exists(nothing));
    EXPECT_TRUE(QFileInfo(fifoLink).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4);
    EXPECT_EQ(QDir(QFileInfo(kept).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
}

}  // namespace
