#pragma once

#include <string>
#include <vector>

#include "platform/gtk/flock_mutex.h"
#include "platform/gtk/gtk_application.h"
#include "platform/gtk/gtk_desktop.h"
#include "platform/gtk/gtk_message_boxes.h"
#include "platform/gtk/linux_shell.h"
#include "platform/gtk/monotonic_ticks.h"
#include "platform/gtk/sdl_sound_player.h"
#include "platform/platform.h"
#include "platform/posix/posix_file_system.h"
#include "support/ini_file.h"

namespace launcher::platform::gtk {

// The Linux desktop: drives from the mount table, the GTK loop, windows and message boxes, the
// storage file in the user's configuration folder, the identity lock, the shell and the wave
// channel. GTK must be initialised before it is made.
class TGtkPlatform final : public TPlatform {
 public:
  // HostArguments: the program's command-line arguments as the system gave them.
  explicit TGtkPlatform(const std::vector<std::string>& HostArguments);
  // The core's released objects still hold windows and timers of this platform: they go first.
  ~TGtkPlatform() override;

  TGtkPlatform(const TGtkPlatform&) = delete;
  TGtkPlatform& operator=(const TGtkPlatform&) = delete;

  TApplication& Application() override { return FApplication; }
  TMessageBoxes& MessageBoxes() override { return FMessageBoxes; }
  TFileSystem& Files() override { return FFiles; }
  TProfileStore& Profile() override { return FProfile; }
  TTickSource& Ticks() override { return FTicks; }
  TTraceSink& Trace() override { return FTrace; }
  TDesktop& Desktop() override { return FDesktop; }
  TShell& Shell() override { return FShell; }
  TSoundPlayer& Sound() override { return FSound; }
  TMutexFactory& Mutexes() override { return FMutexes; }

 private:
  struct TStartUp;
  TGtkPlatform(const TStartUp& StartUp, const std::vector<std::string>& HostArguments);

  posix::TPosixFileSystem FFiles;
  TGtkApplication FApplication;
  TGtkMessageBoxes FMessageBoxes;
  support::TIniFileStore FProfile;
  TMonotonicTicks FTicks;
  TTraceSink FTrace;  // desktop runs keep no transcript
  TGtkDesktop FDesktop;
  TLinuxShell FShell;
  TSdlSoundPlayer FSound;
  TFlockMutexFactory FMutexes;
};

}  // namespace launcher::platform::gtk
