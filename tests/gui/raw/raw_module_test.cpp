// The RAW adjust window offscreen on a series of one 2000 x 1500 exposure:
// the descriptor tables and active lists, the defaults block, the log lines
// of an opening, the reset and apply buttons, the group selector, the input
// capture, the shortcuts, and screenshots of the main states.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest/QTest>
#include <cstring>
#include <functional>
#include <memory>

#include "gui/dialog_service.h"
#include "gui/gui_support.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_desc.h"
#include "gui/raw/raw_module_host.h"
#include "gui/raw/raw_module_preview.h"
#include "gui/raw/raw_module_selector.h"
#include "gui/shortcut_manager.h"
#include "model/exposure.h"
#include "model/exposure_series.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace raw_module_test {

namespace {

// The normalised default of every value slot, as the block's documentation
// of its members lists it.
struct SSlotDefault {
    // Index of a four-byte slot in the value block, so slot 25 starts at byte 100 and the 77 slots
    // make up 308 bytes.
    int slot;
    const char* name;
    // Written as a float for every slot, though slots 67 and 76 hold an int32 in the block; the
    // defaults test casts this number for those two.
    float value;
};
// Ordered by slot without gaps. Slots 67 and 76 are the two switches; they have no float id, so
// the float ids run on past 67 and slot 68 (eFX_FOG) has float id 67.
const SSlotDefault kSlotDefaults[77] = {
    {0, "eWHITEBALANCE_TEMPERATURE", 0.3481481f},
    {1, "eWHITEBALANCE_RED", 1.0f},
    {2, "eWHITEBALANCE_GREEN", 1.0f},
    {3, "eWHITEBALANCE_BLUE", 1.0f},
    {4, "eDENOISE_QUALITY", 0.2222222f},
    {5, "eDENOISE_NOISE", 0.0f},
    {6, "eDENOISE_COLORCLOUDS", 0.0f},
    {7, "eDENOISE_BANDING", 0.0f},
    {8, "eDENOISE_SMOOTH", 0.0f},
    {9, "eDENOISE_HOTPIXEL", 0.0f},
    {10, "eDENOISE_SHARPEN", 0.0f},
    {11, "eCOLORBALANCE_CR", 0.5f},
    {12, "eCOLORBALANCE_MG", 0.5f},
    {13, "eCOLORBALANCE_YB", 0.5f},
    {14, "eCOLORBALANCE_WHITE", 0.5f},
    {15, "eCOLORBALANCE_WHITE_CR", 0.5f},
    {16, "eCOLORBALANCE_WHITE_MG", 0.5f},
    {17, "eCOLORBALANCE_WHITE_YB", 0.5f},
    {18, "eCOLORBALANCE_BLACK", 0.5f},
    {19, "eCOLORBALANCE_BLACK_CR", 0.5f},
    {20, "eCOLORBALANCE_BLACK_MG", 0.5f},
    {21, "eCOLORBALANCE_BLACK_YB", 0.5f},
    {22, "eEXPOSE_BRILLIANCE", 0.0f},
    {23, "eEXPOSE_GAMMA", 0.5f},
    {24, "eEXPOSE_DYN_BRIGHTNESS", 0.5f},
    {25, "eEXPOSE_CONTRAST", 0.5f},
    {26, "eEXPOSE_SHADOWS", 0.5f},
    {27, "eEXPOSE_LIGHTS", 0.5f},
    {28, "eEXPOSE_BLACKPOINT", 0.0f},
    {29, "eEXPOSE_WHITEPOINT", 1.0f},
    {30, "eDETAIL_CLARITY", 0.25f},
    {31, "eDETAIL_CLARITY_SHADOWS", 0.5f},
    {32, "eDETAIL_CLARITY_MIDTONES", 0.5f},
    {33, "eDETAIL_CLARITY_LIGHTS", 0.5f},
    {34, "eDETAIL_MICRODETAIL", 0.25f},
    {35, "eDETAIL_MICRODETAIL_SHADOWS", 0.5f},
    {36, "eDETAIL_MICRODETAIL_MIDTONES", 0.5f},
    {37, "eDETAIL_MICRODETAIL_LIGHTS", 0.5f},
    {38, "eCOLOR_CA_GREEN", 0.5f},
    {39, "eCOLOR_CA_BLUE", 0.5f},
    {40, "eCOLOR_CA_RED", 0.5f},
    {41, "eCOLOR_ABERRATION", 0.0f},
    {42, "eCOLOR_DYNAMIC", 0.5f},
    {43, "eCOLOR_INTENSITY", 0.5f},
    {44, "eCOLOR_SHADOWS", 0.5f},
    {45, "eCOLOR_LIGHTS", 0.5f},
    {46, "ePALETTE_RED", 0.5f},
    {47, "ePALETTE_ORANGE", 0.5f},
    {48, "ePALETTE_YELLOW", 0.5f},
    {49, "ePALETTE_GREEN", 0.5f},
    {50, "ePALETTE_CYAN", 0.5f},
    {51, "ePALETTE_BLUE", 0.5f},
    {52, "ePALETTE_PURPLE", 0.5f},
    {53, "ePALETTE_MAGENTA", 0.5f},
    {54, "eDISTORTION_VIGNETTE", 0.5f},
    {55, "eDISTORTION_LENS", 0.5f},
    {56, "eDISTORTION_ROTATE", 0.5f},
    {57, "eDISTORTION_VERTICAL", 0.5f},
    {58, "eDISTORTION_HORIZONTAL", 0.5f},
    {59, "eDISTORTION_ZOOM", 0.5f},
    {60, "eDISTORTION_TRAPEZH", 0.5f},
    {61, "eDISTORTION_TRAPEZV", 0.5f},
    {62, "eDISTORTION_STRETCHV", 0.5f},
    {63, "eDISTORTION_STRETCHH", 0.5f},
    {64, "eDISTORTION_ASPECT", 0.5f},
    {65, "eDISTORTION_SCROLLH", 0.5f},
    {66, "eDISTORTION_SCROLLV", 0.5f},
    {67, "eDISTORTION_AUTOFIT", 1.0f},
    {68, "eFX_FOG", 0.0f},
    {69, "eFX_HIGHLIGHTS", 0.0f},
    {70, "eFX_SEPIA", 0.0f},
    {71, "eFX_GRAIN", 0.0f},
    {72, "eFX_ND_TOP", 0.5f},
    {73, "eFX_ND_BOTTOM", 0.5f},
    {74, "eFX_ND_LEFT", 0.5f},
    {75, "eFX_ND_RIGHT", 0.5f},
    {76, "ePANORAMA_MODE", 0.0f},
};

// A photograph scaled to w x h where the system has one, a colour ramp
// otherwise, as an exposure.
CExposure* photoExposure(int w, int h) {
    // The result is never null. When the allocation fails the exposure comes back without pixels,
    // and neither the copy loop nor the preview update runs on it.
    auto* e = new CExposure();
    if (!e->Allocate(w, h)) return e;
    QImage photo(QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/rocket.jpg"));
    if (!photo.isNull())
        photo = photo.convertToFormat(QImage::Format_RGB32).scaled(w, h, Qt::IgnoreAspectRatio,
                                                                    Qt::SmoothTransformation);
    for (int y = 0; y < h; ++y) {
        // The cast to QRgb holds because the photograph was converted to Format_RGB32, which
        // stores four bytes a pixel. A null line makes the inner loop take the ramp.
        const QRgb* line = photo.isNull() ? nullptr : reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // The integer division keeps the ramp below 255: with w = 2000 the last column gives
            // 1999 * 255 / 2000 = 254.
            const QRgb c = line ? line[x] : qRgb(x * 255 / w, y * 255 / h, 128);
            // Three interleaved 16-bit channels a pixel, rows without padding. For w = 2000 the
            // pixel x = 10, y = 2 starts at (2 * 2000 + 10) * 3 = 12030. The size_t casts keep the
            // product out of int range limits.
            uint16_t* p = &e->m_vImage[(size_t(y) * size_t(w) + size_t(x)) * 3];
            // Multiplying by 257 spreads 8 bits over the full 16-bit range: 255 becomes 65535, 128
            // becomes 32896 and 0 stays 0.
            p[0] = uint16_t(qRed(c) * 257);
            p[1] = uint16_t(qGreen(c) * 257);
            p[2] = uint16_t(qBlue(c) * 257);
        }
    }
    // Has to come after the loop, when the pixels have their final values.
    e->UpdatePreview();
    return e;
}

// Stands in for the application around the window. It registers itself as the global host for its
// own lifetime, and the destructor sets the host to null, so two of these must not overlap: the
// end of one would unregister the other.
class RecordingHost : public kfraw::IRawModuleHost {
public:
    RecordingHost() { kfraw::SetRawModuleHost(this); }
    ~RecordingHost() override { kfraw::SetRawModuleHost(nullptr); }
    CExposureSeries* CurrentSeries() const override { return series; }
    void ApplyRawDevelopment(const void* values77) override {
        // This QByteArray constructor makes a deep copy, so the recorded block stays as it was at
        // the moment of applying even if the window changes its values later.
        applied.append(QByteArray(static_cast<const char*>(values77), int(SRawModuleData::kValueBytes)));
    }
    bool SafetyQuestions() const override { return safety; }
    // A default QRect is empty, which means the real screen through the base class. A test sets a
    // rectangle to get a window size that does not depend on the platform.
    QRect ScreenGeometry() const override { return screen.isEmpty() ? IRawModuleHost::ScreenGeometry() : screen; }

