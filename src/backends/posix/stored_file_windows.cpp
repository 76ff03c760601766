#include "backends/posix/stored_file.h"

#include <atomic>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>
#include <utility>

#include "backends/win32/owned_handle.h"
#include "backends/win32/windows_api.h"
#include "support/profile_text.h"

// The storage file's host steps on a Windows host (kdm.exe), made of the system's calls. The
// replacement is a rename over the file (MoveFileEx), which the system makes atomic on one
// volume.
namespace launcher::backends::posix {

namespace fs = std::filesystem;
using win32::TOwnedHandle;

namespace {

bool WriteAll(HANDLE File, std::string_view Bytes) {
  while (!Bytes.empty()) {
    const auto Chunk = static_cast<DWORD>(std::min<std::size_t>(Bytes.size(), 1u << 30));
    DWORD Written = 0;
    if (!WriteFile(File, Bytes.data(), Chunk, &Written, nullptr)) return false;
    Bytes.remove_prefix(Written);
  }
  return true;
}

fs::path FolderOf(const fs::path& Target) {
  return Target.has_parent_path() ? Target.parent_path() : fs::path(".");
}

std::wstring TemporaryPrefix(const fs::path& Target) {
  return Target.filename().native() + L".tmp.";
}

bool ProcessIsGone(DWORD Id) {
  const TOwnedHandle Process(OpenProcess(SYNCHRONIZE, FALSE, Id));
  if (!Process.Valid()) return GetLastError() == ERROR_INVALID_PARAMETER;
  return WaitForSingleObject(Process.Get(), 0) == WAIT_OBJECT_0;
}

// Removes the temporary files that writers killed halfway left beside Target. A temporary file's
// name holds its writer's process id; only those of processes that are gone are removed.

// A fresh file next to Target.
TOwnedHandle CreateTemporary(const fs::path& Target, std::wstring& TempPath) {
  static std::atomic<unsigned> Counter{0};
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    TempPath = (Target.parent_path() / TemporaryPrefix(Target)).native() +
               std::to_wstring(GetCurrentProcessId()) + L"." +
               std::to_wstring(Counter.fetch_add(1));
    TOwnedHandle Temp(CreateFileW(TempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (Temp.Valid()) return Temp;
    if (GetLastError() != ERROR_FILE_EXISTS) break;  // a crashed writer's leftover: next name
  }
  TempPath.clear();
  return {};
}

// The file to replace: a store reached through a symbolic link is replaced where it lives,
// so the link keeps pointing at the one shared file.

}  // namespace

TFileContent ReadWholeFile(const fs::path& Path) {
  TFileContent Result;
  // Others may read and replace the file meanwhile, as the writers of other launchers do.
  const TOwnedHandle File(CreateFileW(Path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!File.Valid()) {
    const DWORD Error = GetLastError();
    if (Error == ERROR_FILE_NOT_FOUND) Result.FStatus = TReadStatus::Missing;
    return Result;
  }
  // A folder cannot be opened so; a device or a pipe is refused as not being a file.
  LARGE_INTEGER Size{};
  if (GetFileType(File.Get()) != FILE_TYPE_DISK || !GetFileSizeEx(File.Get(), &Size) ||
      Size.QuadPart > support::MaxProfileFileBytes) {
    return Result;
  }
  char Buffer[65536];
  for (;;) {
    DWORD Got = 0;
    if (!::ReadFile(File.Get(), Buffer, sizeof Buffer, &Got, nullptr)) return Result;
    if (Got == 0) break;
    Result.FBytes.append(Buffer, Got);
    // A file that grew while it was read is held to the limit too.
    if (static_cast<std::int64_t>(Result.FBytes.size()) > support::MaxProfileFileBytes)
      return Result;
  }
  Result.FStatus = TReadStatus::Ok;
  return Result;
}

std::optional<fs::path> WritableTarget(const fs::path& Path) {
  const DWORD Attributes = GetFileAttributesW(Path.c_str());
  if (Attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD Error = GetLastError();
    if (Error == ERROR_FILE_NOT_FOUND) return Path;  // a new store, made by the write
    return std::nullopt;
  }
  // Links and junctions are not followed: a store that is one is left alone.
  if ((Attributes &
       (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0)
    return std::nullopt;
  return Path;
}

void RemoveLeftoverTemporaries(const fs::path& Target) {
  const std::wstring Prefix = TemporaryPrefix(Target);
  std::error_code Error;
  for (fs::directory_iterator Entry(FolderOf(Target), Error), End; !Error && Entry != End;
       Entry.increment(Error)) {
    const std::wstring Name = Entry->path().filename().native();
    if (!Name.starts_with(Prefix)) continue;
    std::string Rest;
    for (const wchar_t C : std::wstring_view(Name).substr(Prefix.size())) {
      Rest.push_back(C < 128 ? static_cast<char>(C) : '?');
    }
    DWORD Writer = 0;
    const auto [DigitsEnd, Status] =
        std::from_chars(Rest.data(), Rest.data() + Rest.size(), Writer);
    if (Status != std::errc() || DigitsEnd == Rest.data() ||
        DigitsEnd == Rest.data() + Rest.size() || *DigitsEnd != '.' || Writer == 0) {
      continue;
    }
    if (ProcessIsGone(Writer)) DeleteFileW(Entry->path().c_str());
  }
}

bool ReplaceStoredFile(const fs::path& Target, std::string_view Bytes) {
  std::wstring TempPath;
  bool Ok = false;
  {
    const TOwnedHandle Temp = CreateTemporary(Target, TempPath);
    if (!Temp.Valid()) return false;
    Ok = WriteAll(Temp.Get(), Bytes) && FlushFileBuffers(Temp.Get());
  }
  Ok = Ok && MoveFileExW(TempPath.c_str(), Target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!Ok) {
    DeleteFileW(TempPath.c_str());
    return false;
  }
  return true;
}

}  // namespace launcher::backends::posix
