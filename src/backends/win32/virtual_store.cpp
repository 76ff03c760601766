#include "backends/win32/virtual_store.h"

#include <optional>

#include "backends/win32/owned_handle.h"
#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

namespace {

std::string_view WithoutTrailingSeparators(std::string_view Path) {
  while (!Path.empty() && Path.back() == '\\') Path.remove_suffix(1);
  return Path;
}

// The whole file; empty when there is none; nothing when it cannot be read whole or is longer
// than MaxBytes.
std::optional<std::string> ReadWhole(const std::string& Path, std::int64_t MaxBytes) {
  const TOwnedHandle File(CreateFileA(Path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!File.Valid()) {
    const DWORD Error = GetLastError();
    if (Error == ERROR_FILE_NOT_FOUND || Error == ERROR_PATH_NOT_FOUND) return std::string();
    return std::nullopt;
  }
  std::string Content;
  char Chunk[64 * 1024];
  for (;;) {
    DWORD Read = 0;
    if (!ReadFile(File.Get(), Chunk, sizeof Chunk, &Read, nullptr)) return std::nullopt;
    if (Read == 0) return Content;
    Content.append(Chunk, Read);
    if (static_cast<std::int64_t>(Content.size()) > MaxBytes) return std::nullopt;
  }
}

// A new file holding Content, on the disk (not only in the system's cache) when this returns
// true: it is about to be moved where it is read.
bool WriteNewFile(const std::string& Path, const std::string& Content) {
  const TOwnedHandle File(CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!File.Valid()) return false;
  DWORD Written = 0;
  const DWORD Size = static_cast<DWORD>(Content.size());
  return WriteFile(File.Get(), Content.data(), Size, &Written, nullptr) && Written == Size &&
         FlushFileBuffers(File.Get());
}

// The folder and every folder above it that is missing. True when the folder is there.
bool CreateFolders(const std::string& Folder) {
  for (std::size_t At = Folder.find('\\'); At != std::string::npos;
       At = Folder.find('\\', At + 1)) {
    // A drive ("C:") or a folder that is there already fails here harmlessly.
    if (At > 0) CreateDirectoryA(Folder.substr(0, At).c_str(), nullptr);
  }
  CreateDirectoryA(Folder.c_str(), nullptr);
  const DWORD Attributes = GetFileAttributesA(Folder.c_str());
  return Attributes != INVALID_FILE_ATTRIBUTES && (Attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::string VirtualStorePath(std::string_view Folder, std::string_view LocalAppDataFolder,
                             std::string_view FileName) {
  const std::string_view Base = WithoutTrailingSeparators(LocalAppDataFolder);
  if (Folder.empty() || Base.empty()) return {};
  std::string_view Rest = Folder;
  if (Rest.size() >= 2 && Rest[1] == ':') Rest.remove_prefix(2);
  while (!Rest.empty() && Rest.front() == '\\') Rest.remove_prefix(1);
  Rest = WithoutTrailingSeparators(Rest);

  std::string Path(Base);
  Path += "\\VirtualStore\\";
  if (!Rest.empty()) {
    Path += Rest;
    Path += '\\';
  }
  Path += FileName;
  return Path;
}

bool MakeVirtualStoreCopy(const std::string& Original, const std::string& Copy,
                          std::int64_t MaxBytes) {
  const std::optional<std::string> Content = ReadWhole(Original, MaxBytes);
  if (!Content) return false;
  const std::size_t FolderEnd = Copy.find_last_of('\\');
  if (FolderEnd != std::string::npos && !CreateFolders(Copy.substr(0, FolderEnd))) return false;

  // Named after this process: launchers of one session take turns making the copy, but those
  // of the user's other sessions do not.
  const std::string Temporary = Copy + "." + std::to_string(GetCurrentProcessId()) + ".new";
  if (!WriteNewFile(Temporary, *Content)) {
    DeleteFileA(Temporary.c_str());
    return false;
  }
  if (MoveFileExA(Temporary.c_str(), Copy.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  // A copy that appeared meanwhile (a virtualized launcher wrote first) holds the newer keys.
  const DWORD Error = GetLastError();
  DeleteFileA(Temporary.c_str());
  return (Error == ERROR_ALREADY_EXISTS || Error == ERROR_FILE_EXISTS) &&
         GetFileAttributesA(Copy.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace launcher::backends::win32
