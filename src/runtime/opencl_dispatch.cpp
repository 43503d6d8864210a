// The OpenCL routes of the kernel dispatcher: the pass in stripes of 500 rows
// and the whole-image pass that can keep the image on the device between the
// runs of a chain. Any OpenCL failure sends the run to the CPU.
//
// Device-resident chains: a chain passes uploadSource only on its first run
// and downloadResult only on its last, and the image lives in one of the two
// whole-image slots in between. Each slot records its size and whether it
// holds the chain's current image, so that a step that does not run as a
// device whole-image pass (CPU run, fallback, stripe pass, skipped step) or
// fails first brings the current image back to the host, and a step with
// another image size never reads a stale or mis-sized slot.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/mp_buffers.h"
#include "core/log.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/progress_hook.h"
#include "runtime/classification.h"
#include "runtime/opencl_manager.h"
#include "runtime/workpacks.h"

namespace {

// The callers in this file only compare a failure with 0, so both codes lead to the CPU; the split
// merely records the cause.
constexpr int kFailNoMemory = -1;
constexpr int kFailOpenCL = -6;

// Borrowed handles of one calculation mode. The manager keeps ownership and releases them in
// release(), so a copy must not outlive that call.
struct ModeObjects {
    cl_context context = nullptr;
    cl_command_queue queue = nullptr;
    cl_program program = nullptr;
};

// Any mode other than the two OpenCL ones yields three null handles, which usable() rejects.
ModeObjects objectsOf(const OpenCLManager& m, int mode) {
    if (mode == MP_CALCMODE_OPENCL_CPU) return {m.m_cpuContext, m.m_cpuQueue, m.m_cpuProgram};
    if (mode == MP_CALCMODE_OPENCL_GPU) return {m.m_gpuContext, m.m_gpuQueue, m.m_gpuProgram};
    return {};
}

// The program is tested as well as the context and queue, because a device whose build failed has
// no kernels to create.
bool usable(const OpenCLManager& m, const ModeObjects& o) {
    return m.m_device.loaded && o.context && o.queue && o.program;
}

// Creates a device buffer; -4 (allocation failure) is failure -1, every
// other error failure -6.
cl_mem createBuffer(OpenCLManager& m, cl_context context, cl_mem_flags flags, size_t bytes, int* failure) {
    cl_mem buffer = m.m_clCreateBuffer(context, flags, bytes, nullptr, &m.m_status);
    if (!checkErr(m.m_status, "clCreateBuffer") || !buffer) {
        // Only the first failure is kept, so a later error does not overwrite the code of the one
        // that caused it.
        if (*failure == 0) *failure = m.m_status == CL_MEM_OBJECT_ALLOCATION_FAILURE ? kFailNoMemory : kFailOpenCL;
        if (buffer) m.m_clReleaseMemObject(buffer);
        return nullptr;
    }
    return buffer;
}

// Takes the handle by reference and nulls it, so a second call does nothing. It leaves slotBytes
// and slotHoldsImage alone; a caller that passes a whole-image slot must update both itself.
void releaseBuffer(OpenCLManager& m, cl_mem& buffer) {
    if (!buffer) return;
    m.m_status = m.m_clReleaseMemObject(buffer);
    checkErr(m.m_status, "clReleaseMemObject");
    buffer = nullptr;
}

// A null kernel is accepted, so the cleanup paths can call this even when the kernel was not
// created.
void releaseKernel(OpenCLManager& m, cl_kernel& kernel) {
    if (!kernel) return;
    m.m_status = m.m_clReleaseKernel(kernel);
    checkErr(m.m_status, "clReleaseKernel");
    kernel = nullptr;
}

// Sets the five kernel arguments; the OR of the results decides.
bool setKernelArgs(OpenCLManager& m, cl_kernel kernel, cl_int width, cl_int height, cl_mem in, cl_mem out,
                   cl_mem params) {
    // The order width, height, input, output, parameter block is the signature that every kernel
    // run from here must have. Since success is 0, the OR stays 0 only if all five calls succeed;
    // two different errors may mix into a value that is no real status code.
    cl_int st = m.m_clSetKernelArg(kernel, 0, sizeof(cl_int), &width);
    st |= m.m_clSetKernelArg(kernel, 1, sizeof(cl_int), &height);
    st |= m.m_clSetKernelArg(kernel, 2, sizeof(cl_mem), &in);
    st |= m.m_clSetKernelArg(kernel, 3, sizeof(cl_mem), &out);
    st |= m.m_clSetKernelArg(kernel, 4, sizeof(cl_mem), &params);
    m.m_status = st;
    return checkErr(st, "clSetKernelArg");
}

// Flush and finish; false on error.
bool finishQueue(OpenCLManager& m, cl_command_queue queue) {
    // The finish is issued even after a failed flush, because non-blocking transfers may still be
    // using host memory. Callers must get past this point before they release events or buffers,
    // or change the parameter block.
    m.m_status = m.m_clFlush(queue);
    bool ok = checkErr(m.m_status, "clFlush");
    m.m_status = m.m_clFinish(queue);
    ok = checkErr(m.m_status, "clFinish") && ok;
    return ok;
}

}  // namespace

