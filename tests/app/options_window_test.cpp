// The options store and window: "options.ini" with its keys and defaults,
// round trips of the slider-held values, the change handling of the export
// names and editor programs, the calculation page and the page pictures.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "app/options_window.h"
#include "app/progress_service.h"
#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/dialog_service.h"
#include "gui/hdr_slider.h"
#include "app_support.h"
#include "gui_support.h"

namespace {

// Runs the real options window against a real "options.ini" and compares three places that must
// agree: the file, the widgets and the values held by the core. A test usually seeds the file,
// opens the window, changes widgets as a user would, applies or cancels, and then reads the file
// or opens a second window. Opening already loads, repairs and rewrites the file, so a seed has to
// be written before open(). The file, the dialog service and the core settings are shared by the
// whole process, which is why the fixture resets them around each test and some tests undo their
// own core changes.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With no file present the window starts from its defaults, so values applied by an
        // earlier test cannot leak into this one.
        QFile::remove(HDROptionsWindow::OptionsFilePath());
        GUI::SetDialogService(&m_dialogs);
        MP_UI_SetCalcForceMode(0);
    }
    void TearDown() override {
        // The window goes first, while the dialog service it was opened with is still installed.
        // The service pointer is then cleared before m_dialogs dies with the fixture, so no
        // dangling pointer stays behind.
        m_window.reset();
        GUI::SetDialogService(nullptr);
        MP_UI_SetCalcForceMode(0);
    }
    HDROptionsWindow* open() {
        // The new window is constructed before the assignment destroys the old one. Tests that
        // reopen therefore call m_window.reset() first, so that two windows do not exist side by
        // side.
        m_window = std::make_unique<HDROptionsWindow>();
        return m_window.get();
    }
    static QVariant stored(const QString& key) {
        // Reads the file through a settings object of its own, not through the window. Plain INI
        // values come back as text, so callers convert with toInt() or toFloat().
        return QSettings(HDROptionsWindow::OptionsFilePath(), QSettings::IniFormat).value(key);
    }
    static void writeOptions(const QByteArray& text) {
        // QFile creates no folders, so the settings folder has to exist before the file can be
        // opened.
        QDir().mkpath(QFileInfo(HDROptionsWindow::OptionsFilePath()).absolutePath());
        QFile f(HDROptionsWindow::OptionsFilePath());
        // A failed ASSERT leaves only this helper; the calling test goes on. The file is closed
        // when f goes out of scope, so the text is complete before a window reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Moves a slider the way the user does: its bar changes and it reports.
    static void userMove(HDRSlider* s, int value) { s->innerSlider()->setValue(value); }

    // Members are destroyed in reverse order, so the host and the dialog service, declared before
    // the window, outlive it.
    kftest::FakeFrameHost m_host;
    GUI::CAnsweringDialogService m_dialogs;
    std::unique_ptr<HDROptionsWindow> m_window;
};

