// The position picker: constraints of each kind, the spin-box mapping, the
// curve presets, curve files (a damaged file is repaired), the pick through
// the program-wide pick state, and pictures of every kind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "gui/controls.h"
#include "gui/global_state.h"
#include "gui/gui_support.h"
#include "preview/position_picker.h"
#include "preview/preview_host.h"
#include "preview/preview_label.h"
#include "preview_fixtures.h"
#include "viewer_fixtures.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace position_picker_test {

namespace {

void process() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

struct PickerFixture : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // A drag of point i in the illustration: hover, then drag (label fractions).
    static void drag(HDRPositionPicker& p, float fromX, float fromY, float toX, float toY) {
        p.mouseMove(fromX, fromY);
        p.mouseDrag(toX, toY);
    }
    kfpreviewtest::EnglishTexts english;
    kftest::FakeFrameHost frame;
    kfviewertest::FakeViewerHost host;
    QTemporaryDir folder;
};

float px(const HDRPositionPicker& p, int i) { return p.Points()[2 * i]; }
float py(const HDRPositionPicker& p, int i) { return p.Points()[2 * i + 1]; }

}  // namespace

TEST_F(PickerFixture, LineAndThreePointsKeepTheirDistance) {
    HDRPositionPicker line(HDRPositionPicker::eLine, QStringLiteral("Linie"));
    line.SetPoint(0.2f, 0.2f, 0);
    line.SetPoint(0.8f, 0.8f, 1);
    drag(line, 0.2f, 0.2f, 0.78f, 0.77f);  // within 0.05 of the other end
    EXPECT_FLOAT_EQ(px(line, 0), 0.2f);
    EXPECT_FLOAT_EQ(py(line, 0), 0.2f);
    drag(line, 0.2f, 0.2f, 0.7f, 0.7f);
    EXPECT_FLOAT_EQ(px(line, 0), 0.7f);

    HDRPositionPicker three(HDRPositionPicker::eThreePoints, QStringLiteral("Punkte"));
    three.SetPoint(0.1f, 0.1f, 0);
    three.SetPoint(0.5f, 0.5f, 1);
    three.SetPoint(0.9f, 0.1f, 2);
    drag(three, 0.9f, 0.1f, 0.52f, 0.48f);  // near point 1
    EXPECT_FLOAT_EQ(px(three, 2), 0.9f);
    drag(three, 0.9f, 0.1f, 0.13f, 0.12f);  // near point 0
    EXPECT_FLOAT_EQ(px(three, 2), 0.9f);
    drag(three, 0.9f, 0.1f, 0.6f, 0.2f);
    EXPECT_FLOAT_EQ(px(three, 2), 0.6f);
    EXPECT_FLOAT_EQ(py(three, 2), 0.2f);
    // The release after a drag reports the change once.
    QSignalSpy spy(&three, &HDRPositionPicker::valueUpdated);
    three.mouseRelease(0.6f, 0.2f);
    EXPECT_EQ(spy.count(), 1);
    three.mouseMove(0.99f, 0.99f);
    three.mouseRelease(0.99f, 0.99f);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(PickerFixture, SplineEndsAreFixedAndInnerPointsKeepTheirGap) {
    HDRPositionPicker spline(HDRPositionPicker::eSpline, QStringLiteral("Kurve"), nullptr, 0);
    spline.SetSplinePreset(0, 1);  // linear: x 0, .2, .., 1
    ASSERT_FLOAT_EQ(px(spline, 2), 0.4f);
    // The illustration shows y upwards: point 2 (0.4, 0.4) sits at label y 0.6.
    drag(spline, 0.4f, 0.6f, 0.57f, 0.1f);  // x too close to point 3 (0.6)
    EXPECT_FLOAT_EQ(px(spline, 2), 0.4f);
    EXPECT_FLOAT_EQ(py(spline, 2), 0.9f);  // y free
    EXPECT_EQ(spline.GradationComboBox()->currentIndex(), 0);  // custom
    drag(spline, 0.4f, 0.1f, 0.23f, 0.5f);  // too close to point 1 (0.2)
    EXPECT_FLOAT_EQ(px(spline, 2), 0.4f);
    drag(spline, 0.4f, 0.5f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(px(spline, 2), 0.5f);
    // End points keep x 0 and 1, move in y.
    drag(spline, 0.0f, 1.0f, 0.3f, 0.7f);
    EXPECT_FLOAT_EQ(px(spline, 0), 0.0f);
    EXPECT_NEAR(py(spline, 0), 0.3f, 1e-6);
    drag(spline, 1.0f, 0.0f, 0.6f, 0.2f);
    EXPECT_FLOAT_EQ(px(spline, 5), 1.0f);
    EXPECT_NEAR(py(spline, 5), 0.8f, 1e-6);
}

TEST_F(PickerFixture, ColourPositionsStayOnTheDisc) {
    HDRPositionPicker colour(HDRPositionPicker::eColor, QStringLiteral("Farbe"));
    colour.mousePress(1.0f, 0.5f);
    EXPECT_NEAR(px(colour, 0), 1.0f, 1e-6);
    EXPECT_NEAR(py(colour, 0), 0.5f, 1e-6);
    colour.mousePress(1.0f, 1.0f);  // the corner projects onto the rim
    const float r = std::hypot(px(colour, 0) - 0.5f, py(colour, 0) - 0.5f);
    EXPECT_NEAR(r, 0.5f, 1e-5);
    EXPECT_NEAR(px(colour, 0), py(colour, 0), 1e-6);
    EXPECT_EQ(colour.GrabbedPoint(), 0);
    // The stored channels are multiples of 1/255 and the spin boxes show them.
    for (int c = 0; c < 3; ++c) {
        const float v = colour.Points()[2 + c];
        EXPECT_NEAR(v * 255.0f, std::round(v * 255.0f), 1e-3);
        EXPECT_EQ(colour.SpinBox(c)->value(), int(std::round(v * 255.0f)));
    }
    colour.SetColor(255, 0, 0);
    EXPECT_FLOAT_EQ(colour.Points()[2], 1.0f);
    EXPECT_FLOAT_EQ(colour.Points()[3], 0.0f);
    EXPECT_EQ(colour.SpinBox(0)->value(), 255);
    // Editing a spin box reports the change.
    QSignalSpy spy(&colour, &HDRPositionPicker::valueUpdated);
    colour.SpinBox(2)->setValue(128);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_NEAR(colour.Points()[4], 128.0f / 255.0f, 1e-6);
}

TEST_F(PickerFixture, PositionSpinBoxesMapToTheImage) {
    HDRPositionPicker pos(HDRPositionPicker::ePosition, QStringLiteral("Position"));
    QSpinBox* x = pos.SpinBox(0);
    x->setMaximum(100);
    struct SCase {
        int typed, shown;
    };
    // trunc((max + 1) * v / max): v below the maximum stays, the maximum stays.
    const SCase cases[] = {{0, 0}, {1, 1}, {37, 37}, {99, 99}, {100, 100}};
    for (const SCase& c : cases) {
        x->setValue(c.typed);
        EXPECT_FLOAT_EQ(px(pos, 0), float(c.typed) / 100.0f) << c.typed;
        EXPECT_EQ(x->value(), c.shown) << c.typed;
    }
    pos.SetPoint(0.5f, 0.25f, 0);
    EXPECT_EQ(x->value(), 50);
    EXPECT_EQ(pos.SpinBox(1)->value(), 64);  // trunc(256 * 0.25), maximum 255
}

TEST_F(PickerFixture, AllPresetsApplyAndAreRecognised) {
    for (int category = 0; category < 2; ++category) {
        HDRPositionPicker spline(HDRPositionPicker::eSpline, QStringLiteral("Kurve"), nullptr, category);
        GUI::CComboBox* combo = category == 0 ? spline.GradationComboBox() : spline.EffectComboBox();
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 12);
        for (int preset = 1; preset <= 11; ++preset) {
            QSignalSpy spy(&spline, &HDRPositionPicker::valueUpdated);
            spline.SetSplinePreset(category, preset);
            float expected[256];
            ASSERT_TRUE(Preview::SplinePresetPoints(category, preset, expected));
            for (int i = 0; i < 256; ++i) ASSERT_FLOAT_EQ(spline.Points()[i], expected[i]) << category << preset << i;
            for (int i = 0; i < 256; ++i) ASSERT_FLOAT_EQ(spline.DefaultPoints()[i], expected[i]);
            // Recognised again after the combo box was moved away.
            {
                const QSignalBlocker block(combo);
                combo->setCurrentIndex(0);
            }
            spline.SelectMatchingSplinePreset();
            // No two presets of a list lie within 0.05 of each other.
            EXPECT_EQ(combo->currentIndex(), preset) << category << preset;
            EXPECT_GE(spy.count(), 1);
        }
    }
    // Within 0.05 inclusive still matches; beyond it is custom.
    HDRPositionPicker spline(HDRPositionPicker::eSpline, QStringLiteral("Kurve"), nullptr, 0);
    spline.SetSplinePreset(0, 1);  // linear
    spline.SetPoint(0.4f, 0.45f, 2);  // 0.05 away (0.0499999 in floats)
    spline.SelectMatchingSplinePreset();
    EXPECT_EQ(spline.GradationComboBox()->currentIndex(), 1);
    spline.SetPoint(0.4f, 0.5f, 2);
    spline.SelectMatchingSplinePreset();
    EXPECT_EQ(spline.GradationComboBox()->currentIndex(), 0);
    // A stray value in the unused points also prevents a match.
    spline.SetSplinePreset(0, 3);
    spline.SetPoint(0.2f, 0.0f, 40);
    spline.SelectMatchingSplinePreset();
    EXPECT_EQ(spline.GradationComboBox()->currentIndex(), 0);
    // Choosing "custom" changes no point and reports nothing.
    spline.SetSplinePreset(0, 5);
    QSignalSpy spy(&spline, &HDRPositionPicker::valueUpdated);
    const float before = py(spline, 1);
    spline.GradationComboBox()->setCurrentIndex(0);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FLOAT_EQ(py(spline, 1), before);
}

TEST_F(PickerFixture, CurveFilesRoundTripAndDamagedFilesAreRepaired) {
    HDRPositionPicker spline(HDRPositionPicker::eSpline, QStringLiteral("Kurve"), nullptr, 0);
    spline.SetSplinePreset(0, 10);  // Artwork: uneven x
    const QString path = folder.filePath(QStringLiteral("curve.ini"));
    host.savePath = path;
    kftest::StdoutCapture out;
    spline.saveButtonClicked();
    EXPECT_TRUE(out.Text().contains(QStringLiteral("x3: 0.27 - y3: 0.33")));
    {
        QSettings ini(path, QSettings::IniFormat);
        for (int i = 1; i <= 6; ++i) {
            const QVariant x = ini.value(QStringLiteral("x%1").arg(i));
            ASSERT_TRUE(x.isValid());
            EXPECT_FLOAT_EQ(x.toFloat(), px(spline, i - 1));
            EXPECT_FLOAT_EQ(ini.value(QStringLiteral("y%1").arg(i)).toFloat(), py(spline, i - 1));
        }
    }
    HDRPositionPicker other(HDRPositionPicker::eSpline, QStringLiteral("Kurve"), nullptr, 0);
    other.SetSplinePreset(0, 1);
    host.openPath = path;
    QSignalSpy spy(&other, &HDRPositionPicker::valueUpdated);
    other.loadButtonClicked();
    EXPECT_EQ(spy.count(), 1);
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(other.Points()[i], spline.Points()[i]);
    EXPECT_EQ(other.GradationComboBox()->currentIndex(), 0);

    // A damaged file: reversed x, a value that is not a number, values
    // outside 0..1 and two points on one x.
    const QString damaged = folder.filePath(QStringLiteral("damaged.ini"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QTextStream s(&f);
        s << "x1=1\ny1=0.1\nx2=0.8\ny2=nan\nx3=0.6\ny3=1.7\nx4=0.6\ny4=0.4\nx5=-0.3\ny5=0.2\nx6=0\ny6=0.9\n";
    }
    other.SetSplinePreset(0, 1);
    other.LoadCurve(damaged);
    const float* p = other.Points();
    EXPECT_FLOAT_EQ(p[0], 0.0f);
    EXPECT_FLOAT_EQ(p[10], 1.0f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(std::isfinite(p[2 * i]) && std::isfinite(p[2 * i + 1])) << i;
        EXPECT_GE(p[2 * i + 1], 0.0f);
        EXPECT_LE(p[2 * i + 1], 1.0f);
        if (i > 0) {
            EXPECT_GE(p[2 * i] - p[2 * (i - 1)], 0.05f - 1e-6f) << i;
        }
    }
    // The reversed file keeps its curve: the point that was at x 1 (y 0.1)
    // now ends it; of the two at x 0 (the one at -0.3 clamped) the earlier
    // in the file starts it.
    EXPECT_FLOAT_EQ(p[1], 0.2f);
    EXPECT_FLOAT_EQ(p[11], 0.1f);

    // A file without pairs changes nothing but still switches to custom.
    other.SetSplinePreset(0, 4);
    float before[12];
    std::copy(other.Points(), other.Points() + 12, before);
    other.LoadCurve(folder.filePath(QStringLiteral("missing.ini")));
    EXPECT_TRUE(std::equal(before, before + 12, other.Points()));
    EXPECT_EQ(other.GradationComboBox()->currentIndex(), 0);
    // A cancelled chooser does nothing.
    host.openPath.clear();
    spy.clear();
    other.loadButtonClicked();
    EXPECT_EQ(spy.count(), 0);

    // The clipboard file in the per-user folder.
    spline.toClipboardButtonClicked();
    EXPECT_TRUE(QFile::exists(HDRPositionPicker::CurveClipboardPath()));
    other.fromClipboardButtonClicked();
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(other.Points()[i], spline.Points()[i]);
}

TEST_F(PickerFixture, PickModeThroughTheGlobalState) {
    // The central preview's label, with a picture to pick from.
    _QScrollArea area;
    auto* preview = new _QPreviewLabel(&area);
    area.setWidget(preview);
    preview->resize(200, 100);
    QPixmap shown(200, 100);
    shown.fill(QColor(10, 200, 30));
    preview->setPixmap(shown);
    g_pPreviewLabel = preview;  // the central preview sets it when it is built

    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* pos = new HDRPositionPicker(HDRPositionPicker::ePosition, QStringLiteral("Position"), &host);
    auto* colour = new HDRPositionPicker(HDRPositionPicker::eColor, QStringLiteral("Farbe"), &host);
    layout->addWidget(pos);
    layout->addWidget(colour);
    QPushButton elsewhere(QStringLiteral("elsewhere"));
    kftest::ShowAndWait(&host);

    // Position pick: left presses on the preview pick and keep the mode.
    QSignalSpy posSpy(pos, &HDRPositionPicker::valueUpdated);
    pos->PositionButton()->click();
    ASSERT_TRUE(pos->PositionButton()->isChecked());
    EXPECT_EQ(g_iPickMode, 0);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    kftest::Press(preview, QPoint(50, 75));
    kftest::Release(preview, QPoint(50, 75));
    EXPECT_FLOAT_EQ(pos->Points()[0], 0.25f);
    EXPECT_FLOAT_EQ(pos->Points()[1], 0.75f);
    EXPECT_EQ(posSpy.count(), 1);
    EXPECT_TRUE(CGlobalState::IsActive());
    // A right press on the preview ends it (and reaches the preview).
    kftest::Press(preview, QPoint(10, 10), Qt::RightButton);
    kftest::Release(preview, QPoint(10, 10), Qt::RightButton);
    EXPECT_FALSE(pos->PositionButton()->isChecked());
    EXPECT_EQ(g_iPickMode, -1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(posSpy.count(), 1);

    // Colour pick: reads the shown pixmap; a click elsewhere ends it.
    colour->PipetteButton()->click();
    EXPECT_EQ(g_iPickMode, 4);
    kftest::Press(preview, QPoint(120, 40));
    kftest::Release(preview, QPoint(120, 40));
    EXPECT_EQ(colour->SpinBox(0)->value(), 10);
    EXPECT_EQ(colour->SpinBox(1)->value(), 200);
    EXPECT_EQ(colour->SpinBox(2)->value(), 30);
    kftest::Press(&elsewhere, QPoint(2, 2));
    kftest::Release(&elsewhere, QPoint(2, 2));
    EXPECT_FALSE(colour->PipetteButton()->isChecked());
    EXPECT_EQ(g_iPickMode, -1);

    // Clicking the checked button ends the pick and leaves it unchecked.
    pos->PositionButton()->click();
    ASSERT_TRUE(CGlobalState::IsActive());
    QPushButton* b = pos->PositionButton();
    const QPoint centre(b->width() / 2, b->height() / 2);
    const QPointF c(centre);
    QEnterEvent enter(c, c, b->mapToGlobal(c));
    QApplication::sendEvent(b, &enter);
    b->setAttribute(Qt::WA_UnderMouse, true);
    kftest::Click(b, centre);
    process();
    EXPECT_FALSE(CGlobalState::IsActive());
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(g_iPickMode, -1);
    CGlobalState::Release();
}

TEST_F(PickerFixture, ScreenshotsOfEveryKind) {
    auto series = kfviewertest::MakeSeries(1, 600, 400);
    ASSERT_TRUE(english.loaded());
    struct SKind {
        int kind;
        const char* name;
        const char* title;
        QStringList texts;
        std::vector<QPointF> points;
    };
    const SKind kinds[] = {
        {HDRPositionPicker::ePosition, "picker_position", "Zentrum",
         {QStringLiteral("X:"), QStringLiteral("210"), QStringLiteral("Y:"), QStringLiteral("180")},
         {{0.35, 0.45}}},
        {HDRPositionPicker::eLine, "picker_line", "Verlauf", {}, {{0.2, 0.3}, {0.8, 0.7}}},
        {HDRPositionPicker::eThreePoints, "picker_three_points", "Punkte", {}, {{0.2, 0.2}, {0.8, 0.3}, {0.5, 0.8}}},
        {HDRPositionPicker::eSpline, "picker_spline", "Maskierung", {QStringLiteral("Midtones")}, {}},
        {HDRPositionPicker::eColor, "picker_colour", "Farbe",
         {QStringLiteral("229"), QStringLiteral("140"), QStringLiteral("51")}, {}},
    };
    for (const SKind& k : kinds) {
        SCOPED_TRACE(k.name);
        QWidget panel;
        panel.setFixedWidth(250);
        auto* layout = new QVBoxLayout(&panel);
        auto* p = new HDRPositionPicker(k.kind, QString::fromUtf8(k.title), &panel, 1);
        layout->addWidget(p);
        switch (k.kind) {
        case HDRPositionPicker::ePosition: p->SetDefaultPoint(0.35f, 0.45f, 0); break;
        case HDRPositionPicker::eLine:
            p->SetDefaultPoint(0.2f, 0.3f, 0);
            p->SetDefaultPoint(0.8f, 0.7f, 1);
            break;
        case HDRPositionPicker::eThreePoints:
            p->SetDefaultPoint(0.2f, 0.2f, 0);
            p->SetDefaultPoint(0.8f, 0.3f, 1);
            p->SetDefaultPoint(0.5f, 0.8f, 2);
            break;
        case HDRPositionPicker::eSpline: p->SetSplinePreset(1, 3); break;
        case HDRPositionPicker::eColor: p->SetDefaultColorF(0.9f, 0.55f, 0.2f); break;
        default: break;
        }
        p->ResetToDefault(false);
        p->AdaptToSeries();
        kftest::ShowAndWait(&panel);
        p->UpdatePreview();
        process();
        EXPECT_FALSE(p->Label()->pixmap().isNull()) << k.name;
        kftest::Screenshot(&panel, QLatin1String(k.name));
        // The title and the values of the kind's own controls (the centre in
        // the 600 x 400 picture's pixels, the colour's channels, the curve's
        // preset), and the points where they were put.
        QStringList shown{QString::fromUtf8(k.title)};
        shown += k.texts;
        kftest::ExpectShows(&panel, shown);
        for (size_t i = 0; i < k.points.size(); ++i) {
            EXPECT_FLOAT_EQ(px(*p, int(i)), k.points[i].x()) << k.name << " point " << i;
            EXPECT_FLOAT_EQ(py(*p, int(i)), k.points[i].y()) << k.name << " point " << i;
        }
    }
}

TEST(PickerGeometry, ShapesAndIndexLimits) {
    HDRPositionPicker geo(HDRPositionPicker::eGeometry, QString());
    EXPECT_EQ(geo.Label(), nullptr);
    geo.UpdatePreview();  // nothing to draw
    geo.SetGeometryShape(1.0f, 2, 3, 4, 5, 6, 7, 8, 31);
    geo.SetGeometryShape(2.0f, 9, 9, 9, 9, 9, 9, 9, 32);  // ignored
    float v[8] = {};
    geo.GetGeometryShape(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], 31);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(v[i], float(i + 1));
    EXPECT_FLOAT_EQ(geo.Points()[255], 8.0f);
    float untouched = -5.0f;
    geo.GetGeometryShape(&untouched, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 40);
    EXPECT_FLOAT_EQ(untouched, -5.0f);
    geo.SetPoint(0.5f, 0.5f, 128);  // outside the store: ignored
    geo.SetDefaultPoint(0.5f, 0.5f, 300);
    SUCCEED();
}

}  // namespace position_picker_test
