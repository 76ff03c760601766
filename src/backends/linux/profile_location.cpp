#include "backends/linux/profile_location.h"

#include <sys/stat.h>

#include <exception>

namespace launcher::backends::linux_system {

namespace fs = std::filesystem;

namespace {

constexpr const char* ProfileFileName = "Zelk_Run.ini";

// Creates Folder and the folders above it that are missing, each private to the user. A
// failure shows later, when the store cannot be written.
void CreateFolders(const fs::path& Folder) {
  fs::path Path;
  for (const fs::path& Part : Folder) {
    Path /= Part;
    ::mkdir(Path.c_str(), 0700);
  }
}

}  // namespace

fs::path ProfileFilePath(const TUserEnvironment& Environment) {
  if (const auto Folder = Environment.ConfigHome()) {
    CreateFolders(*Folder);
    return *Folder / ProfileFileName;
  }
  const fs::path Private = Environment.PrivateTempFolder();
  try {
    EnsurePrivateFolder(Private);
  } catch (const std::exception&) {
    // A folder that another user controls is not used. No file can ever exist below
    // /dev/null: the store reads as empty and its writes fail.
    return fs::path("/dev/null") / ProfileFileName;
  }
  return Private / ProfileFileName;
}

}  // namespace launcher::backends::linux_system
