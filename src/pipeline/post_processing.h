// One post-processing stack: the ordered operators that turn the series'
// result image into the finished picture, with the name, category and file
// under which it is offered as a preset, and the run of the stack over a
// caller's working buffer.
//
// A run takes its inputs as one value and returns its outputs as one value
// (run_state.h); the working buffers belong to the caller's CRunState.
//
// Threads. The object is created and edited on the GUI thread; batch
// processing runs stacks on its own thread. The core's global buffers and
// its flags are shared by every run, so every sequence
//     state.InitBuffer -> Process -> state.Pixmap
// is held under one program-wide run lock (kfpipeline::CRunGuard, see
// run_lock.h): a main run waits for it, a preset-tile tick tries it and
// skips its tick when it is taken. Process and the run state's members take
// the same (recursive) lock themselves as well, so a single call is never
// interleaved with another run.
#pragma once

#include <QPixmap>
#include <QString>
#include <QVector>
#include <cstdint>

#include "platform/safe_file.h"

class CExposureSeries;
struct MP_Params;

namespace kfpipeline {
class CRunState;
struct SFilmTypeInput;
struct SRunInputs;
struct SRunOutputs;
}  // namespace kfpipeline

// The operator's family, from the "type" attribute of its definition.
enum EPPOperatorType {
    eTONEMAPPING = 0,
    eENHANCE = 1,
    eGEOMETRY = 2,
    eEXPOSURE = 3,
    eCOLOR_OP = 4,
    eSMOOTH = 5,
    eARTWORK = 6,
    eMASK = 7,
};

// The kind of a parameter row: how many leading values mean something and
// how the dock edits it.
enum EPPParameterType {
    eSLIDER = 0,  // 1 value: slider position 0..1
    ePOS = 1,     // 2 values: x, y
    eSPLINE = 2,  // 12 values: six points x, y
    eCOLOR = 3,   // 5 values: 2..4 red, green, blue
    eLINE = 4,    // 4 values: x1, y1, x2, y2
    eCOMBO = 5,   // 2 values: blend mode 0..42, opacity 0..100
    eGEO = 6,     // 256 values: the shapes of the local mask
};

// Number of meaningful values of a row kind; 0 for a kind outside 0..6.
int PPValuesOfKind(int kind);

constexpr int kPPValues = 256;

struct SPPParameter {
    int eType = eSLIDER;
    float pfValues[kPPValues] = {};
};

// One operator of a stack; copied by value, rows included. Rows beyond the
// eleventh (a preset file may hold 16) are kept so that a save writes them
// back, but only the first eleven reach the operator.
struct SPPOperator {
    QString Kernel;        // "MP_calcPixel" + operator name
    uint32_t uiHash = 0;   // qHash of Kernel
    QString Name;          // display name, the run's progress text
    int eType = eTONEMAPPING;
    bool bActive = true;
    int iprecalcSmooth = 0;  // > 0: a LocalContrast pre-pass runs first
    bool bReadBWPoint = false;
    bool bCalcBW = false;
    bool bCalcGradation = false;
    bool bPano = false;
    QVector<SPPParameter> Parameters;
};

uint32_t PPKernelHash(const QString& kernel);

class CPostProcessing {
public:
    CPostProcessing();
    virtual ~CPostProcessing();
    CPostProcessing(const CPostProcessing&) = default;
    CPostProcessing& operator=(const CPostProcessing&) = default;

    // --- identity ---
    void SetDisplayName(const QString& name) { m_strDisplayName = name; }
    // "user": the stored name; any other category: its "PPPreset" translation.
    QString GetDisplayName() const;
    QString GetCategory() const { return m_strCategory; }
    void SetCategory(const QString& category) { m_strCategory = category; }
    // The tile title: translated category + " " + display name, or the
    // display name alone for an empty category.
    QString GetCategoryAndName() const;
    void SetFilePath(const QString& path) { m_strFilePath = path; }
    QString GetFilePath() const { return m_strFilePath; }

    // --- per-preset copies of the dock's settings (not read by the run) ---
    void SetGreyScaleHue(float v) { m_fGreyScaleHue = v; }
    void SetGreyScaleIntensity(float v) { m_fGreyScaleIntensity = v; }
    void SetFilmType(int type) { m_iFilmType = type; }
    void SetStructure(int type, float f1, float f2, float f3, float f4, float f5, bool flag, int i1, int i2,
                      int i3, int i4);
    void SetExposureSeries(CExposureSeries* series) { m_pExposureSeries = series; }

