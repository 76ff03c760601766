#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace launcher::end_to_end {

// The programs of wine that the tests start, each directly with its argument vector.
inline constexpr const char* WineProgram = "/usr/bin/wine";
inline constexpr const char* WineServerProgram = "/usr/bin/wineserver";
inline constexpr const char* WineBootProgram = "/usr/bin/wineboot";

// The whole environment of a wine process of a test: its prefix and home, no debug output
// unless the test's own WINEDEBUG asks for some, no offer to install Mono or Gecko, and the X
// display when DisplayName (":N") is given; no menu entries are made for the desktop. Nothing of
// the user's own wine or home is reached.
std::vector<std::string> WineEnvironment(const std::filesystem::path& Prefix,
                                         const std::filesystem::path& Home,
                                         const std::string& DisplayName = {});

// Runs Program with Arguments to its end; throws, naming LogFile, when it fails or is still
// running after Timeout (it is then ended).
void RunToCompletion(const std::filesystem::path& Program,
                     const std::vector<std::string>& Arguments,
                     const std::vector<std::string>& Environment,
                     const std::filesystem::path& LogFile, std::chrono::seconds Timeout);

// Fails with a message that says which package to install when Program is missing.
void RequireProgram(const std::filesystem::path& Program, const char* Package);

}  // namespace launcher::end_to_end
