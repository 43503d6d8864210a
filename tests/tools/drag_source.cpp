// A small window that drags a file as another program's file manager does:
// a press of the left button in it starts a drag of the file's URL (the
// window system's drag-and-drop protocol, XDND on X11), which the pointer
// then carries to the target and drops there on release.
//   kf_drag_source FILE
// The window's title is "kf drag source"; the program prints the drag's
// result ("Drag ended: copy", "Drag ended: none") and ends 20 seconds after
// it (the target reads the data after the drop), or after 60 seconds.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class CDragSource : public QWidget {
public:
    explicit CDragSource(const QString& file) : m_file(file) {
        setWindowTitle(QStringLiteral("kf drag source"));
        setFixedSize(160, 120);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || m_dragging) return;
        m_dragging = true;
        // Started once the press is handled: the drag runs its own loop.
        QTimer::singleShot(0, this, [this] {
            auto* drag = new QDrag(this);
            auto* mime = new QMimeData();
            mime->setUrls({QUrl::fromLocalFile(m_file)});
            drag->setMimeData(mime);
            std::printf("Drag started\n");
            std::fflush(stdout);
            const Qt::DropAction action = drag->exec(Qt::CopyAction);
            std::printf("Drag ended: %s\n", action == Qt::CopyAction ? "copy" : "none");
            std::fflush(stdout);
            // The target asks for the dropped data after the drop: the
            // source serves it for a while longer.
            QTimer::singleShot(20000, [action] { QCoreApplication::exit(action == Qt::CopyAction ? 0 : 2); });
        });
    }

private:
    QString m_file;
    bool m_dragging = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kf_drag_source FILE\n");
        return 1;
    }
    CDragSource window(args.at(1));
    window.move(0, 0);
    window.show();
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(3); });
    std::printf("Drag source ready\n");
    std::fflush(stdout);
    return app.exec();
}
