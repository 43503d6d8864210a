/*
 * Keeps the replaceable services the run reaches through plain functions, each behind a pointer
 * that a setter can exchange. Most setters put a built-in default back when given null, so their
 * getters can return references; the dock, the stencil provider and the progress receiver may be
 * null, and their users must test for it. Installed objects are not owned here and must outlive
 * their use. Beside them stand the run lock and the helpers that tell the GUI thread from others
 * and send work to it.
 */
#include "pipeline/pipeline_services.h"

#include <atomic>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "core/mp_params.h"
#include "model/model_services.h"
#include "pipeline/run_lock.h"
#include "operators/common/texture_content.h"
#include "runtime/opencl_manager.h"

namespace kfpipeline {

namespace {
IPostProcessingDock* g_dock = nullptr;
IPostProcessingHost g_defaultHost;
IPostProcessingHost* g_host = &g_defaultHost;
IStencilProvider* g_stencil = nullptr;
IKernelRunner g_defaultRunner;
IKernelRunner* g_runner = &g_defaultRunner;
ITextureSlots g_defaultTextureSlots;
ITextureSlots* g_textureSlots = &g_defaultTextureSlots;
IPipelineServices g_defaultServices;
IPipelineServices* g_services = &g_defaultServices;
}  // namespace

QRecursiveMutex& RunMutex() {
    // Created on the first call. Being recursive, it lets a thread that already holds the run lock
    // take it again, as long as every lock is matched by an unlock.
    static QRecursiveMutex mutex;
    return mutex;
}

CGuiRunGuard::CGuiRunGuard() {
    QRecursiveMutex& mutex = RunMutex();
    // Off the GUI thread a plain blocking wait is enough. The GUI thread instead tries for 5 ms at
    // a time and serves pending pixmap requests in between, because the thread holding the lock
    // may be waiting for such a request; blocking here would then leave both stuck. Either way the
    // constructor returns with the mutex held.
    if (!OnGuiThread()) {
        mutex.lock();
        return;
    }
    while (!mutex.tryLock(5)) kfmodel::Pixmaps().servePendingRequest();
}

IPostProcessingDock* PostProcessingDock() { return g_dock; }

// A field added to SSharpenValues needs a line here too, otherwise it silently keeps the struct's
// default.
SSharpenValues IPostProcessingDock::SharpenValues() const {
    SSharpenValues v;
    v.fFog = GetSharpenGeneralFog();
    v.fBrillance = GetSharpenGeneralBrillance();
    v.fBrightness = GetSharpenGeneralBrightness();
    v.fColor = GetSharpenGeneralColor();
    v.fDetail = GetSharpenGeneralDetail();
    v.iCategory = GetSharpenCategory();
    v.iCat1Typ = GetSharpenCat1Typ();
    v.fCat1Intensity = GetSharpenCat1Intensity();
    v.fCat1Quality = GetSharpenCat1Quality();
    v.fCat1DeNoise = GetSharpenCat1DeNoise();
    v.fCat2Intensity = GetSharpenCat2Intensity();
    v.fCat2Radius = GetSharpenCat2Radius();
    v.fCat2Quality = GetSharpenCat2Quality();
    v.fCat2Feinheit = GetSharpenCat2Feinheit();
    v.fCat2DeNoise = GetSharpenCat2DeNoise();
    v.bCat2PsfByHand = GetSharpenCat2PsfByHand();
    v.fCat2PsfAnchorRadius = GetSharpenCat2PsfAnchorRadius();
    v.fCat2PsfAnchorFeinheit = GetSharpenCat2PsfAnchorFeinheit();
    v.fCat3Intensity = GetSharpenCat3Intensity();
    v.fCat3Feinheit = GetSharpenCat3Feinheit();
    v.fCat3DeNoise = GetSharpenCat3DeNoise();
    v.bAutoWeights = AutomaticLuminanceWeights();
    return v;
}
void SetPostProcessingDock(IPostProcessingDock* dock) { g_dock = dock; }

IPostProcessingHost& Host() { return *g_host; }
void SetHost(IPostProcessingHost* host) { g_host = host ? host : &g_defaultHost; }

IStencilProvider* StencilProvider() { return g_stencil; }
void SetStencilProvider(IStencilProvider* provider) { g_stencil = provider; }

int IKernelRunner::Run(const char* kernel, int width, int height, uint16_t* source, uint16_t* destination,
                       int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params, int progressStep,
                       float progressStart, float progressRange, bool upload, bool readBack) {
    // Width and height are cast to unsigned, so they must not be negative.
    return OpenCLManager::getInstance()->executeKernel(kernel, (unsigned)width, (unsigned)height, source,
                                                       destination, (unsigned)bytesPerPixelIn,
                                                       (unsigned)bytesPerPixelOut, params, progressStep,
                                                       progressStart, progressRange, upload, readBack);
}
IKernelRunner& KernelRunner() { return *g_runner; }
void SetKernelRunner(IKernelRunner* runner) { g_runner = runner ? runner : &g_defaultRunner; }

void ITextureSlots::EnsureTextureSlots(int first, int count) { kf::textures::ensureTextureSlots(first, count); }
ITextureSlots& TextureSlots() { return *g_textureSlots; }
void SetTextureSlots(ITextureSlots* provider) { g_textureSlots = provider ? provider : &g_defaultTextureSlots; }

IPipelineServices& Services() { return *g_services; }

namespace {
// Atomic because the receiver may be installed on one thread and called on another.
std::atomic<ProgressRestart> g_progressRestart{nullptr};
}  // namespace
void SetProgressRestart(ProgressRestart restart) { g_progressRestart.store(restart); }
void RestartProgress(int step) {
    // Loads the pointer once, so the test and the call use the same receiver even if it is
    // exchanged in between.
    if (const ProgressRestart restart = g_progressRestart.load()) restart(step);
}
void SetServices(IPipelineServices* services) { g_services = services ? services : &g_defaultServices; }

bool OnGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void PostToGuiThread(std::function<void()> work) {
    // Calling an empty std::function would throw, so empty work is dropped.
    if (!work) return;
    if (OnGuiThread()) {
        work();
        return;
    }
    // The work runs later, after this function has returned, so it must not refer to the caller's
    // local variables. The application object exists here, since OnGuiThread answers true without
    // one.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

}  // namespace kfpipeline
