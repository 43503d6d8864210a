// The result history: building the lists of valid entries from a folder
// whose counter reached 1,000 and 10,000 numbers with half of the entries
// invalid (their picture deleted), opening the browser (lists, filter and
// first frame) at 1,000 entries, and one frame of the browser on a
// 1728 x 864 view with its 500 thumbnails cached. The frame counter
// "interval" is the refresh step the browser picks for the measured time
// (1.5 times the frame, put into 16.66, 33.33, 50, 66.66 or 100 ms).
#include <benchmark/benchmark.h>

#include "bench_common.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <memory>

#include "core/mp_init.h"
#include "core/mp_settings.h"
#include "dialogs/historyview/history_view.h"
#include "dialogs/historyview/history_view_math.h"
#include "files/history/history_store.h"

namespace {

// A history folder with `count` entry numbers: odd numbers valid image
// entries with a thumbnail, even numbers entries whose picture is gone.
class HistoryFolder {
public:
    explicit HistoryFolder(int count) : m_store(m_dir.path() + QStringLiteral("/History/")) {
        QDir().mkpath(m_store.Folder());
        const QString present = m_dir.path() + QStringLiteral("/present.jpg");
        QFile(present).open(QIODevice::WriteOnly);
        QImage thumb(258, 193, QImage::Format_RGB888);
        for (int k = 1; k <= count; ++k) {
            QSettings s(m_store.EntryPath(quint64(k)), QSettings::IniFormat);
            s.setValue(QStringLiteral("IsProject"), false);
            s.setValue(QStringLiteral("ProductFamily"), 11);
            s.setValue(QStringLiteral("NumberOfDay"), 2461389 - k % 300);
            s.setValue(QStringLiteral("Images"), 1);
            s.setValue(QStringLiteral("ImagePath_00000"),
                       k % 2 ? present : m_dir.path() + QStringLiteral("/gone_%1.jpg").arg(k));
            s.setValue(QStringLiteral("Width"), 6000);
            s.setValue(QStringLiteral("Height"), 4000);
            if (k % 2) {
                thumb.fill(QColor::fromHsv(k * 7 % 360, 160, 200));
                thumb.save(m_store.ThumbnailPath(quint64(k)));
            }
        }
        m_store.SetIndex(quint64(count));
    }
    const kf::files::CHistoryStore& store() const { return m_store; }

private:
    QTemporaryDir m_dir;
    kf::files::CHistoryStore m_store;
};

HistoryFolder& folder(int count) {
    static std::map<int, std::unique_ptr<HistoryFolder>> folders;
    auto& f = folders[count];
    if (!f) f = std::make_unique<HistoryFolder>(count);
    return *f;
}

class Host : public IHistoryViewHost {
public:
    explicit Host(const kf::files::CHistoryStore& store) : m_store(store) {}
    void CreateHistoryLists(QStringList* projects, QStringList* images) override {
        m_store.CreateLists(projects, images, true, true, false);
    }
    void ClearHistoryFolder() override {}
    bool AskSafetyQuestions() const override { return false; }

private:
    const kf::files::CHistoryStore& m_store;
};

void BM_CreateHistoryLists(benchmark::State& state) {
    const HistoryFolder& f = folder(int(state.range(0)));
    int listed = 0;
    for (auto _ : state) {
        QStringList projects, images;
        f.store().CreateLists(&projects, &images, true, true, false);
        listed = int(images.size());
    }
    state.counters["valid"] = listed;
}
BENCHMARK(BM_CreateHistoryLists)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Everything a show does before the timer starts: lists, filter, a frame.
void BM_BrowserOpen(benchmark::State& state) {
    const HistoryFolder& f = folder(int(state.range(0)));
    Host host(f.store());
    HDRHistoryView view(nullptr, &host);
    view.SetViewSize(1728, 864);
    for (auto _ : state) {
        view.ResetPosition(false);
        view.InitView();
        view.calcView();
    }
    state.counters["entries"] = double(view.currentList().size());
}
BENCHMARK(BM_BrowserOpen)->Arg(1000)->Unit(benchmark::kMillisecond);

// One frame while the row slides, all thumbnails cached.
void BM_BrowserFrame(benchmark::State& state) {
    const HistoryFolder& f = folder(1000);
    Host host(f.store());
    HDRHistoryView view(nullptr, &host);
    view.SetViewSize(1728, 864);
    view.InitView();
    view.setFrameInterval(33.33f);
    // Every thumbnail once through the cache.
    for (int i = 0; i < int(view.currentList().size()); ++i) {
        view.setShownPosition(float(i));
        view.calcView();
    }
    view.toStart();
    double total = 0.0;
    int frames = 0;
    for (auto _ : state) {
        if (view.shownPosition() < 1.0f) view.toEnd();
        else if (view.shownPosition() > float(view.currentList().size()) - 2.0f) view.toStart();
        view.calcView();
        total += double(view.label()->m_fRenderMs);
        ++frames;
    }
    const float mean = frames ? float(total / frames) : 0.0f;
    state.counters["frame_ms"] = mean;
    state.counters["interval"] = kfhistoryview::FrameIntervalStep(mean * 1.5f);
}
BENCHMARK(BM_BrowserFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks<QApplication>(argc, argv); }
