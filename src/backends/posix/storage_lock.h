#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

namespace launcher::backends::posix {

// The exclusive lock that serialises the writers of one storage file: an flock on a lock file
// beside it, which is created when missing and never removed or replaced, so every launcher
// locks the same inode. The lock goes with the process however it ends.
//
// Taking it waits at most a time limit, so a process that holds the lock and never lets go
// (stopped, or hostile) costs a write, never a frozen menu. The wait blocks in the kernel on a
// thread of its own rather than polling: a writer that polls loses the race, again and again,
// against one that takes the lock back at once. A wait that runs out is left to finish on its
// thread, which then lets the lock go at once; while such waits are still pending, further
// attempts do not wait at all, so a lock held for good costs a few threads, not one a write.
// On Windows (kdm.exe) the lock is an open of the lock file that denies all sharing, retried
// until the time runs out (storage_lock_windows.cpp).
class TStorageLock {
 public:
  // Waits still pending after their time ran out, shared by the attempts on one file.
  class TPendingWaits {
   public:
    TPendingWaits() : FCount(std::make_shared<std::atomic<int>>(0)) {}

   private:
    friend class TStorageLock;
    std::shared_ptr<std::atomic<int>> FCount;
  };

  // Takes the lock on LockPath within Timeout. Failure (no lock file can be opened, the time
  // ran out) gives a lock that is not held.
  static TStorageLock Take(const std::filesystem::path& LockPath, std::chrono::milliseconds Timeout,
                           TPendingWaits& Pending);

  TStorageLock(TStorageLock&& Other) noexcept;
  TStorageLock& operator=(TStorageLock&&) = delete;
  TStorageLock(const TStorageLock&) = delete;
  TStorageLock& operator=(const TStorageLock&) = delete;
  ~TStorageLock();

  bool IsHeld() const { return FFd >= 0; }

  // Abandoned waits that may still be pending at once before attempts stop waiting.
  static constexpr int kMaxPendingWaits = 4;

 private:
  explicit TStorageLock(int Fd) : FFd(Fd) {}

  int FFd = -1;
};

}  // namespace launcher::backends::posix
