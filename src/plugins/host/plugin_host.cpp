/*
 * Loads a plug-in module and drives it through its selectors against one in-memory document. Load
 * must succeed before a Run method calls the module's entry. The module calls back through free
 * functions that carry no context, so a run first makes its host current for the thread, and the
 * callbacks forward to that host. An advance call copies the requested rectangle and planes into
 * packed buffers; for a filter, the output buffer is stored back into the document at the next
 * advance or when the selector returns. The log collects requests, results and callback counts
 * across runs on the same host.
 */
#include "plugins/host/plugin_host.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "plugins/common/resources.h"

namespace kfhost {

namespace {

// The running host of this thread. On a thread with no run in progress it is null, and the
// callbacks fall back to neutral answers: no abort, keep pumping, paramErr for an advance, null
// for a handle.
thread_local CPluginHost* t_host = nullptr;

// Makes a host current for one scope. The destructor puts back the previous one, so a run started
// inside another run on the same thread does not leave the outer one without its host.
struct SCurrent {
    explicit SCurrent(CPluginHost* h) : previous(t_host) { t_host = h; }
    ~SCurrent() { t_host = previous; }
    CPluginHost* previous;
};

// Assembles the value byte by byte, lowest first, so neither the alignment of p nor the byte order
// of the machine matters.
uint32_t readU32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

Boolean abortCallback() { return t_host ? t_host->Abort() : 0; }
void progressCallback(int32_t done, int32_t total) {
    if (t_host) t_host->Progress(done, total);
}
OSErr advanceFilterCallback() { return t_host ? t_host->AdvanceFilter() : OSErr(paramErr); }
OSErr advanceExportCallback() { return t_host ? t_host->AdvanceExport() : OSErr(paramErr); }
int pumpCallback(void*) { return t_host ? t_host->Pump() : 1; }
void showTextCallback(void*, const char* caption, const char* text) {
    if (t_host) t_host->ShowText(caption, text);
}
Handle newHandleCallback(int32_t size) { return t_host ? t_host->NewHandle(size) : nullptr; }
void disposeHandleCallback(Handle h) {
    if (t_host) t_host->DisposeHandle(h);
}
Ptr lockHandleCallback(Handle h, Boolean) { return t_host ? t_host->LockHandle(h) : nullptr; }
void unlockHandleCallback(Handle h) {
    if (t_host) t_host->UnlockHandle(h);
}

}  // namespace

// Puts the first character in the highest byte, the reverse of readU32. "kind" gives 0x6B696E64,
// so a key read by readU32 matches it only when the blob stores the bytes as "dnik".
uint32_t FourCharCode(const char* c) {
    return (uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
           uint32_t(uint8_t(c[3]));
}

// Keeps pos <= size throughout, so that size - pos cannot wrap round. On failure the list may
// still hold the properties read before the bad one; bytes after the last counted property are
// ignored.
bool ParsePipl(const unsigned char* bytes, size_t size, std::vector<SPiplProperty>* properties) {
    properties->clear();
    if (!bytes || size < 10) return false;
    if ((bytes[0] | (bytes[1] << 8)) != 1 || readU32(bytes + 2) != 0) return false;
    const uint32_t count = readU32(bytes + 6);
    size_t pos = 10;
    for (uint32_t i = 0; i < count; ++i) {
        if (size - pos < 16) return false;
        SPiplProperty p;
        p.vendor = readU32(bytes + pos);
        p.key = readU32(bytes + pos + 4);
        const uint32_t length = readU32(bytes + pos + 12);
        // Data is padded to a multiple of four: a length of 5 takes 8 bytes in the blob, but only
        // the 5 are stored in the property.
        const size_t padded = (size_t(length) + 3) / 4 * 4;
        pos += 16;
        if (size - pos < padded) return false;
        p.data.assign(bytes + pos, bytes + pos + length);
        pos += padded;
        properties->push_back(std::move(p));
    }
    return true;
}

CPluginModule::~CPluginModule() {
    if (library_) ::dlclose(library_);
}

const SPiplProperty* CPluginModule::Property(const char* key) const {
    for (const SPiplProperty& p : properties_)
        if (p.key == FourCharCode(key)) return &p;
    return nullptr;
}

// Each check relies on the one before it. A failure after dlopen leaves the library open for the
// destructor to close, and entry_ is set only by the last step.
bool CPluginModule::Load(const std::string& path, const char* kind, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // RTLD_NOW resolves the module's undefined functions here, so a missing one fails the load
    // instead of breaking a later selector call.
    library_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) return fail(std::string("cannot load: ") + ::dlerror());
    const auto* blob = static_cast<const kfpi::SPiplBlob*>(::dlsym(library_, "PiPL"));
    if (!blob) return fail("no property list");
    if (blob->size > kfpi::kPiplCapacity || !ParsePipl(blob->bytes, blob->size, &properties_))
        return fail("malformed property list");
    const SPiplProperty* k = Property("kind");
    if (!k || k->data.size() != 4 || readU32(k->data.data()) != FourCharCode(kind))
        return fail(std::string("not a module of kind ") + kind);
    const SPiplProperty* code = Property(sizeof(void*) == 8 ? "8664" : "wx86");
    if (!code || code->data.empty()) return fail("no entry point for this processor");
    // The name may fill its data without a closing zero, or be followed by zeros; strnlen copes
    // with both and never reads past the property.
    const std::string entry(reinterpret_cast<const char*>(code->data.data()),
                            strnlen(reinterpret_cast<const char*>(code->data.data()), code->data.size()));
    entry_ = reinterpret_cast<PluginMainProc>(::dlsym(library_, entry.c_str()));
    if (!entry_) return fail("entry point " + entry + " missing");
    return true;
}

// Releases the blocks that modules allocated and did not dispose of; a disposed block has already
// left the list.
CPluginHost::~CPluginHost() {
    for (void* h : handles_) std::free(h);
}

Boolean CPluginHost::Abort() {
    ++log_.abortCalls;
    // Once the limit is reached the answer stays true: with cancelAfter 3, calls 1 and 2 return 0,
    // and call 3 and later ones return 1. The count runs on over all runs of this host.
    return options_.cancelAfter > 0 && log_.abortCalls >= options_.cancelAfter;
}

void CPluginHost::Progress(int32_t done, int32_t total) { log_.progress.emplace_back(done, total); }

int CPluginHost::Pump() {
    ++log_.pumpCalls;
    // Quitting is tested before failing, so 0 wins over -1 when both limits have been reached.
    if (options_.quitAfterPumps > 0 && log_.pumpCalls >= options_.quitAfterPumps) return 0;
    if (options_.failPumpsFrom > 0 && log_.pumpCalls >= options_.failPumpsFrom) return -1;
    return 1;
}

void CPluginHost::ShowText(const char* caption, const char* text) {
    log_.texts.push_back(std::string(caption ? caption : "") + "\n" + (text ? text : ""));
}

// Blocks are zero-filled and owned by the host through handles_. A size of zero or less gives null
// and is not counted.
Handle CPluginHost::NewHandle(int32_t size) {
    if (size <= 0) return nullptr;
    void* p = std::calloc(1, size_t(size));
    if (p) {
        handles_.push_back(p);
        ++log_.handlesAllocated;
    }
    return p;
}

void CPluginHost::DisposeHandle(Handle h) {
    auto it = std::find(handles_.begin(), handles_.end(), h);
    // A pointer the host did not hand out, or one already disposed of, is ignored, so a second
    // dispose does not free twice.
    if (it == handles_.end()) return;
    std::free(*it);
    handles_.erase(it);
}

// A handle here is the address of the block itself, so locking moves nothing and only counts.
Ptr CPluginHost::LockHandle(Handle h) {
    ++log_.handlesLocked;
    return static_cast<Ptr>(h);
}

void CPluginHost::UnlockHandle(Handle) { ++log_.handlesUnlocked; }

// Called once the last selector of a run has returned, since the module may use its state until
// then. A zero slot means there is nothing to free.
void CPluginHost::freeState(intptr_t data) {
    if (!data) return;
    // The host owns the state block: its own handle, or the module's malloc
    // block when it offered no handle procedures.
    if (options_.handleProcs)
        DisposeHandle(reinterpret_cast<Handle>(data));
    else
        std::free(reinterpret_cast<void*>(data));
}

int16_t CPluginHost::RunAbout(const CPluginModule& module) {
    SCurrent current(this);
    platform_ = PlatformData{options_.window ? intptr_t(1) : 0, showTextCallback, pumpCallback, nullptr};
    AboutRecord about{options_.window ? &platform_ : nullptr, nullptr};
    intptr_t data = 0;
    int16_t result = 0;
    module.Entry()(filterSelectorAbout, &about, &data, &result);
    log_.selectors.emplace_back(filterSelectorAbout, result);
    return result;
}

// Stores the output buffer of the last accepted request into the document. The pending flag is
// cleared first, so one request is stored once, however many selectors follow.
void CPluginHost::commitFilterOutput() {
    if (!havePending_ || !document_) return;
    havePending_ = false;
    SDocument& d = *document_;
    const SRequest& q = pending_;
    const size_t s = d.SampleBytes();
    const int planes = q.hi - q.lo + 1;
    // Bytes per row of the request, packed without gaps: 10 pixels of 2 planes with 2-byte samples
    // make 40.
    const size_t span = size_t(q.right - q.left) * size_t(planes) * s;
    size_t i = 0;
    for (int32_t y = q.top; y < q.bottom; ++y) {
        if (planes == d.planes) {  // whole pixels: one piece of the row
            if (span) std::memcpy(d.Sample(q.left, y, 0), outBuffer_.data() + i, span);
            i += span;
            continue;
        }
        // With only some planes requested, the buffer interleaves just those. For planes 1 to 2 of
        // 3 it holds p1 p2 p1 p2, and plane 0 of the document is left alone.
        for (int32_t x = q.left; x < q.right; ++x)
            for (int p = 0; p < planes; ++p, i += s) std::memcpy(d.Sample(x, y, q.lo + p), outBuffer_.data() + i, s);
    }
}

namespace {
// Bottom and right are exclusive but hi is inclusive, so lo 0 and hi 2 mean three planes. An empty
// rectangle inside the document is accepted.
bool validRequest(const SDocument& d, const SRequest& q) {
    return q.top >= 0 && q.left >= 0 && q.bottom <= d.height && q.right <= d.width && q.top <= q.bottom &&
           q.left <= q.right && q.lo >= 0 && q.hi < d.planes && q.lo <= q.hi;
}

void copyRegion(SDocument& d, const SRequest& q, std::vector<uint8_t>* buffer) {
    const size_t s = d.SampleBytes();
    const int planes = q.hi - q.lo + 1;
    const size_t span = size_t(q.right - q.left) * size_t(planes) * s;
    buffer->resize(size_t(q.bottom - q.top) * span);
    size_t i = 0;
    for (int32_t y = q.top; y < q.bottom; ++y) {
        if (planes == d.planes) {  // whole pixels: one piece of the row
            if (span) std::memcpy(buffer->data() + i, d.Sample(q.left, y, 0), span);
            i += span;
            continue;
        }
        for (int32_t x = q.left; x < q.right; ++x)
            for (int p = 0; p < planes; ++p, i += s) std::memcpy(buffer->data() + i, d.Sample(x, y, q.lo + p), s);
    }
}
}  // namespace

OSErr CPluginHost::AdvanceFilter() {
    // Must come before the buffers are refilled, or the previous output would be lost. It also
    // means that the new input already shows the output stored so far.
    commitFilterOutput();
    FilterRecord& r = filter_;
    SRequest q{};
    // The module chooses the coordinates by setting the flag in the big-document data; without
    // that data or the flag, the 16-bit rectangle counts.
    if (r.bigDocumentData && r.bigDocumentData->PluginUsing32BitCoordinates) {
        const VRect& v = r.bigDocumentData->inRect32;
        q = SRequest{v.top, v.left, v.bottom, v.right, r.inLoPlane, r.inHiPlane};
    } else {
        q = SRequest{r.inRect.top, r.inRect.left, r.inRect.bottom, r.inRect.right, r.inLoPlane, r.inHiPlane};
    }
    // Logged before the check, so refused requests show up as well. A refusal leaves nothing
    // pending, and the record keeps its former data pointers.
    log_.requests.push_back(q);
    if (!validRequest(*document_, q)) return paramErr;
    copyRegion(*document_, q, &inBuffer_);
    // Pixels the module does not write therefore go back unchanged.
    outBuffer_ = inBuffer_;  // the source is copied into the destination first
    const int32_t rowBytes =
        int32_t(size_t(q.right - q.left) * size_t(q.hi - q.lo + 1) * document_->SampleBytes());
    r.inData = inBuffer_.empty() ? nullptr : inBuffer_.data();
    r.inRowBytes = rowBytes;
    r.outData = outBuffer_.empty() ? nullptr : outBuffer_.data();
    // Only the reported figure shrinks; the buffer stays packed and is stored back at full row
    // length. A 40-byte row with a shortfall of 4 is reported as 36.
    r.outRowBytes = rowBytes - options_.outRowBytesShortBy;
    pending_ = q;
    havePending_ = true;
    return noErr;
}

OSErr CPluginHost::AdvanceExport() {
    ExportRecord& r = export_;
    const SRequest q{r.theRect32.top, r.theRect32.left, r.theRect32.bottom, r.theRect32.right, r.loPlane, r.hiPlane};
    log_.requests.push_back(q);
    if (!validRequest(*exportDocument_, q)) return paramErr;
    // The cast is needed only because Sample is not const; copyRegion just reads from the
    // document.
    copyRegion(const_cast<SDocument&>(*exportDocument_), q, &inBuffer_);
    r.data = inBuffer_.empty() ? nullptr : inBuffer_.data();
    r.rowBytes = int32_t(size_t(q.right - q.left) * size_t(q.hi - q.lo + 1) * exportDocument_->SampleBytes());
    return noErr;
}

int16_t CPluginHost::RunFilter(const CPluginModule& module, SDocument* document) {
    SCurrent current(this);
    document_ = document;
    havePending_ = false;
    filter_ = FilterRecord{};
    big_ = BigDocumentStruct{};
    big_.imageSize32 = VPoint{document->height, document->width};
    procs_ = HandleProcs{newHandleCallback, disposeHandleCallback, lockHandleCallback, unlockHandleCallback};
    platform_ = PlatformData{options_.window ? intptr_t(1) : 0, showTextCallback, pumpCallback, nullptr};
    FilterRecord& r = filter_;
    r.imageMode = document->mode;
    r.planes = document->planes;
    r.depth = document->depth;
    r.imageSize = Point16{int16_t(document->height), int16_t(document->width)};
    // The layer's colour planes, without its transparency.
    const bool grey = document->mode == plugInModeGrayScale || document->mode == plugInModeGray16 ||
                      document->mode == plugInModeGray32;
    // An RGB document with 4 planes reports 3 here, and a grey one with 2 planes reports 1.
    r.inLayerPlanes = int16_t(std::min<int>(document->planes, grey ? 1 : 3));
    r.outLayerPlanes = r.inLayerPlanes;
    r.bigDocumentData = options_.bigDocument ? &big_ : nullptr;
    r.platformData = options_.window ? &platform_ : nullptr;
    r.abortProc = abortCallback;
    r.advanceState = options_.advanceState ? advanceFilterCallback : nullptr;
    r.handleProcs = options_.handleProcs ? &procs_ : nullptr;
    r.bufferSpace = -1;

    intptr_t data = 0;
    int16_t first = 0;
    // Runs one selector and returns its own result, while first keeps the earliest non-zero one.
    // The commit follows at once because a module may fill its last buffer and return without
    // another advance.
    auto call = [&](int16_t selector) {
        int16_t result = 0;
        module.Entry()(selector, &r, &data, &result);
        commitFilterOutput();
        log_.selectors.emplace_back(selector, result);
        if (first == 0) first = result;
        return result;
    };
    auto outEmpty = [&]() {
        if (r.bigDocumentData && r.bigDocumentData->PluginUsing32BitCoordinates) {
            const VRect& v = r.bigDocumentData->outRect32;
            return v.top >= v.bottom || v.left >= v.right;
        }
        return r.outRect.top >= r.outRect.bottom || r.outRect.left >= r.outRect.right;
    };
    call(filterSelectorParameters);
    // Finish is called once Prepare has succeeded, even if Start or a Continue fails; after a
    // failed Parameters or Prepare it is skipped.
    if (first == 0 && call(filterSelectorPrepare) == 0) {
        log_.bufferSpace = r.bufferSpace;
        if (call(filterSelectorStart) == 0) {
            // The output rectangle is tested before each Continue, so a module that leaves it
            // empty in Start gets none. The cap ends the run of a module that never empties it.
            for (int i = 0; i < 100000 && !outEmpty(); ++i)
                if (call(filterSelectorContinue) != 0) break;
        }
        call(filterSelectorFinish);
    }
    freeState(data);
    document_ = nullptr;
    return first;
}

// Follows the filter run, but without a Parameters call and with nothing written back to the
// document; theRect32 steers both the requests and the loop.
int16_t CPluginHost::RunExport(const CPluginModule& module, const SDocument& document) {
    SCurrent current(this);
    exportDocument_ = &document;
    export_ = ExportRecord{};
    procs_ = HandleProcs{newHandleCallback, disposeHandleCallback, lockHandleCallback, unlockHandleCallback};
    platform_ = PlatformData{options_.window ? intptr_t(1) : 0, showTextCallback, pumpCallback, nullptr};
    ExportRecord& r = export_;
    r.maxData = options_.maxData;
    r.imageMode = document.mode;
    r.depth = document.depth;
    r.planes = document.planes;
    r.HostSupports32BitCoordinates = options_.bigDocument ? 1 : 0;
    r.imageSize32 = VPoint{document.height, document.width};
    const size_t n = std::min<size_t>(options_.documentName.size(), 255);
    // The name is stored with its length in front: "Untitled.psd" puts 12 in byte 0 and the
    // characters in bytes 1 to 12. Longer names are cut to 255 bytes so that the length fits.
    r.filename[0] = uint8_t(n);
    std::memcpy(r.filename + 1, options_.documentName.data(), n);
    r.platformData = options_.window ? &platform_ : nullptr;
    r.abortProc = abortCallback;
    r.progressProc = progressCallback;
    r.advanceState = options_.advanceState ? advanceExportCallback : nullptr;
    r.handleProcs = options_.handleProcs ? &procs_ : nullptr;

    intptr_t data = 0;
    int16_t first = 0;
    auto call = [&](int16_t selector) {
        int16_t result = 0;
        module.Entry()(selector, &r, &data, &result);
        log_.selectors.emplace_back(selector, result);
        if (first == 0) first = result;
        return result;
    };
    if (call(exportSelectorPrepare) == 0) {
        // Read after Prepare, so the log shows the limit as the module left it, not just the one
        // offered.
        log_.maxData = r.maxData;
        if (call(exportSelectorStart) == 0) {
            for (int i = 0; i < 100000 && r.theRect32.top < r.theRect32.bottom && r.theRect32.left < r.theRect32.right;
                 ++i)
                if (call(exportSelectorContinue) != 0) break;
        }
        call(exportSelectorFinish);
    }
    freeState(data);
    exportDocument_ = nullptr;
    return first;
}

}  // namespace kfhost
