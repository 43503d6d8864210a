// The import corrections of the exposure model that need alignment, the
// brightness curve or the de-ghosting: an imported exposure is aligned to
// the master, brought to its brightness and the series de-ghosted, each as
// jobs of the job pool; the settings come from the model's import settings.
// Installed at start-up.
#pragma once

#include <QString>

#include "model/model_services.h"

namespace kf::merge {

// Progress step of the de-ghosting and of the import messages.
constexpr int kDeGhostProgressStep = 8;

class CImportCorrections : public kfmodel::IImportCorrections {
public:
    void applyImportOptions(CExposureSeries* s, CExposure* e) override;
    void automaticDeGhosting(CExposureSeries* s, float strength) override;
    float congruenceWeight(CExposureSeries* s, CExposure* e) override;
};

// The alignment op the five correction check boxes choose, in the order
// shift, rotation, zoom, detail, micro detail: one combined op when shift,
// rotation and zoom are all on, else one op per box.
QVector<int> AlignmentOps(const kfmodel::SImportSettings& settings);

// The message after an exposure's file name for an alignment result.
QString AlignmentMessage(int result);

// Installs the corrections (kfmodel::SetImportCorrections).
void InstallImportCorrections();

}  // namespace kf::merge
