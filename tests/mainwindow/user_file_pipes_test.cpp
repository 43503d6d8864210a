// What stands in the place of each file the program keeps per user and
// reads at its start, at a photo's load, at a save or when it shows its undo
// levels. A pipe (FIFO), a link to a pipe, to a device or to nothing, and a
// file beyond the readers' bound are refused by name in the log without
// waiting, the window comes out as it does without the file (its defaults),
// and what was there stays. A link the user made to a regular file of
// theirs is read through: the window comes out as with the file itself, no
// refusal is logged, and the link stays. Each file runs in a child process
// with a time bound: a reader that opened a pipe by name would wait forever,
// and that must fail the case, not hold the test program.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>

#include "app/options_window.h"
#include "app/program_settings.h"
#include "app/statistic.h"
#include "common/child_run.h"
#include "files/undo/undo_levels.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/info_windows.h"
#include "gui/raw/raw_development_window.h"
#include "mainwindow/mainwindow.h"
#include "platform/safe_file.h"
#include "runtime/opencl_manager.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace user_file_pipes_test {

namespace {

QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }

// A small photograph-like JPEG.
QString writeJpeg(const QString& path) {
    const int w = 640, h = 512;
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    if (!b) return QString();
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            row[x * 3 + FI_RGBA_RED] = BYTE(40 + x / 2);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(60 + y / 2);
            row[x * 3 + FI_RGBA_BLUE] = BYTE((x / 40 + y / 40) % 2 ? 160 : 60);
        }
    }
    const bool ok = FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 90);
    FreeImage_Unload(b);
    return ok ? path : QString();
}

void writeText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// What a case sees of the program: the window (null when the case reads
// without one), a photo to load and a folder to save into.
struct SScene {
    HDRMainWindow* window = nullptr;
    QString photo;
    QString folder;
};

struct SPipeCase {
    const char* file;  // in the user folder
    const char* when;  // what reads it
    bool window;       // read by the main window (else by a reader called directly)
    // Files beside the pipe that the reader needs to reach it (with or without the pipe).
    std::function<void()> prepare;
    // What the reader's defaults decide, as the program shows it.
    std::function<QVariant(const SScene&)> observe;
};

const SPipeCase kCases[] = {
    {"window.ini", "start", true, nullptr,
     [](const SScene& s) { return QVariant(bool(s.window->windowState() & Qt::WindowMaximized)); }},
    {"stylecode.ini", "start", true, nullptr,
     [](const SScene& s) {
         return QVariant(QVariantList{s.window->m_iStyleCode, s.window->m_iStyleColor, s.window->m_bStyleBorder,
                                      s.window->m_iStyleFontSize});
     }},
    {"statistic.ini", "start", true, nullptr,
     [](const SScene& s) { return QVariant(s.window->m_pHDRStatistic->value(QStringLiteral("m_iProgramStarted"))); }},
    {"welcome.ini", "start", true, nullptr,
     [](const SScene& s) { return QVariant(s.window->m_pWelcomeWindow->showAlwaysBox()->isChecked()); }},
    {"selectedexternal.ini", "start", true, nullptr,
     [](const SScene& s) {
         return QVariant(s.window->m_pLumoraComboBox ? s.window->m_pLumoraComboBox->currentText() : QString());
     }},
    {"options.ini", "start", true, nullptr,
     [](const SScene& s) { return QVariant(s.window->m_pOptionsWindow->m_pPathLineEdit[0]->text()); }},
    {"rawdev.ini", "start", true, nullptr,
     [](const SScene& s) { return QVariant(s.window->m_pRAWDevelopmentWindow->GetImageType()); }},
    {"collapsibles.ini", "start", true, nullptr, [](const SScene&) { return QVariant(true); }},
    {"History/index.ini", "photo load", true, nullptr,
     [](const SScene& s) { return QVariant(s.window->loadImage(s.photo)); }},
    // An older entry beside the new one: the duplicate check and the
    // listing read every entry.
    {"History/hist_000000001.ini", "photo load", true,
     [] { writeText(userFolder() + QStringLiteral("History/index.ini"), "[General]\nIndex=1\n"); },
     [](const SScene& s) {
         const bool loaded = s.window->loadImage(s.photo);
         return QVariant(QVariantList{loaded, s.window->GetHistoryIndex(), s.window->IsHistoryEntryValid(2)});
     }},
    {"lastsaveformat.ini", "save", true, nullptr,
     [](const SScene& s) {
         const QString out = s.folder + QStringLiteral("/out.jpg");
         QFile::remove(out);
         const bool saved = s.window->loadImage(s.photo) && s.window->saveResultImage(out);
         return QVariant(QVariantList{saved, QFileInfo(out).size() > 0});
     }},
    {"language.ini", "start", false, nullptr,
     [](const SScene&) {
         CProgramSettings::Instance()->Init();
         return QVariant(CProgramSettings::Instance()->m_sLocale);
     }},
    {"kernel.ini", "start", false, nullptr,
     [](const SScene&) { return QVariant(OpenCLManager::getInstance()->readKernelIni()); }},
    {"temp0/datetime.ini", "timeline", false,
     [] { QDir().mkpath(userFolder() + QStringLiteral("temp0")); },
     [](const SScene&) { return QVariant(kf::files::ReadUndoDateTime(userFolder() + QStringLiteral("temp0"))); }},
    {"temp0/undo.dat", "timeline", false,
     [] { QDir().mkpath(userFolder() + QStringLiteral("temp0")); },
     [](const SScene&) {
         kf::files::SRgb16Picture thumb;
         return QVariant(kf::files::ReadUndoThumbnail(userFolder() + QStringLiteral("temp0/undo.dat"), &thumb));
     }},
};
constexpr int kCaseCount = int(sizeof(kCases) / sizeof(kCases[0]));

}  // namespace

