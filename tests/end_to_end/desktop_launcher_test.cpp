/*
 * Drives a real launcher program on an X server of the test's own and judges it by its effects:
 * pixels on the screen, values in the storage file, records left by started programs and exit
 * statuses. The test parameter supplies the backend, so one set of test bodies serves whichever
 * backends are given. A test usually starts the menu, moves or clicks the pointer, then polls
 * until the effect appears or a time-out passes. Teardown ends the programs and, after a failure,
 * saves the screen and prints the logs.
 */
#include "desktop_launcher_test.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "pictures/png_writer.h"
#include "scripts/disc_builder.h"
#include "text_files.h"

namespace launcher::end_to_end {

namespace fs = std::filesystem;

namespace {

constexpr pictures::TPixel Black = 0x000000;

// Pixels are compared as this text so that a failed expectation prints colours, not decimal
// numbers: 0xC04000 instead of 12599296.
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

}  // namespace

// GoogleTest finds this by argument-dependent lookup and prints the parameter with it, in place of
// a dump of the object's bytes.
void PrintTo(const TLauncherUnderTest& Launcher, std::ostream* Out) { *Out << Launcher.Name; }

// Becomes the last part of the test's name, so a launcher's name must be unique among the
// parameters and keep to letters, digits and underscores.
std::string LauncherName(const ::testing::TestParamInfo<TLauncherUnderTest>& Info) {
  return Info.param.Name;
}

// Members are initialised in the order the class declares them, whatever the order here: Launcher
// must be declared before Server and Disc, which ask it for their paths, and Server before
// Pointer, which needs the display's name.
DesktopLauncherTest::DesktopLauncherTest()
    : Launcher(GetParam().Make()),
      Server(Launcher->LogFolder() / "xvfb.log"),
      Disc(Launcher->MenuDiscPlace(), KDM_PROGRAM),
      Pointer(Server.DisplayName()) {}

void DesktopLauncherTest::TearDown() {
  // Taken before the programs are ended, while their windows can still be on the screen.
  if (HasFailure()) std::cerr << "Screen at the end: " << SaveScreen("end") << "\n";
  Launcher->EndPrograms();
  if (HasFailure()) std::cerr << ReadLogs(Launcher->LogFolder());
}

std::unique_ptr<TChildProcess> DesktopLauncherTest::StartLauncher(
    const std::vector<std::string>& Arguments) {
  return Launcher->Start(Server.DisplayName(), Arguments);
}

// The fatal assertion returns only from this function, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void DesktopLauncherTest::StartMenu() {
  // The new launcher starts before the assignment lets go of the former one. A test that restarts
  // the menu therefore stops the old one first, or the new one would find the identity taken.
  Menu = StartLauncher();
  ASSERT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background, "the menu's background",
                    Launcher->StartTimeout(), Menu.get()));
}

std::string DesktopLauncherTest::SaveScreen(const std::string& Moment) {
  const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The name's launcher part follows a slash.
  std::string Name = std::string(Info->test_suite_name()) + "." + Info->name();
  // A slash left in the name would be taken as a folder that does not exist.
  for (char& Character : Name) {
    if (Character == '/') Character = '.';
  }
  const fs::path Folder = END_TO_END_SCREENSHOTS;
  // With an error code the call does not throw, so a failure here does not hide the one being
  // reported.
  std::error_code Ignored;
  fs::create_directories(Folder, Ignored);
  const fs::path Path = Folder / (Name + "-" + Moment + ".png");
  testing::WriteFile(Path, pictures::EncodePng(Server.Capture()));
  return Path.string();
}

::testing::AssertionResult DesktopLauncherTest::Shows(TScreenPoint Point, pictures::TPixel Pixel,
                                                      const char* What,
                                                      std::chrono::milliseconds Timeout,
                                                      TChildProcess* Shower) {
  pictures::TPixel Seen = 0;
  // The wait also ends when Shower has exited, since a dead launcher will not draw any more. The
  // end of the wait thus does not mean success by itself, and the colour is compared again below.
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
  // Once Running() is false the status is already held, so the zero time-out returns it without
  // waiting.
  if (Shower != nullptr && !Shower->Running())
    Failure << "; the launcher ended with status "
            << Shower->WaitForExit(std::chrono::milliseconds(0)).value_or(-1);
  return Failure;
}

