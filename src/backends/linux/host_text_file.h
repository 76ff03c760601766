#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace launcher::backends::linux_system {

// The bytes of a host file read to its end (the kernel's tables report no size), as they are;
// nothing when it cannot be opened. A read error ends the text where it happened. Read with
// the system's calls rather than a file stream: streams bring the C++ runtime's locales into
// the Launcher, which links that runtime into itself.
std::optional<std::string> ReadHostText(const std::filesystem::path& File);

}  // namespace launcher::backends::linux_system
