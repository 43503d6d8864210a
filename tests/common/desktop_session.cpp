#include "common/desktop_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <sys/types.h>

#include "common/test_images.h"

namespace kftest {

struct DesktopSession::Program {
    QProcess process;
    QString log;
};

qint64 DesktopNowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

QString BuiltProgram() { return QStringLiteral(KF_BUILT_PROGRAM); }
QString DragSourceProgram() { return QStringLiteral(KF_DRAG_SOURCE); }

namespace {

// The last characters of a log file: what a server printed before it gave up.
QString tailOf(const QString& file, int chars = 1500) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromLocal8Bit(f.readAll()).trimmed();
    return text.size() > chars ? QStringLiteral("...") + text.right(chars) : text;
}

// The display numbers whose sockets are open now in the abstract namespace
// ("@/tmp/.X11-unix/X<n>"), which servers of other test runs hold even
// where they see another /tmp.
QSet<int> abstractDisplays() {
    QSet<int> taken;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly)) return taken;
    static const QRegularExpression name(QStringLiteral("@/tmp/\\.X11-unix/X(\\d+)"));
    const QString text = QString::fromLatin1(table.readAll());
    for (auto it = name.globalMatch(text); it.hasNext();) taken.insert(it.next().captured(1).toInt());
    return taken;
}

// A display number that no server holds now: neither its lock file nor its
// socket exists. Picked at random from a range above the usual displays
// (0, 1, 99, and the lowest free ones that servers picking their own take),
// so that servers started at the same moment by other test runs rarely
// pick the same; one that does is refused or found unusable, and another
// is tried.
int freeDisplayNumber() {
    const QSet<int> abstract = abstractDisplays();
    for (int i = 0; i < 500; ++i) {
        const int n = 200 + int(QRandomGenerator::global()->bounded(4000));
        if (!abstract.contains(n) && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return n;
    }
    return -1;
}

}  // namespace

DesktopSession::DesktopSession(int width, int height) {
    if (!m_home.isValid()) {
        m_error = QStringLiteral("no temporary home");
        return;
    }
    if (!startServer(width, height) || !startManager()) return;
    for (const char* folder : {".config", ".local/share", ".cache"}) QDir(m_home.path()).mkpath(QLatin1String(folder));
    m_ok = true;
}

bool DesktopSession::startServer(int width, int height) {
    // The server names its display on the descriptor -displayfd gives once
    // it accepts clients. Each try names a number that looks free (one that
    // the server picks itself is the lowest free one, which every test run
    // on the machine tries at once), and a client must then reach it: a
    // server that another took the number from, or that answers for
    // another's socket, is given up for another number. Its own output goes
    // to a file: read when something failed, and a pipe nobody reads would
    // stop the server once full.
    constexpr int kTries = 5;
    constexpr int kReadyBoundMs = 30000;
    QStringList failures;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const int n = freeDisplayNumber();
        if (n < 0) {
            failures << QStringLiteral("no free display number found");
            continue;
        }
        const QString display = QStringLiteral(":%1").arg(n);
        m_serverLog = m_home.path() + QStringLiteral("/xvfb-%1.log").arg(attempt);
        m_server.setStandardErrorFile(m_serverLog);
        // -noreset: by default the server resets when its last client
        // goes, and a client that connects meanwhile is refused (the
        // check below is a client, the window manager the next).
        m_server.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("%1x%2x24").arg(width).arg(height),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-noreset")});
        if (!m_server.waitForStarted(10000)) {
            m_error = QStringLiteral("Xvfb did not start (it is part of the set-up): ") + m_server.errorString();
            return false;
        }
        QByteArray number;
        QElapsedTimer clock;
        clock.start();
        while (!number.contains('\n') && clock.elapsed() < kReadyBoundMs && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(100);
            number += m_server.readAllStandardOutput();
        }
        number += m_server.readAllStandardOutput();
        QString how;
        if (number.contains('\n') && m_server.state() == QProcess::Running) {
            m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
            // A client reaches it, and it is this server: the screen has
            // the size asked for.
            QString info;
            const int reached = tool(QStringLiteral("xdpyinfo"), {}, &info, 15000);
            if (reached == 0 && info.contains(QStringLiteral("dimensions:    %1x%2 pixels").arg(width).arg(height)))
                return true;
            how = reached == 0 ? QStringLiteral("answered with another screen (another server's display)")
                               : QStringLiteral("named display %1, which no client could open").arg(m_display);
            m_display.clear();
        } else if (m_server.state() == QProcess::Running) {
            how = QStringLiteral("named no display within %1 s").arg(kReadyBoundMs / 1000);
        } else {
            how = m_server.exitStatus() == QProcess::NormalExit
                      ? QStringLiteral("ended with exit code %1").arg(m_server.exitCode())
                      : QStringLiteral("ended by a signal");
        }
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
        failures << QStringLiteral("Xvfb on display %1 %2; it printed:\n%3").arg(display, how, tailOf(m_serverLog));
    }
    m_error = QStringLiteral("Xvfb gave no usable display in %1 tries:\n").arg(kTries) + failures.join(QLatin1Char('\n'));
    return false;
}

