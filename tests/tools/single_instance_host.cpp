// A small program that starts the application object the way the program
// does: the first start owns the channel and prints every forwarded message;
// a later start forwards its arguments, joined with blanks, and ends.
//   kf_single_instance_host [--messages N] args...
//   kf_single_instance_host --closing-after MS
// The owner ends after N messages (1 by default) or after 30 seconds. With
// --closing-after it takes no message and, MS milliseconds after its start,
// stops listening as an instance about to end does; it ends 20 seconds later.
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "app/application.h"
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
    if (app.isRunning()) return app.sendMessage(args.join(QLatin1Char(' '))) ? 0 : 3;
    if (args.size() >= 2 && args.at(0) == QLatin1String("--closing-after")) {
        QTimer::singleShot(args.at(1).toInt(), &app, [&app] {
            app.stopListening();
            std::printf("Instance stopped listening\n");
            std::fflush(stdout);
        });
        QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(0); });
        std::printf("Instance owner ready\n");
        std::fflush(stdout);
        return app.exec();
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
