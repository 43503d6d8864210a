/*
 * Checks how CPostProcessing stores a stack of operators in an INI preset file and reads it back.
 * Some tests save a stack built in memory and load it into a second object; others write the file
 * text by hand to see how the loader treats odd letter case, gaps, missing rows and bad values.
 * Loading needs SetFilePath() first, while saving and appending take the path as an argument. The
 * fixture gives each test a temporary directory of its own and starts without a dock, so kernel
 * names go unchecked until a test installs one.
 */
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include "pipeline_support.h"

using namespace kftest;

namespace {

// A file that cannot be opened gives a null string, so a later contains() check simply fails.
QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// The assertion only leaves this helper, and the test itself goes on. The file is closed, and so
// fully written, when the function returns.
void writeText(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// The first operator has its flags set and rows of several kinds. The second is inactive and its
// rows are all zero, which covers the empty value array.
CPostProcessing sampleStack() {
    CPostProcessing p;
    p.SetDisplayName("Klar");
    p.SetCategory("natural");
    p.m_strSearchTag = "detail";
    p.m_iTimeStamp = 12345;
    SPPOperator a = op("MP_calcPixelSharpen",
                       {row(eSLIDER, {0.5f}), row(eSPLINE, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1}),
                        row(eCOMBO, {6, 100}), row(eGEO, {0.25f, 0, 0, 0.75f})});
    a.bCalcBW = true;
    a.iprecalcSmooth = 2;
    a.bReadBWPoint = true;
    a.bCalcGradation = true;
    a.eType = eENHANCE;
    // Set on purpose although the file does not carry it: the test below expects it to be false
    // after loading.
    a.bPano = true;
    SPPOperator b = op("MP_calcPixelLocalContrast", {row(eSLIDER, {}), row(eGEO, {})});
    b.bActive = false;
    p.m_vOperators = {a, b};
    return p;
}

}  // namespace

// The directory and its files are removed when the fixture is destroyed, after each test.
class PresetFile : public PipelineTest {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(PresetFile, StackReadsBackEqual) {
    CPostProcessing p = sampleStack();
    // With false as the second argument the category and the time stamp are written as they stand
    // in the object.
    ASSERT_TRUE(p.SavePresetAs(path("a.ini"), false));
    EXPECT_TRUE(p.m_strFilePath.isNull());  // the path was only borrowed

    CPostProcessing q;
    q.SetFilePath(path("a.ini"));
    ASSERT_TRUE(q.LoadPreset());
    EXPECT_EQ(q.m_strDisplayName, QString("Klar"));
    EXPECT_EQ(q.m_strCategory, QString("natural"));
    EXPECT_EQ(q.m_strSearchTag, QString("detail"));
    EXPECT_EQ(q.m_iTimeStamp, 12345);
    // Asserted, not just expected, because the loop below indexes both operators.
    ASSERT_EQ(q.m_vOperators.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const SPPOperator& x = p.m_vOperators[i];
        const SPPOperator& y = q.m_vOperators[i];
        EXPECT_EQ(y.Kernel, x.Kernel);
        EXPECT_EQ(y.uiHash, PPKernelHash(x.Kernel));
        EXPECT_EQ(y.eType, x.eType);
        EXPECT_EQ(y.bActive, x.bActive);
        EXPECT_EQ(y.iprecalcSmooth, x.iprecalcSmooth);
        EXPECT_EQ(y.bReadBWPoint, x.bReadBWPoint);
        EXPECT_EQ(y.bCalcBW, x.bCalcBW);
        EXPECT_EQ(y.bCalcGradation, x.bCalcGradation);
        EXPECT_FALSE(y.bPano);
        ASSERT_EQ(y.Parameters.size(), x.Parameters.size());
        for (int j = 0; j < x.Parameters.size(); ++j) {
            EXPECT_EQ(y.Parameters[j].eType, x.Parameters[j].eType);
            // The file holds whole thousandths, so a value may come back up to about 0.001 away
            // from the original.
            for (int k = 0; k < kPPValues; ++k)
                EXPECT_NEAR(y.Parameters[j].pfValues[k], x.Parameters[j].pfValues[k], 0.001f) << i << " " << j << " " << k;
        }
    }