// Nothing is clicked here: opening the window on a missing file is enough to write every setting.
TEST_F(OptionsTest, FirstStartWritesEveryKeyWithItsDefault) {
    HDROptionsWindow* w = open();
    EXPECT_EQ(HDROptionsWindow::Instance(), w);
    EXPECT_EQ(g_pOptionsWindow, w);
    QSettings ini(HDROptionsWindow::OptionsFilePath(), QSettings::IniFormat);
    // The table below holds 38 keys; the 39th is "compression/undosafetymem", which depends on the
    // disk and is checked on its own.
    EXPECT_EQ(ini.allKeys().size(), 39);

    // Slider values are stored as a fraction of their range. Compression level 1 of 0 to 5 is 1/5
    // = 0.2, and JPEG quality 95 of 10 to 100 is (95 - 10) / 90 = 85/90.
    const QVariantMap expected = {
        {"paths/projects", ""},
        {"paths/series", ""},
        {"paths/single", ""},
        {"paths/results", ""},
        {"paths/presets", ""},
        {"external/useoriginalpath", true},
        {"external/saveformat", 2},
        {"external/editor", ""},
        {"external/editor_cs6", ""},
        {"external/editor_lr4", ""},
        {"external/editor_ele11", ""},
        {"external/index", 0},
        {"external/exportprefix", ""},
        {"external/exportsuffix", "Keenframe"},
        {"gamma/value", 2.2},
        {"gamma/view", false},
        {"OpenCL/activated", 2},
        {"compression/level", 0.2f},
        {"compression/undosave", true},
        {"compression/undoamountindex", 5},
        {"ToolTips/enabled", 2},
        {"ProgressBar/m_pProgressBarComboBox", 3},
        {"fileformat/m_pFFjpgQualitySlider", float(85) / float(90)},
        {"fileformat/m_pFFjpgProgressiveCheckBox", false},
        {"fileformat/m_pFFjpgOptimizeCheckBox", false},
        {"fileformat/m_pFFtifCompressionComboBox", 3},
        {"fileformat/m_pFFpngCompressionComboBox", 2},
        {"fileformat/m_pFFpngInterlaceCheckBox", false},
        {"automatics/m_pAutoFirstImageComboBox", 1},
        {"automatics/m_pAutoSafeBoxCheckBox", true},
        {"automatics/m_pAutoUndoRAWCheckBox", false},
        {"automatics/m_pAutoUndoHDRpaintCheckBox", false},
        {"automatics/m_pAutoUndoStencilCheckBox", false},
        {"automatics/m_pAutoUndoSelectivePaintCheckBox", false},
        {"automatics/m_pAutoRawDevOnImportCheckBox", true},
        {"automatics/m_pAutoSaveImageCropWindowCheckBox", true},
        {"automatics/m_pBatchRecsursiveCheckBox", false},
        {"automatics/m_pBatchAutoLoadCheckBox", false},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        ASSERT_TRUE(ini.contains(it.key())) << qPrintable(it.key());
        const QVariant v = ini.value(it.key());
        // Single-precision values are compared as numbers, because their decimal text can differ
        // in the last digits. Everything else is compared as text, the form in which the INI file
        // returns it.
        if (it.value().typeId() == QMetaType::Float)
            EXPECT_FLOAT_EQ(v.toFloat(), it.value().toFloat()) << qPrintable(it.key());
        else EXPECT_EQ(v.toString(), it.value().toString()) << qPrintable(it.key());
    }
    // A tenth of the disk, in whole gigabytes.
    EXPECT_EQ(ini.value("compression/undosafetymem").toDouble(), w->m_pUndoSafetySpinBox->value());
    // A tenth of a disk smaller than 10 GB would be less than one gigabyte; the value is still
    // expected to be at least 1.
    EXPECT_GE(w->m_pUndoSafetySpinBox->value(), 1.0);
    // The slider positions are single-precision values.
    EXPECT_EQ(ini.value("compression/level").toFloat(), 0.2f);
    // Opening also hands the progress bar choice to the progress thread's static setting, without
    // an Apply.
    EXPECT_EQ(HDRProgressThread::ProgressBarSetting(), 3);

    // Sections in the order they are written.
    QFile raw(HDROptionsWindow::OptionsFilePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    QStringList sections;
    // QSettings does not tell the order of sections in the file, so the headings are picked from
    // the raw lines.
    for (const QByteArray& line : raw.readAll().split('\n'))
        if (line.startsWith('[')) sections << QString::fromLatin1(line);
    EXPECT_EQ(sections, (QStringList{"[paths]", "[external]", "[gamma]", "[OpenCL]", "[compression]", "[ToolTips]",
                                     "[ProgressBar]", "[fileformat]", "[automatics]"}));
}

// A stored "off" does not survive a start when OpenCL is available: the box is checked again and
// the file rewritten. On is stored as 2, off as 0.
TEST_F(OptionsTest, OpenCLIsOnAtStartWhereverItIsAvailable) {
    writeOptions("[OpenCL]\nactivated=0\n");
    HDROptionsWindow* w = open();
    EXPECT_TRUE(w->m_pOpenCLCheckBox->isChecked());
    EXPECT_EQ(stored("OpenCL/activated").toInt(), 2);
    m_window.reset();

    // Without OpenCL the box is disabled and every apply forces the CPU.
    MP_UI_SetCalcForceMode(1);
    // The force mode is set before the window is built, because the state of the box is settled
    // while opening.
    w = open();
    EXPECT_FALSE(w->m_pOpenCLCheckBox->isEnabled());
    EXPECT_FALSE(w->m_pOpenCLCheckBox->isChecked());
    EXPECT_EQ(stored("OpenCL/activated").toInt(), 0);
    EXPECT_EQ(MP_UI_GetCalcForceMode(), 1);
}

TEST_F(OptionsTest, CompressionLevelRoundTripsAndCancelRestoresSliderAndCore) {
    HDROptionsWindow* w = open();
    userMove(w->m_pCompressionSlider, 3);
    // The core follows the slider at once, before Apply. That is why Cancel has to restore the
    // core as well as the slider.
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 3);
    w->applyClicked();
    // Level 3 of 5 is stored as 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(stored("compression/level").toFloat(), 0.6f);
    m_window.reset();

    w = open();
    EXPECT_EQ(w->m_pCompressionSlider->value(), 3);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 3);
    userMove(w->m_pCompressionSlider, 5);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 5);
    w->cancelClicked();
    // Cancel returns to the last applied level, 3, and not to the default level, 1.
    EXPECT_EQ(w->m_pCompressionSlider->value(), 3);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 3);
}

