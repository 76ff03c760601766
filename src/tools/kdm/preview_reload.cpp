/*
 * Ties a folder watch to the GLib main loop. A readable descriptor leads to Changed, which
 * restarts a one-shot timer; when that runs out, Quiet sets the request flag and terminates the
 * served application. The flag stays set until TakeRequest clears it.
 */
#include "tools/kdm/preview_reload.h"

#include <glib-unix.h>

namespace launcher::tools {

TPreviewReload::TPreviewReload(const std::filesystem::path& DiscFolder,
                               const std::vector<std::filesystem::path>& OwnFiles)
    : FWatch(DiscFolder) {
  for (const std::filesystem::path& File : OwnFiles) FWatch.Ignore(File);
  FWatchSource = g_unix_fd_add(FWatch.Descriptor(), G_IO_IN, &Changed, this);
}

TPreviewReload::~TPreviewReload() {
  g_source_remove(FWatchSource);
  if (FQuietSource != 0) g_source_remove(FQuietSource);
}

bool TPreviewReload::TakeRequest() {
  const bool Requested = FRequested;
  FRequested = false;
  return Requested;
}

gboolean TPreviewReload::Changed(gint /*Descriptor*/, GIOCondition /*Condition*/, gpointer Data) {
  auto& Self = *static_cast<TPreviewReload*>(Data);
  if (!Self.FWatch.TakeChanges()) return G_SOURCE_CONTINUE;
  // Each change starts the quiet time again.
  if (Self.FQuietSource != 0) g_source_remove(Self.FQuietSource);
  Self.FQuietSource = g_timeout_add(QuietMilliseconds, &Quiet, &Self);
  return G_SOURCE_CONTINUE;
}

gboolean TPreviewReload::Quiet(gpointer Data) {
  auto& Self = *static_cast<TPreviewReload*>(Data);
  // Returning G_SOURCE_REMOVE destroys this source, so its id is forgotten here; otherwise Changed
  // or the destructor would remove a source that no longer exists.
  Self.FQuietSource = 0;
  if (Self.FApplication != nullptr) {
    Self.FRequested = true;
    Self.FApplication->Terminate();
  }
  return G_SOURCE_REMOVE;
}

}  // namespace launcher::tools
