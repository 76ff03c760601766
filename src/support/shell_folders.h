#pragma once

#include <cstdint>
#include <string>

#include "platform/shell.h"

namespace launcher::support {

// The special folders the launcher asks the shell for, by their one-byte ids.
enum TSpecialFolderId : std::uint8_t {
  sfWindows = 0,
  sfUserPrograms = 7,
  sfAllUsersPrograms = 8,
  sfStartMenu = 11,
  sfProgramFiles = 15,
};

// The folder of a special-folder id (0 to 15) with a backslash at its end, or empty when the
// system has none and for every other id. Program files falls back to "\Program Files\" on
// the drive of the Windows folder.
std::string GetSpecialFolder(platform::TShell& Shell, std::uint8_t Id);

}  // namespace launcher::support
