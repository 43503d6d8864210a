// A small program that starts the application object the way the program
// does: the start that takes the per-user folder is the owner and prints
// every text handed over (a list's names separated by "\0"); a later start
// hands its arguments over, joined with blanks, and ends.
//   kf_single_instance_host [--messages N] args...
//   kf_single_instance_host --closing-after MS [--closing-for MS2 | --closing-until-input]
// The owner ends after N texts (1 by default) or after 30 seconds. With
// --closing-after it takes no text and, MS milliseconds after its start,
// begins to close as a program about to end does; it ends MS2 milliseconds
// (3000 by default) later, or with --closing-until-input once a line comes
// on its standard input. A second start ends with 0 when its text was
// taken, 3 without an answer, 5 when the owner ended meanwhile and this
// start holds the folder: then, given --messages N, it goes on as the owner
// and ends with 5 once it has N texts.
// With KF_INSTANCE_EVENTS naming a file, each start adds a line there,
// "<pid> <event>", as it happens: "hands over", "holds the folder",
// "is closing", "ends" (the owner's last act before the folder goes).
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "app/application.h"
#include "app/single_instance.h"
#include "app/version.h"
#include "files/handoff.h"

namespace {

void event(const char* what) {
    const QByteArray path = qgetenv("KF_INSTANCE_EVENTS");
    if (path.isEmpty()) return;
    const QByteArray line = QByteArray::number(qint64(::getpid())) + ' ' + what + '\n';
    // One write in append mode: the lines of several processes never mix.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return;
    const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    (void)written;
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    const QString key = QString::fromLatin1(kfapp::kInstanceKeyPattern).arg(1).arg(2);
    HDRApplication app(argc, argv, key);
    QStringList args = QCoreApplication::arguments().mid(1);
    int wanted = 1;
    bool wantedGiven = false;
    if (args.size() >= 2 && args.at(0) == QLatin1String("--messages")) {
        wanted = args.at(1).toInt();
        wantedGiven = true;
        args = args.mid(2);
    }
    bool becameOwner = false;
    if (app.isRunning()) {
        event("hands over");
        switch (app.handOver(args.join(QLatin1Char(' ')))) {
            case kfapp::EHandOver::Taken: return 0;
            case kfapp::EHandOver::NoAnswer: return 3;
            case kfapp::EHandOver::BecameOwner:
                event("holds the folder");
                std::printf("Instance became the owner (%s)\n", app.isListening() ? "listening" : "not listening");
                std::fflush(stdout);
                if (!wantedGiven) return 5;
                becameOwner = true;
                break;
        }
    }
    if (args.size() >= 2 && args.at(0) == QLatin1String("--closing-after")) {
        const bool untilInput = args.size() >= 3 && args.at(2) == QLatin1String("--closing-until-input");
        const int closingFor = args.size() >= 4 && args.at(2) == QLatin1String("--closing-for") ? args.at(3).toInt() : 3000;
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        input->setEnabled(false);
        QObject::connect(input, &QSocketNotifier::activated, &app, [] { QCoreApplication::exit(0); });
        QTimer::singleShot(args.at(1).toInt(), &app, [&app, closingFor, untilInput, input] {
            app.beginClosing();
            event("is closing");
            std::printf("Instance is closing\n");
            std::fflush(stdout);
            if (untilInput) input->setEnabled(true);
            else QTimer::singleShot(closingFor, &app, [] { QCoreApplication::exit(0); });
        });
        std::printf("Instance owner ready\n");
        std::fflush(stdout);
        const int rc = app.exec();
        event("ends");
        std::printf("Instance ends\n");
        std::fflush(stdout);
        return rc;
    }

    int received = 0;
    QObject::connect(&app, &HDRApplication::messageAvailable, &app, [&](const QString& text) {
        // A list's names apart as "\0" (the separator itself would end the line).
        std::printf("Message received: %s\n",
                    QString(text).replace(QChar(kf::files::kArgumentSeparator), QStringLiteral("\\0")).toUtf8().constData());
        std::fflush(stdout);
        if (++received >= wanted) QCoreApplication::exit(0);
    });
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(4); });
    std::printf("Instance owner ready\n");
    std::fflush(stdout);
    const int rc = app.exec();
    return becameOwner && rc == 0 ? 5 : rc;
}
