/*
 * Describes wine processes as child specs and runs such specs to their end. WineCommand fills a
 * spec with the environment and identity of its context; RunToCompletion starts it, waits, and
 * turns a timeout or a non-zero status into an exception that names the log. The environment is
 * built from nothing, so the harness's own variables reach wine only where they are passed on by
 * name.
 */
#include "wine_commands.h"

#include <stdexcept>

namespace launcher::end_to_end {

std::vector<std::string> WineEnvironment(const TWineContext& Context,
                                         const std::string& DisplayName) {
  const std::string Debug = InheritedVariable("WINEDEBUG");
  std::vector<std::string> Result = {
      "WINEPREFIX=" + Context.Prefix.string(),
      "WINEDEBUG=" + (Debug.empty() ? std::string("-all") : Debug),
      "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d",
      "HOME=" + Context.Home.string(),
      "PATH=/usr/bin:/bin",
      "LC_ALL=C.UTF-8",
  };
  // The wineserver keeps its socket under the temporary folder: the harness looks for it there.
  if (const std::string Folder = InheritedVariable("TMPDIR"); !Folder.empty())
    Result.push_back("TMPDIR=" + Folder);
  for (const char* Name : {"USER", "LOGNAME"}) {
    // The context's user name wins over the harness's own; when both are empty the variable is
    // left out.
    const std::string Value =
        Context.User.Name.empty() ? InheritedVariable(Name) : Context.User.Name;
    if (!Value.empty()) Result.push_back(std::string(Name) + "=" + Value);
  }
  if (!Context.Architecture.empty()) Result.push_back("WINEARCH=" + Context.Architecture);
  if (!DisplayName.empty()) Result.push_back("DISPLAY=" + DisplayName);
  return Result;
}

TChildSpec WineCommand(const TWineContext& Context, const std::filesystem::path& Program,
                       const std::vector<std::string>& Arguments,
                       const std::filesystem::path& LogFile) {
  TChildSpec Spec;
  Spec.Program = Program;
  Spec.Arguments = Arguments;
  // No display name is given, so these processes get no DISPLAY.
  Spec.Environment = WineEnvironment(Context);
  Spec.LogFile = LogFile;
  Spec.User = Context.User.Identity;
  return Spec;
}

void RunToCompletion(const TChildSpec& Spec, std::chrono::seconds Timeout) {
  TChildProcess Child(Spec);
  const std::optional<int> Status = Child.WaitForExit(Timeout);
  std::string Command = Spec.Program.filename().string();
  // Joined for the messages only: arguments with spaces are not quoted here, while the child gets
  // them as separate items.
  for (const std::string& Argument : Spec.Arguments) Command += " " + Argument;
  const std::string Log = Spec.LogFile.string();
  // No status means the timeout passed, which must be ruled out before Status is dereferenced.
  if (!Status) throw std::runtime_error(Command + " did not end in time, see " + Log);
  if (*Status != 0)
    throw std::runtime_error(Command + " failed with status " + std::to_string(*Status) + ", see " +
                             Log);
}

void RequireProgram(const std::filesystem::path& Program, const char* Package) {
  if (!std::filesystem::exists(Program))
    throw std::runtime_error(Program.string() + " is missing: install the package " + Package);
}

}  // namespace launcher::end_to_end
