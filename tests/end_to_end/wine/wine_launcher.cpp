/*
 * Turns host paths into the drive paths that programs under wine see, by comparing path text alone
 * with the folders behind C: and D:, and passes program records to the Windows reader.
 */
#include "wine_launcher.h"

#include <stdexcept>
#include <utility>

#include "windows_program_record.h"

namespace launcher::end_to_end {

namespace fs = std::filesystem;

std::string TWineLauncher::PathName(const fs::path& HostPath) const {
  const fs::path Path = HostPath.lexically_normal();
  for (const auto& [Drive, Root] :
       {std::pair("C:", FSandbox.Prefix().DriveC()), std::pair("D:", FSandbox.ServedDisc())}) {
    const fs::path Relative = Path.lexically_relative(Root);
    // With root /p/drive_c, /p/disc/a becomes ../disc/a and is skipped, while /p/drive_c/x/y
    // becomes x/y and then C:\x\y.
    if (Relative.empty() || *Relative.begin() == "..") continue;
    std::string Name = Drive;
    // A drive's root keeps its backslash: D:\.
    if (Relative == ".") return Name + "\\";
    for (const fs::path& Part : Relative) Name += "\\" + Part.string();
    return Name;
  }
  throw std::invalid_argument("no drive of the prefix shows " + HostPath.string());
}

TProgramRecord TWineLauncher::ReadRecord(const fs::path& Path) const {
  return ReadWindowsProgramRecord(Path);
}

}  // namespace launcher::end_to_end
