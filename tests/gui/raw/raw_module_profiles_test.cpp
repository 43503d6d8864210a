// Camera profiles of the RAW adjust window with the home folder in a
// temporary directory: the automatic profile, the hash that ties a file to
// its name, the order of the list, the safety questions and a folder that
// cannot be written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "gui/dialog_service.h"
#include "gui/gui_support.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_host.h"
#include "gui/raw/raw_module_preview.h"
#include "gui/raw/raw_module_profiles.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/image_loader.h"
#include "dng_fixtures.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace raw_module_profiles_test {

namespace {

// Fills the picture with gradients: red grows with x, green with y and blue with both. At 800 x
// 600 red ends at 799 * 60000 / 800 = 59925 and blue at 49971, so no sample wraps in 16 bits. Make
// and model are set even when the allocation fails, since the camera label is built from them.
CExposure* plainExposure(int w, int h, const QString& make, const QString& model) {
    auto* e = new CExposure();
    if (e->Allocate(w, h)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint16_t* p = &e->m_vImage[(size_t(y) * size_t(w) + size_t(x)) * 3];
                p[0] = uint16_t(x * 60000 / w);
                p[1] = uint16_t(y * 60000 / h);
                p[2] = uint16_t(30000 + (x + y) * 20000 / (w + h));
            }
        e->UpdatePreview();
    }
    e->m_sCameraMake = make;
    e->m_sCameraModel = model;
    return e;
}

// Like the preview tests' host it registers itself for its lifetime and only borrows the series.
// The safety questions are on by default, so a test that leaves changed values behind must queue
// an answer or switch them off.
class ProfileHost : public kfraw::IRawModuleHost {
public:
    ProfileHost() { kfraw::SetRawModuleHost(this); }
    ~ProfileHost() override { kfraw::SetRawModuleHost(nullptr); }
    CExposureSeries* CurrentSeries() const override { return series; }
    bool SafetyQuestions() const override { return safety; }
    QString HomeFolder() const override { return home.path() + QLatin1Char('/'); }
    QRect ScreenGeometry() const override { return QRect(0, 0, 1600, 1000); }
    CExposureSeries* series = nullptr;
    bool safety = true;
    QTemporaryDir home;
};

// Alternates between handling events and waiting for the thread, because results arrive as events
// and may start another calculation. It returns only when a second look finds no thread, or after
// 1000 rounds.
void settle() {
    for (int i = 0; i < 1000; ++i) {
        QApplication::processEvents();
        CRawModuleCalcThread* t = CRawModuleLabel::RunningThread();
        if (!t) {
            QApplication::processEvents();
            if (!CRawModuleLabel::RunningThread()) return;
            continue;
        }
        t->wait();
    }
}

class RawProfilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::SetDialogService(&dialogs);
        series = std::make_unique<CExposureSeries>(false);
        series->AppendExposure(plainExposure(800, 600, QStringLiteral("Kestrel"), QStringLiteral("K5")));
        host.series = series.get();
        // The host is a member and so is registered before SetUp runs; the folder can therefore
        // already lie below its temporary home.
        folder = GetCameraProfileFolder();
    }
    void TearDown() override {
        // The window goes first, while the dialog service it asks is still set.
        window.reset();
        GUI::SetDialogService(nullptr);
    }
    void run(std::function<void(CRawModule&)> act) {
        // The window is created at the first run and not in SetUp, so a test can write profile
        // files or exchange the series before the window reads them.
        if (!window) window = std::make_unique<CRawModule>(nullptr);
        dialogs.AnswerDialog([act](QDialog& d) {
            auto& win = static_cast<CRawModule&>(d);
            win.show();
            QApplication::processEvents();
            // The opening calculation is finished before act starts, so the checks see the profile
            // and values the window has settled on.
            settle();
            act(win);
            settle();
            // Closing happens after act has returned. An answer to the closing question therefore
            // has to be queued inside act, as its last one.
            if (win.isVisible()) win.CloseButton()->click();
        });
        window->Show();
    }
    // Writes a valid profile file of the name for the label.
    void writeProfile(const QString& fileName, const QString& label, float contrast) {
        // A test may write a profile before any window has created the folder.
        QDir().mkpath(folder);
        // QSettings writes its values at the latest when it is destroyed, so the file is complete
        // once this function returns.
        QSettings ini(folder + fileName, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Header/iVersionMajor"), 1);
        ini.setValue(QStringLiteral("Header/iVersionMinor"), 0);
        ini.setValue(QStringLiteral("Header/strName"), label);
        // The hash is made from the file name with its extension and not from the label. That is
        // why a renamed file no longer matches, while a label that differs from the file name is
        // allowed.
        ini.setValue(QStringLiteral("Header/strHash"), CRawModuleProfileControls::GetProfileHash(fileName));
        ini.setValue(QStringLiteral("Param/eEXPOSE_CONTRAST"), double(contrast));
    }
    // Returns a null pointer for an unknown id, and the callers do not check it, so the id must
    // have a slider.
    static CRawModuleSlider* slider(CRawModule& w, int id) {
        for (CRawModuleSlider* s : w.Controls()->Sliders())
            if (s->m_Desc.id == id) return s;
        return nullptr;
    }

    kftest::FakeFrameHost frame;
    ProfileHost host;
    GUI::CAnsweringDialogService dialogs;
    std::unique_ptr<CExposureSeries> series;
    std::unique_ptr<CRawModule> window;
    QString folder;
};

}  // namespace

