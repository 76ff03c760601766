#include "backends/win32/win32_profile_store.h"

// clang-format off
#include "backends/win32/windows_api.h"
#include <shlobj.h>
// clang-format on

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "backends/win32/virtual_store.h"
#include "support/profile_text.h"

namespace launcher::backends::win32 {

namespace {

// Beyond this a value is taken as unreadable rather than held in memory.
constexpr DWORD MaxValueLength = 64 * 1024 * 1024;

// The longest text the system's profile functions take: they turn it into a counted UTF-16
// string, which holds 32766 characters and its end. Longer text is not stored (wine even
// crashes on it), and a write said to succeed would be lost.
constexpr std::size_t MaxTextLength = 32766;

bool Passable(std::string_view Text) {
  return Text.size() <= MaxTextLength && Text.find('\0') == std::string_view::npos;
}

// Two defaults no value can equal at once: when both reads give their own default back, the
// key is not there. Neither ends in a blank, which the system would cut.
constexpr const char* FirstDefault = "\x01missing";
constexpr const char* SecondDefault = "\x02missing";

bool CanStore(std::string_view Section, std::string_view Key, std::string_view Value) {
  return Passable(Section) && Passable(Key) && Passable(Value) &&
         support::CanStoreInProfile(Section, Key, Value);
}

// The value, or the default when the key is missing; nothing when the value is too long.
std::optional<std::string> Read(const std::string& File, const std::string& Section,
                                const std::string& Key, const char* Default) {
  std::string Buffer(256, '\0');
  for (;;) {
    const DWORD Size = static_cast<DWORD>(Buffer.size());
    const DWORD Length = GetPrivateProfileStringA(Section.c_str(), Key.c_str(), Default,
                                                  Buffer.data(), Size, File.c_str());
    // A value cut to fit comes back Size - 1 long; one of exactly that length is read again in
    // a larger buffer to tell.
    if (Length + 1 < Size) {
      Buffer.resize(Length);
      return Buffer;
    }
    if (Size >= MaxValueLength) return std::nullopt;
    Buffer.assign(static_cast<std::size_t>(Size) * 2, '\0');
  }
}

// The file's size; 0 when there is none.
std::int64_t FileSize(const std::string& File) {
  WIN32_FILE_ATTRIBUTE_DATA Data{};
  if (!GetFileAttributesExA(File.c_str(), GetFileExInfoStandard, &Data)) return 0;
  return static_cast<std::int64_t>((std::uint64_t{Data.nFileSizeHigh} << 32) | Data.nFileSizeLow);
}

bool Exists(const std::string& File) {
  return !File.empty() && GetFileAttributesA(File.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Whether the file is within the size the storage file may have; a line this write adds
// (section, key, value and their marks) would not take it beyond.
bool WithinSizeLimit(const std::string& File, std::string_view Section, std::string_view Key,
                     std::string_view Value) {
  const auto Added = static_cast<std::int64_t>(Section.size() + Key.size() + Value.size() + 8);
  return FileSize(File) + Added <= support::MaxProfileFileBytes;
}

// ERROR_SUCCESS, or the system's reason the key was not written.
DWORD Write(const std::string& File, const std::string& Section, const std::string& Key,
            const std::string& Value) {
  if (WritePrivateProfileStringA(Section.c_str(), Key.c_str(), Value.c_str(), File.c_str())) {
    return ERROR_SUCCESS;
  }
  return GetLastError();
}

bool WriteWithinLimit(const std::string& File, const std::string& Section, const std::string& Key,
                      const std::string& Value) {
  return WithinSizeLimit(File, Section, Key, Value) &&
         Write(File, Section, Key, Value) == ERROR_SUCCESS;
}

// Whether a write failed because the place cannot be written by this program, whenever it
// tries: the user may not write the file or make it in its folder, or the file is read-only
// (both are "access denied", the failure the system's virtualization redirects), or the disk
// is write-protected. A file another program holds open for a moment (a sharing or lock
// violation), a full disk or a missing folder is no such place: a copy made then would keep
// the keys away from the Windows folder's file for good over a passing failure, or not help.
bool CannotBeWritten(DWORD Error) {
  return Error == ERROR_ACCESS_DENIED || Error == ERROR_WRITE_PROTECT;
}

std::string WindowsFolder() {
  char Folder[MAX_PATH] = {};
  const UINT Length = GetWindowsDirectoryA(Folder, MAX_PATH);
  if (Length == 0 || Length >= MAX_PATH) return {};
  return Folder;
}

std::string LocalAppDataFolder() {
  char Folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, Folder))) {
    return {};
  }
  return Folder;
}

std::string InFolder(const std::string& Folder, const char* Name) {
  return Folder.empty() ? std::string(Name) : Folder + "\\" + Name;
}

// Holds the writers' mutex for its lifetime, when it could be taken in time. A mutex its owner
// left by ending is taken over: the file is whole, as the system writes it before it returns.
class THeldLock {
 public:
  THeldLock(HANDLE Lock, DWORD Timeout) {
    if (Lock == nullptr) return;
    const DWORD Result = WaitForSingleObject(Lock, Timeout);
    if (Result == WAIT_OBJECT_0 || Result == WAIT_ABANDONED) FLock = Lock;
  }
  THeldLock(const THeldLock&) = delete;
  THeldLock& operator=(const THeldLock&) = delete;
  ~THeldLock() {
    if (FLock != nullptr) ReleaseMutex(FLock);
  }

