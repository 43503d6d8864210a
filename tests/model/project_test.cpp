// Project registry, buffer files and the series' part of a project.
#include <gtest/gtest.h>

#include <atomic>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "common/core_fixture.h"
#include "model/exposure_series.h"
#include "model/model_services.h"
#include "model/project.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace project_test {

namespace {

// Logs its id for a save and 100 + id for a load, so one vector shows both the kind and the order
// of the calls. The vector belongs to the test and must outlive them. Neither method touches its
// QSettings, which is why a Recorder can be called with a null one.
struct Recorder : IProject {
    std::vector<int>* log;
    int id;
    // Sampled inside the callbacks, because the registry's flags have dropped back to false by the
    // time SaveAll or LoadAll returns.
    bool sawSaving = false, sawLoading = false;
    Recorder(std::vector<int>* l, int i) : log(l), id(i) {}
    void Save(QSettings*, const QString&) override { log->push_back(id); sawSaving = IProject::IsSaving(); }
    void Load(QSettings*, const QString&) override { log->push_back(100 + id); sawLoading = IProject::IsLoading(); }
};

// A series filled with a pattern, as if an image had been loaded.
void fillSeries(CExposureSeries& s, int w, int h, int exposures) {
    for (int k = 0; k < exposures; ++k) {
        auto* e = new CExposure();
        // A failed ASSERT leaves only this helper, not the calling test, which then runs on with
        // the exposures appended so far.
        ASSERT_TRUE(e->Allocate(w, h));
        // 7919 is odd, so the low 16 bits run through all 65536 values before repeating: i = 9
        // gives 71271, stored as 5735. The k * 31 shift makes the exposures differ, so a mix-up
        // between their files would show.
        for (size_t i = 0; i < e->m_vImage.size(); ++i) e->m_vImage[i] = (uint16_t)((i * 7919 + k * 31) & 0xFFFF);
        // Runs from -14000 (i % 97 == 0) to 96 * 300 - 14000 = 14800, so both signs occur and
        // nothing overflows int16_t.
        for (size_t i = 0; i < e->m_vWeightCorrection.size(); ++i)
            e->m_vWeightCorrection[i] = (int16_t)((i % 97) * 300 - 14000);
        e->UpdatePreview();
        e->UpdateAverageLuminance();
        e->m_fAverageLuminance += 0.01f * k;
        e->SetFile(QString("/photos/img_%1.tif").arg(k));
        e->m_iCaptureTime = 3000000000ll;  // after 2075-01-19 in 32-bit terms
        e->m_iIso = 200;
        e->m_fGlobalWeight = 0.25f + 0.1f * k;
        ASSERT_TRUE(s.AppendExposure(e));
    }
    s.CalculateHDR(true);
}

// Gives each test its own temporary directory with a ready folder for the buffer files.
// QTemporaryDir deletes it all when the fixture goes, so no file carries over from one test to the
// next.
class ProjectTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // usable directory.
        ASSERT_TRUE(dir.isValid());
        data = dir.path() + "/p.keenframedata";
        QDir().mkpath(data);
    }
    QTemporaryDir dir;
    QString data;
};

}  // namespace

TEST(ProjectRegistry, SlotsOrderAndFlags) {
    // Other objects may already hold slots, so the room left is worked out from this count instead
    // of assuming an empty registry.
    const int before = IProject::RegisteredCount();
    std::vector<int> log;
    std::vector<std::unique_ptr<Recorder>> r;
    // One more than there are slots, so at least the last is turned away whatever was registered
    // before. With nothing registered earlier, ids 0 to kSlots - 1 get in and id kSlots does not.
    for (int i = 0; i < IProject::kSlots + 1; ++i) r.push_back(std::make_unique<Recorder>(&log, i));
    const int free = IProject::kSlots - before;
    for (int i = 0; i < (int)r.size(); ++i) EXPECT_EQ(r[i]->IsRegistered(), i < free) << i;
    EXPECT_EQ(IProject::RegisteredCount(), IProject::kSlots);
    // Destruction frees a slot that the next construction takes.
    const int slot = r[0]->Slot();
    r[0].reset();
    Recorder late(&log, 50);
    EXPECT_EQ(late.Slot(), slot);

    EXPECT_FALSE(IProject::IsSaving());
    IProject::SaveAll(nullptr, "x");
    EXPECT_FALSE(IProject::IsSaving());
    // The late object sits in the slot of the deleted id 0 and so comes first, although it was
    // built last. With free = 4 the log is 50, 1, 2, 3; ids from free upwards hold no slot and are
    // never called.
    std::vector<int> expected{50};
    for (int i = 1; i < free; ++i) expected.push_back(i);
    EXPECT_EQ(log, expected);  // slot order
    EXPECT_TRUE(late.sawSaving);
    log.clear();
    IProject::LoadAll(nullptr, "x");
    EXPECT_FALSE(IProject::IsLoading());
    EXPECT_TRUE(late.sawLoading);
    // 100 + 50: loading also starts with the object in the reused slot.
    EXPECT_EQ(log.front(), 150);
}

