/*
 * Runs the modal crop dialog, from its rows of controls to the result handed back to the caller.
 * The controls write into m_CropData or m_AspectRatio and then call Update(), which renders the
 * image for the view and brings the controls in line with the new state. Ratio changes also drop
 * the current frame, so that the next rendering places a new one. Show() runs the dialog and
 * copies the outcome only after acceptance; showEvent() starts each showing from a full Reset().
 * The view must exist before Reset() runs, because both the selection and the view are cleared
 * there.
 */
#include "dialogs/crop/crop_window.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <optional>

#include "core/views_compare.h"
#include "files/crop_caption.h"
#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "gui/icons.h"
#include "gui/log.h"
#include "gui/shortcut_manager.h"

namespace {

// Process-wide replacement for the real screen size; an empty optional means Qt is asked. It is
// returned by reference so that SetScreenSize() can write through it. The constructor reads the
// size once, so a change affects only windows built later.
std::optional<QSize>& screenOverride() {
    static std::optional<QSize> size;
    return size;
}

// Must equal the context in the QT_TRANSLATE_NOOP entries below, or the lookups in Tr() find no
// translation and show the bare key.
const char* const kContext = "CCropWindow";
// Taken from the enum, because SetUpAspectRatios() uses the ids 0 to kPresetCount - 1 both as
// preset indexes and as ERatios values.
constexpr int kPresetCount = CAspectRatio::eCount;

// Every text the window shows, for the translation tools.
[[maybe_unused]] const char* const kTexts[] = {
    QT_TRANSLATE_NOOP("CCropWindow", "Crop Window Title"),
    QT_TRANSLATE_NOOP("CCropWindow", "Crop Window Exposure Series Title"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Reset Aspect Ratio"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Aspect Ratio"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Aspect Ratio Value A"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Aspect Ratio Value B"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Helplines None"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Helplines GoldenerSchnitt"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Helplines Drittel"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Helplines GoldenSpiral"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Center Marking"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Helplines GoldenSpiral FlipX"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Helplines GoldenSpiral FlipY"),
    QT_TRANSLATE_NOOP("CCropWindow", "Texteingabe"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window SubTitle"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Background"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Font Small"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Font Normal"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Font Large"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Position Bottom"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Position Top"),
    QT_TRANSLATE_NOOP("CCropWindow", "Reset"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Reset"),
    QT_TRANSLATE_NOOP("CCropWindow", "Speichern"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Speichern"),
    QT_TRANSLATE_NOOP("CCropWindow", "Übernehmen"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Exposure Series Übernehmen"),
    QT_TRANSLATE_NOOP("CCropWindow", "Abbrechen"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Abbrechen"),
    QT_TRANSLATE_NOOP("CCropWindow", "tooltip Crop Window Exposure Series Abbrechen"),
    QT_TRANSLATE_NOOP("CCropWindow", "(hoch)"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Free"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Free_AB_Fixed"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Free_AB"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Foto"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Mittelformat_Kleinst"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Mittelformat_Klassisch"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Mittelformat_Rechteckig"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Mittelformat_Gross"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Pocket_Film"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Instamatic_Filme"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Kleinbild_Halbformate"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Minox_Filme"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Portraet"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Din_A4"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Din_B4"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Din_C4"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Din_D4"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Goldener_Schnitt"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Postkarte"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Postkarte_Gross"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Postkarte_US"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Postkarte_US_Gross"),
    QT_TRANSLATE_NOOP("CCropWindow", "ItemDesc_Aspect_Monitor"),
};

// Shrinks the step buttons of the two value fields to nothing, so that they look like plain entry
// fields. Stepping by arrow keys still works and ends in the same valueChanged signal as typing.
const QString kValueSheet = QStringLiteral(
    "QDoubleSpinBox::up-button { width: 0px; height: 0px; } QDoubleSpinBox::down-button { width: 0px; height: 0px; }");

// The static keeps the registration to one run, however many windows are built.
int metaTypeOfRatios() {
    static const int id = qRegisterMetaType<CAspectRatio::ERatios>("CAspectRatio::ERatios");
    return id;
}

// The icon's name also becomes the object name, so two buttons with the same icon could not be
// told apart by findChild(). The parent owns the button.
QPushButton* iconButtonCropWindow(QWidget* parent, const char* icon, const QString& tooltip, int w, int h, bool checkable) {
    auto* b = new QPushButton(parent);
    b->setIcon(GUI::ThemeIcon(QLatin1String(icon)));
    b->setToolTip(tooltip);
    b->setFixedSize(w, h);
    b->setCheckable(checkable);
    b->setObjectName(QLatin1String(icon));
    return b;
}

}  // namespace

// ---- screen and handle size ----

void CCropWindow::SetScreenSize(const QSize& size) {
    // QSize counts as empty as soon as one side is zero or less, so such a size removes the
    // override instead of being stored.
    if (size.isEmpty()) screenOverride().reset();
    else screenOverride() = size;
}

// The override wins over the primary screen. With neither, 1280 x 800 keeps the size calculations
// in the constructor above zero.
QSize CCropWindow::ScreenSize() {
    if (screenOverride()) return *screenOverride();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1280, 800);
}

int CCropWindow::HandleSizeFor(int screenWidth) {
    // Scales 3 pixels at a width of 1440 in proportion and never goes below 3: 1920 gives 4, 2560
    // gives 5.33 and so 5, and 1280 gives 2.67, which ends at 3.
    return std::max(Helper::Round(float(screenWidth) / 1440.0f * 3.0f), 3);
}

// ---- construction ----

QString CCropWindow::Tr(const char* key) const { return QCoreApplication::translate(kContext, key); }

// The tags make Qt treat the tooltip as rich text, which it wraps over several lines. The
// translated text goes in as it is, so markup inside a translation takes effect.
QString CCropWindow::Tooltip(const char* key) const {
    return QStringLiteral("<H4><p>") + Tr(key) + QStringLiteral("</p></H4><p></p>");
}

// A mode other than 1 counts as 0. The image source is kept as a callable and asked again at each
// rendering, so the window holds no image of its own.
CCropWindow::CCropWindow(QWidget* parent, int windowMode, ImageSource currentImage)
    : GUI::CDialog(parent), m_iWindowMode(windowMode == 1 ? 1 : 0), m_CurrentImage(std::move(currentImage)) {
    metaTypeOfRatios();
    m_AspectRatio.SetFree();
    const QSize screen = ScreenSize();
    // The dialog takes 80 percent of each screen side, cut to whole pixels: 1920 x 1080 gives 1536
    // x 864.
    const int w = int(float(screen.width()) * 0.8f), h = int(float(screen.height()) * 0.8f);
    m_iHandleSize = HandleSizeFor(screen.width());

    // CustomizeWindowHint switches off the default decorations, so only the title and the close
    // button named here remain. The size is fixed because the view's layout and the caption
    // field's width are derived from it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(w, h);
    setWindowTitle(Tr(m_iWindowMode == 1 ? "Crop Window Exposure Series Title" : "Crop Window Title"));

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    BuildAspectRow(layout);
    // The view gets pointers to the crop record and the ratio, not copies, so what the slots write
    // there is seen without being passed on. The handle size has to be known by now.
    m_pView = new CCropLabel(this, m_iHandleSize, &m_CropData, &m_AspectRatio);
    // The stretch factor gives the view the height the three control rows leave over.
    layout->addWidget(m_pView, 1);
    connect(m_pView, &CCropLabel::SigUpdate, this, &CCropWindow::OnUpdate);
    BuildCaptionRow(layout);
    BuildButtonRow(layout);
    // The window is still hidden and the selection disabled here, so this pass only puts the
    // controls into a defined state with a single preset. showEvent() repeats it once the image
    // size is known.
    Reset();
}

CCropWindow::~CCropWindow() { m_ViewBuffer.Destroy(); }

void CCropWindow::BuildAspectRow(QVBoxLayout* layout) {
    // Expanding spacers at both ends keep the row centred. Handlers connected here use the view,
    // which is built after this row, so nothing in this method may trigger them.
    auto* row = new QHBoxLayout();
    row->addSpacerItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pAspectReset = iconButtonCropWindow(this, "CropFormatReset", Tooltip("tooltip Crop Window Reset Aspect Ratio"), 22, 22, false);
    connect(m_pAspectReset, &QPushButton::clicked, this, &CCropWindow::OnAspectReset);
    row->addWidget(m_pAspectReset);

    m_pAspectList = new GUI::CComboBox(this);
    m_pAspectList->setObjectName(QStringLiteral("aspect_presets"));
    m_pAspectList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pAspectList->setMaxVisibleItems(30);
    m_pAspectList->setToolTip(Tooltip("tooltip Crop Window Aspect Ratio"));
    connect(m_pAspectList, qOverload<int>(&QComboBox::currentIndexChanged), this, &CCropWindow::OnAspectSelected);
    row->addWidget(m_pAspectList);

    // Builds one of the two ratio fields; id 0 is A and 1 is B, and tells the handler which of
    // them was edited. The connection comes last, because setRange() may move the value and would
    // otherwise call the handler before the view exists.
    auto valueField = [this](const char* tooltip, const char* name, int id) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setFixedHeight(22);
        box->setDecimals(2);
        box->setRange(CAspectRatio::kMinValue, CAspectRatio::kMaxValue);
        // With tracking on, each keystroke that gives a valid number emits valueChanged, so the
        // frame follows while the user is still typing.
        box->setKeyboardTracking(true);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setStyleSheet(kValueSheet);
        box->setToolTip(Tooltip(tooltip));
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this, id] { OnAspectValueChanged(id); });
        return box;
    };
    m_pValueA = valueField("tooltip Crop Window Aspect Ratio Value A", "value_a", 0);
    row->addWidget(m_pValueA);
    m_pValueSeparator = new QLabel(QStringLiteral(":"), this);
    row->addWidget(m_pValueSeparator);
    m_pValueB = valueField("tooltip Crop Window Aspect Ratio Value B", "value_b", 1);
    row->addWidget(m_pValueB);
    // The gap gives way first on a small screen, before the presets' names.
    row->addSpacerItem(new QSpacerItem(75, 10, QSizePolicy::Preferred, QSizePolicy::Minimum));

    // Exclusive, so one guide type is chosen at a time. The ids 0 to 3 follow the order of the two
    // arrays below and are the cases of OnHelperChanged(); reordering one means changing all.
    m_pGuideGroup = new QButtonGroup(this);
    m_pGuideGroup->setExclusive(true);
    const char* guideIcons[4] = {"CropHelplines_None", "CropHelplines_GoldenerSchnitt", "CropHelplines_Drittel",
                                 "CropHelplines_GoldenSpiral"};
    const char* guideTips[4] = {"tooltip Crop Window Helplines None", "tooltip Crop Window Helplines GoldenerSchnitt",
                                "tooltip Crop Window Helplines Drittel", "tooltip Crop Window Helplines GoldenSpiral"};
    for (int id = 0; id < 4; ++id) {
        QPushButton* b = iconButtonCropWindow(this, guideIcons[id], Tooltip(guideTips[id]), 35, 26, true);
        m_pGuideGroup->addButton(b, id);
        row->addWidget(b);
    }
    // idPressed comes from user presses, not from setChecked(), so Reset() can select a button
    // without running the slot. The toggle buttons below use toggled, which setChecked() does emit
    // when the state changes.
    connect(m_pGuideGroup, &QButtonGroup::idPressed, this, &CCropWindow::OnHelperChanged);
    row->addSpacing(20);
    m_pCenterMark = iconButtonCropWindow(this, "CropHelpLines_Center", Tooltip("tooltip Crop Window Center Marking"), 26, 26, true);
    connect(m_pCenterMark, &QPushButton::toggled, this, &CCropWindow::OnEnableCenter);
    row->addWidget(m_pCenterMark);
    m_pFlipX = iconButtonCropWindow(this, "CropHelplines_flipX", Tooltip("tooltip Crop Window Helplines GoldenSpiral FlipX"), 26,
                          26, true);
    connect(m_pFlipX, &QPushButton::toggled, this, &CCropWindow::OnHelperFlipX);
    row->addWidget(m_pFlipX);
    m_pFlipY = iconButtonCropWindow(this, "CropHelplines_flipY", Tooltip("tooltip Crop Window Helplines GoldenSpiral FlipY"), 26,
                          26, true);
    connect(m_pFlipY, &QPushButton::toggled, this, &CCropWindow::OnHelperFlipY);
    row->addWidget(m_pFlipY);
    row->addSpacerItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
}

void CCropWindow::BuildCaptionRow(QVBoxLayout* layout) {
    // A widget of its own, not just a layout, so that the whole row can be hidden with one call.
    m_pCaptionRow = new QWidget(this);
    m_pCaptionRow->setObjectName(QStringLiteral("caption_row"));
    auto* row = new QHBoxLayout(m_pCaptionRow);
    row->setContentsMargins(0, 0, 0, 4);
    auto* label = new QLabel(Tr("Texteingabe"), m_pCaptionRow);
    label->setFixedWidth(90);
    row->addWidget(label);
    m_pCaptionText = new QLineEdit(m_pCaptionRow);
    m_pCaptionText->setObjectName(QStringLiteral("caption_text"));
    // Half the dialog's width, which is valid here because the constructor fixes the size before
    // it builds the rows.
    m_pCaptionText->setFixedSize(width() / 2, 26);
    m_pCaptionText->setMaxLength(1000);
    m_pCaptionText->setToolTip(Tooltip("tooltip Crop Window SubTitle"));
    connect(m_pCaptionText, &QLineEdit::textChanged, this, &CCropWindow::OnSubTitleChanged);
    row->addWidget(m_pCaptionText);
    row->addStretch();
    m_pBackground = iconButtonCropWindow(m_pCaptionRow, "CropTextBackground", Tooltip("tooltip Crop Window Background"), 26, 26, true);
    m_pBackground->setChecked(false);
    connect(m_pBackground, &QPushButton::toggled, this, &CCropWindow::OnBackgroundChanged);
    row->addWidget(m_pBackground);

    m_pSizeGroup = new QButtonGroup(this);
    const char* sizeIcons[3] = {"CropTextSmall", "CropTextMedium", "CropTextLarge"};
    const char* sizeTips[3] = {"tooltip Crop Window Font Small", "tooltip Crop Window Font Normal",
                               "tooltip Crop Window Font Large"};
    for (int id = 0; id < 3; ++id) {
        QPushButton* b = iconButtonCropWindow(m_pCaptionRow, sizeIcons[id], Tooltip(sizeTips[id]), 26, 26, true);
        m_pSizeGroup->addButton(b, id);
        row->addWidget(b);
    }
    connect(m_pSizeGroup, &QButtonGroup::idPressed, this, &CCropWindow::OnSizeChanged);

    // Id 0 is bottom and 1 is top, the order OnPositionChanged() and Reset() rely on.
    m_pPositionGroup = new QButtonGroup(this);
    const char* posIcons[2] = {"CropTextBottom", "CropTextTop"};
    const char* posTips[2] = {"tooltip Crop Window Position Bottom", "tooltip Crop Window Position Top"};
    for (int id = 0; id < 2; ++id) {
        QPushButton* b = iconButtonCropWindow(m_pCaptionRow, posIcons[id], Tooltip(posTips[id]), 26, 26, true);
        m_pPositionGroup->addButton(b, id);
        row->addWidget(b);
    }
    connect(m_pPositionGroup, &QButtonGroup::idPressed, this, &CCropWindow::OnPositionChanged);
    layout->addWidget(m_pCaptionRow);
    // The row is built in mode 1 as well and only hidden, because Reset() uses its controls in
    // both modes.
    if (m_iWindowMode == 1) m_pCaptionRow->setVisible(false);
}

void CCropWindow::BuildButtonRow(QVBoxLayout* layout) {
    auto* row = new QHBoxLayout();
    row->addSpacing(6);
    // Shared look of the three bottom buttons, apart from text, tooltip and object name.
    auto button = [this](const char* text, const char* tip, const char* name) {
        auto* b = new QPushButton(Tr(text), this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(Tooltip(tip));
        // The width grows with a longer translation; the height stays.
        b->setMinimumWidth(76);
        b->setFixedHeight(34);
        // Push buttons in a dialog are auto-default unless told otherwise. Switching that off
        // keeps Enter in the caption or a ratio field from saving or discarding the crop.
        b->setAutoDefault(false);
        return b;
    };
    m_pResetButton = button("Reset", "tooltip Crop Window Reset", "crop_reset");
    connect(m_pResetButton, &QPushButton::clicked, this, &CCropWindow::OnResetClicked);
    row->addWidget(m_pResetButton, 1, Qt::AlignLeft);
    // Only the texts and tooltips depend on the mode; the object names and the slots stay the
    // same.
    if (m_iWindowMode == 1) {
        m_pAcceptButton = button("Übernehmen", "tooltip Crop Window Exposure Series Übernehmen", "crop_accept");
        m_pCancelButton = button("Abbrechen", "tooltip Crop Window Exposure Series Abbrechen", "crop_cancel");
    } else {
        m_pAcceptButton = button("Speichern", "tooltip Crop Window Speichern", "crop_accept");
        m_pCancelButton = button("Abbrechen", "tooltip Crop Window Abbrechen", "crop_cancel");
    }
    connect(m_pAcceptButton, &QPushButton::clicked, this, &CCropWindow::OnAccept);
    connect(m_pCancelButton, &QPushButton::clicked, this, &CCropWindow::OnReject);
    row->addWidget(m_pAcceptButton, 1, Qt::AlignRight);
    row->addWidget(m_pCancelButton, 0, Qt::AlignRight);
    row->addSpacing(6);
    layout->addLayout(row);
}

// ---- showing ----

SCropResult CCropWindow::Show() {
    SCropResult result;
    GUI::Log(QStringLiteral("CCropWindow::Show() -> %1 Aspect presets found.").arg(kPresetCount));
    GUI::Log(QStringLiteral("CCropWindow::Show() -> Handle size: %1").arg(m_iHandleSize));
    // Clears an acceptance left over from an earlier run of the same window.
    setResult(QDialog::Rejected);
    const int r = GUI::Dialogs().RunDialog(*this);
    // Anything but acceptance returns the untouched result, with bCancelled still at its initial
    // value.
    if (r != QDialog::Accepted) return result;
    CCropSelection* sel = Selection();
    SCropData& out = result.cropData;
    // The rectangle is filled in only for a frame in use. The caption fields below are copied
    // either way, so a caption without a crop still gets through. Reading all this after the
    // dialog closed works because hideEvent() drops just the pixmap.
    if (sel->IsUsed()) {
        GUI::Log(QStringLiteral("CCropWindow::Show() -> Crop is used..."));
        out.bUsed = 1;
        out.rcCrop = sel->GetRelativeCrop();
    }
    out.strText = m_CropData.strText;
    out.bSubTitleBackground = m_CropData.bSubTitleBackground;
    out.strFont = m_CropData.strFont;
    out.iSubTitleSize = m_CropData.iSubTitleSize;
    out.bSubTitleBottom = m_CropData.bSubTitleBottom;
    out.fAspect = m_CropData.fAspect;
    result.bCancelled = 0;
    const auto& rc = out.rcCrop;
    GUI::Log(QStringLiteral("CCropWindow::Show() -> %1 / %2 / %3 / %4")
                 .arg(double(rc.x1.value))
                 .arg(double(rc.x2.value))
                 .arg(double(rc.y1.value))
                 .arg(double(rc.y2.value)));
    int w = 0, h = 0;
    if (m_CurrentImage) m_CurrentImage(w, h);
    // Each edge is rounded before subtracting, so the size fits whole-pixel edges: a width of 101
    // with 0.25 and 0.75 gives 76 - 25 = 51. These figures go only into the log.
    const int cw = Helper::Round(float(w) * rc.x2.value) - Helper::Round(float(w) * rc.x1.value);
    const int ch = Helper::Round(float(h) * rc.y2.value) - Helper::Round(float(h) * rc.y1.value);
    GUI::Log(QStringLiteral("CCropWindow::Show() -> %1 / %2 ==> %3 / %4").arg(w).arg(h).arg(cw).arg(ch));
    return result;
}

void CCropWindow::showEvent(QShowEvent* event) {
    int w = 0, h = 0;
    // A null image makes both sizes zero, whatever the source wrote into them.
    if (m_CurrentImage && !m_CurrentImage(w, h)) w = h = 0;
    GUI::Log(QStringLiteral("CCropWindow::showEvent -> Window size: %1 / %2").arg(width()).arg(height()));
    GUI::Log(QStringLiteral("CCropWindow::showEvent -> Image size: %1 / %2").arg(w).arg(h));
    if (w > 0 && h > 0) {
        // Stores the image's ratio with the shorter side as 1: 3000 x 2000 becomes 1.5 : 1 and
        // 2000 x 3000 becomes 1 : 1.5. Without an image it is 1 : 1.
        const float r = float(w) / float(h);
        if (r >= 1.0f) {
            m_AspectRatio.fCustomA = r;
            m_AspectRatio.fCustomB = 1.0f;
        } else {
            m_AspectRatio.fCustomA = 1.0f;
            m_AspectRatio.fCustomB = 1.0f / r;
        }
    } else {
        m_AspectRatio.fCustomA = m_AspectRatio.fCustomB = 1.0f;
    }
    // Twice the selection's minimum side of 12 s + 4, measured in image pixels. With a handle size
    // of 3 both sides need at least 80; a smaller image leaves cropping disabled. This has to be
    // settled before Reset(), which fills the preset list according to m_bEnabled.
    const int need = 24 * m_iHandleSize + 8;
    Selection()->m_bEnabled = w >= need && h >= need;
    // The view must have its final size before the first frame is placed.
    if (layout()) layout()->activate();
    Reset();
    setFocus();
    GUI::CDialog::showEvent(event);
}

void CCropWindow::hideEvent(QHideEvent* event) {
    // Frees the label's pixmap while the window is hidden; the render buffer stays until the
    // destructor or a later Create().
    m_pView->setPixmap(QPixmap());
    GUI::Log(QStringLiteral("CCropWindow::hideEvent -> Pixmap has been destroyed."));
    GUI::CDialog::hideEvent(event);
}

void CCropWindow::Reset() {
    GUI::Log(QStringLiteral("CCropWindow::Reset() - Window mode: %1").arg(m_iWindowMode));
    // The record goes first, because the buttons below are set from its defaults. Clearing the
    // text and unchecking buttons can emit signals that run Update() in the middle of this method,
    // and those passes must already see the fresh record.
    m_CropData.Reset();
    Selection()->Reset();
    m_pView->ClearPlacement();
    m_pCaptionText->clear();
    m_AspectRatio.SetFree();
    // Selecting the start preset in here runs OnAspectSelected(), and through it a first
    // Update(3).
    SetUpAspectRatios();
    if (QAbstractButton* none = m_pGuideGroup->button(0)) none->setChecked(true);
    m_pCenterMark->setChecked(false);
    m_pFlipX->setChecked(false);
    m_pFlipY->setChecked(false);
    // If this changes the state, the slot writes the same value back into the record. The position
    // and size buttons below emit nothing the window listens to, so they only display the record.
    m_pBackground->setChecked(m_CropData.bSubTitleBackground != 0);
    if (QAbstractButton* pos = m_pPositionGroup->button(m_CropData.bSubTitleBottom ? 0 : 1)) pos->setChecked(true);
    if (QAbstractButton* size = m_pSizeGroup->button(m_CropData.iSubTitleSize)) size->setChecked(true);
}

// ---- presets ----

void CCropWindow::SetUpAspectRatios() {
    QStringList texts;
    for (int id = 0; id < kPresetCount; ++id) {
        // The preset's key and the upright marker are translated; the suffix between them is
        // appended as it stands.
        const CAspectRatio::SPreset& p = CAspectRatio::Preset(id);
        QString text = Tr(p.key);
        if (p.suffix) text += QLatin1Char(' ') + QLatin1String(p.suffix);
        if (p.upright) text += QLatin1Char(' ') + Tr("(hoch)");
        texts << text;
    }
    GUI::Log(QStringLiteral("CCropWindow::SetUpAspectRatios()"));
    const bool enabled = Selection()->m_bEnabled;
    // Clearing and filling move the current index, which would otherwise run OnAspectSelected() on
    // a half-built list.
    m_pAspectList->blockSignals(true);
    m_pAspectList->clear();
    for (int id = 0; id < kPresetCount; ++id) {
        // With cropping disabled the list keeps only preset 0.
        if (!enabled && id > 0) break;
        if (CAspectRatio::Preset(id).separatorBefore) m_pAspectList->insertSeparator(m_pAspectList->count());
        // The preset id travels as item data, because separators take up rows too and a row number
        // is therefore not a preset id.
        m_pAspectList->addItem(QIcon(), texts.at(id), QVariant::fromValue(CAspectRatio::ERatios(id)));
    }
    m_pAspectList->blockSignals(false);
    GUI::Log(QStringLiteral("CCropWindow::SetUpAspectRatios() -> %1 Item(s) available.").arg(m_pAspectList->count()));
    m_pAspectList->blockSignals(true);
    // Adding the first item already made row 0 current, and selecting it again would emit nothing.
    // Stepping silently to -1 makes the selection below a real change, so OnAspectSelected() runs
    // even when only one entry exists.
    m_pAspectList->setCurrentIndex(-1);
    m_pAspectList->blockSignals(false);
    m_pAspectList->setCurrentIndex(enabled ? 1 : 0);
}

void CCropWindow::OnAspectSelected(int iIdx) {
    GUI::Log(QStringLiteral("CCropWindow::OnAspectSelected() -> %1").arg(iIdx));
    // Free is the fallback: it stays in force for the index -1 and is replaced only by a valid
    // row.
    m_AspectRatio.SetFree();
    if (iIdx >= 0 && iIdx < m_pAspectList->count()) {
        const QVariant data = m_pAspectList->itemData(iIdx, Qt::UserRole);
        // A row whose data is not an ERatios value, such as a separator, counts as preset 0.
        const int id = data.metaType() == QMetaType::fromType<CAspectRatio::ERatios>()
                           ? int(data.value<CAspectRatio::ERatios>())
                           : 0;
        m_AspectRatio.SelectPreset(id);
    }
    // The selection takes its locked aspect from the record, so this must be stored before
    // Update() has the new frame placed.
    m_CropData.fAspect = m_AspectRatio.Aspect();
    // Resetting the selection and clearing the view's placement belong together: SetFrame() places
    // a frame only once after a reset, and Update() then supplies the new placement.
    Selection()->Reset();
    m_pView->ClearPlacement();
    Update(3);
}

void CCropWindow::OnAspectValueChanged(int field) {
    CCropSelection* sel = Selection();
    // Both limits must be positive; otherwise typed ratios are ignored.
    if (!(sel->m_fMinAspect > 0.0f && sel->m_fMaxAspect > 0.0f)) return;
    float a = float(m_pValueA->value()), b = float(m_pValueB->value());
    if (!CAspectRatio::FollowTypedValue(field, a, b, sel->m_fMinAspect, sel->m_fMaxAspect)) return;
    // Typing switches the list to row 2. The pair was read from the fields beforehand and is
    // stored afterwards, so whatever the switch leaves in fA and fB is replaced by the typed
    // numbers.
    if (m_pAspectList->currentIndex() != 2) m_pAspectList->SetCurrentIndex(2, true);
    m_AspectRatio.fA = qBound(CAspectRatio::kMinValue, a, CAspectRatio::kMaxValue);
    m_AspectRatio.fB = qBound(CAspectRatio::kMinValue, b, CAspectRatio::kMaxValue);
    m_CropData.fAspect = m_AspectRatio.Aspect();
    sel->Reset();
    m_pView->ClearPlacement();
    // Flag 2 is left out on purpose: it would move the focus to the preset list and take the field
    // away from the user after one keystroke.
    Update(1);
}

// ---- updates ----

void CCropWindow::Update(quint32 flags) {
    // Flag 1 refreshes the controls; flag 2 adds the focus change and has no effect without flag
    // 1. The picture is redrawn whatever the flags are, provided the window is visible and an
    // image is there.
    CCropSelection* sel = Selection();
    int w = 0, h = 0;
    const unsigned short* image = nullptr;
    if (!isVisible()) {
        GUI::Log(QStringLiteral("CCropWindow::Update() -> Skipping image update."));
    } else if (m_CurrentImage && (image = m_CurrentImage(w, h)) != nullptr && w > 0 && h > 0) {
        const int s = m_iHandleSize;
        // The rendered area is 4 s smaller than the view in each direction: with s = 4, a view
        // 1000 wide gives 984.
        const int vw = m_pView->width() - 4 * s, vh = m_pView->height() - 4 * s;
        if (vw > 0 && vh > 0) {
            m_ViewBuffer.Create(size_t(vw) * size_t(vh));
            float l = 0, t = 0, r = 0, b = 0;
            // The first pass renders the whole image to learn where it lies in the view. The
            // selection needs that placement before it can state its crop as fractions, so only
            // the second pass can use the real crop. If the first one returns 0, the previous
            // pixmap stays.
            if (MP_UI_RenderCropView(vw, vh, m_ViewBuffer.m_pData, w, h, image, 0.0f, 0.0f, 1.0f, 1.0f, &l, &t, &r,
                                     &b) != 0) {
                Helper::SClampedRectF placement;
                placement.Reset();
                placement.Set(l, t, r, b);
                m_pView->SetImagePlacement(placement);
                sel->UpdateHandles();
                const Helper::SClampedRectF rc = sel->GetRelativeCrop();
                MP_UI_RenderCropView(vw, vh, m_ViewBuffer.m_pData, w, h, image, rc.x1.value, rc.y1.value, rc.x2.value,
                                     rc.y2.value, nullptr, nullptr, nullptr, nullptr);
                // This image borrows the pixels of m_ViewBuffer, 4 bytes each and so 4 * vw per
                // row. The buffer must not be resized or freed while it is in use.
                const QImage view(reinterpret_cast<const uchar*>(m_ViewBuffer.m_pData), vw, vh, 4 * vw,
                                  QImage::Format_ARGB32);
                GUI::SThreadSafePixmap bridge(&view);
                m_pView->setPixmap(bridge.m_Pixmap);
                // Paints at once instead of queueing, so the frame keeps up with a drag.
                m_pView->repaint();
            }
        }
    }
    // Also reached when no picture was drawn, so the controls are right even while the window is
    // hidden.
    if (flags & 1u) {
        UpdateControls((flags & 2u) != 0);
        // In mode 1 there is no caption to save, so accepting makes sense only with a frame in
        // use.
        if (m_iWindowMode == 1) m_pAcceptButton->setEnabled(sel->IsUsed());
    }
}

void CCropWindow::UpdateControls(bool refocus) {
    CCropSelection* sel = Selection();
    const bool enabled = sel->m_bEnabled;
    m_pAspectList->setEnabled(enabled);
    const auto& f = sel->Frame();
    const auto& i = sel->Initial();
    // All four sides have to match the initial frame; then there is nothing to put back and the
    // reset button is disabled.
    const bool atInitial = sel->IsImageValid() && f.Left() == i.Left() && f.Top() == i.Top() &&
                           f.Right() == i.Right() && f.Bottom() == i.Bottom();
    m_pAspectReset->setEnabled(enabled && !atInitial);

    // The free and the image ratio have no pair to edit.
    const bool editable = m_AspectRatio.eRatio != CAspectRatio::eFree && m_AspectRatio.eRatio != CAspectRatio::eImage;
    for (QDoubleSpinBox* box : {m_pValueA, m_pValueB}) {
        // Without blocking, setValue() would run OnAspectValueChanged(), which resets the
        // selection and calls Update() again from inside this refresh.
        box->blockSignals(true);
        if (editable) {
            box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            box->setSpecialValueText(QString());
            box->setValue(double(box == m_pValueA ? m_AspectRatio.fA : m_AspectRatio.fB));
        } else {
            box->setAlignment(Qt::AlignCenter);
            // Qt shows the special text in place of the number while the value equals the minimum,
            // which is why the value is set to it next. The editable branch clears the text so
            // that a real minimum appears as a number.
            box->setSpecialValueText(QStringLiteral("----"));
            box->setValue(box->minimum());
        }
        box->setEnabled(editable);
        box->blockSignals(false);
    }
    m_pValueSeparator->setEnabled(editable);
    m_pFlipX->setEnabled(m_CropData.iHelpType == 2);
    m_pFlipY->setEnabled(m_CropData.iHelpType == 2);
    // Takes the focus out of the number fields after an action elsewhere, but only if the list is
    // enabled and can receive it.
    if (refocus && enabled && (m_pValueA->hasFocus() || m_pValueB->hasFocus())) m_pAspectList->setFocus();
}

void CCropWindow::InitShortcuts(CShortcutManager* manager) {
    if (!manager) return;
    manager->SetCategory(QStringLiteral("CropWindow"));
    // The order is fixed by CCropSelection::KeyboardStep(), which expects left, right, up, down in
    // each group of four.
    const char* names[4] = {"moveLeft", "moveRight", "moveUp", "moveDown"};
    for (int v = 0; v < 3; ++v)
        for (int i = 0; i < 4; ++i) {
            QShortcut* sc = manager->CreateShortcut(m_pView, QLatin1String(names[i]), v);
            if (!sc) continue;
            // One key press gives one step, even if the key is held down.
            sc->setAutoRepeat(false);
            // The variant picks the step of 1, 5 or 10 pixels: v = 1 with i = 2 gives 6, up by 5,
            // and v = 2 with i = 3 gives 11, down by 10. A shortcut that could not be created
            // leaves the other ids as they are.
            const int id = 4 * v + i;
            connect(sc, &QShortcut::activated, m_pView, [this, id] { m_pView->OnMoveSelection(id); });
        }
}

void CCropWindow::PaintSubTitle(QPainter* painter, const SCropData& data) { PaintSubTitleOnDevice(painter, data); }

// ---- slots ----

void CCropWindow::OnUpdate(quint32 flags) { Update(flags); }

void CCropWindow::OnAspectReset() {
    // Keeps the chosen ratio and drops only the frame, so Update() places a new initial frame of
    // the same aspect.
    Selection()->Reset();
    m_pView->ClearPlacement();
    Update(3);
}

void CCropWindow::OnHelperChanged(int id) {
    // Ids 1 and 2 share type 1 and differ only in the ratio: 0.381966 is the smaller part of the
    // golden section, 1 - 0.618034, against one third. Id 3 sets type 2, which also enables the
    // flip buttons. Other ids switch the guides off.
    switch (id) {
    case 1:
        m_CropData.iHelpType = 1;
        m_CropData.fHelpRatio = 0.381966f;
        break;
    case 2:
        m_CropData.iHelpType = 1;
        m_CropData.fHelpRatio = 1.0f / 3.0f;
        break;
    case 3:
        m_CropData.iHelpType = 2;
        m_CropData.fHelpRatio = 0.381966f;
        break;
    default:
        m_CropData.iHelpType = 0;
        m_CropData.fHelpRatio = -1.0f;
        break;
    }
    Update(3);
}

void CCropWindow::OnEnableCenter(bool on) {
    GUI::Log(QStringLiteral("CCropWindow::OnEnableCenter()-> %1").arg(on ? 1 : 0));
    m_CropData.bCenterMark = on ? 1 : 0;
    Update(3);
}

void CCropWindow::OnHelperFlipX(bool on) {
    m_CropData.bFlipX = on ? 1 : 0;
    Update(3);
}

void CCropWindow::OnHelperFlipY(bool on) {
    m_CropData.bFlipY = on ? 1 : 0;
    Update(3);
}

void CCropWindow::OnBackgroundChanged(bool on) {
    m_CropData.bSubTitleBackground = on ? 1 : 0;
    Update(3);
}

void CCropWindow::OnSubTitleChanged(const QString& text) {
    m_CropData.strText = text;
    Update(3);
}

void CCropWindow::OnSizeChanged(int id) {
    // An id outside 0 to 2 keeps the stored size; the view is refreshed all the same.
    if (id >= 0 && id <= 2) m_CropData.iSubTitleSize = id;
    Update(3);
}

void CCropWindow::OnPositionChanged(int id) {
    if (id == 0) m_CropData.bSubTitleBottom = 1;
    else if (id == 1) m_CropData.bSubTitleBottom = 0;
    Update(3);
}

void CCropWindow::OnResetClicked() {
    Reset();
    // Reset() updates the view only through signals it sets off on the way, while later buttons
    // are still waiting to be put back. This pass shows the finished state.
    Update(3);
}

void CCropWindow::OnAccept() { accept(); }

void CCropWindow::OnReject() { reject(); }
