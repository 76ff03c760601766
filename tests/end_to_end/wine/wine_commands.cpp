#include "wine_commands.h"

#include <stdexcept>

#include "child_process.h"

namespace launcher::end_to_end {

std::vector<std::string> WineEnvironment(const std::filesystem::path& Prefix,
                                         const std::filesystem::path& Home,
                                         const std::string& DisplayName) {
  const std::string Debug = InheritedVariable("WINEDEBUG");
  std::vector<std::string> Result = {
      "WINEPREFIX=" + Prefix.string(),
      "WINEDEBUG=" + (Debug.empty() ? std::string("-all") : Debug),
      "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d",
      "HOME=" + Home.string(),
      "PATH=/usr/bin:/bin",
      "LC_ALL=C.UTF-8",
  };
  // The wineserver keeps its socket under the temporary folder: the harness looks for it there.
  for (const char* Name : {"TMPDIR", "USER", "LOGNAME"}) {
    if (const std::string Value = InheritedVariable(Name); !Value.empty())
      Result.push_back(std::string(Name) + "=" + Value);
  }
  if (!DisplayName.empty()) Result.push_back("DISPLAY=" + DisplayName);
  return Result;
}

void RunToCompletion(const std::filesystem::path& Program,
                     const std::vector<std::string>& Arguments,
                     const std::vector<std::string>& Environment,
                     const std::filesystem::path& LogFile, std::chrono::seconds Timeout) {
  TChildSpec Spec;
  Spec.Program = Program;
  Spec.Arguments = Arguments;
  Spec.Environment = Environment;
  Spec.LogFile = LogFile;
  TChildProcess Child(Spec);
  const std::optional<int> Status = Child.WaitForExit(Timeout);
  std::string Command = Program.filename().string();
  for (const std::string& Argument : Arguments) Command += " " + Argument;
  if (!Status) throw std::runtime_error(Command + " did not end in time, see " + LogFile.string());
  if (*Status != 0)
    throw std::runtime_error(Command + " failed with status " + std::to_string(*Status) + ", see " +
                             LogFile.string());
}

void RequireProgram(const std::filesystem::path& Program, const char* Package) {
  if (!std::filesystem::exists(Program))
    throw std::runtime_error(Program.string() + " is missing: install the package " + Package);
}

}  // namespace launcher::end_to_end
