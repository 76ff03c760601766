#include "backends/posix/storage_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace launcher::backends::posix {

namespace {

bool FlockRetrying(int Fd, int Operation) {
  while (::flock(Fd, Operation) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// What the taking thread and the waiting thread share. Whoever is last to care closes the
// descriptor: the taker when the wait finished in time, the waiter when it was abandoned.
struct TWait {
  std::mutex FMutex;
  std::condition_variable FFinished;
  bool FDone = false;
  bool FLocked = false;
  bool FAbandoned = false;
  int FFd = -1;
};

}  // namespace

TStorageLock TStorageLock::Take(const std::filesystem::path& LockPath,
                                std::chrono::milliseconds Timeout, TPendingWaits& Pending) {
  // Without blocking: a FIFO in the lock file's place must not hang the launcher.
  const int Fd =
      ::open(LockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (Fd < 0) return TStorageLock(-1);
  if (FlockRetrying(Fd, LOCK_EX | LOCK_NB)) return TStorageLock(Fd);
  if (errno != EWOULDBLOCK || Pending.FCount->load() >= kMaxPendingWaits) {
    ::close(Fd);
    return TStorageLock(-1);
  }

  auto Wait = std::make_shared<TWait>();
  Wait->FFd = Fd;
  std::shared_ptr<std::atomic<int>> PendingCount = Pending.FCount;
  try {
    std::thread([Wait, PendingCount] {
      const bool Locked = FlockRetrying(Wait->FFd, LOCK_EX);
      const std::lock_guard Guard(Wait->FMutex);
      Wait->FDone = true;
      Wait->FLocked = Locked;
      if (Wait->FAbandoned) {
        ::close(Wait->FFd);  // lets the lock go at once: nobody wants it any more
        PendingCount->fetch_sub(1);
      } else {
        Wait->FFinished.notify_one();
      }
    }).detach();
  } catch (const std::system_error&) {
    ::close(Fd);
    return TStorageLock(-1);
  }

  std::unique_lock Guard(Wait->FMutex);
  if (Wait->FFinished.wait_for(Guard, Timeout, [&] { return Wait->FDone; })) {
    if (Wait->FLocked) return TStorageLock(Fd);
    ::close(Fd);
    return TStorageLock(-1);
  }
  Wait->FAbandoned = true;
  PendingCount->fetch_add(1);
  return TStorageLock(-1);
}

TStorageLock::TStorageLock(TStorageLock&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}

TStorageLock::~TStorageLock() {
  if (FFd >= 0) ::close(FFd);
}

}  // namespace launcher::backends::posix
