/*
 * Turns the static row tables into translated control descriptors and derives from them which
 * values and groups apply to the image at hand. Building a descriptor container also registers its
 * ids in lists shared by the whole program. The value container then keeps those of its
 * descriptors that are registered and whose size limit the series meets, so the tables have to be
 * built before the active lists are computed. Two functions next to this map a control's integer
 * position to the stored float and back.
 */
#include "gui/raw/raw_module_desc.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "gui/raw/raw_module_tables.h"
#include "model/exposure_series.h"

namespace {

// A function-local static is created at the first call, so registering works no matter in which
// order other files initialise their globals.
QVector<int>& availableFloats() {
    static QVector<int> list;
    return list;
}
QVector<int>& availableBools() {
    static QVector<int> list;
    return list;
}
QVector<int>& availableGroups() {
    static QVector<int> list;
    return list;
}

// Keeps the order of first registration; building a table a second time adds nothing.
void addUnique(QVector<int>& list, int value) {
    if (!list.contains(value)) list.append(value);
}

QString translate(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

}  // namespace

// Example: position 50 in -100..100 gives 150 / 200 = 0.75. An empty or inverted range gives 0
// instead of a division by zero.
float RawNormalise(int p, int minimum, int maximum) {
    if (maximum <= minimum) return 0.0f;
    return RawClamp01(float(p - minimum) / float(maximum - minimum));
}

// The inverse: 0.75 in -100..100 gives -100 + 200 * 0.75 = 50.
int RawDenormalise(float v, int minimum, int maximum) {
    const float x = RawClamp01(v);
    const float p = float(minimum) + float(maximum - minimum) * x;
    // The cast cuts towards zero, so the half carries the sign of p: -2.5 becomes -3, -2.4 becomes
    // -2.
    const int r = int(p >= 0.0f ? p + 0.5f : p - 0.5f);  // halves away from zero
    // The inner max keeps the bounds in order, which std::clamp requires; an inverted range yields
    // its minimum.
    return std::clamp(r, minimum, std::max(minimum, maximum));
}

void AddAvailableFloatValue(int id) { addUnique(availableFloats(), id); }
void AddAvailableBoolValue(int id) { addUnique(availableBools(), id); }
void AddAvailableGroup(int group) { addUnique(availableGroups(), group); }
const QVector<int>& AvailableFloatValues() { return availableFloats(); }
const QVector<int>& AvailableBoolValues() { return availableBools(); }
const QVector<int>& AvailableGroups() { return availableGroups(); }

// ---- descriptor tables ----

CRawModuleSliderDescContainer::CRawModuleSliderDescContainer(QObject* parent) : CRawModuleDescContainer(parent) {
    // Must equal the context under which the table texts are translated, otherwise translate()
    // hands back the source text.
    const char* context = "CRawModuleSliderDescContainer";
    for (const SRawSliderRow& r : kRawSliderRows) {
        SRawModuleSliderDesc d;
        d.id = r.id;
        d.group = r.group;
        d.minImageSide = r.minImageSide;
        d.minimum = r.minimum;
        d.maximum = r.maximum;
        d.defaultValue = r.defaultValue;
        d.spaceBefore = r.spaceBefore;
        d.grooveGradient = QLatin1String(r.grooveGradient);
        d.caption = translate(context, r.caption);
        d.leftText = translate(context, r.leftText);
        d.rightText = translate(context, r.rightText);
        d.unit = QString::fromUtf8(r.unit);
        d.tooltip = translate(context, r.tooltip);
        // The effect values have no controls in this program.
        AddDesc(d, r.group != kRawGroupFx);
    }
}

// An unregistered descriptor still counts in GetCount() and GetDesc(); UpdateActiveValues() passes
// over it unless another control has registered the same id.
void CRawModuleSliderDescContainer::AddDesc(const SRawModuleSliderDesc& desc, bool registerIt) {
    Append(desc);
    if (!registerIt) return;
    AddAvailableFloatValue(desc.id);
    AddAvailableGroup(desc.group);
}

CRawModuleSpinBoxDescContainer::CRawModuleSpinBoxDescContainer(QObject* parent) : CRawModuleDescContainer(parent) {
    const char* context = "CRawModuleSpinBoxDescContainer";
    for (const SRawSpinBoxRow& r : kRawSpinBoxRows) {
        SRawModuleSpinBoxDesc d;
        d.id = r.id;
        d.group = r.group;
        d.minImageSide = r.minImageSide;
        d.minimum = r.minimum;
        d.maximum = r.maximum;
        d.defaultValue = r.defaultValue;
        d.styleSheet = QLatin1String(r.styleSheet);
        d.tooltip = translate(context, r.tooltip);
        Append(d);
        // Spin boxes edit float values too, so their ids share one list with the sliders.
        AddAvailableFloatValue(d.id);
        AddAvailableGroup(d.group);
    }
}

CRawModuleCheckBoxDescContainer::CRawModuleCheckBoxDescContainer(QObject* parent) : CRawModuleDescContainer(parent) {
    const char* context = "CRawModuleCheckBoxDescContainer";
    for (const SRawCheckBoxRow& r : kRawCheckBoxRows) {
        SRawModuleCheckBoxDesc d;
        d.id = r.id;
        d.group = r.group;
        d.minImageSide = r.minImageSide;
        d.defaultState = r.defaultState;
        d.spaceBefore = r.spaceBefore;
        d.caption = translate(context, r.caption);
        d.tooltip = translate(context, r.tooltip);
        Append(d);
        AddAvailableBoolValue(d.id);
        AddAvailableGroup(d.group);
    }
}

// ---- value container ----

CRawModuleValueContainer::CRawModuleValueContainer(QObject* parent) : QObject(parent) {
    // These constructors fill the available lists. The active lists stay empty until
    // UpdateActiveValues() is called.
    m_pSliders = new CRawModuleSliderDescContainer(this);
    m_pSpinBoxes = new CRawModuleSpinBoxDescContainer(this);
    m_pCheckBoxes = new CRawModuleCheckBoxDescContainer(this);
}

void CRawModuleValueContainer::UpdateActiveValues() { UpdateActiveValues(CExposureSeries::GetCurrent()); }

void CRawModuleValueContainer::UpdateActiveValues(const CExposureSeries* series) {
    m_ActiveFloats.clear();
    m_ActiveBools.clear();
    m_ActiveGroups.clear();
    const int smallerSide = series ? std::min(series->m_iWidth, series->m_iHeight) : 0;
    // A limit of 2000 rejects a 3000 x 1800 series, whose smaller side is 1800. Without a series,
    // descriptors that have a limit fail and those without one pass.
    auto satisfied = [&](int minImageSide) { return minImageSide <= 0 || (series && smallerSide >= minImageSide); };
    const QVector<int>& floats = AvailableFloatValues();
    for (int i = 0; i < m_pSliders->GetCount(); ++i) {
        const SRawModuleSliderDesc& d = m_pSliders->GetDesc(i);
        if (!floats.contains(d.id) || !satisfied(d.minImageSide)) continue;
        addUnique(m_ActiveFloats, d.id);
        // One active control is enough to make its group active; a group whose controls all fail
        // is left out.
        addUnique(m_ActiveGroups, d.group);
    }
    for (int i = 0; i < m_pSpinBoxes->GetCount(); ++i) {
        const SRawModuleSpinBoxDesc& d = m_pSpinBoxes->GetDesc(i);
        if (!floats.contains(d.id) || !satisfied(d.minImageSide)) continue;
        addUnique(m_ActiveFloats, d.id);
        addUnique(m_ActiveGroups, d.group);
    }
    for (int i = 0; i < m_pCheckBoxes->GetCount(); ++i) {
        const SRawModuleCheckBoxDesc& d = m_pCheckBoxes->GetDesc(i);
        if (!AvailableBoolValues().contains(d.id) || !satisfied(d.minImageSide)) continue;
        addUnique(m_ActiveBools, d.id);
        addUnique(m_ActiveGroups, d.group);
    }
}

QString CRawModuleValueContainer::GetGroupName(int group) {
    // Indexed by group number, so the order is fixed. The texts are only marked here and
    // translated at each call, which follows a change of language.
    static const char* const names[kRawGroupCount] = {
        QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Weißabgleich"),
        QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Entrauschen / Schärfen"),
        QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Farbbalance"),
        QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Belichtung"),
        QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Detail"),
        QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Farbe"),
        QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Palette"),
        QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Verzeichnung"),
        QT_TRANSLATE_NOOP("CRawModuleValueContainer", "FX"),
        QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Allgemein"),
    };
    if (group < 0 || group >= kRawGroupCount) return QLatin1String(kRawUnknownName);
    return translate("CRawModuleValueContainer", names[group]);
}
