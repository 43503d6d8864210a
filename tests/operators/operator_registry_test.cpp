// The operator registry: every name of the table has exactly one facts record,
// the table's entries and the classification follow the facts, and a faulty
// registration stops the program with a message naming the operator.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_params.h"
#include "operators/families.h"
#include "runtime/classification.h"
#include "runtime/kernel_settings.h"
#include "runtime/operator_registry.h"
#include "runtime/operator_table.h"
#include "runtime/workpacks.h"

namespace kf::runtime {
// The residual rows (operator_residual.cpp).
std::span<const OperatorFacts> residualOperatorFacts();
}  // namespace kf::runtime

namespace {

using kf::runtime::OperatorFacts;
using kf::runtime::Route;

// The address comparison is the strict part: findFacts must return the very record that factsAt
// gives for the row. If two rows shared a name, the lookup could answer with only one of their
// records, and the other row would fail here.
TEST(OperatorRegistry, EveryTableRowHasItsOwnFactsAndEntry) {
    for (int i = 0; i < MP_OPERATOR_COUNT; ++i) {
        const OperatorFacts& f = kf::runtime::factsAt(i);
        EXPECT_STREQ(f.name, MP_OperatorNames[i].name);
        EXPECT_EQ(kf::runtime::findFacts(f.name), &f);
        EXPECT_EQ(f.entry, MP_OperatorNames[i].entry) << f.name;
        EXPECT_NE(f.route, Route::NotInTable) << f.name;
    }
    // Lookup takes whole names only. An empty name, a name that is just the beginning of longer
    // ones such as MP_calcPixelDeNoiseHD, and a spelling in lower case all give null.
    EXPECT_EQ(kf::runtime::findFacts(""), nullptr);
    EXPECT_EQ(kf::runtime::findFacts("MP_calcPixelDeNoise"), nullptr);
    EXPECT_EQ(kf::runtime::findFacts("mp_calcpixelsharpen"), nullptr);
}

// A name can have facts without being a row of the table. The null entry and the -1 from
// MP_FindOperator mark it as not callable through the table, while the classification functions
// still answer from its record.
TEST(OperatorRegistry, DispatcherOnlyNamesAreKnownOutsideTheTable) {
    const OperatorFacts* f = kf::runtime::findFacts("MP_calcPixel3dshowz");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->route, Route::NotInTable);
    EXPECT_EQ(f->entry, nullptr);
    EXPECT_EQ(MP_GetGeometryRow("MP_calcPixel3dshowz"), 2);
    EXPECT_EQ(MP_IsFullImageKernel("MP_calcPixel3dshowz"), 0);
    EXPECT_EQ(MP_FindOperator("MP_calcPixel3dshowz"), -1);
}

TEST(OperatorRegistry, ForceCpuSlotsFollowTheFileOrder) {
    // The position in this list is the slot number, and the loop below reads it up to
    // MP_FORCECPU_FLAG_COUNT. A new slot therefore needs its name here at the same position.
    const char* const order[] = {
        "MP_calcPixelReExposePicture",  "MP_calcPixelSyntheticExposePicture", "MP_calcPixelColorIntensity",
        "MP_calcPixelDeNoiseMedian",    "MP_calcPixelSharpen",                "MP_calcPixelColorSpaceConversion",
        "MP_calcPixelDeNoiseLumHD",     "MP_calcPixelHDLumSharpen",           "MP_calcPixelHDRlumentropy",
        "MP_calcPixelHDRlumrgb",        "MP_calcPixelHDRlinear",              "MP_calcPixelHDRloglinear",
        "MP_calcPixelHDRquadriclinear", "MP_calcPixelHDRsatlig"};
    // This has to hold before the loop starts, because the loop asks for a record for each slot
    // below the constant.
    ASSERT_EQ(kf::runtime::forceCpuSlotCount(), MP_FORCECPU_FLAG_COUNT);
    int benchmarked = 0;
    for (int s = 0; s < MP_FORCECPU_FLAG_COUNT; ++s) {
        const OperatorFacts& f = kf::runtime::forceCpuSlotFacts(s);
        EXPECT_STREQ(f.name, order[s]);
        EXPECT_STREQ(MP_ForceCPUKernelNames[s], order[s]);
        // The measured slots must form one unbroken run from slot 0, so that a single count is
        // enough to tell them from the rest.
        EXPECT_EQ(f.forceCpuMeasured, s < MP_FORCECPU_MEASURED_COUNT) << f.name;
        EXPECT_EQ(f.forceCpuDefault, 0) << f.name;
        if (f.benchmarkPrepare) ++benchmarked;
    }
    // Seven comparisons; the HD sharpening flag follows the HD denoise one.
    EXPECT_EQ(benchmarked, 7);
    // The HD sharpening flag has no comparison of its own; its record names the operator whose
    // result it takes over, which is why the count above is smaller than the number of flags that
    // get a value.
    EXPECT_STREQ(kf::runtime::findFacts("MP_calcPixelHDLumSharpen")->forceCpuFrom, "MP_calcPixelDeNoiseLumHD");
    EXPECT_EQ(kf::runtime::findFacts("MP_calcPixelDeNoiseLumHD")->benchmarkSize, 500);
}

