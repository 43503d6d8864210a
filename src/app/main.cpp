// Program entry. Starts the computation core and brings OpenCL up the way
// program start does it; until the main window exists it reports what it
// found and exits.
#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include "app/command_line.h"
#include "app/progress_service.h"
#include "core/log.h"
#include "core/mp_core.h"
#include "runtime/kernel_source.h"
#include "runtime/opencl_check.h"
#include "runtime/opencl_manager.h"

namespace {

// Only the GPU mode is tried at start. The check program runs first, in its
// own process, so that a broken driver cannot take the program down.
void startOpenCL() {
    bool ok = MP_RunOpenCLCheck(MP_OpenCLCheckProgramPath(), 15000, {QStringLiteral("gpu")});
    OpenCLManager* cl = OpenCLManager::getInstance();
    if (ok) ok = cl->loadLibrary();
    if (ok) ok = cl->setMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU) == 0;
    if (ok) {
        MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
        ok = cl->init(MP_CALCMODE_OPENCL_GPU) == 0;
    }
    if (!ok) {
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
        MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
        MP_UI_SetCalcMode(MP_CALCMODE_CPU);
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
        return;
    }
    MP_UI_SetCalcForceMode(MP_CALCMODE_NONE);
    if (!cl->readKernelIni()) cl->benchmarkKernels();
    cl->calcPixelPerKernelPack();
    kf::log::write("OpenCL GPU -> possible maximum picture size: %.2f Megapixel\n",
                   MP_UI_GetMaxPictureMegapixel(MP_CALCMODE_OPENCL_GPU));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Keenframe"));
    MP_UI_StartTimer();
    HDRProgressThread::install();
    const int threads = QThread::idealThreadCount();
    const QByteArray textures = (QDir::currentPath() + QStringLiteral("/textures/")).toUtf8();
    kf::log::write("Setting IdealThreadCount: %d\n", threads);
    MP_UI_Init(textures.constData(), threads);
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    kf::log::write("CPU -> possible maximum picture size: %.2f Megapixel\n", MP_UI_GetMaxPictureMegapixel(MP_CALCMODE_CPU));
    startOpenCL();
    kf::log::write("Calculation mode: %d (forced %d)\n", MP_UI_GetCalcMode(), MP_UI_GetCalcForceMode());
    kf::log::write("Kernel source: %lld bytes\n", static_cast<long long>(MP_KernelSource().size()));
    // Files to open and what is ignored, each said in a line of its own.
    const kfapp::SCommandLine line = kfapp::SplitCommandLine(app.arguments().mid(1));
    for (const QString& text : kfapp::DescribeCommandLine(line)) kf::log::write("%s\n", text.toLocal8Bit().constData());
    kf::log::write("%11.4f ms Core started\n", MP_UI_StopTimer());
    OpenCLManager::deleteInstance();
    MP_UI_Exit();
    return 0;
}
