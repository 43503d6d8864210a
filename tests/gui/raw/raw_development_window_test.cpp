// The RAW development options dialog: its defaults, the settings file
// "rawdev.ini", leaving by confirm or Escape, the group states and the copy
// of the options the loading code reads.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <thread>

#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "gui/raw/raw_development_window.h"
#include "gui/gui_support.h"

namespace {

// Checks the RAW development dialog from its settings file to the copy of options the loading code
// receives. A test first puts rawdev.ini into a known state with writeIni, then builds the window,
// which loads the file during construction; writing the file later would have no effect on that
// window. Leaving the dialog saves the widgets back, and fileValues reads the result as plain
// strings. The settings path and the panorama flag are shared between tests, so the file is reset
// at the start of a test and the flag is put back at the end of the one that changes it.
QString iniPath() { return HDRRAWDevelopmentWindow::SettingsPath(QStringLiteral("rawdev")); }

// Starts from no file, or from exactly the given lines.
void writeIni(const QByteArray& lines) {
    QFile::remove(iniPath());
    // A null array, QByteArray(), means no file at all. An empty but non-null one would still
    // write a file with just the section header.
    if (lines.isNull()) return;
    // On a fresh home the settings folder does not exist yet, and opening a file for writing does
    // not create it.
    QDir().mkpath(QFileInfo(iniPath()).absolutePath());
    QFile f(iniPath());
    // ASSERT_TRUE leaves the function with a plain return, so this helper has to return void.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // QSettings keeps keys without a group under [General], so the callers pass bare key lines.
    // The file is closed when the function ends, before a window reads it.
    f.write("[General]\n" + lines);
}

QMap<QString, QString> fileValues(const QString& path) {
    QSettings ini(path, QSettings::IniFormat);
    QMap<QString, QString> values;
    // Values become strings, so booleans, numbers and floats of two files can be compared in one
    // way.
    for (const QString& key : ini.allKeys()) values[key] = ini.value(key).toString();
    return values;
}

// The host is built before a test body and destroyed after it, so it outlives the windows declared
// there. Both suite names below stand for this one fixture.
struct Fixture : ::testing::Test {
    kftest::FakeFrameHost host;
};

using RawDevelopmentSettings = Fixture;
using RawDevelopmentDialog = Fixture;

// Without a file the widgets must show the built-in defaults, and building the window must not
// write one. Only leaving the dialog creates the file.
TEST_F(RawDevelopmentSettings, FreshHomeHasTheDefaultsAndTheFirstLeavingWrites48Keys) {
    writeIni(QByteArray());
    HDRRAWDevelopmentWindow w;
    EXPECT_EQ(g_pRAWDevelopmentWindow, &w);
    EXPECT_EQ(w.m_pScaleSpinBox->value(), 100.0);
    EXPECT_EQ(w.m_pScaleComboBox->currentIndex(), 4);
    EXPECT_EQ(w.m_pDeGhostBlendSlider->value(), 100);
    EXPECT_FALSE(w.m_pShowAgainCheckBox->isChecked());
    EXPECT_FALSE(w.m_pOrientationCheckBox->isChecked());
    EXPECT_TRUE(w.m_pRAWOptimizeCheckBox->isChecked());
    EXPECT_EQ(w.GetImageType(), 0);
    EXPECT_FALSE(w.m_pColorspaceGroupBox->isChecked());
    EXPECT_EQ(w.m_pColorspaceComboBox->currentIndex(), 1);
    EXPECT_FALSE(w.m_pWhiteBalanceGroupBox->isChecked());
    EXPECT_EQ(w.m_pWhiteBalanceListWidget->currentRow(), 0);
    // The first row of the preset list stands for no chosen temperature, which is passed on as -1.
    EXPECT_EQ(w.m_fWhiteBalanceKelvin, -1.0f);
    EXPECT_EQ(w.GetDenoiseQuality(), 0);
    EXPECT_EQ(w.m_pDenoiseSlider->value(), 25);
    EXPECT_TRUE(w.m_pDenoiseDarkCheckBox->isChecked());
    EXPECT_TRUE(w.m_pOptimizeExposureCheckBox->isChecked());
    EXPECT_TRUE(w.m_pOptimizeUseSensorDataCheckBox->isChecked());
    EXPECT_EQ(w.GetAlignmentQuality(), 1);
    EXPECT_EQ(w.m_pAlignmentAccuracySlider->value(), 50);
    EXPECT_EQ(w.m_pAlignmentSearchRadiusSlider->value(), 50);
    EXPECT_EQ(w.m_pAlignmentReduceArtifactsComboBox->currentIndex(), 0);
    EXPECT_TRUE(w.m_pDeGhostLocalCheckBox->isChecked());
    EXPECT_EQ(w.m_pDeGhostLocalComboBox->currentIndex(), 2);
    EXPECT_FALSE(w.m_pDeGhostLocalComboBox->isEnabled());
    EXPECT_EQ(w.m_pDeGhostSlider->value(), 50);
    // Hidden groups exist all the same; only two groups and the button row show.
    EXPECT_TRUE(w.m_pDenoiseGroupBox->isHidden());
    EXPECT_TRUE(w.m_pAlignmentGroupBox->isHidden());
    EXPECT_TRUE(w.m_pImageTypeGroupBox->isHidden());
    // The window has not been shown, so isVisible would be false for these groups too; isHidden
    // tells which ones were hidden explicitly.
    EXPECT_FALSE(w.m_pColorspaceGroupBox->isHidden());
    EXPECT_FALSE(w.m_pWhiteBalanceGroupBox->isHidden());
    EXPECT_FALSE(QFile::exists(iniPath()));

    // Leaving without confirming saves as well, so this call is what creates the file.
    w.reject();
    const QMap<QString, QString> values = fileValues(iniPath());
    EXPECT_EQ(values.size(), 48);
    EXPECT_EQ(values.value(QStringLiteral("m_pColorspaceComboBox")), QStringLiteral("1"));
    EXPECT_EQ(values.value(QStringLiteral("m_pScaleSpinBox")), QStringLiteral("100"));
    EXPECT_EQ(values.value(QStringLiteral("m_pRAWOptimizeCheckBox")), QStringLiteral("true"));
    // This slider runs from 1 to 100 and is stored as its fraction of that range: the default 25
    // becomes (25 - 1) / 99.
    EXPECT_FLOAT_EQ(values.value(QStringLiteral("m_pDenoiseSlider")).toFloat(), 24.0f / 99.0f);
}

TEST_F(RawDevelopmentSettings, OneKeyChangesOnlyItsWidget) {
    writeIni(QByteArray());
    {
        HDRRAWDevelopmentWindow w;
        // Saving under another name gives a reference file of the defaults and leaves rawdev.ini
        // untouched.
        w.SaveSettings(QStringLiteral("rawdev_defaults_copy"));
    }
    writeIni("m_pWhiteBalanceGroupBox=true\n");
    HDRRAWDevelopmentWindow w;
    EXPECT_TRUE(w.m_pWhiteBalanceGroupBox->isChecked());
    w.SaveSettings(QStringLiteral("rawdev_loaded_copy"));
    QMap<QString, QString> a = fileValues(HDRRAWDevelopmentWindow::SettingsPath(QStringLiteral("rawdev_defaults_copy")));
    QMap<QString, QString> b = fileValues(HDRRAWDevelopmentWindow::SettingsPath(QStringLiteral("rawdev_loaded_copy")));
    // The loop below would pass without checking anything on an empty map, so the size has to hold
    // first.
    ASSERT_EQ(a.size(), 48);
    // A key missing from the second file reads as an empty string, so it shows up as a difference
    // from a stored default.
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (it.key() == QLatin1String("m_pWhiteBalanceGroupBox"))
            EXPECT_NE(b.value(it.key()), it.value());
        else
            EXPECT_EQ(b.value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(RawDevelopmentSettings, BadValuesKeepTheDefaultWithALogLine) {
    // One row gives a line for the file, the widget it belongs to, the value that widget must show
    // afterwards, and whether a log line is due.
    struct Case {
        const char* line;
        const char* key;
        int expected;  // read back through the widget
        bool logged;
    };
    // The scale 1000 is cut to 400 by the spin box itself, without a log line. Colour-space
    // indices 0 to 15 are valid, so 15 is taken while 99 and -1 leave the default 1 and are
    // logged. Text that is no number, a word that is no boolean, and nan also leave the default.
    const Case cases[] = {
        {"m_pScaleSpinBox=1000", "m_pScaleSpinBox", 400, false},  // the spin box's range
        {"m_pColorspaceComboBox=99", "m_pColorspaceComboBox", 1, true},
        {"m_pColorspaceComboBox=-1", "m_pColorspaceComboBox", 1, true},
        {"m_pColorspaceComboBox=15", "m_pColorspaceComboBox", 15, false},
        {"m_pScaleComboBox=6", "m_pScaleComboBox", 4, true},
        {"m_pAlignmentReduceArtifactsComboBox=abc", "m_pAlignmentReduceArtifactsComboBox", 0, true},
        {"m_pDeGhostLocalComboBox=4", "m_pDeGhostLocalComboBox", 2, true},
        {"m_pDenoiseDarkCheckBox=maybe", "m_pDenoiseDarkCheckBox", 1, true},
        {"m_pDenoiseSlider=nan", "m_pDenoiseSlider", 25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        writeIni(QByteArray(c.line) + "\n");
        // The complaints are written while the window loads the file, so the capture has to be in
        // place before it is built.
        kftest::StdoutCapture out;
        HDRRAWDevelopmentWindow w;
        const QString log = out.Text();
        const QString key = QLatin1String(c.key);
        // No case expects -100, so a key without a matching line below fails instead of passing
        // unnoticed.
        int value = -100;
        if (key == QLatin1String("m_pScaleSpinBox")) value = int(w.m_pScaleSpinBox->value());
        if (key == QLatin1String("m_pColorspaceComboBox")) value = w.m_pColorspaceComboBox->currentIndex();
        if (key == QLatin1String("m_pScaleComboBox")) value = w.m_pScaleComboBox->currentIndex();
        if (key == QLatin1String("m_pAlignmentReduceArtifactsComboBox"))
            value = w.m_pAlignmentReduceArtifactsComboBox->currentIndex();
        if (key == QLatin1String("m_pDeGhostLocalComboBox")) value = w.m_pDeGhostLocalComboBox->currentIndex();
        if (key == QLatin1String("m_pDenoiseDarkCheckBox")) value = w.m_pDenoiseDarkCheckBox->isChecked();
        if (key == QLatin1String("m_pDenoiseSlider")) value = w.m_pDenoiseSlider->value();
        EXPECT_EQ(value, c.expected);
        // Both the message and the key must be in the log, so a complaint about another widget
        // does not count for this one.
        EXPECT_EQ(log.contains(QStringLiteral("rawdev.ini: bad value")) && log.contains(key), c.logged) << log.toStdString();
        // The copy the loading code reads never carries an index outside the table.
        EXPECT_GE(w.ImportSettingsCopy().colorSpaceIndex, 0);
        EXPECT_LT(w.ImportSettingsCopy().colorSpaceIndex, 16);
    }
}

TEST_F(RawDevelopmentSettings, SlidersSurviveTheRoundTripAndTheOldFloatNotationReads) {
    writeIni(QByteArray());
    {
        HDRRAWDevelopmentWindow w;
        // 37 is stored as 36/99, about 0.364, and reading it back gives 1 + 0.364 * 99, which is
        // 37 again. The 0 and 100 of the next two sliders test the ends of their ranges.
        w.m_pDenoiseSlider->setValue(37);
        w.m_pDeGhostBlendSlider->setValue(0);
        w.m_pDeGhostSlider->setValue(100);
        w.reject();
    }
    // The value passes through decimal text, so it is compared with a small tolerance.
    EXPECT_NEAR(QSettings(iniPath(), QSettings::IniFormat).value(QStringLiteral("m_pDenoiseSlider")).toFloat(),
                36.0f / 99.0f, 1e-6f);
    {
        HDRRAWDevelopmentWindow w;
        EXPECT_EQ(w.m_pDenoiseSlider->value(), 37);
        EXPECT_EQ(w.m_pDeGhostBlendSlider->value(), 0);
        EXPECT_EQ(w.m_pDeGhostSlider->value(), 100);
    }
    // A file of the old program stores floats in the typed notation: 0.5.
    writeIni("m_pDenoiseSlider=\"@Variant(\\0\\0\\0\\x87?\\0\\0\\0)\"\n");
    HDRRAWDevelopmentWindow w;
    // 0.5 of the range 1 to 100 is 1 + 49.5 = 50.5, which is rounded up to 51.
    EXPECT_EQ(w.m_pDenoiseSlider->value(), 51);
}

// Loading sets the buttons one by one without the exclusiveness a click brings, so a file can
// leave several checked. The getters then have to settle on one answer.
TEST_F(RawDevelopmentSettings, SeveralCheckedButtonsReadAsTheGettersSay) {
    writeIni("m_pDenoiseQualityButton1=true\nm_pDenoiseQualityButton3=true\nTyp4Button=true\nTyp2Button=true\n"
             "m_pAlignmentQualityButton2=false\n");
    HDRRAWDevelopmentWindow w;
    EXPECT_TRUE(w.m_pDenoiseQualityButton1->isChecked());
    // Button 3 wins over button 1 here, and Typ2 wins over Typ4 below although Typ4 comes first in
    // the file.
    EXPECT_EQ(w.GetDenoiseQuality(), 2);
    EXPECT_EQ(w.GetImageType(), 2);
    EXPECT_EQ(w.GetAlignmentQuality(), 1);  // none checked
    w.m_pDenoiseQualityButton1->setChecked(false);
    w.m_pDenoiseQualityButton3->setChecked(false);
    // With no button checked the getter answers 1, the middle quality, and not the 0 of a fresh
    // dialog.
    EXPECT_EQ(w.GetDenoiseQuality(), 1);
}

// Both ways of leaving hide the window, save the file and emit closed. Only confirming sets
// m_bConfirmed and carries the panorama box over to the program's flag.
TEST_F(RawDevelopmentDialog, ConfirmSetsTheFlagsEscapeOnlySaves) {
    writeIni(QByteArray());
    HDRRAWDevelopmentWindow w;
    QSignalSpy closed(&w, &HDRRAWDevelopmentWindow::closed);
    // The flag lives outside the window, so it needs a known value before the first showing.
    MP_UI_SetPanoramaSource(0);

    kftest::ShowAndWait(&w);
    EXPECT_FALSE(w.m_pDeGhostPanoramaCheckBox->isChecked());
    w.m_pDeGhostPanoramaCheckBox->setChecked(true);
    w.m_pShowAgainCheckBox->setChecked(true);
    kftest::Key(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.m_bConfirmed);
    // The box was checked, but Escape must not pass it on to the flag.
    EXPECT_EQ(MP_UI_GetPanoramaSource(), 0);
    EXPECT_EQ(closed.count(), 1);
    // The other box changed before Escape is in the file, so leaving this way discards nothing
    // that is saved there.
    EXPECT_TRUE(QSettings(iniPath(), QSettings::IniFormat).value(QStringLiteral("m_pShowAgainCheckBox")).toBool());

    kftest::ShowAndWait(&w);
    EXPECT_FALSE(w.m_pDeGhostPanoramaCheckBox->isChecked());  // follows the flag again
    w.m_pDeGhostPanoramaCheckBox->setChecked(true);
    w.m_pConfirmButton->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.m_bConfirmed);
    EXPECT_EQ(MP_UI_GetPanoramaSource(), 1);
    EXPECT_EQ(closed.count(), 2);

    kftest::ShowAndWait(&w);
    EXPECT_FALSE(w.m_bConfirmed);  // each showing clears it
    // The confirm above set the flag to 1, and the box takes its state from the flag on showing.
    EXPECT_TRUE(w.m_pDeGhostPanoramaCheckBox->isChecked());
    w.reject();
    // Other tests in the same process would otherwise start with the panorama flag set.
    MP_UI_SetPanoramaSource(0);
}

// The states must be saved before they are cleared, because restoring brings back what the last
// save recorded.
TEST_F(RawDevelopmentDialog, GroupStatesAreSavedClearedAndRestored) {
    writeIni(QByteArray());
    HDRRAWDevelopmentWindow w;
    QGroupBox* groups[] = {w.m_pColorspaceGroupBox, w.m_pWhiteBalanceGroupBox, w.m_pDenoiseGroupBox,
                           w.m_pOptimizeGroupBox,   w.m_pAlignmentGroupBox,    w.m_pDeGhostGroupBox};
    // The mixed pattern exposes a restore that sets every group alike or shifts them by one place.
    const bool pattern[] = {true, false, true, true, false, true};
    for (int i = 0; i < 6; ++i) groups[i]->setChecked(pattern[i]);
    w.SaveGroupStates();
    w.ClearGroupStates();
    for (QGroupBox* g : groups) EXPECT_FALSE(g->isChecked());
    // Clearing must reach the copy for the loading code at once, without the dialog being left or
    // saved.
    EXPECT_FALSE(w.ImportSettingsCopy().colorSpace);
    w.RestoreGroupStates();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(groups[i]->isChecked(), pattern[i]) << i;
    // The RAW options group was unchecked at the start, so it has to come back unchecked, unlike
    // most of the groups above.
    EXPECT_FALSE(w.m_pRAWOptionsGroupBox->isChecked());
    EXPECT_FALSE(w.m_bRAWOptionsGroupState);
    EXPECT_TRUE(w.ImportSettingsCopy().colorSpace);
}

TEST_F(RawDevelopmentDialog, ExclusiveButtonsAndEnablingRules) {
    writeIni(QByteArray());
    HDRRAWDevelopmentWindow w;
    w.m_pTyp4Button->click();
    // This click also has to release Typ4; the getter and the next click rely on a single checked
    // type.
    w.m_pTyp2Button->click();
    EXPECT_EQ(w.GetImageType(), 2);
    w.m_pTyp2Button->click();  // the checked type again: none
    EXPECT_EQ(w.GetImageType(), 0);

    // An unchecked group disables its widgets: check the groups first.
    w.m_pDenoiseGroupBox->setChecked(true);
    w.m_pAlignmentGroupBox->setChecked(true);
    // click() does nothing on a disabled button, so without its group checked the quality would
    // stay at 0.
    w.m_pDenoiseQualityButton3->click();
    EXPECT_EQ(w.GetDenoiseQuality(), 2);
    EXPECT_FALSE(w.m_pDenoiseQualityButton1->isChecked());
    // A type button can be clicked off again, but a quality button cannot, so one quality stays
    // chosen.
    w.m_pDenoiseQualityButton3->click();  // stays the one checked
    EXPECT_TRUE(w.m_pDenoiseQualityButton3->isChecked());
    // The buttons count from 0 in the getter: button 1 gives 0, while the default is 1.
    w.m_pAlignmentQualityButton1->click();
    EXPECT_EQ(w.GetAlignmentQuality(), 0);

    // The genetic box follows the five corrections only when one toggles.
    EXPECT_TRUE(w.m_pAlignmentAlignGeneticCheckBox->isEnabled());
    // At the start none of the corrections need be on for the genetic box to be enabled. Switching
    // zoom on and off again makes the rule run, and with no correction left the box is disabled.
    w.m_pAlignmentZoomCheckBox->setChecked(true);
    EXPECT_TRUE(w.m_pAlignmentAlignGeneticCheckBox->isEnabled());
    w.m_pAlignmentZoomCheckBox->setChecked(false);
    EXPECT_FALSE(w.m_pAlignmentAlignGeneticCheckBox->isEnabled());
    EXPECT_EQ(w.m_pAlignmentZoomCheckBox->toolTip(), w.m_pAlignmentRotateCheckBox->toolTip());

    w.m_pDeGhostGroupBox->setChecked(true);
    // The slot is called directly; the local box is checked by default, so its list becomes
    // available.
    w.deGhostLocalClicked();
    EXPECT_TRUE(w.m_pDeGhostLocalComboBox->isEnabled());
    w.m_pDeGhostPanoramaCheckBox->setChecked(true);
    // The defaults take back the enabled list but leave the panorama box alone, since that box
    // follows the program's flag.
    w.defaultClicked();
    EXPECT_FALSE(w.m_pDeGhostLocalComboBox->isEnabled());
    EXPECT_TRUE(w.m_pDeGhostPanoramaCheckBox->isChecked());  // the defaults leave it
}

// The provider is built before the dialog and still answers with its options, so it must look the
// dialog up when asked. Values set by code, and not only by clicks, must reach the copy.
TEST_F(RawDevelopmentDialog, TheProviderAnswersWithACopyOnAnyThread) {
    writeIni(QByteArray());
    GUI::CRawDevelopmentSettingsProvider provider;
    HDRRAWDevelopmentWindow w;
    w.m_pColorspaceGroupBox->setChecked(true);
    w.m_pColorspaceComboBox->setCurrentIndex(2);
    w.m_pWhiteBalanceGroupBox->setChecked(true);
    // Row 4 is the 3000 K preset, counted from the "no temperature" row at 0.
    w.m_pWhiteBalanceListWidget->setCurrentRow(4);
    w.m_pScaleSpinBox->setValue(50);
    w.m_pScaleComboBox->setCurrentIndex(1);
    w.m_pOrientationCheckBox->setChecked(true);
    w.m_pDenoiseGroupBox->setChecked(true);
    w.m_pDenoiseQualityButton2->click();
    // The top of the range gives (100 - 1) / 99, exactly 1, so the sharpness below can be compared
    // without a tolerance.
    w.m_pDenoiseSlider->setValue(100);
    w.m_pDenoiseHotPixelCheckBox->setChecked(true);
    w.m_pOptimizeGroupBox->setChecked(true);
    w.m_pOptimizeDarkGreyCheckBox->setChecked(true);
    kfmodel::SImportSettings s;
    // The lambda writes s by reference from the other thread. Joining before the checks makes that
    // write complete and visible here.
    std::thread reader([&] { s = provider.settings(); });
    reader.join();
    EXPECT_TRUE(s.colorSpace);
    EXPECT_EQ(s.colorSpaceIndex, 2);
    EXPECT_TRUE(s.whiteBalance);
    EXPECT_EQ(s.whiteBalanceKelvin, 3000.0f);
    EXPECT_EQ(s.scalePercent, 50);
    EXPECT_EQ(s.scaleFilter, 1);
    EXPECT_TRUE(s.rotateByExifOrientation);
    EXPECT_TRUE(s.denoise);
    EXPECT_EQ(s.denoiseQuality, 1);
    EXPECT_EQ(s.denoiseSharpness, 1.0f);
    EXPECT_TRUE(s.denoiseHotPixels);
    EXPECT_TRUE(s.optimizeDarkAreas);
    // Going back to row 0 after the first answer shows that the provider hands out the current
    // state and not the copy it gave before.
    w.m_pWhiteBalanceListWidget->setCurrentRow(0);
    EXPECT_EQ(provider.settings().whiteBalanceKelvin, -1.0f);
}

TEST_F(RawDevelopmentDialog, Screenshot) {
    writeIni(QByteArray());
    HDRRAWDevelopmentWindow w;
    w.m_pColorspaceGroupBox->setChecked(true);
    w.m_pWhiteBalanceGroupBox->setChecked(true);
    // Rows count from 0, so 7 is the eighth preset.
    w.m_pWhiteBalanceListWidget->setCurrentRow(7);
    kftest::ShowAndWait(&w);
    kftest::Screenshot(&w, QStringLiteral("raw_development_window"));
    // Colour space and white balance switched on, the eighth preset chosen
    // and in view.
    kftest::ExpectShows(&w, {QStringLiteral("Farbraum"), QStringLiteral("Weißabgleich")});
    EXPECT_TRUE(w.m_pColorspaceComboBox->isEnabled());
    // visualItemRect below needs a real item, so the test stops here if nothing is chosen.
    ASSERT_NE(w.m_pWhiteBalanceListWidget->currentItem(), nullptr);
    EXPECT_EQ(w.m_pWhiteBalanceListWidget->currentRow(), 7);
    // The rectangle is in viewport coordinates, which is why it is compared with the viewport and
    // not with the list widget. contains() asks for the whole row, so one cut off at the edge
    // fails too.
    const QRect row = w.m_pWhiteBalanceListWidget->visualItemRect(w.m_pWhiteBalanceListWidget->currentItem());
    EXPECT_TRUE(w.m_pWhiteBalanceListWidget->viewport()->rect().contains(row)) << "the chosen preset is scrolled away";
    w.reject();
}

}  // namespace
