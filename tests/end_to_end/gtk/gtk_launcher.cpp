/*
 * Builds a throwaway folder tree, then starts programs whose environment points into it. The
 * constructor must finish the tree first, since the environment, logs and disc paths are all
 * derived from FRoot. MenuDiscPlace adds the installed tool's folder and script and returns the
 * paths that describe the disc. Start and StartInSandbox share Environment but differ in working
 * directory, and each numbers its logs with its own counter.
 */
#include "gtk_launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "recording_script.h"

namespace launcher::end_to_end {

namespace fs = std::filesystem;

TGtkLauncher::TGtkLauncher(const fs::path& LauncherProgram) {
  std::string Pattern = (fs::temp_directory_path() / "launcher-e2e-XXXXXX").string();
  // mkdtemp replaces the X's in Pattern itself, so Pattern holds the real folder name only after
  // this call.
  if (::mkdtemp(Pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // Resolved here so that paths built from FRoot agree with PathName, which resolves symbolic
  // links too.
  FRoot = fs::canonical(Pattern);
  for (const char* Folder : {"home", "config", "cache", "data", "bin", "disc", "logs", "tmp"})
    fs::create_directory(FRoot / Folder);
  // The runtime folder must be the user's alone, as a session's is.
  fs::create_directory(FRoot / "runtime");
  // Replacing sets the mode to exactly 0700, whatever the umask left at creation.
  fs::permissions(FRoot / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  WriteRecordingScript(FRoot / "bin" / "xdg-open", OpenedDocuments());
  const fs::path Copy = DiscFolder() / "Launcher";
  fs::copy_file(LauncherProgram, Copy);
  fs::permissions(Copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

TGtkLauncher::~TGtkLauncher() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code Ignored;
  fs::remove_all(FRoot, Ignored);
}

TMenuDisc::TPlace TGtkLauncher::MenuDiscPlace() {
  TMenuDisc::TPlace Place;
  Place.Disc = DiscFolder();
  Place.LogFolder = LogFolder();
  Place.EarlierStorageFile = EarlierStorageFile();
  Place.ToolFolder = FRoot / "Installed Tool";
  // The folder must exist for its file system, and so its drive, to be known.
  fs::create_directory(Place.ToolFolder);
  Place.ToolWindowsFolder = WindowsPath(Place.ToolFolder);
  Place.ToolProgram = "tool.sh";
  Place.ToolRecord = FRoot / "tool.txt";
  WriteRecordingScript(Place.ToolFolder / Place.ToolProgram, Place.ToolRecord);
  return Place;
}

std::string TGtkLauncher::PathName(const fs::path& HostPath) const {
  // The weak form also accepts a path whose last parts do not exist yet.
  return fs::weakly_canonical(HostPath).string();
}

TProgramRecord TGtkLauncher::ReadRecord(const fs::path& Path) const {
  return ReadScriptRecord(Path);
}

std::optional<std::string> TGtkLauncher::WindowsPath(const fs::path& HostPath) {
  struct stat Root {};
  struct stat Path {};
  if (::stat("/", &Root) != 0 || ::stat(HostPath.c_str(), &Path) != 0) return std::nullopt;
  // Different device numbers mean another file system than the root's, so C: would be the wrong
  // letter.
  if (Root.st_dev != Path.st_dev) return std::nullopt;
  // For example, /tmp/a/../Installed Tool becomes C:\tmp\Installed Tool: normalised first, then
  // each slash is turned.
  std::string Text = "C:" + fs::absolute(HostPath).lexically_normal().string();
  for (char& Character : Text) {
    if (Character == '/') Character = '\\';
  }
  return Text;
}

std::vector<std::string> TGtkLauncher::Environment(const std::string& DisplayName) const {
  std::vector<std::string> Result = {
      "DISPLAY=" + DisplayName,
      "HOME=" + (FRoot / "home").string(),
      "XDG_CONFIG_HOME=" + (FRoot / "config").string(),
      "XDG_RUNTIME_DIR=" + (FRoot / "runtime").string(),
      "XDG_CACHE_HOME=" + (FRoot / "cache").string(),
      "XDG_DATA_HOME=" + (FRoot / "data").string(),
      "TMPDIR=" + TemporaryFolder().string(),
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
    // A variable with an empty value is left out altogether.
    if (const std::string Value = InheritedVariable(Name); !Value.empty())
      Result.push_back(std::string(Name) + "=" + Value);
  }
  return Result;
}

std::unique_ptr<TChildProcess> TGtkLauncher::Start(const std::string& DisplayName,
                                                   const std::vector<std::string>& Arguments) {
  TChildSpec Spec;
  Spec.Program = Launcher();
  Spec.Arguments = Arguments;
  Spec.Environment = Environment(DisplayName);
  Spec.WorkingDirectory = Disc();
  // Counting up before use gives launcher-1.log, then launcher-2.log, so a second launcher in one
  // test keeps the first one's log.
  Spec.LogFile = LogFolder() / ("launcher-" + std::to_string(++FLaunchers) + ".log");
  return std::make_unique<TChildProcess>(Spec);
}

std::unique_ptr<TChildProcess> TGtkLauncher::StartInSandbox(
    const fs::path& Program, const std::string& DisplayName,
    const std::vector<std::string>& Arguments) {
  TChildSpec Spec;
  Spec.Program = Program;
  Spec.Arguments = Arguments;
  Spec.Environment = Environment(DisplayName);
  // Erases by whole value: with an empty name the entry is exactly "DISPLAY=", so it matches and
  // the variable is absent rather than empty.
  if (DisplayName.empty()) std::erase(Spec.Environment, "DISPLAY=");
  Spec.WorkingDirectory = Elsewhere();
  Spec.LogFile = LogFolder() /
                 (Program.filename().string() + "-" + std::to_string(++FSandboxPrograms) + ".log");
  return std::make_unique<TChildProcess>(Spec);
}

}  // namespace launcher::end_to_end
