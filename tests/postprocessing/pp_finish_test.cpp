// The dock's finishing panels: radar picture and modes, the stencil window's
// round trip, the export row of a plug-in hand-off, the colour tones and the
// grey conversion's start state.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QTranslator>
#include <vector>

#include "core/mp_settings.h"
#include "gui/collapsible.h"
#include "gui/hdr_slider.h"
#include "model/model_services.h"
#include "postprocessing/pp_list_widgets.h"
#include "pp_dock_support.h"

using namespace kfpptest;

namespace {

class FinishTest : public DockTest {
protected:
    void SetUp() override {
        DockTest::SetUp();
        Build();
        m_previewMode = kfmodel::PreviewMode();
        m_stencil = MP_UI_GetStencilActive();
    }
    void TearDown() override {
        kfmodel::SetPreviewMode(m_previewMode);
        MP_UI_SetStencilActive(m_stencil);
        MP_UI_SetAskToSaveProject(1);
        DockTest::TearDown();
    }
    QImage radar() const { return m_dock->m_pRadarLabel->pixmap().toImage(); }
    // Two flat images of the same size: a dark source and a bright result.
    void TwoImages(int w, int h, int rw = 0, int rh = 0) {
        m_source.assign(size_t(w) * h * 3, 8000);
        m_result.assign(size_t(rw ? rw : w) * (rh ? rh : h) * 3, 60000);
        m_host.merged = m_source.data();
        m_host.result = m_result.data();
        m_host.width = w;
        m_host.height = h;
        m_host.resultWidth = rw;
        m_host.resultHeight = rh;
    }
    std::vector<unsigned short> m_source, m_result;
    bool m_previewMode = true;
    int m_stencil = 1;
};

int grey(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)); }

// The finishing panels in the languages whose texts run longer than the
// German ones, at the dock width the program gives them: a picture each, the
// texts translated, none cut off.
TEST_F(FinishTest, FinishingPanelsInFrenchItalianAndSpanishShowEveryTextWhole) {
    const struct {
        const char* locale;
        const char* stencil;
    } cases[] = {{"fr_FR", "Rayures/poussières du capteur"},
                 {"it_IT", "Graffi/polvere sul sensore"},
                 {"es_ES", "Arañazos/polvo del sensor"}};
    for (const auto& c : cases) {
        QTranslator translation;
        ASSERT_TRUE(translation.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/halvane_") +
                                     QLatin1String(c.locale)))
            << c.locale;
        QCoreApplication::installTranslator(&translation);
        // A dock built in the language, as the program builds it after loading it.
        m_main->removeDockWidget(m_dock);
        delete m_dock;
        Build();
        m_dock->SetSharpenPresetComboBoxByCategory();
        m_dock->SharpenPresetComboBoxToIndex(1);
        m_main->resize(300, 1400);
        kftest::ShowAndWait(m_main.get());
        EXPECT_EQ(m_dock->m_pStencilGroupBox->title(), QString::fromUtf8(c.stencil)) << c.locale;
        kftest::Screenshot(m_dock, QStringLiteral("pp_dock_finish_%1").arg(QLatin1String(c.locale)));
        const QStringList clipped = kftest::ClippedTexts(m_dock);
        EXPECT_TRUE(clipped.isEmpty()) << c.locale << ":\n" << qPrintable(clipped.join(QLatin1Char('\n')));
        m_main->hide();
        QCoreApplication::removeTranslator(&translation);
    }
}

}  // namespace

