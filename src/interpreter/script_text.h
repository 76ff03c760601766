#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::interpreter {

// A script holds at most this many lines; a real menu has a few thousand. Each line costs memory
// of its own, so without a limit a file of nothing but line ends would take dozens of times its
// size.
inline constexpr std::size_t MaxScriptLines = 1000000;

// A script of more than MaxScriptLines lines.
class EScriptTooLong : public std::runtime_error {
 public:
  EScriptTooLong() : std::runtime_error("Script too long: more than 1000000 lines") {}
};

// Cuts script text into lines exactly as read: a line ends at CR, LF or CR LF, and a NUL byte
// ends the text. A last line without an ending still counts; an ending at the very end adds no
// empty line. Throws EScriptTooLong beyond MaxScriptLines lines.
std::vector<std::string> SplitScriptLines(std::string_view Text);

// The first position (from 1) of Ch outside double-quoted stretches, or 0.
int CharPosOutsideQuotes(char Ch, std::string_view Text);

// Removes the space character (only it) at both ends.
std::string TrimSpaces(std::string_view Text);
// The same, as a view into Text.
std::string_view TrimmedOfSpaces(std::string_view Text);

}  // namespace launcher::interpreter
