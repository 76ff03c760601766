#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/shell.h"

namespace launcher::backends::win32 {

// The Windows shell. Open is ShellExecuteA without an owner window (an empty verb is the
// file's default verb; empty parameters and directory are none). Special folders 0, 1 and 14
// are the system's Windows, system and temporary folders, the others its shell folders.
// Shortcuts are read through the shell's link object, which needs COM on the calling thread
// (the platform starts it on the user-interface thread); without COM no shortcut can be read.
class TWin32Shell final : public platform::TShell {
 public:
  std::int32_t Open(const platform::TShellRequest& Request) override;
  std::string SpecialFolder(std::uint8_t Id) override;
  // The target in its short (8.3) form, empty for a link to something that is no file or
  // folder. Resolving never shows the shell's search window and never rewrites the link; a
  // target it cannot find, or that is missing after it, is a failure.
  std::optional<platform::TShortcut> ReadShortcut(const std::string& Path, bool Resolve) override;
};

}  // namespace launcher::backends::win32