// The stored fraction is a rounded float, so the way back must round to the nearest step. Cutting
// off the decimals could turn a quality q into q - 1, which is why all 91 qualities and all six
// levels are tried.
TEST_F(OptionsTest, EveryJpegQualityAndCompressionLevelRoundTripsExactly) {
    HDROptionsWindow* w = open();
    EXPECT_EQ(w->getJpegQuality(), 95);
    for (int q = 10; q <= 100; ++q) {
        w->m_pFFjpgQualitySlider->setQuantizedValue(q);
        w->applyClicked();
        // Moves the slider away, so that for any q but 50 the value checked below can only come
        // from the file.
        w->m_pFFjpgQualitySlider->setQuantizedValue(50);
        w->readOptions();
        ASSERT_EQ(w->getJpegQuality(), q);
    }
    for (int level = 0; level <= 5; ++level) {
        userMove(w->m_pCompressionSlider, level);
        w->applyClicked();
        // Picks a level different from the stored one, 1 for level 0 and otherwise 0, so that
        // readOptions() has a real change to make in both the slider and the core.
        userMove(w->m_pCompressionSlider, level == 0 ? 1 : 0);
        w->readOptions();
        ASSERT_EQ(w->getCompressionLevel(), level);
        ASSERT_EQ(MP_UI_GetCompressionLevel(), level);
    }
}

TEST_F(OptionsTest, FloatsWrittenAsNumbersOrSerialisedVariantsAreRead) {
    writeOptions("[compression]\nlevel=0.6\n[fileformat]\nm_pFFjpgQualitySlider=0.5\n");
    HDROptionsWindow* w = open();
    // 0.6 of the range 0 to 5 is level 3; for the quality below, 10 + 0.5 * 90 = 55.
    EXPECT_EQ(w->getCompressionLevel(), 3);
    EXPECT_EQ(w->getJpegQuality(), 55);
    m_window.reset();
    // 0.6 as a single-precision variant of an older settings library.
    writeOptions("[compression]\nlevel=@Variant(\\0\\0\\0\\x87?\\x19\\x99\\x9a)\n");
    w = open();
    EXPECT_EQ(w->getCompressionLevel(), 3);
}

