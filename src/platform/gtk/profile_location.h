#pragma once

#include <filesystem>

#include "platform/gtk/user_environment.h"

namespace launcher::platform::gtk {

// The host path of the storage file Zelk_Run.ini: in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), which is created (mode 0700) when it is missing. Without
// a home folder it is kept in the user's private folder in the temporary folder. The store
// itself is support::TIniFileStore on this path.
std::filesystem::path ProfileFilePath(const TUserEnvironment& Environment);

}  // namespace launcher::platform::gtk