TEST(RawProfileHash, IsTheMd5OfNameAndConstantAndLabelsAreFileNameSafe) {
    const QString h = CRawModuleProfileControls::GetProfileHash(QStringLiteral("Kestrel K5.prf"));
    // An MD5 written as hexadecimal digits has 32 characters. The upper or lower case matters
    // because the stored text is compared as it stands.
    EXPECT_EQ(h.size(), 32);
    EXPECT_EQ(h, h.toLower());
    EXPECT_NE(h, CRawModuleProfileControls::GetProfileHash(QStringLiteral("Kestrel K6.prf")));
    EXPECT_EQ(h, CRawModuleProfileControls::GetProfileHash(QStringLiteral("Kestrel K5.prf")));

    // A maker that tries to leave the folder stays a plain file name.
    CExposureSeries s(false);
    // The label becomes a file name with .prf added to it, so a separator or a double dot taken
    // over from the camera data would lead out of the profile folder.
    s.AppendExposure(plainExposure(600, 500, QStringLiteral("../x"), QStringLiteral("a/b\\c")));
    const QString label = s.GetCameraLabel(1);
    EXPECT_FALSE(label.contains(QLatin1Char('/')));
    EXPECT_FALSE(label.contains(QLatin1Char('\\')));
    EXPECT_FALSE(label.contains(QStringLiteral("..")));
    CExposureSeries none(false);
    // A series without exposures still yields a usable label, the same one as a photo without
    // camera data.
    EXPECT_EQ(none.GetCameraLabel(1), QStringLiteral("Unknown"));
}

TEST_F(RawProfilesTest, EmptyFolderGetsTheAutomaticProfileAndAllButtonsOff) {
    const QString label = series->GetCameraLabel(1);
    run([&](CRawModule& w) {
        CRawModuleProfileControls* p = w.ProfileControls();
        // Nothing was written to the folder before, so this file can only come from opening the
        // window.
        ASSERT_TRUE(QFile::exists(folder + label + QStringLiteral(".prf")));
        QSettings ini(folder + label + QStringLiteral(".prf"), QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("Header/strHash")).toString(),
                  CRawModuleProfileControls::GetProfileHash(label + QStringLiteral(".prf")));
        EXPECT_EQ(ini.value(QStringLiteral("Header/strName")).toString(), label);
        EXPECT_EQ(p->CountLabel()->text(), QStringLiteral("Profile (1):"));
        EXPECT_EQ(p->ComboBox()->count(), 1);
        EXPECT_EQ(p->ComboBox()->currentIndex(), 0);
        EXPECT_EQ(p->SelectedProfile().m_strFileName, label + QStringLiteral(".prf"));
        EXPECT_FALSE(p->ResetButton()->isEnabled());
        EXPECT_FALSE(p->SaveButton()->isEnabled());
        // The automatic profile is already the selected one, so there is nothing for this button
        // to switch to; choosing another profile enables it.
        EXPECT_FALSE(p->AutoButton()->isEnabled());
        // A change enables reset and save.
        slider(w, eEXPOSE_CONTRAST)->SetValue(30);
        EXPECT_TRUE(p->ResetButton()->isEnabled());
        EXPECT_TRUE(p->SaveButton()->isEnabled());
        // Closing asks to save the changed profile; "Nein" keeps the file.
        dialogs.AnswerNo();
    });
    ASSERT_FALSE(dialogs.Requests().isEmpty());
    EXPECT_EQ(dialogs.Requests().last().title, QStringLiteral("Profil speichern"));
    EXPECT_EQ(dialogs.Requests().last().text, QStringLiteral("Soll das Profil gespeichert werden?"));
    EXPECT_EQ(dialogs.Mismatches(), 0);
}

