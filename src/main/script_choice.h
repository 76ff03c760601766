#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace launcher::main {

// The file a script argument names: a Windows path relative to the launcher's folder unless it
// holds a ':' (a drive).
std::string ScriptNamedBy(const std::string& ExeName, const std::string& Argument);

// The script the start sequence runs, or empty when there is none: the file the first argument
// names; without an argument, launcher.kdm in the launcher's folder, else the first .kdm file
// found there. A given but missing script is never replaced by another one.
std::string ChooseScript(platform::TFileSystem& Files, const std::string& ExeName,
                         const std::vector<std::string>& Arguments);

}  // namespace launcher::main
