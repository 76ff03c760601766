#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/com_apartment.h"
#include "platform/win32/win32_application.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_message_boxes.h"
#include "platform/win32/win32_mutexes.h"
#include "platform/win32/win32_profile_store.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_sound_player.h"
#include "platform/win32/win32_ticks.h"

namespace launcher::platform::win32 {

// Windows itself: every service of the launcher is the Win32 one of its name, paths are the
// system's own, the storage file is the profile file Zelk_Run.ini of the Windows folder.
class TWin32Platform final : public TPlatform {
 public:
  // Arguments: the command-line arguments after the program name, as the C runtime split them.
  explicit TWin32Platform(std::vector<std::string> Arguments);
  // The core's released objects still hold windows and timers of this platform: they go first.
  ~TWin32Platform() override;

  TWin32Platform(const TWin32Platform&) = delete;
  TWin32Platform& operator=(const TWin32Platform&) = delete;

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
  // First in, last out: the shell's link objects and the picture decoder need COM while any
  // other service lives.
  TComApartment FCom;
  TWin32FileSystem FFiles;
  TWin32Application FApplication;
  TWin32MessageBoxes FMessageBoxes;
  TWin32ProfileStore FProfile;
  TWin32Ticks FTicks;
  TTraceSink FTrace;  // desktop runs keep no transcript
  TWin32Desktop FDesktop;
  TWin32Shell FShell;
  TWin32SoundPlayer FSound;
  TWin32MutexFactory FMutexes;
};

}  // namespace launcher::platform::win32
