#pragma once
// A small plug-in host: loads a module the way a host does (reads its
// property list, checks its kind, takes the entry name from the code
// property), holds one document and runs the module's selectors on it,
// answering its callbacks and recording what it asked for.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/common/host_api.h"

namespace kfhost {

// One document: interleaved planes, rows top first, samples of depth/8
// bytes (16-bit samples in the host's range 0..32768, 32-bit floats 0..1).
struct SDocument {
    int16_t mode = plugInModeRGBColor;
    int16_t depth = 8;
    int16_t planes = 3;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    size_t SampleBytes() const { return size_t(depth / 8); }
    size_t RowBytes() const { return size_t(width) * size_t(planes) * SampleBytes(); }
    void Allocate() { pixels.assign(RowBytes() * size_t(height), 0); }
    uint8_t* Sample(int32_t x, int32_t y, int plane) {
        return pixels.data() + size_t(y) * RowBytes() + (size_t(x) * size_t(planes) + size_t(plane)) * SampleBytes();
    }
};

struct SPiplProperty {
    uint32_t vendor = 0;
    uint32_t key = 0;
    std::vector<uint8_t> data;  // without padding
};
// Parses a property list blob; false when it is malformed.
bool ParsePipl(const unsigned char* bytes, size_t size, std::vector<SPiplProperty>* properties);
uint32_t FourCharCode(const char* code);

class CPluginModule {
public:
    CPluginModule() = default;
    ~CPluginModule();
    CPluginModule(const CPluginModule&) = delete;
    CPluginModule& operator=(const CPluginModule&) = delete;
    // kind "8BFM" (filter) or "8BEM" (export); false with a reason.
    bool Load(const std::string& path, const char* kind, std::string* error);
    PluginMainProc Entry() const { return entry_; }
    const std::vector<SPiplProperty>& Properties() const { return properties_; }
    const SPiplProperty* Property(const char* key) const;

private:
    void* library_ = nullptr;
    PluginMainProc entry_ = nullptr;
    std::vector<SPiplProperty> properties_;
};

struct SHostOptions {
    int cancelAfter = -1;       // abortProc answers true on its N-th call
    bool handleProcs = true;    // offer handle procedures
    bool bigDocument = true;    // filter: big-document data; export: 32-bit coordinates
    bool advanceState = true;
    bool window = true;         // a host window in platformData
    int quitAfterPumps = -1;    // the pump asks to quit on its N-th call
    int failPumpsFrom = -1;     // the pump fails from its N-th call on
    int32_t outRowBytesShortBy = 0;  // the output row the host reports is this much smaller
    std::string documentName = "Untitled.psd";
    int32_t maxData = 1 << 30;
};

struct SRequest {
    int32_t top, left, bottom, right;
    int16_t lo, hi;
};

struct SHostLog {
    std::vector<SRequest> requests;
    std::vector<std::pair<int32_t, int32_t>> progress;
    std::vector<std::pair<int16_t, int16_t>> selectors;  // selector, result
    std::vector<std::string> texts;
    int abortCalls = 0;
    int pumpCalls = 0;
    int handlesAllocated = 0;
    int handlesLocked = 0;
    int handlesUnlocked = 0;
    int32_t bufferSpace = -1;
    int32_t maxData = -1;
};

class CPluginHost {
public:
    explicit CPluginHost(SHostOptions options = {}) : options_(std::move(options)) {}
    ~CPluginHost();
    int16_t RunAbout(const CPluginModule& module);
    // Parameters, Prepare, Start, Continue while the output is not empty,
    // Finish; the first non-zero result (the document then holds what the
    // module stored until it failed).
    int16_t RunFilter(const CPluginModule& module, SDocument* document);
    // Prepare, Start, Continue while the rectangle is not empty, Finish.
    int16_t RunExport(const CPluginModule& module, const SDocument& document);
    const SHostLog& Log() const { return log_; }

    // Callbacks (the host interface has no context argument).
    Boolean Abort();
    void Progress(int32_t done, int32_t total);
    OSErr AdvanceFilter();
    OSErr AdvanceExport();
    int Pump();
    void ShowText(const char* caption, const char* text);
    Handle NewHandle(int32_t size);
    void DisposeHandle(Handle h);
    Ptr LockHandle(Handle h);
    void UnlockHandle(Handle h);

private:
    void commitFilterOutput();
    void freeState(intptr_t data);

    SHostOptions options_;
    SHostLog log_;
    SDocument* document_ = nullptr;
    const SDocument* exportDocument_ = nullptr;
    FilterRecord filter_{};
    ExportRecord export_{};
    BigDocumentStruct big_{};
    HandleProcs procs_{};
    PlatformData platform_{};
    std::vector<uint8_t> inBuffer_, outBuffer_;
    SRequest pending_{};
    bool havePending_ = false;
    std::vector<void*> handles_;
};

}  // namespace kfhost
