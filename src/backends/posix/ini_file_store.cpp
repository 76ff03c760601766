#include "backends/posix/ini_file_store.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "backends/posix/storage_lock.h"
#include "backends/posix/stored_file.h"
#include "support/profile_text.h"

namespace launcher::backends::posix {

namespace {

std::filesystem::path LockPathOf(const std::filesystem::path& Path) {
  return std::filesystem::path(Path).concat(".lock");
}

}  // namespace

TIniFileStore::TIniFileStore(std::filesystem::path Path, std::chrono::milliseconds LockTimeout)
    : FPath(std::move(Path)), FLockTimeout(LockTimeout) {}

std::optional<std::string> TIniFileStore::ReadString(const std::string& Section,
                                                     const std::string& Key) {
  try {
    // No lock: writers replace the file by rename, so a reader sees either the old or the new
    // content, and a peer that holds the writers' lock cannot stall a read.
    const TFileContent Content = ReadWholeFile(FPath);
    if (Content.FStatus != TReadStatus::Ok) return std::nullopt;
    return support::ReadProfileValue(Content.FBytes, Section, Key);
  } catch (...) {
    return std::nullopt;
  }
}

bool TIniFileStore::WriteString(const std::string& Section, const std::string& Key,
                                const std::string& Value) {
  try {
    if (!support::CanStoreInProfile(Section, Key, Value)) return false;
    const TStorageLock Lock = TStorageLock::Take(LockPathOf(FPath), FLockTimeout, FPendingWaits);
    if (!Lock.IsHeld()) return false;
    // Read under the lock so another launcher's write that just landed is kept.
    const TFileContent Current = ReadWholeFile(FPath);
    if (Current.FStatus == TReadStatus::Failed) return false;  // never replace what we can't read
    const bool Exists = Current.FStatus == TReadStatus::Ok;
    const std::string Updated = support::WriteProfileValue(Current.FBytes, Section, Key, Value);
    if (Exists && Updated == Current.FBytes) return true;
    if (static_cast<std::int64_t>(Updated.size()) > support::MaxProfileFileBytes) return false;
    const std::optional<std::filesystem::path> Target = WritableTarget(FPath);
    if (!Target) return false;
    // A killed writer's leftovers are there from before this launcher began: one look suffices.
    if (!FLeftoversRemoved) {
      RemoveLeftoverTemporaries(*Target);
      FLeftoversRemoved = true;
    }
    return ReplaceStoredFile(*Target, Updated);
  } catch (...) {
    return false;
  }
}

}  // namespace launcher::backends::posix
