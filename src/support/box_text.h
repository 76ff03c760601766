#pragma once

#include <cstddef>
#include <string>

namespace launcher::support {

// The text a message box shows: at most MaxBoxCharacters of the script's text (Windows-1252),
// then an ellipsis. A window system's cost of wrapping a text grows faster than the text: a box
// of a hundred thousand words froze the launcher for most of a minute. A real box holds a few
// lines.
inline constexpr std::size_t MaxBoxCharacters = 4096;

inline std::string BoxText(const std::string& Text) {
  if (Text.size() <= MaxBoxCharacters) return Text;
  return Text.substr(0, MaxBoxCharacters) + "\x85";  // the ellipsis of Windows-1252
}

}  // namespace launcher::support
