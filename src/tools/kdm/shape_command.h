#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

namespace launcher::tools {

// `kdm shape MASK OUT`: turns a mask picture, read the way the launcher reads pictures, into a
// region record for LOADSHAPE: the window keeps exactly the mask's pure-white pixels.
class TShapeCommand {
 public:
  explicit TShapeCommand(CLI::App& Parent);

  bool Chosen() const { return FCommand->parsed(); }
  // Writes the record; 0 when done, 1 when the mask cannot be read or decoded, its shape does
  // not fit in a record, or the record cannot be written.
  int Execute(std::ostream& Out, std::ostream& Err) const;

 private:
  CLI::App* FCommand;
  std::string FMask;
  std::string FOutput;
};

}  // namespace launcher::tools
