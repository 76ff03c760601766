#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

namespace launcher::tools {

// `kdm autorun DISC_FOLDER [--force] [--label LABEL]`: writes the disc's autorun.inf into the
// folder (see ComposeAutorunInf). One that is there is kept unless --force.
class TAutorunCommand {
 public:
  explicit TAutorunCommand(CLI::App& Parent);

  bool Chosen() const { return FCommand->parsed(); }
  // 0 when written; 1 when the folder has no launcher to name (or several), autorun.inf exists
  // and --force is not given, or it cannot be written.
  int Execute(std::ostream& Out, std::ostream& Err) const;

 private:
  CLI::App* FCommand;
  std::string FFolder;
  std::string FLabel;
  bool FForce = false;
};

}  // namespace launcher::tools