// The HD operators' facts name their pack kind; the work-pack size follows
// from it and the quality, by exact name.
TEST(OperatorRegistry, HDKernelPackSizeFollowsTheFacts) {
    MP_Params p;
    p.clear();
    struct Case {
        const char* name;
        float p10;
        int expect;
    };
    // For the HD names, steps of 2/9 in the quality halve the size: 0 gives 64, 2/9 gives 32, 4/9
    // gives 16 and 6/9 gives 8, with a further drop to 4 between 0.8 and 0.9. The UHD denoise rows
    // use the negative side, where -0.4, -0.6 and -1 give 4, 6 and 8, while MP_calcPixelDeNoiseHD
    // at -1 stays at 64 as for 0.
    const Case cases[] = {
        {"MP_calcPixelDeNoiseHD", 0.0f, 64},        {"MP_calcPixelDeNoiseHD", 1.0f, 4},
        {"MP_calcPixelDeNoiseLumHD", 2.0f / 9, 32}, {"MP_calcPixelDeNoiseLumIterHD", 4.0f / 9, 16},
        {"MP_calcPixelHDSharpen", 6.0f / 9, 8},     {"MP_calcPixelHDLumSharpen", 0.8f, 8},
        {"MP_calcPixelHDLumSharpen", 0.9f, 4},      {"MP_calcPixelUHDLumSharpen", 0.0f, 2},
        {"MP_calcPixelUHDLumSharpen", 0.5f, 2},     {"MP_calcPixelUHDLumSharpen", 1.0f, 2},
        {"MP_calcPixelDeNoiseLumUHD", -0.4f, 4},    {"MP_calcPixelDeNoiseLumUHD", -0.6f, 6},
        {"MP_calcPixelDeNoiseLumUHD", -1.0f, 8},    {"MP_calcPixelDeNoiseHD", -1.0f, 64},
        // Exact names only: prefixes, extensions and unknown names give 0.
        {"MP_calcPixelDeNoise", 0.0f, 0},           {"MP_calcPixelDeNoiseHDX", 0.0f, 0},
        {"", 0.0f, 0},                              {"MP_calcPixelBlur", 0.0f, 0},
    };
    for (const Case& c : cases) {
        // Only the quality changes between cases; the rest of the cleared block is shared.
        p.p[1][0] = c.p10;
        EXPECT_EQ(MP_calcHDKernelPackSize(c.name, &p), c.expect) << c.name << " " << c.p10;
    }
}

// A family added beside the program's own: its facts answer through the
// classification at once, and reinstalling the program's registration
// removes them again.
const OperatorFacts kExtraFamily[] = {
    {.name = "MP_calcPixelRegistryProbe",
     .route = Route::NotInTable,
     .geometric = true,
     .radius = {kf::runtime::RadiusRule::Constant, 7.0f},
     .splineRow = 6,
     .geometryRow = 4,
     .loopstepFactor = 0.9f},
};
// Installing a registration replaces the whole earlier set, so the callback has to register the
// program's own families again before it adds the probe. Without that first call the table's rows
// would have no facts.
void registerWithExtra() {
    kf::operators::registerAllFamilies();
    kf::runtime::registerFamily(kExtraFamily);
}

TEST(OperatorRegistry, AnAddedFamilyIsClassifiedByItsFacts) {
    kf::runtime::installFamilyRegistration(&registerWithExtra);
    // A constant radius needs no parameter block, so null is enough here.
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelRegistryProbe", nullptr), 7);
    EXPECT_EQ(MP_GetSplineRow("MP_calcPixelRegistryProbe"), 6);
    EXPECT_EQ(MP_GetGeometryRow("MP_calcPixelRegistryProbe"), 4);
    EXPECT_EQ(MP_IsGeometricKernel("MP_calcPixelRegistryProbe"), 1);
    EXPECT_FLOAT_EQ(MP_GetLoopstepFactor("MP_calcPixelRegistryProbe"), 0.9f);
    // The table itself is unchanged.
    for (int i = 0; i < MP_OPERATOR_COUNT; ++i) EXPECT_STREQ(kf::runtime::factsAt(i).name, MP_OperatorNames[i].name);
    // The registry is shared by the whole test process, so the program's own registration has to
    // be back before another test runs.
    kf::operators::installAllFamilies();
    EXPECT_EQ(kf::runtime::findFacts("MP_calcPixelRegistryProbe"), nullptr);
    // With its record gone the name falls back to radius 500, which cannot be confused with the
    // probe's 7.
    EXPECT_EQ(MP_GetKernelRadius("MP_calcPixelRegistryProbe", nullptr), 500);
}