TEST_F(OptionsTest, BadValuesBecomeDefaultsWithALogLine) {
    writeOptions(
        "[external]\nindex=7\nsaveformat=zwei\n"
        "[compression]\nlevel=hoch\nundoamountindex=abc\nundosave=vielleicht\n"
        "[ProgressBar]\nm_pProgressBarComboBox=9\n"
        "[fileformat]\nm_pFFjpgQualitySlider=3.5\nm_pFFtifCompressionComboBox=-1\n"
        "[automatics]\nm_pAutoSafeBoxCheckBox=oft\n");
    // The capture has to start before the window opens, since the bad values are reported while
    // the file is being read.
    kftest::StdoutCapture out;
    HDROptionsWindow* w = open();
    const QString log = out.Text();
    // There are four editors, so index 7 is out of range and falls back to the first one. Words
    // where a number or a truth value is expected fall back to the first-start defaults in the
    // same way.
    EXPECT_EQ(w->m_iEditorIndex, 0);
    EXPECT_TRUE(w->m_pEditorCheckBox[0]->isChecked());
    EXPECT_EQ(w->m_pExportFormatComboBox->currentIndex(), 2);
    EXPECT_EQ(w->getCompressionLevel(), 1);
    EXPECT_EQ(w->m_pUndoMaxAmount->currentIndex(), 5);
    EXPECT_TRUE(w->m_pUndoSaveCheckBox->isChecked());
    EXPECT_EQ(w->m_pProgressBarComboBox->currentIndex(), 3);
    // A number beyond the range is treated differently from a word: 3.5 is taken as 1.0, which
    // gives 10 + 90 = 100, where the default would have been 95. It is logged as bad all the same.
    EXPECT_EQ(w->getJpegQuality(), 100);  // clamped into the slider's range
    EXPECT_EQ(w->m_pFFtifCompressionComboBox->currentIndex(), 3);
    EXPECT_TRUE(w->m_pAutoSafeBoxCheckBox->isChecked());
    for (const char* key : {"external/index", "external/saveformat", "compression/level", "compression/undoamountindex",
                            "compression/undosave", "ProgressBar/m_pProgressBarComboBox",
                            "fileformat/m_pFFjpgQualitySlider", "fileformat/m_pFFtifCompressionComboBox",
                            "automatics/m_pAutoSafeBoxCheckBox"})
        EXPECT_TRUE(log.contains(QStringLiteral("Bad value for ") + QLatin1String(key))) << key;
    // The file is rewritten with good values.
    EXPECT_EQ(stored("compression/undoamountindex").toInt(), 5);
    // The repaired values are already in the file after opening, without a click on Apply.
    EXPECT_EQ(stored("ProgressBar/m_pProgressBarComboBox").toInt(), 3);
}

// Each write replaces the whole file with the window's own keys, so a section it does not know
// disappears while a known setting beside it is kept.
TEST_F(OptionsTest, ApplyRemovesForeignKeys) {
    writeOptions("[alt]\nschluessel=1\n[paths]\nprojects=/tmp\n");
    HDROptionsWindow* w = open();
    EXPECT_EQ(w->m_pPathLineEdit[0]->text(), QStringLiteral("/tmp"));
    QSettings ini(HDROptionsWindow::OptionsFilePath(), QSettings::IniFormat);
    EXPECT_FALSE(ini.contains("alt/schluessel"));
    EXPECT_EQ(ini.allKeys().size(), 39);
}

TEST_F(OptionsTest, AccessorsForFoldersEditorsAndUndoLevels) {
    HDROptionsWindow* w = open();
    QTemporaryDir dir;
    w->m_pPathLineEdit[3]->setText(dir.path());
    EXPECT_EQ(w->getResultsPath(), dir.path());
    w->m_pPathLineEdit[3]->setText(dir.path() + QStringLiteral("/fehlt"));
    // A folder that does not exist is replaced by the current folder, but an empty entry, checked
    // below, stays empty.
    EXPECT_EQ(w->getResultsPath(), QDir::currentPath());
    w->m_pPathLineEdit[3]->clear();
    EXPECT_EQ(w->getResultsPath(), QString());

    // An editor is any existing executable file, whatever its name.
    const QString script = dir.path() + QStringLiteral("/bearbeiter");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    w->m_pEditorLineEdit[2]->setText(script);
    EXPECT_EQ(w->getEditorPath(2), QString());  // not executable yet
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    // The file is examined at each call and not when the name is entered: the same entry becomes
    // valid as soon as the script may be executed.
    EXPECT_EQ(w->getEditorPath(2), script);
    w->selectEditor(2);
    EXPECT_EQ(w->getSelectedEditorPath(), script);
    EXPECT_TRUE(w->m_pEditorCheckBox[2]->isChecked());
    EXPECT_FALSE(w->m_pEditorCheckBox[0]->isChecked());
    w->selectEditor(9);
    // An index outside the editor list is ignored, and the earlier choice stays.
    EXPECT_EQ(w->m_iEditorIndex, 2);
    w->m_pEditorLineEdit[1]->setText(dir.path());
    // Folders usually carry the execute permission too, so testing that permission alone would let
    // this one through.
    EXPECT_EQ(w->getEditorPath(1), QString());  // a folder is no program

    // The list position is what gets stored. The default position, 5, therefore means 134217727
    // levels.
    const int counts[] = {1, 5, 10, 20, 50, 134217727};
    for (int i = 0; i < 6; ++i) {
        w->m_pUndoMaxAmount->setCurrentIndex(i);
        EXPECT_EQ(w->getUndoLevelCount(), counts[i]);
    }
}

