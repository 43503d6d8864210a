// Program-wide pick state: while it is active, every mouse click, key stroke
// and drop of the GUI thread goes to one receiver first (the position picker's
// pipette and position modes take the next click anywhere in the program).
#pragma once

#include <QObject>

class QEvent;

class IGlobalStateReceiver {
public:
    // Receivers are deleted through this interface by their owners.
    virtual ~IGlobalStateReceiver() = default;
    // The state begins (the picker sets its cursor).
    virtual void OnGlobalStateStart() = 0;
    // The state ends (the picker unchecks its buttons, restores the cursor).
    virtual void OnGlobalStateEnd() = 0;
    // One input event: false swallows it and keeps the state; true ends the
    // state and lets the event reach its receiver.
    virtual bool OnGlobalStateEvent(QObject* watched, QEvent* event) = 0;
};

class CGlobalState : public QObject {
    Q_OBJECT
public:
    ~CGlobalState() override;

    // Replaces any current state (without telling its receiver that it ended),
    // tells the receiver that the state begins and filters the application.
    static void Start(IGlobalStateReceiver* receiver);
    // Deletes the current state; safe in every state.
    static void Release();
    // The current pick state, null when there is none.
    static CGlobalState* Current();
    // True while the current state filters the application's events.
    static bool IsActive();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CGlobalState() = default;
    IGlobalStateReceiver* m_pReceiver = nullptr;
    bool m_bInstalled = false;
};
