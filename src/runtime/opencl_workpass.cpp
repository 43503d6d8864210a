// The pack pass of a device run: a kernel is never enqueued over a whole
// image or stripe at once, but in packs of rows of about a given number of
// pixels, each waited for, so progress and abort stay responsive and a slow
// driver is never handed one huge range.
#include <cstdio>

#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "core/progress_hook.h"
#include "runtime/opencl_manager.h"
#include "runtime/workpacks.h"

// Runs the kernel over the given rows from firstRow on, waiting for each pack. Returns -6 when a
// query, the plan, an enqueue or a wait fails. An abort gives 0 just like success, so the caller
// has to ask MP_UI_GetAbort to tell a complete run from a cut one. The device is looked up only
// for its limits; queue decides where the kernel runs.
int OpenCLManager::calcWorkSizes(cl_kernel kernel, int firstRow, unsigned int width, unsigned int rows,
                                 int pixelsPerPack, cl_command_queue queue, int progressStep, float progressStart,
                                 float progressRange) {
    if (MP_UI_GetAbort() == 1) return 0;
    double lastReport = MP_UI_GetTimeStamp();
    if (!m_clGetPlatformIDs || !m_clGetDeviceIDs || !m_clGetDeviceInfo || !m_clEnqueueNDRangeKernel || !m_clFinish)
        return -6;

    cl_platform_id platforms[2] = {nullptr, nullptr};
    cl_uint numPlatforms = 0;
    if (!checkErr(m_clGetPlatformIDs(2, platforms, &numPlatforms), "clGetPlatformIDs, num_entries") ||
        numPlatforms == 0)
        return -6;
    const cl_device_type type = MP_UI_GetCalcMode() == MP_CALCMODE_OPENCL_GPU ? CL_DEVICE_TYPE_GPU : CL_DEVICE_TYPE_CPU;
    cl_device_id devices[2] = {nullptr, nullptr};
    cl_uint numDevices = 0;
    if (!checkErr(m_clGetDeviceIDs(platforms[0], type, 2, devices, &numDevices), "clGetDeviceIDs, platforms") ||
        numDevices == 0)
        return -6;
    cl_uint dims = 0;
    // The upper bound of 16 is the size of itemSizes, which the next query fills with dims
    // entries.
    if (!checkErr(m_clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, sizeof(dims), &dims, nullptr),
                  "max_work_item_dimensions") ||
        dims == 0 || dims > 16)
        return -6;
    size_t itemSizes[16] = {};
    if (!checkErr(m_clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_SIZES, sizeof(size_t) * dims, itemSizes,
                                    nullptr),
                  "max_work_item_sizes"))
        return -6;
    size_t maxGroup = 0;
    if (!checkErr(m_clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(maxGroup), &maxGroup, nullptr),
                  "max_work_group_size"))
        return -6;

    const MP_WorkPackPlan plan =
        MP_calcWorkPackPlan(int64_t(maxGroup), int64_t(itemSizes[0]), int(width), int(rows), pixelsPerPack);
    // A pack height of 0 would keep the loop in columns from advancing, so such a plan is refused;
    // restRows is tested below for the same reason.
    if (plan.mainRows <= 0) return -6;

    int result = 0;
    const double total = double(width) * double(rows);
    double pixelsDone = 0;
    // Maps the pixel count to the caller's range: with start 0.5 and range 0.25, half of the
    // pixels give 0.625. Only stepProgress is held to the interval.
    auto report = [&]() {
        const float fraction = float(pixelsDone * double(progressRange) / total) + progressStart;
        if (progressStep >= 0 && MP_UI_GetElapsedMs(lastReport) >= MP_PACK_PROGRESS_INTERVAL_MS) {
            kf::core::stepProgress(progressStep, fraction);
            lastReport = MP_UI_GetTimeStamp();
        }
        MP_UI_SetProgress(fraction);
    };
    auto enqueue = [&](size_t x0, size_t y0, size_t sx, size_t sy, size_t lx) {
        const size_t offset[2] = {x0, y0};
        const size_t global[2] = {sx, sy};
        const size_t local[2] = {lx, 1};
        cl_event ev = nullptr;
        const cl_int st = m_clEnqueueNDRangeKernel(queue, kernel, 2, offset, global, local, cl_uint(m_waitList.size()),
                                                   m_waitList.isEmpty() ? nullptr : m_waitList.data(), &ev);
        if (!checkErr(st, "clEnqueueNDRangeKernel")) {
            result = -6;
            return;
        }
        if (ev) m_eventList.append(ev);
        pixelsDone += double(sx) * double(sy);
        report();
        // Waiting here lets the abort test in columns take effect after a single pack and keeps
        // the packs in sequence on an out-of-order queue.
        if (!checkErr(m_clFinish(queue), "clFinish")) result = -6;
    };
    // One column range [x0, x0 + w) in packs of q rows, then the rest.
    auto columns = [&](size_t x0, int w, int q, size_t local) {
        // With 1000 rows and q at 300, the loop enqueues packs at 0, 300 and 600, and the
        // remaining 100 rows follow as one smaller pack.
        unsigned int done = 0;
        while (done + unsigned(q) <= rows && result == 0 && !MP_UI_GetAbort()) {
            enqueue(x0, size_t(firstRow) + done, size_t(w), size_t(q), local);
            done += unsigned(q);
        }
        if (!MP_UI_GetAbort() && result == 0 && done < rows)
            enqueue(x0, size_t(firstRow) + done, size_t(w), size_t(rows - done), local);
    };

    columns(0, plan.mainWidth, plan.mainRows, size_t(plan.groupWidth));
    // The strip right of the main width is one work group wide, so its global width is divisible
    // by the local width, as OpenCL 1.x demands.
    if (plan.restWidth > 0 && result == 0 && plan.restRows > 0)
        columns(size_t(plan.mainWidth), plan.restWidth, plan.restRows, size_t(plan.restWidth));
    return result;
}
