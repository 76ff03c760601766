#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace launcher::backends::posix {

// The parameters part of a Windows command line (everything after the program name) split into
// arguments exactly as a Windows program's C runtime splits it into argv, so that a program
// started directly with an argument vector receives what it would receive on Windows. No text is
// ever interpreted by a shell: quotes and backslashes are the only characters with a meaning.
// Bytes (Windows-1252) pass through unchanged; a NUL byte ends the text, as it ends a command
// line on Windows.
std::vector<std::string> SplitWindowsCommandLine(std::string_view Parameters);

}  // namespace launcher::backends::posix
