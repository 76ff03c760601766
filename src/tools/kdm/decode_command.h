#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

namespace launcher::tools {

// `kdm decode PICTURE OUT.png`: decodes a picture the way the launcher does (JPEG when the
// name ends in ".jpg" in any case, a Windows bitmap otherwise) and saves its pixels as a PNG.
class TDecodeCommand {
 public:
  explicit TDecodeCommand(CLI::App& Parent);

  bool Chosen() const { return FCommand->parsed(); }
  // Decodes and saves; 0 when done, 1 when the picture cannot be read or decoded or the PNG
  // cannot be written.
  int Execute(std::ostream& Out, std::ostream& Err) const;

 private:
  CLI::App* FCommand;
  std::string FPicture;
  std::string FOutput;
};

}  // namespace launcher::tools
