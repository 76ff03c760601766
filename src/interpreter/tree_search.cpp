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
  const std::unique_ptr<platform::TFolderListing> Listing = FFiles.OpenFolder(Root);
  if (!Listing) return false;
  FVolume = Listing->Key().Volume;
  return WalkFolder(Root, *Listing, Name, OnFile);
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

bool TTreeSearch::WalkFolder(const std::string& Folder, platform::TFolderListing& Listing,
                             const std::string& Name,
                             const std::function<bool(const std::string& Path)>& OnFile) {
  const platform::TFolderKey Key = Listing.Key();
  if (Key.Volume != FVolume || FWalking.count(Key) != 0 || Skipped(Folder, Key)) return false;
  const TWalkingGuard Walking(FWalking, Key);
  const std::vector<platform::TFileEntry>& Entries = Listing.Entries();
  for (std::size_t Index = 0; Index < Entries.size(); ++Index) {
    const platform::TFileEntry& Entry = Entries[Index];
    if (Entry.Directory) {
      const std::unique_ptr<platform::TFolderListing> Subfolder = Listing.OpenSubfolder(Index);
      if (Subfolder && WalkFolder(Folder + Entry.Name + "\\", *Subfolder, Name, OnFile)) {
        return true;
      }
    } else if (support::SameTextAscii(Entry.Name, Name) && OnFile(Folder + Entry.Name)) {
      return true;
    }
  }
  return false;
}

}  // namespace launcher::interpreter