    // Borrowed from the fixture or the test; the host never deletes it.
    CExposureSeries* series = nullptr;
    QList<QByteArray> applied;
    bool safety = true;
    QRect screen;
};

// The English texts of the build.
struct English {
    English() {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/translations/");
        // The translation file is looked up beside the test program. A failed load leaves the
        // source texts in place, and the test has to check the loaded flag itself.
        loaded = translator.load(dir + QStringLiteral("halvane_en_GB.qm"));
        if (loaded) QCoreApplication::installTranslator(&translator);
    }
    ~English() { QCoreApplication::removeTranslator(&translator); }
    QTranslator translator;
    bool loaded = false;
};

// Receives the window's abort signal while it is the capture target.
class CaptureTarget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    int aborts = 0;
    int presses = 0;
public slots:
    // No test connects this slot. BeginCapture is handed only the widget, so the slot's name and
    // empty parameter list are part of what the capture test depends on.
    void OnAbort() { ++aborts; }

protected:
    // The base class is deliberately not called: QWidget would ignore the press and pass it on to
    // the parent, while here it ends at the target.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Lets every pending preview calculation finish and its result arrive.
void settle() {
    // The bound keeps a calculation that restarts forever from hanging the test program. After
    // 1000 rounds the function simply returns, and the expectations that follow have to show the
    // problem.
    for (int i = 0; i < 1000; ++i) {
        QApplication::processEvents();
        CRawModuleCalcThread* t = CRawModuleLabel::RunningThread();
        if (!t) {
            // One idle look is not enough, because delivering a result may itself start the next
            // calculation. Only when no thread runs after a second round of events is the preview
            // taken as finished.
            QApplication::processEvents();
            if (!CRawModuleLabel::RunningThread()) return;
            continue;
        }
        // Blocks the GUI thread, so nothing is delivered meanwhile; the result arrives with
        // processEvents at the start of the next round.
        t->wait();
    }
}

// Each test gets a fresh host, dialog service and series, but no window yet. The window is built
// by make or by the first run, so a test can still change the series, the host or the language
// beforehand.
class RawModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::SetDialogService(&dialogs);
        series = std::make_unique<CExposureSeries>();
        series->AppendExposure(photoExposure(2000, 1500));
        host.series = series.get();
    }
    void TearDown() override {
        // The window goes first, so that its destructor still finds the dialog service and,
        // through the host, the series.
        window.reset();
        GUI::SetDialogService(nullptr);
    }
    // Replaces an earlier window, which invalidates references to it. The returned one stays valid
    // until the next call or TearDown.
    CRawModule& make() {
        window = std::make_unique<CRawModule>(nullptr);
        return *window;
    }
    // Show runs the action on the open window; the window is closed with
    // "Schließen" afterwards unless the action ended it.
    GUI::CDialog::EShowResult run(std::function<void(CRawModule&)> act) {
        // An existing window is used again with the values it has; only a test without one gets a
        // new window here.
        CRawModule& w = window ? *window : make();
        // Queued before Show, which blocks until the window is closed; the service calls this
        // function when the window opens. The cast relies on the raw window being the first dialog
        // to ask for an answer.
        dialogs.AnswerDialog([act](QDialog& d) {
            auto& win = static_cast<CRawModule&>(d);
            win.show();
            QApplication::processEvents();
            // The first preview holds the input capture while it is calculated, so without this
            // wait the action's mouse clicks would be swallowed.
            settle();
            act(win);
            settle();
            // An action that applied has already closed the window, and a second click would be
            // wrong. Otherwise this click is what lets Show return.
            if (win.isVisible()) win.CloseButton()->click();
        });
        // Stays at this value if the window never reports that it finished, which tells a refused
        // opening from a closed window.
        GUI::CDialog::EShowResult result = GUI::CDialog::eCONTROLLED_CLOSED;
        // The lambda writes to a local variable while the window outlives this call, so the
        // connection must be cut before returning.
        const auto c = QObject::connect(&w, &QDialog::finished, &w, [&](int r) {
            result = r == QDialog::Accepted ? GUI::CDialog::eACCEPTED : GUI::CDialog::eREJECTED;
        });
        w.Show();
        QObject::disconnect(c);
        return result;
    }
    // Searches by descriptor id, not by position. The result is null for an id without a slider,
    // such as the switches or the three spin box values, and callers that use it directly rely on
    // a slider id.
    static CRawModuleSlider* slider(CRawModule& w, int id) {
        for (CRawModuleSlider* s : w.Controls()->Sliders())
            if (s->m_Desc.id == id) return s;
        return nullptr;
    }
    static QStringList visibleGroups(CRawModule& w) {
        QStringList names;
        // Qt reports a child as visible only while its window is shown, so the list is meaningful
        // only inside an action of run. The titles come in the installed language, German without
        // a translator.
        for (CRawModuleGroup* g : w.Controls()->Groups())
            if (g->isVisible()) names << g->title();
        return names;
    }

    // Members are destroyed in reverse order of declaration, so the window and the series go
    // before the dialog service and the host they work with. Keep the window last.
    kftest::FakeFrameHost frame;
    RecordingHost host;
    GUI::CAnsweringDialogService dialogs;
    std::unique_ptr<CExposureSeries> series;
    std::unique_ptr<CRawModule> window;
};

}  // namespace

