// Operator definitions: reading the definition documents (the built-in one
// and those of the active add-ons), and building for every accepted operator
// its definition record, its prototype list item, its parameter page and the
// record of the page's controls. Also the layer blend-mode list.
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>

#include "core/mp_buffers.h"
#include "core/mp_timing.h"
#include "files/bounded_xml.h"
#include "gui/controls.h"
#include "gui/hdr_slider.h"
#include "gui/icons.h"
#include "gui/spin_boxes.h"
#include "platform/safe_file.h"
#include "postprocessing/postprocessing_dock.h"
#include "postprocessing/postprocessing_host.h"
#include "postprocessing/pp_picker.h"

namespace {

// Texture slots run from 0 to 1023. The range of a texture slider is clamped to these bounds
// before its slots are enabled, so a huge range in a document cannot turn into a huge loop.
constexpr int kTextureSlots = 1024;

// Looks a document text up in the translation context "PPOperators.xml", which serves add-on texts
// as well. A text without a translation comes back as it was written; an empty one skips the
// lookup.
QString ppText(const QString& source) {
    if (source.isEmpty()) return source;
    return QCoreApplication::translate("PPOperators.xml", source.toUtf8().constData());
}
// The markup makes Qt treat the tooltip as rich text, which it wraps over several lines; a
// plain-text tooltip would stay on one long line.
QString richTipPostprocessingDefinitions(const QString& text) { return QStringLiteral("<H4><p>") + text + QStringLiteral("</p></H4><p></p>"); }
// Only the exact value "1" sets a flag. A missing attribute, "true" or "01" all count as not set.
bool flagPostprocessingDefinitions(const QDomElement& e, const char* name) { return e.attribute(QLatin1String(name)) == QLatin1String("1"); }
// A missing or malformed number gives 0. A caller that must tell this from a written 0 passes ok,
// as the slider range check does.
int integer(const QDomElement& e, const char* name, bool* ok = nullptr) {
    return e.attribute(QLatin1String(name)).toInt(ok, 10);
}
// Qt converts "inf" and "nan" successfully, so ok alone is not enough: without the finite check
// such values would reach the pickers and the clamps. Anything unusable becomes 0. No range is
// enforced here; slider and colour callers clamp the result themselves.
float realPostprocessingDefinitions(const QDomElement& e, const char* name) {
    bool ok = false;
    const float v = e.attribute(QLatin1String(name)).toFloat(&ok);
    return ok && std::isfinite(v) ? v : 0.0f;
}
// A missing version reads as 0 and therefore passes; version 3 and above is hidden. A hidden
// element is still built and recorded by the loops below, merely not shown.
bool elementShown(const QDomElement& e) { return flagPostprocessingDefinitions(e, "visible") && integer(e, "version") < 3; }

struct STypeName {
    const char* name;
    int code;
};
// The names are compared with the operator's type attribute with case respected. A matching name
// also becomes the key under which the list item is grouped.
const STypeName kTypes[] = {{"tonemapping", eTONEMAPPING}, {"enhance", eENHANCE}, {"geometry", eGEOMETRY},
                            {"exposure", eEXPOSURE},       {"color", eCOLOR_OP},   {"smooth", eSMOOTH},
                            {"artwork", eARTWORK},         {"mask", eMASK}};

// An add-on's operator file name must name a file directly inside the
// add-on folder: no separators, no parent steps, and its canonical path must
// stay there (a link pointing elsewhere is refused as well).
QString addonOperatorPath(const QString& name) {
    // An empty result means refusal. The test for two dots applies anywhere in the name, so
    // "a..b.xml" is refused along with real parent steps.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")))
        return QString();
    // The subfolder is appended without a separator, so the user folder has to end with one.
    const QString folder = kfpp::DockHost().UserFolder() + QStringLiteral("Addons/xml/");
    const QString path = folder + name;
    // The canonical form resolves links and is empty when the target does not exist, which is how
    // a missing file is recognised below.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) return path;  // missing: skipped silently when it does not open
    // The slash is part of the comparison so that a sibling folder does not pass as a match:
    // "/u/Addons/xml2/a.xml" starts with "/u/Addons/xml" but not with "/u/Addons/xml/".
    if (canonicalFolder.isEmpty() || !canonical.startsWith(canonicalFolder + QLatin1Char('/'))) return QString();
    return path;
}

}  // namespace

