#include "backends/posix/host_file.h"

#include <algorithm>
#include <cstdint>

#include "backends/win32/file_stamp.h"
#include "backends/win32/owned_handle.h"
#include "backends/win32/whole_file.h"
#include "backends/win32/win32_input_file.h"
#include "backends/win32/windows_api.h"

#include <system_error>
#include <utility>

namespace launcher::backends::posix {

namespace {

using win32::TOwnedHandle;

std::string Quoted(const std::string& Path) { return "\"" + Path + "\""; }

// A file on disk opened for reading, others allowed to read only; an invalid handle for a
// folder, a device or a pipe, which could not be read as a file or could wait for ever.
TOwnedHandle OpenDiskFile(const std::filesystem::path& Host, DWORD Flags) {
  TOwnedHandle File(CreateFileW(Host.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | Flags, nullptr));
  if (!File.Valid() || GetFileType(File.Get()) != FILE_TYPE_DISK) return {};
  return File;
}

// What the system knows of the file or folder on disk at Host, the link followed; nothing for a
// device or a pipe (such as a name CON in any folder).
std::optional<BY_HANDLE_FILE_INFORMATION> Information(const std::filesystem::path& Host) {
  // Only a handle with backup semantics can stand for a folder; it asks for no access to the
  // content and lets everyone else do anything meanwhile.
  const TOwnedHandle Entry(CreateFileW(
      Host.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION Result{};
  if (!Entry.Valid() || GetFileType(Entry.Get()) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(Entry.Get(), &Result)) {
    return std::nullopt;
  }
  return Result;
}

// Host names are UTF-8 in the listing, as everywhere in the drive table's file system.
std::filesystem::path HostPathOf(const std::string& Utf8Name) {
  return std::filesystem::path(std::u8string(Utf8Name.begin(), Utf8Name.end()));
}

// A folder walked by its path: the system lists a folder with the kinds of its entries.
class TWindowsHostFolder final : public THostFolder {
 public:
  TWindowsHostFolder(std::filesystem::path Host, const platform::TFolderKey& Key)
      : FHost(std::move(Host)), FKey(Key) {}

  platform::TFolderKey Key() const override { return FKey; }

  std::vector<THostEntry> Entries() override {
    std::vector<THostEntry> Result;
    std::error_code Error;
    std::filesystem::directory_iterator It(FHost, Error);
    for (; !Error && It != std::filesystem::directory_iterator(); It.increment(Error)) {
      const std::u8string Name = It->path().filename().u8string();
      std::error_code KindError;
      Result.push_back({std::string(Name.begin(), Name.end()), It->is_directory(KindError)});
    }
    return Result;
  }

  std::unique_ptr<THostFolder> OpenSubfolder(const std::string& Name) override {
    return OpenHostFolder(FHost / HostPathOf(Name));
  }

 private:
  std::filesystem::path FHost;
  platform::TFolderKey FKey;
};

}  // namespace

std::unique_ptr<THostFolder> OpenHostFolder(const std::filesystem::path& Host) {
  const auto Key = HostFolderKey(Host);
  if (!Key) return nullptr;
  return std::make_unique<TWindowsHostFolder>(Host, *Key);
}

bool IsRegularHostFile(const std::filesystem::path& Host) {
  const auto Found = Information(Host);
  return Found && (Found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<platform::TFolderKey> HostFolderKey(const std::filesystem::path& Host) {
  const auto Found = Information(Host);
  if (!Found || (Found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return std::nullopt;
  return platform::TFolderKey{
      Found->dwVolumeSerialNumber,
      (std::uint64_t{Found->nFileIndexHigh} << 32) | std::uint64_t{Found->nFileIndexLow}};
}

std::optional<platform::TFileStamp> HostFileStamp(const std::filesystem::path& Host) {
  const TOwnedHandle File(CreateFileW(Host.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
  return File.Valid() ? win32::StampOfOpenFile(File.Get()) : std::nullopt;
}

std::string ReadRegularHostFile(const std::filesystem::path& Host, const std::string& Path,
                                std::uintmax_t MaxSize) {
  const TOwnedHandle File = OpenDiskFile(Host, FILE_FLAG_SEQUENTIAL_SCAN);
  LARGE_INTEGER Size{};
  if (!File.Valid() || !GetFileSizeEx(File.Get(), &Size)) {
    throw platform::EFileError("Cannot open file " + Quoted(Path));
  }
  return win32::ReadOpenFileWhole(
      File.Get(), Path, static_cast<std::uint64_t>(std::max<LONGLONG>(Size.QuadPart, 0)), MaxSize);
}

std::unique_ptr<platform::TInputFile> OpenRegularHostFile(const std::filesystem::path& Host,
                                                          const std::string& Path) {
  TOwnedHandle File = OpenDiskFile(Host, 0);
  if (!File.Valid()) throw platform::EFileError("Cannot open file " + Quoted(Path));
  return std::make_unique<win32::TWin32InputFile>(std::move(File), Path);
}

}  // namespace launcher::backends::posix
