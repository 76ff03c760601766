#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace launcher::tools {

// `kdm check SCRIPT...`: reads each script as the launcher does and reports, one line each as
// FILE:LINE: error: MESSAGE or FILE:LINE: warning: MESSAGE, what will fail or may go wrong
// when it runs; with --format json or sarif, the same findings as one JSON document or SARIF log.
class TCheckCommand {
 public:
  explicit TCheckCommand(CLI::App& Parent);

  bool Chosen() const { return FCommand->parsed(); }
  // 0 when no script has an error, 1 when one has, 2 when a script cannot be read.
  int Execute(std::ostream& Out, std::ostream& Err) const;

 private:
  CLI::App* FCommand;
  std::vector<std::string> FScripts;
  std::string FFormat = "text";
};

}  // namespace launcher::tools