TEST_F(OptionsTest, EditorChoiceGoesThroughTheDialogServiceAndRejectsTheProgramItself) {
    HDROptionsWindow* w = open();
    // Drops requests recorded so far, so that the count below covers this click alone. The answer
    // must be queued before the click, which asks for it at once.
    m_dialogs.Clear();
    m_dialogs.AnswerOpenFile(QStringLiteral("/usr/bin/env"));
    w->m_pEditorButton[1]->click();
    ASSERT_EQ(m_dialogs.Requests().size(), 1);
    EXPECT_EQ(m_dialogs.Requests().at(0).filter, QStringLiteral("Alle Dateien (*)"));
    EXPECT_EQ(w->m_pEditorLineEdit[1]->text(), QStringLiteral("/usr/bin/env"));

    m_dialogs.Clear();
    m_dialogs.AnswerNo();
    // The check hangs on the text itself, so it also catches a path that did not come from the
    // file dialog. The tested program's own path is reported and the field emptied.
    w->m_pEditorLineEdit[3]->setText(QCoreApplication::applicationFilePath());
    EXPECT_EQ(w->m_pEditorLineEdit[3]->text(), QString());
    ASSERT_EQ(m_dialogs.Requests().size(), 1);
    EXPECT_EQ(m_dialogs.Requests().at(0).text, QStringLiteral("Unzulässiger Export exe Pfad gefunden"));

    // Clicking the selected editor keeps exactly that one selected.
    w->selectEditor(1);
    // A click on a checked box would normally uncheck it. The window has to check it again, or no
    // editor would be selected.
    w->m_pEditorCheckBox[1]->click();
    EXPECT_EQ(w->m_iEditorIndex, 1);
    int checked = 0;
    for (QCheckBox* b : w->m_pEditorCheckBox) checked += b->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(w->m_pEditorCheckBox[1]->isChecked());
}

TEST_F(OptionsTest, ExportNamePartsKeepToSafeCharactersAndTheExampleFollows) {
    HDROptionsWindow* w = open();
    w->m_pExportPrefixLineEdit->setText(QStringLiteral("a/b"));
    // A slash would turn part of the name into a folder, so it becomes an underscore.
    EXPECT_EQ(w->m_pExportPrefixLineEdit->text(), QStringLiteral("a_b"));
    w->m_pExportSuffixLineEdit->setText(QStringLiteral("Été 1+(2)#-_ z"));
    // Each character that is not allowed is replaced by one underscore, so the length stays the
    // same; accented letters count as not allowed.
    EXPECT_EQ(w->m_pExportSuffixLineEdit->text(), QStringLiteral("_t_ 1+(2)#-_ z"));

    w->m_pExportPrefixLineEdit->setText(QStringLiteral("x"));
    w->m_pExportSuffixLineEdit->setText(QStringLiteral("y"));
    w->m_pExportFormatComboBox->setCurrentIndex(1);
    // The underscores joining prefix, name and suffix come from the window. An empty part brings
    // none, as the second example below shows.
    EXPECT_EQ(w->m_pExportExampleLabel->text(), QStringLiteral("-> <b>x_Dateiname_y.jpg</b>"));
    w->m_pExportPrefixLineEdit->clear();
    w->m_pExportSuffixLineEdit->clear();
    w->m_pExportFormatComboBox->setCurrentIndex(0);
    EXPECT_EQ(w->m_pExportExampleLabel->text(), QStringLiteral("-> <b>Dateiname.tif</b>"));

    w->m_pOriginalPathCheckBox->click();
    EXPECT_FALSE(w->m_pOriginalPathCheckBox->isChecked());
    // The window is not shown in this test, so isVisible() would be false for every field.
    // isHidden() reports only fields that were hidden explicitly.
    EXPECT_TRUE(w->m_pExportPrefixLineEdit->isHidden());
    EXPECT_TRUE(w->m_pExportExampleLabel->isHidden());
}

