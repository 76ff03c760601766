#pragma once

#include <cstdint>
#include <string>

#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

// Reads the file that File has open, from where it stands to its end. Path names it in the
// errors: platform::EFileError "Cannot read file" for a failed read, "File too large" when the
// file is, or grows while it is read, beyond MaxSize bytes. SizeHint is its size at the open.
std::string ReadOpenFileWhole(HANDLE File, const std::string& Path, std::uint64_t SizeHint,
                              std::uint64_t MaxSize);

}  // namespace launcher::backends::win32
