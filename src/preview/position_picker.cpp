/*
 * Edits a small set of points in one float array whose meaning depends on the kind: a position, a
 * line, three points, a curve, a colour or geometry shapes. Mouse, spin boxes, presets, curve
 * files and the pick in the main preview write the array through SetPoint or SetColor, then redraw
 * with UpdatePreview and report through valueUpdated. Code that sets a spin box blocks its
 * signals, so an edit does not come back as a second one. Geometry pickers have no label and serve
 * as storage.
 */
#include "preview/position_picker.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/illustrations.h"
#include "files/ini_file.h"
#include "gui/controls.h"
#include "gui/cursors.h"
#include "gui/frame_host.h"
#include "gui/icons.h"
#include "model/exposure_series.h"
#include "preview/preview_host.h"
#include "preview/preview_label.h"
#include "preview/viewer_host.h"
#include "platform/safe_file.h"

namespace {

QString richTipPositionPicker(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }

const char* const kButtonHidingSheet =
    "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";

// y of the six curve points per preset; x 0, 0.2, .., 1 unless given.
struct SPreset {
    // An entry without its own x values gets an even spacing; hasX marks the ones that bring their
    // own.
    float y[6];
    bool hasX;
    float x[6];
};
// Entry n belongs to combo box index n + 1, since index 0 is the custom curve. Inserting a preset
// means changing the name list at the same place.
const SPreset kGradation[11] = {
    {{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, false, {}},
    {{0, 0.27f, 0.52f, 0.74f, 0.9f, 1}, false, {}},
    {{0, 0.08f, 0.2f, 0.39f, 0.7f, 1}, false, {}},
    {{0, 0.26f, 0.45f, 0.55f, 0.75f, 1}, false, {}},
    {{0, 0.1f, 0.35f, 0.65f, 0.9f, 1}, false, {}},
    {{0, 0.4f, 0.49f, 0.51f, 0.6f, 1}, false, {}},
    {{0.2f, 0, 0.3f, 0.7f, 1, 0.8f}, false, {}},
    {{0, 0.2f, 0.4f, 0.65f, 0.88f, 1}, false, {}},
    {{0, 0.12f, 0.35f, 0.6f, 0.8f, 1}, false, {}},
    {{0, 0.16f, 0.33f, 0.67f, 0.84f, 1}, true, {0, 0.2f, 0.27f, 0.73f, 0.8f, 1}},
    {{1, 0.8f, 0.6f, 0.4f, 0.2f, 0}, false, {}},
};
const SPreset kEffect[11] = {
    {{1, 1, 1, 1, 1, 1}, false, {}},
    {{0, 0.02f, 0.04f, 0.2f, 0.8f, 1}, false, {}},
    {{0, 0.15f, 0.85f, 0.85f, 0.15f, 0}, false, {}},
    {{1, 0.8f, 0.2f, 0.04f, 0.02f, 0}, false, {}},
    {{1, 0.8f, 0.3f, 0.3f, 0.8f, 1}, true, {0, 0.15f, 0.3f, 0.7f, 0.85f, 1}},
    {{0, 0.1f, 0.35f, 0.65f, 0.9f, 1}, false, {}},
    {{1, 0.9f, 0.65f, 0.35f, 0.1f, 0}, false, {}},
    {{1, 1, 1, 1, 0.8f, 0}, false, {}},
    {{0, 0.8f, 1, 1, 1, 1}, false, {}},
    {{0, 0.8f, 1, 1, 0.8f, 0}, false, {}},
    {{0.5f, 0.9f, 1, 1, 0.9f, 0.5f}, false, {}},
};

// One name more than there are presets: the first is the custom entry, the others follow the order
// of the preset table. Index 2 thus loads the second row of kGradation.
const char* const kGradationNames[12] = {
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation custom"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation linear"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation over exposed"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation under exposed"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation compress"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation expand"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation compress intense"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation overexpand"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation bright light"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation deep shadow"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation Artwork"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation inverted"),
};
const char* const kEffectNames[12] = {
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect custom"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect flat"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect lights"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect midtones"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect shadows"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect extremes"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect constant low"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect cut extremes"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect protect light"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect protect shadow"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect protect light&shadow"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect centered"),
};

// Rounds down to a step of 1/255, so the stored value agrees with the whole number in a spin box:
// 0.5 becomes 127 / 255, about 0.498.
float channel255(float c) { return std::trunc(c * 255.0f) / 255.0f; }

}  // namespace

// ---- presets and curve repair ----

bool Preview::SplinePresetPoints(int category, int preset, float* points) {
    // Presets count from 1, category 0 is the gradation and 1 the effect. A refused call leaves
    // the output untouched.
    if (!points || category < 0 || category > 1 || preset < 1 || preset > 11) return false;
    const SPreset& p = (category == 0 ? kGradation : kEffect)[preset - 1];
    // The caller must supply 256 floats. The 12 values of the six points come first and the rest
    // is zero, which SelectMatchingSplinePreset needs to compare whole arrays. Without own x
    // values, point 2 lands at 0.4.
    std::fill(points, points + 256, 0.0f);
    for (int i = 0; i < 6; ++i) {
        points[2 * i] = p.hasX ? p.x[i] : float(i) * 0.2f;
        points[2 * i + 1] = p.y[i];
    }
    return true;
}