// The list is emptied even when the runtime offers no clReleaseEvent, so stale handles cannot end
// up in the wait list of a later command.
void OpenCLManager::releaseEvents(MP_EventList& events) {
    if (m_device.clReleaseEvent) {
        for (cl_event e : events)
            if (e) m_device.clReleaseEvent(e);
    }
    events.clear();
}

// Brings the slot bookkeeping back to its initial state: no buffers, sizes 0, no image held, input
// 0 and output 1. It must run while the contexts still exist, which is why release() calls it
// first. Without a bound release function it only resets the fields.
void OpenCLManager::releaseBufferSlots() {
    for (int i = 0; i < 2; ++i) {
        if (m_bufferSlots[i] && m_clReleaseMemObject) {
            m_status = m_clReleaseMemObject(m_bufferSlots[i]);
            checkErr(m_status, "clReleaseMemObject");
        }
        m_bufferSlots[i] = nullptr;
        m_device.slotBytes[i] = 0;
        m_device.slotHoldsImage[i] = false;
    }
    m_inputSlot = 0;
    m_outputSlot = 1;
}

// Makes the host copy current before something other than a whole-image device pass needs it. With
// uploadSource the buffers stay allocated and are only marked stale; otherwise they are released
// on the way out, whether or not the read succeeded, so the next run uploads.
void OpenCLManager::syncChainToHost(uint16_t* host, size_t bytes, bool uploadSource) {
    if (uploadSource) {
        // The host image is the current one: what the slots hold is stale.
        m_device.slotHoldsImage[0] = m_device.slotHoldsImage[1] = false;
        return;
    }
    // A run that keeps its result on the device swaps the slots afterwards, so the chain's latest
    // image is found in the input slot, not the output slot.
    const int in = m_inputSlot;
    if (!m_bufferSlots[0] && !m_bufferSlots[1]) return;
    if (m_device.slotHoldsImage[in] && m_bufferSlots[in]) {
        // The slots belong to the context of the mode that made them.
        const cl_command_queue queue = objectsOf(*this, m_device.slotMode).queue;
        // The size must match exactly, since a larger read would run past the host image and a
        // smaller one would fill only part of it. The read is blocking, so the host data is
        // complete when the call returns.
        if (host && bytes > 0 && m_device.slotBytes[in] == bytes && queue) {
            m_status = m_clEnqueueReadBuffer(queue, m_bufferSlots[in], CL_TRUE, 0, bytes, host, 0, nullptr, nullptr);
            if (!checkErr(m_status, "clEnqueueReadBuffer"))
                kf::log::write("OpenCLManager: the device image of the chain could not be read back\n");
        } else {
            kf::log::write("OpenCLManager: the device image of the chain does not fit the run - not read back\n");
        }
        std::fflush(stdout);
    }
    releaseBufferSlots();
}

