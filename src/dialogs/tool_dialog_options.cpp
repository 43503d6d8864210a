#include "dialogs/tool_dialog_options.h"

namespace kfdialogs {

namespace {
std::function<bool()>& source() {
    static std::function<bool()> s;
    return s;
}
}  // namespace

bool SafetyQuestions() { return source() ? source()() : true; }

void SetSafetyQuestions(std::function<bool()> s) { source() = std::move(s); }

}  // namespace kfdialogs
