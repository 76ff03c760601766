#include "support/path_folder_listing.h"

#include <utility>

#include "support/shell_paths.h"

namespace launcher::support {

std::unique_ptr<platform::TFolderListing> TPathFolderListing::Open(platform::TFileSystem& Files,
                                                                   const std::string& Path) {
  std::string Folder = AddTrailingBackslash(Path);
  const auto Key = Files.FolderKey(Folder);
  if (!Key) return nullptr;
  return std::make_unique<TPathFolderListing>(Files, std::move(Folder), *Key);
}

const std::vector<platform::TFileEntry>& TPathFolderListing::Entries() {
  if (!FListed) {
    FListed = true;
    for (platform::TFileEntry& Entry : FFiles.Find(FFolder + "*.*")) {
      if (Entry.Name != "." && Entry.Name != "..") FEntries.push_back(std::move(Entry));
    }
  }
  return FEntries;
}

std::unique_ptr<platform::TFolderListing> TPathFolderListing::OpenSubfolder(std::size_t Index) {
  const std::vector<platform::TFileEntry>& All = Entries();
  if (Index >= All.size() || !All[Index].Directory) return nullptr;
  return Open(FFiles, FFolder + All[Index].Name);
}

}  // namespace launcher::support
