// Broken and hostile project files: every case is refused with a message or
// read with defaults, never crashes, and a refused load leaves the series as
// it was. Data files are checked before any buffer is allocated.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "common/child_run.h"
#include "common/core_fixture.h"
#include "model/exposure_series.h"
#include "model/model_services.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace bad_project_test {

using namespace kftest;

namespace {

struct RecordingSink : kfmodel::IProgressSink {
    QStringList errors;
    void error(int, const QString& text) override { errors << text; }
};

// A series of `exposures` stored images (different patterns) of w x h.
void fillSeries(CExposureSeries& s, int w, int h, int exposures) {
    for (int k = 0; k < exposures; ++k) {
        auto* e = new CExposure();
        ASSERT_TRUE(e->Allocate(w, h));
        for (size_t i = 0; i < e->m_vImage.size(); ++i) e->m_vImage[i] = (uint16_t)((i * 7919 + k * 4099) & 0xFFFF);
        e->UpdatePreview();
        e->UpdateAverageLuminance();
        e->m_fAverageLuminance += 0.01f * k;
        e->SetFile(QString("/photos/img_%1.tif").arg(k));
        ASSERT_TRUE(s.AppendExposure(e));
    }
}

class BadProjectTest : public CoreTest {
public:
    void set(const QString& key, const QString& value) {
        QSettings st(ini, QSettings::IniFormat);
        st.setValue(key, value);
    }

protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        data = dir.path() + "/p.keenframedata";
        ini = dir.path() + "/p.keenframeProject";
        kfmodel::SetProgressSink(&sink);
    }
    void TearDown() override {
        kfmodel::SetProgressSink(nullptr);
        CoreTest::TearDown();
    }
    // A fresh valid project of two exposures of 96 x 64.
    void writeProject(int compression) {
        QDir(data).removeRecursively();
        QFile::remove(ini);
        QDir().mkpath(data);
        MP_UI_SetCompression(compression);
        CExposureSeries a;
        fillSeries(a, 96, 64, 2);
        QSettings st(ini, QSettings::IniFormat);
        a.Save(&st, data);
    }
    QTemporaryDir dir;
    QString data, ini;
    RecordingSink sink;
};

struct RefusedCase {
    const char* name;
    std::function<void(BadProjectTest*, const QString& data, const QString& ini)> spoil;
    const char* messagePart;  // a text the error must hold
};

