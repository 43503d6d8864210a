// Preset files: one stack as a QSettings INI file. Keys are found without
// regard to letter case (QSettings itself is case-sensitive on Linux), bad
// values become their defaults with a log line, and a save goes to a
// temporary file in the same folder that is renamed over the preset, so a
// crash never leaves half a preset behind.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <cstdio>

#include "core/log.h"
#include "platform/safe_file.h"
#include "pipeline/pipeline_services.h"
#include "pipeline/post_processing.h"

namespace {

// The four version numbers are only written into a saved preset; LoadPreset never reads them, so a
// file with other numbers or none loads the same way.
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 19;
constexpr int kVersionBuild = 2658;
constexpr int kVersionFamily = 11;
// Shared by reader and writer, so both stop at the same row: 16 rows are numbered 0 to 15 and end
// at the group Parameter_f.
constexpr int kMaxFileRows = 16;

// The actual spelling of `name` among the current group's keys, or an empty
// string when there is none.
QString findKey(QSettings& s, const QString& name) {
    const QStringList keys = s.childKeys();
    for (const QString& k : keys)
        if (k.compare(name, Qt::CaseInsensitive) == 0) return k;
    return QString();
}

// Does for child groups what findKey does for keys. Callers pass the returned spelling to
// beginGroup, since the name they asked for may differ in case from the one in the file.
QString findGroup(QSettings& s, const QString& name) {
    const QStringList groups = s.childGroups();
    for (const QString& g : groups)
        if (g.compare(name, Qt::CaseInsensitive) == 0) return g;
    return QString();
}

// Names a key for the log. s.group() returns the whole path of open groups, so eType in the first
// row of the first operator reads "Operator_000000/Parameter_0/eType" after the file name. Call it
// before endGroup, or the path is too short.
QString context(QSettings& s, const QString& key) {
    const QString g = s.group();
    return QFileInfo(s.fileName()).fileName() + QLatin1String(": ") + (g.isEmpty() ? key : g + QLatin1Char('/') + key);
}

// A number key; missing reads 0, a value that is no number reads the
// default with a log line.
qint64 readInteger(QSettings& s, const QString& name, qint64 minimum, qint64 maximum) {
    const QString key = findKey(s, name);
    // A missing key is silent and skips the range check, so 0 comes back whatever minimum and
    // maximum say.
    if (key.isEmpty()) return 0;
    const QString text = s.value(key).toString().trimmed();
    bool ok = false;
    qint64 v = text.toLongLong(&ok);
    if (!ok) {
        kf::log::write("CPostProcessing::LoadPreset -> %s: \"%s\" is no number, read as 0\n",
                       context(s, key).toLocal8Bit().constData(), text.toLocal8Bit().constData());
        return 0;
    }
    if (v < minimum || v > maximum) {
        // Out-of-range numbers move to the nearest limit instead of to 0: with limits 0 and 7, a 9
        // reads as 7 and a -3 as 0.
        const qint64 c = std::clamp(v, minimum, maximum);
        kf::log::write("CPostProcessing::LoadPreset -> %s: %lld out of range, read as %lld\n",
                       context(s, key).toLocal8Bit().constData(), (long long)v, (long long)c);
        v = c;
    }
    return v;
}

// Accepts "true" and "false" in any letter case, and 1 and 0. A missing key or an empty value is a
// silent false; other text such as "yes" is also false but is logged.
bool readBool(QSettings& s, const QString& name) {
    const QString key = findKey(s, name);
    if (key.isEmpty()) return false;
    const QString text = s.value(key).toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1")) return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0") ||
        text.isEmpty())
        return false;
    kf::log::write("CPostProcessing::LoadPreset -> %s: \"%s\" is no truth value, read as false\n",
                   context(s, key).toLocal8Bit().constData(), text.toLocal8Bit().constData());
    return false;
}

// Returns the text untrimmed and logs nothing. A missing key and an empty value look the same to
// the caller, so LoadPreset asks findKey where the difference matters.
QString readString(QSettings& s, const QString& name) {
    const QString key = findKey(s, name);
    if (key.isEmpty()) return QStringLiteral("");
    return s.value(key).toString();
}

// The row number is hexadecimal without padding: row 9 is Parameter_9, row 10 is Parameter_a.
// Reader and writer both build the name here, so a change breaks presets already saved.
QString rowGroupName(int j) {
    return QStringLiteral("Parameter_") + QString::number(j, 16);
}

