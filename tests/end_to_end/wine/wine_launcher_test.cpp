// The Windows build's Launcher.exe under wine, on an X display of its own: the menu it shows,
// the pointer moved and clicked as a user would, and what follows on the screen, in the
// storage file of the Windows folder, in the Windows programs it starts and in its own exit.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "menu_disc.h"
#include "pictures/png_writer.h"
#include "pointer.h"
#include "program_record.h"
#include "scripts/disc_builder.h"
#include "text_files.h"
#include "wait_until.h"
#include "wine_sandbox.h"
#include "xvfb_server.h"

namespace launcher::end_to_end {
namespace {

namespace fs = std::filesystem;

constexpr pictures::TPixel Black = 0x000000;

// A fresh prefix starts wine's own services with the first program: the first menu may take
// some seconds on a loaded machine.
constexpr std::chrono::seconds StartTimeout{60};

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

class WineLauncherTest : public ::testing::Test {
 protected:
  WineLauncherTest()
      : Server(Sandbox.LogFolder() / "xvfb.log"),
        Disc(Sandbox.MenuDiscPlace(), KDM_PROGRAM),
        Pointer(Server.DisplayName()) {}

  void TearDown() override {
    if (HasFailure()) std::cerr << "Screen at the end: " << SaveScreen("end") << "\n";
    // Every wine process of the test ends here; their objects then only reap them.
    Sandbox.Prefix().EndAll();
    if (HasFailure()) std::cerr << Sandbox.Logs();
  }

  std::unique_ptr<TChildProcess> StartLauncher(const std::vector<std::string>& Arguments = {}) {
    return Sandbox.StartLauncher(Server.DisplayName(), Arguments);
  }

  // Starts Menu, a Launcher.exe of the menu disc, and waits until its menu shows.
  void StartMenu() {
    Menu = StartLauncher();
    ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background, "the menu's background",
                      StartTimeout, Menu.get()));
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

  // Waits until the screen shows Pixel at Point; fails at once when Shower, the launcher that
  // is to show it, has ended.
  ::testing::AssertionResult Shows(TScreenPoint Point, pictures::TPixel Pixel, const char* What,
                                   std::chrono::milliseconds Timeout = EffectTimeout,
                                   TChildProcess* Shower = nullptr) {
    pictures::TPixel Seen = 0;
    const bool Shown = WaitUntil(
        [&] {
          Seen = Server.Capture().Pixel(Point.X, Point.Y);
          return Seen == Pixel || (Shower != nullptr && !Shower->Running());
        },
        Timeout);
    if (Shown && Seen == Pixel) return ::testing::AssertionSuccess();
    ::testing::AssertionResult Failure = ::testing::AssertionFailure();
    Failure << What << " at " << Point.X << "," << Point.Y << ": expected " << Hex(Pixel)
            << ", the screen shows " << Hex(Seen) << " (" << SaveScreen("timeout") << ")";
    if (Shower != nullptr && !Shower->Running())
      Failure << "; Launcher.exe ended with status "
              << Shower->WaitForExit(std::chrono::milliseconds(0)).value_or(-1);
    return Failure;
  }

  // Waits until the recording program has written Path and reads it.
  ::testing::AssertionResult Recorded(const fs::path& Path, TProgramRecord& Record) {
    if (!WaitUntil([&] { return fs::exists(Path); }))
      return ::testing::AssertionFailure() << "no record " << Path << ": the program did not run";
    Record = ReadProgramRecord(Path);
    return ::testing::AssertionSuccess();
  }

  TWineSandbox Sandbox{LAUNCHER_PROGRAM, RECORDING_PROGRAM, WINE_PREFIX_TEMPLATE};
  TXvfbServer Server;
  TMenuDisc Disc;
  TPointer Pointer;
  std::unique_ptr<TChildProcess> Menu;
};

TEST_F(WineLauncherTest, ShowsTheShapedMenuWhereTheScriptPutsIt) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  const pictures::TBitmap Screen = Server.Capture();
  for (const TExpectedPixel& Point : TMenuDisc::MenuPixels()) {
    EXPECT_EQ(Hex(Screen.Pixel(Point.Point.X, Point.Point.Y)), Hex(Point.Pixel))
        << Point.What << " at " << Point.Point.X << "," << Point.Point.Y;
  }
  EXPECT_TRUE(Menu->Running());
}

