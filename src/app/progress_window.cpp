/*
 * Shows a running job's progress as a small window with a bar, a wait icon, a log that stays
 * hidden until needed, and the continue and stop buttons. HDRProgressThread creates and deletes it
 * on the GUI thread, and reports arrive through queued signals, which fill the log, move the bar
 * and raise the highest message type that finish() later reads. Showing the log or swapping
 * buttons changes the space needed, so those paths end in refit(), which sizes and places the
 * window anew. The close box and Escape both lead to askToStop(), which picks the button to click.
 * Two file-wide rectangles outlive each window, so the next one opens where the last was moved to.
 */
#include "app/progress_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <climits>

#include "app/application.h"
#include "gui/frame_host.h"
#include "gui/icons.h"

namespace {

// Left -1 and right -3 give a width of -3 - (-1) + 1 = -1, and the same for the height. A negative
// size marks the rectangle as not recorded yet, which moveEvent() and placeWindow() test for.
QRect g_firstPosition(QPoint(-1, -1), QPoint(-3, -3));
QRect g_userPosition(QPoint(-1, -1), QPoint(-3, -3));

// The style tags are replaced while the window is being built, so a window keeps the sheet it was
// created with; the next job's window reads the tags afresh.
QString styled(const char* sheet) { return GUI::FrameHost().ReplaceStyleTags(QLatin1String(sheet), INT_MAX); }

// Adjacent literals are joined without a separator, so each fragment has to carry its own trailing
// space.
const char* const kLogStyle =
    "QTextEdit { border: 1px solid #STYLE_BORDERCOLOR; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop:0 #STYLE_BACKGROUND+3, stop:1 #STYLE_BACKGROUND+2) } "
    "QScrollBar:vertical { border: 1px solid #STYLE_BORDERCOLOR; background: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop:0 #STYLE_BACKGROUND+3, stop:1 #STYLE_BACKGROUND+2); width: 11px; margin: 22px 0 22px 0; } "
    "QScrollBar::handle:vertical { border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-2; "
    "background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #STYLE_MAINCOLOR-2, stop: 0.5 "
    "#STYLE_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR-1); min-height: 20px; } "
    "QScrollBar::handle:vertical:hover { border: 1px solid #STYLE_BORDERCOLOR; border-radius: "
    "STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 #STYLE_MAINCOLOR, stop: "
    "0.5 #STYLE_MAINCOLOR+2, stop: 1 #STYLE_MAINCOLOR+1); min-height: 20px; } "
    "QScrollBar::add-line:vertical { border: 1px solid #STYLE_BORDERCOLOR+1; border-radius: STYLE_BORDERRADIUS-2; "
    "background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop:0 #STYLE_BACKGROUND+6, stop:1 "
    "#STYLE_BACKGROUND+3); height: 20px; subcontrol-position: bottom; subcontrol-origin: margin; } "
    "QScrollBar::sub-line:vertical { border: 1px solid #STYLE_BORDERCOLOR+1; border-radius: STYLE_BORDERRADIUS-2; "
    "background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop:0 #STYLE_BACKGROUND+3, stop:1 "
    "#STYLE_BACKGROUND+6); height: 20px; subcontrol-position: top; subcontrol-origin: margin; } "
    "QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical { border: 1px solid #STYLE_BORDERCOLOR+1; "
    "width: 3px; height: 3px; background: white; } "
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }";

const char* const kBarStyle =
    "QProgressBar { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND, stop: 0.50 "
    "#STYLE_BACKGROUND+1, stop: 1.0 #STYLE_BACKGROUND); border: 1px solid #STYLE_BORDERCOLOR; border-radius: "
    "STYLE_BORDERRADIUS; color: #STYLE_PROBARTEXTCOL; font: bold 11px; text-align: center; } "
    "QProgressBar::chunk { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR-1, stop: 0.50 #STYLE_MAINCOLOR+3, stop: 1.0 #STYLE_MAINCOLOR-2);  border-radius: "
    "STYLE_BORDERRADIUS-2; margin:  2px;  color: #STYLE_PROBARTEXTCOL; }";

// Shared by both buttons. A button held down is hovered as well as pressed, and between rules of
// equal weight the later one wins, so the pressed rule has to stay behind the hover rule.
const char* const kButtonStyle =
    "QPushButton { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: "
    "1 #STYLE_BACKGROUND+2); border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-1;  color: "
    "#STYLE_TEXTCOLOR+1; } "
    "QPushButton:disabled { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BACKGROUND+4, stop: 1 #STYLE_BACKGROUND+5); border: 1px solid #STYLE_BORDERCOLOR; border-radius: "
    "STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR-4; } "
    "QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR, "
    "stop: 1 #STYLE_MAINCOLOR+1); border: 1px solid #STYLE_MAINCOLOR+3; border-radius: STYLE_BORDERRADIUS-1;  "
    "color: #STYLE_TEXTCOLOR+1; } "
    "QPushButton:hover:checked { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR+1, stop: 1 #STYLE_MAINCOLOR+3); border: 1px solid #STYLE_MAINCOLOR+3; border-radius: "
    "STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; } "
    "QPushButton:checked { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR, "
    "stop: 1 #STYLE_MAINCOLOR+1); border: 1px solid #STYLE_MAINCOLOR; border-radius: STYLE_BORDERRADIUS-1;  color: "
    "#STYLE_TEXTCOLOR+1; } "
    "QPushButton:pressed { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-1); border: 1px solid #STYLE_BORDERCOLOR; border-radius: "
    "STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; }";