// value x 1000 in single precision, held to the unsigned 32-bit range.
uint32_t storedValue(float v) {
    const float scaled = v * 1000.0f;
    // Written as a negated comparison so that NaN ends here too, along with zero and negative
    // values.
    if (!(scaled > 0.0f)) return 0;
    // Compared in double because a float cannot hold 4294967295 exactly. Larger values must not
    // reach the cast below, whose result would be undefined.
    if ((double)scaled >= 4294967295.0) return 4294967295u;
    // The cast cuts off the fraction: 0.25 is stored as 250, and 0.0004 becomes 0.4 and is stored
    // as 0.
    return (uint32_t)scaled;
}

}  // namespace

// Reads one operator group and appends it to m_vOperators. Returns false, with nothing appended,
// when the installed dock does not know the kernel; bad values inside the group do not make it
// fail. Every beginGroup needs its endGroup on each way out, because LoadPreset goes on searching
// from the level it called from.
bool CPostProcessing::readOperatorGroup(QSettings& s, const QString& group, const QString& kernelKey) {
    (void)kernelKey;
    s.beginGroup(group);
    SPPOperator op;
    op.Kernel = readString(s, QStringLiteral("Kernel"));
    kfpipeline::IPostProcessingDock* dock = kfpipeline::PostProcessingDock();
    // Without a dock there is nothing to check against, so the operator is kept with the kernel
    // name as the file spells it.
    if (dock && !dock->HasOperator(op.Kernel)) {
        kf::log::write("%s - Missing Effect: %s\n", m_strFilePath.toLocal8Bit().constData(),
                       op.Kernel.toLocal8Bit().constData());
        s.endGroup();
        return false;
    }
    if (dock) op.Kernel = dock->OperatorKernelSpelling(op.Kernel);
    // Hashed after the dock's spelling has replaced the file's, so that hash and stored name
    // belong together.
    op.uiHash = PPKernelHash(op.Kernel);
    op.eType = (int)readInteger(s, QStringLiteral("eType"), 0, 7);
    op.bActive = readBool(s, QStringLiteral("bActive"));
    op.iprecalcSmooth = (int)readInteger(s, QStringLiteral("iprecalcSmooth"), 0, 1000000);
    op.bReadBWPoint = readBool(s, QStringLiteral("bReadBWPoint"));
    op.bCalcBW = readBool(s, QStringLiteral("bCalcBW"));
    op.bCalcGradation = readBool(s, QStringLiteral("bCalcGradation"));

    bool sawGeometry = false;
    for (int j = 0; j < kMaxFileRows; ++j) {
        const QString rowGroup = findGroup(s, rowGroupName(j));
        // The first missing row number ends the list: with Parameter_0, Parameter_1 and
        // Parameter_3 present, only the first two are read.
        if (rowGroup.isEmpty()) break;
        s.beginGroup(rowGroup);
        SPPParameter row;
        // The lower limit of -1 lets a negative kind survive the clamping, so the check below can
        // drop the row instead of reading it as kind 0. A row without an eType key does read as
        // kind 0.
        const qint64 kind = readInteger(s, QStringLiteral("eType"), -1, 7);
        const int keep = PPValuesOfKind((int)kind);
        if (kind < 0 || kind > eGEO) {
            kf::log::write("CPostProcessing::LoadPreset -> %s: row of unknown kind %lld dropped\n",
                           context(s, QStringLiteral("eType")).toLocal8Bit().constData(), (long long)kind);
            s.endGroup();
            // Only this row is skipped; the loop goes on with the next number, so later rows move
            // up one place in op.Parameters.
            continue;
        }
        row.eType = (int)kind;
        const QString arrayKey = findGroup(s, QStringLiteral("pfValues"));
        if (!arrayKey.isEmpty()) {
            s.beginGroup(arrayKey);
            const qint64 size = readInteger(s, QStringLiteral("size"), 0, kPPValues);
            // Takes no more values than the row's kind uses, even if the file announces more. A
            // missing size key reads 0, and the row then keeps its initial values.
            const int n = (int)std::min<qint64>(size, keep);
            for (int k = 0; k < n; ++k) {
                // Array entries count from 1 in the file and from 0 in pfValues. A missing entry
                // is normal, because SavePreset leaves out zeros.
                const QString entry = findGroup(s, QString::number(k + 1));
                if (entry.isEmpty()) continue;
                s.beginGroup(entry);
                const QString key = findKey(s, QStringLiteral("uiValue"));
                if (!key.isEmpty()) {
                    bool ok = false;
                    const QString text = s.value(key).toString().trimmed();
                    const uint v = text.toUInt(&ok);
                    if (ok) {
                        // Undoes storedValue's scaling: 250 in the file becomes 0.25.
                        row.pfValues[k] = (float)v * 0.001f;
                    } else {
                        kf::log::write("CPostProcessing::LoadPreset -> %s: \"%s\" is no value, read as 0\n",
                                       context(s, key).toLocal8Bit().constData(), text.toLocal8Bit().constData());
                    }
                }
                s.endGroup();
            }
            s.endGroup();
        }
        if (row.eType == eGEO) sawGeometry = true;
        op.Parameters.append(row);
        s.endGroup();
    }
    s.endGroup();
    // Every loaded operator ends up with at least one eGEO row; a missing one is added behind the
    // rows from the file.
    if (!sawGeometry) {
        kf::log::write("%s - added missing eGEO Param\n", op.Kernel.toLocal8Bit().constData());
        SPPParameter geo;
        geo.eType = eGEO;
        op.Parameters.append(geo);
    }
    m_vOperators.append(op);
    return true;
}

