// The film-type file and panel: which entries are taken, what missing values
// read as, where the file is found, the panel's slots and its variants
// browser.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/mp_settings.h"
#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "model/model_services.h"
#include "pipeline/pipeline_services.h"
#include "pipeline/run_state.h"
#include "postprocessing/film_types.h"
#include "pp_dock_support.h"

namespace pp_film_types_test {

using namespace kfpptest;
using namespace kfpipeline;

namespace {

QByteArray entry(const QByteArray& attributes) { return "  <operator " + attributes + "/>\n"; }

// Wraps the entries in the root element and gives back the path, or an empty one when the file
// cannot be opened. The file is closed on return, so a reader gets the complete content.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write("<?xml version=\"1.0\"?>\n<filmtypes>\n" + body + "</filmtypes>\n");
    return path;
}

// Adds to the dock fixture what the film-type panel touches outside the dock: a presets dock that
// records the calls it gets, and the pre/post switch and preview mode, which are global and are
// therefore saved before and restored after each test.
class FilmTypeTest : public DockTest {
protected:
    void SetUp() override {
        DockTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        kfpipeline::SetPresetsDock(&m_presets);
        m_prePost = MP_UI_GetFilmTypPrePost();
        m_previewMode = kfmodel::PreviewMode();
    }
    void TearDown() override {
        MP_UI_SetFilmTypPrePost(m_prePost);
        kfmodel::SetPreviewMode(m_previewMode);
        // Cleared before the base class deletes the dock, so the registered pointer does not
        // outlive it. Clearing it is harmless for tests that registered none.
        kfpipeline::SetPostProcessingDock(nullptr);
        DockTest::TearDown();
    }
    // A dock reading the given entries.
    void BuildWith(const QByteArray& body) {
        // The file has to be named before Build, because the panel is filled while the dock is
        // constructed.
        HDRPostProcessingDockWidget::SetFilmTypeFile(writeFile(m_files, QStringLiteral("films.xml"), body));
        Build();
    }
    QTemporaryDir m_files;
    RecordingPresets m_presets;
    int m_prePost = 1;
    bool m_previewMode = false;
};

// Gives a grain strength of 0 and leaves the other values to their neutral defaults. Resetting to
// this entry therefore moves the graining slider to 0.
const QByteArray kNeutral = "visible=\"1\" name=\"none\" grainstrength=\"0\"";

}  // namespace

TEST_F(FilmTypeTest, AtMost512FilmTypesAreTaken) {
    QByteArray body;
    // The names run from "film 0" to "film 599", so the last one within the limit is "film 511".
    // The separator behind them shows that reading stops at the limit altogether and does not go
    // on collecting rows that are no film types.
    for (int i = 0; i < 600; ++i) body += entry("visible=\"1\" version=\"0\" name=\"film " + QByteArray::number(i) + "\"");
    body += entry("visible=\"1\" name=\"Separator late\"");
    const kfpp::SFilmTypeFile file = kfpp::ReadFilmTypeFile(writeFile(m_files, QStringLiteral("many.xml"), body));
    EXPECT_EQ(file.types.size(), 512u);
    EXPECT_EQ(file.rows.size(), 512u) << "no separator after the last film type taken";
    EXPECT_EQ(file.rows.back().name, QStringLiteral("film 511"));
}

