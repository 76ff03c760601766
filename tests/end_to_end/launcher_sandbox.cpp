/*
 * Builds a throwaway folder tree in which a copy of the launcher runs with home, configuration,
 * cache and data folders of its own. The constructor lays out the tree, and Environment points a
 * child process at it, with the sandbox's bin folder first in PATH so that the recording xdg-open
 * is found before the system's. StartLauncher joins that environment to the disc folder and a log.
 * The destructor deletes the tree, so logs and records have to be read before then.
 */
#include "launcher_sandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "text_files.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& Path, const std::string& Text) {
  std::ofstream Out(Path, std::ios::binary);
  Out << Text;
  if (!Out) throw std::runtime_error("cannot write " + Path.string());
}

// A path in single quotes for sh; the folders of a sandbox hold no single quote.
std::string Quoted(const fs::path& Path) { return "'" + Path.string() + "'"; }

}  // namespace

TLauncherSandbox::TLauncherSandbox(const fs::path& LauncherProgram) {
  std::string Pattern = (fs::temp_directory_path() / "launcher-e2e-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the string has to be writable and holds the real folder
  // name afterwards.
  if (::mkdtemp(Pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // Resolves symbolic links, so that paths built from the root compare equal to what a script's
  // "pwd -P" records.
  FRoot = fs::canonical(Pattern);
  for (const char* Folder : {"home", "config", "cache", "data", "bin", "disc", "logs"})
    fs::create_directory(FRoot / Folder);
  // The runtime folder must be the user's alone, as a session's is.
  fs::create_directory(FRoot / "runtime");
  fs::permissions(FRoot / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  WriteRecordingProgram(FRoot / "bin" / "xdg-open", OpenedDocuments());
  fs::copy_file(LauncherProgram, Launcher());
  fs::permissions(Launcher(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
}

TLauncherSandbox::~TLauncherSandbox() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code Ignored;
  fs::remove_all(FRoot, Ignored);
}

std::optional<std::string> TLauncherSandbox::WindowsPath(const fs::path& HostPath) {
  struct stat Root {};
  struct stat Path {};
  if (::stat("/", &Root) != 0 || ::stat(HostPath.c_str(), &Path) != 0) return std::nullopt;
  // Drive C: stands for the root file system, so a path on another device, such as a separately
  // mounted /tmp, has no Windows form here. On the same device "/tmp/a/tool" becomes
  // "C:\tmp\a\tool".
  if (Root.st_dev != Path.st_dev) return std::nullopt;
  std::string Text = "C:" + fs::absolute(HostPath).lexically_normal().string();
  for (char& Character : Text) {
    if (Character == '/') Character = '\\';
  }
  return Text;
}

std::vector<std::string> TLauncherSandbox::Environment(const std::string& DisplayName) const {
  std::vector<std::string> Result = {
      "DISPLAY=" + DisplayName,
      "HOME=" + (FRoot / "home").string(),
      "XDG_CONFIG_HOME=" + (FRoot / "config").string(),
      "XDG_RUNTIME_DIR=" + (FRoot / "runtime").string(),
      "XDG_CACHE_HOME=" + (FRoot / "cache").string(),
      "XDG_DATA_HOME=" + (FRoot / "data").string(),
      "PATH=" + (FRoot / "bin").string() + ":/usr/local/bin:/usr/bin:/bin",
      "LC_ALL=C.UTF-8",
      "GDK_BACKEND=x11",
      // No accessibility bus, settings daemon or sound server: nothing outside the sandbox.
      "NO_AT_BRIDGE=1",
      "GSETTINGS_BACKEND=memory",
      "SDL_AUDIODRIVER=dummy",
  };
  // A sanitizer build's settings reach the launcher as they reach the test.
  for (const char* Name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const std::string Value = InheritedVariable(Name); !Value.empty())
      Result.push_back(std::string(Name) + "=" + Value);
  }
  return Result;
}

std::unique_ptr<TChildProcess> TLauncherSandbox::StartLauncher(
    const std::string& DisplayName, const std::vector<std::string>& Arguments) {
  TChildSpec Spec;
  Spec.Program = Launcher();
  Spec.Arguments = Arguments;
  Spec.Environment = Environment(DisplayName);
  Spec.WorkingDirectory = Disc();
  // The counter rises before use: the first launcher writes launcher-1.log, and a second one in
  // the same sandbox gets its own file.
  Spec.LogFile = LogFolder() / ("launcher-" + std::to_string(++FLaunchers) + ".log");
  return std::make_unique<TChildProcess>(Spec);
}

std::string TLauncherSandbox::Logs() const { return ReadLogs(LogFolder()); }

void WriteRecordingProgram(const fs::path& Path, const fs::path& Record) {
  const fs::path Part = Record.string() + ".part";
  // The quoted "$@" keeps an argument with spaces on one line, and && renames the part file only
  // after the recording succeeded, so a test waiting for Record to exist never reads half of it.
  WriteText(Path,
            "#!/bin/sh\n{ pwd -P; for Argument in \"$@\"; do printf '%s\\n' \"$Argument\"; "
            "done; } > " +
                Quoted(Part) + " && mv " + Quoted(Part) + " " + Quoted(Record) + "\n");
  fs::permissions(Path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

}  // namespace launcher::end_to_end
