// The post-processing run: a caller's working buffers (CRunState), the run
// of a stack over one of them and the pixmaps the windows show.
#include <QCoreApplication>
#include <cmath>
#include <exception>
#include <cstring>
#include <memory>
#include <new>

#include "core/image_ops.h"
#include "core/log.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/progress_hook.h"
#include "core/statistics.h"
#include "model/exposure_series.h"
#include "model/helpers.h"
#include "model/model_services.h"
#include "operators/common/texture_content.h"
#include "operators/stencil/stencil_core.h"
#include "pipeline/pipeline_services.h"
#include "pipeline/post_processing.h"
#include "pipeline/run_lock.h"
#include "pipeline/run_state.h"
#include "runtime/classification.h"
#include "runtime/mask_workers.h"

namespace {

// A sparse fingerprint of a picture and its size: tells whether the picture
// a kept result was made from is the one a new run starts from.
uint64_t fingerprint(const unsigned short* source, int width, int height) {
    // Three samples per pixel; the widening to size_t comes before the multiplication so that
    // large pictures do not overflow int.
    const size_t count = size_t(width) * size_t(height) * 3;
    // Aims at roughly 65536 samples whatever the size. For 1920 x 1080, count is 6220800, the
    // quotient 94 becomes the odd stride 95, and 65483 samples are read. Below 131072 samples the
    // stride is 1 and the whole picture is read.
    const size_t stride = std::max<size_t>(1, count / 65536) | 1;
    // The size goes into the seed, so two pictures with equal samples but swapped width and height
    // still start from different values.
    uint64_t h = 1469598103934665603ull ^ (uint64_t(uint32_t(width)) << 32 | uint32_t(height));
    for (size_t i = 0; i < count; i += stride) h = (h ^ source[i]) * 1099511628211ull;
    return h;
}

constexpr int kProgressStepPostProcessingRun = 5;
// The core's scratch buffer a main run keeps from the run before: up to two
// RGB16 frames of the run's size (what the operators ask of it).
constexpr size_t kKeptScratchBytesPerPixel = 12;

bool onHostPostProcessingRun(const char* kernel) { return MP_IsFullImageKernel(kernel) == 1; }

void zeroRowPostProcessingRun(MP_Params& b, int r) { std::memset(b.p[r], 0, sizeof(b.p[r])); }
void zeroRowsPostProcessingRun(MP_Params& b) { std::memset(b.p, 0, sizeof(b.p)); }
// Callers pass mode 0 and opacity 100, normal blending at full strength, for an intermediate pass
// whose result should not yet be mixed by the operator's own layer settings.
void layerRowPostProcessingRun(MP_Params& b, int r, float mode, float opacity) {
    zeroRowPostProcessingRun(b, r);
    b.p[r][0] = mode;
    b.p[r][1] = opacity;
}

// Each kernel call of the run goes through here. src and dst may be the same buffer, which is the
// usual case; preset runs pass step -1 with a zero start and range.
int runPostProcessingRun(const char* kernel, int w, int h, uint16_t* src, uint16_t* dst, MP_Params& block, int step, float start,
        float range, bool upload, bool readBack) {
    return kfpipeline::KernelRunner().Run(kernel, w, h, src, dst, 6, 6, &block, step, start, range, upload,
                                          readBack);
}

const char* kLine67Pre = "Prcoess Filmtype (Pre) --------------------------------------------\n";
const char* kLine67Ops = "Post-Processing ---------------------------------------------------\n";
const char* kLine67Post = "Prcoess Filmtype (Post) -------------------------------------------\n";

// Puts the core's run state back when a run ends through an exception (an
// operator out of memory, say), so the next run and the busy filter do not
// find a half-finished run.
class CRunStateRestore {
public:
    // The number of exceptions in flight is recorded at construction, so the destructor can tell a
    // new one from one that was already unwinding when the run began.
    CRunStateRestore(int panorama, int forceMode, int prePass)
        : m_panorama(panorama), m_forceMode(forceMode), m_prePass(prePass), m_exceptions(std::uncaught_exceptions()) {}
    ~CRunStateRestore() {
        // On a normal return the count has not grown and nothing is touched; Process has then put
        // the state back itself.
        if (std::uncaught_exceptions() <= m_exceptions) return;
        MP_UI_FreeGlobalBuffers();
        MP_UI_SetCalcForceMode(m_forceMode);
        MP_UI_SetPrePassFlags(m_prePass);
        MP_UI_SetPanoramaMode(m_panorama);
        MP_UI_SetCalculationRunning(0);
        MP_UI_SetProjectRunFlag(0);
    }

private:
    int m_panorama, m_forceMode, m_prePass, m_exceptions;
};

}  // namespace