TEST_F(FilmTypeTest, VisibleVersionAndSeparatorRules) {
    QByteArray body;
    // Version 200 is the last one taken and 201 is refused. A version that is missing or is not a
    // number does not keep an entry out.
    body += entry("visible=\"1\" version=\"200\" name=\"two hundred\"");
    body += entry("visible=\"1\" version=\"201\" name=\"too new\"");
    body += entry("visible=\"1\" name=\"no version\"");
    // The visible attribute has to be exactly 1. Both the word true and a 1 with a leading blank
    // drop the entry.
    body += entry("visible=\"true\" name=\"word\"");
    body += entry("visible=\" 1\" name=\"blank\"");
    body += entry("visible=\"1\" version=\"x\" name=\"odd version\"");
    body += entry("visible=\"1\" name=\"-- Separator --\"");
    // Entries count below another element too, not just directly under the root.
    body += "  <group>" + entry("visible=\"1\" name=\"nested\"") + "</group>\n";
    // An entry without a name is taken as well and yields an empty one, the last item of the
    // expected list.
    body += entry("visible=\"1\"");
    kftest::StdoutCapture out;
    const kfpp::SFilmTypeFile file = kfpp::ReadFilmTypeFile(writeFile(m_files, QStringLiteral("rules.xml"), body));
    const QString log = out.Text();
    QStringList names;
    // Separators become a bar, so that one list comparison checks names and positions together.
    for (const auto& r : file.rows) names << (r.separator ? QStringLiteral("|") : r.name);
    EXPECT_EQ(names, (QStringList{QStringLiteral("two hundred"), QStringLiteral("no version"),
                                  QStringLiteral("odd version"), QStringLiteral("|"), QStringLiteral("nested"),
                                  QString()}));
    // Six rows less one separator leave five film types. Separators are rows without a record,
    // which is why row numbers and film-type numbers drift apart.
    EXPECT_EQ(file.types.size(), 5u);
    EXPECT_TRUE(log.contains(QLatin1String("filmtypes: two hundred, no version, odd version, -- Separator --,")));
    EXPECT_FALSE(log.contains(QLatin1String("too new")));
}

TEST_F(FilmTypeTest, MissingAndUnreadableValuesAreNeutral) {
    kftest::StdoutCapture out;
    const kfpp::SFilmTypeFile file = kfpp::ReadFilmTypeFile(
        writeFile(m_files, QStringLiteral("missing.xml"),
                  entry("visible=\"1\" name=\"bare\"") +
                      entry("visible=\"1\" name=\"odd\" whitepoint=\"abc\" contrast=\"0.7\" blackpoint=\"nan\"")));
    ASSERT_EQ(file.types.size(), 2u);
    const kfpp::FilmTypeRecord neutral = kfpp::NeutralFilmType();
    EXPECT_EQ(file.types[0], neutral);
    // The white point's neutral value is 1 and not 0, so a missing attribute must not simply be
    // read as zero.
    EXPECT_EQ(file.types[0][eFilmWhitepoint], 1.0f);
    EXPECT_EQ(file.types[0][eFilmGrainStrength], 0.0f);
    EXPECT_EQ(file.types[1][eFilmWhitepoint], 1.0f);
    // Qt converts the text "nan" successfully, so testing the conversion alone would let it
    // through. The neutral 0 is expected in its place.
    EXPECT_EQ(file.types[1][eFilmBlackpoint], 0.0f);
    // The contrast stands between two unusable values and is still read, so a bad attribute
    // affects itself and not the rest of its entry.
    EXPECT_FLOAT_EQ(file.types[1][eFilmContrast], 0.7f);
    EXPECT_TRUE(out.Text().contains(QLatin1String("\"whitepoint\" of \"odd\"")));
}

