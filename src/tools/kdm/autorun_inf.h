#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace launcher::tools {

// A disc folder for which no autorun.inf can be made; the message says why.
class EAutorunRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The preferred launcher among several programs at the root of a disc.
inline constexpr const char* PreferredLauncher = "Launcher.exe";

// The autorun.inf already at the root of Folder, whatever the case of its name.
std::optional<std::filesystem::path> ExistingAutorunInf(const std::filesystem::path& Folder);

// The autorun.inf of a disc, in Windows-1252 with CRLF line ends: `open` names the one .exe at
// the root of Folder (PreferredLauncher among several), `icon` an .ico at the root (the one
// named as the launcher first, else the first by name) when there is one, `label` the label and
// `action` the text AutoPlay shows for the launcher. Throws EAutorunRefused when the root has no
// .exe, several and none of them PreferredLauncher, or a name or label that Windows-1252 or an
// autorun.inf line cannot hold.
std::string ComposeAutorunInf(const std::filesystem::path& Folder, const std::string& Label);

}  // namespace launcher::tools
