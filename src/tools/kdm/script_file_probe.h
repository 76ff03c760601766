#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backends/posix/posix_file_system.h"

namespace launcher::tools {

// Looks for the files that a script names the way the launcher finds them: in the disc's root
// folder (names without a colon) or as an entry of a compound file there ("pics.dat:logo.bmp").
// Names on a drive ("D:\x.bmp", ":\x.bmp") depend on the machine and are not looked at.
class TScriptFileProbe {
 public:
  explicit TScriptFileProbe(const std::filesystem::path& DiscFolder);

  // Nothing when the file is there (or is not looked at); otherwise what is wrong.
  std::optional<std::string> Problem(const std::string& FileName);
  // The file's bytes as the launcher reads them; nothing when it is not there or not looked at.
  std::optional<std::vector<std::uint8_t>> Read(const std::string& FileName);

 private:
  backends::posix::TPosixFileSystem FFiles;
  std::string FScriptFileName;  // the script as the launcher names it, on its own drive
};

}  // namespace launcher::tools
