#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "backends/posix/storage_lock.h"

namespace launcher::backends::posix {

// On Windows the lock is the lock file opened with every kind of sharing denied: no other
// process can open it until the holder's handle closes, which it does however the process
// ends. Such an open cannot wait in the system, so the attempt retries until the time runs
// out; no wait is ever left pending.
TStorageLock TStorageLock::Take(const std::filesystem::path& LockPath,
                                std::chrono::milliseconds Timeout, TPendingWaits&) {
  const auto Deadline = std::chrono::steady_clock::now() + Timeout;
  for (;;) {
    const int Fd = ::_wsopen(LockPath.c_str(), _O_RDONLY | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                             _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (Fd >= 0) return TStorageLock(Fd);
    // Another holder shows as a denied access; anything else will not pass by waiting.
    if (errno != EACCES || std::chrono::steady_clock::now() >= Deadline) {
      return TStorageLock(-1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TStorageLock::TStorageLock(TStorageLock&& Other) noexcept : FFd(std::exchange(Other.FFd, -1)) {}

TStorageLock::~TStorageLock() {
  if (FFd >= 0) ::_close(FFd);
}

}  // namespace launcher::backends::posix