bool DesktopSession::startManager() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("HOME"), m_home.path());
    m_manager.setProcessEnvironment(env);
    m_managerLog = m_home.path() + QStringLiteral("/openbox.log");
    m_manager.setProcessChannelMode(QProcess::MergedChannels);
    m_manager.setStandardOutputFile(m_managerLog, QIODevice::Append);
    // A manager that could not open the display ends at once: it is started
    // again a few times before the session gives up.
    QElapsedTimer clock;
    clock.start();
    QString out;
    for (int start = 0; start < 3 && clock.elapsed() < 30000; ++start) {
        m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_manager.waitForStarted(10000)) {
            m_error = QStringLiteral("openbox did not start (it is part of the set-up): ") + m_manager.errorString();
            return false;
        }
        // The manager has taken the screen once it answers for itself.
        while (clock.elapsed() < 30000 && m_manager.state() == QProcess::Running) {
            if (tool(QStringLiteral("wmctrl"), {QStringLiteral("-m")}, &out, 5000) == 0 &&
                out.contains(QLatin1String("Name:")))
                return true;
            QThread::msleep(50);
        }
        m_manager.waitForFinished(1000);
    }
    m_error = QStringLiteral("the window manager did not come up on %1 (%2; wmctrl is part of the set-up); it printed:\n%3\n"
                             "the X server printed:\n%4")
                  .arg(m_display,
                       m_manager.state() == QProcess::Running ? QStringLiteral("no answer within 30 s")
                                                              : QStringLiteral("it ended, three times"),
                       tailOf(m_managerLog), tailOf(m_serverLog));
    return false;
}

QString DesktopSession::serverLog() const {
    return QStringLiteral("Xvfb:\n") + tailOf(m_serverLog, 20000) + QStringLiteral("\nopenbox:\n") +
           tailOf(m_managerLog, 20000);
}

DesktopSession::~DesktopSession() {
    for (auto& h : m_helpers) {
        if (h->state() != QProcess::NotRunning) {
            h->kill();
            h->waitForFinished(5000);
        }
    }
    for (auto& p : m_programs) {
        if (p->process.state() != QProcess::NotRunning) {
            p->process.kill();
            p->process.waitForFinished(5000);
        }
    }
    for (QProcess* p : {&m_manager, &m_server}) {
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
}

QString DesktopSession::userFile(const QString& name) const {
    return m_home.path() + QStringLiteral("/Keenframe standard/") + name;
}

QProcessEnvironment DesktopSession::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path() + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The test program's own test variables are not the program's.
    env.remove(QStringLiteral("KEENFRAME_CLOSE_AFTER_MS"));
    return env;
}

namespace {

// The program and its arguments as started: under taskset when
// KF_DESKTOP_PROGRAM_CPUS names the cores it may use ("0,1" for two), so that
// what the program does can be timed on fewer cores than the machine has
// (taskset executes the program in its own process: the pid stays).
QStringList programCommand(const QStringList& args) {
    const QString cpus = qEnvironmentVariable("KF_DESKTOP_PROGRAM_CPUS");
    if (cpus.isEmpty()) return QStringList{BuiltProgram()} + args;
    return QStringList{QStringLiteral("taskset"), QStringLiteral("-c"), cpus, BuiltProgram()} + args;
}

QProcessEnvironment withExtra(QProcessEnvironment env, const QStringList& extra) {
    for (const QString& e : extra) env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
    return env;
}

}  // namespace