void replaceFile(const QString& path, const QByteArray& bytes) {
    QFile::remove(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// Each broken project is refused with a message naming what is wrong, and
// the series keeps what it held.
TEST_F(BadProjectTest, BrokenProjectsAreRefusedAndChangeNothing) {
    using T = BadProjectTest;
    const RefusedCase cases[] = {
        {"missing pixel file", [](T*, const QString& d, const QString&) { QFile::remove(d + "/CMap0000.dat"); },
         ".tif Projektdaten sind unvollständig: CMap0000.dat"},
        {"pixel file is a folder",
         [](T*, const QString& d, const QString&) {
             QFile::remove(d + "/CMap0001.dat");
             QDir().mkpath(d + "/CMap0001.dat");
         },
         ".tif Projektdaten sind unvollständig: CMap0001.dat"},
        {"pixel file cut in half",
         [](T*, const QString& d, const QString&) {
             QFile f(d + "/CMap0000.dat");
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         "CMap0000.dat"},
        {"weight map file short",
         [](T*, const QString& d, const QString&) {
             QFile f(d + "/MWMap0001.dat");
             ASSERT_TRUE(f.resize(f.size() - 3));
         },
         "MWMap0001.dat"},
        {"compressed block claiming 4 GB",
         [](T*, const QString& d, const QString&) {
             replaceFile(d + "/CMap0000.dat", QByteArray("\xff\xff\xff\xf0", 4) + QByteArray(40, 'x'));
         },
         "CMap0000.dat"},
        {"compressed block with a flipped byte",
         [](T*, const QString& d, const QString&) {
             QFile f(d + "/CMap0000.dat");
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             QByteArray b = f.readAll();
             if (b.size() == 96 * 64 * 6) b.resize(b.size() - 1);  // plain: make it short instead
             else b[b.size() / 2] = char(b[b.size() / 2] ^ 0x5A);
             f.resize(0);
             f.seek(0);
             f.write(b);
         },
         "CMap0000.dat"},
        {"data folder missing", [](T*, const QString& d, const QString&) { QDir(d).removeRecursively(); },
         "CMap0000.dat"},
        {"pixel files swapped",
         [](T*, const QString& d, const QString&) {
             ASSERT_TRUE(QFile::rename(d + "/CMap0000.dat", d + "/swap.dat"));
             ASSERT_TRUE(QFile::rename(d + "/CMap0001.dat", d + "/CMap0000.dat"));
             ASSERT_TRUE(QFile::rename(d + "/swap.dat", d + "/CMap0001.dat"));
         },
         "CMap0000.dat"},
        {"width and height swapped",
         [](T* t, const QString&, const QString&) {
             t->set("ExposureSeries/Width", "64");
             t->set("ExposureSeries/Height", "96");
         },
         "CMap0000.dat"},
        {"width that wraps to 96", [](T* t, const QString&, const QString&) { t->set("ExposureSeries/Width", "4294967392"); },
         "Bildgröße"},
        {"negative height", [](T* t, const QString&, const QString&) { t->set("ExposureSeries/Height", "-520"); },
         "Bildgröße"},
        {"height as text", [](T* t, const QString&, const QString&) { t->set("ExposureSeries/Height", "520px"); },
         "Bildgröße"},
        {"width missing",
         [](T*, const QString&, const QString& ini) { QSettings(ini, QSettings::IniFormat).remove("ExposureSeries/Width"); },
         "Bildgröße"},
        {"count that wraps to 1", [](T* t, const QString&, const QString&) { t->set("ExposureSeries/Count", "4294967297"); },
         "Anzahl"},
        {"count NaN", [](T* t, const QString&, const QString&) { t->set("ExposureSeries/Count", "nan"); }, "Anzahl"},
        {"stored exposure claims no pixel file",
         [](T* t, const QString&, const QString&) { t->set("Exposure0000/NoPixelFile", "true"); }, "NoPixelFile"},
    };
    for (int compression : {1, 0}) {
        for (const RefusedCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (compression ? " (compressed)" : " (plain)"));
            writeProject(compression);
            c.spoil(this, data, ini);
            sink.errors.clear();
            CExposureSeries s;
            fillSeries(s, 60, 60, 1);
            const std::vector<uint16_t> before = s.m_vExposures[0]->m_vImage;
            QSettings st(ini, QSettings::IniFormat);
            s.Load(&st, data);
            EXPECT_TRUE(s.LastLoadFailed());
            ASSERT_EQ(s.GetExposureCount(), 1);
            EXPECT_EQ(s.m_iWidth, 60);
            EXPECT_EQ(s.m_vExposures[0]->m_vImage, before);
            ASSERT_EQ(sink.errors.size(), 1);
            EXPECT_TRUE(sink.errors[0].contains(QString::fromUtf8(c.messagePart))) << sink.errors[0].toStdString();
        }
    }
}

// Values that are merely out of place become their defaults (with a log
// line); the project loads.
TEST_F(BadProjectTest, BadValuesBecomeDefaults) {
    writeProject(1);
    set("Exposure0000/ExposureValue", "nan");
    set("Exposure0000/AverageLuminance", "nan");
    set("Exposure0000/GlobalWeight", "inf");
    set("Exposure0001/ExposureValue", "7");
    set("Exposure0001/Iso", "99999999999999999999");
    // A colour space beyond the list, or no number: the files' own colour.
    set("Exposure0000/ColorSpace", "16");
    set("Exposure0001/ColorSpace", "abc");
    for (const char* scaling : {"0", "-3", "nan", "abc"}) {
        SCOPED_TRACE(scaling);
        set("ExposureSeries/ScalingFactor", scaling);
        MP_UI_SetScalingFactor(0.5f);
        CExposureSeries s;
        QSettings st(ini, QSettings::IniFormat);
        s.Load(&st, data);
        ASSERT_FALSE(s.LastLoadFailed());
        ASSERT_EQ(s.GetExposureCount(), 2);
        EXPECT_EQ(MP_UI_GetScalingFactor(), 1.0f);
        for (CExposure* e : s.m_vExposures) {
            EXPECT_TRUE(std::isfinite(e->m_fExposureValue));
            EXPECT_TRUE(std::isfinite(e->m_fGlobalWeight));
            EXPECT_GT(e->m_fAverageLuminance, 0.0f);  // measured again
            EXPECT_LE(e->m_fAverageLuminance, 1.0f);
        }
        CExposure* first = s.m_vExposures[0]->GetFileName().endsWith("img_0.tif") ? s.m_vExposures[0] : s.m_vExposures[1];
        CExposure* second = first == s.m_vExposures[0] ? s.m_vExposures[1] : s.m_vExposures[0];
        EXPECT_EQ(first->m_fExposureValue, 0.5f);
        EXPECT_EQ(first->m_fGlobalWeight, 0.5f);
        EXPECT_EQ(second->m_fExposureValue, 1.0f);
        EXPECT_EQ(second->m_iIso, -1);
        EXPECT_EQ(first->m_iColorSpace, -1);
        EXPECT_EQ(second->m_iColorSpace, -1);
    }
}

// A series group with no exposures empties the series and its size; a
// project without the group leaves the series alone.
TEST_F(BadProjectTest, EmptyAndAbsentSeries) {
    writeProject(0);
    set("ExposureSeries/Count", "0");
    CExposureSeries s;
    fillSeries(s, 600, 600, 1);
    {
        QSettings st(ini, QSettings::IniFormat);
        s.Load(&st, data);
    }
    EXPECT_FALSE(s.LastLoadFailed());
    EXPECT_EQ(s.GetExposureCount(), 0);
    EXPECT_EQ(s.m_iWidth, 0);
    EXPECT_EQ(s.m_iHeight, 0);
    EXPECT_EQ(s.m_iPreviewWidth, 0);

    CExposureSeries t;
    fillSeries(t, 600, 600, 1);
    QSettings none(dir.path() + "/other.ini", QSettings::IniFormat);
    none.setValue("Other/Key", 1);
    t.Load(&none, data);
    EXPECT_FALSE(t.LastLoadFailed());
    EXPECT_EQ(t.GetExposureCount(), 1);
    EXPECT_EQ(t.m_iWidth, 600);
}

// Projects saved before the data files carried a digest still load.
TEST_F(BadProjectTest, ProjectsWithoutDigestsLoad) {
    writeProject(1);
    {
        QSettings st(ini, QSettings::IniFormat);
        st.remove("Exposure0000/CMapDigest");
        st.remove("Exposure0001/CMapDigest");
        st.remove("Exposure0000/MWMapDigest");
        st.remove("Exposure0001/MWMapDigest");
    }
    CExposureSeries s;
    QSettings st(ini, QSettings::IniFormat);
    s.Load(&st, data);
    EXPECT_FALSE(s.LastLoadFailed());
    EXPECT_EQ(s.GetExposureCount(), 2);
}

// Run in a child process by the peak-memory test below: loads the project
// named in the environment and expects a refusal.
TEST(BadProjectChild, DISABLED_LoadMustBeRefused) {
    const char* ini = std::getenv("KF_CHILD_PROJECT");
    const char* data = std::getenv("KF_CHILD_DATA");
    ASSERT_TRUE(ini && data);
    CExposureSeries s;
    QSettings st(QString::fromLocal8Bit(ini), QSettings::IniFormat);
    s.Load(&st, QString::fromLocal8Bit(data));
    EXPECT_TRUE(s.LastLoadFailed());
    EXPECT_EQ(s.GetExposureCount(), 0);
}

// A project that claims 12000 x 12000 pixels but has no pixel files is
// refused before its buffers (1.4 GB) are allocated.
TEST_F(BadProjectTest, HugeProjectWithoutPixelFilesIsRefusedBeforeAllocating) {
    {
        QSettings st(ini, QSettings::IniFormat);
        st.setValue("ExposureSeries/Count", 2);
        st.setValue("ExposureSeries/Width", 12000);
        st.setValue("ExposureSeries/Height", 12000);
        st.setValue("Exposure0000/FileName", "a.tif");
        st.setValue("Exposure0001/FileName", "b.tif");
    }
    const QString child = QStringLiteral("BadProjectChild.DISABLED_LoadMustBeRefused");
    const SChildResult r = RunChildTest(child, {"KF_CHILD_PROJECT=" + ini, "KF_CHILD_DATA=" + data}, 120000);
    ASSERT_TRUE(PassedAlone(r, child));
    // The program and its tables take some tens of MB; the refused buffers
    // alone would be 1.4 GB per exposure.
    const long boundKiB = UnderAddressSanitizer() ? 600 * 1024 : 150 * 1024;
    EXPECT_LT(r.maxRssKiB, boundKiB);
    RecordProperty("peak_kib", std::to_string(r.maxRssKiB));
}

}  // namespace bad_project_test
