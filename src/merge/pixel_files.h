// The exposure model's pixel files through the job pool: the coding of the
// images (a coded copy goes to the file; the working image is untouched) and
// the writing and reading of every exposure's files at once, one job per
// exposure. Installed at start-up.
#pragma once

#include "model/model_services.h"

namespace kf::merge {

class CBufferCodec : public kfmodel::IBufferCodec {
public:
    int encode(const unsigned short* src, unsigned short* dst, int w, int h, int mode) override;
    int decode(unsigned short* rgb, int w, int h, int mode) override;
};

class CPixelFileJobs : public kfmodel::IPixelFileJobs {
public:
    void write(std::vector<kfmodel::SPixelFileTask>& tasks) override;
    void read(std::vector<kfmodel::SPixelFileTask>& tasks) override;
};

// Installs the codec and the pixel-file jobs (kfmodel::SetBufferCodec,
// kfmodel::SetPixelFileJobs).
void InstallPixelFileServices();

}  // namespace kf::merge