// Construction makes a series current, and deleting the current one hands the role back to the
// newest still alive, or to null after the last. The first check needs that no other series is
// alive when the test starts.
TEST(CurrentSeries, NeverDangles) {
    EXPECT_EQ(CExposureSeries::GetCurrent(), nullptr);
    auto* main = new CExposureSeries();
    EXPECT_EQ(CExposureSeries::GetCurrent(), main);
    auto* batch1 = new CExposureSeries();
    auto* batch2 = new CExposureSeries();
    EXPECT_EQ(CExposureSeries::GetCurrent(), batch2);
    delete batch2;
    EXPECT_EQ(CExposureSeries::GetCurrent(), batch1);
    delete batch1;
    EXPECT_EQ(CExposureSeries::GetCurrent(), main);
    delete main;
    EXPECT_EQ(CExposureSeries::GetCurrent(), nullptr);
}

// Passing false keeps a series out of this succession both ways: it does not displace main when
// built, and does not inherit the role when main is deleted while it still lives.
TEST(CurrentSeries, ADetachedSeriesNeverBecomesCurrent) {
    auto* main = new CExposureSeries();
    auto* batch = new CExposureSeries(false);
    EXPECT_EQ(CExposureSeries::GetCurrent(), main);
    delete main;
    EXPECT_EQ(CExposureSeries::GetCurrent(), nullptr);
    delete batch;
    EXPECT_EQ(CExposureSeries::GetCurrent(), nullptr);
}

TEST_F(ProjectTest, BufferFilesCompressedAndPlain) {
    std::vector<uint16_t> src(1000 * 3);
    // Goes up to 2999 * 37 = 110963, so the values wrap past 65535 once and use both bytes of each
    // sample.
    for (size_t i = 0; i < src.size(); ++i) src[i] = (uint16_t)(i * 37);
    for (int compression : {1, 0}) {
        SCOPED_TRACE(compression);
        MP_UI_SetCompression(compression);
        const QString f = dir.path() + QString("/buf%1.dat").arg(compression);
        ASSERT_EQ(CExposureSeries::WriteBufferFile(src.data(), (qint64)src.size() * 2, f), 0);
        // Comparing the two booleans covers both passes: a plain file must be exactly 6000 bytes,
        // a compressed one must have another size.
        EXPECT_EQ(QFileInfo(f).size() == (qint64)src.size() * 2, compression == 0);
        // Read back whatever the flag says now: the file tells how it was written.
        for (int readFlag : {0, 1}) {
            MP_UI_SetCompression(readFlag);
            // Prefilled with 1, so a read that reports success without writing anything cannot
            // pass the comparison.
            std::vector<uint16_t> back(src.size(), 1);
            bool packed = false;
            EXPECT_EQ(CExposureSeries::ReadBufferFile(back.data(), (qint64)back.size() * 2, f, &packed), 0);
            EXPECT_EQ(back, src);
            EXPECT_EQ(packed, compression == 1);
        }
    }
    EXPECT_NE(CExposureSeries::WriteBufferFile(src.data(), 10, dir.path() + "/no/such/dir/x.dat"), 0);
}

