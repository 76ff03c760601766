/*
 * Decides whether a path names a file from the first entry a directory search returns.
 */
#include "main/file_exists_by_find.h"

namespace launcher::main {

bool FileExistsByFind(platform::TFileSystem& Files, const std::string& Path) {
  std::vector<platform::TFileEntry> Entries = Files.Find(Path);
  return !Entries.empty() && !Entries.front().Directory;
}

}  // namespace launcher::main