void CPostProcessing::StandardBlock(MP_Params* block, int fullWidth, int fullHeight, int width, int height) {
    // The scaling factor relates the run's size to the full-resolution size, so the same block
    // setup serves previews, tiles and full-size runs.
    MP_InitParams(block, MP_UI_CalcPreviewScalingFactor(fullWidth, fullHeight, width, height));
}

// ---------------------------------------------------------------------------
// Working buffers

namespace kfpipeline {

CRunState::~CRunState() { Free(); }

// Ownership stays with the run state. The pointer is null before the first InitBuffer and after
// Free or TakeWorkBuffer, and a later InitBuffer may replace it.
unsigned short* CRunState::WorkBuffer() const {
    return m_main.data.get();
}

kf::core::HeapBlock<unsigned short> CRunState::TakeWorkBuffer() {
    CRunGuard guard;
    // With the memory gone there is no finished result to set aside, so the next InitBuffer must
    // not swap this entry into m_previousMain.
    m_mainSettled = false;
    return std::move(m_main.data);
}
// Either pointer may be null. The size outlives the memory after Free or TakeWorkBuffer, so a
// non-zero size does not prove that a buffer exists.
void CRunState::WorkBufferSize(int* width, int* height) const {
    if (width) *width = m_main.width;
    if (height) *height = m_main.height;
}
unsigned short* CRunState::PresetBuffer() const {
    return m_preset.data.get();
}
void CRunState::PresetBufferSize(int* width, int* height) const {
    if (width) *width = m_preset.width;
    if (height) *height = m_preset.height;
}

void CRunState::Free() {
    CRunGuard guard;
    // The recorded sizes stay: only the memory goes.
    m_main.data.reset();
    m_preset.data.reset();
    // The kept result is dropped together with its size and fingerprint, so previousResultFits
    // fails until another run has been set aside.
    m_previousMain = SBuffer();
    m_mainSettled = false;
    m_startWanted = false;
}

bool CRunState::LastMainRunStopped() const {
    CRunGuard guard;
    return m_lastMainRunStopped;
}

// Whether the kept result of the last main run was made from the picture the
// main buffer now holds, at its size.
bool CRunState::previousResultFits() const {
    const SBuffer& m = m_main;
    const SBuffer& p = m_previousMain;
    // All four conditions matter: a result of the same picture at another size, or of another
    // picture at the same size, would show the wrong image after a stop.
    return p.data && p.width == m.width && p.height == m.height && p.input == m.input;
}

// After a stopped main run: the kept result, or else the caller is to put
// the start picture back.
void CRunState::restoreMainBuffer() {
    if (previousResultFits()) {
        // The swap exchanges ownership without copying pixels. Pointers taken from m_main before
        // it now refer to the stopped run's memory.
        std::swap(m_main, m_previousMain);
        m_previousMain.input = 0;  // what is left there is the stopped run's
        return;
    }
    // No kept result fits, and the source is not stored here, so the state notes that
    // PutBackStartPicture is due. That happens just when the state is set to restore on a stop and
    // still has a buffer.
    m_startWanted = m_restoreOnStop && m_main.data;
}

bool CRunState::PutBackStartPicture(const unsigned short* source, const int sourceSize[2]) {
    CRunGuard guard;
    // Returns false without touching the buffer unless a stopped run left the request open, so
    // callers can offer the source unconditionally.
    if (!m_startWanted || !m_main.data || !source || !sourceSize || sourceSize[0] <= 0 || sourceSize[1] <= 0)
        return false;
    // The fingerprint was taken from the unscaled source in InitBuffer, so it is compared with the
    // source again and not with the buffer's content.
    if (fingerprint(source, sourceSize[0], sourceSize[1]) != m_main.input) return false;
    fill(m_main, source, sourceSize);
    m_startWanted = false;
    return true;
}

// The source scaled into the buffer at the buffer's size.
void CRunState::fill(SBuffer& b, const unsigned short* source, const int sourceSize[2]) {
    // The whole source, from its origin to its full size, is mapped onto the buffer. b.width,
    // b.height and the allocation must already agree.
    MP_MT_zoomPreviewPicture((float)b.width, (float)b.height, (float)b.width, (float)sourceSize[0],
                             (float)sourceSize[1], 0.0f, 0.0f, (float)sourceSize[0], (float)sourceSize[1], source,
                             b.data.get());
}

bool CRunState::InitBuffer(const unsigned short* source, const int sourceSize[2], const int box[2],
                           bool presetBuffer) {
    CRunGuard guard;
    if (!source || !sourceSize || sourceSize[0] <= 0 || sourceSize[1] <= 0) return false;
    // Without a box, -1 x -1 goes into the fitting helper, which writes the final size into W and
    // H.
    int W = box ? box[0] : -1;
    int H = box ? box[1] : -1;
    Helper::FitSizeIntoBox(&W, &H, sourceSize[0], sourceSize[1]);
    if (!presetBuffer) {
        // What the last main run left is kept for a stop of the next one.
        if (m_mainSettled && m_main.data) std::swap(m_main, m_previousMain);
        // Cleared after the swap: a second InitBuffer without a run in between must not push the
        // unprocessed picture over the kept result.
        m_mainSettled = false;
        m_startWanted = false;
    }
    SBuffer& b = bufferOf(presetBuffer);
    // After the swap this entry may hold the buffer of the run before last. If its size matches,
    // the memory is reused, so two buffers alternate across successive main runs.
    if (!b.data || b.width != W || b.height != H) {
        // The old block is released before the new one is requested, so both are not held at the
        // same time.
        b.data.reset();
        b.data = kf::core::allocBlock<unsigned short>((size_t)W * (size_t)H * 3);
        if (!b.data) {
            // The run is left out (Process finds no buffer) instead of ending
            // the program, so the open project is not lost.
            kf::log::write("CPostProcessing::InitBuffer -> no memory for %d x %d\n", W, H);
            // InitBuffer may run on the batch thread, so the report is posted to the GUI thread
            // and not made here.
            PostToGuiThread([] { Host().ReportOutOfMemory(); });
            return false;
        }
    }
    const double t0 = MP_UI_GetTimeStamp();
    // The size is recorded after the allocation has succeeded and before fill, which scales to
    // exactly these values.
    b.width = W;
    b.height = H;
    fill(b, source, sourceSize);
    if (MP_UI_GetVerbose() == 1)
        kf::log::write("CPostProcessing::InitBuffer - PreScale: %g\n", MP_UI_GetElapsedMs(t0));
    // Needed for main buffers alone: preset tiles are not restored after a stop.
    if (!presetBuffer) b.input = fingerprint(source, sourceSize[0], sourceSize[1]);
    return true;
}

QPixmap CRunState::Pixmap(bool measureBorderColour, bool presetBuffer) const {
    CRunGuard guard;
    const SBuffer& b = presetBuffer ? m_preset : m_main;
    // Returns before the border colour is set, so a missing buffer leaves the window's colour as
    // it was.
    if (!b.data) return QPixmap();
    unsigned char border[3] = {46, 46, 46};
    QPixmap pixmap = Helper::PixmapFromRGB48(b.data.get(), b.width, b.height, b.width, b.height, kfmodel::DisplayGamma(),
                                             measureBorderColour ? border : nullptr);
    if (!measureBorderColour) border[0] = border[1] = border[2] = 46;
    // A side effect despite the const method: the shared border colour follows the pixmap made
    // last, either the measured colour or the grey 46, 46, 46.
    kfmodel::SetBorderColor(border[0], border[1], border[2]);
    return pixmap;
}

QPixmap CRunState::HistogramPixmap(int width, int height, bool c1, bool c2, bool c3, bool c4, bool c5) const {
    CRunGuard guard;
    return Helper::HistogramPixmapFromRGB48(m_main.data.get(), m_main.width, m_main.height, width, height, c1, c2, c3,
                                            c4, c5);
}

}  // namespace kfpipeline

