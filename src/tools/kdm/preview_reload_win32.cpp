/*
 * Polls a folder watch from a timer of the served application and terminates that application once
 * changes have stopped for the quiet time. FLastChange holds the pending change between polls, and
 * Serve leaves it as it is.
 */
#include "tools/kdm/preview_reload_win32.h"

namespace launcher::tools {

TPolledPreviewReload::TPolledPreviewReload(const std::filesystem::path& DiscFolder)
    : FWatch(DiscFolder.wstring()) {}

void TPolledPreviewReload::Serve(platform::TApplication* Application) {
  FTimer.reset();
  FApplication = Application;
  if (FApplication == nullptr) return;
  FTimer = FApplication->CreateTimer();
  FTimer->SetOnTimer([this] { Poll(); });
  FTimer->SetInterval(PollMilliseconds);
  FTimer->SetEnabled(true);
}

bool TPolledPreviewReload::TakeRequest() {
  const bool Requested = FRequested;
  FRequested = false;
  return Requested;
}

void TPolledPreviewReload::Poll() {
  const auto Now = std::chrono::steady_clock::now();
  // Each change starts the quiet time again.
  if (FWatch.TakeChanges()) FLastChange = Now;
  // A change seen at 100 ms ends the launcher at the first poll from 180 ms on.
  if (!FLastChange || Now - *FLastChange < Quiet || FApplication == nullptr) return;
  FLastChange.reset();
  FRequested = true;
  FApplication->Terminate();
}

}  // namespace launcher::tools
