// A synthetic exposure is the master re-exposed to another exposure value:
// a higher value gives a brighter image, the preview follows, and the
// master stays as it was.
#include <gtest/gtest.h>

#include <numeric>

#include "common/core_fixture.h"
#include "model/exposure.h"

namespace {

double mean(const std::vector<uint16_t>& v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

class SyntheticExposure : public CoreTest {};

TEST_F(SyntheticExposure, HigherValueGivesABrighterCopy) {
    CExposure master;
    ASSERT_TRUE(master.Allocate(120, 80));
    for (size_t i = 0; i < master.m_vImage.size(); ++i) master.m_vImage[i] = uint16_t((i * 37) % 50000 + 1000);
    master.UpdatePreview();
    const std::vector<uint16_t> before = master.m_vImage;

    for (float ev : {0.8f, 0.2f}) {
        CExposure copy;
        ASSERT_TRUE(copy.SetSynthetic(&master, ev));
        ASSERT_EQ(copy.m_vImage.size(), master.m_vImage.size());
        if (ev > 0.5f) {
            EXPECT_GT(mean(copy.m_vImage), mean(master.m_vImage) * 1.1) << ev;
            if (!copy.m_vPreviewImage.empty()) {
                EXPECT_GT(mean(copy.m_vPreviewImage), mean(master.m_vPreviewImage)) << ev;
            }
        } else {
            EXPECT_LT(mean(copy.m_vImage), mean(master.m_vImage) * 0.9) << ev;
        }
        EXPECT_FLOAT_EQ(copy.m_fExposureValue, ev);
    }
    EXPECT_EQ(master.m_vImage, before);
}

}  // namespace