// Replaces the stack and the preset's descriptive fields, or in append mode only adds operators
// and leaves those fields alone. False means at least one operator was left out; the others are
// still loaded. A file without operator groups returns true.
bool CPostProcessing::LoadPreset() {
    // Only a regular file of a sane size; a pipe or device reads as empty.
    kf::platform::CBoundedSettings file(m_strFilePath);
    QSettings& s = file.settings();
    bool result = true;
    if (!m_bAppendMode) {
        m_vOperators.clear();
        // A value above 2147483647 turns negative in the cast to int, and SavePreset's cast to
        // uint turns it back: 4294967295 becomes -1 and is saved as 4294967295.
        m_iTimeStamp = (int)readInteger(s, QStringLiteral("TimeStamp"), 0, 4294967295ll);
        m_strDisplayName = readString(s, QStringLiteral("DisplayName"));
        m_strCategory = readString(s, QStringLiteral("Category"));
        if (!findKey(s, QStringLiteral("Searchtag")).isEmpty()) {
            m_strSearchTag = readString(s, QStringLiteral("SearchTag"));
            const QByteArray source = m_strSearchTag.toUtf8();
            // The tag itself is the lookup text, and translate returns it unchanged when no
            // translation is found. SavePreset writes the untranslated tag, so a preset does not
            // depend on the language in use.
            m_strSearchTagTranslated = QCoreApplication::translate("PPPresetCategory", source.constData());
        } else {
            m_strSearchTag = QStringLiteral("");
            m_strSearchTagTranslated = QStringLiteral("");
        }
    }
    // Operators are numbered without gaps; the first missing number ends the
    // stack. Groups of other names are ignored.
    for (int i = 0;; ++i) {
        const QString group = findGroup(s, QString::asprintf("Operator_%06i", i));
        if (group.isEmpty()) break;
        // A failed operator does not end the loop. If the second of three is unknown, the first
        // and third become neighbours in the stack.
        if (!readOperatorGroup(s, group, QString())) result = false;
    }
    return result;
}

// Borrows m_strFilePath, since LoadPreset takes its file from there, and puts the old path back so
// that a later save goes to the preset's own file. LoadPreset's result is dropped; missing effects
// show only in the log.
void CPostProcessing::LoadPresetAppend(const QString& path) {
    const QString old = m_strFilePath;
    m_strFilePath = path;
    m_bAppendMode = true;
    LoadPreset();
    m_bAppendMode = false;
    m_strFilePath = old;
}

