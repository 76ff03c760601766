#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

namespace launcher::tools {

// `kdm list CONTAINER`: one line per entry of a compound file, its size in bytes and its name
// in UTF-8, then a line with the total.
class TListCommand {
 public:
  explicit TListCommand(CLI::App& Parent);

  bool Chosen() const { return FCommand->parsed(); }
  // 0 when listed; 1 when the container cannot be read or is malformed (the entries before the
  // fault are listed, the fault goes to Err).
  int Execute(std::ostream& Out, std::ostream& Err) const;

 private:
  CLI::App* FCommand;
  std::string FContainer;
};

}  // namespace launcher::tools
