/*
 * Answers questions about a stack without running it: how many values a row kind carries, which
 * title a preset shows, how an operator blends, and whether the neighbouring steps hold the
 * picture on the host. The two neighbour queries walk outward from an index, skip inactive
 * operators and use HasOperatorEffect to pass over neutral ones. They have to mirror the order in
 * which runOperatorStep issues its passes, because that method turns their answers into upload and
 * read-back flags.
 */
#include "pipeline/post_processing.h"

#include <QCoreApplication>
#include <QHash>

#include "core/mp_params.h"
#include "runtime/classification.h"

int PPValuesOfKind(int kind) {
    switch (kind) {
        case eSLIDER: return 1;
        case ePOS: return 2;
        case eSPLINE: return 12;
        case eCOLOR: return 5;
        case eLINE: return 4;
        case eCOMBO: return 2;
        case eGEO: return kPPValues;
        default: return 0;
    }
}

uint32_t PPKernelHash(const QString& kernel) { return (uint32_t)qHash(kernel); }

CPostProcessing::CPostProcessing() = default;
CPostProcessing::~CPostProcessing() = default;

// Translations are looked up by the UTF-8 text (as Qt reads source texts), so
// a name with non-ASCII letters comes back unchanged when it has none.
QString CPostProcessing::GetDisplayName() const {
    if (m_strCategory == QLatin1String("user")) return m_strDisplayName;
    const QByteArray source = m_strDisplayName.toUtf8();
    return QCoreApplication::translate("PPPreset", source.constData());
}

QString CPostProcessing::GetCategoryAndName() const {
    if (m_strCategory.isEmpty()) return GetDisplayName();
    const QByteArray source = m_strCategory.toUtf8();
    return QCoreApplication::translate("PPPresetCategory", source.constData()) + QLatin1Char(' ') +
           GetDisplayName();
}

void CPostProcessing::SetStructure(int type, float f1, float f2, float f3, float f4, float f5, bool flag, int i1,
                                   int i2, int i3, int i4) {
    m_iStructureType = type;
    m_fStructure[0] = f1;
    m_fStructure[1] = f2;
    m_fStructure[2] = f3;
    m_fStructure[3] = f4;
    m_fStructure[4] = f5;
    m_bStructureFlag = flag;
    m_iStructureColor[0] = i1;
    m_iStructureColor[1] = i2;
    m_iStructureColor[2] = i3;
    m_iStructureColor[3] = i4;
}

int CPostProcessing::GetOperatorLayerMode(int index) const {
    // The 4 covers both a bad index and an operator without a combo row. A mode value of 0.9
    // truncates to 0 and counts as normal blending.
    if (index < 0 || index >= m_vOperators.size()) return 4;
    int result = 4;
    for (const SPPParameter& row : m_vOperators[index].Parameters)
        if (row.eType == eCOMBO) result = ((int)row.pfValues[0] != 0) ? 1 : 0;
    return result;
}

bool CPostProcessing::HasOperatorEffect(const SPPOperator& op) {
    MP_Params block;
    // Cleared first so that rows the operator does not have reach the test as zeros.
    block.clear();
    const int rows = std::min<int>((int)op.Parameters.size(), MP_MAX_PARAMETER);
    for (int j = 0; j < rows; ++j)
        std::memcpy(block.p[j], op.Parameters[j].pfValues, sizeof(float) * kPPValues);
    const QByteArray name = op.Kernel.toLatin1();
    return MP_HasKernelEffect(name.constData(), &block) != 0;
}

namespace {
bool onHost(const char* kernel) { return MP_IsFullImageKernel(kernel) == 1; }
bool onHost(const QString& kernel) { return onHost(kernel.toLatin1().constData()); }
}  // namespace

bool CPostProcessing::IsPreviousStepOnHost(int index) const {
    // Walking backwards meets a step's passes in reverse: black/white point last, the operator
    // before it, the LocalContrast pre-pass first. An index past the end is clamped to the stack's
    // size.
    for (int k = std::min<int>(index, (int)m_vOperators.size()) - 1; k >= 0; --k) {
        const SPPOperator& op = m_vOperators[k];
        if (!op.bActive) continue;
        if (op.bCalcBW) return onHost("MP_calcPixelbwpoint");
        if (HasOperatorEffect(op)) return onHost(op.Kernel);
        if (op.iprecalcSmooth > 0) return onHost("MP_calcPixelLocalContrast");
    }
    // With no earlier pass the picture is still in the caller's buffer, which is host memory.
    return true;
}

bool CPostProcessing::IsNextStepOnHost(int index) const {
    // Forward order is pre-pass, operator, black/white point, so the first pass found is the one
    // that reads the picture next.
    for (int k = std::max(index + 1, 0); k < m_vOperators.size(); ++k) {
        const SPPOperator& op = m_vOperators[k];
        if (!op.bActive) continue;
        if (op.iprecalcSmooth > 0) return onHost("MP_calcPixelLocalContrast");
        if (HasOperatorEffect(op)) return onHost(op.Kernel);
        if (op.bCalcBW) return onHost("MP_calcPixelbwpoint");
    }
    return true;
}
