#pragma once

#include <string>
#include <string_view>

// Small fixes of Windows-form paths handed to the shell.
namespace launcher::support {

// Path with a backslash at its end: one is appended unless it ends in a backslash already.
// An empty path becomes "\".
std::string AddTrailingBackslash(std::string_view Path);

// Path of a shortcut file: ".lnk" is appended unless the path already ends in ".lnk" in any
// case of ASCII letters.
std::string EnsureShortcutExtension(std::string_view Path);

}  // namespace launcher::support
