// Programs started for the user (an editor handed the saved result) get
// file names as the system knows them: a name whose bytes are no UTF-8 (an
// old Latin-1 name) reaches the program byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/file_names.h"
#include "platform/process_starter.h"
#include "platform/safe_file.h"

namespace {

// The file's content once the started program has written it whole (the
// program writes a temporary file and renames it); empty after 10 s.
QByteArray waitForFile(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    QByteArray content;
    while (clock.elapsed() < 10000) {
        if (kf::platform::readRegularFile(path, 1 << 20, &content) == kf::platform::FileRead::Ok) return content;
        QThread::msleep(10);
    }
    return {};
}

TEST(ProcessStarter, ArgumentsReachAStartedProgramByTheirBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* label;
        QByteArray argument;
    } cases[] = {{"ascii", "/fotos/Hafen.jpg"}, {"utf8", "/fotos/H\xc3\xa4" "fen.jpg"}, {"latin1", "/fotos/H\xe4" "fen.jpg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString out = dir.path() + QStringLiteral("/said-") + QLatin1String(c.label);
        const QStringList arguments = {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > \"$2.part\" && mv \"$2.part\" \"$2\""),
                                       QStringLiteral("sh"), kf::platform::decodeFileName(c.argument), out};
        ASSERT_TRUE(kf::platform::ProcessStarter().startDetached(QStringLiteral("sh"), arguments));
        EXPECT_EQ(waitForFile(out), c.argument);
    }
    // A program that is not there is reported, on either road.
    for (const QByteArray& argument : {QByteArray("plain"), QByteArray("caf\xe9")})
        EXPECT_FALSE(kf::platform::ProcessStarter().startDetached(dir.path() + QStringLiteral("/no-such-program"),
                                                                  {kf::platform::decodeFileName(argument)}));
}

}  // namespace
