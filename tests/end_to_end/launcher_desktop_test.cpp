// The real Launcher on an X display of its own: the menu it shows, the pointer moved and
// clicked as a user would, and what follows on the screen, in the storage file, in the
// programs it starts and in its own exit.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "launcher_sandbox.h"
#include "menu_disc.h"
#include "pictures/png_writer.h"
#include "pointer.h"
#include "scripts/disc_builder.h"
#include "text_files.h"
#include "wait_until.h"
#include "xvfb_server.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

constexpr pictures::TPixel Black = 0x000000;

std::string Hex(pictures::TPixel Pixel) {
  char Text[16];
  std::snprintf(Text, sizeof Text, "0x%06X", Pixel);
  return Text;
}

std::string Joined(const std::vector<std::string>& Lines) {
  std::string Text;
  for (const std::string& Line : Lines) Text += "[" + Line + "] ";
  return Text;
}

class LauncherDesktopTest : public ::testing::Test {
 protected:
  LauncherDesktopTest()
      : Server(Sandbox.LogFolder() / "xvfb.log"),
        Disc(Sandbox, KDM_PROGRAM),
        Pointer(Server.DisplayName()) {}

  void TearDown() override {
    if (!HasFailure()) return;
    std::cerr << "Screen at the end: " << SaveScreen("end") << "\n" << Sandbox.Logs();
  }

  std::unique_ptr<TChildProcess> StartLauncher(const std::vector<std::string>& Arguments = {}) {
    return Sandbox.StartLauncher(Server.DisplayName(), Arguments);
  }

  // Starts Menu, a Launcher of the menu disc, and waits until its menu shows.
  void StartMenu() {
    Menu = StartLauncher();
    ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background, "the menu's background"));
  }

  // Saves the screen as a PNG beside the test program and returns its path.
  std::string SaveScreen(const std::string& Moment) {
    const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path Folder = END_TO_END_SCREENSHOTS;
    std::error_code Ignored;
    fs::create_directories(Folder, Ignored);
    const fs::path Path = Folder / (std::string(Info->test_suite_name()) + "." + Info->name() +
                                    "-" + Moment + ".png");
    testing::WriteFile(Path, pictures::EncodePng(Server.Capture()));
    return Path.string();
  }

  // Waits until the screen shows Pixel at Point.
  ::testing::AssertionResult Shows(TScreenPoint Point, pictures::TPixel Pixel, const char* What) {
    pictures::TPixel Seen = 0;
    if (WaitUntil([&] {
          Seen = Server.Capture().Pixel(Point.X, Point.Y);
          return Seen == Pixel;
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << What << " at " << Point.X << "," << Point.Y << ": expected " << Hex(Pixel)
           << ", the screen shows " << Hex(Seen) << " (" << SaveScreen("timeout") << ")";
  }

  TLauncherSandbox Sandbox{LAUNCHER_PROGRAM};
  TXvfbServer Server;
  TMenuDisc Disc;
  TPointer Pointer;
  std::unique_ptr<TChildProcess> Menu;
};

TEST_F(LauncherDesktopTest, ShowsTheShapedMenuWhereTheScriptPutsIt) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  const pictures::TBitmap Screen = Server.Capture();
  for (const TExpectedPixel& Point : TMenuDisc::MenuPixels()) {
    EXPECT_EQ(Hex(Screen.Pixel(Point.Point.X, Point.Point.Y)), Hex(Point.Pixel))
        << Point.What << " at " << Point.Point.X << "," << Point.Point.Y;
  }
  EXPECT_TRUE(Menu->Running());
}

TEST_F(LauncherDesktopTest, TheHoverFrameShowsWhileThePointerIsOverTheHotspot) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  Pointer.MoveTo(TMenuDisc::HoverButton.X, TMenuDisc::HoverButton.Y);
  EXPECT_TRUE(Shows(TMenuDisc::HoverButton, TMenuDisc::HoveredColour, "the hovered frame"));
  // Within the window, onto its background: the hotspot's exit puts the first frame back.
  Pointer.MoveTo(TMenuDisc::Plain.X, TMenuDisc::Plain.Y);
  EXPECT_TRUE(Shows(TMenuDisc::HoverButton, TMenuDisc::HoverColour, "the first frame again"));
  // Back over it, then off the window altogether: the exit comes from the pointer-left test.
  Pointer.MoveTo(TMenuDisc::HoverButton.X, TMenuDisc::HoverButton.Y);
  EXPECT_TRUE(Shows(TMenuDisc::HoverButton, TMenuDisc::HoveredColour, "hovered again"));
  Pointer.MoveTo(700, 500);
  EXPECT_TRUE(Shows(TMenuDisc::HoverButton, TMenuDisc::HoverColour, "left by the window"));
}

TEST_F(LauncherDesktopTest, AClickStoresTheScriptsValueInTheStorageFile) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  EXPECT_EQ(ReadIniValue(Sandbox.StorageFile(), "Storage", TMenuDisc::SavedKey), std::nullopt);
  Pointer.ClickAt(TMenuDisc::SaveButton.X, TMenuDisc::SaveButton.Y);
  std::optional<std::string> Saved;
  EXPECT_TRUE(WaitUntil([&] {
    Saved = ReadIniValue(Sandbox.StorageFile(), "Storage", TMenuDisc::SavedKey);
    return Saved.has_value();
  }));
  EXPECT_EQ(Saved, TMenuDisc::SavedValue);
  // The rest of the file is kept.
  if (Disc.ToolRecorded) {
    EXPECT_NE(ReadIniValue(Sandbox.StorageFile(), "Apps", "E2E-7"), std::nullopt);
  }
  EXPECT_TRUE(Menu->Running());
}

