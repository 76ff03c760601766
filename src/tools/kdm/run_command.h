#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace launcher::tools {

// `kdm run`: the real launcher on the headless platform, its transcript as JSON lines.
class TRunCommand {
 public:
  explicit TRunCommand(CLI::App& Parent);

  bool Chosen() const { return FCommand->parsed(); }
  // The exit statuses of `kdm run`.
  static constexpr int ExitClean = 0;
  static constexpr int ExitShowedFailures = 1;  // an error box or a top-level report
  static constexpr int ExitBadOptions = 2;      // options or a script argument that cannot be used

  // Runs the launcher and tells by the status how the run went.
  int Execute(std::ostream& Out, std::ostream& Err) const;

 private:
  CLI::App* FCommand;
  std::vector<std::string> FDrives;
  std::string FExe = "D:\\Launcher.exe";
  std::string FIni;
  std::string FScreen = "1024x768";
  std::vector<std::string> FAnswers;
  long long FUntil = 5000;
  std::string FEvents;
  std::vector<std::string> FRenders;
  long long FShellResult = 42;
  std::vector<std::string> FSpecialFolders;
  std::vector<std::string> FTaken;
  std::vector<std::string> FArgument;
};

}  // namespace launcher::tools