TEST_F(WineLauncherTest, TheHoverFrameShowsWhileThePointerIsOverTheHotspot) {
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

TEST_F(WineLauncherTest, AClickStoresTheScriptsValueInTheWindowsFoldersStorageFile) {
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
  EXPECT_EQ(ReadIniValue(Sandbox.StorageFile(), "Apps", "E2E-7"), "C:\\Installed Tool\\tool.id");
  EXPECT_TRUE(Menu->Running());
}

TEST_F(WineLauncherTest, AClickStartsTheInstalledProgramInItsFolderWithItsParameters) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  Pointer.ClickAt(TMenuDisc::RunButton.X, TMenuDisc::RunButton.Y);
  TProgramRecord Record;
  ASSERT_TRUE(Recorded(Disc.ToolRecord, Record));
  EXPECT_EQ(Record.Folder, "C:\\Installed Tool");
  // The parameters reach the program as the script wrote them, after its own name.
  EXPECT_TRUE(Record.CommandLine.ends_with(" " + TMenuDisc::ToolParameters)) << Record.CommandLine;
  EXPECT_NE(Record.CommandLine.find("C:\\Installed Tool\\tool.exe"), std::string::npos)
      << Record.CommandLine;
  EXPECT_EQ(Record.Arguments, TMenuDisc::ToolArguments) << Joined(Record.Arguments);
  // The entry does not close the launcher after running.
  EXPECT_TRUE(Menu->Running());
}

TEST_F(WineLauncherTest, AClickOpensTheDocumentWithItsHandlerInTheLaunchersFolder) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  Pointer.ClickAt(TMenuDisc::DocumentButton.X, TMenuDisc::DocumentButton.Y);
  TProgramRecord Record;
  ASSERT_TRUE(Recorded(Sandbox.OpenedDocuments(), Record)) << "the handler of .txt did not run";
  EXPECT_EQ(Record.Folder, "D:\\");
  EXPECT_EQ(Record.Arguments, (std::vector<std::string>{std::string("D:\\") + TMenuDisc::Document}))
      << Joined(Record.Arguments);
  EXPECT_TRUE(Menu->Running());
}

TEST_F(WineLauncherTest, ASecondLauncherOfTheSameIdentityRunsLauncherCloseAndEnds) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  const auto Second = StartLauncher();
  EXPECT_EQ(Second->WaitForExit(StartTimeout), 0) << "the second launcher is still running";
  EXPECT_EQ(ReadIniValue(Sandbox.StorageFile(), "Storage", TMenuDisc::ClosedKey),
            TMenuDisc::ClosedValue)
      << "the second launcher's Launcher_Close";
  EXPECT_TRUE(Menu->Running()) << "the first launcher ended too";
  EXPECT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background, "the first launcher's menu"));
}

TEST_F(WineLauncherTest, TheIdentityIsFreeAgainOnceItsLauncherIsKilled) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  Menu->Stop();
  ASSERT_TRUE(Shows(TMenuDisc::Plain, Black, "the screen after the launcher"));
  // The menu shows only after the identity has been taken.
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  EXPECT_EQ(ReadIniValue(Sandbox.StorageFile(), "Storage", TMenuDisc::ClosedKey), std::nullopt);
}

TEST_F(WineLauncherTest, CloseLauncherRunsLauncherCloseAndEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  Pointer.ClickAt(TMenuDisc::QuitButton.X, TMenuDisc::QuitButton.Y);
  EXPECT_EQ(Menu->WaitForExit(EffectTimeout), 0);
  EXPECT_EQ(ReadIniValue(Sandbox.StorageFile(), "Storage", TMenuDisc::ClosedKey),
            TMenuDisc::ClosedValue);
  EXPECT_TRUE(Shows(TMenuDisc::Plain, Black, "the screen without the menu"));
}

TEST_F(WineLauncherTest, TheArgumentNamesTheScriptByDrivePathOrInTheLaunchersFolder) {
  // A window of its own colour, 0x00BBGGRR in the script, where the menu does not reach.
  const std::string Other =
      "[Start]\nNEWWINDOW OTHER\nOTHER.LEFT=600\nOTHER.TOP=420\nOTHER.WIDTH=120\n"
      "OTHER.HEIGHT=100\nOTHER.COLOR=16576\nOTHER.SHOW\n";
  constexpr pictures::TPixel OtherColour = 0xC04000;
  const fs::path Elsewhere = Sandbox.Prefix().DriveC() / "Other Scripts";
  fs::create_directory(Elsewhere);
  testing::WriteFile(Elsewhere / "other.kdm", Other);
  testing::WriteFile(Sandbox.Disc() / "other.kdm", Other);
  for (const char* Argument : {"C:\\Other Scripts\\other.kdm", "other.kdm"}) {
    SCOPED_TRACE(Argument);
    const auto Launcher = StartLauncher({Argument});
    EXPECT_TRUE(
        Shows({660, 470}, OtherColour, "the other script's window", StartTimeout, Launcher.get()));
    EXPECT_EQ(Hex(Server.Capture().Pixel(TMenuDisc::Plain.X, TMenuDisc::Plain.Y)), Hex(Black))
        << "the disc's launcher.kdm ran";
    Launcher->Stop();
    EXPECT_TRUE(Shows({660, 470}, Black, "the screen after the launcher"));
  }
}

}  // namespace
}  // namespace launcher::end_to_end
