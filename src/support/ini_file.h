#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/profile_store.h"
#include "support/storage_lock.h"

namespace launcher::support {

// The storage file kept as a Windows-style profile (.ini) at one host path.
//
// Reading follows the Windows profile rules: section and key names compare without regard to
// ASCII case and are trimmed of spaces and tabs, as are values; a value wrapped in one pair of
// double quotes loses that pair; lines starting with ';' are comments; the first occurrence of
// a section, and of a key within it, wins. Text is bytes, never converted.
//
// A write changes only the line of its key (or adds one line, or one section with its line);
// every other byte of the file stays as it was, and added lines use the file's own line ending
// (CRLF for a new file). Several launchers may share the file: writes are serialised by the
// storage lock on "<path>.lock" (TStorageLock), read the file fresh under that lock and replace
// it atomically (temporary file, fsync, rename, fsync of the folder), so concurrent writes all
// land and a crash leaves either the old or the new file; the temporary files of writers that
// were killed halfway are removed by the first write of the next store. A write that cannot take
// the lock within the lock timeout fails. Reads take no lock. A file larger than
// MaxProfileFileBytes is neither read nor replaced, and a write that would make the file larger is
// refused.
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

}  // namespace launcher::support