    // --- tables ---
    // 4 without combo row (or a bad index), else 0 (normal blend mode) or 1
    // by the last combo row's value 0, truncated.
    int GetOperatorLayerMode(int index) const;
    // Whether the step before / after operator `index` keeps its image on
    // the host; the run passes them to the dispatcher as upload and
    // read-back flags.
    bool IsPreviousStepOnHost(int index) const;
    bool IsNextStepOnHost(int index) const;
    // The dispatcher's own test for neutral parameters.
    static bool HasOperatorEffect(const SPPOperator& op);

    // --- preset files ---
    // Reads the file at the file path; false when an operator was left out
    // because its kernel is unknown to the dock. A missing file reads empty.
    bool LoadPreset();
    void LoadPresetAppend(const QString& path);
    // Writes the stack to the file path atomically (temporary file in the
    // same folder, renamed over the target). Returns whether it was written.
    // A link in the file's place is refused unless links says otherwise (a
    // user preset follows a link the user made to a regular file of theirs).
    bool SavePreset(bool asUserCopy, kf::platform::LinkAtTarget links = kf::platform::LinkAtTarget::Refuse);
    bool SavePresetAs(const QString& path, bool asUserCopy,
                      kf::platform::LinkAtTarget links = kf::platform::LinkAtTarget::Refuse);

    // --- the run ---
    // Runs the stack over the state's main (presetBuffer false) or preset
    // buffer, filled by state.InitBuffer; fullWidth/fullHeight is the size
    // of the series' full-resolution result. The run reads `inputs` and
    // nothing else of the program around it, and returns what it measured.
    // A main run stopped by the core's abort flag (Escape, the progress
    // window's stop button, a newer change) leaves the main buffer as it was
    // before the run: the last picture a main run finished when it has this
    // size, else the unprocessed picture InitBuffer put there; never a
    // half-processed one.
    kfpipeline::SRunOutputs Process(const kfpipeline::SRunInputs& inputs, kfpipeline::CRunState& state, int fullWidth,
                                    int fullHeight, bool presetBuffer);

    // --- film type and the dock's assistant chains ---
    // Copies film type, intensity and graining from inputs that come from a
    // dock.
    void ReadFilmTypeSettings(const kfpipeline::SRunInputs& inputs);
    void ApplyFilmType(const kfpipeline::SFilmTypeInput& film, int fullWidth, int fullHeight, unsigned short* buffer,
                       int width, int height);
    // The general settings and the selected sharpening category on the
    // buffer; `mainRun` adds the dock's two measurements (into `outputs`)
    // and the progress.
    void ApplyAssistantChains(const kfpipeline::SRunInputs& inputs, int fullWidth, int fullHeight,
                              unsigned short* buffer, int width, int height, bool mainRun,
                              kfpipeline::SRunOutputs* outputs);

    // --- members, used directly by the docks and the main window ---
    QVector<SPPOperator> m_vOperators;
    QString m_strDisplayName;
    QString m_strCategory;
    QString m_strFilePath;
    bool m_bAppendMode = false;
    bool bForceRecompute = false;  // set by the main window around forced recomputes
    bool bChanged = false;         // a value of an active operator changed; a main run clears it
    bool bPanelChanged = false;    // live edit from the dock's panels
    int m_iTimeStamp = 0;
    float m_fGreyScaleHue = 0.0f;
    float m_fGreyScaleIntensity = 0.0f;
    int m_iStructureType = 0;
    float m_fStructure[5] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    int m_iStructureColor[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    bool m_bStructureFlag = false;
    int m_iFilmType = 0;
    float m_fFilmIntensity = 0.0f;
    float m_fFilmGraining = 0.0f;
    CExposureSeries* m_pExposureSeries = nullptr;
    QString m_strSearchTagTranslated = QStringLiteral("");
    QString m_strSearchTag;

    // The standard parameter block of every call of a run.
    static void StandardBlock(MP_Params* block, int fullWidth, int fullHeight, int width, int height);

private:
    bool readOperatorGroup(class QSettings& s, const QString& group, const QString& kernelKey);
    void runOperatorStep(int i, int n, int N, unsigned short* B, int w, int h, int fullWidth, int fullHeight,
                         bool mainRun, unsigned short* inputCopy);
};
