#pragma once

#include <string>

#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

// The drive a disc folder is tried on. A folder that is a drive's root already (an inserted
// disc, a drive the user made with `subst`) is that drive, left as it is. Any other folder is
// shown as a drive letter of its own for as long as the object lives, as `subst` makes one: a
// definition of this user's session, which needs no administrator's rights. The system reports
// such a drive as a fixed disk.
class TFolderDrive {
 public:
  // Folder: an existing folder, by its full path. A new drive takes the first letter from D: to
  // Z: that no drive uses. Throws ESystemError when every one of them is taken or the drive
  // cannot be defined (or shows no folder once defined).
  explicit TFolderDrive(const std::wstring& Folder);
  // Removes the drive it defined.
  ~TFolderDrive();

  TFolderDrive(const TFolderDrive&) = delete;
  TFolderDrive& operator=(const TFolderDrive&) = delete;

  char Letter() const { return FLetter; }
  // Removes the drive it defined now, from any thread (the destructor then does nothing): for a
  // console that closes, whose process the system ends without unwinding. Safe to call more
  // than once.
  void Remove() noexcept;

 private:
  char FLetter = 0;
  bool FDefined = false;  // the drive is this object's, not the folder's own
  volatile LONG FRemoved = 0;
};

}  // namespace launcher::backends::win32
