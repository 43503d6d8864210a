#include <gtest/gtest.h>

#include <QByteArray>

#include "runtime/kernel_source.h"

TEST(KernelSource, HeadIsAResource) {
    const QByteArray src = MP_KernelSource();
    ASSERT_FALSE(src.isEmpty());
    EXPECT_TRUE(src.contains("typedef struct Params"));
    EXPECT_TRUE(src.contains("#define TEST_LAYERMETHOD_V5"));
    EXPECT_TRUE(src.contains("int MP_calcLoopstep(int loopstep, int kernelsize, float divisor)"));
}

// The kernels read pixels and geometry masks through the same helpers as the
// CPU samplers; the joined source must carry every one of them.
TEST(KernelSource, HasTheReadFunctions) {
    const QByteArray src = MP_KernelSource();
    for (const char* name : {"float4 MP_tex2D16intNoClip(", "float4 MP_tex2D16intClip(", "float4 MP_tex2D16intdiffNoClip(",
                             "float4 MP_tex2D16intSeemless(", "float4 MP_tex2D16intBilinear(",
                             "float4 MP_calcLayerMethodOpacity(", "float MP_calcGeometryMethodOpacity(",
                             "float4 MP_calcGeometryMethod(", "float4 MP_calcGeometryMethodBlend("})
        EXPECT_TRUE(src.contains(name)) << name;
}
