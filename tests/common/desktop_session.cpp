#include "common/desktop_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QThread>
#include <csignal>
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

DesktopSession::DesktopSession(int width, int height) {
    if (!m_home.isValid()) {
        m_error = QStringLiteral("no temporary home");
        return;
    }
    // The server picks a free display and names it on its output.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(width).arg(height), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
    if (!m_server.waitForStarted(5000)) {
        m_error = QStringLiteral("Xvfb did not start (it is part of the set-up)");
        return;
    }
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < 15000 && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        m_error = QStringLiteral("Xvfb named no display");
        return;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("HOME"), m_home.path());
    m_manager.setProcessEnvironment(env);
    m_manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_manager.waitForStarted(5000)) {
        m_error = QStringLiteral("openbox did not start (it is part of the set-up)");
        return;
    }
    // The manager has taken the screen once it answers for itself.
    clock.restart();
    QString out;
    while (clock.elapsed() < 15000) {
        if (tool(QStringLiteral("wmctrl"), {QStringLiteral("-m")}, &out, 3000) == 0 && out.contains(QLatin1String("Name:")))
            break;
        QThread::msleep(50);
    }
    if (!out.contains(QLatin1String("Name:"))) {
        m_error = QStringLiteral("the window manager did not come up (wmctrl is part of the set-up)");
        return;
    }
    for (const char* folder : {".config", ".local/share", ".cache"}) QDir(m_home.path()).mkpath(QLatin1String(folder));
    m_ok = true;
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

std::vector<SDesktopWindow> DesktopSession::windows(qint64 ownerPid) const {
    std::vector<SDesktopWindow> list;
    QString out;
    if (tool(QStringLiteral("wmctrl"), {QStringLiteral("-l"), QStringLiteral("-p")}, &out) != 0) return list;
    // "0x01200003  0 4242   host title words"
    static const QRegularExpression line(QStringLiteral("^(0x[0-9a-fA-F]+)\\s+-?\\d+\\s+(\\d+)\\s+\\S+\\s?(.*)$"));
    for (const QString& l : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(l);
        if (!m.hasMatch()) continue;
        SDesktopWindow w{m.captured(1), m.captured(2).toLongLong(), m.captured(3)};
        if (ownerPid == 0 || w.pid == ownerPid) list.push_back(w);
    }
    return list;
}

QString DesktopSession::waitForWindow(const QRegularExpression& title, int boundMs, qint64 ownerPid) {
    QElapsedTimer clock;
    clock.start();
    do {
        for (const SDesktopWindow& w : windows(ownerPid))
            if (title.match(w.title).hasMatch()) return w.id;
        QThread::msleep(50);
    } while (clock.elapsed() < boundMs);
    return {};
}

bool DesktopSession::waitForNoWindow(const QRegularExpression& title, int boundMs, qint64 ownerPid) {
    QElapsedTimer clock;
    clock.start();
    do {
        bool found = false;
        for (const SDesktopWindow& w : windows(ownerPid)) found = found || title.match(w.title).hasMatch();
        if (!found) return true;
        QThread::msleep(50);
    } while (clock.elapsed() < boundMs);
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
    const quint64 wanted = id.toULongLong(nullptr, 16);
    QElapsedTimer clock;
    clock.start();
    do {
        tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-a"), id});
        QThread::msleep(50);
        if (activeWindow().toULongLong(nullptr, 16) == wanted) return true;
    } while (clock.elapsed() < boundMs);
    return false;
}

bool DesktopSession::key(const QString& keys) {
    return tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}) == 0;
}

bool DesktopSession::type(const QString& text) {
    return tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), text}) ==
           0;
}

bool DesktopSession::click(int x, int y, int button) {
    return tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
                                            QString::number(y), QStringLiteral("click"), QString::number(button)}) == 0;
}

bool DesktopSession::doubleClick(int x, int y) {
    return tool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y),
                 QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                 QStringLiteral("80"), QStringLiteral("1")}) == 0;
}

bool DesktopSession::closeWindow(const QString& id) {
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
    const QRect client = clientArea(id);
    if (!client.isValid()) return false;
    return click(client.x() + x, client.y() + y, button);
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
    QImageWriter writer(path);
    // A quick PNG compression: the file is written once per test program,
    // and a real photograph's PNG takes its usual time to decode anyway.
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) writer.setQuality(70);
    return writer.write(large);
}

}  // namespace kftest