TEST_F(RawModuleTest, TablesAndAvailableListsAreCompleteAndStable) {
    CRawModule& w = make();
    const CRawModuleValueContainer& c = *w.ValueContainer();
    // 72 sliders and 3 spin boxes give the 75 float values, and the 2 check boxes bring the total
    // to the block's 77 slots.
    EXPECT_EQ(c.Sliders().GetCount(), 72);
    EXPECT_EQ(c.SpinBoxes().GetCount(), 3);
    EXPECT_EQ(c.CheckBoxes().GetCount(), 2);
    // One below and one past the valid range 0 to 71: both must yield an empty descriptor with id
    // -1 instead of reading outside the table.
    for (int i : {-1, 72}) EXPECT_EQ(c.Sliders().GetDesc(i).id, -1) << i;
    EXPECT_EQ(c.CheckBoxes().GetDesc(2).group, -1);
    // Building more containers adds nothing.
    CRawModuleValueContainer again(nullptr);
    // 75 float values less the eight of the effects group, eFX_FOG to eFX_ND_RIGHT, leave 67; the
    // same group is missing from the ten groups. The lists are static, so the second container
    // above would have doubled them if construction appended blindly.
    EXPECT_EQ(AvailableFloatValues().size(), 67);
    EXPECT_EQ(AvailableBoolValues().size(), 2);
    EXPECT_EQ(AvailableGroups().size(), 9);
    EXPECT_FALSE(AvailableGroups().contains(kRawGroupFx));
    for (int id = eFX_FOG; id <= eFX_ND_RIGHT; ++id) EXPECT_FALSE(AvailableFloatValues().contains(id)) << id;
    // Keys whose trailing blank is part of them.
    EXPECT_EQ(QString::fromUtf8(c.Sliders().GetDesc(1).rightText.toUtf8()), QStringLiteral("hoch "));
    EXPECT_EQ(c.Sliders().GetDesc(62).rightText, QStringLiteral("rechts "));
    EXPECT_EQ(c.Sliders().GetDesc(0).grooveGradient,
              QStringLiteral("stop:0 #a0d0f0, stop:0.16 #a0d0ff, stop:0.33 #ffffff, stop:0.67 #ffc090, stop:1 #e04002"));
    EXPECT_EQ(c.Sliders().GetDesc(2).unit, QString::fromUtf8("\u2030"));
    EXPECT_EQ(CRawModuleValueContainer::GetGroupName(7), QStringLiteral("Verzeichnung"));
    EXPECT_EQ(CRawModuleValueContainer::GetGroupName(10), QStringLiteral("___UNKNOWN___"));
}

