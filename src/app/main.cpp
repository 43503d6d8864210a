// Program entry. Starts the computation core, reports what it found and, for
// now, exits: the windows arrive with the application frame.
#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <cstdio>

#include "core/mp_core.h"
#include "runtime/kernel_source.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Keenframe"));
    MP_UI_StartTimer();
    const int threads = QThread::idealThreadCount();
    const QByteArray textures = (QDir::currentPath() + QStringLiteral("/textures/")).toUtf8();
    std::printf("Setting IdealThreadCount: %d\n", threads);
    MP_UI_Init(textures.constData(), threads);
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    std::printf("CPU -> possible maximum picture size: %.2f Megapixel\n", MP_UI_GetMaxPictureMegapixel(MP_CALCMODE_CPU));
    std::printf("Kernel source: %lld bytes\n", static_cast<long long>(MP_KernelSource().size()));
    const QStringList args = app.arguments();
    if (args.size() > 1) std::printf("Image to open: %s\n", args.at(1).toLocal8Bit().constData());
    std::printf("%11.4f ms Core started\n", MP_UI_StopTimer());
    MP_UI_Exit();
    return 0;
}
