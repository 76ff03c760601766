#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace launcher::backends::linux_system {

// The environment variables that name the user's folders and programs (HOME, the XDG base
// folders, TMPDIR, PATH), held as values so that the services built on them can be given any.
// Relative values of the path variables are ignored, as the XDG rules ask.
struct TUserEnvironment {
  std::map<std::string, std::string> Variables;

  // Every variable of the process; HOME from the password database when it is not set.
  static TUserEnvironment FromProcess();

  // Empty when unset.
  std::string Value(const std::string& Name) const;
  // The variable as an absolute path; nothing when it is unset, empty or relative.
  std::optional<std::filesystem::path> AbsolutePath(const std::string& Name) const;

  std::optional<std::filesystem::path> Home() const;
  // XDG_DATA_HOME, else ~/.local/share.
  std::optional<std::filesystem::path> DataHome() const;
  // XDG_CONFIG_HOME, else ~/.config.
  std::optional<std::filesystem::path> ConfigHome() const;
  // The absolute folders of XDG_DATA_DIRS, else /usr/local/share and /usr/share.
  std::vector<std::filesystem::path> DataDirs() const;
  // TMPDIR, else /tmp.
  std::filesystem::path TempFolder() const;

  // The regular, executable file called Name in the first absolute folder of PATH that has one
  // (/usr/local/bin:/usr/bin:/bin when PATH is unset). Empty and relative entries, which would
  // name the current folder, are skipped. Nothing for a name holding a '/'.
  std::optional<std::filesystem::path> FindProgram(const std::string& Name) const;

  // A folder of this user in the temporary folder: "disc-launcher-<uid>".
  std::filesystem::path PrivateTempFolder() const;
};

// Makes sure Folder is a private folder of this user: creates it (mode 0700, its parent must
// exist) when it is missing, then checks that it is a folder and not a link, that this user
// owns it and that nobody else may write in it. Throws platform::ESystemError saying why not.
void EnsurePrivateFolder(const std::filesystem::path& Folder);

}  // namespace launcher::backends::linux_system