TEST_F(RawModuleTest, ActiveValuesFollowTheSmallerImageSide) {
    CRawModule& w = make();
    CRawModuleValueContainer& c = *w.ValueContainer();
    struct Case {
        int width, height;  // 0: no series
        // At 499 five of the 67 values drop out, banding and the four clarity values, which leaves
        // 62. The cases with 500 and 499 pin the limit: 500 still counts as large enough. The
        // width stays at 2000, so only the height can decide.
        int floats, groups;
        bool banding, colourClouds, aberration;
    } cases[] = {
        {2000, 1500, 67, 9, true, true, true},
        {2000, 500, 67, 9, true, true, true},
        {2000, 499, 62, 9, false, true, true},
        {0, 0, 52, 8, false, false, false},
    };
    for (const Case& k : cases) {
        // The size is set directly, without any exposure, so the result depends on these two
        // numbers alone.
        CExposureSeries s(false);
        s.m_iWidth = k.width;
        s.m_iHeight = k.height;
        c.UpdateActiveValues(k.width ? &s : nullptr);
        EXPECT_EQ(c.ActiveFloatValues().size(), k.floats) << k.height;
        EXPECT_EQ(c.ActiveBoolValues().size(), 2) << k.height;
        EXPECT_EQ(c.ActiveGroups().size(), k.groups) << k.height;
        EXPECT_EQ(c.IsFloatActive(eDENOISE_BANDING), k.banding) << k.height;
        EXPECT_EQ(c.IsFloatActive(eDENOISE_COLORCLOUDS), k.colourClouds) << k.height;
        EXPECT_EQ(c.IsFloatActive(eCOLOR_ABERRATION), k.aberration) << k.height;
        EXPECT_EQ(c.IsFloatActive(eDENOISE_HOTPIXEL), true);
        EXPECT_FALSE(c.IsFloatActive(eFX_FOG));
    }
}

TEST_F(RawModuleTest, DefaultsBlockHoldsEveryDescriptorDefault) {
    CRawModule& w = make();
    const SRawModuleData& d = w.Controls()->m_DefaultData;
    const auto* bytes = static_cast<const unsigned char*>(d.ValueSlots());
    for (const SSlotDefault& s : kSlotDefaults) {
        // The two switches are stored as int32. Read as a float, a switch that is on would come
        // out as a tiny number near zero, not as 1.
        const bool isSwitch = s.slot == 67 || s.slot == 76;
        if (isSwitch) {
            int32_t v = 0;
            std::memcpy(&v, bytes + s.slot * 4, 4);
            EXPECT_EQ(v, int32_t(s.value)) << s.name;
        } else {
            float v = 0;
            // Copying the bytes avoids reading a float through a pointer of another type and asks
            // for no alignment.
            std::memcpy(&v, bytes + s.slot * 4, 4);
            // The table gives seven decimals, so an exact comparison would fail for values like
            // 0.3481481.
            EXPECT_NEAR(v, s.value, 5e-7) << s.name;
        }
        // Turns a slot into a float id by skipping the switch at 67: slot 66 keeps id 66, slot 68
        // becomes 67 and slot 75 becomes 74. For the switches the result is not used.
        const int id = s.slot < 67 ? s.slot : s.slot - 1;
        if (!isSwitch) { EXPECT_EQ(SRawModuleData::GetFloatName(id), QLatin1String(s.name)); }
    }
    // The window starts at the defaults.
    EXPECT_TRUE(w.m_Data.IsEqual(d));
}

