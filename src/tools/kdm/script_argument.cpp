/*
 * Explains to a script author why an argument leads to no runnable script. The launcher's own
 * choice is repeated through ChooseScript and ScriptNamedBy, and the Windows path they settle on
 * is then traced to its host folder. The caller gets ready lines of text, or none when the
 * argument works.
 */
#include "tools/kdm/script_argument.h"

#include <filesystem>

#include "backends/posix/posix_file_system.h"
#include "main/script_choice.h"
#include "support/cp1252.h"
#include "support/shell_paths.h"

namespace launcher::tools {

namespace {

namespace fs = std::filesystem;
using support::Cp1252ToUtf8;

// A host path as an author would type it: no "." names, no trailing separator.
std::string HostText(const fs::path& Path) {
  fs::path Normal = Path.lexically_normal();
  // A normalised "disc/." is "disc/", which has no file name, so its parent "disc" is taken. The
  // root is kept as it is.
  if (!Normal.has_filename() && Normal != Normal.root_path()) Normal = Normal.parent_path();
  return Normal.string();
}

// Where the Windows path Script is on the host, or why it is nowhere.
std::string WhereOnTheHost(const backends::posix::TPosixFileSystem& Files,
                           const std::string& Script) {
  // The size test comes first, so that an empty or one-character name is never indexed at 1.
  const char Letter = Script.size() >= 2 && Script[1] == ':' ? Script[0] : '\0';
  if (Letter == '\0') return "it names no file on a drive";
  const std::string DriveName = std::string(1, Letter) + ":";
  const backends::posix::TDrive* Drive = Files.Drives().Find(Letter);
  if (Drive == nullptr) return "drive " + DriveName + " is not mapped (see --drive)";
  if (Drive->HostRoot.empty()) return "drive " + DriveName + " has no medium";
  std::string Where = "drive " + DriveName + " is the host folder " + HostText(Drive->HostRoot);
  if (const std::optional<fs::path> Host = Files.ToHostPath(Script)) {
    // The error code keeps is_directory from throwing; a failed query counts as no folder.
    std::error_code Ignored;
    Where += ", so that is " + HostText(*Host) +
             (fs::is_directory(*Host, Ignored) ? ", a folder" : ", which does not exist");
  }
  return Where;
}

}  // namespace

std::vector<std::string> MissingScriptMessage(const backends::posix::TDriveTable& Drives,
                                              const std::string& ExeName,
                                              const std::string& Argument) {
  backends::posix::TPosixFileSystem Files(Drives);
  if (!main::ChooseScript(Files, ExeName, {Argument}).empty()) return {};
  const std::string Named = main::ScriptNamedBy(ExeName, Argument);
  const std::string Full = Files.FullWindowsPath(Named);
  // When no full path can be formed, the name itself is shown and judged instead.
  const std::string Script = Full.empty() ? Named : Full;
  std::string HowItIsRead =
      "the argument \"" + Cp1252ToUtf8(Argument) + "\" is read as a Windows path";
  // Without a colon the argument names no drive, so the launcher's folder decides the result and
  // has to be shown.
  if (Argument.find(':') == std::string::npos) {
    HowItIsRead += " relative to the launcher's folder, " +
                   Cp1252ToUtf8(support::AddTrailingBackslash(support::ExtractFilePath(ExeName))) +
                   " (see --exe)";
  }
  return {"no script " + Cp1252ToUtf8(Script) + ": " + HowItIsRead, WhereOnTheHost(Files, Script),
          "name the script as the launcher sees the disc (such as launcher.kdm beside the "
          "launcher), with --drive mapping the disc's folder"};
}

}  // namespace launcher::tools
