#pragma once

#include <string>

#include "platform/shell.h"

// What a shortcut file holds. Each reader loads the file anew; ".lnk" is added to a path
// without it. Every failure gives an empty text.
namespace launcher::support {

// The target; with Resolve the shell may look for a target that has moved, and a target it
// cannot find is a failure.
std::string ShortcutTarget(platform::TShell& Shell, const std::string& Path, bool Resolve);
std::string ShortcutArguments(platform::TShell& Shell, const std::string& Path);
std::string ShortcutWorkingDirectory(platform::TShell& Shell, const std::string& Path);

}  // namespace launcher::support