// The tags make Qt show the tool tip as rich text, so the translated text has to be valid inside
// HTML.
QString tipProgressWindow(const QString& translated) {
    return QStringLiteral("<H4><p>") + translated + QStringLiteral("</p></H4><p></p>");
}

}  // namespace

HDRProgressWindow::HDRProgressWindow() : QWidget(nullptr) {
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint);
    // The default for a job that cannot be stopped; showStopButton() turns it to non-modal for one
    // that can.
    setWindowModality(Qt::ApplicationModal);
    // The window stays reachable while the core locks user input out: its
    // continue and stop buttons are how the user answers a running job.
    setProperty(HDRApplication::kPassesBusyFilter, true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 5, 10, 5);
    auto* logRow = new QHBoxLayout();
    auto* barRow = new QHBoxLayout();
    logRow->setContentsMargins(0, 0, 0, 0);
    barRow->setContentsMargins(0, 0, 0, 0);
    column->addLayout(logRow);
    column->addLayout(barRow);

    m_pLog = new QTextEdit(this);
    m_pLog->setReadOnly(true);
    m_pLog->setFixedHeight(200);
    m_pLog->setStyleSheet(styled(kLogStyle));
    // A hidden widget takes no room in the layout, so the window first gets the size of the bar
    // row alone. Lines are still appended meanwhile, and the whole log is there once it is shown.
    m_pLog->hide();
    logRow->addWidget(m_pLog);

    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setFixedWidth(400);
    m_pProgressBar->setTextVisible(true);
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    m_pProgressBar->setStyleSheet(styled(kBarStyle));
    barRow->addWidget(m_pProgressBar);

    // Same 34 x 34 size as the buttons, so replacing the icon by one button leaves the width of
    // the bar row unchanged.
    m_pWaitIcon = new QLabel(this);
    m_pWaitIcon->setPixmap(GUI::ThemeIcon(QStringLiteral("ProgressWait")).pixmap(32));
    m_pWaitIcon->setAlignment(Qt::AlignCenter);
    m_pWaitIcon->setScaledContents(false);
    m_pWaitIcon->setFixedSize(34, 34);
    barRow->addWidget(m_pWaitIcon);

    m_pContinueButton = new QPushButton(this);
    m_pContinueButton->setIcon(GUI::ThemeIcon(QStringLiteral("ProgressContinue")));
    m_pContinueButton->setFixedSize(34, 34);
    m_pContinueButton->setToolTip(tipProgressWindow(tr("Fortfahren")));
    m_pContinueButton->setStyleSheet(styled(kButtonStyle));
    m_pContinueButton->hide();
    barRow->addWidget(m_pContinueButton);

    m_pStopButton = new QPushButton(this);
    m_pStopButton->setIcon(GUI::ThemeIcon(QStringLiteral("ProgressStop")));
    m_pStopButton->setFixedSize(34, 34);
    m_pStopButton->setToolTip(tipProgressWindow(tr("Abbrechen")));
    m_pStopButton->setStyleSheet(styled(kButtonStyle));
    // Disabled as well as hidden: askToStop() clicks it only when it is both visible and enabled,
    // and showCancelButton() sets both.
    m_pStopButton->setEnabled(false);
    m_pStopButton->hide();
    barRow->addWidget(m_pStopButton);

    // Has to follow the creation of all widgets, since the size is computed from the layout and
    // then frozen.
    placeWindow();
    setFixedSize(size());
}

// Runs when the GUI thread handles its events, whichever thread made the report.
void HDRProgressWindow::receiveMessage(SMessage sMessage, f32 fOverallProgress) {
    if (!sMessage.sText.isEmpty()) appendLine(sMessage.sText, sMessage.iType);
    // The fraction is cut, not rounded: 0.427 shows as 42. An overall value of 0 leaves the bar
    // where it was, so after a restarted step it moves again with the first value above 0.
    if (fOverallProgress > 0.0f) m_pProgressBar->setValue(int(fOverallProgress * 100.0f));
    if (unsigned(sMessage.iType) > m_uHighestType) m_uHighestType = unsigned(sMessage.iType);
}