void Preview::RepairSplinePoints(float* pts, const float* fallback) {
    struct SPoint {
        float x, y;
    };
    SPoint p[6];
    for (int i = 0; i < 6; ++i) {
        float x = pts[2 * i], y = pts[2 * i + 1];
        // Two stages, because the fallback may itself hold a value that is not finite: first the
        // fallback, then the even spacing for x and zero for y. Clamping comes after that, since
        // it would let a NaN through.
        if (!std::isfinite(x)) x = fallback ? fallback[2 * i] : float(i) * 0.2f;
        if (!std::isfinite(y)) y = fallback ? fallback[2 * i + 1] : 0.0f;
        if (!std::isfinite(x)) x = float(i) * 0.2f;
        if (!std::isfinite(y)) y = 0.0f;
        p[i] = {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
    }
    // Sorting whole points keeps each y with its x; the stable sort leaves points with equal x in
    // their given order.
    std::stable_sort(p, p + 6, [](const SPoint& a, const SPoint& b) { return a.x < b.x; });
    // The ends are pinned before the inner points are spread, as each of these starts from its
    // left neighbour. Inner x values of 0.5, 0.5, 0.5 and 0.5 become 0.5, 0.55, 0.6 and 0.65. The
    // upper bounds are 0.8, 0.85, 0.9 and 0.95, so crowded points at the right end still find
    // room.
    p[0].x = 0.0f;
    p[5].x = 1.0f;
    // Each inner point keeps 0.05 from the one before and leaves room for
    // the ones after it.
    for (int i = 1; i < 5; ++i)
        p[i].x = std::clamp(p[i].x, p[i - 1].x + 0.05f, 1.0f - 0.05f * float(5 - i));
    for (int i = 0; i < 6; ++i) {
        pts[2 * i] = p[i].x;
        pts[2 * i + 1] = p[i].y;
    }
}

// ---- the illustration label ----

HDRPositionPickerLabel::HDRPositionPickerLabel(QWidget* parent) : QLabel(parent) { setMouseTracking(true); }

void HDRPositionPickerLabel::relative(const QPointF& p, float& x, float& y) const {
    // Positions are fractions of the label, with y counted from the top. A drag can leave the
    // label while the button is held, hence the clamp; a label without extent gives 0 instead of a
    // division by zero.
    x = width() > 0 ? std::clamp(float(p.x()) / float(width()), 0.0f, 1.0f) : 0.0f;
    y = height() > 0 ? std::clamp(float(p.y()) / float(height()), 0.0f, 1.0f) : 0.0f;
}

void HDRPositionPickerLabel::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    float x, y;
    relative(e->position(), x, y);
    emit mousePress(x, y);
}

void HDRPositionPickerLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    float x, y;
    relative(e->position(), x, y);
    emit mouseRelease(x, y);
}

void HDRPositionPickerLabel::mouseMoveEvent(QMouseEvent* e) {
    QLabel::mouseMoveEvent(e);
    float x, y;
    relative(e->position(), x, y);
    // A move with the left button held is a drag and a move without it a hover. The picker relies
    // on this: hovering chooses the point, dragging moves it.
    if (e->buttons() & Qt::LeftButton)
        emit mouseDrag(x, y);
    else
        emit mouseMove(x, y);
}

// ---- the picker ----