// ---------------------------------------------------------------------------
// The run

kfpipeline::SRunOutputs CPostProcessing::Process(const kfpipeline::SRunInputs& inputs, kfpipeline::CRunState& state,
                                                 int fullWidth, int fullHeight, bool presetBuffer) {
    // Runs the stack in place over the chosen buffer: film type before or after the operators, the
    // operator steps, the assistant chains, then the stencil. A stop is noticed between these
    // stages; the end of the method settles the buffer and the core's flags.
    kfpipeline::CRunGuard guard;
    kfpipeline::SRunOutputs outputs;
    // A reference, not a copy. restoreMainBuffer may exchange what it refers to, so wb and B must
    // not be used after that call.
    kfpipeline::CRunState::SBuffer& wb = state.bufferOf(presetBuffer);
    if (!wb.data) return outputs;
    outputs.ran = true;
    unsigned short* B = wb.data.get();
    const int w = wb.width, h = wb.height;
    const bool mainRun = !presetBuffer;
    outputs.mainRun = mainRun;
    const bool log = MP_UI_GetVerbose() != 0 && MP_UI_GetSliderSweep() != 1 && mainRun;
    // Built before the first flag changes, so it captures the values that an exception has to
    // bring back.
    CRunStateRestore restore(MP_UI_GetPanoramaMode(), MP_UI_GetCalcForceMode(), MP_UI_GetPrePassFlags());

    MP_UI_SetProjectRunFlag(mainRun ? 1 : 0);
    if (log) kf::log::write("BEGIN\n");
    if (mainRun) {
        // A scratch buffer left by a larger picture (the full size before a
        // preview, a save, an HDR run) is given back; one of this run's own
        // size is kept, or every slider change would fault it in afresh.
        if (MP_UI_GetBufferSize() > size_t(w) * size_t(h) * kKeptScratchBytesPerPixel) MP_UI_FreeBuffer();
        MP_UI_SetCalculationRunning(1);
        // Clears a request left over from earlier, which would otherwise end this run before its
        // first operator.
        MP_UI_SetAbort(0);
    }
    ReadFilmTypeSettings(inputs);
    // Saved because panorama mode is switched off for pictures under 500 pixels on either side,
    // such as 499 x 1000; the saved value is put back at the end.
    const int panorama = MP_UI_GetPanoramaMode();
    if (w < 500 || h < 500) MP_UI_SetPanoramaMode(0);
    const double t0 = MP_UI_GetTimeStamp();

    // The unprocessed image for the operators that read it.
    kf::core::HeapBlock<unsigned short> inputCopy;
    // The copy is taken before the film type or an operator changes the buffer. One copy serves
    // all operators that need it, hence the break after the first match. If the allocation fails,
    // runOperatorStep leaves those operators out.
    for (const SPPOperator& op : m_vOperators) {
        if (!op.bActive || MP_NeedsOriginalImage(op.Kernel.toLatin1().constData()) == 0) continue;
        const size_t count = (size_t)w * (size_t)h * 3;
        inputCopy = kf::core::allocBlock<unsigned short>(count);
        if (inputCopy) MP_MT_CopyBytes(inputCopy.get(), B, count * sizeof(unsigned short));
        else kf::log::write("CPostProcessing::Process -> no memory for the copy of the unprocessed image\n");
        break;
    }

    if (inputs.hasLuminanceWeights)
        MP_UI_SetLuminanceWeights(inputs.luminanceWeights[0], inputs.luminanceWeights[1], inputs.luminanceWeights[2]);
    // Measured while the buffer still holds the unprocessed picture, and after any weights from
    // the inputs have been set.
    if (inputs.fromDock && inputs.sharpen.bAutoWeights) MP_UI_CalcAutoLuminanceWeights(B, w, h, 1);

    if (MP_UI_GetFilmTypPrePost() == 0) {
        if (log) kf::log::write("%s", kLine67Pre);
        ApplyFilmType(inputs.film, fullWidth, fullHeight, B, w, h);
    }

    int n = 0;
    if (log) kf::log::write("%s", kLine67Ops);
    int N = 0;
    for (const SPPOperator& op : m_vOperators)
        if (op.bActive) ++N;
    // Recorded before N is raised to 1, the floor that keeps the progress divisions defined for an
    // empty stack.
    const bool anyOperator = N > 0;
    N = std::max(N, 1);
    // A stopped main run leaves out what is left: its buffer is given back.
    auto stopped = [mainRun] { return mainRun && MP_UI_GetAbort() == 1; };
    // A mask operator switches the core to CPU mode for the steps after it as well, so the mode is
    // saved here and restored after the loop.
    const int forceMode = MP_UI_GetCalcForceMode();
    if (mainRun) kf::core::setProgressTitle(QCoreApplication::translate("ProgressWindowTitle", "Nachbearbeitung"));
    // i is the position in the stack, while n counts active operators done so far. Inactive ones
    // take no share of the progress.
    for (int i = 0; i < m_vOperators.size() && !stopped(); ++i) {
        if (!m_vOperators[i].bActive) continue;
        runOperatorStep(i, n, N, B, w, h, fullWidth, fullHeight, mainRun, inputCopy.get());
        // The step's scratch buffer goes to the pool: the next step cuts its
        // planes from it instead of allocating them beside it.
        MP_UI_ReturnBuffer();
        ++n;
    }
    // The global image and mask must last from the mask operator through all later steps, so they
    // are freed here and not at the end of a step.
    MP_UI_FreeGlobalBuffers();
    MP_UI_SetCalcForceMode(forceMode);

    // The assistant chains report 0..1 of their own after the stack's 0..1:
    // the bar starts over for them, or it would stand at its end through a
    // long sharpening.
    if (mainRun && anyOperator) kfpipeline::RestartProgress(kProgressStepPostProcessingRun);
    if (!stopped()) ApplyAssistantChains(inputs, fullWidth, fullHeight, B, w, h, mainRun, &outputs);

    if (MP_UI_GetFilmTypPrePost() != 0 && !stopped()) {
        if (log) kf::log::write("%s", kLine67Post);
        ApplyFilmType(inputs.film, fullWidth, fullHeight, B, w, h);
    }

    // Without the clone-and-patch painter's table there is nothing to paint.
    if (MP_UI_GetStencilActive() && !stopped() && inputs.stencil) {
        const kfpipeline::SStencilTable& t = *inputs.stencil;
        const double t1 = MP_UI_GetTimeStamp();
        // The table's count is capped at the number of slots its arrays hold.
        const int count = (int)std::min<uint32_t>(t.count, kfpipeline::kStencilSlots);
        MP_StencilPaint(count, t.dstx, t.dsty, t.radius, t.srcx, t.srcy, w, h, B, B);
        if (MP_UI_GetVerbose() == 1) kf::log::write("%11.4f ms Stencil-Paint()\n", MP_UI_GetElapsedMs(t1));
    }

    // No operator reads the unprocessed image any more, so its memory goes before the run is
    // closed.
    inputCopy.reset();
    // A stopped run leaves the stack due for its next run.
    if (mainRun && !stopped()) bChanged = false;
    MP_UI_SetPanoramaMode(panorama);
    if (log) kf::log::write("END\n");
    const double t = MP_UI_GetElapsedMs(t0);
    if (MP_UI_GetVerbose() == 1) kf::log::write("%11.4f ms Process()\n", t);
    outputs.milliseconds = t;

    if (mainRun) {
        MP_UI_SetCalculationRunning(0);
        // Read before the flag is cleared two lines on; from then on stopped() would answer false.
        // A request that arrives after the last stage still counts as a stop.
        const bool wasStopped = MP_UI_GetAbort() == 1;
        if (wasStopped) MP_UI_FreeBuffer();
        MP_UI_SetAbort(0);
        // A stopped main run gives back the last result made from this
        // picture or, without one, leaves the start picture to its caller.
        if (wasStopped) state.restoreMainBuffer();
        state.m_lastMainRunStopped = wasStopped;
        // Marks the main buffer as the outcome of a run, which lets the next InitBuffer set it
        // aside in m_previousMain.
        state.m_mainSettled = true;
        outputs.stopped = wasStopped;
    }
    MP_UI_SetProjectRunFlag(0);
    return outputs;
}

