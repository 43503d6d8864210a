// The pixmap bridge of the main window.
//
// Callers on many threads (loaders, batch, RAW development, preview
// renderers) ask for pixmaps at the same time. Every worker request has a
// record of its own in the window's queue, so no request is ever overwritten
// by another; the GUI thread serves all queued requests in one pass and wakes
// their waiters. A request from the GUI thread converts at once and touches
// no shared state: it must never wait for a worker.
#include "mainwindow/pixmap_bridge.h"

#include <QCoreApplication>
#include <QReadWriteLock>
#include <QThread>

#include "gui/frame_host.h"
#include "mainwindow/mainwindow.h"
#include "model/model_services.h"
#include "pipeline/run_lock.h"

namespace {

bool onGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

QPixmap convert(const QImage* image) {
    if (!image || image->isNull()) return QPixmap();
    return QPixmap::fromImage(*image);
}

// The model's pixmap factory. It outlives every window: the attach lock
// keeps a window alive while a worker is inside its bridge.
class CBridgeFactory final : public kfmodel::IPixmapFactory {
public:
    QPixmap fromImage(const QImage& image) override {
        if (image.isNull()) return QPixmap();
        QReadLocker lock(&m_attachLock);
        if (!m_pWindow) return kfmodel::IPixmapFactory::fromImage(image);
        GUI::SThreadSafePixmap request;
        request.m_pImage = &image;
        m_pWindow->CreatePixmapThreadSafe(&request);
        return request.m_Pixmap;
    }
    bool servePendingRequest() override { return kfmain::ServePendingPixmapRequest(); }

    QReadWriteLock m_attachLock;
    HDRMainWindow* m_pWindow = nullptr;  // written under the write lock
};

CBridgeFactory& bridgeFactory() {
    static CBridgeFactory* factory = new CBridgeFactory;  // never destroyed: workers may outlive main()
    return *factory;
}

}  // namespace

namespace kfmain {

void AttachPixmapBridge(HDRMainWindow* window) {
    CBridgeFactory& f = bridgeFactory();
    {
        QWriteLocker lock(&f.m_attachLock);
        f.m_pWindow = window;
    }
    {
        QMutexLocker lock(&window->m_PixmapMutex);
        window->m_bPixmapShutdown = false;
    }
    kfmodel::SetPixmapFactory(&f);
    // Once the event loop has ended nobody serves a worker's request.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, window, &HDRMainWindow::EndPixmapRequests);
}

void DetachPixmapBridge(HDRMainWindow* window) {
    window->EndPixmapRequests();
    CBridgeFactory& f = bridgeFactory();
    // Waits until every worker inside the window's bridge has left it; they
    // leave at once because the requests have been ended.
    QWriteLocker lock(&f.m_attachLock);
    if (f.m_pWindow == window) f.m_pWindow = nullptr;
}

bool ServePendingPixmapRequest() {
    if (!onGuiThread()) return false;
    HDRMainWindow* w = bridgeFactory().m_pWindow;  // changed on the GUI thread only
    if (!w) return false;
    {
        QMutexLocker lock(&w->m_PixmapMutex);
        if (w->m_PixmapQueue.isEmpty()) return false;
    }
    w->CreatePixmapThreadSafeSlot();
    return true;
}

}  // namespace kfmain

// One waiting worker request.
struct SPixmapRequest {
    GUI::SThreadSafePixmap* record = nullptr;
    bool done = false;
};

void HDRMainWindow::CreatePixmapThreadSafe(GUI::SThreadSafePixmap* request) {
    if (!request) return;
    if (onGuiThread()) {
        request->m_Pixmap = convert(request->m_pImage);
        return;
    }
    SPixmapRequest pending;
    pending.record = request;
    QMutexLocker lock(&m_PixmapMutex);
    if (m_bPixmapShutdown || QCoreApplication::closingDown()) {
        request->m_Pixmap = QPixmap();
        return;
    }
    m_PixmapQueue.append(&pending);
    m_pPixmapRequest = request;
    m_bPixmapDone = false;
    lock.unlock();
    emit CreatePixmapThreadSafeSignal();
    lock.relock();
    // The slot wakes the waiters; the 5 ms time-out is only a safety net.
    while (!pending.done && !m_bPixmapShutdown) m_PixmapWaitCondition.wait(&m_PixmapMutex, 5);
    if (!pending.done) {
        m_PixmapQueue.removeOne(&pending);
        request->m_Pixmap = QPixmap();
    }
    if (m_PixmapQueue.isEmpty()) m_pPixmapRequest = nullptr;
}

void HDRMainWindow::CreatePixmapThreadSafeSlot() {
    QMutexLocker lock(&m_PixmapMutex);
    // A signal left in the queue after its request was served with an
    // earlier one finds nothing to do.
    if (m_PixmapQueue.isEmpty()) return;
    for (SPixmapRequest* pending : std::as_const(m_PixmapQueue)) {
        pending->record->m_Pixmap = convert(pending->record->m_pImage);
        pending->done = true;
    }
    m_PixmapQueue.clear();
    m_bPixmapDone = true;
    m_PixmapWaitCondition.wakeAll();
}

void HDRMainWindow::EndPixmapRequests() {
    QMutexLocker lock(&m_PixmapMutex);
    m_bPixmapShutdown = true;
    m_PixmapWaitCondition.wakeAll();
}
