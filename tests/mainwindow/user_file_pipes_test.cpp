// What stands in the place of each file the program keeps per user and
// reads at its start, at a photo's load, at a save or when it shows its undo
// levels. A pipe (FIFO), a link to a pipe, to a device or to nothing, and a
// file beyond the readers' bound are refused by name in the log without
// waiting, the window comes out as it does without the file (its defaults),
// and what was there stays. A link the user made to a regular file of
// theirs is read through: the window comes out as with the file itself (a
// file whose content shows: values other than the defaults), no refusal is
// logged, and the link stays. Each file runs in a child process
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
#include <string>

#include "app/options_window.h"
#include "app/program_settings.h"
#include "app/statistic.h"
#include "common/child_run.h"
#include "files/undo/undo_levels.h"
#include "gui/collapsible.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/info_windows.h"
#include "gui/raw/raw_development_window.h"
#include "mainwindow/mainwindow.h"
#include "platform/safe_file.h"
#include "postprocessing/postprocessing_dock.h"
#include "runtime/kernel_settings.h"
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
// without one), a photo to load, a second one, a folder to save into and the
// dialogs' answers.
struct SScene {
    HDRMainWindow* window = nullptr;
    QString photo;
    QString otherPhoto;
    QString folder;
    GUI::CAnsweringDialogService* dialogs = nullptr;
};

struct SPipeCase {
    const char* file;  // in the user folder
    const char* when;  // what reads it
    bool window;       // read by the main window (else by a reader called directly)
    // Files beside the pipe that the reader needs to reach it (with or without the pipe).
    std::function<void(const SScene&)> prepare;
    // Writes, at the path given, a file the user might keep: values other
    // than the defaults, so that reading it shows.
    std::function<void(const QString&, const SScene&)> fill;
    // What the reader decides, as the program shows it.
    std::function<QVariant(const SScene&)> observe;
};

// A file holding the text.
std::function<void(const QString&, const SScene&)> holding(const QByteArray& text) {
    return [text](const QString& path, const SScene&) { writeText(path, text); };
}

// Two programs of the family registered in ~/Lumora Series, the first of
// which the combo box offers unless a choice is remembered.
void registerFamily(const SScene& s) {
    const QString folder = QDir::homePath() + QStringLiteral("/Lumora Series");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString programs = s.folder + QStringLiteral("/programs");
    QDir().mkpath(programs);
    const char* const names[] = {"Erstes", "Zweites"};
    for (int i = 0; i < 2; ++i) {
        const QString program = programs + QLatin1Char('/') + QLatin1String(names[i]);
        writeText(program, "#!/bin/sh\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        writeText(folder + QStringLiteral("/%1.ini").arg(QLatin1String(names[i])),
                  QStringLiteral("Display_Name=%1\nVersion_Family=%2\nVersion_Version=1\nPath=%3\n")
                      .arg(QLatin1String(names[i]))
                      .arg(i + 1)
                      .arg(programs)
                      .toUtf8());
    }
}