TEST_F(FinishTest, RadarShowsSourceAndResultSideBySide) {
    TwoImages(2000, 1500);
    m_dock->UpdateRadar(-1.0f, -1.0f);
    QImage picture = radar();
    ASSERT_EQ(picture.size(), QSize(230, 172));
    // Mode 0: one detail, left half from the source, right half from the
    // result.
    EXPECT_LT(grey(picture, 40, 86), 80);
    EXPECT_GT(grey(picture, 190, 86), 160);

    // A click switches to the doubled detail; two clicks restore the mode
    // without moving the detail.
    const float x = m_dock->m_fRadarActualX, y = m_dock->m_fRadarActualY;
    m_dock->m_pRadarLabel->clicked();
    EXPECT_EQ(m_dock->m_iRadarMode, 1);
    picture = radar();
    EXPECT_LT(grey(picture, 40, 86), 80);
    EXPECT_GT(grey(picture, 190, 86), 160);
    m_dock->m_pRadarLabel->clicked();
    EXPECT_EQ(m_dock->m_iRadarMode, 0);
    EXPECT_FLOAT_EQ(m_dock->m_fRadarActualX, x);
    EXPECT_FLOAT_EQ(m_dock->m_fRadarActualY, y);
}

TEST_F(FinishTest, RadarDrawsNothingWhenTheImagesDifferInSize) {
    m_dock->ResetRadarImage();
    const QImage empty = radar();
    // A result cropped to half its size before the series is recomputed.
    TwoImages(2000, 1500, 1000, 750);
    m_dock->UpdateRadar(0.3f, 0.3f);
    EXPECT_EQ(radar(), empty);
    m_dock->RadarLabelClicked();
    EXPECT_EQ(radar(), empty);
    EXPECT_EQ(m_dock->m_iRadarMode, 1);
    // No image at all: the mode still switches, the picture stays.
    m_host.merged = m_host.result = nullptr;
    m_dock->RadarLabelClicked();
    EXPECT_EQ(m_dock->m_iRadarMode, 0);
    EXPECT_EQ(radar(), empty);
}

TEST_F(FinishTest, StencilWindowRoundTrip) {
    EXPECT_TRUE(m_dock->m_pStencilActiveButton->isChecked());
    TwoImages(64, 48);
    m_dock->SetPostProcessing(&m_stack);
    m_host.updates = 0;
    m_host.autoUndo = true;
    m_host.painterAnswers = {0, 1, 0, 1};

    // Preview mode on: one recompute without the corrections for the painter.
    kfmodel::SetPreviewMode(true);
    m_dock->m_pStencilActiveButton->click();  // switched off by the user
    EXPECT_EQ(MP_UI_GetStencilActive(), 0);
    m_host.updates = 0;
    m_dock->m_pStencilOpenButton->click();  // cancelled
    EXPECT_EQ(m_host.painterCalls, 1);
    EXPECT_EQ(m_host.toggles, 0);
    EXPECT_EQ(m_host.updates, 1);
    EXPECT_TRUE(m_dock->m_pStencilActiveButton->isChecked());
    EXPECT_EQ(MP_UI_GetStencilActive(), 1);
    EXPECT_EQ(m_host.undoPoints, 1);
    EXPECT_EQ(m_host.statistics, QStringList{QStringLiteral("m_iStencilWindowOpened")});

    m_dock->m_pStencilOpenButton->click();  // confirmed: once more with them
    EXPECT_EQ(m_host.updates, 3);
    EXPECT_EQ(m_host.toggles, 0);

    // Preview mode off: switched on for the painter; a cancel leaves it on,
    // a confirm switches back.
    kfmodel::SetPreviewMode(false);
    m_dock->m_pStencilOpenButton->click();  // cancelled
    EXPECT_EQ(m_host.toggles, 1);
    EXPECT_TRUE(kfmodel::PreviewMode());
    kfmodel::SetPreviewMode(false);
    m_dock->m_pStencilOpenButton->click();  // confirmed
    EXPECT_EQ(m_host.toggles, 3);
    EXPECT_FALSE(kfmodel::PreviewMode());
    EXPECT_EQ(MP_UI_GetStencilActive(), 1);

    // The toggle drives the core's switch both ways and recomputes.
    const int updates = m_host.updates;
    m_dock->m_pStencilActiveButton->click();
    EXPECT_EQ(MP_UI_GetStencilActive(), 0);
    m_dock->m_pStencilActiveButton->click();
    EXPECT_EQ(MP_UI_GetStencilActive(), 1);
    EXPECT_EQ(m_host.updates, updates + 2);
}

