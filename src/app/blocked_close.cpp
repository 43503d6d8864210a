/*
 * Watches the X11 events Qt receives for close requests and, when another window is modal, posts
 * the requested window a CBlockedCloseEvent. The factory looks up two atoms once, and the filter
 * compares client messages with them. The filter never consumes an event, so Qt's own handling
 * goes on. Without an X11 connection or either atom the factory returns null.
 */
#include "app/blocked_close.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "core/log.h"

// Registered on the first call and kept: registering again would give another number, and
// receivers could no longer recognise the event.
QEvent::Type CBlockedCloseEvent::eventType() {
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

namespace kfapp {

namespace {

// Blocks until the server answers. The 0 lets it create a missing atom, so XCB_ATOM_NONE means the
// request failed.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

class CBlockedCloseFilter final : public QAbstractNativeEventFilter {
public:
    CBlockedCloseFilter(xcb_atom_t protocols, xcb_atom_t deleteWindow)
        : m_Protocols(protocols), m_DeleteWindow(deleteWindow) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !message) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent by another client: 161 & 0x7f gives 33,
        // XCB_CLIENT_MESSAGE.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        if (request->format != 32 || request->type != m_Protocols || request->data.data32[0] != m_DeleteWindow)
            return false;
        QWidget* window = QWidget::find(WId(request->window));
        if (!window || !window->isWindow()) return false;
        // Only a window that a modal window blocks loses the request; any
        // other gets its close event from Qt as always.
        const QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == window) return false;
        kf::log::write("Close request for the blocked window \"%s\"\n", window->windowTitle().toUtf8().constData());
        // Posted, so the window handles it later from the event loop; the queue owns and deletes
        // the event.
        QCoreApplication::postEvent(window, new CBlockedCloseEvent());
        return false;
    }

private:
    xcb_atom_t m_Protocols;
    xcb_atom_t m_DeleteWindow;
};

}  // namespace

std::unique_ptr<QAbstractNativeEventFilter> MakeBlockedCloseFilter() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return nullptr;
    const xcb_atom_t protocols = internAtom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = internAtom(connection, "WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE) return nullptr;
    return std::make_unique<CBlockedCloseFilter>(protocols, deleteWindow);
}

}  // namespace kfapp
