// A record of the calls that land in a host interface's do-nothing default.
// The layers below the main window reach the program around them through
// small host interfaces whose defaults do nothing; a default reached while
// the real program runs means a feature that silently does nothing. Each
// such default notes its name here. Nothing is kept unless recording is on
// (the program's tests switch it on around a run of the real main window).
// Defaults that are empty by design say so where they are declared and note
// nothing.
#pragma once

#include <string>
#include <vector>

namespace kf::hooks {

// Notes a call of the named default ("Interface::Method") while recording.
void NoteDefault(const char* name);
// Starts (clearing what was kept) or stops recording.
void SetRecording(bool on);
// The distinct names noted since recording started, in first-call order.
std::vector<std::string> Recorded();

}  // namespace kf::hooks
