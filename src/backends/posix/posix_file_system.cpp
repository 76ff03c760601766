#include "backends/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "backends/posix/file_descriptor.h"
#include "backends/posix/wildcard.h"
#include "support/cp1252.h"
#include "support/text_helpers.h"

namespace launcher::backends::posix {

namespace fs = std::filesystem;

namespace {

// A host name for one Windows-1252 component; nothing if it could step out of its folder.
std::optional<std::string> HostNameOf(std::string_view Component) {
  std::string Name = support::Cp1252ToUtf8(Component);
  if (Name.empty() || Name == "." || Name == ".." || Name.find('/') != Name.npos ||
      Name.find('\0') != Name.npos) {
    return std::nullopt;
  }
  return Name;
}

// The Windows-1252 form of a host name, nothing when the name does not survive the round
// trip (a character Windows-1252 lacks, or bytes that are not UTF-8).
std::optional<std::string> WindowsNameOf(const std::string& HostName) {
  std::string Name = support::Utf8ToCp1252(HostName);
  if (support::Cp1252ToUtf8(Name) != HostName) {
    return std::nullopt;
  }
  return Name;
}

// The entry of Folder that Name refers to: Name itself when it exists as written, else the
// lowest entry equal to it without regard to ASCII case.
std::optional<std::string> FindEntryName(const fs::path& Folder, const std::string& Name) {
  std::error_code Error;
  if (fs::exists(fs::symlink_status(Folder / Name, Error))) {
    return Name;
  }
  std::optional<std::string> Best;
  fs::directory_iterator It(Folder, Error);
  for (; !Error && It != fs::directory_iterator(); It.increment(Error)) {
    std::string Candidate = It->path().filename().string();
    if (support::SameTextAscii(Candidate, Name) && (!Best || Candidate < *Best)) {
      Best = std::move(Candidate);
    }
  }
  return Best;
}

bool IsDirectory(const fs::path& Path) {
  std::error_code Error;
  return fs::is_directory(Path, Error);
}

std::string Quoted(const std::string& Path) { return "\"" + Path + "\""; }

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

}  // namespace

TPosixFileSystem::TPosixFileSystem(TDriveTable Drives, const std::string& InitialDirectory)
    : FDrives(std::move(Drives)) {
  if (InitialDirectory.empty()) {
    const auto All = FDrives.Drives();
    if (All.empty()) {
      throw std::invalid_argument("The drive table has no drive");
    }
    FCurrent.Drive = All.front().Letter;
    return;
  }
  const bool Absolute = InitialDirectory.size() >= 3 && InitialDirectory[1] == ':' &&
                        IsSeparator(InitialDirectory[2]);
  const auto Resolved = ResolveWindowsPath(InitialDirectory, FCurrent);
  if (!Absolute || !Resolved || FDrives.Find(Resolved->Drive) == nullptr) {
    throw std::invalid_argument("Not an absolute path on a known drive: " +
                                Quoted(InitialDirectory));
  }
  FCurrent = *Resolved;
}

std::optional<TWindowsPath> TPosixFileSystem::Resolve(const std::string& Path) const {
  return ResolveWindowsPath(Path, FCurrent);
}

std::optional<fs::path> TPosixFileSystem::MapToHost(const TWindowsPath& Path) const {
  const TDrive* Drive = FDrives.Find(Path.Drive);
  // A drive without a host folder is a drive without a medium: nothing on it can be reached.
  if (Drive == nullptr || Drive->HostRoot.empty()) {
    return std::nullopt;
  }
  std::vector<std::string> Names;
  Names.reserve(Path.Components.size());
  fs::path AsWritten = Drive->HostRoot;
  for (const auto& Component : Path.Components) {
    auto Name = HostNameOf(Component);
    if (!Name) {
      return std::nullopt;
    }
    AsWritten /= *Name;
    Names.push_back(std::move(*Name));
  }
  // Most paths exist as written: one look-up then, instead of one for each folder on the way
  // (which would make walking a deep tree cost the cube of its depth).
  std::error_code Error;
  if (fs::exists(fs::symlink_status(AsWritten, Error))) {
    return AsWritten;
  }
  fs::path Host = Drive->HostRoot;
  bool Missing = false;
  for (const std::string& Name : Names) {
    if (!Missing) {
      if (const auto Found = FindEntryName(Host, Name)) {
        Host /= *Found;
        continue;
      }
      Missing = true;
    }
    Host /= Name;
  }
  return Host;
}

std::optional<fs::path> TPosixFileSystem::ToHostPath(const std::string& WindowsPath) const {
  const auto Resolved = Resolve(WindowsPath);
  if (!Resolved) {
    return std::nullopt;
  }
  return MapToHost(*Resolved);
}

std::string TPosixFileSystem::FullWindowsPath(const std::string& Path) const {
  const auto Resolved = Resolve(Path);
  return Resolved ? Resolved->ToString() : std::string();
}

std::vector<platform::TFileEntry> TPosixFileSystem::Find(const std::string& Pattern) {
  std::vector<platform::TFileEntry> Result;
  if (Pattern.empty() || IsSeparator(Pattern.back())) {
    return Result;
  }
  auto Resolved = Resolve(Pattern);
  if (!Resolved || Resolved->Components.empty()) {
    return Result;
  }
  const std::string Last = std::move(Resolved->Components.back());
  Resolved->Components.pop_back();
  const auto Folder = MapToHost(*Resolved);
  if (!Folder) {
    return Result;
  }

  if (!HasWildcard(Last)) {
    const auto Name = HostNameOf(Last);
    if (!Name) {
      return Result;
    }
    if (const auto Found = FindEntryName(*Folder, *Name)) {
      if (const auto WindowsName = WindowsNameOf(*Found)) {
        Result.push_back({*WindowsName, IsDirectory(*Folder / *Found)});
      }
    }
    return Result;
  }

  std::error_code Error;
  fs::directory_iterator It(*Folder, Error);
  for (; !Error && It != fs::directory_iterator(); It.increment(Error)) {
    const auto WindowsName = WindowsNameOf(It->path().filename().string());
    if (WindowsName && MatchesWildcard(Last, *WindowsName)) {
      std::error_code KindError;
      Result.push_back({*WindowsName, It->is_directory(KindError)});
    }
  }
  std::sort(
      Result.begin(), Result.end(),
      [](const platform::TFileEntry& A, const platform::TFileEntry& B) { return A.Name < B.Name; });
  return Result;
}

bool TPosixFileSystem::FileExists(const std::string& Path) const {
  if (HasWildcard(Path)) return false;
  const auto Host = ToHostPath(Path);
  struct stat Status {};
  return Host && ::stat(Host->c_str(), &Status) == 0 && S_ISREG(Status.st_mode);
}

std::string TPosixFileSystem::ReadFile(const std::string& Path) {
  const auto Host = ToHostPath(Path);
  if (!Host) {
    throw platform::EFileError("Cannot open file " + Quoted(Path));
  }
  // Non-blocking, so that a FIFO on the way cannot hang the open; it is then refused as not
  // being a regular file.
  const TFileDescriptor File(::open(Host->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat Status {};
  if (File.Get() < 0 || ::fstat(File.Get(), &Status) != 0 || !S_ISREG(Status.st_mode)) {
    throw platform::EFileError("Cannot open file " + Quoted(Path));
  }
  if (Status.st_size < 0 || static_cast<std::uintmax_t>(Status.st_size) > MaxFileSize) {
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
    if (Content.size() + static_cast<std::size_t>(Count) > MaxFileSize) {
      throw platform::EFileError("File too large: " + Quoted(Path));
    }
    Content.append(Buffer, static_cast<std::size_t>(Count));
  }
  return Content;
}

std::optional<platform::TFolderKey> TPosixFileSystem::FolderKey(const std::string& Path) const {
  const auto Host = ToHostPath(Path);
  struct stat Status {};
  if (!Host || ::stat(Host->c_str(), &Status) != 0 || !S_ISDIR(Status.st_mode)) {
    return std::nullopt;
  }
  return platform::TFolderKey{static_cast<std::uint64_t>(Status.st_dev),
                              static_cast<std::uint64_t>(Status.st_ino)};
}

platform::TDriveKind TPosixFileSystem::DriveKind(char Letter) const {
  const TDrive* Drive = FDrives.Find(Letter);
  return Drive != nullptr ? Drive->Kind : platform::TDriveKind::None;
}

std::uint32_t TPosixFileSystem::SilenceDriveErrors() {
  const std::uint32_t Previous = FDriveErrorsSilenced;
  FDriveErrorsSilenced = 1;
  return Previous;
}

void TPosixFileSystem::RestoreDriveErrors(std::uint32_t Previous) {
  FDriveErrorsSilenced = Previous;
}

std::string TPosixFileSystem::CurrentDirectory() const { return FCurrent.ToString(); }

bool TPosixFileSystem::SetCurrentDirectory(const std::string& Path) {
  const auto Resolved = Resolve(Path);
  if (!Resolved) {
    return false;
  }
  const auto Host = MapToHost(*Resolved);
  if (!Host || !IsDirectory(*Host)) {
    return false;
  }
  FCurrent = *Resolved;
  return true;
}

std::unique_ptr<platform::TInputFile> TPosixFileSystem::OpenRead(const std::string& Path) {
  const auto Host = ToHostPath(Path);
  if (!Host) {
    throw platform::EFileError("Cannot open file " + Quoted(Path));
  }
  // Opened as ReadFile opens: a FIFO cannot hang the open, and is refused with folders and
  // devices. Reads use pread at our own position, so O_NONBLOCK never matters for them.
  const int Fd = ::open(Host->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  auto File = std::make_unique<TPosixInputFile>(Fd, Path);
  struct stat Status {};
  if (Fd < 0 || ::fstat(Fd, &Status) != 0 || !S_ISREG(Status.st_mode)) {
    throw platform::EFileError("Cannot open file " + Quoted(Path));
  }
  return File;
}

}  // namespace launcher::backends::posix
