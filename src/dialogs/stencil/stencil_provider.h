// The post-processing run's view of the stencil painter: its last step
// paints the painter's table, a copy taken under the painter's lock, so a
// batch run on its worker thread never reads the list the GUI thread edits.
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
    void StencilPaint(int count, const float* dstx, const float* dsty, const float* radius, const float* srcx,
                      const float* srcy, int width, int height, uint16_t* dst, const uint16_t* src) override {
        MP_StencilPaint(count, dstx, dsty, radius, srcx, srcy, width, height, dst, src);
    }

private:
    const CStencilPainter* m_pPainter;
};