TEST_F(RawModuleTest, ShowLogsItsCountsAndClosingAppliesNothing) {
    QSize size;
    // Held by pointer so that the capture can end before the expectations run; otherwise their
    // failure messages would go into the capture instead of the test output.
    auto out = std::make_unique<kftest::StdoutCapture>();
    const auto result = run([&](CRawModule& w) { size = w.size(); });
    const QString log = out->Text();
    out.reset();
    // 90 % of the primary screen (offscreen: 800 wide).
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Repeats the calculation in float with truncation, since rounding in double could differ by a
    // pixel on other screen sizes.
    EXPECT_EQ(size, QSize(int(float(screen.width()) * 0.9f), int(float(screen.height()) * 0.9f)));
    EXPECT_EQ(size.width(), 720);
    EXPECT_EQ(result, GUI::CDialog::eREJECTED);
    for (const char* line : {"CRawModule::Show() -> Available float-values: 67/75\n",
                             "CRawModule::Show() -> Available bool-values: 2/2\n",
                             "CRawModule::Show() -> Available groups: 9/10\n",
                             "CRawModule::Show() -> Active float-values: 67/67\n",
                             "CRawModule::Show() -> Active bool-values: 2/2\n",
                             "CRawModule::Show() -> Active groups: 9/9\n"})
        EXPECT_TRUE(log.contains(QLatin1String(line))) << line;
    EXPECT_LT(log.indexOf(QStringLiteral("Available float-values")), log.indexOf(QStringLiteral("Active groups")));
    EXPECT_TRUE(host.applied.isEmpty());
    EXPECT_TRUE(window->ImageView()->property("pixmap").value<QPixmap>().isNull());  // picture cleared

    // Without a series, or with an empty one, the window does not open.
    for (CExposureSeries* s : {static_cast<CExposureSeries*>(nullptr), new CExposureSeries(false)}) {
        host.series = s;
        kftest::StdoutCapture quiet;
        window->Show();
        EXPECT_FALSE(quiet.Text().contains(QStringLiteral("CRawModule::Show()")));
        delete s;
    }
    // Only the first opening reached the dialog service; the two refused ones added no request.
    EXPECT_EQ(dialogs.Requests().size(), 1);
}

TEST_F(RawModuleTest, ButtonsFollowTheValuesAndApplyHandsOverTheSlots) {
    QByteArray expected;
    const auto result = run([&](CRawModule& w) {
        EXPECT_FALSE(w.ResetButton()->isEnabled());
        EXPECT_FALSE(w.ApplyButton()->isEnabled());
        CRawModuleSlider* contrast = slider(w, eEXPOSE_CONTRAST);
        ASSERT_NE(contrast, nullptr);
        // The slider's 0 is the normalised 0.5, and 200 steps span the range, so 40 becomes 0.5 +
        // 40 / 200 = 0.7.
        contrast->SetValue(40);  // as a user's finished change
        EXPECT_NEAR(w.m_Data.GetFloat(eEXPOSE_CONTRAST), 0.7f, 1e-6);
        EXPECT_TRUE(w.ResetButton()->isEnabled());
        EXPECT_TRUE(w.ApplyButton()->isEnabled());
        // A copy of all 77 slots, taken before the click, so that it can be compared with what the
        // host received.
        expected = QByteArray(static_cast<const char*>(w.m_Data.ValueSlots()), 308);
        settle();  // the preview's capture keeps clicks away while it runs
        // The answer must be queued before the click, because the question comes up while the
        // click is still being handled.
        dialogs.AnswerNo();  // the camera profile is not saved
        QTest::mouseClick(w.ApplyButton(), Qt::LeftButton);
    });
    EXPECT_EQ(result, GUI::CDialog::eACCEPTED);
    ASSERT_EQ(host.applied.size(), 1);
    EXPECT_EQ(host.applied.first().size(), 308);
    EXPECT_EQ(host.applied.first(), expected);
    float contrast = 0;
    // Below 67 float id and slot are the same, so the id times four is the byte offset: 25 * 4 =
    // 100.
    std::memcpy(&contrast, host.applied.first().constData() + eEXPOSE_CONTRAST * 4, 4);
    EXPECT_NEAR(contrast, 0.7f, 1e-6);
    // The window keeps its values for the next opening.
    EXPECT_NEAR(window->m_Data.GetFloat(eEXPOSE_CONTRAST), 0.7f, 1e-6);
}

