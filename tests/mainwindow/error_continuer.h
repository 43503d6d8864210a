// Clicks "continue" on a progress window held by an error, and keeps its
// log: tests of failing writes run on without a user.
#pragma once

#include <QPushButton>
#include <QString>
#include <QTextEdit>
#include <QTimer>

#include "app/progress_service.h"
#include "app/progress_window.h"

namespace kftest {

class ErrorContinuer {
public:
    ErrorContinuer() {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            HDRProgressThread* p = HDRProgressThread::Active();
            if (!p || !p->window() || !p->window()->continueButton()->isVisible()) return;
            log += p->window()->log()->toPlainText();
            p->window()->continueButton()->click();
        });
        m_timer.start();
    }
    QString log;

private:
    QTimer m_timer;
};

}  // namespace kftest
