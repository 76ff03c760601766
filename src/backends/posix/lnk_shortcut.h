#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/shell.h"

namespace launcher::backends::posix {

// A shortcut is a few kilobytes; anything larger is not one, and is refused unread.
inline constexpr std::uintmax_t MaxLnkFileSize = std::uintmax_t{1024} * 1024;

// The target, arguments and working folder of the Windows shortcut file (.lnk) at HostFile,
// in Windows-1252 (a character it cannot hold becomes '?'); a string the shortcut does not
// hold is empty. The target is the local path, else the path on a network share; it is empty
// for a shortcut to something that is not a file (no link information).
// Nothing when the file cannot be opened, is not a regular file, is larger than
// MaxLnkFileSize or is not a valid shortcut. Never blocks on a FIFO or a device.
std::optional<platform::TShortcut> ReadLnkShortcut(const std::filesystem::path& HostFile);

}  // namespace launcher::backends::posix