TEST_F(FinishTest, StencilWithoutResultAsksNoPainter) {
    kfmodel::SetPreviewMode(true);
    m_dock->m_pStencilOpenButton->click();
    EXPECT_EQ(m_host.painterCalls, 0);
    EXPECT_TRUE(m_dock->m_pStencilActiveButton->isChecked());
    EXPECT_EQ(MP_UI_GetStencilActive(), 1);
}

TEST_F(FinishTest, ExportRowShowsTheButtonsOfTheHandOff) {
    struct SCase {
        const char* application;
        const char* type;
        bool lr, ps, pse, cancel;
    };
    const SCase cases[] = {
        {"", "", false, false, false, false},
        {"Photoshop", "FILTER", false, true, false, true},
        {"Lightroom", "EXPORT", true, false, false, false},
        {"Photoshop Elements", "AUTOMATE", false, false, true, false},
        {"GIMP", "FILTER", false, false, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.application);
        m_dock->SetImportApplication(QLatin1String(c.application), QLatin1String(c.type));
        EXPECT_EQ(!m_dock->m_pExportLRButton->isHidden(), c.lr);
        EXPECT_EQ(!m_dock->m_pExportPSButton->isHidden(), c.ps);
        EXPECT_EQ(!m_dock->m_pExportPSEButton->isHidden(), c.pse);
        EXPECT_EQ(!m_dock->m_pExportCancelButton->isHidden(), c.cancel);
    }
    m_dock->m_pExportPSButton->click();
    m_dock->m_pExportLRButton->click();
    EXPECT_EQ(m_host.sends, 2);
    MP_UI_SetAskToSaveProject(1);
    m_dock->m_pExportCancelButton->click();
    EXPECT_EQ(m_host.closes, 1);
    EXPECT_EQ(MP_UI_GetAskToSaveProject(), 0);
}

TEST_F(FinishTest, ColourTonesShowTheirSlidersWhileAToneIsChosen) {
    EXPECT_TRUE(m_dock->m_pColorTonesGroupBox->isHidden());
    EXPECT_TRUE(m_dock->m_pColorTonesAngleSlider->isHidden());
    EXPECT_FALSE(m_dock->m_pColorTonesResetButton->isEnabled());
    // Before a tone the double-click default is the middle of the range.
    m_dock->m_pColorTonesAngleSlider->resetToDefault();
    EXPECT_EQ(m_dock->m_pColorTonesAngleSlider->value(), 180);

    m_dock->m_pColorTones1Button->click();
    m_dock->m_pColorTones1Button->click();  // twice: still checked
    EXPECT_TRUE(m_dock->m_pColorTones1Button->isChecked());
    EXPECT_NEAR(m_dock->m_pColorTonesOpacitySlider->getValueF(), 0.5f, 0.011f);
    EXPECT_NEAR(m_dock->m_pColorTonesSaturationSlider->getValueF(), 0.5f, 0.011f);
    EXPECT_NEAR(m_dock->m_pColorTonesAngleSlider->getValueF(), 0.0556f, 0.003f);
    EXPECT_FALSE(m_dock->m_pColorTonesAngleSlider->isHidden());
    EXPECT_TRUE(m_dock->m_pColorTonesResetButton->isEnabled());
    // The values became the double-click defaults.
    EXPECT_EQ(m_dock->m_pColorTonesOpacitySlider->defaultValue(), m_dock->m_pColorTonesOpacitySlider->value());

    m_dock->m_pColorTones3Button->click();
    EXPECT_FALSE(m_dock->m_pColorTones1Button->isChecked());
    m_dock->m_pColorTonesResetButton->click();
    for (QPushButton* b : m_dock->ColorTonesButtons()) EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(m_dock->m_pColorTonesOpacitySlider->value(), 0);
    EXPECT_TRUE(m_dock->m_pColorTonesAngleSlider->isHidden());
    EXPECT_FALSE(m_dock->m_pColorTonesResetButton->isEnabled());

    // Hue 0: a strong red tone.
    float rgb[3];
    HDRPostProcessingDockWidget::GetColorToneColors(0.0f, rgb);
    EXPECT_FLOAT_EQ(rgb[0], 1.0f);
    EXPECT_FLOAT_EQ(rgb[1], 0.1f);
    EXPECT_FLOAT_EQ(rgb[2], 0.1f);
}

