#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace launcher::end_to_end {

// The lines of a file, without their line ends (LF or CR LF); empty when it is missing.
std::vector<std::string> ReadLines(const std::filesystem::path& Path);

// The value of Key in [Section] of an INI-layout file, or nothing.
std::optional<std::string> ReadIniValue(const std::filesystem::path& Path,
                                        const std::string& Section, const std::string& Key);

// Every file of LogFolder, each after a line with its name, for a failure's message.
std::string ReadLogs(const std::filesystem::path& LogFolder);

}  // namespace launcher::end_to_end