// A family taking over a name of the residual list: its facts replace the
// residual row (the name counts as registered once), everything else stays
// as it was, and reinstalling the program's registration brings the row
// back.
const OperatorFacts kTakeOver[] = {
    {.name = "MP_calcPixel3dsmooth",
     .route = Route::NotInTable,
     .geometric = true,
     .radius = {kf::runtime::RadiusRule::Constant, 5.0f},
     .geometryRow = 6},
};
void registerWithTakeOver() {
    kf::operators::registerAllFamilies();
    kf::runtime::registerFamily(kTakeOver);
}

TEST(OperatorRegistry, AFamilyTakesOverAResidualName) {
    const char* name = kTakeOver[0].name;
    const std::span<const OperatorFacts> residuals = kf::runtime::residualOperatorFacts();
    const OperatorFacts* residual = kf::runtime::findFacts(name);
    ASSERT_NE(residual, nullptr);
    // The name must come from the residual list for the test to mean anything. Finding the
    // record's address inside the span proves that, where comparing names would not.
    ASSERT_TRUE(residual >= residuals.data() && residual < residuals.data() + residuals.size()) << "not a residual row";
    EXPECT_EQ(MP_GetGeometryRow(name), 3);
    EXPECT_EQ(MP_GetKernelRadius(name, nullptr), 500);
    EXPECT_EQ(MP_IsGeometricKernel(name), 0);
    const OperatorFacts* neighbour = kf::runtime::findFacts("MP_calcPixel3dshowz");
    // Addresses are kept instead of contents, so the later check shows that each table row still
    // has the same record and not merely an equal one.
    std::vector<const OperatorFacts*> table;
    for (int i = 0; i < MP_OPERATOR_COUNT; ++i) table.push_back(&kf::runtime::factsAt(i));

    kf::runtime::installFamilyRegistration(&registerWithTakeOver);
    // The registry hands out the family's own record and no copy of it. An array given to
    // registerFamily must therefore live as long as its registration, which namespace scope
    // ensures.
    EXPECT_EQ(kf::runtime::findFacts(name), &kTakeOver[0]);
    EXPECT_EQ(MP_GetGeometryRow(name), 6);
    EXPECT_EQ(MP_GetKernelRadius(name, nullptr), 5);
    EXPECT_EQ(MP_IsGeometricKernel(name), 1);
    EXPECT_EQ(kf::runtime::findFacts("MP_calcPixel3dshowz"), neighbour);
    for (int i = 0; i < MP_OPERATOR_COUNT; ++i) EXPECT_EQ(&kf::runtime::factsAt(i), table[size_t(i)]) << i;

    kf::operators::installAllFamilies();
    EXPECT_EQ(kf::runtime::findFacts(name), residual);
    EXPECT_EQ(MP_GetGeometryRow(name), 3);
    EXPECT_EQ(MP_GetKernelRadius(name, nullptr), 500);
}

// This name already belongs to one of the program's families. Such a clash is an error, unlike the
// takeover of a residual name above.
const OperatorFacts kDuplicate[] = {{.name = "MP_calcPixelSharpen"}};
void registerDuplicate() {
    kf::operators::registerAllFamilies();
    kf::runtime::registerFamily(kDuplicate);
}
// The route is left at its default although the name is not in the table. kExtraFamily also has a
// name outside the table, but says so with Route::NotInTable and is accepted.
const OperatorFacts kStray[] = {{.name = "MP_calcPixelNotInTheTable"}};
void registerStray() {
    kf::operators::registerAllFamilies();
    kf::runtime::registerFamily(kStray);
}
// Slot 2 already belongs to MP_calcPixelColorIntensity, the third name in the slot order tested
// above.
const OperatorFacts kSlotTwice[] = {{.name = "MP_calcPixel3dSlotProbe", .route = Route::NotInTable, .forceCpuSlot = 2,
                                     .forceCpuMeasured = true}};
void registerSlotTwice() {
    kf::operators::registerAllFamilies();
    kf::runtime::registerFamily(kSlotTwice);
}

TEST(OperatorRegistryDeathTest, FaultyRegistrationsStopWithTheOperatorsName) {
    // In this style each death statement runs in a freshly started copy of the test program, so
    // the faulty registrations never reach the registry of the parent process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(kf::runtime::installFamilyRegistration(&registerDuplicate), "registered twice: MP_calcPixelSharpen");
    EXPECT_DEATH(kf::runtime::installFamilyRegistration(&registerStray), "MP_calcPixelNotInTheTable");
    // The expected text is a regular expression searched for in the error output; the gap allows
    // other words between the fault and the operator's name.
    EXPECT_DEATH(kf::runtime::installFamilyRegistration(&registerSlotTwice), "slot used twice: .*MP_calcPixel3dSlotProbe");
    // A family registering on its own, outside a registration.
    EXPECT_DEATH(kf::runtime::registerFamily(kExtraFamily), "outside the registration");
}

}  // namespace
