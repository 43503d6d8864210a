// The joined kernel source: the runtime's head and shared helpers first,
// then the families' kernels, with every shared header resolved once.
#include <gtest/gtest.h>

#include <QByteArray>

#include "runtime/kernel_source.h"

namespace {

TEST(KernelJoin, HelpersFirstThenFamiliesWithHeadersResolvedOnce) {
    const QByteArray src = MP_KernelSource();
    ASSERT_FALSE(src.isEmpty());
    EXPECT_TRUE(src.trimmed().startsWith("// Keenframe operator kernels"));
    // One source for the device compiler: no include left to resolve.
    EXPECT_EQ(src.indexOf("#include"), -1);
    for (const char* guard : {"#define KF_OPERATORS_DENOISE_SHARED_H", "#define KF_OPERATORS_SHARPEN_SHARED_H",
                              "#define KF_RUNTIME_HD_PATCH_TABLES_H"})
        EXPECT_EQ(src.count(guard), 1) << guard;
    const int helpers = src.indexOf("float4 MP_finishLayerClampGeometry(");
    ASSERT_GE(helpers, 0);
    for (const char* kernel : {"__kernel void MP_calcPixelDeNoiseLumHD(", "__kernel void MP_calcPixelDeNoiseMedian(",
                               "__kernel void MP_calcPixelDeNoiseBanding(", "__kernel void MP_calcPixelColorClouds(",
                               "__kernel void MP_calcPixelColorSpaceConversion("}) {
        EXPECT_EQ(src.count(kernel), 1) << kernel;
        EXPECT_GT(src.indexOf(kernel), helpers) << kernel;
    }
    // A header comes before the first kernel that uses it.
    EXPECT_LT(src.indexOf("#define KF_MEDIAN9_NETWORK"), src.indexOf("KF_MEDIAN9_NETWORK(MP_MEDIAN_SORT)"));
    EXPECT_LT(src.indexOf("#define KF_HD_PATCH_SIZES"), src.indexOf("= KF_HD_PATCH_SIZES;"));
}

}  // namespace
