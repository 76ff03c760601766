/*
 * Asks the shell for a folder by id and normalises the answer to end in a backslash.
 */
#include "support/shell_folders.h"

#include "support/shell_paths.h"

namespace launcher::support {

std::string GetSpecialFolder(platform::TShell& Shell, std::uint8_t Id) {
  if (Id > sfProgramFiles) return {};
  std::string Folder = Shell.SpecialFolder(Id);
  if (!Folder.empty()) return AddTrailingBackslash(Folder);
  if (Id == sfProgramFiles) {
    // This recursion goes one level deep, because sfWindows never enters this branch.
    const std::string Drive = ExtractFileDrive(GetSpecialFolder(Shell, sfWindows));
    if (!Drive.empty()) return Drive + "\\Program Files\\";
  }
  return {};
}

}  // namespace launcher::support
