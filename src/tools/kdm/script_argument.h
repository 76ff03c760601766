#pragma once

#include <string>
#include <vector>

#include "backends/posix/drive_table.h"

namespace launcher::tools {

// Why the launcher's script argument names no script it can run, as an author needs to know it:
// which Windows file the launcher looks for and why, and which host file that is; one line each.
// Empty when the argument names a script. Names are the core's Windows-1252; the lines are UTF-8.
std::vector<std::string> MissingScriptMessage(const backends::posix::TDriveTable& Drives,
                                              const std::string& ExeName,
                                              const std::string& Argument);

}  // namespace launcher::tools