// What a case puts in the file's place, and the refusal the log names it with.
struct SPlaced {
    const char* what;
    const char* refusal;  // null: read, no refusal
};
const SPlaced kPlaced[] = {
    {"a pipe", ": is not a regular file (a pipe, a device or a folder), not read"},
    {"a link to a pipe", ": is not a regular file (a pipe, a device or a folder), not read"},
    {"a link to a device", ": is not a regular file (a pipe, a device or a folder), not read"},
    {"a link to nothing", ": is a symbolic link to nothing, not read"},
    {"a file beyond the bound", ": is too large, not read"},
    {"a link to a file of the user's", nullptr},
};

// One file, in a process of its own (started by the test below): the
// program once without the file, then with each of kPlaced in its place.
TEST(UserFilePipesChild, DISABLED_OneCase) {
    const int index = qEnvironmentVariableIntValue("KF_PIPE_CASE");
    ASSERT_TRUE(index >= 0 && index < kCaseCount);
    const SPipeCase& c = kCases[index];
    GUI::CAnsweringDialogService dialogs;
    GUI::SetDialogService(&dialogs);
    QTemporaryDir dir;
    SScene scene;
    scene.folder = dir.path();
    scene.photo = writeJpeg(dir.filePath(QStringLiteral("bild.jpg")));
    ASSERT_FALSE(scene.photo.isEmpty());
    const QString path = userFolder() + QLatin1String(c.file);
    // Where links lead: outside the user folder.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere/")) + QFileInfo(path).fileName();
    const QByteArray name = QFile::encodeName(path), pointee = QFile::encodeName(elsewhere);

    auto run = [&](int placed) {
        QDir(userFolder()).removeRecursively();
        QDir(QFileInfo(elsewhere).absolutePath()).removeRecursively();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QDir().mkpath(QFileInfo(elsewhere).absolutePath());
        if (c.prepare) c.prepare();
        switch (placed) {
            case 0: EXPECT_EQ(::mkfifo(name.constData(), 0600), 0); break;
            case 1:
                EXPECT_EQ(::mkfifo(pointee.constData(), 0600), 0);
                EXPECT_EQ(::symlink(pointee.constData(), name.constData()), 0);
                break;
            case 2: EXPECT_EQ(::symlink("/dev/zero", name.constData()), 0); break;
            case 3: EXPECT_EQ(::symlink(pointee.constData(), name.constData()), 0); break;
            case 4:
                // Sparse: far beyond every reader's bound, without the disk space.
                writeText(path, QByteArray());
                EXPECT_EQ(::truncate(name.constData(), kf::platform::kMaxSettingsFileBytes + 1), 0);
                break;
            case 5:
                writeText(elsewhere, QByteArray());
                EXPECT_EQ(::symlink(pointee.constData(), name.constData()), 0);
                break;
            case 6: writeText(path, QByteArray()); break;  // the same file in its place
            default: break;
        }
        std::unique_ptr<HDRMainWindow> window;
        if (c.window) window = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        scene.window = window.get();
        const QVariant seen = c.observe(scene);
        window.reset();
        return seen;
    };
    const QVariant without = run(-1);
    // What the window makes of the file that the user's link leads to, in
    // the file's own place.
    const QVariant plain = run(6);
    for (int placed = 0; placed < int(std::size(kPlaced)); ++placed) {
        const SPlaced& p = kPlaced[placed];
        SCOPED_TRACE(p.what);
        testing::internal::CaptureStdout();
        const QVariant with = run(placed);
        const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());

        EXPECT_EQ(with, p.refusal ? without : plain) << c.file;
        if (p.refusal) {
            EXPECT_TRUE(log.contains(path + QLatin1String(p.refusal))) << c.file << "\n" << log.toStdString();
        } else {
            EXPECT_FALSE(log.contains(path + QStringLiteral(": "))) << c.file << "\n" << log.toStdString();
        }
        // What was there stays (a write at the close may have replaced what
        // a link to a regular file leads to, as the user's link asks).
        struct stat st {};
        ASSERT_EQ(::lstat(name.constData(), &st), 0);
        if (placed == 0) { EXPECT_TRUE(S_ISFIFO(st.st_mode)); }
        // A file written whole at the close may have replaced the huge one.
        else if (placed == 4) { EXPECT_TRUE(S_ISREG(st.st_mode)); }
        else { EXPECT_TRUE(S_ISLNK(st.st_mode)); }
        if (placed == 1) { EXPECT_TRUE(::stat(pointee.constData(), &st) == 0 && S_ISFIFO(st.st_mode)); }
        if (placed == 3) { EXPECT_NE(::lstat(pointee.constData(), &st), 0) << "made where a link to nothing leads"; }
        if (placed == 5) { EXPECT_TRUE(::lstat(pointee.constData(), &st) == 0 && S_ISREG(st.st_mode)); }
    }
    GUI::SetDialogService(nullptr);
}

TEST(UserFilePipes, WhatStandsAtAPerUserFileIsReadThroughOrRefusedWithoutWaiting) {
    for (int i = 0; i < kCaseCount; ++i) {
        SCOPED_TRACE(std::string(kCases[i].file) + " (" + kCases[i].when + ")");
        // A generous bound: a reader blocked on the pipe never ends.
        const QString child = QStringLiteral("UserFilePipesChild.DISABLED_OneCase");
        const kftest::SChildResult r = kftest::RunChildTest(child, {QStringLiteral("KF_PIPE_CASE=%1").arg(i)}, 120000);
        EXPECT_TRUE(kftest::PassedAlone(r, child));
    }
}

}  // namespace user_file_pipes_test
