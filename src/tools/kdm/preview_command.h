#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

namespace launcher::tools {

// `kdm preview DISC_FOLDER [SCRIPT] [--ini FILE] [--no-reload] [--inspect] [--transcript FILE]`:
// the desktop launcher on the disc folder as if it were an inserted disc (see RunPreviewLauncher):
// a CD-ROM drive of its own, whose root holds the launcher, the disc's identity and its programs.
// On Linux and in kdm.exe (the inspector and the transcript: Linux).
class TPreviewCommand {
 public:
  explicit TPreviewCommand(CLI::App& Parent);

  bool Chosen() const { return FCommand->parsed(); }
  // 0 once the launcher has ended (by itself, or by Ctrl-C, SIGTERM or the console's close); 1 when
  // the folder or the
  // script is refused or the launcher cannot run.
  int Execute(std::ostream& Out, std::ostream& Err) const;

 private:
  CLI::App* FCommand;
  std::string FFolder;
  std::string FScript;
  std::string FIni;
  bool FNoReload = false;
  bool FInspect = false;
  std::string FTranscript;
};

}  // namespace launcher::tools
