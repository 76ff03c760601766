#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace launcher::interpreter {

// Cuts script text into lines exactly as read: a line ends at CR, LF or CR LF, and a NUL byte
// ends the text. A last line without an ending still counts; an ending at the very end adds no
// empty line.
std::vector<std::string> SplitScriptLines(std::string_view Text);

// The first position (from 1) of Ch outside double-quoted stretches, or 0.
int CharPosOutsideQuotes(char Ch, std::string_view Text);

// Removes the space character (only it) at both ends.
std::string TrimSpaces(std::string_view Text);

}  // namespace launcher::interpreter
