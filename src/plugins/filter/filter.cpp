/*
 * Sends the document out as an image file, lets Keenframe work on it and copies the result back,
 * all inside the host's start call. writeImage and readImage share one walk over the rows: each
 * piece is requested from the host through advanceState and passes through a converter between
 * host memory and file. State that must outlast a call sits in SFilterGlobals, reached through the
 * host's data value. The prepare step checks the document and switches on the 32-bit rectangles
 * for the calls after it. Error codes go through note, and exceptions end in FilterEntry.
 */
#include "plugins/filter/filter.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "plugins/common/launch.h"
#include "plugins/common/lif.h"
#include "plugins/common/piutil.h"
#include "plugins/common/resources.h"

namespace kfpi::filter {

namespace {

// Valid during one call only.
SPBasicSuite* g_basic = nullptr;
SFilterGlobals* g_globals = nullptr;
// Set once the state block is filled in; FilterEntry unlocks the block at its end only if this is
// true.
bool g_setUp = false;

void clearModuleValues() {
    g_basic = nullptr;
    g_globals = nullptr;
    g_setUp = false;
}

// The first failure of a call is the one the host sees.
bool note(SFilterGlobals* g, OSErr code) {
    if (code == noErr) return true;
    if (g && g->result && *g->result == noErr) *g->result = code;
    return false;
}

// True once prepare has set the flag; without bigDocumentData the 16-bit fields are used.
bool uses32(const FilterRecord* r) { return r->bigDocumentData && r->bigDocumentData->PluginUsing32BitCoordinates; }

// r32 may be null, because callers pass null only without bigDocumentData, and then uses32 picks
// the 16-bit side. There the casts cut the coordinates to 16 bits.
void setRect(const FilterRecord* r, VRect* r32, Rect16* r16, const VRect& v) {
    if (uses32(r))
        *r32 = v;
    else
        *r16 = Rect16{int16_t(v.top), int16_t(v.left), int16_t(v.bottom), int16_t(v.right)};
}

OSErr clearRects(SFilterGlobals* g) {
    if (!g || !g->record) return paramErr;
    FilterRecord* r = g->record;
    const VRect zero{0, 0, 0, 0};
    BigDocumentStruct* big = r->bigDocumentData;
    setRect(r, big ? &big->inRect32 : nullptr, &r->inRect, zero);
    setRect(r, big ? &big->outRect32 : nullptr, &r->outRect, zero);
    setRect(r, big ? &big->maskRect32 : nullptr, &r->maskRect, zero);
    return noErr;
}

// Asks for the same rectangle and planes on the input and output sides, then lets the host act on
// it at once. inData, outData and their row sizes must be read after this returns, because the
// host sets them for the new rectangle.
OSErr request(SFilterGlobals* g, const VRect& rect, int16_t lo, int16_t hi) {
    FilterRecord* r = g->record;
    if (!r->advanceState) {
        ShowHostVersionAlert(r->platformData);
        return paramErr;
    }
    r->inputRate = 0x10000;
    r->maskRate = 0x10000;
    BigDocumentStruct* big = r->bigDocumentData;
    setRect(r, big ? &big->inRect32 : nullptr, &r->inRect, rect);
    r->inLoPlane = lo;
    r->inHiPlane = hi;
    setRect(r, big ? &big->outRect32 : nullptr, &r->outRect, rect);
    r->outLoPlane = lo;
    r->outHiPlane = hi;
    return r->advanceState();
}

void imageSize(const FilterRecord* r, int32_t* width, int32_t* height) {
    if (uses32(r)) {
        *width = r->bigDocumentData->imageSize32.h;
        *height = r->bigDocumentData->imageSize32.v;
    } else {
        *width = r->imageSize.h;
        *height = r->imageSize.v;
    }
    if (*width < 0) *width = 0;
    if (*height < 0) *height = 0;
}

void dropConverter(SFilterGlobals* g) {
    delete g->converter;
    g->converter = nullptr;
}

// Calls `piece(rect, n)` for each row piece in the file's row order: top row
// first, or bottom row first for PFM, which stores its rows that way; the
// first piece of the first row comes even for an empty image.
template <class Piece>
OSErr forEachPiece(int32_t width, int32_t height, uint32_t perPass, bool bottomUp, Piece piece) {
    const int32_t rows = height > 0 ? height : 1;
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t row = bottomUp ? rows - 1 - i : i;
        // perPass must not be 0, or left would stay 0 and the loop never end; both callers check
        // it. Width 2500 with 1000 per pass gives pieces of 1000, 1000 and 500 pixels, and width 0
        // gives one piece with n = 0.
        for (int64_t left = 0; left == 0 || left < width; left += perPass) {
            const int64_t right = std::min<int64_t>(left + perPass, width);
            const VRect rect{row, int32_t(left), row + 1, int32_t(right)};
            const OSErr code = piece(rect, uint32_t(right > left ? right - left : 0));
            if (code != noErr) return code;
        }
    }
    return noErr;
}

OSErr abortCheck(const FilterRecord* r) { return r->abortProc && r->abortProc() ? userCanceledErr : noErr; }

OSErr writeImage(SFilterGlobals* g) {
    FilterRecord* r = g->record;
    dropConverter(g);
    // The globals own the converter, so FilterEntry can free it if one of the calls below throws
    // kError.
    g->converter = MakeWriter(DocumentFormat(r)).release();
    IConvertBuffer* c = g->converter;
    OSErr code = noErr;
    if (!c || !c->Init()) code = paramErr;
    uint32_t perPass = 0, channels = 0;
    if (code == noErr) {
        perPass = c->GetPixelsPerPass();
        channels = c->GetChannelsA();
        // A converter whose channel count matches neither plane count would misread the host's
        // rows, so this fails before the header is written.
        if (perPass == 0 || (int32_t(channels) != r->planes && int32_t(channels) != r->outLayerPlanes)) code = paramErr;
    }
    int32_t width = 0, height = 0;
    imageSize(r, &width, &height);
    bool bottomUp = false;
    if (code == noErr) {
        SPnmHeader header;
        c->GetHeaderB(&header, height, width);
        code = WriteHeader(g->outFile, header, 32);
        bottomUp = header.magic == "PF";
    }
    if (code == noErr)
        code = forEachPiece(width, height, perPass, bottomUp, [&](const VRect& rect, uint32_t n) -> OSErr {
            OSErr e = request(g, rect, 0, int16_t(channels - 1));
            if (e != noErr) return e;
            if (n > 0) {
                const void* out = nullptr;
                uint32_t length = 0;
                // inRowBytes caps the copy: CopyIn refuses a row shorter than n pixels. Convert
                // and GetOutput take the same n, which sets the byte count written.
                if (r->inRowBytes <= 0 || !c->CopyIn(r->inData, uint32_t(r->inRowBytes), n) || !c->Convert(n) ||
                    !c->GetOutput(&out, &length, n))
                    return paramErr;
                if (!WriteExactly(g->outFile, out, length)) return writErr;
            }
            return abortCheck(r);
        });
    dropConverter(g);
    return code;
}

OSErr readImage(SFilterGlobals* g) {
    FilterRecord* r = g->record;
    dropConverter(g);
    g->converter = MakeReader(DocumentFormat(r)).release();
    IConvertBuffer* c = g->converter;
    OSErr code = noErr;
    if (!c || !c->Init()) code = paramErr;
    uint32_t perPass = 0, channels = 0;
    if (code == noErr) {
        perPass = c->GetPixelsPerPass();
        // Here the document is side B, so its channels come from the output side, and the expected
        // file header below comes from side A.
        channels = c->GetChannelsB();
        if (perPass == 0 || (int32_t(channels) != r->planes && int32_t(channels) != r->inLayerPlanes)) code = paramErr;
    }
    int32_t width = 0, height = 0;
    imageSize(r, &width, &height);
    bool bottomUp = false;
    if (code == noErr) {
        SPnmHeader found, expected;
        code = ReadHeader(g->inFile, &found);
        c->GetHeaderA(&expected, height, width);
        // The result must carry the header expected for this document's size and format; otherwise
        // its bytes wouldn't line up with the document's rows.
        if (code == noErr && !SameHeader(found, expected)) code = eofErr;
        bottomUp = found.magic == "PF";
    }
    if (code == noErr)
        code = forEachPiece(width, height, perPass, bottomUp, [&](const VRect& rect, uint32_t n) -> OSErr {
            if (n == 0) return request(g, rect, 0, int16_t(channels - 1));
            const uint64_t bytes = uint64_t(n) * c->GetInputBytesPerPixel();
            // Filling the converter's buffer straight from the file takes the place of CopyIn, so
            // the capacity test that CopyIn would do stands here.
            if (bytes > c->GetInputCapacity() || !ReadExactly(g->inFile, c->GetInputBuffer(), size_t(bytes)))
                return eofErr;
            if (!c->Convert(n)) return paramErr;
            const uint64_t out = uint64_t(n) * c->GetOutputBytesPerPixel();
            if (out == 0 || out > c->GetOutputCapacity()) return paramErr;
            // The piece is read and converted before the host is asked, so a short file ends the
            // loop without a request for a piece that can't be filled.
            OSErr e = request(g, rect, 0, int16_t(channels - 1));
            if (e != noErr) return e;
            // The host's output row must hold the piece; a smaller one is a
            // failure, not a silently skipped piece.
            if (!r->outData || r->outRowBytes < 0 || uint64_t(r->outRowBytes) < out) return paramErr;
            std::memcpy(r->outData, c->GetOutputBuffer(), size_t(out));
            return abortCheck(r);
        });
    dropConverter(g);
    return code;
}

void prepare(SFilterGlobals* g) {
    FilterRecord* r = g->record;
    if (!r->bigDocumentData) {
        note(g, paramErr);
        return;
    }
    if (DocumentFormat(r) == 0) {
        note(g, filterBadModeErr);
        return;
    }
    r->bufferSpace = 0;
    // Comes last, so the flag is set only for a document that passed the checks above; from then
    // on uses32 picks the 32-bit fields.
    r->bigDocumentData->PluginUsing32BitCoordinates = 1;
}

void start(SFilterGlobals* g) {
    FilterRecord* r = g->record;
    const bool pfm = FileFormatFor(DocumentFormat(r)) == kRgbFloat;
    std::string folder;
    bool ok = true;
    g->imagePath[0] = '\0';
    if (!PrepareExchangeFolder(kFilterFolder, true, &folder) ||
        !CopyField(g->imagePath, kPathField, JoinPath(folder, FilterImageName(pfm))))
        ok = note(g, paramErr);
    if (ok) {
        g->resultPath[0] = '\0';
        if (!PrepareExchangeFolder(kFilterFolder, true, &folder) ||
            !CopyField(g->resultPath, kPathField, JoinPath(folder, FilterResultName(pfm))))
            ok = note(g, paramErr);
    }
    // Closes a file left over from an earlier call; overwriting its descriptor would lose it.
    if (ok && !CloseFile(&g->outFile)) ok = note(g, openErr);
    if (ok) {
        g->outFile = OpenForWriting(g->imagePath);
        if (g->outFile < 0) {
            g->outFile = -1;
            ok = note(g, openErr);
        }
    }
    if (ok) {
        bool written = note(g, writeImage(g));
        if (written) {
            std::string description;
            written = note(g, WriteDescription(g->kind, pfm, &description)) &&
                      note(g, CopyField(g->descriptionPath, kPathField, description) ? noErr : paramErr);
        }
        // Runs whether the write worked or not, and before the launch, so that Keenframe reads a
        // complete file.
        if (!CloseFile(&g->outFile)) ok = note(g, paramErr);
        ok = ok && written;
    }
    // Unlike the export module, which passes false, this waits for Keenframe to end, so the result
    // can be looked for right after.
    if (ok) ok = note(g, StartKeenframe(g->descriptionPath, true, r->platformData));
    if (ok && CloseFile(&g->inFile)) {
        g->inFile = OpenForReading(g->resultPath);
        if (g->inFile < 0) {
            // Keenframe ended without a result: the image stays as it was.
            g->inFile = -1;
        } else {
            note(g, readImage(g));
            note(g, CloseFile(&g->inFile) ? noErr : paramErr);
        }
    }
    note(g, clearRects(g));
}

void initialise(SFilterGlobals* g) {
    std::memset(g, 0, sizeof *g);
    g->kind = 1;
    // The memset leaves both descriptors at 0, which is a valid one, so -1 has to mark them as not
    // open.
    g->outFile = -1;
    g->inFile = -1;
    g->converter = nullptr;
}

}  // namespace