TEST_F(RawProfilesTest, ARawFileOfATableCameraSelectsThatCamerasProfile) {
    // A DNG naming a camera of the camera table, loaded as the program loads
    // it: the window selects the profile stored for that camera and ISO and
    // takes its values.
    QTemporaryDir files;
    kfdngtest::SDngSpec spec;
    spec.scene = [](int, int) { return std::array<double, 3>{0.4, 0.4, 0.4}; };
    const QString dng = files.filePath(QStringLiteral("camera.dng"));
    ASSERT_TRUE(kfdngtest::WriteDng(dng, spec));
    // Replacing the series destroys the one from SetUp that the host still points to, so
    // host.series must be set again before the window opens.
    series = std::make_unique<CExposureSeries>(false);
    VecSExp list{{dng}};
    ASSERT_EQ(series->LoadImages(list), 1);
    host.series = series.get();
    const QString label = QStringLiteral("Canon EOS 5D Mark III - ISO 400");
    // Asserted before the profiles are written: a different label would make the test fail later
    // for a reason that is hard to see.
    ASSERT_EQ(series->GetCameraLabel(1), label);
    // The two files carry different contrasts, so a value of 0.3 proves that the camera's own
    // profile was loaded, while 0.8 would mean the one for unknown cameras.
    writeProfile(label + QStringLiteral(".prf"), label, 0.3f);
    writeProfile(QStringLiteral("Unknown.prf"), QStringLiteral("Unknown"), 0.8f);
    run([&](CRawModule& w) {
        CRawModuleProfileControls* p = w.ProfileControls();
        EXPECT_EQ(p->ComboBox()->currentText(), label);
        EXPECT_EQ(p->SelectedProfile().m_strFileName, label + QStringLiteral(".prf"));
        EXPECT_NEAR(w.m_Data.GetFloat(eEXPOSE_CONTRAST), 0.3f, 1e-6);
    });
}

TEST_F(RawProfilesTest, APhotoWithoutCameraDataShowsTheUnknownCameraInTheUsersLanguage) {
    // The profile's stored name stays "Unknown" (its file name); the list
    // shows the translated text and still selects that profile.
    series = std::make_unique<CExposureSeries>(false);
    // Empty make and model lead to the label Unknown, and the window creates the automatic profile
    // under that name.
    series->AppendExposure(plainExposure(800, 600, QString(), QString()));
    host.series = series.get();
    ASSERT_EQ(series->GetCameraLabel(1), QStringLiteral("Unknown"));
    run([&](CRawModule& w) {
        CRawModuleProfileControls* p = w.ProfileControls();
        ASSERT_EQ(p->ComboBox()->count(), 1);
        EXPECT_EQ(p->ComboBox()->itemText(0), QStringLiteral("Unbekannte Kamera"));
        EXPECT_EQ(p->SelectedProfile().m_strFileName, QStringLiteral("Unknown.prf"));
        // Text and name are kept apart: the translation exists only in the list, so the file is
        // found again under any interface language.
        EXPECT_EQ(p->SelectedProfile().m_Data.strName, QStringLiteral("Unknown"));
    });
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Unknown.prf")));
}

