// Building post-processing stacks for the benchmarks: a parameter row of a
// kind with its values, an operator by its kernel name, and the rising
// gradation curve the stacks share.
#pragma once

#include <QString>
#include <algorithm>
#include <initializer_list>

#include "pipeline/post_processing.h"

namespace bench {

inline SPPParameter row(int kind, std::initializer_list<float> values) {
    SPPParameter r;
    r.eType = kind;
    int k = 0;
    for (float v : values) r.pfValues[k++] = v;
    return r;
}

inline SPPOperator op(const char* kernel, std::initializer_list<SPPParameter> rows) {
    SPPOperator o;
    o.Kernel = QString::fromLatin1(kernel);
    o.uiHash = PPKernelHash(o.Kernel);
    for (const SPPParameter& r : rows) o.Parameters.append(r);
    return o;
}

inline SPPParameter risingCurve() {
    SPPParameter c = row(eSPLINE, {});
    const float v[12] = {0, 0.7f, 0.2f, 0.8f, 0.4f, 0.9f, 0.6f, 1, 0.8f, 1, 1, 1};
    std::copy(v, v + 12, c.pfValues);
    return c;
}

}  // namespace bench