qint64 DesktopSession::startProgram(const QStringList& args, const QStringList& extraEnv, const QString& workingFolder) {
    auto p = std::make_unique<Program>();
    p->log = m_home.path() + QStringLiteral("/program-%1.log").arg(m_programs.size());
    p->process.setProcessEnvironment(withExtra(environment(), extraEnv));
    p->process.setProcessChannelMode(QProcess::MergedChannels);
    p->process.setStandardOutputFile(p->log);
    if (!workingFolder.isEmpty()) p->process.setWorkingDirectory(workingFolder);
    const QStringList command = programCommand(args);
    p->process.start(command.first(), command.mid(1));
    if (!p->process.waitForStarted(10000)) return 0;
    const qint64 id = p->process.processId();
    m_programs.push_back(std::move(p));
    return id;
}

int DesktopSession::runProgram(const QStringList& args, int boundMs, QString* output, const QStringList& extraEnv) {
    QProcess p;
    p.setProcessEnvironment(withExtra(environment(), extraEnv));
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList command = programCommand(args);
    p.start(command.first(), command.mid(1));
    if (!p.waitForStarted(10000)) return -1;
    const bool ended = p.waitForFinished(boundMs);
    if (!ended) {
        p.kill();
        p.waitForFinished(5000);
    }
    if (output) *output = QString::fromUtf8(p.readAll());
    if (!ended || p.exitStatus() != QProcess::NormalExit) return -1;
    return p.exitCode();
}

qint64 DesktopSession::pid(int index) const {
    return index < int(m_programs.size()) ? m_programs[size_t(index)]->process.processId() : 0;
}

bool DesktopSession::running(int index) const {
    return index < int(m_programs.size()) && m_programs[size_t(index)]->process.state() != QProcess::NotRunning;
}

int DesktopSession::waitForEnd(int boundMs, int index) {
    if (index >= int(m_programs.size())) return -1;
    QProcess& p = m_programs[size_t(index)]->process;
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(boundMs)) return -2;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString DesktopSession::output(int index) const {
    if (index >= int(m_programs.size())) return {};
    QByteArray text;
    // The first program writes its start (up to its event loop) into the
    // start-up log of its per-user folder, the rest to its output.
    if (index == 0) {
        QFile startup(userFile(QStringLiteral("startup.log")));
        if (startup.open(QIODevice::ReadOnly)) text = startup.readAll();
    }
    QFile f(m_programs[size_t(index)]->log);
    if (f.open(QIODevice::ReadOnly)) text += f.readAll();
    return QString::fromUtf8(text);
}

QString DesktopSession::waitForOutput(const QRegularExpression& pattern, int boundMs, int index, int from) {
    QElapsedTimer clock;
    clock.start();
    do {
        const QString text = output(index).mid(from);
        const QRegularExpressionMatch m = pattern.match(text);
        if (m.hasMatch()) {
            const int start = int(text.lastIndexOf(QLatin1Char('\n'), m.capturedStart()) + 1);
            const int end = int(text.indexOf(QLatin1Char('\n'), m.capturedEnd()));
            return text.mid(start, end < 0 ? -1 : end - start);
        }
        QThread::msleep(20);
    } while (clock.elapsed() < boundMs);
    return {};
}

