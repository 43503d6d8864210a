// Writes the example projects the program offers under "Beispiel laden":
// three small drawn scenes (a harbour, mountains, the harbour at dusk), each
// loaded into the main window and saved by it
// as <folder>/keenframe/<n>.keenframeProject with its data folder, so the
// examples always have the form the program itself writes.
//
//   kf_make_examples <folder>     (the repository's examples/ folder)
//
// Runs offscreen with HOME in a temporary folder; the pictures are drawn
// here, so the examples need no photographs.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "app/application.h"
#include "app/progress_service.h"
#include "core/mp_core.h"
#include "core/mp_settings.h"
#include "core/progress_hook.h"
#include "files/project/project_writer.h"
#include "gui/dialog_service.h"
#include "gui/icons.h"
#include "mainwindow/mainwindow.h"
#include "merge/merge_engine.h"
#include "model/photo_reader.h"
#include "operators/families.h"

namespace {

// The smallest picture a series takes is 500 x 500.
constexpr int kWidth = 600;
constexpr int kHeight = 500;

// A harbour at dusk: sky gradient, sea, a pier and a sun, brightened by
// `stops` exposure stops.
QImage harbour(double stops) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight * 0.6);
    sky.setColorAt(0.0, QColor(40, 60, 120));
    sky.setColorAt(1.0, QColor(230, 150, 90));
    p.fillRect(0, 0, kWidth, int(kHeight * 0.6), sky);
    QLinearGradient sea(0, kHeight * 0.6, 0, kHeight);
    sea.setColorAt(0.0, QColor(60, 80, 110));
    sea.setColorAt(1.0, QColor(15, 25, 45));
    p.fillRect(0, int(kHeight * 0.6), kWidth, kHeight, sea);
    p.setBrush(QColor(255, 220, 150));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(kWidth * 0.7, kHeight * 0.5), 18, 18);
    p.setBrush(QColor(35, 25, 20));
    p.drawRect(QRectF(0, kHeight * 0.62, kWidth * 0.45, 8));
    for (int i = 0; i < 5; ++i) p.drawRect(QRectF(10 + i * 32, kHeight * 0.62, 4, 30));
    p.setPen(QPen(QColor(255, 230, 180, 90), 2));
    for (int i = 0; i < 8; ++i)
        p.drawLine(QPointF(kWidth * 0.7 - 20 + i * 3, kHeight * 0.64 + i * 9),
                   QPointF(kWidth * 0.7 + 20 - i * 2, kHeight * 0.64 + i * 9));
    p.end();
    if (stops != 0.0) {
        const double gain = std::pow(2.0, stops);
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                auto c = [gain](int v) { return std::min(255, int(v * gain + 0.5)); };
                row[x] = qRgb(c(qRed(row[x])), c(qGreen(row[x])), c(qBlue(row[x])));
            }
        }
    }
    return image;
}

// Mountains with snow and a textured meadow: fine detail for the sharpening.
QImage mountains() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(90, 140, 200));
    sky.setColorAt(1.0, QColor(200, 220, 235));
    p.fillRect(image.rect(), sky);
    QPainterPath ridge;
    ridge.moveTo(0, kHeight * 0.7);
    const double peaks[] = {0.55, 0.25, 0.45, 0.18, 0.5, 0.35, 0.6};
    for (int i = 0; i < 7; ++i) ridge.lineTo(kWidth * (i + 0.5) / 7.0, kHeight * peaks[i]);
    ridge.lineTo(kWidth, kHeight * 0.65);
    ridge.lineTo(kWidth, kHeight);
    ridge.lineTo(0, kHeight);
    p.fillPath(ridge, QColor(95, 90, 100));
    p.setClipPath(ridge);
    p.fillRect(QRectF(0, 0, kWidth, kHeight * 0.33), QColor(240, 240, 245));
    p.setClipping(false);
    p.fillRect(QRectF(0, kHeight * 0.75, kWidth, kHeight * 0.25), QColor(70, 120, 50));
    p.end();
    // Grass: a fixed pattern of light and dark strokes.
    unsigned seed = 12345;
    for (int y = int(kHeight * 0.75); y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int d = int((seed >> 16) % 41) - 20;
            row[x] = qRgb(std::clamp(qRed(row[x]) + d, 0, 255), std::clamp(qGreen(row[x]) + d, 0, 255),
                          std::clamp(qBlue(row[x]) + d / 2, 0, 255));
        }
    }
    return image;
}

