// A progress receiver for tests: forwards the core's step reports to a plain
// function while it is installed.
#pragma once

#include "core/progress_hook.h"

class FunctionProgressHook final : public kf::core::IProgressHook {
public:
    using Fn = void (*)(int step, float progress);
    explicit FunctionProgressHook(Fn fn) : m_fn(fn) {}
    void stepProgress(int step, float progress) override { m_fn(step, progress); }

private:
    Fn m_fn;
};
