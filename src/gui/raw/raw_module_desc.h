// The descriptors of the RAW adjust window's controls (which value a control
// edits, its group, from which image size on it applies, range, default,
// texts and look), their three tables, and the value container that derives
// the active values and groups for the current image.
#pragma once

#include <QObject>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

#include "model/raw_data.h"

class CExposureSeries;

// The parameter groups.
inline constexpr int kRawGroupCount = 10;
inline constexpr int kRawGroupWhiteBalance = 0;
inline constexpr int kRawGroupDistortion = 7;
// The effects group: described, but never offered.
inline constexpr int kRawGroupFx = 8;

struct SRawModuleSliderDesc {
    int id = -1;
    int group = -1;
    int minImageSide = -1;  // active only from this smaller image side on; <= 0: always
    int minimum = 0;
    int maximum = 0;
    int defaultValue = 0;
    int spaceBefore = 0;  // pixels of an empty spacer above the control; 0: none
    QString grooveGradient;
    QString caption;
    QString leftText;
    QString rightText;
    QString unit;
    QString tooltip;
};

struct SRawModuleSpinBoxDesc {
    int id = -1;
    int group = -1;
    int minImageSide = -1;
    int minimum = 0;
    int maximum = 0;
    int defaultValue = 0;
    QString styleSheet;
    QString tooltip;
};

struct SRawModuleCheckBoxDesc {
    int id = -1;
    int group = -1;
    int minImageSide = -1;
    bool defaultState = false;
    int spaceBefore = 0;
    QString caption;
    QString tooltip;
};

// A control position p of a range as the stored value, and back: the
// normalisation every RAW control shares.
float RawNormalise(int p, int minimum, int maximum);
int RawDenormalise(float v, int minimum, int maximum);

// One descriptor table; an index outside it gives the default descriptor.
template <typename D>
class CRawModuleDescContainer : public QObject {
public:
    explicit CRawModuleDescContainer(QObject* parent) : QObject(parent) {}
    int GetCount() const { return int(m_Descs.size()); }
    const D& GetDesc(int index) const {
        return index >= 0 && index < int(m_Descs.size()) ? m_Descs[index] : m_Default;
    }

protected:
    void Append(const D& desc) { m_Descs.append(desc); }

private:
    D m_Default;
    QVarLengthArray<D, 256> m_Descs;
};

class CRawModuleSliderDescContainer : public CRawModuleDescContainer<SRawModuleSliderDesc> {
    Q_OBJECT
public:
    explicit CRawModuleSliderDescContainer(QObject* parent);
    // Appends a copy; with registerIt its value and group become available.
    void AddDesc(const SRawModuleSliderDesc& desc, bool registerIt);
};

class CRawModuleSpinBoxDescContainer : public CRawModuleDescContainer<SRawModuleSpinBoxDesc> {
    Q_OBJECT
public:
    explicit CRawModuleSpinBoxDescContainer(QObject* parent);
};

class CRawModuleCheckBoxDescContainer : public CRawModuleDescContainer<SRawModuleCheckBoxDesc> {
    Q_OBJECT
public:
    explicit CRawModuleCheckBoxDescContainer(QObject* parent);
};

// The program-wide available lists: the values and groups this program has
// controls for. Filled when the tables are built, only ever added to.
void AddAvailableFloatValue(int id);
void AddAvailableBoolValue(int id);
void AddAvailableGroup(int group);
const QVector<int>& AvailableFloatValues();
const QVector<int>& AvailableBoolValues();
const QVector<int>& AvailableGroups();

class CRawModuleValueContainer : public QObject, public IRawModuleActiveLists {
    Q_OBJECT
public:
    explicit CRawModuleValueContainer(QObject* parent);

    const CRawModuleSliderDescContainer& Sliders() const { return *m_pSliders; }
    const CRawModuleSpinBoxDescContainer& SpinBoxes() const { return *m_pSpinBoxes; }
    const CRawModuleCheckBoxDescContainer& CheckBoxes() const { return *m_pCheckBoxes; }
    const QVector<int>& ActiveFloatValues() const { return m_ActiveFloats; }
    const QVector<int>& ActiveBoolValues() const { return m_ActiveBools; }
    const QVector<int>& ActiveGroups() const { return m_ActiveGroups; }

    bool IsFloatActive(int id) const override { return m_ActiveFloats.contains(id); }
    bool IsBoolActive(int id) const override { return m_ActiveBools.contains(id); }
    bool IsGroupActive(int group) const { return m_ActiveGroups.contains(group); }

    // Recomputes the active lists for the model's current series.
    void UpdateActiveValues();
    // The same for the given series (null: no image).
    void UpdateActiveValues(const CExposureSeries* series);

    // The translated name of a group, "___UNKNOWN___" outside 0..9.
    static QString GetGroupName(int group);

private:
    CRawModuleSliderDescContainer* m_pSliders = nullptr;
    CRawModuleSpinBoxDescContainer* m_pSpinBoxes = nullptr;
    CRawModuleCheckBoxDescContainer* m_pCheckBoxes = nullptr;
    QVector<int> m_ActiveFloats;
    QVector<int> m_ActiveBools;
    QVector<int> m_ActiveGroups;
};
