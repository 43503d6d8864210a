// What the geometry and stencil dialogs ask of the program's options: the
// option "Sicherheitsabfragen immer anzeigen". The main window installs the
// answer; until then (and in tests that set none) the questions are asked.
#pragma once

#include <functional>

namespace kfdialogs {

bool SafetyQuestions();
// An empty function restores the default (true).
void SetSafetyQuestions(std::function<bool()> source);

}  // namespace kfdialogs
