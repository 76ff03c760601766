#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "backends/win32/folder_change_watch.h"
#include "platform/application.h"
#include "platform/timer.h"

namespace launcher::tools {

// Live reload of a preview on Windows: the system's change notification for the disc folder,
// checked from a timer of the launcher's own loop; once the files have been quiet for a moment
// after a change (an editor's save of several files is one change), the launcher it serves is
// ended so that the preview starts the menu again from its start sequence.
class TPolledPreviewReload {
 public:
  static constexpr std::uint32_t PollMilliseconds = 20;
  // As on Linux (see TPreviewReload): an editor writes a save's files within a few
  // milliseconds.
  static constexpr std::chrono::milliseconds Quiet{80};

  // Throws ESystemError when the folder cannot be watched.
  explicit TPolledPreviewReload(const std::filesystem::path& DiscFolder);

  // Application: whose loop checks for changes, and which a change ends, from now on (a timer
  // of its own); nullptr while there is none, and before it goes. A change meanwhile is seen by
  // the next one.
  void Serve(platform::TApplication* Application);
  // Whether the last launcher ended for a change; the request is taken.
  bool TakeRequest();

 private:
  void Poll();

  backends::win32::TFolderChangeWatch FWatch;
  platform::TApplication* FApplication = nullptr;
  std::unique_ptr<platform::TTimer> FTimer;
  std::optional<std::chrono::steady_clock::time_point> FLastChange;
  bool FRequested = false;
};

}  // namespace launcher::tools
