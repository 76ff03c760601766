#pragma once

#include <filesystem>

#include "backends/linux/user_environment.h"

namespace launcher::backends::linux_system {

// The host path of the storage file Zelk_Run.ini: in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), which is created (mode 0700) when it is missing. Without
// a home folder it is kept in the user's private folder in the temporary folder. The store
// itself is backends::posix::TIniFileStore on this path.
std::filesystem::path ProfileFilePath(const TUserEnvironment& Environment);

}  // namespace launcher::backends::linux_system
