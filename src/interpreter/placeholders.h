#pragma once

#include <string>

namespace launcher::interpreter {

// A program's parameters with the placeholders "!!launcher drive!!", "!!file to run drive!!",
// "!!launcher path!!", "!!file to run path!!", "!!launcher exe!!" and "!!file to run exe!!"
// replaced (found in any letter case) by the drive, the folder (with a backslash at its end) or
// the full path of the launcher's program and of FileToRun.
//
// Occurrences are replaced one at a time, the first of the first placeholder in that order
// each time. Only the script's own text is searched: what a replacement inserts (a path that
// happens to hold a placeholder) is never searched again, so every text comes to an end.
std::string ExpandPlaceholders(const std::string& Parameters, const std::string& LauncherExe,
                               const std::string& FileToRun);

}  // namespace launcher::interpreter