QString DesktopSession::programLog(int index) const {
    if (index >= int(m_programs.size())) return {};
    QFile f(m_programs[size_t(index)]->log);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

QString DesktopSession::waitForLog(const QRegularExpression& pattern, int boundMs, int index, int from) {
    QElapsedTimer clock;
    clock.start();
    do {
        const QString text = programLog(index).mid(from);
        const QRegularExpressionMatch m = pattern.match(text);
        if (m.hasMatch()) {
            const int start = int(text.lastIndexOf(QLatin1Char('\n'), m.capturedStart()) + 1);
            const int end = int(text.indexOf(QLatin1Char('\n'), m.capturedEnd()));
            return text.mid(start, end < 0 ? -1 : end - start);
        }
        QThread::msleep(10);
    } while (clock.elapsed() < boundMs);
    return {};
}

bool DesktopSession::listWindows(std::vector<SDesktopWindow>* list, qint64 ownerPid) const {
    // wmctrl reads each window's properties in turn and fails when one of
    // them goes meanwhile (the X error ends it): read the list again then.
    static const QRegularExpression line(QStringLiteral("^(0x[0-9a-fA-F]+)\\s+-?\\d+\\s+(\\d+)\\s+\\S+\\s?(.*)$"));
    for (int attempt = 0; attempt < 5; ++attempt) {
        QString out;
        if (tool(QStringLiteral("wmctrl"), {QStringLiteral("-l"), QStringLiteral("-p")}, &out) != 0) {
            QThread::msleep(20);
            continue;
        }
        list->clear();
        // "0x01200003  0 4242   host title words"
        for (const QString& l : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = line.match(l);
            if (!m.hasMatch()) continue;
            SDesktopWindow w{m.captured(1), m.captured(2).toLongLong(), m.captured(3)};
            if (ownerPid == 0 || w.pid == ownerPid) list->push_back(w);
        }
        return true;
    }
    list->clear();
    return false;
}

std::vector<SDesktopWindow> DesktopSession::windows(qint64 ownerPid) const {
    std::vector<SDesktopWindow> list;
    listWindows(&list, ownerPid);
    return list;
}

namespace {

bool sameWindow(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() && a.toULongLong(nullptr, 16) == b.toULongLong(nullptr, 16);
}

}  // namespace

bool DesktopSession::listed(const QString& id) const {
    std::vector<SDesktopWindow> list;
    if (id.isEmpty() || !listWindows(&list, 0)) return false;
    for (const SDesktopWindow& w : list)
        if (sameWindow(w.id, id)) return true;
    return false;
}

bool DesktopSession::shown(const QString& id) const {
    if (!listed(id)) return false;
    QString out;
    return tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &out) == 0 &&
           out.contains(QLatin1String("Map State: IsViewable"));
}

QString DesktopSession::pickWindow(const QRegularExpression& title, qint64 ownerPid, const QString& previous) const {
    std::vector<SDesktopWindow> list;
    if (!listWindows(&list, ownerPid)) return {};
    QStringList candidates;
    for (const SDesktopWindow& w : list) {
        if (!title.match(w.title).hasMatch()) continue;
        if (sameWindow(w.id, previous))
            candidates.prepend(w.id);
        else
            candidates.append(w.id);
    }
    for (const QString& id : candidates) {
        QString out;
        if (tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &out) == 0 &&
            out.contains(QLatin1String("Map State: IsViewable")))
            return id;
    }
    return {};
}

QString DesktopSession::findWindow(const QRegularExpression& title, qint64 ownerPid) const {
    return pickWindow(title, ownerPid, {});
}

QString DesktopSession::waitForWindow(const QRegularExpression& title, int boundMs, qint64 ownerPid) {
    QElapsedTimer clock;
    clock.start();
    do {
        const QString id = pickWindow(title, ownerPid, {});
        if (!id.isEmpty()) return id;
        QThread::msleep(50);
    } while (clock.elapsed() < boundMs);
    return {};
}

bool DesktopSession::waitForNoWindow(const QRegularExpression& title, int boundMs, qint64 ownerPid) {
    QElapsedTimer clock;
    clock.start();
    do {
        std::vector<SDesktopWindow> list;
        if (listWindows(&list, ownerPid)) {
            bool found = false;
            for (const SDesktopWindow& w : list) found = found || title.match(w.title).hasMatch();
            if (!found) return true;
        }
        QThread::msleep(50);
    } while (clock.elapsed() < boundMs);
    return false;
}