TEST_F(ProjectTest, ShortOrCorruptBufferFilesAreErrors) {
    std::vector<uint16_t> src(4096, 0x5A5A);
    for (int compression : {0, 1}) {
        SCOPED_TRACE(compression);
        MP_UI_SetCompression(compression);
        const QString f = dir.path() + "/short.dat";
        ASSERT_EQ(CExposureSeries::WriteBufferFile(src.data(), (qint64)src.size() * 2, f), 0);
        QFile file(f);
        ASSERT_TRUE(file.resize(file.size() - 7));  // truncated
        // The non-zero fill proves that a failed read clears the whole buffer. Leftovers of 0x5A5A
        // from the part that could be read would show up just as well.
        std::vector<uint16_t> back(src.size(), 1);
        EXPECT_EQ(CExposureSeries::ReadBufferFile(back.data(), (qint64)back.size() * 2, f), -2);
        EXPECT_TRUE(std::all_of(back.begin(), back.end(), [](uint16_t v) { return v == 0; }));
        // Asking for more than the file holds.
        ASSERT_EQ(CExposureSeries::WriteBufferFile(src.data(), 100, f), 0);
        EXPECT_EQ(CExposureSeries::ReadBufferFile(back.data(), (qint64)back.size() * 2, f), -2);
    }
    std::vector<uint16_t> back(16);
    // A file that cannot be found is told apart from a short or damaged one: -1 against -2.
    EXPECT_EQ(CExposureSeries::ReadBufferFile(back.data(), 32, dir.path() + "/missing.dat"), -1);
}

TEST_F(ProjectTest, SeriesRoundTripIsBitExact) {
    for (int compression : {1, 0}) {
        SCOPED_TRACE(compression);
        MP_UI_SetCompression(compression);
        const QString ini = dir.path() + QString("/p%1.keenframeProject").arg(compression);
        CExposureSeries a;
        fillSeries(a, 640, 520, 2);
        a.m_vExposures[1]->m_bActive = false;
        // The first one's pixels were developed into Wide Gamut RGB; the
        // second's are in its file's colour.
        a.m_vExposures[0]->m_iColorSpace = 5;
        {
            // The block ends the QSettings object, which writes the keys to disk before the file
            // is opened again below.
            QSettings st(ini, QSettings::IniFormat);
            kfmodel::SetProjectCodingMode(8);
            a.Save(&st, data);
        }
        // The keys of the series.
        QSettings st(ini, QSettings::IniFormat);
        EXPECT_EQ(st.value("ExposureSeries/Count").toInt(), 2);
        EXPECT_EQ(st.value("Exposure0000/FileName").toString(), a.m_vExposures[0]->GetFileName());
        // 3000000000 is above 2147483647, the largest signed 32-bit number, so a narrower type
        // anywhere between saving and loading would change it.
        EXPECT_EQ(st.value("Exposure0001/CaptureTime").toLongLong(), 3000000000ll);

        CExposureSeries b;
        b.Load(&st, data);
        ASSERT_FALSE(b.LastLoadFailed());
        ASSERT_EQ(b.GetExposureCount(), 2);
        EXPECT_EQ(b.m_iWidth, 640);
        EXPECT_EQ(b.m_iHeight, 520);
        for (int i = 0; i < 2; ++i) {
            CExposure* x = a.m_vExposures[(size_t)i];
            CExposure* y = b.m_vExposures[(size_t)i];
            // Compared after a was saved, so Save must also leave the pixels in memory equal to
            // what it wrote.
            EXPECT_EQ(x->m_vImage, y->m_vImage) << i;  // the in-memory image equals the reloaded one
            EXPECT_EQ(x->m_vWeightCorrection, y->m_vWeightCorrection) << i;
            EXPECT_EQ(x->m_vPreviewImage, y->m_vPreviewImage) << i;
            EXPECT_EQ(x->GetFileName(), y->GetFileName());
            EXPECT_EQ(x->m_bActive, y->m_bActive);
            EXPECT_EQ(x->m_bMaster, y->m_bMaster);
            EXPECT_EQ(x->m_fGlobalWeight, y->m_fGlobalWeight);
            EXPECT_EQ(x->m_iCaptureTime, y->m_iCaptureTime);
            EXPECT_EQ(x->m_iIso, y->m_iIso);
            EXPECT_EQ(x->m_iColorSpace, y->m_iColorSpace);
        }
        EXPECT_EQ(b.m_vExposures[0]->m_iColorSpace, 5);
        // A project written before the space was kept: its files' colour.
        st.remove("Exposure0000/ColorSpace");
        CExposureSeries c;
        c.Load(&st, data);
        ASSERT_EQ(c.GetExposureCount(), 2);
        // -1 stands for the file's own colour. Without the key, Load must fall back to it and not
        // to 0 or to the 5 saved earlier.
        EXPECT_EQ(c.m_vExposures[0]->m_iColorSpace, -1);
        // The master must point at b's own reloaded exposure, not at one of a's.
        EXPECT_EQ(b.m_pMaster, b.m_vExposures[0]);
    }
}

