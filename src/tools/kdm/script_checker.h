#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace launcher::tools {

// One thing a script will do wrong when it runs (an error) or may do wrong (a warning), at a
// line of its file (counted from 1).
struct TCheckFinding {
  enum class TSeverity { Warning, Error };
  int Line = 0;
  TSeverity Severity = TSeverity::Error;
  std::string Message;
  // The column (counted from 1) where the fault starts on its line; 0 for the whole line.
  int Column = 0;
  // A short, stable name of the kind of fault (such as "unknown-command"), for tools that
  // group, filter or link findings.
  std::string Rule;
};

// Reads the script text as the launcher reads it and reports its faults, in line order. The
// files that the script loads are looked for, and opened, in the disc's root folder
// DiscFolder.
std::vector<TCheckFinding> CheckScript(std::string_view Text,
                                       const std::filesystem::path& DiscFolder);

}  // namespace launcher::tools
