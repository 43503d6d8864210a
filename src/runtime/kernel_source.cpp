/*
 * Returns the OpenCL kernel source from the embedded resources, registering them once before the
 * first read; a failed open gives empty bytes.
 */
#include "runtime/kernel_source.h"

#include <QFile>

static void initResourcesOnce() {
    static const bool done = [] {
        Q_INIT_RESOURCE(kernels);
        return true;
    }();
    (void)done;
}

void MP_InitRuntimeResources() { initResourcesOnce(); }

QByteArray MP_KernelSource() {
    initResourcesOnce();
    QFile f(QStringLiteral(":/kernels/MP_calc.cl"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
