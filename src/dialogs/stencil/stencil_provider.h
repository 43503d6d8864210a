// The stencil painter's table as a post-processing run's inputs take it
// before the run: a copy taken under the painter's lock, so a batch run on
// its worker thread never reads the list the GUI thread edits.
#pragma once

#include "dialogs/stencil/stencil_painter.h"
#include "pipeline/pipeline_services.h"

class CStencilTableProvider : public kfpipeline::IStencilProvider {
public:
    explicit CStencilTableProvider(const CStencilPainter* painter) : m_pPainter(painter) {}
    unsigned int GetStencilTable(float* dstx, float* dsty, float* srcx, float* srcy, float* radius) override {
        const SStencilTable t = m_pPainter->GetStencilTable();
        for (uint32_t i = 0; i < t.count; ++i) {
            dstx[i] = t.dstx[i];
            dsty[i] = t.dsty[i];
            srcx[i] = t.srcx[i];
            srcy[i] = t.srcy[i];
            radius[i] = t.radius[i];
        }
        return t.count;
    }

private:
    const CStencilPainter* m_pPainter;
};