bool DesktopSession::actOnWindow(const QRegularExpression& title, int boundMs, qint64 ownerPid, const char* what,
                                 const std::function<int(const QString& id)>& act) {
    // act: 1 done, 0 the window went or moved before the input (look
    // again), -1 failed for another reason.
    m_lastFailure.clear();
    QElapsedTimer clock;
    clock.start();
    QString previous;
    int gone = 0;
    do {
        const QString id = pickWindow(title, ownerPid, previous);
        if (!id.isEmpty()) {
            const int done = act(id);
            if (done > 0) return true;
            if (done < 0) {
                m_lastFailure = QStringLiteral("%1 %2 (\"%3\"): %4")
                                    .arg(QLatin1String(what), id, windowTitle(id), m_lastFailure);
                return false;
            }
            ++gone;
            previous = id;
        }
        QThread::msleep(50);
    } while (clock.elapsed() < boundMs);
    m_lastFailure = gone > 0 ? QStringLiteral("%1: a window titled like /%2/ went or moved each time before the input (%3 times)")
                                   .arg(QLatin1String(what), title.pattern())
                                   .arg(gone)
                             : QStringLiteral("%1: no shown window titled like /%2/ within %3 ms")
                                   .arg(QLatin1String(what), title.pattern())
                                   .arg(boundMs);
    return false;
}

QString DesktopSession::windowTitle(const QString& id) const {
    for (const SDesktopWindow& w : windows())
        if (w.id.toULongLong(nullptr, 16) == id.toULongLong(nullptr, 16)) return w.title;
    return {};
}

QRect DesktopSession::windowGeometry(const QString& id) const {
    // xwininfo's absolute position is that of the window's own area;
    // xdotool's counts the window manager's frame in twice.
    QString out;
    if (tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &out) != 0) return {};
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString& raw : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString l = raw.trimmed();
        const int value = l.section(QLatin1Char(':'), 1).trimmed().toInt();
        if (l.startsWith(QLatin1String("Absolute upper-left X:"))) x = value;
        if (l.startsWith(QLatin1String("Absolute upper-left Y:"))) y = value;
        if (l.startsWith(QLatin1String("Width:"))) w = value;
        if (l.startsWith(QLatin1String("Height:"))) h = value;
    }
    return QRect(x, y, w, h);
}

QString DesktopSession::activeWindow() const {
    QString out;
    if (tool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}, &out) != 0) return {};
    return QStringLiteral("0x%1").arg(out.trimmed().toULongLong(), 8, 16, QLatin1Char('0'));
}

bool DesktopSession::activate(const QString& id, int boundMs) {
    m_lastFailure.clear();
    const quint64 wanted = id.toULongLong(nullptr, 16);
    QElapsedTimer clock;
    clock.start();
    do {
        // A window iconified is listed and taken back onto the screen.
        if (!listed(id)) {
            m_lastFailure = QStringLiteral("window %1 is not listed (any more)").arg(id);
            return false;
        }
        tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-a"), id});
        QThread::msleep(50);
        if (activeWindow().toULongLong(nullptr, 16) == wanted) return true;
    } while (clock.elapsed() < boundMs);
    m_lastFailure = QStringLiteral("window %1 did not get the focus within %2 ms").arg(id).arg(boundMs);
    return false;
}

bool DesktopSession::activateTitled(const QRegularExpression& title, int boundMs, qint64 ownerPid) {
    return actOnWindow(title, boundMs, ownerPid, "focus", [&](const QString& id) {
        if (activate(id, 3000)) return 1;
        return shown(id) ? -1 : 0;
    });
}

bool DesktopSession::clickWindowAt(const QRegularExpression& title,
                                   const std::function<QPoint(const QRect& client)>& where, int boundMs,
                                   qint64 ownerPid, int button) {
    return actOnWindow(title, boundMs, ownerPid, "click", [&](const QString& id) {
        const QRect client = clientArea(id);
        if (!client.isValid()) return 0;
        const QPoint at = where(client);
        if (!movePointer(at.x(), at.y())) {
            m_lastFailure = QStringLiteral("the pointer did not move");
            return -1;
        }
        // The pointer is there: the window must still be, where it was.
        if (!shown(id) || clientArea(id) != client) return 0;
        if (!clickHere(button)) {
            m_lastFailure = QStringLiteral("xdotool did not click");
            return -1;
        }
        return 1;
    });
}

