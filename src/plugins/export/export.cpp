/*
 * Runs a whole export inside the host's start call: the image is pulled piece by piece through
 * advanceState, converted and written to a file, and the file is handed to Keenframe. The prepare
 * step rejects hosts and documents that the later steps can't handle. State lives in a block
 * reached through the host's data value, and its result and record pointers are renewed on each
 * call. Failures go through note, while exceptions end in ExportEntry, which closes the file,
 * frees the converter and reports a module error.
 */
#include "plugins/export/export.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "plugins/common/launch.h"
#include "plugins/common/piutil.h"
#include "plugins/common/resources.h"

namespace kfpi::exporter {

namespace {

constexpr int32_t kMaxDataCap = 0x80000;

// Keeps the first error: a later one doesn't overwrite a result that is already set. Returns true
// only for noErr, so callers can use it as a success flag.
bool note(SExportGlobals* g, OSErr code) {
    if (code == noErr) return true;
    if (g && g->result && *g->result == noErr) *g->result = code;
    return false;
}

OSErr clearRect(SExportGlobals* g) {
    if (!g || !g->record) return paramErr;
    g->record->theRect32 = VRect{0, 0, 0, 0};
    return noErr;
}

// The pointer is cleared after the delete because both writeImage and the catch block in
// ExportEntry may call this for the same state.
void dropConverter(SExportGlobals* g) {
    delete g->converter;
    g->converter = nullptr;
}

struct SLayout {
    int32_t format = 0;
    int32_t mode = 0;
    int32_t kind = kKindNone;
    bool pfm = false;
};

SLayout layoutOf(const ExportRecord* r) {
    SLayout l;
    l.format = DocumentFormat(r->imageMode, r->planes, r->depth);
    if (l.format == 0) return l;
    l.mode = l.format <= 3 ? kModeColour : kModeGrey;
    // Formats 1 to 3 are colour and 4 to 6 grey, each in the order 8-bit, 16-bit, float: format 5
    // is grey with (5 - 1) % 3 = 1, so 16-bit.
    const int depthClass = (l.format - 1) % 3;
    l.kind = depthClass == 0 ? kKind16From8 : depthClass == 1 ? kKind16From16 : kKindFloat;
    l.pfm = depthClass == 2;
    return l;
}

OSErr writeImage(SExportGlobals* g, int fd) {
    ExportRecord* r = g->record;
    const SLayout layout = layoutOf(r);
    dropConverter(g);
    // Held in the globals, not in a local owner, so that ExportEntry can free it when a converter
    // call throws.
    g->converter = MakeConverter(layout.kind).release();
    IConvertBuffer* c = g->converter;
    if (!c) return paramErr;
    OSErr code = noErr;
    if (!c->Init(layout.mode, uint32_t(std::max<int16_t>(r->planes, 0)))) code = paramErr;
    const uint32_t perPass = code == noErr ? c->GetPixelsPerPass() : 0;
    if (code == noErr && perPass == 0) code = paramErr;
    const int32_t width = std::max(r->imageSize32.h, 0), height = std::max(r->imageSize32.v, 0);
    if (code == noErr) {
        const SPnmHeader header{std::string(layout.pfm ? "PF" : "P6"), width, height, layout.pfm ? -1 : 65535};
        code = WriteHeader(fd, header, 31, layout.pfm ? "-1.0000" : nullptr);
    }
    // PFM stores its rows bottom to top.
    const int32_t rows = height > 0 ? height : 1;
    for (int32_t i = 0; code == noErr && i < rows; ++i) {
        const int32_t row = layout.pfm ? rows - 1 - i : i;
        // left == 0 lets one request through for an empty image too. With width 25000 and 10000
        // pixels a pass the pieces are 0 to 10000, 10000 to 20000 and 20000 to 25000; 64-bit
        // values keep left + perPass from overflowing.
        for (int64_t left = 0; code == noErr && (left == 0 || left < width); left += perPass) {
            const int64_t right = std::min<int64_t>(left + perPass, width);
            r->theRect32 = VRect{row, int32_t(left), row + 1, int32_t(right)};
            r->loPlane = 0;
            r->hiPlane = int16_t(std::max(r->planes - 1, 0));
            if (!r->advanceState) {
                ShowHostVersionAlert(r->platformData);
                code = paramErr;
                break;
            }
            code = r->advanceState();
            if (code != noErr) break;
            const uint32_t n = uint32_t(right > left ? right - left : 0);
            if (n > 0) {
                const void* out = nullptr;
                uint32_t length = 0;
                // rowBytes and data are read only after advanceState, which sets them for the
                // rectangle just requested.
                if (r->rowBytes <= 0 || !c->CopyIn(r->data, uint32_t(r->rowBytes), n) || !c->Convert(n) ||
                    !c->GetOutput(&out, &length, n)) {
                    code = paramErr;
                    break;
                }
                if (!WriteExactly(fd, out, length)) {
                    code = writErr;
                    break;
                }
            }
            if (r->abortProc && r->abortProc()) code = userCanceledErr;
        }
        if (r->progressProc) r->progressProc(row, height);
    }
    dropConverter(g);
    return code;
}

void prepare(SExportGlobals* g) {
    ExportRecord* r = g->record;
    // writeImage uses just the 32-bit rectangle and size, so a host without them is refused here.
    if (r->HostSupports32BitCoordinates != 1) {
        note(g, paramErr);
        return;
    }
    if (layoutOf(r).format == 0) {
        note(g, filterBadModeErr);
        return;
    }
    r->maxData = std::min(r->maxData, kMaxDataCap);
    r->PluginUsing32BitCoordinates = 1;
}

void start(SExportGlobals* g) {
    ExportRecord* r = g->record;
    const SLayout layout = layoutOf(r);
    bool ok = true;
    g->imagePath[0] = '\0';
    std::string folder;
    const std::string name = ExportImageName(r->filename, layout.pfm);
    if (!PrepareExchangeFolder(kExportFolder, true, &folder) || name.empty() ||
        !CopyField(g->imagePath, kPathField, JoinPath(folder, name)))
        ok = note(g, paramErr);
    if (ok) {
        CloseFile(&g->outFile);
        g->outFile = OpenForWriting(g->imagePath);
        if (g->outFile < 0) {
            g->outFile = -1;
            ok = note(g, openErr);
        }
    }
    if (ok) {
        const bool written = note(g, writeImage(g, g->outFile));
        // Closed even after a failed write, and before the launch, so that Keenframe finds a
        // complete file.
        const bool closed = CloseFile(&g->outFile);
        if (!closed) note(g, paramErr);
        if (closed && written) note(g, StartKeenframe(g->imagePath, false, r->platformData));
    }
    note(g, clearRect(g));
}

}  // namespace

void ExportEntry(int16_t selector, void* record, intptr_t* data, int16_t* result) {
    if (!record || !data || !result) return;
    if (selector == exportSelectorAbout) {
        *result = ShowAboutText(static_cast<AboutRecord*>(record), AboutText(EModule::Export, kThisVariant));
        return;
    }
    auto* r = static_cast<ExportRecord*>(record);
    SExportGlobals* g = nullptr;
    try {
        const SStateBlock block = ObtainStateBlock(r->handleProcs, data, sizeof(SExportGlobals));
        if (!block.pointer) {
            *result = memFullErr;
            return;
        }
        g = static_cast<SExportGlobals*>(block.pointer);
        if (block.created) {
            std::memset(g, 0, sizeof *g);
            // Zero is a valid file descriptor, so the cleared block needs -1 to mean that no file
            // is open.
            g->outFile = -1;
        }
        g->result = result;
        g->record = r;
        *result = noErr;
        switch (selector) {
        case exportSelectorStart: start(g); break;
        // start already fetches the whole image, so a continue call has nothing left to do and
        // counts as an error.
        case exportSelectorContinue:
            clearRect(g);
            note(g, paramErr);
            break;
        case exportSelectorFinish: break;
        case exportSelectorPrepare: prepare(g); break;
        default: break;
        }
        if (*data) UnlockHandle(r->handleProcs, reinterpret_cast<Handle>(*data));
    } catch (...) {
        if (g) {
            CloseFile(&g->outFile);
            dropConverter(g);
            clearRect(g);
        }
        *result = kfModuleErr;
    }
}

}  // namespace kfpi::exporter
