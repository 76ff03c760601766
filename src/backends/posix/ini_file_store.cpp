#include "backends/posix/ini_file_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "backends/posix/file_descriptor.h"
#include "backends/posix/storage_lock.h"
#include "support/profile_text.h"

namespace launcher::backends::posix {

namespace {

std::string LockPathOf(const std::filesystem::path& Path) { return Path.native() + ".lock"; }

enum class TReadStatus { Ok, Missing, Failed };

struct TFileContent {
  TReadStatus FStatus = TReadStatus::Failed;
  std::string FBytes;
  struct stat FInfo {};
};

TFileContent ReadWholeFile(const std::filesystem::path& Path) {
  TFileContent Result;
  // Without blocking, so that a FIFO in the store's place cannot hang the launcher; it is then
  // refused as not being a regular file.
  TFileDescriptor File(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!File.IsOpen()) {
    if (errno == ENOENT) Result.FStatus = TReadStatus::Missing;
    return Result;
  }
  if (::fstat(File.Get(), &Result.FInfo) != 0 || !S_ISREG(Result.FInfo.st_mode)) return Result;
  if (Result.FInfo.st_size > support::MaxProfileFileBytes) return Result;
  char Buffer[65536];
  for (;;) {
    const ssize_t Count = ::read(File.Get(), Buffer, sizeof Buffer);
    if (Count < 0) {
      if (errno == EINTR) continue;
      return Result;
    }
    if (Count == 0) break;
    Result.FBytes.append(Buffer, static_cast<std::size_t>(Count));
    // A file that grew while it was read is held to the limit too.
    if (static_cast<std::int64_t>(Result.FBytes.size()) > support::MaxProfileFileBytes)
      return Result;
  }
  Result.FStatus = TReadStatus::Ok;
  return Result;
}

bool WriteAll(int Fd, std::string_view Bytes) {
  while (!Bytes.empty()) {
    const ssize_t Count = ::write(Fd, Bytes.data(), Bytes.size());
    if (Count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    Bytes.remove_prefix(static_cast<std::size_t>(Count));
  }
  return true;
}

bool FsyncRetrying(int Fd) {
  while (::fsync(Fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& Target) {
  return Target.has_parent_path() ? Target.parent_path() : std::filesystem::path(".");
}

std::string TemporaryPrefix(const std::filesystem::path& Target) {
  return Target.filename().native() + ".tmp.";
}

// Removes the temporary files that writers killed halfway left beside Target. A temporary file's
// name holds its writer's process id; only those of processes that are gone are removed.
void RemoveLeftoverTemporaries(const std::filesystem::path& Target) {
  const std::filesystem::path Folder = FolderOf(Target);
  const std::string Prefix = TemporaryPrefix(Target);
  std::error_code Error;
  for (std::filesystem::directory_iterator Entry(Folder, Error), End; !Error && Entry != End;
       Entry.increment(Error)) {
    const std::string Name = Entry->path().filename().native();
    if (!Name.starts_with(Prefix)) continue;
    const std::string_view Rest = std::string_view(Name).substr(Prefix.size());
    pid_t Writer = 0;
    const auto [DigitsEnd, Status] =
        std::from_chars(Rest.data(), Rest.data() + Rest.size(), Writer);
    if (Status != std::errc() || DigitsEnd == Rest.data() ||
        DigitsEnd == Rest.data() + Rest.size() || *DigitsEnd != '.' || Writer <= 0) {
      continue;
    }
    if (::kill(Writer, 0) != 0 && errno == ESRCH) ::unlink(Entry->path().c_str());
  }
}

// A fresh file next to Target. Created with 0666 so a brand-new store gets the usual
// umask-derived permissions; an existing store's mode is copied over afterwards.
TFileDescriptor CreateTemporary(const std::filesystem::path& Target, std::string& TempPath) {
  static std::atomic<unsigned> Counter{0};
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    TempPath = (Target.parent_path() / TemporaryPrefix(Target)).native() +
               std::to_string(::getpid()) + "." + std::to_string(Counter.fetch_add(1));
    TFileDescriptor Temp(::open(TempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (Temp.IsOpen()) return Temp;
    if (errno != EEXIST) break;  // a leftover of a crashed writer: try the next name
  }
  TempPath.clear();
  return {};
}

void SyncFolder(const std::filesystem::path& Target) {
  TFileDescriptor Dir(::open(FolderOf(Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // Some file systems cannot sync a folder; the rename has happened either way.
  if (Dir.IsOpen()) FsyncRetrying(Dir.Get());
}

// Replaces Target atomically with Bytes. Old is the replaced file's status, if there was one.
bool ReplaceFile(const std::filesystem::path& Target, std::string_view Bytes,
                 const struct stat* Old) {
  std::string TempPath;
  TFileDescriptor Temp = CreateTemporary(Target, TempPath);
  if (!Temp.IsOpen()) return false;
  if (Old != nullptr) {
    // Owner first: changing it may clear set-id bits that the mode then restores. Either may be
    // refused for an unprivileged user; the content matters more than the metadata.
    [[maybe_unused]] const int OwnerResult = ::fchown(Temp.Get(), Old->st_uid, Old->st_gid);
    [[maybe_unused]] const int ModeResult = ::fchmod(Temp.Get(), Old->st_mode & 07777);
  }
  bool Ok = WriteAll(Temp.Get(), Bytes) && FsyncRetrying(Temp.Get());
  Ok = Temp.Close() && Ok;
  Ok = Ok && ::rename(TempPath.c_str(), Target.c_str()) == 0;
  if (!Ok) {
    ::unlink(TempPath.c_str());
    return false;
  }
  SyncFolder(Target);
  return true;
}

// The file to replace: a store reached through a symbolic link is replaced where it lives,
// so the link keeps pointing at the one shared file.
std::optional<std::filesystem::path> ReplacementTarget(const std::filesystem::path& Path) {
  std::error_code Error;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(Path, Error))) return Path;
  std::filesystem::path Resolved = std::filesystem::canonical(Path, Error);
  if (Error) return std::nullopt;
  return Resolved;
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
    const std::optional<std::filesystem::path> Target = ReplacementTarget(FPath);
    if (!Target) return false;
    // A killed writer's leftovers are there from before this launcher began: one look suffices.
    if (!FLeftoversRemoved) {
      RemoveLeftoverTemporaries(*Target);
      FLeftoversRemoved = true;
    }
    return ReplaceFile(*Target, Updated, Exists ? &Current.FInfo : nullptr);
  } catch (...) {
    return false;
  }
}

}  // namespace launcher::backends::posix