TEST_F(OptionsTest, LanguageAndSafetyChangesWarn) {
    HDROptionsWindow* w = open();
    m_dialogs.Clear();
    m_dialogs.AnswerNo();
    w->m_pAutoSafeBoxCheckBox->click();
    ASSERT_EQ(m_dialogs.Requests().size(), 1);
    EXPECT_EQ(m_dialogs.Requests().at(0).text, QStringLiteral("Das Abschalten der Sicherheitsabfragen ist gefährlich."));
    // With a single language in the list there is nothing to switch to, and no warning could be
    // provoked.
    if (w->m_pLanguageComboBox->count() > 1) {
        m_dialogs.AnswerNo();
        // Steps to the next entry and wraps at the end: with three languages and the last one
        // chosen, (2 + 1) % 3 selects the first.
        w->m_pLanguageComboBox->setCurrentIndex((w->m_pLanguageComboBox->currentIndex() + 1) %
                                                w->m_pLanguageComboBox->count());
        ASSERT_EQ(m_dialogs.Requests().size(), 2);
        EXPECT_EQ(m_dialogs.Requests().at(1).text,
                  QStringLiteral("Messagebox Erfordert einen Neustart des Programms."));
    }
    EXPECT_TRUE(w->m_pApplyButton->isEnabled());
}

TEST_F(OptionsTest, DefaultsButtonResetsOnlyTheCurrentPage) {
    HDROptionsWindow* w = open();
    // The button acts on the page in front, so the export page has to be brought there first.
    w->m_pTabWidget->setCurrentWidget(w->m_pExportPage);
    w->m_pExportSuffixLineEdit->setText(QStringLiteral("anders"));
    w->m_pFFtifCompressionComboBox->setCurrentIndex(0);
    w->m_pDefaultButton->click();
    EXPECT_EQ(w->m_pExportSuffixLineEdit->text(), QStringLiteral("Keenframe"));
    // 0 is not this field's default, which is 3. Finding it unchanged shows that the file format
    // page was left alone.
    EXPECT_EQ(w->m_pFFtifCompressionComboBox->currentIndex(), 0);
}

TEST_F(OptionsTest, CalculationPageLuminanceAndTM3d) {
    HDROptionsWindow* w = open();
    EXPECT_EQ(w->m_pLuminanceRSlider->value(), 33);
    // Looks the preset up by its data value, so its position in the list does not matter.
    w->m_pLuminancePresetsComboBox->setCurrentIndex(w->m_pLuminancePresetsComboBox->findData(2));  // HDTV
    EXPECT_EQ(w->m_pLuminanceRSlider->value(), 21);
    EXPECT_EQ(w->m_pLuminanceGSlider->value(), 72);
    EXPECT_EQ(w->m_pLuminanceBSlider->value(), 7);
    // Hands the slider percentages to the core as fractions: 21, 72 and 7 become 0.21, 0.72 and
    // 0.07.
    w->applyLuminanceWeights();
    float r = 0, g = 0, b = 0;
    MP_UI_GetLuminanceWeights(&r, &g, &b);
    EXPECT_NEAR(r, 0.21f, 1e-6f);
    EXPECT_NEAR(g, 0.72f, 1e-6f);
    EXPECT_NEAR(b, 0.07f, 1e-6f);

    // The three weights always add up to 100 here. Moving one by hand drops the preset to entry 0
    // and leaves the remainder to the other two: red at 100 leaves nothing.
    userMove(w->m_pLuminanceRSlider, 100);
    EXPECT_EQ(w->m_pLuminancePresetsComboBox->currentIndex(), 0);
    EXPECT_EQ(w->m_pLuminanceGSlider->value(), 0);
    EXPECT_EQ(w->m_pLuminanceBSlider->value(), 0);
    userMove(w->m_pLuminanceRSlider, 0);
    // Green and blue were both 0 and give no ratio to share by, so the 100 that red releases is
    // split evenly.
    EXPECT_EQ(w->m_pLuminanceGSlider->value(), 50);
    EXPECT_EQ(w->m_pLuminanceBSlider->value(), 50);

    // Setting the weights from outside draws nothing and keeps the preset.
    w->m_pLuminancePresetsComboBox->setCurrentIndex(1);
    w->setLuminanceWeights(0.8f, 0.1f, 0.1f);
    EXPECT_EQ(w->m_pLuminancePresetsComboBox->currentIndex(), 1);
    EXPECT_EQ(w->m_pLuminanceRSlider->value(), 80);

    // Every TM3d value reaches the core unchanged.
    for (int v : {20, 7, 9, 13, 14, 18, 19, 0, 1}) {
        // Each value in the list differs from the one before it, so each move is a real change
        // that the slider reports.
        userMove(w->m_pTM3dRSlider, v);
        ASSERT_EQ(MP_UI_GetTM3d(), v);
    }
    // The page defaults do not notify the core.
    MP_UI_SetTM3d(4);
    // The slider still stands at 1 and the core at 4. Resetting the page moves the slider to 0,
    // and a notification would have pulled the core to 0 as well.
    w->setTabDefaults(false, false, true, false, false);
    EXPECT_EQ(w->m_pTM3dRSlider->value(), 0);
    EXPECT_EQ(MP_UI_GetTM3d(), 4);
    // The core keeps this value beyond the window's life, so it is put back for the tests that
    // follow.
    MP_UI_SetTM3d(0);
}

