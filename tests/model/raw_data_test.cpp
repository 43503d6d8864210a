// The RAW adjustment block: slot layout, names, the INI form written and
// read through QSettings, comparison and the validity test of profile files.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QSet>
#include <QTemporaryDir>
#include <cstring>

#include "model/raw_data.h"

namespace {

// Active lists given by the test.
struct FakeActive : IRawModuleActiveLists {
    // An id that is in neither set counts as inactive, so a freshly made object has nothing
    // active.
    QSet<int> floats, bools;
    bool IsFloatActive(int id) const override { return floats.contains(id); }
    bool IsBoolActive(int id) const override { return bools.contains(id); }
};

// Installs the lists for one scope and sets null again on the way out, even when an ASSERT returns
// early. The lists must be declared before this object, so that they are destroyed after it. It
// does not bring back an earlier pointer, so it cannot be nested.
struct ScopedActive {
    explicit ScopedActive(const IRawModuleActiveLists* l) { SetRawModuleActiveLists(l); }
    ~ScopedActive() { SetRawModuleActiveLists(nullptr); }
};

// Slots are 4 bytes wide, so the byte distance from the start of the values gives the index: 272
// bytes is slot 68. The pointer must lie inside d's own values; null gives -1.
int slotOf(const SRawModuleData& d, const void* p) {
    return p ? int((const char*)p - (const char*)d.ValueSlots()) / 4 : -1;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST(RawModuleData, ClearAndSlotMapping) {
    SRawModuleData d;
    d.m_Values.afLow[3] = 0.7f;
    d.m_Values.iPanoramaMode = 1;
    d.strName = QStringLiteral("x");
    d.iVersionMajor = 4;
    d.Clear();
    EXPECT_EQ(d.iVersionMajor, 1);
    EXPECT_EQ(d.iVersionMinor, 0);
    EXPECT_EQ(d.strName, QStringLiteral("___EMPTY___"));
    EXPECT_EQ(d.strHash, QStringLiteral("___EMPTY___"));
    const SRawModuleValues zero{};
    // Compares the raw bytes, so a value left over in any slot is found, not only in the two set
    // above. The 308 bytes are 77 slots of 4.
    EXPECT_EQ(std::memcmp(&d.m_Values, &zero, sizeof zero), 0);
    EXPECT_EQ(SRawModuleData::kValueBytes, 308u);

    // The ids are not slot numbers: the first switch sits at slot 67, in the middle of the floats.
    // Floats up to 66 keep their id as slot, float 67 moves to 68 and float 74 to 75, and the
    // second switch comes last at 76.
    struct Case {
        bool isFloat;
        int id;
        int slot;  // -1: no member
    } cases[] = {
        {true, 0, 0},   {true, 66, 66},  {true, 67, 68},  {true, 74, 75}, {true, 75, -1},
        {true, -1, -1}, {false, 0, 67},  {false, 1, 76},  {false, 2, -1}, {false, -1, -1},
    };
    for (const Case& c : cases) {
        const void* p = c.isFloat ? (const void*)d.GetFloatPtr(c.id) : (const void*)d.GetBoolPtr(c.id);
        EXPECT_EQ(slotOf(d, p), c.slot) << (c.isFloat ? "float " : "switch ") << c.id;
    }
    EXPECT_EQ(SRawModuleData::GetFloatName(67), QStringLiteral("eFX_FOG"));
    EXPECT_EQ(SRawModuleData::GetFloatName(eEXPOSE_WHITEPOINT), QStringLiteral("eEXPOSE_WHITEPOINT"));
    EXPECT_EQ(SRawModuleData::GetFloatName(75), QStringLiteral("___UNKNOWN___"));
    EXPECT_EQ(SRawModuleData::GetFloatName(-1), QStringLiteral("___UNKNOWN___"));
    EXPECT_EQ(SRawModuleData::GetBoolName(1), QStringLiteral("ePANORAMA_MODE"));
    EXPECT_EQ(SRawModuleData::GetBoolName(2), QStringLiteral("___UNKNOWN___"));
}

TEST(RawModuleData, IsEqualClampsAndUsesTheEpsilon) {
    // Values are limited to 0..1 before they are compared, so 1.3 equals 1.0 and -0.4 equals 0.
    // The first two rows put the tolerance between 1e-7 and 1e-5; 0.5f + 1e-7f really is another
    // float, two steps above 0.5f.
    struct Case {
        float a, b;
        bool equal;
    } cases[] = {
        {0.5f, 0.5f + 1e-7f, true}, {0.5f, 0.5f + 1e-5f, false}, {1.3f, 1.0f, true},
        {-0.4f, 0.0f, true},        {0.2f, 0.3f, false},
    };
    for (const Case& c : cases) {
        SRawModuleData a, b;
        *a.GetFloatPtr(eDETAIL_CLARITY) = c.a;
        *b.GetFloatPtr(eDETAIL_CLARITY) = c.b;
        a.strName = QStringLiteral("header is not compared");
        EXPECT_EQ(a.IsEqual(b), c.equal) << c.a << " vs " << c.b;
    }
    SRawModuleData a, b;
    *a.GetBoolPtr(ePANORAMA_MODE) = 2;  // any non-zero value is on
    *b.GetBoolPtr(ePANORAMA_MODE) = 1;
    EXPECT_TRUE(a.IsEqual(b));
    *b.GetBoolPtr(ePANORAMA_MODE) = 0;
    EXPECT_FALSE(a.IsEqual(b));
}

TEST(RawModuleData, StoreWritesOnlyActiveValuesClampedAndRestoreReadsThemBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Canon EOS.prf"));
    FakeActive active;
    // Leaves out one single value and the whole eFX group, which starts at id 67, so the test sees
    // both a gap and a cut-off tail.
    for (int id = 0; id < kRawFloatValueCount; ++id)
        if (id != eDENOISE_BANDING && id < eFX_FOG) active.floats.insert(id);
    active.bools.insert(eDISTORTION_AUTOFIT);
    // Declared after the lists it points to, so it is destroyed first.
    ScopedActive scope(&active);

    SRawModuleData d;
    // Gives 0.0 to 0.9 by the last digit of the id, all within range, so only the contrast set
    // next is changed by clamping.
    for (int id = 0; id < kRawFloatValueCount; ++id) *d.GetFloatPtr(id) = float(id % 10) / 10.0f;
    *d.GetFloatPtr(eEXPOSE_CONTRAST) = 1.7f;
    *d.GetBoolPtr(eDISTORTION_AUTOFIT) = 1;
    d.strName = QStringLiteral("Canon EOS");
    d.strHash = QStringLiteral("0123456789abcdef0123456789abcdef");
    testing::internal::CaptureStdout();
    {
        // The file is complete on disk only once this object is gone, and readFile below reads it
        // directly.
        QSettings s(path, QSettings::IniFormat);
        d.Store(s);
    }
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("SRawModuleData::Store() -> File: " + path.toStdString()), std::string::npos);
    EXPECT_NE(log.find("  SRawModuleData::WriteToSettings() -> Skipping unused value 'eDENOISE_BANDING'."),
              std::string::npos);

    const QString text = readFile(path);
    EXPECT_TRUE(text.contains(QStringLiteral("[Header]")));
    EXPECT_TRUE(text.contains(QStringLiteral("[Param]")));
    EXPECT_TRUE(text.contains(QStringLiteral("strName=Canon EOS")));
    EXPECT_TRUE(text.contains(QStringLiteral("eDISTORTION_AUTOFIT=true")));
    EXPECT_FALSE(text.contains(QStringLiteral("eDENOISE_BANDING")));
    EXPECT_FALSE(text.contains(QStringLiteral("ePANORAMA_MODE")));
    EXPECT_FALSE(text.contains(QStringLiteral("eFX_")));
    QSettings check(path, QSettings::IniFormat);
    EXPECT_EQ(check.value(QStringLiteral("Param/eEXPOSE_CONTRAST")).toDouble(), 1.0);  // 1.7 clamped

    // Non-zero defaults for two inactive values show that Restore takes them from here and does
    // not simply leave them at zero.
    SRawModuleData defaults;
    *defaults.GetFloatPtr(eDENOISE_BANDING) = 0.25f;
    *defaults.GetBoolPtr(ePANORAMA_MODE) = 1;
    SRawModuleData back;
    {
        QSettings s(path, QSettings::IniFormat);
        back.Restore(s, defaults);
    }
    SRawModuleData expected = d;
    *expected.GetFloatPtr(eEXPOSE_CONTRAST) = 1.0f;
    *expected.GetFloatPtr(eDENOISE_BANDING) = 0.25f;  // inactive: the default
    // These were non-zero in d, for example 0.7 for id 67, but were inactive and so never written;
    // they come back as the default, here 0.
    for (int id = eFX_FOG; id < kRawFloatValueCount; ++id) *expected.GetFloatPtr(id) = 0.0f;
    *expected.GetBoolPtr(ePANORAMA_MODE) = 1;
    EXPECT_TRUE(back.IsEqual(expected));
    EXPECT_EQ(back.strName, d.strName);
    EXPECT_EQ(back.strHash, d.strHash);
    EXPECT_EQ(back.iVersionMajor, 1);
    EXPECT_TRUE(back.IsValid(d.strHash));
}

TEST(RawModuleData, ReadingClampsAndInactiveKeysKeepTheirStoredText) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.prf"));
    {
        // Written by hand because Store clamps its values and would not put -0.2 into a file.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Header]\niVersionMajor=1\nstrName=Cam\n[Param]\neEXPOSE_GAMMA=-0.2\neCOLOR_DYNAMIC=nan\n"
                "eDENOISE_BANDING=0.75\n");
    }
    FakeActive active;
    // eDENOISE_BANDING is left out although the file has a value for it, which must then be
    // neither read nor overwritten.
    active.floats = {eEXPOSE_GAMMA, eCOLOR_DYNAMIC, eEXPOSE_CONTRAST};
    ScopedActive scope(&active);
    SRawModuleData defaults;
    *defaults.GetFloatPtr(eEXPOSE_CONTRAST) = 0.5f;
    SRawModuleData d;
    {
        QSettings s(path, QSettings::IniFormat);
        d.Restore(s, defaults);
    }
    EXPECT_EQ(*d.GetFloatPtr(eEXPOSE_GAMMA), 0.0f);       // -0.2 clamped
    EXPECT_EQ(*d.GetFloatPtr(eCOLOR_DYNAMIC), 0.0f);      // not a number: 0
    EXPECT_EQ(*d.GetFloatPtr(eEXPOSE_CONTRAST), 0.5f);    // absent: the default
    EXPECT_EQ(*d.GetFloatPtr(eDENOISE_BANDING), 0.0f);    // inactive: the default, not the file's
    EXPECT_EQ(d.strHash, QStringLiteral("___EMPTY___"));  // absent header key
    {
        QSettings s(path, QSettings::IniFormat);
        // The block now holds 0 for the banding value while the file says 0.75. Store skips the
        // inactive key without removing it, so the user's text survives being loaded and saved
        // again.
        d.Store(s);
    }
    QSettings check(path, QSettings::IniFormat);
    EXPECT_EQ(check.value(QStringLiteral("Param/eDENOISE_BANDING")).toString(), QStringLiteral("0.75"));

    // Without active lists nothing is written or read.
    SetRawModuleActiveLists(nullptr);
    const QString other = dir.filePath(QStringLiteral("q.prf"));
    {
        QSettings s(other, QSettings::IniFormat);
        d.Store(s);
    }
    // Only the parameter section is ruled out here; whether a header was written is left open.
    EXPECT_FALSE(readFile(other).contains(QStringLiteral("[Param]")));
}

