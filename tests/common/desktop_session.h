// A real desktop for tests of what the user does through the window system:
// an Xvfb display with the openbox window manager, the built program started
// on it with HOME and the XDG folders in a temporary folder, input sent
// through the X server (xdotool: the XTEST extension, as a keyboard and a
// mouse make it; wmctrl: window-manager requests such as a close box), and
// screenshots of the whole screen. What the program does is read from what a
// user would see: its windows and their titles, the files it wrote, the
// screen's pixels, and the log it prints.
#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace kftest {

// One top-level window as the window manager lists it.
struct SDesktopWindow {
    QString id;     // X window id, "0x..." as wmctrl prints it
    qint64 pid = 0; // the owning process (_NET_WM_PID), 0 when unknown
    QString title;
};

class DesktopSession {
public:
    // Starts the display and the window manager; ok() tells whether both
    // run, error() why not (with what the server or manager printed). A
    // display number another server has taken is given up for another.
    explicit DesktopSession(int width = 1600, int height = 1000);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString display() const { return m_display; }
    // What the X server and the window manager printed so far.
    QString serverLog() const;

    // The temporary home of the programs started here, and a file of the
    // program's per-user folder in it.
    QString home() const { return m_home.path(); }
    QString userFile(const QString& name) const;

    // The environment a program started on this desktop gets: the display,
    // the xcb platform, the temporary home and XDG folders.
    QProcessEnvironment environment() const;

    // Starts the built program (the program of the build) with the
    // arguments, in `workingFolder` when given; its standard output and
    // error go to a log that output() reads. `extraEnv` entries "NAME=value"
    // replace inherited ones. Several programs may be started; the first is
    // the one the calls below mean unless a pid is named. With
    // KF_DESKTOP_PROGRAM_CPUS set ("0,1"), programs run on those cores only.
    qint64 startProgram(const QStringList& args, const QStringList& extraEnv = {}, const QString& workingFolder = {});
    // Runs the built program to its end (a second start, say): its exit
    // code, -1 when it did not end within boundMs (it is killed then).
    int runProgram(const QStringList& args, int boundMs, QString* output = nullptr, const QStringList& extraEnv = {});
    qint64 pid(int index = 0) const;
    bool running(int index = 0) const;
    // Waits up to boundMs for the program to end: its exit code, -1 when
    // it crashed, -2 when it still runs.
    int waitForEnd(int boundMs, int index = 0);
    // Everything the program printed so far: for the first program its
    // start-up log (what it writes until its event loop runs), then its
    // standard output and error.
    QString output(int index = 0) const;
    // Waits until the program's output matches; the match's first line, or
    // an empty string after boundMs. `from` skips that many characters.
    QString waitForOutput(const QRegularExpression& pattern, int boundMs, int index = 0, int from = 0);
    // The program's own output only (standard output and error once its
    // start-up log is done), which only grows: a later start of the program
    // rewrites the shared start-up log, never this. Offsets into it stay
    // valid for waitForLog.
    QString programLog(int index = 0) const;
    // Waits until the program's own output from `from` on matches; the
    // matching line, or an empty string after boundMs.
    QString waitForLog(const QRegularExpression& pattern, int boundMs, int index = 0, int from = 0);

    // The top-level windows the window manager lists, of the program when
    // ownerPid is not 0. A window that goes while the list is read can make
    // the listing fail; it is read again then, and empty only when it keeps
    // failing.
    std::vector<SDesktopWindow> windows(qint64 ownerPid = 0) const;
    // Waits until a window of the program whose title matches is listed and
    // shown (mapped, on the screen); its id, or empty after boundMs. The
    // windows are searched afresh each time round.
    QString waitForWindow(const QRegularExpression& title, int boundMs, qint64 ownerPid = 0);
    // The window of the program whose title matches that is listed and
    // shown at this moment; empty when there is none. No waiting.
    QString findWindow(const QRegularExpression& title, qint64 ownerPid = 0) const;
    // Whether the window is listed by the window manager and shown at this
    // moment: an id seen a while ago may name a window that has gone since.
    bool shown(const QString& id) const;
    // Waits until no window of the program whose title matches is listed
    // (a listing that failed counts as nothing known, not as no window).
    bool waitForNoWindow(const QRegularExpression& title, int boundMs, qint64 ownerPid = 0);
    QString windowTitle(const QString& id) const;
    // The window's frame-less rectangle in screen coordinates.
    QRect windowGeometry(const QString& id) const;
    // The window that has the keyboard focus, as the X server says.
    QString activeWindow() const;
    // Gives the window the focus through the window manager and waits until
    // it has it; false at once when the window is no longer shown.
    bool activate(const QString& id, int boundMs = 3000);

