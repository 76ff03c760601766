#pragma once

#include <string>

#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

// A folder shown as a drive letter of its own for as long as the object lives, as `subst` makes
// one: a definition of this user's session, which needs no administrator's rights. The system
// reports such a drive as a fixed disk.
//
// Wine keeps the system's drive definitions as names alone and opens no file through them; there
// the drive is defined with wine's own mount manager instead, which shows the folder's host
// directory under the letter until it is removed.
class TFolderDrive {
 public:
  // Folder: an existing folder, by its full path. Takes the first letter from D: to Z: that no
  // drive uses. Throws ESystemError when every one of them is taken or the drive cannot be
  // defined.
  explicit TFolderDrive(const std::wstring& Folder);
  // Removes the drive.
  ~TFolderDrive();

  TFolderDrive(const TFolderDrive&) = delete;
  TFolderDrive& operator=(const TFolderDrive&) = delete;

  char Letter() const { return FLetter; }
  // Removes the drive now, from any thread (the destructor then does nothing): for a console
  // that closes, whose process the system ends without unwinding. Safe to call more than once.
  void Remove() noexcept;

 private:
  char FLetter = 0;
  bool FByMountManager = false;  // defined through wine's mount manager
  volatile LONG FRemoved = 0;
};

}  // namespace launcher::backends::win32
