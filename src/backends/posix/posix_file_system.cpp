/*
 * Answers file queries on Windows-form paths by turning them into host paths under the folder of a
 * drive. A path is first resolved against the current directory FCurrent into a drive and
 * components, then MapToHost turns those into a host path, matching names without regard to ASCII
 * case where needed. The host file helpers then open, read or stat the result. Host names pass
 * back through WindowsNameOf, so callers see only Windows-1252 names. FCurrent is kept in Windows
 * form and mapped again at each use, so no host path is cached between calls.
 */
#include "backends/posix/posix_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "backends/posix/host_file.h"
#include "backends/posix/wildcard.h"
#include "support/cp1252.h"
#include "support/text_helpers.h"

namespace launcher::backends::posix {

namespace fs = std::filesystem;

namespace {

// Host names are UTF-8 here on every host: a path's own narrow form is the ANSI code page on
// Windows.
fs::path HostPathOf(const std::string& Utf8Name) {
  return fs::path(std::u8string(Utf8Name.begin(), Utf8Name.end()));
}

std::string Utf8NameOf(const fs::path& Entry) {
  const std::u8string Name = Entry.filename().u8string();
  return std::string(Name.begin(), Name.end());
}

// A host name for one Windows-1252 component; nothing if it could step out of its folder.
std::optional<std::string> HostNameOf(std::string_view Component) {
  std::string Name = support::Cp1252ToUtf8(Component);
  // A name of ".." would climb out of the folder, a "/" would add a level of its own, and a NUL
  // would cut the path short in system calls. Refusing them here lets MapToHost append each name
  // without further checks.
  if (Name.empty() || Name == "." || Name == ".." || Name.find('/') != Name.npos ||
      Name.find('\0') != Name.npos) {
    return std::nullopt;
  }
  return Name;
}

// The Windows-1252 form of a host name, nothing when the name does not survive the round
// trip (a character Windows-1252 lacks, or bytes that are not UTF-8).
std::optional<std::string> WindowsNameOf(const std::string& HostName) {
  // Most names are ASCII, the same in both.
  if (std::all_of(HostName.begin(), HostName.end(),
                  [](char C) { return static_cast<unsigned char>(C) < 0x80; })) {
    return HostName;
  }
  std::string Name = support::Utf8ToCp1252(HostName);
  // Converting back and comparing catches any loss: "é" is C3 A9 on the host, E9 in Windows-1252
  // and C3 A9 again, so it passes. It also means that two different host names cannot share one
  // Windows name.
  if (support::Cp1252ToUtf8(Name) != HostName) {
    return std::nullopt;
  }
  return Name;
}

// The entry of Folder that Name refers to: Name itself when it exists as written, else the
// lowest entry equal to it without regard to ASCII case.
std::optional<std::string> FindEntryName(const fs::path& Folder, const std::string& Name) {
  std::error_code Error;
  // The link itself is looked at, not its target, so a dangling link still counts as an existing
  // entry.
  if (fs::exists(fs::symlink_status(Folder / HostPathOf(Name), Error))) {
    return Name;
  }
  std::optional<std::string> Best;
  // A folder that is missing or unreadable sets Error, the loop does not run and nothing is found.
  fs::directory_iterator It(Folder, Error);
  for (; !Error && It != fs::directory_iterator(); It.increment(Error)) {
    std::string Candidate = Utf8NameOf(It->path());
    // Keeping the lowest match makes the choice independent of the order the host lists in: for
    // "readme", "README" wins over "Readme" because E (0x45) sorts before e (0x65).
    if (support::SameTextAscii(Candidate, Name) && (!Best || Candidate < *Best)) {
      Best = std::move(Candidate);
    }
  }
  return Best;
}

bool IsDirectory(const fs::path& Path) {
  std::error_code Error;
  // Follows links; a path whose status cannot be read counts as no directory.
  return fs::is_directory(Path, Error);
}

std::string Quoted(const std::string& Path) { return "\"" + Path + "\""; }

// A host folder's entries by their Windows names, in Find's order.
class TDriveFolderListing final : public platform::TFolderListing {
 public:
  explicit TDriveFolderListing(std::unique_ptr<THostFolder> Host) : FHost(std::move(Host)) {}

  platform::TFolderKey Key() const override { return FHost->Key(); }

  const std::vector<platform::TFileEntry>& Entries() override {
    if (!FListed) List();
    return FEntries;
  }

  std::unique_ptr<platform::TFolderListing> OpenSubfolder(std::size_t Index) override {
    // Index counts in the sorted order that List sets up, so the listing must exist before the
    // bounds check, even when Entries was never called.
    if (!FListed) List();
    if (Index >= FEntries.size() || !FEntries[Index].Directory) return nullptr;
    // The host is asked with its own UTF-8 name, since the Windows name may differ from it in
    // bytes.
    std::unique_ptr<THostFolder> Subfolder = FHost->OpenSubfolder(FHostNames[Index]);
    if (!Subfolder) return nullptr;
    return std::make_unique<TDriveFolderListing>(std::move(Subfolder));
  }

 private:
  struct TNamedEntry {
    platform::TFileEntry Entry;
    std::string HostName;
  };