bool CPostProcessing::SavePreset(bool asUserCopy, kf::platform::LinkAtTarget links) {
    const QFileInfo target(m_strFilePath);
    if (m_strFilePath.isEmpty()) return false;
    QDir().mkpath(target.absolutePath());
    // A special file in the preset's place is refused; a link only where the
    // caller allows it (then the regular file it leads to is replaced in its
    // own folder and the link stays).
    kf::platform::CSafeFileWriter file(m_strFilePath);
    file.setLinkAtTarget(links);
    if (!file.open()) {
        kf::log::write("CPostProcessing::SavePreset -> %s\n", qPrintable(file.errorText()));
        return false;
    }
    const QString tempPath = file.temporaryPath();

    // Only the file gets the new time and the category "user"; the members keep their values. A
    // preset already in that category keeps its time stamp.
    const bool makeUser = asUserCopy && m_strCategory != QLatin1String("user");
    QSettings::Status status;
    {
        // The inner block destroys this QSettings before commit, so nothing writes to the
        // temporary file once it takes the preset's place.
        QSettings s(tempPath, QSettings::IniFormat);
        s.clear();
        s.setValue(QStringLiteral("TimeStamp"),
                   makeUser ? (uint)QDateTime::currentDateTimeUtc().toSecsSinceEpoch() : (uint)m_iTimeStamp);
        s.setValue(QStringLiteral("DisplayName"), m_strDisplayName);
        s.setValue(QStringLiteral("Category"), makeUser ? QStringLiteral("user") : m_strCategory);
        s.setValue(QStringLiteral("SearchTag"), m_strSearchTag);
        s.setValue(QStringLiteral("VersionMajor"), kVersionMajor);
        s.setValue(QStringLiteral("VersionMinor"), kVersionMinor);
        s.setValue(QStringLiteral("VersionBuild"), kVersionBuild);
        s.setValue(QStringLiteral("VersionFamily"), kVersionFamily);
        for (int i = 0; i < m_vOperators.size(); ++i) {
            const SPPOperator& op = m_vOperators[i];
            // Numbering by stack position leaves no gaps, which LoadPreset needs because it stops
            // at the first missing number.
            s.beginGroup(QString::asprintf("Operator_%06i", i));
            s.setValue(QStringLiteral("Kernel"), op.Kernel);
            s.setValue(QStringLiteral("eType"), op.eType);
            s.setValue(QStringLiteral("bActive"), op.bActive);
            s.setValue(QStringLiteral("iprecalcSmooth"), op.iprecalcSmooth);
            s.setValue(QStringLiteral("bReadBWPoint"), op.bReadBWPoint);
            s.setValue(QStringLiteral("bCalcBW"), op.bCalcBW);
            s.setValue(QStringLiteral("bCalcGradation"), op.bCalcGradation);
            if (op.Parameters.size() > kMaxFileRows)
                kf::log::write("CPostProcessing::SavePreset -> %s: rows beyond the 16th are not stored\n",
                               op.Kernel.toLocal8Bit().constData());
            for (int j = 0; j < std::min<int>((int)op.Parameters.size(), kMaxFileRows); ++j) {
                const SPPParameter& row = op.Parameters[j];
                s.beginGroup(rowGroupName(j));
                s.setValue(QStringLiteral("eType"), row.eType);
                int size = 0;
                // Finds the last non-zero value, which sets the array size. The values 0.5, 0,
                // 0.25 followed by zeros give size 3, with entry 1 holding 500 and entry 3 holding
                // 250.
                for (int k = kPPValues - 1; k >= 0; --k)
                    if (row.pfValues[k] != 0.0f) {
                        size = k + 1;
                        break;
                    }
                s.beginWriteArray(QStringLiteral("pfValues"), size);
                for (int k = 0; k < size; ++k) {
                    if (row.pfValues[k] == 0.0f) continue;
                    s.setArrayIndex(k);
                    s.setValue(QStringLiteral("uiValue"), storedValue(row.pfValues[k]));
                }
                s.endArray();
                s.endGroup();
            }
            s.endGroup();
        }
        // Forces the write now, so that the status read next covers it.
        s.sync();
        status = s.status();
    }
    // The order matters: after a write error commit is not called.
    if (status != QSettings::NoError || !file.commit()) {
        kf::log::write("CPostProcessing::SavePreset -> %s\n", qPrintable(file.errorText()));
        return false;
    }
    return true;
}

// Points m_strFilePath at the other path for one save and restores it whether or not the save
// worked, so the object stays tied to its own file.
bool CPostProcessing::SavePresetAs(const QString& path, bool asUserCopy, kf::platform::LinkAtTarget links) {
    const QString old = m_strFilePath;
    m_strFilePath = path;
    const bool ok = SavePreset(asUserCopy, links);
    m_strFilePath = old;
    return ok;
}
