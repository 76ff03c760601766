#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace launcher::tools {

// `kdm pack OUT FILE...`: writes a compound file holding the files in the order given. Each
// entry is named by its file's last path component, or by NAME in `NAME=FILE` (split at the
// first "="; NAME may hold backslashes for folders). OUT is written beside itself first and
// then renamed over, so it is either the old file or the whole new one.
class TPackCommand {
 public:
  explicit TPackCommand(CLI::App& Parent);

  bool Chosen() const { return FCommand->parsed(); }
  // 0 when written; 1 when a file cannot be read or OUT cannot be written; 2 for a name that
  // Windows-1252 cannot hold, an empty name, a name given twice (without regard to ASCII case:
  // the later entry could never be found) and a container past 2147483647 bytes.
  int Execute(std::ostream& Out, std::ostream& Err) const;

 private:
  CLI::App* FCommand;
  std::string FOutput;
  std::vector<std::string> FFiles;
};

}  // namespace launcher::tools