// An entry that leaves out its white point does not clip the picture: at
// intensity 0 the film-type stage leaves the image as it was. The entry
// with an explicit white point of 0 shows that the stage does run here.
TEST_F(FilmTypeTest, AnEntryWithoutWhitePointLeavesTheImageAloneAtIntensityZero) {
    BuildWith(entry(kNeutral) + entry("visible=\"1\" name=\"no white point\" saturation=\"0.5\"") +
              entry("visible=\"1\" name=\"white point 0\" whitepoint=\"0\""));
    // The run inputs are requested below without naming a dock, so this one is registered first.
    // The fixture's TearDown takes it off again.
    kfpipeline::SetPostProcessingDock(m_dock);
    const int w = 16, h = 8;
    std::vector<unsigned short> original(size_t(w) * h * 3);
    // The samples run from 1000 to 1000 + 400 * 96 = 39400, well inside the 16-bit range. An
    // unchanged result therefore cannot come from samples that were black or saturated from the
    // start.
    for (size_t i = 0; i < original.size(); ++i) original[i] = (unsigned short)(1000 + 400 * (i % 97));
    auto render = [&](int row) {
        // The row has to be chosen before the sliders are set, because choosing a film type moves
        // both of them, the intensity to 100 and the graining to the entry's strength.
        m_dock->m_pFilmTypComboBox->setCurrentIndex(row);
        m_dock->m_pFilmTypIntensitySlider->setValueF(0.0f);
        emit m_dock->m_pFilmTypIntensitySlider->valueUpdated();
        m_dock->m_pFilmTypGrainingSlider->setValueF(0.0f);
        emit m_dock->m_pFilmTypGrainingSlider->valueUpdated();
        // Works on a copy, since ApplyFilmType changes the buffer in place and the original is
        // needed for the comparison and the next render.
        std::vector<unsigned short> buffer = original;
        CPostProcessing stack;
        const kfpipeline::SRunInputs inputs = kfpipeline::InstalledRunInputs();
        stack.ReadFilmTypeSettings(inputs);
        stack.ApplyFilmType(inputs.film, w, h, buffer.data(), w, h);
        return buffer;
    };
    EXPECT_EQ(render(1), original);
    EXPECT_NE(render(2), original);
}

TEST_F(FilmTypeTest, TheProgramFolderComesBeforeTheWorkingFolder) {
    QTemporaryDir program, elsewhere;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("settings")));
    // This folder gets no film-type file. The second check below thus also shows that the working
    // folder's path is returned even when no file is there.
    ASSERT_TRUE(QDir(elsewhere.path()).mkpath(QStringLiteral("settings")));
    const QString own = program.path() + QStringLiteral("/settings/filmtypes_keenframe.xml");
    QFile f(own);
    // An empty file is enough, because the test compares paths and reads no content.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    EXPECT_EQ(kfpp::FilmTypeFilePath(program.path(), QDir::currentPath()), own);
    // Without a file in the program folder the working folder's is used.
    EXPECT_EQ(kfpp::FilmTypeFilePath(elsewhere.path() + QStringLiteral("/none"), QDir::currentPath()),
              QDir::currentPath() + QStringLiteral("/settings/filmtypes_keenframe.xml"));
    // The working folder belongs to the whole process, so it is put back for later tests, and
    // before QTemporaryDir removes the folder. The checks in between are EXPECT, so a failure does
    // not skip this line.
    QDir::setCurrent(before);
}

TEST_F(FilmTypeTest, TheShippedFileHasANeutralFirstEntryAndEveryValue) {
    const QString path = QStringLiteral(KF_SOURCE_DIR "/data/settings/filmtypes_keenframe.xml");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The XML is examined directly, because ReadFilmTypeFile replaces missing values with neutral
    // ones and would hide an attribute that the file leaves out.
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(&f));
    const QDomNodeList list = doc.elementsByTagName(QStringLiteral("operator"));
    int films = 0;
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement e = list.at(i).toElement();
        if (e.attribute(QStringLiteral("name")).contains(QLatin1String("Separator"))) continue;
        ++films;
        for (const char* a : kfpp::kFilmTypeAttributes)
            EXPECT_TRUE(e.hasAttribute(QLatin1String(a))) << e.attribute(QStringLiteral("name")).toStdString() << " " << a;
    }
    EXPECT_GE(films, 5);
    const kfpp::SFilmTypeFile file = kfpp::ReadFilmTypeFile(path);
    // The loop below reads types[0], so an empty result has to stop the test here.
    ASSERT_FALSE(file.types.empty());
    const kfpp::FilmTypeRecord neutral = kfpp::NeutralFilmType();
    for (int k = 0; k < kFilmTypeValues; ++k) {
        if (k == eFilmGrainSize || (k >= eFilmColorizeR && k <= eFilmColorizeB)) continue;  // used only with a strength
        EXPECT_FLOAT_EQ(file.types[0][size_t(k)], neutral[size_t(k)]) << kfpp::kFilmTypeAttributes[k];
    }
}

