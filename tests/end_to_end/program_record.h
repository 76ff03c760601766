#pragma once

#include <optional>
#include <string>
#include <vector>

namespace launcher::end_to_end {

// What a recording program, started in place of a disc's program or a document's opener, wrote
// down about its start: the folder it ran in, its command line where the desktop hands one over
// (Windows; a Linux program gets only its argument vector), and its arguments.
struct TProgramRecord {
  std::string Folder;
  std::optional<std::string> CommandLine;
  std::vector<std::string> Arguments;
};

}  // namespace launcher::end_to_end
