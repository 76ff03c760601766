/*
 * Searches folder trees recursively, telling folders apart by key as well as by path. Walk
 * resolves the root and fixes the volume, then WalkFolder tests each folder against that volume,
 * the current path and the skip lists before listing it. A true from OnFile unwinds all levels at
 * once. The skip lists, which Skip alone fills, outlast a walk; the path set does not.
 */
#include "interpreter/tree_search.h"

#include "support/shell_paths.h"
#include "support/text_helpers.h"

namespace launcher::interpreter {

namespace {

// Takes a folder off the walk's path however its walk ends.
class TWalkingGuard {
 public:
  TWalkingGuard(std::set<platform::TFolderKey>& Walking, const platform::TFolderKey& Key)
      : FWalking(Walking), FKey(Key) {
    FWalking.insert(FKey);
  }
  // A copy would erase the key when destroyed, while the folder is still being walked.
  TWalkingGuard(const TWalkingGuard&) = delete;
  TWalkingGuard& operator=(const TWalkingGuard&) = delete;
  ~TWalkingGuard() { FWalking.erase(FKey); }

 private:
  std::set<platform::TFolderKey>& FWalking;
  platform::TFolderKey FKey;
};

}  // namespace

bool TTreeSearch::Walk(const std::string& Folder, const std::string& Name,
                       const std::function<bool(const std::string& Path)>& OnFile) {
  const std::string Root = support::AddTrailingBackslash(Folder);
  const auto Key = FFiles.FolderKey(Root);
  if (!Key) return false;
  // Must be set before WalkFolder, whose first test compares each folder's volume with it.
  FVolume = Key->Volume;
  return WalkFolder(Root, *Key, Name, OnFile);
}

void TTreeSearch::Skip(const std::string& Folder) {
  const std::string Root = support::AddTrailingBackslash(Folder);
  // The name is kept even when no key can be had, so the folder is still skipped by path.
  FSkippedNames.push_back(Root);
  // The same folder under another name (a link, another case on the host) is skipped too.
  if (const auto Key = FFiles.FolderKey(Root)) FSkippedKeys.insert(*Key);
}

bool TTreeSearch::Skipped(const std::string& Folder, const platform::TFolderKey& Key) const {
  if (FSkippedKeys.count(Key) != 0) return true;
  for (const std::string& Name : FSkippedNames) {
    if (support::SameTextAscii(Name, Folder)) return true;
  }
  return false;
}

bool TTreeSearch::WalkFolder(const std::string& Folder, const platform::TFolderKey& Key,
                             const std::string& Name,
                             const std::function<bool(const std::string& Path)>& OnFile) {
  // Tested before the guard exists: a guard made for a folder already on the path would erase the
  // outer walk's entry on return.
  if (Key.Volume != FVolume || FWalking.count(Key) != 0 || Skipped(Folder, Key)) return false;
  const TWalkingGuard Walking(FWalking, Key);
  for (const platform::TFileEntry& Entry : FFiles.Find(Folder + "*.*")) {
    if (Entry.Name == "." || Entry.Name == "..") continue;
    if (Entry.Directory) {
      const std::string Subfolder = Folder + Entry.Name + "\\";
      const auto SubfolderKey = FFiles.FolderKey(Subfolder);
      if (SubfolderKey && WalkFolder(Subfolder, *SubfolderKey, Name, OnFile)) return true;
    } else if (support::SameTextAscii(Entry.Name, Name) && OnFile(Folder + Entry.Name)) {
      return true;
    }
  }
  return false;
}

}  // namespace launcher::interpreter
