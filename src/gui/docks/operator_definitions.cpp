/*
 * Turns the operator definition XML into plain records and supplies the fixed preset and smoothing
 * tables that go with them. Reading filters out hidden or too new operators but keeps each
 * parameter's position as its slot number, because the presets address their values by slot. The
 * preset table is expanded once, on first use, from groups of operators that share variants; its
 * rows and text keys are built in the same pass and so stay in step.
 */
#include "gui/docks/operator_definitions.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kfops {

// Surrounding blanks are accepted, so " 7 " gives 7, while "12.5", a missing attribute or a number
// beyond the int range gives 0.
int DefinitionInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

namespace {
float definitionFloat(const QString& text) {
    bool ok = false;
    const float v = text.trimmed().toFloat(&ok);
    // toFloat() also accepts texts such as "nan" and "inf"; the finite check turns these into 0 so
    // that they never become a slider's default.
    return ok && std::isfinite(v) ? v : 0.0f;
}
}  // namespace

QByteArray ShippedOperatorDefinitions() {
    QFile file(QStringLiteral(":/operators/HDROperators.xml"));
    // The empty array returned here does not parse as XML, so ReadOperatorDefinitions reports it
    // as an error and yields no operators.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

std::vector<SOperatorDefinition> ReadOperatorDefinitions(const QByteArray& xml, QString* error) {
    std::vector<SOperatorDefinition> result;
    if (error) error->clear();
    QDomDocument doc;
    QString message;
    int errorLine = 0, errorColumn = 0;
    if (!doc.setContent(xml, &message, &errorLine, &errorColumn)) {
        const QString line = QStringLiteral("ERROR in HDROperators.xml: ") + message + QStringLiteral(" at line ") +
                             QString::number(errorLine) + QStringLiteral(" column ") + QString::number(errorColumn);
        std::printf("%s\n", line.toLocal8Bit().constData());
        std::fflush(stdout);
        if (error) *error = line;
        return result;
    }
    // Finds operator elements at every depth below the root, in document order; the order of the
    // accepted ones becomes the row number the presets refer to.
    const QDomNodeList operators = doc.documentElement().elementsByTagName(QStringLiteral("operator"));
    for (int i = 0; i < operators.count(); ++i) {
        const QDomElement op = operators.at(i).toElement();
        // Exactly "1" counts as visible; a missing attribute or another text such as "true" drops
        // the operator.
        if (op.attribute(QStringLiteral("visible")) != QLatin1String("1")) continue;
        // A missing version reads as 0 and passes; 200 is accepted and 201 is not.
        if (DefinitionInt(op.attribute(QStringLiteral("version"))) > 200) continue;
        SOperatorDefinition def;
        def.name = op.attribute(QStringLiteral("name"));
        def.kernel = op.attribute(QStringLiteral("kernel"));
        const QDomNodeList params = op.elementsByTagName(QStringLiteral("parameter"));
        def.parameterCount = params.count();
        // The slot advances for skipped parameters too. If the second of three is hidden, slot 1
        // stays empty and the third is still slot 2, where the presets and the parameter block
        // expect it. Elements beyond the eleventh are counted above but not read.
        for (int slot = 0; slot < params.count() && slot < kParameterSlots; ++slot) {
            const QDomElement p = params.at(slot).toElement();
            if (p.attribute(QStringLiteral("visible")) != QLatin1String("1")) continue;
            if (p.attribute(QStringLiteral("type")) != QLatin1String("slider")) continue;
            SParameterDefinition pd;
            pd.order = DefinitionInt(p.attribute(QStringLiteral("order")));
            pd.style = p.attribute(QStringLiteral("style"));
            pd.tooltip = p.attribute(QStringLiteral("tooltip"));
            pd.name = p.attribute(QStringLiteral("name"));
            pd.low = p.attribute(QStringLiteral("low"));
            pd.high = p.attribute(QStringLiteral("high"));
            pd.unit = p.attribute(QStringLiteral("unit"));
            pd.minimum = DefinitionInt(p.attribute(QStringLiteral("min")));
            pd.maximum = DefinitionInt(p.attribute(QStringLiteral("max")));
            pd.defaultValue = definitionFloat(p.attribute(QStringLiteral("default")));
            // A negative value becomes 0 and so means no quantisation.
            pd.grating = std::max(0, DefinitionInt(p.attribute(QStringLiteral("grating"))));
            def.parameters[size_t(slot)] = pd;
        }
        result.push_back(std::move(def));
    }
    return result;
}

// ---- the preset table ----
//
// The presets come in groups: a run of operators that share the same
// variants, each variant with its values for slots 0..3 and its smoothing
// (slot 4). The table is these groups expanded operator by operator.

namespace {

struct SVariant {
    const char* word;  // after the family name in the key; empty: none
    float values[4];  // slots 0..3
    float smoothing;
};

// Expands to families times variants rows, with consecutive operator indices from firstOperator
// on. The group at 4 with six families and three variants covers operators 4 to 9 and gives 18
// rows, 13 to 30.
struct SGroup {
    int firstOperator;
    std::vector<const char*> families;  // one per operator of the run
    std::vector<SVariant> variants;
};

// The groups must stay in ascending operator order without gaps, since the dock leaves out presets
// of absent operators and still takes a combo index plus one as the table row. The family and
// variant words form the translation key, so another spelling looks up another text.
const std::vector<SGroup>& presetGroups() {
    static const std::vector<SGroup> groups = {
        {0, {"Durchschintt"}, {{"", {0.01f, 0.0f, 0.2f, 0.5f}, 0.0f}}},
        {1,
         {"Entropie", "LumDist"},
         {{"scharf", {0.01f, 0.5f, 0.0f, 0.5f}, 0.0f},
          {"normal", {0.01f, 0.5f, 0.0f, 0.5f}, 0.1f},
          {"weich", {0.01f, 0.5f, 0.0f, 0.5f}, 0.2f},
          {"sehr weich", {0.01f, 0.5f, 0.1f, 0.5f}, 0.5f}}},
        {3,
         {"Farbmix"},
         {{"scharf", {0.01f, 0.2f, 0.0f, 0.5f}, 0.25f},
          {"weich", {0.01f, 0.2f, 0.0f, 0.5f}, 0.5f},
          {"sehr weich", {0.01f, 0.2f, 0.1f, 0.5f}, 1.0f}}},
        {4,
         {"LumEntr", "LumRGB", "linLum", "logLum", "quadLum", "Sat"},
         {{"scharf", {0.01f, 0.5f, 0.0f, 0.5f}, 0.25f},
          {"weich", {0.01f, 0.5f, 0.0f, 0.5f}, 0.5f},
          {"sehr weich", {0.01f, 0.5f, 0.1f, 0.5f}, 1.0f}}},
        {10,
         {"absDist"},
         {{"scharf", {0.01f, 0.5f, 0.0f, 0.5f}, 0.0f},
          {"normal", {0.01f, 0.5f, 0.0f, 0.5f}, 0.1f},
          {"weich", {0.01f, 0.5f, 0.0f, 0.5f}, 0.2f},
          {"sehr weich", {0.01f, 0.5f, 0.1f, 0.5f}, 0.5f}}},
        {11,
         {"Detail", "rgbDetail"},
         {{"scharf", {0.01f, 0.5f, 0.0f, 0.5f}, 0.25f},
          {"weich", {0.01f, 0.5f, 0.0f, 0.5f}, 0.5f},
          {"sehr weich", {0.01f, 0.5f, 0.1f, 0.5f}, 1.0f}}},
        {13,
         {"RGBabsDist"},
         {{"scharf", {0.01f, 0.5f, 0.0f, 0.5f}, 0.0f},
          {"normal", {0.01f, 0.5f, 0.0f, 0.5f}, 0.25f},
          {"weich", {0.01f, 0.5f, 0.0f, 0.5f}, 0.5f},
          {"sehr weich", {0.01f, 0.5f, 0.1f, 0.5f}, 0.75f}}},
        {14,
         {"MaxEntropie"},
         {{"scharf", {0.01f, 0.5f, 0.0f, 0.5f}, 0.25f},
          {"normal", {0.01f, 0.5f, 0.0f, 0.5f}, 0.5f},
          {"weich", {0.01f, 0.5f, 0.0f, 0.5f}, 0.75f},
          {"sehr weich", {0.01f, 0.5f, 0.1f, 0.5f}, 1.0f}}},
        {15,
         {"FocusStackMSE", "FocusStackMCE"},
         {{"scharf", {0.75f, 0.0f, 0.0f, 0.0f}, 0.25f},
          {"weich", {0.75f, 0.0f, 0.0f, 0.0f}, 0.5f},
          {"sehr weich", {0.75f, 0.0f, 0.0f, 0.0f}, 1.0f}}},
        {17,
         {"FocusStackPMSE", "FocusStackPMCE"},
         {{"scharf", {0.5f, 0.5f, 0.0f, 0.0f}, 0.25f},
          {"weich", {0.5f, 0.5f, 0.0f, 0.0f}, 0.5f},
          {"sehr weich", {0.5f, 0.5f, 0.0f, 0.0f}, 1.0f}}},
        {19,
         {"FocusStackRGB", "FocusStackVar", "FocusStackLin", "FocusStackLum"},
         {{"scharf", {0.75f, 0.0f, 0.0f, 0.0f}, 0.25f},
          {"weich", {0.75f, 0.0f, 0.0f, 0.0f}, 0.5f},
          {"sehr weich", {0.75f, 0.0f, 0.0f, 0.0f}, 1.0f}}},
        {23,
         {"DetailRemoveMedian", "DetailRevealLUM"},
         {{"scharf", {0.0f, 0.6f, 0.0f, 0.0f}, 0.05f},
          {"normal", {0.05f, 0.6f, 0.0f, 0.0f}, 0.1f},
          {"weich", {0.1f, 0.6f, 0.0f, 0.0f}, 0.2f}}},
    };
    return groups;
}

struct SExpanded {
    std::array<SPresetRow, kPresetRows> rows{};
    QStringList keys;  // keys[k - 1] for row k
};

const SExpanded& expanded() {
    static const SExpanded table = [] {
        SExpanded t;
        // Operator -1 equals no list row, so this row matches only a list without a selection.
        t.rows[0] = SPresetRow{{-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
        int row = 1;
        for (const SGroup& g : presetGroups()) {
            int op = g.firstOperator;
            for (const char* family : g.families) {
                for (const SVariant& v : g.variants) {
                    if (row >= kPresetRows) break;  // the groups fill exactly 78 rows
                    // Row 4, for example, comes from operator 1 and its third variant: {1, 0.01,
                    // 0.5, 0, 0.5, 0.2} with the key "HDR Preset Entropie weich".
                    t.rows[size_t(row)] =
                        SPresetRow{{float(op), v.values[0], v.values[1], v.values[2], v.values[3], v.smoothing}};
                    QString key = QStringLiteral("HDR Preset ") + QLatin1String(family);
                    if (*v.word) key += QLatin1Char(' ') + QLatin1String(v.word);
                    t.keys << key;
                    ++row;
                }
                ++op;
            }
        }
        return t;
    }();
    return table;
}

}  // namespace

const std::array<SPresetRow, kPresetRows>& PresetTable() { return expanded().rows; }

// Row 0 and rows outside the table have no key and give an empty string.
QString PresetKey(int row) {
    const QStringList& keys = expanded().keys;
    return row >= 1 && row <= keys.size() ? keys[row - 1] : QString();
}

// Entry 0 stands for a value that matches none of the others; its -1 is a marker and is not
// written to a slider. The macro only marks the texts for translation, and the dock translates
// them when it fills its combo box.
const SSmoothingChoice kSmoothing[kSmoothingChoices] = {
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "individuell"), -1.0f},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "scharf"), 0.0f},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "normal"), 0.25f},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "weich"), 0.5f},
    {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "sehr weich"), 0.75f},
};

}  // namespace kfops
