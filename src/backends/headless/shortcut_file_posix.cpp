/*
 * Hands the path to the POSIX shortcut reader and returns its answer unchanged.
 */
#include "backends/headless/shortcut_file.h"
#include "backends/posix/lnk_shortcut.h"

namespace launcher::backends::headless {

std::optional<platform::TShortcut> ReadShortcutFile(const std::filesystem::path& Host) {
  return posix::ReadLnkShortcut(Host);
}

}  // namespace launcher::backends::headless
