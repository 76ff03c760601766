/*
 * Turns the core's file questions into calls of the A functions, checking paths for NUL before the
 * system sees them. Whole reads and opened files share one way of opening, which accepts disk
 * files only and throws EFileError on failure, while the queries report failure through an empty
 * or false result. Folder listings are built on top of this object by TPathFolderListing. The
 * error mode and the current directory belong to the whole process, so changing them here affects
 * its other threads too.
 */
#include "backends/win32/win32_file_system.h"

#include <algorithm>
#include <utility>

#include "backends/win32/file_stamp.h"
#include "backends/win32/owned_handle.h"
#include "backends/win32/whole_file.h"
#include "backends/win32/win32_input_file.h"
#include "backends/win32/windows_api.h"
#include "support/path_folder_listing.h"

namespace launcher::backends::win32 {

namespace {

bool HasNul(const std::string& Text) { return Text.find('\0') != std::string::npos; }

std::string Quoted(const std::string& Path) { return "\"" + Path + "\""; }

// A search handle of FindFirstFileA, closed with the object.
class TFindHandle {
 public:
  explicit TFindHandle(HANDLE Handle) : FHandle(Handle) {}
  // A copy would close the same search twice.
  TFindHandle(const TFindHandle&) = delete;
  TFindHandle& operator=(const TFindHandle&) = delete;
  ~TFindHandle() {
    // A search handle needs FindClose, not CloseHandle; a failed search leaves
    // INVALID_HANDLE_VALUE, which must not be closed.
    if (Valid()) FindClose(FHandle);
  }
  HANDLE Get() const { return FHandle; }
  bool Valid() const { return FHandle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE FHandle;
};

// A file on disk opened for reading, others allowed to read only; nothing (an invalid
// handle) for anything else: a folder, a device or a pipe could not be read as a file, and a
// read from a console or a pipe could wait for ever.
TOwnedHandle OpenFileForReading(const std::string& Path, DWORD Flags) {
  if (HasNul(Path)) return {};
  // A folder already fails to open here, because FILE_FLAG_BACKUP_SEMANTICS is not among the
  // flags. The open also fails while another handle has the file open for writing, as only reading
  // is shared.
  TOwnedHandle File(CreateFileA(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | Flags, nullptr));
  // Consoles and pipes can open successfully, so the type of the handle has to tell them from disk
  // files.
  if (!File.Valid() || GetFileType(File.Get()) != FILE_TYPE_DISK) return {};
  return File;
}

}  // namespace

std::vector<platform::TFileEntry> TWin32FileSystem::Find(const std::string& Pattern) {
  std::vector<platform::TFileEntry> Result;
  if (Pattern.empty() || HasNul(Pattern)) return Result;
  WIN32_FIND_DATAA Data{};
  const TFindHandle Search(FindFirstFileA(Pattern.c_str(), &Data));
  if (!Search.Valid()) return Result;
  do {
    const std::string Name = Data.cFileName;
    // In a do-while loop, continue goes to the condition, so the search still moves on to the next
    // entry.
    if (Name == "." || Name == "..") continue;
    Result.push_back({Name, (Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(Search.Get(), &Data));
  return Result;
}

bool TWin32FileSystem::FileExists(const std::string& Path) const {
  // A path with a wildcard is a pattern for Find and never names a single file.
  if (Path.empty() || HasNul(Path) || Path.find_first_of("*?") != std::string::npos) return false;
  const DWORD Attributes = GetFileAttributesA(Path.c_str());
  return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string TWin32FileSystem::ReadFile(const std::string& Path) {
  const TOwnedHandle File = OpenFileForReading(Path, FILE_FLAG_SEQUENTIAL_SCAN);
  LARGE_INTEGER Size{};
  // The size is asked only of a valid handle; either failure counts as a file that cannot be
  // opened.
  if (!File.Valid() || !GetFileSizeEx(File.Get(), &Size)) {
    throw platform::EFileError("Cannot open file " + Quoted(Path));
  }
  // QuadPart is signed: a negative value would become a huge unsigned size, so it is held at 0 or
  // above.
  return ReadOpenFileWhole(File.Get(), Path,
                           static_cast<std::uint64_t>(std::max<LONGLONG>(Size.QuadPart, 0)),
                           static_cast<std::uint64_t>(MaxFileSize));
}

std::unique_ptr<platform::TInputFile> TWin32FileSystem::OpenRead(const std::string& Path) {
  // Callers may seek anywhere in this file, so no hint of front-to-back reading is given.
  TOwnedHandle File = OpenFileForReading(Path, 0);
  if (!File.Valid()) throw platform::EFileError("Cannot open file " + Quoted(Path));
  return std::make_unique<TWin32InputFile>(std::move(File), Path);
}

std::unique_ptr<platform::TFolderListing> TWin32FileSystem::OpenFolder(const std::string& Path) {
  return support::TPathFolderListing::Open(*this, Path);
}

std::optional<platform::TFolderKey> TWin32FileSystem::FolderKey(const std::string& Path) const {
  if (Path.empty() || HasNul(Path)) return std::nullopt;
  // Only a handle with backup semantics can stand for a folder; it asks for no access to the
  // content and lets everyone else do anything meanwhile.
  const TOwnedHandle Folder(CreateFileA(
      Path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION Information{};
  // Backup semantics open plain files as well, so the directory attribute decides whether there is
  // a key.
  if (!Folder.Valid() || !GetFileInformationByHandle(Folder.Get(), &Information) ||
      (Information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return std::nullopt;
  }
  // The index comes in two 32-bit halves, and the high one is widened before the shift, since
  // shifting a 32-bit value by 32 is undefined. High 2 and low 5 give 2 * 4294967296 + 5 =
  // 8589934597.
  return platform::TFolderKey{
      Information.dwVolumeSerialNumber,
      (std::uint64_t{Information.nFileIndexHigh} << 32) | std::uint64_t{Information.nFileIndexLow}};
}

std::optional<platform::TFileStamp> TWin32FileSystem::FileStamp(const std::string& Path) const {
  if (Path.empty() || HasNul(Path)) return std::nullopt;
  // Asking for attributes only, and sharing everything, lets a file be stamped while another
  // program is writing it. Without backup semantics a folder does not open and gets no stamp.
  const TOwnedHandle File(CreateFileA(Path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
  return File.Valid() ? StampOfOpenFile(File.Get()) : std::nullopt;
}

platform::TDriveKind TWin32FileSystem::DriveKind(char Letter) const {
  if (Letter >= 'a' && Letter <= 'z') Letter = static_cast<char>(Letter - 'a' + 'A');
  if (Letter < 'A' || Letter > 'Z') return platform::TDriveKind::None;
  // Bit 0 stands for A, bit 1 for B and so on: 'd' becomes 'D' and tests bit 3, the value 8.
  if ((GetLogicalDrives() & (DWORD{1} << (Letter - 'A'))) == 0) return platform::TDriveKind::None;
  const char Root[] = {Letter, ':', '\\', '\0'};
  const UINT Type = GetDriveTypeA(Root);
  if (Type == DRIVE_NO_ROOT_DIR) return platform::TDriveKind::None;
  // Comes after the check for a root, so the chosen letter still gives None while the drive shows
  // no folder. With no letter chosen the comparison is false for every drive.
  if (FCdRomDrive == Letter) return platform::TDriveKind::CdRom;
  switch (Type) {
    case DRIVE_REMOVABLE:
      return platform::TDriveKind::Removable;
    case DRIVE_FIXED:
      return platform::TDriveKind::Fixed;
    case DRIVE_REMOTE:
      return platform::TDriveKind::Remote;
    case DRIVE_CDROM:
      return platform::TDriveKind::CdRom;
    case DRIVE_RAMDISK:
      return platform::TDriveKind::RamDisk;
    default:
      return platform::TDriveKind::Unknown;
  }
}

std::uint32_t TWin32FileSystem::SilenceDriveErrors() {
  const UINT Previous = GetErrorMode();
  // SetErrorMode replaces the whole mode, so the flags already set are passed in again. Nested
  // calls must be restored in reverse order, each with the value it returned.
  SetErrorMode(Previous | SEM_FAILCRITICALERRORS);
  return Previous;
}

void TWin32FileSystem::RestoreDriveErrors(std::uint32_t Previous) { SetErrorMode(Previous); }

std::string TWin32FileSystem::CurrentDirectory() const {
  // Asked for the length first; another thread may change the directory in between.
  for (;;) {
    const DWORD Needed = GetCurrentDirectoryA(0, nullptr);
    if (Needed == 0) return {};
    std::string Directory(Needed, '\0');
    const DWORD Length = GetCurrentDirectoryA(Needed, Directory.data());
    if (Length == 0) return {};
    // On success the length leaves out the closing NUL that Needed counts: for C:\Games, Needed is
    // 9 and Length 8. If the directory has grown longer meanwhile, the call returns the size it
    // now needs, which is not below Needed, and the loop asks again.
    if (Length < Needed) {
      Directory.resize(Length);
      return Directory;
    }
  }
}

bool TWin32FileSystem::SetCurrentDirectory(const std::string& Path) {
  // Relative paths given to the other methods are resolved against this directory from then on.
  return !Path.empty() && !HasNul(Path) && SetCurrentDirectoryA(Path.c_str()) != 0;
}

}  // namespace launcher::backends::win32