TEST_F(FilmTypeTest, ChoosingAFilmTypeSetsTheSlidersAndEveryStack) {
    BuildWith(entry(kNeutral) + entry("visible=\"1\" name=\"Separator\"") +
              entry("visible=\"1\" name=\"grainy\" grainstrength=\"0.4\""));
    EXPECT_EQ(m_dock->m_pFilmTypComboBox->currentIndex(), 0);
    EXPECT_FALSE(m_dock->m_pFilmTypResetButton->isEnabled());
    // Before any choice the slider stands at 20, although the selected entry has strength 0. An
    // entry's strength reaches the slider when a film type is chosen, as the value 0 after the
    // reset shows.
    EXPECT_EQ(m_dock->m_pFilmTypGrainingSlider->value(), 20);
    // Three rows, of which the separator does not count as a film type.
    EXPECT_EQ(m_dock->GetFilmTypeCount(), 2);
    MakeFiveStack();
    m_dock->SetPostProcessing(&m_stack);
    // Set to 0.3 so that the jump to 100 after the choice can be seen.
    m_dock->m_pFilmTypIntensitySlider->setValueF(0.3f);
    m_dock->m_pFilmTypComboBox->setCurrentIndex(2);
    EXPECT_EQ(m_dock->m_pFilmTypComboBox->currentData().toInt(), 1) << "item data and row differ after a separator";
    EXPECT_TRUE(m_dock->m_pFilmTypResetButton->isEnabled());
    EXPECT_EQ(m_dock->m_pFilmTypIntensitySlider->value(), 100);
    EXPECT_EQ(m_dock->m_pFilmTypGrainingSlider->value(), 40);
    // Presets and getters work with the film-type number 1, not with row 2 of the combo box.
    // Passing the row on would pick the wrong film as soon as a separator stands above it.
    EXPECT_EQ(m_presets.filmTypes.back(), 1);
    EXPECT_EQ(m_dock->GetFilmTypeSelection(), 1);
    EXPECT_FLOAT_EQ(m_dock->GetFilmGraining(), 0.4f);
    EXPECT_TRUE(m_stack.bChanged);
    m_dock->m_pFilmTypResetButton->click();
    EXPECT_EQ(m_dock->GetFilmTypeSelection(), 0);
    EXPECT_FALSE(m_dock->m_pFilmTypResetButton->isEnabled());
    EXPECT_EQ(m_dock->m_pFilmTypGrainingSlider->value(), 0);
}

TEST_F(FilmTypeTest, PrePostButtonsStayOppositeAndRecomputeOnlyWithAFilmType) {
    BuildWith(entry(kNeutral) + entry("visible=\"1\" name=\"one\""));
    m_dock->SetPostProcessing(&m_stack);
    const int before = m_host.updates;
    m_dock->m_pFilmTypPreButton->click();
    // Pre stands for 0 and post for 1. The side at the start comes from a global setting, so the
    // test compares buttons and setting with each other and expects no fixed side.
    EXPECT_EQ(MP_UI_GetFilmTypPrePost(), m_dock->m_pFilmTypPreButton->isChecked() ? 0 : 1);
    EXPECT_NE(m_dock->m_pFilmTypPreButton->isChecked(), m_dock->m_pFilmTypPostButton->isChecked());
    EXPECT_EQ(m_host.updates, before) << "film type 0: the switch changes, nothing is recomputed";
    const int first = MP_UI_GetFilmTypPrePost();
    // A second click on the same button switches back to the other side, so it acts as a toggle
    // and not as one choice out of two.
    m_dock->m_pFilmTypPreButton->click();
    EXPECT_EQ(MP_UI_GetFilmTypPrePost(), 1 - first);
    m_dock->m_pFilmTypComboBox->setCurrentIndex(1);
    // Read after the film type is chosen, since that choice may ask for a recompute itself. The
    // one extra update then belongs to the click alone.
    const int chosen = m_host.updates;
    m_dock->m_pFilmTypPreButton->click();
    EXPECT_EQ(m_host.updates, chosen + 1);
}

