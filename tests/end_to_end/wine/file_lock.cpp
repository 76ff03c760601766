/*
 * Takes a blocking flock when the object is constructed and drops it by closing the descriptor
 * when it is destroyed.
 */
#include "file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace launcher::end_to_end {

namespace {

int OpenForLock(const std::filesystem::path& Path) {
  // O_CREAT fails on a folder: a file is made only when there is nothing.
  const int Descriptor = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (Descriptor >= 0 || errno != ENOENT) return Descriptor;
  // Without O_EXCL, a file that another process makes between the two opens is simply opened.
  return ::open(Path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
}

}  // namespace

TFileLock::TFileLock(const std::filesystem::path& Path) : FDescriptor(OpenForLock(Path)) {
  if (FDescriptor < 0) throw std::system_error(errno, std::generic_category(), Path.string());
  while (::flock(FDescriptor, LOCK_EX) != 0) {
    if (errno != EINTR) {
      // Saved first, since close may change errno; the destructor does not run when the
      // constructor throws.
      const int Error = errno;
      ::close(FDescriptor);
      throw std::system_error(Error, std::generic_category(), Path.string());
    }
  }
}

TFileLock::~TFileLock() { ::close(FDescriptor); }

}  // namespace launcher::end_to_end