TEST(RawModuleData, IsValidRejectsWithItsLogLine) {
    const QString hash = QStringLiteral("00112233445566778899aabbccddeeff");
    QTemporaryDir dir;
    const QString noHeader = dir.filePath(QStringLiteral("a.prf"));
    {
        QFile f(noHeader);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Param]\neEXPOSE_GAMMA=0.5\n");
    }
    SRawModuleData fromFile;
    {
        QSettings s(noHeader, QSettings::IniFormat);
        // Without a [Header] section the name and the hash both fall back to the empty marker.
        fromFile.Restore(s, SRawModuleData());
    }
    SRawModuleData wrongHash;
    wrongHash.strName = QStringLiteral("Cam");
    wrongHash.strHash = QStringLiteral("feed");
    SRawModuleData oldVersion;
    oldVersion.strName = QStringLiteral("Cam");
    oldVersion.strHash = hash;
    oldVersion.iVersionMajor = 0;
    oldVersion.iVersionMinor = -3;  // the minor version is not tested
    // The first block has neither name nor hash, yet only the name is reported: the checks run in
    // the order name, hash, major version and stop at the first failure.
    struct Case {
        const SRawModuleData* block;
        const char* line;
    } cases[] = {
        {&fromFile, "strName isn't valid: ___EMPTY___\n"},
        {&wrongHash, "strHash isn't valid: feed\n"},
        {&oldVersion, "iVersionMajor isn't valid: 0\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c.block->IsValid(hash));
        // Compares the whole output, so a second message after the first would fail as well.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    }
    // Raising the major version from 0 to 1 is enough to make the same block valid, with the minor
    // version still at -3.
    oldVersion.iVersionMajor = 1;
    EXPECT_TRUE(oldVersion.IsValid(hash));
}