bool DesktopSession::clickInWindowTitled(const QRegularExpression& title, int x, int y, int boundMs, qint64 ownerPid,
                                         int button) {
    return clickWindowAt(
        title,
        [x, y](const QRect& client) {
            return QPoint(client.x() + (x < 0 ? client.width() + x : x), client.y() + (y < 0 ? client.height() + y : y));
        },
        boundMs, ownerPid, button);
}

bool DesktopSession::keyToWindow(const QRegularExpression& title, const QString& keys, int boundMs, qint64 ownerPid) {
    return actOnWindow(title, boundMs, ownerPid, "keys", [&](const QString& id) {
        if (!activate(id, 3000)) return shown(id) ? -1 : 0;
        // The keys go to the focus: only while it is still this window.
        if (!sameWindow(activeWindow(), id)) return 0;
        if (!key(keys)) {
            m_lastFailure = QStringLiteral("xdotool did not send the keys");
            return -1;
        }
        return 1;
    });
}

bool DesktopSession::closeWindowTitled(const QRegularExpression& title, int boundMs, qint64 ownerPid) {
    return actOnWindow(title, boundMs, ownerPid, "close", [&](const QString& id) {
        if (closeWindow(id)) return 1;
        return shown(id) ? -1 : 0;
    });
}

bool DesktopSession::key(const QString& keys) {
    return tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}) == 0;
}

bool DesktopSession::type(const QString& text) {
    return tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), text}) ==
           0;
}

bool DesktopSession::click(int x, int y, int button) {
    // Apart, not "mousemove --sync x y click": a move that waits for the
    // pointer to arrive never ends when it is there already.
    return movePointer(x, y) && clickHere(button);
}

bool DesktopSession::doubleClick(int x, int y) {
    return movePointer(x, y) &&
           tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                            QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}) == 0;
}

bool DesktopSession::closeWindow(const QString& id) {
    m_lastFailure.clear();
    if (!listed(id)) {
        m_lastFailure = QStringLiteral("window %1 is not listed (any more)").arg(id);
        return false;
    }
    return tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), id}) == 0;
}

QRect DesktopSession::clientArea(const QString& id) const {
    QString out;
    if (tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &out) != 0) return {};
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString& l : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString line = l.trimmed();
        const int value = line.section(QLatin1Char(':'), 1).trimmed().toInt();
        if (line.startsWith(QLatin1String("Absolute upper-left X:"))) x = value;
        if (line.startsWith(QLatin1String("Absolute upper-left Y:"))) y = value;
        if (line.startsWith(QLatin1String("Width:"))) w = value;
        if (line.startsWith(QLatin1String("Height:"))) h = value;
    }
    return QRect(x, y, w, h);
}

QPoint DesktopSession::closeButtonCentre(const QString& id) const {
    const QRect client = clientArea(id);
    QString out;
    if (!client.isValid() || tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")},
                                  &out) != 0)
        return {};
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QStringList extents = out.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    if (extents.size() != 4) return {};
    const int right = extents[1].trimmed().toInt();
    const int top = extents[2].trimmed().toInt();
    if (top <= 0) return {};
    // The button is about 12 pixels wide, its right edge a few pixels
    // inside the frame's.
    return QPoint(client.x() + client.width() + right - 11, client.y() - top / 2);
}

bool DesktopSession::clickInWindow(const QString& id, int x, int y, int button) {
    m_lastFailure.clear();
    const QRect client = clientArea(id);
    if (!client.isValid() || !shown(id)) {
        m_lastFailure = QStringLiteral("window %1 is not shown (any more)").arg(id);
        return false;
    }
    if (!movePointer(client.x() + x, client.y() + y)) return false;
    // The pointer is there: the window must still be, where it was.
    if (!shown(id) || clientArea(id) != client) {
        m_lastFailure = QStringLiteral("window %1 went or moved before the click").arg(id);
        return false;
    }
    return clickHere(button);
}

bool DesktopSession::movePointer(int x, int y) {
    // A move that waits until the pointer is there never ends when it is
    // there already.
    QString where;
    if (tool(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, &where) == 0 &&
        where.contains(QStringLiteral("X=%1\n").arg(x)) && where.contains(QStringLiteral("Y=%1\n").arg(y)))
        return true;
    return tool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y)}) == 0;
}