TEST_F(ProjectTest, CodecRunsOnlyAroundCompressedFiles) {
    // An encoder that changes the pixels: the reader must decode exactly
    // the files the writer encoded.
    struct XorCodec : kfmodel::IBufferCodec {
        std::atomic<int> encodes = 0, decodes = 0;
        int encode(const unsigned short* src, unsigned short* dst, int w, int h, int) override {
            ++encodes;
            // XOR with the same mask undoes itself: 0x1234 becomes 0x1D3B and then 0x1234 again. A
            // decode that is left out, or one run on a file that was never encoded, therefore
            // leaves changed pixels and fails the comparison.
            for (size_t i = 0; i < (size_t)w * h * 3; ++i) dst[i] = src[i] ^ 0x0F0F;
            return 0;
        }
        int decode(unsigned short* p, int w, int h, int) override {
            ++decodes;
            for (size_t i = 0; i < (size_t)w * h * 3; ++i) p[i] ^= 0x0F0F;
            return 0;
        }
    } codec;
    kfmodel::SetBufferCodec(&codec);
    for (int compression : {1, 0}) {
        MP_UI_SetCompression(compression);
        CExposureSeries a;
        fillSeries(a, 600, 500, 1);
        const QString ini = dir.path() + QString("/c%1.ini").arg(compression);
        QSettings st(ini, QSettings::IniFormat);
        a.Save(&st, data);
        MP_UI_SetCompression(1 - compression);  // the reader's flag does not matter
        CExposureSeries b;
        b.Load(&st, data);
        ASSERT_EQ(b.GetExposureCount(), 1);
        EXPECT_EQ(a.m_vExposures[0]->m_vImage, b.m_vExposures[0]->m_vImage) << compression;
    }
    // The codec is a local object registered by address, so it has to be unregistered before it
    // goes out of scope.
    kfmodel::SetBufferCodec(nullptr);
}

TEST_F(ProjectTest, TruncatedDataFileFailsCleanly) {
    MP_UI_SetCompression(1);
    CExposureSeries a;
    fillSeries(a, 640, 520, 1);
    const QString ini = dir.path() + "/t.ini";
    QSettings st(ini, QSettings::IniFormat);
    a.Save(&st, data);
    QFile cmap(data + "/CMap0000.dat");
    ASSERT_TRUE(cmap.resize(cmap.size() / 2));
    CExposureSeries b;
    // Both series hold one exposure, so the count alone would not tell them apart; the width does,
    // 600 for the old content and 640 for the project.
    fillSeries(b, 600, 600, 1);  // what it held before stays
    b.Load(&st, data);
    EXPECT_TRUE(b.LastLoadFailed());
    EXPECT_EQ(b.GetExposureCount(), 1);
    EXPECT_EQ(b.m_iWidth, 600);
}

TEST_F(ProjectTest, AbsurdSizesAreRefusedBeforeAllocating) {
    // Kept as text so that entries which are no numbers can be tried too. 100000 squared is
    // 10000000000, past any 32-bit count; 65535 squared is 4294836225, which fits unsigned but not
    // signed 32 bits.
    struct Case { const char* count; const char* w; const char* h; } cases[] = {
        {"1", "100000", "100000"}, {"1", "-5", "600"}, {"1", "65535", "65535"}, {"4", "600", "600"},
        {"-1", "600", "600"},      {"x", "600", "600"}, {"1", "600", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " " + c.w + " " + c.h);
        const QString ini = dir.path() + "/absurd.ini";
        // Each case starts without a file, so no key of the case before can fill in for one of its
        // own.
        QFile::remove(ini);
        {
            QSettings st(ini, QSettings::IniFormat);
            st.setValue("ExposureSeries/Count", QString(c.count));
            st.setValue("ExposureSeries/Width", QString(c.w));
            st.setValue("ExposureSeries/Height", QString(c.h));
        }
        QSettings st(ini, QSettings::IniFormat);
        CExposureSeries s;
        s.Load(&st, data);
        EXPECT_TRUE(s.LastLoadFailed());
        EXPECT_EQ(s.GetExposureCount(), 0);
    }
}

}  // namespace project_test
