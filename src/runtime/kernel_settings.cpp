#include "runtime/kernel_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

#include "core/log.h"
#include "platform/safe_file.h"
#include "platform/user_paths.h"
#include "runtime/opencl_manager.h"
#include "runtime/operator_registry.h"

const MP_ForceCPUKernelNameList MP_ForceCPUKernelNames;

const char* MP_ForceCPUKernelNameList::operator[](int slot) const {
    return kf::runtime::forceCpuSlotFacts(slot).name;
}

namespace {
const char* const kCounterKey = "forceCPU_MP_loaded";

int flagIndex(std::string_view kernelName) {
    const kf::runtime::OperatorFacts* f = kf::runtime::findFacts(kernelName);
    return f ? f->forceCpuSlot : -1;
}

QString flagKey(int i) { return QStringLiteral("forceCPU_") + QLatin1String(MP_ForceCPUKernelNames[i]); }
}  // namespace

MP_KernelSettingsState& MP_KernelSettings() {
    static MP_KernelSettingsState state = [] {
        MP_KernelSettingsState s;
        for (int i = 0; i < MP_FORCECPU_FLAG_COUNT; ++i)
            s.forceCPU[i] = kf::runtime::forceCpuSlotFacts(i).forceCpuDefault;
        return s;
    }();
    return state;
}

int MP_GetForceCPUFlag(std::string_view kernelName) {
    const int i = flagIndex(kernelName);
    return i < 0 ? 0 : MP_KernelSettings().forceCPU[i];
}

void MP_SetForceCPUFlag(std::string_view kernelName, int flag) {
    const int i = flagIndex(kernelName);
    if (i >= 0) MP_KernelSettings().forceCPU[i] = flag;
}

QString MP_KernelIniPath() { return kf::platform::userSettingsFolder() + QStringLiteral("kernel.ini"); }

namespace {

// The file as a whole through a temporary file renamed over it: never
// written into a device or pipe in its place; a link the user made to a
// regular file of theirs has that file replaced.
bool storeKernelIni(const MP_KernelSettingsState& s) {
    const QString path = MP_KernelIniPath();
    kf::platform::CSafeFileWriter file(path);
    file.setLinkAtTarget(kf::platform::LinkAtTarget::Follow);
    bool written = file.open();
    if (written) {
        QSettings ini(file.temporaryPath(), QSettings::IniFormat);
        ini.setValue(kCounterKey, s.startCounter);
        for (int i = 0; i < MP_FORCECPU_FLAG_COUNT; ++i) ini.setValue(flagKey(i), s.forceCPU[i]);
        ini.sync();
        written = ini.status() == QSettings::NoError;
    }
    written = written && file.commit();
    if (!written) kf::log::write("%s\n", qPrintable(file.errorText()));
    return written;
}

// The file's "key=value" lines. It is read as text, not through QSettings:
// Qt keeps one parsed copy of each settings file per process and reuses it
// while the file's size and time stamp look unchanged, and a file rewritten
// within the time stamp's granularity (a few milliseconds) with the same
// size would then be read as it was before. A value that is no number reads
// as 0, as through QSettings.
QHash<QString, QString> kernelIniValues(const QByteArray& text) {
    QHash<QString, QString> values;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype eq = line.indexOf('=');
        if (line.isEmpty() || line.startsWith('[') || line.startsWith(';') || line.startsWith('#') || eq <= 0)
            continue;
        QString value = QString::fromUtf8(line.mid(eq + 1).trimmed());
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        values.insert(QString::fromUtf8(line.left(eq).trimmed()), value);
    }
    return values;
}

}  // namespace

bool OpenCLManager::readKernelIni() {
    const QString path = MP_KernelIniPath();
    // Only a regular file of a sane size, never through a link: a pipe would
    // block the start, a device or a huge file flood the reader. Anything
    // else is measured anew.
    QByteArray text;
    const kf::platform::FileRead check = kf::platform::readUserFile(path, kf::platform::kMaxSettingsFileBytes, &text);
    if (check != kf::platform::FileRead::Ok) {
        if (check != kf::platform::FileRead::Missing)
            kf::log::write("OpenCLManager::readKernelIni() -> %s is no regular settings file, measuring anew.\n",
                           qPrintable(path));
        return false;
    }
    MP_KernelSettingsState& s = MP_KernelSettings();
    const QHash<QString, QString> ini = kernelIniValues(text);
    // The counter is read as an unsigned number and counted on in 64 bits: a
    // stored 2147483647 (or any other number at or beyond the period) means
    // "measure again", never a wrapped negative count.
    const qint64 counter = qint64(ini.value(QLatin1String(kCounterKey)).toUInt()) + 1;
    if (counter >= MP_KERNELINI_REMEASURE_COUNT) {
        // Time for a new measurement; the file stays as it is until the
        // measurement is written.
        s.startCounter = 0;
        return false;
    }
    s.startCounter = int(counter);
    for (int i = 0; i < MP_FORCECPU_FLAG_COUNT; ++i) {
        if (!kf::runtime::forceCpuSlotFacts(i).forceCpuMeasured) continue;
        // A flag is 0 or 1; anything else is not taken (0: OpenCL may run).
        const uint flag = ini.value(flagKey(i)).toUInt();
        if (flag > 1)
            kf::log::write("OpenCLManager::readKernelIni() -> %s = %u is invalid, using 0.\n", qPrintable(flagKey(i)), flag);
        s.forceCPU[i] = flag == 1 ? 1 : 0;
    }
    storeKernelIni(s);
    return true;
}

void OpenCLManager::writeKernelIni() {
    QDir().mkpath(kf::platform::userSettingsFolder());
    storeKernelIni(MP_KernelSettings());
}
