#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace launcher::backends::linux_system {

// Watches a folder and every folder below it (also those made later) for changes to the files
// in them: made, written and closed, moved in or out, removed. The files editors keep beside the
// one they edit (support::IsEditorCompanion) do not count.
class TFolderWatch {
 public:
  // Throws std::system_error when the system cannot watch the folder.
  explicit TFolderWatch(const std::filesystem::path& Folder);
  ~TFolderWatch();
  TFolderWatch(const TFolderWatch&) = delete;
  TFolderWatch& operator=(const TFolderWatch&) = delete;

  // A descriptor that is readable while changes wait to be taken, for the caller's loop.
  int Descriptor() const { return FDescriptor; }
  // Takes what waits, without blocking; true when a file of the folder changed.
  bool TakeChanges();
  // Changes to File, and to the files beside it that its writer keeps (its name followed by a
  // dot and more: a lock, a temporary copy), do not count: a file of the watcher's own, such as
  // a storage file inside the folder.
  void Ignore(const std::filesystem::path& File);

 private:
  void WatchTree(const std::filesystem::path& Folder);

  int FDescriptor = -1;
  bool Ignored(const std::filesystem::path& Folder, const std::string& Name) const;

  std::map<int, std::filesystem::path> FFolders;  // by watch descriptor
  std::vector<std::filesystem::path> FIgnored;    // absolute, the folder without links
};

}  // namespace launcher::backends::linux_system