  void List() {
    FListed = true;
    std::vector<TNamedEntry> Named;
    for (THostEntry& Entry : FHost->Entries()) {
      // Names that no Windows path could name are left out, as Find leaves them.
      if (auto WindowsName = WindowsNameOf(Entry.Name)) {
        Named.push_back({{std::move(*WindowsName), Entry.Directory}, std::move(Entry.Name)});
      }
    }
    // Each Windows name is sorted together with its host name, so that the two vectors filled
    // below agree index by index. No two names are equal here, so an unstable sort still gives one
    // fixed order.
    std::sort(Named.begin(), Named.end(), [](const TNamedEntry& A, const TNamedEntry& B) {
      return A.Entry.Name < B.Entry.Name;
    });
    FEntries.reserve(Named.size());
    FHostNames.reserve(Named.size());
    for (TNamedEntry& Entry : Named) {
      FEntries.push_back(std::move(Entry.Entry));
      FHostNames.push_back(std::move(Entry.HostName));
    }
  }

  std::unique_ptr<THostFolder> FHost;
  bool FListed = false;
  std::vector<platform::TFileEntry> FEntries;
  std::vector<std::string> FHostNames;  // of FEntries, by index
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
  // Tested on the raw text, because resolving also accepts relative paths and FCurrent names no
  // drive yet. "D:\" is the shortest form that passes; "D:setup" fails for want of a separator at
  // index 2.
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
    AsWritten /= HostPathOf(*Name);
    Names.push_back(std::move(*Name));
  }
  // Most paths exist as written: one look-up then, instead of one for each folder on the way
  // (which would make walking a deep tree cost the cube of its depth).
  std::error_code Error;
  // Tries the whole path with the names as given.
  if (fs::exists(fs::symlink_status(AsWritten, Error))) {
    return AsWritten;
  }
  fs::path Host = Drive->HostRoot;
  // Once a name is not found, nothing below it can exist, so the remaining names are appended
  // unsearched. With only "setup" on the host, \SETUP\New\a.txt becomes setup/New/a.txt under the
  // drive's host folder.
  bool Missing = false;
  for (const std::string& Name : Names) {
    if (!Missing) {
      if (const auto Found = FindEntryName(Host, Name)) {
        Host /= HostPathOf(*Found);
        continue;
      }
      Missing = true;
    }
    Host /= HostPathOf(Name);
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
  // A pattern such as "D:\." resolves to the drive root, which has no last component to take off
  // and match.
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
    // The entry is reported under the name that was found: "readme.txt" gives "README.TXT" when
    // only that exists.
    if (const auto Found = FindEntryName(*Folder, *Name)) {
      if (const auto WindowsName = WindowsNameOf(*Found)) {
        Result.push_back({*WindowsName, IsDirectory(*Folder / HostPathOf(*Found))});
      }
    }
    return Result;
  }

  std::error_code Error;
  fs::directory_iterator It(*Folder, Error);
  for (; !Error && It != fs::directory_iterator(); It.increment(Error)) {
    const auto WindowsName = WindowsNameOf(Utf8NameOf(It->path()));
    if (WindowsName && MatchesWildcard(Last, *WindowsName)) {
      // A separate error code, so that an entry whose kind cannot be read is listed as a file and
      // does not end the loop, as setting Error would.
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
  // A host file name may contain "*" or "?", which no Windows file name can, so such a path must
  // not reach the host.
  if (HasWildcard(Path)) return false;
  const auto Host = ToHostPath(Path);
  return Host && IsRegularHostFile(*Host);
}

std::string TPosixFileSystem::ReadFile(const std::string& Path) {
  const auto Host = ToHostPath(Path);
  if (!Host) {
    throw platform::EFileError("Cannot open file " + Quoted(Path));
  }
  return ReadRegularHostFile(*Host, Path, MaxFileSize);
}

std::unique_ptr<platform::TFolderListing> TPosixFileSystem::OpenFolder(const std::string& Path) {
  const auto Host = ToHostPath(Path);
  if (!Host) return nullptr;
  std::unique_ptr<THostFolder> Folder = OpenHostFolder(*Host);
  if (!Folder) return nullptr;
  return std::make_unique<TDriveFolderListing>(std::move(Folder));
}

std::optional<platform::TFolderKey> TPosixFileSystem::FolderKey(const std::string& Path) const {
  const auto Host = ToHostPath(Path);
  return Host ? HostFolderKey(*Host) : std::nullopt;
}

std::optional<platform::TFileStamp> TPosixFileSystem::FileStamp(const std::string& Path) const {
  const auto Host = ToHostPath(Path);
  return Host ? HostFileStamp(*Host) : std::nullopt;
}

platform::TDriveKind TPosixFileSystem::DriveKind(char Letter) const {
  // A drive in the table keeps its kind even without a host folder; only a letter that is not in
  // the table gives None.
  const TDrive* Drive = FDrives.Find(Letter);
  return Drive != nullptr ? Drive->Kind : platform::TDriveKind::None;
}

std::uint32_t TPosixFileSystem::SilenceDriveErrors() {
  // The old value is returned so that nested calls unwind: the outer call gets 0 and the inner one
  // 1, and restoring 1 and then 0 ends where it began.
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
  // Set only after every check has passed, so a failed call leaves the current directory as it
  // was.
  FCurrent = *Resolved;
  return true;
}

std::unique_ptr<platform::TInputFile> TPosixFileSystem::OpenRead(const std::string& Path) {
  const auto Host = ToHostPath(Path);
  if (!Host) {
    throw platform::EFileError("Cannot open file " + Quoted(Path));
  }
  // The host path says what to open; the Windows path goes along because errors name the file as
  // the caller wrote it.
  return OpenRegularHostFile(*Host, Path);
}

}  // namespace launcher::backends::posix
