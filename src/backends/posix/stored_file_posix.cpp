#include "backends/posix/stored_file.h"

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
#include "support/profile_text.h"

namespace launcher::backends::posix {

namespace {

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

}  // namespace

TFileContent ReadWholeFile(const std::filesystem::path& Path) {
  TFileContent Result;
  struct stat Info {};
  // Without blocking, so that a FIFO in the store's place cannot hang the launcher; it is then
  // refused as not being a regular file.
  TFileDescriptor File(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!File.IsOpen()) {
    if (errno == ENOENT) Result.FStatus = TReadStatus::Missing;
    return Result;
  }
  if (::fstat(File.Get(), &Info) != 0 || !S_ISREG(Info.st_mode)) return Result;
  if (Info.st_size > support::MaxProfileFileBytes) return Result;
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

std::optional<std::filesystem::path> WritableTarget(const std::filesystem::path& Path) {
  struct stat Info {};
  if (::lstat(Path.c_str(), &Info) != 0) {
    if (errno == ENOENT) return Path;  // a new store, made by the write
    return std::nullopt;
  }
  std::filesystem::path Target = Path;
  if (S_ISLNK(Info.st_mode)) {
    const uid_t User = ::geteuid();
    if (Info.st_uid != User) return std::nullopt;
    std::error_code Error;
    // Every link on the way resolved: the rename then lands on the file itself, and a link that
    // leads nowhere is refused rather than making a file where it points.
    Target = std::filesystem::canonical(Path, Error);
    if (Error || ::stat(Target.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode) ||
        Info.st_uid != User)
      return std::nullopt;
  }
  if ((Info.st_mode & 0222) == 0) return std::nullopt;
  if (::faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) != 0) return std::nullopt;
  return Target;
}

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

bool ReplaceStoredFile(const std::filesystem::path& Target, std::string_view Bytes) {
  // The file replaced, whose owner and mode the new one keeps. The caller holds the writers'
  // lock, so this is the file it has just read.
  struct stat OldInfo {};
  const struct stat* Old =
      ::stat(Target.c_str(), &OldInfo) == 0 && S_ISREG(OldInfo.st_mode) ? &OldInfo : nullptr;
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

}  // namespace launcher::backends::posix