const SPipeCase kCases[] = {
    {"window.ini", "start", true, nullptr, holding("[exifact]\nchecked=true\n"),
     [](const SScene& s) {
         return QVariant(QVariantList{bool(s.window->windowState() & Qt::WindowMaximized), s.window->showExifAct->isChecked()});
     }},
    {"stylecode.ini", "start", true, nullptr,
     holding("stylecode=4\nstylecolor=1193046\nstyleborder=true\nstylefontsize=2\n"),
     [](const SScene& s) {
         return QVariant(QVariantList{s.window->m_iStyleCode, s.window->m_iStyleColor, s.window->m_bStyleBorder,
                                      s.window->m_iStyleFontSize});
     }},
    {"statistic.ini", "start", true, nullptr, holding("m_iProgramStarted=41\n"),
     [](const SScene& s) { return QVariant(s.window->m_pHDRStatistic->value(QStringLiteral("m_iProgramStarted"))); }},
    {"welcome.ini", "start", true, nullptr, holding("ShowAlways=false\n"),
     [](const SScene& s) { return QVariant(s.window->m_pWelcomeWindow->showAlwaysBox()->isChecked()); }},
    {"selectedexternal.ini", "start", true, registerFamily, holding("Selected=Zweites\n"),
     [](const SScene& s) {
         return QVariant(s.window->m_pLumoraComboBox ? s.window->m_pLumoraComboBox->currentText() : QString());
     }},
    {"options.ini", "start", true, nullptr,
     [](const QString& path, const SScene& s) {
         writeText(path, "[paths]\nprojects=" + QFile::encodeName(s.folder) + "/Projekte\n");
     },
     [](const SScene& s) { return QVariant(s.window->m_pOptionsWindow->m_pPathLineEdit[0]->text()); }},
    {"rawdev.ini", "start", true, nullptr,
     holding("Typ1Button=false\nTyp2Button=false\nTyp3Button=false\nTyp4Button=false\nTyp5Button=true\n"
             "Typ6Button=false\nTyp7Button=false\nTyp8Button=false\nTyp9Button=false\n"),
     [](const SScene& s) { return QVariant(s.window->m_pRAWDevelopmentWindow->GetImageType()); }},
    {"collapsibles.ini", "start", true, nullptr, holding("[PostProcessingDock]\nRadar=false\n"),
     [](const SScene& s) {
         auto* dock = qobject_cast<HDRPostProcessingDockWidget*>(s.window->m_pPostProcessingDockWidget);
         return QVariant(dock && dock->m_pRadarCollapsible->isExpanded());
     }},
    // The number the next entry follows, then a load that records one.
    {"History/index.ini", "photo load", true, nullptr, holding("Index=7\n"),
     [](const SScene& s) {
         const unsigned before = s.window->GetHistoryIndex();
         return QVariant(QVariantList{before, s.window->loadImage(s.photo)});
     }},
    // An older entry (of another photo) beside the new one: the duplicate
    // check and the listing read every entry.
    {"History/hist_000000001.ini", "photo load", true,
     [](const SScene&) { writeText(userFolder() + QStringLiteral("History/index.ini"), "[General]\nIndex=1\n"); },
     [](const QString& path, const SScene& s) {
         writeText(path, "IsProject=false\nProductFamily=11\nImages=1\nImagePath_00000=" +
                             QFile::encodeName(s.otherPhoto) + "\n");
     },
     [](const SScene& s) {
         const bool loaded = s.window->loadImage(s.photo);
         return QVariant(QVariantList{loaded, s.window->GetHistoryIndex(), s.window->IsHistoryEntryValid(2),
                                      s.window->IsHistoryEntryValid(1)});
     }},
    // The format the save dialog offers first, then a save.
    {"lastsaveformat.ini", "save", true, nullptr, holding("lastSavedFormat=7\n"),
     [](const SScene& s) {
         const bool loaded = s.window->loadImage(s.photo);
         s.dialogs->Clear();
         s.dialogs->AnswerSaveFile(QString());  // cancelled
         s.window->saveResultImage(QString());
         const QString offered = s.dialogs->Requests().isEmpty() ? QString() : s.dialogs->Requests().last().selectedFilter;
         const QString out = s.folder + QStringLiteral("/out.jpg");
         QFile::remove(out);
         const bool saved = loaded && s.window->saveResultImage(out);
         return QVariant(QVariantList{offered, saved, QFileInfo(out).size() > 0});
     }},
    {"language.ini", "start", false, nullptr, holding("locale=fr_FR\n"),
     [](const SScene&) {
         CProgramSettings::Instance()->Init();
         return QVariant(CProgramSettings::Instance()->m_sLocale);
     }},
    {"kernel.ini", "start", false, nullptr, holding("forceCPU_MP_loaded=5\n"),
     [](const SScene&) {
         MP_KernelSettings().startCounter = 0;
         const bool read = OpenCLManager::getInstance()->readKernelIni();
         return QVariant(QVariantList{read, MP_KernelSettings().startCounter});
     }},
    {"temp0/datetime.ini", "timeline", false,
     [](const SScene&) { QDir().mkpath(userFolder() + QStringLiteral("temp0")); },
     holding("datetime=Montag 5. Januar 2026 10-15\n"),
     [](const SScene&) { return QVariant(kf::files::ReadUndoDateTime(userFolder() + QStringLiteral("temp0"))); }},
    {"temp0/undo.dat", "timeline", false,
     [](const SScene&) { QDir().mkpath(userFolder() + QStringLiteral("temp0")); },
     holding(QByteArray(160 * 120 * 6, '\x11')),
     [](const SScene&) {
         kf::files::SRgb16Picture thumb;
         const bool read = kf::files::ReadUndoThumbnail(userFolder() + QStringLiteral("temp0/undo.dat"), &thumb);
         return QVariant(QVariantList{read, thumb.width, thumb.pixels.empty() ? 0 : int(thumb.pixels.front())});
     }},
};
constexpr int kCaseCount = int(sizeof(kCases) / sizeof(kCases[0]));

// A value observed, for a failure's message.
std::string shown(const QVariant& v) {
    if (v.typeId() != QMetaType::QVariantList) return v.toString().toStdString();
    std::string all = "(";
    for (const QVariant& item : v.toList()) all += (all.size() > 1 ? ", " : "") + shown(item);
    return all + ")";
}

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
    scene.dialogs = &dialogs;
    scene.photo = writeJpeg(dir.filePath(QStringLiteral("bild.jpg")));
    scene.otherPhoto = writeJpeg(dir.filePath(QStringLiteral("anderes.jpg")));
    ASSERT_FALSE(scene.photo.isEmpty());
    ASSERT_FALSE(scene.otherPhoto.isEmpty());
    const QString path = userFolder() + QLatin1String(c.file);
    // Where links lead: outside the user folder.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere/")) + QFileInfo(path).fileName();
    const QByteArray name = QFile::encodeName(path), pointee = QFile::encodeName(elsewhere);

    auto run = [&](int placed) {
        QDir(userFolder()).removeRecursively();
        QDir(QFileInfo(elsewhere).absolutePath()).removeRecursively();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QDir().mkpath(QFileInfo(elsewhere).absolutePath());
        if (c.prepare) c.prepare(scene);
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
                c.fill(elsewhere, scene);
                EXPECT_EQ(::symlink(pointee.constData(), name.constData()), 0);
                break;
            case 6: c.fill(path, scene); break;  // the same file in its place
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
    // the file's own place: not the defaults, or a reader that passed over
    // the link could not be told from one that read through it.
    const QVariant plain = run(6);
    EXPECT_NE(plain, without) << c.file << ": its content does not show: " << shown(plain);
    for (int placed = 0; placed < int(std::size(kPlaced)); ++placed) {
        const SPlaced& p = kPlaced[placed];
        SCOPED_TRACE(p.what);
        testing::internal::CaptureStdout();
        const QVariant with = run(placed);
        const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());

        const QVariant& expected = p.refusal ? without : plain;
        EXPECT_TRUE(with == expected) << c.file << ": " << shown(with) << " instead of " << shown(expected);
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