TEST_F(LauncherDesktopTest, AClickStartsTheInstalledProgramInItsFolderWithWindowsArguments) {
  if (!Disc.ToolRecorded) GTEST_SKIP() << "the temporary folder is not on the root file system";
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  Pointer.ClickAt(TMenuDisc::RunButton.X, TMenuDisc::RunButton.Y);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Disc.ToolRecord); }))
      << "the installed program did not run";
  std::vector<std::string> Expected{fs::canonical(Disc.ToolFolder).string()};
  Expected.insert(Expected.end(), TMenuDisc::ToolArguments.begin(), TMenuDisc::ToolArguments.end());
  const std::vector<std::string> Recorded = ReadLines(Disc.ToolRecord);
  EXPECT_EQ(Recorded, Expected) << Joined(Recorded);
  // The entry does not close the launcher after running.
  EXPECT_TRUE(Menu->Running());
}

TEST_F(LauncherDesktopTest, AClickHandsTheDocumentToTheDesktopsOpener) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  Pointer.ClickAt(TMenuDisc::DocumentButton.X, TMenuDisc::DocumentButton.Y);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Sandbox.OpenedDocuments()); }))
      << "xdg-open was not started";
  // Started in the launcher's folder, with the document's host path as its one argument.
  const std::vector<std::string> Recorded = ReadLines(Sandbox.OpenedDocuments());
  EXPECT_EQ(Recorded, (std::vector<std::string>{Sandbox.Disc().string(),
                                                (Sandbox.Disc() / TMenuDisc::Document).string()}))
      << Joined(Recorded);
  EXPECT_TRUE(Menu->Running());
}

TEST_F(LauncherDesktopTest, ASecondLauncherOfTheSameIdentityRunsLauncherCloseAndEnds) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  const auto Second = StartLauncher();
  EXPECT_EQ(Second->WaitForExit(EffectTimeout), 0) << "the second launcher is still running";
  EXPECT_EQ(ReadIniValue(Sandbox.StorageFile(), "Storage", TMenuDisc::ClosedKey),
            TMenuDisc::ClosedValue)
      << "the second launcher's Launcher_Close";
  EXPECT_TRUE(Menu->Running()) << "the first launcher ended too";
  EXPECT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background, "the first launcher's menu"));
}

TEST_F(LauncherDesktopTest, TheIdentityIsFreeAgainOnceItsLauncherIsKilled) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  Menu->Stop();
  ASSERT_TRUE(Shows(TMenuDisc::Plain, Black, "the screen after the launcher"));
  // The menu shows only after the identity has been taken.
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  EXPECT_EQ(ReadIniValue(Sandbox.StorageFile(), "Storage", TMenuDisc::ClosedKey), std::nullopt);
}

TEST_F(LauncherDesktopTest, CloseLauncherRunsLauncherCloseAndEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  Pointer.ClickAt(TMenuDisc::QuitButton.X, TMenuDisc::QuitButton.Y);
  EXPECT_EQ(Menu->WaitForExit(EffectTimeout), 0);
  EXPECT_EQ(ReadIniValue(Sandbox.StorageFile(), "Storage", TMenuDisc::ClosedKey),
            TMenuDisc::ClosedValue);
  EXPECT_TRUE(Shows(TMenuDisc::Plain, Black, "the screen without the menu"));
}

TEST_F(LauncherDesktopTest, TheArgumentNamesTheScriptByHostPathOrInTheLaunchersFolder) {
  // A window of its own colour, 0x00BBGGRR in the script, where the menu does not reach.
  const std::string Other =
      "[Start]\nNEWWINDOW OTHER\nOTHER.LEFT=600\nOTHER.TOP=420\nOTHER.WIDTH=120\n"
      "OTHER.HEIGHT=100\nOTHER.COLOR=16576\nOTHER.SHOW\n";
  constexpr pictures::TPixel OtherColour = 0xC04000;
  const fs::path Elsewhere = Sandbox.Root() / "Other Scripts";
  fs::create_directory(Elsewhere);
  testing::WriteFile(Elsewhere / "other.kdm", Other);
  testing::WriteFile(Sandbox.Disc() / "other.kdm", Other);
  for (const std::string& Argument :
       {(Elsewhere / "other.kdm").string(), std::string("other.kdm")}) {
    SCOPED_TRACE(Argument);
    const auto Launcher = StartLauncher({Argument});
    EXPECT_TRUE(Shows({660, 470}, OtherColour, "the other script's window"));
    EXPECT_EQ(Hex(Server.Capture().Pixel(TMenuDisc::Plain.X, TMenuDisc::Plain.Y)), Hex(Black))
        << "the disc's launcher.kdm ran";
    Launcher->Stop();
    EXPECT_TRUE(Shows({660, 470}, Black, "the screen after the launcher"));
  }
}

}  // namespace
}  // namespace launcher::end_to_end
