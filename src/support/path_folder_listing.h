#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace launcher::support {

// A folder listing made of a file system's Find and FolderKey on whole paths, for a file system
// that has no faster way to walk a tree.
class TPathFolderListing final : public platform::TFolderListing {
 public:
  // The folder Path names (a trailing backslash or none); nothing when it has no key.
  static std::unique_ptr<platform::TFolderListing> Open(platform::TFileSystem& Files,
                                                        const std::string& Path);

  TPathFolderListing(platform::TFileSystem& Files, std::string Folder,
                     const platform::TFolderKey& Key)
      : FFiles(Files), FFolder(std::move(Folder)), FKey(Key) {}

  platform::TFolderKey Key() const override { return FKey; }
  const std::vector<platform::TFileEntry>& Entries() override;
  std::unique_ptr<platform::TFolderListing> OpenSubfolder(std::size_t Index) override;

 private:
  platform::TFileSystem& FFiles;
  std::string FFolder;  // with its trailing backslash
  platform::TFolderKey FKey;
  bool FListed = false;
  std::vector<platform::TFileEntry> FEntries;
};

}  // namespace launcher::support
