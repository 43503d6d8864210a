// Reads a movie back with ffprobe (Debian package ffmpeg), the independent
// judge of the program's own QuickTime files. Tests skip with a message
// when ffprobe is not installed.
#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace kftest {

struct SProbe {
    bool ok = false;
    QString error;
    QString codec;
    int width = 0;
    int height = 0;
    int frames = 0;            // frames decoded (count_frames)
    double formatDuration = -1.0;
    double streamDuration = -1.0;
};

inline QString FfprobePath() { return QStandardPaths::findExecutable(QStringLiteral("ffprobe")); }

inline SProbe Ffprobe(const QString& movie) {
    SProbe p;
    const QString program = FfprobePath();
    if (program.isEmpty()) {
        p.error = QStringLiteral("ffprobe not installed");
        return p;
    }
    QProcess run;
    run.start(program, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                        QStringLiteral("-show_streams"), QStringLiteral("-show_format"), QStringLiteral("-of"),
                        QStringLiteral("json"), movie});
    if (!run.waitForFinished(60000) || run.exitCode() != 0) {
        p.error = QString::fromUtf8(run.readAllStandardError());
        return p;
    }
    const QJsonObject root = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    const QJsonArray streams = root.value(QStringLiteral("streams")).toArray();
    if (streams.size() != 1) {
        p.error = QStringLiteral("expected one stream, got %1").arg(streams.size());
        return p;
    }
    const QJsonObject s = streams.at(0).toObject();
    p.codec = s.value(QStringLiteral("codec_name")).toString();
    p.width = s.value(QStringLiteral("width")).toInt();
    p.height = s.value(QStringLiteral("height")).toInt();
    p.frames = s.value(QStringLiteral("nb_read_frames")).toString().toInt();
    p.streamDuration = s.value(QStringLiteral("duration")).toString().toDouble();
    p.formatDuration = root.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    p.error = QString::fromUtf8(run.readAllStandardError());
    p.ok = true;
    return p;
}

// The movie plays: one Motion-JPEG stream of `frames` frames of width x
// height at 15 frames per second, and the movie's duration agrees with the
// stream's (to the movie's millisecond). The caller skips first when
// ffprobe is missing.
inline void ExpectPlayableMovie(const QString& movie, int frames, int width, int height) {
    const SProbe p = Ffprobe(movie);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.codec, QStringLiteral("mjpeg"));
    EXPECT_EQ(p.width, width);
    EXPECT_EQ(p.height, height);
    EXPECT_EQ(p.frames, frames);
    EXPECT_NEAR(p.streamDuration, frames / 15.0, 1e-3);
    EXPECT_NEAR(p.formatDuration, p.streamDuration, 1.5e-3);
    EXPECT_TRUE(p.error.isEmpty()) << p.error.toStdString();
}

}  // namespace kftest