TEST_F(RawProfilesTest, RenamedAndDamagedFilesAreRejectedAndTheListIsSortedByCodePoint) {
    const QString label = series->GetCameraLabel(1);
    writeProfile(QStringLiteral("alpha.prf"), QStringLiteral("alpha"), 0.6f);
    writeProfile(QStringLiteral("Zulu.prf"), QStringLiteral("Zulu"), 0.4f);
    writeProfile(QStringLiteral("before.prf"), QStringLiteral("moved"), 0.4f);
    // The hash inside was made for before.prf, so under its new name the otherwise valid file has
    // to be refused.
    QFile::rename(folder + QStringLiteral("before.prf"), folder + QStringLiteral("after.prf"));
    {
        QFile junk(folder + QStringLiteral("junk.prf"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        // The length is given explicitly because the data starts with a zero byte, which would end
        // a plain string at once.
        junk.write("\x00\xff[[[not an ini\n=\n", 18);
    }
    // Set up before the window opens, since the messages about refused files are written while the
    // list is read.
    kftest::StdoutCapture out;
    run([&](CRawModule& w) {
        CRawModuleProfileControls* p = w.ProfileControls();
        QStringList names;
        for (int i = 0; i < p->ComboBox()->count(); ++i) names << p->ComboBox()->itemText(i);
        QStringList expected{QStringLiteral("Zulu"), QStringLiteral("alpha"), label};
        // QString's comparison goes by code value and not by language rules, so the capital Z of
        // Zulu (0x5A) comes before the small a of alpha (0x61). The third entry is the automatic
        // profile that the window added for the camera.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        EXPECT_EQ(p->CountLabel()->text(), QStringLiteral("Profile (3):"));
        EXPECT_EQ(p->ComboBox()->currentText(), label);
        // Choosing another profile takes its values without asking.
        p->ComboBox()->setCurrentIndex(names.indexOf(QStringLiteral("alpha")));
        EXPECT_NEAR(w.m_Data.GetFloat(eEXPOSE_CONTRAST), 0.6f, 1e-6);
        EXPECT_TRUE(p->AutoButton()->isEnabled());
        // Leads back to the profile of the current camera, whichever one was chosen before.
        p->AutoButton()->click();
        EXPECT_EQ(p->ComboBox()->currentText(), label);
    });
    const QString log = out.Text();
    EXPECT_TRUE(log.contains(QStringLiteral("Profile isn't valid: after.prf\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("Profile isn't valid: junk.prf\n")));
    EXPECT_FALSE(log.contains(QStringLiteral("Profile isn't valid: alpha.prf")));
}

TEST_F(RawProfilesTest, DuplicateNamesPointAtTheFirstEntry) {
    writeProfile(QStringLiteral("one.prf"), QStringLiteral("same"), 0.6f);
    writeProfile(QStringLiteral("two.prf"), QStringLiteral("same"), 0.3f);
    run([&](CRawModule& w) {
        CRawModuleProfileControls* p = w.ProfileControls();
        // Both files are valid and differ in contrast, but the search by name can only find one of
        // them. Each list entry stores the result of that search, so both entries stand for the
        // same profile and not each for its own file.
        const int first = p->FindProfile(QStringLiteral("same"));
        ASSERT_GE(first, 0);
        int items = 0;
        for (int i = 0; i < p->ComboBox()->count(); ++i) {
            if (p->ComboBox()->itemText(i) != QStringLiteral("same")) continue;
            ++items;
            EXPECT_EQ(p->ComboBox()->itemData(i).toInt(), first);
        }
        EXPECT_EQ(items, 2);
    });
}

TEST_F(RawProfilesTest, SuppressedQuestionsLogAndSaveWritesTheValues) {
    host.safety = false;
    const QString file = folder + series->GetCameraLabel(1) + QStringLiteral(".prf");
    kftest::StdoutCapture out;
    run([&](CRawModule& w) {
        CRawModuleProfileControls* p = w.ProfileControls();
        // The slider's 40 stands for 0.7 in the data, 0.5 + 40 / 200, the value looked up in the
        // file below.
        slider(w, eEXPOSE_CONTRAST)->SetValue(40);
        p->SaveButton()->click();
        settle();
        EXPECT_FALSE(p->SaveButton()->isEnabled());
        // Opened only after the save, so it reads what is on disk at that point.
        QSettings ini(file, QSettings::IniFormat);
        EXPECT_NEAR(ini.value(QStringLiteral("Param/eEXPOSE_CONTRAST")).toDouble(), 0.7, 1e-6);
        slider(w, eEXPOSE_CONTRAST)->SetValue(-40);
        // The change to -40 means 0.3. Reset must bring back the saved 0.7 and not the 0.5 of an
        // untouched slider, which shows that saving also renewed the values that reset returns to.
        p->ResetButton()->click();
        settle();
        EXPECT_NEAR(w.m_Data.GetFloat(eEXPOSE_CONTRAST), 0.7f, 1e-6);
    });
    const QString log = out.Text();
    EXPECT_TRUE(log.contains(QStringLiteral("CRawModuleProfileControls::OnSaveProfile() -> Security query suppressed.\n")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("CRawModuleProfileControls::OnResetToProfile() -> Security query suppressed.\n")));
    EXPECT_EQ(dialogs.Mismatches(), 0);  // nothing was asked
    // No temporary file is left beside the profile.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST_F(RawProfilesTest, UnwritableProfileShowsTheErrorAndKeepsTheButtons) {
    // A read-only folder for an ordinary user; for the superuser, whom
    // permissions do not stop, a folder standing where the file must go.
    const bool superuser = QFileInfo(QDir::rootPath()).isWritable();
    run([&](CRawModule& w) {
        CRawModuleProfileControls* p = w.ProfileControls();
        const QString file = folder + series->GetCameraLabel(1) + QStringLiteral(".prf");
        QByteArray before;
        if (superuser) {
            // The file exists because opening the window has written the automatic profile. A
            // folder of the same name then takes its place, which no file can be written over.
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QDir().mkpath(file));
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            before = f.readAll();
            // Done only now, because the window needed a writable folder to create its profile at
            // opening. Read and execute rights remain, so the file can still be read.
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        slider(w, eEXPOSE_CONTRAST)->SetValue(25);
        // The answers are used in the order they are queued: the first agrees to the saving, the
        // second closes the message about its failure.
        dialogs.AnswerYes();  // "Einstellungen speichern"
        dialogs.AnswerYes();  // the error box
        kftest::StdoutCapture out;
        p->SaveButton()->click();
        EXPECT_TRUE(out.Text().contains(QStringLiteral("Profile couldn't be written")));
        ASSERT_GE(dialogs.Requests().size(), 2);
        EXPECT_EQ(dialogs.Requests().last().title, QStringLiteral("Profil speichern"));
        EXPECT_TRUE(
            dialogs.Requests().last().text.startsWith(QStringLiteral("Das Profil konnte nicht gespeichert werden")));
        // The changed values are still not stored, so both buttons must stay usable for another
        // try or for going back.
        EXPECT_TRUE(p->SaveButton()->isEnabled());
        EXPECT_TRUE(p->ResetButton()->isEnabled());
        if (!superuser) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // A failed save must leave the earlier profile byte for byte as it was.
            EXPECT_EQ(f.readAll(), before);
            // The write permission has to come back, or the temporary home folder could not be
            // removed after the test.
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // Closing: the values still differ, the question comes; "Nein".
        dialogs.AnswerNo();
    });
    EXPECT_EQ(dialogs.Mismatches(), 0);
}

TEST_F(RawProfilesTest, ScreenshotWithTwoProfiles) {
    writeProfile(QStringLiteral("Landscape.prf"), QStringLiteral("Landscape"), 0.6f);
    host.safety = false;
    run([&](CRawModule& w) {
        // The two entries are Landscape and the automatic profile of the camera. With the
        // questions off, the changed contrast does not hold up the closing either.
        EXPECT_EQ(w.ProfileControls()->ComboBox()->count(), 2);
        slider(w, eEXPOSE_CONTRAST)->SetValue(20);
        settle();
        QApplication::processEvents();
        kftest::Screenshot(w.ProfileControls(), QStringLiteral("raw_profiles_two"));
        kftest::Screenshot(&w, QStringLiteral("raw_profiles_window"));
        w.ProfileControls()->ComboBox()->showPopup();
        QApplication::processEvents();
        w.ProfileControls()->ComboBox()->hidePopup();
    });
}

}  // namespace raw_module_profiles_test