  bool Held() const { return FLock != nullptr; }

 private:
  HANDLE FLock = nullptr;
};

}  // namespace

TWin32ProfileStore::TWin32ProfileStore()
    : TWin32ProfileStore(InFolder(WindowsFolder(), FileName),
                         VirtualStorePath(WindowsFolder(), LocalAppDataFolder(), FileName)) {}

TWin32ProfileStore::TWin32ProfileStore(std::string WindowsFolderFile, std::string UserCopyFile)
    : FWindowsFolderFile(std::move(WindowsFolderFile)),
      FUserCopyFile(std::move(UserCopyFile)),
      FLock(CreateMutexA(nullptr, FALSE, LockName)) {}

const std::string& TWin32ProfileStore::FileInUse() const {
  return Exists(FUserCopyFile) ? FUserCopyFile : FWindowsFolderFile;
}

std::optional<std::string> TWin32ProfileStore::ReadString(const std::string& Section,
                                                          const std::string& Key) {
  // A name cut at a NUL would read another key.
  if (!Passable(Section) || !Passable(Key)) return std::nullopt;
  const THeldLock Lock(FLock.Get(), LockTimeoutMilliseconds);
  const std::string& File = FileInUse();
  if (FileSize(File) > support::MaxProfileFileBytes) return std::nullopt;
  std::optional<std::string> Value = Read(File, Section, Key, FirstDefault);
  if (!Value || *Value != FirstDefault) return Value;
  Value = Read(File, Section, Key, SecondDefault);
  if (!Value || *Value == SecondDefault) return std::nullopt;
  return Value;
}

bool TWin32ProfileStore::WriteString(const std::string& Section, const std::string& Key,
                                     const std::string& Value) {
  if (!CanStore(Section, Key, Value)) return false;
  const THeldLock Lock(FLock.Get(), LockTimeoutMilliseconds);
  // Without a mutex at all (the system refused one) the write goes ahead as the system's own.
  if (FLock.Valid() && !Lock.Held()) return false;
  if (Exists(FUserCopyFile)) return WriteWithinLimit(FUserCopyFile, Section, Key, Value);
  if (!WithinSizeLimit(FWindowsFolderFile, Section, Key, Value)) return false;
  const DWORD Error = Write(FWindowsFolderFile, Section, Key, Value);
  if (Error == ERROR_SUCCESS) return true;
  if (FUserCopyFile.empty() || !CannotBeWritten(Error)) return false;
  // As the system's virtualization does on the first write it refuses.
  return MakeVirtualStoreCopy(FWindowsFolderFile, FUserCopyFile, support::MaxProfileFileBytes) &&
         WriteWithinLimit(FUserCopyFile, Section, Key, Value);
}

}  // namespace launcher::backends::win32