TEST_F(RawModuleTest, ResetAsksThroughTheServiceUnlessSuppressed) {
    run([&](CRawModule& w) {
        slider(w, eCOLOR_DYNAMIC)->SetValue(50);
        ASSERT_TRUE(w.ResetButton()->isEnabled());
        dialogs.AnswerNo();
        w.ResetButton()->click();
        EXPECT_TRUE(w.ResetButton()->isEnabled());  // "Nein" keeps the values
        // The window itself counts as the first request, the question as the second.
        ASSERT_GE(dialogs.Requests().size(), 2);
        EXPECT_EQ(dialogs.Requests().last().title, QStringLiteral("Einstellungen zurücksetzen"));
        EXPECT_EQ(dialogs.Requests().last().text,
                  QStringLiteral("Sollen alle Einstellungen auf Standardwerte zurückgesetzt werden?"));
        dialogs.AnswerYes();
        w.ResetButton()->click();
        EXPECT_FALSE(w.ResetButton()->isEnabled());
        EXPECT_FALSE(w.ApplyButton()->isEnabled());
        EXPECT_EQ(slider(w, eCOLOR_DYNAMIC)->GetValue(), 0);

        host.safety = false;
        slider(w, eCOLOR_DYNAMIC)->SetValue(-20);
        // Counted after the change and before the click, so that a suppressed question can be told
        // from one that was asked and answered.
        const int asked = dialogs.Requests().size();
        kftest::StdoutCapture out;
        w.ResetButton()->click();
        EXPECT_TRUE(out.Text().contains(
            QStringLiteral("CRawModule::OnResetToDefaults() -> Security query suppressed.\n")));
        EXPECT_EQ(dialogs.Requests().size(), asked);
        EXPECT_FALSE(w.ApplyButton()->isEnabled());
    });
    EXPECT_EQ(dialogs.Mismatches(), 0);
}

TEST_F(RawModuleTest, SelectorShowsOneGroupAndFramesChangedGroups) {
    run([&](CRawModule& w) {
        CRawModuleSelector* sel = w.Selector();
        // Nine buttons for the available groups and one with the id -1 that brings all groups
        // back. The effects group has none, so asking for it gives null.
        EXPECT_EQ(sel->Buttons().size(), 10);
        EXPECT_EQ(sel->Button(kRawGroupFx), nullptr);
        EXPECT_EQ(visibleGroups(w).size(), 9);
        QTest::mousePress(sel->Button(7), Qt::LeftButton);
        QTest::mouseRelease(sel->Button(7), Qt::LeftButton);
        EXPECT_EQ(visibleGroups(w), QStringList{QStringLiteral("Verzeichnung")});
        // A group shown alone must be open and must not be collapsible, or the user could fold
        // away the only content.
        EXPECT_FALSE(w.Controls()->GetGroup(7)->isCollapsible());
        EXPECT_TRUE(w.Controls()->GetGroup(7)->isExpanded());

        EXPECT_TRUE(sel->Button(5)->styleSheet().isEmpty());
        // This slider's default is 100, not 0, so 150 counts as a change and the group reset
        // further down has to return to 100.
        slider(w, eCOLOR_INTENSITY)->SetValue(150);
        settle();
        EXPECT_TRUE(sel->Button(5)->styleSheet().contains(QStringLiteral("border: 2px solid")));
        EXPECT_TRUE(w.Controls()->GetGroup(5)->isChanged());
        // The buttons are stored by position, while groups are known by id. GetGroupIndex
        // translates, which is needed because one group is left out and ids and positions need not
        // agree.
        EXPECT_TRUE(w.Controls()->DefaultButtons().at(w.Controls()->GetGroupIndex(5))->isEnabled());
        EXPECT_FALSE(w.Controls()->DefaultButtons().at(w.Controls()->GetGroupIndex(6))->isEnabled());
        EXPECT_TRUE(sel->Button(-1)->styleSheet().isEmpty());

        // All groups again: exactly the changed group is open.
        QTest::mousePress(sel->Button(-1), Qt::LeftButton);
        EXPECT_EQ(visibleGroups(w).size(), 9);
        for (CRawModuleGroup* g : w.Controls()->Groups()) EXPECT_EQ(g->isExpanded(), g->m_iGroup == 5) << g->m_iGroup;

        // The group's defaults button brings it back and removes the frame.
        host.safety = false;
        w.Controls()->DefaultButtons().at(w.Controls()->GetGroupIndex(5))->click();
        EXPECT_TRUE(sel->Button(5)->styleSheet().isEmpty());
        EXPECT_EQ(slider(w, eCOLOR_INTENSITY)->GetValue(), 100);
    });
}

