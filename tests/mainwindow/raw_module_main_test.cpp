// The RAW adjust window in the main window: built once as its child, opened
// by rawModule() on the current series, and "Anwenden" develops the series
// with exactly the window's 77 value slots while "Schließen" develops nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <atomic>
#include <cstring>

#include "app/statistic.h"
#include "gui/raw/raw_module.h"
#include "gui/raw/raw_module_controls.h"
#include "gui/raw/raw_module_host.h"
#include "gui/raw/raw_module_preview.h"
#include "image_slots_support.h"

namespace {

using kfimgtest::ImageWindowTest;

// Records the blocks the series' development hands to the chain (on the GUI
// thread; the window's live preview runs the chain on its own thread).
struct RecordingChain : kfmodel::IRawAdjustChain {
    void run(const void* values77, int width, int height, unsigned short*, int, float, float, float) override {
        if (QThread::currentThread() != qApp->thread()) {
            ++previews;
            return;
        }
        blocks.append(QByteArray(static_cast<const char*>(values77), 308));
        sizes.append(QSize(width, height));
    }
    QList<QByteArray> blocks;
    QList<QSize> sizes;
    std::atomic<int> previews{0};
};

// Lets the preview calculation finish and its result arrive.
void settle() {
    for (int i = 0; i < 1000; ++i) {
        QApplication::processEvents();
        CRawModuleCalcThread* t = CRawModuleLabel::RunningThread();
        if (!t) {
            QApplication::processEvents();
            if (!CRawModuleLabel::RunningThread()) return;
            continue;
        }
        t->wait();
    }
}

class RawModuleMain : public ImageWindowTest {
protected:
    void SetUp() override {
        ImageWindowTest::SetUp();
        kfmodel::SetRawAdjustChain(&chain);
    }
    void TearDown() override {
        kfmodel::SetRawAdjustChain(nullptr);
        ImageWindowTest::TearDown();
    }
    CRawModule* raw() { return w->findChild<CRawModule*>(QStringLiteral("raw_adjust_window")); }
    RecordingChain chain;
};

}  // namespace

TEST_F(RawModuleMain, AnwendenDevelopsTheSeriesWithTheWindowsSlots) {
    CRawModule* module = raw();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->parent(), w.get());
    EXPECT_EQ(CRawModule::Instance(), module);
    Load(800, 600);
    const int opened = w->m_pHDRStatistic ? w->m_pHDRStatistic->value(QStringLiteral("m_iRawWindowOpened")) : 0;

    QByteArray expected;
    dialogs.AnswerDialog([&](QDialog& d) {
        auto& win = static_cast<CRawModule&>(d);
        win.show();
        QApplication::processEvents();
        settle();
        for (CRawModuleSlider* s : win.Controls()->Sliders())
            if (s->m_Desc.id == eEXPOSE_GAMMA) s->SetValue(25);
        expected = QByteArray(static_cast<const char*>(win.m_Data.ValueSlots()), 308);
        settle();
        // The camera profile differs now: closing offers to save it.
        if (kfraw::RawModuleHost().SafetyQuestions()) dialogs.AnswerNo();
        win.ApplyButton()->click();
    });
    w->rawModule();
    EXPECT_GE(chain.previews.load(), 2);  // the opening's and the change's previews
    ASSERT_EQ(chain.blocks.size(), 1);
    EXPECT_EQ(chain.blocks.first(), expected);
    EXPECT_EQ(chain.sizes.first(), QSize(800, 600));
    float gamma = 0;
    std::memcpy(&gamma, chain.blocks.first().constData() + eEXPOSE_GAMMA * 4, 4);
    EXPECT_NEAR(gamma, 0.625f, 1e-6);
    if (w->m_pHDRStatistic) {
        EXPECT_EQ(w->m_pHDRStatistic->value(QStringLiteral("m_iRawWindowOpened")), opened + 1);
    }

    dialogs.AnswerDialog([](QDialog& d) {
        d.show();
        settle();
        static_cast<CRawModule&>(d).CloseButton()->click();
    });
    w->rawModule();
    EXPECT_EQ(chain.blocks.size(), 1);
    EXPECT_EQ(dialogs.Mismatches(), 0);
}
