#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <utility>

#include "backends/posix/file_descriptor.h"
#include "backends/posix/host_file.h"

namespace launcher::backends::posix {

namespace {

std::string Quoted(const std::string& Path) { return "\"" + Path + "\""; }

// Non-blocking, so that a FIFO on the way cannot hang the open; it is then refused as not being
// a regular file. Reads use pread at a position of their own or read to the end, so
// O_NONBLOCK never matters for them.
int OpenForReading(const std::filesystem::path& Host) {
  return ::open(Host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

// A regular file read at a position of its own. POSIX cannot deny writes to others, so the size
// is asked of the file each time rather than remembered from the open.
class TPosixInputFile final : public platform::TInputFile {
 public:
  // Owns Fd (closed with the object, also when it is -1); Path names the file in messages.
  TPosixInputFile(int Fd, std::string Path) : FFile(Fd), FPath(std::move(Path)) {}

  std::int64_t Size() const override {
    struct stat Status {};
    if (::fstat(FFile.Get(), &Status) != 0) {
      throw platform::EFileError("Cannot read file " + Quoted(FPath));
    }
    return static_cast<std::int64_t>(Status.st_size);
  }

  std::int64_t Position() const override { return FPosition; }

  void Seek(std::int64_t Position) override {
    if (Position < 0 || Position > Size()) {
      throw platform::EFileError("Cannot seek to " + std::to_string(Position) + " in file " +
                                 Quoted(FPath));
    }
    FPosition = Position;
  }

  std::size_t Read(void* Buffer, std::size_t Count) override {
    auto* Bytes = static_cast<char*>(Buffer);
    std::size_t Done = 0;
    while (Done < Count) {
      // One call reads at most what ssize_t can report.
      const std::size_t Chunk = std::min<std::size_t>(Count - Done, std::size_t{1} << 30);
      const ssize_t Got = ::pread(FFile.Get(), Bytes + Done, Chunk, static_cast<off_t>(FPosition));
      if (Got < 0) {
        if (errno == EINTR) {
          continue;
        }
        throw platform::EFileError("Cannot read file " + Quoted(FPath));
      }
      if (Got == 0) {
        break;  // the end of the file
      }
      Done += static_cast<std::size_t>(Got);
      FPosition += Got;
    }
    return Done;
  }

 private:
  TFileDescriptor FFile;
  std::string FPath;
  std::int64_t FPosition = 0;
};

// Folders this deep in a walk are listed and then closed, so that a deep chain of folders cannot
// use up the process's descriptors; their subfolders open by their whole path instead.
constexpr int KeptOpenDepth = 64;

// Non-blocking as OpenForReading; a folder only.
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// Closes a folder's listing.
struct TListingCloser {
  void operator()(DIR* Listing) const { ::closedir(Listing); }
};

class TPosixHostFolder final : public THostFolder {
 public:
  // Takes Fd, an open folder.
  TPosixHostFolder(int Fd, const struct stat& Status, std::filesystem::path Host, int Depth)
      : FListing(::fdopendir(Fd)),
        FKey{static_cast<std::uint64_t>(Status.st_dev), static_cast<std::uint64_t>(Status.st_ino)},
        FHost(std::move(Host)),
        FDepth(Depth) {
    if (!FListing) ::close(Fd);
  }

  platform::TFolderKey Key() const override { return FKey; }

  std::vector<THostEntry> Entries() override {
    std::vector<THostEntry> Result;
    if (!FListing) return Result;
    ::rewinddir(FListing.get());
    while (const dirent* Entry = ::readdir(FListing.get())) {
      const char* Name = Entry->d_name;
      if (Name[0] == '.' && (Name[1] == '\0' || (Name[1] == '.' && Name[2] == '\0'))) continue;
      Result.push_back({Name, IsFolder(*Entry)});
    }
    if (FDepth >= KeptOpenDepth) FListing.reset();
    return Result;
  }

  std::unique_ptr<THostFolder> OpenSubfolder(const std::string& Name) override {
    std::filesystem::path Host = FHost / Name;
    const int Fd = FListing ? ::openat(::dirfd(FListing.get()), Name.c_str(), FolderFlags)
                            : ::open(Host.c_str(), FolderFlags);
    return Opened(Fd, std::move(Host), FDepth + 1);
  }

  // The folder Fd names, or nothing (Fd closed) when it is none.
  static std::unique_ptr<THostFolder> Opened(int Fd, std::filesystem::path Host, int Depth) {
    if (Fd < 0) return nullptr;
    struct stat Status {};
    if (::fstat(Fd, &Status) != 0 || !S_ISDIR(Status.st_mode)) {
      ::close(Fd);
      return nullptr;
    }
    return std::make_unique<TPosixHostFolder>(Fd, Status, std::move(Host), Depth);
  }

 private:
  // The listing tells the kind of most entries; a link, or an entry of a file system that does
  // not tell, is looked up.
  bool IsFolder(const dirent& Entry) const {
    if (Entry.d_type == DT_DIR) return true;
    if (Entry.d_type != DT_LNK && Entry.d_type != DT_UNKNOWN) return false;
    struct stat Status {};
    return ::fstatat(::dirfd(FListing.get()), Entry.d_name, &Status, 0) == 0 &&
           S_ISDIR(Status.st_mode);
  }

  std::unique_ptr<DIR, TListingCloser> FListing;  // none once closed
  platform::TFolderKey FKey;
  std::filesystem::path FHost;
  int FDepth;
};

}  // namespace

std::unique_ptr<THostFolder> OpenHostFolder(const std::filesystem::path& Host) {
  return TPosixHostFolder::Opened(::open(Host.c_str(), FolderFlags), Host, 0);
}

bool IsRegularHostFile(const std::filesystem::path& Host) {
  struct stat Status {};
  return ::stat(Host.c_str(), &Status) == 0 && S_ISREG(Status.st_mode);
}

std::optional<platform::TFolderKey> HostFolderKey(const std::filesystem::path& Host) {
  struct stat Status {};
  if (::stat(Host.c_str(), &Status) != 0 || !S_ISDIR(Status.st_mode)) {
    return std::nullopt;
  }
  return platform::TFolderKey{static_cast<std::uint64_t>(Status.st_dev),
                              static_cast<std::uint64_t>(Status.st_ino)};
}

std::optional<platform::TFileStamp> HostFileStamp(const std::filesystem::path& Host) {
  struct stat Status {};
  if (::stat(Host.c_str(), &Status) != 0 || !S_ISREG(Status.st_mode)) return std::nullopt;
  constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;
  return platform::TFileStamp{
      static_cast<std::uint64_t>(Status.st_dev), static_cast<std::uint64_t>(Status.st_ino),
      static_cast<std::int64_t>(Status.st_size),
      static_cast<std::int64_t>(Status.st_mtim.tv_sec) * NanosecondsPerSecond +
          Status.st_mtim.tv_nsec,
      static_cast<std::int64_t>(Status.st_ctim.tv_sec) * NanosecondsPerSecond +
          Status.st_ctim.tv_nsec};
}

std::string ReadRegularHostFile(const std::filesystem::path& Host, const std::string& Path,
                                std::uintmax_t MaxSize) {
  const TFileDescriptor File(OpenForReading(Host));
  struct stat Status {};
  if (File.Get() < 0 || ::fstat(File.Get(), &Status) != 0 || !S_ISREG(Status.st_mode)) {
    throw platform::EFileError("Cannot open file " + Quoted(Path));
  }
  if (Status.st_size < 0 || static_cast<std::uintmax_t>(Status.st_size) > MaxSize) {
    throw platform::EFileError("File too large: " + Quoted(Path));
  }

  std::string Content;
  Content.reserve(static_cast<std::size_t>(Status.st_size));
  char Buffer[64 * 1024];
  for (;;) {
    const ssize_t Count = ::read(File.Get(), Buffer, sizeof Buffer);
    if (Count < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw platform::EFileError("Cannot read file " + Quoted(Path));
    }
    if (Count == 0) {
      break;
    }
    // The size may grow while the file is read.
    if (Content.size() + static_cast<std::size_t>(Count) > MaxSize) {
      throw platform::EFileError("File too large: " + Quoted(Path));
    }
    Content.append(Buffer, static_cast<std::size_t>(Count));
  }
  return Content;
}

std::unique_ptr<platform::TInputFile> OpenRegularHostFile(const std::filesystem::path& Host,
                                                          const std::string& Path) {
  const int Fd = OpenForReading(Host);
  auto File = std::make_unique<TPosixInputFile>(Fd, Path);
  struct stat Status {};
  if (Fd < 0 || ::fstat(Fd, &Status) != 0 || !S_ISREG(Status.st_mode)) {
    throw platform::EFileError("Cannot open file " + Quoted(Path));
  }
  return File;
}

}  // namespace launcher::backends::posix