TEST_F(RawModuleTest, InactiveControlsStayHiddenAndTheirSelectorsToo) {
    // Set before the window opens, since Show works out the active values from the series. The
    // pixels keep their 1500 rows; only the reported size changes.
    series->m_iHeight = 499;  // leaves banding and the clarity values inactive
    kftest::StdoutCapture out;
    run([&](CRawModule& w) {
        QTest::mousePress(w.Selector()->Button(4), Qt::LeftButton);
        // The detail group itself is on screen, as its microdetail slider shows, so the clarity
        // slider is hidden because it is inactive and not because of its parent.
        EXPECT_FALSE(slider(w, eDETAIL_CLARITY)->isVisible());
        EXPECT_TRUE(slider(w, eDETAIL_MICRODETAIL)->isVisible());
        QTest::mousePress(w.Selector()->Button(1), Qt::LeftButton);
        EXPECT_FALSE(slider(w, eDENOISE_BANDING)->isVisible());
        EXPECT_TRUE(slider(w, eDENOISE_COLORCLOUDS)->isVisible());
    });
    EXPECT_TRUE(out.Text().contains(QStringLiteral("CRawModuleControl::setVisible() -> Disable control: %1\n")
                                        .arg(int(eDENOISE_BANDING))));
    EXPECT_TRUE(out.Text().contains(QStringLiteral("CRawModule::Show() -> Active float-values: 62/67\n")));
}

TEST_F(RawModuleTest, CaptureKeepsClicksAndKeysAwayAndAbortsThePipette) {
    run([&](CRawModule& w) {
        int clicks = 0;
        QObject::connect(w.ApplyButton(), &QPushButton::clicked, [&] { ++clicks; });
        slider(w, eEXPOSE_GAMMA)->SetValue(30);
        ASSERT_TRUE(w.ApplyButton()->isEnabled());
        // The change starts a preview that holds the capture itself; until it ends, the
        // BeginCapture below would be refused.
        settle();

        // Without a target nobody gets input. Captures do not nest, so a second request is refused
        // and one EndCapture is enough to release the window.
        ASSERT_TRUE(w.BeginCapture(nullptr));
        EXPECT_FALSE(w.BeginCapture(nullptr));
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
        QTest::mouseClick(w.ApplyButton(), Qt::LeftButton);
        QTest::keyClick(&w, Qt::Key_Escape);
        w.reject();  // the title bar's close button
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(w.isVisible());
        w.EndCapture();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        // Pipette: only the target gets the mouse; a press elsewhere aborts.
        CaptureTarget target(&w);
        target.setGeometry(0, 0, 50, 50);
        target.show();
        ASSERT_TRUE(w.BeginCapture(&target));
        QTest::mouseClick(&target, Qt::LeftButton);
        EXPECT_EQ(target.presses, 1);
        EXPECT_EQ(target.aborts, 0);
        QTest::mouseClick(w.ApplyButton(), Qt::LeftButton);
        EXPECT_EQ(clicks, 0);
        // One click is a press and a release but must count as a single abort, and the button
        // under the mouse must not react.
        EXPECT_EQ(target.aborts, 1);
        w.EndCapture();
        w.EndCapture();  // a second end changes nothing
        dialogs.AnswerNo();  // the camera profile is not saved
        QTest::mouseClick(w.ApplyButton(), Qt::LeftButton);
        // The same click now gets through, which shows that the earlier ones were stopped by the
        // capture and not by a disabled button.
        EXPECT_EQ(clicks, 1);
    });
    EXPECT_EQ(host.applied.size(), 1);
}

TEST_F(RawModuleTest, PipetteColourAndGridRedraw) {
    run([&](CRawModule& w) {
        CRawModuleControls* c = w.Controls();
        ASSERT_EQ(c->SpinBoxes().size(), 3);
        EXPECT_FALSE(c->ColorResetButton()->isEnabled());
        int updates = 0;
        // Only updates with exactly these flags are counted; the comparison adds 1 or 0.
        QObject::connect(c, &CRawModuleControls::SigUpdate, [&](quint32 flags) { updates += flags == 7; });
        c->OnSetColor(QColor(255, 128, 0));
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(w.m_Data.GetFloat(eWHITEBALANCE_RED), 1.0f);
        // Each channel is divided by 255, so 128 is stored as about 0.502 while the spin box goes
        // on showing 128.
        EXPECT_NEAR(w.m_Data.GetFloat(eWHITEBALANCE_GREEN), 128.0f / 255.0f, 1e-6);
        EXPECT_EQ(w.m_Data.GetFloat(eWHITEBALANCE_BLUE), 0.0f);
        EXPECT_EQ(c->SpinBoxes().at(1)->value(), 128);
        EXPECT_TRUE(c->ColorResetButton()->isEnabled());
        c->OnSetColor(QColor(255, 128, 0));  // unchanged, still an update
        EXPECT_EQ(updates, 2);
        c->ColorResetButton()->click();
        EXPECT_EQ(w.m_Data.GetFloat(eWHITEBALANCE_BLUE), 1.0f);
        EXPECT_FALSE(c->ColorResetButton()->isEnabled());
        settle();  // the view paints its grid only once its preview is shown

        // The grid is drawn while the distortion group is open; closing it
        // asks for a redraw.
        CRawModuleGroup* distortion = c->GetGroup(kRawGroupDistortion);
        distortion->setExpanded(true);
        c->GridButton()->setChecked(true);
        EXPECT_TRUE(c->IsGridVisible());
        EXPECT_TRUE(c->GridSizeSlider()->isEnabled());
        // Started after the group was opened, so the message can only come from closing it.
        kftest::StdoutCapture out;
        distortion->setExpanded(false);
        EXPECT_TRUE(out.Text().contains(QStringLiteral("CRawModuleControls::OnCollapseGroup -> Redraw grid.\n")));
        EXPECT_FALSE(c->IsGridVisible());
    });
}

