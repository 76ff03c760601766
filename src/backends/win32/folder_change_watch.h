#pragma once

#include <string>

#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

// The system's change notification for a folder tree: a file or folder made, removed or
// renamed, or a file written or resized anywhere below it.
class TFolderChangeWatch {
 public:
  // Throws ESystemError when the folder cannot be watched.
  explicit TFolderChangeWatch(const std::wstring& Folder);
  ~TFolderChangeWatch();

  TFolderChangeWatch(const TFolderChangeWatch&) = delete;
  TFolderChangeWatch& operator=(const TFolderChangeWatch&) = delete;

  // Whether something changed since the last call; never waits. The notification is armed again
  // for the next change.
  bool TakeChanges();

 private:
  HANDLE FNotification;  // FindCloseChangeNotification's, not CloseHandle's
};

}  // namespace launcher::backends::win32
