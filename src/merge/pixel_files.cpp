/*
 * Supplies the exposure model with its buffer coding and its batched pixel-file access. The codec
 * forwards to the core's coding functions, while the batch turns each task into one pool job, runs
 * the pool and copies status and digests back into the same task. Writing and reading differ only
 * in the operation code.
 */
#include "merge/pixel_files.h"

#include <algorithm>

#include "core/mp_types.h"
#include "merge/alignment_jobs.h"
#include "merge/align_maps.h"
#include "merge/buffer_coding.h"
#include "model/exposure.h"

namespace kf::merge {

int CBufferCodec::encode(const unsigned short* src, unsigned short* dst, int w, int h, int mode) {
    return MP_UI_EncodeBufferCopy(src, dst, w, h, mode);
}

// Works in place: the coded samples in rgb are replaced, unlike encode, which leaves src alone.
int CBufferCodec::decode(unsigned short* rgb, int w, int h, int mode) { return MP_UI_DecodeBuffer(rgb, w, h, mode); }

namespace {

// One op-15 or op-16 job per exposure. Each job holds the image, a coded
// copy and the compressed file (up to 18 bytes a pixel), so the batch is
// sized by the memory available.
void runPixelFileJobs(std::vector<kfmodel::SPixelFileTask>& tasks, int op) {
    int w = 1, h = 1;
    for (const kfmodel::SPixelFileTask& t : tasks)
        if (t.exposure && qint64(t.exposure->m_iWidth) * t.exposure->m_iHeight > qint64(w) * h) {
            // The image with the most pixels sets the job limit for the whole batch; the
            // comparison is done in 64 bits so that large sizes cannot overflow.
            w = t.exposure->m_iWidth;
            h = t.exposure->m_iHeight;
        }
    CAlignmentThreadPool pool(MP_UI_CalcMaxJobsForMemory(w, h, 12));
    for (size_t i = 0; i < tasks.size(); ++i) {
        CAlignmentThread* j = pool.AddJob(op);
        // Links the job to its task, so the results below find their place whatever the order of
        // m_vJobs.
        j->m_iIndex = int(i);
        j->m_pExposure = tasks[i].exposure;
        j->m_sFileName = tasks[i].imageFile;
        j->m_sWeightFileName = tasks[i].mapFile;
        j->m_iCodingMode = tasks[i].mode;
    }
    pool.Run();
    for (CAlignmentThread* j : pool.m_vJobs) {
        kfmodel::SPixelFileTask& t = tasks[size_t(j->m_iIndex)];
        t.result = j->m_iResult;
        t.imageDigest = j->m_sImageDigest;
        t.mapDigest = j->m_sWeightDigest;
    }
}

}  // namespace

void CPixelFileJobs::write(std::vector<kfmodel::SPixelFileTask>& tasks) { runPixelFileJobs(tasks, eWRITE_BUFFERS); }
void CPixelFileJobs::read(std::vector<kfmodel::SPixelFileTask>& tasks) { runPixelFileJobs(tasks, eREAD_BUFFERS); }

void InstallPixelFileServices() {
    // Static because the model is given their addresses, which must outlive this call.
    static CBufferCodec codec;
    static CPixelFileJobs jobs;
    kfmodel::SetBufferCodec(&codec);
    kfmodel::SetPixelFileJobs(&jobs);
}

}  // namespace kf::merge