// The colour applies to text added after it is set, so it must be set before append(); earlier
// lines keep theirs. Types other than warning and error come out green.
void HDRProgressWindow::appendLine(const QString& text, int type) {
    QColor colour(128, 255, 128);
    if (type == eMSG_WARNING) colour = QColor(255, 255, 128);
    else if (type == eMSG_ERROR) colour = QColor(255, 128, 128);
    m_pLog->setTextColor(colour);
    m_pLog->append(text);
}

// The base title is set by the HDRProgressThread constructor. Each step title is joined to that
// base and not to the current title, so titles replace one another.
void HDRProgressWindow::updateWindowTitle(QString WindowTitle) {
    setWindowTitle(m_sTitleBase + QLatin1Char(' ') + WindowTitle);
}

void HDRProgressWindow::refit() {
    // The window was fixed to the size of the bar alone; the log needs room.
    setMinimumSize(0, 0);
    // setFixedSize() had set both limits, and adjustSize() could not grow the window while they
    // held. The layout is activated at once because Qt would otherwise recompute it only with a
    // later event.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (layout()) layout()->activate();
    placeWindow();
    setFixedSize(size());
}

// finish() handles the waiting events before this call, so messages queued until then stand above
// the closing line.
void HDRProgressWindow::showError() {
    m_pWaitIcon->hide();
    m_pContinueButton->show();
    // The error line is always logged, whether or not the operation
    // registered step 0.
    appendLine(tr("Es ist ein Fehler aufgetreten, Protokoll oder fortfahren"), eMSG_ERROR);
    // appendLine() does not touch the highest type, so it is raised here by hand.
    if (m_uHighestType < unsigned(eMSG_ERROR)) m_uHighestType = unsigned(eMSG_ERROR);
    m_pLog->show();
    refit();
}

// Returns the button so that a job with its own way of stopping can connect a receiver to it.
QPushButton* HDRProgressWindow::showCancelButton(bool showLog) {
    m_pWaitIcon->hide();
    m_pContinueButton->hide();
    m_pStopButton->setEnabled(true);
    m_pStopButton->show();
    if (showLog) m_pLog->show();
    refit();
    return m_pStopButton;
}

// The size is settled first because centring depends on it: a 440 x 60 frame over a 1920 x 1080
// main window at 0,0 goes to 740,510. A recorded user position takes precedence over centring.
void HDRProgressWindow::placeWindow() {
    adjustSize();
    if (g_userPosition.width() > 0) {
        move(g_userPosition.topLeft());
        return;
    }
    const QRect main = GUI::FrameHost().MainWindowGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(main.center());
    move(frame.topLeft());
}

// Returns whether anything was triggered. The continue button is checked first because showError()
// leaves a visible stop button in place; its click ends the wait in finish().
bool HDRProgressWindow::askToStop() {
    // An error on screen waits for its continue button: the close box and
    // Escape go on as it does.
    if (m_pContinueButton && m_pContinueButton->isVisible() && m_pContinueButton->isEnabled()) {
        m_pContinueButton->click();
        return true;
    }
    if (m_pStopButton && m_pStopButton->isVisible() && m_pStopButton->isEnabled()) {
        m_pStopButton->click();
        return true;
    }
    // Reached when neither button can be clicked: a stoppable job still gets its request, and
    // otherwise the caller learns that nothing happened.
    if (!HDRProgressThread::stoppable()) return false;
    HDRProgressThread::requestStop();
    return true;
}

void HDRProgressWindow::closeEvent(QCloseEvent* e) {
    // The window stays while its job runs; closing it asks a job the user
    // may stop to stop, as its stop button does.
    e->ignore();
    askToStop();
}

// askToStop() stands last in the condition because it acts: another key, or Escape with a
// modifier, must not trigger it.
void HDRProgressWindow::keyPressEvent(QKeyEvent* e) {
    // A job on a thread of its own (the batch) leaves the application's
    // filter idle, so Escape arrives here as an ordinary key.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && askToStop()) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

// The first frame seen is the reference; a later one that differs from it in position or size
// becomes the user position.
void HDRProgressWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    const QRect frame = frameGeometry();
    if (g_firstPosition.width() < 0 || g_firstPosition.height() < 0) g_firstPosition = frame;
    if (frame != g_firstPosition) g_userPosition = frame;
}

// Also runs when setModality() hides and shows the window to change its modality.
void HDRProgressWindow::showEvent(QShowEvent* e) {
    HDRApplication::MarkPassesBusyFilter(this);
    QWidget::showEvent(e);
}

QRect HDRProgressWindow::FirstPosition() { return g_firstPosition; }
QRect HDRProgressWindow::UserPosition() { return g_userPosition; }
// Afterwards placeWindow() centres again, and the next move event sets a new reference.
void HDRProgressWindow::ResetPositions() {
    g_firstPosition = QRect(QPoint(-1, -1), QPoint(-3, -3));
    g_userPosition = QRect(QPoint(-1, -1), QPoint(-3, -3));
}