TEST_F(RawModuleTest, ShortcutsComeFromTheRawModuleCategory) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shortcuts.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // zoomOut is empty in the window's own category but set in another one. The test expects
        // no shortcut, so a lookup must not fall back to a different category.
        f.write("[RawModule]\nzoomIn=Ctrl++\nzoomOut=\n[Other]\nzoomOut=Ctrl+-\n");
    }
    CRawModule& w = make();
    w.SetShortcuts(nullptr);
    EXPECT_EQ(w.ZoomInShortcut(), nullptr);
    CShortcutManager manager(path);
    w.SetShortcuts(&manager);
    ASSERT_NE(w.ZoomInShortcut(), nullptr);
    EXPECT_EQ(w.ZoomInShortcut()->key(), QKeySequence(QStringLiteral("Ctrl++")));
    EXPECT_EQ(w.ZoomInShortcut()->parent(), w.ImageView());
    EXPECT_EQ(w.ZoomOutShortcut(), nullptr);
    EXPECT_EQ(manager.Category(), QStringLiteral("RawModule"));
}

TEST_F(RawModuleTest, Screenshots) {
    // Installed before run builds the window, so its texts are translated from the start.
    English english;
    ASSERT_TRUE(english.loaded);
    // A fixed screen makes the screenshots the same size everywhere: 90 % of 1920 x 1080 is 1728 x
    // 972.
    host.screen = QRect(0, 0, 1920, 1080);
    run([&](CRawModule& w) {
        EXPECT_EQ(w.size(), QSize(1728, 972));
        for (CRawModuleGroup* g : w.Controls()->Groups()) g->setExpanded(true);
        settle();
        kftest::Screenshot(&w, QStringLiteral("raw_adjust_window_all_groups"));
        // An unknown camera's one profile, nothing changed yet.
        kftest::ExpectShows(&w, {QStringLiteral("Profiles (1):"), QStringLiteral("Unknown camera"),
                                 QStringLiteral("Zoom"), QStringLiteral("White balance"), QStringLiteral("Exposure"),
                                 QStringLiteral("Brightness"), QStringLiteral("Unedited"), QStringLiteral("Apply"),
                                 QStringLiteral("Close")});
        EXPECT_FALSE(w.ApplyButton()->isEnabled());
        EXPECT_FALSE(w.ResetButton()->isEnabled());
        EXPECT_GT(visibleGroups(w).size(), 4);
        QTest::mousePress(w.Selector()->Button(5), Qt::LeftButton);
        QApplication::processEvents();
        kftest::Screenshot(&w, QStringLiteral("raw_adjust_window_colour"));
        // The colour button shows its group alone.
        EXPECT_EQ(visibleGroups(w), QStringList{QStringLiteral("Colour")});
        kftest::ExpectShows(&w, {QStringLiteral("Shift green"), QStringLiteral("Vibrance"),
                                 QStringLiteral("Saturation"), QStringLiteral("100")});
        slider(w, eEXPOSE_CONTRAST)->SetValue(35);
        slider(w, eEXPOSE_SHADOWS)->SetValue(-25);
        settle();
        QTest::mousePress(w.Selector()->Button(-1), Qt::LeftButton);  // opens the changed group
        settle();
        // Stays queued until run clicks the close button after this action, since nothing in
        // between asks a question.
        dialogs.AnswerNo();  // closing: the camera profile is not saved
        kftest::Screenshot(&w, QStringLiteral("raw_adjust_window_changed_group"));
        // The groups again, only the changed one open, with its two values.
        CRawModuleGroup* exposure = nullptr;
        for (CRawModuleGroup* g : w.Controls()->Groups())
            if (g->isVisible() && g->isExpanded()) {
                // Finding a second open group fails here with its title; finding none fails at the
                // assertion after the loop. Together they prove that exactly one is open.
                EXPECT_EQ(exposure, nullptr) << "open as well: " << g->title().toStdString();
                exposure = g;
            }
        ASSERT_NE(exposure, nullptr);
        EXPECT_EQ(exposure->title(), QStringLiteral("Exposure"));
        kftest::ExpectShows(exposure, {QStringLiteral("Contrast"), QStringLiteral("35"), QStringLiteral("Shadows"),
                                       QStringLiteral("-25")});
        EXPECT_TRUE(w.ApplyButton()->isEnabled());
        EXPECT_TRUE(w.ResetButton()->isEnabled());
    });
}

}  // namespace raw_module_test

#include "raw_module_test.moc"