int32_t DocumentFormat(const FilterRecord* record) {
    if (!record) throw kError;
    return kfpi::DocumentFormat(record->imageMode, record->planes, record->depth);
}

void FilterEntry(int16_t selector, void* record, intptr_t* data, int16_t* result) {
    if (!record || !data || !result) return;
    clearModuleValues();
    // Handled before the cast to FilterRecord, because this selector brings an AboutRecord
    // instead.
    if (selector == filterSelectorAbout) {
        auto* about = static_cast<AboutRecord*>(record);
        g_basic = about->sSPBasic;
        *result = ShowAboutText(about, AboutText(EModule::Filter, kThisVariant));
        clearModuleValues();
        return;
    }
    auto* r = static_cast<FilterRecord*>(record);
    g_basic = r->sSPBasic;
    SFilterGlobals* g = nullptr;
    try {
        const SStateBlock block = ObtainStateBlock(r->handleProcs, data, sizeof(SFilterGlobals));
        if (!block.pointer) {
            *result = memFullErr;
        } else {
            g = static_cast<SFilterGlobals*>(block.pointer);
            if (block.created) initialise(g);
            // The block outlives the call but the host's pointers are those of this call, so they
            // are stored afresh; the result must be noErr before note looks at it.
            g->result = result;
            g->record = r;
            *result = noErr;
            g_globals = g;
            g_setUp = true;
            switch (selector) {
            case filterSelectorPrepare: prepare(g); break;
            case filterSelectorStart: start(g); break;
            case filterSelectorContinue:
            case filterSelectorFinish: note(g, clearRects(g)); break;
            default: break;
            }
        }
    } catch (...) {
        if (g) {
            CloseFile(&g->inFile);
            CloseFile(&g->outFile);
            dropConverter(g);
            // A second exception must not leave this handler, as it would pass on into the host.
            try {
                clearRects(g);
            } catch (...) {
            }
        }
        *result = kfModuleErr;
    }
    // Stands after the try block, so the unlock happens after a thrown error too.
    if (g_setUp && *data) UnlockHandle(r->handleProcs, reinterpret_cast<Handle>(*data));
    if (r->parameters) UnlockHandle(r->handleProcs, r->parameters);
    clearModuleValues();
}

}  // namespace kfpi::filter
