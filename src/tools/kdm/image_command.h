#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

namespace launcher::tools {

// `kdm image DISC_FOLDER OUT [--label LABEL] [--autorun] [--windows-folder FOLDER]`: an ISO 9660
// image of the disc folder with Joliet and Rock Ridge names (see MakeDiscImage). With --autorun
// the image holds an autorun.inf made for it (the folder's own one when it has one); the folder
// is not changed. With --windows-folder, Windows sees that folder and Linux DISC_FOLDER.
class TImageCommand {
 public:
  explicit TImageCommand(CLI::App& Parent);

  bool Chosen() const { return FCommand->parsed(); }
  // 0 when the image is written; 1 when the folder, the label or the output is refused or the
  // image cannot be written (then OUT is as it was).
  int Execute(std::ostream& Out, std::ostream& Err) const;

 private:
  CLI::App* FCommand;
  std::string FFolder;
  std::string FOutput;
  std::string FLabel;
  std::string FWindowsFolder;
  bool FAutorun = false;
};

}  // namespace launcher::tools