TEST_F(FinishTest, EditingModeShowsTheStencilGroupInFinishModeOnly) {
    EXPECT_FALSE(m_dock->m_pStencilGroupBox->isHidden());
    EXPECT_TRUE(m_dock->m_pGreyGroupBox->isHidden());
    m_dock->m_pExpertButton->show();
    m_dock->m_pExpertButton->click();
    EXPECT_TRUE(m_dock->m_pStencilGroupBox->isHidden());
    m_dock->m_pExpertButton->click();  // already checked: stays
    EXPECT_TRUE(m_dock->m_pExpertButton->isChecked());
    EXPECT_FALSE(m_dock->m_pFinishButton->isChecked());
    m_dock->finishModeButtonClicked();
    EXPECT_FALSE(m_dock->m_pStencilGroupBox->isHidden());
    EXPECT_TRUE(m_dock->m_pGreyGroupBox->isHidden());
    EXPECT_TRUE(m_dock->m_pColorTonesGroupBox->isHidden());
    // The grey conversion starts neutral.
    EXPECT_EQ(m_dock->m_pGreyHueSlider->value(), 180);
    EXPECT_EQ(m_dock->m_pGreyIntensitySlider->value(), 0);
    EXPECT_FALSE(m_dock->m_pFarbfilterResetButton->isEnabled());
}

