#pragma once

#include <optional>
#include <string>

#include "backends/win32/owned_handle.h"
#include "backends/win32/windows_api.h"
#include "platform/profile_store.h"

namespace launcher::backends::win32 {

// Zelk_Run.ini through the system's profile functions, one file for every launcher of the
// machine: the file of the Windows folder, where launchers have always kept it, or the user's
// own copy of it, where Windows' file virtualization keeps it for a program that may not write
// the Windows folder (a standard user's, or an administrator's that is not elevated). This
// launcher asks not to be virtualized, so it redirects as the system would:
// - once the copy exists, every read and write is the copy's;
// - else reads are the Windows folder's file's, and so are writes while that file can be
//   written; when the system refuses writing it for want of permission, the copy is made from
//   it (the whole file, or an empty one when there is none) and the write lands there.
// Older launchers of other discs, virtualized or not, thus see the same keys as this one.
//
// Writes refuse what the file could not hold as one key line that reads back, as the storage
// file of the other platforms does: a line break or a NUL in any name or in the value, a key
// holding '=' or starting with ';' or '[', an empty key, a section holding ']'. The system
// would write such text as it is, and the lines it makes would read as other keys. Names and
// values longer than 32766 characters are refused too: the system cannot take them. The file
// read or written is held to support::MaxProfileFileBytes.
//
// The system's functions rewrite the whole file on each write and take no lock between
// processes, so two launchers writing at once could each write the file without the other's
// key. Every read and write, and the making of the copy, therefore holds a named mutex, the
// same in every launcher of the session; a write waits for it at most the lock timeout and
// then fails, a read goes ahead without it.
class TWin32ProfileStore final : public platform::TProfileStore {
 public:
  static constexpr const char* FileName = "Zelk_Run.ini";
  static constexpr const char* LockName = "Zelk_Run.ini lock";
  static constexpr DWORD LockTimeoutMilliseconds = 5000;

  // The file of the Windows folder and the user's copy of it where virtualization keeps it.
  TWin32ProfileStore();
  // The two files by full path. Without a copy path writes are never redirected.
  TWin32ProfileStore(std::string WindowsFolderFile, std::string UserCopyFile);

  // Values of any length the file holds; a key with an empty value reads as empty, a missing
  // one as nothing.
  std::optional<std::string> ReadString(const std::string& Section,
                                        const std::string& Key) override;
  bool WriteString(const std::string& Section, const std::string& Key,
                   const std::string& Value) override;

  const std::string& WindowsFolderFile() const { return FWindowsFolderFile; }
  const std::string& UserCopyFile() const { return FUserCopyFile; }

 private:
  // The copy once it exists, else the Windows folder's file.
  const std::string& FileInUse() const;

  std::string FWindowsFolderFile;
  std::string FUserCopyFile;
  TOwnedHandle FLock;
};

}  // namespace launcher::backends::win32
