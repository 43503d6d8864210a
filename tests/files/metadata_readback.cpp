/*
 * Runs command-line image readers and turns their output into values tests can compare.
 * ReadMetadataBack yields one tag object per file, which ProfileOf and ResolutionsOf take apart
 * without starting a process. ReadPngWithLibpng works separately and runs its three programs in
 * sequence.
 */
#include "files/metadata_readback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace kftest {

QMap<QString, QJsonObject> ReadMetadataBack(const QStringList& files) {
    QMap<QString, QJsonObject> out;
    if (files.isEmpty()) return out;
    QProcess p;
    // The profile is requested by name because -all does not extract it as a block.
    p.start(QStringLiteral("exiftool"), QStringList{"-j", "-a", "-G1", "-b", "-n", "-all", "-icc_profile"} + files);
    if (!p.waitForFinished(60000)) return out;
    const QJsonArray list = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        // The key is the path as exiftool echoes it, so look files up by the string passed in.
        out.insert(o.value(QStringLiteral("SourceFile")).toString(), o);
    }
    return out;
}

QByteArray ProfileOf(const QJsonObject& tags) {
    const QString v = tags.value(QStringLiteral("ICC_Profile:ICC_Profile")).toString();
    if (!v.startsWith(QLatin1String("base64:"))) return {};
    return QByteArray::fromBase64(v.mid(7).toLatin1());
}

QVector<double> ResolutionsOf(const QJsonObject& tags) {
    QVector<double> out;
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("JFIF:XResolution") || key == QLatin1String("IFD0:XResolution")) {
            const QString unitKey = key.section(':', 0, 0) + QStringLiteral(":ResolutionUnit");
            // An IFD0 without a unit counts as 2, inches, the TIFF default.
            const int unit = tags.value(unitKey).toInt(key.startsWith(QLatin1String("IFD0")) ? 2 : 0);
            double v = it.value().toDouble();
            if (unit == 3) v *= 2.54;
            out << v;
        } else if (key == QLatin1String("PNG-pHYs:PixelsPerUnitX") && tags.value("PNG-pHYs:PixelUnits").toInt() == 1) {
            // Pixels per metre to dots per inch: 2835 gives about 72.01.
            out << it.value().toDouble() * 0.0254;
        }
    }
    return out;
}

SLibpngReading ReadPngWithLibpng(const QString& file) {
    SLibpngReading r;
    auto run = [](const QString& program, const QStringList& arguments, QString* out) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, arguments);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
        *out = QString::fromUtf8(p.readAll());
        return true;
    };
    if (!run(QStringLiteral("identify"), {QStringLiteral("-verbose"), file}, &r.imageMagick)) return r;
    if (!run(QStringLiteral("vipsheader"), {QStringLiteral("-a"), file}, &r.vips)) return r;
    // Kept out of the lambda: the profile is binary, so it must not be decoded as UTF-8 or mixed
    // with error text, and a non-zero exit leaves it empty while ran still becomes true.
    QProcess convert;
    convert.start(QStringLiteral("convert"), {file, QStringLiteral("icc:-")});
    if (!convert.waitForFinished(60000)) return r;
    if (convert.exitCode() == 0) r.profile = convert.readAllStandardOutput();
    r.ran = true;
    return r;
}

}  // namespace kftest