HDRPositionPicker::HDRPositionPicker(int kind, const QString& title, QWidget* parent, int splineCategory)
    : QWidget(parent) {
    auto* vbox = new QVBoxLayout(this);
    vbox->setSpacing(0);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    vbox->setSizeConstraint(QLayout::SetFixedSize);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSizeConstraint(QLayout::SetFixedSize);
    vbox->addLayout(row);

    // The geometry kind gets neither title nor label, so methods that use these must allow for
    // null.
    if (kind != eGeometry) {
        m_pTitle = new QLabel(title, this);
        m_pTitle->setStyleSheet(QStringLiteral("font-size: 11px;"));
        row->addWidget(m_pTitle, 1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_pStack = new QStackedWidget(this);
    m_pStack->setMaximumWidth(120);
    row->addWidget(m_pStack, 2);

    // The button page is added first and so has stack index 0; a curve's combo box gets index 1.
    // applyKind selects pages by these numbers.
    m_pButtonPage = new QWidget(m_pStack);
    auto* page = new QHBoxLayout(m_pButtonPage);
    page->setSpacing(0);
    page->setContentsMargins(2, 2, 2, 2);
    page->setAlignment(Qt::AlignRight);
    m_pStack->addWidget(m_pButtonPage);

    // Both buttons are made hidden for these kinds, and applyKind shows the one that fits. For
    // curves and geometry the pointers stay null.
    if (kind != eSpline && kind != eGeometry) {
        m_pPipetteButton = new QPushButton(GUI::ThemeIcon(QStringLiteral("Pipette")), QString(), m_pButtonPage);
        m_pPipetteButton->setToolTip(richTipPositionPicker(tr("Pipette")));
        m_pPipetteButton->setCheckable(true);
        m_pPipetteButton->hide();
        m_pPipetteButton->setFixedSize(22, 22);
        connect(m_pPipetteButton, &QPushButton::clicked, this, &HDRPositionPicker::pipetteButtonClicked);
        page->addWidget(m_pPipetteButton);
        m_pPositionButton =
            new QPushButton(GUI::ThemeIcon(QStringLiteral("PositionPicker")), QString(), m_pButtonPage);
        m_pPositionButton->setToolTip(richTipPositionPicker(tr("tooltip Position Picker Position Pick Button")));
        m_pPositionButton->setCheckable(true);
        m_pPositionButton->hide();
        m_pPositionButton->setFixedSize(22, 22);
        connect(m_pPositionButton, &QPushButton::clicked, this, &HDRPositionPicker::OnPositionButtonClicked);
        page->addWidget(m_pPositionButton);
    }
    if (kind == ePosition || kind == eColor) {
        for (int i = 0; i < 3; ++i) {
            m_pSpinLabels[i] = new QLabel(QStringLiteral("#:"), m_pButtonPage);
            m_pSpinLabels[i]->setFixedWidth(20);
            m_pSpinLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            page->addWidget(m_pSpinLabels[i]);
            m_pSpinBoxes[i] = new QSpinBox(m_pButtonPage);
            m_pSpinBoxes[i]->setFixedWidth(40);
            m_pSpinBoxes[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
            // Fits colour channels as it stands; for a position AdaptToSeries replaces the maximum
            // with the image size.
            m_pSpinBoxes[i]->setRange(0, 255);
            m_pSpinBoxes[i]->setContextMenuPolicy(Qt::NoContextMenu);
            // Typing 120 reports once at the end instead of for 1, 12 and 120, which would move
            // the point at each digit.
            m_pSpinBoxes[i]->setKeyboardTracking(false);
            connect(m_pSpinBoxes[i], &QSpinBox::valueChanged, this, &HDRPositionPicker::spinboxEditingFinished);
            page->addWidget(m_pSpinBoxes[i]);
        }
    }
    if (kind == eSpline) {
        auto makeCombo = [&](const char* const* names) {
            auto* combo = new GUI::CComboBox(m_pStack);
            for (int i = 0; i < 12; ++i) combo->addItem(tr(names[i]));
            combo->setMaxVisibleItems(12);
            // Connected after the items are in, because adding the first one changes the index
            // from -1 to 0 and would run the slot.
            connect(combo, &QComboBox::currentIndexChanged, this, &HDRPositionPicker::comboBoxIndexChanged);
            m_pStack->addWidget(combo);
            return combo;
        };
        // A picker has one of the two combo boxes; the other pointer stays null for its lifetime.
        if (splineCategory == 1)
            m_pEffectComboBox = makeCombo(kEffectNames);
        else
            m_pGradationComboBox = makeCombo(kGradationNames);
    }
    if (kind != eGeometry) {
        m_pLabel = new HDRPositionPickerLabel(this);
        m_pLabel->setFixedSize(233, 233);
        m_pLabel->setScaledContents(false);
        connect(m_pLabel, &HDRPositionPickerLabel::mouseMove, this, &HDRPositionPicker::mouseMove);
        connect(m_pLabel, &HDRPositionPickerLabel::mouseDrag, this, &HDRPositionPicker::mouseDrag);
        connect(m_pLabel, &HDRPositionPickerLabel::mousePress, this, &HDRPositionPicker::mousePress);
        connect(m_pLabel, &HDRPositionPickerLabel::mouseRelease, this, &HDRPositionPicker::mouseRelease);
        vbox->addWidget(m_pLabel);
    }
    if (kind == eSpline) {
        auto* buttons = new QHBoxLayout();
        buttons->setContentsMargins(0, 2, 0, 0);
        auto makeButton = [&](const char* icon, const QString& tip, void (HDRPositionPicker::*slot)()) {
            auto* b = new QPushButton(GUI::ThemeIcon(QLatin1String(icon)), QString(), this);
            b->setToolTip(richTipPositionPicker(tip));
            b->setCheckable(false);
            b->setFixedSize(32, 24);
            connect(b, &QPushButton::clicked, this, slot);
            return b;
        };
        auto* left = new QHBoxLayout();
        left->setAlignment(Qt::AlignLeft);
        left->addWidget(makeButton("Spline_toClipboard", tr("tooltip SplineToClipboard"),
                                   &HDRPositionPicker::toClipboardButtonClicked));
        left->addSpacing(8);
        left->addWidget(makeButton("Spline_fromClipboard", tr("tooltip SplineFromClipboard"),
                                   &HDRPositionPicker::fromClipboardButtonClicked));
        auto* right = new QHBoxLayout();
        right->setAlignment(Qt::AlignRight);
        right->addWidget(makeButton("Spline_save", tr("tooltip SaveSpline"), &HDRPositionPicker::saveButtonClicked));
        right->addSpacing(8);
        right->addWidget(makeButton("Spline_load", tr("tooltip LoadSpline"), &HDRPositionPicker::loadButtonClicked));
        buttons->addLayout(left);
        buttons->addStretch(1);
        buttons->addLayout(right);
        vbox->addLayout(buttons);
    }
    // The kind is passed as an argument because m_iKind is assigned after this call.
    applyKind(kind);
    m_iKind = kind;
}

HDRPositionPicker::~HDRPositionPicker() {
    // A pick of this picker must not outlive it.
    if ((m_pPipetteButton && m_pPipetteButton->isChecked()) || (m_pPositionButton && m_pPositionButton->isChecked())) {
        // A checked button marks a pick that this picker started, so a pick belonging to another
        // picker is left alone. Besides the release, the mode and the override cursor have to be
        // put back, as both are global to the program.
        if (CGlobalState::IsActive()) {
            CGlobalState::Release();
            g_iPickMode = -1;
            if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        }
    }
}

void HDRPositionPicker::applyKind(int kind) {
    switch (kind) {
    case ePosition:
        // Needs the spin boxes, which the constructor makes for the position and colour kinds. A
        // position uses two of the three and hides the last.
        for (int i = 0; i < 3; ++i) {
            m_pSpinBoxes[i]->setStyleSheet(QLatin1String(kButtonHidingSheet));
            m_pSpinLabels[i]->setStyleSheet(QStringLiteral("font-size: 11px;"));
        }
        m_pStack->setCurrentIndex(0);
        m_pSpinLabels[0]->setText(QStringLiteral(" X:"));
        m_pSpinLabels[1]->setText(QStringLiteral(" Y:"));
        m_pSpinLabels[2]->hide();
        m_pSpinBoxes[2]->hide();
        m_pPositionButton->show();
        break;
    case eLine:
    case eThreePoints:
    case eGeometry:
        m_pStack->hide();
        break;
    case eSpline:
        m_pStack->setCurrentIndex(1);
        break;
    case eColor: {
        m_pStack->setCurrentIndex(0);
        // The pipette with 22, the first label with 20 and three boxes of 40 need 162 pixels plus
        // margins, more than the 120 set for the stack.
        m_pStack->setMinimumWidth(180);
        m_pPipetteButton->show();
        m_pSpinLabels[0]->setText(QStringLiteral(" "));
        m_pSpinLabels[0]->setStyleSheet(QStringLiteral("font-size: 11px;"));
        m_pSpinLabels[1]->hide();
        m_pSpinLabels[2]->hide();
        const char* colours[3] = {"red", "green", "blue"};
        for (int i = 0; i < 3; ++i)
            m_pSpinBoxes[i]->setStyleSheet(
                QStringLiteral("QSpinBox { border-style: solid; border-width: 2px; border-color: %1; } ")
                    .arg(QLatin1String(colours[i])) +
                QLatin1String(kButtonHidingSheet));
        break;
    }
    default:
        break;
    }
}

GUI::CComboBox* HDRPositionPicker::CurrentComboBox() const {
    // May return null when the current category has no combo box in this picker, so callers test
    // the result.
    return m_iSplineCategory == 1 ? m_pEffectComboBox : m_pGradationComboBox;
}

// ---- values ----

void HDRPositionPicker::SetPoint(float x, float y, unsigned index) {
    // The index is unsigned, so a negative number arrives as a huge one and is refused by the same
    // test.
    if (index >= unsigned(kPoints)) return;
    if (m_iKind == eColor) {
        // A colour has one point, so the index plays no further part. The first two floats hold
        // the place on the wheel and the next three the channels derived from it.
        m_afPoints[0] = x;
        m_afPoints[1] = y;
        float r = 0, g = 0, b = 0;
        MP_UI_ColorWheelToRGB(x, y, &r, &g, &b);
        const float c[3] = {r, g, b};
        for (int i = 0; i < 3; ++i) {
            m_afPoints[2 + i] = channel255(c[i]);
            if (m_pSpinBoxes[i]) {
                // Without the block, setValue would run spinboxEditingFinished, which calls
                // SetColor and would replace the wheel position just set by one computed from
                // rounded channels.
                const QSignalBlocker block(m_pSpinBoxes[i]);
                m_pSpinBoxes[i]->setValue(int(std::trunc(c[i] * 255.0f)));
            }
        }
        return;
    }
    m_afPoints[2 * index] = x;
    m_afPoints[2 * index + 1] = y;
    if (m_iKind == ePosition && m_pSpinBoxes[0]) {
        for (int i = 0; i < 2; ++i) {
            QSpinBox* s = m_pSpinBoxes[i];
            const QSignalBlocker block(s);
            // The extra 1 makes the way back exact: value v gives x = v / max, and x * (max + 1)
            // is v + v / max, which truncates to v even after a small rounding error. With a
            // maximum of 1920, x = 0.5 gives 960.5 and so 960; x = 1 gives 1921, which the box
            // limits to 1920.
            s->setValue(int(std::trunc(float(s->maximum() + 1) * (i == 0 ? x : y))));
        }
    }
}

void HDRPositionPicker::SetDefaultPoint(float x, float y, unsigned index) {
    if (index >= unsigned(kPoints)) return;
    // Stored without any effect on the current points, the boxes or the picture; ResetToDefault
    // brings the values into use.
    m_afDefaultPoints[2 * index] = x;
    m_afDefaultPoints[2 * index + 1] = y;
}

void HDRPositionPicker::GetPoints(float* points) const {
    // Copies the whole array whatever the kind, so the target needs room for all points.
    if (points) std::memcpy(points, m_afPoints, sizeof(m_afPoints));
}

void HDRPositionPicker::GetDefaultPoints(float* points) const {
    if (points) std::memcpy(points, m_afDefaultPoints, sizeof(m_afDefaultPoints));
}

void HDRPositionPicker::ResetToDefault(bool redraw) {
    // Goes through SetPoint rather than copying memory, so the spin boxes follow.
    auto copy = [&](int n) {
        for (int i = 0; i < n; ++i) SetPoint(m_afDefaultPoints[2 * i], m_afDefaultPoints[2 * i + 1], unsigned(i));
    };
    switch (m_iKind) {
    case ePosition: copy(1); break;
    case eLine: copy(2); break;
    case eThreePoints: copy(3); break;
    case eSpline: SetSplinePreset(m_iSplineCategory, m_iSplineDefaultPreset); break;
    // Restores from the channels in places 2 to 4; SetColor then computes the wheel position from
    // them.
    case eColor: SetColorF(m_afDefaultPoints[2], m_afDefaultPoints[3], m_afDefaultPoints[4]); break;
    case eGeometry: copy(kPoints); break;
    default: break;
    }
    // A curve is left out because a change of its combo box already redraws through
    // comboBoxIndexChanged.
    if (redraw && m_iKind != eSpline) UpdatePreview();
}

void HDRPositionPicker::SetSplinePreset(int category, int preset) {
    if (m_iKind == eSpline) {
        GUI::CComboBox* selected = category == 0 ? m_pGradationComboBox : m_pEffectComboBox;
        GUI::CComboBox* other = category == 0 ? m_pEffectComboBox : m_pGradationComboBox;
        if (other) {
            other->hide();
            other->setEnabled(false);
        }
        if (selected) {
            // The category must be set before setCurrentIndex: a changed index runs
            // comboBoxIndexChanged at once, and the redraw in there reads the category.
            m_iSplineCategory = category;
            selected->setCurrentIndex(preset);
            m_pStack->setCurrentWidget(selected);
        }
    }
    m_iSplineCategory = category;
    m_iSplineDefaultPreset = preset;
    // Comes last, because the slot run by setCurrentIndex has by then written the preset's points,
    // which become the new defaults.
    std::memcpy(m_afDefaultPoints, m_afPoints, sizeof(m_afPoints));
}

void HDRPositionPicker::SelectMatchingSplinePreset() {
    if (m_iKind != eSpline) return;
    GUI::CComboBox* combo = CurrentComboBox();
    int match = 0;
    float preset[256];
    // Takes the first preset whose 256 values each lie within 0.05 of the current ones. If none
    // fits, the match stays 0, the custom entry.
    for (int p = 1; p <= 11 && match == 0; ++p) {
        Preview::SplinePresetPoints(m_iSplineCategory, p, preset);
        bool all = true;
        for (int i = 0; i < 256 && all; ++i) all = std::fabs(preset[i] - m_afPoints[i]) <= 0.05f;
        if (all) match = p;
    }
    if (combo) {
        // With signals on, the new index would load the exact preset and overwrite points that
        // merely come close to it.
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(match);
    }
}

void HDRPositionPicker::SetColor(int r, int g, int b) {
    if (m_iKind != eColor) return;
    const float c[3] = {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f};
    // Starts at the centre of the wheel, the value used should the conversion leave the outputs
    // alone.
    float x = 0.5f, y = 0.5f;
    MP_UI_RGBToColorWheel(c[0], c[1], c[2], &x, &y);
    m_afPoints[0] = x;
    m_afPoints[1] = y;
    const int v[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        // Keeps the channels as given instead of deriving them from the wheel position, so a typed
        // number does not shift through the conversion there and back.
        m_afPoints[2 + i] = c[i];
        if (m_pSpinBoxes[i]) {
            const QSignalBlocker block(m_pSpinBoxes[i]);
            m_pSpinBoxes[i]->setValue(v[i]);
        }
    }
}

void HDRPositionPicker::SetColorF(float r, float g, float b) {
    // Fractions are cut, not rounded: 0.5 becomes 127, in line with channel255.
    SetColor(int(std::trunc(r * 255.0f)), int(std::trunc(g * 255.0f)), int(std::trunc(b * 255.0f)));
}

void HDRPositionPicker::SetDefaultColor(int r, int g, int b) {
    if (m_iKind != eColor) return;
    const float c[3] = {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f};
    float x = 0.5f, y = 0.5f;
    MP_UI_RGBToColorWheel(c[0], c[1], c[2], &x, &y);
    // The same layout as the current points: wheel position first, then the channels that
    // ResetToDefault reads.
    m_afDefaultPoints[0] = x;
    m_afDefaultPoints[1] = y;
    for (int i = 0; i < 3; ++i) m_afDefaultPoints[2 + i] = c[i];
}

void HDRPositionPicker::SetDefaultColorF(float r, float g, float b) {
    SetDefaultColor(int(std::trunc(r * 255.0f)), int(std::trunc(g * 255.0f)), int(std::trunc(b * 255.0f)));
}

void HDRPositionPicker::SetGeometryShape(float type, float p1, float p2, float p3, float p4, float p5, float p6,
                                         float p7, unsigned shape) {
    // A shape takes eight floats, stored as four neighbouring points: shape 3 fills points 12 to
    // 15, which are floats 24 to 31. With 32 shapes the last float is number 255. This holds for
    // kinds where SetPoint honours the index.
    if (shape >= 32u) return;
    SetPoint(type, p1, 4 * shape);
    SetPoint(p2, p3, 4 * shape + 1);
    SetPoint(p4, p5, 4 * shape + 2);
    SetPoint(p6, p7, 4 * shape + 3);
}

void HDRPositionPicker::GetGeometryShape(float* type, float* p1, float* p2, float* p3, float* p4, float* p5,
                                         float* p6, float* p7, unsigned shape) const {
    if (shape >= 32u) return;
    // Reads the eight floats in the order SetGeometryShape wrote them. A null output is skipped,
    // so a caller may ask for single values.
    float* outs[8] = {type, p1, p2, p3, p4, p5, p6, p7};
    for (int i = 0; i < 8; ++i)
        if (outs[i]) *outs[i] = m_afPoints[8 * shape + i];
}

void HDRPositionPicker::AdaptToSeries() {
    CExposureSeries* series = CExposureSeries::GetCurrent();
    // Also keeps the division by the width below from meeting a zero.
    if (!series || series->m_iWidth <= 0 || series->m_iHeight <= 0) return;
    if (m_iKind == ePosition && m_pSpinBoxes[0]) {
        m_pSpinBoxes[0]->setMaximum(series->m_iWidth);
        m_pSpinBoxes[1]->setMaximum(series->m_iHeight);
    }
    if (m_pLabel) {
        // The label takes the proportions of the image within limits. A 6000 x 4000 image gives
        // 155, raised to 174.75, three quarters of the width, and cut to 174; a square or upright
        // one gets the full 233.
        const float h = std::trunc(float(series->m_iHeight) / float(series->m_iWidth) * 233.0f);
        m_pLabel->setFixedHeight(int(std::trunc(std::clamp(h, 174.75f, 233.0f))));
    }
}

void HDRPositionPicker::UpdatePreview() {
    if (!m_pLabel) return;
    const int w = m_pLabel->width(), h = m_pLabel->height();
    if (w <= 0 || h <= 0) return;
    const uint16_t* image = nullptr;
    int iw = 0, ih = 0;
    if (m_iKind >= ePosition && m_iKind <= eSpline) {
        if (CExposureSeries* series = CExposureSeries::GetCurrent()) {
            image = series->GetPreviewImage();
            iw = series->m_iPreviewWidth;
            ih = series->m_iPreviewHeight;
            // Without a usable size the image counts as missing, and the illustration is drawn
            // from the points alone.
            if (iw <= 0 || ih <= 0) image = nullptr;
        }
    }
    std::vector<uint32_t> buffer(size_t(w) * size_t(h), 0u);
    const int grey = 0x2e00;
    // The picture is drawn into one 32-bit value per label pixel. A result other than 0 leaves the
    // previous picture on the label. The two flags after the greys are opposites: one is set
    // without an image, the other with one.
    if (MP_UI_RenderPickerIllustration(iw, ih, image, w, h, buffer.data(), m_afPoints, grey, grey, grey,
                                       image ? 0 : 1, image ? 1 : 0, m_iKind == ePosition, m_iKind == eLine,
                                       m_iKind == eThreePoints, m_iKind == eSpline, m_iKind == eColor,
                                       m_iPositionType, m_iSplineColor, m_iSplineCategory == 0 ? 1 : 0) != 0)
        return;
    // The QImage refers to the vector's memory, so the pixmap has to be made while the buffer is
    // still in scope.
    QImage picture(reinterpret_cast<const uchar*>(buffer.data()), w, h, w * 4, QImage::Format_ARGB32);
    GUI::SThreadSafePixmap pixmap(&picture);
    m_pLabel->setPixmap(pixmap.m_Pixmap);
}

void HDRPositionPicker::showEvent(QShowEvent* event) {
    // A theme without the box colour leaves the page as it is.
    const QString sheet =
        GUI::FrameHost().ReplaceStyleTags(QStringLiteral(".QWidget { background-color: #STYLE_BOXCOLOR+1; }"));
    if (!sheet.contains(QLatin1String("STYLE_"))) m_pButtonPage->setStyleSheet(sheet);
    // The size is adjusted at the first show, when the style is set, and not again later.
    if (!m_bAdjusted) {
        m_bAdjusted = true;
        adjustSize();
    }
    QWidget::showEvent(event);
}

// ---- editing in the illustration ----

void HDRPositionPicker::constrain(float& x, float& y, int i) const {
    // These helpers read the stored points, that is the state before the move. Falling back to
    // px(i) and py(i) therefore means that the point stays where it was.
    auto px = [&](int k) { return m_afPoints[2 * k]; };
    auto py = [&](int k) { return m_afPoints[2 * k + 1]; };
    auto near = [&](int k) { return std::hypot(x - px(k), y - py(k)) <= 0.05f; };
    switch (m_iKind) {
    case eColor: {
        const float r = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f));
        // A place outside the wheel is pulled to its rim in the same direction: (1, 1) lies about
        // 0.707 from the centre and becomes about (0.854, 0.854).
        if (r > 0.5f) {
            x = (x - 0.5f) / r * 0.5f + 0.5f;
            y = (y - 0.5f) / r * 0.5f + 0.5f;
        }
        break;
    }
    case eLine:
        // Keeps the two ends of the line more than 0.05 apart by refusing the move, so the line
        // does not shrink to a point.
        if (i >= 0 && i < 2 && near(1 - i)) {
            x = px(i);
            y = py(i);
        }
        break;
    case eThreePoints:
        // The remainder picks the two other points: for i = 2 these are 0 and 1.
        if (i >= 0 && i < 3 && (near((i + 1) % 3) || near((i + 2) % 3))) {
            x = px(i);
            y = py(i);
        }
        break;
    case eSpline:
        // An inner curve point may not come closer than 0.05 in x to a neighbour; with the left
        // one at 0.2, an x of 0.23 is refused and the old x kept. The y still follows the mouse.
        // The order of the points thus stays fixed, and the ends keep x = 0 and x = 1.
        if (i > 0 && i <= 5 && x < px(i - 1) + 0.05f) x = px(i);
        if (i >= 0 && i < 5 && x > px(i + 1) - 0.05f) x = px(i);
        if (i == 0) x = 0.0f;
        if (i == 5) x = 1.0f;
        break;
    default:
        break;
    }
}

void HDRPositionPicker::mouseMove(f32 x, f32 y) {
    // The grabbed point is found anew on every hover and stays valid through the drag that
    // follows. That is why lines, triangles and curves need no handling in mousePress.
    m_iGrabbed = -1;
    if (!m_pLabel) return;
    int n = 0;
    switch (m_iKind) {
    case ePosition:
    case eColor: n = 1; break;
    case eLine: n = 2; break;
    case eThreePoints: n = 3; break;
    case eSpline: n = 6; break;
    case eGeometry: n = kPoints; break;
    default: break;
    }
    // A point reacts within 6 pixels in each direction; on a label 233 wide that is about 0.026 of
    // the width.
    const float dx = 6.0f / float(std::max(1, m_pLabel->width()));
    const float dy = 6.0f / float(std::max(1, m_pLabel->height()));
    for (int i = 0; i < n; ++i) {
        const float px = m_afPoints[2 * i];
        // Curve values grow upwards while label positions count downwards, so y is mirrored for
        // the comparison.
        const float py = m_iKind == eSpline ? 1.0f - m_afPoints[2 * i + 1] : m_afPoints[2 * i + 1];
        // Where points overlap, the one with the lowest index is taken.
        if (px - dx < x && x < px + dx && py - dy < y && y < py + dy) {
            m_iGrabbed = i;
            break;
        }
    }
    if (m_iGrabbed >= 0) m_pLabel->unsetCursor();
}

void HDRPositionPicker::mousePress(f32 x, f32 y) {
    // For a single point the press itself sets the value, and the point jumps to the mouse. The
    // other kinds wait for a drag.
    if (m_iKind != ePosition && m_iKind != eColor) return;
    float cx = x, cy = y;
    constrain(cx, cy, 0);
    SetPoint(cx, cy, 0);
    UpdatePreview();
    mouseMove(x, y);
    // After a click outside the wheel the point sits on the rim, away from the mouse, and the hit
    // test would miss it. Grabbing it here lets the drag and the final valueUpdated work all the
    // same.
    if (m_iKind == eColor) m_iGrabbed = 0;
}

void HDRPositionPicker::mouseDrag(f32 x, f32 y) {
    if (m_iGrabbed < 0) return;
    const int i = m_iGrabbed;
    // Turns the label's downward y into the upward curve value before it is limited and stored.
    if (m_iKind == eSpline) y = 1.0f - y;
    const float oldX = m_afPoints[2 * i], oldY = m_afPoints[2 * i + 1];
    float cx = x, cy = y;
    constrain(cx, cy, i);
    SetPoint(cx, cy, unsigned(i));
    UpdatePreview();
    // A moved curve no longer matches its preset name, so the combo box goes to the custom entry.
    if (m_iKind == eSpline && (x != oldX || y != oldY)) setAllComboBoxesCustom();
}

void HDRPositionPicker::mouseRelease(f32, f32) {
    // Listeners hear of a drag once, at its end; while it lasts only the illustration is redrawn.
    // A release without a grabbed point reports nothing.
    if (m_iGrabbed >= 0) emit valueUpdated();
}

void HDRPositionPicker::setAllComboBoxesCustom() {
    // Index 0 makes comboBoxIndexChanged return early, so the points stay as they are. One of the
    // two pointers is null here.
    for (GUI::CComboBox* c : {m_pGradationComboBox, m_pEffectComboBox})
        if (c) c->setCurrentIndex(0);
}

// ---- spin boxes and presets ----

void HDRPositionPicker::spinboxEditingFinished() {
    QObject* s = sender();
    if (m_iKind == ePosition) {
        float x = m_afPoints[0], y = m_afPoints[1];
        bool changed = false;
        if (s && s == m_pSpinBoxes[0]) {
            // The sender tells which axis was edited, and the other keeps its stored fraction
            // instead of being rounded to its box. With a maximum of 1920, 960 gives 0.5.
            x = float(m_pSpinBoxes[0]->value()) / float(std::max(1, m_pSpinBoxes[0]->maximum()));
            changed = true;
        } else if (s && s == m_pSpinBoxes[1]) {
            y = float(m_pSpinBoxes[1]->value()) / float(std::max(1, m_pSpinBoxes[1]->maximum()));
            changed = true;
        }
        if (changed) {
            constrain(x, y, 0);
            SetPoint(x, y, 0);
            UpdatePreview();
        }
        emit valueUpdated();
    } else if (m_iKind == eColor) {
        if (s && (s == m_pSpinBoxes[0] || s == m_pSpinBoxes[1] || s == m_pSpinBoxes[2])) {
            // SetColor needs all three channels at once, so the two unedited boxes are read as
            // well.
            SetColor(m_pSpinBoxes[0]->value(), m_pSpinBoxes[1]->value(), m_pSpinBoxes[2]->value());
            UpdatePreview();
        }
        emit valueUpdated();
    }
}

void HDRPositionPicker::comboBoxIndexChanged(int index) {
    if (m_iKind != eSpline) return;
    QObject* s = sender();
    int category = -1;
    if (s && s == m_pGradationComboBox) category = 0;
    if (s && s == m_pEffectComboBox) category = 1;
    if (category >= 0) {
        // The custom entry has no points of its own: the present curve stays, and nothing is
        // redrawn or reported.
        if (index == 0) return;
        float points[256];
        // Copies the whole array, zeros included, so nothing of an earlier curve is left behind
        // the six points.
        if (Preview::SplinePresetPoints(category, index, points))
            for (int i = 0; i < kPoints; ++i) SetPoint(points[2 * i], points[2 * i + 1], unsigned(i));
    }
    UpdatePreview();
    emit valueUpdated();
}

// ---- the pick ----

void HDRPositionPicker::pipetteButtonClicked() {
    if (!m_pPipetteButton) return;
    // Set when a pick ended with the mouse over this button. The click that follows from that has
    // already toggled the button on again; it is switched off here, otherwise ending the pick
    // would start the next one.
    if (m_bPipetteEndedUnderMouse) {
        m_bPipetteEndedUnderMouse = false;
        m_pPipetteButton->setChecked(false);
        return;
    }
    if (m_pPipetteButton->isChecked()) CGlobalState::Start(this);
}

void HDRPositionPicker::OnPositionButtonClicked() {
    if (!m_pPositionButton) return;
    // The same treatment as for the pipette, with a flag of its own, so that one button does not
    // swallow a click on the other.
    if (m_bPositionEndedUnderMouse) {
        m_bPositionEndedUnderMouse = false;
        m_pPositionButton->setChecked(false);
        return;
    }
    if (m_pPositionButton->isChecked()) CGlobalState::Start(this);
}

void HDRPositionPicker::OnGlobalStateBegin() {
    // Drops a press remembered from an earlier pick; otherwise a stray release would be let
    // through.
    m_bPickPressed = false;
    // The checked button tells which pick is starting, so it must still be checked at this point.
    if (m_pPipetteButton && m_pPipetteButton->isChecked()) {
        QApplication::setOverrideCursor(g_CursorPipette);
        g_iPickMode = 4;
    } else if (m_pPositionButton && m_pPositionButton->isChecked()) {
        QApplication::setOverrideCursor(g_CursorCross);
        g_iPickMode = 0;
    }
}

bool HDRPositionPicker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        QLabel* preview = reinterpret_cast<QLabel*>(g_pPreviewLabel);
        // Returning true swallows the event. During a pick a left press on the preview label gets
        // through, and presses elsewhere do not operate the rest of the window.
        if (me->button() != Qt::LeftButton || !preview || watched != static_cast<QObject*>(preview)) return true;
        m_bPickPressed = true;
        if (m_iKind == eColor) {
            const QPixmap pm = preview->pixmap();
            if (!pm.isNull() && preview->width() > 0) {
                // The pixmap may be larger than the label that shows it. With 1200 pixels on a
                // label 600 wide the factor is 2, and a click at (100, 50) reads pixel (200, 100).
                // The one factor serves both axes, so label and pixmap must share their
                // proportions.
                const float s = float(pm.width()) / float(preview->width());
                const QPoint p = me->position().toPoint();
                const QImage img = pm.toImage();
                const int px = int(std::trunc(float(p.x()) * s)), py = int(std::trunc(float(p.y()) * s));
                // A click beside the picture gives no colour and changes nothing.
                if (img.valid(px, py)) {
                    const QColor c = img.pixelColor(px, py);
                    SetColor(c.red(), c.green(), c.blue());
                    UpdatePreview();
                    emit valueUpdated();
                }
            }
        } else if (m_iKind == ePosition) {
            const int w = preview->width(), h = preview->height();
            if (w > 0 && h > 0) {
                // The position is stored as a fraction of the label, so it holds for other image
                // and zoom sizes.
                float x = std::clamp(float(me->position().x()) / float(w), 0.0f, 1.0f);
                float y = std::clamp(float(me->position().y()) / float(h), 0.0f, 1.0f);
                constrain(x, y, 0);
                SetPoint(x, y, 0);
                UpdatePreview();
                emit valueUpdated();
            }
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        // Lets through the release that belongs to an accepted press, so the label sees a complete
        // click; other releases are swallowed.
        if (m_bPickPressed) {
            m_bPickPressed = false;
            return false;
        }
        return true;
    default:
        return true;
    }
}

