#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace launcher::interpreter {

// Walks folder trees looking for files of one name, depth first: each folder's entries in the
// order the file system lists them, a subfolder searched as soon as it is listed. Each
// subfolder is opened from its parent's listing (TFileSystem::OpenFolder), never looked up
// again by its whole path.
//
// A walk stays usable on whole drives: a folder that cannot be read is skipped, a folder
// already being walked (reached again through a link or a junction) is not entered again, and
// a walk never leaves the volume it started on. Folders given to Skip, and every folder the
// search has walked from its root, are skipped by later walks of the same search.
class TTreeSearch {
 public:
  explicit TTreeSearch(platform::TFileSystem& Files) : FFiles(Files) {}

  // Calls OnFile with the full path of each file whose name equals Name without regard to
  // ASCII case, until it returns true; true when one did.
  bool Walk(const std::string& Folder, const std::string& Name,
            const std::function<bool(const std::string& Path)>& OnFile);

  // Later walks do not enter Folder (compared without regard to case) or its tree.
  void Skip(const std::string& Folder);

 private:
  bool WalkFolder(const std::string& Folder, platform::TFolderListing& Listing,
                  const std::string& Name,
                  const std::function<bool(const std::string& Path)>& OnFile);
  bool Skipped(const std::string& Folder, const platform::TFolderKey& Key) const;

  platform::TFileSystem& FFiles;
  std::vector<std::string> FSkippedNames;
  std::set<platform::TFolderKey> FSkippedKeys;
  std::set<platform::TFolderKey> FWalking;  // the folders of the current walk's path
  std::uint64_t FVolume = 0;
};

}  // namespace launcher::interpreter
