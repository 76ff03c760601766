#pragma once

#include <string>

#include "platform/file_system.h"

namespace launcher::main {

// True when a directory search finds an entry for Path (wildcards act as wildcards) and the
// first entry found is not a folder. Only the directory entry is looked at.
bool FileExistsByFind(platform::TFileSystem& Files, const std::string& Path);

}  // namespace launcher::main
