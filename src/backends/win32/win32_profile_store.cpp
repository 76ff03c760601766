#include "backends/win32/win32_profile_store.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "backends/win32/windows_api.h"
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
std::optional<std::string> Read(const std::string& Section, const std::string& Key,
                                const char* Default) {
  std::string Buffer(256, '\0');
  for (;;) {
    const DWORD Size = static_cast<DWORD>(Buffer.size());
    const DWORD Length = GetPrivateProfileStringA(
        Section.c_str(), Key.c_str(), Default, Buffer.data(), Size, TWin32ProfileStore::FileName);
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

// The size of the storage file in the Windows folder, where the system keeps it; 0 when there
// is none.
std::int64_t StoreFileSize() {
  char Folder[MAX_PATH] = {};
  const UINT Length = GetWindowsDirectoryA(Folder, MAX_PATH);
  if (Length == 0 || Length >= MAX_PATH) return 0;
  const std::string Path = std::string(Folder) + "\\" + TWin32ProfileStore::FileName;
  WIN32_FILE_ATTRIBUTE_DATA Data{};
  if (!GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &Data)) return 0;
  return static_cast<std::int64_t>((std::uint64_t{Data.nFileSizeHigh} << 32) | Data.nFileSizeLow);
}

// Whether the file is within the size the storage file may have; a line this write adds
// (section, key, value and their marks) would not take it beyond.
bool WithinSizeLimit(std::string_view Section, std::string_view Key, std::string_view Value) {
  const auto Added = static_cast<std::int64_t>(Section.size() + Key.size() + Value.size() + 8);
  return StoreFileSize() + Added <= support::MaxProfileFileBytes;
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

TWin32ProfileStore::TWin32ProfileStore() : FLock(CreateMutexA(nullptr, FALSE, LockName)) {}

std::optional<std::string> TWin32ProfileStore::ReadString(const std::string& Section,
                                                          const std::string& Key) {
  // A name cut at a NUL would read another key.
  if (!Passable(Section) || !Passable(Key)) return std::nullopt;
  const THeldLock Lock(FLock.Get(), LockTimeoutMilliseconds);
  if (StoreFileSize() > support::MaxProfileFileBytes) return std::nullopt;
  std::optional<std::string> Value = Read(Section, Key, FirstDefault);
  if (!Value || *Value != FirstDefault) return Value;
  Value = Read(Section, Key, SecondDefault);
  if (!Value || *Value == SecondDefault) return std::nullopt;
  return Value;
}

bool TWin32ProfileStore::WriteString(const std::string& Section, const std::string& Key,
                                     const std::string& Value) {
  if (!CanStore(Section, Key, Value)) return false;
  const THeldLock Lock(FLock.Get(), LockTimeoutMilliseconds);
  // Without a mutex at all (the system refused one) the write goes ahead as the system's own.
  if (FLock.Valid() && !Lock.Held()) return false;
  if (!WithinSizeLimit(Section, Key, Value)) return false;
  return WritePrivateProfileStringA(Section.c_str(), Key.c_str(), Value.c_str(), FileName) != 0;
}

}  // namespace launcher::backends::win32