// Runs one operator over the whole image with the two slots as input and output. It picks the mode
// itself, reuses or remakes the slots, uploads if needed, runs the kernel, and then either
// downloads the result or swaps the slots for the next run. On any OpenCL failure it does the CPU
// run itself, so the return value is final for the caller.
int OpenCLManager::executeKernelWhole(const char* kernelName, unsigned int width, unsigned int height,
                                      uint16_t* source, uint16_t* destination, unsigned int bytesPerPixelIn,
                                      unsigned int bytesPerPixelOut, MP_Params* params, int progressStep,
                                      float progressStart, float progressRange, bool uploadSource,
                                      bool downloadResult) {
    const std::string name(kernelName);
    const char* cname = name.c_str();

    // Mode choice for the whole image, then the forced mode.
    const int fullImage = MP_IsFullImageKernel(cname);
    // CPU is set first and stays if neither device fits; the GPU is tried last and so wins over
    // the OpenCL CPU device. The need is computed in double because unsigned products can wrap.
    // For example, 6000 x 4000 pixels with 6 bytes in and 6 out need 288000000 bytes.
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    if (double(width) * double(height) <= MP_OPENCL_MAX_PIXELS && fullImage == 0) {
        const double need = double(bytesPerPixelIn + bytesPerPixelOut) * double(width) * double(height);
        if (MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU) > need) MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_CPU);
        if (MP_UI_GetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU) > need) MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU);
    }
    const int forced = MP_UI_GetCalcForceMode();
    if (forced != 0 && fullImage == 0) MP_UI_SetCalcMode(forced);
    // Read only after the mode is settled; runOnCPU reads it again after switching to CPU mode.
    params->unit_kernel_multiplier = MP_UI_GetUnitKernelMultiplier();

    // Read back from the settings, so that what counts is the mode in force and not the one
    // requested above.
    const int mode = MP_UI_GetCalcMode();
    const ModeObjects o = objectsOf(*this, mode);
    const size_t inBytes = size_t(width) * size_t(height) * size_t(bytesPerPixelIn);
    const size_t outBytes = size_t(width) * size_t(height) * size_t(bytesPerPixelOut);

    if ((mode != MP_CALCMODE_OPENCL_CPU && mode != MP_CALCMODE_OPENCL_GPU) || !usable(*this, o)) {
        syncChainToHost(source, inBytes, uploadSource);
        return runOnCPU(name, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params,
                        progressStep, progressStart, progressRange);
    }

    // Slots made in the context of another mode cannot be used here.
    if ((m_bufferSlots[0] || m_bufferSlots[1]) && m_device.slotMode != mode) {
        // The read-back uses the queue of the old mode, so it must come before slotMode changes.
        // With uploadSource the sync only marks the slots stale, hence the explicit release after
        // it.
        syncChainToHost(source, inBytes, uploadSource);
        releaseBufferSlots();
    }
    m_device.slotMode = mode;

    int failure = 0;
    // Taken after the possible release above, which resets the slot numbers to 0 and 1.
    const int in = m_inputSlot;
    const int out = m_outputSlot;

    // The input slot stands in for the host image only when it holds the
    // chain's current image with this run's size.
    if (uploadSource) m_device.slotHoldsImage[0] = m_device.slotHoldsImage[1] = false;
    const bool deviceHoldsImage =
        m_bufferSlots[in] && m_device.slotHoldsImage[in] && m_device.slotBytes[in] == inBytes;
    if (!uploadSource && !deviceHoldsImage && m_device.slotHoldsImage[in])
        kf::log::write("OpenCLManager::executeKernelWhole: device image of another size - uploading the source\n");
    // A continuing run also uploads when the slot has nothing usable, for instance after a failed
    // step released both slots.
    const bool upload = uploadSource || !deviceHoldsImage;

    // Slots of another size are made anew.
    if (m_bufferSlots[in] && m_device.slotBytes[in] != inBytes) {
        releaseBuffer(*this, m_bufferSlots[in]);
        m_device.slotHoldsImage[in] = false;
    }
    // Input and output may differ in bytes per pixel. A 100 x 50 run with 6 bytes in and 8 out
    // leaves slots of 30000 and 40000 bytes. After the swap, a run with 8 in and 8 out keeps the
    // 40000 as its input and remakes the 30000 as its output.
    if (m_bufferSlots[out] && m_device.slotBytes[out] != outBytes) {
        releaseBuffer(*this, m_bufferSlots[out]);
        m_device.slotHoldsImage[out] = false;
    }
    if (!m_bufferSlots[in]) {
        // Read-write, because the slots change roles: the output of this run becomes the input of
        // the next.
        m_bufferSlots[in] = createBuffer(*this, o.context, CL_MEM_READ_WRITE, inBytes, &failure);
        m_device.slotBytes[in] = m_bufferSlots[in] ? inBytes : 0;
        m_device.slotHoldsImage[in] = false;
    }
    if (!m_bufferSlots[out] && failure == 0) {
        m_bufferSlots[out] = createBuffer(*this, o.context, CL_MEM_READ_WRITE, outBytes, &failure);
        m_device.slotBytes[out] = m_bufferSlots[out] ? outBytes : 0;
        m_device.slotHoldsImage[out] = false;
    }
    cl_mem paramBuffer = nullptr;
    // The parameter block gets a buffer of its own for each run and is not part of the slot
    // bookkeeping.
    if (failure == 0) paramBuffer = createBuffer(*this, o.context, CL_MEM_READ_ONLY, MP_PARAMS_BUFFER_SIZE, &failure);

    cl_kernel kernel = nullptr;
    releaseEvents(m_waitList);
    releaseEvents(m_eventList);
    cl_event readEvent = nullptr;
    if (failure == 0) {
        cl_event uploadEvent = nullptr;
        cl_event paramEvent = nullptr;
        if (upload) {
            // The write is non-blocking, so source and params must stay unchanged until
            // finishQueue below has returned.
            m_status = m_clEnqueueWriteBuffer(o.queue, m_bufferSlots[in], CL_FALSE, 0, inBytes, source, 0, nullptr,
                                              &uploadEvent);
            if (!checkErr(m_status, "clEnqueueWriteBuffer")) failure = kFailOpenCL;
        }
        if (failure == 0) {
            m_status = m_clEnqueueWriteBuffer(o.queue, paramBuffer, CL_FALSE, 0, MP_PARAMS_BUFFER_SIZE, params, 0,
                                              nullptr, &paramEvent);
            if (!checkErr(m_status, "clEnqueueWriteBuffer")) failure = kFailOpenCL;
        }
        // Collected even when a later step has failed, so that releaseEvents frees them on every
        // path.
        if (uploadEvent) m_waitList.push_back(uploadEvent);
        if (paramEvent) m_waitList.push_back(paramEvent);

        if (failure == 0) {
            kernel = m_clCreateKernel(o.program, cname, &m_status);
            if (!checkErr(m_status, "clCreateKernel") || !kernel) failure = kFailOpenCL;
        }
        if (failure == 0 && !setKernelArgs(*this, kernel, cl_int(width), cl_int(height), m_bufferSlots[in],
                                           m_bufferSlots[out], paramBuffer))
            failure = kFailOpenCL;
        if (failure == 0) {
            if (calcWorkSizes(kernel, 0, width, height, MP_calcPixelPerKernelPack(cname, params), o.queue,
                              progressStep, progressStart, progressRange) != 0)
                failure = kFailOpenCL;
        }
        // An abort skips the read but is not a failure: the destination stays untouched, no CPU
        // run follows and 0 is returned.
        if (failure == 0 && MP_UI_GetAbort() == 0 && downloadResult) {
            // The read waits for the events in m_eventList. OpenCL requires a null pointer
            // together with a count of 0, hence the special case for an empty list.
            m_status = m_clEnqueueReadBuffer(o.queue, m_bufferSlots[out], CL_FALSE, 0, outBytes, destination,
                                             cl_uint(m_eventList.size()), m_eventList.isEmpty() ? nullptr : m_eventList.data(),
                                             &readEvent);
            if (!checkErr(m_status, "clEnqueueReadBuffer")) failure = kFailOpenCL;
        }
        // Runs after failures too, since commands already queued may still use source, params and
        // destination. An earlier failure code is kept.
        if (!finishQueue(*this, o.queue) && failure == 0) failure = kFailOpenCL;
        releaseKernel(*this, kernel);
    }
    // The read event is in neither list, so it needs its own release.
    if (readEvent && m_device.clReleaseEvent) m_device.clReleaseEvent(readEvent);
    releaseEvents(m_waitList);
    releaseEvents(m_eventList);

    if (failure != 0) {
        // The CPU run reads the host source: when the chain's image was on
        // the device, bring it back first. The slots are released instead of
        // swapped, so the next run of the chain uploads again.
        if (!upload) syncChainToHost(source, inBytes, false);
        // Needed when this run uploaded its source; after a read-back the slots are already gone
        // and this does nothing.
        releaseBufferSlots();
    } else if (downloadResult) {
        // The chain ends here with its image on the host, so the device memory is given back.
        releaseBufferSlots();
    } else {
        // The result exists only on the device now. With input 0 and output 1, slot 1 is marked
        // current and the numbers become input 1 and output 0, so the next run reads what this one
        // wrote.
        m_device.slotHoldsImage[out] = true;
        m_device.slotHoldsImage[in] = false;
        m_inputSlot = 1 - m_inputSlot;
        m_outputSlot = 1 - m_outputSlot;
    }
    releaseBuffer(*this, paramBuffer);

    if (failure == 0) return 0;
    return runOnCPU(name, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params,
                    progressStep, progressStart, progressRange);
}

