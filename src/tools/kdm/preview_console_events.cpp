#include "tools/kdm/preview_console_events.h"

#include <atomic>
#include <system_error>
#include <utility>

namespace launcher::tools {

namespace {

// The one object the system's handler serves (see the class).
std::atomic<TPreviewConsoleEvents*> Served{nullptr};

}  // namespace

TPreviewConsoleEvents::TPreviewConsoleEvents(backends::win32::TFolderDrive& Drive,
                                             std::optional<std::filesystem::path> ScratchFolder)
    : FDrive(Drive), FScratchFolder(std::move(ScratchFolder)) {
  Served = this;
  SetConsoleCtrlHandler(&Handle, TRUE);
}

TPreviewConsoleEvents::~TPreviewConsoleEvents() {
  SetConsoleCtrlHandler(&Handle, FALSE);
  Served = nullptr;
}

BOOL WINAPI TPreviewConsoleEvents::Handle(DWORD Event) {
  TPreviewConsoleEvents* Self = Served;
  if (Self == nullptr) return FALSE;
  // Asked first, so that a launcher about to start sees it.
  InterlockedExchange(&Self->FEnded, 1);
  const auto Thread = static_cast<DWORD>(InterlockedCompareExchange(&Self->FThread, 0, 0));
  // The thread's quit request ends its loop and every nested one, open message boxes included.
  if (Thread != 0) PostThreadMessageW(Thread, WM_QUIT, 0, 0);
  if (Event == CTRL_C_EVENT || Event == CTRL_BREAK_EVENT) return TRUE;
  Self->FDrive.Remove();
  if (Self->FScratchFolder) {
    std::error_code Ignored;
    std::filesystem::remove_all(*Self->FScratchFolder, Ignored);
  }
  return TRUE;
}

}  // namespace launcher::tools