TEST_F(OptionsTest, SampleRatesAreExclusiveAndTheHighOnesWarn) {
    HDROptionsWindow* w = open();
    EXPECT_TRUE(w->m_pSampleRateButton[1]->isChecked());
    w->m_pSampleRateButton[3]->click();
    // Checks all six buttons, so that both a second checked button and a missing one are noticed.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w->m_pSampleRateButton[i]->isChecked(), i == 3);
    m_dialogs.Clear();
    m_dialogs.AnswerNo();
    w->m_pSampleRateButton[4]->click();
    ASSERT_EQ(m_dialogs.Requests().size(), 1);
    // The buttons count from 0 and the message from 1, so button 4 is "Stufe 5".
    EXPECT_EQ(m_dialogs.Requests().at(0).text, QStringLiteral("Achtung: Abtastdichte Stufe 5"));
}

TEST_F(OptionsTest, ShowingSelectsTheFirstTabAndHandsTheHelpToTheInfoDock) {
    HDROptionsWindow* w = open();
    w->m_pTabWidget->setCurrentIndex(2);
    // Stands for whatever the info dock showed before. The window has to remember it when shown
    // and give it back when closed with OK.
    m_host.infoText = QStringLiteral("vorher");
    kftest::ShowAndWait(w);
    EXPECT_EQ(w->m_pTabWidget->currentIndex(), 0);
    EXPECT_FALSE(w->m_pApplyButton->isEnabled());
    EXPECT_FALSE(w->m_bApplied);
    EXPECT_TRUE(m_host.infoText.startsWith(QStringLiteral("HDROptionsWindow Programm keenframe")));
    w->m_pTabWidget->setCurrentIndex(2);
    EXPECT_EQ(m_host.infoText, QStringLiteral("HDROptionsWindow Fileformat"));
    w->m_pConfirmButton->click();
    EXPECT_TRUE(w->m_bApplied);
    EXPECT_EQ(m_host.infoText, QStringLiteral("vorher"));
}