void HDRPositionPicker::OnGlobalStateEnd() {
    if (m_pPipetteButton) {
        // Recorded before the button is unchecked, for the click handler to read if the mouse is
        // over the button. Unchecking by setChecked emits no clicked signal and so does not start
        // anything.
        m_bPipetteEndedUnderMouse = m_pPipetteButton->isVisible() && m_pPipetteButton->underMouse();
        if (m_pPipetteButton->isChecked()) m_pPipetteButton->setChecked(false);
    }
    if (m_pPositionButton) {
        m_bPositionEndedUnderMouse = m_pPositionButton->isVisible() && m_pPositionButton->underMouse();
        if (m_pPositionButton->isChecked()) m_pPositionButton->setChecked(false);
    }
    g_iPickMode = -1;
    // Override cursors form a stack; the test avoids taking one off when none is set.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// ---- curve files ----

QString HDRPositionPicker::CurveClipboardPath() {
    // The exchange between curve editors runs through a file in the user folder, not through the
    // system clipboard.
    return GUI::FrameHost().getUserFolder() + QStringLiteral("spline.ini");
}

void HDRPositionPicker::SaveCurve(const QString& path) const {
    kf::files::UpdateIniFile(path, [this](QSettings& ini) {
        // Keys count from 1 while the points count from 0: x1 and y1 are point 0. The y values are
        // written as stored, growing upwards.
        for (int i = 1; i <= 6; ++i) {
            const float x = m_afPoints[2 * (i - 1)], y = m_afPoints[2 * (i - 1) + 1];
            ini.setValue(QStringLiteral("x%1").arg(i), QVariant::fromValue(x));
            ini.setValue(QStringLiteral("y%1").arg(i), QVariant::fromValue(y));
            std::printf("x%d: %g - y%d: %g\n", i, double(x), i, double(y));
        }
        std::fflush(stdout);
    });
}

void HDRPositionPicker::LoadCurve(const QString& path) {
    const kf::platform::CBoundedSettings file(path);
    const QSettings& ini = file.settings();
    float pts[12];
    // Starts from the current points, so a pair the file lacks keeps its old place.
    std::memcpy(pts, m_afPoints, sizeof(pts));
    bool any = false;
    for (int i = 1; i <= 6; ++i) {
        const QString kx = QStringLiteral("x%1").arg(i), ky = QStringLiteral("y%1").arg(i);
        // A pair counts when both keys are there; half a point is ignored.
        if (!ini.contains(kx) || !ini.contains(ky)) continue;
        bool okX = false, okY = false;
        // The conversion also accepts words such as "nan" and "inf" as numbers, hence the
        // additional test for finite values.
        const float x = ini.value(kx).toFloat(&okX);
        const float y = ini.value(ky).toFloat(&okY);
        // A value that is not a number leaves its point as it was.
        if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y)) {
            std::printf("Curve file %s: pair %d ignored (not a number)\n", path.toLocal8Bit().constData(), i);
            continue;
        }
        pts[2 * (i - 1)] = x;
        pts[2 * (i - 1) + 1] = y;
        any = true;
    }
    if (any) {
        // The file comes from outside: out-of-range, unordered or crowded
        // points would reach the curve operator's spline, which divides by
        // the x gaps.
        float before[12];
        // Kept to tell whether the repair changed something; it serves the message alone.
        std::memcpy(before, pts, sizeof(before));
        // Works on all six points together, because a pair from the file can clash with one kept
        // from the current curve.
        Preview::RepairSplinePoints(pts, m_afPoints);
        if (std::memcmp(before, pts, sizeof(before)) != 0) {
            std::printf("Curve file %s: points repaired\n", path.toLocal8Bit().constData());
        }
        for (int i = 0; i < 6; ++i) SetPoint(pts[2 * i], pts[2 * i + 1], unsigned(i));
    }
    std::fflush(stdout);
    // Comes after the points are set; it changes the name shown and leaves the curve alone.
    setAllComboBoxesCustom();
}

void HDRPositionPicker::loadCurveFile(const QString& path) {
    // LoadCurve neither redraws nor reports, so both follow here, for the user folder's curve and
    // for a chosen file alike.
    LoadCurve(path);
    UpdatePreview();
    emit valueUpdated();
}

void HDRPositionPicker::toClipboardButtonClicked() { SaveCurve(CurveClipboardPath()); }

void HDRPositionPicker::fromClipboardButtonClicked() { loadCurveFile(CurveClipboardPath()); }

void HDRPositionPicker::saveButtonClicked() {
    const QString path = Preview::ViewerHost().GetSaveCurveFileName();
    // An empty name means that no file was chosen, and nothing is written.
    if (!path.isEmpty()) SaveCurve(path);
}

void HDRPositionPicker::loadButtonClicked() {
    const QString path = Preview::ViewerHost().GetOpenCurveFileName();
    // Likewise an empty name leaves the curve as it is and sends no valueUpdated.
    if (!path.isEmpty()) loadCurveFile(path);
}
