#pragma once

#include <glib.h>

#include <filesystem>
#include <vector>

#include "backends/linux/folder_watch.h"
#include "platform/application.h"

namespace launcher::tools {

// Live reload of a preview: watches the disc folder and, once its files have been quiet for a
// moment after a change (an editor's save of several files is one change), ends the launcher
// it serves so that the preview starts the menu again from its start sequence.
class TPreviewReload {
 public:
  // How long the files must stay quiet after a change: an editor writes a save's files within a
  // few milliseconds; with the start sequence's own 100 ms wait, the menu shows again some
  // 200 ms after the save.
  static constexpr guint QuietMilliseconds = 80;

  // Changes to OwnFiles (the preview's storage file and transcript, where they lie in the
  // folder) do not count. Throws std::system_error when the folder cannot be watched.
  TPreviewReload(const std::filesystem::path& DiscFolder,
                 const std::vector<std::filesystem::path>& OwnFiles);
  ~TPreviewReload();
  TPreviewReload(const TPreviewReload&) = delete;
  TPreviewReload& operator=(const TPreviewReload&) = delete;

  // Application: what a change ends from now on; nullptr while there is none (a change then
  // waits for the next one).
  void Serve(platform::TApplication* Application) { FApplication = Application; }
  // Whether the last launcher ended for a change; TakeRequest takes the request.
  bool Requested() const { return FRequested; }
  bool TakeRequest();

 private:
  static gboolean Changed(gint Descriptor, GIOCondition Condition, gpointer Data);
  static gboolean Quiet(gpointer Data);

  backends::linux_system::TFolderWatch FWatch;
  platform::TApplication* FApplication = nullptr;
  guint FWatchSource = 0;
  guint FQuietSource = 0;
  bool FRequested = false;
};

}  // namespace launcher::tools