TEST_F(OptionsTest, PagePictures) {
    // The translation is loaded before the window is opened, so the window is built with German
    // texts.
    kftest::ScopedTranslation german("de_DE");
    ASSERT_TRUE(german.loaded());
    HDROptionsWindow* w = open();
    w->m_pEditorLineEdit[0]->setText(QStringLiteral("/usr/bin/gimp"));
    w->m_pPathLineEdit[0]->setText(QStringLiteral("/home/anna/Bilder/Projekte"));
    kftest::ShowAndWait(w);
    const char* names[] = {"options_program", "options_export", "options_fileformat", "options_automatics"};
    // Each page's name, groups and a few of its values (the group "Tooltips"
    // is a key of the catalogue); a text of each page is on its page only.
    const QStringList texts[] = {
        {QStringLiteral("Standardpfade"), QStringLiteral("/home/anna/Bilder/Projekte"), QStringLiteral("Sprache"),
         QStringLiteral("Deutsch"), QStringLiteral("GPU Beschleunigung"), QStringLiteral("Tooltips"),
         QStringLiteral("Fortschrittsanzeige"), QStringLiteral("25 GB")},
        {QStringLiteral("Externe Programme"), QStringLiteral("Exportformat:"), QStringLiteral("/usr/bin/gimp"),
         QStringLiteral("Bildbearbeiter CS6")},
        {QStringLiteral("Jpeg"), QStringLiteral("Qualität"), QStringLiteral("95"), QStringLiteral("Tiff"),
         QStringLiteral("LZW"), QStringLiteral("Png")},
        {QStringLiteral("Sicherheitsabfragen"), QStringLiteral("Bildvorbereitung"), QStringLiteral("Bildspeicherung"),
         QStringLiteral("Bilddatenbrowser / Stapelverarbeitung")},
    };
    const char* tabs[] = {"Programm", "Export", "Speicherformate", "Automatiken"};
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(names[tab]);
        w->m_pTabWidget->setCurrentIndex(tab);
        const QImage shot = kftest::Screenshot(w, QLatin1String(names[tab]));
        EXPECT_GT(shot.width(), 600);
        EXPECT_EQ(w->m_pTabWidget->tabText(tab), QString::fromUtf8(tabs[tab]));
        kftest::ExpectShows(w, texts[tab] + QStringList{QStringLiteral("Einstellungen"), QStringLiteral("OK"),
                                                        QStringLiteral("Abbrechen"), QStringLiteral("Übernehmen")});
        const QStringList shown = kftest::VisibleTexts(w);
        // The first text of each list acts as the mark of its page: if it turned up while another
        // tab is selected, a page would be showing through.
        for (int other = 0; other < 4; ++other)
            if (other != tab) { EXPECT_FALSE(shown.contains(texts[other].first())) << texts[other].first().toStdString(); }
    }
    // The calculation page is never shown in the dialog; its picture shows
    // its groups in a window of their own.
    QWidget* page = w->m_pCalculationPage;
    // Without a parent the page becomes a window of its own and can be shown apart from the
    // dialog. Until it is given back below, the dialog does not own it.
    page->setParent(nullptr);
    for (QGroupBox* g : w->m_pCalcGroups) g->show();
    kftest::ShowAndWait(page);
    EXPECT_GT(kftest::Screenshot(page, QStringLiteral("options_calculation")).width(), 300);
    kftest::ExpectShows(page, {QStringLiteral("Berechnungsqualität"), QStringLiteral("Abtastrate"),
                               QStringLiteral("Glättungsmodus"), QStringLiteral("Luminanzkonvertierung")});
    page->hide();
    // The groups are hidden and the page returned to the dialog, which then destroys it along with
    // its other children.
    for (QGroupBox* g : w->m_pCalcGroups) g->hide();
    page->setParent(w);
    page->hide();
    w->close();
}

// The window in the languages whose texts run longer than the German ones:
// a picture of every page, no text cut off, and the page names translated.
TEST_F(OptionsTest, PagesInFrenchItalianAndSpanishShowEveryTextWhole) {
    const struct {
        const char* locale;
        const char* firstTab;
        const char* cancel;
    } cases[] = {{"fr_FR", "Programme", "Annuler"}, {"it_IT", "Programma", "Annulla"}, {"es_ES", "Programa", "Cancelar"}};
    const char* names[] = {"program", "export", "fileformat", "automatics"};
    for (const auto& c : cases) {
        kftest::ScopedTranslation translation(c.locale);
        ASSERT_TRUE(translation.loaded()) << c.locale;
        // Each language gets a new window, built while its translation is in force.
        HDROptionsWindow* w = open();
        kftest::ShowAndWait(w);
        EXPECT_EQ(w->m_pTabWidget->tabText(0), QString::fromUtf8(c.firstTab)) << c.locale;
        EXPECT_EQ(w->m_pCancelButton->text(), QString::fromUtf8(c.cancel)) << c.locale;
        for (int tab = 0; tab < 4; ++tab) {
            w->m_pTabWidget->setCurrentIndex(tab);
            // The locale is part of the picture's name, so the languages do not overwrite one
            // another's pictures.
            const QImage shot =
                kftest::Screenshot(w, QStringLiteral("options_%1_%2").arg(QLatin1String(names[tab]), c.locale));
            EXPECT_GT(shot.width(), 600);
            const QStringList clipped = kftest::ClippedTexts(w);
            EXPECT_TRUE(clipped.isEmpty()) << c.locale << " page " << names[tab] << ":\n"
                                           << qPrintable(clipped.join(QLatin1Char('\n')));
        }
        w->close();
        // Destroys the window while its translation is still loaded, and before open() builds the
        // next one.
        m_window.reset();
    }
}

}  // namespace