bool DesktopSession::clickHere(int button) {
    return tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)}) == 0;
}

bool DesktopSession::dropFile(const QString& file, const QPoint& at, QString* report) {
    auto helper = std::make_unique<QProcess>();
    QProcessEnvironment env = environment();
    helper->setProcessEnvironment(env);
    helper->setProcessChannelMode(QProcess::MergedChannels);
    helper->start(DragSourceProgram(), {file});
    QProcess* source = helper.get();
    m_helpers.push_back(std::move(helper));
    QByteArray seen;
    const auto waitFor = [&](const QByteArray& line, int boundMs) {
        QElapsedTimer clock;
        clock.start();
        while (!seen.contains(line) && clock.elapsed() < boundMs && source->state() != QProcess::NotRunning) {
            source->waitForReadyRead(20);
            seen += source->readAll();
        }
        seen += source->readAll();
        return seen.contains(line);
    };
    const auto fail = [&] {
        if (report) *report = QString::fromUtf8(seen);
        return false;
    };
    if (!source->waitForStarted(10000) || !waitFor("Drag source ready", 15000)) return fail();
    const QString id = waitForWindow(QRegularExpression(QStringLiteral("^kf drag source$")), 10000,
                                     source->processId());
    if (id.isEmpty() || !activate(id)) return fail();
    const QRect from = windowGeometry(id);
    if (from.isEmpty()) return fail();
    // Pressed in the source, the drag starts; moved in steps, the target
    // hears the pointer enter and move over it before the release.
    const QPoint start = from.center();
    if (!movePointer(start.x(), start.y())) return fail();
    tool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    if (!waitFor("Drag started", 10000)) return fail();
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        const QPoint p = start + (at - start) * i / kSteps;
        movePointer(p.x(), p.y());
        QThread::msleep(60);
    }
    QThread::msleep(200);
    tool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    if (report) *report = QString::fromUtf8(seen);
    return true;
}

QImage DesktopSession::screenshot(const QString& name) const {
    const QString file = m_home.path() + QStringLiteral("/screen.png");
    QFile::remove(file);
    if (tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}, nullptr, 30000) != 0)
        return {};
    QImage shot(file);
    if (!name.isEmpty() && !shot.isNull())
        shot.save(QString::fromUtf8(outputDir()) + QLatin1Char('/') + name + QStringLiteral(".png"));
    return shot;
}

int DesktopSession::tool(const QString& program, const QStringList& args, QString* out, int boundMs) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(5000)) return -1;
    if (!p.waitForFinished(boundMs)) {
        p.kill();
        p.waitForFinished(3000);
        return -1;
    }
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

namespace {

// A name beside `path` that no other process uses, with the same ending (the
// writer picks the format by it).
QString privateSibling(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.%1.%2-%3.%4")
                                     .arg(info.completeBaseName())
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                                     .arg(info.suffix());
}

}  // namespace

bool WriteLargePhoto(const QString& path, int width, int height) {
    const Rgb16Image photo = skimagePhoto("astronaut.png");
    if (photo.width == 0) return false;
    QImage small(photo.width, photo.height, QImage::Format_RGB888);
    for (int y = 0; y < photo.height; ++y) {
        uchar* row = small.scanLine(y);
        for (int x = 0; x < photo.width; ++x)
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = uchar(photo.at(x, y, c) >> 8);
    }
    const QImage large = small.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString part = privateSibling(path);
    QImageWriter writer(part, QFileInfo(path).suffix().toLatin1());
    // A quick PNG compression: the file is written once per test program,
    // and a real photograph's PNG takes its usual time to decode anyway.
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) writer.setQuality(70);
    const bool written = writer.write(large);
    // rename() puts the whole file in place at once, over an older one too.
    if (written && std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    QFile::remove(part);
    return false;
}

QString SharedLargePhoto(int width, int height) {
    const QString path =
        QString::fromUtf8(outputDir()) + QStringLiteral("/shared-photo-%1x%2.png").arg(width).arg(height);
    if (QImageReader(path).size() == QSize(width, height)) return path;
    return WriteLargePhoto(path, width, height) ? path : QString();
}

}  // namespace kftest
