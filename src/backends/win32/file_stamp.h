#pragma once

#include <optional>

#include "backends/win32/windows_api.h"
#include "platform/file_system.h"

namespace launcher::backends::win32 {

// The stamp of the file that Handle has open (volume serial, file index, size, last write and
// change times); nothing for a folder, for what is no file on a disk, or when the system cannot
// tell.
std::optional<platform::TFileStamp> StampOfOpenFile(HANDLE File);

}  // namespace launcher::backends::win32
