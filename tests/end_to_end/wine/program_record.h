#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace launcher::end_to_end {

// What the recording program wrote: the folder it ran in, its command line, its arguments.
struct TProgramRecord {
  std::string Folder;
  std::string CommandLine;
  std::vector<std::string> Arguments;
};

// The record at Path; empty fields when it is missing.
TProgramRecord ReadProgramRecord(const std::filesystem::path& Path);

}  // namespace launcher::end_to_end
