#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "backends/linux/user_environment.h"

namespace launcher::backends::linux_system {

// The host folder that stands for a special-folder id on a freedesktop desktop; nothing where
// it has none (the Windows and system folders, network places, recent documents, Send To, and
// every id above 15). The table is in docs/linux.md.
std::optional<std::filesystem::path> SpecialFolderHostPath(std::uint8_t Id,
                                                           const TUserEnvironment& Environment);

}  // namespace launcher::backends::linux_system