// Either hands the run to the whole-image pass or works through the image in stripes that overlap
// by the kernel radius. Stripe results gather in a host buffer and reach the destination only
// after the last stripe, so a failure leaves the destination unwritten and the caller can repeat
// the run on the CPU.
bool OpenCLManager::runOnDevice(const std::string& kernelName, unsigned int width, unsigned int height,
                                uint16_t* source, uint16_t* destination, unsigned int bytesPerPixelIn,
                                unsigned int bytesPerPixelOut, MP_Params* params, int progressStep,
                                float progressStart, float progressRange, bool uploadSource, bool downloadResult,
                                int scaledRadius, int* result, const char** splitName) {
    const char* cname = kernelName.c_str();
    const int mode = MP_UI_GetCalcMode();
    // This branch returns true even if the device failed, because executeKernelWhole has then
    // already made the CPU run and its status is in *result.
    if (MP_UseWholeImagePass(cname, width, height, bytesPerPixelIn, bytesPerPixelOut, scaledRadius, mode)) {
        *splitName = "komplett";
        *result = executeKernelWhole(cname, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut,
                                     params, progressStep, progressStart, progressRange, uploadSource,
                                     downloadResult);
        return true;
    }

    // The stripe pass reads the host source.
    const size_t inBytesAll = size_t(width) * size_t(height) * size_t(bytesPerPixelIn);
    syncChainToHost(source, inBytesAll, uploadSource);

    const ModeObjects o = objectsOf(*this, mode);
    // The host source is current by now, so returning false is enough for the caller to start the
    // CPU run.
    if (!usable(*this, o)) return false;

    const size_t outBytesAll = size_t(width) * size_t(height) * size_t(bytesPerPixelOut);
    // Holds the full output image; this function does not free it.
    auto* resultBuffer = static_cast<unsigned char*>(MP_UI_GetBuffer(outBytesAll));
    if (!resultBuffer) return false;

    const int R = scaledRadius;
    // Room for one stripe plus R rows above and below: with R = 20 that is 540 rows. The buffers
    // are made once at this size and reused for every stripe.
    const size_t stripeRows = size_t(2 * R + MP_KERNELSTRIPE_HEIGHT);
    const size_t rowIn = size_t(width) * bytesPerPixelIn;
    const size_t rowOut = size_t(width) * bytesPerPixelOut;
    int failure = 0;
    cl_mem inBuffer = createBuffer(*this, o.context, CL_MEM_READ_ONLY, stripeRows * rowIn, &failure);
    cl_mem outBuffer = failure == 0 ? createBuffer(*this, o.context, CL_MEM_WRITE_ONLY, stripeRows * rowOut, &failure)
                                    : nullptr;
    cl_mem paramBuffer =
        failure == 0 ? createBuffer(*this, o.context, CL_MEM_READ_ONLY, MP_PARAMS_BUFFER_SIZE, &failure) : nullptr;
    cl_kernel kernel = nullptr;
    if (failure == 0) {
        kernel = m_clCreateKernel(o.program, cname, &m_status);
        if (!checkErr(m_status, "clCreateKernel") || !kernel) failure = kFailOpenCL;
    }

    const int pixelsPerPack = failure == 0 ? MP_calcPixelPerKernelPack(cname, params) : 0;
    const auto* src = reinterpret_cast<const unsigned char*>(source);
    // c is the first image row a stripe delivers: for a height of 1200 it takes the values 0, 500
    // and 1000. A failure ends the loop.
    for (int c = 0; failure == 0 && c < int(height); c += MP_KERNELSTRIPE_HEIGHT) {
        const MP_StripeRows s = MP_calcStripeRows(c, int(height), R);
        // Tells the kernel which image row lies in row 0 of the stripe buffer. It must be set
        // before the block is written to the device below.
        params->y_offset = s.top;

        releaseEvents(m_waitList);
        releaseEvents(m_eventList);
        cl_event uploadEvent = nullptr;
        cl_event paramEvent = nullptr;
        // Only the rows of this stripe are sent, starting at s.top and placed at the start of the
        // buffer.
        m_status = m_clEnqueueWriteBuffer(o.queue, inBuffer, CL_FALSE, 0, size_t(s.uploaded) * rowIn,
                                          src + size_t(s.top) * rowIn, 0, nullptr, &uploadEvent);
        if (!checkErr(m_status, "clEnqueueWriteBuffer")) failure = kFailOpenCL;
        if (failure == 0) {
            m_status = m_clEnqueueWriteBuffer(o.queue, paramBuffer, CL_FALSE, 0, MP_PARAMS_BUFFER_SIZE, params, 0,
                                              nullptr, &paramEvent);
            if (!checkErr(m_status, "clEnqueueWriteBuffer")) failure = kFailOpenCL;
        }
        if (uploadEvent) m_waitList.push_back(uploadEvent);
        if (paramEvent) m_waitList.push_back(paramEvent);

        if (failure == 0 &&
            !setKernelArgs(*this, kernel, cl_int(width), cl_int(s.uploaded), inBuffer, outBuffer, paramBuffer))
            failure = kFailOpenCL;
        // The first row is counted within the stripe buffer, so the overlap rows above c are read
        // but not computed. Progress is reported per stripe below, hence the -1 and zeros.
        if (failure == 0 &&
            calcWorkSizes(kernel, c - s.top, width, unsigned(s.computed), pixelsPerPack, o.queue, -1, 0.0f, 0.0f) != 0)
            failure = kFailOpenCL;
        cl_event readEvent = nullptr;
        if (failure == 0 && MP_UI_GetAbort() == 0) {
            // Offsets differ on the two sides: with c = 500 and s.top = 480 the read starts at row
            // 20 of the device buffer and lands at row 500 of the result.
            m_status = m_clEnqueueReadBuffer(o.queue, outBuffer, CL_FALSE, size_t(c - s.top) * rowOut,
                                             size_t(s.computed) * rowOut, resultBuffer + size_t(c) * rowOut,
                                             cl_uint(m_eventList.size()),
                                             m_eventList.isEmpty() ? nullptr : m_eventList.data(), &readEvent);
            if (!checkErr(m_status, "clEnqueueReadBuffer")) failure = kFailOpenCL;
        }
        // The queue must be empty before the next stripe changes params and reuses the same three
        // buffers.
        if (!finishQueue(*this, o.queue) && failure == 0) failure = kFailOpenCL;
        if (readEvent && m_device.clReleaseEvent) m_device.clReleaseEvent(readEvent);
        releaseEvents(m_waitList);
        releaseEvents(m_eventList);

        // With start 0.2, range 0.6 and height 2000, the stripe at c = 500 reports 0.2 + 1000 *
        // 0.6 / 2000 = 0.5.
        const float fraction = progressStart + float(c + MP_KERNELSTRIPE_HEIGHT) * progressRange / float(height);
        if (progressStep >= 0) kf::core::stepProgress(progressStep, fraction);
        MP_UI_SetProgress(fraction);
    }

    // Copying only now also keeps the rows that later stripes overlap intact if source and
    // destination are the same memory.
    if (failure == 0) std::memcpy(destination, resultBuffer, outBytesAll);
    releaseKernel(*this, kernel);
    releaseBuffer(*this, inBuffer);
    releaseBuffer(*this, outBuffer);
    releaseBuffer(*this, paramBuffer);
    // The caller answers false with a CPU run; *result and *splitName have not been set here.
    if (failure != 0) return false;
    *result = 0;
    *splitName = "zerlegt";
    return true;
}
