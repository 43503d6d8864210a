#pragma once
// The host side of the plug-in calling convention, as far as the two modules
// use it: the parameter records, the selectors, the host callbacks and the
// result codes. Written for this program from the documented field names;
// nothing else of a host's interface is declared here.

#include <cstdint>

extern "C" {

typedef int16_t OSErr;
typedef unsigned char Boolean;
typedef int32_t Fixed;  // 16.16 fixed point
typedef void* Handle;
typedef char* Ptr;

// Result codes the modules return.
enum : OSErr {
    noErr = 0,
    eofErr = -19,
    writErr = -20,
    openErr = -23,
    paramErr = -50,
    memFullErr = -108,
    userCanceledErr = -128,
    filterBadModeErr = -30201,
    kfLaunchErr = -30901,
    kfModuleErr = -1715,
};

// Selectors of the filter module.
enum : int16_t {
    filterSelectorAbout = 0,
    filterSelectorParameters = 1,
    filterSelectorPrepare = 2,
    filterSelectorStart = 3,
    filterSelectorContinue = 4,
    filterSelectorFinish = 5,
};

// Selectors of the export module.
enum : int16_t {
    exportSelectorAbout = 0,
    exportSelectorStart = 1,
    exportSelectorContinue = 2,
    exportSelectorFinish = 3,
    exportSelectorPrepare = 4,
};

// Image modes the modules accept.
enum : int16_t {
    plugInModeBitmap = 0,
    plugInModeGrayScale = 1,
    plugInModeIndexedColor = 2,
    plugInModeRGBColor = 3,
    plugInModeCMYKColor = 4,
    plugInModeLabColor = 9,
    plugInModeGray16 = 10,
    plugInModeRGB48 = 11,
    plugInModeRGB96 = 16,
    plugInModeGray32 = 17,
};

struct Point16 {
    int16_t v, h;
};
struct Rect16 {
    int16_t top, left, bottom, right;
};
struct VPoint {
    int32_t v, h;
};
struct VRect {
    int32_t top, left, bottom, right;
};

// The 32-bit coordinates of large documents.
struct BigDocumentStruct {
    int32_t PluginUsing32BitCoordinates;
    VPoint imageSize32;
    VRect inRect32;
    VRect outRect32;
    VRect maskRect32;
};

// Host memory for the state block. Every procedure may be missing.
struct HandleProcs {
    Handle (*newProc)(int32_t size);
    void (*disposeProc)(Handle h);
    Ptr (*lockProc)(Handle h, Boolean moveHigh);
    void (*unlockProc)(Handle h);
};

// What the host gives in place of a window: its window (the owner of the
// About text and the sign that an interactive host is present), a "show
// text" callback for the About box and the alerts, and the pump the launch
// wait runs between two looks at the started program. The pump answers 1
// to go on, 0 when the host asks to quit and -1 when fetching its events
// failed.
struct PlatformData {
    intptr_t hwnd;
    void (*showText)(void* context, const char* caption, const char* text);
    int (*pump)(void* context);
    void* context;
};

typedef Boolean (*TestAbortProc)(void);
typedef void (*ProgressProc)(int32_t done, int32_t total);
typedef OSErr (*AdvanceStateProc)(void);

struct SPBasicSuite;  // opaque; only passed through

struct AboutRecord {
    PlatformData* platformData;
    SPBasicSuite* sSPBasic;
};

struct FilterRecord {
    // Set by the module.
    int32_t bufferSpace;
    Fixed inputRate;
    Fixed maskRate;
    Rect16 inRect, outRect, maskRect;
    int16_t inLoPlane, inHiPlane, outLoPlane, outHiPlane;
    // Set by the host.
    int16_t imageMode;
    int16_t planes;
    int16_t depth;
    Point16 imageSize;
    int16_t inLayerPlanes;
    int16_t outLayerPlanes;
    const void* inData;
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;
    BigDocumentStruct* bigDocumentData;
    PlatformData* platformData;
    TestAbortProc abortProc;
    AdvanceStateProc advanceState;
    HandleProcs* handleProcs;
    Handle parameters;
    SPBasicSuite* sSPBasic;
};

struct ExportRecord {
    int32_t maxData;
    int16_t imageMode;
    int16_t depth;
    int16_t planes;
    int16_t loPlane, hiPlane;
    Boolean HostSupports32BitCoordinates;
    int32_t PluginUsing32BitCoordinates;
    VPoint imageSize32;
    VRect theRect32;
    unsigned char filename[256];  // length-prefixed
    const void* data;
    int32_t rowBytes;
    PlatformData* platformData;
    TestAbortProc abortProc;
    ProgressProc progressProc;
    AdvanceStateProc advanceState;
    HandleProcs* handleProcs;
    SPBasicSuite* sSPBasic;
};

typedef void (*PluginMainProc)(int16_t selector, void* record, intptr_t* data, int16_t* result);
}
