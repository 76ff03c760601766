#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

namespace launcher::tools {

// `kdm pack OUT FILE...` (being written).
class TPackCommand {
 public:
  explicit TPackCommand(CLI::App& Parent);

  bool Chosen() const { return FCommand->parsed(); }
  int Execute(std::ostream& Out, std::ostream& Err) const;

 private:
  CLI::App* FCommand;
};

}  // namespace launcher::tools
