#include "runtime/kernel_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>

#include "runtime/opencl_manager.h"

const char* const MP_ForceCPUKernelNames[MP_FORCECPU_FLAG_COUNT] = {
    "MP_calcPixelReExposePicture",    "MP_calcPixelSyntheticExposePicture",
    "MP_calcPixelColorIntensity",     "MP_calcPixelDeNoiseMedian",
    "MP_calcPixelSharpen",            "MP_calcPixelColorSpaceConversion",
    "MP_calcPixelDeNoiseLumHD",       "MP_calcPixelHDLumSharpen",
    "MP_calcPixelHDRlumentropy",      "MP_calcPixelHDRlumrgb",
    "MP_calcPixelHDRlinear",          "MP_calcPixelHDRloglinear",
    "MP_calcPixelHDRquadriclinear",   "MP_calcPixelHDRsatlig",
};

namespace {
const char* const kCounterKey = "forceCPU_MP_loaded";

int flagIndex(std::string_view kernelName) {
    for (int i = 0; i < MP_FORCECPU_FLAG_COUNT; ++i)
        if (kernelName == MP_ForceCPUKernelNames[i]) return i;
    return -1;
}

QString flagKey(int i) { return QStringLiteral("forceCPU_") + QLatin1String(MP_ForceCPUKernelNames[i]); }
}  // namespace

MP_KernelSettingsState& MP_KernelSettings() {
    static MP_KernelSettingsState state;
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

QString MP_UserSettingsFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard"); }

QString MP_KernelIniPath() { return MP_UserSettingsFolder() + QStringLiteral("/kernel.ini"); }

bool OpenCLManager::readKernelIni() {
    const QString path = MP_KernelIniPath();
    if (!QFileInfo::exists(path)) return false;
    MP_KernelSettingsState& s = MP_KernelSettings();
    QSettings ini(path, QSettings::IniFormat);
    // The counter is read as an unsigned number and counted on in 64 bits: a
    // stored 2147483647 (or any other number at or beyond the period) means
    // "measure again", never a wrapped negative count.
    const qint64 counter = qint64(ini.value(kCounterKey, 0).toUInt()) + 1;
    if (counter >= MP_KERNELINI_REMEASURE_COUNT) {
        // Time for a new measurement; the file stays as it is until the
        // measurement is written.
        s.startCounter = 0;
        return false;
    }
    s.startCounter = int(counter);
    ini.setValue(kCounterKey, s.startCounter);
    for (int i = 0; i < MP_FORCECPU_MEASURED_COUNT; ++i) {
        // A flag is 0 or 1; anything else is not taken (0: OpenCL may run).
        const uint flag = ini.value(flagKey(i), 0).toUInt();
        if (flag > 1)
            std::printf("OpenCLManager::readKernelIni() -> %s = %u is invalid, using 0.\n", qPrintable(flagKey(i)), flag);
        s.forceCPU[i] = flag == 1 ? 1 : 0;
    }
    ini.sync();
    return true;
}

void OpenCLManager::writeKernelIni() {
    QDir().mkpath(MP_UserSettingsFolder());
    const MP_KernelSettingsState& s = MP_KernelSettings();
    QSettings ini(MP_KernelIniPath(), QSettings::IniFormat);
    ini.setValue(kCounterKey, s.startCounter);
    for (int i = 0; i < MP_FORCECPU_FLAG_COUNT; ++i) ini.setValue(flagKey(i), s.forceCPU[i]);
    ini.sync();
}