::testing::AssertionResult DesktopLauncherTest::Recorded(const fs::path& Path,
                                                         TProgramRecord& Record) {
  // On a time-out Record is left as it was, so callers assert success before they look into it.
  if (!WaitUntil([&] { return fs::exists(Path); }))
    return ::testing::AssertionFailure() << "no record " << Path;
  Record = Launcher->ReadRecord(Path);
  return ::testing::AssertionSuccess();
}

namespace {

TEST_P(DesktopLauncherTest, ShowsTheShapedMenuWhereTheScriptPutsIt) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  // One capture serves the whole loop, so the points are compared as they stood at the same
  // moment.
  const pictures::TBitmap Screen = Server.Capture();
  for (const TExpectedPixel& Point : TMenuDisc::MenuPixels()) {
    EXPECT_EQ(Hex(Screen.Pixel(Point.Point.X, Point.Point.Y)), Hex(Point.Pixel))
        << Point.What << " at " << Point.Point.X << "," << Point.Point.Y;
  }
  EXPECT_TRUE(Menu->Running());
}

// The expected colour alternates between the two frames, so a move without effect leaves the
// former colour and fails at its time-out.
TEST_P(DesktopLauncherTest, TheHoverFrameShowsWhileThePointerIsOverTheHotspot) {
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

TEST_P(DesktopLauncherTest, AClickStoresTheScriptsValueInTheStorageFile) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  const fs::path StorageFile = Launcher->StorageFile();
  // Nothing is stored yet, so a value found later comes from this run.
  EXPECT_EQ(ReadIniValue(StorageFile, "Storage", TMenuDisc::SavedKey), std::nullopt);
  Pointer.ClickAt(TMenuDisc::SaveButton.X, TMenuDisc::SaveButton.Y);
  std::optional<std::string> Saved;
  EXPECT_TRUE(WaitUntil([&] {
    Saved = ReadIniValue(StorageFile, "Storage", TMenuDisc::SavedKey);
    return Saved.has_value();
  }));
  EXPECT_EQ(Saved, TMenuDisc::SavedValue);
  // The rest of the file is kept.
  if (Disc.ToolUniqueFile) {
    EXPECT_EQ(ReadIniValue(StorageFile, "Apps", "E2E-7"), Disc.ToolUniqueFile);
  }
  EXPECT_TRUE(Menu->Running());
}

TEST_P(DesktopLauncherTest, AClickStartsTheInstalledProgramInItsFolderWithItsParameters) {
  // Checked before the menu is started, as the launcher could not name the program at all.
  if (!Disc.ToolUniqueFile)
    GTEST_SKIP() << "the installed program's folder has no Windows path: the temporary folder "
                    "is not on the root file system";
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  Pointer.ClickAt(TMenuDisc::RunButton.X, TMenuDisc::RunButton.Y);
  TProgramRecord Record;
  ASSERT_TRUE(Recorded(Disc.ToolRecord, Record)) << "the installed program did not run";
  EXPECT_EQ(Record.Folder, Launcher->PathName(Disc.ToolFolder));
  // The arguments that a Windows program gets from the script's parameters.
  EXPECT_EQ(Record.Arguments, TMenuDisc::ToolArguments) << Joined(Record.Arguments);
  // Checked only where the record holds a raw command line; the split arguments above are compared
  // for every backend.
  if (Record.CommandLine) {
    // The parameters reach the program as the script wrote them, after its own name.
    EXPECT_TRUE(Record.CommandLine->ends_with(" " + TMenuDisc::ToolParameters))
        << *Record.CommandLine;
    EXPECT_NE(Record.CommandLine->find(Launcher->PathName(Disc.ToolProgram)), std::string::npos)
        << *Record.CommandLine;
  }
  // The entry does not close the launcher after running.
  EXPECT_TRUE(Menu->Running());
}

TEST_P(DesktopLauncherTest, AClickOpensTheDocumentWithTheDesktopsOpenerInTheLaunchersFolder) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  Pointer.ClickAt(TMenuDisc::DocumentButton.X, TMenuDisc::DocumentButton.Y);
  TProgramRecord Record;
  ASSERT_TRUE(Recorded(Launcher->OpenedDocuments(), Record))
      << "the desktop's opener of documents did not run";
  // Started in the launcher's folder, with the document's path as its one argument.
  EXPECT_EQ(Record.Folder, Launcher->PathName(Launcher->Disc()));
  EXPECT_EQ(Record.Arguments,
            (std::vector<std::string>{Launcher->PathName(Launcher->Disc() / TMenuDisc::Document)}))
      << Joined(Record.Arguments);
  EXPECT_TRUE(Menu->Running());
}

