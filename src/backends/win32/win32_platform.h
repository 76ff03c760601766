#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backends/win32/com_apartment.h"
#include "backends/win32/wic_jpeg_decoder.h"
#include "backends/win32/win32_application.h"
#include "backends/win32/win32_desktop.h"
#include "backends/win32/win32_file_system.h"
#include "backends/win32/win32_message_boxes.h"
#include "backends/win32/win32_mutexes.h"
#include "backends/win32/win32_profile_store.h"
#include "backends/win32/win32_shell.h"
#include "backends/win32/win32_sound_player.h"
#include "backends/win32/win32_ticks.h"
#include "platform/platform.h"

namespace launcher::backends::win32 {

// What a run of the desktop launcher takes in place of what the system gives; the Launcher
// program gives none. `kdm preview` tries a disc folder, shown as a drive of its own, with all.
// Paths are in the core's 8-bit text.
struct TWin32PlatformOptions {
  // The drive of a folder tried as an inserted disc (an upper-case letter): it counts as a
  // CD-ROM drive, and the launcher's own program is taken to be at its root, "E:\Launcher.exe".
  std::optional<char> DiscDrive;
  // A script on that drive, named from its root ("sub\menu.kdm"): the launcher's first
  // argument, "E:\sub\menu.kdm".
  std::optional<std::string> DiscScript;
  // The storage file, by full path, in place of the Windows folder's Zelk_Run.ini; never
  // redirected to a copy.
  std::optional<std::string> IniFile;
};

// Windows itself: every service of the launcher is the Win32 one of its name, paths are the
// system's own, the storage file is the profile file Zelk_Run.ini of the Windows folder (or the
// user's copy of it, where the system's file virtualization keeps it).
class TWin32Platform final : public platform::TPlatform {
 public:
  // Arguments: the command-line arguments after the program name, as the C runtime split them.
  explicit TWin32Platform(std::vector<std::string> Arguments,
                          const TWin32PlatformOptions& Options = {});
  // The core's released objects still hold windows and timers of this platform: they go first.
  ~TWin32Platform() override;

  TWin32Platform(const TWin32Platform&) = delete;
  TWin32Platform& operator=(const TWin32Platform&) = delete;

  platform::TApplication& Application() override { return FApplication; }
  platform::TMessageBoxes& MessageBoxes() override { return FMessageBoxes; }
  platform::TFileSystem& Files() override { return FFiles; }
  platform::TProfileStore& Profile() override { return FProfile; }
  platform::TTickSource& Ticks() override { return FTicks; }
  platform::TTraceSink& Trace() override { return FTrace; }
  platform::TDesktop& Desktop() override { return FDesktop; }
  platform::TShell& Shell() override { return FShell; }
  platform::TSoundPlayer& Sound() override { return FSound; }
  platform::TMutexFactory& Mutexes() override { return FMutexes; }
  platform::TJpegDecoder& JpegDecoder() override { return FJpeg; }

 private:
  // First in, last out: the shell's link objects and the picture decoder need COM while any
  // other service lives.
  TComApartment FCom;
  TWin32FileSystem FFiles;
  TWin32Application FApplication;
  TWin32MessageBoxes FMessageBoxes;
  TWin32ProfileStore FProfile;
  TWin32Ticks FTicks;
  platform::TTraceSink FTrace;  // desktop runs keep no transcript
  TWin32Desktop FDesktop;
  TWin32Shell FShell;
  TWin32SoundPlayer FSound;
  TWin32MutexFactory FMutexes;
  TWicJpegDecoder FJpeg;
};

}  // namespace launcher::backends::win32
