/*
 * Runs a single application-wide event filter that offers mouse buttons, keys and drops to one
 * receiver before their target sees them. Start replaces the current state, and the receiver's
 * answer to an event either swallows it or ends the state.
 */
#include "gui/global_state.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
CGlobalState* g_current = nullptr;
}

CGlobalState::~CGlobalState() {
    // The application object may already be gone when the state is deleted.
    if (m_bInstalled && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

CGlobalState* CGlobalState::Current() { return g_current; }

bool CGlobalState::IsActive() { return g_current && g_current->m_bInstalled; }

void CGlobalState::Start(IGlobalStateReceiver* receiver) {
    Release();
    g_current = new CGlobalState();
    g_current->m_pReceiver = receiver;
    // Told before the filter is installed, so IsActive() is still false inside this call.
    if (receiver) receiver->OnGlobalStateStart();
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(g_current);
        g_current->m_bInstalled = true;
    }
}

void CGlobalState::Release() {
    delete g_current;
    g_current = nullptr;
}

bool CGlobalState::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Drop:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    if (!m_pReceiver) return QObject::eventFilter(watched, event);
    if (!m_pReceiver->OnGlobalStateEvent(watched, event)) return true;
    // The state ends; the object stays as the current state until the next
    // Start or Release, no longer filtering.
    if (g_current && g_current->m_pReceiver) g_current->m_pReceiver->OnGlobalStateEnd();
    // Clearing the flag makes IsActive() false and keeps the destructor from removing the filter
    // again.
    if (g_current && g_current->m_bInstalled) {
        QCoreApplication::instance()->removeEventFilter(g_current);
        g_current->m_bInstalled = false;
    }
    return QObject::eventFilter(watched, event);
}