// Errors of the loading and the writing go to the terminal.
class ErrorPrinter final : public kf::core::IProgressHook {
public:
    ErrorPrinter() : m_previous(&kf::core::progressHook()) { kf::core::setProgressHook(this); }
    ~ErrorPrinter() override { kf::core::setProgressHook(m_previous); }
    void message(int step, const QString& text, int type, float progress) override {
        if (type >= 2) std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        m_previous->message(step, text, type, progress);
    }

private:
    kf::core::IProgressHook* m_previous;
};

bool save(const QImage& image, const QString& path) {
    if (image.save(path, "JPEG", 95)) return true;
    std::fprintf(stderr, "cannot write %s\n", QFile::encodeName(path).constData());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <examples folder>\n", argv[0]);
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QStringLiteral("/keenframe");
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    // Nothing of the user's settings goes into the examples.
    const QByteArray h = home.path().toLocal8Bit();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        setenv(name, h.constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    HDRApplication app(argc, argv, QStringLiteral("KEENFRAME_EXAMPLES_%1").arg(getpid()));
    QDir::setCurrent(QStringLiteral(KF_PROGRAM_DIR));
    kfload::SetDecodeProgram(QStringLiteral(KF_PROGRAM_DIR "/kf_decode"));
    GUI::InitIconTheme();
    kf::operators::installAllFamilies();
    kf::merge::InstallMergeEngine();
    HDRProgressThread::install();
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", QThread::idealThreadCount());
    GUI::CAnsweringDialogService dialogs;
    GUI::SetDialogService(&dialogs);

    // The pictures in a folder of a fixed name: its path is what the projects
    // name as the pictures' origin, the same on every run.
    const QString in = QDir::tempPath() + QStringLiteral("/keenframe-examples");
    QDir(in).removeRecursively();
    if (!QDir().mkpath(in)) return 1;
    const QString files[3] = {in + QStringLiteral("/Hafen.jpg"), in + QStringLiteral("/Berge.jpg"),
                              in + QStringLiteral("/Hafen_Abend.jpg")};
    if (!save(harbour(0.0), files[0]) || !save(mountains(), files[1]) || !save(harbour(-1.5), files[2])) return 1;

    QDir(out).removeRecursively();
    int rc = 0;
    {
        HDRMainWindow window(QString(), QStringLiteral("Linux"));
        // No progress window: an error is printed, nobody waits for a click.
        HDRProgressThread::SetProgressBarSetting(0);
        ErrorPrinter errors;
        for (int n = 1; n <= 3; ++n) {
            if (!window.loadExposureLatitude({files[n - 1]}, true)) {
                std::fprintf(stderr, "example %d: the pictures did not load\n", n);
                rc = 1;
                break;
            }
            window.Document().m_strProjectPath = out + QStringLiteral("/%1.keenframeProject").arg(n);
            if (!window.WriteProjectFile()) {
                std::fprintf(stderr, "example %d: the project was not written\n", n);
                rc = 1;
                break;
            }
            std::printf("%s\n", QFile::encodeName(window.Document().m_strProjectPath).constData());
            window.saveProjectAct->setEnabled(false);
            window.newProject();
        }
        // The examples carry no undo levels of this run.
        window.clearUndo();
    }
    QDir(in).removeRecursively();
    GUI::SetDialogService(nullptr);
    MP_UI_Exit();
    return rc;
}
