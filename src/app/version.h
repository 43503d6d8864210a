// Fixed version constants of this build, shown in reports and written into
// the statistics file for support.
#pragma once

namespace kfapp {
inline constexpr const char* kVersionText = "V1.19.02658";
inline constexpr const char* kVersionFamily = "Keenframe";
inline constexpr int kVersionNumber = 200;
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 19;
inline constexpr int kVersionBuild = 2658;
// Name of the single-instance channel: "KEENFRAME_<major>_<minor>_FCDF957E".
inline constexpr const char* kInstanceKeyPattern = "KEENFRAME_%1_%2_FCDF957E";
}  // namespace kfapp
