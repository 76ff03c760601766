#pragma once

#include <filesystem>
#include <optional>

#include "backends/win32/folder_drive.h"
#include "backends/win32/windows_api.h"

namespace launcher::tools {

// While it lives, Ctrl-C and Ctrl-Break in kdm.exe's console end the launcher's loop as the
// script's end does, so that the preview ends by its own path (the drive and the scratch folder
// go with it) instead of dying. A console that closes, a logoff or a shutdown ends the process
// as soon as the handler returns, without unwinding: the drive and the scratch folder are
// removed from the handler itself. One at a time in a process: the system's handler takes no
// context.
class TPreviewConsoleEvents {
 public:
  // Drive and ScratchFolder (none: no scratch storage) outlive the object.
  TPreviewConsoleEvents(backends::win32::TFolderDrive& Drive,
                        std::optional<std::filesystem::path> ScratchFolder);
  ~TPreviewConsoleEvents();
  TPreviewConsoleEvents(const TPreviewConsoleEvents&) = delete;
  TPreviewConsoleEvents& operator=(const TPreviewConsoleEvents&) = delete;

  // The thread whose loop an event ends from now on: the calling one.
  void ServeThisThread() { InterlockedExchange(&FThread, static_cast<LONG>(GetCurrentThreadId())); }
  // Whether an event has asked the preview to end: no launcher is started after it.
  bool Ended() const { return InterlockedCompareExchange(&FEnded, 0, 0) != 0; }

 private:
  static BOOL WINAPI Handle(DWORD Event);

  backends::win32::TFolderDrive& FDrive;
  std::optional<std::filesystem::path> FScratchFolder;
  mutable volatile LONG FEnded = 0;
  volatile LONG FThread = 0;
};

}  // namespace launcher::tools