TEST_F(FilmTypeTest, TheBrowserSkipsSeparatorsAndMapsTilesToRows) {
    BuildWith(entry(kNeutral) + entry("visible=\"1\" name=\"Separator a\"") +
              entry("visible=\"1\" name=\"first\" grainstrength=\"0.3\"") + entry("visible=\"1\" name=\"Separator b\"") +
              entry("visible=\"1\" name=\"second\" grainstrength=\"0.5\""));
    // Rows 0 to 4 are none, Separator a, first, Separator b and second. The browser leaves out
    // rows 1 and 3, so its tiles 0, 1 and 2 stand for rows 0, 2 and 4.
    ASSERT_EQ(m_dock->m_pFilmTypComboBox->count(), 5);
    m_dock->m_pFilmTypComboBox->setCurrentIndex(2);
    kfmodel::SetPreviewMode(true);
    m_host.browserAnswer = 2;  // the third tile: "second" in row 4
    m_dock->filmTypeTypBrowserButtonClicked();
    EXPECT_EQ(m_host.browserNames,
              (QStringList{QStringLiteral("none"), QStringLiteral("first"), QStringLiteral("second")}));
    // Row 2 was selected, which is tile 1 because the separator above it has no tile.
    EXPECT_EQ(m_host.browserHighlighted, 1);
    EXPECT_EQ(m_dock->m_pFilmTypComboBox->currentIndex(), 4);
    EXPECT_EQ(m_dock->m_pFilmTypGrainingSlider->value(), 50);
    // The preview mode was switched on before the browser opened and has to be on again
    // afterwards, whatever happens to it in between.
    EXPECT_TRUE(kfmodel::PreviewMode());

    // Closed without a choice: the film type of before comes back.
    m_host.browserAnswer = -1;
    m_dock->filmTypeTypBrowserButtonClicked();
    EXPECT_EQ(m_dock->m_pFilmTypComboBox->currentIndex(), 4);
    EXPECT_EQ(m_dock->m_pFilmTypIntensitySlider->value(), 100);
}

TEST_F(FilmTypeTest, Screenshot) {
    HDRPostProcessingDockWidget::SetFilmTypeFile(QStringLiteral(KF_SOURCE_DIR "/data/settings/filmtypes_keenframe.xml"));
    Build();
    m_main->resize(420, 900);
    // The window has to be really shown here, because isVisible at the end is true just when a
    // widget and its parents are all shown.
    kftest::ShowAndWait(m_main.get());
    m_dock->m_pFilmTypComboBox->setCurrentIndex(2);
    for (QWidget* w : std::initializer_list<QWidget*>{m_dock->m_pFilmTypGroupBox, m_dock->m_pFilmTypIntensitySlider,
                                                     m_dock->m_pFilmTypGrainingSlider, m_dock->m_pFilmTypBrowserButton})
        w->show();
    // Lets pending layout and paint events run, so that the picture contains the widgets shown a
    // moment ago.
    QApplication::processEvents();
    kftest::Screenshot(m_dock->m_pFilmTypGroupBox, QStringLiteral("pp_film_types_panel"));
    // The third film type of the file chosen, with its two sliders and the
    // browser button.
    EXPECT_EQ(m_dock->m_pFilmTypComboBox->currentIndex(), 2);
    // Guards itemText(2) below, which would give an empty text if the file had fewer than three
    // rows.
    ASSERT_GT(m_dock->m_pFilmTypComboBox->count(), 2);
    kftest::ExpectShows(m_dock->m_pFilmTypGroupBox, {m_dock->m_pFilmTypComboBox->itemText(2)});
    for (QWidget* w : std::initializer_list<QWidget*>{m_dock->m_pFilmTypIntensitySlider, m_dock->m_pFilmTypGrainingSlider,
                                                     m_dock->m_pFilmTypBrowserButton})
        EXPECT_TRUE(w->isVisible());
}

}  // namespace pp_film_types_test