// Runs one operator as up to three stages: an optional LocalContrast pre-pass, the operator itself
// in one or several passes, and an optional black/white point pass. Each stage's transfer flags
// depend on where the stage before and after it keeps the picture. A mask set by an earlier step
// is applied at the end.
void CPostProcessing::runOperatorStep(int i, int n, int N, unsigned short* B, int w, int h, int fullWidth,
                                      int fullHeight, bool mainRun, unsigned short* inputCopy) {
    const SPPOperator& op = m_vOperators[i];
    // Held in a local because K points into it for the whole step.
    const QByteArray kernelBytes = op.Kernel.toLatin1();
    const char* K = kernelBytes.constData();
    const int r = (int)op.Parameters.size();
    // The part of this step's progress already used: 0 without a pre-pass, 0.5 after one.
    float t = 0.0f;
    const float fn = (float)n, fN = (float)N;

    const int g = MP_GetGeometryRow(K);
    // An operator that reads texture slots has them loaded first.
    int textureFirst = 0, textureCount = 0;
    if (kf::textures::operatorTextureRange(K, &textureFirst, &textureCount))
        kfpipeline::TextureSlots().EnsureTextureSlots(textureFirst, textureCount);
    // Row store: the operator's rows, zero beyond its count.
    static thread_local float R[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];
    // The table outlives the call on its thread, so rows of the previous operator would remain
    // without this clearing.
    std::memset(R, 0, sizeof(R));
    for (int j = 0; j < std::min(r, MP_MAX_PARAMETER); ++j)
        std::memcpy(R[j], op.Parameters[j].pfValues, sizeof(R[j]));
    if (r > MP_MAX_PARAMETER)
        kf::log::write("CPostProcessing::Process -> %s: %d rows, only the first %d reach the operator\n", K, r,
                       MP_MAX_PARAMETER);

    MP_Params block;
    StandardBlock(&block, fullWidth, fullHeight, w, h);
    if (op.bReadBWPoint) MP_UI_GetMinMaxLuminance((float)w, (float)h, B, &block.lummin, &block.lummax);
    // The buffers allocated here are what the end of each later step blends through.
    if (MP_IsMaskKernel(K)) {
        MP_UI_AllocGlobalBuffers(w, h);
        MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    }
    const bool effect = HasOperatorEffect(op);

    if (op.iprecalcSmooth > 0) {
        const bool upload = IsPreviousStepOnHost(i);
        // The pass that follows decides: the operator if it has an effect, else the black/white
        // point pass, else the next step.
        const bool readBack = effect ? onHostPostProcessingRun(K) : op.bCalcBW ? onHostPostProcessingRun("MP_calcPixelbwpoint") : IsNextStepOnHost(i);
        zeroRowsPostProcessingRun(block);
        block.p[0][0] = 0.05f;
        block.p[1][0] = 0.0f;
        // Six x, y points: flat at 1 up to x = 0.6, down to 0.8 at x = 0.8, and back to 1 at the
        // end.
        const float curve[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 0.8f, 1, 1};
        std::memcpy(block.p[2], curve, sizeof(curve));
        layerRowPostProcessingRun(block, 3, 0.0f, 100.0f);
        // The pre-pass borrows the opacity from the row before the operator's geometry row and the
        // mask shapes from the geometry row itself, so it acts in the same area at the same
        // strength.
        if (g >= 1) block.p[3][1] = R[g - 1][1];
        if (g >= 0) std::memcpy(block.p[4], R[g], sizeof(R[g]));
        if (mainRun)
            runPostProcessingRun("MP_calcPixelLocalContrast", w, h, B, B, block, kProgressStepPostProcessingRun, fn / fN, 0.5f / fN, upload, readBack);
        else
            runPostProcessingRun("MP_calcPixelLocalContrast", w, h, B, B, block, -1, 0.0f, 0.0f, upload, readBack);
        // With N = 4 and n = 1, the pre-pass covers 0.25 to 0.375 and the operator continues from
        // (1 + 0.5) / 4 = 0.375 to 0.5.
        t = 0.5f;
    }

    // The pre-pass overwrote the rows, so the operator's own are loaded now. The block's other
    // fields, such as the luminance range, are kept.
    std::memcpy(block.p, R, sizeof(R));
    if (mainRun) {
        kf::core::setProgressTitle(
            op.Name.isEmpty() ? QCoreApplication::translate("ProgressWindowTitle", "Nachbearbeitung")
                              : QCoreApplication::translate("ProgressWindowTitle", "Nachbearbeitung: %1").arg(op.Name));
        kf::core::message(kProgressStepPostProcessingRun, op.Name, 0, (fn + t) / fN);
    }
    const bool upload =
        op.iprecalcSmooth < 1 ? IsPreviousStepOnHost(i) : onHostPostProcessingRun("MP_calcPixelLocalContrast");
    const bool readBack = op.bCalcBW ? onHostPostProcessingRun("MP_calcPixelbwpoint") : IsNextStepOnHost(i);

    // Depth map: one black pixel, or the series' map.
    static const uint16_t kBlackPixel[3] = {0, 0, 0};
    const uint16_t* depth = kBlackPixel;
    block.depthmapwidth = 1;
    block.depthmapheight = 1;
    if (m_pExposureSeries && !m_pExposureSeries->m_vDepthMap.empty() && m_pExposureSeries->m_iDepthWidth > 0 &&
        m_pExposureSeries->m_iDepthHeight > 0) {
        block.depthmapwidth = m_pExposureSeries->m_iDepthWidth;
        block.depthmapheight = m_pExposureSeries->m_iDepthHeight;
        depth = m_pExposureSeries->m_vDepthMap.data();
    }
    static_assert(sizeof(block.depthmap) >= sizeof(const uint16_t*));
    // The field carries the address of the map, not its pixels. The series, or the static black
    // pixel, must therefore stay alive and unchanged while the kernels run.
    std::memcpy(block.depthmap, &depth, sizeof(depth));

    const int L = MP_UI_GetTM3d();
    // Divisor for the strength of the sharpening rounds below. For L = 2 it is 1.7 * 2 = 3.4,
    // giving strengths 1 / 3.4 = 0.29 and 2 / 3.4 = 0.59. For L = 0 it is not used.
    const float A = (1.7f - (float)(L - 2) / 18.0f) * (float)L;
    const int step = mainRun ? kProgressStepPostProcessingRun : -1;
    const float s = mainRun ? (fn + t) / fN : 0.0f;
    const float share = mainRun ? (1.0f - t) / fN : 0.0f;

    if (MP_IsTonemappingKernel(K) != 0) {
        int T = MP_UI_GetToneMappingMultiple();
        // Kept now because the repeat passes zero both values, while the sharpening rounds still
        // need the larger one.
        const float M = MP_fmax(block.p[3][0], block.p[4][0]);
        if (T > 0) {
            const float v = block.p[1][0];
            // Bends the strength down when repeats follow: 0.5 becomes about 0.076 + 0.25 = 0.33,
            // while 0 and 1 stay as they are.
            block.p[1][0] = std::pow(v, 2.71f) * v + (1.0f - v) * v;
        }
        // Progress is cut into slots of width J. With L = 2 there are 25: for T = 3 the first pass
        // takes 17, the repeats start at slots 17, 18 and 19, and the sharpen and denoise pairs at
        // 20 to 23.
        const float S = (float)(2 * L + 21);
        const float J = mainRun ? (1.0f - t) / fN / S : 0.0f;
        const float base = s;
        runPostProcessingRun(K, w, h, B, B, block, step, base, (20.0f - (float)T) * J, upload, (L > 0 || T > 0) ? false : readBack);
        // Read after the first pass and cleared for the repeats. The value decides whether the
        // passes in between transfer the picture, and it is put back before the sharpening rounds.
        const int f = MP_UI_GetPrePassFlags();
        MP_UI_SetPrePassFlags(0);
        const bool F = f != 0;
        // The count is read again in each round, so a change during the run alters how many passes
        // follow.
        for (int j = 0; j < MP_UI_GetToneMappingMultiple(); ++j) {
            T = MP_UI_GetToneMappingMultiple();
            block.p[0][0] = 0.0f;
            // Each repeat moves the strength halfway towards 0.5: 1 becomes 0.75, then 0.625.
            block.p[1][0] = block.p[1][0] * 0.5f + 0.25f;
            block.p[3][0] = 0.0f;
            block.p[4][0] = 0.0f;
            std::memcpy(block.p[7], R[7], sizeof(R[7]));
            const bool last = readBack && T == j + 1 && L == 0;
            runPostProcessingRun(K, w, h, B, B, block, step, mainRun ? (float)(j - T + 20) * J + base : 0.0f, J, F, last || F);
        }
        MP_UI_SetPrePassFlags(f);
        if (L >= 1) {
            for (int j = 1; j <= L; ++j) {
                block.p[0][0] = M;
                block.p[1][0] = (float)j / A;
                std::memcpy(block.p[2], R[7], sizeof(R[7]));
                runPostProcessingRun("MP_calcPixelSubSharpen", w, h, B, B, block, step, mainRun ? (float)(18 + 2 * j) * J + base : 0.0f,
                    J, F, F);
                std::memcpy(block.p[2], R[7], sizeof(R[7]));
                runPostProcessingRun("MP_calcPixelSubDeNoiseAverage", w, h, B, B, block, step,
                    mainRun ? (float)(19 + 2 * j) * J + base : 0.0f, J, F, F);
            }
            // The closing sharpen keeps the values of the last round, M and L / A, and performs
            // the read-back that the earlier passes held off.
            std::memcpy(block.p[2], R[7], sizeof(R[7]));
            runPostProcessingRun("MP_calcPixelSubSharpen", w, h, B, B, block, step, mainRun ? S * J + base : 0.0f, J, F, F || readBack);
        }
    } else if (MP_NeedsOriginalImage(K) != 0) {
        if (inputCopy) {
            // Reads the unprocessed picture and writes over the result so far, unlike the in-place
            // passes.
            runPostProcessingRun(K, w, h, inputCopy, B, block, step, s, share, upload, readBack);
        } else {
            kf::log::write("CPostProcessing::Process -> %s left out: no copy of the unprocessed image\n", K);
        }
    } else if (mainRun && op.Kernel == QLatin1String("MP_calcPixelDeNoiseLumHD")) {
        // Two passes: a strong one at full opacity, then a weaker one with the operator's own
        // layer row. Values 0.6 and 0.8 become 0.2 and 0.4 for the second, which takes the last
        // quarter of the progress.
        const MP_Params kept = block;
        layerRowPostProcessingRun(block, 3, 0.0f, 100.0f);
        const float q = share * 0.75f;
        runPostProcessingRun(K, w, h, B, B, block, step, s, q, upload, false);
        block = kept;
        block.p[0][0] *= 0.33333f;
        block.p[1][0] *= 0.5f;
        runPostProcessingRun(K, w, h, B, B, block, step, s + q, share * 0.25f, false, readBack);
    } else if (mainRun && op.Kernel == QLatin1String("MP_calcPixelDeNoiseLumUHD")) {
        // True when the two kernels work on different sides; the picture then has to be read back
        // after the first pass and uploaded for the second.
        const bool X = MP_IsFullImageKernel(K) != MP_IsFullImageKernel("MP_calcPixelDeNoiseLumHD");
        const MP_Params kept = block;
        layerRowPostProcessingRun(block, 3, 0.0f, 100.0f);
        const float q = share * 0.75f;
        runPostProcessingRun(K, w, h, B, B, block, step, s, q, upload, X);
        block = kept;
        block.p[0][0] *= 0.33333f;
        // Raises the lower end for the second pass: 0 becomes 0.25, while 1 stays 1.
        block.p[1][0] = block.p[1][0] * 0.75f + 0.25f;
        runPostProcessingRun("MP_calcPixelDeNoiseLumHD", w, h, B, B, block, step, s + q, share * 0.25f, X, readBack);
    } else if (mainRun && op.Kernel == QLatin1String("MP_calcPixelDeNoiseLumIterHD")) {
        const MP_Params kept = block;
        const float a = block.p[0][0];
        const float y = block.p[1][0];
        // Maps 0..1 to a limit of 1 to 200 passes; 0.5 gives 100.5, truncated to 100.
        const int m = (int)(block.p[2][0] * 199.0f + 1.0f);
        int iterations = 1;
        // Searches down for the last pass whose strength still exceeds 0.001. A start strength of
        // 0.01 gives 67 passes if the limit allows them, and one of 0.001 or less leaves a single
        // pass.
        for (int k = std::min(m, 100000); k >= 1; --k)
            if (a * std::pow(0.9659f, (float)(k - 1)) > 0.001f) {
                iterations = k;
                break;
            }
        for (int j = 1; j <= iterations; ++j) {
            // Each pass starts from the untouched block, because the decay is computed from the
            // original values and the last pass needs the operator's own row 4.
            block = kept;
            block.p[0][0] = a * std::pow(0.9659f, (float)(j - 1));
            block.p[1][0] = y * std::pow(0.5f, (float)(j - 1));
            if (j < iterations) layerRowPostProcessingRun(block, 4, 0.0f, 100.0f);
            // The share is split into iterations + 1 parts and the first is skipped: three passes
            // start at 1/4, 2/4 and 3/4 of it.
            const float start = share * (float)j / (float)(iterations + 1) + s;
            runPostProcessingRun(K, w, h, B, B, block, step, start, share / (float)(iterations + 1), j == 1 ? upload : false,
                j == iterations ? readBack : false);
            kf::core::stepProgress(kProgressStepPostProcessingRun, start);
        }
    } else {
        runPostProcessingRun(K, w, h, B, B, block, step, s, share, upload, readBack);
    }

    // Operators that ask for it get the black and white point set on their
    // output.
    if (op.bCalcBW) {
        // If the operator is neutral, the picture is still where the stage before it left it, so
        // the operator's own upload flag applies.
        const bool bwUpload = effect ? onHostPostProcessingRun(K) : upload;
        const bool bwReadBack = IsNextStepOnHost(i);
        zeroRowsPostProcessingRun(block);
        // Measured again because the operator has changed the buffer since any earlier reading.
        MP_UI_GetMinMaxLuminance((float)w, (float)h, B, &block.lummin, &block.lummax);
        runPostProcessingRun("MP_calcPixelbwpoint", w, h, B, B, block, -1, 0.0f, 0.0f, bwUpload, bwReadBack);
    }
    if (mainRun) kf::core::stepProgress(kProgressStepPostProcessingRun, (fn + 1.0f) / fN);

    uint16_t* globalImage = MP_UI_GetGlobalImageBuffer();
    // The blend and the copy use w and h for both buffers, so global buffers of another size must
    // be left alone.
    const bool sameSize = w == MP_UI_GetGlobalBufferWidth() && h == MP_UI_GetGlobalBufferHeight();
    if (globalImage && sameSize) {
        // A later operator's result is mixed with the stored image through the mask. The mask
        // operator itself skips the blend, and its output becomes the base.
        if (MP_IsMaskKernel(K) == 0) MP_MT_BlendWithGlobalMask(w, h, globalImage, B, MP_UI_GetGlobalMaskBuffer());
        // Stores the result as the base for the next step, so masked steps build on one another.
        std::memcpy(globalImage, B, (size_t)w * (size_t)h * 3 * sizeof(uint16_t));
    }
}