// Gives the background tint of an operator's list item. The type is used directly as row number,
// so the rows must stay in the order of the type codes; a code outside 0 to 8 takes the first row.
// The alpha of 28 out of 255, about 11 percent, keeps the item text readable.
QColor HDRPostProcessingDockWidget::TypeColor(int type) {
    static const int kColours[9][3] = {{255, 127, 57}, {248, 255, 57}, {118, 255, 57}, {57, 255, 211}, {57, 99, 255},
                                       {187, 57, 255}, {255, 57, 178}, {128, 128, 128}, {128, 128, 128}};
    if (type < 0 || type > 8) type = 0;
    return QColor(kColours[type][0], kColours[type][1], kColours[type][2], 28);
}

// Appends the blend modes to the box without clearing it, so a second call on the same box would
// list them twice. The mode code is stored as item data because rows and codes differ: row 3 holds
// code 4 and row 4 holds code 3. Code that needs the mode has to read the item data, not the
// current index.
void HDRPostProcessingDockWidget::FillBlendModeComboBox(QComboBox* box) {
    if (!box) return;
    struct SMode {
        int code;
        const char* text;
    };
    // The order here is the order on screen. The codes 0 to 42 each occur once, and a new entry
    // needs a code of its own. The macro only marks the texts for the translation tools; they are
    // translated while the box is filled, so the static table does not freeze a language.
    static const SMode kModes[] = {
        {0, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Normal")},
        {1, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Aufhellen")},
        {2, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Abdunkeln")},
        {4, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Durchschnitt")},
        {3, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Multiplizieren")},
        {5, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Länge")},
        {6, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Doppelte Stärke")},
        {26, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Kubisch")},
        {27, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Euklidisch")},
        {30, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Überblenden")},
        {7, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Differenz")},
        {8, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Negation")},
        {10, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Ausschluss")},
        {31, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Invers Addieren")},
        {9, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Negativ Multiplizieren")},
        {12, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Weiches Licht")},
        {13, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Hartes Licht")},
        {18, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Lineares Licht")},
        {19, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Strahlendes Licht")},
        {20, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Lichtpunkt")},
        {14, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbig abwedeln")},
        {15, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbig nachbelichten")},
        {16, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Linear abwedeln")},
        {17, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Linear nachbelichten")},
        {22, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Reflektieren")},
        {23, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Leuchten")},
        {28, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbe expandieren")},
        {29, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbe komprimieren")},
        {21, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Harte Mischung")},
        {11, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Quadratische Division")},
        {24, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Phoenix")},
        {25, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Division")},
        {32, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Schatten dominieren")},
        {33, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Mitteltöne dominieren")},
        {34, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Lichter dominieren")},
        {35, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Graustufen dominieren")},
        {36, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farben dominieren")},
        {37, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Rotkanal")},
        {38, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Grünkanal")},
        {39, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Blaukanal")},
        {40, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode kein Rotkanal")},
        {41, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode kein Grünkanal")},
        {42, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode kein Blaukanal")},
    };
    for (const SMode& m : kModes)
        box->insertItem(box->count(), QIcon(), QCoreApplication::translate("HDRPostProcessingDockWidget", m.text),
                        QVariant(m.code));
}

// Returns the position of the first item whose stored hash matches, or -1. The same position is
// valid in m_vOperatorDefinitions and m_vOperatorControls, because AddEffectsToStackedWidget
// appends one entry to each list for every operator it accepts.
int HDRPostProcessingDockWidget::GetOperatorIndexByHash(unsigned hash) const {
    for (int i = 0; i < m_vOperatorItems.size(); ++i)
        if (m_vOperatorItems[i]->data(Qt::UserRole).toUInt() == hash) return i;
    return -1;
}

// Uses the same case-insensitive comparison as the duplicate check in AddEffectsToStackedWidget,
// so a name reported as known here is one that a later document could not add again.
bool HDRPostProcessingDockWidget::IsOperatorKernelKnown(const QString& kernel) const {
    return m_lKernelNames.contains(kernel, Qt::CaseInsensitive);
}

// Turns a spelling in any case into the one registered from the definition document, which is also
// the one the operator's hash was computed from. An unknown kernel gives a null string.
QString HDRPostProcessingDockWidget::CanonicalKernelName(const QString& kernel) const {
    for (const QString& k : m_lKernelNames)
        if (k.compare(kernel, Qt::CaseInsensitive) == 0) return k;
    return QString();
}

// Loads one document and hands its operators on to AddEffectsToStackedWidget. With resource set,
// name is opened as a path as it stands; otherwise it is a bare file name that addonOperatorPath
// must accept. The order of the calls matters, since the first document to define a kernel keeps
// it and later definitions are skipped.
void HDRPostProcessingDockWidget::readOperatorFile(const QString& name, bool resource) {
    const QString path = resource ? name : addonOperatorPath(name);
    if (path.isEmpty()) {
        std::printf("Addon XML refused: %s\n", name.toLocal8Bit().constData());
        // Flushed at once so that the message appears in order even when standard output is
        // buffered, for instance when redirected to a file.
        std::fflush(stdout);
        return;
    }
    QByteArray data;
    if (resource) {
        QFile file(path);
        // If the document does not open, the method ends without a message and adds no operators.
        if (!file.open(QIODevice::ReadOnly)) return;
        data = file.readAll();
    } else if (const auto read = kf::platform::readRegularFile(path, kf::files::kMaxOperatorFileBytes, &data);
               read != kf::platform::FileRead::Ok) {
        // A listed file that is not there is passed over quietly, as before;
        // a pipe, a device or a huge file is no operator file.
        if (read != kf::platform::FileRead::Missing) {
            std::printf("Addon XML refused (no regular file of a sane size): %s\n", path.toLocal8Bit().constData());
            std::fflush(stdout);
        }
        return;
    }
    // Named, so that the document exists before its first element is added.
    // Read as far as it is well formed and within the bounds of an operator
    // file (a very deep one would make every start search it for minutes):
    // the elements before a fault stay, QDomDocument itself would drop them.
    QDomDocument doc(QStringLiteral("operators"));
    const kf::files::SXmlReadResult parsed = kf::files::ReadXmlBounded(data, kf::files::OperatorFileLimits(), &doc);
    const QString shown = resource ? QStringLiteral("PPOperators.xml") : path;
    // An error is only reported here and does not end the method. Success is announced for add-on
    // files only.
    if (!parsed.ok())
        std::printf("ERROR in %s: %s at line %d column %d\n", shown.toLocal8Bit().constData(),
                    parsed.message.toLocal8Bit().constData(), parsed.line, parsed.column);
    else if (!resource)
        std::printf("Addon XML %s successful\n", path.toLocal8Bit().constData());
    std::fflush(stdout);
    // Also reached after a parse error, so the operators in front of the fault are still added.
    AddEffectsToStackedWidget(doc);
}

// Walks the operators in document order. Each accepted one is registered by kernel name, then gets
// its list item, definition, page and controls. The lists are matched by position, so after the
// kernel check nothing may leave the loop body early: an operator with an item but no controls
// entry would shift all those after it. The time stamps serve only the summary printed at the end.
void HDRPostProcessingDockWidget::AddEffectsToStackedWidget(const QDomDocument& doc) {
    double tInit = 0, tBase = 0, tKind[7] = {};
    int nInit = 0, nBase = 0, nKind[7] = {};
    // These values index tKind and nKind as well as the labels of the final summary, so all of
    // them have to keep the same order.
    enum { kCombo, kGeo, kSlider, kSpline, kLine, kPos, kColor };
    // Finds operator elements at any depth of the document, not just directly below the root.
    const QDomNodeList operators = doc.elementsByTagName(QStringLiteral("operator"));
    for (int o = 0; o < operators.size(); ++o) {
        double t = MP_UI_GetTimeStamp();
        const QDomElement op = operators.at(o).toElement();
        const bool visible = flagPostprocessingDefinitions(op, "visible");
        const int version = integer(op, "version");
        // Counts every operator element, including those skipped below, whereas nBase counts only
        // the accepted ones. The difference between the two printed counts is the number skipped.
        ++nInit;
        tInit += MP_UI_GetElapsedMs(t);
        // The limit is the same as for single elements: versions up to 2 are accepted, and a
        // missing version reads as 0.
        if (!visible || version > 2) continue;
        t = MP_UI_GetTimeStamp();

        const QString displayName = ppText(op.attribute(QStringLiteral("name")));
        const QString kernel = op.attribute(QStringLiteral("kernel"));
        // An operator without a kernel cannot be identified and is dropped. Names differing only
        // in case count as one kernel: after "Blur", a later "blur" is skipped and the first
        // definition stays.
        if (kernel.isEmpty() || m_lKernelNames.contains(kernel, Qt::CaseInsensitive)) continue;
        m_lKernelNames.append(kernel);

        // A missing or unknown type counts as tone mapping, the documents'
        // declared default.
        const QString typeName = op.attribute(QStringLiteral("type"));
        int type = eTONEMAPPING;
        QString listType = QStringLiteral("tonemapping");
        for (const STypeName& n : kTypes)
            if (typeName == QLatin1String(n.name)) {
                type = n.code;
                listType = typeName;
            }

        // Created without a parent list, so no list widget owns or deletes it. The same pointer
        // goes into m_vOperatorItems and into the group of its type.
        auto* item = new QListWidgetItem();
        m_vOperatorItems.append(item);
        // The name is added once, when the first operator of a type appears, so m_lTypeNames keeps
        // the types in the order of their first appearance.
        if (!m_mItemsByType.contains(listType)) {
            m_lTypeNames.append(listType);
            m_mItemsByType.insert(listType, {});
        }
        m_mItemsByType[listType].append(item);
        item->setText(displayName);
        // This hash is the item's identity: GetOperatorIndexByHash compares it with the value
        // stored in the item's user data, and the definition record carries the same number.
        const uint32_t hash = PPKernelHash(kernel);
        item->setData(Qt::UserRole, QVariant(uint(hash)));
        item->setBackground(TypeColor(type));

        SPPOperator def;
        def.Kernel = kernel;
        def.uiHash = hash;
        def.Name = displayName;
        def.eType = type;
        def.bActive = true;
        // Like the flags after it, this attribute is optional: a missing one leaves 0 here and
        // false there.
        def.iprecalcSmooth = integer(op, "precalcSmooth");
        def.bReadBWPoint = flagPostprocessingDefinitions(op, "readBWpoint");
        def.bCalcBW = flagPostprocessingDefinitions(op, "calcBW");
        def.bCalcGradation = flagPostprocessingDefinitions(op, "calcGradation");
        def.bPano = flagPostprocessingDefinitions(op, "pano");
        m_vOperatorDefinitions.push_back(def);

        auto* page = new QGroupBox(displayName);
        // The stacked widget takes ownership of the page. Pages are added in the same order as the
        // definitions and controls.
        m_pParameterPages->addWidget(page);
        auto* layout = new QVBoxLayout(page);
        layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        // Ties the page to the size its layout asks for. Hidden widgets take no space in a layout,
        // so the page shrinks or grows as controls are hidden or shown.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->setContentsMargins(9, 0, 10, 11);
        layout->addSpacing(5);
        // Collects pointers to this operator's controls and is stored at the end of the loop body.
        // The widgets themselves belong to the page.
        SPPOperatorControls controls;
        bool hasParameters = false;
        tBase += MP_UI_GetElapsedMs(t);
        ++nBase;

        // Elements are gathered by tag, so the page shows combos, geometry, sliders, lines,
        // positions, splines and colours in that order, however the document mixes them. Document
        // order counts only within one tag.
        auto elements = [&](const char* tag) { return op.elementsByTagName(QLatin1String(tag)); };

        // combo
        t = MP_UI_GetTimeStamp();
        QDomNodeList list = elements("combo");
        for (int i = 0; i < list.size(); ++i) {
            const QDomElement e = list.at(i).toElement();
            // A hidden combo still gets its widgets and its list entries, so position i in the
            // lists stays the i-th combo element.
            const bool shown = elementShown(e);
            const QString tip = richTipPostprocessingDefinitions(ppText(e.attribute(QStringLiteral("tooltip"))));
            auto* row = new QHBoxLayout();
            layout->addLayout(row);
            auto* browser = new QPushButton(GUI::ThemeIcon(QStringLiteral("HDRBrowser")), QString(), page);
            browser->setFlat(true);
            browser->setCheckable(false);
            browser->setFixedSize(32, 26);
            browser->setToolTip(richTipPostprocessingDefinitions(tr("Tooltip LayerMode Browser Button")));
            // Starts hidden even in a visible row and, unlike the combo and the spin box, is not
            // recorded in the controls.
            browser->hide();
            connect(browser, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::layermodeTypBrowserButtonClicked);
            row->addWidget(browser);
            auto* combo = new GUI::CComboBox(page);
            FillBlendModeComboBox(combo);
            // Makes the popup tall enough for all modes, so that it need not scroll.
            combo->setMaxVisibleItems(combo->count());
            combo->setToolTip(tip);
            combo->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
            // The longest mode names would widen the page past the dock.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(10);
            combo->setVisible(shown);
            // Connected after filling, because inserting the first entry changes the current index
            // from -1 to 0 and would already report a parameter change.
            connect(combo, &QComboBox::currentIndexChanged, this, &HDRPostProcessingDockWidget::parameterValueChanged);
            row->addWidget(combo);
            if (shown) {
                auto* label = new QLabel(tr("Deckkraft"), page);
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                label->setStyleSheet(QStringLiteral("font: 9px;"));
                row->addWidget(label);
            }
            auto* spin = new GUI::CDoubleSpinBox(page);
            spin->setToolTip(richTipPostprocessingDefinitions(tr("Tooltip LayerEffekt SpinBox")));
            spin->setFixedSize(55, 22);
            spin->setDecimals(0);
            spin->setRange(0.0, 100.0);
            spin->setSingleStep(10.0);
            spin->setAccelerated(true);
            spin->setValue(100.0);
            spin->setSuffix(QStringLiteral("%"));
            spin->setContextMenuPolicy(Qt::NoContextMenu);
            // Without keyboard tracking the value is reported when the entry is finished, so
            // typing 75 does not first apply an opacity of 7.
            spin->setKeyboardTracking(false);
            spin->setVisible(shown);
            // Connected after the starting value of 100 is set, so building the page does not
            // trigger the slot.
            connect(spin, &QDoubleSpinBox::valueChanged, this, &HDRPostProcessingDockWidget::opactiySpinBoxValueChanged);
            row->addWidget(spin);
            // The combo and its opacity box are appended together and share one index, which is
            // what links a mode to its opacity.
            controls.vComboBoxes.append(combo);
            controls.vOpacitySpinBoxes.append(spin);
            if (shown) hasParameters = true;
            ++nKind[kCombo];
        }
        tKind[kCombo] += MP_UI_GetElapsedMs(t);

        // geometry
        t = MP_UI_GetTimeStamp();
        list = elements("geometry");
        for (int i = 0; i < list.size(); ++i) {
            const QDomElement e = list.at(i).toElement();
            const bool shown = elementShown(e);
            auto* picker = new kfpp::CParameterPicker(kfpp::CParameterPicker::eGeometry,
                                                      ppText(e.attribute(QStringLiteral("name"))), page);
            layout->addWidget(picker);
            picker->setToolTip(richTipPostprocessingDefinitions(ppText(e.attribute(QStringLiteral("tooltip")))));
            // The geometry picker starts hidden in every case; whether the element is shown is
            // carried by its enabled state instead. The pickers from makePicker set both.
            picker->hide();
            picker->setEnabled(shown);
            // All 128 default points are placed at the origin before the reset, which works from
            // these defaults; the order must not be turned round.
            for (int p = 0; p < 128; ++p) picker->SetDefaultPoint(p, 0.0f, 0.0f);
            picker->ResetToDefaults(false);
            connect(picker, &kfpp::CParameterPicker::valueUpdated, this,
                    &HDRPostProcessingDockWidget::parameterValueChanged);
            controls.vGeometryPickers.append(picker);
            auto* row = new QHBoxLayout();
            layout->addLayout(row);
            struct SButton {
                const char* icon;
                int w;
                Qt::Alignment align;
                QString tip;
                // Points to the list in controls that receives the button. Each geometry element
                // adds one button to each of the four lists, so the picker and its buttons share
                // an index.
                QVarLengthArray<QPushButton*, 256>* list;
            };
            const SButton buttons[] = {
                {"GeometryEdit", 52, Qt::AlignLeft, tr("Tooltip GeometryButton Select"), &controls.vGeometryEditButtons},
                {"GeometryCopy", 32, Qt::AlignRight, tr("Tooltip GeometryButtonCopy Select"),
                 &controls.vGeometryCopyButtons},
                {"GeometryPaste", 32, Qt::AlignLeft, tr("Tooltip GeometryButtonPaste Select"),
                 &controls.vGeometryPasteButtons},
                {"GeometryDelete", 40, Qt::AlignRight, tr("Tooltip GeometryButtonClear Select"),
                 &controls.vGeometryDeleteButtons},
            };
            for (const SButton& b : buttons) {
                auto* button = new QPushButton(GUI::ThemeIcon(QLatin1String(b.icon)), QString(), page);
                button->setFixedSize(b.w, 32);
                button->setToolTip(richTipPostprocessingDefinitions(b.tip));
                button->hide();
                // The list pointer serves to recognise the paste button, the only one of the four
                // that starts disabled.
                if (b.list == &controls.vGeometryPasteButtons) button->setEnabled(false);
                connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::geometryButtonPressed);
                row->addWidget(button, 0, b.align | Qt::AlignVCenter);
                b.list->append(button);
            }
            // A geometry element that is not shown does not count as a parameter, so an operator
            // with nothing else still gets the hint label.
            if (shown) hasParameters = true;
            ++nKind[kGeo];
        }
        tKind[kGeo] += MP_UI_GetElapsedMs(t);

        // slider
        t = MP_UI_GetTimeStamp();
        list = elements("slider");
        for (int i = 0; i < list.size(); ++i) {
            const QDomElement e = list.at(i).toElement();
            bool okMin = false, okMax = false;
            const int minimum = integer(e, "min", &okMin);
            const int maximum = integer(e, "max", &okMax);
            // A range that does not convert, or is empty, would give every
            // normalised value of the row a division by zero.
            if (!okMin || !okMax || maximum <= minimum) {
                std::printf("Operator %s: slider \"%s\" refused (range \"%s\" .. \"%s\")\n",
                            kernel.toLocal8Bit().constData(), e.attribute(QStringLiteral("name")).toLocal8Bit().constData(),
                            e.attribute(QStringLiteral("min")).toLocal8Bit().constData(),
                            e.attribute(QStringLiteral("max")).toLocal8Bit().constData());
                std::fflush(stdout);
                continue;
            }
            const bool shown = elementShown(e);
            const bool hasTexture = flagPostprocessingDefinitions(e, "hastexture");
            const QString tip = richTipPostprocessingDefinitions(ppText(e.attribute(QStringLiteral("tooltip"))));
            // Set for hidden sliders too, unlike combos and geometry.
            hasParameters = true;
            auto* row = new QHBoxLayout();
            layout->addLayout(row);
            if (hasTexture) {
                // For a texture slider the range stands for slot numbers. A range of 0 to 20
                // enables 21 slots, since both ends are included; -5 to 2000 is cut to 0 to 1023.
                const int first = std::clamp(minimum, 0, kTextureSlots - 1);
                const int last = std::clamp(maximum, 0, kTextureSlots - 1);
                for (int s = first; s <= last; ++s) MP_UI_SetTextureSlotEnabled(s, 1);
                auto* button = new QPushButton(GUI::ThemeIcon(QStringLiteral("TextureSelect")), QString(), page);
                button->setToolTip(richTipPostprocessingDefinitions(tr("Tooltip SliderButton Texture Select")));
                button->setFixedHeight(51);
                button->setVisible(shown);
                connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::textureButtonPressed);
                row->addWidget(button);
                controls.vTextureButtons.append(button);
                // Has to run before the slider is appended further down: the current size is the
                // index that slider will get. With two sliders present, 2 is stored and the new
                // slider becomes entry 2.
                controls.vTextureSliderIndex.append(controls.vSliders.size());
            }
            auto* slider = new HDRSlider(page, ppText(e.attribute(QStringLiteral("name"))),
                                         ppText(e.attribute(QStringLiteral("low"))),
                                         ppText(e.attribute(QStringLiteral("high"))), e.attribute(QStringLiteral("unit")),
                                         minimum, maximum, 5, integer(e, "grating"), false,
                                         ppText(e.attribute(QStringLiteral("style"))), false);
            slider->setFixedWidth(230);
            slider->setToolTip(tip);
            // In a texture row only the button is visible. The slider is still created and
            // recorded, so the row has an entry in vSliders like any other.
            slider->setVisible(shown && !hasTexture);
            if (shown) slider->setEnabledSilent(true);
            // The default is a fraction of the range, not a number between min and max, so a
            // written default of 5 ends up as 1.
            const float def = std::clamp(realPostprocessingDefinitions(e, "default"), 0.0f, 1.0f);
            slider->setValueFSilent(def);
            slider->setDefaultValueF(def);
            slider->setRadius(flagPostprocessingDefinitions(e, "isradius"));
            connect(slider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
            row->addWidget(slider);
            controls.vSliders.append(slider);
            ++nKind[kSlider];
        }
        tKind[kSlider] += MP_UI_GetElapsedMs(t);

        // Does the common setup for line, position, spline and colour pickers. The defaults are
        // left to the caller, who must set them and then call ResetToDefaults before recording the
        // picker.
        auto makePicker = [&](kfpp::CParameterPicker::EKind kind, const QDomElement& e) {
            // Only splines have a category, and the constructor receives 0 or 1: any value but 1,
            // including a missing one, becomes 0.
            const int category = kind == kfpp::CParameterPicker::eSpline
                                     ? (e.attribute(QStringLiteral("category")).toInt() == 1 ? 1 : 0)
                                     : 0;
            auto* picker =
                new kfpp::CParameterPicker(kind, ppText(e.attribute(QStringLiteral("name"))), page, category);
            layout->addWidget(picker);
            picker->setToolTip(richTipPostprocessingDefinitions(ppText(e.attribute(QStringLiteral("tooltip")))));
            const bool shown = elementShown(e);
            picker->setVisible(shown);
            picker->setEnabled(shown);
            connect(picker, &kfpp::CParameterPicker::valueUpdated, this,
                    &HDRPostProcessingDockWidget::parameterValueChanged);
            return picker;
        };

        // line
        t = MP_UI_GetTimeStamp();
        list = elements("line");
        for (int i = 0; i < list.size(); ++i) {
            const QDomElement e = list.at(i).toElement();
            auto* picker = makePicker(kfpp::CParameterPicker::eLine, e);
            // Points 0 and 1 are the two ends of the line. A coordinate that cannot be read
            // becomes 0, and the values are not limited to a range here.
            picker->SetDefaultPoint(0, realPostprocessingDefinitions(e, "x1"), realPostprocessingDefinitions(e, "y1"));
            picker->SetDefaultPoint(1, realPostprocessingDefinitions(e, "x2"), realPostprocessingDefinitions(e, "y2"));
            picker->ResetToDefaults(false);
            controls.vLinePickers.append(picker);
            ++nKind[kLine];
        }
        // As for the three kinds that follow, the mere presence of an element counts, whether it
        // is shown or not.
        if (!list.isEmpty()) hasParameters = true;
        tKind[kLine] += MP_UI_GetElapsedMs(t);

        // position
        t = MP_UI_GetTimeStamp();
        list = elements("position");
        for (int i = 0; i < list.size(); ++i) {
            const QDomElement e = list.at(i).toElement();
            auto* picker = makePicker(kfpp::CParameterPicker::ePosition, e);
            // A missing or malformed type converts to 0.
            picker->SetDisplayType(e.attribute(QStringLiteral("type")).toUInt());
            picker->SetDefaultPoint(0, realPostprocessingDefinitions(e, "x"), realPostprocessingDefinitions(e, "y"));
            picker->ResetToDefaults(false);
            controls.vPositionPickers.append(picker);
            ++nKind[kPos];
        }
        if (!list.isEmpty()) hasParameters = true;
        tKind[kPos] += MP_UI_GetElapsedMs(t);

        // spline
        t = MP_UI_GetTimeStamp();
        list = elements("spline");
        for (int i = 0; i < list.size(); ++i) {
            const QDomElement e = list.at(i).toElement();
            auto* picker = makePicker(kfpp::CParameterPicker::eSpline, e);
            // The preset receives the category as the document gives it, not the value reduced to
            // 0 or 1 that makePicker passes to the constructor.
            picker->SetSplinePreset(e.attribute(QStringLiteral("category")).toUInt(),
                                    e.attribute(QStringLiteral("default")).toUInt());
            const unsigned colour = e.attribute(QStringLiteral("color")).toUInt();
            // Colour numbers 0 to 3 are passed on; larger ones fall back to 0, as a missing
            // attribute does through the conversion.
            picker->SetCurveColor(colour <= 3 ? colour : 0);
            picker->ResetToDefaults(false);
            controls.vSplinePickers.append(picker);
            ++nKind[kSpline];
        }
        if (!list.isEmpty()) hasParameters = true;
        tKind[kSpline] += MP_UI_GetElapsedMs(t);

        // color
        t = MP_UI_GetTimeStamp();
        list = elements("color");
        for (int i = 0; i < list.size(); ++i) {
            const QDomElement e = list.at(i).toElement();
            auto* picker = makePicker(kfpp::CParameterPicker::eColor, e);
            // Converts a fraction to a channel value from 0 to 255. The clamp keeps the result in
            // that range, and the conversion cuts off decimals: 0.5 gives 127.5 and thus 127, 1.0
            // gives 255.
            auto channel = [&](const char* n) { return int(std::clamp(realPostprocessingDefinitions(e, n), 0.0f, 1.0f) * 255.0f); };
            picker->SetDefaultColor(channel("r"), channel("g"), channel("b"));
            picker->ResetToDefaults(false);
            controls.vColorPickers.append(picker);
            ++nKind[kColor];
        }
        if (!list.isEmpty()) hasParameters = true;
        tKind[kColor] += MP_UI_GetElapsedMs(t);

        // Tells the user that the page is empty on purpose. The flag is decided only after all
        // kinds have been handled.
        if (!hasParameters) {
            auto* none = new QLabel(tr("keine Parameter verfügbar"), page);
            none->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            none->setStyleSheet(QStringLiteral("font: italic"));
            none->setFixedSize(233, 15);
            layout->addWidget(none);
        }
        // Appended even when the operator has no controls at all, so that this list stays aligned
        // with the items and definitions.
        m_vOperatorControls.append(controls);
    }
    const char* labels[7] = {" eCOMBO  ", " eGEO    ", " eSLIDER ", " eSPLINE ", " eLINE   ", " ePOS    ", " eCOLOR  "};
    std::printf(" init    %d ms (%d)\n", int(tInit), nInit);
    std::printf(" base    %d ms (%d)\n", int(tBase), nBase);
    // Adds up the unrounded times, so the total can exceed the sum of the printed lines: two parts
    // of 0.6 ms each print as 0, yet together they give 1.
    double total = tInit + tBase;
    for (int k = 0; k < 7; ++k) {
        std::printf("%s%d ms (%d)\n", labels[k], int(tKind[k]), nKind[k]);
        total += tKind[k];
    }
    std::printf(" total   %d ms\n", int(total));
    std::fflush(stdout);
}