    const QString text = readAll(path("a.ini"));
    EXPECT_TRUE(text.contains("[Operator_000000]"));
    // The slider row has 0.5 in slot 0 and zeros behind it. Only that one value is stored, as 0.5
    // * 1000 = 500, and the array entries in the file count from 1.
    EXPECT_TRUE(text.contains("Parameter_0\\pfValues\\size=1"));
    EXPECT_TRUE(text.contains("Parameter_0\\pfValues\\1\\uiValue=500"));
    EXPECT_TRUE(text.contains("VersionBuild=2658"));
    EXPECT_TRUE(text.contains("VersionFamily=11"));
    // An all-zero row has an empty array.
    EXPECT_TRUE(text.contains("Parameter_0\\pfValues\\size=0"));
}

TEST_F(PresetFile, ValuesAreKeptInThousandths) {
    CPostProcessing p;
    p.m_vOperators = {op("MP_calcPixelSharpen", {row(eSPLINE, {0.7f, 0.123456f, 0.0005f, 100, 42, -1, 5e6f}),
                                                 row(eGEO, {})})};
    ASSERT_TRUE(p.SavePresetAs(path("q.ini"), false));
    CPostProcessing q;
    q.SetFilePath(path("q.ini"));
    q.LoadPreset();
    const float* v = q.m_vOperators[0].Parameters[0].pfValues;
    // 0.7 is stored as 700, and 700 * 0.001f is the float just above 0.7f. The exact comparison
    // therefore pins down the conversion, not only the rounded value.
    EXPECT_EQ(v[0], 0.70000005f);
    // The fraction of a thousandth is lost: 0.123456 is 123.456 thousandths and keeps 123, and
    // 0.0005 is half a thousandth and becomes 0.
    EXPECT_EQ(v[1], 123.0f * 0.001f);
    EXPECT_EQ(v[2], 0.0f);
    EXPECT_FLOAT_EQ(v[3], 100.0f);
    EXPECT_FLOAT_EQ(v[4], 42.0f);
    EXPECT_EQ(v[5], 0.0f);                             // negative: held at 0
    // 5e6 would need 5000000000 thousandths, but an unsigned 32-bit number ends at 4294967295, so
    // it reads back as about 4294967.3.
    EXPECT_FLOAT_EQ(v[6], 4294967295.0f * 0.001f);     // too large: held at the top
}

TEST_F(PresetFile, UserCopyWritesUserCategoryAndFreshStamp) {
    CPostProcessing p = sampleStack();
    ASSERT_TRUE(p.SavePresetAs(path("u.ini"), true));
    // The user category and the new stamp go to the file only; the object in memory keeps its own
    // values.
    EXPECT_EQ(p.m_strCategory, QString("natural"));
    EXPECT_EQ(p.m_iTimeStamp, 12345);
    // Read with QSettings directly, so the check does not depend on LoadPreset().
    QSettings s(path("u.ini"), QSettings::IniFormat);
    EXPECT_EQ(s.value("Category").toString(), QString("user"));
    // The stamp is different in each run, so the test can only ask for a lower bound.
    EXPECT_GT(s.value("TimeStamp").toLongLong(), 1600000000ll);

    // A stack that is already in the user category keeps its stamp, even when it is saved as a
    // user copy.
    p.SetCategory("user");
    ASSERT_TRUE(p.SavePresetAs(path("u2.ini"), true));
    QSettings s2(path("u2.ini"), QSettings::IniFormat);
    EXPECT_EQ(s2.value("TimeStamp").toInt(), 12345);
}

TEST_F(PresetFile, SaveLeavesNoTemporaryFiles) {
    CPostProcessing p = sampleStack();
    ASSERT_TRUE(p.SavePresetAs(path("t.ini"), false));
    ASSERT_TRUE(p.SavePresetAs(path("t.ini"), false));  // over an existing file
    QDir d(dir.path());
    // The Hidden filter matters, because a leftover temporary file whose name starts with a dot
    // would otherwise go unnoticed.
    EXPECT_EQ(d.entryList(QDir::Files | QDir::Hidden), QStringList{"t.ini"});
}

TEST_F(PresetFile, ALinkOrPipeInThePresetsPlaceIsNeitherWrittenNorRead) {
    writeText(path("victim.txt"), "notes");
    ASSERT_TRUE(QFile::link(path("victim.txt"), path("link.ini")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.ini")).constData(), 0600), 0);
    CPostProcessing p = sampleStack();
    EXPECT_FALSE(p.SavePresetAs(path("link.ini"), false));
    EXPECT_FALSE(p.SavePresetAs(path("fifo.ini"), false));
    // The target of the link must keep its text, and the link must still be a link: saving may
    // neither write through it nor replace it with a regular file.
    EXPECT_EQ(readAll(path("victim.txt")), "notes");
    EXPECT_TRUE(QFileInfo(path("link.ini")).isSymLink());
    // Reading a pipe would wait for a writer forever: it reads as empty.
    CPostProcessing q;
    q.SetFilePath(path("fifo.ini"));
    q.LoadPreset();
    EXPECT_TRUE(q.m_vOperators.isEmpty());
}

TEST_F(PresetFile, KeysAreFoundWithoutLetterCase) {
    // The row suffix is a hexadecimal digit, so parameter_A is row 10 and not a name of its own.
    writeText(path("c.ini"),
              "[General]\nSearchtag=sky\ndisplayname=Himmel\n\n"
              "[operator_000000]\nkernel=MP_calcPixelSharpen\nBACTIVE=true\n"
              "parameter_A\\pfvalues\\SIZE=1\nparameter_A\\pfvalues\\1\\UIVALUE=250\nparameter_A\\etype=0\n"
              "Parameter_0\\eType=6\n");
    CPostProcessing p;
    p.SetFilePath(path("c.ini"));
    EXPECT_TRUE(p.LoadPreset());
    EXPECT_EQ(p.m_strSearchTag, QString("sky"));
    EXPECT_EQ(p.m_strDisplayName, QString("Himmel"));
    ASSERT_EQ(p.m_vOperators.size(), 1);
    // A key that is not found reads false, so true here proves that BACTIVE was matched.
    EXPECT_TRUE(p.m_vOperators[0].bActive);
    // Rows 1..9 are missing, so row "a" is not reached.
    ASSERT_EQ(p.m_vOperators[0].Parameters.size(), 1);
    EXPECT_EQ(p.m_vOperators[0].Parameters[0].eType, eGEO);
}

TEST_F(PresetFile, GapInOperatorsEndsTheStack) {
    // The group Aaa sorts before the operators and must not be taken for one. Number 000001 is
    // absent, so the reader stops there and never gets to 000002.
    writeText(path("g.ini"),
              "[Aaa]\nx=1\n\n[Operator_000000]\nKernel=MP_calcPixelSharpen\nParameter_0\\eType=6\n\n"
              "[Operator_000002]\nKernel=MP_calcPixelLocalContrast\nParameter_0\\eType=6\n");
    CPostProcessing p;
    p.SetFilePath(path("g.ini"));
    EXPECT_TRUE(p.LoadPreset());
    ASSERT_EQ(p.m_vOperators.size(), 1);
    EXPECT_EQ(p.m_vOperators[0].Kernel, QString("MP_calcPixelSharpen"));
    EXPECT_FALSE(p.m_vOperators[0].bActive);  // a missing bActive reads false
}

TEST_F(PresetFile, MissingGeometryRowIsAdded) {
    writeText(path("m.ini"),
              "[Operator_000000]\nKernel=MP_calcPixelSharpen\nParameter_0\\eType=0\n"
              "Parameter_0\\pfValues\\size=1\nParameter_0\\pfValues\\1\\uiValue=300\n\n"
              "[Operator_000001]\nKernel=MP_calcPixelLocalContrast\n");
    // The loader reports each row it adds on standard output, so the capture has to start before
    // the load.
    testing::internal::CaptureStdout();
    CPostProcessing p;
    p.SetFilePath(path("m.ini"));
    p.LoadPreset();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(p.m_vOperators.size(), 2);
    // The slider row from the file plus the added geometry row; the second operator had no rows at
    // all and ends up with just the added one.
    ASSERT_EQ(p.m_vOperators[0].Parameters.size(), 2);
    EXPECT_EQ(p.m_vOperators[0].Parameters[1].eType, eGEO);
    ASSERT_EQ(p.m_vOperators[1].Parameters.size(), 1);
    EXPECT_NE(out.find("MP_calcPixelSharpen - added missing eGEO Param"), std::string::npos);
    EXPECT_NE(out.find("MP_calcPixelLocalContrast - added missing eGEO Param"), std::string::npos);
}

TEST_F(PresetFile, UnknownKernelDependsOnTheDock) {
    writeText(path("k.ini"),
              "[Operator_000000]\nKernel=MP_calcPixelNoSuchThing\nParameter_0\\eType=6\n\n"
              "[Operator_000001]\nKernel=MP_calcPixelSharpen\nParameter_0\\eType=6\n");
    // With no dock installed there is nothing to check the names against, so the unknown kernel is
    // kept and the load counts as complete.
    CPostProcessing without;
    without.SetFilePath(path("k.ini"));
    EXPECT_TRUE(without.LoadPreset());
    EXPECT_EQ(without.m_vOperators.size(), 2);

    CFakeDock dock;
    dock.known = {"mp_calcpixelsharpen"};
    kfpipeline::SetPostProcessingDock(&dock);
    testing::internal::CaptureStdout();
    CPostProcessing with;
    with.SetFilePath(path("k.ini"));
    // False tells that an operator was dropped, yet the rest of the stack is loaded and can be
    // used.
    EXPECT_FALSE(with.LoadPreset());
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(with.m_vOperators.size(), 1);
    EXPECT_EQ(with.m_vOperators[0].Kernel, QString("MP_calcPixelSharpen"));
    EXPECT_NE(out.find(" - Missing Effect: MP_calcPixelNoSuchThing"), std::string::npos);
}

TEST_F(PresetFile, AppendKeepsIdentity) {
    CPostProcessing a = sampleStack();
    a.SavePresetAs(path("A.ini"), false);
    CPostProcessing b;
    b.SetDisplayName("B");
    b.m_vOperators = {op("MP_calcPixelHDSharpen", {row(eGEO, {})})};
    b.SavePresetAs(path("B.ini"), false);

    CPostProcessing p;
    // Appending takes only the operators: two from the first file, then one from the second, which
    // lands at index 2. Name, category, stamp and path of the target stay as they were.
    p.LoadPresetAppend(path("A.ini"));
    p.LoadPresetAppend(path("B.ini"));
    ASSERT_EQ(p.m_vOperators.size(), 3);
    EXPECT_EQ(p.m_vOperators[2].Kernel, QString("MP_calcPixelHDSharpen"));
    EXPECT_TRUE(p.m_strDisplayName.isNull());
    EXPECT_TRUE(p.m_strCategory.isNull());
    EXPECT_EQ(p.m_iTimeStamp, 0);
    EXPECT_TRUE(p.m_strFilePath.isNull());
    EXPECT_FALSE(p.m_bAppendMode);
}

TEST_F(PresetFile, SixteenRowsSurviveLoadAndSave) {
    writeText(path("r.ini"), "");
    {
        // The inner scope matters: QSettings writes its data out at the latest when it is
        // destroyed, so the file is complete before the load below.
        QSettings s(path("r.ini"), QSettings::IniFormat);
        s.beginGroup("Operator_000000");
        s.setValue("Kernel", "MP_calcPixelSharpen");
        for (int j = 0; j < 16; ++j) {
            // Base 16 keeps the suffix to one digit, so rows 10 to 15 are named a to f.
            s.beginGroup(QString("Parameter_%1").arg(j, 0, 16));
            // The last row is the geometry row, so the loader has no reason to add a seventeenth.
            s.setValue("eType", j == 15 ? 6 : 0);
            s.beginWriteArray("pfValues", 1);
            s.setArrayIndex(0);
            // Stored in thousandths: row 0 gets 10 and reads 0.01, row 15 gets 160 and reads 0.16.
            // A different value in each row would show up rows that were swapped.
            s.setValue("uiValue", 10 * (j + 1));
            s.endArray();
            s.endGroup();
        }
    }
    CPostProcessing p;
    p.SetFilePath(path("r.ini"));
    p.LoadPreset();
    ASSERT_EQ(p.m_vOperators.size(), 1);
    ASSERT_EQ(p.m_vOperators[0].Parameters.size(), 16);
    // A second round through the file shows that the writer names the rows the way the reader
    // looks for them.
    p.SavePresetAs(path("r2.ini"), false);
    CPostProcessing q;
    q.SetFilePath(path("r2.ini"));
    q.LoadPreset();
    ASSERT_EQ(q.m_vOperators[0].Parameters.size(), 16);
    for (int j = 0; j < 16; ++j)
        EXPECT_FLOAT_EQ(q.m_vOperators[0].Parameters[j].pfValues[0], 0.01f * (j + 1)) << j;
}

TEST_F(PresetFile, BadValuesBecomeDefaults) {
    // Each line breaks one rule: text where a number or a flag belongs, a negative number, array
    // sizes that are far too large or negative, and a row of an unknown kind.
    writeText(path("b.ini"),
              "[General]\nTimeStamp=yesterday\n\n"
              "[Operator_000000]\nKernel=MP_calcPixelSharpen\neType=banana\nbActive=perhaps\niprecalcSmooth=-5\n"
              "Parameter_0\\eType=0\nParameter_0\\pfValues\\size=99999999\nParameter_0\\pfValues\\1\\uiValue=x\n"
              "Parameter_1\\eType=17\n"
              "Parameter_2\\eType=6\nParameter_2\\pfValues\\size=-3\n");
    testing::internal::CaptureStdout();
    CPostProcessing p;
    p.SetFilePath(path("b.ini"));
    // Bad values do not make the load fail; they are replaced and reported on standard output.
    EXPECT_TRUE(p.LoadPreset());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(p.m_iTimeStamp, 0);
    ASSERT_EQ(p.m_vOperators.size(), 1);
    const SPPOperator& o = p.m_vOperators[0];
    EXPECT_EQ(o.eType, 0);
    EXPECT_FALSE(o.bActive);
    EXPECT_EQ(o.iprecalcSmooth, 0);
    ASSERT_EQ(o.Parameters.size(), 2);  // the row of kind 17 is dropped
    EXPECT_EQ(o.Parameters[0].pfValues[0], 0.0f);
    EXPECT_EQ(o.Parameters[1].eType, eGEO);
    EXPECT_NE(out.find("is no number"), std::string::npos);
    EXPECT_NE(out.find("unknown kind"), std::string::npos);
}

TEST_F(PresetFile, MissingFileReadsEmpty) {
    // The object starts out filled, so the empty result shows that loading clears the old contents
    // even when there is no file.
    CPostProcessing p = sampleStack();
    p.SetFilePath(path("none.ini"));
    EXPECT_TRUE(p.LoadPreset());
    EXPECT_TRUE(p.m_vOperators.isEmpty());
    EXPECT_TRUE(p.m_strDisplayName.isEmpty());
    EXPECT_EQ(p.m_iTimeStamp, 0);
    // Loading must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(path("none.ini")));
}
