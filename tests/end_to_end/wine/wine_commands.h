#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "wine_user.h"

namespace launcher::end_to_end {

// The programs of wine that the tests start, each directly with its argument vector.
inline constexpr const char* WineProgram = "/usr/bin/wine";
inline constexpr const char* WineServerProgram = "/usr/bin/wineserver";
inline constexpr const char* WineBootProgram = "/usr/bin/wineboot";

// What every wine process of one prefix shares: the prefix, the home folder and the user that
// runs them.
struct TWineContext {
  std::filesystem::path Prefix;
  std::filesystem::path Home;
  TWineUser User;
  // While a prefix is made (the wineserver included, which takes it from its own environment),
  // the kind of Windows it becomes: WINEARCH, empty for wine's default. A prefix keeps its kind.
  std::string Architecture = {};
};

// The whole environment of a wine process of a test: its prefix and home, its user's name, no
// debug output unless the test's own WINEDEBUG asks for some, no offer to install Mono or
// Gecko, and the X display when DisplayName (":N") is given; no menu entries are made for the
// desktop. Nothing of the user's own wine or home is reached.
std::vector<std::string> WineEnvironment(const TWineContext& Context,
                                         const std::string& DisplayName = {});

// Program with Arguments as a wine process of Context, its output going to LogFile.
TChildSpec WineCommand(const TWineContext& Context, const std::filesystem::path& Program,
                       const std::vector<std::string>& Arguments,
                       const std::filesystem::path& LogFile);

// Runs Spec's program to its end; throws, naming its log file, when it fails or is still
// running after Timeout (it is then ended).
void RunToCompletion(const TChildSpec& Spec, std::chrono::seconds Timeout);

// Fails with a message that says which package to install when Program is missing.
void RequireProgram(const std::filesystem::path& Program, const char* Package);

}  // namespace launcher::end_to_end
