#pragma once

#include <filesystem>

namespace launcher::end_to_end {

// An exclusive lock (flock) on a file or a folder, held by this process until the object goes:
// test programs started together take turns at what it guards. A missing file is made; reading
// is all the lock needs.
class TFileLock {
 public:
  explicit TFileLock(const std::filesystem::path& Path);
  ~TFileLock();

  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  int FDescriptor;
};

}  // namespace launcher::end_to_end
