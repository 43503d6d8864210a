// The progress window: a coloured log, the overall progress bar, a wait icon
// and the continue and stop buttons. It stays on top, cannot be closed by the
// user and opens where the user last moved one.
#pragma once

#include <QRect>
#include <QWidget>

#include "app/progress_service.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

class HDRProgressWindow : public QWidget {
    Q_OBJECT
public:
    HDRProgressWindow();

    // Error state: the log, the error line and the continue button.
    void showError();
    // Cancel state: the stop button (returned for the caller to connect) and,
    // on request, the log.
    QPushButton* showCancelButton(bool showLog);
    void placeWindow();

    unsigned highestMessageType() const { return m_uHighestType; }
    QTextEdit* log() const { return m_pLog; }
    QProgressBar* progressBar() const { return m_pProgressBar; }
    QLabel* waitIcon() const { return m_pWaitIcon; }
    QPushButton* continueButton() const { return m_pContinueButton; }
    QPushButton* stopButton() const { return m_pStopButton; }

    // Program-wide placement memory (the first placement and the user's).
    static QRect FirstPosition();
    static QRect UserPosition();
    static void ResetPositions();

public slots:
    void receiveMessage(SMessage sMessage, f32 fOverallProgress);
    void updateWindowTitle(QString WindowTitle);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void appendLine(const QString& text, int type);
    // Fits the window to its content; the log states need more room than
    // the plain bar.
    void refit();
    // Escape and the close box do what the stop button does, when it shows:
    // whoever connected it (a main run, a load, the batch) hears them too.
    // True when a stop was asked for.
    bool askToStop();

    QTextEdit* m_pLog = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    QLabel* m_pWaitIcon = nullptr;
    QPushButton* m_pContinueButton = nullptr;
    QPushButton* m_pStopButton = nullptr;
    unsigned m_uHighestType = 0;
    QString m_sTitleBase;

    friend class HDRProgressThread;
};
