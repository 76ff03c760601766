#pragma once

// The desktop suite: the real launcher of a desktop backend on an X display of its own, the
// menu it shows, the pointer moved and clicked as a user would, and what follows on the screen,
// in the storage file, in the programs it starts and in its own exit. Every backend runs the
// same scenarios; each test program instantiates them for its own launcher under test.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "desktop_launcher.h"
#include "menu_disc.h"
#include "pointer.h"
#include "program_record.h"
#include "wait_until.h"
#include "xvfb_server.h"

namespace launcher::end_to_end {

// The parameter of the suite: a name for the tests' names, and how to make a fresh launcher
// under test for each test.
struct TLauncherUnderTest {
  std::string Name;
  std::function<std::unique_ptr<TDesktopLauncher>()> Make;
};

void PrintTo(const TLauncherUnderTest& Launcher, std::ostream* Out);

// The tests' names end in the launcher's: DesktopLauncherTest.ShowsTheShapedMenu.../Gtk.
std::string LauncherName(const ::testing::TestParamInfo<TLauncherUnderTest>& Info);

class DesktopLauncherTest : public ::testing::TestWithParam<TLauncherUnderTest> {
 protected:
  DesktopLauncherTest();

  void TearDown() override;

  std::unique_ptr<TChildProcess> StartLauncher(const std::vector<std::string>& Arguments = {});

  // Starts Menu, a launcher of the menu disc, and waits until its menu shows.
  void StartMenu();

  // Saves the screen as a PNG beside the test program and returns its path.
  std::string SaveScreen(const std::string& Moment);

  // Waits until the screen shows Pixel at Point; fails at once when Shower, the launcher that
  // is to show it, has ended.
  ::testing::AssertionResult Shows(TScreenPoint Point, pictures::TPixel Pixel, const char* What,
                                   std::chrono::milliseconds Timeout = EffectTimeout,
                                   TChildProcess* Shower = nullptr);

  // Waits until a recording program has written Path and reads it; fails when it never
  // appears, as the program did not run.
  ::testing::AssertionResult Recorded(const std::filesystem::path& Path, TProgramRecord& Record);

  // First: the others live in its folders.
  std::unique_ptr<TDesktopLauncher> Launcher;
  TXvfbServer Server;
  TMenuDisc Disc;
  TPointer Pointer;
  std::unique_ptr<TChildProcess> Menu;
};

}  // namespace launcher::end_to_end
