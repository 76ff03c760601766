#pragma once

#include <filesystem>
#include <optional>

#include "platform/shell.h"

namespace launcher::backends::headless {

// The target, arguments and working folder of the shortcut file (.lnk) at the host path, as
// stored, never resolved; nothing when it cannot be read as a shortcut. Read by liblnk on
// POSIX systems and by the Windows shell's link object on Windows.
std::optional<platform::TShortcut> ReadShortcutFile(const std::filesystem::path& Host);

}  // namespace launcher::backends::headless
