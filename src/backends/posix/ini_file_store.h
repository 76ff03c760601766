#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "backends/posix/storage_lock.h"
#include "platform/profile_store.h"

namespace launcher::backends::posix {

// The storage file kept as a Windows-style profile (.ini) at one host path.
//
// Its text is read and changed by the profile rules of support/profile_text.h: a write changes
// only the line of its key (or adds one line, or one section with its line), and every other byte
// of the file stays as it was. Several launchers may share the file: writes are serialised by the
// storage lock on "<path>.lock" (TStorageLock), read the file fresh under that lock and replace
// it atomically (temporary file, fsync, rename, fsync of the folder), so concurrent writes all
// land and a crash leaves either the old or the new file; the temporary files of writers that
// were killed halfway are removed by the first write of the next store. A write that cannot take
// the lock within the lock timeout fails. Reads take no lock. A file larger than
// MaxProfileFileBytes is neither read nor replaced, and a write that would make the file larger is
// refused. A write through a symbolic link someone else made or to a file that is read-only is
// refused too (WritableTarget, stored_file.h). On Windows (kdm.exe) the file is replaced by
// MoveFileEx, without the owner, the mode or a sync of the folder, which Windows files do not have
// (stored_file_windows.cpp).
class TIniFileStore final : public platform::TProfileStore {
 public:
  // A write waits this long for a lock another process holds; real writes hold it for
  // milliseconds.
  static constexpr std::chrono::milliseconds kLockTimeout{5000};

  explicit TIniFileStore(std::filesystem::path Path,
                         std::chrono::milliseconds LockTimeout = kLockTimeout);

  std::optional<std::string> ReadString(const std::string& Section,
                                        const std::string& Key) override;

  // Returns false, leaving the file alone, when the names or the value cannot be stored in a
  // way that reads back: any of them holding a line break or a NUL, a key holding '=' or
  // starting with ';' or '[', an empty key, or a section holding ']'.
  bool WriteString(const std::string& Section, const std::string& Key,
                   const std::string& Value) override;

  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
  std::chrono::milliseconds FLockTimeout;
  TStorageLock::TPendingWaits FPendingWaits;
  bool FLeftoversRemoved = false;
};

}  // namespace launcher::backends::posix
