// A small program that starts the application object the way the program
// does: the start that takes the per-user folder is the owner and prints
// every text handed over; a later start hands its arguments over, joined
// with blanks, and ends.
//   kf_single_instance_host [--messages N] args...
//   kf_single_instance_host --closing-after MS [--closing-for MS2]
// The owner ends after N texts (1 by default) or after 30 seconds. With
// --closing-after it takes no text and, MS milliseconds after its start,
// begins to close as a program about to end does; it ends MS2 milliseconds
// (3000 by default) later. A second start ends with 0 when its text was
// taken, 3 without an answer, 5 when the owner ended meanwhile and this
// start holds the folder.
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "app/application.h"
#include "app/single_instance.h"
#include "app/version.h"

int main(int argc, char** argv) {
    const QString key = QString::fromLatin1(kfapp::kInstanceKeyPattern).arg(1).arg(2);
    HDRApplication app(argc, argv, key);
    QStringList args = QCoreApplication::arguments().mid(1);
    int wanted = 1;
    if (args.size() >= 2 && args.at(0) == QLatin1String("--messages")) {
        wanted = args.at(1).toInt();
        args = args.mid(2);
    }
    if (app.isRunning()) {
        switch (app.handOver(args.join(QLatin1Char(' ')))) {
            case kfapp::EHandOver::Taken: return 0;
            case kfapp::EHandOver::NoAnswer: return 3;
            case kfapp::EHandOver::BecameOwner: return 5;
        }
    }
    if (args.size() >= 2 && args.at(0) == QLatin1String("--closing-after")) {
        const int closingFor = args.size() >= 4 && args.at(2) == QLatin1String("--closing-for") ? args.at(3).toInt() : 3000;
        QTimer::singleShot(args.at(1).toInt(), &app, [&app, closingFor] {
            app.beginClosing();
            std::printf("Instance is closing\n");
            std::fflush(stdout);
            QTimer::singleShot(closingFor, &app, [] { QCoreApplication::exit(0); });
        });
        std::printf("Instance owner ready\n");
        std::fflush(stdout);
        const int rc = app.exec();
        std::printf("Instance ends\n");
        std::fflush(stdout);
        return rc;
    }

    int received = 0;
    QObject::connect(&app, &HDRApplication::messageAvailable, &app, [&](const QString& text) {
        std::printf("Message received: %s\n", text.toUtf8().constData());
        std::fflush(stdout);
        if (++received >= wanted) QCoreApplication::exit(0);
    });
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(4); });
    std::printf("Instance owner ready\n");
    std::fflush(stdout);
    return app.exec();
}
