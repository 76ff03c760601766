#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backends/gtk/gtk_application.h"
#include "backends/gtk/gtk_desktop.h"
#include "backends/gtk/gtk_message_boxes.h"
#include "backends/gtk/sdl_sound_player.h"
#include "backends/linux/flock_mutex.h"
#include "backends/linux/linux_shell.h"
#include "backends/linux/monotonic_ticks.h"
#include "backends/posix/ini_file_store.h"
#include "backends/posix/posix_file_system.h"
#include "pictures/jpeg_reader.h"
#include "platform/platform.h"

namespace launcher::backends::gtk {

// What a run of the desktop launcher takes in place of what the system gives; the Launcher
// program gives none. `kdm preview` tries a disc folder with both.
struct TGtkPlatformOptions {
  // A folder tried as an inserted disc: one more CD-ROM drive, rooted at it (the first letter
  // from D: that the mount table leaves free), whose root holds the launcher's own program.
  std::optional<std::filesystem::path> DiscFolder;
  // A script in the disc folder, relative to it: the launcher's first argument, in Windows form
  // on the disc's drive ("E:\sub\menu.kdm"), before the host's arguments.
  std::optional<std::filesystem::path> DiscScript;
  // The storage file, in place of the one in the user's configuration folder.
  std::optional<std::filesystem::path> IniFile;
  // Where the core's diagnostic reports go (the procedures run), in place of nowhere; it
  // outlives the platform.
  platform::TTraceSink* Trace = nullptr;
};

// The Linux desktop: drives from the mount table, the GTK loop, windows and message boxes, the
// storage file in the user's configuration folder, the identity lock, the shell, the wave
// channel and the portable JPEG decoder. GTK must be initialised before it is made.
class TGtkPlatform final : public platform::TPlatform {
 public:
  // HostArguments: the program's command-line arguments as the system gave them. Throws
  // ESystemError when Options cannot be followed: no letter left for the disc folder, a disc
  // script that cannot be named as a Windows path.
  explicit TGtkPlatform(const std::vector<std::string>& HostArguments,
                        const TGtkPlatformOptions& Options = {});
  // The core's released objects still hold windows and timers of this platform: they go first.
  ~TGtkPlatform() override;

  TGtkPlatform(const TGtkPlatform&) = delete;
  TGtkPlatform& operator=(const TGtkPlatform&) = delete;

  platform::TApplication& Application() override { return FApplication; }
  platform::TMessageBoxes& MessageBoxes() override { return FMessageBoxes; }
  platform::TFileSystem& Files() override { return FFiles; }
  platform::TProfileStore& Profile() override { return FProfile; }
  platform::TTickSource& Ticks() override { return FTicks; }
  platform::TTraceSink& Trace() override { return FTraceSink != nullptr ? *FTraceSink : FTrace; }
  platform::TDesktop& Desktop() override { return FDesktop; }
  // The desktop as this backend has it: its inspector's switch (F12) among the rest.
  TGtkDesktop& GtkDesktop() { return FDesktop; }
  platform::TShell& Shell() override { return FShell; }
  platform::TSoundPlayer& Sound() override { return FSound; }
  platform::TMutexFactory& Mutexes() override { return FMutexes; }
  platform::TJpegDecoder& JpegDecoder() override { return FJpeg; }

 private:
  struct TStartUp;
  TGtkPlatform(const TStartUp& StartUp, const std::vector<std::string>& HostArguments);

  posix::TPosixFileSystem FFiles;
  TGtkApplication FApplication;
  TGtkMessageBoxes FMessageBoxes;
  backends::posix::TIniFileStore FProfile;
  linux_system::TMonotonicTicks FTicks;
  platform::TTraceSink FTrace;                 // desktop runs keep no transcript
  platform::TTraceSink* FTraceSink = nullptr;  // unless their options name a sink
  TGtkDesktop FDesktop;
  linux_system::TLinuxShell FShell;
  TSdlSoundPlayer FSound;
  linux_system::TFlockMutexFactory FMutexes;
  pictures::TLibjpegDecoder FJpeg;
};

}  // namespace launcher::backends::gtk