    // Acting on a window named by what it shows: each waits up to boundMs
    // for a shown window of the program whose title matches, searching
    // afresh, and checks again right before the input that this window is
    // still there (when it has gone, a window that matches now is taken
    // instead, until boundMs). False when no such window was there to act
    // on; lastFailure() says why.
    // Gives the window the focus.
    bool activateTitled(const QRegularExpression& title, int boundMs = 10000, qint64 ownerPid = 0);
    // Clicks at (x, y) of the window's client area; a negative x or y counts
    // from its right or bottom edge (-1 is the last column or row).
    bool clickInWindowTitled(const QRegularExpression& title, int x, int y, int boundMs = 10000, qint64 ownerPid = 0,
                             int button = 1);
    // Clicks at the screen point `where` gives for the window's client
    // area (its current rectangle in screen coordinates).
    bool clickWindowAt(const QRegularExpression& title, const std::function<QPoint(const QRect& client)>& where,
                       int boundMs = 10000, qint64 ownerPid = 0, int button = 1);
    // Gives the window the focus and sends the keys (xdotool's names) to it.
    bool keyToWindow(const QRegularExpression& title, const QString& keys, int boundMs = 10000, qint64 ownerPid = 0);
    // The window manager's close request to the window.
    bool closeWindowTitled(const QRegularExpression& title, int boundMs = 10000, qint64 ownerPid = 0);
    // Why the last action on a window (by title or by id) did nothing:
    // no such window, or it went before the input.
    QString lastFailure() const { return m_lastFailure; }

    // Input through the X server. Keys in xdotool's names ("Escape",
    // "ctrl+e", "Return"); they go to the window with the focus.
    bool key(const QString& keys);
    bool type(const QString& text);
    // Moves the pointer to the screen position and clicks there (button 1
    // unless named). A position the pointer is at already is clicked too.
    bool click(int x, int y, int button = 1);
    bool doubleClick(int x, int y);
    // The window manager's close request, as the close box sends it; false
    // when the window is no longer listed.
    bool closeWindow(const QString& id);
    // Drags a file from another program (a small drag source of the tests
    // that speaks the window system's drag-and-drop protocol) and drops it at
    // the screen position. Returns once the button is released there; the
    // drop's handling goes on in the target. False when the drag did not
    // start (the source's output in *report).
    bool dropFile(const QString& file, const QPoint& at, QString* report = nullptr);

    // The window's client area (inside its frame) in screen coordinates,
    // as the X server has it (xwininfo); empty when the window is unknown.
    QRect clientArea(const QString& id) const;
    // The centre of the close button on the window's frame: openbox draws
    // it at the right end of the title bar. A null point when unknown.
    QPoint closeButtonCentre(const QString& id) const;
    // Moves the pointer to the position of the window's client area and
    // clicks there; false, without a click, when the window is no longer
    // shown.
    bool clickInWindow(const QString& id, int x, int y, int button = 1);
    // The pointer to the screen position (waiting until it is there), and a
    // click where it is: apart, so that a test can time the click alone (or
    // the pointer moved out of a picture whose magnifier follows it).
    bool movePointer(int x, int y);
    bool clickHere(int button = 1);

    // The whole screen; saved as <name>.png in the test output folder when
    // a name is given.
    QImage screenshot(const QString& name = {}) const;

    // Runs a tool of the desktop (xdotool, wmctrl, import, ...) with the
    // display set; its exit code, standard output in `out`.
    int tool(const QString& program, const QStringList& args, QString* out = nullptr, int boundMs = 15000) const;

private:
    struct Program;
    bool startServer(int width, int height);
    bool listed(const QString& id) const;
    bool startManager();
    // Lists the windows; false when the listing failed every time.
    bool listWindows(std::vector<SDesktopWindow>* list, qint64 ownerPid) const;
    // The shown window that matches, preferring `previous` while it is
    // still shown and matches; empty when none.
    QString pickWindow(const QRegularExpression& title, qint64 ownerPid, const QString& previous) const;
    // Runs `act` on a shown window that matches, as the actions by title do.
    bool actOnWindow(const QRegularExpression& title, int boundMs, qint64 ownerPid, const char* what,
                     const std::function<int(const QString& id)>& act);
    bool m_ok = false;
    QString m_error;
    QString m_display;
    QString m_lastFailure;
    QTemporaryDir m_home;
    QString m_serverLog;
    QString m_managerLog;
    QProcess m_server;
    QProcess m_manager;
    std::vector<std::unique_ptr<Program>> m_programs;
    std::vector<std::unique_ptr<QProcess>> m_helpers;
};

// Milliseconds since some fixed moment (a monotonic clock), for timing what
// the program did against what the test sent.
qint64 DesktopNowMs();

// The built program, found beside the test programs' build.
QString BuiltProgram();
// The tests' drag source (kf_drag_source).
QString DragSourceProgram();

// A photograph-like picture of w x h in the format of the path's ending (one
// Qt writes: PNG, JPEG, BMP, PPM), a real photograph scaled up, for loads
// that take a while; false when it cannot be written. The file is written
// under a name of this process and renamed into place: a program reading
// the path sees the whole picture or none, and two processes writing it at
// once both succeed.
bool WriteLargePhoto(const QString& path, int width, int height);

// The picture of WriteLargePhoto at w x h as a PNG in the tests' output
// folder, written once for every test program of the build that asks for
// it (a large one takes seconds); its path, empty when it cannot be
// written. Programs that ask at once may each write it, never over another's
// half-written file. Treat it as read-only: other tests open it as well.
QString SharedLargePhoto(int width, int height);

}  // namespace kftest
