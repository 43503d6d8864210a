// Texture loading with every texture group flagged and every table slot
// enabled: the program's own content for every slot, the same slots read
// from ".dat" files (written once before), and a raw sequential read of
// those files for comparison. Reports the texture memory, the resident
// memory after loading and the process's peak (run one benchmark per
// process with --benchmark_filter for a peak of its own).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <vector>

#include "app/application.h"
#include "app/progress_service.h"
#include "bench_common.h"
#include "bench_dialogs.h"
#include "core/mp_buffers.h"
#include "mainwindow/addons/texture_table.h"
#include "mainwindow/mainwindow.h"
#include "operators/families.h"

namespace {

// Set in main once the application object exists and deleted there after the runs. The helpers
// below use it without a null check, so none of them may run earlier.
HDRMainWindow* g_window = nullptr;

// Finds the line that starts with key and parses the number after it; atof skips the blanks and
// stops at the unit. The key needs its colon, or parsing would start at that colon and give 0. The
// kernel reports kB, so 204800 returns 200. An unreadable file or an absent key gives 0.
double residentMB(const char* key) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0.0;
    char line[256];
    double kb = 0.0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) kb = std::atof(line + n);
    std::fclose(f);
    return kb / 1024.0;
}

// Brings every iteration to the same start: slots freed, all disabled, then just those with a
// table row enabled, and the window's loaded mark cleared.
void resetSlots() {
    MP_UI_FreeAllTextureSlots();
    for (int s = 0; s < MP_TEXTURE_SLOTS; ++s) MP_UI_SetTextureSlotEnabled(s, 0);
    for (const kfaddons::STextureRow& r : kfaddons::TextureTable()) MP_UI_SetTextureSlotEnabled(r.slot, 1);
    g_window->m_bTexturesLoaded = false;
}

// Every group (group < 0) or only the one given (kfaddons::ETextureGroup).
void flagEverything(int group = -1) {
    // A reference into the window's own list: row 0 is overwritten with a fresh record, so flags
    // of an earlier run do not carry over.
    kfaddons::SAddonInfo& r = g_window->m_aAddons[0];
    r = kfaddons::SAddonInfo();
    r.active = true;
    // The position in this array is the group number the benchmark argument selects, so the order
    // must stay in step with it.
    bool* flags[] = {&r.textures_2d, &r.textures_cd0, &r.textures_cd2, &r.textures_an, &r.textures_nat, &r.textures_li};
    for (int g = 0; g < 6; ++g) *flags[g] = group < 0 || g == group;
}

QString datFolder() { return g_window->getUserFolder() + QStringLiteral("Addons/textures/"); }

// Writes every row's content as its ".dat" file (16-bit), once.
qint64 writeDatFiles() {
    // -1 means not written yet; later calls return the stored size without touching the disk. The
    // procedural benchmark deletes this folder, so it has to run before the first call, as the
    // registration order below arranges.
    static qint64 total = -1;
    if (total >= 0) return total;
    total = 0;
    QDir().mkpath(datFolder());
    for (const kfaddons::STextureRow& r : kfaddons::TextureTable()) {
        const size_t texels = size_t(r.width) * size_t(r.height);
        std::vector<unsigned char> own(texels * (r.to8Bit ? 3 : 6));
        kfaddons::GenerateRowTexture(r, own.data());
        std::vector<uint16_t> wide(texels * 3);
        for (size_t i = 0; i < texels * 3; ++i) {
            // Multiplying by 257 spreads 8 bits over the full 16-bit range: 255 becomes 65535 and
            // 128 becomes 32896. Other rows already hold 16-bit values, copied bytewise because
            // own is a byte buffer.
            if (r.to8Bit) wide[i] = uint16_t(own[i] * 257u);
            else std::memcpy(&wide[i], &own[i * 2], 2);
        }
        QFile f(datFolder() + r.fileName);
        // A row whose file cannot be opened is skipped and adds nothing to the total.
        if (!f.open(QIODevice::WriteOnly)) continue;
        f.write(reinterpret_cast<const char*>(wide.data()), qint64(wide.size() * 2));
        total += qint64(wide.size() * 2);
    }
    return total;
}

// Called after the loop, while the last iteration's textures are still loaded, since slots are
// freed only at the start of an iteration.
void report(benchmark::State& st) {
    st.counters["texture_MB"] = MP_UI_GetTextureMemory() / 1048576.0;
    st.counters["resident_MB"] = residentMB("VmRSS:");
    st.counters["peak_MB"] = residentMB("VmHWM:");
}

void BM_LoadAllTextures_Procedural(benchmark::State& st) {
    // With the folder gone, no ".dat" file from an earlier run can be picked up.
    QDir(datFolder()).removeRecursively();
    flagEverything(int(st.range(0)));
    for (auto _ : st) {
        st.PauseTiming();
        resetSlots();
        st.ResumeTiming();
        g_window->LoadAllTextures();
    }
    report(st);
}

void BM_LoadAllTextures_FromDat(benchmark::State& st) {
    // Done before the loop, so the writing is not timed.
    const qint64 bytes = writeDatFiles();
    flagEverything();
    for (auto _ : st) {
        st.PauseTiming();
        resetSlots();
        st.ResumeTiming();
        g_window->LoadAllTextures();
    }
    report(st);
    st.SetBytesProcessed(int64_t(st.iterations()) * bytes);
}

// Nothing drops the page cache between writing and reading, so the figure may reflect memory
// rather than the disk.
void BM_RawSequentialRead(benchmark::State& st) {
    const qint64 bytes = writeDatFiles();
    std::vector<char> buffer(size_t(1) << 20);
    for (auto _ : st) {
        qint64 total = 0;
        for (const kfaddons::STextureRow& r : kfaddons::TextureTable()) {
            FILE* f = std::fopen(QFile::encodeName(datFolder() + r.fileName).constData(), "rb");
            if (!f) continue;
            size_t got;
            while ((got = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) total += qint64(got);
            std::fclose(f);
        }
        benchmark::DoNotOptimize(total);
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * bytes);
}

// Argument: -1 every group, else one group (0 2d, 1 cd0, 2 cd2, 3 an, 4 nat, 5 li).
BENCHMARK(BM_LoadAllTextures_Procedural)
    ->DenseRange(-1, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_LoadAllTextures_FromDat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RawSequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    // The environment is redirected into the temporary folder before the application object is
    // built, because Qt reads such variables at start-up.
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit().constData(), 1);
    setenv("KEENFRAME_WEB_BASE", "http://127.0.0.1:9/", 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The relative "textures/" path given to MP_UI_Init below depends on this directory.
    QDir::setCurrent(QStringLiteral(KF_PROGRAM_DIR));
    HDRApplication app(argc, argv, QStringLiteral("KEENFRAME_BENCH_TEX_%1").arg(getpid()));
    kf::operators::installAllFamilies();
    MP_UI_SetVerbose(0);
    MP_UI_Init("textures/", bench::allCores());
    MP_UI_SetVerbose(0);
    HDRProgressThread::install();
    bench::CNoDialogs noDialogs;
    g_window = new HDRMainWindow(QString(), QStringLiteral("Linux"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Deleted by hand while app still exists, and before the slots are freed and MP_UI_Exit runs.
    delete g_window;
    MP_UI_FreeAllTextureSlots();
    MP_UI_Exit();
    return 0;
}
