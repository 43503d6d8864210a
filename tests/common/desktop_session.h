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
    // Starts the display and the window manager; ok() tells whether both run.
    explicit DesktopSession(int width = 1600, int height = 1000);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString display() const { return m_display; }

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
    // ownerPid is not 0.
    std::vector<SDesktopWindow> windows(qint64 ownerPid = 0) const;
    // Waits until a window of the program whose title matches is listed and
    // mapped; its id, or empty after boundMs.
    QString waitForWindow(const QRegularExpression& title, int boundMs, qint64 ownerPid = 0);
    // Waits until no window of the program whose title matches is listed.
    bool waitForNoWindow(const QRegularExpression& title, int boundMs, qint64 ownerPid = 0);
    QString windowTitle(const QString& id) const;
    // The window's frame-less rectangle in screen coordinates.
    QRect windowGeometry(const QString& id) const;
    // The window that has the keyboard focus, as the X server says.
    QString activeWindow() const;
    // Gives the window the focus through the window manager and waits until
    // it has it.
    bool activate(const QString& id, int boundMs = 3000);

    // Input through the X server. Keys in xdotool's names ("Escape",
    // "ctrl+e", "Return"); they go to the window with the focus.
    bool key(const QString& keys);
    bool type(const QString& text);
    // Moves the pointer to the screen position and clicks there (button 1
    // unless named).
    bool click(int x, int y, int button = 1);
    bool doubleClick(int x, int y);
    // The window manager's close request, as the close box sends it.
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
    // clicks there.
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
    bool m_ok = false;
    QString m_error;
    QString m_display;
    QTemporaryDir m_home;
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
// that take a while; false when it cannot be written.
bool WriteLargePhoto(const QString& path, int width, int height);

}  // namespace kftest
