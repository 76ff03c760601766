#pragma once

#include <memory>
#include <string>

#include "backends/win32/owned_handle.h"
#include "backends/win32/windows_api.h"

namespace launcher::backends::win32 {

// The system's record of changes to a folder tree: a file or folder made, removed or renamed,
// or a file written or resized anywhere below it. The files editors keep beside the one they
// edit (support::IsEditorCompanion) do not count.
class TFolderChangeWatch {
 public:
  // Throws ESystemError when the folder cannot be watched.
  explicit TFolderChangeWatch(const std::wstring& Folder);
  // Cancels the read that waits and lets the system finish with its buffer.
  ~TFolderChangeWatch();

  TFolderChangeWatch(const TFolderChangeWatch&) = delete;
  TFolderChangeWatch& operator=(const TFolderChangeWatch&) = delete;

  // Whether a file of the folder changed since the last call; never waits.
  bool TakeChanges();

 private:
  // Asks the system for the next changes; false when it refuses.
  bool Arm();

  TOwnedHandle FFolder;
  TOwnedHandle FDone;  // signalled when the system has written changes into the buffer
  OVERLAPPED FRead{};
  // The system's records, DWORD-aligned as it needs them.
  std::unique_ptr<DWORD[]> FBuffer;
  bool FArmed = false;
};

}  // namespace launcher::backends::win32
