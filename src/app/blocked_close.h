// The window manager's close request (a frame's close box, a task bar's
// "close", wmctrl -c) for a window that a modal window blocks never reaches
// that window: Qt drops it before any event is made. Two windows must answer
// it all the same: the batch window while its run's progress window is
// modal (the request stops the run), and the main window while the batch
// window is open (the run stops, the batch window closes, then the main
// window). On X11 the filter below reads the request from the display's
// events and posts a CBlockedCloseEvent to the window's widget; Qt then goes
// on as before, so a window that does not handle the event is unchanged.
#pragma once

#include <QEvent>
#include <memory>

class QAbstractNativeEventFilter;

class CBlockedCloseEvent : public QEvent {
public:
    CBlockedCloseEvent() : QEvent(eventType()) {}
    static QEvent::Type eventType();
};

namespace kfapp {

// The filter for the application's installNativeEventFilter, on the xcb
// platform only: null elsewhere (offscreen, say). The application keeps it
// and removes it before it goes.
std::unique_ptr<QAbstractNativeEventFilter> MakeBlockedCloseFilter();

}  // namespace kfapp