TEST_P(DesktopLauncherTest, ASecondLauncherOfTheSameIdentityRunsLauncherCloseAndEnds) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  const auto Second = StartLauncher();
  // A launcher still running gives nothing, which does not equal 0, so this fails on a time-out as
  // well as on another status.
  EXPECT_EQ(Second->WaitForExit(Launcher->StartTimeout()), 0)
      << "the second launcher is still running";
  EXPECT_EQ(ReadIniValue(Launcher->StorageFile(), "Storage", TMenuDisc::ClosedKey),
            TMenuDisc::ClosedValue)
      << "the second launcher's Launcher_Close";
  EXPECT_TRUE(Menu->Running()) << "the first launcher ended too";
  EXPECT_TRUE(Shows(TMenuDisc::Plain, TMenuDisc::Background, "the first launcher's menu"));
}

TEST_P(DesktopLauncherTest, TheIdentityIsFreeAgainOnceItsLauncherIsKilled) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  Menu->Stop();
  // Without this wait, pixels left from the killed menu could satisfy the next StartMenu before
  // the new launcher has drawn.
  ASSERT_TRUE(Shows(TMenuDisc::Plain, Black, "the screen after the launcher"));
  // The menu shows only after the identity has been taken.
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  // A launcher that finds its identity taken runs Launcher_Close and stores this value. Its
  // absence shows that the new one did not, and that the stopped one was ended without running it.
  EXPECT_EQ(ReadIniValue(Launcher->StorageFile(), "Storage", TMenuDisc::ClosedKey), std::nullopt);
}

TEST_P(DesktopLauncherTest, CloseLauncherRunsLauncherCloseAndEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(StartMenu());
  Pointer.ClickAt(TMenuDisc::QuitButton.X, TMenuDisc::QuitButton.Y);
  EXPECT_EQ(Menu->WaitForExit(EffectTimeout), 0);
  EXPECT_EQ(ReadIniValue(Launcher->StorageFile(), "Storage", TMenuDisc::ClosedKey),
            TMenuDisc::ClosedValue);
  EXPECT_TRUE(Shows(TMenuDisc::Plain, Black, "the screen without the menu"));
}

TEST_P(DesktopLauncherTest, TheArgumentNamesTheScriptByItsPathOrInTheLaunchersFolder) {
  // A window of its own colour, 0x00BBGGRR in the script, where the menu does not reach.
  const std::string OtherScript =
      "[Start]\nNEWWINDOW OTHER\nOTHER.LEFT=600\nOTHER.TOP=420\nOTHER.WIDTH=120\n"
      "OTHER.HEIGHT=100\nOTHER.COLOR=16576\nOTHER.SHOW\n";
  // The script's 16576 is 0x0040C0: red C0 in the lowest byte, green 40, blue 00. The screen's
  // pixels have red highest, hence 0xC04000. The window covers 600 to 719 across and 420 to 519
  // down, so the probe at 660,470 lies inside it.
  constexpr pictures::TPixel OtherColour = 0xC04000;
  const fs::path Elsewhere = Launcher->Elsewhere() / "Other Scripts";
  fs::create_directory(Elsewhere);
  testing::WriteFile(Elsewhere / "other.kdm", OtherScript);
  testing::WriteFile(Launcher->Disc() / "other.kdm", OtherScript);
  for (const std::string& Argument :
       {Launcher->PathName(Elsewhere / "other.kdm"), std::string("other.kdm")}) {
    SCOPED_TRACE(Argument);
    const auto OtherLauncher = StartLauncher({Argument});
    EXPECT_TRUE(Shows({660, 470}, OtherColour, "the other script's window",
                      Launcher->StartTimeout(), OtherLauncher.get()));
    // Looked at only after the other window has shown, when the launcher has run its script.
    EXPECT_EQ(Hex(Server.Capture().Pixel(TMenuDisc::Plain.X, TMenuDisc::Plain.Y)), Hex(Black))
        << "the disc's launcher.kdm ran";
    OtherLauncher->Stop();
    // The next round expects the same colour at the same point, so the old window must be gone
    // first.
    EXPECT_TRUE(Shows({660, 470}, Black, "the screen after the launcher"));
  }
}

}  // namespace
}  // namespace launcher::end_to_end
