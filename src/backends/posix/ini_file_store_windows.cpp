#include <atomic>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>
#include <utility>

#include "backends/posix/ini_file_store.h"
#include "backends/posix/storage_lock.h"
#include "backends/win32/owned_handle.h"
#include "backends/win32/windows_api.h"
#include "support/profile_text.h"

// The storage file on a Windows host (kdm.exe): the rules of the POSIX form, made of the
// system's calls. The replacement is a rename over the file (MoveFileEx), which the system
// makes atomic on one volume.
namespace launcher::backends::posix {

namespace {

namespace fs = std::filesystem;
using win32::TOwnedHandle;

std::wstring LockPathOf(const fs::path& Path) { return Path.native() + L".lock"; }

enum class TReadStatus { Ok, Missing, Failed };

struct TFileContent {
  TReadStatus FStatus = TReadStatus::Failed;
  std::string FBytes;
};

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

// Replaces Target atomically with Bytes.
bool ReplaceFile(const fs::path& Target, std::string_view Bytes) {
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

// The file to replace: a store reached through a symbolic link is replaced where it lives,
// so the link keeps pointing at the one shared file.
std::optional<fs::path> ReplacementTarget(const fs::path& Path) {
  std::error_code Error;
  if (!fs::is_symlink(fs::symlink_status(Path, Error))) return Path;
  fs::path Resolved = fs::canonical(Path, Error);
  if (Error) return std::nullopt;
  return Resolved;
}

}  // namespace

TIniFileStore::TIniFileStore(fs::path Path, std::chrono::milliseconds LockTimeout)
    : FPath(std::move(Path)), FLockTimeout(LockTimeout) {}

std::optional<std::string> TIniFileStore::ReadString(const std::string& Section,
                                                     const std::string& Key) {
  try {
    // No lock: writers replace the file by rename, so a reader sees either the old or the new
    // content.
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
    const std::optional<fs::path> Target = ReplacementTarget(FPath);
    if (!Target) return false;
    // A killed writer's leftovers are there from before this launcher began: one look suffices.
    if (!FLeftoversRemoved) {
      RemoveLeftoverTemporaries(*Target);
      FLeftoversRemoved = true;
    }
    return ReplaceFile(*Target, Updated);
  } catch (...) {
    return false;
  }
}

}  // namespace launcher::backends::posix
