// The merge operators the operator dock offers and the fixed tables beside
// them: the operator definition file read into plain records, the preset
// table (expanded from its grouped form) and the smoothing choices.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace kfops {

// Parameter slots per operator, and the floats per slot row of the block the
// exposure series receives.
constexpr int kParameterSlots = 11;
constexpr int kParameterColumns = 256;

// One `parameter` element that creates a slider (visible "1", type
// "slider"); the texts are still untranslated.
struct SParameterDefinition {
    int order = 0;
    QString style;
    QString tooltip;
    QString name;
    QString low;
    QString high;
    QString unit;
    int minimum = 0;
    int maximum = 0;
    float defaultValue = 0.0f;
    int grating = 0;  // 0: no quantisation
};

// One accepted operator (visible "1", version at most 200).
struct SOperatorDefinition {
    QString name;
    QString kernel;
    // Number of `parameter` elements (all of them, hidden ones too): only
    // display positions below it are shown.
    int parameterCount = 0;
    // Slot i is the i-th `parameter` element; empty where it makes no slider.
    std::array<std::optional<SParameterDefinition>, kParameterSlots> parameters;
};

// Reads an operator definition document. A document that does not parse
// gives no operators and `error` the line "ERROR in HDROperators.xml: "
// with the parser's message, line and column; it is also written to
// standard output.
std::vector<SOperatorDefinition> ReadOperatorDefinitions(const QByteArray& xml, QString* error = nullptr);

// The shipped definition file (":/operators/HDROperators.xml"); empty when
// the resource cannot be opened.
QByteArray ShippedOperatorDefinitions();

// Decimal integer as the definition file writes it; text that is no integer
// counts as 0.
int DefinitionInt(const QString& text);

// ---- presets ----

// Row 0 stands for "no preset"; rows 1..78 are the presets.
constexpr int kPresetRows = 79;
struct SPresetRow {
    float values[6];  // operator index, then slots 0..4 (normalised)
    int Operator() const { return int(values[0]); }
};
const std::array<SPresetRow, kPresetRows>& PresetTable();
// Combo text key of preset row 1..78 (translated in the dock's context).
QString PresetKey(int row);

// ---- smoothing ----

struct SSmoothingChoice {
    const char* text;
    float value;
};
constexpr int kSmoothingChoices = 5;
extern const SSmoothingChoice kSmoothing[kSmoothingChoices];

}  // namespace kfops
