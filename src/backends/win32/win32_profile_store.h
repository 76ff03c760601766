#pragma once

#include <optional>
#include <string>

#include "backends/win32/owned_handle.h"
#include "backends/win32/windows_api.h"
#include "platform/profile_store.h"

namespace launcher::backends::win32 {

// Zelk_Run.ini through the system's profile functions. The file is named without a folder, so
// the system keeps it in the Windows folder, one file for every launcher of the machine.
//
// Writes refuse what the file could not hold as one key line that reads back, as the storage
// file of the other platforms does: a line break or a NUL in any name or in the value, a key
// holding '=' or starting with ';' or '[', an empty key, a section holding ']'. The system
// would write such text as it is, and the lines it makes would read as other keys. Names and
// values longer than 32766 characters are refused too: the system cannot take them.
//
// The system's functions rewrite the whole file on each write and take no lock between
// processes, so two launchers writing at once could each write the file without the other's
// key. Every read and write therefore holds a named mutex, the same in every launcher of the
// session; a write waits for it at most the lock timeout and then fails, a read goes ahead
// without it.
class TWin32ProfileStore final : public platform::TProfileStore {
 public:
  static constexpr const char* FileName = "Zelk_Run.ini";
  static constexpr const char* LockName = "Zelk_Run.ini lock";
  static constexpr DWORD LockTimeoutMilliseconds = 5000;

  TWin32ProfileStore();

  // Values of any length the file holds; a key with an empty value reads as empty, a missing
  // one as nothing.
  std::optional<std::string> ReadString(const std::string& Section,
                                        const std::string& Key) override;
  bool WriteString(const std::string& Section, const std::string& Key,
                   const std::string& Value) override;

 private:
  TOwnedHandle FLock;
};

}  // namespace launcher::backends::win32