TEST_F(FinishTest, Screenshots) {
    QTranslator german;
    ASSERT_TRUE(german.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/halvane_de_DE.qm")));
    QCoreApplication::installTranslator(&german);
    // The dock was built before the translator came: its preset list is
    // filled again, as the program fills it after loading its language.
    m_dock->SetSharpenPresetComboBoxByCategory();
    m_dock->SharpenPresetComboBoxToIndex(1);
    m_main->resize(420, 1200);
    kftest::ShowAndWait(m_main.get());
    // A gradient photograph stand-in: source dark-to-light, result brighter.
    const int w = 400, h = 300;
    m_source.resize(size_t(w) * h * 3);
    m_result.resize(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const int v = ((x / 20 + y / 20) % 2 ? 20000 : 40000) + c * 4000 + x * 40;
                m_source[(size_t(y) * w + x) * 3 + c] = (unsigned short)v;
                m_result[(size_t(y) * w + x) * 3 + c] = (unsigned short)std::min(65535, v + 12000);
            }
    m_host.merged = m_source.data();
    m_host.result = m_result.data();
    m_host.width = w;
    m_host.height = h;
    m_dock->UpdateRadar(-1.0f, -1.0f);
    // The radar in both modes and locked: a picture of the two images in
    // each, changed by the mode.
    const QImage mode0 = kftest::Screenshot(m_dock->m_pRadarCollapsible, QStringLiteral("pp_radar_mode0"));
    EXPECT_EQ(m_dock->m_iRadarMode, 0);
    m_dock->RadarLabelClicked();
    const QImage mode1 = kftest::Screenshot(m_dock->m_pRadarCollapsible, QStringLiteral("pp_radar_mode1"));
    EXPECT_EQ(m_dock->m_iRadarMode, 1);
    EXPECT_NE(mode0, mode1);
    m_dock->m_bRadarLocked = true;
    m_dock->UpdateRadar(-1.0f, -1.0f);
    kftest::Screenshot(m_dock->m_pRadarCollapsible, QStringLiteral("pp_radar_locked"));
    EXPECT_TRUE(m_dock->m_bRadarLocked);

    kftest::Screenshot(m_dock, QStringLiteral("pp_dock_finish_with_stencil"));
    kftest::Screenshot(m_dock->m_pStencilGroupBox, QStringLiteral("pp_stencil_group"));
    // Finish mode shows the stencil group, titled.
    EXPECT_TRUE(m_dock->m_pStencilGroupBox->isVisible());
    kftest::ExpectShows(m_dock->m_pStencilGroupBox, {m_dock->m_pStencilGroupBox->title()});
    m_dock->SetImportApplication(QStringLiteral("Photoshop"), QStringLiteral("FILTER"));
    QApplication::processEvents();
    kftest::Screenshot(m_dock->titleBarWidget(), QStringLiteral("pp_export_row_plugin"));
    // The hand-off row: back to the calling program, or cancel.
    EXPECT_TRUE(m_dock->m_pExportPSButton->isVisible());
    EXPECT_TRUE(m_dock->m_pExportCancelButton->isVisible());
    EXPECT_FALSE(m_dock->m_pExportLRButton->isVisible());

    m_dock->m_pColorTonesGroupBox->show();
    m_dock->m_pColorTones2Button->click();
    kftest::Screenshot(m_dock->m_pColorTonesGroupBox, QStringLiteral("pp_colour_tones_open"));
    // The second tone chosen: its sliders open.
    EXPECT_TRUE(m_dock->m_pColorTones2Button->isChecked());
    EXPECT_TRUE(m_dock->m_pColorTonesAngleSlider->isVisible());
    EXPECT_TRUE(m_dock->m_pColorTonesResetButton->isEnabled());
    m_dock->m_pColorTonesGroupBox->hide();
    QCoreApplication::removeTranslator(&german);
}

namespace {

// The radar's open state is kept in collapsibles.ini beside the other
// settings: written afresh through a temporary file and read back at the
// next start. A link the user made in its place to a regular file of theirs
// is written through (its other keys kept, the link stays); one that leads
// nowhere is not, and nothing is made where it leads.
TEST_F(FinishTest, RadarStateIsKeptAndWrittenThroughTheUsersLinkOnly) {
    const QString folder = m_home.path() + QStringLiteral("/radar/");
    QDir().mkpath(folder);
    m_dock->SetUserFolder(folder);
    const QString path = folder + QStringLiteral("collapsibles.ini");
    const QString kept = m_home.path() + QStringLiteral("/dotfiles/collapsibles.ini");
    QDir().mkpath(QFileInfo(kept).absolutePath());
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nkeep=1\n");
    }
    ASSERT_TRUE(QFile::link(kept, path));
    m_dock->m_pRadarCollapsible->setExpanded(true);
    m_dock->SaveRadarState();
    EXPECT_EQ(QFile::symLinkTarget(path), kept);
    {
        const QSettings back(kept, QSettings::IniFormat);
        EXPECT_EQ(back.value(QStringLiteral("keep")).toInt(), 1);
        EXPECT_TRUE(back.value(QStringLiteral("PostProcessingDock/Radar")).toBool());
    }
    m_dock->m_pRadarCollapsible->setExpanded(false);
    m_dock->LoadRadarState();
    EXPECT_TRUE(m_dock->m_pRadarCollapsible->isExpanded());

    ASSERT_TRUE(QFile::remove(path));
    const QString nothing = m_home.path() + QStringLiteral("/nothing.ini");
    ASSERT_TRUE(QFile::link(nothing, path));
    m_dock->SaveRadarState();
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(nothing));

    ASSERT_TRUE(QFile::remove(path));
    m_dock->SaveRadarState();
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    m_dock->m_pRadarCollapsible->setExpanded(false);
    m_dock->LoadRadarState();
    EXPECT_TRUE(m_dock->m_pRadarCollapsible->isExpanded());
}

}  // namespace
