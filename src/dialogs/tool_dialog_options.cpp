/*
 * Keeps one replaceable callback in a function-local static and calls it at each query, answering
 * true while none is set.
 */
#include "dialogs/tool_dialog_options.h"

namespace kfdialogs {

namespace {
std::function<bool()>& sourceToolDialogOptions() {
    static std::function<bool()> s;
    return s;
}
}  // namespace

bool SafetyQuestions() { return sourceToolDialogOptions() ? sourceToolDialogOptions()() : true; }

void SetSafetyQuestions(std::function<bool()> s) { sourceToolDialogOptions() = std::move(s); }

}  // namespace kfdialogs
