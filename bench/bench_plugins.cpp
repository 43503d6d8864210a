// The filter module's hand-off of a 100 MP 16-bit RGB document: the write
// loop into the exchange image, the stand-in program copying it to the
// processed image, and the read-back loop into the host's document, run
// through our host library with the built module. The reference does the
// same input and output by hand: memcpy and byte swap of the document into
// one big buffer, write it, copy the file as the stand-in does, read it
// back and swap into the document, all in the same folder. Goal: the module
// within 2x of the reference.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "plugins/host/plugin_host.h"

namespace {

constexpr int32_t kSide = 10000;  // 100 MP

struct SSetup {
    std::string home, runtime;
    kfhost::SDocument document;
    kfhost::CPluginModule module;
    SSetup() {
        char h[] = "/tmp/kf-bench-plugins-XXXXXX";
        home = mkdtemp(h);
        runtime = home + "/run";
        mkdir(runtime.c_str(), 0700);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("KF_FIXTURE_MODE", "copy", 1);
        std::filesystem::create_directories(home + "/Keenframe standard");
        std::ofstream(home + "/Keenframe standard/plugin.ini", std::ios::binary)
            << "[General]\r\nApplicationPath=" << KF_FIXTURE_DIR << "\r\n";
        document.mode = plugInModeRGB48;
        document.depth = 16;
        document.planes = 3;
        document.width = kSide;
        document.height = kSide;
        document.Allocate();
        std::mt19937 rng(1);
        for (size_t i = 0; i + 2 <= document.pixels.size(); i += 2) {
            const uint16_t v = uint16_t(rng() % 32769);
            std::memcpy(&document.pixels[i], &v, 2);
        }
        std::string error;
        if (!module.Load(KF_FILTER_MODULE, "8BFM", &error)) std::abort();
    }
    ~SSetup() { std::filesystem::remove_all(home); }
};

SSetup& setup() {
    static SSetup s;
    return s;
}

void writeAll(int fd, const uint8_t* p, size_t n) {
    while (n) {
        const ssize_t w = ::write(fd, p, n);
        if (w <= 0) std::abort();
        p += w;
        n -= size_t(w);
    }
}
void readAll(int fd, uint8_t* p, size_t n) {
    while (n) {
        const ssize_t r = ::read(fd, p, n);
        if (r <= 0) std::abort();
        p += r;
        n -= size_t(r);
    }
}

void BM_FilterModuleRoundTrip(benchmark::State& state) {
    SSetup& s = setup();
    for (auto _ : state) {
        kfhost::CPluginHost host;
        if (host.RunFilter(s.module, &s.document) != 0) state.SkipWithError("filter failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.document.pixels.size()));
}

void BM_PlainCopySwapWriteRead(benchmark::State& state) {
    SSetup& s = setup();
    const std::string folder = s.runtime + "/reference";
    mkdir(folder.c_str(), 0700);
    const size_t bytes = s.document.pixels.size();
    std::vector<uint8_t> buffer(bytes);
    for (auto _ : state) {
        std::memcpy(buffer.data(), s.document.pixels.data(), bytes);
        auto* w = reinterpret_cast<uint16_t*>(buffer.data());
        for (size_t i = 0; i < bytes / 2; ++i) w[i] = uint16_t((w[i] << 8) | (w[i] >> 8));
        int fd = ::open((folder + "/a.ppm").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        writeAll(fd, buffer.data(), bytes);
        ::close(fd);
        {
            // The stand-in's copy.
            std::ifstream in(folder + "/a.ppm", std::ios::binary);
            std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::ofstream(folder + "/b.ppm", std::ios::binary).write(all.data(), std::streamsize(all.size()));
        }
        fd = ::open((folder + "/b.ppm").c_str(), O_RDONLY);
        readAll(fd, buffer.data(), bytes);
        ::close(fd);
        for (size_t i = 0; i < bytes / 2; ++i) w[i] = uint16_t((w[i] << 8) | (w[i] >> 8));
        std::memcpy(s.document.pixels.data(), buffer.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

}  // namespace

BENCHMARK(BM_FilterModuleRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_PlainCopySwapWriteRead)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK_MAIN();
