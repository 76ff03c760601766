#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace launcher::tools {

// `kdm check [--disc FOLDER] [--werror] [--format text|json|sarif] SCRIPT...`: reads each script as
// the launcher does, opens the files it loads from the disc's folder, and reports, one line each as
// FILE:LINE: error: MESSAGE or FILE:LINE: warning: MESSAGE, what will fail or may go wrong
// when it runs; with --format json or sarif, the same findings as one JSON document or SARIF log.
class TCheckCommand {
 public:
  explicit TCheckCommand(CLI::App& Parent);

  bool Chosen() const { return FCommand->parsed(); }
  // 0 when no script has an error (nor, with --werror, a warning), 1 when one has, 2 when a
  // script cannot be read.
  int Execute(std::ostream& Out, std::ostream& Err) const;

 private:
  CLI::App* FCommand;
  std::vector<std::string> FScripts;
  std::string FFormat = "text";
  std::string FDiscFolder;  // empty: each script's own folder
  bool FWarningsFail = false;
};

}  // namespace launcher::tools
